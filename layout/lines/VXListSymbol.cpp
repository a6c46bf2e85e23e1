#include "layout/lines/VXListSymbol.h"

#include "strikes/lines/GG_BuildSingleLineStrike.h"
#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"
#include "typesetting/paragraph/generation/VXParagraphGlyphs.h"

pf::Ref<VXListSymbol> VXListSymbol::initWithPositionIsRTLLevelAttributesLevelStartAtIndex(
    double position, bool isRTL, VXListLevelAttributes* levelAttributes, int32_t level, int64_t startAtIndex)
{
    auto symbol = pf::make<VXListSymbol>();
    symbol->position_ = position;
    symbol->isRTL_ = isRTL;
    symbol->levelAttributes_ = levelAttributes;
    symbol->level_ = level;
    symbol->startAtIndex_ = startAtIndex;
    return symbol;
}

void VXListSymbol::setIndex(int64_t index)
{
    if (index == index_)
        return;
    index_ = index;
    strike_ = nullptr;
}

pf::Ref<pf::AttributedString> VXListSymbol::resolvedString() const
{
    if (!levelAttributes_)
        return {};
    return levelAttributes_->symbolStringForIndexIsRTLStartIndex(index_, isRTL_, startAtIndex_);
}

void VXListSymbol::setupStrike()
{
    pf::Ref<pf::AttributedString> text = resolvedString();
    if (!text || text->length() == 0) {
        strike_ = nullptr;
        return;
    }
    VXGlyphGenerator* glyphs = GG_Alloc();
    NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
        VXParagraphGlyphsRequest{.string = text.get(),
                                 .direction = isRTL_ ? 3 : 0,
                                 .glyphs = glyphs});
    strike_ = GG_BuildSingleLineStrike(glyphs);
    GG_Dispose(glyphs);
}

void VXListSymbol::drawInContext(pf::GraphicsContext* context, uint32_t renderOptions, pf::Rect lineBounds,
                                 double baseline)
{
    if (!context)
        return;
    if (!strike_)
        setupStrike();
    if (!strike_)
        return;
    const double lineWidth = lineBounds.size.width;
    const double x = isRTL_ ? lineWidth - strike_->advance().width - position_ : position_;
    strike_->translateTo(x, baseline - strike_->baseline());
    const pf::Rect whole{{0, 0}, lineBounds.size};
    context->saveGState();
    if (renderOptions & VXRenderOptionStrikeMarkup)
        strike_->drawStrikeBackground(context, whole, renderOptions, nullptr);
    strike_->drawStrike(context, whole, renderOptions, nullptr);
    context->restoreGState();
}
