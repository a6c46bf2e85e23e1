/*
 * Stores equal-sized records as raw bytes in one vector, counting the used slots apart from the
 * allotted ones. Adding is inserting at the end; an insertion first grows the storage by one block
 * if it is full, then shifts the later records up one slot.
 */
#include "foundation/containers/VXStructMutableArray.h"

#include <QString>

#include <cstring>
#include <stdexcept>

// With a block size of 0 the array starts without room, and blockSize_ becomes 1 so that growing
// still gains a slot.
VXStructMutableArray::VXStructMutableArray(uint64_t unitSize, uint64_t blockSize)
    : unitSize_(unitSize), blockSize_(blockSize == 0 ? 1 : blockSize), physicalSize_(blockSize)
{
    if (unitSize == 0)
        throw std::invalid_argument("VXStructMutableArray: unit size 0");
    data_.resize(physicalSize_ * unitSize_);
}

pf::Ref<VXStructMutableArray> VXStructMutableArray::initWithUnitSizeBlockSize(uint64_t unitSize, uint64_t blockSize)
{
    return pf::make<VXStructMutableArray>(unitSize, blockSize);
}

void VXStructMutableArray::outOfBounds(uint64_t index) const
{
    throw std::invalid_argument(QStringLiteral("VXStructMutableArray: index %1 out of bounds %2")
                                    .arg(index)
                                    .arg(logicalSize_)
                                    .toStdString());
}

void* VXStructMutableArray::dataAtIndex(uint64_t index)
{
    if (index >= logicalSize_)
        outOfBounds(index);
    return data_.data() + index * unitSize_;
}

void VXStructMutableArray::growIfFull()
{
    // The used count never exceeds the allotted one, so one block always makes enough room for one
    // record.
    if (logicalSize_ < physicalSize_)
        return;
    physicalSize_ += blockSize_;
    data_.resize(physicalSize_ * unitSize_);
}

void VXStructMutableArray::addData(const void* record)
{
    insertDataAtIndex(record, logicalSize_);
}

void VXStructMutableArray::insertDataAtIndex(const void* record, uint64_t index)
{
    if (index > logicalSize_)
        outOfBounds(index);
    // The record may lie in our own storage, which growing moves.
    std::vector<std::byte> copy(static_cast<const std::byte*>(record), static_cast<const std::byte*>(record) + unitSize_);
    growIfFull();
    std::byte* at = data_.data() + index * unitSize_;
    // Source and target overlap, hence memmove; at the end of the array it moves 0 bytes.
    std::memmove(at + unitSize_, at, (logicalSize_ - index) * unitSize_);
    std::memcpy(at, copy.data(), unitSize_);
    ++logicalSize_;
}
