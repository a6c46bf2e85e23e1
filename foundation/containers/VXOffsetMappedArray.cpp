/*
 * Keeps entries in a vector sorted by offset and answers lookups by binary search.
 * setObjectForOffset finds the sorted place itself, while insertObjectWithOffsetAtIndex trusts the
 * caller's index, and the searches rely on that order. Containment and range queries share
 * index_of_element_containing_offset. Text edits go through demageRangeDelta, which drops entries,
 * shifts the later ones and moves endOffset_ along with them.
 */
#include "foundation/containers/VXOffsetMappedArray.h"

#include <QString>

#include <algorithm>
#include <stdexcept>

namespace {
bool offsetBefore(const VXOffsetMappedArray::Entry& e, uint64_t offset) { return e.offset < offset; }
}

uint64_t index_of_element_containing_offset(uint64_t offset, const VXOffsetMappedArray::Entry* entries, uint64_t count)
{
    if (count == 0 || offset < entries[0].offset)
        return pf::NotFound;
    if (entries[count - 1].offset <= offset)
        return count - 1;
    // entries[lo].offset ≤ offset < entries[hi].offset
    uint64_t lo = 0, hi = count - 1;
    // Halves the gap while keeping the condition above true, and ends when lo and hi are
    // neighbours. For offsets 0, 10, 20 and offset 15, mid is 1 and 10 ≤ 15 makes lo 1, which is
    // the answer. Among equal offsets the last one is found.
    while (hi - lo > 1) {
        uint64_t mid = lo + (hi - lo) / 2;
        if (entries[mid].offset <= offset)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

VXOffsetMappedArray::VXOffsetMappedArray(uint64_t capacity)
{
    entries_.reserve(capacity == 0 ? 16 : capacity);
}

pf::Ref<VXOffsetMappedArray> VXOffsetMappedArray::initWithCapacity(uint64_t capacity)
{
    return pf::make<VXOffsetMappedArray>(capacity);
}

void VXOffsetMappedArray::outOfBounds(uint64_t index) const
{
    throw std::invalid_argument(QStringLiteral("VXOffsetMappedArray: index %1 out of bounds %2")
                                    .arg(index)
                                    .arg(entries_.size())
                                    .toStdString());
}

pf::Object* VXOffsetMappedArray::objectAtIndex(uint64_t index) const
{
    if (index >= entries_.size())
        outOfBounds(index);
    return entries_[index].object.get();
}

uint64_t VXOffsetMappedArray::offsetAtIndex(uint64_t index) const
{
    if (index >= entries_.size())
        outOfBounds(index);
    return entries_[index].offset;
}

void VXOffsetMappedArray::growIfFull()
{
    uint64_t capacity = entries_.capacity();
    if (entries_.size() == capacity)
        entries_.reserve(std::max(capacity * 2, capacity + 4));
}

void VXOffsetMappedArray::insertObjectWithOffsetAtIndex(const pf::Ref<pf::Object>& object, uint64_t offset, uint64_t index)
{
    if (!object)
        throw std::invalid_argument("VXOffsetMappedArray: null pointer");
    if (index > entries_.size())
        outOfBounds(index);
    growIfFull();
    entries_.insert(entries_.begin() + static_cast<ptrdiff_t>(index), Entry{offset, object});
}

void VXOffsetMappedArray::setObjectForOffset(const pf::Ref<pf::Object>& object, uint64_t offset)
{
    // upper_bound places a new entry behind those with the same offset, so equal offsets stay in
    // the order they were added.
    auto after = std::upper_bound(entries_.begin(), entries_.end(), offset,
                                  [](uint64_t o, const Entry& e) { return o < e.offset; });
    insertObjectWithOffsetAtIndex(object, offset, static_cast<uint64_t>(after - entries_.begin()));
}

void VXOffsetMappedArray::removeObjectAtIndex(uint64_t index)
{
    if (index >= entries_.size())
        throw std::out_of_range("VXOffsetMappedArray: removeObjectAtIndex: no object");
    entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(index));
}

void VXOffsetMappedArray::removeObjectsInRange(pf::Range range)
{
    // A location equal to the count passes only with length 0, and then nothing is erased.
    if (range.location > entries_.size() || range.length > entries_.size() - range.location)
        throw std::out_of_range("VXOffsetMappedArray: removeObjectsInRange: no object");
    auto first = entries_.begin() + static_cast<ptrdiff_t>(range.location);
    entries_.erase(first, first + static_cast<ptrdiff_t>(range.length));
}

pf::Object* VXOffsetMappedArray::objectAtOffset(uint64_t offset) const
{
    // lower_bound finds the first of several entries at the same offset, whereas
    // objectContainingOffset gives the last.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), offset, offsetBefore);
    return it != entries_.end() && it->offset == offset ? it->object.get() : nullptr;
}

pf::Object* VXOffsetMappedArray::objectContainingOffset(uint64_t offset) const
{
    uint64_t i = index_of_element_containing_offset(offset, entries_.data(), entries_.size());
    return i == pf::NotFound ? nullptr : entries_[i].object.get();
}

std::vector<pf::Ref<pf::Object>> VXOffsetMappedArray::objectsInOffsetRange(pf::Range range) const
{
    if (range.length == 0)
        return {};
    const uint64_t end = pf::maxRange(range);
    uint64_t last = index_of_element_containing_offset(end, entries_.data(), entries_.size());
    if (last == pf::NotFound)
        return {};
    // The range is half open, so an entry starting exactly at its end is outside. For offsets 0,
    // 10, 20 and the range from 5 to 20, last steps back from 2 to 1.
    if (entries_[last].offset == end) {
        if (last == 0)
            return {};
        --last;
    }
    uint64_t first = index_of_element_containing_offset(range.location, entries_.data(), entries_.size());
    if (first == pf::NotFound)
        first = 0;
    else if (entries_[first].offset < range.location)
        ++first;
    // Happens when the range lies inside one span: with offsets 0, 10, 20, the range from 12 to 17
    // gives first 2 and last 1.
    if (first > last)
        return {};
    std::vector<pf::Ref<pf::Object>> out;
    for (uint64_t i = first; i <= last; ++i)
        out.push_back(entries_[i].object);
    return out;
}

// Entries s up to but not including e start inside the replaced text and are the candidates for
// removal. Raising s past an entry both saves it and keeps its offset from moving. The last
// entry's span is measured against endOffset_, which starts at 0, so it has to be set before edits
// are reported.
void VXOffsetMappedArray::demageRangeDelta(pf::Range range, int64_t delta)
{
    const uint64_t count = entries_.size();
    const uint64_t rangeEnd = pf::maxRange(range);
    auto firstAtOrAfter = [&](uint64_t from, uint64_t offset) {
        uint64_t i = from;
        while (i < count && entries_[i].offset < offset)
            ++i;
        return i;
    };
    uint64_t s = firstAtOrAfter(0, range.location);
    const uint64_t e = firstAtOrAfter(s, rangeEnd);

    if (e - s == 1 && entries_[s].offset == range.location) {
        // An edit inside an entry's span keeps the entry; replacing all of it
        // (up to the next entry, or the end) does not.
        uint64_t next = s + 1 < count ? entries_[s + 1].offset : endOffset_;
        // With offsets 0, 10, 20, replacing 10 to 15 keeps the entry at 10, but replacing 10 to 20
        // covers its whole span and removes it.
        if (rangeEnd < next)
            ++s;
    } else if (range.length == 0 && s < count && entries_[s].offset == range.location) {
        // An insertion at an entry's start becomes the start of its span.
        ++s;
    }
    if (e > s)
        entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(s), entries_.begin() + static_cast<ptrdiff_t>(e));
    if (delta != 0) {
        // After the erase, s is the first entry behind the edit. A negative delta converted to
        // unsigned wraps round, so the addition subtracts: 20 with delta -5 becomes 15.
        for (uint64_t i = s; i < entries_.size(); ++i)
            entries_[i].offset += static_cast<uint64_t>(delta);
        endOffset_ += static_cast<uint64_t>(delta);
    }
}

QString VXOffsetMappedArray::description() const
{
    QString out;
    for (const Entry& e : entries_)
        out += QStringLiteral("Offset: %1 Object:%2\n").arg(e.offset).arg(pf::describe(e.object.get()));
    return out;
}
