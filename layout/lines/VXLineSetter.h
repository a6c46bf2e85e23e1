#pragma once
// Sets one line of a paragraph's shaped glyphs at a time. The line provider
// starts the paragraph and each line, pushes the paragraph's glyphs one by
// one and drives hyphenation and wrap segments; the setter decides glyph by
// glyph whether the glyph still fits, where the line must end (at the last
// break opportunity, at a soft hyphen, at a hyphenation point or inside an
// overlong word), how wide each tab is, and how the line is cut into
// segments beside wrapped objects.
//
// Positions are points along the line direction from the frame's start edge
// (its right edge in a right-to-left paragraph). The setter knows nothing of
// pages or vertical placement. The glyph array of the line is reused from
// line to line; glyph records are copied by value.

#include "layout/lines/VXLineSetterState.h"
#include "text/locations/VXTextLocation.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "paragraph/attributes/VXEffectiveTabs.h"
#include "paragraph/attributes/VXListEnclosingLevels.h"
#include "paragraph/chunks/VXInlineAccessString.h"

#include "pf/Object.h"

#include <cstdint>
#include <optional>

class VXEffectiveParagraphAttributes;
class VXHyphenationResult;
class VXLayoutProcessOwner;
class VXLineStrike;

class VXLineSetter : public pf::Object {
public:
    static pf::Ref<VXLineSetter> initWithLayoutOwner(VXLayoutProcessOwner* layoutOwner);
    ~VXLineSetter() override;

    void setFrameWidth(double width);
    double frameWidth() const { return frameWidth_; }

    void startNewParagraphGlyphAttributesMayContainAnnotations(const VXEffectiveParagraphAttributes* paragraph,
                                                               VXGlyphRunAttributesArray* glyphAttributes,
                                                               bool mayContainAnnotations);
    void startNewLinePreviousHyphenationLimitIndex(double startMargin, uint8_t previousHyphenationLimitIndex);

    // Whether the glyph was taken; NO when the line (or segment) ends before it.
    bool pushGlyph(const VXGGGlyph& glyph);
    // Room left between the pen and the end of the line (or segment).
    double horizontalLimit();

    void recalcEffectiveMaxPosition();
    void adaptMarginsToFrameWidth();
    void terminateLastNonDeterminedTab();

    // Hyphenation.
    void enterHyphenationMode(bool isHebrew);
    bool pushHyphenationPoint();
    void hyphenationFallback();
    void realiseLastHyphen() { hyphenationFallback(); }
    VXGGGlyph makeAutohyphenGlyphWithOriginalGlyphIndexIsHebrew(uint64_t index, bool isHebrew) const;
    void tryToHyphenateFromLineStartLineStartGlyphOffset(VXHyphenationResult* hyphenation, uint64_t lineStartGlyphOffset);
    uint8_t hyphenationLimitIndex() const { return s_.inHyphenMode ? uint8_t(s_.lastLineHyphenationLimit + 1) : 0; }

    // Wrap segments.
    void setIsSegmented(bool segmented);
    void startSegmentWithRangeOffset(VXFloatRange range, uint64_t offset);
    void finalizeSegment(uint64_t offset);
    uint64_t segmentCharacterCount() const;
    bool segmentDone() const { return s_.segmentDone; }

    // Story points shown inline are set on narrow lines of their own layout.
    void setStoryPointLineMode(bool on);

    // Queries.
    bool lineDone() const { return s_.lineDone; }
    bool isEmpty() const { return !s_.containsRealGlyphs; }
    bool isTerminatedBySoftHyphen() const { return s_.isTerminatedBySoftHyphen; }
    bool lessThenOneWordFitted() const { return s_.lessThenOneWordFitted; }
    double nextStartMargin() const { return s_.nextStartMargin; }
    uint64_t characterCount() const { return GG_CharacterCount(lineGlyphs_); }
    uint64_t glyphCount() const { return lineGlyphs_->count; }

    // The paragraph's text as it is displayed (inline elements' texts in
    // their ranges), which the glyph offsets index: with it, the strikes of
    // the lines carry their characters into a PDF. None: glyphs only.
    void setDisplayedText(VXInlineAccessString* text) { displayedText_ = pf::Ref<VXInlineAccessString>(text); }

