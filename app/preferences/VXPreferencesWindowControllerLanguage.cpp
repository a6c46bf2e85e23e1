// The Language pane: the text languages in their groups, the user's own
// languages added, renamed and deleted here, and the selected language's
// OpenType language, spelling dictionary and keyboard, whether it is the
// default, and whether the keyboard follows the language typed in.

#include "app/preferences/VXPreferencesWindowController.h"

#include "app/preferences/VXPreferencesEditableList.h"
#include "app/preferences/VXPreferencesPaneBuilder.h"
#include "libraries/languages/VXTextLanguageRegistry.h"
#include "attributes/language/VXTextLanguageManager.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/language/VXTextLanguage.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/View.h"

#include <algorithm>

namespace {

// Shows the registry's languages as one flat list and writes each change in the controls straight
// to the selected language. Rows are positions in lang_snapshot_, a copy of the registry's list in
// which a null entry stands for a separator, so the snapshot has to be reset before the list is
// reloaded whenever languages come or go. Every selection passes through adjustForLanguage, which
// sets the popups, checkboxes and buttons for the language. The identifier of the last selected
// language is kept in the user defaults under this key, and restoreLastSelectedLanguage reads it
// back when the pane loads or the list changes.
const QString kPrefsLastSelectedLanguageKey = QStringLiteral("VXPreferencesLastSelectedLanguage");

// Gives a null string both when nothing is selected and when the selected item carries no object,
// so callers cannot tell the two apart.
QString prefsSelectedString(const pf::ui::PopUpButton* popup)
{
    const pf::ui::MenuItem* item = popup->selectedItem();
    return item && item->representedObject ? pf::stringValue(item->representedObject.get()) : QString();
}

} // namespace

std::unique_ptr<pf::ui::View> VXPreferencesWindowController::makeLanguagePane()
{
    VXPreferencesPaneBuilder pane(kPaneWidth, 11, rtl_);
    VXTextLanguageRegistry* registry = VXTextLanguageRegistry::shared();
    pane.label(0, VXLocalizedString("Languages:"));
    lang_languages_ = pane.list(0, 0, 250, 5);
    lang_languages_->numberOfRows = [this] { return int(unifiedLanguageArray().size()); };
    // A separator has no language behind it and shows as an empty row.
    lang_languages_->valueAtRow = [this](int row) {
        VXTextLanguage* language = languageForTableIndex(row);
        return language ? language->name() : QString();
    };
    lang_languages_->canSelectRow = [this](int row) { return languageForTableIndex(row) != nullptr; };
    // Only the user's own languages can be renamed; built-in ones and separators refuse the edit.
    lang_languages_->canEditRow = [this, registry](int row) {
        VXTextLanguage* language = languageForTableIndex(row);
        return language && !registry->isBuiltInLanguage(language);
    };
    // An edit that leaves the name as it was never reaches setName, so the language is not touched
    // for nothing.
    lang_languages_->setValueAtRow = [this](int row, const QString& text) {
        VXTextLanguage* language = languageForTableIndex(row);
        if (language && language->name() != text)
            language->setName(text);
    };
    lang_languages_->selectionDidChange = [this] { languageSelectionDidChange(); };
    lang_add_ = static_cast<VXBlockBasedButton*>(pane.view().addSubview(
        VXMakePanelButton(pane.frameInRow(5, VXPreferencesPaneBuilder::kLabelWidth, 30, 24), QStringLiteral("+"), false,
                          [this] { lang_add_language(); })));
    lang_delete_ = static_cast<VXBlockBasedButton*>(pane.view().addSubview(
        VXMakePanelButton(pane.frameInRow(5, VXPreferencesPaneBuilder::kLabelWidth + 34, 30, 24), QStringLiteral("-"),
                          false, [this] { lang_delete_language(); })));
    // "+" and "-" say nothing to a reader.
    lang_add_->setAccessibleName(VXLocalizedString("Add Language"));
    lang_delete_->setAccessibleName(VXLocalizedString("Delete Language"));
    pane.label(6, VXLocalizedString("OpenType language:"));
    // The three popups are made without items. Their menus come from the models, which
    // adjustForLanguage sets for the selected language.
    lang_openType_ = pane.popup(6, 0, 250, [this] { lang_open_type_language_popup(); });
    pane.label(7, VXLocalizedString("Spelling:"));
    lang_spelling_ = pane.popup(7, 0, 250, [this] { lang_spelling_dictionary_popup(); });
    pane.label(8, VXLocalizedString("Keyboard:"));
    lang_inputMethod_ = pane.popup(8, 0, 250, [this] { lang_input_method_popup(); });
    lang_makeDefault_ = pane.checkbox(9, 0, 300, VXLocalizedString("Default language"),
                                      [this] { lang_make_default_checkbox(); });
    lang_synchronise_ = pane.checkbox(10, 0, 360, VXLocalizedString("Keyboard follows the language"),
                                      [this] { lang_synchronise_language_and_keyboard_checkbox(); });
    return pane.takeView();
}

