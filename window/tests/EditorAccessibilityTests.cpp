// The window's text views as assistive technologies read them: the answers
// without an editor, the diagnostic trace of each answer, and a rich-text
// field read and changed through Qt's accessible interface, its edits told
// as just the characters that went and came.

#include "window/accessibility/VXEditorAccessibility.h"
#include "window/fields/VXHooterView.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/logging/VXLog.h"

#include "pf/Dictionary.h"
#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Holds no editor, and gives deliberately non-zero geometry and ranges, so an answer taken from
// this host instead of the default would show up as 1s where the first test expects zeros.
class NoEditorHost final : public VXEditorAccessibilityHost {
public:
    VXTextEditor* accessibilityEditor() const override { return nullptr; }
    pf::Rect accessibilityFrameForRangeOfEditor(VXTextEditor&, pf::Range) override { return pf::makeRect(1, 1, 1, 1); }
    pf::Range accessibilityRangeForPointOfEditor(VXTextEditor&, pf::Point) override { return pf::makeRange(1, 1); }
    pf::Ref<VXTextFrameAccessorProvider> accessibilityFramesOfEditor(VXTextEditor&) override { return nullptr; }
};

// A file that can't be opened reads as no lines, the same as an empty log. Empty parts are dropped
// so that the newline ending the last entry doesn't count as a line of its own.
QStringList logLines()
{
    QFile file(VXLogFilePath());
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Replaces the text but keeps the attributes of the field's first character, taken before setText
// puts the new string in place. U+0003 is appended as the end mark, so the field's string is one
// character longer than plain.
void setFieldText(VXHooterView& field, const QString& plain)
{
    pf::Ref<pf::Dictionary> attributes(field.text()->attributedString()->attributesAtIndex(0, nullptr));
    field.setText(pf::AttributedString::create(plain + QChar(0x0003), attributes).get());
}

// Gives null both when the widget has no accessible interface and when that interface has no text
// part, so callers assert before using it. QAccessible keeps ownership of the interface.
QAccessibleTextInterface* textInterfaceOf(pf::ui::View& view)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.nativeWidget());
    return accessible ? accessible->textInterface() : nullptr;
}

// Keeps the characters from from up to but not including to, along with the length of the whole
// text, not of the slice: 7 to 12 of the 23-character sample gives range {7, 5}, "rave " and 23.
// The offsets are unsigned, so to must not be less than from.
VXKeptText keptOf(const QString& text, uint64_t from, uint64_t to)
{
    return VXKeptText{pf::makeRange(from, to - from), text.mid(qsizetype(from), qsizetype(to - from)),
                      uint64_t(text.size())};
}

struct DamageCase {
    const char* what;
    QString before, after;
    // May be taken from before or from after; the latter stands for text that was kept too late,
    // when the change had already been made.
    VXKeptText kept;
    // Start and end in the old text, then the change in length: {0, 19, 1} means old characters 0
    // to 19 became new characters 0 to 20.
    VXTextModelDemage damage;
    VXAccessibleTextChange told;
};

} // namespace

TEST(EditorAccessibility, WithoutAnEditorEveryQueryAnswersItsDefaultAndTheTraceOneLineEach)
{
    uitest::application();
    pftest::SandboxedHome home;
    VXLogClear();
    pf::ui::View view(pf::makeRect(0, 0, 100, 40));
    NoEditorHost host;
    VXEditorAccessibility accessibility(view, host);

    // The flag is global, so it is set explicitly here instead of relying on the state an earlier
    // test left.
    VXDiagnosticLoggingOn = false;
    EXPECT_EQ(accessibility.accessibilityNumberOfCharacters(), 0u);
    EXPECT_TRUE(logLines().isEmpty()) << "nothing is written with diagnostic logging off";

    // From here to the switch back off, the order of the calls matters: the checks below find
    // their log lines by position.
    VXDiagnosticLoggingOn = true;
    EXPECT_EQ(accessibility.accessibilityNumberOfCharacters(), 0u);
    EXPECT_EQ(accessibility.accessibilityInsertionPointLineNumber(), 0u);
    EXPECT_EQ(accessibility.accessibilitySelectedText(), QString());
    EXPECT_EQ(accessibility.accessibilitySelectedTextRange(), pf::makeRange(0, 0));
    EXPECT_EQ(accessibility.accessibilitySelectedTextRanges(), std::vector<pf::Range>{pf::makeRange(0, 0)});
    EXPECT_EQ(accessibility.accessibilityStringForRange(pf::makeRange(0, 5)), QString());
    EXPECT_EQ(accessibility.accessibilityRangeForLine(2), pf::makeRange(0, 0));
    EXPECT_EQ(accessibility.accessibilityRangeForIndex(2), pf::makeRange(0, 0));
    EXPECT_EQ(accessibility.accessibilityStyleRangeForIndex(2), pf::makeRange(0, 0));
    EXPECT_EQ(accessibility.accessibilityLineForIndex(5), 0u);
    EXPECT_EQ(accessibility.accessibilityVisibleCharacterRange(), pf::makeRange(0, 0));
    EXPECT_EQ(accessibility.accessibilitySharedCharacterRange(), pf::makeRange(0, 0));
    EXPECT_EQ(accessibility.accessibilityFrameForRange(pf::makeRange(0, 1)), pf::ZeroRect) << "the host is not asked";
    EXPECT_EQ(accessibility.accessibilityRangeForPosition(pf::makePoint(5, 5)), pf::makeRange(0, 0));
    accessibility.setAccessibilitySelectedTextRange(pf::makeRange(1, 1));
    accessibility.setAccessibilitySelectedText(QStringLiteral("x"));
    VXDiagnosticLoggingOn = false;

    const QStringList lines = logLines();
    EXPECT_EQ(lines.size(), 16) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.value(0).endsWith(QStringLiteral("(A) accessibilityNumberOfCharacters result = 0")));
    EXPECT_TRUE(lines.value(9).endsWith(QStringLiteral("accessibilityLineForIndex:5 result = 0"))) << lines.value(9).toStdString();
    EXPECT_TRUE(lines.value(14).endsWith(QStringLiteral("setAccessibilitySelectedTextRange:") + pf::stringFromRange(pf::makeRange(1, 1))));

    QAccessibleTextInterface* iface = textInterfaceOf(view);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->characterCount(), 0);
    EXPECT_EQ(iface->selectionCount(), 0);
    EXPECT_EQ(iface->cursorPosition(), 0);
}

