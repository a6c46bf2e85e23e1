// How actions and sets move in and out of the find-set window's lists:
// action rows dragged within the window (to reorder a set, to add to
// another set, to make a new one), sets dragged out as files, and packed
// set files exported and imported through the file panels or dropped.

#include "find-ui/sets/VXFindSetListController.h"

#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSet.h"
#include "libraries/findsets/VXFindSetManager.h"
#include "libraries/findsets/VXPackedFindSet.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/Array.h"
#include "pf/KeyedArchiveReader.h"
#include "pf/KeyedArchiveWriter.h"
#include "pf/String.h"
#include "pf/ui/FilePanel.h"
#include "pf/ui/Pasteboard.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

// Both file panels filter by this one type, so export offers the same extension that import and
// drops look for.
std::vector<pf::ui::FileType> packedSetTypes()
{
    return {{VXLocalizedString("Find Set"), {VXPackedFindSetExtension}}};
}

} // namespace

// ---- export and import ----

void VXFindSetListController::exportCommand()
{
    // The identifier is empty while no row is selected, and then the command ends before a panel
    // opens. The library row has no stored set to ask for a name, so it gets a fixed proposal.
    const QString identifier = currentSetListID();
    if (identifier.isEmpty())
        return;
    const QString proposed = identifier == VXFindSetLibraryID ? VXLocalizedString("All Find Actions")
                                                              : sets_->findSetNameForIdentifier(identifier);
    QString path;
    // A chooser that has been set replaces the panel entirely. Either way an empty path means the
    // person cancelled, and nothing is written or reported.
    if (chooseExportPath) {
        path = chooseExportPath(proposed);
    } else {
        pf::ui::SavePanelOptions options;
        options.name = proposed;
        options.types = packedSetTypes();
        path = pf::ui::runSavePanel(alertWindow_, options);
    }
    // The export tells the person of an empty set or a failed write.
    if (!path.isEmpty())
        static_cast<void>(exportCurrentFindSetToURL(path));
}

// Imports one chosen file as a list of one path, so it takes the same route as files dropped on
// the set list. An empty path from a cancelled panel leaves the stores and the selection alone.
void VXFindSetListController::importCommand()
{
    QString path;
    if (chooseImportPath) {
        path = chooseImportPath();
    } else {
        pf::ui::OpenPanelOptions options;
        options.types = packedSetTypes();
        path = pf::ui::runOpenPanel(alertWindow_, options);
    }
    if (!path.isEmpty())
        importFindSetsFromURLs({path});
}

// The set as it is exported: a stored set, or the whole library in its order.
static pf::Ref<VXPackedFindSet> packedSetForListID(const QString& identifier, VXFindActionManager* actions,
                                                   VXFindSetManager* sets)
{
    // The set stays null for an empty or unknown identifier. The library is not a stored set, so a
    // temporary one is built from all action identifiers.
    pf::Ref<VXFindSet> set;
    if (identifier == VXFindSetLibraryID)
        set = VXFindSet::initWithFindActions(actions->allActions());
    else if (!identifier.isEmpty())
        set = sets->findSetWithID(identifier);
    if (!set)
        return nullptr;
    pf::Ref<VXPackedFindSet> packed = VXPackedFindSet::initWithFindSetManager(set.get(), actions);
    // A set that packs to no actions is answered like a missing one. The callers therefore test
    // only for null and never write an empty file.
    return packed->findActions()->count() > 0 ? packed : nullptr;
}

// The two failures get different alerts: a set was packed but could not be written, or there was
// nothing to pack. An open name field is closed before either alert appears.
bool VXFindSetListController::exportCurrentFindSetToURL(const QString& path)
{
    if (pf::Ref<VXPackedFindSet> packed = packedSetForListID(currentSetListID(), actions_, sets_)) {
        if (packed->writeToFile(path))
            return true;
        tell(endEditing);
        runAlert(VXLocalizedString("Failed to export Find Set"),
                 VXLocalizedString("The file could not be written."), {VXLocalizedString("OK")});
        return false;
    }
    tell(endEditing);
    runAlert(VXLocalizedString("Find Set empty"),
             VXLocalizedString("There are no valid Find Actions contained in the selected Find Set"),
             {VXLocalizedString("OK")});
    return false;
}

// Stores every readable file under a fresh identifier, so importing the same file twice makes two
// sets. If the second of three files does not read, the answer is 2 and the set from the third
// file ends up selected.
int VXFindSetListController::importFindSetsFromURLs(const QStringList& paths)
{
    QString lastStored;
    int stored = 0;
    for (const QString& path : paths) {
        // A file that does not read is refused whole: nothing of it reaches the stores.
        pf::Ref<pf::Error> error;
        pf::Ref<VXPackedFindSet> packed = VXPackedFindSet::packedFindSetWithContentsOfFileError(path, &error);
        if (!packed)
            continue;
        pf::Ref<VXFindSet> set = packed->findSetByAddingPackedActionsToManager(actions_, false);
        if (!set)
            continue;
        const QString identifier = VXFindSetManager::generateUniqueID();
        // The window's own additions are not to be handled as outside changes, so the notice is
        // blocked around the store call. It is a counter, not a flag, so that blocks can nest. The
        // set name keeps inner dots: "a.b.pfs" becomes "a.b".
        ++blockSetChangedNotifications_;
        sets_->addFindSetForIDName(set.get(), identifier, QFileInfo(path).completeBaseName());
        --blockSetChangedNotifications_;
        lastStored = identifier;
        ++stored;
    }
    // With the notices blocked, nothing else has dropped the cached rows, so they are cleared here
    // once for all files. Without a stored set the selection stays and the window is only told to
    // reload.
    setItems_.reset();
    if (!lastStored.isEmpty())
        selectSetRowOfID(lastStored);
    else
        tell(listsChanged);
    return stored;
}

