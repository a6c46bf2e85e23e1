/*
 * Numbers lines column by column, keeping the running counts from one column to the next.
 * startSectionStartAt loads a section's rules and picks its channel; processColumn then carries
 * out pending restarts and walks the lines, with lineCounts deciding which take part. Two counts
 * advance there: the channel's next number, and a phase that decides which counting lines show
 * theirs. The channels share one phase, so changing channel does not restart it.
 */
#include "document/flow/VXLineNumberingState.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/section/VXLineNumberingAttributes.h"

#include <algorithm>

namespace {

constexpr uint32_t kStartsParagraph = 0x1;
constexpr uint32_t kEndsParagraph = 0x2;

enum : int32_t { kRestartWithPage = 0, kRestartWithSection = 1 };

bool settingIsYes(const VXBool* value) { return value && value->boolValue(); }

int64_t intOf(const pf::Number* number, int64_t fallback) { return number ? number->intValue() : fallback; }

} // namespace

void VXLineNumberingState::startSectionStartAt(const VXLineNumberingAttributes* attributes, int64_t startAt)
{
    if (!attributes)
        return;
    // Only noted here: the restart happens in processColumn, once a column with lines arrives.
    didCrossSection_ = true;
    numberParagraphs_ = attributes->numberWhat() && attributes->numberWhat()->value() == 1;
    ignoreEmptyLines_ = settingIsYes(attributes->ignoreEmptyLines());
    alwaysDisplayFirst_ = settingIsYes(attributes->alwaysDisplayFirst());
    alwaysDisplayLast_ = settingIsYes(attributes->alwaysDisplayLast());
    onlyCountNumbered_ = settingIsYes(attributes->onlyCountNumbered());
    // A missing restart mode becomes -1, which matches neither restart, so the count runs on.
    const int32_t restart = attributes->restartMode() ? attributes->restartMode()->value() : -1;
    resetCountOnPage_ = restart == kRestartWithPage;
    resetCountOnSection_ = restart == kRestartWithSection;
    // The interval divides the phase: an interval below 1 (which the
    // settings never give) shows every line rather than fail.
    displayEvery_ = std::max<int64_t>(1, intOf(attributes->displayEvery(), 1));
    const int64_t channel = attributes->numberingChannel() ? attributes->numberingChannel()->value() : 0;
    // The channel indexes a fixed array of ten, so 12 becomes 9 and -1 becomes 0.
    currChannel_ = std::clamp<int64_t>(channel, 0, kChannelCount - 1);
    increment_ = intOf(attributes->increment(), 1);
    startAt_ = startAt;
}

void VXLineNumberingState::resetCurrentChannel()
{
    channel().fNumber = uint64_t(startAt_);
    channel().fDidInitialize = true;
    phaseCounter_ = 0;
}

bool VXLineNumberingState::lineCounts(const VXNumberedColumnLines& lines, uint64_t index) const
{
    const uint32_t flags = lines.numberedLineFlagsAtIndex(index);
    if (numberParagraphs_ && !(flags & kStartsParagraph))
        return false;
    if (ignoreEmptyLines_) {
        const uint64_t length = lines.numberedLineLogicalLengthAtIndex(index);
        // A line that holds nothing but its paragraph's end.
        if (length == 0 || (length < 2 && (flags & kEndsParagraph)))
            return false;
    }
    return true;
}

uint64_t VXLineNumberingState::lastCountingLine(const VXNumberedColumnLines& lines) const
{
    const uint64_t count = lines.numberedLineCount();
    for (uint64_t i = count; i > 0; --i)
        if (lineCounts(lines, i - 1))
            return i - 1;
    return count;
}

bool VXLineNumberingState::processColumn(VXNumberedColumnLines& lines)
{
    // An empty column returns before the flags are read, so a pending restart waits for the next
    // column that has lines.
    const uint64_t count = lines.numberedLineCount();
    if (count == 0)
        return false;
    // The flag is cleared only when it is used; under other restart modes it stays set until a
    // section that restarts by page.
    if (didCrossPages_ && resetCountOnPage_) {
        resetCurrentChannel();
        didCrossPages_ = false;
    }
    if (didCrossSection_ && resetCountOnSection_) {
        resetCurrentChannel();
        didCrossSection_ = false;
    }
    if (!channel().fDidInitialize)
        resetCurrentChannel();

    // When no line counts this is the line count, an index the loop never reaches.
    const uint64_t lastCounting = alwaysDisplayLast_ ? lastCountingLine(lines) : count;
    bool changed = false;
    for (uint64_t i = 0; i < count; ++i) {
        // A line that does not count moves neither phase nor number, and loses a number it had
        // from before.
        if (!lineCounts(lines, i)) {
            changed |= lines.setNumberOfLineAtIndex(i, VXLineNumberingNoNumber);
            continue;
        }
        bool shown = false;
        // With an interval of 5 and a fresh phase of 0, the fifth counting line gives 4 + 1 and is
        // shown; -1 then becomes 0 at the loop's end. A first or last line shown out of turn
        // leaves the phase running.
        if ((phaseCounter_ + 1) % displayEvery_ == 0) {
            phaseCounter_ = -1;
            shown = true;
        } else if ((i == 0 && alwaysDisplayFirst_) || (i == lastCounting && alwaysDisplayLast_)) {
            shown = true;
        }
        if (shown) {
            changed |= lines.setNumberOfLineAtIndex(i, channel().fNumber);
            channel().fNumber += uint64_t(increment_);
        } else {
            // Starting at 1 with an interval of 5, the first number shown is 5, or 1 when only
            // numbered lines count.
            changed |= lines.setNumberOfLineAtIndex(i, VXLineNumberingNoNumber);
            if (!onlyCountNumbered_)
                channel().fNumber += uint64_t(increment_);
        }
        ++phaseCounter_;
    }
    return changed;
}
