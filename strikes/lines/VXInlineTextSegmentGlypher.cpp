/*
 * Holds shaped glyphs first as a glyph array, from which width and metrics are taken, and later as
 * a line strike built from it. The constructor measures the array; strike() turns it into the line
 * on first use and frees it, after which the width and metrics already taken go on serving the
 * paragraph. Drawing goes through strike() too, so a first draw may build the line. Setting the
 * text or measuring again has to come before that.
 */
#include "strikes/lines/VXInlineTextSegmentGlypher.h"

#include "strikes/lines/VXSpellingMarkArray.h"
#include "strikes/lines/GG_BuildSingleLineStrike.h"

#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <algorithm>

VXInlineTextSegmentGlypher::VXInlineTextSegmentGlypher(VXGlyphGenerator* glyphs, int16_t paragraphLevel,
                                                       uint64_t offsetInModel)
    : originalGlyphs_(glyphs), paragraphLevel_(paragraphLevel), offsetInModel_(offsetInModel),
      lineStartOffset_(offsetInModel)
{
    measure();
}

pf::Ref<VXInlineTextSegmentGlypher> VXInlineTextSegmentGlypher::initWithGlyphArrayNoCopy(VXGlyphGenerator* glyphs,
                                                                                         int16_t paragraphLevel,
                                                                                         uint64_t offsetInModel)
{
    return pf::make<VXInlineTextSegmentGlypher>(glyphs, paragraphLevel, offsetInModel);
}

VXInlineTextSegmentGlypher::~VXInlineTextSegmentGlypher()
{
    if (originalGlyphs_)
        GG_Dispose(originalGlyphs_);
}

void VXInlineTextSegmentGlypher::measure()
{
    metrics_ = VXFontMetrics{0, 0, 0, -0.1, 1.0, 0};
    glyphAdvance_ = 0;
    if (!originalGlyphs_)
        return;
    // Starts at the largest value, so that run 0 also counts as a new run.
    uint64_t lastRun = ~uint64_t(0);
    for (uint64_t i = 0; i < originalGlyphs_->count; ++i) {
        const VXGGGlyph& glyph = originalGlyphs_->glyphs[i];
        // A cluster's width is counted once, at its first glyph: two glyphs of one cluster with 6
        // each add 6. This stands before the continue below, as further glyphs of the same run
        // still add their width.
        if (glyph.fOffsetInsideCluster == 0)
            glyphAdvance_ += glyph.fGlyphX.fFloat;
        if (glyph.fGlyphRunIndex == lastRun || !originalGlyphs_->runs)
            continue;
        lastRun = glyph.fGlyphRunIndex;
        const VXFontMetrics& m = GRA_RunAtIndex(originalGlyphs_->runs, lastRun).fontMetrics;
        metrics_.ascent = std::max(metrics_.ascent, m.ascent);
        metrics_.descent = std::max(metrics_.descent, m.descent);
        metrics_.leading = std::max(metrics_.leading, m.leading);
        metrics_.xHeight = std::max(metrics_.xHeight, m.xHeight);
    }
}

void VXInlineTextSegmentGlypher::recalculateWidth()
{
    // Once makeStrike has freed the glyphs this does nothing, and the line already built stays.
    if (!originalGlyphs_)
        return;
    strike_ = nullptr;
    measure();
}

void VXInlineTextSegmentGlypher::makeStrike()
{
    uint64_t characters = 0;
    std::vector<pf::Ref<VXStrike>> words =
        GG_MakeRunStrikes(originalGlyphs_, &characters, text_.isEmpty() ? nullptr : &text_);
    VXLineStrikeSetup setup;
    setup.logicalRange = pf::makeRange(0, characters);
    // Odd levels run right to left: level 1 does, level 2 does not.
    setup.lineIsRTL = (paragraphLevel_ & 1) != 0;
    setup.lineSpacingNumber = 1.0;
    strike_ = VXLineStrike::initWithWordsNoCopy(std::move(words), setup);
    // The marks, like the runs, are read from the glyph array, so it is freed only after both.
    // They are set before layout(), which is what places them.
    if (pf::Ref<VXSpellingMarkArray> marks = VXSpellingMarkArray::marksOfMisspelledRuns(originalGlyphs_))
        strike_->setSpellingMarks(marks);
    strike_->layout();
    if (originalGlyphs_) {
        GG_Dispose(originalGlyphs_);
        originalGlyphs_ = nullptr;
    }
    strike_->translateTo(0, 0);
}

VXLineStrike* VXInlineTextSegmentGlypher::strike()
{
    if (!strike_)
        makeStrike();
    return strike_.get();
}

uint32_t VXInlineTextSegmentGlypher::glypherFlags(uint32_t* defaultScript)
{
    if (defaultScript)
        *defaultScript = 0;
    return 0;
}

void VXInlineTextSegmentGlypher::positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t)
{
    // Each glyph standing for the segment gets the whole width times its scale: an advance of 40
    // at scale 0.5 gives 20.
    for (uint64_t i = 0; i < count; ++i)
        glyphs[i].fGlyphX.fFloat = glyphAdvance_ * glyphs[i].fGlyphScale;
}

void VXInlineTextSegmentGlypher::drawGlyphs(const VXGlyphDrawing& drawing)
{
    pf::Point atPoint = drawing.atPoint;
    pf::GraphicsContext* context = drawing.context;
    int32_t renderOptions = drawing.renderOptions;
    VXRenderingDelegate* delegate = drawing.delegate;
    VXLineStrike* line = strike();
    if (!context || !line)
        return;
    const uint32_t options = uint32_t(renderOptions);
    // atPoint is on the baseline but the line is placed by its bottom-left: y 100 with a baseline
    // of 4 puts it at 96.
    line->translateTo(atPoint.x, atPoint.y - line->baseline());
    context->saveGState();
    if (options & VXRenderOptionStrikeMarkup)
        line->drawStrikeBackground(context, line->refreshingBounds(), options, delegate);
    line->drawStrike(context, line->refreshingBounds(), options, delegate);
    context->restoreGState();
}

void VXInlineTextSegmentGlypher::clearSpellingMarksRendering()
{
    // Tests strike_ and not strike(), so that clearing marks does not build a line.
    if (strike_)
        strike_->clearSpellingMarksRendering();
}
