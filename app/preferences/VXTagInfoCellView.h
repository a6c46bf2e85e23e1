#pragma once
// One row of the list of tags in the preferences: a heading, or a tag with
// its icon and value. A custom tag's value is edited in place (stored in
// lower case when the editing ends; an empty entry puts the stored value
// back), a picture dropped on its icon becomes its image, and its delete
// button removes it. Built-in tags are shown only.
//
// Storing an edit tells the tag list changed, and the list then makes its
// rows anew: a row does nothing after handing its record an edit to store.

#include "libraries/tags/VXTagInfo.h"

#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>
#include <variant>

class VXLabelView;
class VXRolloverImageButton;
class VXSimpleImageView;
namespace pf::ui {
class TextField;
}

class VXTagInfoCellView : public pf::ui::View {
public:
    using Object = std::variant<QString, pf::Ref<VXTagInfo>>;
    struct Layout {
        pf::Rect heading;
        pf::Rect image;
        pf::Rect valueField;
        pf::Rect deleteButton;
    };

    explicit VXTagInfoCellView(Object object);
    ~VXTagInfoCellView() override;
    static double cellHeight() { return 26; }

    bool isHeading() const { return std::holds_alternative<QString>(object_); }
    // None for a heading.
    VXTagInfo* tagInfo() const;
    pf::ui::TextField* tagValueField() const { return tagValueField_; }
    VXSimpleImageView* tagImageView() const { return tagImageView_; }
    VXRolloverImageButton* deleteTagButton() const { return deleteTagButton_; }
    VXLabelView* headingLabel() const { return headingLabel_; }

    // The places of the parts in the bounds, mirrored in a right-to-left
    // interface.
    Layout viewLayout() const;
    void adjust();
    // Puts the focus in a custom tag's value with its text selected.
    void startEditing();
    void deleteTagButtonAction();
    void controlTextDidEndEditing();
    // A picture was dropped on the icon.
    void imageViewAction();

    // Whether the value field has the focus.
    bool isEditing() const { return editing_; }
    // Sent when the value's editing ended, after its value was stored.
    std::function<void()> editingDidEnd;
    // Asked before the tag is deleted to store what any row of the list is
    // typing; without it the row stores only its own.
    std::function<void()> endEditingInList;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void frameDidChange() override;

private:
    void setup();
    bool isCustomTag() const;

    Object object_;
    pf::ui::TextField* tagValueField_ = nullptr;
    VXSimpleImageView* tagImageView_ = nullptr;
    VXRolloverImageButton* deleteTagButton_ = nullptr;
    VXLabelView* headingLabel_ = nullptr;
    bool editing_ = false;
};
