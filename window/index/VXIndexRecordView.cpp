/*
 * Draws and lays out a single row from values that setRecord copies out of a record, plus a few
 * public fields the owner sets directly. layout computes the rectangles from the bounds, and
 * drawing, title hit testing and subview placement go through it, so they agree on where things
 * are. Text direction and selection are read from the enclosing table cell at each call, not
 * stored. The subviews belong to the view tree and are kept here as plain pointers; a non-null
 * edit field or content view also stops the name from being drawn.
 */
#include "window/index/VXIndexRecordView.h"

#include "window/fields/VXHooterView.h"
#include "window/story/VXStoryElementView.h"

#include "controls/buttons/VXFlatPopupButton.h"
#include "controls/images/VXImageBuilders.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "libraries/tags/VXTagManager.h"
#include "attributes/colors/VXColor.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/values/VXTag.h"
#include "attributes/values/VXTagSet.h"
#include "structures/indexes/VXIndex.h"
#include "paragraph/drawing/VXStringDrawing.h"
#include "foundation/records/VXGeometryFunctions.h"

#include "pf/AttributedString.h"
#include "pf/Number.h"
#include "pf/ui/Appearance.h"

#include <cmath>

namespace {

// The text insets are the 24 of the leading column plus 20 at the trailing edge, where the popup
// starts 18 from the edge and so leaves a gap of 2.
constexpr double kIconSide = 16;
constexpr double kLeadingColumn = 24;
constexpr double kTextInsets = 44;   // the icon's column and the popup's
constexpr double kNameSize = 12;

// Half-open on both axes: a rectangle from x 24 to 80 contains 24 but not 80.
bool indexRowRectContains(const pf::Rect& r, pf::Point p)
{
    return p.x >= r.origin.x && p.x < pf::maxX(r) && p.y >= r.origin.y && p.y < pf::maxY(r);
}

// One line of the name's font: the height the in-place field takes.
double indexRowNameLineHeight()
{
    // Uses the same font and size as the drawn name, upright even for an alias.
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterFont::systemFont()), kCharacterMainFontKey);
    attributes->setObjectForKey(pf::Number::withDouble(kNameSize), kCharacterMainSizeKey);
    return sizeAsTarsinStringWithAttributes(QStringLiteral("Xg"), attributes.get()).height;
}

} // namespace

std::shared_ptr<const VXControlImage> VXIndexRecordIcon(const VXIndexRecord* record)
{
    // A null record or a missing tag set skips the loop and gives the default image.
    pf::Ref<VXTagSet> tags = record ? record->tags() : nullptr;
    for (uint64_t i = 0; tags && tags->tags() && i < tags->tags()->count(); ++i) {
        // An entry that is no tag gives null here and is passed over, as is a tag without an
        // image.
        const auto* tag = dynamic_cast<const VXTag*>(tags->tags()->objectAtIndex(i));
        if (VXImage* image = tag ? VXTagManager::sharedManager()->tagImageForTagValue(tag->value()) : nullptr)
            return VXControlImageWithImage(pf::Ref<VXImage>(image));
    }
    return VXControlImage::named(QStringLiteral("index_default_record_icon"));
}

VXIndexRecordView::VXIndexRecordView()
{
    // The button must exist before positionSubviews, which replaces its provisional 20 by 20 frame
    // with the 16 by 16 one from the layout.
    setFrame(pf::makeRect(0, 0, 100, 32));
    setupButton();
    positionSubviews();
}

VXIndexRecordView::~VXIndexRecordView() = default;

void VXIndexRecordView::setupButton()
{
    if (popupButton_)
        return;
    auto button = std::make_unique<VXFlatPopupButton>(pf::makeRect(0, 0, 20, 20));
    button->setShowsMouseOver(false);
    button->setBaseImageName(QStringLiteral("ellipsis_small"));
    // Shown once the owner gives it a menu.
    button->setHidden(true);
    popupButton_ = static_cast<VXFlatPopupButton*>(addSubview(std::move(button)));
}

// The title is a copy, so a renamed record needs another call. A null record leaves an empty
// title, no alias, no marker and the default icon.
void VXIndexRecordView::setRecord(const VXIndexRecord* record)
{
    pf::Ref<pf::AttributedString> name = record ? record->name() : nullptr;
    title = name ? name->string() : QString();
    // Takes off one end-of-text character, which would otherwise be drawn and measured as part of
    // the name.
    if (title.endsWith(QChar(0x0003)))
        title.chop(1);
    isAlias = record && !record->aliasTargetID().isEmpty();
    tagIcon = VXIndexRecordIcon(record);
    marker = record ? pf::Ref<VXMarkerType>(record->marker()) : nullptr;
}

