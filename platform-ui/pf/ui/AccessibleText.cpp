// The accessible interface of a view that names an AccessibleText: Qt's
// bridge to the desktop's accessibility bus asks it for the text by ranges,
// the caret, the selection and the characters' places, and hears of changes
// through the events posted here.

#include "pf/ui/AccessibleText.h"

#include "pf/ui/ScreenGeometry.h"
#include "pf/ui/View.h"
#include "pf/ui/ViewWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>

namespace pf::ui {

namespace {

// A word, sentence or paragraph is looked for this far either side of an
// offset, so that a question about one never reads a long text whole; a
// longer unit is answered cut at the window's edge.
constexpr uint64_t BoundaryWindow = 4096;

int clamped(uint64_t value) { return int(std::min<uint64_t>(value, INT_MAX)); }

bool isParagraphSeparator(QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2029); }

class ViewTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ViewTextAccessible(ViewWidget* widget) : QAccessibleWidget(widget, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        AccessibleText* text = source();
        state.multiLine = true;
        state.focusable = true;
        state.selectableText = true;
        state.editable = text && text->isEditable();
        state.readOnly = !state.editable;
        return state;
    }

    // ---- selection ----
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        AccessibleText* text = source();
        if (!text || index != 0)
            return;
        const Range range = text->selectedRange();
        if (range.length == 0)
            return;
        *start = clamped(range.location);
        *end = clamped(maxRange(range));
    }
    int selectionCount() const override
    {
        AccessibleText* text = source();
        return text && text->selectedRange().length > 0 ? 1 : 0;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (AccessibleText* text = source(); text && index == 0)
            text->setSelectedRange(makeRange(cursorOffset(*text), 0));
    }
    void setSelection(int index, int start, int end) override
    {
        AccessibleText* text = source();
        if (!text || index != 0)
            return;
        const uint64_t count = text->characterCount();
        const uint64_t from = std::min<uint64_t>(std::max(0, std::min(start, end)), count);
        const uint64_t to = std::min<uint64_t>(std::max(0, std::max(start, end)), count);
        text->setSelectedRange(makeRange(from, to - from));
    }

    // ---- caret ----
    int cursorPosition() const override
    {
        AccessibleText* text = source();
        return text ? clamped(cursorOffset(*text)) : 0;
    }
    void setCursorPosition(int position) override
    {
        if (AccessibleText* text = source())
            text->setSelectedRange(makeRange(std::min<uint64_t>(std::max(0, position), text->characterCount()), 0));
    }

    // ---- text ----
    int characterCount() const override
    {
        AccessibleText* text = source();
        return text ? clamped(text->characterCount()) : 0;
    }
    QString text(int start, int end) const override
    {
        AccessibleText* text = source();
        if (!text)
            return QString();
        const uint64_t count = text->characterCount();
        const uint64_t from = std::min<uint64_t>(std::max(0, start), count);
        const uint64_t to = end < 0 ? count : std::min<uint64_t>(end, count);
        return to > from ? text->stringForRange(makeRange(from, to - from)) : QString();
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        *start = *end = 0;
        AccessibleText* text = source();
        if (!text)
            return QString();
        const Range unit = unitAt(*text, resolvedOffset(*text, offset), type);
        *start = clamped(unit.location);
        *end = clamped(maxRange(unit));
        return unit.length > 0 ? text->stringForRange(unit) : QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        *start = *end = 0;
        AccessibleText* text = source();
        if (!text)
            return QString();
        const Range at = unitAt(*text, resolvedOffset(*text, offset), type);
        if (at.location == 0)
            return QString();
        return textAtOffset(clamped(at.location - 1), type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        *start = *end = 0;
        AccessibleText* text = source();
        if (!text)
            return QString();
        const uint64_t count = text->characterCount();
        const Range at = unitAt(*text, resolvedOffset(*text, offset), type);
        if (maxRange(at) >= count) {
            *start = *end = clamped(count);
            return QString();
        }
        return textAtOffset(clamped(maxRange(at)), type, start, end);
    }

    // ---- geometry ----
    QRect characterRect(int offset) const override
    {
        AccessibleText* text = source();
        View* view = owner();
        if (!text || !view || !view->window() || offset < 0)
            return QRect();
        const Rect frame = text->frameForRange(makeRange(uint64_t(offset), 1));
        if (frame.size.width == 0 && frame.size.height == 0)
            return QRect();
        return qtRectFromScreen(view->convertRectToScreen(frame));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        AccessibleText* text = source();
        View* view = owner();
        if (!text || !view || !view->window())
            return -1;
        const Range range = text->rangeForPoint(view->convertPointFromScreen(screenPointFromQt(QPointF(point))));
        return clamped(range.location);
    }
    void scrollToSubstring(int, int) override {}
    // The text carries no attributes for assistive technologies: one run.
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return QString();
    }

