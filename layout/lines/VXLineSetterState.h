#pragma once
// The line setter's state as one plain record: the paragraph's settings, the
// line being set and its break, tab, hyphen and segment state. Kept apart
// from the class so that line finishing and tests can read it whole.

#include "foundation/records/VXSmallRecords.h"
#include "typesetting/glyphs/VXGGGlyph.h"

#include <cstdint>

// A frame width of the largest single-precision number is unbounded.
inline constexpr double VXUnboundedFrameWidth = 3.4028234663852886e38;
// An index that stands for none (a soft hyphen or a pending tab).
inline constexpr uint64_t VXLineSetterNoIndex = ~uint64_t(0);

// What story-point line mode replaces and gives back.
struct VXStoryModeSettings {
    double startMargin = 0;
    double nextStartMargin = 0;
    double endMargin = 0;
    int32_t lineSpacingMethod = 0;
    double lineSpacingNumber = 0;
    double spaceBefore = 0;
    double spaceAfter = 0;
    bool spaceBeforeAtTop = false;
    int32_t paragraphAlignment = 0;
    double whitespaceCompressionLimit = 0;
};

struct VXLineSetterState {
    // Margins of the line, and where the content may reach.
    double startMargin = 0;
    double endMargin = 0;
    double nextStartMargin = 0;
    double effectiveMaxPosition = 0;
    bool needToRecalcEffectiveMaxPosition = true;
    bool needToAdaptMarginsToFrameWidth = true;
    bool needToLimitListSymbol = true;

    // The paragraph's settings.
    int16_t paragraphLevel = 0;   // 1 right to left
    int32_t paragraphAlignment = 0;
    uint32_t paragraphKeepOptions = 0;
    int32_t lineSpacingMethod = 0;
    double lineSpacingNumber = 0;
    double spaceBefore = 0;
    double spaceAfter = 0;
    bool spaceBeforeAtTop = false;
    double whitespaceCompressionLimit = 0;   // the fraction white space may shrink
    int32_t listLevel = 0;
    int64_t listStartAt = 0;
    double listSymbolPosition = 0;
    bool mayContainAnnotations = false;

    // The line being set.
    double lineAdvance = 0;
    double whitespaceCompressionDelta = 0;
    uint64_t lastWordStart = 0;
    uint64_t lastSoftHyphenOffset = VXLineSetterNoIndex;
    VXGGGlyph lastSoftHyphen{};
    bool isTerminatedBySoftHyphen = false;
    bool lessThenOneWordFitted = false;
    uint64_t remainingComponants = 0;

    // A reverse, centre or decimal tab whose width waits for the text after it.
    uint64_t lastNonDeterminedTabIndex = VXLineSetterNoIndex;
    int32_t lastNonDeterminedTabType = 0;
    double lastNonDeterminedTabWidth = 0;
    double lastNonDeterminedTabPosition = 0;
    uint16_t lastNonDeterminedTabAlignCharacter = 0;

    // Automatic hyphenation.
    bool inHyphenMode = false;
    bool hebrewHyphen = false;
    uint64_t lastHyphenOffset = 0;
    VXGGGlyph lastHyphenGlyph{};
    uint8_t lastLineHyphenationLimit = 0;

    // Wrap segments.
    bool isSegmented = false;
    VXFloatRange segmentRange;
    uint64_t segmentStartGlyph = 0;

    // Outcome.
    bool lineDone = false;
    bool segmentDone = false;
    bool rejectedTableGlyph = false;
    bool hasTableGlyph = false;
    bool containsRealGlyphs = false;
    bool buildingParagraphStart = false;
    bool storyPointLineMode = false;
};
