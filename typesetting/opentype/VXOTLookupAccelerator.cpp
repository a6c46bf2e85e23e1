#include "typesetting/opentype/VXOTLookupAccelerator.h"

#include "foundation/logging/VXLog.h"
#include "typesetting/opentype/VXOTCommon.h"
#include "typesetting/opentype/VXOTLayoutTable.h"
#include "typesetting/opentype/VXOTLookupWalk.h"

#include <algorithm>

namespace {

// A lookup whose coverages list more glyphs than this is walked without help,
// and so are the lookups of a table once its accelerators hold this much
// memory (no real font comes near either).
constexpr size_t kMaxEntries = size_t(1) << 18;
constexpr size_t kMaxBytesPerTable = size_t(16) << 20;

// The offset of the coverage a subtable tests the glyph against first.
uint16_t firstCoverageOffset(const VXOTTableKind& kind, const VXOTBytes& t, uint16_t type, size_t subtable)
{
    const uint16_t format = t.u16(subtable);
    const bool gsub = kind.extensionType == 7;
    if (type == (gsub ? 5 : 7) && format == 3)
        return t.u16(subtable + 6);
    if (type == (gsub ? 6 : 8) && format == 3)
        return t.u16(subtable + 4 + 2 * size_t(t.u16(subtable + 2)) + 2);
    return t.u16(subtable + 2);
}

// Whether a coverage's glyphs (format 1) or ranges (format 2) ascend without
// overlapping: then a glyph's index is its place in the list (or its range's
// start index plus its distance from the range's start), which is what the
// coverage lookup's binary search answers, and needs no search per glyph.
bool coverageAscends(const VXOTBytes& t, size_t coverage, uint16_t format, size_t count)
{
    if (format == 1) {
        for (size_t k = 1; k < count; ++k)
            if (t.u16(coverage + 4 + 2 * k) <= t.u16(coverage + 2 + 2 * k))
                return false;
        return true;
    }
    for (size_t k = 0; k < count; ++k) {
        const size_t range = coverage + 4 + 6 * k;
        if (t.u16(range) > t.u16(range + 2) || (k > 0 && t.u16(range) <= t.u16(range - 4)))
            return false;
    }
    return true;
}

// Adds the glyphs of a coverage with their indices as the coverage lookup
// answers them; false when there are too many, or when the coverage does
// not ascend: a damaged table is walked without help rather than searched
// glyph by glyph to build it (that took most of the time of shaping with
// one).
bool addCoverage(const VXOTBytes& t, size_t coverage, uint16_t subtableIndex,
                 std::vector<VXOTLookupAccelerator::Entry>& entries)
{
    const uint16_t format = t.u16(coverage);
    const size_t count = t.recordsInside(coverage + 4, t.u16(coverage + 2), format == 1 ? 2 : 6);
    if ((format == 1 || format == 2) && !coverageAscends(t, coverage, format, count))
        return false;
    auto add = [&](uint32_t glyph, uint16_t index) {
        if (index != VXOTNotCovered)
            entries.push_back({glyph << 16 | subtableIndex, index});
    };
    if (format == 1) {
        for (size_t k = 0; k < count; ++k)
            add(t.u16(coverage + 4 + 2 * k), uint16_t(k));
    } else if (format == 2) {
        for (size_t k = 0; k < count; ++k) {
            const uint32_t first = t.u16(coverage + 4 + 6 * k), last = t.u16(coverage + 6 + 6 * k);
            const uint16_t firstIndex = t.u16(coverage + 8 + 6 * k);
            if (first <= last && entries.size() + (last - first + 1) > kMaxEntries)
                return false;
            for (uint32_t g = first; g <= last; ++g)
                add(g, uint16_t(firstIndex + (g - first)));
        }
    } else {
        GetCoverageIndex(t, coverage, 0);   // reports the unknown format
    }
    return entries.size() <= kMaxEntries;
}

// The class definition tables of a subtable (positions in the table, 0 for
// none), in the order VXOTLookupAccelerator::classes keeps them.
std::array<size_t, 3> classDefsOf(const VXOTTableKind& kind, const VXOTBytes& t, uint16_t type, size_t subtable)
{
    std::array<size_t, 3> found{0, 0, 0};
    if (subtable == 0 || t.u16(subtable) != 2)
        return found;
    const bool gsub = kind.extensionType == 7;
    auto at = [&](size_t field) { return t.u16(subtable + field) ? subtable + t.u16(subtable + field) : 0; };
    if (!gsub && type == 2) {
        found = {at(8), at(10), 0};
    } else if (type == (gsub ? 5 : 7)) {
        found = {at(4), 0, 0};
    } else if (type == (gsub ? 6 : 8)) {
        found = {at(4), at(6), at(8)};
    }
    return found;
}

// Orders entries by key. One subtable's ascending coverage comes in order
// already; many entries are ordered by glyph in one counting pass, which
// keeps each glyph's entries in the order the subtables added them, that is
// by key (a comparison sort of a few hundred thousand entries took most of
// the time of shaping with a damaged table).
void sortByKey(std::vector<VXOTLookupAccelerator::Entry>& entries)
{
    auto byKey = [](const auto& x, const auto& y) { return x.key < y.key; };
    if (std::is_sorted(entries.begin(), entries.end(), byKey))
        return;
    if (entries.size() < 4096) {
        std::sort(entries.begin(), entries.end(), byKey);
        return;
    }
    std::vector<uint32_t> next(0x10001, 0);
    for (const auto& e : entries)
        ++next[(e.key >> 16) + 1];
    for (size_t g = 1; g < next.size(); ++g)
        next[g] += next[g - 1];
    std::vector<VXOTLookupAccelerator::Entry> ordered(entries.size());
    for (const auto& e : entries)
        ordered[next[e.key >> 16]++] = e;
    entries.swap(ordered);
}

VXOTLookupAccelerator* build(const VXOTTableKind& kind, const VXOTBytes& t, const VXOTLookup& lookup, bool mayGate)
{
    auto* a = new VXOTLookupAccelerator;
    bool gated = mayGate;
    for (uint16_t k = 0; k < lookup.subtableCount; ++k) {
        uint16_t type = 0;
        const size_t subtable = VXOTResolveSubtable(kind, t, lookup.type, VXOTLookupSubtable(t, lookup, k), &type);
        const uint16_t format = subtable ? t.u16(subtable) : 0;
        VXOTSubtableHandler handler = type == kind.extensionType ? nullptr : kind.handlerFor(type, format);
        a->subtables.push_back(subtable);
        a->types.push_back(type);
        a->handlers.push_back(handler);
        if (!handler) {
            if (VXOTFirstFault(t, kind.unknownFault))
                VXLog_imp(1, kind.unknownMessage);
            continue;
        }
        const uint16_t offset = firstCoverageOffset(kind, t, type, subtable);
        if (gated && offset && !addCoverage(t, subtable + offset, k, a->entries))
            gated = false;
    }
    if (!gated) {
        a->entries.clear();
        return a;
    }
    sortByKey(a->entries);
    a->entries.erase(std::unique(a->entries.begin(), a->entries.end(),
                                 [](const auto& x, const auto& y) { return x.key == y.key; }),
                     a->entries.end());
    const size_t last = a->entries.empty() ? 0 : (a->entries.back().key >> 16);
    a->glyphs.assign(a->entries.empty() ? 0 : last / 64 + 1, 0);
    for (const auto& e : a->entries)
        a->glyphs[(e.key >> 16) >> 6] |= uint64_t(1) << ((e.key >> 16) & 63);
    // An index by glyph, unless the glyphs are too few for its size (at
    // most 64 KiB whatever the count: a kerning lookup of a font of a few
    // thousand glyphs covers only a hundred of them, and is asked at every
    // glyph).
    if (!a->entries.empty() && last + 2 <= std::max<size_t>(16 * a->entries.size(), 16384)) {
        a->firstEntry.assign(last + 2, 0);
        for (const auto& e : a->entries)
            ++a->firstEntry[(e.key >> 16) + 1];
        for (size_t g = 1; g < a->firstEntry.size(); ++g)
            a->firstEntry[g] += a->firstEntry[g - 1];
    }
    a->gated = true;
    return a;
}

}   // namespace

