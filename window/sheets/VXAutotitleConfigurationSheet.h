#pragma once
// The sheet in which the person edits a document's autotitle configuration:
// the tree of streams (numbered headings and captions), added, deleted,
// promoted and demoted, renamed and given another identification; each
// stream's numbering; and its five formats (main, table of contents,
// mention, reference, outline), every one but the main format either the
// main format or one of its own, each typed in a format field with its
// elements as badges.
//
// The sheet edits a copy of the configuration it was given; the opener
// reads it back after OK and applies it, and nothing happens after Cancel.

#include "controls/tables/VXTableView.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"

#include "pf/ui/Window.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class VXAutotitleFormatEditor;
class VXBlockBasedButton;
class VXCheckboxButton;
class VXLabelView;
class VXNumericNotationTypePopup;

namespace pf::ui {
class PopUpButton;
class TextField;
class View;
} // namespace pf::ui

class VXAutotitleConfigurationSheet : public VXTableViewDataSource {
public:
    VXAutotitleConfigurationSheet();
    ~VXAutotitleConfigurationSheet() override;

    // The keys of the five formats, in the order of the format pop-up.
    static const QStringList& formatKeys();

    // Edits a copy of the configuration, showing the stream of that
    // identification (the first one when it has none) and that format.
    void setupWithConfiguration(const VXAutotitleConfiguration* configuration, const QString& streamIdentification,
                                const QString& formatKey = QString());
    // The copy as the person left it.
    VXAutotitleConfiguration* autotitleConfiguration() const { return configuration_.get(); }
    // Runs the sheet modally over the parent; true for OK.
    bool runSheetForWindow(pf::ui::Window* parent);
    // The editor without a window of its own: its controls (all but OK and
    // Cancel) into another window's content, `bottom` points up from its
    // bottom edge, before setupWithConfiguration. They take 640 by 410.
    void loadControlsInto(pf::ui::View* content, double bottom);

    // ---- what the controls do ----
    // What is typed in the name and start fields but not yet committed.
    void commitTypedFields();
    void ok();
    void cancel();
    void selectRow(int64_t row);
    // A new stream below the chosen one, as its sibling, chosen.
    void addStream(bool isStructure);
    // Deleting the last stream beeps and keeps it.
    void deleteStream();
    void promoteStream();
    void demoteStream();
    void renameStream(const QString& name);
    // An empty identification or one another stream has is refused with
    // the warning; false then.
    bool setIdentification(const QString& identification);
    void numberTypeChosen();
    void startAtChosen();
    void formatKindChosen(int kind);
    // Whether the chosen format is the stream's own or the main format.
    void useCustomFormatToggled();
    void formatEdited();
    void insertElement(int menuIndex);
    void autoIndentToggled();
    // A format of the chosen stream that shows a level it is not under:
    // repaired by the configuration, or chosen in the format pop-up.
    void fixInvalidFormats();
    void showInvalidFormat();
    bool showsInvalidFormats() const;
    // Every control from the configuration and the chosen stream.
    void adjustToCurrentStream();

    int64_t currentRow() const { return currentRow_; }
    int currentFormatKind() const { return formatKind_; }
    QString warning() const;
    pf::ui::Window* window() const { return window_.get(); }
    VXAutotitleFormatEditor* formatEditor() const { return formatEditor_; }
    pf::ui::PopUpButton* insertPopup() const { return insertPopup_; }
    pf::ui::TextField* identificationField() const { return identificationField_; }

    // ---- the list ----
    uint64_t numberOfRowsForVXTableView(VXTableView& table) override;
    QString stringForRowTableView(int64_t row, VXTableView& table) override;
    uint64_t indentForRowTableView(int64_t row, VXTableView& table) override;
    int cellStateForRowTableView(int64_t, VXTableView&) override { return 0; }
    void tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t, const pf::ui::MouseEvent&) override {}
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard&, int64_t) override {}
    bool tableViewCanDragItems(VXTableView&) override { return false; }
    void tableViewSelectedRowIndex(VXTableView& table, int64_t row) override;
    bool tableViewCanSelectRow(VXTableView&, int64_t) override { return true; }
    bool tableViewRowEnabled(VXTableView&, int64_t) override { return true; }

private:
    void loadWindow();
    void finish(bool ok);
    void reloadAndSelect(int64_t row);
    void setWarning(const QString& text);
    void rebuildInsertMenu();

    pf::Ref<VXAutotitleConfiguration> configuration_;
    int64_t currentRow_ = -1;
    int formatKind_ = 0;
    bool sheetOK_ = false;
    bool running_ = false;
    bool adjusting_ = false;
    std::unique_ptr<pf::ui::Window> window_;
    VXTableView* streamList_ = nullptr;
    VXBlockBasedButton* deleteButton_ = nullptr;
    VXBlockBasedButton* promoteButton_ = nullptr;
    VXBlockBasedButton* demoteButton_ = nullptr;
    pf::ui::TextField* nameField_ = nullptr;
    pf::ui::TextField* identificationField_ = nullptr;
    VXLabelView* warningLabel_ = nullptr;
    VXNumericNotationTypePopup* numberTypePopup_ = nullptr;
    pf::ui::TextField* startAtField_ = nullptr;
    pf::ui::PopUpButton* formatKindPopup_ = nullptr;
    VXCheckboxButton* customFormatBox_ = nullptr;
    pf::ui::PopUpButton* insertPopup_ = nullptr;
    VXAutotitleFormatEditor* formatEditor_ = nullptr;
    VXCheckboxButton* autoIndentBox_ = nullptr;
    VXLabelView* invalidLabel_ = nullptr;
    VXBlockBasedButton* fixButton_ = nullptr;
    VXBlockBasedButton* showButton_ = nullptr;
};
