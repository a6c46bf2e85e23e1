#include "pf/ui/Menu.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QImage>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QTimer>
#include <QToolTip>
#include <QMenu>
#include <QPixmap>
#include <QWidget>

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace pf::ui {
namespace {

QIcon iconOf(const GraphicsContext& image)
{
    cairo_surface_t* surface = cairo_get_target(const_cast<GraphicsContext&>(image).cairoContext());
    cairo_surface_flush(surface);
    QImage wrapped(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                   cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                   QImage::Format_ARGB32_Premultiplied);
    return QIcon(QPixmap::fromImage(wrapped.copy()));
}

// The key equivalent an action was given, as its item wrote it: comparing
// it is cheaper than making key sequences.
const char* const kKeyEquivalentProperty = "pfKeyEquivalent";
// The image its icon was drawn from.
const char* const kImageProperty = "pfImage";

template <typename T, typename Set>
void setIfChanged(const T& shown, const T& wanted, Set set)
{
    // Each change of an action with a shortcut is told to the application's
    // shortcut map: only real changes go through.
    if (shown != wanted)
        set();
}

// The title as it reads: "&" before a mnemonic dropped, "&&" one "&".
QString titleWithoutMnemonic(const QString& title)
{
    QString read;
    read.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == u'&' && i + 1 < title.size())
            ++i;
        read += title[i];
    }
    return read;
}

// Everything of an item an action shows but its kind and key equivalent.
void showItem(QAction& action, const MenuItem& item)
{
    action.setData(QVariant::fromValue(static_cast<void*>(const_cast<MenuItem*>(&item))));
    // A mixed state shows a dash where an on state shows a check.
    const QString text = item.state == ItemState::Mixed ? QStringLiteral("– ") + item.title : item.title;
    setIfChanged(action.text(), text, [&] { action.setText(text); });
    setIfChanged(action.isEnabled(), item.enabled, [&] { action.setEnabled(item.enabled); });
    const bool on = item.state != ItemState::Off;
    setIfChanged(action.isCheckable(), on, [&] { action.setCheckable(on); });
    setIfChanged(action.isChecked(), on, [&] { action.setChecked(on); });
    const auto image = quintptr(item.image.get());
    if (action.property(kImageProperty).value<quintptr>() != image) {
        action.setIcon(item.image ? iconOf(*item.image) : QIcon());
        action.setProperty(kImageProperty, QVariant::fromValue(image));
    }
}

void fill(QMenu& native, const std::vector<std::unique_ptr<MenuItem>>& items)
{
    for (const auto& item : items) {
        if (item->isSeparator) {
            native.addSeparator();
            continue;
        }
        if (item->submenu) {
            QMenu* sub = native.addMenu(item->title);
            // Named as a menu popped up alone is (below): a submenu of one
            // has no other name for a reader.
            sub->setAccessibleName(titleWithoutMnemonic(item->title));
            fill(*sub, item->submenu->items());
            sub->setEnabled(item->enabled);
            continue;
        }
        QAction* action = native.addAction(item->title);
        if (!item->keyEquivalent.isEmpty())
            action->setShortcut(QKeySequence(item->keyEquivalent));
        action->setProperty(kKeyEquivalentProperty, item->keyEquivalent);
        showItem(*action, *item);
    }
}

// The same kinds of entries with the same key equivalents, in the same
// order, down every submenu.
bool hasShape(const QMenu& native, const std::vector<std::unique_ptr<MenuItem>>& items)
{
    const QList<QAction*> actions = native.actions();
    if (size_t(actions.size()) != items.size())
        return false;
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = *items[i];
        const QAction& action = *actions[qsizetype(i)];
        if (item.isSeparator != action.isSeparator() || bool(item.submenu) != bool(action.menu()))
            return false;
        if (item.submenu ? !hasShape(*action.menu(), item.submenu->items())
                         : !item.isSeparator && action.property(kKeyEquivalentProperty).toString() != item.keyEquivalent)
            return false;
    }
    return true;
}

