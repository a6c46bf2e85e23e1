#pragma once
// The sheet an EPUB export shows first: the book's title, author, subject,
// language and unique identifier, its cover picture, how its pages are
// written (direction, fonts and sizes, pictures, references, story points
// and markers, the headings of the contents and the note sections), where
// each note stream goes and its heading, and its reading order (the spine),
// whose parts are included or left out by their boxes and reordered by
// dragging. It edits a copy of the document's prepared setup and hands it
// back after Export or Save; Cancel hands back nothing.

#include "controls/tables/VXNewTableView.h"

#include "attributes/values/VXEPUBSetup.h"

#include <QString>

#include <functional>
#include <memory>

class VXCheckboxButton;
class VXEnumPopup;
class VXImageView;
class VXParagraphDirection;
class VXStyleSet;
class VXTextLanguage;
template <class Value>
class VXValuePopup;
namespace pf::ui {
class ComboBox;
class PopUpButton;
class TextField;
class Window;
}

inline const QString VXEPUBSetupSheetSpineElementDragType = QStringLiteral("VXEPUBSetupSheetSpineElementDragType");

class VXEPUBSetupSheetController : public VXNewTableViewDataSource {
public:
    enum Result : int32_t { Cancel = 0, Export = 1, Save = 2 };

    VXEPUBSetupSheetController();
    ~VXEPUBSetupSheetController() override;

    // Runs the sheet over the parent on a copy of the setup; the completion
    // gets the edited setup (none after Cancel) and whether to export.
    static void presentSheetWithEPUBSetupOverWindow(
        const VXEPUBSetup* setup, VXStyleSet* styleSet, pf::ui::Window* parent,
        const std::function<void(pf::Ref<VXEPUBSetup> setup, bool exportBook)>& completion);
    // What runs the sheet once it is filled (tests drive it; the modal run
    // when unset). Answers the result.
    using Runner = std::function<Result(VXEPUBSetupSheetController&)>;
    static void setRunner(Runner runner);

    // The paragraph styles the heading popups offer; set before the setup.
    void setStyleSet(VXStyleSet* styleSet);
    void setEpubSetup(const VXEPUBSetup* setup);
    VXEPUBSetup* epubSetup() const { return epubSetup_.get(); }
    void setSpine(pf::Ref<VXPXSpine> spine);
    Result sheetResult() const { return result_; }

    // ---- the controls' actions ----
    void exportButton() { finish(Export); }
    void saveButton() { finish(Save); }
    void cancelButton() { finish(Cancel); }
    void regenerateUUIDButton();
    void coverImageChanged();
    void textFieldChanged(pf::ui::TextField* field);
    // The page options (VXEPUBSetupSheetOptions.cpp), each stored at once.
    void bookDirectionPopupChanged();
    void languagePopupChanged();
    void checkboxChanged(VXCheckboxButton* box);
    void relativeSizeFieldChanged();
    void imageFormatPopupChanged();
    void imageResolutionComboChanged();
    void headingStylePopupChanged(pf::ui::PopUpButton* popup);
    void noteStreamsPlacementPopupChanged();
    void noteStreamsHeadingChanged();
    // The note stream whose heading and placement the controls show.
    void selectNoteStreamRow(uint64_t row);
    uint64_t selectedNoteStreamRow() const;
    // The row's include box clicked.
    void spineElementIncludeChanged(uint64_t row, bool include);
    // The rows dragged dropped before the target row: refused (false) when
    // nothing would move.
    bool moveSpineRowsToIndex(const VXIndexSet& rows, uint64_t target);
    // What a row of the spine reads ("Cover Page", "Unit: …") and whether
    // its box can be clicked.
    QString captionOfSpineRow(uint64_t row) const;
    bool spineRowIsEditable(uint64_t row) const;

