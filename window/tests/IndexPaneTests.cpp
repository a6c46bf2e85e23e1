// The index record browser over a small index of nested records, and the
// index pane in a document's window: the chooser, the rows, the filter,
// selection and expansion across rebuilds and undo, a record added from the
// bottom bar and a mark put at the caret.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/index/VXIndexPaneViewController.h"
#include "window/index/VXIndexRecordBrowserController.h"
#include "window/index/VXIndexRecordView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/trees/VXHierarchicalTreeNode.h"
#include "foundation/undo/VXIdleBeatManager.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXMetadataComment.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/indexes/VXIndexRecordValues.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/ui/Pasteboard.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "window/aspect/VXDocumentAspect.h"

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// Names are stored with a closing control character, which is cut off so that tests can compare
// plain words. A container without a name, or one that is neither record nor index, gives an empty
// string, and cutting one character from that does nothing.
QString indexTestName(const VXIndexRecordContainer* container)
{
    pf::Ref<pf::AttributedString> name;
    if (auto* record = dynamic_cast<const VXIndexRecord*>(container))
        name = record->name();
    else if (auto* index = dynamic_cast<const VXIndex*>(container))
        name = index->name();
    QString text = name ? name->string() : QString();
    text.chop(1);
    return text;
}

// A given name gets the closing character 0x0003 that stored names end with. An empty name skips
// the call to set it, so the record stays as created. The record is named before it joins its
// parent.
pf::Ref<VXIndexRecord> indexTestRecord(VXSoup* soup, VXIndexRecordContainer* parent, const QString& name)
{
    auto record = VXIndexRecord::indexRecordWithSoup(soup);
    if (!name.isEmpty())
        record->setName(pf::AttributedString::create(name + QChar(0x0003)).get());
    parent->addRecord(record.get());
    return record;
}

// "indent name" per row.
std::vector<QString> indexTestRows(const pf::Array* rows)
{
    std::vector<QString> out;
    // A null array gives an empty list, so a browser without rows can be compared like any other.
    for (size_t i = 0; rows && i < rows->count(); ++i) {
        auto* item = static_cast<VXHierarchicalFlatListItem*>(rows->objectAtIndex(i));
        // The indent level is part of the text, so one comparison of string lists checks nesting
        // and order together. "2 seed" is a record two levels below a top record.
        out.push_back(QString::number(item->indentLevel()) + QLatin1Char(' ')
                      + indexTestName(VXIndexRecordBrowserController::recordOfItem(item)));
    }
    return out;
}

// Records, in stored order, deliberately unsorted:
//   zebra > (stripes, Ant), "" (empty), apple > (core > seed)
// "seed" has the comment "kernel".
struct IndexTestModel {
    // The records are made parent first, since each call adds the new record to a container that
    // must already exist. The order of the calls is the stored order, which differs from the
    // sorted one on purpose.
    explicit IndexTestModel(VXSoup* soup)
    {
        index = VXIndex::indexWithSoupNameIndexDisplayAttributes(
            soup, pf::AttributedString::create(QStringLiteral("Names") + QChar(0x0003)).get(), nullptr);
        zebra = indexTestRecord(soup, index.get(), QStringLiteral("zebra"));
        stripes = indexTestRecord(soup, zebra.get(), QStringLiteral("stripes"));
        ant = indexTestRecord(soup, zebra.get(), QStringLiteral("Ant"));
        unnamed = indexTestRecord(soup, index.get(), QString());
        apple = indexTestRecord(soup, index.get(), QStringLiteral("apple"));
        core = indexTestRecord(soup, apple.get(), QStringLiteral("core"));
        seed = indexTestRecord(soup, core.get(), QStringLiteral("seed"));
        // The word "kernel" occurs in no record name. A filter on it can therefore match only
        // through this comment, two levels down.
        seed->setComment(VXMetadataComment::initWithContent(QStringLiteral("the kernel")).get());
    }
    pf::Ref<VXIndex> index;
    pf::Ref<VXIndexRecord> zebra, stripes, ant, unnamed, apple, core, seed;
};

