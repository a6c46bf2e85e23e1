#include "paragraph/attributes/VXEffectiveTabs.h"

#include "attributes/tabs/VXTab.h"
#include "attributes/tabs/VXTabGroup.h"
#include "typesetting/glyphs/VXGGGlyph.h"
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"

namespace {

// A stop must lie this far beyond the pen to count (the pen often stands
// on a stop after rounding).
constexpr double kBeyondPen = 0.001;
// How near the frame's end a reverse stop is pulled, and how far beyond it
// a reverse stop may lie and still be pulled back.
constexpr double kReverseInset = 0.01;
constexpr double kReversePullBack = 10;

} // namespace

void VXEffectiveTabs::addTab(double position, double nextLineStart, int32_t type, uint16_t alignmentCharacter,
                             int32_t leader)
{
    tabs_.push_back({position, nextLineStart, type == VXTabTypeDecimal ? alignmentCharacter : uint16_t(0), type, leader});
}

pf::Ref<VXEffectiveTabs> VXEffectiveTabs::initWithEffectivaeParagraphAttributes(const VXEffectiveParagraphAttributes* paragraph)
{
    auto result = pf::make<VXEffectiveTabs>();
    if (!paragraph)
        return result;
    // A hanging first line stops at the start margin first.
    if (paragraph->startMargin() > paragraph->indent())
        result->addTab(paragraph->startMargin(), paragraph->startMargin(), VXTabTypeComboMargin, 0, VXTabLeaderNone);
    const VXTabGroup* group = paragraph->tabs();
    if (!group)
        return result;

    // A combo tab is stored as two stops, a margin half and an indent half,
    // in either order; the first half waits here for the second.
    bool pending = false;
    double pendingPosition = 0;
    for (const pf::Ref<VXTab>& tab : group->tabs()) {
        int32_t type = 0, leader = 0;
        double position = 0;
        char16_t alignment = 0;
        tab->typeValuePositionAlignmentCharacterLeaderTypeValue(&type, &position, &alignment, &leader);
        if (type < 0 || type > VXTabTypeDecimal)
            continue;
        if (type == VXTabTypeComboMargin && !pending) {
            pendingPosition = position;
            pending = true;
        } else if (type == VXTabTypeComboMargin) {
            if (!result->tabs_.empty())
                result->tabs_.back().nextLineStart = position;
            result->addTab(position, position, type, alignment, leader);
            pending = false;
        } else if (type == VXTabTypeComboIndent && pending) {
            result->addTab(position, pendingPosition, type, alignment, leader);
            pending = false;
        } else if (type == VXTabTypeComboIndent) {
            result->addTab(position, position, type, alignment, leader);
            pending = true;
        } else {
            result->addTab(position, position, type, alignment, leader);
        }
    }
    return result;
}

double VXEffectiveTabs::getTabWidthForPositionNextLineStartGlyphIDFrameWidthTabTypeAlignmentCharacter(
    double position, double* nextLineStart, uint16_t* glyphID, double frameWidth, int32_t* tabType,
    uint16_t* alignmentCharacter) const
{
    *glyphID = VXGGLastActiveTabGlyph;
    *tabType = VXTabTypeRegular;
    *alignmentCharacter = 0;
    *nextLineStart = -1;
    for (const VXEffectiveTab& tab : tabs_) {
        if (!(tab.position - position > kBeyondPen))
            continue;
        double effective = tab.position;
        const double lastPlace = frameWidth - kReverseInset;
        if (tab.type == VXTabTypeReverse && effective >= lastPlace && effective - lastPlace < kReversePullBack)
            effective = lastPlace;
        if (!(frameWidth - effective > kBeyondPen))
            return -1;
        const bool setsNextLine =
            tab.type == VXTabTypeComboMargin || tab.type == VXTabTypeComboIndent || tab.type == VXTabTypeIndent;
        *nextLineStart = setsNextLine ? tab.nextLineStart : -1;
        *tabType = tab.type;
        *alignmentCharacter = tab.alignmentCharacter;
        *glyphID = uint16_t(VXGGLastActiveTabGlyph - (tab.leader >= 0 && tab.leader <= VXTabLeaderEllipsis ? tab.leader : 0));
        return effective - position;
    }
    return -1;
}
