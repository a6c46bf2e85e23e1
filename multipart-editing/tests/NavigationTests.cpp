// Return, Tab and Shift-Tab as the pane's text editors pass them up, on the
// committed sample: stepping through table cells (a new row after the last
// cell), leaving a comment, entering and leaving a hyperlink's text; the
// element a selection covers; jumps to cross-reference targets; the counts
// of a selection.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXHyperlink.h"
#include "structure-operations/statistics/VXTextStatistics.h"
#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/StructuresTestSupport.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "unicode/database/VXUDB.h"
#include "text-editing/typing/VXTextEditor.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace multiparttest;

// Makes a place in the main text by character offsets. Left at its default length of 0, the range
// is a caret, so textRange(2) stands before the character at index 2, while textRange(0, end)
// selects the characters 0 to end - 1.
pf::Ref<VXDocumentTextRange> textRange(uint64_t offset, uint64_t length = 0)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                           pf::makeRange(offset, length));
}

// A table row is one character of the main text, so a cell is addressed by the offset of its row's
// character and its index within that row. The two zeros put a caret at the start of the cell's
// text.
pf::Ref<VXDocumentTextRange> cellCaret(uint64_t tableOffset, uint64_t cell)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(tableOffset, cell, 0), 0));
}

// Each test gets a freshly opened sample and a running editor over it. The members are declared in
// order of dependence: the owner keeps a pointer to doc, and the editor is given the owner and the
// model, so destruction in reverse order takes the editor first and the document last.
class Navigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        table = findTable(doc.model.get());
        ASSERT_GT(table.length, 0u);
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
        // Ends any undo group still open from the set-up, so that a test's first edit is not
        // gathered into it.
        doc.model->undoManager()->closeAllOpenGroups();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion in SetUp has failed, and the editor may
        // then never have been made. It is stopped here while the owner and the document it works
        // with still exist.
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    // Walks the characters until one carries the table row attribute, then asks for the range of
    // the whole table around it, so the first table in the text is the one found. Without a table
    // the result is an empty range, which SetUp treats as a failure. Tests call it again after an
    // edit to get the table's new range.
    static pf::Range findTable(VXTarsinDocumentModel* model)
    {
        const pf::AttributedString* main = model->mainTextString();
        for (uint64_t i = 0; i < main->length(); ++i)
            if (main->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr))
                return getTableRangeAtOffset(main, i);
        return {};
    }
    // The text includes its closing end-of-text character, so an empty cell gives a length of 1,
    // not 0. There must be a current text editor.
    QString currentText() { return editor->currentEditor()->stringModel()->getString(); }

    OpenedDocument doc;
    // Measured once in SetUp and not updated when a row is added; the tests use it as the table's
    // old extent and compare a fresh findTable() with it.
    pf::Range table;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
};

TEST_F(Navigation, TabStepsThroughCellsAndAddsARowAfterTheLast)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(cellCaret(table.location, 0).get(), 0));
    // Shift-Tab in the first cell rolls over to the table's last cell, its
    // whole text selected.
    editor->currentEditor()->insertBacktab();
    ASSERT_TRUE(editor->isEditingTableCell());
    pf::Ref<VXDocumentTextRange> last = editor->currentDocumentTextRange();
    ASSERT_TRUE(last);
    // Either condition will do, because the last cell lies in a later row, in a later column, or
    // both, depending on the table's shape.
    EXPECT_TRUE(last->tableOffset() > table.location || last->cellIndex() > 0);
    // The closing character stays outside the selection: a cell holding two letters has a text of
    // length 3 and is selected as (0, 2).
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(0, uint64_t(currentText().length() - 1)));

    // Tab there: a new row, the caret in its first (empty) cell.
    const QString before = doc.model->mainTextString()->string();
    editor->currentEditor()->insertTab();
    ASSERT_TRUE(editor->isEditingTableCell());
    // A new row adds exactly one character, equal to the one that stands for the first row,
    // directly behind the table. With a table at 10 of length 3, the expected text is the old one
    // up to 13, a copy of character 10, then the rest from 13.
    EXPECT_EQ(doc.model->mainTextString()->string(), before.left(qsizetype(pf::maxRange(table))) + QChar(before.at(qsizetype(table.location)))
                                                         + before.mid(qsizetype(pf::maxRange(table))));
    const pf::Range grown = findTable(doc.model.get());
    EXPECT_EQ(grown.length, table.length + 1);
    pf::Ref<VXDocumentTextRange> fresh = editor->currentDocumentTextRange();
    // The caret must be in the added row, whose character is the last of the grown table: for a
    // range (10, 4) that is offset 13.
    EXPECT_EQ(fresh->tableOffset(), pf::maxRange(grown) - 1);
    EXPECT_EQ(currentText().length(), 1);   // only its end-of-text character
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("new row"), nullptr);
    doc.model->undoManager()->idleBeat();

    // Tab in an ordinary cell goes to the next one without typing a tab.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(cellCaret(table.location, 0).get(), 0));
    editor->currentEditor()->insertTab();
    // Index 1 of the same row is the next cell, which relies on the sample's first row having at
    // least two cells.
    EXPECT_EQ(editor->currentDocumentTextRange()->cellIndex(), 1u);
    EXPECT_FALSE(currentText().contains(QChar(u'\t')));

    // The row must survive being written and read, not just exist in the model. The table is
    // searched for anew in the reopened text, and its last character gives the row to look at.
    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    const pf::Range again = findTable(reopened.model.get());
    EXPECT_EQ(again.length, table.length + 1);
    pf::Ref<pf::AttributedString> cell =
        reopened.model->attributedStringAtRange(cellCaret(pf::maxRange(again) - 1, 0).get());
    ASSERT_TRUE(cell);
    // Only the beginning is compared, since a cell's text goes on with its closing character after
    // the typed words.
    EXPECT_TRUE(cell->string().startsWith(QStringLiteral("new row")));
}

