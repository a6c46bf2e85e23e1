/*
 * Measures and draws short strings by turning them into a pf::TextLabel that lives for one call. A
 * plain string is first wrapped in attributes for the interface font, while an attributed one goes
 * through drawableTarsinString, which fills in what its first character lacks; labelOfDrawable
 * then makes runs and a layout from the result. The measuring functions read the label's size or
 * rectangles, and the drawing ones hand it a top-left corner in y-up space. Only the two interface
 * character styles are kept between calls.
 */
#include "paragraph/drawing/VXStringDrawing.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/colors/VXFColor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "text/ranges/VXParagraphRanges.h"
#include "typesetting/fonts/VXFont.h"
#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/TextLabel.h"

#include <cmath>
#include <memory>

namespace {

// The interface font's two styles, made on first use and kept (main thread).
VXCharacterStyle* interfaceCharacterStyle(bool bold)
{
    static pf::Ref<VXCharacterStyle> regular, boldStyle;
    pf::Ref<VXCharacterStyle>& style = bold ? boldStyle : regular;
    // Size 12 and black are only what the shared style starts from: the caller sets its own size
    // and colour as separate attributes beside it, so one style per weight is enough.
    if (!style)
        style = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(
            kVXInterfaceFontFamily, bold ? QStringLiteral("Bold") : QStringLiteral("Regular"), 12,
            VXColor::initWithSRGBRedGreenBlueAlpha(0, 0, 0, 1).get());
    // The static reference owns the style, so the bare pointer stays good after the call.
    return style.get();
}

void writeRGBA(VXFColor color, double* rgba)
{
    // Ink values have to be converted before the components are read, or the first four would be
    // taken for red, green, blue and alpha.
    if (VXFColorColorSpace(color) == VXColorSpaceTypeGenericCMYK)
        color = VXColorConvertCMYKToRGB(color);
    double c[5] = {0, 0, 0, 0, 0};
    VXFColorWriteComponents(color, c);
    // Gray has two components, level and alpha, so the level is spread over three channels: gray
    // 0.5 with alpha 0.8 becomes 0.5, 0.5, 0.5, 0.8.
    if (VXFColorColorSpace(color) == VXColorSpaceTypeGenericGrayGamma22) {
        rgba[0] = rgba[1] = rgba[2] = c[0];
        rgba[3] = c[1];
    } else {
        std::copy(c, c + 4, rgba);
    }
}

// The text the label shows: without the end-of-text character, each
// paragraph break a line feed, so that offsets stay those of the string.
QString labelText(const pf::AttributedString* string)
{
    // The result may be shorter than the string by its last character, so code that pairs the two
    // has to take its range from this text.
    QString text = stringByDeletingEOTIfNeeded(string->string());
    for (QChar& c : text)
        if (VXUDBCharacterIsParagraphBreak(c.unicode()))
            c = QChar('\n');
    return text;
}

// Bits of a line type: under, across and above the text; doubled.
enum : int32_t {
    kLineUnder = 0x1,
    kLineAcross = 0x2,
    kLineAbove = 0x4,
    // Doubling is read only for the line under the text: 0x13 gives a double underline and a plain
    // strikethrough.
    kLineDouble = 0x10,
};

// Resolves one stretch of equal attributes into the label's terms. The range counts UTF-16 units
// of the label's text, and a background is left out unless the caller asks for it.
pf::TextLabel::Run runOfAttributes(const pf::Dictionary* attributes, pf::Range range, bool dark, bool backgrounds)
{
    pf::TextLabel::Run run;
    run.start = int(range.location);
    run.length = int(range.length);
    const pf::Ref<VXEffectiveCharacterAttributes> effective =
        VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(attributes, 1.0);
    run.size = effective->mainFontSize();
    if (VXFont* font = effective->mainFont())
        run.face = font->getCGFont();
    run.family = kVXInterfaceFontFamily;
    const VXFColor fill = effective->fillColor();
    // The dark form is worked out on the colour itself, before writeRGBA flattens it to
    // components.
    writeRGBA(dark ? VXFColorConvertToDarkMode(fill, true) : fill, run.rgba);
    const int32_t lines = effective->lineType();
    if (lines & kLineUnder)
        run.underline = (lines & kLineDouble) ? pf::TextLabel::Run::Underline::Double
                                              : pf::TextLabel::Run::Underline::Single;
    run.strikethrough = lines & kLineAcross;
    run.overline = lines & kLineAbove;
    // A solid background, as the strikes draw it.
    if (backgrounds && effective->backgroundType() == 1) {
        const VXFColor background = effective->backgroundColor();
        run.hasBackground = true;
        writeRGBA(dark ? VXFColorConvertToDarkMode(background, false) : background, run.backgroundRGBA);
    }
    return run;
}

// Values outside 1 to 3 count as the start of the line, so 0, 4 and -1 answer Start.
pf::TextLabel::Alignment labelAlignment(int32_t alignment)
{
    switch (alignment) {
    case 1:
        return pf::TextLabel::Alignment::Center;
    case 2:
        return pf::TextLabel::Alignment::End;
    case 3:
        return pf::TextLabel::Alignment::Justify;
    default:
        return pf::TextLabel::Alignment::Start;
    }
}

// The drawable string set by the label; width 0 sets each paragraph on one line.
std::unique_ptr<pf::TextLabel> labelOfDrawable(const pf::AttributedString* drawable, double width, bool dark,
                                               bool ellipsize, bool backgrounds = false)
{
    const QString text = labelText(drawable);
    std::vector<pf::TextLabel::Run> runs;
    // The range follows the label's text, not the drawable: "ab" with its end-of-text character
    // has length 3, but runs are made for the first two characters only.
    const pf::Range all{0, uint64_t(text.size())};
    if (all.length > 0)
        drawable->enumerateAttributesInRangeOptionsUsingBlock(all, 0, [&](pf::Dictionary* attributes, pf::Range r, bool*) {
            runs.push_back(runOfAttributes(attributes, r, dark, backgrounds));
        });
    pf::TextLabel::Layout layout;
    // Direction and alignment come from the first character alone and hold for the whole label, so
    // later paragraphs with other settings are set like the first. The drawable's length is
    // tested, not the text's, so that a lone end-of-text character still gives a direction.
    if (drawable->length() > 0) {
        const pf::Ref<VXEffectiveParagraphAttributes> paragraph =
            VXEffectiveParagraphAttributes::initWithTextAttributesAutotitleConfiguration(
                drawable->attributesAtIndex(0, nullptr), nullptr);
        layout.rtl = paragraph->isRightToLeft();
        layout.alignment = labelAlignment(paragraph->alignment());
    }
    layout.width = width;
    layout.ellipsize = ellipsize;
    return std::make_unique<pf::TextLabel>(text, std::move(runs), layout);
}

// Whether there is anything to set.
bool isDrawable(const pf::Ref<pf::AttributedString>& drawable) { return drawable && drawable->length() > 0; }

} // namespace

