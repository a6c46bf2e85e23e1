/*
 * Edits a copy of a citation's values in a modal panel: the constructor fills the controls, and
 * editedCitation builds a new citation from them without changing the one given. The reference
 * record is held as a pair, xmlRecord_ and the text it belongs to, recordText_, and counts only
 * while the field still shows that text. A verification runs from verifyButton, which creates the
 * verifier and locks the panel, to verificationDone, which takes the result and unlocks it.
 * Whatever changes the text, the record or the lock must end in adjustVerifyButton, since the
 * button's title and enabled state are derived from them.
 */
#include "window/sheets/VXCitationEditPanel.h"

#include "window/sheets/VXCitationVerifier.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/drawing/VXUIDrawing.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleBlockBasedView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"
#include "structures/citations/VXCitationScanning.h"

#include "pf/Dispatch.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"

#include <algorithm>

#include "libraries/references/VXReferenceManager.h"

namespace {
constexpr double kEditWidth = 480;
constexpr double kEditHeight = 250;
} // namespace

// A null citation is replaced by a new empty one, so citation_ is never null afterwards. The
// record and its text are read through citation_, which works because the class declares citation_
// before them; members are initialised in the order of declaration.
VXCitationEditPanel::VXCitationEditPanel(const VXExternalCitation* citation, const QString& libraryPath)
    : citation_(citation ? pf::Ref<VXExternalCitation>(const_cast<VXExternalCitation*>(citation)) : VXExternalCitation::create()),
      libraryPath_(libraryPath), xmlRecord_(citation_->xmlRecord()),
      recordText_(citation_->tempCitation() ? citation_->tempCitation()->string() : QString())
{
    QString notReady;
    // Without a path libraryReady_ stays false and notReady empty, so the message line below shows
    // nothing.
    if (!libraryPath_.isEmpty())
        libraryReady_ = VXLocalReferenceLibraryManager(libraryPath_).isReady(&notReady);
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kEditWidth, kEditHeight), pf::ui::Window::Titled);
    window_->setTitle(VXLocalizedString("Edit Citation"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left: the OK button at x 350, 110 wide, goes to 480 - 350 - 110
    // = 20.
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kEditWidth - x - w : x, y, w, h); };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kEditWidth, kEditHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    content->addSubview(std::make_unique<VXLabelView>(place(20, 222, 440, 18), VXLocalizedString("Temporary citation:"), 12, true));
    // Without a library there is nothing to verify against: the field
    // takes the whole row.
    const double fieldWidth = libraryPath_.isEmpty() ? 440 : 296;
    auto field = std::make_unique<pf::ui::TextField>(place(20, 192, fieldWidth, 24), citation_->tempCitation() ? citation_->tempCitation()->string() : QString());
    field->setAccessibleName(VXLocalizedString("Temporary citation"));
    field_ = static_cast<pf::ui::TextField*>(content->addSubview(std::move(field)));
    field_->action = [this] { finish(true); };
    field_->textDidChange = [this] { textDidChange(); };
    // Fits between the shorter field, which ends at 20 + 296 = 316, and the verify button, which
    // starts at 344.
    progress_ = static_cast<VXHiddenableProgressIndicator*>(
        content->addSubview(std::make_unique<VXHiddenableProgressIndicator>(place(320, 194, 20, 20))));
    progress_->setVXIsVisible(false);
    auto verify = std::make_unique<VXBlockBasedButton>(place(344, 192, 116, 24));
    // The title is asked for at each drawing rather than stored in the button, so a change of
    // state shows once the button is redrawn.
    verify->setDrawBlock([this](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        const bool enabled = state != VXBlockButtonDrawStateDisabled;
        VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilightToggleState(&context, rect, 5,
                                                                           state == VXBlockButtonDrawStatePressed, false);
        pf::TextLabel::Run run = VXInterfaceTextAttributes(11);
        const double level = pf::ui::Appearance::isDark() ? (enabled ? 0.9 : 0.55) : (enabled ? 0.0 : 0.45);
        run.rgba[0] = run.rgba[1] = run.rgba[2] = level;
        const QString title = verifyTitle();
        const pf::Size size = VXSizeOfString(title, run);
        // Keeps four points free at each side: in the 116 wide button a title gets at most 108,
        // and a longer one is truncated. A shorter title is centred by its own width.
        const double width = std::min(size.width + 1, rect.size.width - 8);
        VXDrawStringInRectTruncatingIfNeeded(
            context, title, pf::makeRect(pf::midX(rect) - width / 2, rect.origin.y, width, rect.size.height), run);
        return true;
    });
    verify->setAction([this](VXBlockBasedButton&) { verifyButton(); });
    // Tab from the field reaches it, and Space or Return presses it: the
    // keyboard alone verifies a citation typed in.
    verify->setTakesKeyboardFocus(true);
    verifyButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(std::move(verify)));
    content->addSubview(std::make_unique<VXLabelView>(
        place(20, 172, 440, 16), VXLocalizedString("References apart with \";\"; after \"@\" the pages or words that follow one."), 10, false));
    const auto checkbox = [&](double y, const QString& title, bool on) {
        auto box = std::make_unique<VXCheckboxButton>(place(20, y, 440, 22), title);
        box->setOn(on);
        // The boxes do nothing when pressed; editedCitation reads their state when it is needed.
        box->setAction([](VXBlockBasedButton&) {});
        return static_cast<VXCheckboxButton*>(content->addSubview(std::move(box)));
    };
    selfRemove_ = checkbox(140, VXLocalizedString("In the bibliography only"), citation_->selfRemove());
    dontEnclose_ = checkbox(116, VXLocalizedString("Without the style's brackets"), citation_->dontEnclose());
    suppressSuperscript_ = checkbox(92, VXLocalizedString("Not as superscript"), citation_->suppressSuperscript());
    const pf::AttributedString* formatted = citation_->finalCitation();
    const QString shown = formatted && formatted->length() > 0 ? formatted->string() : VXLocalizedString("<not available until scanned>");
    content->addSubview(std::make_unique<VXLabelView>(place(20, 60, 440, 18), shown, 12, false));
    // Why the verify button is off, when the library cannot be read.
    verifyMessage_ = static_cast<VXLabelView*>(content->addSubview(
        std::make_unique<VXLabelView>(place(20, 40, 440, 16), libraryReady_ ? QString() : notReady, 10, false)));
    okButton_ = static_cast<VXBlockBasedButton*>(
        content->addSubview(VXMakePanelButton(place(350, 14, 110, 24), VXLocalizedString("OK"), true, [this] { finish(true); })));
    cancelButton_ = static_cast<VXBlockBasedButton*>(
        content->addSubview(VXMakePanelButton(place(230, 14, 110, 24), VXLocalizedString("Cancel"), false, [this] { finish(false); })));
    VXAnswerReturnAndEscape(*window_, [this] { finish(true); }, [this] { finish(false); });
    // Last, because it reads the field and sets up the button, which both have to exist.
    adjustVerifyButton();
}

