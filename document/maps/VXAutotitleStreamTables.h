#pragma once
// The streams of an autotitle configuration as the numbering reads them, in
// configuration order (a depth-first order of the stream tree: a stream's
// parent is the nearest stream before it with a smaller level): their
// identifications, to find a stream's index, and what numbering needs of
// each. The autotitle map and the table-of-contents map keep one of each.

#include "structures/autotitles/VXAutotitleStream.h"

#include <QString>

#include <cstdint>
#include <vector>

class VXAutotitleConfiguration;

struct VXStreamLookupTable {
    uint64_t count = 0;
    std::vector<QString> identifications;
};

VXStreamLookupTable* slt_new(uint64_t n);
void slt_free(VXStreamLookupTable* table);
// An index at or past the count raises an internal inconsistency naming the
// identification.
void slt_set_identification_for_index(VXStreamLookupTable* table, const QString& identification, uint64_t index);
// The first index holding an equal string; pf::NotFound when none.
uint64_t slt_lookup(const VXStreamLookupTable* table, const QString& identification);
bool slt_compare(const VXStreamLookupTable* a, const VXStreamLookupTable* b);

struct VXStreamInfo {
    uint64_t level = 0;
    int64_t firstIndex = 0;
    int64_t indexIncrement = 0;
    bool isStructure = false;
    bool resetForParent = false;
    pf::Ref<VXAutotitleStream> stream;
};

struct VXStreamInfoTable {
    uint64_t count = 0;
    std::vector<VXStreamInfo> infos;
};

VXStreamInfoTable* sit_new(uint64_t n);
void sit_free(VXStreamInfoTable* table);
// Fills the entry from the stream; an index at or past the count raises an
// internal inconsistency naming the stream.
void sit_set_stream_for_index(VXStreamInfoTable* table, VXAutotitleStream* stream, uint64_t index);

// Both tables of the configuration's streams (empty without one).
VXStreamLookupTable* VXStreamLookupTableWithConfiguration(const VXAutotitleConfiguration* configuration);
VXStreamInfoTable* VXStreamInfoTableWithConfiguration(const VXAutotitleConfiguration* configuration,
                                                      const VXStreamLookupTable* lookupTable);