void showItems(QMenu& native, const std::vector<std::unique_ptr<MenuItem>>& items)
{
    const QList<QAction*> actions = native.actions();
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = *items[i];
        QAction& action = *actions[qsizetype(i)];
        if (item.isSeparator)
            continue;
        if (item.submenu) {
            setIfChanged(action.menu()->title(), item.title, [&] {
                action.menu()->setTitle(item.title);
                action.menu()->setAccessibleName(titleWithoutMnemonic(item.title));
            });
            setIfChanged(action.menu()->isEnabled(), item.enabled, [&] { action.menu()->setEnabled(item.enabled); });
            showItems(*action.menu(), item.submenu->items());
            continue;
        }
        showItem(action, item);
    }
}

} // namespace

std::unique_ptr<MenuItem> MenuItem::separator()
{
    auto item = std::make_unique<MenuItem>(QString());
    item->isSeparator = true;
    item->enabled = false;
    return item;
}

MenuItem::MenuItem(const QString& title_, std::function<void(MenuItem&)> action_)
    : title(title_), action(std::move(action_))
{
}

Menu::Menu(const QString& title) : title_(title) {}

Menu::~Menu() = default;

MenuItem* Menu::addItem(std::unique_ptr<MenuItem> item)
{
    items_.push_back(std::move(item));
    return items_.back().get();
}

MenuItem* Menu::addItemWithTitle(const QString& title, std::function<void(MenuItem&)> action)
{
    return addItem(std::make_unique<MenuItem>(title, std::move(action)));
}

MenuItem* Menu::insertItem(std::unique_ptr<MenuItem> item, size_t index)
{
    index = std::min(index, items_.size());
    return items_.insert(items_.begin() + std::ptrdiff_t(index), std::move(item))->get();
}

void Menu::removeItemAtIndex(size_t index)
{
    if (index < items_.size())
        items_.erase(items_.begin() + std::ptrdiff_t(index));
}

void Menu::addSeparator() { addItem(MenuItem::separator()); }

MenuItem* Menu::itemWithTag(int tag) const
{
    for (const auto& item : items_)
        if (!item->isSeparator && item->tag == tag)
            return item.get();
    return nullptr;
}

std::unique_ptr<QMenu> Menu::makeNativeMenu() const
{
    auto native = std::make_unique<QMenu>();
    native->setTitle(title_);
    // A menu popped up alone (a toolbar item's, a context menu) is read by
    // its accessible name, which Qt takes from no title of a menu outside a
    // menu bar: without it a reader says nothing of what opened.
    native->setAccessibleName(titleWithoutMnemonic(title_));
    fill(*native, items_);
    return native;
}

bool Menu::updateNativeMenu(QMenu& native) const
{
    if (!hasShape(native, items_))
        return false;
    showItems(native, items_);
    return true;
}

namespace {

void updateTree(Menu& menu)
{
    menu.update();
    for (const auto& item : menu.items())
        if (item->submenu)
            updateTree(*item->submenu);
}

MenuItem* itemWithKeyEquivalent(const Menu& menu, const QString& key)
{
    for (const auto& item : menu.items()) {
        if (!item->enabled || item->isSeparator)
            continue;
        if (item->submenu) {
            if (MenuItem* found = itemWithKeyEquivalent(*item->submenu, key))
                return found;
        } else if (!item->keyEquivalent.isEmpty()
                   && QKeySequence(item->keyEquivalent).matches(QKeySequence(key)) == QKeySequence::ExactMatch) {
            return item.get();
        }
    }
    return nullptr;
}

} // namespace

bool Menu::performKeyEquivalent(const QString& key)
{
    updateTree(*this);
    MenuItem* item = itemWithKeyEquivalent(*this, key);
    if (!item)
        return false;
    if (item->action)
        item->action(*item);
    return true;
}

Size Menu::popUpSize() const
{
    const QSize size = makeNativeMenu()->sizeHint();
    return {double(size.width()), double(size.height())};
}

