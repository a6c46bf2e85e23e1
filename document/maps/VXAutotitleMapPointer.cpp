/*
 * Replays the entries of an element array in order to work out the state at a place in the text,
 * in two ways. A counting pointer adds up stream increments, and amp_states_path turns its
 * counters into the numbers of an entry at that place. A head/foot pointer instead keeps the
 * latest title and number of each stream it met. Both step forward entry by entry and don't reread
 * what they passed, so changed entries show only after a reset. A new counting pointer needs
 * amp_reset, or a copy of a reset one, before it advances.
 */
#include "document/maps/VXAutotitleMapPointer.h"

#include "foundation/containers/VXExceptionNames.h"

#include "pf/Error.h"
#include "pf/Exception.h"

VXAutotitleMapPointer* amp_new(uint64_t streamCount)
{
    auto* pointer = new VXAutotitleMapPointer;
    pointer->streamCount = streamCount;
    pointer->counters.assign(streamCount, 0);
    return pointer;
}

void amp_free(VXAutotitleMapPointer* pointer) { delete pointer; }

uint64_t amp_location(const VXAutotitleMapPointer* pointer) { return pointer->location; }

void amp_reset(VXAutotitleMapPointer* pointer, const VXStreamInfoTable* infoTable)
{
    pointer->location = 0;
    // Bounded by both counts, so a stream that only one side knows is neither read nor written.
    for (uint64_t stream = 0; stream < pointer->streamCount && stream < infoTable->count; ++stream)
        pointer->counters[stream] = infoTable->infos[stream].firstIndex;
}

void amp_copy_from_pointer(VXAutotitleMapPointer* pointer, const VXAutotitleMapPointer* other)
{
    if (pointer->streamCount != other->streamCount)
        throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("stream count mismatch (%1 != %2)")
                                                                      .arg(pointer->streamCount)
                                                                      .arg(other->streamCount));
    // Location and counters only mean something together: the counters are the sum over exactly
    // the entries before the location.
    pointer->location = other->location;
    pointer->counters = other->counters;
}

void amp_advance_to_map_location(VXAutotitleMapPointer* pointer, const VXAutotitleMapElementArray* array,
                                 uint64_t location, const VXStreamInfoTable* infoTable,
                                 const VXAutotitleMapPointer* guide)
{
    // Counting can't run backwards, because a restart discards the counter's earlier value. Going
    // back therefore starts from the guide if it isn't past the target, otherwise from zero.
    if (location < pointer->location) {
        if (guide && guide->location <= location)
            amp_copy_from_pointer(pointer, guide);
        else
            amp_reset(pointer, infoTable);
    } else if (guide && guide->location < location && guide->location > pointer->location) {
        amp_copy_from_pointer(pointer, guide);
    }
    // A location past the last entry leaves the pointer at the count.
    while (pointer->location < location && pointer->location < array->count()) {
        const uint64_t stream = array->entries[pointer->location].streamIndex;
        const VXStreamInfo& info = infoTable->infos[stream];
        // The counter ends up holding the number the stream's next entry will get: with first
        // index 1 and increment 1, it is 3 after two entries.
        pointer->counters[stream] += info.indexIncrement;
        // With streams at levels 0, 1, 2, 0, an entry of the first can restart the second and
        // third, but not the fourth.
        if (info.isStructure) {
            // A heading restarts the streams below it that ask for it; the
            // first stream at its level or above ends its subtree.
            for (uint64_t below = stream + 1; below < infoTable->count && infoTable->infos[below].level > info.level;
                 ++below)
                if (infoTable->infos[below].resetForParent)
                    pointer->counters[below] = infoTable->infos[below].firstIndex;
        }
        ++pointer->location;
    }
}

// Fills the path from the entry's own level up to level 0. The pointer must stand at the entry,
// not after it, since the own counter is taken as it is. With two chapters counted (counter 3,
// increment 1) and a section counter of 1, the path is 2, 1. Before any chapter, a first index of
// 1 gives 1 - 1 = 0 for the chapter.
VXAutotitleStatesPath* amp_states_path(const VXAutotitleMapPointer* pointer, uint64_t streamIndex,
                                       const VXStreamInfoTable* infoTable)
{
    const uint64_t level = infoTable->infos[streamIndex].level;
    VXAutotitleStatesPath* path = asp_init_with_component_count(level + 1);
    asp_set_component_at_index(path, pointer->counters[streamIndex], level);
    uint64_t current = streamIndex;
    while (infoTable->infos[current].level > 0) {
        // The parent is the nearest earlier stream with a smaller level, so the table must list
        // each parent before its children.
        uint64_t parent = current;
        while (parent > 0 && infoTable->infos[parent].level >= infoTable->infos[current].level)
            --parent;
        const VXStreamInfo& info = infoTable->infos[parent];
        if (info.level >= infoTable->infos[current].level)
            break;   // a tree without a top-level first stream: nothing above
        // The parent's last heading is already counted.
        asp_set_component_at_index(path, pointer->counters[parent] - info.indexIncrement, info.level);
        current = parent;
    }
    return path;
}

