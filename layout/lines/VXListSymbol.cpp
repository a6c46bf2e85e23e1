#include "layout/lines/VXListSymbol.h"

#include "attributes/numbering/VXNumberSystems.h"

#include "strikes/lines/GG_BuildSingleLineStrike.h"
#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"
#include "paragraph/generation/VXParagraphGlyphs.h"

#include <algorithm>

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

QString VXListSymbol::enclosingNumbers(const VXListCounters& counters) const
{
    const int32_t shown = levelAttributes_ ? levelAttributes_->shownEnclosingLevels() : 0;
    if (shown == 0 || enclosingLevels_.empty())
        return {};
    QString text;
    const int32_t own = std::clamp<int32_t>(level_, 1, int32_t(counters.size()) - 1);
    for (int32_t above = std::max(1, own - shown); above < own && size_t(above) <= enclosingLevels_.size(); ++above) {
        const VXListEnclosingLevel& enclosing = enclosingLevels_[size_t(above - 1)];
        // The counter is past the last item of that level; a level with no
        // item yet shows its first number.
        const int64_t index = std::max<int64_t>(counters[size_t(above)] - 1, 0);
        VXNumericNotationType* type = VXNumericNotationType::numericNotationTypeWithValue(enclosing.symbolType);
        text += (type ? type->stringWithInt(index + enclosing.startAt) : QString()) + QLatin1Char('.');
    }
    return text;
}

bool VXListSymbol::setCache_listStatus(const VXListCounters& counters)
{
    const bool changed = !enclosingLevels_.empty() && enclosingNumbers(counters) != enclosingNumbers(cacheListStatus_);
    cacheListStatus_ = counters;
    if (changed)
        strike_ = nullptr;
    return changed;
}

pf::Ref<pf::AttributedString> VXListSymbol::resolvedString() const
{
    if (!levelAttributes_)
        return {};
    return levelAttributes_->symbolStringForIndexIsRTLStartIndexEnclosingNumbers(index_, isRTL_, startAtIndex_,
                                                                                enclosingNumbers(cacheListStatus_));
}

pf::Ref<VXLineStrike> VXListSymbol::strikeOfText(const pf::AttributedString* text) const
{
    VXGlyphGenerator* glyphs = GG_Alloc();
    NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
        VXParagraphGlyphsRequest{.string = text,
                                 .direction = isRTL_ ? 3 : 0,
                                 .glyphs = glyphs});
    pf::Ref<VXLineStrike> strike = GG_BuildSingleLineStrike(glyphs);
    GG_Dispose(glyphs);
    return strike;
}

void VXListSymbol::setupStrike()
{
    pf::Ref<pf::AttributedString> text = resolvedString();
    if (!text || text->length() == 0) {
        strike_ = nullptr;
        return;
    }
    strike_ = strikeOfText(text.get());
}

double VXListSymbol::labelAdvance()
{
    if (!strike_)
        setupStrike();
    if (!strike_)
        return 0;
    // The label's end-of-text character takes room of its own, after the label.
    pf::Ref<pf::AttributedString> text = resolvedString();
    pf::Ref<pf::AttributedString> end = text->attributedSubstringFromRange(pf::makeRange(text->length() - 1, 1));
    pf::Ref<VXLineStrike> alone = strikeOfText(end.get());
    return std::max(0.0, strike_->advance().width - (alone ? alone->advance().width : 0));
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
