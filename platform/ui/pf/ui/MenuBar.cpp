#include "pf/ui/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace pf::ui {

namespace {

void updateMenuAndSubmenus(Menu& menu)
{
    menu.update();
    for (const auto& item : menu.items())
        if (item->submenu)
            updateMenuAndSubmenus(*item->submenu);
}

// Qt asks the focused widget whether it takes a key itself before it looks
// the key up among the shortcuts: that question comes first, so the bar of
// the focused window validates its items then. Only keys with Control or Alt
// can be key equivalents; plain typing costs nothing.
class ShortcutWatcher : public QObject {
public:
    ShortcutWatcher(QMenuBar& bar, std::function<void()> validate) : bar_(bar), validate_(std::move(validate))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        if (static_cast<QWidget*>(watched)->window() == bar_.window())
            validate_();
        return false;
    }

private:
    QMenuBar& bar_;
    std::function<void()> validate_;
};

} // namespace

MenuBar::MenuBar(const Rect& frame) : View(frame), bar_(new QMenuBar(nativeWidget()))
{
    bar_->setNativeMenuBar(false);
    bar_->setGeometry(0, 0, int(frame.size.width), int(frame.size.height));
    shortcutWatcher_ = std::make_unique<ShortcutWatcher>(*bar_, [this] { refresh(); });
}

MenuBar::~MenuBar() = default;

double MenuBar::preferredHeight() const { return bar_->sizeHint().height(); }

void MenuBar::frameDidChange() { bar_->setGeometry(0, 0, int(frame().size.width), int(frame().size.height)); }

Menu* MenuBar::addMenu(std::unique_ptr<Menu> menu)
{
    const size_t index = menus_.size();
    menus_.push_back(std::move(menu));
    QMenu* shell = bar_->addMenu(menus_.back()->title());
    shells_.push_back(shell);
    built_.emplace_back();
    QObject::connect(shell, &QMenu::aboutToShow, shell, [this, index] { rebuild(index); });
    rebuild(index);
    return menus_.back().get();
}

void MenuBar::refresh()
{
    for (size_t i = 0; i < menus_.size(); ++i) {
        if (shells_[i]->isVisible())
            continue;
        // Validated before every key with Control or Alt: the built menu
        // follows its items in place while its shape stands, so a held key
        // neither builds menus nor registers shortcuts again.
        updateMenuAndSubmenus(*menus_[i]);
        if (!built_[i] || !menus_[i]->updateNativeMenu(*shells_[i]))
            rebuildNative(i);
    }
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
