#include "document/maps/VXAutotitleStreamTables.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "foundation/containers/VXExceptionNames.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Geometry.h"

VXStreamLookupTable* slt_new(uint64_t n)
{
    auto* table = new VXStreamLookupTable;
    table->count = n;
    table->identifications.resize(n);
    return table;
}

void slt_free(VXStreamLookupTable* table) { delete table; }

void slt_set_identification_for_index(VXStreamLookupTable* table, const QString& identification, uint64_t index)
{
    if (index >= table->count)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("index out of bounds (%1)").arg(identification));
    table->identifications[index] = identification;
}

uint64_t slt_lookup(const VXStreamLookupTable* table, const QString& identification)
{
    if (!table)
        return pf::NotFound;
    for (uint64_t index = 0; index < table->count; ++index)
        if (table->identifications[index] == identification)
            return index;
    return pf::NotFound;
}

bool slt_compare(const VXStreamLookupTable* a, const VXStreamLookupTable* b)
{
    return a && b && a->count == b->count && a->identifications == b->identifications;
}

VXStreamInfoTable* sit_new(uint64_t n)
{
    auto* table = new VXStreamInfoTable;
    table->count = n;
    table->infos.resize(n);
    return table;
}

void sit_free(VXStreamInfoTable* table) { delete table; }

void sit_set_stream_for_index(VXStreamInfoTable* table, VXAutotitleStream* stream, uint64_t index)
{
    if (index >= table->count)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("index out of bounds (%1)").arg(stream ? stream->identification() : QString()));
    VXStreamInfo& info = table->infos[index];
    info.stream = stream;
    info.level = stream ? uint64_t(stream->level()) : 0;
    info.firstIndex = stream ? stream->firstIndex() : 0;
    info.indexIncrement = stream ? stream->indexIncrementation() : 0;
    info.isStructure = stream && stream->isStructure();
    info.resetForParent = stream && stream->resetNumberingForParentLevel();
}

VXStreamLookupTable* VXStreamLookupTableWithConfiguration(const VXAutotitleConfiguration* configuration)
{
    const uint64_t count = configuration ? configuration->streamCount() : 0;
    VXStreamLookupTable* table = slt_new(count);
    for (uint64_t index = 0; index < count; ++index)
        slt_set_identification_for_index(table, configuration->streamIdentificationForStreamIndex(index), index);
    return table;
}

VXStreamInfoTable* VXStreamInfoTableWithConfiguration(const VXAutotitleConfiguration* configuration,
                                                      const VXStreamLookupTable* lookupTable)
{
    VXStreamInfoTable* table = sit_new(lookupTable->count);
    for (uint64_t index = 0; index < lookupTable->count; ++index)
        sit_set_stream_for_index(table, configuration->streamWithIdentification(lookupTable->identifications[index]),
                                 index);
    return table;
}
