/*
 * Counts nested brackets, so that a marked change is reported once, by the end that closes the
 * outermost one.
 */
#include "attributes/styles/VXModificationBracket.h"

#include "foundation/logging/VXLog.h"

void VXModificationBracket::start()
{
    if (nesting_ == 0 && rule_ == OpenRule::ClearFlag)
        renderingChanged_ = false;
    ++nesting_;
}

bool VXModificationBracket::end()
{
    if (nesting_ <= 0) {
        VXLog_imp(1, "Ilegal modification nesting!");
        nesting_ = 0;
        return false;
    }
    // After two starts, the first end takes the depth from 2 to 1 and leaves the flag standing.
    if (--nesting_ > 0)
        return false;
    const bool changed = renderingChanged_;
    renderingChanged_ = false;
    return changed;
}
