#pragma once
// The running line numbers of one pass over the planned pages. The document
// model makes one per flow and drops it after the pass. Each section that
// numbers its lines sets the rules when its first band begins; every page
// says that it begins; then each column hands over its main-text lines from
// top to bottom and gets its numbers. Ten counters ("channels") let
// sections keep separate counts: a channel keeps its number across the
// sections that use others.

#include "pf/Object.h"

#include <array>
#include <cstdint>

class VXLineNumberingAttributes;

// The number of a line that shows none.
inline constexpr uint64_t VXLineNumberingNoNumber = ~uint64_t(0);

// One column's main-text lines as numbering reads and marks them; layout's
// columns answer it for their lines.
class VXNumberedColumnLines {
public:
    virtual ~VXNumberedColumnLines() = default;
    virtual uint64_t numberedLineCount() const = 0;
    // The line's flags: 0x1 it starts its paragraph, 0x2 it ends it.
    virtual uint32_t numberedLineFlagsAtIndex(uint64_t index) const = 0;
    virtual uint64_t numberedLineLogicalLengthAtIndex(uint64_t index) const = 0;
    // VXLineNumberingNoNumber for none; answers whether the number changed.
    virtual bool setNumberOfLineAtIndex(uint64_t index, uint64_t number) = 0;
};

struct VXLineNumberingChannelCounter {
    uint64_t fNumber = 0;   // the next number
    bool fDidInitialize = false;
};

class VXLineNumberingState : public pf::Object {
public:
    static constexpr int64_t kChannelCount = 10;

    // The registered layout's state, or a plain one.
    static pf::Ref<VXLineNumberingState> create();

    // A section begins whose lines are numbered with these settings,
    // counting from `startAt`. None changes nothing.
    void startSectionStartAt(const VXLineNumberingAttributes* attributes, int64_t startAt);
    void didCrossPage() { didCrossPages_ = true; }
    void resetCurrentChannel();
    // Numbers the column's lines; answers whether any line's number changed.
    bool processColumn(VXNumberedColumnLines& lines);

    int64_t currentChannel() const { return currChannel_; }
    const VXLineNumberingChannelCounter& channelCounter(int64_t channel) const { return channels_.at(size_t(channel)); }

    const char* className() const override { return "VXLineNumberingState"; }

private:
    bool lineCounts(const VXNumberedColumnLines& lines, uint64_t index) const;
    // The index of the column's last counting line, or the line count.
    uint64_t lastCountingLine(const VXNumberedColumnLines& lines) const;
    VXLineNumberingChannelCounter& channel() { return channels_[size_t(currChannel_)]; }

    bool numberParagraphs_ = false;
    bool ignoreEmptyLines_ = false;
    bool alwaysDisplayFirst_ = false;
    bool alwaysDisplayLast_ = false;
    bool onlyCountNumbered_ = false;
    bool resetCountOnSection_ = false;
    bool resetCountOnPage_ = false;
    int64_t phaseCounter_ = 0;
    int64_t displayEvery_ = 1;
    int64_t currChannel_ = 0;
    int64_t increment_ = 1;
    int64_t startAt_ = 1;
    std::array<VXLineNumberingChannelCounter, kChannelCount> channels_{};
    bool didCrossPages_ = false;
    bool didCrossSection_ = false;
};
