// Moving actions and sets in and out of the find-set window's lists over
// stores in a folder of the test's own: drops reorder a set, add to another
// or make a new one, refused drops change nothing, and packed set files go
// out and come back with their actions. A fresh pair of stores reading the
// folder checks what reached the files.

#include "find-ui/sets/VXFindSetListController.h"
#include "find-ui/sets/VXFindSetListView.h"
#include "find-ui/sets/VXFindSetOptionsPopup.h"
#include "find-ui/sets/VXFindSetWindow.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "find/expressions/VXRegexGroup.h"
#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSet.h"
#include "libraries/findsets/VXFindSetManager.h"
#include "libraries/findsets/VXPackedFindSet.h"
#include "platform/testing/TestSupport.h"

#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Pasteboard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both expressions are built as literal strings, so the "--" of Alpha is searched for as two
// hyphens and not read as a pattern.
pf::Ref<VXFindAction> literalAction(const QString& find, const QString& replace)
{
    VXFindAction::Fields fields;
    fields.findExpression = VXRegexGroup::groupWithLiteralString(find);
    fields.replaceExpression = VXRegexGroup::groupWithLiteralString(replace);
    return VXFindAction::initWithFields(std::move(fields));
}

// Member order matters here. The environment variable has to point at the temporary folder before
// the two stores are built, so data_ and dataHome_ stand above actions_ and sets_, and sets_
// follows actions_ because it takes a pointer to it.
class FindSetTransfersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        // Cleared so that a value left in the standard defaults can't make the outcome differ from
        // one run to the next.
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        actions_->addFindActionForIDName(literalAction("--", "-").get(), "FA-a", "Alpha");
        actions_->addFindActionForIDName(literalAction("b", "B").get(), "FA-b", "Beta");
        actions_->addFindActionForIDName(literalAction("c", "C").get(), "FA-c", "Gamma");
        actions_->addFindActionForIDName(literalAction("d", "D").get(), "FA-d", "Delta");
        sets_->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-a", "FA-b", "FA-c", "FA-d"}).get(), "FS-one", "One");
        sets_->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-b"}).get(), "FS-two", "Two");
        // No action is stored under "FA-gone", so this set has one entry but nothing behind it.
        // The export and promised-file tests use it as the set with nothing to pack.
        sets_->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-gone"}).get(), "FS-void", "Void");
        // Alerts are answered with 0 and their message text is kept, so a test can run unattended
        // and compare the warnings afterwards. alerts_ grows through a whole test and is never
        // cleared between steps.
        previousResponder_ = pf::ui::Alert::setResponder([this](const pf::ui::Alert& alert) {
            alerts_ << alert.messageText;
            return 0;
        });
        // Built last, over stores that are already filled. It is given plain pointers, so the
        // stores have to outlive it.
        lists_ = std::make_unique<VXFindSetListController>(actions_.get(), sets_.get());
    }
    void TearDown() override
    {
        // The controller goes before the stores it points to, which are destroyed later with the
        // fixture.
        lists_.reset();
        // The responder installed in SetUp captures this fixture, so it must not stay registered
        // once the fixture is gone.
        pf::ui::Alert::setResponder(previousResponder_);
    }

    // Looks in the controller's current list, so the row is good only until sets are added or
    // renamed. With two sets of one name the first row wins, and an unknown name gives -1.
    int rowOf(const QString& setName)
    {
        const auto& items = lists_->setListItems();
        for (size_t row = 0; row < items.size(); ++row)
            if (items[row].name == setName)
                return int(row);
        return -1;
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // whatever was selected before.
    void selectSet(const QString& name) { ASSERT_TRUE(lists_->selectSetRow(rowOf(name))) << name.toStdString(); }
    // Rows are looked up in the list shown at the time of the call, so the selection made
    // beforehand decides whether the drag starts in the library or in a set. EXPECT is used
    // because ASSERT can't stand in a function that returns a value.
    pf::ui::MemoryPasteboard dragOf(const QStringList& identifiers)
    {
        pf::ui::MemoryPasteboard pasteboard;
        const std::vector<int> rows = lists_->actionIdentifiersToActionListRowIndexes(identifiers);
        EXPECT_TRUE(lists_->writeActionRowsToPasteboard(rows, pasteboard));
        return pasteboard;
    }
    // What another start of the program reads from the folder.
    struct Reread {
        std::unique_ptr<VXFindActionManager> actions = std::make_unique<VXFindActionManager>();
        // Declared after actions because its initializer uses that pointer.
        std::unique_ptr<VXFindSetManager> sets = std::make_unique<VXFindSetManager>(actions.get());
        QStringList setNames()
        {
            QStringList names;
            for (const QString& identifier : sets->allFindSets())
                names << sets->findSetNameForIdentifier(identifier);
            return names;
        }
        // Takes the first set with the name, which matters after an import has made a second one.
        // "no set" keeps a missing set apart from a set that is there but lists nothing.
        QStringList actionsOf(const QString& name)
        {
            for (const QString& identifier : sets->allFindSets())
                if (sets->findSetNameForIdentifier(identifier) == name)
                    return sets->findSetWithID(identifier)->findActions();
            return {QStringLiteral("no set")};
        }
    };

    QTemporaryDir data_;
    pftest::ScopedEnvironment dataHome_{"XDG_DATA_HOME", data_.path()};
    QTemporaryDir files_;
    std::unique_ptr<VXFindActionManager> actions_ = std::make_unique<VXFindActionManager>();
    std::unique_ptr<VXFindSetManager> sets_ = std::make_unique<VXFindSetManager>(actions_.get());
    std::unique_ptr<VXFindSetListController> lists_;
    pf::ui::Alert::Responder previousResponder_;
    QStringList alerts_;
};