TEST_F(Navigation, TabLeavesACommentAndWritesItBack)
{
    auto comment = VXAnnotation::initWithAuthorTimeStampContentAnnotationID(
        changestest::author(QStringLiteral("Rahel")), 8.0e8, structurestest::paragraphText("Note").get(), 77);
    // The comment covers the characters 3 to 6 of the main text. Its end, 3 + 4 = 7, is where the
    // caret is expected once Tab has left the comment.
    addAnnotationToRange(doc.model->mainTextWrapper(), comment.get(), pf::makeRange(3, 4));
    // The location is nested: the place 3 in the main text, there the comment with ID 77, and in
    // its text the offset 4. That is just behind "Note", so typing "d" makes "Noted".
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakeByMakingAnnotation(77, 4, VXTextLocationMakePlain(3)), 0))
            .get(),
        0));
    ASSERT_EQ(editor->currentEditor(), editor->annotationEditor());
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("d"), nullptr);
    editor->currentEditor()->insertTab();
    EXPECT_TRUE(editor->isEditingMainFlow());
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(7, 0));
    // Looks the comment up in the main text instead of reading the local object, because the test
    // is about what the document holds after the editor has written the text back.
    auto* stored = pf::as<VXAnnotation>(
        pf::as<pf::Set>(doc.model->mainTextString()->attributeAtIndex(kAnnotationsKey, 3, nullptr))->anyObject());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->content()->string().startsWith(QStringLiteral("Noted")));
    EXPECT_FALSE(stored->content()->string().contains(QChar(u'\t')));
}

TEST_F(Navigation, ReturnEntersAHyperlinksTextAndLeavesItAfterTheLink)
{
    constexpr uint64_t at = 5;
    // The link takes over the attributes of the character it is put in front of. Its display text
    // gets the character attributes extracted from them, and its model string is built from the
    // full set.
    pf::Ref<pf::Dictionary> around(doc.model->mainTextString()->attributesAtIndex(at, nullptr));
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(QStringLiteral("Site"), dictionaryByExtractingCharacterAttributes(around.get())).get(),
        QStringLiteral("https://example.org/"), true, 0);
    rawInsertAttributedCharactersRange(doc.model->mainTextWrapper(), link->modelString(around.get()).get(), pf::makeRange(at, 0));
    // The link was inserted directly into the text and not through the editor, so the document is
    // flowed again before places in it are selected.
    doc.model->flowTextAndUpdateXrefs();
    const pf::Range run = getHyperlinkRangeAtOffset(doc.model->mainTextString(), at);
    const QString before = doc.model->mainTextString()->string();

    // The whole run selected: the hyperlink is the selected element; part
    // of it is none.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(textRange(run.location, run.length - 1).get(), 0));
    EXPECT_FALSE(editor->selectedInlineLocation());
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(textRange(run.location, run.length).get(), 0));
    pf::Ref<VXDocumentTextRange> selected = editor->selectedInlineLocation();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->inlineType(), kILT_Hyperlink);

    editor->currentEditor()->insertNewline();
    ASSERT_EQ(editor->currentEditor(), editor->hyperlinkEditor());
    // The link's own editor counts from the start of the display text, so all of "Site" is (0, 4)
    // wherever the link stands in the main text.
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(0, 4));
    editor->currentEditor()->insertNewline();
    EXPECT_TRUE(editor->isEditingMainFlow());
    // Leaving puts a caret behind the complete run of the link, not behind the last letter of its
    // display text inside the run.
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(pf::maxRange(run), 0));
    EXPECT_EQ(doc.model->mainTextString()->string(), before);   // no paragraph was typed
}

