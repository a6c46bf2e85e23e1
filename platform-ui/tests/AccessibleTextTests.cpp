// A view's accessible text as Qt's bridge to the accessibility bus asks it:
// the text by ranges, words, lines and paragraphs around an offset, the
// selection and caret in both directions, and the reading bounded however
// long the text.

#include "pf/ui/AccessibleText.h"
#include "pf/ui/View.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pf;
using namespace pf::ui;

namespace {

// A text held in a string, counting how many characters it was asked for.
class StringText final : public AccessibleText {
public:
    explicit StringText(QString text) : text_(std::move(text)) {}
    uint64_t characterCount() override { return uint64_t(text_.size()); }
    QString stringForRange(Range range) override
    {
        charactersRead += range.length;
        return text_.mid(qsizetype(range.location), qsizetype(range.length));
    }
    Range selectedRange() override { return selection; }
    void setSelectedRange(Range range) override { selection = range; }
    // Lines of ten characters.
    Range lineRangeForIndex(uint64_t index) override
    {
        const uint64_t start = index / 10 * 10;
        return makeRange(start, std::min<uint64_t>(10, characterCount() - start));
    }
    Rect frameForRange(Range) override { return ZeroRect; }
    Range rangeForPoint(Point) override { return makeRange(0, 0); }

    Range selection{};
    uint64_t charactersRead = 0;

private:
    QString text_;
};

QAccessibleTextInterface* textInterfaceOf(View& view)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.nativeWidget());
    return accessible ? accessible->textInterface() : nullptr;
}

struct Unit {
    int offset;
    QAccessible::TextBoundaryType type;
    const char* text;
    int start, end;
};

} // namespace

TEST(AccessibleText, AViewWithATextIsAnEditableTextAreaReadByRangesAndUnits)
{
    uitest::application();
    View view(makeRect(0, 0, 100, 40));
    StringText text(QStringLiteral("Hello brave new world.\nSecond one here."));
    view.setAccessibleText(&text);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.nativeWidget());
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().multiLine);
    EXPECT_TRUE(accessible->state().editable);
    QAccessibleTextInterface* iface = accessible->textInterface();
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->characterCount(), 39);
    EXPECT_EQ(iface->text(6, 11), QStringLiteral("brave"));
    EXPECT_EQ(iface->text(30, -1), QStringLiteral("one here."));
    EXPECT_EQ(iface->text(35, 500), QStringLiteral("ere."));

    const Unit units[] = {
        {7, QAccessible::WordBoundary, "brave", 6, 11},
        {0, QAccessible::CharBoundary, "H", 0, 1},
        {12, QAccessible::LineBoundary, "e new worl", 10, 20},
        {30, QAccessible::ParagraphBoundary, "Second one here.", 23, 39},
        {3, QAccessible::ParagraphBoundary, "Hello brave new world.\n", 0, 23},
        {25, QAccessible::SentenceBoundary, "Second one here.", 23, 39},
    };
    for (const Unit& unit : units) {
        int start = -1, end = -1;
        EXPECT_EQ(iface->textAtOffset(unit.offset, unit.type, &start, &end), QString::fromUtf8(unit.text))
            << unit.offset << " " << unit.type;
        EXPECT_EQ(start, unit.start) << unit.offset << " " << unit.type;
        EXPECT_EQ(end, unit.end) << unit.offset << " " << unit.type;
    }
    int start = -1, end = -1;
    EXPECT_EQ(iface->textAfterOffset(7, QAccessible::WordBoundary, &start, &end), QStringLiteral(" "));
    EXPECT_EQ(iface->textBeforeOffset(12, QAccessible::LineBoundary, &start, &end), QStringLiteral("Hello brav"));
    EXPECT_EQ(iface->textAfterOffset(35, QAccessible::LineBoundary, &start, &end), QString()) << "the last line";
    view.setAccessibleText(nullptr);
}

TEST(AccessibleText, TheSelectionAndCaretGoBothWays)
{
    uitest::application();
    View view(makeRect(0, 0, 100, 40));
    StringText text(QStringLiteral("abcdefghij"));
    view.setAccessibleText(&text);
    QAccessibleTextInterface* iface = textInterfaceOf(view);
    ASSERT_TRUE(iface);

    text.selection = makeRange(4, 0);
    EXPECT_EQ(iface->cursorPosition(), 4);
    EXPECT_EQ(iface->selectionCount(), 0) << "a caret is no selection";
    text.selection = makeRange(2, 3);
    int start = -1, end = -1;
    iface->selection(0, &start, &end);
    EXPECT_EQ(iface->selectionCount(), 1);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(iface->cursorPosition(), 5) << "the caret stands at the selection's end";

    iface->setSelection(0, 8, 1);
    EXPECT_EQ(text.selection, makeRange(1, 7)) << "ends in either order";
    iface->setSelection(0, 3, 400);
    EXPECT_EQ(text.selection, makeRange(3, 7)) << "cut to the text";
    iface->setCursorPosition(6);
    EXPECT_EQ(text.selection, makeRange(6, 0));
    iface->setSelection(1, 0, 2);
    EXPECT_EQ(text.selection, makeRange(6, 0)) << "there is one selection only";
    view.setAccessibleText(nullptr);
}

TEST(AccessibleText, AWordOfAVeryLongTextIsFoundWithoutReadingItWhole)
{
    uitest::application();
    View view(makeRect(0, 0, 100, 40));
    // Some 1,000 pages of words without a paragraph's end.
    QString words;
    while (words.size() < 4'000'000)
        words += QStringLiteral("lorem ipsum dolor sit amet ");
    StringText text(words);
    view.setAccessibleText(&text);
    QAccessibleTextInterface* iface = textInterfaceOf(view);
    ASSERT_TRUE(iface);
    const QAccessible::TextBoundaryType types[] = {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                                   QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                                                   QAccessible::LineBoundary};
    for (QAccessible::TextBoundaryType type : types) {
        text.charactersRead = 0;
        int start = -1, end = -1;
        const QString unit = iface->textAtOffset(2'000'001, type, &start, &end);
        EXPECT_FALSE(unit.isEmpty()) << type;
        EXPECT_LE(start, 2'000'001) << type;
        EXPECT_GT(end, 2'000'001) << type;
        EXPECT_LT(text.charactersRead, 20'000u) << type;
    }
    text.charactersRead = 0;
    EXPECT_EQ(iface->text(2'000'000, 2'000'010).size(), 10);
    EXPECT_EQ(text.charactersRead, 10u);
    view.setAccessibleText(nullptr);
}

TEST(AccessibleText, ViewsWithoutATextShowNone)
{
    uitest::application();
    View view(makeRect(0, 0, 100, 40));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.nativeWidget());
    EXPECT_TRUE(!accessible || !accessible->textInterface());
}
