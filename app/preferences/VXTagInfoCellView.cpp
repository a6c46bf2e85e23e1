/*
 * Shows one tag or heading as a row and writes the user's changes back to the tag's record. The
 * constructor's setup() makes the child views that the kind of object needs, and viewLayout()
 * supplies their places both then and after each resize. adjust() copies the record into the
 * views; ending an edit or dropping a picture copies the other way, saves, and then calls adjust()
 * so that the row shows what the record really holds. The view pointers do not own: the subview
 * list does.
 */
#include "app/preferences/VXTagInfoCellView.h"

#include "controls/buttons/VXRolloverImageButton.h"
#include "controls/images/VXControlImage.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleImageView.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"

#include <cmath>

namespace {

double roundPoint(double value) { return std::round(value); }

} // namespace

VXTagInfoCellView::VXTagInfoCellView(Object object)
    : View(pf::makeRect(0, 0, 200, cellHeight())), object_(std::move(object))
{
    setup();
}

VXTagInfoCellView::~VXTagInfoCellView() = default;

VXTagInfo* VXTagInfoCellView::tagInfo() const
{
    // Null comes back for a heading and also for an empty reference, so callers test the result
    // rather than isHeading().
    const auto* info = std::get_if<pf::Ref<VXTagInfo>>(&object_);
    return info ? info->get() : nullptr;
}

bool VXTagInfoCellView::isCustomTag() const { return tagInfo() && !tagInfo()->isBuiltIn(); }

VXTagInfoCellView::Layout VXTagInfoCellView::viewLayout() const
{
    const pf::Rect b = bounds();
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    Layout layout;
    layout.heading = pf::makeRect(rtl ? b.origin.x : b.origin.x + 8, b.origin.y, b.size.width - 8, b.size.height);
    // This is the icon's centre, not its left edge. In a 200 by 26 row at the origin it is 24, so
    // the icon spans 15 to 33; right to left it is 176, and the icon spans 167 to 185.
    const double imageX = rtl ? pf::maxX(b) - 24 : b.origin.x + 24;
    layout.image = pf::makeRect(roundPoint(imageX - 9), roundPoint(pf::midY(b) - 9), 18, 18);
    const double fieldY = roundPoint(pf::midY(b) - 8);
    // The 82 is the sum of the two margins, 48 and 34, which swap sides when mirrored. A row 200
    // wide gives a field from 48 to 166, or from 34 to 152 right to left.
    layout.valueField =
        pf::makeRect(roundPoint(b.origin.x + (rtl ? 34 : 48)), fieldY, b.size.width - 82, 16);
    layout.deleteButton = pf::makeRect(rtl ? 9 : roundPoint(b.origin.x + b.size.width - 25), fieldY, 16, 16);
    return layout;
}

void VXTagInfoCellView::setup()
{
    while (!subviews().empty())
        subviews().back()->removeFromSuperview();
    tagValueField_ = nullptr;
    tagImageView_ = nullptr;
    deleteTagButton_ = nullptr;
    headingLabel_ = nullptr;
    const Layout layout = viewLayout();
    if (isHeading()) {
        // The heading is a label, so that it is read out like any other.
        headingLabel_ = static_cast<VXLabelView*>(
            addSubview(std::make_unique<VXLabelView>(layout.heading, std::get<QString>(object_), 11, false)));
        // The other three pointers stay null for a heading, which is why frameDidChange() tests
        // each one before use.
        return;
    }
    const bool custom = isCustomTag();
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    auto field = std::make_unique<pf::ui::TextField>(layout.valueField);
    field->setBordered(false);
    field->setEditable(custom);
    field->setRightToLeft(rtl);
    // Its text is its value; the name says what the value is.
    field->setAccessibleName(VXLocalizedString("Tag name"));
    field->didBeginEditing = [this] { editing_ = true; };
    // Typing again after Return (the focus stays) is editing too.
    field->textDidChange = [this] { editing_ = true; };
    field->didEndEditing = [this] { controlTextDidEndEditing(); };
    tagValueField_ = static_cast<pf::ui::TextField*>(addSubview(std::move(field)));

    auto image = std::make_unique<VXSimpleImageView>(layout.image);
    image->setEditable(custom);
    // The icon at its own size (half its pixels), as the panes show it.
    image->setScaleToFit(false);
    image->setActionBlock([this](VXSimpleImageView&) { imageViewAction(); });
    tagImageView_ = static_cast<VXSimpleImageView*>(addSubview(std::move(image)));

    if (custom) {
        auto button = std::make_unique<VXRolloverImageButton>(layout.deleteButton);
        button->setNormalImage(VXControlImage::named(QStringLiteral("icon_16_trash")));
        button->setAction([this](auto&&...) { deleteTagButtonAction(); });
        deleteTagButton_ = static_cast<VXRolloverImageButton*>(addSubview(std::move(button)));
    }
    adjust();
}

