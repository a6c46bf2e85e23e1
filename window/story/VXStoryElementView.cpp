/*
 * Lays out, draws and hit-tests a story row. viewLayout works out the rectangles from the bounds,
 * the row type, the title's height and the bottom view's height; drawing, subview placement and
 * title hit tests all start from it, so they agree. It computes left to right with y growing
 * upwards and mirrors the result last. The row's data are plain public fields read at drawing
 * time; setting one neither redraws nor moves anything by itself. Once the edit field exists, it
 * stands in for the drawn title. The end of the file picks icons from tags, with a default for
 * each kind.
 */
#include "window/story/VXStoryElementView.h"

#include "window/fields/VXHooterView.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/images/VXImageBuilders.h"
#include "controls/images/VXImageRaster.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "libraries/tags/VXTagManager.h"
#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/values/VXImageDecoding.h"
#include "attributes/values/VXTag.h"
#include "attributes/values/VXTagSet.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"
#include "paragraph/drawing/VXStringDrawing.h"
#include "foundation/records/VXGeometryFunctions.h"

#include "pf/AttributedString.h"
#include "pf/Number.h"
#include "pf/ui/Appearance.h"

#include <algorithm>
#include <cmath>

namespace {

// To the nearest whole number, halves away from zero, in single precision.
double rowRound(double x) { return double(std::round(float(x))); }

constexpr double kLeadingInset = 24;      // the tag icon's column
constexpr double kTrailingInset = 16;
constexpr double kThumbnailSide = 128;
constexpr double kThumbnailGap = 12;
// Device grey 74/255: the thumbnail's frame.
constexpr double kFrameGrey = 74.0 / 255.0;

pf::Ref<pf::MutableDictionary> textAttributes(VXCharacterFont* font, double size, bool inverted)
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(font), kCharacterMainFontKey);
    attributes->setObjectForKey(pf::Number::withDouble(size), kCharacterMainSizeKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(inverted ? VXColor::whiteColor() : VXColor::blackColor()),
                                kCharacterColorKey);
    return attributes;
}

// Justified, in the direction of the interface.
pf::Ref<pf::Dictionary> paragraphTextAttributes(double size, bool rtl, bool inverted)
{
    auto attributes = textAttributes(VXCharacterFont::systemFont().get(), size, inverted);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(3)), xml_alignment);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithIsRTL(rtl)), xml_direction);
    return attributes;
}

// Works on a copy, because the caller's attributes are const and may serve other strings; a
// direction already in them is replaced.
pf::Ref<pf::Dictionary> withDirection(const pf::Dictionary* attributes, bool rtl)
{
    auto copy = attributes->mutableCopy();
    copy->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithIsRTL(rtl)), xml_direction);
    return copy;
}

pf::Size stringSize(const QString& string, const pf::Dictionary* attributes)
{
    return string.isNull() ? pf::Size{0, 0} : sizeAsTarsinStringWithAttributes(string, attributes);
}

bool rectContains(const pf::Rect& r, pf::Point p)
{
    return p.x >= r.origin.x && p.x < pf::maxX(r) && p.y >= r.origin.y && p.y < r.origin.y + r.size.height;
}

// A named image that follows the appearance each time it is drawn: its
// "~dark" variant in the dark one, when there is such a variant.
std::shared_ptr<const VXControlImage> appearanceImageNamed(const QString& name)
{
    const auto light = VXControlImage::named(name);
    if (!light)
        return nullptr;
    const QString darkName = VXControlImage::darkImageNameForImageName(name);
    if (darkName == name)
        return light;
    // The closure holds the dark name, not a dark image, and looks it up at each drawing; if there
    // is none, the light image is drawn. The size is the light image's in both appearances, so
    // layouts do not shift on a switch.
    return std::make_shared<const VXControlImage>(light->size(), [light, darkName](pf::GraphicsContext& context,
                                                                                   const pf::Rect& rect) {
        const auto dark = pf::ui::Appearance::isDark() ? VXControlImage::named(darkName) : nullptr;
        (dark ? dark : light)->drawInRect(context, rect);
    });
}

// The default comes as a function, so its image is looked up only when no tag supplies one. The
// cast relies on the set holding VXTag objects.
std::shared_ptr<const VXControlImage> tagIconOrDefault(const VXTagSet* tags,
                                                       std::shared_ptr<const VXControlImage> (*fallback)())
{
    if (tags && tags->tags()) {
        for (uint64_t i = 0; i < tags->tags()->count(); ++i) {
            const auto* tag = static_cast<const VXTag*>(tags->tags()->objectAtIndex(i));
            if (VXImage* image = VXTagManager::sharedManager()->tagImageForTagValue(tag->value()))
                return VXControlImageWithImage(pf::Ref<VXImage>(image));
        }
    }
    return fallback();
}

