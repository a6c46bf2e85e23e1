/*
 * Turns an outline map into sections of visible rows and keeps selection, expanded item and open
 * states steady while those rows are replaced. A change of disclosure, option or filter alters the
 * stored state first, then goes through reloadFromMap, which builds new sections and hands them to
 * setOutlineSections. List rows run through the sections in order, while map indexes number the
 * elements of the map, and the methods here translate between the two. Because both numberings can
 * shift, an item is carried across a rebuild as a spec of unique ID, autotitle flag and last map
 * index. The owner supplies the selection and the document model and is told when to redraw.
 */
#include "window/outline/VXOutlineBrowserController.h"

#include "document/maps/VXOutlineMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "foundation/records/VXSmallRecords.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXTag.h"
#include "attributes/values/VXTagSet.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/crossrefs/VXBookmarksMap.h"
#include "structures/objects/VXBookmark.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace {

pf::Ref<pf::Object> outlineStateBool(bool value) { return pf::Ref<pf::Object>(value ? VXBool::yes() : VXBool::no()); }

// Accepts the VXBool written by outlineStateBool and hands other kinds of value to pf::boolValue.
bool outlineStateBoolValue(const pf::Object* value)
{
    if (auto* flag = dynamic_cast<const VXBool*>(value))
        return flag->boolValue();
    return pf::boolValue(value);
}

// An autotitle carries its tags itself, a bookmark rendering carries them on its bookmark. Null
// means there are no tags to look at, so callers must test the result.
const VXTagSet* outlineObjectTags(const pf::Object* object)
{
    if (auto* autotitle = dynamic_cast<const VXAutotitle*>(object))
        return autotitle->tags();
    if (auto* rendering = dynamic_cast<const VXBookmarkRenderingObject*>(object))
        return rendering->bookmarkObject() ? rendering->bookmarkObject()->tags() : nullptr;
    return nullptr;
}

} // namespace

pf::Ref<VXOutlineBrowserController> VXOutlineBrowserController::create() { return pf::make<VXOutlineBrowserController>(); }

VXOutlineBrowserController::~VXOutlineBrowserController() = default;

// Only stores the map. The rows still describe the previous one until reloadFromMap runs, which
// then resolves the old selection against the new map by unique ID.
void VXOutlineBrowserController::setOutlineMap(pf::Ref<VXOutlineMap> map) { outlineMap_ = std::move(map); }

VXTarsinDocumentModel* VXOutlineBrowserController::documentModel() const
{
    // The owner's callback takes a non-const controller, hence the cast in this const method.
    return owner_ ? owner_->documentModelForOutlineBrowserController(const_cast<VXOutlineBrowserController*>(this)) : nullptr;
}

// ---- building

void VXOutlineBrowserController::reloadFromMap()
{
    setOutlineSections(sectionsWithMap(outlineMap_.get(), documentModel(), displayTagsSeparately_, auxiliaryDisclosureStates_,
                                       textFilter_, tagFilter_.get(), markerFilter_.get()));
}

// Replaces the rows and puts selection and expanded item back. Items that have no row in the new
// sections drop out of both.
void VXOutlineBrowserController::setOutlineSections(std::vector<pf::Ref<VXOutlineBrowserSection>> sections)
{
    // The references are taken while the old rows still stand.
    pf::Ref<VXOutlineBrowserItemSpec> expanded = expandedItemSpec();
    // The owner reports the selection as row numbers, and those can be turned into items only
    // through the sections they were counted in. This must therefore come before outlineSections_
    // is replaced.
    std::vector<pf::Ref<VXOutlineBrowserItemSpec>> selection = selectionSpecsArray();
    outlineSections_ = std::move(sections);
    if (owner_)
        owner_->reloadOutlineTableForOutlineBrowserController(this);
    // The table has to be reloaded by now, since these row numbers count the new sections.
    setSelectionSpecsArray(selection);
    // Also runs with a null spec, which clears the expanded item and still tells the owner.
    setExpandedItemSpec(expanded.get());
}

// ---- rows

uint64_t VXOutlineBrowserController::rowsBeforeSection(size_t section) const
{
    // With 5, 3 and 4 visible rows, section 2 starts at row 8. A section number past the end gives
    // the total of 12, which is how itemCount uses it.
    uint64_t rows = 0;
    for (size_t s = 0; s < section && s < outlineSections_.size(); ++s)
        rows += outlineSections_[s]->visibleItemCount();
    return rows;
}