// The drop row counts rows as they were before the move, so the dragged rows above it have to be
// taken off to find where the block lands. FA-a and FA-c dropped at 4 land at 4 - 2 = 2 and are
// selected as {2, 3}; FA-b and FA-d dropped at 1 have none above and land at 1. Dropping FA-c at
// 2, its own place, is accepted and changes nothing.
TEST_F(FindSetTransfersTest, DraggedRowsMoveTogetherToTheDropRowAndTheOrderIsStored)
{
    struct Case {
        QStringList dragged;
        int row;
        QStringList expected;
        std::vector<int> selected;
    };
    const std::vector<Case> cases{
        {{"FA-a"}, 4, {"FA-b", "FA-c", "FA-d", "FA-a"}, {3}},
        {{"FA-d"}, 0, {"FA-d", "FA-a", "FA-b", "FA-c"}, {0}},
        {{"FA-a", "FA-c"}, 4, {"FA-b", "FA-d", "FA-a", "FA-c"}, {2, 3}},
        {{"FA-b", "FA-d"}, 1, {"FA-a", "FA-b", "FA-d", "FA-c"}, {1, 2}},
        {{"FA-c"}, 2, {"FA-a", "FA-b", "FA-c", "FA-d"}, {2}},
    };
    selectSet("One");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragged.join(",").toStdString());
        // Each case starts from the same order. The set is replaced in the store directly, not
        // through the controller, so the controller's cached actions are dropped before rows are
        // looked up again.
        sets_->setFindSetForFindSetID(VXFindSet::initWithFindActions({"FA-a", "FA-b", "FA-c", "FA-d"}).get(), "FS-one");
        lists_->clearActionCache();
        const pf::ui::MemoryPasteboard drag = dragOf(c.dragged);
        EXPECT_EQ(lists_->validateActionListDrop(drag, c.row, true), pf::ui::DragOperation::Move);
        ASSERT_TRUE(lists_->acceptActionListDrop(drag, c.row, true));
        EXPECT_EQ(lists_->actionsListItems(), c.expected);
        EXPECT_EQ(lists_->selectedActionRows(), c.selected);
        EXPECT_EQ(Reread().actionsOf("One"), c.expected);
    }
}