std::shared_ptr<const VXControlImage> defaultStoryPointIcon()
{
    return VXControlImage::named(QStringLiteral("icon_16_story_point"));
}

} // namespace

VXStoryElementViewLayout VXStoryElementViewLayoutFlippedInBounds(const VXStoryElementViewLayout& layout, pf::Rect bounds)
{
    const auto flip = [&](pf::Rect r) { return VXFlipRectHorizontallyInBounds(r, bounds); };
    // The braces fill the struct by position and all fields have the same type, so their order
    // must follow the declaration; a swap would still compile.
    return {flip(layout.content), flip(layout.thumbnail), flip(layout.importance), flip(layout.commentCaption),
            flip(layout.comment),  flip(layout.title),     flip(layout.bottomView), flip(layout.tagIcon)};
}

// The height matches the initial Compact type. The subview pointers are already null here, so
// placing subviews during this call finds nothing to move.
VXStoryElementView::VXStoryElementView() { setFrame(pf::makeRect(0, 0, 200, 32)); }

VXStoryElementView::~VXStoryElementView() = default;

bool VXStoryElementView::isRTL() const
{
    const VXNewTableViewCellView* cell = enclosingTableViewCellView(const_cast<VXStoryElementView*>(this));
    return cell && cell->isRTL();
}

bool VXStoryElementView::drawSelected() const
{
    const VXNewTableViewCellView* cell = enclosingTableViewCellView(const_cast<VXStoryElementView*>(this));
    return cell && cell->selected() && cell->isFocused() && cell->type() == 0;
}

pf::Ref<pf::Dictionary> VXStoryElementView::titleTextAttributes(bool inverted) const
{
    const auto font = isSectionHeader ? VXCharacterFont::boldSystemFont() : VXCharacterFont::systemFont();
    return textAttributes(font.get(), textFontSize(), inverted);
}

pf::Ref<pf::Dictionary> VXStoryElementView::captionTextAttributes(bool rtl, bool inverted)
{
    return paragraphTextAttributes(12, rtl, inverted);
}

pf::Ref<pf::Dictionary> VXStoryElementView::commentTextAttributes(bool rtl, bool inverted)
{
    return paragraphTextAttributes(11, rtl, inverted);
}

// An empty title is measured as "X", which keeps a line's height for the layout and for the edit
// field. Colour does not affect size, so the plain attributes will do for either look.
double VXStoryElementView::titleHeight() const
{
    const auto attributes = titleTextAttributes(false);
    return stringSize(title.isEmpty() ? QStringLiteral("X") : title, attributes.get()).height;
}

VXStoryElementViewLayout VXStoryElementView::viewLayout(bool rtl) const
{
    const pf::Rect b = bounds();
    const double t = titleHeight();
    // Only the height is taken from the bottom view. positionSubviews gives the same height back,
    // so laying out again does not drift.
    const double bottom = bottomView_ ? bottomView_->frame().size.height : 0;
    VXStoryElementViewLayout layout;
    layout.content = pf::makeRect(b.origin.x + kLeadingInset, b.origin.y, b.size.width - kLeadingInset - kTrailingInset,
                                  b.size.height);
    layout.title = layout.content;
    layout.title.size.height = t;
    if (type == Compact)
        // Title and bottom view stacked and centred together.
        layout.title.origin.y = b.size.height / 2 + (t + bottom) / 2 - t;
    else if (type == Element)
        layout.title.origin.y = b.size.height - 14 - t / 2;
    // Shares its centre line with the title as one block. In a compact row 32 high with t 16 and
    // bottom 10, the title takes y 13 to 29 and the bottom view 3 to 13.
    layout.bottomView = pf::makeRect(layout.content.origin.x, b.size.height / 2 - (t + bottom) / 2,
                                     layout.content.size.width, bottom);
    // Zero means "follow the title", so it cannot ask for a centre on the top edge.
    const double iconCentre = iconVerticalOffset == 0 ? layout.title.origin.y + t / 2
                                                      : b.origin.y + b.size.height - iconVerticalOffset;
    // Rounding keeps the icon on whole points: a centre at 17.5 gives 9.5, which becomes 10.
    layout.tagIcon = pf::makeRect(b.origin.x, rowRound(iconCentre - 8), 16, 16);
    if (type == Element) {
        layout.thumbnail = pf::makeRect(b.origin.x + kLeadingInset, b.origin.y + b.size.height - 6 - kThumbnailSide,
                                        kThumbnailSide, kThumbnailSide);
        // Saved before the origin moves, so that the title gives way at its leading side and keeps
        // its trailing edge. At a width of 400 the edge is 384; the title then starts at 24 + 128
        // + 12 = 164 and is 220 wide.
        const double titleRight = pf::maxX(layout.title);
        layout.title.origin.x = b.origin.x + kLeadingInset + kThumbnailSide + kThumbnailGap;
        layout.title.size.width = titleRight - layout.title.origin.x;
        // Copied only now, because the lines below take their x and width from the moved title.
        // With a row 140 high and t 16, the title lies at y 118, the importance at 92, the caption
        // at 68, and the comment fills 6 to 67, level with the picture's lower edge.
        layout.importance = layout.title;
        layout.importance.origin.y = layout.title.origin.y - (t + 10);
        layout.commentCaption = layout.title;
        layout.commentCaption.origin.y = layout.importance.origin.y - (t + 8);
        layout.comment = pf::makeRect(layout.title.origin.x, layout.thumbnail.origin.y, layout.title.size.width,
                                      layout.commentCaption.origin.y - 1 - layout.thumbnail.origin.y);
    }
    return rtl ? VXStoryElementViewLayoutFlippedInBounds(layout, b) : layout;
}

