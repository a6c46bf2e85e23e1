// The popovers over a bookmark, a table formula, an index mark and a story
// point in the pane's text, as their keys drive them, and what each close
// leaves in the document; the text's Index Mark command.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/aspect/VXDocumentAspect.h"
#include "window/index/VXEditIndexMarkPopover.h"
#include "window/outline/VXBookmarkEditController.h"
#include "window/pages/VXGhostInlinePickerPopover.h"
#include "window/story/VXStoryPointEditPopover.h"
#include "palettes/tables/VXTableFormulaEditPopover.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXIdleBeatManager.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "structures/crossrefs/VXBookmarksMap.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/objects/VXBookmark.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStoryPoint.h"
#include "attributes/values/VXMetadataComment.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/undo/VXUndoManager.h"
#include "pf/ui/TextField.h"
#include "structures/tables/VXTableFormula.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "attributes/enums/VXIndexEnums.h"
#include "text-editing/typing/VXTextEditor.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/AttributedString.h"
#include "pf/ui/Events.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace doctest;

namespace {

// Most tests here open the sample in a window, act on the pane, let the event end, and then look
// at both the popover and the document. The formula, index mark and picker tests drive a popover
// by itself, without a window.
class InlinePopovers : public DocumentTest {
protected:
    void SetUp() override { uitest::application(); }
    // Gives null when the sample does not open, so callers assert on the result before using the
    // pane.
    std::unique_ptr<PaneWindowFixture> openSample()
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        if (!document)
            return nullptr;
        auto fixture = std::make_unique<PaneWindowFixture>(document);
        uitest::settle();
        return fixture;
    }
    // Plays the end of a user event: the idle beat first, then the settling of whatever it set
    // going. The tests call it after an edit or command and before they ask the pane for the
    // popover that should have opened.
    static void endOfEvent()
    {
        VXIdleBeatManager::sharedManager()->idleBeat();
        uitest::settle();
    }
    static pf::ui::KeyEvent key(pf::ui::Key which)
    {
        // The braces zero the other members, so the event carries nothing but the key.
        pf::ui::KeyEvent event{};
        event.key = which;
        return event;
    }
    // Reads the IDs from the document's bookmarks map, not from the popover, so a check sees what
    // was really stored. Items whose bookmark is not a rendering object are skipped and do not
    // count in the size.
    static std::vector<QString> bookmarkIDs(VXTarsinDocumentModel* model)
    {
        std::vector<QString> ids;
        for (const VXBookmarksMapItem& item : model->xrefMap()->bookmarksMap()->items())
            if (auto* rendering = dynamic_cast<const VXBookmarkRenderingObject*>(item.bookmark))
                ids.push_back(rendering->bookmarkObject()->xRefTargetID());
        return ids;
    }
};

// Typed into the popover of a new bookmark made on "English" and closed by
// Return: the target ID the bookmark then has.
struct TargetIDCase {
    const char* name;
    QString typed;
    QString expected;
    // True when Return is refused. The expected ID is then the one the bookmark had before typing.
    bool staysOpen;
};

