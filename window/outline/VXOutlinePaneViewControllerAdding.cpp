// The outline pane's commands that add a heading: a sibling, a first child,
// a heading of the parent level, the next element after a heading (Return
// in a title, the bottom bar's button). The editor controller puts an
// untitled heading in a paragraph of its own before an autotitle (one undo
// step); the rows follow at once, and the new heading's title opens for
// editing.

#include "window/outline/VXOutlinePaneViewController.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXOutlineMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"

namespace {

// Turns each add command into two things, the stream of the new heading and the autotitle map
// index it goes before, and hands both to one shared step that inserts, reloads the rows and opens
// the title. Action names reach the commands through a table, and the bottom bar's button comes in
// directly. Sibling, child and aunt flush pending edits, then read the current heading, then ask
// the autotitle map for the place; that order keeps the index in step with the document. The plus
// button uses the new element command on a heading and otherwise works out a place from the
// surrounding rows.
struct VXOutlineAddCommandAction {
    VXOutlineAddCommand command;
    const char* action;
};

// Both lookups below scan this table, so a new command needs an entry here as well as a case in
// performAction.
constexpr VXOutlineAddCommandAction kOutlineAddCommandActions[] = {
    {VXOutlineAddCommand::Sibling, "outlineAddSibling:"},
    {VXOutlineAddCommand::Child, "outlineAddChild:"},
    {VXOutlineAddCommand::Aunt, "outlineAddAunt:"},
    {VXOutlineAddCommand::NewElement, "outlineAddNewElement:"},
    {VXOutlineAddCommand::PlusButton, "plusButton:"},
};

// Null without a model or a configuration; callers test the result before asking for a parent or
// child stream.
const VXAutotitleStream* streamOf(VXTarsinDocumentModel* model, const QString& identification)
{
    VXAutotitleConfiguration* configuration = model ? model->autotitleConfiguration() : nullptr;
    return configuration ? configuration->streamWithIdentification(identification) : nullptr;
}

} // namespace

QString VXOutlineAddCommandActionName(VXOutlineAddCommand command)
{
    for (const VXOutlineAddCommandAction& entry : kOutlineAddCommandActions)
        if (entry.command == command)
            return QString::fromLatin1(entry.action);
    return QString();
}

// The match is exact and includes the colon: "outlineAddChild" without it gives no command.
std::optional<VXOutlineAddCommand> VXOutlineAddCommandForActionName(const QString& action)
{
    for (const VXOutlineAddCommandAction& entry : kOutlineAddCommandActions)
        if (action == QLatin1String(entry.action))
            return entry.command;
    return std::nullopt;
}

// True means the command was run, not that a heading was added: the plus button may only beep and
// the result is still true.
bool VXOutlinePaneViewController::performAction(const QString& action)
{
    const std::optional<VXOutlineAddCommand> command = VXOutlineAddCommandForActionName(action);
    // The plus button is always there: it beeps when it can add nothing.
    if (!command || (*command != VXOutlineAddCommand::PlusButton && !validateAction(action)))
        return false;
    switch (*command) {
    case VXOutlineAddCommand::Sibling:
        outlineAddSibling();
        break;
    case VXOutlineAddCommand::Child:
        outlineAddChild();
        break;
    case VXOutlineAddCommand::Aunt:
        outlineAddAunt();
        break;
    case VXOutlineAddCommand::NewElement:
        outlineAddNewElement();
        break;
    case VXOutlineAddCommand::PlusButton:
        plusButton();
        break;
    }
    return true;
}

// The three outputs are written only on success. The item's index counts in the outline map, which
// also holds bookmarks, while insertion needs an autotitle map index, hence the conversion. The
// index is checked against the count first because the map can be read again without its rows
// being rebuilt.
bool VXOutlinePaneViewController::currentHeading(uint64_t& location, QString& stream, uint64_t& level)
{
    pf::Ref<VXOutlineItem> item = currentOutlineItem();
    if (!item || !item->isStructureAutotitle() || item->indexInOutlineMap >= outlineMap_->count())
        return false;
    const VXOutlineElement& element = outlineMap_->elements()[item->indexInOutlineMap];
    location = outlineMap_->autotitleMapIndexWithOutlineMapIndex(item->indexInOutlineMap);
    stream = item->streamIdentification;
    level = element.fLevel;
    return true;
}

