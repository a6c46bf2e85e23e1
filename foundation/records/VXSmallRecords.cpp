/*
 * Splits a boxed 64-bit number into its high and low 32 bits: 0x200000003 gives level 2 and index
 * 3, and null gives two zeros.
 */
#include "foundation/records/VXSmallRecords.h"

#include "pf/Number.h"

VXAutotitleFlowSpecs autotitleFlowSpecValue(const pf::Number* n)
{
    uint64_t packed = n ? n->unsignedLongLongValue() : 0;
    return {static_cast<int64_t>(packed >> 32), static_cast<int64_t>(packed & 0xFFFFFFFFu)};
}