void VXStoryElementView::drawString(pf::GraphicsContext& context, const QString& string, pf::Rect rect,
                                    const pf::Dictionary* attributes, const VXMarkerType* marker, bool rtl)
{
    const auto lineAttributes = withDirection(attributes, rtl);
    const pf::Size size = stringSize(string, lineAttributes.get());
    const double bottom = pf::midY(rect) - size.height / 2;
    if (marker && marker->value() != 0) {
        // Under the words: at the trailing end of a right-to-left line, and
        // no longer than the line when they are cut.
        const double width = std::min(size.width, rect.size.width);
        // With x 164, width 220 and words 90 wide, a right-to-left bar starts at 384 - 90 = 294.
        const double x = rtl ? pf::maxX(rect) - width : rect.origin.x;
        // The bar is painted first, so the words lie over it.
        VXFColorSetFillIn(&context, VXMarkerType::fColorWithMarkerTypeValue(marker->value()));
        context.fillRect(pf::makeRect(x, bottom, width, 2));
    }
    if (string.isEmpty())
        return;
    const auto text = pf::AttributedString::create(string, lineAttributes);
    drawAsTarsinStringInSingleLineAndTruncateIfNeededInRectContext(
        text.get(), pf::makeRect(rect.origin.x, bottom, rect.size.width, size.height), &context);
}

void VXStoryElementView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool inverted = pf::ui::Appearance::isDark() || drawSelected();
    const bool rtl = isRTL();
    const VXStoryElementViewLayout layout = viewLayout(rtl);
    if (tagIcon) {
        const auto icon = inverted ? VXImageTintedWithFColor(tagIcon, VXFColorWhite()) : tagIcon;
        icon->drawInRect(context, layout.tagIcon);
    }
    // While the title is edited, its field shows it.
    if (!title.isEmpty() && !editField_) {
        const auto attributes = titleTextAttributes(inverted);
        drawString(context, title, layout.title, attributes.get(), marker.get(), rtl);
    }
    if (type == Element)
        drawElementParts(context, layout, inverted, rtl);
}

void VXStoryElementView::drawThumbnail(pf::GraphicsContext& context, pf::Rect rect)
{
    // Looked up only when there is no picture and a fallback name is set. It may still come back
    // null, and then only the frame is drawn.
    const auto fallback = thumbnail || thumbnailFallbackImageName.isEmpty()
                              ? nullptr
                              : appearanceImageNamed(thumbnailFallbackImageName);
    if (thumbnail || fallback) {
        context.saveGState();
        // Whatever the fitting lets spill over is cut at the rectangle. The state is restored
        // before the frame is stroked, so the clip does not reach later drawing.
        context.clipToRect(rect);
        if (thumbnail) {
            VXImageRaster raster;
            raster.drawImageInRectFittingType(context, thumbnail.get(), rect, 1, 1);
        } else {
            fallback->drawInRectFittingType(context, rect, 1, 0.4);
        }
        context.restoreGState();
    }
    // A placeholder's frame is as faint as the placeholder, even when its
    // image is missing.
    const double alpha = thumbnail || thumbnailFallbackImageName.isEmpty() ? 1 : 0.4;
    context.setStrokeColor(kFrameGrey, kFrameGrey, kFrameGrey, alpha);
    context.setLineWidth(1);
    context.beginPath();
    // A stroke straddles its path by half its width, so moving the path in by half a point keeps
    // the 1-point line inside the rectangle.
    context.addRect(pf::makeRect(rect.origin.x + 0.5, rect.origin.y + 0.5, rect.size.width - 1, rect.size.height - 1));
    context.strokePath();
}