// Takes an autotitle map index, not an outline map index or a row; the element count stands for
// the end. An ID of 0 means nothing was inserted, and then neither the rows nor a title editor are
// touched.
void VXOutlinePaneViewController::addHeadingOfStreamBefore(const QString& stream, uint64_t autotitleLocation)
{
    VXEditorController* controller = editorController();
    if (!controller)
        return;
    const uint64_t added = controller->insertAutotitleWithStreamIdentificationBeforeMapLocation(stream, autotitleLocation);
    if (added == 0)
        return;
    // The flow of the insertion normally reloaded the rows already.
    reload();
    // Found by its unique ID, since the insertion shifts indexes; the lookup needs the map and
    // rows just reloaded.
    startEditingAutotitleTitleWithID(added);
}

// Goes from ID to map index to row. Either step can find nothing, and then no editor opens.
void VXOutlinePaneViewController::startEditingAutotitleTitleWithID(uint64_t uniqueID)
{
    const uint64_t index = outlineMap_->outlineMapIndexWithObjectUniqueIDIsAutotitleIndexHint(uniqueID, true, 0);
    if (index >= outlineMap_->count())
        return;
    const uint64_t row = browserController_->outlineMapIndexToOutlineItemIndex(index);
    if (row == VXOutlineNotFound)
        return;
    startEditingItemTitleAtRow(row);
}

// With heading levels 1, 2, 2, 1 and the first one current, the sibling goes before index 3, past
// the whole section.
void VXOutlinePaneViewController::outlineAddSibling()
{
    flushChanges();
    uint64_t location = 0;
    uint64_t level = 0;
    QString stream;
    VXTarsinDocumentModel* model = documentModel();
    if (!model || !currentHeading(location, stream, level))
        return;
    addHeadingOfStreamBefore(stream, model->autotitleMap()->nextSiblingIndex(location));
}

// With levels 1, 2, 2, 1 and the first one current, the child goes before index 1, ahead of the
// existing children.
void VXOutlinePaneViewController::outlineAddChild()
{
    flushChanges();
    uint64_t location = 0;
    uint64_t level = 0;
    QString stream;
    VXTarsinDocumentModel* model = documentModel();
    if (!model || !currentHeading(location, stream, level))
        return;
    const VXAutotitleStream* own = streamOf(model, stream);
    // A stream without a child stream adds nothing, and no beep sounds.
    if (!own || own->childStreamIdentification().isEmpty())
        return;
    addHeadingOfStreamBefore(own->childStreamIdentification(), model->autotitleMap()->nextStructureIndex(location));
}

// With levels 1, 2, 2, 1 and index 1 current, the new level 1 heading goes before index 3, after
// the parent's section. A stream without a parent adds nothing.
void VXOutlinePaneViewController::outlineAddAunt()
{
    flushChanges();
    uint64_t location = 0;
    uint64_t level = 0;
    QString stream;
    VXTarsinDocumentModel* model = documentModel();
    if (!model || !currentHeading(location, stream, level))
        return;
    const VXAutotitleStream* own = streamOf(model, stream);
    if (!own || own->parentStreamIdentification().isEmpty())
        return;
    addHeadingOfStreamBefore(own->parentStreamIdentification(), model->autotitleMap()->nextAuntIndex(location));
}

