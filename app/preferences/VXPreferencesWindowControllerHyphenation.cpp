// The Hyphenation pane: the user's hyphenation exceptions, edited in their
// list and saved at once, the installed dictionaries with the credit of the
// one selected, and a button that has every open document redraw.

#include "app/preferences/VXPreferencesWindowController.h"

#include "app/preferences/VXPreferencesEditableList.h"
#include "app/preferences/VXPreferencesPaneBuilder.h"
#include "attributes/interface/VXLocalization.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "window/document/VXTarsinDocument.h"

#include "pf/NotificationCenter.h"
#include "pf/ui/View.h"

// Builds the Hyphenation pane and keeps its two lists in step with the shared hyphenation manager.
// The lists hold no data of their own: their callbacks read the manager by row number, so a change
// to the dictionary shows only after reloadData. Selecting an exception decides whether "-" is
// enabled, and selecting a dictionary fills the credit label. The add and delete handlers end any
// edit in progress before they touch row numbers, then change the dictionary, reload, move the
// selection and save. makeHyphenationPane must have run before the other methods use the list and
// button fields.
std::unique_ptr<pf::ui::View> VXPreferencesWindowController::makeHyphenationPane()
{
    VXPreferencesPaneBuilder pane(kPaneWidth, 13, rtl_);
    VXHyphenationManager* manager = VXHyphenationManager::sharedManager();
    pane.label(0, VXLocalizedString("Exceptions:"));
    hyphenation_exceptions_ = pane.list(0, 0, 220, 6);
    hyphenation_exceptions_->numberOfRows = [manager] { return int(manager->userDictionary()->numberOfEntries()); };
    hyphenation_exceptions_->valueAtRow = [manager](int row) { return manager->userDictionary()->entryAtIndex(size_t(row)); };
    // Saves with every edited row, so nothing is left to write when the window closes. Adding and
    // deleting do not come through here and save for themselves.
    hyphenation_exceptions_->setValueAtRow = [manager](int row, const QString& text) {
        manager->userDictionary()->setEntryAtIndex(text, size_t(row));
        manager->saveUserDictionary();
    };
    hyphenation_exceptions_->selectionDidChange = [this] { adjustHyphenation(); };
    // The pane's view takes the button over and the field keeps only the pointer handed back, so
    // the field is good for as long as the view is. The list above was given 6 rows from row 0,
    // which puts the buttons in row 6.
    hyphenation_add_ = static_cast<VXBlockBasedButton*>(pane.view().addSubview(VXMakePanelButton(
        pane.frameInRow(6, VXPreferencesPaneBuilder::kLabelWidth, 30, 24), QStringLiteral("+"), false,
        [this] { hyphenation_addButton(); })));
    hyphenation_delete_ = static_cast<VXBlockBasedButton*>(pane.view().addSubview(VXMakePanelButton(
        pane.frameInRow(6, VXPreferencesPaneBuilder::kLabelWidth + 34, 30, 24), QStringLiteral("-"), false,
        [this] { hyphenation_deleteButton(); })));
    // "+" and "-" say nothing to a reader.
    hyphenation_add_->setAccessibleName(VXLocalizedString("Add Exception"));
    hyphenation_delete_->setAccessibleName(VXLocalizedString("Delete Exception"));
    // Starts at 80 because "+" covers 0 to 30 and "-" covers 34 to 64. No field keeps this button,
    // as its state never changes.
    pane.view().addSubview(VXMakePanelButton(pane.frameInRow(6, VXPreferencesPaneBuilder::kLabelWidth + 80, 200, 24),
                                             VXLocalizedString("Refresh Documents"), false,
                                             [this] { hyphenation_refreshDocumentsButton(); }));

    pane.label(7, VXLocalizedString("Dictionaries:"));
    hyphenation_dictionaries_ = pane.list(7, 0, 220, 4);
    hyphenation_dictionaries_->numberOfRows = [manager] { return int(manager->hyphenatationDictionaries().size()); };
    hyphenation_dictionaries_->valueAtRow = [manager](int row) {
        return manager->hyphenatationDictionaries()[size_t(row)]->name();
    };
    hyphenation_dictionaries_->canEditRow = [](int) { return false; };
    hyphenation_dictionaries_->selectionDidChange = [this] { adjustHyphenInfo(); };
    // Starts empty; adjustHyphenInfo fills it from the selected dictionary.
    hyphenation_credit_ = static_cast<VXLabelView*>(pane.view().addSubview(std::make_unique<VXLabelView>(
        pane.frameInRow(12, 0, kPaneWidth - 2 * VXPreferencesPaneBuilder::kSideMargin, 44), QString(), 11, false)));
    return pane.takeView();
}