TEST(EditorAccessibility, AFieldReadsAsItsEditorsTextAndSelectionBothWays)
{
    uitest::application();
    VXHooterView field(pf::makeRect(0, 0, 300, 40));
    field.setUsesFixedFrame(true);
    const QString words = QStringLiteral("One two three four five six seven eight nine ten");
    setFieldText(field, words);
    QAccessibleTextInterface* iface = textInterfaceOf(field);
    ASSERT_TRUE(iface);
    // Compared with the editor's length, not with words, because the end mark is in the text too.
    EXPECT_EQ(uint64_t(iface->characterCount()), field.editor()->textLength());
    EXPECT_EQ(iface->text(0, int(words.size())), words);
    EXPECT_EQ(iface->text(4, 7), QStringLiteral("two"));

    // The editor counts in location and length, Qt in start and end: {8, 5} must come back as 8
    // and 13, the word "three", and 14 to 18 must arrive as {14, 4}, with the cursor at the end of
    // the selection.
    field.editor()->setSelectedRange(pf::makeRange(8, 5));
    int start = -1, end = -1;
    iface->selection(0, &start, &end);
    EXPECT_EQ(start, 8);
    EXPECT_EQ(end, 13);
    iface->setSelection(0, 14, 18);
    EXPECT_EQ(field.editor()->selectedRange(), pf::makeRange(14, 4));
    EXPECT_EQ(iface->cursorPosition(), 18);
    // Where a character stands in the field, and the character found there.
    auto* accessibility = static_cast<VXEditorAccessibility*>(field.accessibleText());
    const pf::Rect third = accessibility->accessibilityFrameForRange(pf::makeRange(2, 1));
    EXPECT_GT(third.size.width, 0);
    EXPECT_TRUE(pf::rectContainsRect(field.bounds(), third)) << pf::stringFromRect(third).toStdString();
    // The middle of the character's frame is used because a point on its edge could belong to a
    // neighbour.
    EXPECT_EQ(accessibility->accessibilityRangeForPosition(pf::makePoint(pf::midX(third), pf::midY(third))),
              pf::makeRange(2, 1));

    // Narrowed, the field wraps: a line is a laid-out line, not the paragraph.
    field.setFrame(pf::makeRect(0, 0, 90, 200));
    // Offsets to probe, not necessarily where lines begin. They lie 20 apart and a line must be
    // shorter than 20, so two probes can't land on the same line.
    const int lineStarts[] = {0, 20, 40};
    int lastEnd = 0;
    for (int offset : lineStarts) {
        const QString line = iface->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        EXPECT_LE(start, offset);
        EXPECT_GT(end, offset);
        EXPECT_LT(end - start, 20) << "one of several lines: " << line.toStdString();
        EXPECT_EQ(line, (words + QChar(0x0003)).mid(start, end - start)) << "the text ends in its end mark";
        // Not an equality, since there may be whole lines between two probes.
        EXPECT_GE(start, lastEnd) << "lines follow each other";
        lastEnd = end;
    }

}