// Finds the row by the set's place among all stored sets, counted from the first set row: index 0
// is row 3, index 2 is row 5. The cached rows go first because the set may be newer than they are.
// Answers -1, with a reload, when the identifier is not stored.
int VXFindSetListController::selectSetRowOfID(const QString& identifier)
{
    setItems_.reset();
    const int index = int(sets_->allFindSets().indexOf(identifier));
    if (index < 0) {
        tell(listsChanged);
        return -1;
    }
    editor_.resetModificationCount();
    setSelectedSetRowNow(kFirstSetRow + index);
    return kFirstSetRow + index;
}

// ---- the pasteboard ----

QStringList VXFindSetListController::draggedActionIDs(const pf::ui::Pasteboard& pasteboard)
{
    // Members that are not strings are skipped, so the list can be shorter than the archived
    // array. The callers treat an empty list as a refused drop.
    if (!pasteboard.hasType(VXFindActionIDsDragItem))
        return {};
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Object> root =
        pf::unarchiveKeyedArchive(pasteboard.dataForType(VXFindActionIDsDragItem), pf::ArchiveClassList::values(), &error);
    QStringList identifiers;
    if (auto* array = pf::as<pf::Array>(root.get()))
        for (const auto& member : *array)
            if (auto* identifier = pf::as<pf::String>(member.get()))
                identifiers << identifier->value();
    return identifiers;
}

QStringList VXFindSetListController::droppedPackedSetPaths(const pf::ui::Pasteboard& pasteboard)
{
    QStringList paths;
    for (const QString& line : pasteboard.stringForType(pf::ui::PasteboardTypeURL).split(QLatin1Char('\n'))) {
        const QUrl url(line.trimmed());
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().toLower() == VXPackedFindSetExtension)
            paths << url.toLocalFile();
    }
    return paths;
}

bool VXFindSetListController::writeActionRowsToPasteboard(const std::vector<int>& rows, pf::ui::Pasteboard& pasteboard)
{
    const QStringList identifiers = actionListRowIndexesToIdentifies(rows);
    if (identifiers.isEmpty())
        return false;
    // The archive is finished before the pasteboard is cleared, so a failure here leaves the
    // earlier contents in place.
    auto array = pf::MutableArray::create();
    for (const QString& identifier : identifiers)
        array->addObject(pf::str(identifier));
    pf::Ref<pf::Error> error;
    const QByteArray archive = pf::keyedArchiveWithRootObject(array.get(), &error);
    if (archive.isEmpty())
        return false;
    pasteboard.clearContents();
    return pasteboard.setDataForType(archive, VXFindActionIDsDragItem);
}

// ---- the action list: reordering a set ----

pf::ui::DragOperation VXFindSetListController::validateActionListDrop(const pf::ui::Pasteboard& pasteboard, int row,
                                                                      bool above)
{
    // Reordering needs the unfiltered list, because the accepting method uses the drop row
    // directly as a position in the whole set. With a filter on, visible rows and stored positions
    // would differ.
    if (!above || !actionFilter_.isEmpty() || !pasteboard.hasType(VXFindActionIDsDragItem) || !currentFindSetID()
        || !mayChangeStores())
        return pf::ui::DragOperation::None;
    (void)row;
    return pf::ui::DragOperation::Move;
}

bool VXFindSetListController::acceptActionListDrop(const pf::ui::Pasteboard& pasteboard, int row, bool above)
{
    // The conditions are checked again at the drop, since a run may have begun reading the stores
    // while the rows were being dragged.
    if (validateActionListDrop(pasteboard, row, above) == pf::ui::DragOperation::None)
        return false;
    const QStringList dragged = draggedActionIDs(pasteboard);
    if (dragged.isEmpty())
        return false;
    QStringList identifiers = currentFindSetUnfilteredList();
    // The target is held within the list and stays there: each removal shortens the list by one,
    // and the target moves down whenever the removed entry stood before it. The inserts below
    // depend on that.
    int target = std::clamp(row, 0, int(identifiers.size()));
    for (const QString& identifier : dragged) {
        const int position = int(identifiers.indexOf(identifier));
        // An identifier that the set does not hold has nothing to remove, but it is still inserted
        // with the others.
        if (position < 0)
            continue;
        identifiers.removeAt(position);
        if (position < target)
            --target;
    }
    // The dragged actions go in as one block in their dragged order. Moving A and C of A B C D to
    // row 4 lowers the target to 3 and then 2, which gives B D A C.
    for (int i = 0; i < dragged.size(); ++i)
        identifiers.insert(target + i, dragged[i]);
    // The set is stored first, then the cached rows are dropped, and only then are rows selected,
    // so the new row numbers refer to the new order. In the example above rows 2 and 3 become
    // selected.
    storeCurrentSet(identifiers);
    clearActionCache();
    std::vector<int> moved;
    for (int i = 0; i < dragged.size(); ++i)
        moved.push_back(target + i);
    setSelectedActionRowsNow(std::move(moved));
    return true;
}