TEST_F(InlinePopovers, TheTargetIDTypedInABookmarksPopoverIsTakenOrRefused)
{
    const QString longID(10000, QChar('b'));
    const std::vector<TargetIDCase> cases = {
        {"a plain name", QStringLiteral("place"), QStringLiteral("place"), false},
        // Refused: Return beeps and the popover stays; Escape then keeps the old.
        {"empty", QString(), QStringLiteral("English"), true},
        // Only text: no path is made of a target ID.
        {"a path", QStringLiteral("../x"), QStringLiteral("../x"), false},
        {"ten thousand characters", longID, longID, false},
    };
    for (const TargetIDCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case keeps one case's bookmark out of the next one's counts.
        std::unique_ptr<PaneWindowFixture> fixture = openSample();
        ASSERT_TRUE(fixture);
        VXDocumentAspect& pane = fixture->pane(0);
        VXTarsinDocumentModel* model = fixture->model();
        const qsizetype at = model->mainTextString()->string().indexOf(QStringLiteral("English"));
        ASSERT_GE(at, 0);
        // Selects the first "English" in the text; 7 is the length of that word. The bookmark
        // takes its first target ID from this selection, which the popover check below confirms.
        pane.currentTextEditor()->setSelectedRange(pf::makeRange(uint64_t(at), 7));
        pane.editorController()->editor()->insertBookmark();
        endOfEvent();
        VXBookmarkEditPopover* popover = pane.bookmarkEditPopover();
        ASSERT_TRUE(popover) << "the new bookmark opened no popover";
        EXPECT_EQ(popover->targetIDText(), QStringLiteral("English"));
        // Taken after the bookmark exists but before the typed ID is committed. It is the list a
        // refused ID must leave untouched, and its size is the count a taken ID must keep.
        const std::vector<QString> made = bookmarkIDs(model);

        popover->setTargetIDText(c.typed);
        // Return counts as handled whether the ID is taken or refused, so the result of handleKey
        // can't tell the two apart; whether the popover is still there does.
        EXPECT_TRUE(popover->handleKey(key(pf::ui::Key::Return)));
        uitest::settle();
        EXPECT_EQ(pane.bookmarkEditPopover() != nullptr, c.staysOpen);
        if (c.staysOpen) {
            // The popover pointer is used again only on this branch, where the pane still has the
            // popover open.
            EXPECT_TRUE(popover->handleKey(key(pf::ui::Key::Escape)));
            uitest::settle();
            EXPECT_FALSE(pane.bookmarkEditPopover());
            EXPECT_EQ(bookmarkIDs(model), made);
        }
        endOfEvent();
        const std::vector<QString> ids = bookmarkIDs(model);
        // The ID is looked for anywhere in the list, because the sample may hold other bookmarks.
        // The equal size then shows that the ID was changed in place and no second bookmark was
        // added.
        EXPECT_NE(std::find(ids.begin(), ids.end(), c.expected), ids.end());
        EXPECT_EQ(ids.size(), made.size());
    }
}

// The table formula popover alone: which code Return takes.
struct FormulaCodeCase {
    const char* name;
    QString code;
    // Whether Return confirms the code; if not, the popover keeps its old formula and shows the
    // error.
    bool taken;
};

TEST_F(InlinePopovers, TheTableFormulaPopoverTakesOnlyCodeOfAFormulasShapeAndStaysBounded)
{
    // The length runs 1, 3, 5 and so on, and the loop stops at 20001: one "1" followed by 10000
    // times "+1". The result is flat and well formed, so only its length can have it refused.
    QString manyTokens = QStringLiteral("1");
    while (manyTokens.size() < 20000)
        manyTokens += QStringLiteral("+1");
    // The 5000 opening and 5000 closing brackets balance, so the depth is the one ground for
    // refusal here.
    const QString deep = QString(5000, QChar('(')) + QStringLiteral("1") + QString(5000, QChar(')'));
    const std::vector<FormulaCodeCase> cases = {
        {"a sum", QStringLiteral("SUM(col_all)"), true},
        {"arithmetic", QStringLiteral("2*AVERAGE(row_all)+1"), true},
        {"an unclosed call", QStringLiteral("SUM(col_all"), false},
        {"empty", QString(), false},
        {"blank", QStringLiteral("  "), false},
        // Past the components a level may have: an error, not a long walk.
        {"ten thousand tokens", manyTokens, false},
        {"nested past the limit", deep, false},
    };
    for (const FormulaCodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Ref<VXTableFormulaEditPopover> popover = VXTableFormulaEditPopover::create();
        // The old formula is held for the whole case so that a refusal can be checked by address
        // below.
        pf::Ref<VXTableFormula> old = VXTableFormula::tableFormulatWithCode(QStringLiteral("SUM(col_all)"));
        popover->setTableFormula(old);
        popover->setCodeText(c.code);
        EXPECT_TRUE(popover->handleKey(key(pf::ui::Key::Return)));
        // Return is handled in both outcomes, and confirmed() is what separates them.
        EXPECT_EQ(popover->confirmed(), c.taken);
        if (c.taken) {
            ASSERT_TRUE(popover->tableFormula());
            EXPECT_EQ(popover->tableFormula()->code(), c.code);
            EXPECT_TRUE(popover->errorText().isEmpty());
        } else {
            // The same object must come back, not an equal copy: a refused code replaces nothing
            // in the popover.
            EXPECT_EQ(popover->tableFormula(), old.get()) << "a refused code changed the formula";
            EXPECT_EQ(popover->errorText(), QStringLiteral("Syntax Error"));
        }
    }
}

