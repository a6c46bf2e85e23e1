/*
 * Shows the header, footer, colour and background image of one page type in a fixed grid of
 * controls, and reports edits to an owner. The constructor builds the controls once; each new set
 * of attributes is stored and then written into them by reAdjust. The actions never alter the
 * stored attributes: they send a key and a value to the owner, and the display follows when
 * attributes are set again. Because a text field reports the end of editing even when nothing was
 * typed, shownText_ keeps the text last written into each field, and an equal text sends nothing.
 */
#include "palettes/page/VXSpreadPartAttributesUIController.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/styles/page/VXSpreadPartAttributes.h"
#include "attributes/values/VXFillAttributes.h"
#include "attributes/values/VXFloat.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/formatters/VXMeasureRefusal.h"
#include "controls/buttons/VXFillAttributesPickerButton.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXParagraphStepper.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popups/VXBackgroundImagePositioningPopup.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "attributes/values/VXImageData.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Alert.h"
#include "pf/ui/FilePanel.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QFileInfo>

#include <cmath>
#include "pf/ui/View.h"

namespace {

constexpr double sppWidth = 217;
constexpr double sppRowHeight = 22;
// A step of 27 leaves 5 points between rows 22 high. Five rows end at 4 + 4 * 27 + 22 = 134, just
// inside the ViewHeight of 136, so a sixth row needs a larger ViewHeight.
constexpr double sppRowStep = 27;
constexpr double sppInset = 8;
// The header and footer checkboxes end 4 points before this column: 8 + (96 - 8 - 4) = 92.
constexpr double sppFieldX = 96;
constexpr double sppFieldWidth = 64;

// Rows counted from the top of the view, whose coordinates grow upwards.
pf::Rect sppRowRect(int row, double x, double width)
{
    const double top = 4 + row * sppRowStep;
    // The origin is the lower edge of the row: row 0 gets y = 136 - 4 - 22 = 110, and row 4 gets
    // 136 - 112 - 22 = 2.
    return pf::makeRect(x, VXSpreadPartAttributesUIController::ViewHeight - top - sppRowHeight, width, sppRowHeight);
}

// A flag that is absent counts as off.
bool sppIsOn(const VXBool* flag) { return flag && flag->value() != 0; }

// An absent height and a negative one both come out as 0.
double sppPoints(const VXFloat* height) { return height ? std::max(0.0, height->floatValue()) : 0.0; }

} // namespace

VXSpreadPartAttributesUIController::VXSpreadPartAttributesUIController(VXSpreadPartAttributesUIControllerOwner* owner)
    : owner_(owner), formatter_(VXMeasureUnitFormatter::create())
{
    // The controls must exist before the last call below, which writes through their pointers.
    build();
    unitsObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXMeasureUnitsChangedNotification, nullptr, [this](const pf::Notification&) { measureUnitsChanged(); });
    // Null attributes and no enabling give a blank, disabled display until the owner supplies a
    // page.
    setSpreadPartAttributesSeparateOddEvenEnable(nullptr, false, false);
}

VXSpreadPartAttributesUIController::~VXSpreadPartAttributesUIController()
{
    // The observer's block holds the raw address of this object, so it has to be gone before the
    // object is.
    pf::NotificationCenter::defaultCenter().removeObserver(unitsObserver_);
}

