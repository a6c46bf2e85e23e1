/*
 * Merges autotitles and bookmarks into one list of outline rows and translates between row indexes
 * and the indexes of the two source maps. An update borrows both maps, reads them through a
 * resumable two-way merge, and either finds the held rows unchanged or builds a new list that
 * takes over the headings' open states. The borrowed references are dropped before the update
 * returns, while the two map counts are kept, because later translations use them for positions
 * past the last row. Translations otherwise work from the type and original index stored in each
 * row.
 */
#include "document/maps/VXOutlineMap.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/crossrefs/VXBookmarksMap.h"
#include "structures/objects/VXBookmark.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace {

// Differs from the autotitle index lookup, which reports a miss as the row count; callers must
// test for the right one.
constexpr uint64_t kOutlineNotFound = uint64_t(std::numeric_limits<int64_t>::max());

const char* outlineTypeName(int32_t type)
{
    switch (type) {
    case VXOutlineElementStructure: return "structure";
    case VXOutlineElementCaption: return "caption";
    default: return "bookmark";
    }
}

} // namespace

bool VXOutlineElementIsEqualToOutlineElement(const VXOutlineElement& a, const VXOutlineElement& b)
{
    // The open state is left out because freshly read rows are open by default; comparing it would
    // make any closed row look like a change and force a rebuild.
    return a.fElementType == b.fElementType && a.fLevel == b.fLevel && a.fOriginalIndex == b.fOriginalIndex
           && a.fObject == b.fObject && a.marker == b.marker && a.fObjectIdentification == b.fObjectIdentification
           && a.fGivenNumber == b.fGivenNumber;
}

void VXOutlineMap::setAutotitleMap(pf::Ref<VXAutotitleMap> map) { autotitleMap_ = std::move(map); }

// ---- reading the merge

void VXOutlineMap::startReadIteration()
{
    // The negative index makes the next read fetch the first autotitle's info, so that info comes
    // from the map set at that time.
    autotitleReadIndex_ = -1;
    bookmarkReadIndex_ = 0;
}

void VXOutlineMap::cacheAutotitleInfo(uint64_t index)
{
    // Past the last autotitle the cache is reset to an empty element, so the map is not asked for
    // an index beyond its count.
    nextAutotitleMapElementInfo_ =
        autotitleMap_ && index < autotitleCount_ ? autotitleMap_->elementInfoAtIndex(index) : VXAutotitleMapElement{};
}

VXOutlineElement VXOutlineMap::autotitleRow(const VXAutotitleMapElement& info, uint64_t index) const
{
    VXOutlineElement row;
    row.fElementType = info.fIsStructure ? VXOutlineElementStructure : VXOutlineElementCaption;
    row.fLevel = info.fLevel;
    row.fOriginalIndex = index;
    row.fObject = pf::Ref<pf::Object>(info.fAutotitle);
    row.marker = info.fAutotitleMarker;
    row.fObjectIdentification = info.fAutotitleID;
    row.fGivenNumber = info.fGivenNumber;
    row.fIsOpen = true;
    return row;
}

VXOutlineElement VXOutlineMap::bookmarkRow(const VXBookmarksMapItem& item, uint64_t index) const
{
    VXOutlineElement row;
    row.fElementType = VXOutlineElementBookmark;
    row.fLevel = 0;
    row.fOriginalIndex = index;
    row.fObject = pf::Ref<pf::Object>(const_cast<pf::Object*>(item.bookmark));
    row.marker = item.marker;
    // A map item that names no bookmark rendering still gets its row.
    auto* rendering = dynamic_cast<const VXBookmarkRenderingObject*>(item.bookmark);
    const VXBookmark* bookmark = rendering ? rendering->bookmarkObject() : nullptr;
    // Without a bookmark the identification is 0, so such rows cannot be told apart by
    // identification alone.
    row.fObjectIdentification = bookmark ? bookmark->runtimeIdentification() : 0;
    row.fGivenNumber = 0;
    row.fIsOpen = true;
    return row;
}

// Compares just the next entry of each map, so both must already be in text order. Autotitles at
// 10 and 30 with bookmarks at 10 and 20 come out as autotitle 10, bookmark 10, bookmark 20,
// autotitle 30.
bool VXOutlineMap::readNextElement(VXOutlineElement* element)
{
    if (autotitleReadIndex_ < 0) {
        autotitleReadIndex_ = 0;
        cacheAutotitleInfo(0);
    }
    const bool bookmarksRemain = bookmarkItems_ && bookmarkReadIndex_ < bookmarksCount_;
    const bool autotitlesRemain = uint64_t(autotitleReadIndex_) < autotitleCount_;
    if (!autotitlesRemain && !bookmarksRemain)
        return false;
    // A bookmark at the autotitle's own position comes after it.
    const bool bookmarkFirst =
        bookmarksRemain
        && (!autotitlesRemain
            || VXBookmarksMapItemCompareWithTextLocation(bookmarkItems_[bookmarkReadIndex_],
                                                         VXTextLocationMakePlain(nextAutotitleMapElementInfo_.fOffset))
                   == -1);
    if (bookmarkFirst) {
        *element = bookmarkRow(bookmarkItems_[bookmarkReadIndex_], bookmarkReadIndex_);
        ++bookmarkReadIndex_;
        return true;
    }
    const uint64_t index = uint64_t(autotitleReadIndex_);
    *element = autotitleRow(nextAutotitleMapElementInfo_, index);
    ++autotitleReadIndex_;
    // Overwrites the cached info, so it has to follow the building of the row from it.
    cacheAutotitleInfo(index + 1);
    return true;
}