TEST_F(FindSetTransfersTest, ReorderingIsRefusedOnARowInTheLibraryAndWhileFiltered)
{
    // Taken while the library is shown, and then offered to the set as well, so the refusals below
    // come from the list's state and the drop place, with the same drag each time.
    const pf::ui::MemoryPasteboard drag = dragOf({"FA-a"});
    EXPECT_EQ(lists_->validateActionListDrop(drag, 1, true), pf::ui::DragOperation::None) << "library";
    EXPECT_FALSE(lists_->acceptActionListDrop(drag, 1, true));
    selectSet("One");
    EXPECT_EQ(lists_->validateActionListDrop(drag, 1, false), pf::ui::DragOperation::None) << "on a row";
    lists_->setActionFilterRefresh("a", true);
    EXPECT_EQ(lists_->validateActionListDrop(drag, 1, true), pf::ui::DragOperation::None) << "filtered";
    EXPECT_FALSE(lists_->acceptActionListDrop(drag, 1, true));
    // The filter is lifted first, so that the next refusal can only come from what the pasteboard
    // holds.
    lists_->setActionFilterRefresh(QString(), true);
    pf::ui::MemoryPasteboard text;
    // The text is a real action identifier, but it is stored as a plain string and so isn't taken
    // for a drag of actions.
    text.setStringForType("FA-a", pf::ui::PasteboardTypeString);
    EXPECT_EQ(lists_->validateActionListDrop(text, 1, true), pf::ui::DragOperation::None) << "foreign drag";
    EXPECT_EQ(Reread().actionsOf("One"), QStringList({"FA-a", "FA-b", "FA-c", "FA-d"}));
}

TEST_F(FindSetTransfersTest, LibraryActionsDroppedOnASetAreAppendedAndBetweenRowsMakeANewSet)
{
    const pf::ui::MemoryPasteboard drag = dragOf({"FA-b", "FA-c"});
    const int two = rowOf("Two");
    // From the library the drop is a Copy: the actions stay in the library and the set gains
    // entries for them.
    EXPECT_EQ(lists_->validateSetListDrop(drag, two, true), pf::ui::DragOperation::Copy);
    ASSERT_TRUE(lists_->acceptSetListDrop(drag, two, true));
    // Appended even where the set lists them already; the library stays shown.
    EXPECT_EQ(Reread().actionsOf("Two"), QStringList({"FA-b", "FA-b", "FA-c"}));
    EXPECT_TRUE(lists_->isLibrarySelected());

    // Onto the library row or a heading nothing changes; above the sets' rows is refused.
    EXPECT_FALSE(lists_->acceptSetListDrop(drag, VXFindSetListController::kLibraryRow, true));
    // Row 0 is a heading.
    EXPECT_FALSE(lists_->acceptSetListDrop(drag, 0, true));
    EXPECT_EQ(lists_->validateSetListDrop(drag, 2, false), pf::ui::DragOperation::None);

    // A drop between rows makes a set holding just the dragged actions, under a default name, and
    // selects it. The three sets of SetUp become four.
    ASSERT_TRUE(lists_->acceptSetListDrop(drag, VXFindSetListController::kFirstSetRow, false));
    EXPECT_EQ(Reread().actionsOf("untitled Find Set"), QStringList({"FA-b", "FA-c"}));
    EXPECT_EQ(lists_->selectedSetRow(), rowOf("untitled Find Set"));
    EXPECT_EQ(Reread().setNames().size(), 4);
}

TEST_F(FindSetTransfersTest, ActionsOfTheShownSetCannotBeDroppedOnItself)
{
    // The drag now starts in a set and not in the library. Its own row refuses it, while another
    // set takes it at the end of its list; "One" still has FA-a afterwards, so nothing is moved
    // out of the source.
    selectSet("One");
    const pf::ui::MemoryPasteboard drag = dragOf({"FA-a"});
    EXPECT_EQ(lists_->validateSetListDrop(drag, rowOf("One"), true), pf::ui::DragOperation::None);
    EXPECT_FALSE(lists_->acceptSetListDrop(drag, rowOf("One"), true));
    ASSERT_TRUE(lists_->acceptSetListDrop(drag, rowOf("Two"), true));
    EXPECT_EQ(Reread().actionsOf("One"), QStringList({"FA-a", "FA-b", "FA-c", "FA-d"}));
    EXPECT_EQ(Reread().actionsOf("Two"), QStringList({"FA-b", "FA-a"}));
}