class IndexBrowserOwnerProbe : public VXIndexRecordBrowserControllerOwner {
public:
    // Reading a missing key with square brackets adds it with the value 0. A check that nothing
    // was called has to use empty() on a freshly cleared map, before any single count is read.
    std::map<QString, int> calls;
    VXPlatformUndoManager* undo = nullptr;
    void refreshDocumentIndexDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override { ++calls["refreshIndex"]; }
    void refreshRecordDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override { ++calls["refreshRecords"]; }
    void reloadDocumentIndexDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override { ++calls["reloadIndex"]; }
    void reloadRecordDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override { ++calls["reloadRecords"]; }
    void reloadFilterDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override { ++calls["reloadFilter"]; }
    void reloadExpandedItemForIndexRecordBrowserController(VXIndexRecordBrowserController*) override { ++calls["reloadExpanded"]; }
    void reloadTagRepertoireDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override { ++calls["reloadTags"]; }
    VXPlatformUndoManager* undoManager() override { return undo; }
};

class IndexBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The members, the model among them, are built before this runs. The soup gets its undo
        // manager only now, so creating the sample records is not recorded through it.
        soup_->setUndoManager(undo_.get());
        probe_.undo = undo_->undoManager();
        browser_ = VXIndexRecordBrowserController::initWithOwner(&probe_);
        // The list of indexes has to be set before the current one is chosen, because the browser
        // refuses a current index that is not in its list and then shows no rows.
        browser_->setDocumentIndexes(pf::Array::withObjects({pf::Ref<pf::Object>(model_.index)}).get());
        browser_->setCurrentDocumentIndex(model_.index.get());
        // Groups opened during the setup are closed here, so that the first change of a test
        // starts a group of its own.
        undo_->closeAllOpenGroups();
    }
    // The browser is cut off from the probe before the members go away. If something else still
    // holds the browser, it can no longer call an owner that is gone.
    void TearDown() override { browser_->setOwner(nullptr); }
    std::vector<QString> rows() const { return indexTestRows(browser_->recordItems()); }
    // Tests name records while the browser selects row items, so each record is looked up among
    // the current rows. The records must be visible when this is called.
    void select(std::initializer_list<const VXIndexRecord*> records)
    {
        auto items = pf::MutableArray::create();
        for (const VXIndexRecord* record : records)
            items->addObject(pf::Ref<pf::Object>(browser_->recordItemForRecord(record)));
        browser_->setSelectedRecordItems(items.get());
    }
    // The names come in the order of the selection itself, which need not be the order of the
    // rows. No selection at all gives an empty list.
    std::vector<QString> selectedNames() const
    {
        std::vector<QString> names;
        for (size_t i = 0; browser_->selectedRecordItems() && i < browser_->selectedRecordItems()->count(); ++i)
            names.push_back(indexTestName(VXIndexRecordBrowserController::recordOfItem(browser_->selectedRecordItems()->objectAtIndex(i))));
        return names;
    }

    pf::Ref<VXUndoManager> undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    pf::Ref<VXSoup> soup_ = VXSoup::create();
    // The model is built from the soup in its initializer, so the soup has to be declared above
    // it. The browser is declared last and is therefore released before the probe, the model and
    // the soup.
    IndexTestModel model_{soup_.get()};
    IndexBrowserOwnerProbe probe_;
    pf::Ref<VXIndexRecordBrowserController> browser_;
};

TEST_F(IndexBrowser, RowsAreTheRecordTreeNestedAndSortedByNameWithEmptyNamesLast)
{
    // The stored order at the top is zebra, the unnamed record, apple. Sorting is done among
    // siblings, so Ant and stripes change nothing outside zebra, and the last row "0 " is the
    // record with the empty name.
    EXPECT_EQ(rows(), (std::vector<QString>{"0 apple", "1 core", "2 seed", "0 zebra", "1 Ant", "1 stripes", "0 "}));
    EXPECT_FALSE(browser_->isFiltered());
    // No index, or one that is not the document's: no rows.
    browser_->setCurrentDocumentIndex(VXIndex::indexWithSoupNameIndexDisplayAttributes(soup_.get(), nullptr, nullptr).get());
    // The index belongs to the same soup but not to the list handed over in the setup. It is that
    // list which counts, and the current index becomes null instead of staying at the earlier one.
    EXPECT_EQ(browser_->currentDocumentIndex(), nullptr);
    EXPECT_TRUE(rows().empty());
}

