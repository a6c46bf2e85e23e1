#include "unicode/database/VXLineBreakTable.h"

#include <mutex>

namespace {

// Rows are states named by what was seen last: 0 start, 1 alphabetic, 2 numeric,
// 3 space, 4 opening punctuation and spaces, 5 opening punctuation, 6 closing
// punctuation, 7 hyphen, 8 dash, 9 solidus, 10 numeric and solidus,
// 11 ideograph, 12 kana, 13 non-starter, 14 ideographic text and infix
// punctuation, 15 glue, 16 break. Columns are the line-break classes.
constexpr int32_t kTransitions[VXLineBreakStateCount][VXLineBreakClassCount] = {
    {1, 3, 2, 1, 5, 6, 1, 7, 8, 1, 11, 12, 13, 1, 15},
    {1, 3, 2, 1, 5, 6, 1, 7, 8, 9, 16, 16, 13, 1, 15},
    {1, 3, 2, 1, 5, 6, 1, 7, 8, 10, 16, 16, 13, 1, 15},
    {16, 3, 16, 16, 16, 6, 1, 16, 8, 16, 16, 16, 16, 16, 15},
    {1, 4, 2, 1, 5, 6, 1, 7, 8, 16, 11, 12, 13, 1, 15},
    {1, 4, 2, 1, 5, 6, 1, 7, 8, 9, 11, 12, 13, 1, 15},
    {1, 3, 2, 1, 5, 6, 1, 7, 8, 9, 16, 16, 13, 1, 15},
    {16, 3, 2, 1, 16, 6, 1, 7, 16, 16, 16, 16, 16, 16, 15},
    {16, 3, 16, 1, 16, 6, 16, 16, 8, 16, 16, 16, 16, 16, 15},
    {16, 3, 16, 16, 16, 6, 16, 16, 16, 16, 16, 16, 16, 16, 15},
    {16, 3, 2, 16, 16, 6, 16, 7, 16, 10, 16, 16, 16, 16, 15},
    {16, 3, 16, 16, 16, 6, 11, 8, 8, 9, 16, 16, 13, 14, 15},
    {16, 3, 16, 16, 5, 6, 11, 8, 8, 9, 16, 16, 13, 14, 15},
    {11, 3, 2, 11, 5, 6, 11, 8, 8, 9, 16, 16, 13, 14, 15},
    {16, 3, 16, 16, 16, 6, 1, 8, 8, 9, 16, 16, 13, 14, 15},
    {1, 3, 2, 1, 5, 6, 1, 7, 8, 1, 11, 12, 13, 1, 15},
    {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16},
};

int32_t gLineBreakTable[VXLineBreakStateCount][VXLineBreakClassCount];

}   // namespace

void InitLineBreakTable()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int32_t state = 0; state < VXLineBreakStateCount; ++state)
            for (int32_t cls = 0; cls < VXLineBreakClassCount; ++cls)
                gLineBreakTable[state][cls] = kTransitions[state][cls];
    });
}

int32_t LineBreakeStateStep(uint32_t state, uint32_t lineBreakClass)
{
    return gLineBreakTable[state][lineBreakClass];
}