VXIndexRecordViewLayout VXIndexRecordView::layout(bool rtl) const
{
    const pf::Rect b = bounds();
    // y grows upwards, so a distance from the top is subtracted from the high edge. In a row 32
    // high with offset 0 the icon starts at 8; in one 100 high with offset 16 it starts at 76,
    // which puts its centre at 84.
    const double iconBottom = iconVerticalOffset == 0
                                  ? std::round(b.origin.y + b.size.height / 2 - kIconSide / 2)
                                  : std::round(b.origin.y + b.size.height - iconVerticalOffset - kIconSide / 2);
    // Clamped because a row narrower than 44 would give a negative width; a row 100 wide leaves 56
    // for the text, from 24 to 80.
    const double textWidth = std::max(0.0, b.size.width - kTextInsets);
    const double line = indexRowNameLineHeight();
    VXIndexRecordViewLayout l;
    l.icon = pf::makeRect(b.origin.x, iconBottom, kIconSide, kIconSide);
    l.content = pf::makeRect(b.origin.x + kLeadingColumn, b.origin.y, textWidth, b.size.height);
    l.title = l.content;
    l.editField = pf::makeRect(b.origin.x + kLeadingColumn, b.origin.y + b.size.height / 2 - line / 2, textWidth, line);
    l.popup = pf::makeRect(b.origin.x + b.size.width - 18, iconBottom, kIconSide, kIconSide);
    // The rectangles are built left to right first and then mirrored together, so the offsets
    // above need no second version.
    if (rtl)
        for (pf::Rect* r : {&l.icon, &l.content, &l.title, &l.editField, &l.popup})
            *r = VXFlipRectHorizontallyInBounds(*r, b);
    return l;
}

// Null checks let this run at any stage of setup. iconVerticalOffset is a plain field, so call
// this after changing it, or the popup stays at its old height.
void VXIndexRecordView::positionSubviews()
{
    const VXIndexRecordViewLayout l = layout(isRTL());
    if (contentView_)
        contentView_->setFrame(l.content);
    if (popupButton_)
        popupButton_->setFrame(l.popup);
    if (editField_)
        editField_->setFrame(l.editField);
}

bool VXIndexRecordView::isRTL() const
{
    const VXNewTableViewCellView* cell = enclosingTableViewCellView(const_cast<VXIndexRecordView*>(this));
    return cell && cell->isRTL();
}

bool VXIndexRecordView::drawSelected() const
{
    const VXNewTableViewCellView* cell = enclosingTableViewCellView(const_cast<VXIndexRecordView*>(this));
    return cell && cell->selected() && cell->isFocused() && cell->type() == 0;
}

// The marker is not among these attributes; drawRect passes it to the drawing call separately.
pf::Ref<pf::Dictionary> VXIndexRecordView::recordNameTextAttributes(bool highlighted) const
{
    auto attributes = pf::MutableDictionary::create();
    pf::Ref<VXCharacterFont> font = VXCharacterFont::systemFont();
    if (isAlias)
        font = font->convertMakeItalic(true);
    attributes->setObjectForKey(pf::Ref<pf::Object>(font), kCharacterMainFontKey);
    attributes->setObjectForKey(pf::Number::withDouble(kNameSize), kCharacterMainSizeKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(highlighted ? VXColor::whiteColor() : VXColor::blackColor()),
                                kCharacterColorKey);
    return attributes;
}

void VXIndexRecordView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    // Dark appearance counts as highlighted, giving a white name and a white-tinted icon even in
    // an unselected row.
    const bool highlighted = drawSelected() || pf::ui::Appearance::isDark();
    const bool rtl = isRTL();
    const VXIndexRecordViewLayout l = layout(rtl);
    // The icon has its own saved state so that its alpha does not carry over to the name.
    if (tagIcon) {
        context.saveGState();
        context.setAlpha(enabled ? 1.0 : 0.5);
        (highlighted ? VXImageTintedWithFColor(tagIcon, VXFColorWhite()) : tagIcon)->drawInRect(context, l.icon);
        context.restoreGState();
    }
    // While the name is edited, or the row is open, the field or the
    // content shows it.
    if (title.isEmpty() || editField_ || contentView_)
        return;
    context.saveGState();
    if (!enabled)
        context.setAlpha(0.5);
    const auto attributes = recordNameTextAttributes(highlighted);
    VXStoryElementView::drawString(context, title, l.title, attributes.get(), marker.get(), rtl);
    context.restoreGState();
}

// Tests the whole content area, not the extent of the text, so blank space beside a short name
// also counts.
bool VXIndexRecordView::hitTestTitle(pf::Point location) const
{
    return indexRowRectContains(layout(isRTL()).title, location);
}

VXHooterView* VXIndexRecordView::editField()
{
    // A field already made is returned even if editable has since been turned off.
    if (editField_ || !editable)
        return editField_;
    auto field = std::make_unique<VXHooterView>(layout(isRTL()).editField);
    const auto font = VXCharacterFont::systemFont();
    field->setCharacterStyle(VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(font->familyName(), font->faceName(),
                                                                                   kNameSize, VXColor::blackColor())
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
    field->setUsesFixedFrame(true);
    // The frame is exactly one text line high, so a margin would take room from the text.
    field->setHorizontalMarginVerticalMargin(0, 0);
    field->setClearsBackground(false);
    field->setEnabled(true);
    editField_ = static_cast<VXHooterView*>(addSubview(std::move(field)));
    // The name must be redrawn away, since drawRect leaves it out once the field exists.
    setNeedsDisplay();
    return editField_;
}

// Passing null removes the current content, after which drawRect can show the name again; null
// with no content does nothing.
void VXIndexRecordView::setContentView(std::unique_ptr<pf::ui::View> view)
{
    if (view.get() == contentView_)
        return;
    if (contentView_)
        contentView_->removeFromSuperview();
    contentView_ = view ? addSubview(std::move(view)) : nullptr;
    positionSubviews();
}