const VXOTLookupAccelerator::Entry* VXOTLookupAccelerator::entriesOf(uint16_t glyph, const Entry** end) const
{
    if (!firstEntry.empty()) {
        if (size_t(glyph) + 1 >= firstEntry.size()) {
            *end = nullptr;
            return nullptr;
        }
        *end = entries.data() + firstEntry[size_t(glyph) + 1];
        return entries.data() + firstEntry[glyph];
    }
    auto byKey = [](const Entry& e, uint32_t key) { return e.key < key; };
    const Entry* first = std::lower_bound(entries.data(), entries.data() + entries.size(), uint32_t(glyph) << 16, byKey);
    *end = std::lower_bound(first, entries.data() + entries.size(), (uint32_t(glyph) + 1) << 16, byKey);
    return first;
}

const VXOTLookupAccelerator* VXOTAcceleratorCache::accelerator(const VXOTTableKind& kind, const VXOTBytes& t,
                                                              uint16_t lookupIndex, const VXOTLookup& lookup)
{
    if (lookupIndex < count_.load(std::memory_order_acquire)) {
        if (VXOTLookupAccelerator* ready = slots_[lookupIndex].load(std::memory_order_acquire))
            return ready;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!slots_) {
        const size_t lookups = VXOTLookupCount(t);
        slots_.reset(new std::atomic<VXOTLookupAccelerator*>[lookups]);
        for (size_t i = 0; i < lookups; ++i)
            slots_[i].store(nullptr, std::memory_order_relaxed);
        count_.store(lookups, std::memory_order_release);
    }
    if (lookupIndex >= count_.load(std::memory_order_relaxed))
        return nullptr;
    VXOTLookupAccelerator* accelerator = slots_[lookupIndex].load(std::memory_order_relaxed);
    if (!accelerator) {
        accelerator = build(kind, t, lookup, bytes_ < kMaxBytesPerTable);
        readClassArrays(kind, t, accelerator);
        bytes_ += accelerator->subtables.size() * (sizeof(size_t) + sizeof(uint16_t) + sizeof(VXOTSubtableHandler))
            + accelerator->entries.size() * sizeof(VXOTLookupAccelerator::Entry)
            + accelerator->firstEntry.size() * sizeof(uint32_t) + accelerator->glyphs.size() * sizeof(uint64_t);
        slots_[lookupIndex].store(accelerator, std::memory_order_release);
    }
    return accelerator;
}