TEST_F(IndexBrowser, TheTextFilterKeepsMatchesWithTheirAncestorsAndDropsTheRest)
{
    struct Case {
        QString filter;
        std::vector<QString> rows;
    };
    // "KERNEL" finds "the kernel", so case is ignored. "an" matches only Ant: zebra stays as its
    // parent, while the sibling stripes goes. The empty filter at the end brings all seven rows
    // back.
    const Case cases[] = {
        // Only the comment of the deepest record holds it.
        {"KERNEL", {"0 apple", "1 core", "2 seed"}},
        {"an", {"0 zebra", "1 Ant"}},
        {"nothing like it", {}},
        {"", {"0 apple", "1 core", "2 seed", "0 zebra", "1 Ant", "1 stripes", "0 "}},
    };
    // One browser runs through all the cases, so each filter must replace the one before. The
    // empty result of the third case must not keep the fourth from showing everything again.
    for (const Case& c : cases) {
        browser_->setTextFilter(c.filter);
        EXPECT_EQ(rows(), c.rows) << c.filter.toStdString();
        EXPECT_EQ(browser_->isFiltered(), !c.filter.isEmpty());
    }
}

TEST_F(IndexBrowser, SelectionAndExpansionFollowTheirRecordsAcrossARebuild)
{
    select({model_.stripes.get(), model_.core.get()});
    browser_->setExpandedRecordItem(pf::Ref<VXHierarchicalFlatListItem>(browser_->recordItemForRecord(model_.ant.get())));
    // Selecting and expanding may already have called the owner. The counts are cleared so that
    // they cover the renaming alone.
    probe_.calls.clear();
    // Renaming moves rows (a rebuild); "stripes" now sorts before "zebra".
    model_.stripes->setName(pf::AttributedString::create(QStringLiteral("aardvark") + QChar(0x0003)).get());
    // "aardvark" comes before "Ant" only when case is ignored; by character code the capital A
    // would come first.
    EXPECT_EQ(rows(), (std::vector<QString>{"0 apple", "1 core", "2 seed", "0 zebra", "1 aardvark", "1 Ant", "0 "}));
    EXPECT_EQ(selectedNames(), (std::vector<QString>{"aardvark", "core"}));
    // The rows are given in ascending order, core at 1 and aardvark at 4, although stripes was
    // selected first. The names above keep the order of selection.
    EXPECT_EQ(browser_->selectedRecordIndexesSet(), (std::vector<uint64_t>{1, 4}));
    ASSERT_TRUE(browser_->expandedRecordItem());
    // The rebuild may make new row items, so the test compares the record behind the expanded item
    // and not the item.
    EXPECT_TRUE(pf::isEqual(VXIndexRecordBrowserController::recordOfItem(browser_->expandedRecordItem()), model_.ant.get()));
    // One call per kind of redisplay for the whole change.
    EXPECT_EQ(probe_.calls["reloadRecords"], 1);
    EXPECT_EQ(probe_.calls["reloadTags"], 1);

    // A filter that hides a selected record drops it from the selection,
    // and the expanded row goes with its record.
    browser_->setTextFilter(QStringLiteral("core"));
    EXPECT_EQ(selectedNames(), (std::vector<QString>{"core"}));
    EXPECT_EQ(browser_->expandedRecordItem(), nullptr);

    // A comment only refreshes; a hidden record's change does nothing.
    probe_.calls.clear();
    // The filter is still "core" here and the record matches by its name, so the new comment
    // changes neither which rows show nor their order. A refresh is enough.
    model_.core->setComment(VXMetadataComment::initWithContent(QStringLiteral("inside")).get());
    EXPECT_EQ(probe_.calls["refreshRecords"], 1);
    EXPECT_EQ(probe_.calls["reloadRecords"], 0);
    // The zero count read just above has left an entry in the map. Without this clearing the
    // empty() check that follows would fail even if nothing was called.
    probe_.calls.clear();
    model_.zebra->setName(pf::AttributedString::create(QStringLiteral("core zebra") + QChar(0x0003)).get());
    EXPECT_TRUE(probe_.calls.empty());
    // The new name "core zebra" would match the filter, yet the record stays hidden. A change to a
    // record that is not shown does not run the filter again.
    EXPECT_EQ(rows(), (std::vector<QString>{"0 apple", "1 core"}));
}

