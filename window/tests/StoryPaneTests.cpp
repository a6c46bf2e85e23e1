// The story side pane in a document's window: the switch between its lists,
// the sorting popup each list fills, the rows after story points are put in
// the text and characters into the story, the selection kept across
// rebuilds and brought back by undo, the list saved with the document, and
// the right-to-left rows.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/story/VXStoryElementPaneViewController.h"
#include "window/story/VXStoryElementEditCellController.h"
#include "window/story/VXStoryElementView.h"
#include "window/story/VXStoryPaneViewController.h"
#include "window/story/VXStoryPointDetailsView.h"
#include "window/story/VXStoryPointsPaneViewController.h"

#include "document/maps/VXStoryPointMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/undo/VXIdleBeatManager.h"
#include "libraries/tags/VXTagManager.h"
#include "attributes/enums/VXIndexEnums.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "controls/buttons/VXFlatPopupButton.h"
#include "controls/buttons/VXSegmentedControl.h"
#include "controls/tables/VXNewTableViewCellView.h"
#include "controls/views/VXImageView.h"
#include "attributes/values/VXImageData.h"

#include "window/fields/VXHooterView.h"
#include "window/outline/VXNewTableViewCellTitleEditController.h"

#include "pf/String.h"
#include "pf/ui/Slider.h"
#include "pf/ui/TextField.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QTimeZone>
#include "window/aspect/VXDocumentAspect.h"

