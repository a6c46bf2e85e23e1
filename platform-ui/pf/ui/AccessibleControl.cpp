// The accessible interface of a view that draws a control of its own: Qt's
// bridge to the desktop's accessibility bus reads its role, name, value and
// state from View::accessibleControl. Views that name an AccessibleText are
// read through AccessibleText.cpp instead.

#include "pf/ui/AccessibleControl.h"

#include "pf/ui/TextField.h"
#include "pf/ui/View.h"
#include "pf/ui/ViewWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>

namespace pf::ui {

namespace {

// The named flag matters for panes alone: a pane with a name is read as a grouping, one without as
// plain client area. The other roles map one to one, except that a ruler is also read as a
// grouping.
QAccessible::Role qtRole(const AccessibleControl& control, bool named)
{
    switch (control.role) {
    case AccessibleRole::Pane:
        return named ? QAccessible::Grouping : QAccessible::Client;
    case AccessibleRole::Button:
        return QAccessible::Button;
    case AccessibleRole::CheckBox:
        return QAccessible::CheckBox;
    case AccessibleRole::RadioButton:
        return QAccessible::RadioButton;
    case AccessibleRole::PopUpButton:
        return QAccessible::ComboBox;
    case AccessibleRole::Label:
        return QAccessible::StaticText;
    case AccessibleRole::ToolBar:
        return QAccessible::ToolBar;
    case AccessibleRole::StatusBar:
        return QAccessible::StatusBar;
    case AccessibleRole::Ruler:
        return QAccessible::Grouping;
    case AccessibleRole::Graphic:
        return QAccessible::Graphic;
    }
    // Reached only by a value outside the cases above. Having no default label lets a compiler
    // that checks enum switches point out a role without a case.
    return QAccessible::Client;
}

// A pop-up's value (the chosen item's title) reads as its text, where the
// desktop's bridge finds it; nothing else of it is text.
class ViewControlAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // The role given to the base is only a starting value; role() below asks the view anew at each
    // call.
    explicit ViewControlAccessible(ViewWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        View* view = owner();
        // The explicit cast is needed because the text interface is the second base and the result
        // travels as void*: the plain this pointer would be read at the wrong address.
        if (type == QAccessible::TextInterface && view && view->accessibleControl().role == AccessibleRole::PopUpButton)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // ---- the value as read-only text ----
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString value = shownValue();
        // The start is clamped first because it is the lower bound for the end, so the bounds of
        // the second clamp cannot cross. With the value "Times", text(2, 99) gives "mes", text(4,
        // 1) gives an empty string, and a negative end reads to the end of the value.
        start = std::clamp(start, 0, int(value.size()));
        end = end < 0 ? int(value.size()) : std::clamp(end, start, int(value.size()));
        return value.mid(start, end - start);
    }
    int characterCount() const override { return int(shownValue().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        // The whole value is reported as a single run without attributes.
        return QString();
    }

    QAccessible::Role role() const override
    {
        View* view = owner();
        if (!view)
            return QAccessible::Client;
        const AccessibleControl control = view->accessibleControl();
        return qtRole(control, !nameOf(*view, control).isEmpty());
    }

    QString text(QAccessible::Text kind) const override
    {
        View* view = owner();
        if (!view)
            return QString();
        switch (kind) {
        case QAccessible::Name:
            return nameOf(*view, view->accessibleControl());
        case QAccessible::Value:
            return view->accessibleControl().value;
        case QAccessible::Description: {
            // The tooltip, unless it already is the name.
            const QString tip = view->toolTip();
            // nameOf falls back to the tooltip, so without this test a button known only by its
            // tooltip would be read out twice, as name and as description.
            return tip == nameOf(*view, view->accessibleControl()) ? QString() : tip;
        }
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        // The base supplies the widget's own state; the lines below mostly add flags to it, so an
        // enabled control does not clear a disabled flag set by the base.
        QAccessible::State state = QAccessibleWidget::state();
        View* view = owner();
        if (!view)
            return state;
        const AccessibleControl control = view->accessibleControl();
        if (!control.enabled)
            state.disabled = true;
        if (control.checkable) {
            state.checkable = true;
            // Mixed wins over checked: a box with both set is reported as checkStateMixed with
            // checked false.
            state.checked = control.checked && !control.mixed;
            state.checkStateMixed = control.mixed;
        }
        if (control.pressed)
            state.pressed = true;
        if (control.role == AccessibleRole::PopUpButton)
            state.hasPopup = true;
        // A control that takes no focus of its own has it from the keys
        // (Tab in a palette): it is read as focused.
        if (QWidget* widget = QAccessibleWidget::widget(); widget && widget->hasFocus()) {
            state.focusable = true;
            state.focused = true;
        }
        return state;
    }

    // ---- actions: a pressable control is pressed as a click would ----
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        View* view = owner();
        // The press action goes first in the list, and is left out while the control is disabled.
        if (view && view->accessibleControl().pressable && view->accessibleControl().enabled)
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override
    {
        View* view = owner();
        if (action == pressAction() && view) {
            // The state is read again here, since the control may have been disabled after its
            // actions were listed. A press that is no longer possible ends here and does not reach
            // the base.
            const AccessibleControl control = view->accessibleControl();
            if (control.pressable && control.enabled)
                view->accessiblePress();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QString shownValue() const
    {
        View* view = owner();
        return view ? view->accessibleControl().value : QString();
    }
    View* owner() const
    {
        // The static cast relies on the constructor taking only a ViewWidget. The pointer is null
        // once the widget is gone, which is why callers of owner() test its result.
        auto* widget = static_cast<ViewWidget*>(QAccessibleWidget::widget());
        return widget ? &widget->view() : nullptr;
    }
    static QString nameOf(const View& view, const AccessibleControl& control)
    {
        // The name set on the view comes first, then the control's own, then the tooltip. A pane
        // does not take its tooltip, which would otherwise turn it into a grouping in qtRole.
        QString name = view.accessibleName();
        if (name.isEmpty())
            name = control.name;
        if (name.isEmpty() && control.role != AccessibleRole::Pane)
            name = view.toolTip();
        return name;
    }
};

// Null tells Qt that this factory does not serve the object, so it goes on to other factories.
// This covers objects that are not a ViewWidget and views that have an accessible text.
QAccessibleInterface* accessibleControlFactory(const QString&, QObject* object)
{
    auto* widget = dynamic_cast<ViewWidget*>(object);
    if (!widget || widget->view().accessibleText())
        return nullptr;
    return new ViewControlAccessible(widget);
}

} // namespace

void installAccessibleControlFactory()
{
    // The initialiser of a local static runs once, so repeated calls install the factory a single
    // time.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControlFactory);
        return true;
    }();
    (void)installed;
}

AccessibleControl View::accessibleControl() const { return {}; }

namespace {

// How far from a control its label may stand on its line.
constexpr double LabelReach = 120;

// Keeps labels such as "12" or "%" from becoming names.
bool hasLetter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

// Takes off trailing colons and ellipses with the space around them: "Size : " becomes "Size".
QString labelName(QString text)
{
    text = text.trimmed();
    while (text.endsWith(u':') || text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed();
}

// Works depth first and looks for labels only among the siblings of a control, because frames are
// compared directly and must share one parent's coordinates.
void nameControlsOf(View& view)
{
    const auto& subviews = view.subviews();
    for (const std::unique_ptr<View>& child : subviews) {
        if (!child)
            continue;
        nameControlsOf(*child);
        auto* field = dynamic_cast<TextField*>(child.get());
        const AccessibleControl control = child->accessibleControl();
        const bool isControl = field || control.role == AccessibleRole::Button || control.role == AccessibleRole::CheckBox
                               || control.role == AccessibleRole::RadioButton
                               || control.role == AccessibleRole::PopUpButton;
        // An explicit name is kept. Other controls are also skipped when they have a name or
        // tooltip of their own; a text field is not, so it can still get its label's name.
        if (!isControl || !child->accessibleName().isEmpty() || (!field && !control.name.isEmpty())
            || (!field && !child->toolTip().isEmpty()))
            continue;
        const Rect frame = child->frame();
        // A label is on the control's line when this height falls within the label's frame.
        const double middle = frame.origin.y + frame.size.height / 2;
        // A label on the left is the one before in a left-to-right line;
        // one on the right stands before in a right-to-left one.
        const View* bestLeft = nullptr;
        const View* bestRight = nullptr;
        double leftGap = LabelReach, rightGap = LabelReach;
        for (const std::unique_ptr<View>& other : subviews) {
            if (!other || other.get() == child.get() || other->isHidden())
                continue;
            const AccessibleControl label = other->accessibleControl();
            if (label.role != AccessibleRole::Label || !hasLetter(label.name))
                continue;
            const Rect at = other->frame();
            if (middle < at.origin.y || middle > at.origin.y + at.size.height)
                continue;
            // For a label at x 10, 60 wide, and a field at x 78, 100 wide, before is 8 and after
            // is -168, so the label stands on the left.
            const double before = frame.origin.x - (at.origin.x + at.size.width);
            const double after = at.origin.x - (frame.origin.x + frame.size.width);
            // Another control between them has the label for its own.
            const double from = std::min(at.origin.x + at.size.width, frame.origin.x + frame.size.width);
            // The gap runs from the end of the left frame to the start of the right one, 70 to 78
            // in that example. Any visible sibling that fits inside it, give or take 2, and
            // crosses the middle line blocks the label, even another label.
            const double to = std::max(at.origin.x, frame.origin.x);
            const bool between = std::any_of(subviews.begin(), subviews.end(), [&](const std::unique_ptr<View>& v) {
                if (!v || v.get() == child.get() || v.get() == other.get() || v->isHidden())
                    return false;
                const Rect r = v->frame();
                return r.origin.x >= from - 2 && r.origin.x + r.size.width <= to + 2 && middle >= r.origin.y
                       && middle <= r.origin.y + r.size.height;
            });
            if (between)
                continue;
            // A small overlap of up to 2 still counts as adjacent. The gap starts at LabelReach,
            // so labels farther away never match, and at equal gaps the later subview wins.
            if (before >= -2 && before <= leftGap) {
                bestLeft = other.get();
                leftGap = before;
            } else if (after >= -2 && after <= rightGap) {
                bestRight = other.get();
                rightGap = after;
            }
        }
        // A left label is taken even when a right one is nearer: gaps of 30 on the left and 5 on
        // the right give the left one.
        const View* best = bestLeft ? bestLeft : bestRight;
        if (!best)
            continue;
        const QString name = labelName(best->accessibleControl().name);
        if (field)
            field->setAccessibleName(name);
        else
            child->setAccessibleName(name);
    }
}

} // namespace

// Names the descendants, not the root itself. It reads frames and label texts as they stand, so
// call it after the views are laid out and their labels filled.
void nameControlsByTheirLabels(View& root) { nameControlsOf(root); }

void postAccessibleControlChanged(View& view)
{
    // Spares the work when no assistive tool is listening.
    if (!QAccessible::isActive())
        return;
    QWidget* widget = view.nativeWidget();
    QAccessibleEvent name(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    // These flags say which states may have changed, not their new values; a listener reads those
    // from state(). All three are set because the caller does not say what changed.
    QAccessible::State changed;
    changed.checked = true;
    changed.checkStateMixed = true;
    changed.disabled = true;
    QAccessibleStateChangeEvent state(widget, changed);
    QAccessible::updateAccessibility(&state);
    // A control without a value sends just the name and state events.
    const QString value = view.accessibleControl().value;
    if (!value.isEmpty()) {
        QAccessibleValueChangeEvent event(widget, value);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace pf::ui
