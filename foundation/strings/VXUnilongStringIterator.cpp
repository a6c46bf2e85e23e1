/*
 * Steps through its own QString with a position that only moves forward, by as many units as
 * unilongAtOffsetLength reports.
 */
#include "foundation/strings/VXUnilongStringIterator.h"

VXUnilongStringIterator::VXUnilongStringIterator(QString string)
    : string_(std::move(string)), stringLength_(static_cast<uint64_t>(string_.size()))
{
}

pf::Ref<VXUnilongStringIterator> VXUnilongStringIterator::unilongIteratorWithString(const QString& string)
{
    return pf::make<VXUnilongStringIterator>(string);
}

unilong VXUnilongStringIterator::nextUnilong(uint64_t* count)
{
    // Tested before the read, because unilongAtOffsetLength throws at the end; further calls
    // repeat the same end answer.
    if (stringPosition_ >= stringLength_) {
        if (count)
            *count = 0;
        return VXNoMoreUnilongs;
    }
    uint64_t length = 0;
    unilong scalar = unilongAtOffsetLength(string_, stringPosition_, &length);
    stringPosition_ += length;
    if (count)
        *count = length;
    return scalar;
}