pf::Ref<pf::AttributedString> tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign(const QString& string,
                                                                                      double size, bool bold,
                                                                                      VXColor* color, bool rtl,
                                                                                      int32_t align)
{
    // Character style, paragraph style and direction are the three attributes drawableTarsinString
    // looks for, so a string made here without a tab passes through it unchanged.
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(interfaceCharacterStyle(bold)), kCharacterStyleKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphStyle::systemParagraphStyle()), xml_paragraph_style);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithIsRTL(rtl)),
                                xml_direction);
    attributes->setObjectForKey(pf::Number::withFloat(float(size)), kCharacterMainSizeKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(align)), xml_alignment);
    pf::Ref<VXColor> textColor = color ? pf::Ref<VXColor>(color) : VXColor::initWithSRGBRedGreenBlueAlpha(0, 0, 0, 1);
    attributes->setObjectForKey(pf::Ref<pf::Object>(textColor), kCharacterColorKey);
    // Even an empty string comes out with one character, the end-of-text one, which carries the
    // attributes that labelOfDrawable reads the direction from.
    return pf::AttributedString::create(stringByAppendingEOTIfNeeded(string), attributes);
}

// An empty string still gets a label and is measured by it, unlike in heightInWidthSizeRtlBold.
pf::Size sizeWithSystemFontSizeRtlBold(const QString& string, double size, bool rtl, bool bold)
{
    const auto attributed = tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign(string, size, bold, nullptr, rtl, 0);
    return labelOfDrawable(attributed.get(), 0, false, false)->size();
}

