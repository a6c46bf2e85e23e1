/*
 * Edits one character or location in a table row, through a form that writes each change straight
 * back to the element. The controller outlives the cells that show it: takeCellView moves the same
 * form from one cell to the next, and a cell that closes with the form inside makes the controller
 * build a new one. Values go from element to fields in adjustToStoryElement and back in
 * flushEditing, and the shared counter blockAdjusting_ keeps either from running inside the other.
 * The row grows with the picture, so rowHeightForWidth also resizes the form's picture row.
 */
#include "window/story/VXStoryElementEditCellController.h"

#include "window/fields/VXTagSetEditor.h"
#include "window/story/VXStoryEditForm.h"
#include "window/story/VXStoryElementView.h"
#include "window/story/VXStoryPaneViewController.h"
#include "window/views/VXCommandTable.h"

#include "controls/markers/VXMarkerSelectorView.h"
#include "controls/views/VXImageView.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/values/VXImageData.h"
#include "attributes/values/VXMetadataComment.h"
#include "attributes/values/VXTagSet.h"
#include "structures/story/VXStory.h"

#include "pf/ui/Slider.h"
#include "pf/ui/TextField.h"

#include <algorithm>
#include <cmath>

namespace {

// The list's width that the picture does not take: the cell's and the
// form's margins and the element's icon beside it.
constexpr double kStoryPictureSideMargins = 44;
// A picture taller than this many times its width shows its middle only,
// so that a sliver of a picture cannot make a row of thousands of points.
constexpr double kStoryPictureMostHeightPerWidth = 2;
// Pictures given to the form are shrunk to fit this square when the user
// default asks for it.
constexpr double kStoryPictureLimit = 720;

// The well's height for a picture shown at that width.
double storyPictureHeight(const VXStoryElement* element, double width)
{
    pf::Ref<VXImageData> image = element ? element->image() : nullptr;
    if (!image || !element->showImage() || !image->image())
        return VXStoryElementEditCellController::kEmptyPictureHeight;
    const pf::Size size = image->image()->size();
    const double shown = width - kStoryPictureSideMargins;
    // Guards the division below, and a list of 44 points or narrower, which leaves no width for
    // the picture.
    if (size.width <= 0 || size.height <= 0 || shown <= 0)
        return VXStoryElementEditCellController::kEmptyPictureHeight;
    // At width 300 the picture gets 256 points: one of 400 by 300 is 0.75 * 256 = 192 high, while
    // one of 100 by 1000 is held to 2 * 256 = 512.
    return std::ceil(std::min(size.height / size.width, kStoryPictureMostHeightPerWidth) * shown);
}

} // namespace

// The height with an empty picture well; callers swap kEmptyPictureHeight for the real picture
// height.
double VXStoryElementEditCellController::rowHeight()
{
    return VXNewTableViewCellView::cellHeightForContentHeight(kContentHeight, 1);
}

double VXStoryElementEditCellController::rowHeightForWidth(double width)
{
    // Asking for the height has a side effect: it stores the picture height and lays out the form,
    // so that the form fits the row height returned here.
    setPictureHeight(storyPictureHeight(element_.get(), width));
    return rowHeight() + pictureHeight_ - kEmptyPictureHeight;
}

void VXStoryElementEditCellController::setPictureHeight(double height)
{
    // Stored even when there is no form to resize, because buildForm and takeCellView read it
    // later.
    pictureHeight_ = height;
    auto* form = content_ ? dynamic_cast<VXStoryEditForm*>(content_->contentView()) : nullptr;
    // The picture must be the form's last row, or its height is never updated. An unchanged height
    // skips the layout.
    if (!form || form->rows.empty() || form->rows.back().field != imageView_ || form->rows.back().height == height)
        return;
    form->rows.back().height = height;
    form->frameDidChange();
    form->setNeedsDisplay();
}

VXStoryElementEditCellController::VXStoryElementEditCellController(VXStoryElementEditCellControllerOwner* owner,
                                                                   pf::Ref<VXStoryElement> element, bool character)
    : owner_(owner), element_(std::move(element)), character_(character)
{
    // The form has to exist first: adjustToStoryElement does nothing while nameField_ is null.
    buildForm();
    adjustToStoryElement();
}