void VXStoryElementView::drawElementParts(pf::GraphicsContext& context, const VXStoryElementViewLayout& layout,
                                          bool inverted, bool rtl)
{
    drawThumbnail(context, layout.thumbnail);

    const auto captions = captionTextAttributes(rtl, inverted);
    // A caption at the leading end of its line, vertically centred on it.
    const auto drawCaption = [&](const QString& caption, const pf::Rect& line, double raise) {
        const pf::Size size = stringSize(caption, captions.get());
        const double x = rtl ? pf::maxX(line) - size.width : line.origin.x;
        const auto text = pf::AttributedString::create(caption, captions);
        drawAsTarsinStringInRectContext(
            text.get(), pf::makeRect(x, pf::midY(line) - size.height / 2 + raise, size.width + 1, size.height), &context);
        // The width returned is the measured one, without the extra point given to the drawing, so
        // the badge's gap is counted from the words.
        return size.width;
    };

    const double captionWidth = drawCaption(VXLocalizedString("Importance:"), layout.importance, 0);
    const auto badge = VXImportanceImageWithLevel(importance, storyPointDetailsColor());
    const pf::Size badgeSize = badge->size();
    // Ten points separate caption and badge. For a row 400 wide, a caption of 70 and a badge of
    // 16, the badge starts at 164 + 70 + 10 = 244; mirrored, the line ends at 236 and the badge
    // starts at 236 - 70 - 16 - 10 = 140.
    const double badgeX = rtl ? pf::maxX(layout.importance) - captionWidth - badgeSize.width - 10
                              : layout.importance.origin.x + captionWidth + 10;
    badge->drawInRect(context, pf::makeRect(badgeX, pf::midY(layout.importance) - badgeSize.height / 2, badgeSize.width,
                                            badgeSize.height));

    if (comment.isEmpty())
        return;
    // y grows upwards, so this lifts the caption 2 points above the centre of its line.
    drawCaption(VXLocalizedString("Comment:"), layout.commentCaption, 2);
    const auto commentAttributes = commentTextAttributes(rtl, inverted);
    const auto text = pf::AttributedString::create(comment, commentAttributes);
    drawAsTarsinStringInRectContext(text.get(), layout.comment, &context);
}

// Runs on a frame change and after either hosted view is replaced. All three subviews are placed
// together, because a new bottom view height also moves the title of a compact row, and with it
// the edit field.
void VXStoryElementView::positionSubviews()
{
    const VXStoryElementViewLayout layout = viewLayout(isRTL());
    if (editField_)
        editField_->setFrame(layout.title);
    if (contentView_)
        contentView_->setFrame(layout.content);
    if (bottomView_)
        bottomView_->setFrame(layout.bottomView);
}

bool VXStoryElementView::hitTestTitle(pf::Point location, bool textOnly) const
{
    // Taken left to right even in a mirrored row: cutting the width then keeps the leading end,
    // and mirroring comes after. With a 400-point element row and words 90 wide, 164 to 254
    // becomes 146 to 236; cutting after the mirror would keep the wrong end.
    pf::Rect rect = viewLayout(false).title;
    if (textOnly) {
        const auto attributes = titleTextAttributes(false);
        // An empty title can still be hit, on the width of an "X". For a title too long for its
        // line, the smaller width below keeps points past the rectangle from counting.
        const double width = stringSize(title.isEmpty() ? QStringLiteral("X") : title, attributes.get()).width;
        rect.size.width = std::min(rect.size.width, width);
    }
    if (isRTL())
        rect = VXFlipRectHorizontallyInBounds(rect, bounds());
    return rectContains(rect, location);
}