namespace storypanetest {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// The titles the list's rows show, top to bottom, from new cells of the
// list's data source.
QStringList rowTitles(VXStorySubpaneViewController& list)
{
    QStringList titles;
    VXNewTableView* table = list.table();
    for (uint64_t r = 0; r < table->rowCount(); ++r) {
        // A new cell is made for each row, so the titles come from the data source's current order
        // and not from cells the table may have drawn earlier. Do not call this while a name is
        // being edited in a row: asking for that row's cell takes the field's cell away from the
        // list. A row with other content gives "?", which keeps the later titles at their own row
        // numbers.
        std::unique_ptr<VXNewTableViewCellView> cell = table->dataSource()->cellViewForRowIndexTableView(r, *table);
        auto* row = dynamic_cast<VXStoryElementView*>(cell->contentView());
        titles << (row ? row->title : QStringLiteral("?"));
    }
    return titles;
}

// The popup's item titles after the title slot, and the checked one.
QStringList sortingTitles(VXFlatPopupButton* popup, QString* checked = nullptr)
{
    QStringList titles;
    const auto& items = popup->popupMenu()->items();
    // Item 0 is the title slot, so a title at place n in the result belongs to menu item n + 1.
    // "Sort by importance" is at place 3 here and is reached as items().at(4) in the tests.
    for (size_t i = 1; i < items.size(); ++i) {
        titles << items[i]->title;
        // The checked title is written only when an item is on. With none on, the caller's string
        // keeps its old value, so a caller that reuses one string must expect a different title
        // than the one it already holds.
        if (checked && items[i]->state == pf::ui::ItemState::On)
            *checked = items[i]->title;
    }
    return titles;
}

// Shared ground for the story pane tests. A test opens a document with the pane showing, changes
// it through the static helpers, which end the undo step after their change, and then compares the
// rows with the model.
class StoryPane : public DocumentTest {
protected:
    void SetUp() override
    {
        // The application comes first, because the tests build windows and controls. The soup's
        // models are registered before a document is opened or a character or location is made.
        uitest::application();
        VXStory::registerSoupModels();
    }
    std::unique_ptr<PaneWindowFixture> openDocument(const QString& at)
    {
        pf::Ref<VXTarsinDocument> document = open(at);
        // A document that did not open gives a null fixture, which the tests turn into a failed
        // assertion before they touch the window.
        if (!document)
            return nullptr;
        auto fixture = std::make_unique<PaneWindowFixture>(document);
        // The tests dereference storyPane() straight after this, so the toggle has to leave the
        // story pane present in the new window.
        fixture->window().toggleSidePaneItem(QStringLiteral("story"));
        uitest::settle();
        return fixture;
    }
    // The beat between two events of a person, which ends an undo step.
    static void endOfEvent()
    {
        // Two changes with no beat between them would fall into one undo step. The tests that undo
        // a single change, such as a comment typed after a name, depend on this call standing
        // between the two.
        VXIdleBeatManager::sharedManager()->idleBeat();
        uitest::settle();
    }
    static VXStory* storyOf(PaneWindowFixture& fixture) { return fixture.model()->textModel()->story(); }
    // A story point put into the text at its start, as the editor puts it.
    static void insertStoryPoint(PaneWindowFixture& fixture, const QString& name, uint64_t importance,
                                 pf::Ref<pf::Array> characters = nullptr)
    {
        VXStoryPoint::Values values;
        values.name = name;
        values.importance = importance;
        // A point without characters gets an empty array and not null. The locations are empty for
        // each point made here.
        values.storyCharacters = characters ? characters : pf::Array::create();
        values.storyLocations = pf::Array::create();
        // The identification handed in is 0. A test that needs a point's identification reads it
        // from the map's record after the insertion and does not count on this value.
        pf::Ref<VXStoryPoint> point = VXStoryPoint::initWithValuesRuntimeIdentification(std::move(values), 0);
        VXTextEditor* editor = fixture.pane(0).currentTextEditor();
        // An empty range at the start replaces no text and puts the new point before those
        // inserted earlier. Inserting "The letter arrives" and then "A storm" therefore leaves "A
        // storm" first in the text.
        editor->setSelectedRange(pf::makeRange(0, 0));
        editor->insertStoryPointAtSelection(point.get());
        endOfEvent();
    }
    static pf::Ref<VXStoryCharacter> addCharacter(PaneWindowFixture& fixture, const QString& name)
    {
        auto character = VXStoryCharacter::storyCharacterWithSoup(fixture.model()->textModel()->soup());
        // The name is set before the character joins the story, and the beat below closes both as
        // one step. The returned reference keeps the character alive, so a test can still ask for
        // its key after it was deleted from the story.
        character->setName(name);
        storyOf(fixture)->addCharacter(character.get());
        endOfEvent();
        return character;
    }
};

// Walks the pane through its lists by the switch and by name, then through a name it does not know
// and an empty one. The controller pointers taken on the way belong to the list showing at that
// moment and are not used after the next switch.
TEST_F(StoryPane, TheSwitchShowsOneListAtATimeAndRebuildsOnlyWhenAnotherIsChosen)
{
    std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
    ASSERT_TRUE(fixture);
    VXStoryPaneViewController& pane = *fixture->window().storyPane();
    EXPECT_EQ(pane.selectedSubpane(), QStringLiteral("points"));
    EXPECT_EQ(pane.subpaneSelectorControl()->selectedItemIdentification(), QStringLiteral("points"));
    EXPECT_TRUE(dynamic_cast<VXStoryPointsPaneViewController*>(pane.selectedSubpaneController()));
    EXPECT_EQ(pane.minWidthForView(), 170);

    // A press on the second segment, as the control reports it.
    pane.subpaneSelectorControl()->setSelectedItemIndexNotify(1, true);
    EXPECT_EQ(pane.selectedSubpane(), QStringLiteral("character"));
    auto* characters = dynamic_cast<VXStoryElementPaneViewController*>(pane.selectedSubpaneController());
    ASSERT_TRUE(characters);
    EXPECT_TRUE(characters->listsCharacters());
    EXPECT_EQ(characters->view()->superview(), pane.subpaneContainer());
    // The filter text is a mark on this controller. A rebuilt list would start with a fresh field,
    // so finding "kept" afterwards shows more than the pointer comparison, which could also hold
    // for a new object at the old address.
    characters->textFilterField()->setStringValue(QStringLiteral("kept"));
    pane.setSelectedSubpane(QStringLiteral("character"));
    EXPECT_EQ(pane.selectedSubpaneController(), characters) << "the same list again is not rebuilt";
    EXPECT_EQ(characters->textFilterField()->stringValue(), QStringLiteral("kept"));

    pane.setSelectedSubpane(QStringLiteral("location"));
    auto* locations = dynamic_cast<VXStoryElementPaneViewController*>(pane.selectedSubpaneController());
    ASSERT_TRUE(locations);
    EXPECT_FALSE(locations->listsCharacters());
    // One subview means that the characters' view was taken out of the container and does not lie
    // underneath the locations.
    EXPECT_EQ(pane.subpaneContainer()->subviews().size(), 1u);

    // An unknown list leaves the area empty; none means the points.
    pane.setSelectedSubpane(QStringLiteral("timeline"));
    EXPECT_EQ(pane.selectedSubpaneController(), nullptr);
    EXPECT_TRUE(pane.subpaneContainer()->subviews().empty());
    EXPECT_EQ(pane.minWidthForView(), 0);
    // No list is there to take these calls, so the pane has to get through both with a null
    // controller.
    pane.refreshStoryPoints();
    pane.flushChanges();
    // A null name falls back to "points", unlike the unknown "timeline" above, which leaves the
    // pane with no controller and a minimum width of 0.
    pane.setSelectedSubpane(QString());
    EXPECT_EQ(pane.selectedSubpane(), QStringLiteral("points"));
    EXPECT_TRUE(dynamic_cast<VXStoryPointsPaneViewController*>(pane.selectedSubpaneController()));
}

TEST_F(StoryPane, EachListFillsTheSortingPopupAndAChosenOrderSortsItsRows)
{
    std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
    ASSERT_TRUE(fixture);
    VXStoryPaneViewController& pane = *fixture->window().storyPane();
    // These titles are compared with the popup letter for letter and in this order, and the tests
    // also reach items by position. A new or moved order in the popup has to be carried over here
    // and to the items().at() calls.
    const QStringList elementOrders = {"Sort alphabetically", "Sort by first apperance", "Sort chronologically",
                                       "Sort by importance", "Sort by marker"};
    // The points offer seven orders and start by first appearance. Characters and locations offer
    // the first five and start alphabetically.
    const struct {
        const char* subpane;
        QStringList titles;
        QString checked;
    } cases[] = {
        {"points", elementOrders + QStringList{"Sort by character", "Sort by location"}, "Sort by first apperance"},
        {"character", elementOrders, "Sort alphabetically"},
        {"location", elementOrders, "Sort alphabetically"},
    };
    for (const auto& c : cases) {
        pane.setSelectedSubpane(QString::fromLatin1(c.subpane));
        // Declared inside the loop, so a popup with no checked item gives an empty string here and
        // not the title found for the list before.
        QString checked;
        EXPECT_EQ(sortingTitles(pane.subpaneSortingPopup(), &checked), c.titles) << c.subpane;
        EXPECT_EQ(checked, c.checked) << c.subpane;
        EXPECT_TRUE(pane.subpaneSortingPopup()->popupMenu()->items().front()->title.isEmpty());
    }

    // Characters by importance: the order follows, and the choice is the story's.
    pane.setSelectedSubpane(QStringLiteral("character"));
    // The importance is set after addCharacter has ended its own step, so it belongs to the next
    // one, which the beat below the second character closes. The values run against the alphabet,
    // 1 for Anna and 5 for Boris, so that the two orders differ.
    addCharacter(*fixture, QStringLiteral("Anna"))->setImportance(1);
    addCharacter(*fixture, QStringLiteral("Boris"))->setImportance(5);
    endOfEvent();
    // This reference is read again after the new order was chosen, so choosing an order has to
    // keep the same list controller and only sort its rows anew.
    VXStorySubpaneViewController& list = *pane.selectedSubpaneController();
    EXPECT_EQ(rowTitles(list), (QStringList{"Anna", "Boris"}));
    // Item 4 is the title slot plus the three orders before it: slot 0, alphabetical 1, first
    // appearance 2, chronological 3. The title is asserted before the action runs, so a popup in
    // another order stops the test here and does not sort by something else.
    pf::ui::MenuItem* byImportance = pane.subpaneSortingPopup()->popupMenu()->items().at(4).get();
    ASSERT_EQ(byImportance->title, QStringLiteral("Sort by importance"));
    byImportance->action(*byImportance);
    uitest::settle();
    // The stored value is 3, which is the item's position 4 less the title slot.
    EXPECT_EQ(storyOf(*fixture)->charactersSortingType()->value(), 3);
    // The highest importance comes first: Boris with 5, then Anna with 1.
    EXPECT_EQ(rowTitles(list), (QStringList{"Boris", "Anna"}));
    QString checked;
    sortingTitles(pane.subpaneSortingPopup(), &checked);
    EXPECT_EQ(checked, QStringLiteral("Sort by importance"));
    // The locations keep their own order.
    pane.setSelectedSubpane(QStringLiteral("location"));
    // The string still holds "Sort by importance" from the call before. If the locations had no
    // checked item it would stay so, and the comparison below would fail.
    sortingTitles(pane.subpaneSortingPopup(), &checked);
    EXPECT_EQ(checked, QStringLiteral("Sort alphabetically"));
}

// Follows the rows from an empty list through insertion, selection, filtering and deletion, first
// for the points, then for the characters. The points controller is not used once the pane has
// been switched to the characters.
TEST_F(StoryPane, TheRowsFollowTheTextsStoryPointsAndTheStorysCharacters)
{
    std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
    ASSERT_TRUE(fixture);
    VXStoryPaneViewController& pane = *fixture->window().storyPane();
    VXStorySubpaneViewController* points = pane.selectedSubpaneController();
    ASSERT_TRUE(points);
    EXPECT_EQ(points->browserBlockingCaption(), QStringLiteral("No Story Points in Document"));

    insertStoryPoint(*fixture, QStringLiteral("The letter arrives"), 2);
    insertStoryPoint(*fixture, QStringLiteral("A storm"), 1);
    ASSERT_EQ(fixture->model()->storyPointsMap()->recordCount(), 2u);
    // First appearance: the text's order, the last one put at the start first.
    EXPECT_EQ(rowTitles(*points), (QStringList{"A storm", "The letter arrives"}));
    EXPECT_FALSE(points->browserBlocked());

    // Selecting one row selects its placeholder in the text; the list keeps the keyboard.
    points->table()->setSelectionNotify({1}, true);
    VXMultipartEditor* editor = fixture->pane(0).multipartEditor();
    const pf::Range selected = editor->currentMainDocumentRange();
    const QString text = fixture->model()->mainTextString()->string();
    // With a length of 0 the comparison below would match two empty strings and prove nothing.
    ASSERT_GT(selected.length, 0u);
    EXPECT_EQ(text.mid(qsizetype(selected.location), qsizetype(selected.length)),
              QString(qsizetype(selected.length), QChar(0xF704)));
    // The comparison above shows that the range holds nothing but placeholder characters. This one
    // shows that the run ends where the range ends, so no part of it is left unselected.
    EXPECT_NE(text.at(qsizetype(selected.location + selected.length)), QChar(0xF704)) << "the whole placeholder";

    points->textFilterField()->setStringValue(QStringLiteral("nothing like it"));
    // The field was set from code, so the change is reported by hand for the list to filter its
    // rows.
    points->textFilterField()->textDidChange();
    uitest::settle();
    // Two points are still in the document, so the caption must tell an empty filter result from a
    // document without points.
    EXPECT_EQ(points->browserBlockingCaption(), QStringLiteral("No Filter Results"));

    // The delete key takes the selected story point out of the text.
    points->textFilterField()->setStringValue(QString());
    points->textFilterField()->textDidChange();
    uitest::settle();
    // Row 0 is "A storm", so "The letter arrives" is the title expected to remain.
    points->table()->setSelectionNotify({0}, true);
    points->deleteSelectedRows(*points->table());
    endOfEvent();
    EXPECT_EQ(rowTitles(*points), (QStringList{"The letter arrives"}));

    pane.setSelectedSubpane(QStringLiteral("character"));
    VXStorySubpaneViewController* characters = pane.selectedSubpaneController();
    EXPECT_EQ(characters->browserBlockingCaption(), QStringLiteral("No Characters in Story"));
    addCharacter(*fixture, QStringLiteral("Mara"));
    addCharacter(*fixture, QStringLiteral("Dov"));
    // Dov was added after Mara and stands before her, so the rows follow the characters'
    // alphabetical order and not the order of adding.
    EXPECT_EQ(rowTitles(*characters), (QStringList{"Dov", "Mara"}));
    EXPECT_EQ(characters->table()->dataSource()->rowHeightForRowIndexFittingWidthTableView(0, 200, *characters->table()),
              VXStoryElementView::rowHeightForType(VXStoryElementView::Element));
    pane.setSelectedSubpane(QStringLiteral("location"));
    EXPECT_EQ(pane.selectedSubpaneController()->browserBlockingCaption(), QStringLiteral("No Locations in Story"));
}

// One selected character is followed through an insertion before it, its deletion, an undo from
// another list and a redo. Row numbers change on the way: Zev is at row 1 at first and at row 2
// once Ada is there.
TEST_F(StoryPane, TheSelectionIsKeptAcrossRebuildsAndUndoBringsBackTheListItWasMadeIn)
{
    std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
    ASSERT_TRUE(fixture);
    VXStoryPaneViewController& pane = *fixture->window().storyPane();
    pane.setSelectedSubpane(QStringLiteral("character"));
    auto* characters = dynamic_cast<VXStoryElementPaneViewController*>(pane.selectedSubpaneController());
    ASSERT_TRUE(characters);
    addCharacter(*fixture, QStringLiteral("Mara"));
    pf::Ref<VXStoryCharacter> zev = addCharacter(*fixture, QStringLiteral("Zev"));
    characters->table()->setSelectionNotify({1}, true);
    // The row is checked by soup key, so the test knows that it is this character that is
    // selected, and not only a row number.
    ASSERT_EQ(characters->elementAtRow(1)->soupKey(), zev->soupKey());

    // A new name sorted before the selected one moves its row, not the selection.
    addCharacter(*fixture, QStringLiteral("Ada"));
    EXPECT_EQ(rowTitles(*characters), (QStringList{"Ada", "Mara", "Zev"}));
    // Ada takes row 0 and pushes Zev from 1 to 2. A selection kept by row number would have stayed
    // at 1 and slid over to Mara.
    EXPECT_EQ(characters->table()->selection(), VXIndexSet{2});

    // Deleting with the delete key is one step of the document.
    characters->deleteSelectedRows(*characters->table());
    endOfEvent();
    EXPECT_EQ(rowTitles(*characters), (QStringList{"Ada", "Mara"}));
    // Another list is chosen before the undo, so the undo has to bring back the characters by
    // itself. The old characters pointer is not used from here on.
    pane.setSelectedSubpane(QStringLiteral("points"));
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    uitest::settle();
    EXPECT_EQ(pane.selectedSubpane(), QStringLiteral("character"));
    // The list is fetched again because switching away and back makes a new controller.
    auto* back = dynamic_cast<VXStoryElementPaneViewController*>(pane.selectedSubpaneController());
    ASSERT_TRUE(back);
    EXPECT_EQ(rowTitles(*back), (QStringList{"Ada", "Mara", "Zev"}));
    // The undo restores the selection along with the row: Zev is back at row 2 and selected, as
    // before the deletion.
    EXPECT_EQ(back->table()->selection(), VXIndexSet{2});
    // Redo shows the list that showed just before the undo: the points.
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("redo:")));
    uitest::settle();
    EXPECT_EQ(pane.selectedSubpane(), QStringLiteral("points"));
    // The redo left the points showing, so the characters are chosen by hand to see that Zev is
    // gone again.
    pane.setSelectedSubpane(QStringLiteral("character"));
    EXPECT_EQ(rowTitles(*pane.selectedSubpaneController()), (QStringList{"Ada", "Mara"}));
}

