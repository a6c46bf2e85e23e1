#pragma once
// The controls of one kind of page (first, odd or even) in the page
// inspector: whether its pages show a header and a footer, how high each
// is, the colour of the page, and its background image with where it
// stands and how opaque it is. A change goes to the owner under the
// odd-page key of the field; the owner turns it into the key of this
// controller's page type.

#include "pf/NotificationCenter.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace pf::ui {
class TextField;
class View;
class Window;
}
class VXBackgroundImagePositioning;
class VXBackgroundImagePositioningPopup;
class VXBlockBasedButton;
class VXCheckboxButton;
class VXLabelView;
class VXPageBackgroundImage;
class VXFillAttributesPickerButton;
class VXMeasureUnitFormatter;
class VXParagraphStepper;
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
    // The height the view needs inside its tab.
    static constexpr double ViewHeight = 136;
    // A background image file larger than this is refused unread.
    static constexpr qint64 LargestImageFileBytes = 128 * 1024 * 1024;
    // The steppers keep a height within these points.
    static constexpr double StepperMinimum = 2;
    static constexpr double StepperMaximum = 500;
    static constexpr double StepperIncrement = 4;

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
    void headerHeightAction();
    void footerHeightAction();
    void headerHeightStepperAction();
    void footerHeightStepperAction();
    void backgroundColorAction();
    void imageCheckboxAction();
    void imageSelectAction();
    void imagePositioningAction();
    void imageOpacityAction();
    // Asks for an image file; none when the person cancels or the file is
    // not a picture (which is said in an alert).
    pf::Ref<VXPageBackgroundImage> selectBackgroundImage(VXBackgroundImagePositioning* positioning, double alpha);
    // The same, the panel and alert in the window given (the page picture's
    // empty image well asks this way too).
    static pf::Ref<VXPageBackgroundImage> selectBackgroundImageInWindow(pf::ui::Window* window,
                                                                       VXBackgroundImagePositioning* positioning, double alpha);
    // The image read from a local file and judged by its decoded bytes; none
    // with the reason when it cannot serve.
    static pf::Ref<VXPageBackgroundImage> backgroundImageFromFile(const QString& path, VXBackgroundImagePositioning* positioning,
                                                                 double alpha, QString* reason);
    VXCheckboxButton* headerCheckbox() const { return header_; }
    VXCheckboxButton* footerCheckbox() const { return footer_; }
    pf::ui::TextField* headerHeightField() const { return headerHeight_; }
    pf::ui::TextField* footerHeightField() const { return footerHeight_; }
    VXParagraphStepper* headerHeightStepper() const { return headerStepper_; }
    VXParagraphStepper* footerHeightStepper() const { return footerStepper_; }
    VXFillAttributesPickerButton* backgroundColorPicker() const { return background_; }
    VXCheckboxButton* imageCheckbox() const { return imageCheckbox_; }
    VXBlockBasedButton* imageSelectButton() const { return imageSelect_; }
    VXBackgroundImagePositioningPopup* imagePositioningPopup() const { return imagePositioning_; }
    pf::ui::TextField* imageOpacityField() const { return imageOpacity_; }

private:
    void build();
    void reAdjust();
    void measureUnitsChanged();
    void sendVisibility(const QString& key, bool on);
    void sendImage(VXPageBackgroundImage* image);
    // The image shown; none when there is none.
    VXPageBackgroundImage* currentImage() const;
    void adjustImageControls();
    void sendHeight(bool header, double points);
    void sendTypedHeight(bool header);
    void showHeight(pf::ui::TextField* field, VXParagraphStepper* stepper, bool on, double points);

    VXSpreadPartAttributesUIControllerOwner* owner_;
    pf::Ref<VXMeasureUnitFormatter> formatter_;
    // Immutable: the value shown, kept for the fields left unchanged.
    pf::Ref<VXSpreadPartAttributes> attributes_;
    std::unique_ptr<pf::ui::View> keptView_;
    pf::ui::View* view_ = nullptr;
    VXCheckboxButton* header_ = nullptr;
    VXCheckboxButton* footer_ = nullptr;
    pf::ui::TextField* headerHeight_ = nullptr;
    pf::ui::TextField* footerHeight_ = nullptr;
    VXParagraphStepper* headerStepper_ = nullptr;
    VXParagraphStepper* footerStepper_ = nullptr;
    VXFillAttributesPickerButton* background_ = nullptr;
    VXCheckboxButton* imageCheckbox_ = nullptr;
    VXLabelView* imageName_ = nullptr;
    VXBlockBasedButton* imageSelect_ = nullptr;
    VXBackgroundImagePositioningPopup* imagePositioning_ = nullptr;
    pf::ui::TextField* imageOpacity_ = nullptr;
    std::unordered_map<const pf::ui::TextField*, QString> shownText_;
    pf::NotificationCenter::Token unitsObserver_{};
    int32_t pageType_ = 1;
    bool separateOddEven_ = false;
    bool enabled_ = false;
};
