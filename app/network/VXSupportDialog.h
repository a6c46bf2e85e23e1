#pragma once
// The support dialog of Help ▸ Feedback and Support…: a name, an e-mail
// address, a subject and a description, composed into a message that goes
// to the person's mail program (through the program's link policy) or into a
// text file. The name and address are remembered for the next time. One
// dialog at a time; closing it forgets it, so the next opening starts afresh.

#include "app/network/VXSupportForm.h"
#include "window/aspect/VXHyperlinkOpening.h"

#include <QString>

#include <functional>
#include <memory>

namespace pf::ui {
class TextField;
class Window;
}
class VXBlockBasedButton;

inline const QString VXSupportFormNameKey = QStringLiteral("VXSupportFormName");
inline const QString VXSupportFormEmailKey = QStringLiteral("VXSupportFormEmail");
inline const QString VXSupportMailAddressKey = QStringLiteral("VXSupportMailAddress");

class VXSupportDialog {
public:
    // Shows the dialog, made when there is none.
    static void runSupportDialog();
    static VXSupportDialog* sharedDialog();
    // Closes and forgets the dialog.
    static void terminateDialog();
    // Where the message goes: the settings' address, or the build's; may be
    // empty, and the person names one in the mail program.
    static QString recipient();
    // How a composed message reaches the mail program; tests record it.
    static VXHyperlinkOpener& mailOpener();
    // The file a saved message goes to; none asks with the save panel.
    static std::function<QString()>& chooseFilePath();

    ~VXSupportDialog();

    VXSupportForm makeSupportForm() const;
    // A subject, a name and a valid e-mail address.
    bool validate() const;
    void adjust();
    void storeNameAndEmail();
    // The actions of the dialog's buttons; each answers whether the message
    // left the dialog (and then closes it).
    bool sendWithMailProgram();
    bool saveAsFile();
    void cancel();

    pf::ui::Window* window() const { return window_.get(); }
    pf::ui::TextField* nameField() const { return nameField_; }
    pf::ui::TextField* emailField() const { return emailField_; }
    pf::ui::TextField* subjectField() const { return subjectField_; }
    pf::ui::TextField* descriptionField() const { return descriptionField_; }
    VXBlockBasedButton* sendButton() const { return sendButton_; }
    VXBlockBasedButton* saveButton() const { return saveButton_; }

private:
    VXSupportDialog() = default;
    void loadPanel();
    void showWindow();

    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* nameField_ = nullptr;
    pf::ui::TextField* emailField_ = nullptr;
    pf::ui::TextField* subjectField_ = nullptr;
    pf::ui::TextField* descriptionField_ = nullptr;
    VXBlockBasedButton* sendButton_ = nullptr;
    VXBlockBasedButton* saveButton_ = nullptr;
};