void drawAtPointSizeContextExtendLeftRtlBoldColorPointIsBaselineDarkMode(const QString& string, pf::Point point,
                                                                         double size, pf::GraphicsContext* context,
                                                                         const VXPointLabelStyle& style)
{
    if (!context)
        return;
    const auto attributed =
        tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign(string, size, style.bold, style.color, style.rtl, 0);
    const auto label = labelOfDrawable(attributed.get(), 0, style.darkMode, false);
    const pf::Size labelSize = label->size();
    // The point is the label's bottom, or its baseline.
    double bottom = point.y;
    // firstBaseline counts down from the label's top. With height 14 and baseline 11 the bottom
    // moves 3 below the point, and the top handed to draw lies 11 above it.
    if (style.pointIsBaseline)
        bottom -= labelSize.height - label->firstBaseline();
    // The side the text extends to depends on extendLeft alone; rtl affects only how the text is
    // set.
    const double left = style.extendLeft ? point.x - labelSize.width : point.x;
    label->draw(context, {left, bottom + labelSize.height});
}

double heightInWidthSizeRtlBold(const QString& string, double width, double size, bool rtl, bool bold)
{
    // Tested on the plain string, because the attributed one has at least its end-of-text
    // character and would be set as a label.
    if (string.isEmpty())
        return 0;
    const auto attributed = tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign(string, size, bold, nullptr, rtl, 0);
    return labelOfDrawable(attributed.get(), width, false, false)->size().height;
}

void drawInRectSizeContextRtlBoldColorAlign(const QString& string, const pf::Rect& rect, double size,
                                            pf::GraphicsContext* context, bool rtl, bool bold, VXColor* color,
                                            int32_t align)
{
    if (!context || string.isEmpty())
        return;
    const auto attributed = tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign(string, size, bold, color, rtl,
                                                                                      align);
    // In y-up space the top edge is origin plus height: a rectangle at y 10 with height 20 starts
    // its first line at 30, and taller text runs on below 10.
    labelOfDrawable(attributed.get(), rect.size.width, false, false)
        ->draw(context, {rect.origin.x, rect.origin.y + rect.size.height});
}

pf::Size sizeAsTarsinStringWithAttributes(const QString& string, const pf::Dictionary* attributes)
{
    return sizeAsTarsinString(pf::AttributedString::create(string, pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes))).get());
}

double heightAsTarsinStringInWidthAttributes(const QString& string, double width, const pf::Dictionary* attributes)
{
    return heightAsTarsinStringInWidth(
        pf::AttributedString::create(string, pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes))).get(),
        width);
}

void drawAsTarsinStringInRectContextAttributes(const QString& string, const pf::Rect& rect,
                                               pf::GraphicsContext* context, const pf::Dictionary* attributes)
{
    drawAsTarsinStringInRectContext(
        pf::AttributedString::create(string, pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes))).get(),
        rect, context);
}

pf::Ref<pf::AttributedString> drawableTarsinString(const pf::AttributedString* string)
{
    if (!string || string->length() == 0)
        return nullptr;
    pf::Dictionary* first = string->attributesAtIndex(0, nullptr);
    // Only the first character is asked, so a string whose later characters lack a style still
    // counts as styled.
    auto has = [first](const QString& key) { return first && first->objectForKey(key); };
    const bool styled = has(kCharacterStyleKey) && has(xml_paragraph_style) && has(xml_direction);
    const QString text = string->string();
    // This is the same object, not a copy, so callers must not change the result.
    if (styled && !text.contains('\t'))
        return pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(string));
    auto drawable = string->mutableCopy();
    const pf::Range all{0, string->length()};
    // The style goes over the whole range: if the first character has none, styles on later
    // characters are replaced as well.
    if (!has(kCharacterStyleKey))
        drawable->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::systemCharacterStyle()), all);
    if (!has(xml_paragraph_style))
        drawable->addAttributeValueRange(xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::systemParagraphStyle()), all);
    if (!has(xml_direction))
        drawable->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), all);
    // One space for one tab keeps the length, so positions found in the text read earlier stay
    // right while the copy changes, and ranges given for the original still fit.
    for (qsizetype i = text.indexOf('\t'); i >= 0; i = text.indexOf('\t', i + 1))
        drawable->replaceCharactersInRangeWithString({uint64_t(i), 1}, QStringLiteral(" "));
    return drawable;
}