void VXSpreadPartAttributesUIController::build()
{
    // keptView_ owns the view only until takeView; view_ is the plain pointer that stays for later
    // use. The control pointers set below are likewise borrowed, since the view owns its subviews.
    keptView_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, sppWidth, ViewHeight));
    view_ = keptView_.get();
    auto checkbox = [this](int row, const char* title, void (VXSpreadPartAttributesUIController::*action)()) {
        auto* made = static_cast<VXCheckboxButton*>(view_->addSubview(
            std::make_unique<VXCheckboxButton>(sppRowRect(row, sppInset, sppFieldX - sppInset - 4), VXLocalizedString(title))));
        // The member pointer is copied into the block, because the helper's parameter no longer
        // exists when the control fires.
        made->setAction([this, action](VXBlockBasedButton&) { (this->*action)(); });
        made->setAccessibleName(VXLocalizedString(title));
        return made;
    };
    auto field = [this](int row, const char* name, void (VXSpreadPartAttributesUIController::*action)()) {
        auto* made = static_cast<pf::ui::TextField*>(
            view_->addSubview(std::make_unique<pf::ui::TextField>(sppRowRect(row, sppFieldX, sppFieldWidth))));
        // Return ends the editing too: one signal, so one change per entry.
        made->didEndEditing = [this, action] { (this->*action)(); };
        made->setAccessibleName(VXLocalizedString(name));
        return made;
    };
    auto stepper = [this](int row, void (VXSpreadPartAttributesUIController::*action)()) {
        auto* made = static_cast<VXParagraphStepper*>(view_->addSubview(std::make_unique<VXParagraphStepper>(
            sppRowRect(row, sppFieldX + sppFieldWidth + 1, VXParagraphStepper::Width))));
        // The stepper goes no lower than 2, while sendTypedHeight passes 0 as its lower bound;
        // both share the upper bound of 500.
        made->setMinimumMaximumIncrement(StepperMinimum, StepperMaximum, StepperIncrement);
        made->action = [this, action] { (this->*action)(); };
        return made;
    };
    header_ = checkbox(0, "Header", &VXSpreadPartAttributesUIController::headerAction);
    headerHeight_ = field(0, "Header height", &VXSpreadPartAttributesUIController::headerHeightAction);
    headerStepper_ = stepper(0, &VXSpreadPartAttributesUIController::headerHeightStepperAction);
    footer_ = checkbox(1, "Footer", &VXSpreadPartAttributesUIController::footerAction);
    footerHeight_ = field(1, "Footer height", &VXSpreadPartAttributesUIController::footerHeightAction);
    footerStepper_ = stepper(1, &VXSpreadPartAttributesUIController::footerHeightStepperAction);

    background_ = static_cast<VXFillAttributesPickerButton*>(
        view_->addSubview(std::make_unique<VXFillAttributesPickerButton>(sppRowRect(2, sppInset, sppWidth - 2 * sppInset))));
    background_->setMainTitle(VXLocalizedString("Page Background"));
    background_->setNoneTitle(VXLocalizedString("No background"));
    background_->setAccessibleName(VXLocalizedString("Page Background"));
    background_->setAction([this](VXBlockBasedButton&) { backgroundColorAction(); });

    // Three controls share row 3: the checkbox spans 8 to 72, the name 74 to 146 and the button
    // 148 to 209, so widening one means moving its neighbours.
    imageCheckbox_ = static_cast<VXCheckboxButton*>(view_->addSubview(
        std::make_unique<VXCheckboxButton>(sppRowRect(3, sppInset, 64), VXLocalizedString("Image"))));
    imageCheckbox_->setAccessibleName(VXLocalizedString("Background image"));
    imageCheckbox_->setAction([this](VXBlockBasedButton&) { imageCheckboxAction(); });
    imageName_ = static_cast<VXLabelView*>(
        view_->addSubview(std::make_unique<VXLabelView>(sppRowRect(3, 74, 72), QString(), 10, false)));
    imageSelect_ = static_cast<VXBlockBasedButton*>(view_->addSubview(VXMakePanelButton(
        sppRowRect(3, 148, sppWidth - 148 - sppInset), VXLocalizedString("Choose..."), false, [this] { imageSelectAction(); })));
    imageSelect_->setAccessibleName(VXLocalizedString("Choose background image..."));

    // Row 4 is as tight: the pop-up spans 8 to 136, the opacity field 142 to 186 and the percent
    // sign 189 to 209.
    imagePositioning_ = static_cast<VXBackgroundImagePositioningPopup*>(
        view_->addSubview(std::make_unique<VXBackgroundImagePositioningPopup>(sppRowRect(4, sppInset, 128))));
    imagePositioning_->setAccessibleName(VXLocalizedString("Image position"));
    imagePositioning_->action = [this](pf::ui::PopUpButton&) { imagePositioningAction(); };
    imageOpacity_ = static_cast<pf::ui::TextField*>(
        view_->addSubview(std::make_unique<pf::ui::TextField>(sppRowRect(4, 142, 44))));
    imageOpacity_->setAccessibleName(VXLocalizedString("Image opacity"));
    imageOpacity_->didEndEditing = [this] { imageOpacityAction(); };
    view_->addSubview(std::make_unique<VXLabelView>(sppRowRect(4, 189, 20), QStringLiteral("%"), 11, false));
}

// The constructor has already built the view, so this only hands over ownership, and a second call
// returns null. The controller goes on using view_ and the controls, so the new owner must keep
// the view alive as long as the controller is in use.
std::unique_ptr<pf::ui::View> VXSpreadPartAttributesUIController::takeView() { return std::move(keptView_); }

// ---- showing ----

