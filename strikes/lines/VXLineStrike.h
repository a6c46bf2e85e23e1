#pragma once
// One laid-out line of a column. Its children are the line's glyph-run
// strikes in logical order; the line lays them out in visual (bidi) order on
// its baseline, measures its ascent, descent and height under proportional
// or exact spacing, selects and hit-tests with the blank space beside the
// text in mind, and draws its divider, spelling marks, list symbol and the
// story-point frame. The line's origin is its bottom-left corner, y up.
// Layout sees it as a line (VXLayoutLine) and as a chunk of one line
// (VXLineChunk).

#include "strikes/lines/VXContainerStrike.h"
#include "strikes/lines/VXDivider.h"
#include "strikes/lines/VXLineDecorations.h"

#include "text/locations/VXTextLocation.h"
#include "paragraph/chunks/VXLayoutLine.h"
#include "paragraph/chunks/VXLineChunk.h"

#include "pf/Array.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// Line flags read by line strikes (the whole word is set by line finishing).
enum : uint32_t {
    VXLineFlagLastOfPage = 0x4,
    VXLineFlagLastOfPageStyle = 0x8,
    VXLineFlagHasListSymbol = 0x40,
    VXLineFlagHasLineNotes = 0x80,
    VXLineFlagHasWrappableInlines = 0x2000,
    VXLineFlagSkipLineForTable = 0x4000,
    VXLineFlagsStoryPointTest = 0x288000,   // of these bits, only 0x80000 set: a story-point line
    VXLineFlagStoryPoint = 0x80000,
    VXLineFlagsMapTargets = 0x81800,
    VXLineFlagsPDFAnchors = 0x150800,
    VXLineFlagsGhostInlines = 0x240000,
};

enum : uint8_t {
    VXLineAlignmentStart = 0,
    VXLineAlignmentCenter = 1,
    VXLineAlignmentEnd = 2,
    VXLineAlignmentJustify = 3,
};

enum : int32_t {
    VXLineSpacingProportional = 0,
    VXLineSpacingExact = 1,
};

// Exact spacing puts the baseline this fraction of the line height above the bottom.
inline constexpr double VXExactSpacingBaselineDivisor = 3.4421;

// No line number.
inline constexpr uint64_t VXLineStrikeNoLineNumber = ~uint64_t(0);

// What line finishing knows of a line when it makes its strike.
struct VXLineStrikeSetup {
    pf::Ref<pf::Object> wrappingZones;
    double slop = 0;   // width not taken by glyphs, margins included
    double startMargin = 0;
    double endMargin = 0;
    pf::Range logicalRange;
    uint64_t secondaryOffset = 0;
    bool lineIsRTL = false;
    uint8_t alignment = VXLineAlignmentStart;
    uint32_t lineFlags = 0;
    int32_t lineSpacingMethod = VXLineSpacingProportional;
    double lineSpacingNumber = 1;   // multiplier (proportional) or the line's height (exact)
    double spaceBefore = 0;
    double spaceAfter = 0;
    pf::Ref<pf::Array> lineNotes;          // the note symbols of the line's references, or notes (of table rows)
    pf::Ref<pf::Array> wrappableInlines;   // objects answering VXWrapableInlineElement
    // Where the note symbols among lineNotes stand in the line, as its
    // setter saw them (a symbol's offset in the line; in a cell, in the
    // cell's text).
    std::vector<std::pair<const pf::Object*, VXTextLocation>> noteReferenceLocations;
    double nextStartMargin = 0;
    uint32_t keepOptions = 0;
    uint8_t hyphenationLimitIndex = 0;
    bool spaceBeforeAtTop = false;
};

class VXLineStrike : public VXContainerStrike, public VXLayoutLine, public VXLineChunk {
public:
    // Own state bits.
    enum : uint8_t {
        FlagSpaceBeforeAtTop = 0x01,
        FlagRTL = 0x02,
        FlagLaidOut = 0x04,
        FlagStoryPointLine = 0x08,
        FlagImageAdjustsHeight = 0x10,
        FlagSpellingMarksChanged = 0x20,
        FlagProportionalSpacing = 0x40,
        FlagChildHitTestsItself = 0x80,
    };