TEST_F(StoryPane, TheVisibleListIsSavedWithTheDocumentAndShowsWhenItIsReadAgain)
{
    const QString saved = path(QStringLiteral("Story.tarsin"));
    {
        // The fixture lives only in this block, so the first window is gone before the saved file
        // is opened in a second one.
        std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
        ASSERT_TRUE(fixture);
        fixture->window().storyPane()->setSelectedSubpane(QStringLiteral("location"));
        // What a save by the person does first.
        fixture->document()->flushChanges();
        ASSERT_TRUE(fixture->document()->saveToURLOfTypeForSaveOperationError(
            saved, VXTarsinZippedDocumentDocumentType, VXTarsinDocument::kSaveAsOperation, nullptr));
        // The choice is checked in the model as well as in the reopened pane. A failure here means
        // that it was not handed over before the save, while a failure only further down points at
        // the writing or the reading.
        EXPECT_EQ(fixture->model()->selectedStorySubpane(), QStringLiteral("location"));
    }
    std::unique_ptr<PaneWindowFixture> reread = openDocument(saved);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->window().storyPane()->selectedSubpane(), QStringLiteral("location"));
    EXPECT_EQ(reread->window().storyPane()->subpaneSelectorControl()->selectedItemIdentification(),
              QStringLiteral("location"));
}

