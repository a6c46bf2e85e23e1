/*
 * Keeps at most one current support dialog in a process-wide slot and hands what is typed in it to
 * VXSupportForm, which composes the message. loadPanel builds the window at the first showing, and
 * every edit runs adjust, which enables the two sending buttons by the result of validate. Sending
 * and saving validate again, store the name and address, and on success end in terminateDialog, as
 * do Cancel and closing the window. The field and button pointers do not own their views: the
 * window does, so they can be used only after loadPanel.
 */
#include "app/network/VXSupportDialog.h"

#include "attributes/interface/VXLocalization.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "pf/UserDefaults.h"
#include "pf/WholeFileWriter.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/FilePanel.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QDir>

#ifndef TARSIN_SUPPORT_MAIL_ADDRESS
#define TARSIN_SUPPORT_MAIL_ADDRESS ""
#endif

namespace {

constexpr double kDialogWidth = 480;
constexpr double kDialogHeight = 250;
constexpr double kLabelWidth = 110;

std::unique_ptr<VXSupportDialog>& shared()
{
    // The slot is allocated once and never freed, so no dialog is destroyed during the program's
    // static teardown.
    static auto* dialog = new std::unique_ptr<VXSupportDialog>();
    return *dialog;
}

} // namespace

void VXSupportDialog::runSupportDialog()
{
    // A dialog that is still open is shown again with its text kept.
    if (!shared())
        shared().reset(new VXSupportDialog());
    shared()->showWindow();
}

VXSupportDialog* VXSupportDialog::sharedDialog()
{
    // Null while no dialog is open.
    return shared().get();
}

void VXSupportDialog::terminateDialog()
{
    // Several paths lead here, the window's didClose among them, so an empty slot is a normal
    // case. release below empties the slot at once while the deletion waits: a second call finds
    // nothing to delete twice, and runSupportDialog can already make a new dialog.
    if (!shared())
        return;
    if (shared()->window_)
        shared()->window_->orderOut();
    // Not from inside one of its own buttons' actions.
    pf::ui::Application::shared()->performLater([dialog = shared().release()] { delete dialog; });
}

QString VXSupportDialog::recipient()
{
    const QString set = pf::UserDefaults::standard()->stringForKey(VXSupportMailAddressKey).trimmed();
    return set.isEmpty() ? QStringLiteral(TARSIN_SUPPORT_MAIL_ADDRESS) : set;
}

VXHyperlinkOpener& VXSupportDialog::mailOpener()
{
    static auto* opener = new VXHyperlinkOpener();
    return *opener;
}

std::function<QString()>& VXSupportDialog::chooseFilePath()
{
    // Starts as an empty function, which saveAsFile takes as the sign to show the save panel.
    static auto* choose = new std::function<QString()>();
    return *choose;
}

VXSupportDialog::~VXSupportDialog() = default;

