/*
 * Cuts a glyph array into runs and builds a strike from each, then sets the strikes side by side
 * in one line. GG_BuildSingleLineStrike() calls GG_MakeRunStrikes(), which finds the cuts and has
 * GG_MakeRunStrike() build each run. Two positions are tracked: glyph indexes into the array, and
 * logical character positions that add up from run to run. They differ because a glyph can stand
 * for several characters and several partial glyphs for one. The text, when given, is looked up by
 * the glyphs' own offsets, not by the logical positions.
 */
#include "strikes/lines/GG_BuildSingleLineStrike.h"

#include "typesetting/fonts/VXFont.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"

#include <algorithm>
#include <optional>

VXStrikeGlyph VXStrikeGlyphFromGGGlyph(const VXGGGlyph& glyph)
{
    VXStrikeGlyph out;
    out.glyphID = glyph.fGlyphGID;
    out.isPartial = glyph.fGlyphIsPartial;
    // Only the low 15 bits are kept, so a count of 0x8002 becomes 2.
    out.characterCount = uint16_t(glyph.fGlyphCharacterCount & 0x7FFF);
    out.x = glyph.fGlyphX.fFloat;
    out.y = glyph.fGlyphY.fFloat;
    out.trackingExtra = glyph.fGlyphTrackingExtra.fFloat;
    out.insideCluster = glyph.fOffsetInsideCluster != 0 ? 1 : 0;
    return out;
}

uint64_t GG_CountStrikeCharacters(const VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    uint64_t characters = 0;
    uint64_t i = first;
    while (i < end) {
        const VXGGGlyph& glyph = gg->glyphs[i];
        if (glyph.fGlyphIsPartial) {
            characters += 1;
            // For a partial glyph the count is the number of glyphs to step over, not characters.
            // A group of 3 followed by a glyph for 2 characters gives 1 + 2 = 3 characters from
            // four glyphs. The minimum of 1 keeps a zero count from looping forever.
            i += std::max<uint64_t>(1, glyph.fGlyphCharacterCount);
        } else {
            characters += glyph.fGlyphCharacterCount;
            i += 1;
        }
    }
    return characters;
}

std::optional<uint64_t> GG_RunTextStart(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint64_t characters,
                                        uint64_t length)
{
    // The range is checked first because an empty one has no glyph to read. A null glypher also
    // fails the cast and gives no start.
    if (first >= end || !dynamic_cast<VXFont*>(gg->glyphs[first].fGlyphGlypher))
        return std::nullopt;
    uint64_t start = gg->glyphs[first].fGlyphOffset;
    // A run that begins with the rest of a letter's glyphs (a letter shaped
    // into several) leaves the letter to the run that holds its first glyph.
    const VXGGGlyph& lead = gg->glyphs[first];
    // With two partial glyphs at offset 7 and the run cut between them, the second run starts
    // reading at 8. The test for first > 0 guards the look at the glyph before.
    if (first > 0 && lead.fGlyphIsPartial && gg->glyphs[first - 1].fGlyphIsPartial
        && gg->glyphs[first - 1].fGlyphOffset == lead.fGlyphOffset)
        ++start;
    // The order matters: once start is known not to exceed length, the unsigned subtraction cannot
    // wrap. Start 8 with 3 characters in a text of 10 fails, as only 2 remain.
    if (start > length || characters > length - start)
        return std::nullopt;
    return start;
}

QString GG_RunCharacters(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint64_t characters,
                         const QString& text)
{
    const std::optional<uint64_t> start = GG_RunTextStart(gg, first, end, characters, uint64_t(text.size()));
    return start ? text.mid(qsizetype(*start), qsizetype(characters)) : QString();
}

QString GG_RunCharacters(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint64_t characters,
                         VXInlineAccessString* text)
{
    const std::optional<uint64_t> start = text ? GG_RunTextStart(gg, first, end, characters, text->length()) : std::nullopt;
    if (!start)
        return {};
    // The buffer starts uninitialised, so the call below has to fill all of it; the range was
    // already checked against the text's length.
    QString characterText(qsizetype(characters), Qt::Uninitialized);
    text->getCharactersRange(reinterpret_cast<char16_t*>(characterText.data()), pf::makeRange(*start, characters));
    return characterText;
}