// The mark popover's controls over an index of three records, the edited
// mark on the second.
TEST_F(InlinePopovers, AnIndexMarksPopoverMovesTheMarkKeepsItsIdentityAndFollowsTheScopeRules)
{
    pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
    ASSERT_TRUE(document);
    VXSoup* soup = document->documentModel()->textModel()->soup();
    pf::Ref<VXIndex> index = VXIndex::indexWithSoupNameIndexDisplayAttributes(
        soup, pf::AttributedString::create(QStringLiteral("Terms") + QChar(0x0003)).get(), nullptr);
    std::vector<pf::Ref<VXIndexRecord>> records;
    // The three records get their own soup keys, by which a mark names its record. A mark holds
    // the key and not the record, so it can also name one that does not exist, as the last case
    // does.
    for (const char* name : {"apple", "plum", "fig"}) {
        records.push_back(VXIndexRecord::indexRecordWithSoup(soup));
        records.back()->setName(pf::AttributedString::create(QString::fromLatin1(name) + QChar(0x0003)).get());
        index->addRecord(records.back().get());
    }
    auto indexes = pf::MutableArray::create();
    indexes->addObject(index);
    // Marks made here share the identity "mark-1" and type 0, so a test can tell whether an edit
    // kept the identity or made a new mark. Scope 1 is the paragraph scope with a count, and scope
    // 0 is the word scope, used with size 0.
    auto markOn = [](const QString& recordID, int32_t scope, uint64_t size) {
        return VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
            recordID, QStringLiteral("mark-1"), VXIndexMarkType::indexMarkTypeWithValue(0),
            VXIndexMarkScope::indexMarkScopeWithValue(scope), size, QString(), QString());
    };
    pf::Ref<VXEditIndexMarkPopover> popover = VXEditIndexMarkPopover::create();
    popover->setDocumentIndexes(indexes);
    popover->setIndexMark(markOn(records[1]->soupKey(), 1, 3));
    // Setting the mark is followed by adjustToMark, which brings the controls into line with it.
    // The picked record and the scope size are read after that step.
    popover->adjustToMark();
    ASSERT_TRUE(popover->pickedRecord());
    EXPECT_EQ(popover->pickedRecord()->soupKey(), records[1]->soupKey());
    EXPECT_EQ(popover->scopeSize(), 3u);

    // Another record picked and a prefix: the same mark (identity, type,
    // scope).
    popover->recordPicker()->selectRecordWithID(records[2]->soupKey());
    popover->setPrefix(QStringLiteral("see "));
    // markFromUI builds a new mark from the controls and what the edited mark carried. The record
    // and the prefix are the changed ones, while the identity and the size of 3 come through from
    // the mark set above.
    pf::Ref<VXIndexMark> moved = popover->markFromUI();
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->recordID(), records[2]->soupKey());
    EXPECT_EQ(moved->uniqueIdentification(), QStringLiteral("mark-1"));
    EXPECT_EQ(moved->prefix(), QStringLiteral("see "));
    EXPECT_EQ(moved->scopeSize(), 3u);

    // Paragraph (3) to Word and back gives 1; a count below 1 becomes 1.
    popover->setMarkScope(0);
    // Under the word scope the size is 0 whatever the paragraph count was. The 3 is not
    // remembered, so going back to paragraphs starts from the smallest count.
    EXPECT_EQ(popover->markFromUI()->scopeSize(), 0u);
    popover->setMarkScope(1);
    EXPECT_EQ(popover->scopeSize(), 1u);
    popover->setScopeSize(0);
    EXPECT_EQ(popover->scopeSize(), 1u);
    // The setter takes negative numbers but the size is unsigned, so the limit has to apply before
    // the conversion; -5 converted first would become a huge count.
    popover->setScopeSize(-5);
    EXPECT_EQ(popover->scopeSize(), 1u);

    // A mark whose record is gone shows none picked and gives no mark.
    popover->setIndexMark(markOn(QStringLiteral("no-such-record"), 0, 0));
    popover->adjustToMark();
    EXPECT_FALSE(popover->pickedRecord());
    // A null result means no record is picked, so a caller has to test for it before using the
    // mark.
    EXPECT_FALSE(popover->markFromUI());
    document->close();
}