void VXTagInfoCellView::frameDidChange()
{
    // The existing views are moved, not rebuilt, so a resize leaves the text being typed in place.
    const Layout layout = viewLayout();
    if (headingLabel_)
        headingLabel_->setFrame(layout.heading);
    if (tagValueField_)
        tagValueField_->setFrame(layout.valueField);
    if (tagImageView_)
        tagImageView_->setFrame(layout.image);
    if (deleteTagButton_)
        deleteTagButton_->setFrame(layout.deleteButton);
}

void VXTagInfoCellView::adjust()
{
    VXTagInfo* info = tagInfo();
    if (!info)
        return;
    // A non-null record means setup() made both views, so neither is tested. Text not yet stored
    // is overwritten here.
    tagValueField_->setStringValue(info->tagValue());
    tagImageView_->setImage(pf::Ref<VXImage>(info->tagImage()));
}

void VXTagInfoCellView::startEditing()
{
    if (!isCustomTag())
        return;
    // Set ahead of the focus change, so isEditing() does not depend on the field reporting that
    // editing began.
    editing_ = true;
    tagValueField_->selectText();
}

void VXTagInfoCellView::deleteTagButtonAction()
{
    // This reference keeps the record usable if ending the edit replaces the rows; after the
    // list's callback returns, only this local is touched.
    pf::Ref<VXTagInfo> info(tagInfo());
    if (!info)
        return;
    // What is being typed, here or in another row, is kept first; the delete
    // then makes the rows anew.
    if (std::function<void()> endEditing = endEditingInList)
        endEditing();
    else if (tagValueField_->stringValue() != info->tagValue())
        controlTextDidEndEditing();
    info->deleteTag();
}

void VXTagInfoCellView::controlTextDidEndEditing()
{
    pf::Ref<VXTagInfo> info(tagInfo());
    if (!info)
        return;
    // Cleared before the save and the callback, so code run by either sees the row as no longer
    // editing.
    editing_ = false;
    const QString value = tagValueField_->stringValue().toLower();
    // With "work" stored, typing "Home" saves "home", while "WORK" lowers to the same value and
    // saves nothing; adjust() then restores the lower case.
    if (!value.isEmpty() && value != info->tagValue()) {
        info->setTagValue(value);
        info->saveTag();
    }
    adjust();   // an empty entry puts the stored value back
    // Runs even when nothing was saved. The local copy keeps the function alive if the call
    // replaces the member.
    if (std::function<void()> ended = editingDidEnd)
        ended();
}

void VXTagInfoCellView::imageViewAction()
{
    pf::Ref<VXTagInfo> info(tagInfo());
    if (!info || !tagImageView_->image()) {
        adjust();
        return;
    }
    info->setTagImage(tagImageView_->image());
    // Text still being typed is stored with the picture in one save; otherwise the closing
    // adjust() would replace it with the old value.
    const QString value = tagValueField_->stringValue().toLower();
    if (!value.isEmpty())
        info->setTagValue(value);
    info->saveTag();
    // A picture that could not be squared is not kept: the icon the tag
    // has shows again.
    adjust();
}

void VXTagInfoCellView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (!isCustomTag())
        return;
    // The frame that shows the icon takes dropped pictures.
    const pf::Rect r = viewLayout().image;
    // One unit larger on each side: an icon at 15, 4 sized 18 gets a frame at 14, 3 sized 20. The
    // top and bottom strips cover the corners, so the side strips are 18 high.
    const pf::Rect frame = pf::makeRect(r.origin.x - 1, r.origin.y - 1, r.size.width + 2, r.size.height + 2);
    const double white = 177.0 / 255.0;
    context.setFillColor(white, white, white, 1);
    context.fillRect(pf::makeRect(frame.origin.x, frame.origin.y, frame.size.width, 1));
    context.fillRect(pf::makeRect(frame.origin.x, pf::maxY(frame) - 1, frame.size.width, 1));
    context.fillRect(pf::makeRect(frame.origin.x, frame.origin.y + 1, 1, frame.size.height - 2));
    context.fillRect(pf::makeRect(pf::maxX(frame) - 1, frame.origin.y + 1, 1, frame.size.height - 2));
}
