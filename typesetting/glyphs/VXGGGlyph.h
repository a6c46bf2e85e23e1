// One glyph of a paragraph's glyph array: a fixed-size record copied by value
// and moved with block copies. Nothing in it is owned; the glypher it points
// to is kept alive by the generator's list of retained glyphers.
#pragma once

#include <cstdint>
#include <type_traits>

class VXGlypher;

// A position field read in two ways: while OpenType positioning runs it holds
// an integer in font design units; afterwards a value in points.
union VXGGPosition {
    double fFloat;
    int64_t fInt;
};

// Every character of a paragraph being laid out has at least one of these
// (a paragraph of a million characters holds them all at once), so counts
// that stay within a paragraph take 32 bits and the fields are ordered to
// leave no padding: 112 bytes.
struct VXGGGlyph {
    uint32_t fGlyphUnicode;           // code point (a surrogate pair combined) or a placeholder
    uint32_t fGlyphScript;            // OpenType script tag; 'DFLT' until scripts are resolved
    uint64_t fGlyphOffset;            // first character in the paragraph's text; all ones for a bidi marker
    VXGlypher* fGlyphGlypher;         // not retained by the record
    double fGlyphScale;               // point size (1.0 for placeholders that know their size)
    double fGlyphKashidaExtension;    // extra width of an Arabic elongation, in points
    uint32_t fGlyphRunIndex;          // index into the run attributes array
    uint32_t fClusterSize;            // characters of the cluster (1 for a base without marks)
    uint32_t fOffsetInsideCluster;    // 0 for a base; for a mark, the cluster's characters before it
    uint32_t fBaseIndex;              // running count of non-mark glyphs of the shaping run
    VXGGPosition fGlyphX;             // pen position (font units) / advance or mark offset (points)
    VXGGPosition fGlyphY;             // vertical position (font units) / vertical offset (points)
    VXGGPosition fGlyphTrackingExtra; // the part of the advance that tracking and kerning added
    double fGlyphYExtra;              // rise of superscript or subscript, in points
    uint32_t fGlyphIsPartial : 1;     // one of several glyphs that together stand for one character
    uint32_t fGlyphCharacterCount : 31; // UTF-16 units stood for; for a partial glyph, its group's size
    uint16_t fGlyphDefinition;        // glyph class as lookup-flag bits (VXGlyphClass...)
    int16_t fGlyphDirection;          // bidirectional class (VXUnicodeDirection)
    int16_t fGlyphJoiningClass;       // joining class (VXUDBJoiningClass)
    int16_t fGlyphDirLevel;           // resolved embedding level; odd is right to left
    uint16_t fGlyphContextualFormType; // VXContextualForm...
    uint16_t fGlyphGID;               // glyph in the glypher's font, or a reserved identifier
    uint8_t fGlyphCanBreakLineBefore : 1;
    uint8_t fGlyphIsMarker : 1;
    uint8_t fGlyphMarkedForStretch : 1;
    uint8_t fGlyphMarkedForKashida : 1;
    uint8_t fGlyphUsingSubstituteFont : 1;
    uint8_t fForceBreakBefore : 1;
};

static_assert(std::is_trivially_copyable_v<VXGGGlyph>, "glyph records are moved with block copies");
static_assert(sizeof(VXGGGlyph) == 112);

// Glyph classes held in fGlyphDefinition, as the bits of an OpenType lookup
// flag, with the mark attachment class in the high byte.
enum : uint16_t {
    VXGlyphClassBase = 2,
    VXGlyphClassLigature = 4,
    VXGlyphClassMark = 8,
    VXGlyphClassComponent = 16,
};

// Cursive joining forms (fGlyphContextualFormType). The last three are the
// extra forms of the Syriac alaph.
enum : uint16_t {
    VXContextualFormInitial = 0,
    VXContextualFormMedial = 1,
    VXContextualFormFinal = 2,
    VXContextualFormIsolated = 3,
    VXContextualFormFinal2 = 4,
    VXContextualFormFinal3 = 5,
    VXContextualFormMedial2 = 6,
};

// Offset of a pushed bidi marker.
constexpr uint64_t VXGGMarkerOffset = ~uint64_t(0);

// Reserved glyph identifiers; a glypher's font never owns these.
enum : uint16_t {
    VXGGNoGlyph = 0xFFFF,                // a marker
    VXGGNoteSymbolGlyph = 0xFFFE,
    VXGGHiddenGlyph = 0xFFFD,
    VXGGInvisibleJoinerGlyph = 0xFFFC,   // U+200C, U+200D
    VXGGSqueezedSpaceGlyph = 0xFFFB,
    VXGGStretchedGlyph = 0xFFFA,
    VXGGFirstActiveTabGlyph = 0xFFEE,
    VXGGLastActiveTabGlyph = 0xFFF4,
    VXGGLineSeparatorGlyph = 0xFFED,     // also a stretched line break
    VXGGParagraphEndGlyph = 0xFFEC,
    VXGGFormFeedGlyph = 0xFFEB,
    VXGGPageStyleBreakGlyph = 0xFFE9,    // U+F501 at a line end
    VXGGSectionBreakGlyph = 0xFFE8,      // U+F502 at a line end
    VXGGColumnBreakGlyph = 0xFFE7,       // U+F503 at a line end
    VXGGInlineContainerGlyph = 0xFFE5,
    VXGGSpacerGlyph = 0xFFE4,
    VXGGSlopGlyph = 0xFFE3,
    VXGGInlineObjectGlyph = 1,           // drawn entirely by its glypher
};

// Placeholder code points met in fGlyphUnicode.
enum : uint32_t {
    VXGGHiddenTextCharacter = 0xF40E,
    VXGGSlopCharacter = 0xF40F,
    VXGGSpacerCharacter = 0xF410,
    VXGGStoryPointMarkCharacter = 0xF41A,
    VXGGStoryPointEndCharacter = 0xF41B,   // also ends an autotitle's text
    VXGGHyphenMarkCharacter = 0xF41C,
    VXGGHebrewHyphenMarkCharacter = 0xF41D,
    VXGGParagraphNeutralCharacter = 0xF500, // direction is the paragraph's
    VXGGPageStyleBreakCharacter = 0xF501,
    VXGGSectionBreakCharacter = 0xF502,
    VXGGColumnBreakCharacter = 0xF503,
    VXGGNoteCharacter = 0xF600,
    VXGGReferenceCharacter = 0xF6FA,
    VXGGBookmarkCharacter = 0xF6FB,
    VXGGDateCharacter = 0xF6FC,
    VXGGAutotitleCharacter = 0xF6FD,
    VXGGCitationCharacter = 0xF6FE,
    VXGGInlineStringCharacter = 0xF700,
    VXGGCustomInlineCharacter = 0xF701,
    VXGGHyperlinkCharacter = 0xF702,
    VXGGIndexMarkCharacter = 0xF703,
    VXGGStoryPointCharacter = 0xF704,
    VXGGLiveLocatorCharacter = 0xF705,
    VXGGTableFormulaCharacter = 0xF706,
    VXGGFirstVariableCharacter = 0xF7EC,
    VXGGLastVariableCharacter = 0xF7FF,    // variable 0
    VXGGInlineObjectCharacter = 0xFFFC,
};