TEST_F(FindSetTransfersTest, AnExportedSetImportsIntoAnotherLibraryWithItsActions)
{
    selectSet("One");
    QString proposed;
    // Stands in for the save dialog. It is offered the set's name but answers with a different
    // file name, which later shows that an imported set is named after its file: "Typo", not
    // "One".
    lists_->chooseExportPath = [&](const QString& name) {
        proposed = name;
        return files_.filePath("Typo.pfs");
    };
    lists_->setOptionsPopup(VXFindSetOptionsPopup::ExportFindSet);
    EXPECT_EQ(proposed, "One");
    ASSERT_TRUE(QFile::exists(files_.filePath("Typo.pfs")));

    // Another user's library: its own "FA-b" stays as it is.
    lists_.reset();
    QTemporaryDir other;
    // Has to be in force before the new stores are built. The Reread below is made in the same
    // scope, so it reads this second folder too.
    pftest::ScopedEnvironment otherHome{"XDG_DATA_HOME", other.path()};
    actions_ = std::make_unique<VXFindActionManager>();
    sets_ = std::make_unique<VXFindSetManager>(actions_.get());
    // Same identifier as an action in the packed file, but with other content and another name, to
    // show which of the two survives the import.
    actions_->addFindActionForIDName(literalAction("x", "y").get(), "FA-b", "Theirs");
    lists_ = std::make_unique<VXFindSetListController>(actions_.get(), sets_.get());
    lists_->chooseImportPath = [&] { return files_.filePath("Typo.pfs"); };
    lists_->setOptionsPopup(VXFindSetOptionsPopup::ImportFindSet);
    // Kept so that the second import can be told from the first: both sets are called "Typo" and
    // only their identifiers differ.
    const QStringList afterFirst = sets_->allFindSets();
    ASSERT_EQ(afterFirst.size(), 1);
    EXPECT_EQ(lists_->currentSetListID(), afterFirst.front());
    EXPECT_EQ(lists_->importFindSetsFromURLs({files_.filePath("Typo.pfs")}), 1) << "a second import";
    EXPECT_FALSE(afterFirst.contains(lists_->currentSetListID())) << "the set stored last is selected";

    Reread reread;
    EXPECT_EQ(reread.setNames(), QStringList({"Typo", "Typo"}));
    EXPECT_EQ(reread.actionsOf("Typo"), QStringList({"FA-a", "FA-b", "FA-c", "FA-d"}));
    EXPECT_EQ(reread.actions->findActionNameWithID("FA-a"), "Alpha");
    EXPECT_EQ(reread.actions->findActionNameWithID("FA-b"), "Theirs");
    // FA-a, FA-c and FA-d came from the file and FA-b was there already, which makes 4. The second
    // import added a set but no further actions.
    EXPECT_EQ(reread.actions->allActions().size(), 4);
    EXPECT_TRUE(alerts_.isEmpty());
}

TEST_F(FindSetTransfersTest, AnEmptySetOrAFailedWriteWarnsAndTheLibraryExportsEveryAction)
{
    selectSet("Void");
    // The set's only entry has no stored action, so there is nothing to pack: a warning is shown
    // and no file is written.
    EXPECT_FALSE(lists_->exportCurrentFindSetToURL(files_.filePath("void.pfs")));
    EXPECT_EQ(alerts_, QStringList({"Find Set empty"}));
    EXPECT_FALSE(QFile::exists(files_.filePath("void.pfs")));

    ASSERT_TRUE(lists_->selectSetRow(VXFindSetListController::kLibraryRow));
    // A write that fails is told, not passed over.
    EXPECT_FALSE(lists_->exportCurrentFindSetToURL(files_.filePath("no folder/all.pfs")));
    EXPECT_EQ(alerts_, QStringList({"Find Set empty", "Failed to export Find Set"}));
    ASSERT_TRUE(lists_->exportCurrentFindSetToURL(files_.filePath("all.pfs")));
    pf::Ref<pf::Error> error;
    auto packed = VXPackedFindSet::packedFindSetWithContentsOfFileError(files_.filePath("all.pfs"), &error);
    ASSERT_TRUE(packed);
    // The library packs the four stored actions; "FA-gone", known only from a set's list, isn't
    // among them.
    EXPECT_EQ(packed->findActions()->count(), 4u);
}

