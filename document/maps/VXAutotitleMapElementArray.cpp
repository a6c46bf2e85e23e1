/*
 * Keeps the autotitle entries in a vector sorted by text offset and answers position, section and
 * range questions from it. Insertion goes behind equal offsets and damage shifts the tail by one
 * common delta, which keeps the order that the binary searches rely on. An entry owns a reference
 * to its states path that is counted by hand, so entries must pass through ame_terminate() before
 * they leave the vector. The location equal to the count stands for the end of the text, whose
 * offset is totalTextLength, so that length has to be current before sections are asked for.
 */
#include "document/maps/VXAutotitleMapElementArray.h"

#include "structures/autotitles/VXAutotitle.h"
#include "foundation/containers/VXExceptionNames.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <algorithm>

// For an entry that holds no path yet: the assignment overwrites the path pointer without
// releasing it.
void ame_init(VXAutotitleMapEntry* entry, uint64_t offset, uint64_t streamIndex)
{
    *entry = VXAutotitleMapEntry{};
    entry->offset = offset;
    entry->streamIndex = streamIndex;
}

void ame_terminate(VXAutotitleMapEntry* entry)
{
    entry->autotitle = nullptr;
    entry->title = nullptr;
    asp_release(entry->statesPath);
    entry->statesPath = nullptr;
}

// Takes its own reference to the path, so the caller keeps and later releases its own. A null
// autotitle leaves identification 0 and no title.
void ame_set(VXAutotitleMapEntry* entry, VXAutotitle* autotitle, VXAutotitleStatesPath* path, int32_t marker)
{
    // Retained before the old path is released, because both may be the same object, and releasing
    // its last reference first would destroy it.
    asp_retain(path);
    asp_release(entry->statesPath);
    entry->statesPath = path;
    entry->autotitle = autotitle;
    entry->marker = marker;
    entry->identification = autotitle ? autotitle->identification() : 0;
    entry->title = autotitle ? autotitle->attributedTitle().get() : nullptr;
}

VXAutotitleMapElementArray* amea_new() { return new VXAutotitleMapElementArray; }

// Entries are cleared first, since deleting the vector alone would not release the paths they
// hold.
void amea_free(VXAutotitleMapElementArray* array)
{
    if (!array)
        return;
    amea_clear(array);
    delete array;
}

void amea_clear(VXAutotitleMapElementArray* array)
{
    for (VXAutotitleMapEntry& entry : array->entries)
        ame_terminate(&entry);
    array->entries.clear();
}

void amea_set_total_text_length(VXAutotitleMapElementArray* array, uint64_t length) { array->totalTextLength = length; }

namespace {

// The entries are sorted by offset: every lookup halves. A hint only picks
// which of several equal answers is given, as a walk from it would find.
using Entries = std::vector<VXAutotitleMapEntry>;

// Gives the vector's size when no entry qualifies. For offsets 10, 20, 20, 30 searched from 0,
// offset 20 gives 1, 25 gives 3 and 31 gives 4. The start must not exceed the size.
uint64_t firstAtOrAfter(const Entries& entries, uint64_t from, uint64_t offset)
{
    auto at = std::lower_bound(entries.begin() + int64_t(from), entries.end(), offset,
                               [](const VXAutotitleMapEntry& entry, uint64_t wanted) { return entry.offset < wanted; });
    return uint64_t(at - entries.begin());
}

// Searches only the entries before the end index and gives that index when none lies after the
// offset. For offsets 10, 20, 20, 30 and end index 4, offset 20 gives 3.
uint64_t firstAfter(const Entries& entries, uint64_t to, uint64_t offset)
{
    auto after = std::upper_bound(entries.begin(), entries.begin() + int64_t(to), offset,
                                  [](uint64_t wanted, const VXAutotitleMapEntry& entry) { return wanted < entry.offset; });
    return uint64_t(after - entries.begin());
}

} // namespace