// ---- the set list ----

pf::ui::DragOperation VXFindSetListController::validateSetListDrop(const pf::ui::Pasteboard& pasteboard, int row,
                                                                   bool onRow)
{
    // A set row dragged within the list carries its file too: it is no import.
    if (!mayChangeStores() || pasteboard.hasType(VXPromisedFileContentType))
        return pf::ui::DragOperation::None;
    // Files are taken only between rows, and only from the first set row down. The exact row does
    // not matter to the import, which never receives it.
    if (pasteboard.hasType(pf::ui::PasteboardTypeURL) && !onRow && row >= kFirstSetRow
        && !droppedPackedSetPaths(pasteboard).isEmpty())
        return pf::ui::DragOperation::Copy;
    if (!pasteboard.hasType(VXFindActionIDsDragItem))
        return pf::ui::DragOperation::None;
    const auto& items = setListItems();
    if (onRow) {
        // Dropping actions on the entry already selected is refused, as is a row outside the list.
        if (row < 0 || size_t(row) >= items.size() || items[size_t(row)].identifier == currentSetListID())
            return pf::ui::DragOperation::None;
        return pf::ui::DragOperation::Copy;
    }
    // A drop between rows makes a new set. Row 3 is valid even when no set is stored, as it then
    // lies just below the second heading.
    return row >= kFirstSetRow ? pf::ui::DragOperation::Copy : pf::ui::DragOperation::None;
}

bool VXFindSetListController::acceptSetListDrop(const pf::ui::Pasteboard& pasteboard, int row, bool onRow)
{
    if (validateSetListDrop(pasteboard, row, onRow) == pf::ui::DragOperation::None)
        return false;
    // Files come before action rows, matching the order of the checks in the validation. If no
    // path qualifies, the drop may still carry actions.
    if (!onRow && pasteboard.hasType(pf::ui::PasteboardTypeURL)) {
        const QStringList paths = droppedPackedSetPaths(pasteboard);
        if (!paths.isEmpty()) {
            importFindSetsFromURLs(paths);
            return true;
        }
    }
    const QStringList dragged = draggedActionIDs(pasteboard);
    if (dragged.isEmpty())
        return false;
    if (!onRow) {
        addFindSetWithActions(dragged);
        return true;
    }
    // The library row and the headings hold no stored set.
    const QString identifier = setListItems()[size_t(row)].identifier;
    pf::Ref<VXFindSet> set = identifier == VXFindSetLibraryID ? nullptr : sets_->findSetWithID(identifier);
    if (!set)
        return false;
    // The dragged actions are appended after those the set already has. The selected set is not
    // touched here, because validation refused that row, so the action list on show needs no
    // reload.
    QStringList identifiers = set->findActions();
    identifiers << dragged;
    ++blockSetChangedNotifications_;
    sets_->setFindSetForFindSetID(VXFindSet::initWithFindActions(identifiers).get(), identifier);
    --blockSetChangedNotifications_;
    return true;
}

bool VXFindSetListController::writeSetRowsToPasteboard(const std::vector<int>& rows, pf::ui::Pasteboard& pasteboard)
{
    // Only the promise of a file goes on the pasteboard; the file is written once a destination
    // folder is known. The kind of row is not looked at here: headings and the library are turned
    // away at that later step.
    if (rows.size() != 1)
        return false;
    pasteboard.clearContents();
    return pasteboard.setStringForType(VXPackedFindSetFileType, VXPromisedFileContentType);
}

QStringList VXFindSetListController::namesOfPromisedFilesDroppedAtDestination(const QString& folder,
                                                                              const std::vector<int>& rows)
{
    const auto& items = setListItems();
    if (rows.empty() || rows.back() < 0 || size_t(rows.back()) >= items.size())
        return {};
    const SetListItem& item = items[size_t(rows.back())];
    if (item.isHeading() || item.identifier == VXFindSetLibraryID)
        return {};
    pf::Ref<VXPackedFindSet> packed = packedSetForListID(item.identifier, actions_, sets_);
    if (!packed)
        return {};
    // The name may not reach outside the folder.
    QString name = item.name;
    // A set named "a/b" is written as "a-b.pfs", ".x" as "_.x.pfs", and an empty name as "_.pfs".
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    const QString fileName = name + QLatin1Char('.') + VXPackedFindSetExtension;
    if (!packed->writeToFile(QDir(folder).filePath(fileName)))
        return {};
    return {fileName};
}