TEST_F(IndexBrowser, UndoBringsBackWhatWasShownBeforeTheGroupsFirstChange)
{
    select({model_.zebra.get()});
    browser_->setTextFilter(QStringLiteral("a"));
    // With the filter "a" the rows are apple, zebra and Ant. Both changes made below, to banana
    // and avocado, would also match, so comparing with this list later really shows that they were
    // undone.
    const std::vector<QString> shown = rows();
    // One group of two changes, each snapshotted first as the document does.
    VXPlatformUndoManager* undo = undo_->willChange();
    browser_->takeSnapshot(undo);
    indexTestRecord(soup_.get(), model_.index.get(), QStringLiteral("banana"));
    // Filter and selection are changed between the two snapshots, so the second one sees a
    // different state. Undo has to return to the first, and a later snapshot in the same group
    // must not replace it.
    browser_->setTextFilter(QString());
    select({model_.seed.get()});
    browser_->takeSnapshot(undo);
    model_.apple->setName(pf::AttributedString::create(QStringLiteral("avocado") + QChar(0x0003)).get());
    // Closing the group makes both changes one step, so the single undo below takes back the added
    // record and the renaming together.
    undo_->closeAllOpenGroups();

    probe_.calls.clear();
    undo_->undo();
    EXPECT_EQ(browser_->textFilter(), QStringLiteral("a"));
    EXPECT_EQ(rows(), shown);
    EXPECT_EQ(selectedNames(), (std::vector<QString>{"zebra"}));
    EXPECT_GE(probe_.calls["reloadRecords"], 1);

    // Redo shows what was shown before the undo.
    undo_->redo();
    // The state just before the undo had no filter and seed selected, which is what redo has to
    // show; neither snapshot alone gives both this and the state checked above.
    EXPECT_EQ(browser_->textFilter(), QString());
    EXPECT_EQ(selectedNames(), (std::vector<QString>{"seed"}));
    const std::vector<QString> redone = rows();
    EXPECT_NE(std::find(redone.begin(), redone.end(), QStringLiteral("0 banana")), redone.end());
}

// The numbers fit a view 200 wide. The title runs from 24 to 180 and leaves 2 before the pop-up at
// 182. Mirrored, it starts at 200 - 180 = 20, and an icon 16 wide moves from 0 to 184.
TEST(IndexRecordViewTest, LayoutMirrorsAndTheIconCanSitBelowTheTop)
{
    VXIndexRecordView view;
    view.setFrame(pf::makeRect(0, 0, 200, 32));
    const VXIndexRecordViewLayout ltr = view.layout(false);
    const VXIndexRecordViewLayout rtl = view.layout(true);
    EXPECT_EQ(ltr.icon.origin.x, 0);
    EXPECT_EQ(ltr.popup.origin.x, 182);
    EXPECT_EQ(ltr.title.origin.x, 24);
    EXPECT_EQ(ltr.title.size.width, 156);
    EXPECT_EQ(rtl.icon.origin.x, 184);
    EXPECT_EQ(rtl.popup.origin.x, 2);
    EXPECT_EQ(rtl.title.origin.x, 20);
    view.setFrame(pf::makeRect(0, 0, 200, 398));
    view.iconVerticalOffset = 23;
    // The vertical axis runs upwards, so an icon centre 23 below the top of a view 398 high lies
    // at 375.
    EXPECT_EQ(pf::midY(view.layout(false).icon), 398 - 23);
    EXPECT_EQ(view.editField(), nullptr);
    view.editable = true;
    VXHooterView* field = view.editField();
    EXPECT_NE(field, nullptr);
    // The field is made when it is first asked for on an editable view. Asking again must return
    // the same one, or text being edited would be lost with the old field.
    EXPECT_EQ(view.editField(), field);
}

class IndexPane : public DocumentTest {
protected:
    void SetUp() override { uitest::application(); }
    // The sample document with an index of nested records, its index tab open.
    std::unique_ptr<PaneWindowFixture> openWithIndex()
    {
        // A document that fails to open gives null, and each test stops at its own assertion
        // instead of running on without a window.
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        if (!document)
            return nullptr;
        auto fixture = std::make_unique<PaneWindowFixture>(document);
        VXEditableTextModel* text = fixture->model()->textModel();
        // The records are created in the document's own soup, and the finished index is then added
        // to the text model. Both indexes are in the document before the pane is opened.
        model_ = std::make_unique<IndexTestModel>(text->soup());
        text->addDocumentIndex(model_->index);
        second_ = VXIndex::indexWithSoupNameIndexDisplayAttributes(
            text->soup(), pf::AttributedString::create(QStringLiteral("Places") + QChar(0x0003)).get(), nullptr);
        text->addDocumentIndex(second_);
        fixture->window().toggleSidePaneItem(QStringLiteral("index"));
        endOfEvent();
        return fixture;
    }
    // The running application reaches its idle beat by itself at the end of an event; here it is
    // given by hand, and the interface is then allowed to settle. Tests call this after a change,
    // both to bring the pane up to date and to keep the next change out of the same undo step.
    static void endOfEvent()
    {
        VXIdleBeatManager::sharedManager()->idleBeat();
        uitest::settle();
    }
    std::unique_ptr<IndexTestModel> model_;
    pf::Ref<VXIndex> second_;
};