// ---- updating

void VXOutlineMap::dropUpdateReferences()
{
    autotitleMap_ = nullptr;
    bookmarkItems_ = nullptr;
}

bool VXOutlineMap::updateWithAutotitleMapBookmarkMapForceUpdate(VXAutotitleMap* autotitleMap,
                                                               VXBookmarksMap* bookmarkMap, bool forceUpdate)
{
    // This is a bare pointer into the bookmark map's own storage, so that map must stay alive and
    // unaltered until the update drops the pointer.
    bookmarkItems_ = bookmarkMap && bookmarkMap->count() ? bookmarkMap->items().data() : nullptr;
    bookmarksCount_ = bookmarkItems_ ? bookmarkMap->count() : 0;
    autotitleMap_ = pf::Ref<VXAutotitleMap>(autotitleMap);
    autotitleCount_ = autotitleMap ? autotitleMap->elementsCount() : 0;
    autotitleMapMax_ = autotitleCount_;
    bookmarkMapMax_ = bookmarksCount_;
    totalCount_ = autotitleCount_ + bookmarksCount_;
    // A different row count already proves a change, so the row-by-row comparison is skipped.
    if (totalCount_ != elements_.size())
        forceUpdate = true;

    if (!forceUpdate) {
        bool same = true;
        VXOutlineElement row;
        startReadIteration();
        for (uint64_t i = 0; same && readNextElement(&row); ++i)
            same = i < elements_.size() && VXOutlineElementIsEqualToOutlineElement(row, elements_[i]);
        // The held rows stay in place here, and with them their open states and the maximum depth.
        if (same) {
            dropUpdateReferences();
            return false;
        }
    }

    // A heading keeps the state it had, wherever it stood now.
    std::unordered_map<uint64_t, bool> headingStates;
    // States are keyed by identification, not by row, so a heading that moved keeps its state. If
    // two old headings share an identification, the first one's state counts. Captions and
    // bookmarks are not recorded and start open after a rebuild.
    for (const VXOutlineElement& old : elements_)
        if (old.fElementType == VXOutlineElementStructure)
            headingStates.try_emplace(old.fObjectIdentification, old.fIsOpen);
    std::vector<VXOutlineElement> rows;
    rows.reserve(totalCount_);
    VXOutlineElement row;
    // The comparison above may have read part or all of the merge, so reading starts over.
    startReadIteration();
    uint64_t depth = 0;
    while (readNextElement(&row)) {
        if (row.fElementType == VXOutlineElementStructure) {
            auto old = headingStates.find(row.fObjectIdentification);
            row.fIsOpen = old == headingStates.end() || old->second;
        }
        depth = std::max(depth, row.fLevel);
        rows.push_back(row);
    }
    maxDepth_ = depth;
    // The old rows are replaced once the new list is complete; until then they still supply the
    // states and the comparison.
    elements_ = std::move(rows);
    dropUpdateReferences();
    return true;
}

// ---- disclosure

pf::Ref<pf::Array> VXOutlineMap::disclosureStates() const
{
    auto states = pf::MutableArray::create();
    for (const VXOutlineElement& row : elements_)
        states->addObject(pf::Ref<pf::Object>(row.fIsOpen ? VXBool::yes() : VXBool::no()));
    return states;
}

void VXOutlineMap::setDisclosureStates(const pf::Array* states)
{
    if (!states || states->count() != elements_.size())
        return;
    for (uint64_t i = 0; i < elements_.size(); ++i) {
        auto* state = dynamic_cast<const VXBool*>(states->objectAtIndex(i));
        // An entry that is not a VXBool closes its row.
        elements_[i].fIsOpen = state && state->boolValue();
    }
}

// ---- index translation

uint64_t VXOutlineMap::autotitleMapIndexWithOutlineMapIndex(uint64_t index) const
{
    // Accepting the row count as an index lets the exclusive end of a range be translated too.
    if (index >= elements_.size())
        return autotitleMapMax_;
    if (elements_[index].fElementType == VXOutlineElementBookmark) {
        VXLog_imp(1, "autotitleMapIndexWithOutlineMapIndex, not an autotitle element");
        return 0;
    }
    return elements_[index].fOriginalIndex;
}

uint64_t VXOutlineMap::bookmarkMapIndexWithOutlineMapIndex(uint64_t index) const
{
    if (index >= elements_.size())
        return bookmarkMapMax_;
    if (elements_[index].fElementType != VXOutlineElementBookmark) {
        VXLog_imp(1, "bookmarkMapIndexWithOutlineMapIndex, not a bookmark element");
        // 0 is also the index of the first bookmark, so callers should check the row's type before
        // asking.
        return 0;
    }
    return elements_[index].fOriginalIndex;
}

