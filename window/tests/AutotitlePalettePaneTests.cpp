// The autotitle palette over the sample's pane: it lists the document's
// streams, its marks follow the selected heading (a right-to-left one among
// them), and the popover that edits the selected heading changes the
// document in one undo step: a new title, comment and target ID, or the
// heading deleted.

#include "window/tests/DocumentTestSupport.h"
#include "foundation/undo/VXUndoManager.h"
#include "window/tests/PaneWindowFixture.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/undo/VXIdleBeatManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXMetadataComment.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "palettes/autotitles/VXAutotitleEditController.h"
#include "palettes/autotitles/VXAutotitlePalette.h"

#include "pf/AttributedString.h"
#include "pf/ui/Menu.h"
#include "pf/ui/TextField.h"
#include "window/aspect/VXDocumentAspect.h"

#include <optional>
#include <vector>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// A snapshot of one heading. The run is a position in the text as it stood when scanned, so it
// goes stale after an edit and the tests look the heading up again. The Ref holds the autotitle
// itself, so it can still be compared after the document has let it go.
struct Heading {
    pf::Range run;
    pf::Ref<VXAutotitle> autotitle;
};

// The autotitle runs of the main text, in order.
std::vector<Heading> headings(VXTarsinDocumentModel* model)
{
    std::vector<Heading> found;
    const pf::AttributedString* text = model->mainTextString();
    // Walks the text run by run instead of character by character. Each lookup reports how far the
    // same attribute value reaches, and the next one starts where that run ends.
    for (uint64_t i = 0; i < text->length();) {
        pf::Range run{i, 1};
        auto* autotitle = pf::as<VXAutotitle>(
            text->attributeAtIndexLongestEffectiveRangeInRange(kInlineAutotitleKey, i, &run, pf::makeRange(0, text->length())));
        // Stretches with no autotitle give null here and are skipped, but their run still moves
        // the index on.
        if (autotitle)
            found.push_back({run, pf::Ref<VXAutotitle>(autotitle)});
        // The i + 1 floor guarantees progress even if the reported run ends at or before i. A run
        // at 10 of length 1 continues at 11, and a plain stretch from 11 to 40 is crossed in one
        // step.
        i = std::max(i + 1, pf::maxRange(run));
    }
    return found;
}

// The title as plain text for comparison. Every U+0003 is dropped from the copy, so callers can
// match the visible words alone; a null autotitle gives an empty string.
QString titleOf(const VXAutotitle* autotitle)
{
    QString text = autotitle ? autotitle->attributedTitle()->string() : QString();
    return text.remove(QChar(0x0003));
}

// Takes the first match in text order, or nullopt when there is none. It returns a copy, so
// callers may pass the temporary list straight from headings().
std::optional<Heading> headingTitled(const std::vector<Heading>& all, const QString& title)
{
    for (const Heading& heading : all)
        if (titleOf(heading.autotitle.get()) == title)
            return heading;
    return std::nullopt;
}

class AutotitlePalettePane : public DocumentTest {
protected:
    void SetUp() override { uitest::application(); }
    // Returns null if the sample cannot be opened, so each test asserts on the result before using
    // it.
    std::unique_ptr<PaneWindowFixture> openSample()
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        if (!document)
            return nullptr;
        auto fixture = std::make_unique<PaneWindowFixture>(document);
        // The palette serves the pane that is the current aspect; without this step it would have
        // no front client to list streams for or act on.
        fixture->pane(0).becomeCurrentAspect();
        uitest::settle();
        return fixture;
    }
    // The beat between two events of a person, which ends an undo step.
    static void endOfEvent()
    {
        // Edits made without a beat between them could fall into one undo step. The tests
        // therefore call this after each edit, before they count on a single undo.
        VXIdleBeatManager::sharedManager()->idleBeat();
        uitest::settle();
    }
    static void select(PaneWindowFixture& fixture, pf::Range range)
    {
        fixture.pane(0).currentTextEditor()->setSelectedRange(range);
        // Closes the event here too, so that the selection is settled before marks are read or an
        // edit follows.
        endOfEvent();
    }
    // One state per row, in row order: 1 for a marked stream, 0 for an unmarked one. With Chapter
    // above Section, {1, 0} means the selection lies in a chapter heading.
    static std::vector<int> marks(VXAutotitlePalette& palette)
    {
        std::vector<int> states;
        VXTableView& list = *palette.listView();
        for (uint64_t row = 0; row < list.numberOfRows(); ++row)
            states.push_back(palette.cellStateForRowTableView(int64_t(row), list));
        return states;
    }
    static void type(pf::ui::TextField* field, const QString& text)
    {
        field->setStringValue(text);
        // The change notice comes after the new value, so whatever handles it reads the typed
        // text.
        field->textDidChange();
    }
};