TEST_F(IndexPane, TheChooserListsTheIndexesAndTheTableTheChosenIndexsRows)
{
    std::unique_ptr<PaneWindowFixture> fixture = openWithIndex();
    ASSERT_TRUE(fixture);
    VXIndexPaneViewController& pane = *fixture->window().indexPane();
    pf::ui::PopUpButton* chooser = pane.documentIndexesPopup();
    ASSERT_EQ(chooser->numberOfItems(), 2);
    EXPECT_EQ(chooser->itemAtIndex(0)->title, QStringLiteral("Names"));
    EXPECT_EQ(chooser->itemAtIndex(1)->title, QStringLiteral("Places"));
    EXPECT_EQ(chooser->indexOfSelectedItem(), 0);
    EXPECT_EQ(pane.recordsTable()->rowCount(), 7u);
    // Row 2 is seed, under core and apple, so the table's indent has to agree with the browser's
    // level 2.
    EXPECT_EQ(pane.recordsTable()->dataSource()->indentLevelForRowTableView(2, *pane.recordsTable()), 2u);

    // Typing in the filter field narrows the rows.
    pane.recordFilterField()->setStringValue(QStringLiteral("kernel"));
    pane.recordFilterField()->textDidChange();
    // Three rows remain for one match, since apple and core stay as the ancestors of seed.
    EXPECT_EQ(pane.recordsTable()->rowCount(), 3u);
    pane.recordFilterField()->setStringValue(QStringLiteral("zzz"));
    pane.recordFilterField()->textDidChange();
    EXPECT_EQ(pane.browserBlockingCaption(), QStringLiteral("No Filter Results"));

    // The other index, empty.
    chooser->selectItemAtIndex(1);
    // The item is selected first and the action called afterwards, in the order a user's choice
    // would bring them.
    chooser->action(*chooser);
    EXPECT_EQ(pane.selectedDocumentIndex(), second_.get());
    EXPECT_EQ(pane.browserBlockingCaption(), QStringLiteral("No Records in Index"));
    // The filter "zzz" from before is gone after the switch. The caption above depends on this as
    // well: it speaks of an index without records, not of a filter without results.
    EXPECT_TRUE(pane.recordBrowserController()->textFilter().isEmpty());

    // The menu offers only what works here.
    std::unique_ptr<pf::ui::Menu> menu = pane.documentIndexOptionsMenu();
    // A title that is not in the menu reads as false from this map, so the expectations below fail
    // for a missing item as well as for a disabled one.
    std::map<QString, bool> enabled;
    for (const auto& item : menu->items())
        if (!item->isSeparator && !item->title.isEmpty())
            enabled[item->title] = item->enabled;
    EXPECT_TRUE(enabled[QStringLiteral("Rename \"Places\"")]);
    EXPECT_TRUE(enabled[QStringLiteral("Insert Index for \"Places\"")]);
    EXPECT_TRUE(enabled[QStringLiteral("Edit Index Attributes")]);
    EXPECT_TRUE(enabled[QStringLiteral("Import Index Records")]);
    EXPECT_TRUE(enabled[QStringLiteral("Export \"Places\" Index Records")]);
}

