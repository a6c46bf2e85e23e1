#include "unicode/database/VXReorderElements.h"

#include <algorithm>

namespace {

// Levels never exceed the bidi algorithm's limit, far below this.
constexpr int kMaxLevels = 256;

void reverse(uint64_t* order, size_t from, size_t to)
{
    if (to > from + 1)
        std::reverse(order + from, order + to);
}

}   // namespace

void ReorderElements(const int16_t* levels, uint64_t* order, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    if (count < 2)
        return;

    // runStart[k]: where the current stretch of elements at level k or higher began.
    size_t runStart[kMaxLevels];
    int current = 0;
    for (size_t i = 0; i < count; ++i) {
        int level = std::clamp<int>(levels[i], 0, kMaxLevels - 1);
        if (level > current) {
            for (int k = current + 1; k <= level; ++k)
                runStart[k] = i;
        } else if (level < current) {
            for (int k = current; k > level; --k)
                reverse(order, runStart[k], i);
        }
        current = level;
    }
    for (int k = current; k >= 1; --k)
        reverse(order, runStart[k], count);
}