VXCitationEditPanel::~VXCitationEditPanel() = default;

// Called by finish to test whether OK is possible and again by runForWindow for the result, so it
// must stay free of side effects.
pf::Ref<VXExternalCitation> VXCitationEditPanel::editedCitation() const
{
    QString text = field_->stringValue();
    bool selfRemove = false, dontEnclose = false, suppressSuperscript = false;
    // Options written in the text itself are taken out of it here and joined below with the
    // checkboxes: either one is enough to turn an option on, and an unticked box does not cancel
    // an option that was typed.
    filterForTempCitationAndExtractOptionsSelfRemoveDontEncloseSuppressSuperscript(&text, &selfRemove, &dontEnclose,
                                                                                  &suppressSuperscript);
    text = text.trimmed();
    if (text.isEmpty())
        return nullptr;
    const pf::AttributedString* old = citation_->tempCitation();
    // The new text takes the attributes of the old text's first character throughout; a citation
    // that had no text gives none.
    const pf::Dictionary* attributes = old && old->length() > 0 ? old->attributesAtIndex(0, nullptr) : nullptr;
    VXExternalCitation::Values values;
    values.tempCitation = pf::AttributedString::create(text, pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)));
    values.finalCitation = citation_->finalCitation() ? pf::Ref<pf::AttributedString>(citation_->finalCitation()) : nullptr;
    // The record describes the text it came with only.
    values.xmlRecord = currentRecord();
    // Kept only while the record is still the citation's own. A record lost to typing or replaced
    // by a different one from a verification turns it off.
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
    // Cleared for each run, so a loop that ends without finish answers as Cancel does.
    ok_ = false;
    running_ = true;
    field_->selectText();
    pf::ui::Application::shared()->runModalForWindow(*window_);
    running_ = false;
    // The field and boxes outlive the modal loop, finish having only ordered the window out, so
    // the result can be built from them here.
    return ok_ ? editedCitation() : nullptr;
}