void VXPreferencesWindowController::loadHyphenationPane()
{
    hyphenation_exceptions_->reloadData();
    hyphenation_dictionaries_->reloadData();
    adjustHyphenation();
    adjustHyphenInfo();
}

void VXPreferencesWindowController::adjustHyphenation()
{
    // A selected row of -1 means no selection, and then there is nothing to delete.
    hyphenation_delete_->setEnabled(hyphenation_exceptions_->selectedRow() >= 0);
}

void VXPreferencesWindowController::adjustHyphenInfo()
{
    const int row = hyphenation_dictionaries_->selectedRow();
    const auto& dictionaries = VXHyphenationManager::sharedManager()->hyphenatationDictionaries();
    // The row is checked against the current dictionaries as well as against -1, since the list
    // may still hold a row from before they changed. Either way out of range clears the credit.
    hyphenation_credit_->setText(row >= 0 && size_t(row) < dictionaries.size() ? dictionaries[size_t(row)]->credit()
                                                                                : QString());
}

void VXPreferencesWindowController::hyphenationDictionariesChanged()
{
    // A reload would take away the exception being typed.
    if (!window_ || hyphenation_exceptions_->isEditing())
        return;
    hyphenation_exceptions_->reloadData();
    hyphenation_dictionaries_->reloadData();
    adjustHyphenation();
    adjustHyphenInfo();
}

void VXPreferencesWindowController::hyphenation_addButton()
{
    VXHyphenationManager* manager = VXHyphenationManager::sharedManager();
    hyphenation_exceptions_->endEditing();
    // The count before the add is the row of the new entry, provided it goes in last: with 3
    // entries in rows 0 to 2, the new one is row 3. Counting after addEntry would point one row
    // too far.
    const int added = int(manager->userDictionary()->numberOfEntries());
    manager->userDictionary()->addEntry(QString());
    hyphenation_exceptions_->reloadData();
    // Needs the reload above, without which the list does not yet know the new row.
    hyphenation_exceptions_->editRow(added);
    adjustHyphenation();
    manager->saveUserDictionary();
}

void VXPreferencesWindowController::hyphenation_deleteButton()
{
    VXHyphenationManager* manager = VXHyphenationManager::sharedManager();
    hyphenation_exceptions_->endEditing();
    // Read after endEditing, so that the row is the one selected once the edit is closed.
    const int row = hyphenation_exceptions_->selectedRow();
    if (row >= 0) {
        manager->userDictionary()->deleteEntryAtIndex(size_t(row));
        hyphenation_exceptions_->reloadData();
        const int remaining = int(manager->userDictionary()->numberOfEntries());
        // Keeps the selection in place, or on the new last row. Deleting row 4 of 5 leaves 4
        // entries and selects min(4, 3) = 3; deleting row 1 keeps row 1, now the entry that
        // followed. With none left, -1 selects nothing.
        hyphenation_exceptions_->selectRow(remaining > 0 ? std::min(row, remaining - 1) : -1);
    }
    adjustHyphenation();
    manager->saveUserDictionary();
}

void VXPreferencesWindowController::hyphenation_refreshDocumentsButton()
{
    hyphenation_exceptions_->endEditing();
    // Posted for no particular sender; the documents are not reached from here directly. The edit
    // is ended first, so no exception is still open in the list while the observers run.
    pf::NotificationCenter::defaultCenter().postNotification(VXTarsinDocumentRefreshAllDocuments, nullptr);
}