VXStoryElementEditCellController::~VXStoryElementEditCellController()
{
    // The caller owns the cell, which may outlive this controller, and the cell's callbacks
    // capture this.
    if (cell_)
        static_cast<VXStoryEditCellView*>(cell_)->forgetController();
    detachFields();
}

// Cuts the callbacks that lead from the fields to this controller, since the fields may live on in
// a cell. The field pointers themselves stay set; cellViewWillClose clears them.
void VXStoryElementEditCellController::detachFields()
{
    if (tagsField_)
        tagsField_->setOwner(nullptr);
    for (pf::ui::TextField* field : {nameField_, commentField_})
        if (field) {
            field->action = nullptr;
            field->didEndEditing = nullptr;
        }
    if (importanceSlider_)
        importanceSlider_->action = nullptr;
    if (markerSelector_)
        markerSelector_->setAction(nullptr);
    if (imageView_) {
        imageView_->setAction(nullptr);
        imageView_->setVisibilityChanged(nullptr);
    }
}

void VXStoryElementEditCellController::buildForm()
{
    using Form = VXStoryEditForm;
    auto content = std::make_unique<VXStoryElementView>();
    content->type = VXStoryElementView::Compact;
    content->iconVerticalOffset = 21;
    content->setFrame(pf::makeRect(0, 0, 260, kContentHeight));
    auto form = std::make_unique<Form>();
    form->setFrame(pf::makeRect(0, 0, 236, kContentHeight));
    Form* f = form.get();

    const auto textField = [f, this](const QString& name) {
        auto field = std::make_unique<pf::ui::TextField>(pf::makeRect(0, 0, 100, Form::kFieldHeight));
        field->setAccessibleName(name);
        auto* shown = static_cast<pf::ui::TextField*>(f->addSubview(std::move(field)));
        // Both the action and the end of editing save, so text is kept however the user leaves the
        // field.
        shown->action = [this] { flushEditing(); };
        shown->didEndEditing = [this] { flushEditing(); };
        return shown;
    };
    nameField_ = textField(character_ ? VXLocalizedString("Character name") : VXLocalizedString("Location name"));

    auto slider = std::make_unique<pf::ui::Slider>(pf::makeRect(0, 0, 100, Form::kFieldHeight));
    slider->setMinValueMaxValue(0, 10);
    slider->setAccessibleName(VXLocalizedString("Importance"));
    importanceSlider_ = static_cast<pf::ui::Slider*>(f->addSubview(std::move(slider)));
    importanceSlider_->action = [this] {
        if (blockAdjusting_ > 0)
            return;
        // The indicator holds the whole number that flushEditing saves, so it is set before the
        // flush: a slider at 6.6 gives 7.
        importanceIndicator_->setImportance(uint64_t(std::clamp(std::round(importanceSlider_->doubleValue()), 0.0, 10.0)));
        flushEditing();
    };
    importanceIndicator_ =
        static_cast<VXImportanceIndicator*>(f->addSubview(std::make_unique<VXImportanceIndicator>(pf::makeRect(0, 0, 28, 22))));
    commentField_ = textField(VXLocalizedString("Comment"));

    auto tags = std::make_unique<VXTagSetEditor>(pf::makeRect(0, 0, 100, Form::kFieldHeight));
    tags->setOwner(this);
    tags->setUsesFixedFrame(true);
    tags->setEnabled(true);
    tags->setAccessibleName(VXLocalizedString("Tags"));
    tagsField_ = static_cast<VXTagSetEditor*>(f->addSubview(std::move(tags)));

    auto marker = std::make_unique<VXMarkerSelectorView>(pf::makeRect(0, 0, 150, 17));
    marker->setAccessibleName(VXLocalizedString("Marker"));
    markerSelector_ = static_cast<VXMarkerSelectorView*>(f->addSubview(std::move(marker)));
    markerSelector_->setAction([this](VXMarkerSelectorView&) { flushEditing(); });

    auto picture = std::make_unique<VXImageView>(pf::makeRect(0, 0, 100, kEmptyPictureHeight));
    picture->setAccessibleName(VXLocalizedString("Picture"));
    imageView_ = static_cast<VXImageView*>(f->addSubview(std::move(picture)));
    imageView_->setAction([this](VXImageView&) { imageViewChangedImage(); });
    // The shown or hidden state goes to the element here alone; flushEditing does not write it.
    imageView_->setVisibilityChanged([this](VXImageView& well) {
        if (element_)
            element_->setShowImage(!well.hideImage());
    });

    // The picture last: the rows above keep their places as it grows.
    f->rows = {{VXLocalizedString("Name"), nameField_, nullptr, Form::kFieldHeight, {}},
               {VXLocalizedString("Importance"), importanceSlider_, importanceIndicator_, Form::kFieldHeight, {}},
               {VXLocalizedString("Comment"), commentField_, nullptr, Form::kFieldHeight, {}},
               {VXLocalizedString("Tags"), tagsField_, nullptr, Form::kFieldHeight, {}},
               {VXLocalizedString("Marker"), markerSelector_, nullptr, 17, {}},
               {VXLocalizedString("Picture"), imageView_, nullptr, pictureHeight_, {}}};
    f->frameDidChange();
    content->setContentView(std::move(form));
    // content_ and the field pointers don't own anything. They stay valid when ownedContent_ moves
    // into a cell, for as long as the form itself lives.
    content_ = content.get();
    ownedContent_ = std::move(content);
}