pf::Ref<VXCGStrike> GG_MakeRunStrike(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint64_t logicalStart,
                                     const QString* text)
{
    std::vector<VXStrikeGlyph> glyphs;
    glyphs.reserve(size_t(end - first));
    for (uint64_t i = first; i < end; ++i)
        glyphs.push_back(VXStrikeGlyphFromGGGlyph(gg->glyphs[i]));
    // The run must hold at least one glyph. Font, size, shift, level and effects are taken from
    // this first glyph for the whole run, which is why the caller cuts wherever they change.
    const VXGGGlyph& lead = gg->glyphs[first];
    const VXGlyphRunAttributes& run = GRA_RunAtIndex(gg->runs, lead.fGlyphRunIndex);
    // The two flags combine: a first glyph marked for kashida in a substitute font gives 6.
    const uint8_t glyphEffect = uint8_t((lead.fGlyphMarkedForKashida ? 2 : 0) | (lead.fGlyphUsingSubstituteFont ? 4 : 0));
    VXCGStrikeParameters* parameters = VXCGSP_AllocWithGlyphRunAttributes(run);
    auto strike = VXCGStrike::make(
        VXCGStrikeRun{.glyphs = std::move(glyphs),
                      .glypher = pf::Ref<VXGlypher>(lead.fGlyphGlypher),
                      .fontMetrics = run.fontMetrics,
                      .fontSize = lead.fGlyphScale,
                      .kashidaExtension = lead.fGlyphKashidaExtension,
                      .baselineShift = run.baselineShift,
                      .dirLevel = lead.fGlyphDirLevel,
                      .glyphEffect = glyphEffect,
                      .logicalRange = pf::makeRange(logicalStart, GG_CountStrikeCharacters(gg, first, end)),
                      .strikeParameters = parameters});
    // Gives up the reference from the allocation above, and only after the strike has been made
    // with the parameters.
    VXCGSP_Release(parameters);
    if (text)
        strike->setCharacters(GG_RunCharacters(gg, first, end, strike->logicalLength(), *text));
    return strike;
}

std::vector<pf::Ref<VXStrike>> GG_MakeRunStrikes(const VXGlyphGenerator* gg, uint64_t* characters, const QString* text)
{
    std::vector<pf::Ref<VXStrike>> strikes;
    uint64_t logical = 0;
    uint64_t first = 0;
    const uint64_t count = gg ? gg->count : 0;
    // The loop runs one past the last glyph so that the final run is closed as well; the i < count
    // test keeps the break check inside the array. Five glyphs with a break before glyph 3 give
    // the runs [0, 3) and [3, 5). A null or empty array gives no strikes and a character count of
    // 0.
    for (uint64_t i = 1; i <= count; ++i) {
        if (i < count && !GG_ShouldBreakStyleBeforeGlyph(gg, i))
            continue;
        auto strike = GG_MakeRunStrike(gg, first, i, logical, text);
        logical += strike->logicalLength();
        strikes.push_back(std::move(strike));
        first = i;
    }
    if (characters)
        *characters = logical;
    return strikes;
}

pf::Ref<VXLineStrike> GG_BuildSingleLineStrike(const VXGlyphGenerator* gg, const QString* text)
{
    uint64_t characters = 0;
    std::vector<pf::Ref<VXStrike>> words = GG_MakeRunStrikes(gg, &characters, text);
    VXLineStrikeSetup setup;
    // The count is filled in by GG_MakeRunStrikes(), so the runs have to be made before the line's
    // range is set.
    setup.logicalRange = pf::makeRange(0, characters);
    setup.lineSpacingNumber = 1.0;
    auto line = VXLineStrike::initWithWordsNoCopy(std::move(words), setup);
    line->layout();
    return line;
}