private:
    View* owner() const
    {
        auto* widget = static_cast<ViewWidget*>(QAccessibleWidget::widget());
        return widget ? &widget->view() : nullptr;
    }
    AccessibleText* source() const
    {
        View* view = owner();
        return view ? view->accessibleText() : nullptr;
    }
    // The caret stands at the selection's end.
    static uint64_t cursorOffset(AccessibleText& text) { return maxRange(text.selectedRange()); }
    // -2 names the caret's offset.
    uint64_t resolvedOffset(AccessibleText& text, int offset) const
    {
        if (offset == -2)
            return cursorOffset(text);
        return std::min<uint64_t>(std::max(0, offset), text.characterCount());
    }

    static Range unitAt(AccessibleText& text, uint64_t offset, QAccessible::TextBoundaryType type)
    {
        const uint64_t count = text.characterCount();
        if (count == 0)
            return makeRange(0, 0);
        switch (type) {
        case QAccessible::NoBoundary:
            return makeRange(0, count);
        case QAccessible::LineBoundary: {
            const Range line = text.lineRangeForIndex(std::min(offset, count - 1));
            if (line.length > 0)
                return line;
            return paragraphAt(text, offset);
        }
        case QAccessible::ParagraphBoundary:
            return paragraphAt(text, offset);
        case QAccessible::CharBoundary:
            return finderUnitAt(text, offset, QTextBoundaryFinder::Grapheme);
        case QAccessible::WordBoundary:
            return finderUnitAt(text, offset, QTextBoundaryFinder::Word);
        case QAccessible::SentenceBoundary:
            return finderUnitAt(text, offset, QTextBoundaryFinder::Sentence);
        }
        return makeRange(offset, 0);
    }

    // The text around the offset, within the window.
    static Range windowAround(AccessibleText& text, uint64_t offset)
    {
        const uint64_t count = text.characterCount();
        const uint64_t from = offset > BoundaryWindow ? offset - BoundaryWindow : 0;
        const uint64_t to = std::min(count, offset + BoundaryWindow);
        return makeRange(from, to - from);
    }

    static Range finderUnitAt(AccessibleText& text, uint64_t offset, QTextBoundaryFinder::BoundaryType kind)
    {
        const uint64_t count = text.characterCount();
        if (offset >= count)
            offset = count - 1;
        const Range window = windowAround(text, offset);
        const QString around = text.stringForRange(window);
        QTextBoundaryFinder finder(kind, around);
        const int local = int(offset - window.location);
        finder.setPosition(local);
        int begin = local;
        if (!finder.isAtBoundary())
            begin = std::max(0, int(finder.toPreviousBoundary()));
        int stop = int(finder.toNextBoundary());
        if (stop < 0)
            stop = int(around.size());
        return makeRange(window.location + uint64_t(begin), uint64_t(stop - begin));
    }

    // From after the separator before the offset to after the one at or
    // after it.
    static Range paragraphAt(AccessibleText& text, uint64_t offset)
    {
        const uint64_t count = text.characterCount();
        if (offset >= count)
            offset = count - 1;
        const Range window = windowAround(text, offset);
        const QString around = text.stringForRange(window);
        const qsizetype local = qsizetype(offset - window.location);
        qsizetype begin = local;
        while (begin > 0 && !isParagraphSeparator(around[begin - 1]))
            --begin;
        qsizetype stop = local;
        while (stop < around.size() && !isParagraphSeparator(around[stop]))
            ++stop;
        if (stop < around.size())
            ++stop;
        return makeRange(window.location + uint64_t(begin), uint64_t(stop - begin));
    }
};

QAccessibleInterface* accessibleViewFactory(const QString&, QObject* object)
{
    auto* widget = dynamic_cast<ViewWidget*>(object);
    if (!widget || !widget->view().accessibleText())
        return nullptr;
    return new ViewTextAccessible(widget);
}

} // namespace

void View::setAccessibleText(AccessibleText* text)
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleViewFactory);
        return true;
    }();
    (void)installed;
    accessibleText_ = text;
}

bool accessibilityIsActive() { return QAccessible::isActive(); }

void postAccessibleTextChanged(View& view, uint64_t position, const QString& removed, const QString& inserted)
{
    if (!QAccessible::isActive() || !view.accessibleText() || (removed.isEmpty() && inserted.isEmpty()))
        return;
    QWidget* widget = view.nativeWidget();
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(widget, clamped(position), inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(widget, clamped(position), removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(widget, clamped(position), removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void postAccessibleSelectionChanged(View& view)
{
    AccessibleText* text = view.accessibleText();
    if (!QAccessible::isActive() || !text)
        return;
    const Range range = text->selectedRange();
    QAccessibleTextCursorEvent caret(view.nativeWidget(), clamped(maxRange(range)));
    QAccessible::updateAccessibility(&caret);
    QAccessibleTextSelectionEvent selection(view.nativeWidget(), clamped(range.location), clamped(maxRange(range)));
    QAccessible::updateAccessibility(&selection);
}

void postAccessibleValueChanged(View& view)
{
    AccessibleText* text = view.accessibleText();
    if (!QAccessible::isActive() || !text)
        return;
    QAccessibleValueChangeEvent event(view.nativeWidget(), QVariant::fromValue(qulonglong(text->characterCount())));
    QAccessible::updateAccessibility(&event);
}

} // namespace pf::ui
