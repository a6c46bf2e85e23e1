// The attributes of the runs of a glyph array: what the effective character
// attributes say about drawing, decoration, bidi embedding, case, OpenType
// features and language, plus what the generator adds for inline elements.
// Glyphs refer to their run by index; runs are only ever appended, so an
// index stays valid for the life of the array.
#pragma once

#include "attributes/colors/VXFColor.h"
#include "typesetting/fonts/VXFontMetrics.h"

#include "pf/Dictionary.h"

#include <cstdint>
#include <vector>

class VXGlypher;

struct VXGlyphRunAttributes {
    int32_t fillType;
    VXFColor fillColor;
    int32_t strokeType;
    VXFColor strokeColor;
    double strokeWeight;
    int32_t lineType;
    int32_t lineStrokeType;
    VXFColor lineStrokeColor;
    double lineStrokeWeight;
    int32_t backgroundType;
    VXFColor backgroundColor;
    uint64_t characterInsertionDeletionAuthorID;
    int32_t characterInsertionDeletionType;
    double baselineShift;
    VXFontMetrics fontMetrics;
    int32_t direction;          // explicit embedding asked by the style: 0 none, 1 LTR, 2 RTL
    int32_t supersubType;       // 0 none, 1 superscript, 2 subscript
    int32_t markerType;
    uint8_t spellingMark;
    uint8_t kashida;
    uint8_t ligatures;          // ligatures may form across this run
    uint32_t opentypeFeatures;  // optional OpenType features (VXOTFeatureBit...)
    uint32_t openTypeLanguage;  // OpenType language tag; VXOTDefaultLanguage for the script's default
    int32_t caseType;           // 0 none; 1 capitals, 2 small capitals
    pf::Dictionary* objectDict; // the inline element this run renders; kept alive by the array
    uint64_t inlineStartOffset;
    int64_t tracking;           // thousandths of an em
    uint8_t isHyperlink;
    uint8_t isExpandedStoryPoint;
};

// '!!!!': the language tag that stands for a script's default language.
constexpr uint32_t VXOTDefaultLanguage = 0x21212121;

struct VXGlyphRunAttributesArray {
    std::vector<VXGlyphRunAttributes> items;
    std::vector<pf::Ref<pf::Dictionary>> retainedDicts;
};

VXGlyphRunAttributesArray* GRA_Alloc();
void GRA_Dispose(VXGlyphRunAttributesArray* runs);
// Appends a copy of the run (retaining its objectDict) and answers its index.
uint64_t GRA_Append(VXGlyphRunAttributesArray* runs, const VXGlyphRunAttributes& run);
void GRA_RetainInlineDict(VXGlyphRunAttributesArray* runs, pf::Dictionary* dict);
void GRA_RemoveAllRuns(VXGlyphRunAttributesArray* runs);
void GRA_FillDefaultAttributes(VXGlyphRunAttributes* run, const VXFontMetrics& metrics);
uint64_t GRA_DuplicateAttributesAtIndexWithFontMetrics(VXGlyphRunAttributesArray* runs, uint64_t i,
                                                       const VXFontMetrics& metrics);
uint64_t GRA_AddTableRenderingRunAtIndex(VXGlyphRunAttributesArray* runs, uint64_t i, VXGlypher* glypher);
// The run at an index; an index past the end raises an internal-inconsistency exception.
const VXGlyphRunAttributes& GRA_RunAtIndex(const VXGlyphRunAttributesArray* runs, uint64_t i);

// Whether two runs' glyphs may form one ligature (both allow ligatures and
// they look alike), and whether they may be drawn as one strike.
bool GRA_CanFormLigatureAcrossRuns(const VXGlyphRunAttributesArray* runs, uint64_t a, uint64_t b);
bool GRA_CanFormStrikeAcrossRuns(const VXGlyphRunAttributesArray* runs, uint64_t a, uint64_t b);
