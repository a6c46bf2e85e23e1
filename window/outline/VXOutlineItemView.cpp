/*
 * Measures, lays out and draws one row of the outline: icon, title, tag icon and an optional
 * remark below the title. The vertical axis points up, so the remark sits at the bottom of the
 * bounds and the title fills what remains above it. The height methods and the rectangles build on
 * the same gaps and indents and have to change together, or text no longer fits its row. Once an
 * edit field exists, it takes the place of the drawn title and follows the title's rectangle.
 */
#include "window/outline/VXOutlineItemView.h"

#include "window/fields/VXHooterView.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXImageDecoding.h"
#include "paragraph/drawing/VXStringDrawing.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"

#include <algorithm>
#include <cmath>

namespace {

// To the nearest whole number, halves away from zero, in single precision.
double outlineRound(double x) { return double(std::round(float(x))); }
// Rounds to the nearest half: 14.43 is doubled to 28.86, rounded to 29 and halved to 14.5.
double outlineRoundToHalf(double x) { return outlineRound(2 * x) / 2; }

pf::Ref<pf::Object> outlineTextColor(bool white)
{
    return pf::Ref<pf::Object>(white ? VXColor::whiteColor() : VXColor::blackColor());
}

} // namespace

// Grows with the font up to size 14 and then stays fixed: size 12 gives 13, size 13 gives 14, and
// 14 or more gives 15.
double VXOutlineItemMetrics::indentWidth(double fontSize) { return fontSize < 14 ? outlineRound(1.1 * fontSize) : outlineRound(15.4); }

// At font size 13 a header gets 13 above and 7 below its title, other rows 2 on either side.
double VXOutlineItemMetrics::topGap(double fontSize, bool isSectionHeader)
{
    return isSectionHeader ? outlineRound(fontSize) : outlineRound(0.15 * fontSize);
}

double VXOutlineItemMetrics::bottomGap(double fontSize, bool isSectionHeader)
{
    return isSectionHeader ? outlineRound(0.5 * fontSize) : outlineRound(0.15 * fontSize);
}

double VXOutlineItemMetrics::remarkGap(double fontSize) { return outlineRound(0.24 * fontSize); }

// A null title gives null, which callers have to check; an empty one gives an empty text. A header
// is bold and slightly larger: 14.5 at font size 13.
pf::Ref<pf::AttributedString> VXOutlineItemView::titleAttributedStringWithTitle(const QString& title, double fontSize,
                                                                               bool isSectionHeader, VXMarkerType* marker,
                                                                               bool selected, bool isRTL, bool darkMode)
{
    if (title.isNull())
        return nullptr;
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Number::withDouble(isSectionHeader ? outlineRoundToHalf(1.11 * fontSize) : fontSize),
                                kCharacterMainSizeKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(isSectionHeader ? VXCharacterFont::boldSystemFont()
                                                                    : VXCharacterFont::systemFont()),
                                kCharacterMainFontKey);
    // A marker of value 0 counts as no marker. Any other shows as a line on the title in the
    // marker's colour.
    if (marker && marker->value() != 0) {
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1)), kCharacterLineTypeKey);
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXStrokeType::strokeTypeWithValue(1)), kCharacterLineStrokeTypeKey);
        attributes->setObjectForKey(pf::Ref<pf::Object>(marker->vxColor()), kCharacterLineStrokeColorKey);
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(2, true)),
                                    kCharacterLineStrokeWeightKey);
    }
    attributes->setObjectForKey(outlineTextColor(selected || darkMode), kCharacterColorKey);
    if (isRTL)
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithIsRTL(true)), xml_direction);
    // The row's indent is already in the rectangle the text is drawn in, so the paragraph adds
    // none of its own.
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphMargins::marginsWithStartEndIndent(0, 0, 0)), xml_margins);
    return pf::AttributedString::create(title, attributes);
}