pf::Range VXOutlineMap::autotitleMapRangeWithOutlineMapRange(pf::Range range) const
{
    const uint64_t count = elements_.size();
    // The end is exclusive, and the row standing there supplies the end index. For rows autotitle
    // 0, bookmark 0, autotitle 1, autotitle 2, the range {0, 2} ends at autotitle 1 and gives {0,
    // 1}; {2, 2} ends at the row count and gives {1, 2}. Bookmarks inside the range drop out.
    const uint64_t end = range.location + range.length;
    const bool firstIsAutotitle =
        range.location < count && elements_[range.location].fElementType != VXOutlineElementBookmark;
    if (firstIsAutotitle && end == count) {
        const uint64_t first = elements_[range.location].fOriginalIndex;
        return pf::makeRange(first, autotitleMapMax_ - first);
    }
    if (firstIsAutotitle && end < count && elements_[end].fElementType != VXOutlineElementBookmark) {
        const uint64_t first = elements_[range.location].fOriginalIndex;
        return pf::makeRange(first, elements_[end].fOriginalIndex - first);
    }
    VXLog_imp(1, "autotitleMapRangeWithOutlineMapRange, bad range");
    return pf::makeRange(0, 0);
}

uint64_t VXOutlineMap::outlineMapIndexWithAutotitleMapIndex(uint64_t index) const
{
    // Captions and headings share one index space, that of the autotitle map, so both kinds are
    // searched.
    for (uint64_t i = 0; i < elements_.size(); ++i)
        if (elements_[i].fElementType != VXOutlineElementBookmark && elements_[i].fOriginalIndex == index)
            return i;
    return elements_.size();
}

pf::Range VXOutlineMap::outlineMapRangeWithAutotitleRange(pf::Range range) const
{
    const uint64_t first = outlineMapIndexWithAutotitleMapIndex(range.location);
    // An end equal to the autotitle count matches no row and becomes the row count, so trailing
    // bookmarks are included. Bookmarks before the next autotitle are included likewise. The check
    // below keeps the unsigned subtraction from wrapping.
    const uint64_t end = outlineMapIndexWithAutotitleMapIndex(range.location + range.length);
    return pf::makeRange(first, end >= first ? end - first : 0);
}

pf::Range VXOutlineMap::quantizeMapIndex(uint64_t index) const
{
    const uint64_t count = elements_.size();
    if (index >= count)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("index %1 out of bounds: %2").arg(index).arg(count));
    const VXOutlineElement& row = elements_[index];
    if (row.fElementType != VXOutlineElementStructure)
        return pf::makeRange(index, 1);
    uint64_t end = index + 1;
    // The type is tested along with the level, because bookmarks have level 0 and would otherwise
    // end every section. For heading level 1, heading level 2, caption, heading level 1, index 0
    // gives {0, 3} and index 1 gives {1, 2}.
    while (end < count
           && !(elements_[end].fElementType == VXOutlineElementStructure && elements_[end].fLevel <= row.fLevel))
        ++end;
    return pf::makeRange(index, end - index);
}

uint64_t VXOutlineMap::outlineMapIndexWithObjectUniqueIDIsAutotitleIndexHint(uint64_t identification,
                                                                              bool isAutotitle,
                                                                              uint64_t indexHint) const
{
    const auto matches = [&](const VXOutlineElement& row) {
        // The kind is compared as well, since an autotitle and a bookmark may carry the same
        // number.
        return row.fObjectIdentification == identification
               && (row.fElementType != VXOutlineElementBookmark) == isAutotitle;
    };
    const uint64_t count = elements_.size();
    // A hint past the end falls back to 0, which makes the search a plain forward scan. With five
    // rows and hint 3, the order is 3, 4, 2, 1, 0.
    const uint64_t start = indexHint < count ? indexHint : 0;
    for (uint64_t i = start; i < count; ++i)
        if (matches(elements_[i]))
            return i;
    // Counts one above the row it tests, so the unsigned index stops at 0 without wrapping.
    for (uint64_t i = start; i > 0; --i)
        if (matches(elements_[i - 1]))
            return i - 1;
    return kOutlineNotFound;
}

QString VXOutlineMap::description() const
{
    QString out;
    for (uint64_t i = 0; i < elements_.size(); ++i) {
        const VXOutlineElement& row = elements_[i];
        out += QStringLiteral("%1\nfElementType: %2\nfLevel: %3\nfOriginalIndex: %4\nfObject: %5\n"
                              "fObjectIdentification: %6\nfGivenNumber: %7\nfIsOpen: %8\n")
                   .arg(i)
                   .arg(QString::fromLatin1(outlineTypeName(row.fElementType)))
                   .arg(row.fLevel)
                   .arg(row.fOriginalIndex)
                   .arg(row.fObject ? row.fObject->description() : QStringLiteral("(null)"))
                   .arg(row.fObjectIdentification)
                   .arg(row.fGivenNumber)
                   .arg(row.fIsOpen ? QStringLiteral("YES") : QStringLiteral("NO"));
    }
    return out;
}
