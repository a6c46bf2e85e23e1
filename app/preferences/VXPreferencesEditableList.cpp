/*
 * Each row is a text field in a document view, filled and committed through the owner's callbacks.
 * reloadData asks for the count, rebuilds the fields when it differs and refreshes each one; focus
 * and commit events return through closures that carry the row number. Selection and editing are
 * kept as row indexes, with -1 for none, so they are checked against the present fields before
 * use.
 */
#include "app/preferences/VXPreferencesEditableList.h"

#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

#include <algorithm>
#include <memory>

VXPreferencesEditableList::VXPreferencesEditableList(const pf::Rect& frame, bool rightToLeft)
    : pf::ui::ScrollView(frame), rtl_(rightToLeft)
{
}

void VXPreferencesEditableList::reloadData()
{
    const int rows = numberOfRows ? std::max(0, numberOfRows()) : 0;
    // The second test matters for an empty list: 0 rows equal 0 fields, yet the view must still be
    // made once.
    if (rows != rowCount() || !documentView())
        makeRows(rows);
    for (int row = 0; row < rows; ++row)
        showRow(row);
    // If rows were dropped, the old index has no field any more, so selectRow only clears it and
    // reports the change.
    if (selectedRow_ >= rows)
        selectRow(-1);
}

void VXPreferencesEditableList::makeRows(int rows)
{
    const double width = contentSize().width;
    // At least the visible height, so a short list still starts at the top: 3 rows in a height of
    // 100 put row 0 at y 78.
    const double height = std::max(rows * kRowHeight, contentSize().height);
    auto list = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, width, height));
    fields_.clear();
    editingRow_ = -1;
    for (int row = 0; row < rows; ++row) {
        // Row 0 at the top of the (unflipped) list.
        const pf::Rect frame = pf::makeRect(0, height - (row + 1) * kRowHeight, width, kRowHeight);
        auto* field = static_cast<pf::ui::TextField*>(list->addSubview(std::make_unique<pf::ui::TextField>(frame)));
        field->setRightToLeft(rtl_);
        field->setAccessibleName(rowsName_);
        field->didBeginEditing = [this, row] { rowDidBeginEditing(row); };
        field->didEndEditing = [this, row] { rowDidEndEditing(row); };
        fields_.push_back(field);
    }
    setDocumentView(std::move(list));
    // The top row first.
    scrollPoint(pf::Point{0, height});
}

void VXPreferencesEditableList::setRowsAccessibleName(const QString& name)
{
    rowsName_ = name;
    for (pf::ui::TextField* field : fields_)
        field->setAccessibleName(name);
}

void VXPreferencesEditableList::showRow(int row)
{
    pf::ui::TextField* field = fields_[size_t(row)];
    field->setStringValue(valueAtRow ? valueAtRow(row) : QString());
    field->setEditable(!canEditRow || canEditRow(row));
    field->setBordered(row == selectedRow_);
}

pf::ui::TextField* VXPreferencesEditableList::fieldAtRow(int row) const
{
    return row >= 0 && row < rowCount() ? fields_[size_t(row)] : nullptr;
}

bool VXPreferencesEditableList::selectRow(int row)
{
    const bool selectable = fieldAtRow(row) && (!canSelectRow || canSelectRow(row));
    const int selected = selectable ? row : -1;
    if (selected != selectedRow_) {
        if (pf::ui::TextField* old = fieldAtRow(selectedRow_))
            old->setBordered(false);
        // Stored before the callback runs, so the owner reads the new selection from it.
        selectedRow_ = selected;
        if (pf::ui::TextField* now = fieldAtRow(selectedRow_))
            now->setBordered(true);
        if (selectionDidChange)
            selectionDidChange();
    }
    return selectable;
}

void VXPreferencesEditableList::editRow(int row)
{
    if (!selectRow(row))
        return;
    pf::ui::TextField* field = fieldAtRow(row);
    scrollRectToVisible(field->frame());
    editingRow_ = row;
    field->selectText();
}

void VXPreferencesEditableList::endEditing()
{
    if (editingRow_ >= 0)
        rowDidEndEditing(editingRow_);
}

void VXPreferencesEditableList::rowDidBeginEditing(int row)
{
    if (!selectRow(row))
        return;
    editingRow_ = row;
}

void VXPreferencesEditableList::rowDidEndEditing(int row)
{
    pf::ui::TextField* field = fieldAtRow(row);
    // Cleared before the owner is called, so isEditing is already false there and a repeated
    // endEditing does nothing.
    if (editingRow_ == row)
        editingRow_ = -1;
    if (!field)
        return;
    // The owner may reload the list from this call and so replace the fields, which is why the
    // field is looked up again below before the row is shown.
    if (setValueAtRow && (!canEditRow || canEditRow(row)))
        setValueAtRow(row, field->stringValue());
    // The owner may have refused or corrected the text.
    if (fieldAtRow(row) == field)
        showRow(row);
}