// Turns the document over while the characters show, then checks that list, a list built
// afterwards and the form opened in it.
TEST_F(StoryPane, RightToLeftReachesTheVisibleListAndEveryListMadeLater)
{
    std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
    ASSERT_TRUE(fixture);
    VXStoryPaneViewController& pane = *fixture->window().storyPane();
    // One character is enough to give the list a row 0, whose cell is examined below.
    addCharacter(*fixture, QStringLiteral("Mara"));
    pane.setSelectedSubpane(QStringLiteral("character"));
    // The list starts left to right, so the later check sees a real change and not a value that
    // was there from the beginning.
    EXPECT_FALSE(pane.selectedSubpaneController()->table()->isRTL());
    // A right-to-left binding of the document turns the lists over.
    auto setup = pf::dynamicCast<VXTarsinDocumentSetup>(fixture->model()->documentSetup()->copy());
    ASSERT_TRUE(setup);
    // The direction is set on a copy, and the copy is then given to the model as the new setup.
    // The setup the document was using is not altered in place.
    setup->setBindingDirection(VXParagraphDirection::rightToLeft());
    fixture->model()->setDocumentSetup(setup);
    uitest::settle();
    EXPECT_TRUE(pane.isRTL());
    // The controller is fetched again after the change, so the test holds whether the pane turns
    // its list over or builds another.
    VXStorySubpaneViewController* characters = pane.selectedSubpaneController();
    EXPECT_TRUE(characters->table()->isRTL());
    std::unique_ptr<VXNewTableViewCellView> cell =
        characters->table()->dataSource()->cellViewForRowIndexTableView(0, *characters->table());
    EXPECT_TRUE(cell->isRTL());
    auto* row = dynamic_cast<VXStoryElementView*>(cell->contentView());
    ASSERT_TRUE(row);
    // The cell gets a size before the layouts are asked for. Both are computed from the same row
    // at the same size, so the picture's different x can only come from the direction passed in.
    cell->setFrame(pf::makeRect(0, 0, 240, 140));
    // The picture stands at the trailing end of a right-to-left row.
    const VXStoryElementViewLayout ltr = row->viewLayout(false);
    const VXStoryElementViewLayout rtl = row->viewLayout(true);
    EXPECT_NE(rtl.thumbnail.origin.x, ltr.thumbnail.origin.x);
    // This list is made after the document was turned over, so it has to take the direction from
    // the pane when it is built.
    pane.setSelectedSubpane(QStringLiteral("points"));
    EXPECT_TRUE(pane.selectedSubpaneController()->table()->isRTL());

    // A story point opened in the right-to-left list: its form mirrors, the
    // importance badge before the slider from the left.
    insertStoryPoint(*fixture, QStringLiteral("Harbour"), 3);
    auto* points = dynamic_cast<VXStoryPointsPaneViewController*>(pane.selectedSubpaneController());
    ASSERT_TRUE(points);
    // The row must exist before it can be expanded, so the list is reloaded and settled first, and
    // the row count is asserted before row 0 is opened.
    points->reloadStoryPoints();
    uitest::settle();
    ASSERT_EQ(points->table()->rowCount(), 1u);
    points->expandStoryPointAtRow(0);
    uitest::settle();
    VXStoryPointEditCellController* form = points->storyPointEditController();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->nameField()->stringValue(), QStringLiteral("Harbour"));
    // Only the order of the two controls is compared, not their positions, so a change of spacing
    // in the form does not break the test.
    EXPECT_LT(form->importanceIndicator()->frame().origin.x, form->importanceSlider()->frame().origin.x);
}