TEST_F(FindSetTransfersTest, DamagedOrForeignFilesAreRefusedAndTheStoresStayAsTheyWere)
{
    selectSet("One");
    ASSERT_TRUE(lists_->exportCurrentFindSetToURL(files_.filePath("good.pfs")));
    QFile good(files_.filePath("good.pfs"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    QByteArray bytes = good.readAll();
    // The file is closed when the QFile goes out of scope, so the bytes are on disk before the
    // returned path is imported.
    const auto write = [&](const QString& name, const QByteArray& data) {
        QFile file(files_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return files_.filePath(name);
    };
    QByteArray unsafe = bytes;
    // The replacement is as long as the original, four bytes, so the file keeps its size and only
    // the identifier changes.
    unsafe.replace("FA-a", "../x");
    const QStringList bad{write("cut.pfs", bytes.left(bytes.size() / 2)),
                          write("text.pfs", "not a find set"),
                          write("unsafe.pfs", unsafe),
                          files_.filePath("missing.pfs")};
    // Counted before the import and compared with what a fresh store reads afterwards, so an
    // action left behind by a refused file would show up.
    const int actionsBefore = int(actions_->allActions().size());
    EXPECT_EQ(lists_->importFindSetsFromURLs(bad), 0);
    Reread reread;
    EXPECT_EQ(reread.setNames(), QStringList({"One", "Two", "Void"}));
    EXPECT_EQ(int(reread.actions->allActions().size()), actionsBefore);
    // "../x" climbs one folder up, so this looks for an action file at the top of the data folder.
    EXPECT_FALSE(QFile::exists(QDir(data_.path()).filePath("x.nfa")));
}

TEST_F(FindSetTransfersTest, DroppedPackedFilesImportAndSetRowsPromiseAFile)
{
    selectSet("One");
    // The call writes the file into the folder as well as returning its name, as the directory
    // listing further down confirms.
    const QStringList promised = lists_->namesOfPromisedFilesDroppedAtDestination(files_.path(), {rowOf("One")});
    ASSERT_EQ(promised, QStringList({"One.pfs"}));
    // A heading, the library and a set with nothing to pack promise no file, and the listing below
    // shows that none was written for them.
    for (int row : {0, VXFindSetListController::kLibraryRow, rowOf("Void")})
        EXPECT_TRUE(lists_->namesOfPromisedFilesDroppedAtDestination(files_.path(), {row}).isEmpty()) << row;
    EXPECT_EQ(QDir(files_.path()).entryList(QDir::Files), QStringList({"One.pfs"}));

    pf::ui::MemoryPasteboard drag;
    // Set rows are dragged one at a time; two together are refused.
    EXPECT_FALSE(lists_->writeSetRowsToPasteboard({3, 4}, drag));
    ASSERT_TRUE(lists_->writeSetRowsToPasteboard({rowOf("One")}, drag));
    EXPECT_EQ(drag.stringForType(VXPromisedFileContentType), VXPackedFindSetFileType);

    pf::ui::MemoryPasteboard files;
    // Several URLs travel as one string, one to a line. The second isn't a packed set, yet the
    // drop is accepted and only "One.pfs" is imported.
    files.setStringForType(QUrl::fromLocalFile(files_.filePath("One.pfs")).toString() + "\n"
                               + QUrl::fromLocalFile(files_.filePath("notes.txt")).toString(),
                           pf::ui::PasteboardTypeURL);
    EXPECT_EQ(lists_->validateSetListDrop(files, 1, false), pf::ui::DragOperation::None) << "above the sets";
    EXPECT_EQ(lists_->validateSetListDrop(files, rowOf("Two"), true), pf::ui::DragOperation::None) << "on a row";
    ASSERT_TRUE(lists_->acceptSetListDrop(files, VXFindSetListController::kFirstSetRow, false));
    // The name was taken already, so the import adds a second "One" beside the first and doesn't
    // replace it.
    EXPECT_EQ(Reread().setNames(), QStringList({"One", "One", "Two", "Void"}));
}

TEST_F(FindSetTransfersTest, TheWindowsListsPlaceDropsBetweenRowsOrOnASetRow)
{
    // The window works on the same stores as lists_, which is why rowOf, reading lists_, can give
    // rows for the window's list.
    VXFindSetWindow window(actions_.get(), sets_.get());
    VXFindSetListView& setList = *window.setList();
    VXFindSetListView& actionList = *window.actionsList();
    const double h = VXFindSetListView::kRowHeight;
    struct Case {
        VXFindSetListView* list;
        double y;
        int row;
        bool onRow;
    };
    // Six set rows; the action list takes drops only between rows.
    for (const Case& c : {Case{&setList, 4 * h + h / 2, 4, true}, Case{&setList, 4 * h + 2, 4, false},
                          Case{&setList, 4 * h - 2, 4, false}, Case{&setList, 40 * h, 6, false},
                          Case{&actionList, 1 * h + h / 2, 2, false}, Case{&actionList, -5, 0, false}}) {
        // In the set list the middle of a row means the row itself, while 2 units either side of
        // the edge at 4 * h both mean the gap before row 4. Points past the end are held to 6, the
        // number of rows. In the action list the middle of row 1 rounds down the list to gap 2,
        // and a point above the top gives 0.
        const VXFindSetListView::DropTarget target = c.list->dropTargetAtPoint({10, c.y});
        EXPECT_EQ(target.row, c.row) << c.y;
        EXPECT_EQ(target.onRow, c.onRow) << c.y;
    }

    // Beta and Gamma dragged from the library onto "Two", then between the
    // first two rows of "One", which the drop reorders.
    window.listViewProposeSelection(actionList, {1, 3});
    // The library is listed by name, Alpha, Beta, Delta, Gamma, so rows 1 and 3 are Beta and
    // Gamma.
    pf::ui::MemoryPasteboard drag;
    ASSERT_TRUE(window.listViewWriteRowsToPasteboard(actionList, actionList.selectedRows(), drag));
    const double two = rowOf("Two") * h + h / 2;
    EXPECT_EQ(setList.draggingEntered(drag, {10, two}), pf::ui::DragOperation::Copy);
    EXPECT_TRUE(setList.shownDropTarget().onRow);
    ASSERT_TRUE(setList.performDragOperation(drag, {10, two}));
    // A row of -1 means that no drop place is shown; it is reset once the drop is done.
    EXPECT_EQ(setList.shownDropTarget().row, -1);
    EXPECT_EQ(Reread().actionsOf("Two"), QStringList({"FA-b", "FA-b", "FA-c"}));

    window.listViewProposeSelection(setList, {rowOf("One")});
    // The pasteboard from the library serves again. With a set shown, its own action list treats
    // the same drag as a Move.
    EXPECT_EQ(actionList.draggingEntered(drag, {10, h}), pf::ui::DragOperation::Move);
    ASSERT_TRUE(actionList.performDragOperation(drag, {10, h}));
    // Beta and Gamma were already at rows 1 and 2, so a drop at gap 1 is accepted but leaves the
    // order alone. The drop at y = 0 below is the one that moves them to the front.
    EXPECT_EQ(Reread().actionsOf("One"), QStringList({"FA-a", "FA-b", "FA-c", "FA-d"}));
    ASSERT_TRUE(actionList.performDragOperation(drag, {10, 0}));
    EXPECT_EQ(Reread().actionsOf("One"), QStringList({"FA-b", "FA-c", "FA-a", "FA-d"}));
    EXPECT_EQ(actionList.selectedRows(), (std::vector<int>{0, 1}));

    // A set row dragged out carries its file, and is no drop on its own list.
    pf::ui::MemoryPasteboard setDrag;
    ASSERT_TRUE(window.listViewWriteRowsToPasteboard(setList, {rowOf("One")}, setDrag));
    // The URL names a file that exists as soon as the row is written to the pasteboard, before a
    // drop has taken place.
    const QString path = QUrl(setDrag.stringForType(pf::ui::PasteboardTypeURL)).toLocalFile();
    EXPECT_TRUE(path.endsWith("/One.pfs")) << path.toStdString();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(setList.draggingEntered(setDrag, {10, 3 * h}), pf::ui::DragOperation::None);
}

} // namespace