// The remark is set smaller than the title: font size 13 gives 10.79, rounded to 11. A null
// comment gives null.
pf::Ref<pf::AttributedString> VXOutlineItemView::commentAttributedStringWithComment(const QString& comment, double fontSize,
                                                                                   bool selected, bool isRTL, bool darkMode)
{
    if (comment.isNull())
        return nullptr;
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Number::withDouble(outlineRoundToHalf(0.83 * fontSize)), kCharacterMainSizeKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterFont::systemFont()), kCharacterMainFontKey);
    attributes->setObjectForKey(outlineTextColor(selected || darkMode), kCharacterColorKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithIsRTL(isRTL)), xml_direction);
    return pf::AttributedString::create(comment, attributes);
}

// Measures a row without needing a view. Marker, selection and writing direction are left out of
// the measured text. Gaps are whole numbers and text heights are rounded up, so the row height is
// whole and no fraction of a line is cut off.
double VXOutlineItemView::heightForViewWithTitle(const QString& title, const QString& comment, const VXImage* tagIcon,
                                                 int32_t type, double width, double fontSize, bool singleLineTitle)
{
    const bool header = type == VXOutlineItemSectionHeader;
    // The same width that textZone leaves for the text, but never worked out from less than
    // kMinWidth.
    const double textWidth = std::max(width, VXOutlineItemMetrics::kMinWidth)
                             - (VXOutlineItemMetrics::indentWidth(fontSize) + VXOutlineItemMetrics::trailingReserve(tagIcon != nullptr));
    const auto titleText = titleAttributedStringWithTitle(title, fontSize, header, nullptr, false, false, false);
    const double titleHeight = titleText ? std::ceil(heightAsTarsinStringInWidth(titleText.get(), singleLineTitle ? 0 : textWidth)) : 0;
    double remark = 0;
    if (!comment.isEmpty()) {
        const auto remarkText = commentAttributedStringWithComment(comment, fontSize, false, false, false);
        // The remark is 4 narrower than the title because of the bar beside it; commentRect takes
        // off the same 4.
        remark = VXOutlineItemMetrics::remarkGap(fontSize) + std::ceil(heightAsTarsinStringInWidth(remarkText.get(), textWidth - 4));
    }
    return VXOutlineItemMetrics::topGap(fontSize, header) + VXOutlineItemMetrics::bottomGap(fontSize, header) + titleHeight + remark;
}

VXOutlineItemView::VXOutlineItemView() = default;

VXOutlineItemView::~VXOutlineItemView() = default;

// The field is made on the first call while the row is editable; otherwise the answer is null. An
// existing field is returned even if editable has been switched off since. Its flags and font are
// taken from the row when it is made, so later changes to those members do not reach it through
// here.
VXHooterView* VXOutlineItemView::editField()
{
    if (editField_ || !editable)
        return editField_;
    auto field = std::make_unique<VXHooterView>(titleRect());
    VXHooterViewFlags flags;
    flags.allowEditingCharacterAttributes = !plainTextEditing;
    flags.allowEditingParagraphAttributes = false;
    flags.allowNormalInlines = !plainTextEditing;
    flags.allowMultipleParagraphs = false;
    flags.singleLine = singleLineTitle;
    field->setFlags(flags);
    field->setUsesFixedFrame(true);
    field->setHorizontalMarginVerticalMargin(0, 0);
    field->setClearsBackground(false);
    if (forcesOutlineFont || plainTextEditing) {
        field->setForcedFont(VXCharacterFont::systemFont().get());
        field->setForcedFontSize(fontSize);
    }
    // addSubview takes over the ownership, and editField_ is just a pointer to the field. The
    // settings have to come before this, as the local pointer is empty after the move.
    editField_ = static_cast<VXHooterView*>(addSubview(std::move(field)));
    return editField_;
}