// A picker over many hidden objects shows a bounded number of rows.
TEST_F(InlinePopovers, TheGhostPickerOverFiftyThousandObjectsShowsABoundedList)
{
    // Each item's range starts at its own index, so the offset of a chosen location tells which
    // item was picked.
    std::vector<VXGhostInlinePickerItem> items;
    for (uint64_t i = 0; i < 50000; ++i)
        items.push_back({QStringLiteral("Index Mark"), VXDocumentTextRange::plainRange(pf::makeRange(i, 1))});
    pf::Ref<VXGhostInlinePickerPopover> picker = VXGhostInlinePickerPopover::create();
    picker->setPickerItems(std::move(items));
    EXPECT_EQ(picker->shownRowCount(), VXGhostInlinePickerPopover::MaximumRows);
    // Rows count from 0, so MaximumRows is the first index past the last row shown. An item was
    // supplied for that index, but it has no row and must not be choosable.
    picker->chooseItemAtIndex(VXGhostInlinePickerPopover::MaximumRows);
    EXPECT_FALSE(picker->chosenLocation()) << "a row not shown was chosen";
    picker->chooseItemAtIndex(3);
    ASSERT_TRUE(picker->chosenLocation());
    // Offset 3 for row 3 shows that the cut list keeps the items' order from the start.
    EXPECT_EQ(picker->chosenLocation()->fineOffset(), 3u);
}


