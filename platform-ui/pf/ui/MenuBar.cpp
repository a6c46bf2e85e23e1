#include "pf/ui/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStyle>
#include <QTimer>

namespace pf::ui {

namespace {

// How long after the last change the closed pull-downs follow it.
constexpr int kRefreshDelayMilliseconds = 80;

void updateMenuAndSubmenus(Menu& menu)
{
    menu.update();
    for (const auto& item : menu.items())
        if (item->submenu)
            updateMenuAndSubmenus(*item->submenu);
}

// The keys, without their modifiers, of every item of the menu and its
// submenus, enabled or not: an item disabled now may be enabled by the time
// its key is pressed.
void collectKeys(const Menu& menu, QSet<int>& keys)
{
    for (const auto& item : menu.items()) {
        if (item->submenu) {
            collectKeys(*item->submenu, keys);
            continue;
        }
        if (item->isSeparator || item->keyEquivalent.isEmpty())
            continue;
        const QKeySequence sequence(item->keyEquivalent);
        for (int i = 0; i < sequence.count(); ++i)
            keys.insert(int(sequence[i].key()));
    }
}

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Shift:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

// Qt also matches a key by the other keys of the same place on the
// keyboard, which the event does not name: a letter of another script by the
// Latin letter there, a sign typed with Shift by the sign without it.
bool matchedByAnotherKey(const QKeyEvent& key)
{
    const int code = key.key();
    if (code > 0xff && code < Qt::Key_Escape)
        return true;
    const bool letterOrDigit = (code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9);
    return (key.modifiers() & Qt::ShiftModifier) && code > Qt::Key_Space && code <= 0xff && !letterOrDigit;
}

// Qt asks the focused widget whether it takes a key itself before it looks
// the key up among the shortcuts: that question comes first, so the bar of
// the focused window validates the items the key can reach then. Only keys
// with Control, Alt or Meta can be key equivalents; plain typing costs
// nothing. The window made active again validates everything, for items
// whose keys changed while another window had the keyboard.
class ShortcutWatcher : public QObject {
public:
    ShortcutWatcher(QMenuBar& bar, std::function<void(int)> validateKey, std::function<void()> validateAll)
        : bar_(bar), validateKey_(std::move(validateKey)), validateAll_(std::move(validateAll))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && watched == bar_.window()) {
            validateAll_();
            return false;
        }
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        // The question goes on to each of the focused widget's parents while
        // none takes the key: it is answered once, where it starts (the
        // window itself when nothing in it has the focus).
        QWidget* focus = QApplication::focusWidget();
        if (watched != (focus ? focus : bar_.window()) || isModifierKey(key->key())
            || static_cast<QWidget*>(watched)->window() != bar_.window())
            return false;
        if (matchedByAnotherKey(*key))
            validateAll_();
        else
            validateKey_(key->key());
        return false;
    }

private:
    QMenuBar& bar_;
    std::function<void(int)> validateKey_;
    std::function<void()> validateAll_;
};

} // namespace

MenuBar::MenuBar(const Rect& frame) : View(frame), bar_(new QMenuBar(nativeWidget()))
{
    bar_->setNativeMenuBar(false);
    bar_->setGeometry(0, 0, int(frame.size.width), int(frame.size.height));
    shortcutWatcher_ = std::make_unique<ShortcutWatcher>(*bar_, [this](int key) { refreshForKey(key); },
                                                         [this] { refresh(); });
    // A burst of changes (a key held, a drag selecting) validates once,
    // after it: a key pressed meanwhile validates its own items anyway.
    refreshSoon_ = new QTimer(bar_);
    refreshSoon_->setSingleShot(true);
    refreshSoon_->setInterval(kRefreshDelayMilliseconds);
    QObject::connect(refreshSoon_, &QTimer::timeout, bar_, [this] { refresh(); });
    QObject::connect(qApp, &QApplication::focusChanged, bar_, [this](QWidget*, QWidget* now) {
        if (now && now->window() == bar_->window())
            setNeedsRefresh();
    });
}

