/*
 * Edits the page-number texts of a reference format element in a modal window and makes a new
 * element from them. The constructor reads the element's contents dictionary into a default field
 * and seven rows of a checkbox and a field. One index ties together a row's key, title, box and
 * field, and an absent key shows as a box that is off. editedElement() goes the other way, writing
 * the default and the rows that are on into a new dictionary. ok() and cancel() pass through
 * finish(), after which runModalOverWindow() reads the fields or answers none.
 */
#include "window/sheets/VXPageNumberTextsPanel.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/Dictionary.h"
#include "pf/String.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"

#include <optional>

namespace {
constexpr double kPanelWidth = 420;
constexpr double kPanelHeight = 330;
constexpr double kRow = 28;

QString useDefaultText() { return VXLocalizedString("<use default>"); }
} // namespace

// The order must match the titles in the constructor, because both are used with the same row
// index: a key moved here alone would store a text under the wrong place. The array is filled on
// the first call.
const std::array<QString, VXPageNumberTextsPanel::kPlaces>& VXPageNumberTextsPanel::placeKeys()
{
    static const std::array<QString, kPlaces> keys = {VXReferenceContentsAbove,          VXReferenceContentsBelow,
                                                      VXReferenceContentsAboveSamePage,  VXReferenceContentsBelowSamePage,
                                                      VXReferenceContentsNextPage,       VXReferenceContentsPreviousPage,
                                                      VXReferenceContentsOppositePage};
    return keys;
}

// Without an element the panel starts from the standard page-number element, so element_ is set
// either way. The cast drops const only to hold a reference; the panel reads the contents and asks
// for a changed element.
VXPageNumberTextsPanel::VXPageNumberTextsPanel(const VXReferenceFormatElement* element)
    : element_(element ? pf::Ref<VXReferenceFormatElement>(const_cast<VXReferenceFormatElement*>(element))
                       : VXReferenceFormatElement::pageNumberElement())
{
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kPanelWidth, kPanelHeight), pf::ui::Window::Titled);
    window_->setTitle(VXLocalizedString("Page Number Texts"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kPanelWidth - x - w : x, y, w, h); };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kPanelWidth, kPanelHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    const pf::Dictionary* contents = element_->contents();
    // Keeps a missing key (no value) apart from a key with an empty text (an empty string): the
    // first turns the row's box off, the second leaves it on with a blank field.
    const auto text = [contents](const QString& key) -> std::optional<QString> {
        const pf::Object* value = contents ? contents->objectForKey(key) : nullptr;
        return value ? std::optional<QString>(pf::stringValue(value)) : std::nullopt;
    };
    // Rows run downwards from y = 290 in steps of 28, so the seventh place sits at 290 - 7 * 28 =
    // 94, above the buttons, whose top is at 38. Another row or a larger step must still fit in
    // that gap.
    double y = kPanelHeight - 40;
    content->addSubview(std::make_unique<VXLabelView>(place(20, y + 2, 180, 20), VXLocalizedString("Default (# is the page):"), 12, false));
    auto field = std::make_unique<pf::ui::TextField>(place(210, y, 190, 22), text(VXReferenceContentsDefault).value_or(QStringLiteral("#")));
    field->setAccessibleName(VXLocalizedString("Default"));
    field->setRightToLeft(rtl);
    defaultField_ = static_cast<pf::ui::TextField*>(content->addSubview(std::move(field)));
    const char* titles[kPlaces] = {"Target before the reference", "Target after the reference", "Earlier on the same page",
                                   "Later on the same page",      "On the next page",           "On the previous page",
                                   "On the facing page"};
    for (size_t i = 0; i < kPlaces; ++i) {
        y -= kRow;
        auto box = std::make_unique<VXCheckboxButton>(place(20, y, 185, 22), VXLocalizedString(titles[i]));
        // The row index is captured by value, since the action runs long after the loop variable
        // is gone.
        box->setAction([this, i](VXBlockBasedButton& sender) { setPlaceOn(i, static_cast<VXCheckboxButton&>(sender).isOn()); });
        boxes_[i] = static_cast<VXCheckboxButton*>(content->addSubview(std::move(box)));
        auto placeField = std::make_unique<pf::ui::TextField>(place(210, y, 190, 22));
        placeField->setAccessibleName(VXLocalizedString(titles[i]));
        placeField->setRightToLeft(rtl);
        fields_[i] = static_cast<pf::ui::TextField*>(content->addSubview(std::move(placeField)));
        // Sets the same four things as setPlaceOn(), but directly, because setPlaceOn() would
        // blank the stored text and select the field.
        const std::optional<QString> value = text(placeKeys()[i]);
        boxes_[i]->setOn(bool(value));
        fields_[i]->setStringValue(value.value_or(useDefaultText()));
        fields_[i]->setEditable(bool(value));
        fields_[i]->setTextDimmed(!value);
    }
    content->addSubview(VXMakePanelButton(place(kPanelWidth - 130, 14, 110, 24), VXLocalizedString("OK"), true, [this] { ok(); }));
    content->addSubview(VXMakePanelButton(place(kPanelWidth - 250, 14, 110, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    VXAnswerReturnAndEscape(*window_, [this] { ok(); }, [this] { cancel(); });
}

VXPageNumberTextsPanel::~VXPageNumberTextsPanel() = default;

// Each call replaces the field's text: turning a place on empties it, which also removes the "<use
// default>" wording before it could be stored, and turning it off discards what was typed. A place
// of 7 or more is ignored.
void VXPageNumberTextsPanel::setPlaceOn(size_t place, bool on)
{
    if (place >= kPlaces)
        return;
    boxes_[place]->setOn(on);
    fields_[place]->setStringValue(on ? QString() : useDefaultText());
    fields_[place]->setEditable(on);
    fields_[place]->setTextDimmed(!on);
    if (on)
        fields_[place]->selectText();
}

pf::Ref<VXReferenceFormatElement> VXPageNumberTextsPanel::editedElement() const
{
    auto contents = pf::MutableDictionary::create();
    contents->setObjectForKey(pf::str(defaultField_->stringValue()), VXReferenceContentsDefault);
    // The state of the box decides, not the text, so "<use default>" in a row that is off is not
    // written. A row that is on with a blank field stores an empty text, which differs from
    // leaving the key out.
    for (size_t i = 0; i < kPlaces; ++i)
        if (boxes_[i]->isOn())
            contents->setObjectForKey(pf::str(fields_[i]->stringValue()), placeKeys()[i]);
    return element_->referenceFormatElementByChangingContents(contents.get());
}

pf::Ref<VXReferenceFormatElement> VXPageNumberTextsPanel::runModalOverWindow(pf::ui::Window* parent)
{
    window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    running_ = true;
    pf::ui::Application::shared()->runModalForWindow(*window_);
    running_ = false;
    // The fields outlive the hidden window's run, so the element is made only now, from their
    // final texts.
    return ok_ ? editedElement() : nullptr;
}

void VXPageNumberTextsPanel::ok() { finish(true); }
void VXPageNumberTextsPanel::cancel() { finish(false); }

// When ok() or cancel() is called outside runModalOverWindow(), running_ is false: the outcome is
// kept and the window hidden, but no modal loop, perhaps another window's, is stopped.
void VXPageNumberTextsPanel::finish(bool ok)
{
    ok_ = ok;
    window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); running_ && application && application->isRunningModal())
        application->stopModal(ok ? 1 : 0);
}