    // The words (glyph-run strikes, ranges and origins relative to the line)
    // are taken over; the measures are computed.
    static pf::Ref<VXLineStrike> initWithWordsNoCopy(std::vector<pf::Ref<VXStrike>> words,
                                                     const VXLineStrikeSetup& setup);
    // An empty line that keeps a place beside a wrapped object, or where a table would have gone.
    static pf::Ref<VXLineStrike> buildSkipLineAtOffset(VXLineOffset lineOffset, pf::Ref<pf::Object> wrappingZones,
                                                       double skipZoneHeight, double columnWidth,
                                                       const VXLineStrike* lastLine, bool wouldHaveBeenTable);

    // ---- what was given
    double baseline() const { return baseline_; }
    double slop() const { return slop_; }
    double startMargin() const { return startMargin_; }
    double endMargin() const { return endMargin_; }
    bool lineIsRTL() const { return flags_ & FlagRTL; }
    uint8_t alignment() const { return alignment_; }
    uint8_t flags() const { return flags_; }
    bool firstOfParagraph() const { return lineFlags_ & VXLineFlagStartsParagraph; }
    bool lastOfParagraph() const { return lineFlags_ & VXLineFlagEndsParagraph; }
    bool lastOfPage() const { return lineFlags_ & VXLineFlagLastOfPage; }
    bool lastOfPageStyle() const { return lineFlags_ & VXLineFlagLastOfPageStyle; }
    bool isStoryPointLine() const { return flags_ & FlagStoryPointLine; }
    uint8_t hyphenationLimitIndex() const { return hyphenationLimitIndex_; }
    double nextStartMargin() const { return nextStartMargin_; }
    void getNextStartMargin(double* nextStartMargin, uint8_t* hyphenationLimitIndex) const;
    pf::Object* wrappingZones() const { return rare().wrappingZones.get(); }
    pf::Array* lineNotes() const { return rare().lineNotes.get(); }
    pf::Array* layoutLineWrappableInlines() const { return rare().wrappableInlines.get(); }
    // Where the reference (a note symbol of lineNotes) stands in this line;
    // none for a reference the line was not set with.
    const VXTextLocation* locationOfNoteReference(const pf::Object* reference) const;
    bool layoutLineRTL() const { return lineIsRTL(); }
    uint32_t layoutLineFlags() const override { return lineFlags_; }
    uint32_t lineChunkFlags() const override { return lineFlags_; }
    uint32_t layoutLineKeepOptions() const { return keepOptions_; }
    uint64_t layoutLineIndexInParagraph() const { return indexInParagraph_; }
    // Kept in 32 bits: no paragraph comes near four billion lines.
    void setIndexInParagraph(uint64_t index) { indexInParagraph_ = uint32_t(std::min<uint64_t>(index, UINT32_MAX)); }
    double spaceAfter() const override { return spaceAfter_; }
    double spaceBefore() const { return nominalSpaceBefore_; }
    double effectiveSpaceBefore() const
    {
        return (measureFlags_ & MeasureEffectiveIsNominal) ? nominalSpaceBefore_
            : (measureFlags_ & MeasureEffectiveIsZero)     ? 0.0
                                                            : rare().effectiveSpaceBefore;
    }
    int32_t lineSpacingMethod() const;
    double lineSpacingNumber() const { return lineSpacingNumber_; }
    uint64_t secondaryOffset() const override { return rare().secondaryOffset; }
    VXDivider* divider() const { return rare().divider.get(); }
    bool hasMayNotSeparateNotes() const;

    // ---- measures
    double lineAscent() const { return lineAscent_; }
    double lineAscentWithoutLeading() const { return lineAscentWithoutLeading_; }
    double lineDescent() const { return lineDescent_; }
    double maxAboveBaseline() const
    {
        return (measureFlags_ & MeasureAboveIsAscent) ? lineAscent_ : rare().maxAboveBaseline;
    }
    double maxBelowBaseline() const
    {
        return (measureFlags_ & MeasureBelowIsDescent) ? lineDescent_ : rare().maxBelowBaseline;
    }
    double maxInlineImageAscent() const { return rare().maxInlineImageAscent; }
    double maxInlineImageDescent() const { return rare().maxInlineImageDescent; }
    // Blank space left and right of the text, from the alignment and margins.
    virtual void getLeftSlop(double* leftSlop, double* rightSlop) const;
    void removeSlop();

