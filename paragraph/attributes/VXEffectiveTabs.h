#pragma once
// A paragraph's tab stops in the form the line setter searches: one flat
// array in position order, the two halves of each combo tab paired into the
// stop and the next-line start they give, and the implicit stop of a hanging
// first line in front.

#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXEffectiveParagraphAttributes;

// Tab types (VXTabType values) and leaders (VXTabLeaderType values).
enum : int32_t {
    VXTabTypeComboMargin = 0,
    VXTabTypeComboIndent = 1,
    VXTabTypeRegular = 2,
    VXTabTypeIndent = 3,
    VXTabTypeReverse = 4,
    VXTabTypeCenter = 5,
    VXTabTypeDecimal = 6,
};
enum : int32_t {
    VXTabLeaderNone = 0,
    VXTabLeaderDot = 1,
    VXTabLeaderDash = 2,
    VXTabLeaderAsterisk = 3,
    VXTabLeaderBullet = 4,
    VXTabLeaderUnderscore = 5,
    VXTabLeaderEllipsis = 6,
};

struct VXEffectiveTab {
    double position;
    double nextLineStart;          // where the following lines start (combo and indent tabs)
    uint16_t alignmentCharacter;   // decimal tabs only; 0 for the others
    int32_t type;
    int32_t leader;
};

class VXEffectiveTabs : public pf::Object {
public:
    static pf::Ref<VXEffectiveTabs> initWithEffectivaeParagraphAttributes(const VXEffectiveParagraphAttributes* paragraph);

    const VXEffectiveTab* tabs() const { return tabs_.data(); }
    uint64_t count() const { return tabs_.size(); }

    // The width from the pen position to the first stop beyond it that lies
    // inside the frame, or -1 when there is none. Out: the next-line start
    // (-1 unless the stop sets one), the tab glyph (0xFFF4 minus the leader,
    // which carries the leader to drawing), the stop's type and alignment
    // character (regular and 0 when there is no stop).
    double getTabWidthForPositionNextLineStartGlyphIDFrameWidthTabTypeAlignmentCharacter(
        double position, double* nextLineStart, uint16_t* glyphID, double frameWidth, int32_t* tabType,
        uint16_t* alignmentCharacter) const;

    const char* className() const override { return "VXEffectiveTabs"; }

    // Use initWithEffectivaeParagraphAttributes; public only for pf::make.
    VXEffectiveTabs() = default;

private:
    void addTab(double position, double nextLineStart, int32_t type, uint16_t alignmentCharacter, int32_t leader);

    std::vector<VXEffectiveTab> tabs_;
};