// Opens the name field over a row again and again and ends it by escape, by Return on the same
// name, by Return on a new name and by a change of the tag list. The first controller is left
// behind after the undo, and the rest works on the one the pane then shows.
TEST_F(StoryPane, AnElementIsRenamedInItsRowInOneUndoStepAndEscapeOrTheSameNameChangesNothing)
{
    std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
    ASSERT_TRUE(fixture);
    VXStoryPaneViewController& pane = *fixture->window().storyPane();
    pane.setSelectedSubpane(QStringLiteral("location"));
    auto* locations = dynamic_cast<VXStoryElementPaneViewController*>(pane.selectedSubpaneController());
    ASSERT_TRUE(locations);
    auto harbour = VXStoryLocation::storyLocationWithSoup(fixture->model()->textModel()->soup());
    harbour->setName(QStringLiteral("Harbour"));
    storyOf(*fixture)->addLocation(harbour.get());
    endOfEvent();
    VXNewTableView* table = locations->table();
    table->setSelectionNotify({0}, true);
    // Selecting all first makes the inserted text replace the old name and not join it. A failed
    // assertion in here only leaves the lambda, and the test goes on after the call.
    const auto typeName = [&](const QString& name) {
        VXNewTableViewCellTitleEditController* editor = locations->nameEditController();
        ASSERT_TRUE(editor && editor->editField());
        editor->editField()->selectAll();
        editor->editField()->insertText(name);
    };
    // The controller is asked for at each press, because it is gone once an edit has ended. The
    // result is false when no field is open or the field does not handle the command, so callers
    // assert it.
    const auto press = [&](const char* selector) {
        VXNewTableViewCellTitleEditController* editor = locations->nameEditController();
        return editor && editor->editField() && editor->editField()->doCommandBySelector(QString::fromLatin1(selector));
    };

    // Return on the selected row opens the field over the name.
    ASSERT_TRUE(table->doCommand(VXCommand::InsertNewline));
    ASSERT_TRUE(locations->nameEditController());
    EXPECT_EQ(table->cellForRowIndex(0), locations->nameEditController()->cellView());
    EXPECT_TRUE(locations->nameEditController()->editField()->isFirstResponder());
    typeName(QStringLiteral("Dropped"));
    ASSERT_TRUE(press("cancelOperation:"));
    EXPECT_FALSE(locations->nameEditController());
    // Escape drops the typed text: "Dropped" does not reach the location.
    EXPECT_EQ(harbour->name(), QStringLiteral("Harbour"));

    // The same name again is no change of the document.
    const bool couldUndo = fixture->model()->undoManager()->undoManager()->canUndo();
    locations->startEditingStoryElementNameAtRow(0);
    ASSERT_TRUE(press("insertNewline:"));
    endOfEvent();
    EXPECT_EQ(fixture->model()->undoManager()->undoManager()->canUndo(), couldUndo);

    locations->startEditingStoryElementNameAtRow(0);
    typeName(QStringLiteral("Lighthouse"));
    ASSERT_TRUE(press("insertNewline:"));
    endOfEvent();
    EXPECT_FALSE(locations->nameEditController());
    EXPECT_EQ(harbour->name(), QStringLiteral("Lighthouse"));
    EXPECT_EQ(rowTitles(*locations), (QStringList{"Lighthouse"}));
    EXPECT_TRUE(table->isFirstResponder()) << "Return gives the keyboard back to the list";
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    uitest::settle();
    // A single undo goes from "Lighthouse" straight back to "Harbour", so the typing inside the
    // field left no steps of its own in the document.
    EXPECT_EQ(harbour->name(), QStringLiteral("Harbour"));
    EXPECT_EQ(rowTitles(*pane.selectedSubpaneController()), (QStringList{"Harbour"}));

    // Adding with no editing pane focused: an untitled element, shown
    // whatever the text filter said, selected and its name open for typing.
    auto* fresh = dynamic_cast<VXStoryElementPaneViewController*>(pane.selectedSubpaneController());
    ASSERT_TRUE(fresh);
    // The filter matches neither the existing location nor the name a new one gets, so the added
    // row can only show if adding clears the filter.
    fresh->textFilterField()->setStringValue(QStringLiteral("zzz"));
    fresh->textFilterField()->textDidChange();
    uitest::settle();
    EXPECT_EQ(fresh->browserBlockingCaption(), QStringLiteral("No Filter Results"));
    fresh->addNewElement();
    uitest::settle();
    EXPECT_EQ(fresh->textFilterField()->stringValue(), QString());
    // (Asking the list's data source for the edited row's cell would take
    // the field's cell away from the list.)
    ASSERT_EQ(fresh->table()->rowCount(), 2u);
    // The rows are alphabetical, so "untitled location" comes after "Harbour" and lands at row 1.
    // The selection and the open field are expected at the same row.
    EXPECT_EQ(fresh->elementAtRow(1)->name(), QStringLiteral("untitled location"));
    EXPECT_EQ(fresh->table()->selection(), VXIndexSet{1});
    ASSERT_TRUE(fresh->nameEditController());
    EXPECT_EQ(fresh->table()->cellForRowIndex(1), fresh->nameEditController()->cellView());

    // A change of the user's tag list commits the name typed so far.
    fresh->nameEditController()->editField()->selectAll();
    fresh->nameEditController()->editField()->insertText(QStringLiteral("Quay"));
    pf::NotificationCenter::defaultCenter().postNotification(VXTagManager::tagListChangedNotificationName(), nullptr);
    uitest::settle();
    EXPECT_FALSE(fresh->nameEditController());
    // The field has closed by now, so the cells can be asked for again without taking one from an
    // edit in progress.
    EXPECT_EQ(rowTitles(*fresh), (QStringList{"Harbour", "Quay"}));
}

// Renames a point through its row and compares what the rename must leave alone: the importance,
// the identification and, after the undo, the whole text.
TEST_F(StoryPane, AStoryPointRenamedInItsRowKeepsEverythingElseInOneUndoStep)
{
    std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
    ASSERT_TRUE(fixture);
    VXStorySubpaneViewController& points = *fixture->window().storyPane()->selectedSubpaneController();
    insertStoryPoint(*fixture, QStringLiteral("The letter arrives"), 4);
    VXStoryPointMap* map = fixture->model()->storyPointsMap();
    ASSERT_EQ(map->recordCount(), 1u);
    // Read from the map after the insertion and kept as a plain number, so it can be compared
    // after the rename, when the record may hold another story point object.
    const uint64_t identification = map->records().front().storyPoint->runtimeIdentification();
    const QString text = fixture->model()->mainTextString()->string();

    points.table()->setSelectionNotify({0}, true);
    ASSERT_TRUE(points.table()->doCommand(VXCommand::InsertNewline));
    VXNewTableViewCellTitleEditController* editor = points.nameEditController();
    ASSERT_TRUE(editor && editor->editField());
    editor->editField()->selectAll();
    editor->editField()->insertText(QStringLiteral("The letter burns"));
    ASSERT_TRUE(editor->editField()->doCommandBySelector(QStringLiteral("insertNewline:")));
    endOfEvent();
    // The map and its record are fetched again after the edit, and the pointers taken before it
    // are not used for the new state. The count is still 1, so the rename has not left a second
    // point beside the first.
    map = fixture->model()->storyPointsMap();
    ASSERT_EQ(map->recordCount(), 1u);
    const VXStoryPoint* renamed = map->records().front().storyPoint.get();
    EXPECT_EQ(renamed->name(), QStringLiteral("The letter burns"));
    EXPECT_EQ(renamed->importance(), 4u);
    EXPECT_EQ(renamed->runtimeIdentification(), identification);
    EXPECT_EQ(rowTitles(points), (QStringList{"The letter burns"}));

    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    endOfEvent();
    EXPECT_EQ(fixture->model()->storyPointsMap()->records().front().storyPoint->name(), QStringLiteral("The letter arrives"));
    // The text was taken with the point's placeholder already in it, so equality here means that
    // rename and undo leave that placeholder and the text around it as they were.
    EXPECT_EQ(fixture->model()->mainTextString()->string(), text);
}

