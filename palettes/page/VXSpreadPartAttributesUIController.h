#pragma once
// The controls of one kind of page (first, odd or even) in the page
// inspector: whether its pages show a header and a footer. A change goes to
// the owner under the odd-page key of the field; the owner turns it into the
// key of this controller's page type.

#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace pf::ui {
class View;
}
class VXCheckboxButton;
class VXSpreadPartAttributes;
class VXSpreadPartAttributesUIController;

class VXSpreadPartAttributesUIControllerOwner {
public:
    virtual ~VXSpreadPartAttributesUIControllerOwner() = default;
    virtual void setCurrentPageAttributeValueForSpreadPartAttributesUIController(
        const QString& key, const pf::Ref<pf::Object>& value, VXSpreadPartAttributesUIController& controller) = 0;
};

class VXSpreadPartAttributesUIController {
public:
    explicit VXSpreadPartAttributesUIController(VXSpreadPartAttributesUIControllerOwner* owner);
    ~VXSpreadPartAttributesUIController();
    VXSpreadPartAttributesUIController(const VXSpreadPartAttributesUIController&) = delete;
    VXSpreadPartAttributesUIController& operator=(const VXSpreadPartAttributesUIController&) = delete;

    // Made on the first request; given away to the tab that shows it.
    std::unique_ptr<pf::ui::View> takeView();
    pf::ui::View* view() const { return view_; }
    int32_t pageType() const { return pageType_; }
    void setPageType(int32_t pageType) { pageType_ = pageType; }
    bool separateOddEven() const { return separateOddEven_; }
    void setSpreadPartAttributesSeparateOddEvenEnable(const VXSpreadPartAttributes* attributes, bool separateOddEven,
                                                      bool enable);

    void headerAction();
    void footerAction();
    VXCheckboxButton* headerCheckbox() const { return header_; }
    VXCheckboxButton* footerCheckbox() const { return footer_; }

private:
    void build();
    void send(const QString& key, bool on);

    VXSpreadPartAttributesUIControllerOwner* owner_;
    std::unique_ptr<pf::ui::View> keptView_;
    pf::ui::View* view_ = nullptr;
    VXCheckboxButton* header_ = nullptr;
    VXCheckboxButton* footer_ = nullptr;
    int32_t pageType_ = 1;
    bool separateOddEven_ = false;
};
