#pragma once
// The form that opens in place of a character's or a location's row in its
// list: name, importance, comment, tags, marker and picture. Every committed field
// goes to the element at once (the element keeps only values that differ,
// each change one undo step of the soup); a refresh the element's own
// change notices cause while the fields are written is skipped, so a field
// not yet written keeps what was typed in it.
//
// As with the story point form, the list owns its cells: a cell asked for
// anew takes the form over and the field with the keyboard keeps it.

#include "window/fields/VXHooterViewOwner.h"

#include "controls/tables/VXNewTableViewCellView.h"

#include "pf/Object.h"

#include <memory>
#include <optional>

class VXImageView;
class VXImportanceIndicator;
class VXMarkerSelectorView;
class VXStoryElement;
class VXStoryElementEditCellController;
class VXStoryElementView;
class VXTagSetEditor;
namespace pf::ui {
class Slider;
class TextField;
class View;
}

class VXStoryElementEditCellControllerOwner {
public:
    virtual ~VXStoryElementEditCellControllerOwner() = default;
    virtual void storyElementEditControllerCollapse(VXStoryElementEditCellController&) = 0;
};

class VXStoryElementEditCellController : public VXHooterViewOwner {
public:
    static constexpr double kContentHeight = 286;
    // The picture's well while it holds no picture or hides it.
    static constexpr double kEmptyPictureHeight = 35;
    // The open row without a picture shown.
    static double rowHeight();
    // The open row in a list of that width: a shown picture takes the
    // list's width less its margins, at the picture's proportions.
    double rowHeightForWidth(double width);

    VXStoryElementEditCellController(VXStoryElementEditCellControllerOwner* owner, pf::Ref<VXStoryElement> element,
                                     bool character);
    ~VXStoryElementEditCellController() override;

    VXStoryElement* storyElement() const { return element_.get(); }
    std::unique_ptr<VXNewTableViewCellView> takeCellView(bool rtl);
    // Every field from the element; skipped while the fields are written.
    void adjustToStoryElement();
    // Every field to the element.
    void flushEditing();
    void adjustIcon();
    void editName();
    void triggerCollapse();

    pf::ui::TextField* nameField() const { return nameField_; }
    pf::ui::TextField* commentField() const { return commentField_; }
    VXImageView* imageView() const { return imageView_; }

    // ---- VXHooterViewOwner (the tag field) ----
    bool hooterViewDoCommandBySelector(VXHooterView& field, const QString& selector) override;
    void hooterViewTextDidChange(VXHooterView& field) override;
    void hooterViewDidLoseFocus(VXHooterView& field) override;

    void cellViewWillClose(const VXNewTableViewCellView* cell);
    void formDidMoveIntoWindow();

private:
    void buildForm();
    void detachFields();
    // A picture dropped, chosen or deleted in the well.
    void imageViewChangedImage();
    void setPictureHeight(double height);

    VXStoryElementEditCellControllerOwner* owner_;
    pf::Ref<VXStoryElement> element_;
    bool character_;
    int64_t blockAdjusting_ = 0;

    std::unique_ptr<VXStoryElementView> ownedContent_;
    VXStoryElementView* content_ = nullptr;
    VXNewTableViewCellView* cell_ = nullptr;   // the list's
    pf::ui::View* refocus_ = nullptr;

    pf::ui::TextField* nameField_ = nullptr;
    pf::ui::Slider* importanceSlider_ = nullptr;
    VXImportanceIndicator* importanceIndicator_ = nullptr;
    pf::ui::TextField* commentField_ = nullptr;
    VXTagSetEditor* tagsField_ = nullptr;
    VXMarkerSelectorView* markerSelector_ = nullptr;
    VXImageView* imageView_ = nullptr;
    double pictureHeight_ = kEmptyPictureHeight;
};