VXHooterView* VXStoryElementView::editField()
{
    // A field once made is returned whatever editable says later, and asking again does not make a
    // second one.
    if (editField_ || !editable)
        return editField_;
    auto field = std::make_unique<VXHooterView>(viewLayout(isRTL()).title);
    const auto font = VXCharacterFont::systemFont();
    field->setCharacterStyle(VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(font->familyName(), font->faceName(),
                                                                                   textFontSize(), VXColor::blackColor())
                                 .get());
    VXHooterViewFlags flags;
    flags.allowEditingCharacterAttributes = false;
    flags.partialCharacterAttributes = false;
    flags.allowEditingParagraphAttributes = false;
    flags.allowNormalInlines = false;
    flags.allowAutotitles = false;
    flags.allowTables = false;
    flags.allowCustomInlines = false;
    flags.allowMultipleParagraphs = false;
    flags.tabMovesToNextField = true;
    flags.singleLine = true;
    field->setFlags(flags);
    // The row places the field over its title whenever its frame changes.
    field->setUsesFixedFrame(true);
    field->setHorizontalMarginVerticalMargin(0, 0);
    field->setClearsBackground(false);
    field->setEnabled(true);
    editField_ = static_cast<VXHooterView*>(addSubview(std::move(field)));
    // drawRect leaves out the title once editField_ is set, so the row must be painted again or
    // the old words could stay under the field.
    setNeedsDisplay();
    return editField_;
}

// Removes the old view before adding the new one, and returns the plain pointer that the caller
// must store in place of its old one. A null view means just a removal.
pf::ui::View* VXStoryElementView::takeSubview(pf::ui::View* old, std::unique_ptr<pf::ui::View> view)
{
    if (old)
        old->removeFromSuperview();
    return view ? addSubview(std::move(view)) : nullptr;
}

void VXStoryElementView::setContentView(std::unique_ptr<pf::ui::View> view)
{
    if (view.get() == contentView_)
        return;
    contentView_ = takeSubview(contentView_, std::move(view));
    positionSubviews();
}

void VXStoryElementView::setBottomView(std::unique_ptr<pf::ui::View> view)
{
    if (view.get() == bottomView_)
        return;
    bottomView_ = takeSubview(bottomView_, std::move(view));
    positionSubviews();
}

void VXImportanceIndicator::setImportance(uint64_t importance)
{
    importance_ = importance;
    setNeedsDisplay();
}

// The badge keeps its own size: in a view 30 wide a 16-point badge starts at 7, and in one 10 wide
// at -3, sticking out equally on both sides.
void VXImportanceIndicator::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const auto badge = VXImportanceImageWithLevel(importance_, storyPointDetailsColor());
    const pf::Size size = badge->size();
    const pf::Rect b = bounds();
    badge->drawInRect(context, pf::makeRect(b.origin.x + (b.size.width - size.width) / 2,
                                            b.origin.y + (b.size.height - size.height) / 2, size.width, size.height));
}

// The drawing closure holds a reference, so the image lives at least as long as the interface
// image made from it. A null image gives null.
std::shared_ptr<const VXControlImage> VXControlImageWithImage(pf::Ref<VXImage> image)
{
    if (!image)
        return nullptr;
    const pf::Size size = image->size();
    return std::make_shared<const VXControlImage>(size, [image](pf::GraphicsContext& context, const pf::Rect& rect) {
        VXImageRaster raster;
        raster.drawImageInRect(context, image.get(), rect);
    });
}

std::shared_ptr<const VXControlImage> VXDefaultStoryCharacterIcon()
{
    return VXControlImage::named(QStringLiteral("icon_16_story_character"));
}

std::shared_ptr<const VXControlImage> VXDefaultStoryLocationIcon()
{
    return VXControlImage::named(QStringLiteral("icon_16_story_location"));
}

std::shared_ptr<const VXControlImage> VXStoryCharacterIcon(const VXStoryElement* character)
{
    return tagIconOrDefault(character ? character->tags().get() : nullptr, &VXDefaultStoryCharacterIcon);
}

std::shared_ptr<const VXControlImage> VXStoryLocationIcon(const VXStoryElement* location)
{
    return tagIconOrDefault(location ? location->tags().get() : nullptr, &VXDefaultStoryLocationIcon);
}

std::shared_ptr<const VXControlImage> VXStoryPointIcon(const VXStoryPoint* point)
{
    return tagIconOrDefault(point ? point->tags() : nullptr, &defaultStoryPointIcon);
}

std::shared_ptr<const VXControlImage> VXStorySortingTypeIcon(const VXStorySortingType* sortingType)
{
    // Indexed by the sorting's value, so the order is fixed: value 3 picks the importance image. A
    // further entry also needs the upper limit below raised.
    static const char* const names[] = {"story_sorting_type_alphabetically", "story_sorting_type_first_appearance",
                                        "story_sorting_type_chronologically", "story_sorting_type_importance",
                                        "story_sorting_type_marker", "story_sorting_type_character",
                                        "story_sorting_type_location"};
    if (!sortingType || sortingType->value() < 0 || sortingType->value() > 6)
        return nullptr;
    return appearanceImageNamed(QString::fromLatin1(names[sortingType->value()]));
}
