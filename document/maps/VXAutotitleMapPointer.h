#pragma once
// Counting along the entries of an autotitle map. A counting pointer holds
// one counter per stream: after it advanced to location L, a stream's
// counter is its first index plus its increment once for every entry of the
// stream before L since the stream last restarted. The map keeps two (one
// follows the layout, one checks cached lines ahead of it) and each copies
// the other when that saves counting again.
//
// The head/foot pointer and its snapshot serve running heads: the title and
// number of the last entry of every stream before an offset.

#include "document/maps/VXAutotitleMapElementArray.h"

#include <cstdint>
#include <vector>

struct VXAutotitleMapPointer {
    uint64_t location = 0;
    uint64_t streamCount = 0;
    std::vector<int64_t> counters;
};

// A pointer that still has to be reset against the stream table.
VXAutotitleMapPointer* amp_new(uint64_t streamCount);
void amp_free(VXAutotitleMapPointer* pointer);
uint64_t amp_location(const VXAutotitleMapPointer* pointer);
// Location 0, every counter at its stream's first index.
void amp_reset(VXAutotitleMapPointer* pointer, const VXStreamInfoTable* infoTable);
// Pointers of different stream counts raise an internal inconsistency.
void amp_copy_from_pointer(VXAutotitleMapPointer* pointer, const VXAutotitleMapPointer* other);
// Counts the entries up to the location (not including it), starting from
// the guide (may be null) when it stands closer.
void amp_advance_to_map_location(VXAutotitleMapPointer* pointer, const VXAutotitleMapElementArray* array,
                                 uint64_t location, const VXStreamInfoTable* infoTable,
                                 const VXAutotitleMapPointer* guide);
// The numbers of an entry of the stream at the pointer's location: its own
// and its ancestors'. The caller owns the new path.
VXAutotitleStatesPath* amp_states_path(const VXAutotitleMapPointer* pointer, uint64_t streamIndex,
                                       const VXStreamInfoTable* infoTable);

struct VXAutotitleStreamState {
    // Not held: the title belongs to the entry's autotitle.
    const pf::AttributedString* title = nullptr;
    int64_t number = 0;
};

// A copyable block of one state per stream; equal when the numbers are and
// the titles are the very same objects.
struct VXAutotitleStreamStatesSnapshot {
    uint64_t streamCount = 0;
    std::vector<VXAutotitleStreamState> states;
};

VXAutotitleStreamStatesSnapshot asss_new(uint64_t streamCount);
VXAutotitleStreamStatesSnapshot asss_copy(const VXAutotitleStreamStatesSnapshot& snapshot);
void asss_clear(VXAutotitleStreamStatesSnapshot* snapshot);
void asss_set_state_for_stream(VXAutotitleStreamStatesSnapshot* snapshot, uint64_t streamIndex, int64_t number,
                               const pf::AttributedString* title);
bool asss_is_equal_to_states_snapshot(const VXAutotitleStreamStatesSnapshot& snapshot,
                                      const VXAutotitleStreamStatesSnapshot& other);

struct VXAutotitleMapHeadfootPointer {
    int64_t location = -1;   // the last entry taken in; −1 for none
    VXAutotitleStreamStatesSnapshot snapshot;
};

VXAutotitleMapHeadfootPointer* amhp_new(uint64_t streamCount);
void amhp_free(VXAutotitleMapHeadfootPointer* pointer);
void amhp_reset(VXAutotitleMapHeadfootPointer* pointer);
// Takes in every entry before the offset (starting again when the offset
// lies before what it took in).
void amhp_advance_to_offset(VXAutotitleMapHeadfootPointer* pointer, const VXAutotitleMapElementArray* array,
                            uint64_t offset);
VXAutotitleStreamStatesSnapshot amhp_take_snapshot(const VXAutotitleMapHeadfootPointer* pointer);
bool amhp_validate_snapshot(const VXAutotitleMapHeadfootPointer* pointer,
                            const VXAutotitleStreamStatesSnapshot& snapshot);