void VXSupportDialog::loadPanel()
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Takes a frame laid out for left to right and mirrors it when needed: x 20 with width 110
    // lands at 480 - 20 - 110 = 350 in a right-to-left interface.
    auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kDialogWidth - x - w : x, y, w, h);
    };
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kDialogWidth, kDialogHeight),
                                               pf::ui::Window::Titled | pf::ui::Window::Closable,
                                               VXLocalizedString("Feedback and Support"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kDialogWidth, kDialogHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    auto row = [&](double y, const char* label) {
        content->addSubview(
            std::make_unique<VXLabelView>(place(20, y + 3, kLabelWidth, 18), VXLocalizedString(label), 12, false));
        auto* field = static_cast<pf::ui::TextField*>(content->addSubview(
            std::make_unique<pf::ui::TextField>(place(20 + kLabelWidth, y, kDialogWidth - 40 - kLabelWidth, 24))));
        field->setRightToLeft(rtl);
        // Capturing this is sound because the dialog owns the window and the window owns the
        // field, so the callback does not outlive the dialog.
        field->textDidChange = [this] { adjust(); };
        return field;
    };
    nameField_ = row(200, "Name:");
    emailField_ = row(166, "E-mail:");
    subjectField_ = row(132, "Subject:");
    descriptionField_ = row(98, "Description:");
    content->addSubview(std::make_unique<VXLabelView>(
        place(20, 58, kDialogWidth - 40, 30),
        VXLocalizedString("The message opens in your mail program, where you can read it before you send it."), 11,
        false));
    content->addSubview(VXMakePanelButton(place(20, 14, 90, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    saveButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(
        VXMakePanelButton(place(170, 14, 120, 24), VXLocalizedString("Save as File…"), false, [this] { saveAsFile(); })));
    sendButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(VXMakePanelButton(
        place(300, 14, 160, 24), VXLocalizedString("Open in Mail Program"), true, [this] { sendWithMailProgram(); })));
    // Return is given the method rather than the button, so it is the validate at the method's
    // start that holds back an incomplete message.
    VXAnswerReturnAndEscape(
        *window_, [this] { sendWithMailProgram(); }, [this] { cancel(); });
    // Closing goes through the shared slot, and the deletion put off there keeps this window alive
    // until its own callback has returned.
    window_->didClose = [] { terminateDialog(); };
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    // The remembered values go in after the buttons are made, because adjust, which text changes
    // call, uses both buttons without a null test.
    nameField_->setStringValue(defaults->stringForKey(VXSupportFormNameKey));
    emailField_->setStringValue(defaults->stringForKey(VXSupportFormEmailKey));
    // Sets the buttons' first state. While the subject is empty both stay disabled, even with a
    // remembered name and address.
    adjust();
}

void VXSupportDialog::showWindow()
{
    // Built once for each dialog; later calls only centre and show the same window.
    if (!window_)
        loadPanel();
    VXCentreWindowOnMainScreen(*window_);
    window_->makeKeyAndShow();
}

VXSupportForm VXSupportDialog::makeSupportForm() const
{
    VXSupportForm form;
    // Name and address lose their outer blanks here, while subject and description are passed on
    // as typed.
    form.name = nameField_->stringValue().trimmed();
    form.email = emailField_->stringValue().trimmed();
    form.subject = subjectField_->stringValue();
    form.description = descriptionField_->stringValue();
    return form;
}

bool VXSupportDialog::validate() const
{
    const VXSupportForm form = makeSupportForm();
    // The subject is trimmed for this test only, so one made of blanks is refused. The description
    // may be empty.
    return !form.subject.trimmed().isEmpty() && !form.name.isEmpty() && VXSupportFormAddressIsValid(form.email);
}

void VXSupportDialog::adjust()
{
    const bool valid = validate();
    sendButton_->setEnabled(valid);
    saveButton_->setEnabled(valid);
}

void VXSupportDialog::storeNameAndEmail()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    defaults->setStringForKey(nameField_->stringValue().trimmed(), VXSupportFormNameKey);
    defaults->setStringForKey(emailField_->stringValue().trimmed(), VXSupportFormEmailKey);
}

bool VXSupportDialog::sendWithMailProgram()
{
    if (!validate())
        return false;
    // Stored before the outcome is known, so the name and address are remembered even when no mail
    // program takes the message.
    storeNameAndEmail();
    if (!mailOpener().openAddress(makeSupportForm().mailtoAddress(recipient()))) {
        pf::ui::Alert alert;
        alert.messageText = VXLocalizedString("The message could not be handed to a mail program");
        alert.informativeText =
            VXLocalizedString("No mail program took it. You can save the message as a file and send it yourself.");
        alert.runModal(window_.get());
        // The dialog stays open with its text, so the person can still save the message as a file.
        return false;
    }
    // The deletion is put off, so this object is still alive while the method returns to the
    // button or key that called it.
    terminateDialog();
    return true;
}

bool VXSupportDialog::saveAsFile()
{
    if (!validate())
        return false;
    storeNameAndEmail();
    QString path;
    if (chooseFilePath()) {
        path = chooseFilePath()();
    } else {
        pf::ui::SavePanelOptions options;
        options.title = VXLocalizedString("Save Message");
        options.directory = QDir::homePath();
        options.name = VXLocalizedString("Support Message.txt");
        options.types = {{VXLocalizedString("Text"), {QStringLiteral("txt")}}};
        path = pf::ui::runSavePanel(window_.get(), options);
    }
    // No path means that no file was chosen: the dialog stays open and no alert appears.
    if (path.isEmpty())
        return false;
    const QByteArray bytes = makeSupportForm().fileText(recipient()).toUtf8();
    pf::Ref<pf::Error> error;
    if (!pf::WholeFileWriter::writeWhole(path, bytes, &error)) {
        // The dialog stays open with everything typed.
        pf::ui::Alert alert;
        alert.messageText = VXLocalizedString("The message could not be saved");
        alert.informativeText = error->localizedDescription();
        alert.runModal(window_.get());
        return false;
    }
    terminateDialog();
    return true;
}

void VXSupportDialog::cancel()
{
    // Unlike sending and saving, this stores nothing, so a name or address just typed is not
    // remembered.
    terminateDialog();
}