uint64_t VXOutlineBrowserController::itemCount() const { return rowsBeforeSection(outlineSections_.size()); }

// Null for a row past the last section.
pf::Ref<VXOutlineItem> VXOutlineBrowserController::itemAtIndex(uint64_t row) const
{
    for (const auto& section : outlineSections_) {
        if (row < section->visibleItemCount())
            return section->itemAtVisibleIndex(row);
        // Subtracted only after the test above failed, so the unsigned row cannot wrap. With
        // sections of 5 and 3 rows, row 6 becomes index 1 of the second section.
        row -= section->visibleItemCount();
    }
    return nullptr;
}

// The inverse of itemAtIndex: the index inside the section plus the rows of the sections before
// it.
uint64_t VXOutlineBrowserController::indexOfOutlineItem(const VXOutlineItem* item) const
{
    uint64_t before = 0;
    for (const auto& section : outlineSections_) {
        const uint64_t index = section->visibleIndexForItem(item);
        if (index != VXOutlineNotFound)
            return before + index;
        before += section->visibleItemCount();
    }
    return VXOutlineNotFound;
}

uint64_t VXOutlineBrowserController::sectionIndexForItemIndex(uint64_t row) const
{
    for (size_t s = 0; s < outlineSections_.size(); ++s) {
        if (row < outlineSections_[s]->visibleItemCount())
            return s;
        row -= outlineSections_[s]->visibleItemCount();
    }
    // A row past the end yields the section count, not VXOutlineNotFound, so callers must compare
    // with the count before they index.
    return outlineSections_.size();
}

// ---- map indexes

uint64_t VXOutlineBrowserController::outlineMapIndexToOutlineItemIndex(uint64_t mapIndex) const
{
    uint64_t before = 0;
    for (const auto& section : outlineSections_) {
        // The lookup is exact: an element without a row of its own gives VXOutlineNotFound and not
        // a neighbouring row. The first section that has the element wins.
        const uint64_t index = section->visibleItemIndexWithOutlineMapIndexExact(mapIndex, true);
        if (index != VXOutlineNotFound)
            return before + index;
        before += section->visibleItemCount();
    }
    return VXOutlineNotFound;
}

// Looks only at the first section. Its rows start at list row 0, so no offset of earlier sections
// is added. The result is in ascending order.
VXOutlineRowIndexes VXOutlineBrowserController::indexesOfOutlineItemsWithOutlineMapRange(uint64_t location,
                                                                                          uint64_t length) const
{
    if (outlineSections_.empty())
        return {};
    const VXOutlineBrowserSection* first = outlineSections_.front().get();
    // This index is looked up as well: location 4 with length 0 still asks for element 4.
    const uint64_t end = location + length;
    VXOutlineRowIndexes rows;
    // Both ends are included, and nothing is added when from is greater than to.
    auto span = [&rows](uint64_t from, uint64_t to) {
        for (uint64_t r = from; r <= to; ++r)
            rows.push_back(r);
    };
    if (!isFiltered()) {
        const uint64_t from = first->visibleItemIndexWithOutlineMapIndexExact(location, false);
        const uint64_t to = first->visibleItemIndexWithOutlineMapIndexExact(end, false);
        // Both ends have to resolve, otherwise the result is empty.
        if (from != VXOutlineNotFound && to != VXOutlineNotFound)
            span(from, to);
        return rows;
    }
    // Under a filter elements within the range may have no row, so the ends are searched for:
    // forward from the start for the first hit, then backward from the end for the last.
    uint64_t found = VXOutlineNotFound;
    // Declared outside the loop because the backward search stops at the element that gave the
    // first hit.
    uint64_t m = location;
    for (; m <= end; ++m) {
        found = first->visibleIndexOfItemContainingMapIndexOutlineMap(m, outlineMap_.get());
        if (found != VXOutlineNotFound)
            break;
    }
    if (found == VXOutlineNotFound)
        return rows;
    uint64_t last = VXOutlineNotFound;
    for (uint64_t k = end; k > m; --k) {
        last = first->visibleIndexOfItemContainingMapIndexOutlineMap(k, outlineMap_.get());
        if (last != VXOutlineNotFound)
            break;
    }
    // Without a second hit the result is the one row of the first. With hits at 2 and 4 the rows
    // are 3, 4 and 5.
    span(found + 1, last == VXOutlineNotFound ? found + 1 : last + 1);
    return rows;
}