    // ---- heights; firstInColumn: the line is the first of its column
    virtual double calcLineHeight(bool firstInColumn, double previousSpaceAfter, bool oldStyle) const;
    virtual double calcAndSetLineHeight(bool firstInColumn, VXDivider* divider, double previousSpaceAfter,
                                        bool oldStyle);
    double lineHeight() const override { return advance().height; }
    void setLineHeight(double height) override;
    double calcLineHeightPreviousSpaceAfterOldStyle(bool firstInColumn, double previousSpaceAfter,
                                                   bool oldStyle) override;
    double calcAndSetLineHeightDividerPreviousSpaceAfterOldStyle(bool firstInColumn, pf::Object* divider,
                                                                double previousSpaceAfter, bool oldStyle) override;

    // ---- offsets
    uint64_t logicalOffset() const override { return VXStrike::logicalOffset(); }
    uint64_t logicalLength() const override { return VXStrike::logicalLength(); }
    // Moves the line's start; the children keep their relative ranges.
    uint64_t setLogicalOffset(uint64_t logicalOffset) override;
    VXLineOffset lineOffset() const override { return startLineOffset(); }
    VXLineOffset startLineOffset() const override;
    VXLineOffset endLineOffset() const override;
    void setWrappableInlinesLineOffset(uint64_t offset);

    // ---- the line as a chunk of one line
    bool lastChunkOfParagraph() const override { return lastOfParagraph(); }
    pf::Object* lastLineOfChunk() const override { return const_cast<VXLineStrike*>(this); }
    uint64_t chunkLineCount() const override { return 1; }
    pf::Object* lineAtIndex(uint64_t index) const override;
    bool hasInlines() const override { return false; }
    virtual bool isTableLineStrike() const { return false; }
    void addChunkLinesToArray(pf::MutableArray* array) const override;
    double chunkHeight() const override { return lineHeight(); }
    double calcChunkHeightPreviousSpaceAfter(bool firstInColumn, double previousSpaceAfter) override;
    double calcAndSetChunkHeightDividerPreviousSpaceAfter(bool firstInColumn, pf::Object* divider,
                                                         double previousSpaceAfter) override;
    void setChunkHeight(double height) override { setLineHeight(height); }
    pf::Object* lineForLineOffset(VXLineOffset lineOffset) const override;
    double renderChunkInlinesToArrayPosition(pf::MutableArray* array, double position) override;

    // ---- set later by the engines and the editor
    uint64_t lineNumber() const { return rare().lineNumber; }
    // Answers whether the number changed.
    bool setLineNumber(uint64_t number);
    pf::Object* listSymbol() const { return rare().listSymbol.get(); }
    void setListSymbol(pf::Ref<pf::Object> symbol);
    VXLineSpellingMarks* spellingMarks() const { return rare().spellingMarks.get(); }
    void setSpellingMarks(pf::Ref<VXLineSpellingMarks> marks);
    void removeSpellingMarks();
    void clearSpellingMarksRendering() override;

    // ---- strike operations
    void calculateMeasures() override;
    void layout() override;
    VXLineStrike* lineStrikeAtOffset(uint64_t offset) override;
    VXCharacterEdge hitTestStrike(pf::Point point, bool adjustForClick) const override;
    std::optional<std::vector<pf::Rect>> getSelectionRegion(pf::Range range, bool leadingEdge,
                                                             bool unifyHeight) const override;
    void drawStrike(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                    VXRenderingDelegate* delegate) override;
    // Its runs' backgrounds, when the line's bounds meet the rectangle.
    void drawStrikeBackground(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                              VXRenderingDelegate* delegate) override;
    pf::Rect refreshingBounds() const override { return calcRefreshRectWithOrigin(origin()); }
    pf::Rect refreshRectForRange(pf::Range range) const override;
    pf::Rect calcRefreshRectWithOrigin(pf::Point origin) const;
    void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, pf::Point translation,
                                 VXRenderingDelegate* delegate) override;
    // A numbered line gives its number, with its baseline at the line's.
    void renderLineNumbersWithAttributes(const VXLineNumberingAttributes* attributes, pf::MutableArray* renderings,
                                         pf::Point translation) override;
    // A line holding index marks or story points gives one dot, centred on
    // the translation's x, a third of the ascent over its baseline.
    void renderGhostInlineIndicators(pf::Point translation, const pf::Ref<VXDocumentPart>& basePart, uint64_t offset,
                                     int64_t offsetCorrection, pf::Ref<pf::MutableArray>& indicators) override;
    void performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
        VXXRefMap* xrefMap, VXCitationMap* citationMap, VXStoryPointMap* storyPointMap, uint64_t logicalOffset,
        int64_t offsetTranslation) override;

    const char* className() const override { return "VXLineStrike"; }

    // Use initWithWordsNoCopy; public only for pf::make.
    VXLineStrike(std::vector<pf::Ref<VXStrike>> words, const VXLineStrikeSetup& setup);

