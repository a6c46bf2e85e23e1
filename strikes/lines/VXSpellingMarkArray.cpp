/*
 * Finds the misspelled stretches of a line, turns them into x positions and draws a wave under
 * each. Marks begin as character offsets from the line's start. Layout looks up both edges in the
 * line and writes the x values into the same records, which drawing then reads. Layout must
 * therefore run before drawing, and again when the text's positions within the line change.
 */
#include "strikes/lines/VXSpellingMarkArray.h"

#include "strikes/lines/VXLineStrike.h"

#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr uint64_t kSpellingMarksGrowth = 4;

// Negative or not-a-number offsets cannot name a character: they count as 0.
uint64_t truncatedOffset(double offset)
{
    // Written as a negation because comparisons with not-a-number are false; testing offset <= 0
    // would let it through to the cast.
    if (!(offset > 0))
        return 0;
    // As a double this constant rounds to 2 to the power 64, so the test catches every value too
    // large for the cast, whose result would be undefined.
    if (offset >= 18446744073709551615.0)
        return UINT64_MAX;
    return static_cast<uint64_t>(offset);
}

} // namespace

VXSpellingMarkArray::VXSpellingMarkArray()
    : marks_(VXStructMutableArray::initWithUnitSizeBlockSize(sizeof(VXSpellingMark), kSpellingMarksGrowth))
{
}

// Walks the glyphs with two counters: i moves over glyph entries and position over characters.
// Neighbouring misspelled runs join into one mark.
pf::Ref<VXSpellingMarkArray> VXSpellingMarkArray::marksOfMisspelledRuns(const VXGlyphGenerator* glyphs)
{
    if (!glyphs || !glyphs->runs)
        return nullptr;
    pf::Ref<VXSpellingMarkArray> marks;
    // No stretch open while it holds kNoStretch (a plain number rather than
    // an optional, which the optimiser takes for possibly unset here).
    constexpr uint64_t kNoStretch = UINT64_MAX;
    uint64_t stretchStart = kNoStretch;
    uint64_t position = 0;
    auto closeStretch = [&] {
        if (stretchStart == kNoStretch)
            return;
        if (!marks)
            marks = init();
        // Position is already the first character after the stretch, so the end offset is
        // exclusive.
        marks->addMarkWithStartOffsetEndOffset(double(stretchStart), double(position));
        stretchStart = kNoStretch;
    };
    for (uint64_t i = 0; i < glyphs->count;) {
        const VXGGGlyph& glyph = glyphs->glyphs[i];
        const bool misspelled = GRA_RunAtIndex(glyphs->runs, glyph.fGlyphRunIndex).spellingMark != 0;
        if (misspelled && stretchStart == kNoStretch)
            stretchStart = position;
        else if (!misspelled)
            closeStretch();
        // A group of partial glyphs stands for one character together.
        const uint64_t characters = glyph.fGlyphIsPartial ? 1 : glyph.fGlyphCharacterCount;
        // A partial group with a count of 3 skips three entries but adds one character; a whole
        // glyph that stands for 2 characters skips one entry and adds two. The minimum of 1 keeps
        // a zero count from looping forever.
        i += glyph.fGlyphIsPartial ? std::max<uint64_t>(1, glyph.fGlyphCharacterCount) : 1;
        position += characters;
    }
    // A stretch that reaches the last glyph has no correct glyph after it to close it.
    closeStretch();
    return marks;
}

VXSpellingMark VXSpellingMarkArray::markAtIndex(uint64_t index) const
{
    return *static_cast<const VXSpellingMark*>(marks_->dataAtIndex(index));
}

void VXSpellingMarkArray::addMarkWithStartOffsetEndOffset(double startOffset, double endOffset)
{
    VXSpellingMark mark;
    mark.startOffset = truncatedOffset(startOffset);
    mark.endOffset = truncatedOffset(endOffset);
    marks_->addData(&mark);
}

void VXSpellingMarkArray::layout(VXLineStrike* line)
{
    if (!line)
        return;
    const uint64_t lineOffset = line->logicalOffset();
    const double originX = line->origin().x;
    for (uint64_t i = 0; i < marks_->count(); ++i) {
        auto* mark = marks_->recordAtIndex<VXSpellingMark>(i);
        const double startX = line->getCharacterEdgePosition(VXCharacterEdgeMake(lineOffset + mark->startOffset, true)).x;
        const double endX = line->getCharacterEdgePosition(VXCharacterEdgeMake(lineOffset + mark->endOffset, false)).x;
        // The line's origin is subtracted so that the marks stay valid when the whole line moves.
        mark->leftX = std::min(startX, endX) - originX;
        mark->rightX = std::max(startX, endX) - originX;
    }
}

void VXSpellingMarkArray::drawMarksInContext(pf::GraphicsContext* context, pf::Point lineOrigin, double lineHeight)
{
    if (!context || marks_->count() == 0)
        return;
    // The wavy underline desktops mark misspellings with: red, a wave of
    // 4 points a period, 1.5 high either side of the line along the origin
    // (kept inside a line of little height).
    const double amplitude = std::clamp(lineHeight / 4, 0.5, 1.5);
    const double halfPeriod = 2;
    context->saveGState();
    context->setStrokeColor(0.86, 0.08, 0.08, 1);
    context->setLineWidth(1);
    for (uint64_t i = 0; i < marks_->count(); ++i) {
        const VXSpellingMark mark = markAtIndex(i);
        const double left = lineOrigin.x + mark.leftX, right = lineOrigin.x + mark.rightX;
        // Marks not yet laid out have both x values at 0 and are skipped here.
        if (!(right > left))
            continue;
        context->beginPath();
        context->moveTo({left, lineOrigin.y});
        double side = 1;
        // Each step draws half a wave and changes side. A mark 5 wide gets pieces of 2, 2 and 1,
        // the last cut at its right end.
        for (double x = left; x < right; x += halfPeriod, side = -side) {
            const double next = std::min(x + halfPeriod, right);
            const double middle = (x + next) / 2;
            // A cubic curve with both control points at one height rises to three quarters of it,
            // so the factor 1.3 brings the crest to about 0.98 of the amplitude.
            context->curveTo({middle, lineOrigin.y + side * amplitude * 1.3}, {middle, lineOrigin.y + side * amplitude * 1.3},
                             {next, lineOrigin.y});
        }
        context->strokePath();
    }
    context->restoreGState();
}