    // What line finishing reads: the glyphs set so far and the measures.
    const VXGlyphGenerator* lineGlyphs() const { return lineGlyphs_; }
    double lineAdvance() const { return s_.lineAdvance; }
    double startMargin() const { return s_.startMargin; }
    double endMargin() const { return s_.endMargin; }
    const VXLineSetterState& state() const { return s_; }
    VXListLevelAttributes* listLevelAttributes() const { return listLevelAttributes_.get(); }
    VXEffectiveTabs* effectiveTabs() const { return effectiveTabs_.get(); }

    // Finishing: trailing white space squeezed and the remaining width
    // distributed by the paragraph's alignment; slop and spacer glyphs given
    // the runs of their neighbours.
    void treatWhitespace(bool endsParagraph);
    void straightenSlopAndSpacerGlyphs();

    // The line flags (VXLineFlags.h) of the set line's breaks and paragraph,
    // and the space after it (only where it ends its paragraph with room
    // after).
    uint32_t lineFlagsWithSecondaryOffsetSpaceAfter(uint64_t secondaryOffset, double* spaceAfter) const;
    // A note's reference standing at the start of a run tells its note where
    // it stands: its offset in the line (in a table cell, from the cell's
    // text). The note state adds the line's offset when the line is placed.
    // Answers the location for the line to keep (none for a glypher that is
    // no note's symbol): a paragraph is set more than once where lines are
    // tried, and the line placed, perhaps one of an earlier flow, tells the
    // note again where its reference stands in it.
    std::optional<VXTextLocation> setNoteReferenceLocationOfRunGlypherOffsetInLineBaseLocation(
        VXGlypher* glypher, uint64_t offsetInLine, const VXTextLocation& baseLocation) const;
    // The flags of what the line holds, read once its inline elements are
    // containers.
    uint32_t lineContentFlags() const;

    // Finishes the set line and makes its strike: one glyph-run strike per
    // run of like glyphs, the margins, spacing, flags and (on a list
    // paragraph's first line) the list symbol. The line's logical range
    // starts at the character offset of its first glyph.
    pf::Ref<VXLineStrike> buildLineWrappingZonesSecondaryOffset(const VXTextLocation& baseLocation,
                                                                pf::Object* wrappingZones, uint64_t secondaryOffset);

    const char* className() const override { return "VXLineSetter"; }

    // Use initWithLayoutOwner; public only for pf::make.
    VXLineSetter();

private:
    // Asked before every glyph: the margins and the line's end are worked
    // out again only after something changed them.
    void prepareLimits()
    {
        if (s_.needToAdaptMarginsToFrameWidth || s_.needToRecalcEffectiveMaxPosition)
            recalculateLimits();
    }
    void recalculateLimits();
    void resetLineState();
    // The first line's start past a list label wider than its room.
    void moveTextPastAWideListLabel();
    bool appendGlyph(const VXGGGlyph& glyph);
    void appendUnconditionally(const VXGGGlyph& glyph);
    void endLineOrSegment();
    bool fits(const VXGGGlyph& glyph);
    bool refuseGlyph(const VXGGGlyph& glyph);
    bool takeGroupMember(const VXGGGlyph& glyph);
    void cutBackTo(uint64_t length);
    void pushTab(VXGGGlyph& glyph, bool* skipFitTest);
    void rememberSoftHyphen(const VXGGGlyph& marker);
    bool pushTableRowGroup(const VXGGGlyph& glyph);
    double decimalTabTextWidth(uint64_t tabIndex) const;
    double tabFrameWidth() const;
    double finishSegment(uint64_t first, uint64_t* end, bool closedBySlop, double used, double available,
                         bool endsParagraph);
    double justifySegment(uint64_t first, uint64_t end, bool closedBySlop, double used, double available,
                          bool endsParagraph);
    double segmentEnd() const { return s_.segmentRange.location + s_.segmentRange.length; }
    bool isBoundedFrame() const { return frameWidth_ < VXUnboundedFrameWidth; }

    VXLayoutProcessOwner* layoutOwner_ = nullptr;   // not retained
    double frameWidth_ = VXUnboundedFrameWidth;
    VXGlyphGeneratorOwner lineGlyphs_;
    pf::Ref<VXEffectiveTabs> effectiveTabs_;
    pf::Ref<VXListLevelAttributes> listLevelAttributes_;
    VXListEnclosingLevels listEnclosingLevels_;
    pf::Ref<VXInlineAccessString> displayedText_;
    VXLineSetterState s_;
    VXStoryModeSettings storyModeSettingsStash_;
};