// Finds an exact match. For offsets 10, 20, 20, 30 and offset 20, hint 3 gives 2, the nearest
// match going back, and hint 0 gives 1, the nearest going forward. A hint outside the array
// searches from the front.
uint64_t amea_lookup(const VXAutotitleMapElementArray* array, uint64_t offset, uint64_t hint)
{
    const Entries& entries = array->entries;
    const uint64_t count = entries.size();
    if (hint < count && entries[hint].offset == offset)
        return hint;
    if (hint < count && entries[hint].offset > offset) {
        // the last equal one before the hint, as a walk back from it meets first
        const uint64_t after = firstAfter(entries, hint, offset);
        return after > 0 && entries[after - 1].offset == offset ? after - 1 : pf::NotFound;
    }
    const uint64_t at = firstAtOrAfter(entries, hint < count ? hint + 1 : 0, offset);
    return at < count && entries[at].offset == offset ? at : pf::NotFound;
}

// The index lies behind any entries of equal offset, so a new entry follows those already there:
// for offsets 10, 20, 20, 30, offset 20 gives 3 and offset 5 gives 0.
uint64_t amea_lookup_insertion_index(const VXAutotitleMapElementArray* array, uint64_t offset, uint64_t hint)
{
    (void)hint;   // a binary search needs no starting point
    const auto& entries = array->entries;
    auto after = std::upper_bound(entries.begin(), entries.end(), offset,
                                  [](uint64_t wanted, const VXAutotitleMapEntry& entry) { return wanted < entry.offset; });
    return uint64_t(after - entries.begin());
}

uint64_t lookup_location_for_stream_before_offset(const VXAutotitleMapElementArray* array, uint64_t streamIndex,
                                                  uint64_t offset)
{
    const auto& entries = array->entries;
    auto first = std::lower_bound(entries.begin(), entries.end(), offset,
                                  [](const VXAutotitleMapEntry& entry, uint64_t wanted) { return entry.offset < wanted; });
    // Streams are mixed in the array, so the nearest one can only be found by walking back. The
    // test runs before the decrement, so index 0 is still examined and the unsigned counter does
    // not wrap inside the loop.
    for (uint64_t location = uint64_t(first - entries.begin()); location-- > 0;)
        if (entries[location].streamIndex == streamIndex)
            return location;
    return pf::NotFound;
}

void amea_ensure_space(VXAutotitleMapElementArray* array)
{
    if (array->entries.size() < array->capacity)
        return;
    // Doubling keeps repeated insertions from reallocating each time, and the added 16 gets small
    // arrays going: 0 becomes 16, 16 becomes 32, 32 becomes 64. Growth moves the entries, so
    // references to them do not survive an insertion.
    array->capacity = std::max(array->capacity * 2, array->capacity + 16);
    array->entries.reserve(array->capacity);
}

// The new entry has no autotitle, title or path until amea_assign_map_location() is called for the
// returned location. Entries behind it move up by one location.
uint64_t amea_add_offset(VXAutotitleMapElementArray* array, uint64_t offset, uint64_t streamIndex, uint64_t hint)
{
    const uint64_t location = amea_lookup_insertion_index(array, offset, hint);
    amea_ensure_space(array);
    VXAutotitleMapEntry entry;
    ame_init(&entry, offset, streamIndex);
    array->entries.insert(array->entries.begin() + int64_t(location), std::move(entry));
    return location;
}

void amea_assign_map_location(VXAutotitleMapElementArray* array, uint64_t location, VXAutotitleStatesPath* path,
                              VXAutotitle* autotitle, int32_t marker)
{
    // The bounds are checked by at(), which throws for a bad location. Path and autotitle change
    // places between the two signatures.
    ame_set(&array->entries.at(location), autotitle, path, marker);
}