void VXStoryElementEditCellController::adjustToStoryElement()
{
    if (blockAdjusting_ > 0 || !element_ || !nameField_)
        return;
    ++blockAdjusting_;
    nameField_->setStringValue(element_->name());
    // Kept within the slider's range: a stored 14 shows as 10, and the next flush saves 10.
    const uint64_t importance = std::min<uint64_t>(element_->importance(), 10);
    importanceSlider_->setDoubleValue(double(importance));
    importanceIndicator_->setImportance(importance);
    pf::Ref<VXMetadataComment> comment = element_->comment();
    commentField_->setStringValue(comment ? comment->content() : QString());
    tagsField_->setTagSet(element_->tags().get());
    // An element without a marker shows the type of value 0, the same one flushEditing writes when
    // the selector has none.
    markerSelector_->setMarker(element_->marker() ? element_->marker() : VXMarkerType::markerTypeWithValue(0));
    imageView_->setImageData(element_->image());
    imageView_->setHideImage(!element_->showImage());
    --blockAdjusting_;
    adjustIcon();
}

// Writes every field, whichever one changed, so the form must already show the element's values
// before any callback can get here. Calls made while adjustToStoryElement fills the fields return
// at once.
void VXStoryElementEditCellController::flushEditing()
{
    if (blockAdjusting_ > 0 || !element_ || !nameField_)
        return;
    // The element's notices refresh the list, which must not read the
    // fields back over what is not written yet.
    ++blockAdjusting_;
    element_->setName(nameField_->stringValue());
    element_->setImportance(importanceIndicator_->importance());
    element_->setComment(VXMetadataComment::metadataCommentWithContent(commentField_->stringValue()).get());
    element_->setTags(tagsField_->tagSet().get());
    element_->setMarker(markerSelector_->marker() ? markerSelector_->marker() : VXMarkerType::markerTypeWithValue(0));
    element_->setImage(imageView_->imageData());
    --blockAdjusting_;
}

void VXStoryElementEditCellController::imageViewChangedImage()
{
    if (!imageView_)
        return;
    // Shrinks before the flush, so that the element receives only the limited picture. A removed
    // picture skips this step and is flushed as null.
    if (VXImageData* given = imageView_->imageData(); given && VXStoryPaneViewController::limitStoryElementsImageSizes())
        imageView_->setImageData(given->imageDataByLimitingSizeTo({kStoryPictureLimit, kStoryPictureLimit}));
    flushEditing();
    // Reads back what the element now holds, and renews the icon, which flushEditing leaves alone.
    adjustToStoryElement();
}

