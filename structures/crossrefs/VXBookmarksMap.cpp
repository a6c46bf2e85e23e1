/*
 * Keeps bookmark items sorted by document position as they are added. Insertion relies on
 * VXBookmarksMapItemCompare, which places a note's bookmarks at the note's anchor, so main text
 * and notes share one order.
 */
#include "structures/crossrefs/VXBookmarksMap.h"

#include "foundation/containers/VXExceptionNames.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Format.h"

namespace {

// Where an item stands in the main flow: its note's anchor in a note.
VXTextLocation bookmarkMainFlowLocation(const VXBookmarksMapItem& item)
{
    return item.inNote ? item.noteTextLocation : item.textLocation;
}

} // namespace

int VXBookmarksMapItemCompare(const VXBookmarksMapItem& a, const VXBookmarksMapItem& b)
{
    if (a.inNote == b.inNote) {
        // Two notes are ordered by their anchors first; the places inside the notes decide only
        // when the anchors are equal.
        if (a.inNote) {
            int anchors = VXTextLocationsCompare(a.noteTextLocation, b.noteTextLocation);
            if (anchors != 0)
                return anchors;
        }
        return VXTextLocationsCompare(a.textLocation, b.textLocation);
    }
    // A location inside a note counts in the note's own text, so against a main text item only the
    // anchor is comparable.
    return VXTextLocationsCompare(bookmarkMainFlowLocation(a), bookmarkMainFlowLocation(b));
}

int VXBookmarksMapItemCompareWithTextLocation(const VXBookmarksMapItem& item, VXTextLocation location)
{
    return VXTextLocationsCompare(bookmarkMainFlowLocation(item), location);
}

VXBookmarksMap::VXBookmarksMap(uint64_t capacity)
{
    // The capacity only reserves room and sets no limit; zero means the default.
    items_.reserve(capacity == 0 ? kDefaultCapacity : capacity);
}

pf::Ref<VXBookmarksMap> VXBookmarksMap::initWithCapacity(uint64_t capacity)
{
    return pf::make<VXBookmarksMap>(capacity);
}

void VXBookmarksMap::addBookmarkAtTextLocationInNoteNoteTextLocationMarker(const pf::Object* bookmark,
                                                                           VXTextLocation location, bool inNote,
                                                                           VXTextLocation noteTextLocation,
                                                                           int32_t marker)
{
    VXBookmarksMapItem item{bookmark, marker, location, inNote, noteTextLocation};
    size_t at = items_.size();
    // Searching from the end makes an in-order arrival a plain append. With items at 5 and 9, a
    // new 7 steps back once and lands between them; a second 9 would stay behind the first.
    while (at > 0 && VXBookmarksMapItemCompare(items_[at - 1], item) > 0)
        --at;
    items_.insert(items_.begin() + static_cast<ptrdiff_t>(at), item);
}

VXBookmarksMapItem VXBookmarksMap::itemAtIndex(uint64_t index) const
{
    if (index >= items_.size())
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            pf::stringWithFormat("VXBookmarksMap: index %lu outside bounds", index));
    return items_[index];
}
