/*
 * Pairs a table template with a table style and draws the preview image for the pair.
 * imageWithDirectionDarkMode() builds sample row groups of minimalGridSize(), has
 * VXTableTemplateLayout::of() lay them out as text in a box, and renders that box into a new
 * image. Each stage can fail, and a failure ends in a null image. Equality and hash rest on the
 * identity of the two objects, not on their contents.
 */
#include "palettes/tables/VXTableTemplateItem.h"

#include "foundation/strings/VXStringAdditions.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/table/VXTableTemplate.h"
#include "structures/tables/VXTableTemplateRowGroups.h"
#include "strikes/box/VXStrikeBox.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double ttiPreviewWidth = VXTableTemplateItem::PreviewWidth;
// Strike markup and backgrounds, as on screen.
constexpr uint32_t ttiPreviewRenderOptions = 0x45;

} // namespace

std::optional<VXTableTemplateLayout> VXTableTemplateLayout::of(const VXTableRowGroupArray& groups,
                                                               VXParagraphDirection* direction, double width)
{
    pf::Ref<pf::Dictionary> attributes = pf::Dictionary::withStringKeys(
        {{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::systemCharacterStyle())},
         {xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::systemParagraphStyle())},
         {xml_direction, pf::Ref<pf::Object>(direction)}});
    // The text starts as the end-of-text string alone, and the table is inserted in front of it.
    // The table model and the end therefore share the same surrounding attributes.
    auto text = pf::MutableAttributedString::create(eotString());
    text->setAttributesRange(attributes, pf::makeRange(0, text->length()));
    text->insertAttributedStringAtIndex(
        VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(groups, attributes.get()).get(), 0);

    pf::Ref<pf::Array> inlines;
    double frameHeight = 0;
    VXFrameTextLayout layout;
    layout.text = text.get();
    layout.frameWidth = width;
    layout.doAutotitlesInTables = true;
    // The layout writes the inlines and the height back through these pointers, so both locals are
    // filled only after the call below.
    layout.wrappableInlines = &inlines;
    layout.frameHeight = &frameHeight;
    pf::Ref<VXVerticalStrikeCluster> strikes = VXSingleFrameLayoutEngine::
        layoutTextInFrameWidthAutotitleMapLayoutOwnerVariableProviderPageInfoProviderNoteStateDoAutotitlesInTablesWrappableInlinesFrameHeightExpandStoryPointsInline(
            layout);
    // An empty result or a height of zero gives no layout, so callers can count on a height above
    // 0 and a box that is set.
    const int height = int(std::ceil(frameHeight));
    if (!strikes || height <= 0)
        return std::nullopt;
    // A table wider than the frame widens the box, so the strikes are not limited to the requested
    // width.
    const double boxWidth = std::max(width, strikes->bounds().size.width);
    pf::Ref<VXStrikeBox> box =
        VXStrikeBox::initWithBoxStrikesFlags(pf::makeRect(0, 0, boxWidth, frameHeight), pf::Ref<VXStrike>(strikes), 0);
    box->setWrappableInlines(inlines);
    VXTableTemplateLayout laidOut;
    laidOut.lines = strikes;
    laidOut.box = box;
    laidOut.height = frameHeight;
    return laidOut;
}

VXTableTemplateItem::VXTableTemplateItem(pf::Ref<VXTableTemplate> tableTemplate, pf::Ref<VXTableStyle> style)
    : template_(std::move(tableTemplate)), style_(std::move(style))
{
}

pf::Ref<VXTableTemplateItem> VXTableTemplateItem::tableTemplateItemWithTemplateStyle(VXTableTemplate* tableTemplate,
                                                                                      VXTableStyle* style)
{
    return pf::make<VXTableTemplateItem>(pf::Ref<VXTableTemplate>(tableTemplate), pf::Ref<VXTableStyle>(style));
}

bool VXTableTemplateItem::isSingle() const
{
    // A missing style or template list counts as not single.
    return style_ && style_->templates() && style_->templates()->count() == 1;
}

QString VXTableTemplateItem::name() const
{
    const QString styleName = style_ ? style_->styleName() : QString();
    // With a single template the style name is enough. Otherwise a style "Plain" with a template
    // "Grid" reads "Plain (Grid)".
    if (isSingle() || !template_)
        return styleName;
    return QStringLiteral("%1 (%2)").arg(styleName, template_->name());
}

VXGridSize VXTableTemplateItem::minimalGridSize() const
{
    if (!template_)
        return VXGridSizeMake(3, 3);
    const pf::Object* interval = style_ && style_->attributes()
                                     ? style_->attributes()->objectForKey(QStringLiteral("alternate-row-count"))
                                     : nullptr;
    // A missing count reads as 0 and a negative one is raised to 0, so it cannot shrink the grid.
    const int64_t alternation = std::max<int64_t>(0, int64_t(pf::doubleValue(interval, 0)));
    const int64_t width = int64_t(template_->leadingColumnCount() + template_->trailingColumnCount()) + 3;
    // Large enough to show each special row and column beside ordinary ones. One leading column,
    // one header, one footer and an alternation of 2 give a width of 1 + 0 + 3 = 4 and a height of
    // 2 + 2 + 2 = 6. With all of them 0 the height would be 2, and the minimum of 3 applies.
    const int64_t height =
        std::max<int64_t>(3, alternation + int64_t(template_->headerRowCount() + template_->footerRowCount()) + 2);
    return VXGridSizeMake(width, height);
}

std::unique_ptr<pf::GraphicsContext> VXTableTemplateItem::imageWithDirectionDarkMode(VXParagraphDirection* direction,
                                                                                     bool dark) const
{
    if (!template_ || !style_)
        return nullptr;
    // Row groups and layout must use the same direction, so the left-to-right default is settled
    // once for both.
    VXParagraphDirection* shown = direction ? direction : VXParagraphDirection::leftToRight();
    const VXTableRowGroupArray groups = VXTableTemplateRowGroupsWithStyle(
        template_.get(), style_.get(), ttiPreviewWidth, shown, nullptr, minimalGridSize(), true);
    if (groups.empty())
        return nullptr;
    const std::optional<VXTableTemplateLayout> laidOut = VXTableTemplateLayout::of(groups, shown, ttiPreviewWidth);
    if (!laidOut)
        return nullptr;
    // The image needs whole pixels, so a height of 50.2 gives 51 rows and the last line is not cut
    // off. Drawing below still uses the exact height.
    const int height = int(std::ceil(laidOut->height));

    std::unique_ptr<pf::GraphicsContext> image = pf::GraphicsContext::createImage(int(ttiPreviewWidth), height);
    if (!image)
        return nullptr;
    image->saveGState();
    const uint32_t options = ttiPreviewRenderOptions | (dark ? uint32_t(VXRenderOptionDarkAppearance) : 0u);
    laidOut->box->renderInRectContextRenderOptionsRenderingDelegate(
        pf::makeRect(0, 0, ttiPreviewWidth, laidOut->height), image.get(), options, nullptr);
    image->restoreGState();
    return image;
}

bool VXTableTemplateItem::isEqual(const pf::Object* other) const
{
    const auto* item = dynamic_cast<const VXTableTemplateItem*>(other);
    // Two items are equal only when they share the very same template and style objects. Separate
    // copies with equal contents differ.
    return item && item->template_.get() == template_.get() && item->style_.get() == style_.get();
}

size_t VXTableTemplateItem::hash() const
{
    // Built from the same two pointers isEqual() compares, so equal items have equal hashes. A
    // change to one has to be made in the other.
    return std::hash<const void*>()(template_.get()) ^ (std::hash<const void*>()(style_.get()) << 1);
}