void VXCitationEditPanel::finish(bool ok)
{
    // A verification running holds the panel open; its button cancels it.
    if (!running_ || verifying_)
        return;
    // Text that is empty once filtered and trimmed gives no citation; OK then beeps and leaves the
    // panel open.
    if (ok && !editedCitation()) {
        pf::ui::Application::beep();
        return;
    }
    ok_ = ok;
    // Cleared before the loop is stopped, so a further call returns at the top and does not stop a
    // second modal loop.
    running_ = false;
    window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); application && application->isRunningModal())
        application->stopModal(ok ? 1 : 0);
}

QString VXCitationEditPanel::field_text() const { return field_->stringValue(); }

// Comparing the text here means a stale record is not handed out even if the field was changed
// without textDidChange being called.
QString VXCitationEditPanel::currentRecord() const { return field_->stringValue() == recordText_ ? xmlRecord_ : QString(); }

// Compares counts only, not which reference each number belongs to. With the filtered text "Smith
// 1999; Jones 2001;" the split gives three parts, the last one empty, so two citations; record
// numbers "12;7" fit it and "12" alone does not.
bool VXCitationEditPanel::recordFitsText(const QString& xmlRecord, const QString& tempCitation)
{
    if (xmlRecord.isEmpty())
        return false;
    const QString ids = VXExternalCitation::extractRecordIDsFromXMLRecord(xmlRecord);
    if (ids.isEmpty())
        return false;
    QString text = tempCitation;
    // Only the cleaned text matters here, so the options are not asked for.
    filterForTempCitationAndExtractOptionsSelfRemoveDontEncloseSuppressSuperscript(&text, nullptr, nullptr, nullptr);
    qsizetype citations = 0;
    for (const QString& member : text.split(QLatin1Char(';')))
        citations += member.trimmed().isEmpty() ? 0 : 1;
    // A text without members never fits, whatever the record holds.
    return citations > 0 && ids.split(QLatin1Char(';')).size() == citations;
}

// The order decides: without a library nothing else counts, and a running verification takes
// precedence over whether the present record fits.
VXCitationEditPanel::VerifyState VXCitationEditPanel::verifyState() const
{
    if (libraryPath_.isEmpty())
        return VerifyState::Hidden;
    if (verifying_)
        return VerifyState::Verifying;
    return isVerified() ? VerifyState::Verified : VerifyState::NotVerified;
}

QString VXCitationEditPanel::verifyTitle() const
{
    switch (verifyState()) {
    case VerifyState::Verifying:
        return VXLocalizedString("Cancel Verification");
    case VerifyState::Verified:
        return VXLocalizedString("Citation Verified");
    // A hidden button still gets a title, the same as one not yet verified.
    case VerifyState::Hidden:
    case VerifyState::NotVerified:
        break;
    }
    return VXLocalizedString("Verify Citation");
}

bool VXCitationEditPanel::verifyEnabled() const
{
    switch (verifyState()) {
    case VerifyState::Hidden:
    case VerifyState::Verified:
        return false;
    // The button must stay pressable during a verification, as it is then the way to cancel.
    case VerifyState::Verifying:
        return true;
    case VerifyState::NotVerified:
        break;
    }
    // Reached for an unverified text only: the library must be readable and the field hold more
    // than white space.
    return libraryReady_ && !field_text().trimmed().isEmpty();
}