// The row of a heading together with the rows beneath it, as a start and a length. Row 0, rows
// outside the first section and rows that are not structure headings give an empty range.
pf::Range VXOutlineBrowserController::quantizeIndexToIncludeSubelements(uint64_t row) const
{
    if (outlineSections_.empty() || row == 0 || row >= outlineSections_.front()->visibleItemCount())
        return {0, 0};
    const VXOutlineBrowserSection* first = outlineSections_.front().get();
    pf::Ref<VXOutlineItem> item = first->itemAtVisibleIndex(row);
    if (!item || !item->isStructureAutotitle())
        return {0, 0};
    uint64_t end = row + 1;
    for (; end < first->visibleItemCount(); ++end) {
        pf::Ref<VXOutlineItem> next = first->itemAtVisibleIndex(end);
        // Tag rows never end the run, whatever their level. A heading of the same or a higher rank
        // does: with levels 1, 2, 2, 1 on rows 3 to 6, row 3 gives start 3 and length 3.
        if (next->type != VXOutlineItemTagElement && next->level <= item->level)
            break;
    }
    return {row, end - row};
}

// ---- references

std::vector<pf::Ref<VXOutlineBrowserItemSpec>> VXOutlineBrowserController::itemSpecArrayForItemIndexSet(
    const VXOutlineRowIndexes& rows) const
{
    std::vector<pf::Ref<VXOutlineBrowserItemSpec>> specs;
    for (uint64_t row : rows) {
        // Rows past the end have no item and are left out, so the result may be shorter than the
        // input.
        if (pf::Ref<VXOutlineItem> item = itemAtIndex(row))
            specs.push_back(VXOutlineBrowserItemSpec::initWithUniqueIDIsAutotitleIndexInOutlineMap(
                item->uniqueID, item->isAutotitle(), item->indexInOutlineMap));
    }
    return specs;
}