void VXOutlinePaneViewController::outlineAddNewElement()
{
    // Taken before the flush and held by reference, so the open or closed state tested below is
    // that of the row the command was given on.
    pf::Ref<VXOutlineItem> item = currentOutlineItem();
    flushChanges();
    uint64_t location = 0;
    uint64_t level = 0;
    QString stream;
    VXTarsinDocumentModel* model = documentModel();
    if (!model || !item || !currentHeading(location, stream, level))
        return;
    VXAutotitleMap* map = model->autotitleMap();
    // A closed heading keeps its children hidden: the new one follows them.
    if (item->hasSubnodes && !item->isExpanded) {
        addHeadingOfStreamBefore(stream, map->nextSiblingIndex(location));
        return;
    }
    const uint64_t next = map->nextStructureIndex(location);
    QString wanted = stream;
    // With no heading after this one there is no element to read, and the new heading keeps the
    // current stream.
    if (next < map->elementsCount()) {
        const VXAutotitleMapElement following = map->elementInfoAtIndex(next);
        const VXAutotitleStream* own = streamOf(model, stream);
        // A deeper heading next means this one has children: level 1 followed by level 2 gives a
        // child, level 1 followed by level 1 gives a sibling at the same place.
        if (following.fIsStructure && following.fLevel > level && own && !own->childStreamIdentification().isEmpty())
            wanted = own->childStreamIdentification();
    }
    addHeadingOfStreamBefore(wanted, next);
}

void VXOutlinePaneViewController::plusButton()
{
    pf::Ref<VXOutlineItem> item = currentOutlineItem();
    const bool hasRows = browserController_->itemCount() > 0;
    if (hasRows && item && item->isStructureAutotitle()) {
        outlineAddNewElement();
        return;
    }
    flushChanges();
    VXTarsinDocumentModel* model = documentModel();
    VXAutotitleConfiguration* configuration = model ? model->autotitleConfiguration() : nullptr;
    const QString first = configuration ? configuration->firstStructureStreamIdentification() : QString();
    // Checked after the flush, because the item was fetched before it and the map may have changed
    // since.
    const bool itemInMap = item && item->type != VXOutlineItemSectionHeader && item->indexInOutlineMap < outlineMap_->count();
    if (!hasRows || !itemInMap || browserController_->displayTagsSeparately()) {
        if (first.isEmpty()) {
            beep();
            return;
        }
        addHeadingOfStreamBefore(first, 0);
        return;
    }
    // A caption or bookmark between headings: the heading goes before the
    // next heading, at the deeper of the two levels around it.
    const std::vector<VXOutlineElement>& elements = outlineMap_->elements();
    const uint64_t at = item->indexInOutlineMap;
    uint64_t before = VXOutlineNotFound;
    uint64_t after = VXOutlineNotFound;
    // The test runs before the decrement, so the scan starts just above the row and an unsigned
    // index of 0 ends it without wrapping.
    for (uint64_t i = at; i-- > 0;)
        if (elements[i].fElementType == VXOutlineElementStructure) {
            before = i;
            break;
        }
    for (uint64_t i = at + 1; i < elements.size(); ++i)
        if (elements[i].fElementType == VXOutlineElementStructure) {
            after = i;
            break;
        }
    // An element whose object is no autotitle gives an empty stream, which ends in the beep below.
    auto streamAt = [&](uint64_t i) {
        auto* autotitle = dynamic_cast<const VXAutotitle*>(elements[i].fObject.get());
        return autotitle ? autotitle->streamIdentification() : QString();
    };
    // Stays the first structure stream only when there is no heading on either side.
    QString stream = first;
    // Level 1 before and level 2 after takes the stream after; level 3 before and level 1 after
    // takes the one before, as do equal levels.
    if (before != VXOutlineNotFound && after != VXOutlineNotFound)
        stream = streamAt(elements[after].fLevel > elements[before].fLevel ? after : before);
    else if (after != VXOutlineNotFound)
        stream = streamAt(after);
    else if (before != VXOutlineNotFound)
        stream = streamAt(before);
    if (stream.isEmpty()) {
        beep();
        return;
    }
    // Without a later heading the element count is passed, which puts the new one after the last
    // autotitle.
    const uint64_t location = after != VXOutlineNotFound ? outlineMap_->autotitleMapIndexWithOutlineMapIndex(after)
                                                         : model->autotitleMap()->elementsCount();
    addHeadingOfStreamBefore(stream, location);
}

// Compared by address, so a press on another button with this delegate does nothing.
void VXOutlinePaneViewController::bottomBarButtonAction(VXDocumentBottomBarButton& button)
{
    if (&button == plusButton_)
        plusButton();
}
