// Sorting the selection in the flowed sample (paragraphs against `sort`
// under the same locale, numbers, comma items; one undo step) and the
// accessibility text services against the editor's own geometry.

#include "text-editing/tests/FacetTestSupport.h"

#include "structure-operations/sorting/VXSortingOptions.h"

#include "strikes/base/VXStrikeContainer.h"

#include <QProcess>

namespace {

using namespace editingtest;

// Drives the editor over a loaded document to check sorting of the selection and the answers of
// the accessibility calls. The sorting test types its own paragraphs into the document, sorts them
// through the editor and compares the text with what the system's sort command returns for the
// same lines. The accessibility test leaves the text alone and sets a selection before the calls
// that depend on it. Both work by character offsets into one text, so an edit's length decides
// which offsets stay valid after it.
class SortingSelectionTest : public FacetTest {
protected:
    void SetUp() override
    {
        FacetTest::SetUp();
        // A fatal failure here leaves SetUp before editing starts, and the test body is then not
        // run, so tests can use the model without checking it.
        ASSERT_TRUE(doc_.model);
        startEditing();
    }
    // The lines written as paragraphs after the English sentence; their range.
    pf::Range writeParagraphs(const QStringList& lines)
    {
        // 8 is the length of "English.", so the caret lands right behind the full stop.
        const uint64_t place = at(QStringLiteral("English.")) + 8;
        select(place, 0);
        editor_->insertNewline();
        // The newline just inserted takes one character, so the first line begins one past the old
        // caret.
        const uint64_t start = place + 1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Breaks go only between lines, so the returned range ends with the last line's text.
            // The six words used below have 32 letters and 5 breaks, a range of 37.
            if (i > 0)
                editor_->insertNewline();
            editor_->typeStringAtSelectionTextLanguage(lines[i], nullptr);
        }
        endOfEvent();
        return pf::makeRange(start, editor_->selectedRange().location - start);
    }
    QStringList paragraphsIn(pf::Range range) const
    {
        return text().mid(qsizetype(range.location), qsizetype(range.length)).split(QLatin1Char('\r'));
    }
    static pf::Ref<VXSortingOptions> options(bool ascending, int32_t type, int32_t method)
    {
        return VXSortingOptions::defaultAscendingSortOptions()->sortingOptionsBySetting([&](auto& v) {
            v.sortAscending = ascending;
            v.sortItemDelimterType = type;
            v.sortingMethod = method;
            v.languageIdentifier = QStringLiteral("en");
        });
    }
};

