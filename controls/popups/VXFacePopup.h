#pragma once
// The font face pop-up: the faces of one family in the font registry's
// order, a stand-in face titled in parentheses; for a mixed family (the null
// object) the four generic faces, which each run resolves in its own family.
// Items stand for the face name; the null object for a mixed selection.

#include "pf/ui/PopUpButton.h"

#include <memory>

class VXFacePopup : public pf::ui::PopUpButton {
public:
    explicit VXFacePopup(const pf::Rect& frame);

    // A string or the null object; none until set.
    pf::Object* family() const { return family_.get(); }
    // Rebuilds only for another family; the face is set after it.
    void setFamily(const pf::Ref<pf::Object>& family);
    bool allowNilValue() const { return allowNilValue_; }
    void setAllowNilValue(bool allow);
    // Rebuilds the items; nothing is selected afterwards but the first.
    void configureMenu();

    // A face the family lacks is entered in the registry as a stand-in
    // first, so that it is shown by name.
    void setSelectedFace(const pf::Object* face);
    pf::Object* selectedFace() const;

    std::unique_ptr<pf::ui::MenuItem> menuItemForFaceIsSubstituted(const pf::Ref<pf::Object>& face,
                                                                  bool substituted) const;

private:
    pf::Ref<pf::Object> family_;
    bool allowNilValue_ = false;
};
