// The glyph array of one paragraph: a buffer of VXGGGlyph records with its
// run attributes, and the primitive operations every shaping and line-setting
// stage performs on it in place (insertion and removal, the mapping between
// characters and glyphs, the positioning primitives of OpenType positioning).
//
// Buffers come from a pool of glyph buffers so that a paragraph does not
// allocate: a disposed generator's buffer is the next one handed out.
#pragma once

#include "typesetting/glyphs/VXGGGlyph.h"

#include <cstddef>
#include <cstdint>

struct VXGlyphRunAttributes;
struct VXGlyphRunAttributesArray;
struct VXGlypherList;

struct VXGlyphGenerator {
    VXGGGlyph* glyphs;
    uint64_t capacity;
    uint64_t count;
    uint8_t notPooled;       // the buffer is owned outright and never returned to the pool
    uint8_t ownsRuns;        // the run array is disposed with the generator
    VXGlyphRunAttributesArray* runs;
    int32_t baseDirection;   // paragraph direction as a bidi class: 0 left to right, 3 right to left
    int32_t openEmbedding;   // embedding left open in the pushed stream: 0 none, 1 LRE, 2 RLE
    VXGlypherList* glyphers; // keeps every glypher of a glyph alive; made on first use
    uint8_t breakBeforeNext;
    uint8_t hasAnnotations;
    uint8_t scriptsResolved;
    uint8_t positionRTL;     // the current positioning pass runs right to left
    int64_t penX, penY;      // total advance of the positioning pass, font units
    uint64_t rangeStart, rangeEnd;     // glyphs of the current positioning pass
    uint64_t pendingIndex;   // the pending shift applies to the glyphs after this one
    int64_t pendingDX, pendingDY;
    uint64_t cacheGlyph, cacheCharacter; // last answer of GG_CharacterToGlyphOffset
};

// The glyph buffer pool.
VXGGGlyph* GGBC_Malloc(uint64_t* capacity);
void GGBC_Free(VXGGGlyph* buffer, uint64_t capacity);
// How many buffers the pool keeps at most, and the capacity of a new buffer.
constexpr size_t GGBC_PoolLimit = 256;
constexpr uint64_t GGBC_BufferGlyphs = 1024;
// Buffers the pool holds now.
size_t GGBC_PooledCount();

// Lifetime and contents.
VXGlyphGenerator* GG_Alloc();
void GG_Dispose(VXGlyphGenerator* gg);

// Owns one glyph array and disposes of it; moves, never copies (a copy would
// dispose of the array twice). Stands wherever the raw array is asked for.
class VXGlyphGeneratorOwner {
public:
    VXGlyphGeneratorOwner() = default;
    explicit VXGlyphGeneratorOwner(VXGlyphGenerator* owned) : gg_(owned) {}
    ~VXGlyphGeneratorOwner() { GG_Dispose(gg_); }
    VXGlyphGeneratorOwner(const VXGlyphGeneratorOwner&) = delete;
    VXGlyphGeneratorOwner& operator=(const VXGlyphGeneratorOwner&) = delete;
    VXGlyphGeneratorOwner(VXGlyphGeneratorOwner&& other) noexcept : gg_(other.gg_) { other.gg_ = nullptr; }
    VXGlyphGeneratorOwner& operator=(VXGlyphGeneratorOwner&& other) noexcept
    {
        if (this != &other) {
            GG_Dispose(gg_);
            gg_ = other.gg_;
            other.gg_ = nullptr;
        }
        return *this;
    }

    operator VXGlyphGenerator*() const { return gg_; }
    VXGlyphGenerator* operator->() const { return gg_; }
    VXGlyphGenerator* get() const { return gg_; }

private:
    VXGlyphGenerator* gg_ = nullptr;
};
void GG_SetAttributes(VXGlyphGenerator* gg, VXGlyphRunAttributesArray* runs, bool owns);
VXGlyphGenerator* GG_PackRangeWithAttributes(const VXGlyphGenerator* gg, uint64_t from, uint64_t to,
                                             bool dropObjectDicts);
VXGlyphGenerator* GG_PackWithAttributes(const VXGlyphGenerator* gg);
void GG_RemoveGlyphs(VXGlyphGenerator* gg, uint64_t at, uint64_t n);
void GG_ShortenToLength(VXGlyphGenerator* gg, uint64_t n);
void GG_RemoveAllGlyphs(VXGlyphGenerator* gg);
void GG_InsertGlyphSlots(VXGlyphGenerator* gg, uint64_t at, uint64_t n);
void GG_InsertGlyph(VXGlyphGenerator* gg, const VXGGGlyph& glyph, uint64_t at);
void GG_AppendGlyph(VXGlyphGenerator* gg, const VXGGGlyph& glyph);
void GG_RetainGlypher(VXGlyphGenerator* gg, VXGlypher* glypher);
void GG_ChangeOffsetsRelativeTo(VXGlyphGenerator* gg, uint64_t base);
void GG_SetPositionAsRTL(VXGlyphGenerator* gg, bool flag);
void GG_SetNextPos(VXGlyphGenerator* gg, int64_t penX, int64_t penY, uint64_t start, uint64_t end);
void GG_SetBreakLineBeforeNextCharacter(VXGlyphGenerator* gg, bool flag);
void GG_SetHasAnnotations(VXGlyphGenerator* gg, bool flag);
void GG_ResetCharacterToGlyphOffsetCache(VXGlyphGenerator* gg);