// The expected order. -f ignores case and -s keeps lines that compare equal in input order; LC_ALL
// overrides the other locale variables, so the machine's settings don't alter the result.
QStringList sortedBySort(const QStringList& lines, bool reverse)
{
    QProcess sort;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    sort.setProcessEnvironment(environment);
    sort.start(QStringLiteral("sort"), reverse ? QStringList{"-s", "-f", "-r"} : QStringList{"-s", "-f"});
    sort.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // sort prints nothing until its input ends; with the channel left open, the wait below would
    // run into its timeout.
    sort.closeWriteChannel();
    sort.waitForFinished();
    // The output ends in a newline, which would otherwise give an extra empty entry; empty input
    // lines would be dropped too.
    return QString::fromUtf8(sort.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(SortingSelectionTest, ParagraphsSortAsSortDoesAndUndoAsOneStep)
{
    const QStringList lines{QStringLiteral("pear"), QStringLiteral("Apple"), QStringLiteral("banana"),
                            QStringLiteral("Cherry"), QStringLiteral("apricot"), QStringLiteral("date")};
    const pf::Range range = writeParagraphs(lines);
    ASSERT_EQ(paragraphsIn(range), lines);
    const QByteArray before = packageBytes();
    for (bool ascending : {true, false}) {
        // The same range serves both passes, because sorting reorders the lines without changing
        // the total length. The second pass starts from the ascending result.
        select(range.location, range.length);
        ASSERT_TRUE(editor_->canSort());
        editor_->sortSelectionWithOptions(options(ascending, VXSortItemParagraph, 0).get());
        endOfEvent();
        EXPECT_EQ(paragraphsIn(range), sortedBySort(lines, !ascending));
        EXPECT_EQ(editor_->selectedRange().length, range.length) << "the sorted text stays selected";
    }
    // One undo for each of the two sorts; the bytes match only if neither sort left more than one
    // step behind.
    undo()->undo();
    undo()->undo();
    EXPECT_EQ(packageBytes(), before);

    // Numbers, and comma items whose delimiters stay in place.
    select(range.location, range.length);
    // 12 characters with both breaks. By value 9 comes before 10, where plain text order would put
    // "10 x" first; the line without a number leads.
    editor_->replaceSelectionWithString(QStringLiteral("10 x\r9 y\rabc"));
    endOfEvent();
    select(range.location, 12);
    editor_->sortSelectionWithOptions(options(true, VXSortItemParagraph, 1).get());
    EXPECT_EQ(text().mid(qsizetype(range.location), 12), QStringLiteral("abc\r9 y\r10 x"));
    select(range.location, 12);
    editor_->replaceSelectionWithString(QStringLiteral("b, a, c"));
    select(range.location, 7);
    editor_->sortSelectionWithOptions(options(true, VXSortItemCommaDelimited, 0).get());
    EXPECT_EQ(text().mid(qsizetype(range.location), 7), QStringLiteral("a, b, c"));

    // One item: nothing changes.
    const QString unchanged = text();
    select(range.location, 1);
    editor_->sortSelectionWithOptions(options(false, VXSortItemParagraph, 0).get());
    EXPECT_EQ(text(), unchanged);
}

TEST_F(SortingSelectionTest, AccessibilityAnswersMatchTheEditorsGeometry)
{
    EXPECT_EQ(editor_->accessibilityNumberOfCharacters(), doc_.model->textWrapper()->length());
    const uint64_t word = at(QStringLiteral("written"));
    select(word, 7);
    EXPECT_EQ(editor_->accessibilitySelectedText(), QStringLiteral("written"));
    // The length reaches far past the text, so the range must be cut to end before the last
    // character.
    editor_->setAccessibilitySelectedTextRange(pf::makeRange(word, 1u << 30));
    EXPECT_EQ(pf::maxRange(editor_->accessibilitySelectedTextRange()), editor_->textLength() - 1) << "clamped";
    EXPECT_EQ(editor_->accessibilityRangeForIndex(word), pf::makeRange(word, 1));
    const pf::Range style = editor_->accessibilityStyleRangeForIndex(word);
    EXPECT_TRUE(pf::locationInRange(word, style));

    // Lines: the line of an offset, that line's range holds the offset.
    select(word, 0);
    const uint64_t line = editor_->accessibilityInsertionPointLineNumber();
    EXPECT_EQ(line, editor_->accessibilityLineForIndex(word));
    const pf::Range lineRange = editor_->accessibilityRangeForLine(line);
    EXPECT_GT(lineRange.length, 0u);

    // The frame of a range is the editor's selection bounds of it.
    const VXEditorView* view = doc_.documentView->view();
    // The bounds are those of the current selection, while the frame call is given its range, so
    // both must cover the same seven characters.
    select(word, 7);
    const pf::Rect frame = editor_->accessibilityFrameForRangeInView(pf::makeRange(word, 7), view);
    const pf::Rect bounds = editor_->selectionBoundsInView(view);
    EXPECT_NEAR(frame.origin.x, bounds.origin.x, 0.5);
    EXPECT_NEAR(frame.origin.y, bounds.origin.y, 0.5);
    EXPECT_NEAR(frame.size.width, bounds.size.width, 0.5);
    EXPECT_NEAR(frame.size.height, bounds.size.height, 0.5);
    // The word is still selected here, so a zero width shows that the answer follows the range
    // passed in.
    EXPECT_EQ(editor_->accessibilityFrameForRangeInView(pf::makeRange(word, 0), view).size.width, 0);
}

} // namespace
