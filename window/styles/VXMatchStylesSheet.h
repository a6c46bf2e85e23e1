#pragma once
// Asked when a document takes another style set: how its styles meet the
// new set's. Row 0 takes a new style of the same name only where both are
// defined alike, row 1 any new style of the same name, row 2 a new style
// defined alike whatever its name. The row last confirmed with OK is kept
// in the user defaults and chosen again the next time.

#include "pf/ui/Window.h"

#include <QString>

#include <array>
#include <memory>

class VXCheckboxButton;

inline const QString VXMatchStylesSheetDefaultChoiceKey = QStringLiteral("VXMatchStylesSheetDefaultChoice_A");
// What versions before the current key stored (2 meant the new set's styles
// of the same name).
inline const QString VXMatchStylesSheetOlderChoiceKey = QStringLiteral("VXMatchStylesSheetDefaultChoice");

class VXMatchStylesSheet {
public:
    static constexpr int kRowCount = 3;

    VXMatchStylesSheet();
    ~VXMatchStylesSheet();

    // The default of the stored choice while none was confirmed: 1 when the
    // older key held 2, else 0.
    static void registerDefaults();

    pf::ui::Window* window() const { return window_.get(); }
    // Runs the sheet on the window; 1 for OK, 0 for Cancel.
    int runSheetForWindow(pf::ui::Window* parent);

    // The matching method of the chosen row: 0, 1 or 2.
    int result() const;
    int selectedRow() const { return row_; }
    void selectRow(int row);
    VXCheckboxButton* rowButton(int row) const { return rows_[size_t(row)]; }

    // The buttons' actions. OK keeps the choice; Cancel keeps nothing.
    void okButton();
    void cancelButton();

private:
    void endSheet(int code);

    std::unique_ptr<pf::ui::Window> window_;
    std::array<VXCheckboxButton*, kRowCount> rows_{};
    int row_ = 0;
    int code_ = 0;
};