pf::Size sizeAsTarsinString(const pf::AttributedString* string)
{
    const auto drawable = drawableTarsinString(string);
    if (!isDrawable(drawable))
        return {0, 0};
    return labelOfDrawable(drawable.get(), 0, false, false)->size();
}

double heightAsTarsinStringInWidth(const pf::AttributedString* string, double width)
{
    const auto drawable = drawableTarsinString(string);
    if (!isDrawable(drawable))
        return 0;
    return labelOfDrawable(drawable.get(), width, false, false)->size().height;
}

void drawAsTarsinStringInRectContext(const pf::AttributedString* string, const pf::Rect& rect,
                                     pf::GraphicsContext* context)
{
    drawAsTarsinStringInRectContextDarkMode(string, rect, context, false);
}

void drawAsTarsinStringInRectContextDarkMode(const pf::AttributedString* string, const pf::Rect& rect,
                                             pf::GraphicsContext* context, bool darkMode)
{
    const auto drawable = drawableTarsinString(string);
    if (!context || !isDrawable(drawable))
        return;
    // Backgrounds first, then the text: both come with the label.
    labelOfDrawable(drawable.get(), rect.size.width, darkMode, false, true)
        ->draw(context, {rect.origin.x, rect.origin.y + rect.size.height});
}

void drawAsTarsinStringInSingleLineAndTruncateIfNeededInRectContext(const pf::AttributedString* string,
                                                                    const pf::Rect& rect,
                                                                    pf::GraphicsContext* context)
{
    if (!context || !string || string->length() == 0)
        return;
    pf::Ref<pf::AttributedString> first(const_cast<pf::AttributedString*>(string));
    // The string is cut to its first paragraph because a paragraph break would become a line feed
    // in the label and start another line.
    const pf::Range paragraph = rangeOfParagraphAtOffset(string, 0);
    if (paragraph.length < string->length())
        first = string->attributedSubstringFromRange(paragraph);
    const auto drawable = drawableTarsinString(first.get());
    if (!isDrawable(drawable))
        return;
    // A width of at least a hair: the text system treats 0 as no width at all.
    const double width = std::max(rect.size.width, 0.01);
    // Ellipsizing is asked for only here; backgrounds are not, so the text is drawn without them.
    labelOfDrawable(drawable.get(), width, false, true)->draw(context, {rect.origin.x, rect.origin.y + rect.size.height});
}

pf::Rect rectForTarsinStringRange(const pf::AttributedString* string, pf::Range range)
{
    const auto drawable = drawableTarsinString(string);
    if (!isDrawable(drawable))
        return {};
    // Set without a width, so the rectangles match the label that sizeAsTarsinString measures, not
    // one wrapped to a rectangle.
    const auto label = labelOfDrawable(drawable.get(), 0, false, false);
    pf::Rect result;
    // The label counts in int, so larger values are limited first: a location with all bits set
    // becomes 2147483647 instead of wrapping to -1.
    for (const pf::Rect& r : label->rectsForRange(int(std::min<uint64_t>(range.location, INT32_MAX)),
                                                  int(std::min<uint64_t>(range.length, INT32_MAX)))) {
        // Width 0 means that nothing has been taken yet, so leading rectangles without width are
        // replaced by the next one.
        if (result.size.width == 0) {
            result = r;
            continue;
        }
        // Grows the result to hold both: x 0 to 10 and x 30 to 35 give x 0 to 35, the gap
        // included.
        const double minX = std::min(result.origin.x, r.origin.x), minY = std::min(result.origin.y, r.origin.y);
        const double maxX = std::max(result.origin.x + result.size.width, r.origin.x + r.size.width);
        const double maxY = std::max(result.origin.y + result.size.height, r.origin.y + r.size.height);
        result = {{minX, minY}, {maxX - minX, maxY - minY}};
    }
    return result;
}
