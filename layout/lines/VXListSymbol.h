#pragma once
// The number (or bullet) that the first line of a list paragraph carries.
// Items are numbered while they are laid out, not when they are edited: the
// layout engine steps each symbol it places through its VXListStatus, which
// gives the symbol its index within its level; the symbol turns that index
// into the item's text through its level's attributes, and draws that text
// beside the line: at its position from the line's start edge, which is the
// right edge in a right-to-left paragraph.

#include "attributes/styles/list/VXListLevelAttributes.h"
#include "paragraph/attributes/VXListEnclosingLevels.h"
#include "strikes/lines/VXLineDecorations.h"
#include "strikes/lines/VXLineStrike.h"

#include "pf/AttributedString.h"
#include "pf/Object.h"

#include <array>
#include <cstdint>
#include <utility>

// The running item counters of list levels 1 to 9 (index 0 is unused).
using VXListCounters = std::array<int64_t, 10>;

class VXListSymbol : public pf::Object, public VXLineListSymbolDrawing {
public:
    static pf::Ref<VXListSymbol> initWithPositionIsRTLLevelAttributesLevelStartAtIndex(
        double position, bool isRTL, VXListLevelAttributes* levelAttributes, int32_t level, int64_t startAtIndex);

    double position() const { return position_; }
    bool isRTL() const { return isRTL_; }
    VXListLevelAttributes* levelAttributes() const { return levelAttributes_.get(); }
    int32_t level() const { return level_; }
    int64_t startAtIndex() const { return startAtIndex_; }

    int64_t index() const { return index_; }
    // A different index drops the symbol's drawn form.
    void setIndex(int64_t index);

    // The levels above, for a level whose label shows their numbers
    // (VXListEnclosingLevelsOfParagraph).
    void setEnclosingLevels(VXListEnclosingLevels levels) { enclosingLevels_ = std::move(levels); }

    // The item's text: the number index + start-at in the level's notation
    // and format, after the enclosing levels' numbers when the level shows
    // them (each the number of the last item of its level before this
    // symbol was stepped), ended with the end-of-text character. None
    // without level attributes.
    pf::Ref<pf::AttributedString> resolvedString() const;

    // The item's text set as one line (made from resolvedString); none
    // until setupStrike or the first drawing.
    VXLineStrike* strike() const { return strike_.get(); }
    void setupStrike();
    // The label's width as drawn, without the room of its end of text.
    double labelAdvance();
    // Whether the drawn form must be made (first, and after a change of index).
    bool needsRefresh() const { return !strike_; }
    // Draws the item's text with its baseline on the line's, in the line's
    // space (origin at the line's bottom-left corner).
    void drawInContext(pf::GraphicsContext* context, uint32_t renderOptions, pf::Rect lineBounds,
                       double baseline) override;

    // The counters of the status just before this symbol was stepped, so that
    // numbering can start again from here.
    const VXListCounters& cache_listStatus() const { return cacheListStatus_; }
    // Answers whether the label's enclosing numbers changed with it, which
    // drops the drawn form.
    bool setCache_listStatus(const VXListCounters& counters);

    const char* className() const override { return "VXListSymbol"; }

    // Use initWithPositionIsRTLLevelAttributesLevelStartAtIndex; public only for pf::make.
    VXListSymbol() = default;

private:
    pf::Ref<VXLineStrike> strikeOfText(const pf::AttributedString* text) const;
    double position_ = 0;
    bool isRTL_ = false;
    pf::Ref<VXListLevelAttributes> levelAttributes_;
    int32_t level_ = 1;
    int64_t startAtIndex_ = 0;
    int64_t index_ = 0;
    pf::Ref<VXLineStrike> strike_;
    VXListCounters cacheListStatus_{};
    VXListEnclosingLevels enclosingLevels_;
    // The enclosing numbers of the label as the counters give them.
    QString enclosingNumbers(const VXListCounters& counters) const;
};