void VXPreferencesWindowController::loadLanguagePane()
{
    // Has to come first: adjustLanguage leads to adjustForLanguage, which uses this model without
    // checking for null. Each load makes a new one.
    lang_inputMethodModel_ = std::make_unique<VXInputMethodPopupModel>();
    adjustLanguage();
    restoreLastSelectedLanguage();
}

// Takes the registry's list on first use and keeps it until lang_snapshot_ is reset, so row
// numbers mean the same thing between two reloads. The reference points into the snapshot; do not
// hold it across a reset.
const std::vector<VXTextLanguage*>& VXPreferencesWindowController::unifiedLanguageArray()
{
    if (!lang_snapshot_)
        lang_snapshot_ = VXTextLanguageRegistry::shared()->fullLanguageList();
    return *lang_snapshot_;
}

// Gives -1 for null and for a language not in the list. The null test matters because std::find
// would otherwise match a separator: in {A, null, B}, B gives 2, while null is found at 1 and
// still gives -1.
int VXPreferencesWindowController::tableIndexForLanguage(const VXTextLanguage* language)
{
    const auto& languages = unifiedLanguageArray();
    const auto found = std::find(languages.begin(), languages.end(), language);
    return language && found != languages.end() ? int(found - languages.begin()) : -1;
}

// Null means either a row out of range, including the -1 of an empty selection, or a separator.
// Callers treat them alike.
VXTextLanguage* VXPreferencesWindowController::languageForTableIndex(int row)
{
    const auto& languages = unifiedLanguageArray();
    return row >= 0 && size_t(row) < languages.size() ? languages[size_t(row)] : nullptr;
}

VXTextLanguage* VXPreferencesWindowController::selectedLanguage()
{
    return languageForTableIndex(lang_languages_->selectedRow());
}

void VXPreferencesWindowController::languageSelectionDidChange()
{
    adjustForLanguage();
    // With no language selected, or one without an identifier, the stored choice stays as it was,
    // so clearing the selection does not forget it.
    if (VXTextLanguage* language = selectedLanguage(); language && !language->identifier().isEmpty())
        pf::UserDefaults::standard()->setStringForKey(language->identifier(), kPrefsLastSelectedLanguageKey);
}

void VXPreferencesWindowController::languageListChanged()
{
    if (!window_)
        return;
    // Looked up before the reset, because the selected row only has meaning against the old
    // snapshot. Afterwards the pointer is merely compared with the new entries, never followed, so
    // it may belong to a language that has just gone.
    VXTextLanguage* selected = selectedLanguage();
    lang_snapshot_.reset();
    adjustLanguage();
    // The same language stays selected where it moved to.
    if (selected && tableIndexForLanguage(selected) != lang_languages_->selectedRow())
        lang_languages_->selectRow(tableIndexForLanguage(selected));
    // Runs last, so a stored language that is in the list wins over the row chosen above.
    restoreLastSelectedLanguage();
}

void VXPreferencesWindowController::adjustLanguage()
{
    lang_languages_->reloadData();
    adjustForLanguage();
}

void VXPreferencesWindowController::restoreLastSelectedLanguage()
{
    const QString identifier = pf::UserDefaults::standard()->stringForKey(kPrefsLastSelectedLanguageKey);
    if (identifier.isEmpty())
        return;
    // An identifier that no longer names a listed language ends as -1 here, and the selection is
    // left alone.
    const int row = tableIndexForLanguage(VXTextLanguageRegistry::shared()->manager()->languageWithID(identifier));
    if (row >= 0 && row != lang_languages_->selectedRow())
        lang_languages_->selectRow(row);
}