void VXStoryElementEditCellController::adjustIcon()
{
    if (!content_ || !element_)
        return;
    content_->tagIcon = character_ ? VXStoryCharacterIcon(element_.get()) : VXStoryLocationIcon(element_.get());
    content_->setNeedsDisplay();
}

// Saves the tags on Return but still answers false, so the command is never reported as handled.
bool VXStoryElementEditCellController::hooterViewDoCommandBySelector(VXHooterView& field, const QString& selector)
{
    if (&field != tagsField_ || VXCommandNamed(selector) != VXCommand::InsertNewline)
        return false;
    flushEditing();
    adjustIcon();
    return false;
}

// Tags are saved as they are typed, not only when editing ends.
void VXStoryElementEditCellController::hooterViewTextDidChange(VXHooterView& field)
{
    if (&field != tagsField_)
        return;
    flushEditing();
    adjustIcon();
}

void VXStoryElementEditCellController::hooterViewDidLoseFocus(VXHooterView& field) { hooterViewTextDidChange(field); }

std::unique_ptr<VXNewTableViewCellView> VXStoryElementEditCellController::takeCellView(bool rtl)
{
    bool focused = false;
    refocus_ = nullptr;
    if (cell_) {
        // Focus has to be noted while the form is still in its old cell; formDidMoveIntoWindow
        // gives it back.
        for (pf::ui::View* field : {static_cast<pf::ui::View*>(nameField_), static_cast<pf::ui::View*>(commentField_),
                                    static_cast<pf::ui::View*>(tagsField_)})
            if (field && field->isFirstResponder()) {
                focused = true;
                refocus_ = field;
            }
        // Takes the form out of the old cell before that cell goes. With cell_ moved on, the old
        // cell's closing is ignored by cellViewWillClose.
        ownedContent_ = VXStoryEditCellView::takeForm(*cell_);
        cell_ = nullptr;
    }
    if (!ownedContent_)
        return nullptr;
    // Same sum as in rowHeightForWidth, from the picture height last stored, so the cell agrees
    // with the row height last returned.
    const double height = rowHeight() + pictureHeight_ - kEmptyPictureHeight;
    auto cell = VXStoryEditCellView::holding(std::move(ownedContent_), height, rtl, focused,
                                             {[this](const VXNewTableViewCellView* closing) { cellViewWillClose(closing); },
                                              [this] { formDidMoveIntoWindow(); }, [this] { triggerCollapse(); }});
    // Only a plain pointer is kept, as the caller owns the cell; cellViewWillClose resets it.
    cell_ = cell.get();
    return cell;
}

void VXStoryElementEditCellController::cellViewWillClose(const VXNewTableViewCellView* cell)
{
    // A cell whose form has already moved to a newer cell closes without touching that form.
    if (cell != cell_)
        return;
    // The form goes away with its cell. Callbacks are cut while the pointers are still valid, so a
    // field that ends editing during the teardown cannot flush through them.
    detachFields();
    cell_ = nullptr;
    content_ = nullptr;
    nameField_ = nullptr;
    importanceSlider_ = nullptr;
    importanceIndicator_ = nullptr;
    commentField_ = nullptr;
    tagsField_ = nullptr;
    markerSelector_ = nullptr;
    imageView_ = nullptr;
    // A fresh form is made ready for the next takeCellView. It is filled from the element and
    // starts at the stored picture height.
    buildForm();
    adjustToStoryElement();
}

// A view can take the focus only once it is in a window, hence the wait. Clearing refocus_ makes
// this happen once per move.
void VXStoryElementEditCellController::formDidMoveIntoWindow()
{
    if (refocus_)
        refocus_->makeFirstResponder();
    refocus_ = nullptr;
}

void VXStoryElementEditCellController::editName()
{
    if (!nameField_)
        return;
    nameField_->makeFirstResponder();
    nameField_->selectText();
}

void VXStoryElementEditCellController::triggerCollapse()
{
    // The owner may drop this controller during the call, so nothing may use its members
    // afterwards.
    if (owner_)
        owner_->storyElementEditControllerCollapse(*this);
}