void VXOTAcceleratorCache::readClassArrays(const VXOTTableKind& kind, const VXOTBytes& t,
                                           VXOTLookupAccelerator* accelerator)
{
    accelerator->classes.assign(accelerator->subtables.size(), {nullptr, nullptr, nullptr});
    for (size_t k = 0; k < accelerator->subtables.size(); ++k) {
        if (!accelerator->handlers[k])
            continue;
        const std::array<size_t, 3> classDefs = classDefsOf(kind, t, accelerator->types[k], accelerator->subtables[k]);
        for (size_t n = 0; n < classDefs.size(); ++n)
            if (classDefs[n])
                accelerator->classes[k][n] = classArray(t, classDefs[n]);
    }
    bytes_ += accelerator->classes.size() * sizeof(VXOTLookupAccelerator::Classes);
}

const VXOTClassArray* VXOTAcceleratorCache::classArray(const VXOTBytes& t, size_t classDef)
{
    auto [it, added] = classArrays_.try_emplace(classDef);
    if (added && bytes_ < kMaxBytesPerTable) {
        it->second = VXOTClassArray::read(t, classDef);
        if (it->second)
            bytes_ += it->second->bytes();
    }
    return it->second.get();
}

const std::vector<uint16_t>* VXOTAcceleratorCache::featureLookups(const VXOTBytes& t, uint32_t script,
                                                                  uint32_t language, uint32_t feature)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto [it, added] = features_.try_emplace({script, language, feature});
    if (added) {
        if (VXFI* info = VXOTGetFeatureInfo(t, script, language, feature)) {
            it->second = std::make_unique<std::vector<uint16_t>>(std::move(info->lookups->indices));
            VXFI_Dispose(info);
        }
    }
    return it->second.get();
}

VXOTAcceleratorCache::~VXOTAcceleratorCache()
{
    for (size_t i = 0; i < count_.load(); ++i)
        delete slots_[i].load();
}