TEST_F(IndexPane, ARecordAddedByTheButtonIsOneUndoStepAndItsMarkGoesToTheCaret)
{
    std::unique_ptr<PaneWindowFixture> fixture = openWithIndex();
    ASSERT_TRUE(fixture);
    VXIndexPaneViewController& pane = *fixture->window().indexPane();
    VXTarsinDocumentModel* model = fixture->model();
    // A filter is cleared so that the new record shows.
    pane.recordBrowserController()->setTextFilter(QStringLiteral("apple"));
    const uint64_t before = model_->index->records()->count();
    pane.bottomBarButtonAction(*pane.newRecordButton());
    ASSERT_EQ(model_->index->records()->count(), before + 1);
    pf::Ref<pf::Array> records = model_->index->records();
    // A new record is added at the end of the stored order, so the old count is its position. The
    // row it gets in the sorted table may be a different one.
    pf::Ref<VXIndexRecord> added(dynamic_cast<VXIndexRecord*>(records->objectAtIndex(before)));
    ASSERT_TRUE(added);
    EXPECT_TRUE(pane.recordBrowserController()->textFilter().isEmpty());
    EXPECT_TRUE(pf::isEqual(pane.selectedRecord(), added.get()));
    // It opens into its editor in its row; the row's opening (0.2 s) ends.
    EXPECT_TRUE(pf::isEqual(pane.expandedRecord(), added.get()));
    // The record's editor is flushed and the event ended before the mark goes in. The two undos at
    // the end expect the record and the mark to be separate steps.
    pane.flushChanges();
    endOfEvent();
    // The wait is a little longer than the row's opening takes, so that the animation is over
    // before the text is edited.
    uitest::settle(VXNewTableView::disclosureAnimationDuration + 0.1);

    // The caret in the text, then the mark of the selected record.
    VXTextEditor* editor = fixture->pane(0).currentTextEditor();
    ASSERT_TRUE(editor);
    editor->setSelectedRange(pf::makeRange(5, 0));
    ASSERT_TRUE(pane.insertIndexMarkButton()->isEnabled());
    pane.bottomBarButtonAction(*pane.insertIndexMarkButton());
    // The mark lies at the offset where the caret was, so the character at 5 carries it. It refers
    // to its record by key, which is compared next.
    auto* mark = dynamic_cast<VXIndexMark*>(model->mainTextString()->attributeAtIndex(kInlineIndexMarkKey, 5, nullptr));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->recordID(), added->soupKey());
    endOfEvent();

    // Undo takes the mark, then the record in one step.
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    EXPECT_FALSE(model->mainTextString()->attributeAtIndex(kInlineIndexMarkKey, 5, nullptr));
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(model_->index->records()->count(), before);
    // Only apple itself matches "apple". Its subrecords core and seed do not show merely because
    // their parent matches, hence one row.
    EXPECT_EQ(pane.recordsTable()->rowCount(), 1u) << "the filter shown before the change comes back";
    EXPECT_EQ(pane.recordBrowserController()->textFilter(), QStringLiteral("apple"));
}

TEST_F(IndexPane, DeletingTheChosenIndexChoosesTheOneInItsPlaceOrTheOneBefore)
{
    std::unique_ptr<PaneWindowFixture> fixture = openWithIndex();
    ASSERT_TRUE(fixture);
    VXIndexPaneViewController& pane = *fixture->window().indexPane();
    VXEditableTextModel* text = fixture->model()->textModel();
    auto third = VXIndex::indexWithSoupNameIndexDisplayAttributes(
        text->soup(), pf::AttributedString::create(QStringLiteral("Works") + QChar(0x0003)).get(), nullptr);
    text->addDocumentIndex(third);
    endOfEvent();
    // The chosen index is asked for anew at each call, so the same helper serves after every
    // deletion. The word "none" stands for no index at all.
    const auto chosenName = [&] {
        return pane.selectedDocumentIndex() ? indexTestName(pane.selectedDocumentIndex()) : QStringLiteral("none");
    };
    const auto deleteChosen = [&] {
        EXPECT_TRUE(pane.performAction(QStringLiteral("deleteDocumentIndex:")));
        endOfEvent();
    };
    // Names, Places, Works: the middle one goes, the next takes its place.
    pane.chooseDocumentIndex(second_.get());
    deleteChosen();
    EXPECT_EQ(chosenName(), QStringLiteral("Works"));
    // Position 1 is kept: Places is gone and Works has moved up into it. The next deletion leaves
    // nothing at position 1, so the choice falls back to position 0.
    EXPECT_EQ(pane.documentIndexesPopup()->indexOfSelectedItem(), 1);
    // The last one goes: the one before it.
    deleteChosen();
    EXPECT_EQ(chosenName(), QStringLiteral("Names"));
    // The only one goes: none, and the pane says so.
    deleteChosen();
    EXPECT_EQ(chosenName(), QStringLiteral("none"));
    EXPECT_EQ(pane.browserBlockingCaption(), QStringLiteral("No Indexes"));
    // The chooser is not left empty. A single disabled item fills it, so a count of 1 does not
    // mean that an index exists.
    ASSERT_EQ(pane.documentIndexesPopup()->numberOfItems(), 1);
    EXPECT_EQ(pane.documentIndexesPopup()->itemAtIndex(0)->title, QStringLiteral("<No Index>"));
    EXPECT_FALSE(pane.documentIndexesPopup()->itemAtIndex(0)->enabled);
    EXPECT_FALSE(pane.newRecordButton()->isEnabled());
    EXPECT_FALSE(pane.validateAction(QStringLiteral("deleteDocumentIndex:")));
    // A record from the document's side still comes, in a new index.
    pf::Ref<VXIndexRecord> record = pane.createRecordWithName(QStringLiteral("Lone"));
    ASSERT_TRUE(record);
    // With no index to put the record in, creating it also makes an index and chooses it.
    EXPECT_EQ(chosenName(), QStringLiteral("untitled index"));
}