// Two characters named by one story point are deleted in the two ways. After each, the list, the
// point's keys and the soup are compared.
TEST_F(StoryPane, TheDeleteKeyTakesAnElementOutOfItsStoryPointsTheContextMenuOnlyOutOfTheList)
{
    std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
    ASSERT_TRUE(fixture);
    VXStoryPaneViewController& pane = *fixture->window().storyPane();
    pf::Ref<VXStoryCharacter> dov = addCharacter(*fixture, QStringLiteral("Dov"));
    pf::Ref<VXStoryCharacter> mara = addCharacter(*fixture, QStringLiteral("Mara"));
    // The point refers to its characters by soup key and not by object, so a key can stay in the
    // point after its character has left the list.
    insertStoryPoint(*fixture, QStringLiteral("Meeting"), 1,
                     pf::Array::withVector({pf::Ref<pf::Object>(pf::str(dov->soupKey())),
                                            pf::Ref<pf::Object>(pf::str(mara->soupKey()))}));
    const auto namedInThePoint = [&] {
        QStringList keys;
        // The point is looked up in the map at each call, so the lambda shows the state after the
        // latest edit. A null array reads as no names, and the cast below relies on the keys
        // having been put in as strings above.
        pf::Array* named = fixture->model()->storyPointsMap()->records().front().storyPoint->storyCharacters();
        for (size_t i = 0; named && i < named->count(); ++i)
            keys << static_cast<pf::String*>(named->objectAtIndex(i))->value();
        return keys;
    };
    ASSERT_EQ(namedInThePoint(), (QStringList{dov->soupKey(), mara->soupKey()}));
    pane.setSelectedSubpane(QStringLiteral("character"));
    auto* characters = dynamic_cast<VXStoryElementPaneViewController*>(pane.selectedSubpaneController());
    ASSERT_TRUE(characters);
    ASSERT_EQ(rowTitles(*characters), (QStringList{"Dov", "Mara"}));

    // The context menu's delete: out of the list, still named, still in the soup.
    std::unique_ptr<pf::ui::Menu> menu = characters->menuForRowTableView(0, *characters->table());
    ASSERT_TRUE(menu);
    // A borrowed pointer into the menu, valid as long as the menu above is alive. It stays null
    // when no item has the title, and the assertion stops the test before it is used.
    pf::ui::MenuItem* remove = nullptr;
    for (const auto& item : menu->items())
        if (item->title == QStringLiteral("Delete Character"))
            remove = item.get();
    ASSERT_TRUE(remove);
    remove->action(*remove);
    endOfEvent();
    EXPECT_EQ(rowTitles(*characters), (QStringList{"Mara"}));
    EXPECT_EQ(namedInThePoint(), (QStringList{dov->soupKey(), mara->soupKey()}));
    EXPECT_TRUE(fixture->model()->textModel()->soup()->modelObjectForKey(dov->soupKey()));

    // The delete key: out of the list, the story point and the soup.
    characters->table()->setSelectionNotify({0}, true);
    ASSERT_TRUE(characters->table()->doCommand(VXCommand::DeleteBackward));
    endOfEvent();
    EXPECT_EQ(characters->browserBlockingCaption(), QStringLiteral("No Characters in Story"));
    // Only Mara's key was taken out of the point. Dov's stays, although he left the list before.
    EXPECT_EQ(namedInThePoint(), (QStringList{dov->soupKey()}));
    // The local reference still holds the deleted character, so her key can be read to show that
    // the soup no longer finds her.
    EXPECT_FALSE(fixture->model()->textModel()->soup()->modelObjectForKey(mara->soupKey()));

    // Nothing selected: nothing to delete.
    EXPECT_TRUE(characters->table()->selection().empty());
    // The deletion above left the selection empty, so this call must return without touching the
    // point that still names Dov.
    characters->deleteSelectedElements();
    EXPECT_EQ(namedInThePoint(), (QStringList{dov->soupKey()}));

    // The mode button turns the story's inline display of story points over.
    const bool inlineBefore = storyOf(*fixture)->expandStoryPointsInline();
    const QString imageBefore = characters->storyPointModeButton()->imageName();
    characters->bottomBarButtonAction(*characters->storyPointModeButton());
    uitest::settle();
    EXPECT_NE(storyOf(*fixture)->expandStoryPointsInline(), inlineBefore);
    EXPECT_NE(characters->storyPointModeButton()->imageName(), imageBefore);
}

TEST_F(StoryPane, SortedByCharacterThePointsStandUnderHeadingsThatCannotBeSelected)
{
    std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
    ASSERT_TRUE(fixture);
    VXStoryPaneViewController& pane = *fixture->window().storyPane();
    // The character has to exist first, because the second point names her by soup key.
    pf::Ref<VXStoryCharacter> mara = addCharacter(*fixture, QStringLiteral("Mara"));
    insertStoryPoint(*fixture, QStringLiteral("Alone"), 1);
    insertStoryPoint(*fixture, QStringLiteral("With Mara"), 1, pf::Array::withVector({pf::Ref<pf::Object>(pf::str(mara->soupKey()))}));
    VXStorySubpaneViewController& points = *pane.selectedSubpaneController();
    // Item 6 is the first order beyond the five shared ones: the title slot at 0, the shared
    // orders at 1 to 5, then "Sort by character".
    pf::ui::MenuItem* byCharacter = pane.subpaneSortingPopup()->popupMenu()->items().at(6).get();
    ASSERT_EQ(byCharacter->title, QStringLiteral("Sort by character"));
    byCharacter->action(*byCharacter);
    uitest::settle();
    // Headings and points are rows of one table: "Mara" at 0, her point at 1, "No Character" at 2
    // and the point without characters at 3. Code that turns a row number into a story point has
    // to reckon with the headings between them.
    EXPECT_EQ(rowTitles(points), (QStringList{"Mara", "With Mara", "No Character", "Alone"}));
    VXNewTableView& table = *points.table();
    EXPECT_EQ(table.dataSource()->indentLevelForRowTableView(0, table), 0u);
    EXPECT_EQ(table.dataSource()->indentLevelForRowTableView(1, table), 1u);
    // Headings drop out of a selection; they have no context menu.
    table.setSelectionNotify({0, 1, 2, 3}, true);
    // All four rows were asked for. Rows 0 and 2 are headings and drop out, which leaves 1 and 3.
    EXPECT_EQ(table.selection(), (VXIndexSet{1, 3}));
    EXPECT_FALSE(table.dataSource()->menuForRowTableView(0, table));
    EXPECT_TRUE(table.dataSource()->menuForRowTableView(1, table));
}

} // namespace storypanetest