// The range is half open, so a length of 0 holds no entry. For offsets 10, 20, 30, 40 and the
// range 10 to 25, hint 3 gives location 1, the last entry inside; without a usable hint the result
// is 0, the first inside.
uint64_t amea_lookup_location_for_offset_range(const VXAutotitleMapElementArray* array, uint64_t offset,
                                               uint64_t length, uint64_t hint)
{
    const Entries& entries = array->entries;
    const uint64_t count = entries.size();
    const uint64_t end = offset + length;
    auto inside = [&](uint64_t location) { return entries[location].offset >= offset && entries[location].offset < end; };
    if (hint < count && inside(hint))
        return hint;
    if (hint < count && entries[hint].offset >= offset) {
        // the hint lies after the range: its last entry before the hint
        const uint64_t before = firstAtOrAfter(entries, 0, end);
        return before > 0 && before <= hint && inside(before - 1) ? before - 1 : pf::NotFound;
    }
    // Here the hint lies before the range or is unusable, so the first entry inside is the nearest
    // one going forward.
    const uint64_t at = firstAtOrAfter(entries, hint < count ? hint + 1 : 0, offset);
    return at < count && inside(at) ? at : pf::NotFound;
}

uint64_t amea_lookup_location_at_or_after_offset(const VXAutotitleMapElementArray* array, uint64_t offset,
                                                 uint64_t hint)
{
    (void)hint;   // a binary search needs no starting point
    return firstAtOrAfter(array->entries, 0, offset);
}

void amea_delete_range(VXAutotitleMapElementArray* array, uint64_t location, uint64_t count)
{
    auto& entries = array->entries;
    // A count that reaches past the end is cut: with 5 entries, location 3 and count 10 delete
    // locations 3 and 4.
    const uint64_t end = std::min<uint64_t>(location + count, entries.size());
    if (location >= end)
        return;
    // Paths are released before the erase, which moves later entries over these and would lose the
    // pointers.
    for (uint64_t index = location; index < end; ++index)
        ame_terminate(&entries[index]);
    entries.erase(entries.begin() + int64_t(location), entries.begin() + int64_t(end));
}

// Drops the entries from start up to but not including end, then shifts the rest. With entries at
// 5, 12, 20, 30 and damage from 10 to 20 with delta -4, the one at 12 goes, 5 stays, and 20 and 30
// become 16 and 26. With start equal to end nothing is dropped, and an entry at that offset shifts
// too.
void amea_apply_damage(VXAutotitleMapElementArray* array, VXTextModelDemage damage)
{
    const uint64_t first = amea_lookup_location_at_or_after_offset(array, damage.start, pf::NotFound);
    uint64_t past = first;
    while (past < array->count() && array->entries[past].offset < damage.end)
        ++past;
    amea_delete_range(array, first, past - first);
    for (uint64_t location = first; location < array->count(); ++location)
        array->entries[location].offset = uint64_t(int64_t(array->entries[location].offset) + damage.delta);
}

uint64_t amea_next_relative_location(const VXAutotitleMapElementArray* array, const VXStreamInfoTable* infoTable,
                                     uint64_t location, int32_t kind)
{
    const uint64_t count = array->count();
    if (location >= count)
        return pf::NotFound;
    const VXStreamInfo& info = infoTable->infos[array->entries[location].streamIndex];
    // A caption, or the last entry, simply gives the following location, which for the last entry
    // is the count.
    if (!info.isStructure || location + 1 == count)
        return location + 1;
    // A smaller level is higher in the outline. For headings of levels 1, 2, 2, 1, location 1 has
    // structure and sibling 2 and aunt 3, while location 0 has sibling 3 and aunt 4, the count.
    // Captions in between are skipped.
    for (uint64_t next = location + 1; next < count; ++next) {
        const VXStreamInfo& other = infoTable->infos[array->entries[next].streamIndex];
        if (!other.isStructure)
            continue;
        if (kind == VXAutotitleNextStructure || (kind == VXAutotitleNextSibling && other.level <= info.level) ||
            (kind == VXAutotitleNextAunt && other.level < info.level))
            return next;
    }
    return count;
}

// Among entries of equal offset the last one is given: for offsets 10, 20, 20, 30, offset 20 gives
// 2, offset 100 gives 3 and offset 5 gives not found.
uint64_t amea_location_from_text_offset(const VXAutotitleMapElementArray* array, uint64_t offset)
{
    const uint64_t after = amea_lookup_insertion_index(array, offset, pf::NotFound);
    return after == 0 ? pf::NotFound : after - 1;
}

uint64_t amea_offset_from_location(const VXAutotitleMapElementArray* array, uint64_t location)
{
    if (location < array->count())
        return array->entries[location].offset;
    if (location == array->count())
        return array->totalTextLength;
    throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("location out of bounds (%1)").arg(location));
}