TEST_F(IndexPane, TheRowsRunInTheDocumentsBindingDirectionAlsoAfterAChange)
{
    std::unique_ptr<PaneWindowFixture> fixture = openWithIndex();
    ASSERT_TRUE(fixture);
    VXIndexPaneViewController& pane = *fixture->window().indexPane();
    EXPECT_FALSE(pane.isRTL());
    // The setup is copied, changed and then set on the model as a whole. The setup already in the
    // model is not altered in place, so the pane learns of the new direction through the model.
    auto setup = pf::dynamicCast<VXTarsinDocumentSetup>(fixture->model()->documentSetup()->copy());
    setup->setBindingDirection(VXParagraphDirection::rightToLeft());
    fixture->model()->setDocumentSetup(setup);
    endOfEvent();
    EXPECT_TRUE(pane.isRTL());
    EXPECT_TRUE(pane.recordsTable()->isRTL());
}

TEST_F(IndexPane, InsertingAMarkWithoutASelectedRecordChangesNothing)
{
    std::unique_ptr<PaneWindowFixture> fixture = openWithIndex();
    ASSERT_TRUE(fixture);
    VXIndexPaneViewController& pane = *fixture->window().indexPane();

    const QString text = fixture->model()->mainTextString()->string();
    EXPECT_FALSE(pane.insertIndexMarkButton()->isEnabled());
    // The button is disabled, so the method is called directly. It has to cope with a missing
    // selection by itself, since a caller may reach it without the button.
    pane.insertMarkForSelectedRecord();
    // A mark would need a character in the text to sit on, so comparing the whole string also
    // catches one that was put in without a record.
    EXPECT_EQ(fixture->model()->mainTextString()->string(), text);
}

} // namespace

