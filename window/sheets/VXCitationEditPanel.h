#pragma once
// The panel that edits one citation: its temporary citation (the text the
// library resolves, members separated by ";", after a member's "@" the pages
// or words that follow its reference), its three options (shown in the
// bibliography only, not enclosed in the style's brackets, not raised as
// superscript) and, when it has one, its formatted form. OK gives the edited
// citation, with the same identification; Cancel or Escape gives none.

#include "structures/citations/VXExternalCitation.h"

#include "pf/ui/Window.h"

#include <QString>

#include <memory>

class VXCheckboxButton;
namespace pf::ui {
class TextField;
}

class VXCitationEditPanel {
public:
    explicit VXCitationEditPanel(const VXExternalCitation* citation);
    ~VXCitationEditPanel();

    // The edited citation after OK, none after Cancel.
    pf::Ref<VXExternalCitation> runForWindow(pf::ui::Window* parent);
    // What OK gives for the panel's present state (none for an empty text).
    pf::Ref<VXExternalCitation> editedCitation() const;
    pf::ui::TextField* tempCitationField() const { return field_; }

private:
    void finish(bool ok);

    pf::Ref<VXExternalCitation> citation_;
    bool ok_ = false;
    bool running_ = false;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* field_ = nullptr;
    VXCheckboxButton* selfRemove_ = nullptr;
    VXCheckboxButton* dontEnclose_ = nullptr;
    VXCheckboxButton* suppressSuperscript_ = nullptr;
};
