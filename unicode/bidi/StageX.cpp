/*
 * Resolves explicit embedding codes with a stack of enclosing levels and overrides. Opening codes
 * go from process() to push() and the closing code to pop(), while other classes only read the
 * current state. Characters must arrive in text order, since each result rests on those before.
 */
#include "unicode/bidi/StageX.h"

#include "unicode/database/VXUDB.h"

namespace {

// Strictly above the given level: 0 gives 1, while 1 and 2 both give 3.
uint16_t leastOddAbove(uint16_t level) { return (level + 1) | 1; }
// Strictly above as well: 0 and 1 give 2, and 2 gives 4.
uint16_t leastEvenAbove(uint16_t level) { return (level + 2) & ~1; }

}   // namespace

uint16_t StageX::push(uint16_t newLevel, uint8_t newOverride)
{
    // Beyond the deepest level the code is only counted, so that its matching
    // end is skipped as well. (The stack outgrows the deepest level, so it
    // cannot fill up.)
    if (newLevel > kMaxLevel) {
        ++overflowCount_;
        return currentLevel_;
    }
    stack_[depth_++] = {currentLevel_, currentOverride_};
    currentLevel_ = newLevel;
    currentOverride_ = newOverride;
    return currentLevel_;
}

uint16_t StageX::pop()
{
    // The closing code gets the level it ends, so that is read before the outer one is restored.
    // With nothing open the state stays as it is.
    uint16_t level = currentLevel_;
    if (overflowCount_ > 0) {
        --overflowCount_;
    } else if (depth_ > 0) {
        const Saved& saved = stack_[--depth_];
        currentLevel_ = saved.level;
        currentOverride_ = saved.override;
    }
    return level;
}

uint16_t StageX::process(int32_t& directionClass)
{
    switch (directionClass) {
    case VXDirLRE:
        directionClass = VXDirBN;
        // OverrideNone suspends an outer override until the matching end restores it.
        return push(leastEvenAbove(currentLevel_), OverrideNone);
    case VXDirLRO:
        directionClass = VXDirBN;
        return push(leastEvenAbove(currentLevel_), OverrideLeftToRight);
    case VXDirRLE:
        directionClass = VXDirBN;
        return push(leastOddAbove(currentLevel_), OverrideNone);
    case VXDirRLO:
        directionClass = VXDirBN;
        return push(leastOddAbove(currentLevel_), OverrideRightToLeft);
    case VXDirPDF:
        directionClass = VXDirBN;
        return pop();
    default:
        if (currentOverride_ == OverrideLeftToRight)
            directionClass = VXDirL;
        else if (currentOverride_ == OverrideRightToLeft)
            directionClass = VXDirR;
        return currentLevel_;
    }
}
