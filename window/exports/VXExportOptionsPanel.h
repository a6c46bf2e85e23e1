#pragma once
// The options of a plain-text export, shown below the save panel: the
// encoding, what becomes of characters it cannot write, whether the notes
// follow the text and whether each link's address follows its text. A
// session runs from the panel's opening to its end: it starts from the
// choices kept in the user defaults and keeps the new ones only when the
// person saved. The address choice is not kept; it stays as long as the
// panel does (a document keeps one).

#include "window/exports/VXExportPanelParts.h"

#include "plain-formats/plaintext/VXPlainTextExporter.h"
#include "controls/popups/VXEncodingPopup.h"

#include <memory>

class VXExportOptionsPanel {
public:
    // The behaviours the missing-character pop-up offers, as its items' tags.
    static constexpr int32_t kLeaveOut = 0;
    static constexpr int32_t kQuestionMark = 2;
    static constexpr int32_t kBullet = 3;
    static constexpr int32_t kBlank = 4;

    VXExportOptionsPanel();
    ~VXExportOptionsPanel();

    pf::ui::View* getView() { return view_.get(); }
    void startSession();
    void stopSession(bool accepted);
    // The missing-character pop-up does not apply to the Unicode forms.
    void encodingPopupChanged();

    // The encoding's value; 0 when nothing is selected.
    int32_t getSelectedEncoding() const;
    int32_t getNoMappingBehaviour() const;
    bool getExportNotes() const { return exportNotesCheckbox_->isOn(); }
    bool getIncludeURLWithHyperlinks() const { return includeURLWithHyperlinksCheckbox_->isOn(); }
    VXPlainTextExportOptions options() const;

    VXEncodingPopup* encodingPopup() const { return encodingPopup_; }
    pf::ui::PopUpButton* missingCharacterOptionPopup() const { return missingCharacterOptionPopup_; }
    VXCheckboxButton* exportNotesCheckbox() const { return exportNotesCheckbox_; }
    VXCheckboxButton* includeURLWithHyperlinksCheckbox() const { return includeURLWithHyperlinksCheckbox_; }

private:
    void selectBehaviour(int32_t behaviour);

    std::unique_ptr<pf::ui::View> view_;
    VXEncodingPopup* encodingPopup_ = nullptr;
    pf::ui::PopUpButton* missingCharacterOptionPopup_ = nullptr;
    VXCheckboxButton* exportNotesCheckbox_ = nullptr;
    VXCheckboxButton* includeURLWithHyperlinksCheckbox_ = nullptr;
};