void VXCitationEditPanel::adjustVerifyButton()
{
    const QString title = verifyTitle();
    verifyButton_->setHidden(verifyState() == VerifyState::Hidden);
    verifyButton_->setToolTip(title);
    verifyButton_->setAccessibleName(title);
    verifyButton_->setEnabled(verifyEnabled());
    // The title is painted by the draw block, so new text appears only with a redraw.
    verifyButton_->setNeedsDisplay();
}

// Clearing the record for good means that typing the old text back does not restore it; the
// citation has to be verified again.
void VXCitationEditPanel::textDidChange()
{
    // The record described the text before the change.
    xmlRecord_.clear();
    if (verifyMessage_)
        verifyMessage_->setText(QString());
    adjustVerifyButton();
}

void VXCitationEditPanel::setVerificationBlock(bool block)
{
    // Keeps the starts and stops of the indicator's animation in pairs when the state is already
    // the one asked for.
    if (block == verifying_)
        return;
    // Set before adjustVerifyButton below, which derives the button's title and enabled state from
    // it.
    verifying_ = block;
    progress_->setVXIsVisible(block);
    if (block)
        progress_->startAnimation();
    else
        progress_->stopAnimation();
    // The verify button is left out on purpose, since it cancels. The casts give the list a single
    // element type, which the braces need.
    for (VXBlockBasedButton* button : {okButton_, cancelButton_, static_cast<VXBlockBasedButton*>(selfRemove_),
                                       static_cast<VXBlockBasedButton*>(dontEnclose_),
                                       static_cast<VXBlockBasedButton*>(suppressSuperscript_)})
        button->setEnabled(!block);
    field_->setEditable(!block);
    adjustVerifyButton();
}

void VXCitationEditPanel::verifyButton()
{
    // A verifier held means a verification is under way. The press only asks it to abort; the
    // panel is unlocked in verificationDone, once the completion is called.
    if (verifier_) {
        verifier_->abort();
        return;
    }
    // The method is public and can be called while the button is disabled, so the condition is
    // checked again.
    if (!verifyEnabled())
        return;
    verifier_ = std::make_unique<VXCitationVerifier>(libraryPath_);
    verifier_->setCitation(VXExternalCitation::initWithTempCitation(pf::AttributedString::create(field_text()).get()));
    verifier_->setCompletion([this](bool didApply) { verificationDone(didApply); });
    verifyMessage_->setText(QString());
    // The completion is set and the panel locked before verify() starts: if it completed at once,
    // a lock set afterwards would never be released.
    setVerificationBlock(true);
    verifier_->verify();
}

void VXCitationEditPanel::verificationDone(bool didApply)
{
    // Moved out of the member first, so that the next press starts a new verification instead of
    // aborting this one.
    std::unique_ptr<VXCitationVerifier> verifier = std::move(verifier_);
    if (didApply) {
        pf::Ref<VXExternalCitation> verified = verifier->citation();
        const QString text = verified->tempCitation() ? verified->tempCitation()->string() : QString();
        // In place of the whole text, as typing would (one undo in the
        // field); the change clears the record, which comes after.
        const bool editable = field_->isEditable();
        // The lock made the field read-only, so it is opened for the replacement and then put
        // back; setVerificationBlock below does the unlocking.
        field_->setEditable(true);
        field_->selectText();
        field_->replaceSelection(text);
        field_->setEditable(editable);
        xmlRecord_ = verified->xmlRecord();
        // Read back from the field, not copied from the verified text, so the comparison in
        // currentRecord holds even if the field changed something on entry.
        recordText_ = field_->stringValue();
    } else {
        // The library is checked anew, since it may have become unreadable meanwhile; the button
        // then goes off. The reason is not asked for because the verifier's own message is shown.
        libraryReady_ = VXLocalReferenceLibraryManager(libraryPath_).isReady(nullptr);
    }
    // After the replacement, because textDidChange empties this label.
    verifyMessage_->setText(verifier->message());
    setVerificationBlock(false);
    // The verifier's own call is still on the stack: let it go afterwards.
    pf::dispatchAsyncMain([kept = std::shared_ptr<VXCitationVerifier>(std::move(verifier))] {});
}