VXAutotitleStreamStatesSnapshot asss_new(uint64_t streamCount)
{
    VXAutotitleStreamStatesSnapshot snapshot;
    snapshot.streamCount = streamCount;
    snapshot.states.resize(streamCount);
    return snapshot;
}

VXAutotitleStreamStatesSnapshot asss_copy(const VXAutotitleStreamStatesSnapshot& snapshot) { return snapshot; }

void asss_clear(VXAutotitleStreamStatesSnapshot* snapshot)
{
    for (VXAutotitleStreamState& state : snapshot->states)
        state = VXAutotitleStreamState{};
}

void asss_set_state_for_stream(VXAutotitleStreamStatesSnapshot* snapshot, uint64_t streamIndex, int64_t number,
                               const pf::AttributedString* title)
{
    if (streamIndex < snapshot->streamCount)
        snapshot->states[streamIndex] = VXAutotitleStreamState{title, number};
}

bool asss_is_equal_to_states_snapshot(const VXAutotitleStreamStatesSnapshot& snapshot,
                                      const VXAutotitleStreamStatesSnapshot& other)
{
    if (snapshot.streamCount != other.streamCount)
        return false;
    // Titles compare by address, so an equal text in another object still counts as a change.
    for (uint64_t stream = 0; stream < snapshot.streamCount; ++stream)
        if (snapshot.states[stream].number != other.states[stream].number ||
            snapshot.states[stream].title != other.states[stream].title)
            return false;
    return true;
}

VXAutotitleMapHeadfootPointer* amhp_new(uint64_t streamCount)
{
    auto* pointer = new VXAutotitleMapHeadfootPointer;
    pointer->snapshot = asss_new(streamCount);
    return pointer;
}

void amhp_free(VXAutotitleMapHeadfootPointer* pointer) { delete pointer; }

void amhp_reset(VXAutotitleMapHeadfootPointer* pointer)
{
    pointer->location = -1;
    asss_clear(&pointer->snapshot);
}

void amhp_advance_to_offset(VXAutotitleMapHeadfootPointer* pointer, const VXAutotitleMapElementArray* array,
                            uint64_t offset)
{
    // Without entries the pointer and its snapshot stay as they are.
    if (array->count() == 0)
        return;
    const uint64_t hint = pointer->location < 0 ? pf::NotFound : uint64_t(pointer->location);
    const uint64_t atOrAfter = amea_lookup_location_at_or_after_offset(array, offset, hint);
    if (atOrAfter == 0) {
        if (pointer->location != -1)
            amhp_reset(pointer);
        return;
    }
    // The last entry strictly before the offset. With entries at 10, 40 and 90, offset 50 finds
    // location 2 and gives target 1; offset 40 gives target 0.
    const int64_t target = int64_t(atOrAfter) - 1;
    // The snapshot keeps no earlier states, so going back means replaying from the first entry.
    if (pointer->location > target)
        amhp_reset(pointer);
    while (pointer->location < target) {
        ++pointer->location;
        const VXAutotitleMapEntry& entry = array->entries[uint64_t(pointer->location)];
        // A later entry of the same stream overwrites the earlier one, which leaves the last
        // before the offset.
        asss_set_state_for_stream(&pointer->snapshot, entry.streamIndex, asp_last_component(entry.statesPath),
                                  entry.title);
    }
}

VXAutotitleStreamStatesSnapshot amhp_take_snapshot(const VXAutotitleMapHeadfootPointer* pointer)
{
    return asss_copy(pointer->snapshot);
}

bool amhp_validate_snapshot(const VXAutotitleMapHeadfootPointer* pointer,
                            const VXAutotitleStreamStatesSnapshot& snapshot)
{
    return asss_is_equal_to_states_snapshot(pointer->snapshot, snapshot);
}
