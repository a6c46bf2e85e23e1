/*
 * Turns a number into a one-line strike and draws it at a baseline point. Generation formats the
 * number, shapes it as a paragraph of its own and builds a line from the glyphs; the rendering
 * then holds that line with a position whose x can still be changed before drawing. Without
 * attributes there is no line: the size is then zero and drawing does nothing.
 */
#include "strikes/lines/VXLineNumberRendering.h"

#include "strikes/lines/GG_BuildSingleLineStrike.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"
#include "paragraph/generation/VXParagraphGlyphs.h"

#include <limits>

pf::Ref<VXLineNumberRendering> VXLineNumberRendering::initWithLineNumberAttributesVerticalPosition(
    uint64_t lineNumber, const VXLineNumberingAttributes* attributes, double verticalPosition)
{
    return pf::make<VXLineNumberRendering>(generateStrikeWithNumberAttributes(lineNumber, attributes),
                                           pf::Point{0, verticalPosition});
}

pf::Ref<VXLineNumberRendering> VXLineNumberRendering::initWithStrikePosition(pf::Ref<VXLineStrike> strike,
                                                                             pf::Point position)
{
    return pf::make<VXLineNumberRendering>(std::move(strike), position);
}

VXLineNumberRendering::VXLineNumberRendering(pf::Ref<VXLineStrike> strike, pf::Point position)
    : strike_(std::move(strike)), position_(position)
{
}

pf::Ref<VXLineStrike> VXLineNumberRendering::generateStrikeWithNumberAttributes(
    uint64_t number, const VXLineNumberingAttributes* attributes)
{
    if (!attributes) {
        VXLog_imp(1, "%s called with nil argument", "VXLineNumberRendering::generateStrikeWithNumberAttributes");
        return nullptr;
    }
    // The notation takes a signed value, so a number above the int64_t maximum is held at that
    // maximum instead of turning negative.
    const int64_t value = number > uint64_t(std::numeric_limits<int64_t>::max())
                              ? std::numeric_limits<int64_t>::max()
                              : int64_t(number);
    VXNumericNotationType* notation = attributes->numberingType();
    // Without a notation the number is written in plain decimal digits.
    const QString digits = notation ? notation->stringWithInt(value) : QString::number(value);
    const auto text = pf::AttributedString::create(digits + eotString(), attributes->resolvedCharacterAttributes());
    VXGlyphGenerator* glyphs = GG_Alloc();
    NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
        VXParagraphGlyphsRequest{.string = text.get(), .glyphs = glyphs});
    // The glyph array belongs to this method and is read while the line is built, so it is
    // disposed only afterwards.
    pf::Ref<VXLineStrike> line = GG_BuildSingleLineStrike(glyphs);
    GG_Dispose(glyphs);
    return line;
}

pf::Size VXLineNumberRendering::size() const { return strike_ ? strike_->advance() : pf::Size{0, 0}; }

pf::Ref<pf::Object> VXLineNumberRendering::copy() const
{
    return pf::make<VXLineNumberRendering>(strike_, position_);
}

void VXLineNumberRendering::drawInContextRenderOptions(pf::GraphicsContext* context, uint32_t renderOptions)
{
    if (!context || !strike_)
        return;
    // Copies share the strike, so its place is set anew at each draw. The position's y is the
    // baseline: 200 with a baseline of 5 puts the line's bottom at 195.
    strike_->translateTo(position_.x, position_.y - strike_->baseline());
    // Numbers are drawn plainly: no selection, markers or view features of the column.
    const uint32_t options = VXRenderOptionStrikeMarkup | (renderOptions & VXRenderOptionDarkAppearance);
    strike_->drawStrike(context, strike_->bounds(), options, nullptr);
}