// A story point's popover: each committed field one undo step, opened from
// the point selected in the text too; a point the text lost while the
// popover was open is left alone.
TEST_F(InlinePopovers, AStoryPointsPopoverCommitsEachFieldAsOneStepAndOnlyWhileThePointIsThere)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTarsinDocumentModel* model = fixture->model();
    // Lists the story points in text order as "name/comment", with nothing after the slash when
    // there is no comment. A point is taken only at a character whose predecessor has no story
    // point attribute, so one that covers characters 0 to 4 gives a single entry, at 0.
    const auto points = [model] {
        std::vector<QString> names;
        const pf::AttributedString* text = model->mainTextString();
        for (uint64_t i = 0; i < text->length(); ++i)
            if (auto* point = pf::as<VXStoryPoint>(text->attributeAtIndex(kInlineStoryPointKey, i, nullptr)))
                if (i == 0 || !text->attributeAtIndex(kInlineStoryPointKey, i - 1, nullptr))
                    names.push_back(point->name() + QLatin1Char('/')
                                    + (point->comment() ? point->comment()->content() : QString()));
        return names;
    };
    const std::vector<QString> before = points();
    // With the caret at 0 the new point comes first in the text. That is why its entry goes to the
    // front of the expected list, ahead of the sample's own points.
    pane.currentTextEditor()->setSelectedRange(pf::makeRange(0, 0));
    ASSERT_TRUE(pane.performInsertStoryPoint());
    endOfEvent();
    VXStoryPointEditPopover* popover = pane.storyPointEditPopover();
    ASSERT_TRUE(popover) << "Insert > Story Point opened no popover";
    EXPECT_EQ(popover->form()->nameField()->stringValue(), QStringLiteral("untitled story point"));
    std::vector<QString> expected = before;
    expected.insert(expected.begin(), QStringLiteral("untitled story point/"));
    ASSERT_EQ(points(), expected);

    popover->form()->nameField()->setStringValue(QStringLiteral("Harbour"));
    // writeStoryPoint commits the form as it stands. Calling it once after the name and again
    // after the comment makes two undo steps, which the undo checks below take back one at a time.
    popover->form()->writeStoryPoint();
    popover->form()->commentField()->setStringValue(QStringLiteral("at dawn"));
    popover->form()->writeStoryPoint();
    // Escape closes the popover without taking back what was committed.
    EXPECT_TRUE(popover->handleKey(key(pf::ui::Key::Escape)));
    endOfEvent();
    EXPECT_FALSE(pane.storyPointEditPopover());
    expected.front() = QStringLiteral("Harbour/at dawn");
    EXPECT_EQ(points(), expected);
    // The comment, then the name, one undo each.
    model->undoManager()->undo();
    expected.front() = QStringLiteral("Harbour/");
    EXPECT_EQ(points(), expected);
    model->undoManager()->undo();
    expected.front() = QStringLiteral("untitled story point/");
    EXPECT_EQ(points(), expected);
    // Redoes one step of the two, so the point is "Harbour" again but still has no comment. The
    // name check further down relies on this.
    model->undoManager()->redo();

    // Selected in the text, its editor's "Edit Story Point" opens it; the
    // point deleted meanwhile, a commit replaces nothing.
    const pf::AttributedString* text = model->mainTextString();
    // Measures the point's stretch of text from 0, where it was inserted. The selection has to
    // cover exactly this stretch for the editor to see the point as selected and for the later
    // delete to remove it whole.
    uint64_t end = 0;
    while (end < text->length() && text->attributeAtIndex(kInlineStoryPointKey, end, nullptr))
        ++end;
    pane.currentTextEditor()->setSelectedRange(pf::makeRange(0, end));
    pane.currentTextEditor()->editSelectedStoryPoint();
    endOfEvent();
    popover = pane.storyPointEditPopover();
    ASSERT_TRUE(popover) << "Edit Story Point opened no popover";
    EXPECT_EQ(popover->form()->nameField()->stringValue(), QStringLiteral("Harbour"));
    // Selects the point again and deletes it behind the open popover, which still shows "Harbour"
    // and still has its form.
    pane.currentTextEditor()->setSelectedRange(pf::makeRange(0, end));
    pane.currentTextEditor()->deleteBackward();
    const std::vector<QString> deleted = points();
    // Nothing else may go with the point: the list must be what it was before the insertion.
    EXPECT_EQ(deleted, before);
    popover->form()->nameField()->setStringValue(QStringLiteral("Quay"));
    // The popover has a changed name to commit but no point to put it in, so the text must stay
    // the same, and Escape must still be handled afterwards.
    popover->form()->writeStoryPoint();
    EXPECT_TRUE(popover->handleKey(key(pf::ui::Key::Escape)));
    endOfEvent();
    EXPECT_EQ(points(), deleted);
}

} // namespace

namespace {

// Index ▸ Index Mark from the text, by what is selected: the record the
// mark is for (by name), or none when the command beeps.
struct IndexMarkCase {
    const char* name;
    QString selected;   // a word of the text to select, or none for the caret
    // False leaves out the two indexes the test would add, so the command has no record to go to.
    bool withIndexes;
    // An empty name does double duty: it means the command returns false and that no mark for a
    // known record is in the text.
    QString expected;
};

} // namespace

