#pragma once
// The modal dialog of the table command that adds rows or columns with
// details: how many, rows or columns, and on which side of the selection.
// The last confirmed details are kept in the user defaults and offered the
// next time.

#include "pf/Dictionary.h"
#include "pf/UserDefaults.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <cstdint>
#include <functional>
#include <memory>

// What the dialog hands back; a count of 0 is a cancel.
struct VXAddTableRowsOrColumnsDetails {
    uint64_t count = 0;
    bool addRows = false;
    int32_t insertionPlace = 0;  // 0 before the selection, 1 after it
};

class VXAddTableRowsOrColumnsDialog {
public:
    // The defaults key of the last confirmed details.
    static const QString LastDetailsKey;

    // Runs a dialog over the standard user defaults.
    static VXAddTableRowsOrColumnsDetails promptForRowColumnAdditionDetails();

    explicit VXAddTableRowsOrColumnsDialog(pf::UserDefaults* defaults = pf::UserDefaults::standard());
    ~VXAddTableRowsOrColumnsDialog();

    VXAddTableRowsOrColumnsDetails run();

    // The controls from a details dictionary (1 row before the selection
    // when there is none), and back.
    void applyDetailsDictionary(const pf::Dictionary* details);
    pf::Ref<pf::Dictionary> readDetailsDictionary() const;
    static VXAddTableRowsOrColumnsDetails detailsDictionaryToDetailsStruct(const pf::Dictionary* details);

    void addRowsColumnsButton();
    void cancelButton();
    bool didOK() const { return didOK_; }

    pf::ui::Window* panel() const { return panel_.get(); }
    pf::ui::TextField* countField() const { return countField_; }
    pf::ui::PopUpButton* rowsOrColumnsPopup() const { return rowsOrColumnsPopup_; }
    pf::ui::PopUpButton* insertionPlacePopup() const { return insertionPlacePopup_; }
    // Called once the panel is up, inside its modal run (tests).
    std::function<void(VXAddTableRowsOrColumnsDialog&)> didShow;

private:
    void loadPanel();
    // The places read "above/below" for rows, "left/right" for columns.
    void retitleInsertionPlaces();

    pf::Ref<pf::UserDefaults> defaults_;
    std::unique_ptr<pf::ui::Window> panel_;
    pf::ui::TextField* countField_ = nullptr;
    pf::ui::PopUpButton* rowsOrColumnsPopup_ = nullptr;
    pf::ui::PopUpButton* insertionPlacePopup_ = nullptr;
    bool didOK_ = false;
};