TEST_F(AutotitlePalettePane, ListsTheDocumentsStreamsAndMarksTheSelectedHeadingsStream)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXAutotitlePalette& palette = VXAutotitlePalette::sharedPalette();
    ASSERT_EQ(palette.frontClient(), &fixture->pane(0));
    VXTableView& list = *palette.listView();
    ASSERT_EQ(list.numberOfRows(), 2u);
    EXPECT_EQ(palette.stringForRowTableView(0, list), "Chapter");
    EXPECT_EQ(palette.stringForRowTableView(1, list), "Section");

    const std::vector<Heading> all = headings(fixture->model());
    std::optional<Heading> hebrew = headingTitled(all, QString::fromUtf8("עברית"));
    std::optional<Heading> table = headingTitled(all, QStringLiteral("A table"));
    ASSERT_TRUE(hebrew);
    ASSERT_TRUE(table);
    select(*fixture, hebrew->run);
    EXPECT_EQ(marks(palette), (std::vector<int>{1, 0})) << "the right-to-left chapter";
    select(*fixture, table->run);
    EXPECT_EQ(marks(palette), (std::vector<int>{0, 1}));

    // The selection's heading moves to the stream inserted, in one step.
    list.setSelectedRow(0);
    // The heading "A table" is still selected from the marks check, so inserting row 0, Chapter,
    // changes its stream from section to chapter.
    palette.insertAction();
    endOfEvent();
    std::optional<Heading> moved = headingTitled(headings(fixture->model()), QStringLiteral("A table"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->autotitle->streamIdentification(), "chapter");
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    moved = headingTitled(headings(fixture->model()), QStringLiteral("A table"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->autotitle->streamIdentification(), "section");

    fixture->pane(0).resignCurrentAspect();
    EXPECT_EQ(palette.frontClient(), nullptr);
}

TEST_F(AutotitlePalettePane, ThePopoverEditsTheSelectedHeadingInOneUndoStep)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTarsinDocumentModel* model = fixture->model();
    const QString before = model->mainTextString()->string();
    std::optional<Heading> hebrew = headingTitled(headings(model), QString::fromUtf8("עברית"));
    ASSERT_TRUE(hebrew);
    // Kept from before the edit, to check that the identification survives it and that undo
    // restores an equal autotitle.
    const pf::Ref<VXAutotitle> original = hebrew->autotitle;
    select(*fixture, hebrew->run);
    ASSERT_TRUE(pane.selectedAutoTitleForAutotitlePalette());

    // The context menu's first item opens the popover.
    pf::ui::Menu menu;
    ASSERT_TRUE(pane.addSelectedObjectItemsToContextMenuForDocumentView(menu, *pane.documentView()));
    ASSERT_FALSE(menu.items().empty());
    pf::ui::MenuItem& edit = *menu.items().front();
    EXPECT_EQ(edit.title, "Edit Auto-Title");
    edit.action(edit);
    VXAutotitleEditPopover* popover = pane.autotitleEditPopover();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(popover->titleField());
    EXPECT_TRUE(popover->titleIsRTL()) << "the title field runs the heading's way";
    type(popover->titleField(), QString::fromUtf8("עברית חדשה"));
    type(popover->commentField(), QStringLiteral("to check"));
    type(popover->targetIDField(), QStringLiteral("hebrew-chapter"));
    // Despite its name, abort keeps what was typed: it closes the popover, and the checks below
    // find all three values in the document.
    popover->abort();
    endOfEvent();
    EXPECT_EQ(pane.autotitleEditPopover(), nullptr);

    std::optional<Heading> edited = headingTitled(headings(model), QString::fromUtf8("עברית חדשה"));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->autotitle->comment()->content(), "to check");
    EXPECT_EQ(edited->autotitle->xRefTargetID(), "hebrew-chapter");
    EXPECT_EQ(edited->autotitle->uniqueIdentification(), original->uniqueIdentification());

    // Another heading may not take that target ID: it keeps its own (none),
    // nothing changes, and the pane says why.
    model->flowTextAndUpdateXrefs();
    // One heading holding the ID is enough to make it taken. The map has to be brought up to date
    // by the flow above before it knows the ID typed a moment ago.
    ASSERT_FALSE(model->xrefMap()->xRefItemIDIsUnique(QStringLiteral("hebrew-chapter")));
    std::optional<Heading> table = headingTitled(headings(model), QStringLiteral("A table"));
    ASSERT_TRUE(table);
    select(*fixture, table->run);
    pane.editSelectedAutotitleForAutotitlePalette();
    ASSERT_TRUE(pane.autotitleEditPopover());
    type(pane.autotitleEditPopover()->targetIDField(), QStringLiteral("hebrew-chapter"));
    pane.autotitleEditPopover()->abort();
    endOfEvent();
    ASSERT_EQ(alerts_.alerts.size(), 1u);
    EXPECT_TRUE(alerts_.alerts[0].informativeText.contains(QStringLiteral("\"hebrew-chapter\"")));
    table = headingTitled(headings(model), QStringLiteral("A table"));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->autotitle->xRefTargetID().isEmpty());

    // The refused target ID must have left no undo step. If it had, this single undo would take
    // that back instead, and the Hebrew title would still be the edited one.
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    std::optional<Heading> back = headingTitled(headings(model), QString::fromUtf8("עברית"));
    ASSERT_TRUE(back) << "one undo takes the whole edit back";
    EXPECT_TRUE(back->autotitle->isDeeplyEqualIgnoreStyleIDs(original.get(), false));
    // Comparing the whole text also catches stray characters left outside the heading.
    EXPECT_EQ(model->mainTextString()->string(), before);

    // Closed untouched, the popover writes nothing into the text.
    const pf::Ref<VXAutotitle> restored = back->autotitle;
    select(*fixture, back->run);
    pane.editSelectedAutotitleForAutotitlePalette();
    ASSERT_TRUE(pane.autotitleEditPopover());
    pane.autotitleEditPopover()->abort();
    endOfEvent();
    std::optional<Heading> untouched = headingTitled(headings(model), QString::fromUtf8("עברית"));
    ASSERT_TRUE(untouched);
    // Compares the objects, not their contents: even an equal copy written in place of the
    // autotitle would fail. Holding the restored one in a Ref keeps its address from being reused.
    EXPECT_EQ(untouched->autotitle.get(), restored.get());

    // Delete takes the heading away; undo brings it back.
    std::optional<Heading> again = headingTitled(headings(model), QString::fromUtf8("עברית"));
    ASSERT_TRUE(again);
    // Counted before the deletion, so the checks show that exactly one heading goes and that undo
    // returns the total to this number.
    const uint64_t count = headings(model).size();
    select(*fixture, again->run);
    pane.editSelectedAutotitleForAutotitlePalette();
    ASSERT_TRUE(pane.autotitleEditPopover());
    pane.autotitleEditPopover()->deleteAction();
    endOfEvent();
    EXPECT_EQ(headings(model).size(), count - 1);
    EXPECT_FALSE(headingTitled(headings(model), QString::fromUtf8("עברית")));
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(headings(model).size(), count);
}

} // namespace