void VXSpreadPartAttributesUIController::setSpreadPartAttributesSeparateOddEvenEnable(
    const VXSpreadPartAttributes* attributes, bool separateOddEven, bool enable)
{
    // The const is cast away only because the Ref holds a non-const pointer; edits are made as new
    // values and sent to the owner.
    attributes_ = pf::Ref<VXSpreadPartAttributes>(const_cast<VXSpreadPartAttributes*>(attributes));
    separateOddEven_ = separateOddEven;
    enabled_ = enable;
    // Comes last, since it reads the three members set above.
    reAdjust();
}

// Rewrites every control from the stored attributes, so text typed but not yet sent is lost. That
// makes it serve also to undo a refused entry.
void VXSpreadPartAttributesUIController::reAdjust()
{
    const VXSpreadPartAttributes* a = attributes_.get();
    const bool header = a && sppIsOn(a->hasHeader()), footer = a && sppIsOn(a->hasFooter());
    header_->setEnabled(enabled_);
    header_->setOn(header);
    footer_->setEnabled(enabled_);
    footer_->setOn(footer);
    showHeight(headerHeight_, headerStepper_, header, a ? sppPoints(a->headerHeight()) : 0);
    showHeight(footerHeight_, footerStepper_, footer, a ? sppPoints(a->footerHeight()) : 0);

    // White is no background: the page takes the paper's colour.
    VXColor* color = a ? a->backgroundColor() : nullptr;
    // Fill type 0 stands for none and 1 for a colour, so a page stored as white shows as having no
    // background. backgroundColorAction makes the reverse turn.
    const bool none = !color || color->isWhite();
    background_->setEnabled(enabled_);
    background_->setFillAttributes(VXFillAttributes::fillAttributesWithTypeColor(
                                       VXFillType::fillTypeWithValue(none ? 0 : 1), color ? color : VXColor::whiteColor())
                                       .get());
    adjustImageControls();
}

// An image object without data counts as no image, so callers have one pointer to test. The
// pointer is borrowed from the stored attributes.
VXPageBackgroundImage* VXSpreadPartAttributesUIController::currentImage() const
{
    VXPageBackgroundImage* image = attributes_ ? attributes_->backgroundImage() : nullptr;
    return image && image->imageData() ? image : nullptr;
}

// Kept apart from reAdjust so that a cancelled or refused image edit can be undone without
// touching the height fields.
void VXSpreadPartAttributesUIController::adjustImageControls()
{
    VXPageBackgroundImage* image = currentImage();
    // Without an image only the checkbox stays usable, as it is the way to choose the first one.
    const bool on = enabled_ && image;
    imageCheckbox_->setEnabled(enabled_);
    imageCheckbox_->setOn(image);
    imageName_->setText(image ? image->imageName() : VXLocalizedString("<no image selected>"));
    imageSelect_->setEnabled(on);
    imagePositioning_->setEnabled(on);
    // The fallback is the same value that imageCheckboxAction gives a new picture, so the pop-up
    // already shows what the first one will get.
    imagePositioning_->setBackgroundImagePositioning(
        image && image->positioning() ? image->positioning() : VXBackgroundImagePositioning::backgroundImagePositioningWithValue(4));
    imageOpacity_->setEditable(on);
    // Shown as a whole percentage: an alpha of 0.256 becomes 26, and no image shows 100.
    const QString opacity = QString::number(std::round((image ? image->alpha() : 1.0) * 100));
    imageOpacity_->setStringValue(opacity);
    // Keeping the rounded text protects the finer value: leaving the field at 26 sends nothing,
    // where parsing it would turn 0.256 into 0.26.
    shownText_[imageOpacity_] = opacity;
}

void VXSpreadPartAttributesUIController::showHeight(pf::ui::TextField* field, VXParagraphStepper* stepper, bool on,
                                                    double points)
{
    // A header or footer that is off has no height to set.
    const double shown = on ? points : 0;
    field->setEditable(enabled_ && on);
    const QString text = formatter_->stringForObjectValue(VXFloat::floatWithNumber(shown).get());
    field->setStringValue(text);
    // Recorded as formatted, for sendTypedHeight to compare with when the editing ends.
    shownText_[field] = text;
    stepper->setEnabled(enabled_ && on);
    stepper->setDoubleValue(shown);
}

void VXSpreadPartAttributesUIController::measureUnitsChanged()
{
    // A value the new unit writes the same would not redraw; this one never is.
    for (pf::ui::TextField* field : {headerHeight_, footerHeight_})
        field->setStringValue(QStringLiteral("55555"));
    // Must follow the loop, since it puts the stored heights back over the placeholder.
    reAdjust();
}

// ---- the actions ----

void VXSpreadPartAttributesUIController::sendVisibility(const QString& key, bool on)
{
    // With no owner, or while disabled, the change is dropped without a word.
    if (owner_ && enabled_)
        owner_->setCurrentPageAttributeValueForSpreadPartAttributesUIController(
            key, pf::Ref<pf::Object>(VXBool::boolWithValue(on ? 1 : 0)), *this);
}