    pf::ui::Window* window() const { return window_.get(); }
    pf::ui::TextField* titleField() const { return titleField_; }
    pf::ui::TextField* authorField() const { return authorField_; }
    pf::ui::TextField* subjectField() const { return subjectField_; }
    pf::ui::TextField* uniqueIDField() const { return uniqueIDField_; }
    VXImageView* coverImageView() const { return coverImageView_; }
    VXNewTableView* spineTable() const { return spineTable_; }
    VXValuePopup<VXParagraphDirection>* bookDirectionPopup() const { return bookDirectionPopup_; }
    VXValuePopup<VXTextLanguage>* languagePopup() const { return languagePopup_; }
    VXCheckboxButton* exportFontFamilyNamesCheckbox() const { return exportFontFamilyNamesCheckbox_; }
    VXCheckboxButton* relativeSizeCheckbox() const { return relativeSizeCheckbox_; }
    pf::ui::TextField* relativeSizeField() const { return relativeSizeField_; }
    VXEnumPopup* imageFormatPopup() const { return imageFormatPopup_; }
    pf::ui::ComboBox* imageResolutionCombo() const { return imageResolutionCombo_; }
    VXCheckboxButton* showReferencesAsLinksCheckbox() const { return showReferencesAsLinksCheckbox_; }
    pf::ui::TextField* placeholderForPageReferencesField() const { return placeholderField_; }
    VXCheckboxButton* expandStoryPointsCheckbox() const { return expandStoryPointsCheckbox_; }
    VXCheckboxButton* exportMarkersCheckbox() const { return exportMarkersCheckbox_; }
    pf::ui::TextField* tocHeadingTextField() const { return tocHeadingTextField_; }
    pf::ui::PopUpButton* tocHeadingParagraphStylePopup() const { return tocHeadingStylePopup_; }
    pf::ui::PopUpButton* tagFlowHeadingParagraphStylePopup() const { return tagFlowHeadingStylePopup_; }
    pf::ui::PopUpButton* noteSectionHeadingParagraphStylePopup() const { return noteSectionHeadingStylePopup_; }
    VXNewTableView* noteStreamsTable() const { return noteStreamsTable_; }
    VXEnumPopup* noteStreamsPlacementPopup() const { return noteStreamsPlacementPopup_; }
    pf::ui::TextField* noteStreamsHeadingField() const { return noteStreamsHeadingField_; }

    // ---- the tables' source (the spine and the note streams) ----
    uint64_t rowCountInTableView(VXNewTableView& table) override;
    double rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width, VXNewTableView& table) override;
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView& table) override;
    uint64_t indentLevelForRowTableView(uint64_t, VXNewTableView&) override { return 0; }
    bool implementsWriteToDragPasteboard() const override { return true; }
    void tableViewWriteToDragPasboardForRowIndexes(VXNewTableView&, pf::ui::Pasteboard& board, const VXIndexSet& rows) override;
    VXNewTableViewDropPosition validateDropPositionWithDragPasteboard(VXNewTableViewDropPosition position,
                                                                     const pf::ui::Pasteboard& board) override;
    bool implementsAcceptDrop() const override { return true; }
    bool acceptDropAtPositionPasteboard(VXNewTableViewDropPosition position, const pf::ui::Pasteboard& board) override;
    VXIndexSet filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView& table) override;
    void tableViewSelectionChangedFromTo(VXNewTableView& table, const VXIndexSet& from, const VXIndexSet& to) override;

private:
    void loadWindow();
    void loadOptionControls(pf::ui::View* content);
    void readEpubSetup();
    void readOptionControls();
    void readNoteStreamControls();
    void relativeSizeAdjust();
    // The options replaced by a changed copy.
    void modifyCssOptions(const std::function<void(VXPXCSSMutableExportOptions&)>& change);
    void fillParagraphStylePopup(pf::ui::PopUpButton* popup, const QString& selectedName);
    void spineAdjustForNoteStreamOptions();
    void finish(Result result);
    static VXIndexSet rowsOfPasteboard(const pf::ui::Pasteboard& board);

    pf::Ref<VXEPUBSetup> epubSetup_;
    Result result_ = Cancel;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* titleField_ = nullptr;
    pf::ui::TextField* authorField_ = nullptr;
    pf::ui::TextField* subjectField_ = nullptr;
    pf::ui::TextField* uniqueIDField_ = nullptr;
    VXImageView* coverImageView_ = nullptr;
    VXNewTableView* spineTable_ = nullptr;
    pf::Ref<VXStyleSet> styleSet_;
    VXValuePopup<VXParagraphDirection>* bookDirectionPopup_ = nullptr;
    VXValuePopup<VXTextLanguage>* languagePopup_ = nullptr;
    VXCheckboxButton* exportFontFamilyNamesCheckbox_ = nullptr;
    VXCheckboxButton* relativeSizeCheckbox_ = nullptr;
    pf::ui::TextField* relativeSizeField_ = nullptr;
    VXEnumPopup* imageFormatPopup_ = nullptr;
    pf::ui::ComboBox* imageResolutionCombo_ = nullptr;
    VXCheckboxButton* showReferencesAsLinksCheckbox_ = nullptr;
    pf::ui::TextField* placeholderField_ = nullptr;
    VXCheckboxButton* expandStoryPointsCheckbox_ = nullptr;
    VXCheckboxButton* exportMarkersCheckbox_ = nullptr;
    pf::ui::TextField* tocHeadingTextField_ = nullptr;
    pf::ui::PopUpButton* tocHeadingStylePopup_ = nullptr;
    pf::ui::PopUpButton* tagFlowHeadingStylePopup_ = nullptr;
    pf::ui::PopUpButton* noteSectionHeadingStylePopup_ = nullptr;
    VXNewTableView* noteStreamsTable_ = nullptr;
    VXEnumPopup* noteStreamsPlacementPopup_ = nullptr;
    pf::ui::TextField* noteStreamsHeadingField_ = nullptr;
    bool reading_ = false; // the controls are being filled, not changed
};