namespace storypanetest {

// The element open in its row: the arrow key opens it with the name field
// ready, its committed fields reach the element one undo step each, an
// undo shows in the open form, and the other arrow closes it.
TEST_F(StoryPane, ACharacterOpensInItsRowAndItsFieldsWriteTheElement)
{
    std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
    ASSERT_TRUE(fixture);
    VXStoryPaneViewController& pane = *fixture->window().storyPane();
    pane.setSelectedSubpane(QStringLiteral("character"));
    auto* characters = dynamic_cast<VXStoryElementPaneViewController*>(pane.selectedSubpaneController());
    ASSERT_TRUE(characters);
    pf::Ref<VXStoryCharacter> mara = addCharacter(*fixture, QStringLiteral("Mara"));
    VXNewTableView* table = characters->table();
    table->setSelectionNotify({0}, true);
    // The command acts on the selected row, so the selection above has to come first.
    ASSERT_TRUE(table->doCommand(VXCommand::MoveRight));
    VXStoryElementEditCellController* form = characters->storyElementEditController();
    ASSERT_TRUE(form);
    // The pane asks for more room while a form is open in its row, and the row takes the form's
    // height in place of the plain one.
    EXPECT_EQ(characters->minWidthForView(), VXStorySubpaneViewController::kMinWidthWhileEditing);
    EXPECT_DOUBLE_EQ(table->rowHeights().at(0), VXStoryElementEditCellController::rowHeight());
    ASSERT_TRUE(form->nameField());
    EXPECT_EQ(form->nameField()->stringValue(), QStringLiteral("Mara"));

    form->nameField()->setStringValue(QStringLiteral("Mara Lind"));
    // Setting the field from code commits nothing by itself. The flush writes it to the character,
    // and the beat after it keeps the name apart from the comment as two undo steps.
    form->flushEditing();
    endOfEvent();
    form->commentField()->setStringValue(QStringLiteral("the ferrywoman"));
    form->flushEditing();
    endOfEvent();
    EXPECT_EQ(mara->name(), QStringLiteral("Mara Lind"));
    EXPECT_EQ(mara->comment()->content(), QStringLiteral("the ferrywoman"));

    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    uitest::settle();
    // Qt treats a null and an empty string as equal, so this holds for either form of "no
    // comment".
    EXPECT_EQ(mara->comment()->content(), QString());
    EXPECT_EQ(mara->name(), QStringLiteral("Mara Lind")) << "one step: the comment only";
    // The form is asked for again after the undo and not taken from the earlier pointer, so the
    // test holds whether the undo refreshes the form or replaces it.
    ASSERT_TRUE(characters->storyElementEditController());
    EXPECT_EQ(characters->storyElementEditController()->commentField()->stringValue(), QString()) << "the form follows";

    ASSERT_TRUE(table->doCommand(VXCommand::MoveLeft));
    EXPECT_FALSE(characters->storyElementEditController());
    EXPECT_DOUBLE_EQ(table->rowHeights().at(0), VXStoryElementView::rowHeightForType(VXStoryElementView::Element));
}

// A picture of that many pixels, as the bytes of a PNG file.
pf::Ref<VXImageData> storyTestPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    // The buffer writes straight into the byte array, which is declared first and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name from which Qt could guess it.
    image.save(&buffer, "PNG");
    return VXImageData::initWithDataExtensionOriginalFileName(bytes, QStringLiteral("png"), QStringLiteral("face.png"));
}

// A picture given to the open form's well, as a drop or the open panel
// gives it: large ones shrink to the limit while the user default is on,
// the row grows to show it, hiding and deleting are steps of their own.
TEST_F(StoryPane, APictureGivenToTheFormIsKeptShrunkAsTheDefaultSaysAndGrowsTheRow)
{
    std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
    ASSERT_TRUE(fixture);
    VXStoryPaneViewController& pane = *fixture->window().storyPane();
    pane.setSelectedSubpane(QStringLiteral("character"));
    auto* characters = dynamic_cast<VXStoryElementPaneViewController*>(pane.selectedSubpaneController());
    ASSERT_TRUE(characters);
    pf::Ref<VXStoryCharacter> mara = addCharacter(*fixture, QStringLiteral("Mara"));
    VXNewTableView* table = characters->table();
    table->setSelectionNotify({0}, true);
    ASSERT_TRUE(table->doCommand(VXCommand::MoveRight));
    // The height of a form without a picture, against which the growth is measured and to which
    // the row must return when the picture is hidden or deleted.
    const double plain = VXStoryElementEditCellController::rowHeight();
    // The limit is a user default and outlasts this document, so its value is kept here and put
    // back after the loop.
    const bool limited = VXStoryPaneViewController::limitStoryElementsImageSizes();

    struct PictureCase {
        bool limit;
        int width, height;
        pf::Size stored;
    };
    // With the limit on, the longer side comes down to 720 and the other follows: 720 / 3000 is
    // 0.24, and 2000 times 0.24 is 480. A picture of 600 by 400 is under the limit and is not
    // enlarged. With the limit off the large one keeps its size.
    const PictureCase cases[] = {
        {true, 3000, 2000, {720, 480}},
        {true, 600, 400, {600, 400}},
        {false, 3000, 2000, {3000, 2000}},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.limit ? " limited" : ""));
        VXStoryPaneViewController::setLimitStoryElementsImageSizes(c.limit);
        // The well is fetched anew for each picture, since the form may have been laid out again
        // after the last one.
        VXImageView* well = characters->storyElementEditController()->imageView();
        ASSERT_TRUE(well);
        well->setImageDataNotify(storyTestPicture(c.width, c.height), true);
        endOfEvent();
        ASSERT_TRUE(mara->image());
        EXPECT_EQ(mara->image()->image()->pixelSize(), c.stored);
        EXPECT_TRUE(mara->showImage());
        // The row shows the picture at its proportions: two thirds as tall
        // as it is wide, well above the empty well's height.
        const double grown = table->rowHeights().at(0);
        EXPECT_GT(grown, plain + 80);
        // The row grows by just as much as the well does. If the row gains 100 over the plain
        // height, the well has to be 100 taller than when it is empty.
        EXPECT_EQ(characters->storyElementEditController()->imageView()->frame().size.height,
                  grown - plain + VXStoryElementEditCellController::kEmptyPictureHeight);
    }
    VXStoryPaneViewController::setLimitStoryElementsImageSizes(limited);
    // Measured after the last case, with the 3000 by 2000 picture in place, so the undo further
    // down has to bring back this height.
    const double grown = table->rowHeights().at(0);

    // Hidden by the well's switch: the plain row; shown again: as before.
    characters->storyElementEditController()->imageView()->toggleShowImageAction();
    endOfEvent();
    EXPECT_FALSE(mara->showImage());
    EXPECT_DOUBLE_EQ(table->rowHeights().at(0), plain);
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    uitest::settle();
    EXPECT_TRUE(mara->showImage());
    EXPECT_DOUBLE_EQ(table->rowHeights().at(0), grown);
    // The well is asked as well as the character, since it keeps its own hidden state, which the
    // undo has to reach.
    EXPECT_FALSE(characters->storyElementEditController()->imageView()->hideImage()) << "the well follows the undo";

    // Deleted: no picture and the plain row; one undo brings it back.
    characters->storyElementEditController()->imageView()->deleteButtonAction();
    endOfEvent();
    EXPECT_FALSE(mara->image());
    EXPECT_DOUBLE_EQ(table->rowHeights().at(0), plain);
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    uitest::settle();
    ASSERT_TRUE(mara->image());
    // The last case stored its picture unshrunk, so the undo must bring back the full size and not
    // shrink it anew.
    EXPECT_EQ(mara->image()->image()->pixelSize(), (pf::Size{3000, 2000}));
    EXPECT_TRUE(characters->storyElementEditController()->imageView()->imageData());
}