// Characters and glyphs. A glyph stands for fGlyphCharacterCount characters,
// except the members of a one-to-many group, which together stand for one.
uint64_t GG_CountCharactersInRange(const VXGlyphGenerator* gg, uint64_t first, uint64_t n);
uint64_t GG_CharacterCount(const VXGlyphGenerator* gg);
uint64_t GG_CharacterToGlyphOffset(VXGlyphGenerator* gg, uint64_t characterOffset);
int64_t GG_CharacterToGlyphOffsetIgnoringLigatures(const VXGlyphGenerator* gg, uint64_t characterOffset);
uint64_t GG_FindComponantStart(const VXGlyphGenerator* gg, uint64_t i);
void GG_OneToMany(VXGlyphGenerator* gg, uint64_t i, uint64_t n);
void GG_ManyToOne(VXGlyphGenerator* gg, uint64_t first, uint64_t n);
void GG_Ligate(VXGlyphGenerator* gg, uint64_t a, uint64_t b);
void GG_InflateLastGlyph(VXGlyphGenerator* gg, uint64_t n);

// Positioning primitives of OpenType positioning, on the integer (font unit)
// view of the position fields. An advance change is not carried to the later
// glyphs at once: it is kept as a pending shift and applied as far as the
// next glyph that is adjusted (or, at the end, the whole range).
struct VXGGValueRecord {
    int16_t xPlacement, yPlacement, xAdvance, yAdvance;
};
struct VXGGAnchor {
    int16_t x, y;
};
void GG_AdjustPositionAndAdvance(VXGlyphGenerator* gg, uint64_t i, const VXGGValueRecord& value);
void GG_AlignAnchorPoints(VXGlyphGenerator* gg, uint64_t baseIndex, uint64_t markIndex, VXGGAnchor baseAnchor,
                          VXGGAnchor markAnchor);
void GG_AdjustToPosition(VXGlyphGenerator* gg, uint64_t index);
// Cursive attachment: moves glyph `next` so that its entry anchor sits on the
// exit anchor of glyph `glyph`. The horizontal move is carried to every later
// glyph, like a change of advance, so that what follows a joined chain keeps
// its distance to the chain's last glyph; the vertical move is next's alone.
// Answers the vertical move.
int64_t GG_AttachCursive(VXGlyphGenerator* gg, uint64_t glyph, uint64_t next, VXGGAnchor exitAnchor,
                         VXGGAnchor entryAnchor);

// Widths, in points: the sum of the advances of the glyphs that are not
// inside a cluster; hasContent tells whether any glyph is other than slop or
// a spacer.
double GG_CalcAdvance(const VXGlyphGenerator* gg, bool* hasContent);
double GG_CalcAdvanceInRange(const VXGlyphGenerator* gg, uint64_t first, uint64_t n);

// Runs and glyphers.
uint64_t GG_StartNewRun(VXGlyphGenerator* gg, const VXGlyphRunAttributes& run);
// Whether glyph i may form a ligature with the glyph before it: same level,
// glypher (a mark set in a substitute font may join its base) and size, and
// one run or runs that may ligate.
bool GG_CanLigateGlyph(const VXGlyphGenerator* gg, uint64_t i);
// Whether a new strike must start at glyph i.
bool GG_ShouldBreakStyleBeforeGlyph(const VXGlyphGenerator* gg, uint64_t i);
// Gives glyph i a character and the glypher's glyph for it (0 when it has none).
void GG_SetGlyphUnicode(VXGlyphGenerator* gg, uint64_t i, uint32_t c);
// Gives glyph i the glypher's glyph of another character, keeping its own.
void GG_OverrideGIDWithGIDOfUnicode(VXGlyphGenerator* gg, uint64_t i, uint32_t c);

// Glyph makers of the line setter.
void VXGGMakeSpacer(VXGGGlyph* glyph, uint64_t offset, int16_t level, double width);
void VXGGMakeSlop(VXGGGlyph* glyph, uint64_t offset, int16_t level, double width);
void VXGGMakeHidden(VXGGGlyph* glyph);
// Squeezes a glyph at a line end: answers the width it had and gives it the
// line-end identifier of its character.
double VXGGSqweeze(VXGGGlyph* glyph);
double VXGGRemoveTrackingExtra(VXGGGlyph* glyph);
bool VXGGIsActiveTab(const VXGGGlyph* glyph);
void VXGGSetTabWidth(VXGGGlyph* glyph, int16_t level, uint16_t tabGID, double width);
void VXGGStreachLineBreak(VXGGGlyph* glyph, double width);
void VXGGStreachGlyph(VXGGGlyph* glyph, double width);
// Squeezes the white space at the end of a line segment (as far as the limit
// allows; a negative limit has none) and takes the tracking off the glyphs
// before it; answers the width removed.
double GG_SqueezeWhiteSpaceAndRemoveTrackingForSegment(VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                                       int16_t level, uint64_t* firstSqueezed, double limit);