namespace {

// What is typed into a menu that takes a number or a value: gathered,
// shown, handed on; a refusal shows its words.
class TypedNumberKeys : public QObject {
public:
    TypedNumberKeys(QMenu& menu, const Menu::TypedEntry& entry) : menu_(menu), entry_(entry), typed_(entry.typedBefore)
    {
        // Shown once the menu stands where the words go.
        if (!typed_.isEmpty())
            QTimer::singleShot(0, &menu_, [this] { show(typed_); });
    }
    bool taken = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        const QString separator = QLocale().decimalPoint();
        const bool gathers = text.size() == 1 && (entry_.gathersEveryCharacter ? text[0].isPrint()
                                                                               : text[0].isDigit() || text == separator
                                                                                     || text == QLatin1String("."));
        if (gathers) {
            typed_ += text;
            show(typed_);
            return true;
        }
        if (key->key() == Qt::Key_Backspace && !typed_.isEmpty()) {
            typed_.chop(1);
            show(typed_);
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !typed_.isEmpty()) {
            const std::optional<QString> refusal = entry_.take(typed_);
            typed_.clear();
            if (!refusal) {
                taken = true;
                QToolTip::hideText();
                menu_.close();
            } else {
                QApplication::beep();
                show(*refusal);
            }
            return true;
        }
        return false;
    }

private:
    void show(const QString& text)
    {
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(menu_.mapToGlobal(QPoint(0, 0)), text, &menu_);
    }

    QMenu& menu_;
    const Menu::TypedEntry& entry_;
    QString typed_;
};

} // namespace

MenuItem* Menu::popUp(const View& view, Point location, const MenuItem* positioned)
{
    return popUpTakingTyped(view, location, positioned, nullptr, nullptr);
}

MenuItem* Menu::popUpTakingTyped(const View& view, Point location, const MenuItem* positioned,
                                 const std::function<bool(const QString&)>& takesTyped, bool* typedTaken)
{
    if (!takesTyped)
        return popUpTakingEntry(view, location, positioned, TypedEntry{}, typedTaken);
    // A refused number clears what was typed, with no words.
    const TypedEntry entry{[&takesTyped](const QString& typed) -> std::optional<QString> {
                               if (takesTyped(typed))
                                   return std::nullopt;
                               return QString();
                           },
                           false, QString()};
    return popUpTakingEntry(view, location, positioned, entry, typedTaken);
}

MenuItem* Menu::popUpTakingEntry(const View& view, Point location, const MenuItem* positioned, const TypedEntry& entry,
                                 bool* typedTaken)
{
    if (typedTaken)
        *typedTaken = false;
    updateTree(*this);
    std::unique_ptr<QMenu> native = makeNativeMenu();
    // Separators and submenus stand for no item: without an item to
    // position, none may be taken for it, or Qt would put that one under
    // the point and the menu would open shifted up, to the screen's top.
    QAction* at = nullptr;
    if (positioned)
        for (QAction* action : native->actions())
            if (action->data().value<void*>() == positioned)
                at = action;
    Rect onWidget = view.isFlipped() ? makeRect(location.x, location.y, 0, 0)
                                     : makeRect(location.x, view.frame().size.height - location.y, 0, 0);
    QPoint global = view.nativeWidget()->mapToGlobal(
        QPoint(static_cast<int>(std::lround(onWidget.origin.x)), static_cast<int>(std::lround(onWidget.origin.y))));
    // The chosen item stands under the pointer and is the active one, so
    // that the arrow keys go on from it.
    if (at)
        QObject::connect(native.get(), &QMenu::aboutToShow, native.get(), [menu = native.get(), at] {
            menu->setActiveAction(at);
        });
    std::unique_ptr<TypedNumberKeys> typed;
    if (entry.take) {
        typed = std::make_unique<TypedNumberKeys>(*native, entry);
        native->installEventFilter(typed.get());
    }
    QAction* chosen = native->exec(global, at);
    if (typed) {
        QToolTip::hideText();
        native->removeEventFilter(typed.get());
        if (typedTaken)
            *typedTaken = typed->taken;
        if (typed->taken)
            return nullptr;
    }
    if (!chosen)
        return nullptr;
    auto* item = static_cast<MenuItem*>(chosen->data().value<void*>());
    if (item && item->action)
        item->action(*item);
    return item;
}

} // namespace pf::ui