void VXSpreadPartAttributesUIController::headerAction()
{
    // The key is built with the fixed page type 1, not with pageType_; the owner receives this
    // controller along with the key and can ask it for the real type.
    sendVisibility(hooterVisibilityOverrideKeyForPageTypeHeader(1, true), header_->isOn());
}

void VXSpreadPartAttributesUIController::footerAction()
{
    sendVisibility(hooterVisibilityOverrideKeyForPageTypeHeader(1, false), footer_->isOn());
}

// Takes points whatever unit the field displays. Typed and stepped heights both end here.
void VXSpreadPartAttributesUIController::sendHeight(bool header, double points)
{
    if (owner_ && enabled_)
        owner_->setCurrentPageAttributeValueForSpreadPartAttributesUIController(
            hooterHeightOverrideKeyForPageTypeHeader(1, header), VXFloat::floatWithNumber(points), *this);
}

void VXSpreadPartAttributesUIController::sendTypedHeight(bool header)
{
    pf::ui::TextField* field = header ? headerHeight_ : footerHeight_;
    // Text is compared rather than numbers, because the formatted text may hold fewer digits than
    // the stored height, and parsing it again could change a height nobody edited.
    const auto shown = shownText_.find(field);
    // Leaving a field without typing in it changes nothing.
    if (!enabled_ || (shown != shownText_.end() && shown->second == field->stringValue()))
        return;
    // A refused height comes back as it was, the reason under the field.
    const std::optional<double> points = VXTakeTypedMeasure(*field, *formatter_, 0, StepperMaximum);
    if (!points) {
        // The reason is copied first, because reAdjust rewrites the field and the refusal may not
        // survive that; it is then shown again beside the restored height.
        const QString reason = field->refusal();
        reAdjust();
        field->showRefusal(reason);
        return;
    }
    sendHeight(header, *points);
}

void VXSpreadPartAttributesUIController::headerHeightAction() { sendTypedHeight(true); }
void VXSpreadPartAttributesUIController::footerHeightAction() { sendTypedHeight(false); }
// A step has no text to parse or compare, so the value goes out directly, in the points showHeight
// gave the stepper: one step up from 36 sends 40.
void VXSpreadPartAttributesUIController::headerHeightStepperAction() { sendHeight(true, headerStepper_->doubleValue()); }
void VXSpreadPartAttributesUIController::footerHeightStepperAction() { sendHeight(false, footerStepper_->doubleValue()); }

// ---- the background image ----

pf::Ref<VXPageBackgroundImage> VXSpreadPartAttributesUIController::backgroundImageFromFile(
    const QString& path, VXBackgroundImagePositioning* positioning, double alpha, QString* reason)
{
    // Only a plain file of this machine, and not one too large to hold.
    const QFileInfo info(path);
    // A missing path and a folder both fail isFile. The limit itself still passes: 128 * 1024 *
    // 1024 = 134217728 bytes. The caller must supply a reason string, which is written on failure
    // only.
    if (!info.isFile() || info.size() > LargestImageFileBytes) {
        *reason = VXLocalizedString("The file is not a picture of a size Tarsin can use.");
        return nullptr;
    }
    // Judged by what its bytes decode to, whatever its name says.
    pf::Ref<VXImageData> data = VXImageData::initWithFilePath(path);
    pf::Ref<VXImage> decoded = data ? data->image() : nullptr;
    // The order counts: null data leaves decoded null, so the first test ends the condition before
    // data is dereferenced.
    if (!decoded || decoded->isMissingImage() || !data->imageDecodingError().isEmpty()) {
        *reason = data && !data->imageDecodingError().isEmpty() ? data->imageDecodingError()
                                                                : VXLocalizedString("The file cannot be read as a picture.");
        return nullptr;
    }
    // The name drops only the last suffix, so "beach.summer.png" is called "beach.summer".
    return VXPageBackgroundImage::initWithImageNameImageDataPositioningAlpha(info.completeBaseName(), data, positioning,
                                                                             alpha);
}

pf::Ref<VXPageBackgroundImage> VXSpreadPartAttributesUIController::selectBackgroundImage(
    VXBackgroundImagePositioning* positioning, double alpha)
{
    // The window is asked for at each call, so the panel belongs to whichever window shows the
    // view at that moment.
    return selectBackgroundImageInWindow(view_ ? view_->window() : nullptr, positioning, alpha);
}

