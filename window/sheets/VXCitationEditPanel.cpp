#include "window/sheets/VXCitationEditPanel.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"
#include "structures/citations/VXCitationScanning.h"

#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"

namespace {
constexpr double kEditWidth = 480;
constexpr double kEditHeight = 250;
} // namespace

VXCitationEditPanel::VXCitationEditPanel(const VXExternalCitation* citation)
    : citation_(citation ? pf::Ref<VXExternalCitation>(const_cast<VXExternalCitation*>(citation)) : VXExternalCitation::create())
{
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kEditWidth, kEditHeight), pf::ui::Window::Titled);
    window_->setTitle(VXLocalizedString("Edit Citation"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kEditWidth - x - w : x, y, w, h); };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kEditWidth, kEditHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    content->addSubview(std::make_unique<VXLabelView>(place(20, 222, 440, 18), VXLocalizedString("Temporary citation:"), 12, true));
    auto field = std::make_unique<pf::ui::TextField>(place(20, 192, 440, 24), citation_->tempCitation() ? citation_->tempCitation()->string() : QString());
    field->setAccessibleName(VXLocalizedString("Temporary citation"));
    field_ = static_cast<pf::ui::TextField*>(content->addSubview(std::move(field)));
    field_->action = [this] { finish(true); };
    content->addSubview(std::make_unique<VXLabelView>(
        place(20, 172, 440, 16), VXLocalizedString("References apart with \";\"; after \"@\" the pages or words that follow one."), 10, false));
    const auto checkbox = [&](double y, const QString& title, bool on) {
        auto box = std::make_unique<VXCheckboxButton>(place(20, y, 440, 22), title);
        box->setOn(on);
        box->setAction([](VXBlockBasedButton&) {});
        return static_cast<VXCheckboxButton*>(content->addSubview(std::move(box)));
    };
    selfRemove_ = checkbox(140, VXLocalizedString("In the bibliography only"), citation_->selfRemove());
    dontEnclose_ = checkbox(116, VXLocalizedString("Without the style's brackets"), citation_->dontEnclose());
    suppressSuperscript_ = checkbox(92, VXLocalizedString("Not as superscript"), citation_->suppressSuperscript());
    const pf::AttributedString* formatted = citation_->finalCitation();
    const QString shown = formatted && formatted->length() > 0 ? formatted->string() : VXLocalizedString("<not available until scanned>");
    content->addSubview(std::make_unique<VXLabelView>(place(20, 60, 440, 18), shown, 12, false));
    content->addSubview(VXMakePanelButton(place(350, 14, 110, 24), VXLocalizedString("OK"), true, [this] { finish(true); }));
    content->addSubview(VXMakePanelButton(place(230, 14, 110, 24), VXLocalizedString("Cancel"), false, [this] { finish(false); }));
    VXAnswerReturnAndEscape(*window_, [this] { finish(true); }, [this] { finish(false); });
}

VXCitationEditPanel::~VXCitationEditPanel() = default;

pf::Ref<VXExternalCitation> VXCitationEditPanel::editedCitation() const
{
    QString text = field_->stringValue();
    bool selfRemove = false, dontEnclose = false, suppressSuperscript = false;
    filterForTempCitationAndExtractOptionsSelfRemoveDontEncloseSuppressSuperscript(&text, &selfRemove, &dontEnclose,
                                                                                  &suppressSuperscript);
    text = text.trimmed();
    if (text.isEmpty())
        return nullptr;
    const pf::AttributedString* old = citation_->tempCitation();
    const pf::Dictionary* attributes = old && old->length() > 0 ? old->attributesAtIndex(0, nullptr) : nullptr;
    VXExternalCitation::Values values;
    values.tempCitation = pf::AttributedString::create(text, pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)));
    values.finalCitation = citation_->finalCitation() ? pf::Ref<pf::AttributedString>(citation_->finalCitation()) : nullptr;
    // The record describes the old text only.
    values.xmlRecord = old && old->string() == text ? citation_->xmlRecord() : QString();
    values.renderAsFinal = citation_->renderAsFinal() && values.xmlRecord == citation_->xmlRecord();
    values.selfRemove = selfRemove || selfRemove_->isOn();
    values.dontEnclose = dontEnclose || dontEnclose_->isOn();
    values.suppressSuperscript = suppressSuperscript || suppressSuperscript_->isOn();
    values.identification = citation_->identification();
    return VXExternalCitation::initWithValues(std::move(values));
}

pf::Ref<VXExternalCitation> VXCitationEditPanel::runForWindow(pf::ui::Window* parent)
{
    window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    ok_ = false;
    running_ = true;
    field_->selectText();
    pf::ui::Application::shared()->runModalForWindow(*window_);
    running_ = false;
    return ok_ ? editedCitation() : nullptr;
}

void VXCitationEditPanel::finish(bool ok)
{
    if (!running_)
        return;
    if (ok && !editedCitation()) {
        pf::ui::Application::beep();
        return;
    }
    ok_ = ok;
    running_ = false;
    window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); application && application->isRunningModal())
        application->stopModal(ok ? 1 : 0);
}