TEST_F(InlinePopovers, IndexMarkFromTheTextGoesToTheRecordTheSelectedWordNamesElseTheFirstRecord)
{
    const std::vector<IndexMarkCase> cases = {
        {"a word naming a record of the second index", QStringLiteral("English"), true, QStringLiteral("English")},
        {"a word naming no record", QStringLiteral("page"), true, QStringLiteral("apple")},
        {"the caret alone", QString(), true, QStringLiteral("apple")},
        {"no records at all", QStringLiteral("English"), false, QString()},
    };
    for (const IndexMarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PaneWindowFixture> fixture = openSample();
        ASSERT_TRUE(fixture);
        VXDocumentAspect& pane = fixture->pane(0);
        VXTarsinDocumentModel* model = fixture->model();
        VXSoup* soup = model->textModel()->soup();
        // Maps soup key to name, since a mark gives just its record's key. It also lets the scan
        // below pass over marks for records this test did not make.
        std::map<QString, QString> names;
        if (c.withIndexes)
            for (const auto& recordsOfIndex : {std::vector<const char*>{"apple", "fig"}, std::vector<const char*>{"English"}}) {
                // Both indexes are called "Terms"; the first holds "apple" and "fig", the second
                // "English". A selected "English" must therefore be found beyond the first index,
                // while "page" and the bare caret fall back to "apple", the first record of the
                // first index.
                pf::Ref<VXIndex> index = VXIndex::indexWithSoupNameIndexDisplayAttributes(
                    soup, pf::AttributedString::create(QStringLiteral("Terms") + QChar(0x0003)).get(), nullptr);
                for (const char* name : recordsOfIndex) {
                    pf::Ref<VXIndexRecord> record = VXIndexRecord::indexRecordWithSoup(soup);
                    record->setName(pf::AttributedString::create(QString::fromLatin1(name) + QChar(0x0003)).get());
                    index->addRecord(record.get());
                    names[record->soupKey()] = QString::fromLatin1(name);
                }
                model->textModel()->addDocumentIndex(index);
            }
        const qsizetype at = c.selected.isEmpty() ? 0 : model->mainTextString()->string().indexOf(c.selected);
        ASSERT_GE(at, 0);
        // With no word to select, the position and the length are both 0, which puts a bare caret
        // at the start.
        pane.currentTextEditor()->setSelectedRange(pf::makeRange(uint64_t(at), uint64_t(c.selected.size())));
        // The command is enabled even when there are no records; it is performing it that then
        // returns false.
        ASSERT_TRUE(pane.validateIndexCommand(VXCommand::InsertIndexMark));
        const bool marked = pane.performIndexCommand(VXCommand::InsertIndexMark);
        EXPECT_EQ(marked, !c.expected.isEmpty());
        QString markedFor;
        const pf::AttributedString* text = model->mainTextString();
        // A case inserts at most one mark for the records in names, so it does not matter that a
        // later match would overwrite an earlier one. A mark over several characters just writes
        // the same name again.
        for (uint64_t i = 0; i < text->length(); ++i)
            if (auto* mark = pf::as<VXIndexMark>(text->attributeAtIndex(kInlineIndexMarkKey, i, nullptr)))
                if (names.count(mark->recordID()))
                    markedFor = names[mark->recordID()];
        EXPECT_EQ(markedFor, c.expected);
        // The new mark opens in its popover.
        EXPECT_EQ(pane.indexMarkPopover() != nullptr, marked);
        if (VXEditIndexMarkPopover* popover = pane.indexMarkPopover()) {
            // Closes the popover and lets the event end while the window still exists, since the
            // fixture is destroyed at the end of this pass.
            popover->handleKey(key(pf::ui::Key::Escape));
            endOfEvent();
        }
    }
}