void MenuBar::setNeedsRefresh() { refreshSoon_->start(); }

MenuBar::~MenuBar() = default;

double MenuBar::preferredHeight() const { return bar_->sizeHint().height(); }

double MenuBar::preferredWidth() const
{
    // Qt's bar lays its titles out in a line whatever its width and sends
    // those past its end behind its overflow button: the titles' own widths,
    // with the spacing before each and the bar's panel and margins around
    // them, are what it needs.
    bar_->ensurePolished();
    const QStyle* style = bar_->style();
    const int spacing = style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar_);
    const int panel = style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar_);
    const int margin = style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar_);
    int width = 2 * (panel + margin);
    for (QAction* action : bar_->actions())
        if (action->isVisible() && !action->isSeparator())
            width += bar_->actionGeometry(action).width() + spacing;
    return width;
}

void MenuBar::frameDidChange() { bar_->setGeometry(0, 0, int(frame().size.width), int(frame().size.height)); }

Menu* MenuBar::addMenu(std::unique_ptr<Menu> menu)
{
    const size_t index = menus_.size();
    menus_.push_back(std::move(menu));
    QMenu* shell = bar_->addMenu(menus_.back()->title());
    shells_.push_back(shell);
    built_.emplace_back();
    keys_.emplace_back();
    QObject::connect(shell, &QMenu::aboutToShow, shell, [this, index] { rebuild(index); });
    rebuild(index);
    return menus_.back().get();
}

void MenuBar::refresh()
{
    for (size_t i = 0; i < menus_.size(); ++i)
        refreshClosed(i);
}

void MenuBar::refreshForKey(int key)
{
    // Only the menus that hold an item with the key: the others' items
    // cannot answer it, and validating all of them cost every press with
    // Control (moving the caret by paragraphs too) a whole menu bar's work.
    for (size_t i = 0; i < menus_.size(); ++i)
        if (keys_[i].contains(key))
            refreshClosed(i);
}

void MenuBar::refreshClosed(size_t index)
{
    if (shells_[index]->isVisible())
        return;
    // The built menu follows its items in place while its shape stands, so
    // a held key neither builds menus nor registers shortcuts again.
    updateMenuAndSubmenus(*menus_[index]);
    if (!built_[index] || !menus_[index]->updateNativeMenu(*shells_[index]))
        rebuildNative(index);
    keys_[index].clear();
    collectKeys(*menus_[index], keys_[index]);
}

void MenuBar::connectActions(QMenu& built)
{
    for (QAction* action : built.actions()) {
        if (action->menu()) {
            connectActions(*action->menu());
            continue;
        }
        if (!action->data().value<void*>())
            continue;
        // Shortcuts of the window, so that they work with the menu closed.
        action->setShortcutContext(Qt::WindowShortcut);
        // The item is read when the action runs: a refresh in place points
        // the action at the item now in its place.
        QObject::connect(action, &QAction::triggered, bar_, [this, action] {
            auto* item = static_cast<MenuItem*>(action->data().value<void*>());
            if (item && item->enabled && item->action)
                item->action(*item);
            // Later: the action that sent this is still in use.
            QTimer::singleShot(0, bar_, [this] { refresh(); });
        });
    }
}

void MenuBar::rebuild(size_t index)
{
    updateMenuAndSubmenus(*menus_[index]);
    rebuildNative(index);
    keys_[index].clear();
    collectKeys(*menus_[index], keys_[index]);
}

void MenuBar::rebuildNative(size_t index)
{
    Menu& menu = *menus_[index];
    QMenu* shell = shells_[index];
    shell->clear();
    std::unique_ptr<QMenu> built = menu.makeNativeMenu();
    connectActions(*built);
    shell->addActions(built->actions());
    if (built_[index])
        built_[index].release()->deleteLater();
    built_[index] = std::move(built);
}

} // namespace pf::ui