TEST_F(Navigation, AWholeTableSelectedAsTextIsTheSelectedTableObject)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(textRange(table.location, table.length).get(), 0));
    pf::Ref<VXDocumentTextRange> selected = editor->selectedInlineLocation();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->inlineType(), kILT_TableObject);
    EXPECT_EQ(selected->rootOffset(), table.location);
    // A table of a single row is one character long and has no shorter part to select; one
    // character less would be a caret, so the check is left out then.
    if (table.length > 1) {
        ASSERT_TRUE(editor->selectDocumentTextRangeScroll(textRange(table.location, table.length - 1).get(), 0));
        EXPECT_FALSE(editor->selectedInlineLocation());
    }
    // Asked with the offset of the last row, the editor must answer with the range of the whole
    // table, beginning at its first row.
    EXPECT_EQ(editor->tableRangeForOffsetDocumentPart(table.location + table.length - 1, VXDocumentPart::mainColumnPart().get()),
              table);
}

TEST_F(Navigation, TheCountsOfASelectionFillOnlyItsThreeFields)
{
    // The first paragraph of the main text, counted by words of letters.
    const QString main = doc.model->mainTextString()->string();
    // Ends up on the first paragraph break, which is therefore not part of the selection. If the
    // text has no break, the whole of it is taken; an empty first paragraph fails the assertion
    // below.
    qsizetype end = 0;
    while (end < main.length() && !VXUDBCharacterIsParagraphBreak(main.at(end).unicode()))
        ++end;
    ASSERT_GT(end, 0);
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(textRange(0, uint64_t(end)).get(), 0));
    VXDocumentStatistics statistics;
    // A marker value: it is still 99 afterwards only if collecting the selection's counts neither
    // resets nor fills the field for the whole document.
    statistics.characters = 99;
    editor->collectStatisticsInSelectionOptions(&statistics, 0);
    const QString selected = main.left(end);
    // The simple expression below is a fair measure only for plain letters, digits, spaces and
    // common punctuation. With other characters in the paragraph the exact comparison is skipped,
    // and the count just has to be above zero.
    if (!selected.contains(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}\\s.,;:!?'\"()\\-]")))) {
        // Splits at every run that is not a letter, digit or apostrophe: "Don't stop, now." gives
        // Don't, stop and now, so 3 words. The empty piece behind the final full stop is dropped.
        EXPECT_EQ(statistics.selectionWords, uint64_t(selected.split(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}']+")),
                                                                   Qt::SkipEmptyParts)
                                                          .size()));
    }
    EXPECT_GT(statistics.selectionWords, 0u);
    // A paragraph counts although its closing break is not selected.
    EXPECT_EQ(statistics.selectionParagraphs, 1u);
    EXPECT_EQ(statistics.characters, 99u);
    EXPECT_EQ(statistics.words, 0u);

    // A caret counts nothing.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(textRange(3).get(), 0));
    VXDocumentStatistics none;
    editor->collectStatisticsInSelectionOptions(&none, 0);
    EXPECT_EQ(none, VXDocumentStatistics{});
}

TEST_F(Navigation, AJumpToABookmarkSelectsItsCharacterAndUnknownTargetsGoNowhere)
{
    constexpr uint64_t mark = 12;
    pf::Ref<pf::MutableDictionary> attributes = doc.model->mainTextString()->attributesAtIndex(mark, nullptr)->mutableCopy();
    // The bookmark's character gets a copy of the attributes of the character at 12 with the
    // bookmark added, so it fits into the paragraph around it.
    attributes->setObjectForKey(VXBookmark::bookmarkWithTargetID(QStringLiteral("mark-1")), kInlineBookmarkKey);
    rawInsertAttributedCharactersRange(doc.model->mainTextWrapper(),
                                       pf::AttributedString::create(QString(QChar(VXBookmarkCharacter)), attributes).get(),
                                       pf::makeRange(mark, 0));
    doc.model->flowTextAndUpdateXrefs();
    ASSERT_TRUE(doc.model->xrefMap());

    // A caret at 2, away from the bookmark at 12, makes it visible whether a jump moved the
    // selection.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(textRange(2).get(), 0));
    editor->navigateToTarget(QStringLiteral("no such target"));
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(2, 0));
    editor->navigateToReferenceToTarget(QStringLiteral("mark-1"));   // nothing refers to it
    // Two jumps have failed by now, yet the owner has been asked to beep just once in all.
    EXPECT_EQ(owner->beeps, 1);
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(2, 0));

    editor->navigateToTarget(QStringLiteral("mark-1"));
    EXPECT_TRUE(editor->isEditingMainFlow());
    // The jump selects the bookmark's one placeholder character, the range (12, 1), rather than
    // leaving a caret before it.
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(mark, 1));
}

} // namespace