protected:
    // For lines that measure themselves otherwise: stores the height and
    // the baseline, and lays the words out again at the next layout.
    void storeHeightAndBaseline(double height, double baseline);
    void replaceDivider(pf::Ref<VXDivider> divider);

private:
    struct HeightResult {
        double height = 0;
        double baseline = 0;
        double effectiveSpaceBefore = 0;
    };
    HeightResult computeHeight(bool firstInColumn, double previousSpaceAfter, bool oldStyle) const;
    HeightResult exactHeightWithImage(double countedSpaceBefore) const;
    double dividerHeight() const { return divider() ? divider()->height() : 0; }
    bool childLeftOutOfMeasures(size_t index, double width) const;
    pf::Rect boundsWithHeight(double height) const;
    void drawStoryPointFrame(pf::GraphicsContext* context, uint32_t renderOptions) const;

    double baseline_ = 0;
    double slop_;
    double startMargin_;
    double endMargin_;
    double nextStartMargin_;
    double lineSpacingNumber_;
    double lineAscent_ = 0;
    double lineAscentWithoutLeading_ = 0;
    double lineDescent_ = 0;
    double nominalSpaceBefore_;
    double spaceAfter_;
    // What few lines hold, kept beside the line and made on first need: a
    // flowed document keeps every line of every page, and most have no note,
    // wrapped object, spelling mark, list symbol, divider, number or image.
    struct Rare {
        pf::Ref<pf::Array> lineNotes;
        pf::Ref<pf::Array> wrappableInlines;
        std::vector<std::pair<const pf::Object*, VXTextLocation>> noteReferenceLocations;
        pf::Ref<VXLineSpellingMarks> spellingMarks;
        pf::Ref<pf::Object> wrappingZones;
        pf::Ref<pf::Object> listSymbol;
        pf::Ref<VXDivider> divider;
        uint64_t secondaryOffset = 0;
        uint64_t lineNumber = VXLineStrikeNoLineNumber;
        double maxInlineImageAscent = 0;
        double maxInlineImageDescent = 0;
        // Measures kept here only where they differ from those the line
        // keeps itself (measureFlags_).
        double maxAboveBaseline = 0;
        double maxBelowBaseline = 0;
        double effectiveSpaceBefore = 0;
    };
    // The line's own, or the values of a line without any.
    const Rare& rare() const { return rare_ ? *rare_ : noRare(); }
    static const Rare& noRare();
    Rare& rareToChange();

    // Which measures are the same as others the line keeps: almost every
    // line draws nothing above its ascent or below its descent (no baseline
    // shift, no underline), and its space before is as given or none.
    enum : uint8_t {
        MeasureAboveIsAscent = 0x01,
        MeasureBelowIsDescent = 0x02,
        MeasureEffectiveIsNominal = 0x04,
        MeasureEffectiveIsZero = 0x08,
    };
    void setEffectiveSpaceBefore(double space);

    std::unique_ptr<Rare> rare_;
    uint32_t keepOptions_;
    uint32_t lineFlags_;
    uint32_t indexInParagraph_ = 0;
    uint8_t flags_ = 0;
    uint8_t measureFlags_ = MeasureAboveIsAscent | MeasureBelowIsDescent | MeasureEffectiveIsNominal;
    uint8_t hyphenationLimitIndex_;
    uint8_t alignment_;
};
