#pragma once
// A scrolled list of rows whose one column the person edits in place: each
// row is a text field showing what the owner answers for it, and leaving a
// row's field hands its text to the owner, which decides what is stored.
// The row then shows the owner's value again, so a refused edit puts the
// old text back. A row is selected when its field takes the focus (rows
// the owner does not let be selected, such as separators, never are); the
// selected row is drawn with a frame.

#include "pf/Geometry.h"
#include "pf/ui/ScrollView.h"

#include <QString>

#include <functional>
#include <vector>

namespace pf::ui {
class TextField;
}

class VXPreferencesEditableList : public pf::ui::ScrollView {
public:
    static constexpr double kRowHeight = 22;

    explicit VXPreferencesEditableList(const pf::Rect& frame, bool rightToLeft);

    std::function<int()> numberOfRows;
    std::function<QString(int row)> valueAtRow;
    std::function<void(int row, const QString& text)> setValueAtRow;
    // Every row unless the owner says otherwise.
    std::function<bool(int row)> canEditRow;
    std::function<bool(int row)> canSelectRow;
    std::function<void()> selectionDidChange;

    // Shows the owner's answers again; the rows are made anew only when
    // their number changed, so a row's own edit may reload the list.
    void reloadData();
    int rowCount() const { return int(fields_.size()); }
    pf::ui::TextField* fieldAtRow(int row) const;
    // What assistive technologies call each row's field (the list's label):
    // a field reads its text as its value, never as its name.
    void setRowsAccessibleName(const QString& name);

    // -1 when no row is selected.
    int selectedRow() const { return selectedRow_; }
    // A row that cannot be selected (or -1) leaves none selected; false then.
    bool selectRow(int row);
    // Selects the row, scrolls to it and puts the focus in its field with
    // the text selected.
    void editRow(int row);
    // Whether a row's field has been entered and not left yet.
    bool isEditing() const { return editingRow_ >= 0; }
    // Commits the field being edited.
    void endEditing();

private:
    void makeRows(int rows);
    void showRow(int row);
    void rowDidBeginEditing(int row);
    void rowDidEndEditing(int row);

    bool rtl_;
    QString rowsName_;
    std::vector<pf::ui::TextField*> fields_;
    int selectedRow_ = -1;
    int editingRow_ = -1;
};
