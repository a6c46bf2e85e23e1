#pragma once
// The panel that edits one citation: its temporary citation (the text the
// library resolves, members separated by ";", after a member's "@" the pages
// or words that follow its reference), its three options (shown in the
// bibliography only, not enclosed in the style's brackets, not raised as
// superscript) and, when it has one, its formatted form. OK gives the edited
// citation, with the same identification; Cancel or Escape gives none.
// With a reference library chosen, its verify button looks the citation up
// there without leaving the panel and puts the verified text in the field;
// the reference record it brings is kept until the text changes. While a
// verification runs the panel's other controls are locked and the button
// cancels it.

#include "structures/citations/VXExternalCitation.h"

#include "pf/ui/Window.h"

#include <QString>

#include <memory>

class VXBlockBasedButton;
class VXCheckboxButton;
class VXCitationVerifier;
class VXHiddenableProgressIndicator;
class VXLabelView;
namespace pf::ui {
class TextField;
}

class VXCitationEditPanel {
public:
    // The library the verify button looks citations up in; empty (no
    // library chosen) hides the button.
    explicit VXCitationEditPanel(const VXExternalCitation* citation,
                                 const QString& libraryPath = QString());
    ~VXCitationEditPanel();

    // The edited citation after OK, none after Cancel.
    pf::Ref<VXExternalCitation> runForWindow(pf::ui::Window* parent);
    // What OK gives for the panel's present state (none for an empty text).
    pf::Ref<VXExternalCitation> editedCitation() const;
    pf::ui::TextField* tempCitationField() const { return field_; }

    // The record describes the field's text: as many record numbers as
    // the text has citations (members apart with ";").
    bool isVerified() const { return recordFitsText(currentRecord(), field_text()); }
    static bool recordFitsText(const QString& xmlRecord, const QString& tempCitation);
    // The reference record of the field's text; empty once the text changed.
    QString currentRecord() const;

    // The verify button's state, as it shows.
    enum class VerifyState { Hidden, Verifying, Verified, NotVerified };
    VerifyState verifyState() const;
    QString verifyTitle() const;
    bool verifyEnabled() const;
    bool isVerifying() const { return verifying_; }
    // Presses the verify button: starts a verification or cancels it.
    void verifyButton();

private:
    void finish(bool ok);
    QString field_text() const;
    void textDidChange();
    void adjustVerifyButton();
    void setVerificationBlock(bool block);
    void verificationDone(bool didApply);

    pf::Ref<VXExternalCitation> citation_;
    bool ok_ = false;
    bool running_ = false;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* field_ = nullptr;
    VXCheckboxButton* selfRemove_ = nullptr;
    VXCheckboxButton* dontEnclose_ = nullptr;
    VXCheckboxButton* suppressSuperscript_ = nullptr;
    VXBlockBasedButton* okButton_ = nullptr;
    VXBlockBasedButton* cancelButton_ = nullptr;
    VXBlockBasedButton* verifyButton_ = nullptr;
    VXHiddenableProgressIndicator* progress_ = nullptr;
    VXLabelView* verifyMessage_ = nullptr;
    QString libraryPath_;
    bool libraryReady_ = false;
    QString xmlRecord_;
    // The field's text the record came with.
    QString recordText_;
    bool verifying_ = false;
    std::unique_ptr<VXCitationVerifier> verifier_;
};