// With the old text kept in full, the change narrows to the differing characters. Where old
// characters can't be relied on, spaces stand in for them, so that the removed length is still
// right.
TEST(EditorAccessibility, ADamagedParagraphIsToldAsJustTheCharactersThatWentAndCame)
{
    const QString text = QStringLiteral("Hello brave world.\nNext");
    const QString typed = QStringLiteral("Hello braXve world.\nNext");
    const QString replaced = QStringLiteral("Hello Y world.\nNext");
    const QString deleted = QStringLiteral("Hello bave world.\nNext");
    const VXKeptText all = keptOf(text, 0, uint64_t(text.size()));
    // Worked through: "abcd" to "abbcd" matches "ab" from the front and "cd" from the back,
    // leaving "b" inserted at 2. With just 0 to 12 kept, the front still matches up to 9 but the
    // old tail is unknown, so 10 spaces go and 11 characters come. A kept length of 24 with a
    // change of 1 doesn't fit the old 23. In the last case the lengths agree, but the kept text
    // already equals the new one.
    const DamageCase cases[] = {
        {"a letter typed in the paragraph", text, typed, all, {0, 19, 1, false}, {9, QString(), QStringLiteral("X")}},
        {"a selection typed over", text, replaced, all, {0, 19, -4, false}, {6, QStringLiteral("brave"), QStringLiteral("Y")}},
        {"a letter deleted", text, deleted, all, {0, 19, -1, false}, {7, QStringLiteral("r"), QString()}},
        {"a doubled letter typed: the first place", QStringLiteral("abcd"), QStringLiteral("abbcd"),
         keptOf(QStringLiteral("abcd"), 0, 4), {0, 4, 1, false}, {2, QString(), QStringLiteral("b")}},
        {"kept around the caret only, not from the damage's start: the whole damage", text, typed, keptOf(text, 7, 12),
         {0, 19, 1, false}, {0, QString(19, u' '), typed.left(20)}},
        {"kept from the damage's start", text, typed, keptOf(text, 0, 12), {0, 19, 1, false},
         {9, QString(10, u' '), typed.mid(9, 11)}},
        {"kept after the change (its length is the new one): the whole damage", text, typed,
         keptOf(typed, 0, uint64_t(typed.size())), {0, 19, 1, false},
         {0, QString(19, u' '), typed.left(20)}},
        {"kept after a change of the same length: the whole damage", QStringLiteral("abcd"), QStringLiteral("abXd"),
         keptOf(QStringLiteral("abXd"), 0, 4), {2, 3, 0, false}, {2, QString(1, u' '), QStringLiteral("X")}},
    };
    for (const DamageCase& c : cases) {
        pf::Ref<pf::AttributedString> now = pf::AttributedString::create(c.after, nullptr);
        // The old characters reach the function solely through the kept text; before is not
        // passed.
        const VXAccessibleTextChange told = VXAccessibleTextChangeFromDamage(c.kept, *now, c.damage);
        EXPECT_EQ(told, c.told) << c.what << ": " << told.position << " '" << told.removed.toStdString() << "' '"
                                << told.inserted.toStdString() << "'";
    }
}

TEST(EditorAccessibility, SelectedCellsMarkTheCellsOfTheirTableThatMeetTheSelectedRectangle)
{
    using Kind = pf::ui::AccessibleElement::Kind;
    // Placed ahead of the table, so that the table has to be found by its range and not by being
    // first.
    pf::ui::AccessibleElement link;
    link.kind = Kind::Link;
    link.range = pf::makeRange(2, 3);
    pf::ui::AccessibleElement table;
    table.kind = Kind::Table;
    // Covers offsets 6, 7 and 8, so 9 is just past the end.
    table.range = pf::makeRange(6, 3);
    table.rows = 3;
    table.columns = 2;
    // Row 0 is one merged cell; rows 1 and 2 have two cells each.
    table.cells = {{0, 0, 1, 2, QStringLiteral("title")}, {1, 0, 1, 1, QStringLiteral("b")},
                   {1, 1, 1, 1, QStringLiteral("c")}, {2, 0, 1, 1, QStringLiteral("d")},
                   {2, 1, 1, 1, QStringLiteral("e")}};
    const struct {
        uint64_t offset;
        // Column first, then row, width and height, whereas the cells above give row first: (1, 1,
        // 1, 2) is column 1 over rows 1 and 2, hence "c e".
        VXGridRect cells;
        const char* selected;   // the cells' texts marked, in order
    } cases[] = {
        {6, VXGridRectMake(1, 1, 1, 2), "c e"},
        {8, VXGridRectMake(0, 1, 2, 1), "b c"},
        // A rectangle that meets a merged cell marks it whole.
        {7, VXGridRectMake(1, 0, 1, 2), "title c"},
        {6, VXGridRectMake(0, 0, 0, 0), ""},
        // An offset outside the table marks nothing (the link is no table).
        {3, VXGridRectMake(0, 0, 2, 3), ""},
        {9, VXGridRectMake(0, 0, 2, 3), ""},
    };
    for (const auto& c : cases) {
        // Built afresh for each case, because marking changes the cells in place and marks would
        // otherwise carry over.
        std::vector<pf::ui::AccessibleElement> elements = {link, table};
        VXMarkSelectedCells(elements, c.offset, c.cells);
        QStringList marked;
        for (const pf::ui::AccessibleCell& cell : elements[1].cells)
            if (cell.selected)
                marked << cell.text;
        EXPECT_EQ(marked.join(u' '), QString::fromLatin1(c.selected)) << c.offset << " " << c.selected;
    }
}