namespace {

bool mapEntryIsStructure(const VXAutotitleMapElementArray* array, const VXStreamInfoTable* infoTable, uint64_t location)
{
    return infoTable->infos[array->entries[location].streamIndex].isStructure;
}

// The last entry at or before the offset, walked back to the nearest
// structure entry (stopping at the first entry); not found when there is
// none at or before the offset.
uint64_t structureLocationAtOrBeforeOffset(const VXAutotitleMapElementArray* array, const VXStreamInfoTable* infoTable,
                                           uint64_t offset)
{
    uint64_t location = amea_location_from_text_offset(array, offset);
    if (location == pf::NotFound)
        return pf::NotFound;
    // The walk can end on a caption at location 0 when no heading precedes the offset, so callers
    // have to test the result again with mapEntryIsStructure().
    while (location > 0 && !mapEntryIsStructure(array, infoTable, location))
        --location;
    return location;
}

} // namespace

// A section runs from its heading to the next heading of the same or a smaller level, deeper
// headings included. For headings at 10 (level 1), 40 (level 2) and 70 (level 1) in a text of 100,
// offset 50 gives 40 to 70 and offset 20 gives 10 to 70.
pf::Range amea_text_range_of_autotitle_section_at_offset(const VXAutotitleMapElementArray* array,
                                                         const VXStreamInfoTable* infoTable, uint64_t offset)
{
    const uint64_t count = array->count();
    if (count == 0)
        return pf::makeRange(0, array->totalTextLength);
    uint64_t start = 0;
    uint64_t level = 0;
    uint64_t scan = 0;
    const uint64_t heading = structureLocationAtOrBeforeOffset(array, infoTable, offset);
    // Without a heading before the offset the section starts at 0 with level 0, and the loop below
    // stops only at a heading of level 0, else at the end of the text.
    if (heading != pf::NotFound && mapEntryIsStructure(array, infoTable, heading)) {
        start = array->entries[heading].offset;
        level = infoTable->infos[array->entries[heading].streamIndex].level;
        scan = heading + 1;
    }
    uint64_t end = array->totalTextLength;
    for (uint64_t location = scan; location < count; ++location) {
        const VXStreamInfo& info = infoTable->infos[array->entries[location].streamIndex];
        if (info.isStructure && info.level <= level) {
            end = array->entries[location].offset;
            break;
        }
    }
    return pf::makeRange(start, end > start ? end - start : 0);
}

pf::Range amea_location_range_from_text_range(const VXAutotitleMapElementArray* array,
                                              const VXStreamInfoTable* infoTable, pf::Range range)
{
    // Turns a caption left over from the walk back into not found, so that both ends of the range
    // are headings or nothing.
    auto sectionHeading = [&](uint64_t offset) {
        const uint64_t location = structureLocationAtOrBeforeOffset(array, infoTable, offset);
        return location != pf::NotFound && mapEntryIsStructure(array, infoTable, location) ? location : pf::NotFound;
    };
    const uint64_t first = sectionHeading(range.location);
    if (range.length == 0)
        return pf::makeRange(first, 0);
    // The range's end is exclusive, so its last character decides: a range from 10 to 40 does not
    // touch a heading that begins at 40.
    const uint64_t last = sectionHeading(pf::maxRange(range) - 1);
    if (last == pf::NotFound)
        return pf::makeRange(pf::NotFound, 0);
    // Text before the first heading has no section heading, so a range starting there counts from
    // the first location.
    const uint64_t start = first == pf::NotFound ? 0 : first;
    return pf::makeRange(start, last - start);
}

// Both ends go through amea_offset_from_location(), so a range from 0 over the whole count reaches
// the end of the text, and one beyond the count raises.
pf::Range amea_text_range_from_location_range(const VXAutotitleMapElementArray* array, pf::Range range)
{
    const uint64_t start = amea_offset_from_location(array, range.location);
    const uint64_t end = amea_offset_from_location(array, pf::maxRange(range));
    return pf::makeRange(start, end > start ? end - start : 0);
}