// Asking an editable row for its height creates its edit field, because the title is then measured
// by the field that will show it. Other rows use the static measurement.
double VXOutlineItemView::rowHeightForWidth(double width)
{
    VXHooterView* field = editField();
    if (!field)
        return heightForViewWithTitle(title, comment, tagIcon.get(), type, width, fontSize, singleLineTitle);
    // The field is given the same text width as in the static measurement. At font size 13 the
    // title gets at least 16, which is 15.6 rounded up.
    const double textWidth = std::max(width, VXOutlineItemMetrics::kMinWidth)
                             - (VXOutlineItemMetrics::indentWidth(fontSize) + VXOutlineItemMetrics::trailingReserve(tagIcon != nullptr));
    // An empty title still needs the line the caret stands on.
    const double titleHeight = std::max(std::ceil(field->textHeightForWidth(singleLineTitle ? 0 : textWidth)),
                                        std::ceil(fontSize * 1.2));
    return VXOutlineItemMetrics::topGap(fontSize, isSectionHeader()) + VXOutlineItemMetrics::bottomGap(fontSize, isSectionHeader())
           + titleHeight + remarkBlockHeight();
}

void VXOutlineItemView::frameDidChange()
{
    // The title's rectangle is worked out from the bounds, so the field has to be placed again
    // whenever they change.
    if (editField_)
        editField_->setFrame(titleRect());
}

// The indent lies on the side where the text begins and the reserve for the tag icon on the other;
// right-to-left rows swap the two. The width is the same either way.
VXOutlineItemView::Zone VXOutlineItemView::textZone() const
{
    const pf::Rect b = bounds();
    const double indent = VXOutlineItemMetrics::indentWidth(fontSize);
    const double reserve = VXOutlineItemMetrics::trailingReserve(tagIcon != nullptr);
    if (isRTL_)
        return {b.origin.x + reserve, b.size.width - reserve - indent};
    return {b.origin.x + indent, b.size.width - indent - reserve};
}

// The gap between title and remark plus the remark itself, without the bottom gap, which titleRect
// adds. Without a comment it is 0, so the title reaches down to the bottom gap.
double VXOutlineItemView::remarkBlockHeight() const
{
    if (comment.isEmpty())
        return 0;
    const auto remark = attributedComment(false);
    return VXOutlineItemMetrics::remarkGap(fontSize) + std::ceil(heightAsTarsinStringInWidth(remark.get(), textZone().width - 4));
}

// Takes what the gaps and the remark leave over. A plain row 40 high at font size 13 has gaps of
// 2, so the title is 36 high. In a row too low for its remark the height becomes 0 and not
// negative.
pf::Rect VXOutlineItemView::titleRect() const
{
    const pf::Rect b = bounds();
    const Zone zone = textZone();
    const double bottom = b.origin.y + remarkBlockHeight() + VXOutlineItemMetrics::bottomGap(fontSize, isSectionHeader());
    const double top = b.origin.y + b.size.height - VXOutlineItemMetrics::topGap(fontSize, isSectionHeader());
    return pf::Rect{pf::Point{zone.start, bottom}, pf::Size{zone.width, std::max(0.0, top - bottom)}};
}

// Leaves 4 free for the bar on the side where the text begins: on the left by moving the start, or
// for right-to-left rows on the right by the smaller width alone.
pf::Rect VXOutlineItemView::commentRect() const
{
    const Zone zone = textZone();
    const auto remark = attributedComment(false);
    const double height = remark ? std::ceil(heightAsTarsinStringInWidth(remark.get(), zone.width - 4)) : 0;
    return pf::Rect{pf::Point{isRTL_ ? zone.start : zone.start + 4, VXOutlineItemMetrics::bottomGap(fontSize, isSectionHeader())},
                    pf::Size{zone.width - 4, height}};
}

// Measured down from the top edge, so the icons stay beside the first line when a title wraps. At
// font size 13 a plain row's centre is 2 + 8.45 = 10.45 below the top. An iconVerticalOffset of 0
// means this default.
double VXOutlineItemView::iconVerticalCenter() const
{
    const pf::Rect b = bounds();
    const double offset = iconVerticalOffset != 0 ? iconVerticalOffset
                                                  : VXOutlineItemMetrics::topGap(fontSize, isSectionHeader()) + 0.65 * fontSize;
    return b.origin.y + b.size.height - offset;
}