pf::Ref<VXPageBackgroundImage> VXSpreadPartAttributesUIController::selectBackgroundImageInWindow(
    pf::ui::Window* window, VXBackgroundImagePositioning* positioning, double alpha)
{
    pf::ui::OpenPanelOptions options;
    options.title = VXLocalizedString("Background Image");
    options.types.push_back({VXLocalizedString("Image"), VXImageData::tarsinSupportedImageExtensions()});
    const QString path = pf::ui::runOpenPanel(window, options);
    if (path.isEmpty())
        return nullptr;
    QString reason;
    pf::Ref<VXPageBackgroundImage> image = backgroundImageFromFile(path, positioning, alpha, &reason);
    if (!image) {
        pf::ui::Alert alert;
        alert.messageText = VXLocalizedString("“%1” cannot be the background image.").arg(QFileInfo(path).fileName());
        alert.informativeText = reason;
        alert.runModal(window);
    }
    // Null after a cancel and after the alert alike, so callers need not tell the two apart.
    return image;
}

void VXSpreadPartAttributesUIController::sendImage(VXPageBackgroundImage* image)
{
    // A null pointer sends nothing, so taking a picture away requires the explicit nullImage
    // object.
    if (owner_ && enabled_ && image)
        owner_->setCurrentPageAttributeValueForSpreadPartAttributesUIController(
            spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::BackgroundImage), pf::Ref<pf::Object>(image), *this);
}

void VXSpreadPartAttributesUIController::imageCheckboxAction()
{
    if (!enabled_)
        return;
    if (!imageCheckbox_->isOn()) {
        sendImage(VXPageBackgroundImage::nullImage());
        return;
    }
    pf::Ref<VXPageBackgroundImage> image =
        selectBackgroundImage(VXBackgroundImagePositioning::backgroundImagePositioningWithValue(4), 1.0);
    // The click has already ticked the checkbox; when no picture comes back, adjustImageControls
    // returns it to the stored state.
    if (image)
        sendImage(image.get());
    else
        adjustImageControls();
}

void VXSpreadPartAttributesUIController::imageSelectAction()
{
    VXPageBackgroundImage* current = currentImage();
    if (!enabled_ || !current)
        return;
    // The new picture inherits the position and opacity of the one it replaces. A cancel needs no
    // reset here, since the button holds no state.
    if (pf::Ref<VXPageBackgroundImage> image = selectBackgroundImage(current->positioning(), current->alpha()))
        sendImage(image.get());
}

void VXSpreadPartAttributesUIController::imagePositioningAction()
{
    VXPageBackgroundImage* current = currentImage();
    VXBackgroundImagePositioning* positioning = imagePositioning_->backgroundImagePositioning();
    // Changes are made on a new image object, and sendImage does the check of enabled_.
    if (current && positioning)
        sendImage(current->imageBySettingPositioning(positioning).get());
}

void VXSpreadPartAttributesUIController::imageOpacityAction()
{
    VXPageBackgroundImage* current = currentImage();
    const auto shown = shownText_.find(imageOpacity_);
    if (!enabled_ || !current || (shown != shownText_.end() && shown->second == imageOpacity_->stringValue()))
        return;
    bool ok = false;
    const QString text = imageOpacity_->stringValue().trimmed();
    const double percent = QString(text).remove(QLatin1Char('%')).trimmed().toDouble(&ok);
    if (!ok || !(percent >= 0) || percent > 100) {
        VXInterfaceServices::shared().beep();
        // Restores the field before the refusal is shown, so that the rewriting cannot disturb it.
        // The message still quotes the entry, which text holds as a copy.
        adjustImageControls();
        imageOpacity_->showRefusal(ok ? VXLocalizedString("The opacity lies between 0% and 100%.")
                                      : pf::stringWithFormat(VXLocalizedString("\u201c%@\u201d is not a number."), text));
        return;
    }
    // The field counts in percent and the image in fractions: 45 is sent as 0.45.
    sendImage(current->imageBySettingAlpha(percent / 100).get());
}

void VXSpreadPartAttributesUIController::backgroundColorAction()
{
    VXFillAttributes* fill = background_->fillAttributes();
    if (!fill)
        return;
    // Type and colour may each be null; either case is sent as white, like fill type 0, so the
    // owner always receives a colour.
    VXFillType* type = fill->fillType();
    VXColor* color = fill->fillColor();
    // No fill and white are one setting: the paper's colour.
    pf::Ref<pf::Object> value(!type || type->value() == 0 || !color ? VXColor::whiteColor() : color);
    if (owner_ && enabled_)
        owner_->setCurrentPageAttributeValueForSpreadPartAttributesUIController(
            spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::BackgroundColor), value, *this);
}