// Finds the present rows for specs that may have been taken from earlier rows. Specs whose object
// has left the map, or has no visible row, are dropped.
VXOutlineRowIndexes VXOutlineBrowserController::itemIndexSetForItemSpecArray(
    const std::vector<pf::Ref<VXOutlineBrowserItemSpec>>& specs) const
{
    VXOutlineRowIndexes rows;
    if (!outlineMap_)
        return rows;
    for (const auto& spec : specs) {
        // Unique ID and autotitle flag identify the object; the old map index is passed only as a
        // hint.
        const uint64_t mapIndex = outlineMap_->outlineMapIndexWithObjectUniqueIDIsAutotitleIndexHint(
            spec->uniqueID(), spec->isAutotitle(), spec->indexInOutlineMap());
        if (mapIndex >= outlineMap_->count())
            continue;
        const uint64_t row = outlineMapIndexToOutlineItemIndex(mapIndex);
        if (row != VXOutlineNotFound)
            rows.push_back(row);
    }
    // Specs arrive in the order the caller had them and may repeat, while the result must be
    // ascending without duplicates.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::vector<pf::Ref<VXOutlineBrowserItemSpec>> VXOutlineBrowserController::selectionSpecsArray()
{
    if (!owner_)
        return {};
    return itemSpecArrayForItemIndexSet(owner_->selectionIndexesSetForOutlineBrowswerController(this));
}

void VXOutlineBrowserController::setSelectionSpecsArray(const std::vector<pf::Ref<VXOutlineBrowserItemSpec>>& specs)
{
    if (owner_)
        owner_->setSelectionIndexesSetForOutlineBrowser(itemIndexSetForItemSpecArray(specs), this);
}

pf::Ref<VXOutlineBrowserItemSpec> VXOutlineBrowserController::expandedItemSpec() const
{
    // An item that no longer has a row gives no spec. This is why setOutlineSections asks before
    // it replaces the sections.
    if (!expandedOutlineItem_ || indexOfOutlineItem(expandedOutlineItem_.get()) == VXOutlineNotFound)
        return nullptr;
    return VXOutlineBrowserItemSpec::initWithUniqueIDIsAutotitleIndexInOutlineMap(
        expandedOutlineItem_->uniqueID, expandedOutlineItem_->isAutotitle(), expandedOutlineItem_->indexInOutlineMap);
}

void VXOutlineBrowserController::setExpandedItemSpec(const VXOutlineBrowserItemSpec* spec)
{
    pf::Ref<VXOutlineItem> item;
    if (spec) {
        const VXOutlineRowIndexes rows = itemIndexSetForItemSpecArray({pf::Ref<VXOutlineBrowserItemSpec>(
            const_cast<VXOutlineBrowserItemSpec*>(spec))});
        // One spec resolves to at most one row, so the first is the only one.
        if (!rows.empty())
            item = itemAtIndex(rows.front());
    }
    setExpandedOutlineItem(item);
}

void VXOutlineBrowserController::setExpandedOutlineItem(pf::Ref<VXOutlineItem> item)
{
    expandedOutlineItem_ = std::move(item);
    if (owner_)
        owner_->reloadExpandedItemForOutlineBrowserController(this);
}

// ---- disclosure

void VXOutlineBrowserController::setDisclosureStateForOutlineItemRecursive(bool isOpen, const VXOutlineItem* item,
                                                                           bool recursive)
{
    if (!item)
        return;
    if (item->type != VXOutlineItemSectionHeader) {
        // The item may have been made for an earlier map, so its index is checked before use.
        if (outlineMap_ && item->indexInOutlineMap < outlineMap_->count()) {
            if (!recursive) {
                outlineMap_->setDisclosureStateAtIndex(item->indexInOutlineMap, isOpen);
            } else {
                // The subtree can hold tags as well as headings, and only headings are given a
                // state.
                const pf::Range subtree = outlineMap_->quantizeMapIndex(item->indexInOutlineMap);
                for (uint64_t i = subtree.location; i < subtree.location + subtree.length; ++i)
                    if (outlineMap_->elements()[i].fElementType == VXOutlineElementStructure)
                        outlineMap_->setDisclosureStateAtIndex(i, isOpen);
            }
        }
    } else {
        // A section header has no map element. Its object holds the section ID, under which the
        // state is kept in this controller and not in the map.
        const QString sectionID = pf::stringValue(item->object.get());
        auxiliaryDisclosureStates_.insert(sectionID, isOpen);
        // Only the structure section has headings to pass the state on to; for other sections
        // recursive makes no difference.
        if (recursive && sectionID == VXOutlineStructureSectionID() && outlineMap_) {
            for (uint64_t i = 0; i < outlineMap_->count(); ++i)
                if (outlineMap_->elements()[i].fElementType == VXOutlineElementStructure)
                    outlineMap_->setDisclosureStateAtIndex(i, isOpen);
        }
    }
    reloadFromMap();
    if (owner_)
        owner_->refreshSelectionForOutlineBrowserController(this);
}

bool VXOutlineBrowserController::disclosureStateForSectionID(const QString& sectionID) const
{
    // Sections count as open until a state has been stored for them.
    return auxiliaryDisclosureStates_.value(sectionID, true);
}

// Opens whatever hides the object and returns its row. The result is VXOutlineNotFound if the
// object is not in the map or still has no row afterwards.
uint64_t VXOutlineBrowserController::revealItemWithIDIsAutotitle(uint64_t uniqueID, bool isAutotitle)
{
    const uint64_t c =
        outlineMap_ ? outlineMap_->outlineMapIndexWithObjectUniqueIDIsAutotitleIndexHint(uniqueID, isAutotitle, 0)
                    : VXOutlineNotFound;
    if (!outlineMap_ || c >= outlineMap_->count()) {
        VXLog_imp(1, "%s unable to find index for object with id %lu", __PRETTY_FUNCTION__, (unsigned long)uniqueID);
        return VXOutlineNotFound;
    }
    const auto& elements = outlineMap_->elements();
    const bool structure = elements[c].fElementType == VXOutlineElementStructure;
    // Records whether a closed heading was opened, so that the rows are rebuilt only when needed.
    bool changed = false;
    // Tags shown in sections of their own do not sit under headings, so for them only the section
    // has to be open.
    if (!displayTagsSeparately_ || structure) {
        std::optional<uint64_t> heading;
        if (structure || c == 0) {
            heading = c;
        } else {
            // A tag belongs to the nearest heading before it, which must be open for the tag to
            // show. A heading that is itself the target keeps its state.
            for (uint64_t i = c; i-- > 0;) {
                if (elements[i].fElementType == VXOutlineElementStructure) {
                    heading = i;
                    // The flag is read before the state is set, because only a heading that was
                    // closed calls for a rebuild.
                    changed = changed || !elements[i].fIsOpen;
                    outlineMap_->setDisclosureStateAtIndex(i, true);
                    break;
                }
            }
        }
        if (heading) {
            // Walks back through the ancestors, each being the nearest earlier heading of a
            // smaller level than the last. From level 3, preceded in backward order by levels 3,
            // 2, 2 and 1, it opens the first 2 and the 1 and passes over the others.
            uint64_t smallest = elements[*heading].fLevel;
            for (uint64_t i = *heading; i-- > 0;) {
                if (elements[i].fElementType != VXOutlineElementStructure || elements[i].fLevel >= smallest)
                    continue;
                smallest = elements[i].fLevel;
                changed = changed || !elements[i].fIsOpen;
                outlineMap_->setDisclosureStateAtIndex(i, true);
            }
        }
    }
    QString section = VXOutlineStructureSectionID();
    if (displayTagsSeparately_ && !structure) {
        if (elements[c].fElementType == VXOutlineElementBookmark) {
            section = VXOutlineBookmarksSectionID();
        } else {
            auto* autotitle = dynamic_cast<const VXAutotitle*>(elements[c].fObject.get());
            section = VXOutlineStreamSectionID(autotitle ? autotitle->streamIdentification() : QString());
        }
    }
    // Opening the section rebuilds the rows and so takes in any opened headings too; one rebuild
    // serves both.
    if (!disclosureStateForSectionID(section)) {
        auxiliaryDisclosureStates_.insert(section, true);
        reloadFromMap();
    } else if (changed) {
        reloadFromMap();
    }
    // Looked up after the rebuild, since opening headings moves the rows.
    return outlineMapIndexToOutlineItemIndex(c);
}

// ---- options and filters

void VXOutlineBrowserController::setDisplayTagsSeparately(bool on)
{
    if (on == displayTagsSeparately_)
        return;
    displayTagsSeparately_ = on;
    reloadFromMap();
    if (owner_)
        owner_->refreshDisplayOptionsDisplayForOutlineBrowserController(this);
}

void VXOutlineBrowserController::setShowComments(bool on)
{
    if (on == showComments_)
        return;
    showComments_ = on;
    reloadFromMap();
    if (owner_)
        owner_->refreshDisplayOptionsDisplayForOutlineBrowserController(this);
}

void VXOutlineBrowserController::setTextFilter(const QString& filter)
{
    // Qt treats a null and an empty string as equal, so the null state is compared separately to
    // let a change between the two through.
    if (filter == textFilter_ && filter.isNull() == textFilter_.isNull())
        return;
    textFilter_ = filter;
    reloadFromMap();
}

void VXOutlineBrowserController::setTagFilter(pf::Ref<VXTagSet> filter)
{
    // The pointer comparison also covers two null filters. A change between null and a set falls
    // through and rebuilds.
    if (filter == tagFilter_ || (filter && tagFilter_ && filter->isEqual(tagFilter_.get())))
        return;
    tagFilter_ = std::move(filter);
    reloadFromMap();
}

void VXOutlineBrowserController::setMarkerFilter(pf::Ref<pf::Set> filter)
{
    if (filter == markerFilter_ || (filter && markerFilter_ && filter->isEqual(markerFilter_.get())))
        return;
    markerFilter_ = std::move(filter);
    reloadFromMap();
}

// The distinct tags of the objects in the map, sorted for the user's locale. Without a map the set
// is empty.
pf::Ref<VXTagSet> VXOutlineBrowserController::tagRepertoire() const
{
    std::vector<pf::Ref<VXTag>> tags;
    QSet<QString> seen;
    for (uint64_t i = 0; outlineMap_ && i < outlineMap_->count(); ++i) {
        const VXTagSet* set = outlineObjectTags(outlineMap_->elements()[i].fObject.get());
        for (size_t t = 0; set && set->tags() && t < set->tags()->count(); ++t) {
            auto* tag = dynamic_cast<VXTag*>(set->tags()->objectAtIndex(t));
            // Tags are told apart by value: the first tag with a given value is kept and later
            // ones are skipped.
            if (tag && !seen.contains(tag->value())) {
                seen.insert(tag->value());
                tags.push_back(pf::Ref<VXTag>(tag));
            }
        }
    }
    std::sort(tags.begin(), tags.end(),
              [](const pf::Ref<VXTag>& a, const pf::Ref<VXTag>& b) { return a->value().localeAwareCompare(b->value()) < 0; });
    auto array = pf::MutableArray::create();
    for (const auto& tag : tags)
        array->addObject(tag);
    return VXTagSet::tagSetWithTags(array.get());
}

// ---- saved state

pf::Ref<pf::Dictionary> VXOutlineBrowserController::stateDictionaryXML() const
{
    auto state = pf::MutableDictionary::create();
    state->setObjectForKey(outlineStateBool(displayTagsSeparately_), "display-tags-separately");
    state->setObjectForKey(outlineStateBool(showComments_), "show-comments");
    state->setObjectForKey(outlineMap_ ? pf::Ref<pf::Object>(outlineMap_->disclosureStates()) : pf::Ref<pf::Object>(pf::Array::create()),
                           "disclosure-states");
    state->setObjectForKey(tagDictionaries(), "tag-dictionaries");
    return state;
}

void VXOutlineBrowserController::setStateFromDictionaryXML(const pf::Dictionary* state)
{
    if (takeStateFromDictionaryXML(state))
        reloadFromMap();
}

// Takes over the saved state without rebuilding the rows, so a caller must follow with
// reloadFromMap, as setStateFromDictionaryXML does. False means the dictionary was null or empty
// and nothing was changed.
bool VXOutlineBrowserController::takeStateFromDictionaryXML(const pf::Dictionary* state)
{
    if (!state || state->count() == 0)
        return false;
    displayTagsSeparately_ = outlineStateBoolValue(state->objectForKey("display-tags-separately"));
    showComments_ = outlineStateBoolValue(state->objectForKey("show-comments"));
    // The headings' states live in the map, so it must be set beforehand; without one this part of
    // the saved state is passed over.
    if (outlineMap_)
        outlineMap_->setDisclosureStates(dynamic_cast<const pf::Array*>(state->objectForKey("disclosure-states")));
    applyTagDictionaries(dynamic_cast<const pf::Array*>(state->objectForKey("tag-dictionaries")));
    return true;
}

pf::Ref<pf::Array> VXOutlineBrowserController::tagDictionaries() const
{
    auto dictionaries = pf::MutableArray::create();
    QStringList identifiers = auxiliaryDisclosureStates_.keys();
    // Sorted so that equal states are written in the same order, however the container orders its
    // keys.
    identifiers.sort();
    for (const QString& identifier : identifiers) {
        auto entry = pf::MutableDictionary::create();
        entry->setObjectForKey(pf::str(identifier), "subtree-identification");
        entry->setObjectForKey(outlineStateBool(auxiliaryDisclosureStates_.value(identifier)), "subtree-is-open");
        dictionaries->addObject(entry);
    }
    return dictionaries;
}

// Merges the saved section states into the present ones: sections that are not named keep their
// state. Null does nothing, and entries that are not dictionaries are skipped.
void VXOutlineBrowserController::applyTagDictionaries(const pf::Array* dictionaries)
{
    for (size_t i = 0; dictionaries && i < dictionaries->count(); ++i) {
        auto* entry = dynamic_cast<const pf::Dictionary*>(dictionaries->objectAtIndex(i));
        if (!entry)
            continue;
        // An entry with an identifier is in the form tagDictionaries writes, and needs no
        // translation.
        if (const pf::Object* identifier = entry->objectForKey("subtree-identification")) {
            auxiliaryDisclosureStates_.insert(pf::stringValue(identifier),
                                              outlineStateBoolValue(entry->objectForKey("subtree-is-open")));
            continue;
        }
        // The older form names the section by an autotitle flow spec.
        const VXAutotitleFlowSpecs spec = VXAutotitleFlowSpecsMake(pf::integerValue(entry->objectForKey("tag-level")),
                                                                   pf::integerValue(entry->objectForKey("tag-index")));
        QString section;
        // Two pairs are reserved: level -1 with index -1 is the structure section, level -2 with
        // index 1 the bookmarks. Other pairs are turned into an autotitle stream, so level 0 with
        // index 2 goes to the last branch.
        if (spec.level == -1 && spec.index == -1)
            section = VXOutlineStructureSectionID();
        else if (spec.level == -2 && spec.index == 1)
            section = VXOutlineBookmarksSectionID();
        else
            section = VXOutlineStreamSectionID(VXAutotitle::streamIdentificationWithAutotitleFlowSpec(spec));
        auxiliaryDisclosureStates_.insert(section, outlineStateBoolValue(entry->objectForKey("tag-tree-open")));
    }
}