pf::Rect VXOutlineItemView::iconRectForImageSize(pf::Size size) const
{
    const pf::Rect b = bounds();
    const double x = isRTL_ ? b.origin.x + b.size.width - size.width : 0;
    // The lower edge is rounded to a whole coordinate: a centre of 29.55 and a height of 16 give
    // 21.55, so 22.
    return pf::Rect{pf::Point{x, outlineRound(iconVerticalCenter() - size.height / 2)}, size};
}

// A square of 16, kept 8 away from the edge where the text ends. In bounds 200 wide that start at
// 0 it stands at 176, or at 8 for right-to-left rows.
pf::Rect VXOutlineItemView::tagIconRect() const
{
    const pf::Rect b = bounds();
    const double x = isRTL_ ? 8 : b.origin.x + b.size.width - 16 - 8;
    return pf::Rect{pf::Point{x, iconVerticalCenter() - 8}, pf::Size{16, 16}};
}

pf::Ref<pf::AttributedString> VXOutlineItemView::attributedTitle(bool darkMode) const
{
    return titleAttributedStringWithTitle(title, fontSize, isSectionHeader(), marker.get(), drawsSelected, isRTL_, darkMode);
}

pf::Ref<pf::AttributedString> VXOutlineItemView::attributedComment(bool darkMode) const
{
    return commentAttributedStringWithComment(comment, fontSize, drawsSelected, isRTL_, darkMode);
}

void VXOutlineItemView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    // While the title is edited, its field shows it.
    if (auto text = editField_ ? nullptr : attributedTitle(false)) {
        if (singleLineTitle)
            drawAsTarsinStringInSingleLineAndTruncateIfNeededInRectContext(text.get(), titleRect(), &context);
        else
            drawAsTarsinStringInRectContext(text.get(), titleRect(), &context);
    }
    // The remark is drawn by the row even while the title is being edited. A comment that is not
    // empty is not null either, so its attributed text exists.
    if (!comment.isEmpty()) {
        const pf::Rect remark = commentRect();
        drawAsTarsinStringInRectContext(attributedComment(false).get(), remark, &context);
        // The bar is 1 wide and stands at the outer edge of the text zone. For a right-to-left
        // zone from 20 to 120 the remark ends at 116 and the bar covers 119 to 120.
        const double barX = isRTL_ ? remark.origin.x + remark.size.width + 3 : remark.origin.x - 4;
        const double grey = drawsSelected ? 1.0 : 0.5333;
        context.setFillColor(grey, grey, grey, 1);
        context.fillRect(pf::Rect{pf::Point{barX, remark.origin.y}, pf::Size{1, remark.size.height}});
    }
}

// With textOnly just the width of the text counts, not the empty space beside it. For a title
// rectangle from 14 to 164 and a text 60 wide, the hit range is 14 to 74, or 104 to 164 for
// right-to-left rows. Vertically the whole title rectangle counts.
bool VXOutlineItemView::hitTestTitle(pf::Point location, bool textOnly) const
{
    pf::Rect rect = titleRect();
    if (textOnly) {
        const auto text = attributedTitle(false);
        const double width = text ? sizeAsTarsinString(text.get()).width : 0;
        // A title that wraps or is cut off can be wider than the rectangle when measured on one
        // line; the rectangle then stays as it is.
        if (width < rect.size.width) {
            if (isRTL_)
                rect.origin.x += rect.size.width - width;
            rect.size.width = width;
        }
    }
    // The lower bounds belong to the rectangle and the upper ones do not, so a rectangle of width
    // or height 0 is never hit.
    return location.x >= rect.origin.x && location.x < rect.origin.x + rect.size.width && location.y >= rect.origin.y
           && location.y < rect.origin.y + rect.size.height;
}

// The name is put together from state and direction, so an image is needed for all four
// combinations; an expanded left-to-right row gives "outline_structure_disclosure_open_ltr".
QString VXOutlineItemView::disclosureButtonImageName() const
{
    return QStringLiteral("outline_structure_disclosure_%1_%2")
        .arg(isExpanded ? QStringLiteral("open") : QStringLiteral("closed"), isRTL_ ? QStringLiteral("rtl") : QStringLiteral("ltr"));
}