// The details button shows a line of details under every story point row
// and keeps the choice in the story.
TEST_F(StoryPane, TheDetailsButtonShowsALineUnderEveryStoryPoint)
{
    std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
    ASSERT_TRUE(fixture);
    VXStoryPaneViewController& pane = *fixture->window().storyPane();
    pane.setSelectedSubpane(QStringLiteral("points"));
    insertStoryPoint(*fixture, QStringLiteral("Harbour"), 3);
    auto* points = dynamic_cast<VXStoryPointsPaneViewController*>(pane.selectedSubpaneController());
    ASSERT_TRUE(points && points->detailsVisibilityButton());
    // The list is reloaded before the plain height is taken, so that row 0 exists and its height
    // is the one without details.
    points->reloadStoryPoints();
    uitest::settle();
    ASSERT_EQ(points->table()->rowCount(), 1u);
    const double plain = points->table()->rowHeights().at(0);
    points->bottomBarButtonAction(*points->detailsVisibilityButton());
    uitest::settle();
    EXPECT_TRUE(storyOf(*fixture)->showStoryPointDetails());
    // The row grows by exactly the height of the details line. Pressing the same button again must
    // take it back to the plain height.
    EXPECT_DOUBLE_EQ(points->table()->rowHeights().at(0), plain + VXStoryPointDetailsView::rowHeight());
    // This asks the table for the cell it is showing, and not the data source for a new one, so
    // the details view is looked for in the row as it stands on screen.
    auto* row = dynamic_cast<VXStoryElementView*>(points->table()->cellForRowIndex(0)->contentView());
    ASSERT_TRUE(row);
    EXPECT_TRUE(dynamic_cast<VXStoryPointDetailsView*>(row->bottomView()));
    points->bottomBarButtonAction(*points->detailsVisibilityButton());
    uitest::settle();
    EXPECT_FALSE(storyOf(*fixture)->showStoryPointDetails());
    EXPECT_DOUBLE_EQ(points->table()->rowHeights().at(0), plain);
}

// Types a readable time, then an unreadable one, then undoes once. That single undo must lead back
// to the time before both.
TEST_F(StoryPane, ATimeTypedInTheFormIsOneUndoStepAndADateThatDoesNotReadChangesNothing)
{
    std::unique_ptr<PaneWindowFixture> fixture = openDocument(doctest::samplePath());
    ASSERT_TRUE(fixture);
    auto* points = dynamic_cast<VXStoryPointsPaneViewController*>(fixture->window().storyPane()->selectedSubpaneController());
    ASSERT_TRUE(points);
    insertStoryPoint(*fixture, QStringLiteral("The ferry leaves"), 2);
    points->reloadStoryPoints();
    uitest::settle();
    points->expandStoryPointAtRow(0);
    uitest::settle();
    VXStoryPointEditCellController* form = points->storyPointEditController();
    ASSERT_TRUE(form && form->timeField());
    // The time is read through the map at each call, so it is that of the story point now in the
    // document and not of one held from before an edit.
    const auto timeOfPoint = [&] { return fixture->model()->storyPointsMap()->records().front().storyPoint->time(); };
    const double made = timeOfPoint();
    // The expected text comes from the same formatting function, since the time a new point starts
    // with is not fixed by the test.
    EXPECT_EQ(form->timeField()->stringValue(), VXStoryPointTimeFieldString(made));

    // Read as local time, counted from the first of January 2001 (UTC).
    const QDateTime typed(QDate(2027, 1, 3), QTime(14, 30));
    const double expected = double(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).msecsTo(typed)) / 1000.0;
    form->timeField()->setStringValue(QStringLiteral("2027-01-03 14:30"));
    // The action is called by hand, as setting the text from code does not commit it.
    form->timeField()->action();
    endOfEvent();
    EXPECT_DOUBLE_EQ(timeOfPoint(), expected);
    EXPECT_EQ(fixture->model()->storyPointsMap()->records().front().storyPoint->name(), QStringLiteral("The ferry leaves"));

    // The edit may have replaced the form, so it is fetched again before the next text goes in.
    form = points->storyPointEditController();
    ASSERT_TRUE(form);
    form->timeField()->setStringValue(QStringLiteral("the third of never"));
    form->timeField()->action();
    endOfEvent();
    EXPECT_DOUBLE_EQ(timeOfPoint(), expected);
    // Text that cannot be read is not left standing: the field goes back to the last good time.
    EXPECT_EQ(points->storyPointEditController()->timeField()->stringValue(), QStringLiteral("2027-01-03 14:30"));

    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    endOfEvent();
    // One undo is enough to return to the first time, so the unreadable text left no step of its
    // own on top of the good one.
    EXPECT_DOUBLE_EQ(timeOfPoint(), made);
}

} // namespace storypanetest