// The record menu's commands on the nested model: duplicate beside the
// record, delete, move to the other index (a parent takes its child), and
// drags that make a record a subrecord or a top record, or are refused.
TEST_F(IndexPane, RecordCommandsAndRowDragsChangeTheTreeAsOneUndoStepEach)
{
    std::unique_ptr<PaneWindowFixture> fixture = openWithIndex();
    ASSERT_TRUE(fixture);
    VXIndexPaneViewController& pane = *fixture->window().indexPane();
    VXTarsinDocumentModel* model = fixture->model();
    const auto rows = [&] { return indexTestRows(pane.recordBrowserController()->recordItems()); };
    const std::vector<QString> start = rows();
    // The drags further down give rows as numbers counted in this list. If the order were
    // different they would test the wrong records, so the test stops here.
    ASSERT_EQ(start, (std::vector<QString>{"0 apple", "1 core", "2 seed", "0 zebra", "1 Ant", "1 stripes", "0 "}));

    model_->core->setReferences(
        pf::Array::withObjects({VXIndexRecordCrossReference::directReferenceWithRecordID(model_->zebra->soupKey())}).get());
    // Ending the event closes the step that set the reference. The undo of the duplicate below
    // then leaves the reference in place.
    endOfEvent();
    pf::Ref<VXIndexRecord> copy = pane.duplicateRecord(model_->core.get());
    ASSERT_TRUE(copy);
    endOfEvent();
    // The copy takes its subrecord along, so a second "2 seed" follows "1 core copy". The copy is
    // sorted among apple's subrecords by its new name.
    EXPECT_EQ(rows(), (std::vector<QString>{"0 apple", "1 core", "2 seed", "1 core copy", "2 seed", "0 zebra", "1 Ant",
                                            "1 stripes", "0 "}));
    EXPECT_TRUE(pf::isEqual(pane.expandedRecord(), copy.get()));
    // The copy opens in the editor with the reference of the original, shown by the name of the
    // record it points to, so references are duplicated too.
    EXPECT_EQ(pane.indexRecordEditController()->referenceTitleAtIndex(0), QStringLiteral("zebra"));
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    endOfEvent();
    EXPECT_EQ(rows(), start);

    // The parent and its child: the parent goes, the child inside it.
    pane.recordBrowserController()->setSelectedRecordItems(
        pf::Array::withObjects({pf::Ref<pf::Object>(pane.recordBrowserController()->recordItemForRecord(model_->zebra.get())),
                                pf::Ref<pf::Object>(pane.recordBrowserController()->recordItemForRecord(model_->ant.get()))})
            .get());
    // No record is named here, so the selection made just above is what moves. The deletion
    // further down names its record instead.
    pane.moveRecordsToIndex(nullptr, second_.get());
    endOfEvent();
    EXPECT_EQ(rows(), (std::vector<QString>{"0 apple", "1 core", "2 seed", "0 "}));
    // Two records were selected but only one arrives at the top of the other index. Ant stays
    // inside zebra, whose two subrecords are counted below; moving it separately would have taken
    // it out of its parent.
    ASSERT_EQ(second_->records()->count(), 1u);
    EXPECT_TRUE(second_->records()->objectAtIndex(0)->isEqual(model_->zebra.get()));
    EXPECT_EQ(model_->zebra->records()->count(), 2u);
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    endOfEvent();
    EXPECT_EQ(rows(), start);

    pane.deleteRecords(model_->core.get());
    endOfEvent();
    EXPECT_EQ(rows(), (std::vector<QString>{"0 apple", "0 zebra", "1 Ant", "1 stripes", "0 "}));
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    endOfEvent();
    EXPECT_EQ(rows(), start);

    // Drags: rows are named by position in `start`.
    VXNewTableView& table = *pane.recordsTable();
    // A pasteboard in memory keeps the test away from the one shared with other applications.
    pf::ui::MemoryPasteboard pasteboard;
    const auto drag = [&](std::initializer_list<uint64_t> dragged) {
        pane.tableViewWriteToDragPasboardForRowIndexes(table, pasteboard, VXIndexSet(dragged));
    };
    // The position is a row and a place: 1 means above the row and 2 means onto it. Validating
    // changes nothing in the tree, so several places can be tried with one drag.
    const auto valid = [&](uint64_t row, int32_t where) {
        return pane.validateDropPositionWithDragPasteboard({row, where, 1}, pasteboard) != VXNewTableViewDropPositionNone;
    };
    drag({1});   // core, under apple
    EXPECT_FALSE(valid(1, 2)) << "onto itself";
    // Row 2 is seed, which lies inside the dragged core. Accepting the drop would make core a
    // subrecord of its own subrecord.
    EXPECT_FALSE(valid(2, 2)) << "onto its own subrecord";
    EXPECT_FALSE(valid(4, 1)) << "above a subrecord";
    // Row 3 is the top record zebra. Dropped above it, core would leave apple and become a top
    // record itself.
    EXPECT_TRUE(valid(3, 1)) << "between top records";
    drag({3});   // zebra, a top record
    // Top records are sorted by name, so moving one among the others would have no visible effect
    // and is refused. Dropping it onto apple is different, since that changes its parent.
    EXPECT_FALSE(valid(0, 1)) << "a top record stays where it is";
    EXPECT_TRUE(valid(0, 2));
    ASSERT_TRUE(pane.acceptDropAtPositionPasteboard({0, 2, 1}, pasteboard));
    endOfEvent();
    // The whole branch moves one level down: zebra goes from 0 to 1, and Ant and stripes from 1 to
    // 2.
    EXPECT_EQ(rows(), (std::vector<QString>{"0 apple", "1 core", "2 seed", "1 zebra", "2 Ant", "2 stripes", "0 "}));
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    endOfEvent();
    EXPECT_EQ(rows(), start);
    drag({1, 2});   // core and its own seed, onto zebra: both its subrecords
    ASSERT_TRUE(pane.acceptDropAtPositionPasteboard({3, 2, 0}, pasteboard));
    endOfEvent();
    // Here seed does not travel inside core. Both dragged rows become direct subrecords of zebra
    // at level 1, unlike the move to another index above, where the child stayed with its parent.
    EXPECT_EQ(rows(), (std::vector<QString>{"0 apple", "0 zebra", "1 Ant", "1 core", "1 seed", "1 stripes", "0 "}));
}