// Brings every control in line with the selected language. With no language, or the one that
// reports isNone, the models get neutral values and the controls that edit a language are
// disabled. The models are set before their menus are shown, since the menus are taken from them.
void VXPreferencesWindowController::adjustForLanguage()
{
    VXTextLanguageRegistry* registry = VXTextLanguageRegistry::shared();
    VXTextLanguageManager* manager = registry->manager();
    VXTextLanguage* language = selectedLanguage();
    const bool shown = language && !language->isNone();
    lang_openTypeModel_.setOpenTypeLanguage(shown ? language->openTypeLanguage() : VXNoOpenTypeLanguageTag);
    lang_spellingModel_.setSpellingDictionaryIdentifier(shown ? language->spellingLanguage() : QString());
    lang_inputMethodModel_->setInputMethod(shown ? language->inputMethodID() : QString());
    VXPreferencesPaneBuilder::showMenuModel(lang_openType_, lang_openTypeModel_.menu());
    VXPreferencesPaneBuilder::showMenuModel(lang_spelling_, lang_spellingModel_.menu());
    VXPreferencesPaneBuilder::showMenuModel(lang_inputMethod_, lang_inputMethodModel_->menu());
    lang_openType_->setEnabled(shown);
    lang_spelling_->setEnabled(shown);
    lang_inputMethod_->setEnabled(shown);
    lang_makeDefault_->setEnabled(shown);
    // The test of shown comes first so that the box is off without a selection, even if the
    // manager has no default language and both pointers are null.
    lang_makeDefault_->setOn(shown && manager->defaultLanguage() == language);
    lang_delete_->setEnabled(shown && !registry->isBuiltInLanguage(language));
    lang_add_->setEnabled(true);
    // This setting belongs to the language manager and not to one language, so it stays available
    // whatever is selected.
    lang_synchronise_->setEnabled(true);
    lang_synchronise_->setOn(manager->languageKeyboardSynchronisationEnabled());
}

void VXPreferencesWindowController::lang_add_language()
{
    pf::Ref<VXTextLanguage> made = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        VXLocalizedString("untitled language"), VXTextLanguage::generateUniqueIdentifier(), VXNoOpenTypeLanguageTag,
        QString(QLatin1String("")), QString());
    VXTextLanguageRegistry::shared()->addCustomLanguage(made.get());
    // Without this reset the reload would still show the old rows, and the new language would be
    // looked up as -1 instead of the row to edit.
    lang_snapshot_.reset();
    adjustLanguage();
    lang_languages_->editRow(tableIndexForLanguage(made.get()));
}

void VXPreferencesWindowController::lang_delete_language()
{
    VXTextLanguageRegistry* registry = VXTextLanguageRegistry::shared();
    VXTextLanguage* language = selectedLanguage();
    // The same condition that disables the "-" button, checked again so that a built-in language
    // is never passed on for deletion.
    if (!language || registry->isBuiltInLanguage(language))
        return;
    // Taken from the old rows, before the deletion shifts them, and kept as a language because its
    // row is looked up again afterwards. In {A, null, B, C}, deleting C finds B above and selects
    // it; deleting B finds the separator, and deleting row 0 asks for row -1, so both give null.
    VXTextLanguage* above = languageForTableIndex(lang_languages_->selectedRow() - 1);
    registry->deleteCustomLanguage(language);
    lang_snapshot_.reset();
    adjustLanguage();
    // Below a separator, the list's last language takes the selection.
    const int row = above ? tableIndexForLanguage(above) : int(unifiedLanguageArray().size()) - 1;
    lang_languages_->selectRow(row);
}

void VXPreferencesWindowController::lang_open_type_language_popup()
{
    const pf::ui::MenuItem* item = lang_openType_->selectedItem();
    // An item without an object changes nothing, so the language keeps its OpenType tag. The tag
    // travels in the item as a number.
    if (VXTextLanguage* language = selectedLanguage(); language && item && item->representedObject)
        language->setOpenTypeLanguage(uint32_t(pf::integerValue(item->representedObject.get())));
}

void VXPreferencesWindowController::lang_spelling_dictionary_popup()
{
    // Unlike the OpenType popup, an item without an object still writes: the language gets a null
    // string as its spelling dictionary.
    if (VXTextLanguage* language = selectedLanguage())
        language->setSpellingLanguage(prefsSelectedString(lang_spelling_));
}

void VXPreferencesWindowController::lang_input_method_popup()
{
    const QString source = prefsSelectedString(lang_inputMethod_);
    // An empty identifier is passed on as a null string, the form a newly added language starts
    // with.
    if (VXTextLanguage* language = selectedLanguage())
        language->setInputMethodID(source.isEmpty() ? QString() : source);
}

void VXPreferencesWindowController::lang_make_default_checkbox()
{
    // Unticking passes null, which names no language as the default. The adjustment that follows
    // reads the default back, so the box shows what the manager now holds and not merely what was
    // clicked.
    VXTextLanguageRegistry::shared()->setDefaultLanguage(lang_makeDefault_->isOn() ? selectedLanguage() : nullptr);
    adjustLanguage();
}

void VXPreferencesWindowController::lang_synchronise_language_and_keyboard_checkbox()
{
    VXTextLanguageRegistry::shared()->manager()->setLanguageKeyboardSynchronisationEnabled(lang_synchronise_->isOn());
}
