// The Open & Save pane: how changed styles are matched, the encoding plain
// text is opened in, the RTF import's font handling, autosave, automatic
// backups, the default templates of new and of imported documents (each
// chosen in the template browser sheet), whether New starts from the
// template browser, packages, and the language settings of imported
// documents.

#include "app/preferences/VXPreferencesWindowController.h"

#include "app/controller/VXTarsinDocumentController.h"
#include "app/preferences/VXPreferencesPaneBuilder.h"
#include "app/support/VXApplicationSupportResourceManager.h"
#include "app/templates/VXOpenTemplateWindow.h"
#include "app/templates/VXTemplateBrowserSheet.h"
#include "rtf/rtfimport/VXRTFFontManager.h"
#include "libraries/templates/VXTemplateID.h"
#include "libraries/templates/VXTemplateManager.h"
#include "attributes/encodings/VXEncoding.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popups/VXEncodingPopup.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleImageView.h"
#include "attributes/values/VXImageDecoding.h"
#include "window/document/VXTarsinDocument.h"

#include "pf/ArchivedObjects.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Desktop.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

#include <QUrl>

namespace {

// The popup lists "only when a font is unmatched" (2) between "never" (0)
// and "always" (1).
constexpr int64_t kPrefsRtfValueForItem[] = {0, 2, 1};

// Keeps the typed interval within 1 to 60 whole minutes: 0, 1 and negative numbers give 1, 2 to 60
// stay as typed, and 90 gives 60.
int64_t prefsBackupMinutes(int64_t typed) { return typed < 2 ? 1 : (typed > 60 ? 60 : typed); }

// A template's own picture, decoded; none without one or when it does not
// decode.
pf::Ref<VXImage> prefsTemplatePicture(VXTemplateManager* templates, const VXTemplateID* templateID)
{
    // Without a manager the bytes stay empty, so the test below ends the function just as it does
    // for a template that has no picture.
    const QByteArray bytes = templates ? templates->templatePreviewForTemplateIDIsCustom(templateID, nullptr) : QByteArray();
    const VXImageCodec* codec = VXImageCodec::shared();
    if (bytes.isEmpty() || !codec)
        return nullptr;
    // The decoder's message is received but goes no further: a picture that fails to decode, or
    // decodes to the missing-image placeholder, comes back as null, and the pane then has no
    // picture to show.
    QString error;
    pf::Ref<VXImage> image = codec->imageWithDataExtension(bytes, pf::ArchivedImage::extensionForImageBytes(bytes), &error);
    return image && !image->isMissingImage() ? image : nullptr;
}

} // namespace

// Finds the popup item for a stored value by searching the table, since item order and values
// differ: value 2 is item 1, and value 1 is item 2. A value that is not in the table gives -1,
// which adjustOpenAndSave() takes to mean that the selection is left alone.
int VXPreferencesWindowController::rtfHandlingItemForValue(int64_t value)
{
    for (int item = 0; item < 3; ++item)
        if (kPrefsRtfValueForItem[item] == value)
            return item;
    return -1;
}

int64_t VXPreferencesWindowController::rtfHandlingValueForItem(int item)
{
    // The range test comes before the table is indexed, so an item outside 0 to 2 gives -1 and the
    // popup's action stores nothing.
    return item >= 0 && item < 3 ? kPrefsRtfValueForItem[item] : -1;
}

// Gives the radio button for a mode, or null outside 0 to 2, so a caller has to test the result.
VXCheckboxButton* VXPreferencesWindowController::opensave_autosaveModeRadio_(int64_t mode) const
{
    return mode >= 0 && mode < 3 ? opensave_autosaveMode_[mode] : nullptr;
}

// Builds the controls from the top row down and keeps plain pointers to those that are read or
// changed later; the view tree that is returned owns them. No setting is read here: the controls
// get their values from adjustOpenAndSave(), which needs all of them to exist.
std::unique_ptr<pf::ui::View> VXPreferencesWindowController::makeOpenAndSavePane()
{
    // Made tall enough for any content, then cut to the rows it took.
    VXPreferencesPaneBuilder pane(kPaneWidth, 40, rtl_);
    // Counts the rows as they fill. Controls that share a row pass plain row, and the last one in
    // it passes row++, so a control added at the end of a shared row must take over the increment.
    int row = 0;
    pane.label(row, VXLocalizedString("Changed styles:"));
    opensave_preserveStyles_ = pane.radio(row++, 0, 330, VXLocalizedString("Preserve the document's styles"),
                                          [this] { opensave_changedStylesHandlingPreserveDocumentStylesRadio(); });
    opensave_updateStyles_ = pane.radio(row++, 0, 330, VXLocalizedString("Update the document's styles"),
                                        [this] { opensave_changedStylesHandlingUpdateDocumentStylesRadio(); });
    pane.label(row, VXLocalizedString("Plain text encoding:"));
    opensave_encoding_ = pane.popupOf<VXEncodingPopup>(row++, 0, 260, [this] { opensave_plainTextEncoding(); });
    pane.label(row, VXLocalizedString("RTF fonts:"));
    opensave_rtfHandling_ = pane.popup(row++, 0, 260, [this] { opensave_rtfFontMatchingHandling(); });
    // The three items must stay in the order of kPrefsRtfValueForItem, because the selected index
    // alone decides which value is stored.
    opensave_rtfHandling_->menu().addItemWithTitle(VXLocalizedString("Never show font matching"));
    opensave_rtfHandling_->menu().addItemWithTitle(VXLocalizedString("Show font matching for unmatched fonts"));
    opensave_rtfHandling_->menu().addItemWithTitle(VXLocalizedString("Always show font matching"));
    pane.label(row, VXLocalizedString("Autosave:"));
    // The index in opensave_autosaveMode_ is also the mode that the button's action stores, so
    // adjustAutosaveWidgets() can compare it directly with the preference.
    opensave_autosaveMode_[0] = pane.radio(row++, 0, 200, VXLocalizedString("Off"), [this] { opensave_autosaveModeRadio(0); });
    opensave_autosaveMode_[1] = pane.radio(row++, 0, 300, VXLocalizedString("Save in place as you work"),
                                           [this] { opensave_autosaveModeRadio(1); });
    opensave_autosaveMode_[2] = pane.radio(row, 0, 110, VXLocalizedString("Save every"), [this] { opensave_autosaveModeRadio(2); });
    // Shares its row with the third radio button: the button is 110 wide and the field starts at
    // 115.
    opensave_autosaveField_field_ = pane.field(row, 115, 50, [this] { opensave_autosaveField(); });
    pane.note(row++, VXPreferencesPaneBuilder::kLabelWidth + 175, 70, VXLocalizedString("minutes"));
    // Has a row of its own that stays reserved while the note is hidden, so the rows below do not
    // move when adjustAutosaveWidgets() shows or hides it.
    opensave_relaunchNote_ = pane.note(row++, VXPreferencesPaneBuilder::kLabelWidth, 340,
                                       VXLocalizedString("The change takes effect when Tarsin starts again."));
    pane.label(row, VXLocalizedString("Backups:"));
    opensave_autobackup_ = pane.checkbox(row, 0, 110, VXLocalizedString("Back up every"), [this] { opensave_autobackupCheckbox(); });
    opensave_autobackupField_field_ = pane.field(row, 115, 50, [this] { opensave_autobackupField(); });
    pane.note(row, VXPreferencesPaneBuilder::kLabelWidth + 175, 70, VXLocalizedString("minutes"));
    pane.view().addSubview(VXMakePanelButton(pane.frameInRow(row++, VXPreferencesPaneBuilder::kLabelWidth + 250, 110, 24),
                                             VXLocalizedString("Open Folder"), false, [this] { opensave_openBackupFolder(); }));
    // The default template's name over its description, its picture beside
    // them and the button that opens the browser; the import template's
    // name and button in the row below.
    const double templateColumn = VXPreferencesPaneBuilder::kLabelWidth;
    const double rowHeight = VXPreferencesPaneBuilder::kRowHeight;
    pane.label(row, VXLocalizedString("Default template:"));
    opensave_templateName_ = pane.note(row, templateColumn, 150, QString());
    const pf::Rect preview = pane.frameInRow(row, templateColumn + 160, 96, 96);
    // The picture is 96 high, more than its one row, so its frame is moved down by one and a half
    // rows to lie beside the name and the description. Down is negative here because y grows
    // upward.
    opensave_templatePreview_ = static_cast<VXSimpleImageView*>(
        pane.view().addSubview(std::make_unique<VXSimpleImageView>(pf::offsetRect(preview, 0, -1.5 * rowHeight))));
    // The button closes the row of the template's name, so the description starts in the next one.
    opensave_templateBrowse_ = static_cast<VXBlockBasedButton*>(pane.view().addSubview(
        VXMakePanelButton(pane.frameInRow(row++, templateColumn + 265, 85, 24), VXLocalizedString("Choose…"), false,
                          [this] { opensave_default_template_browse(); })));
    // The description wraps over three rows.
    opensave_templateDescription_ = pane.note(row, templateColumn, 150, QString());
    const pf::Rect firstLine = opensave_templateDescription_->frame();
    // Lowering the origin by two rows and adding the same amount to the height keeps the top edge
    // in place. With rows of 30, a line at y 100 and 20 high becomes y 40 and 80 high, and its top
    // stays at 120.
    opensave_templateDescription_->setFrame(pf::makeRect(firstLine.origin.x, firstLine.origin.y - 2 * rowHeight,
                                                         firstLine.size.width, firstLine.size.height + 2 * rowHeight));
    // Steps over the three rows of the description; with fewer, the import template's row would
    // overlap it.
    row += 3;
    pane.label(row, VXLocalizedString("Import template:"));
    opensave_importTemplateName_ = pane.note(row, templateColumn, 250, QString());
    opensave_importTemplateBrowse_ = static_cast<VXBlockBasedButton*>(pane.view().addSubview(
        VXMakePanelButton(pane.frameInRow(row++, templateColumn + 265, 85, 24), VXLocalizedString("Choose…"), false,
                          [this] { opensave_defaultImportTemplateBrowse(); })));
    pane.label(row, VXLocalizedString("New documents:"));
    opensave_showBrowser_ = pane.radio(row++, 0, 330, VXLocalizedString("Show the template browser"),
                                       [this] { opensave_new_document_show_template_browser(); });
    opensave_useDefault_ = pane.radio(row++, 0, 330, VXLocalizedString("Use the default template"),
                                      [this] { opensave_new_document_use_default_template(); });
    opensave_packages_ = pane.checkbox(row++, 0, 330, VXLocalizedString("Save documents as packages"),
                                       [this] { opensave_saveDocumentsAsPackages(); });
    opensave_ignoreLanguage_ = pane.checkbox(row++, 0, 360, VXLocalizedString("Ignore the language settings of imported documents"),
                                             [this] { opensave_ignoreLangaugeSettingsInImportedDocumentsCheckbox(); });
    // The last row++ has moved past the last control, so row is now the number of rows used, 18
    // with the present controls, and the view is cut to that height.
    return pane.takeViewOfRows(row);
}

// Reads the settings anew and puts them into the controls. Actions that affect other controls, or
// whose input may be altered, store first and then call this, so the pane shows what was kept and
// not what was typed.
void VXPreferencesWindowController::adjustOpenAndSave()
{
    // The control pointers below are used without a test, so nothing is done until there is a
    // window.
    if (!window_)
        return;
    adjustChangedStylesHandlingRadio();
    // The kinds of entries the popup offers are set first, then the current encoding is selected
    // among them.
    opensave_encoding_->setShowUnicodeShowUTF8ShowAutoDetect(false, true, false);
    opensave_encoding_->setEncoding(VXEncoding::defaultForPlainTextOpen());
    const int rtfItem = rtfHandlingItemForValue(VXRTFFontManager::getImportHandling());
    // A stored value that none of the items stands for leaves the popup's selection as it is.
    if (rtfItem >= 0)
        opensave_rtfHandling_->selectItemAtIndex(rtfItem);
    adjustAutosaveWidgets();

    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    // Comes before the two backup keys are read below; keep this order.
    VXTarsinDocument::initializeClass();
    const bool backups = defaults->boolForKey(VXTarsinDocument::AutoBackupEnabledKey);
    opensave_autobackup_->setOn(backups);
    // The interval can be edited just while backups are on, but it is shown either way.
    opensave_autobackupField_field_->setEditable(backups);
    showInField(opensave_autobackupField_field_,
                QString::number(int64_t(defaults->doubleForKey(VXTarsinDocument::AutoBackupIntervalKey))));

    VXTemplateManager* templates = VXTemplateManager::sharedManager();
    // This is the template to display, which may be the blank one in place of the stored choice.
    // The name, description and picture all come from this one identifier, so they cannot describe
    // different templates.
    const pf::Ref<VXTemplateID> shown = shownTemplateID(false);
    opensave_templateName_->setText(templates ? templates->localizedTemplateNameForID(shown.get()) : QString());
    opensave_templateDescription_->setText(templates ? templates->localizedTemplateDescriptionForID(shown.get()) : QString());
    opensave_templatePreview_->setImage(prefsTemplatePicture(templates, shown.get()));
    const pf::Ref<VXTemplateID> shownForImport = shownTemplateID(true);
    opensave_importTemplateName_->setText(templates ? templates->localizedTemplateNameForID(shownForImport.get()) : QString());
    opensave_importTemplateBrowse_->setEnabled(true);

    opensave_ignoreLanguage_->setOn(VXTarsinDocument::ignoreLanguageSettingsForImportedDocuments());
    opensave_packages_->setOn(VXTarsinDocument::saveDocumentsAsPackages());
    // One flag drives both radio buttons, so exactly one of them is on after each refresh.
    const bool skip = VXOpenTemplateWindow::skipTemplateBrowser();
    opensave_showBrowser_->setOn(!skip);
    opensave_useDefault_->setOn(skip);
}

pf::Ref<VXTemplateID> VXPreferencesWindowController::shownTemplateID(bool forImport)
{
    // A stored template that is gone shows the blank one; the stored choice stays.
    pf::Ref<VXTemplateID> stored = forImport ? VXTarsinDocumentController::defaultImportTemplateID()
                                             : VXTarsinDocumentController::defaultTemplateID();
    VXTemplateManager* templates = VXTemplateManager::sharedManager();
    // Without a manager there is nothing to look the template up in, and the stored identifier is
    // returned unchecked.
    if (templates && !templates->assetItemForTemplateID(stored.get()))
        return VXTemplateManager::blankTemplateID();
    return stored;
}

void VXPreferencesWindowController::adjustChangedStylesHandlingRadio()
{
    // Method 0 preserves the document's styles and method 1 updates them; for another value both
    // buttons are off.
    const int32_t method = VXTarsinDocument::changedStylesMatchingMethod();
    opensave_preserveStyles_->setOn(method == 0);
    opensave_updateStyles_->setOn(method == 1);
}

// Refreshes the radio buttons, the interval field and the relaunch note together, since a change
// of mode affects all three. The mode and interval shown are the stored preferences, which can
// differ from those the running program uses.
void VXPreferencesWindowController::adjustAutosaveWidgets()
{
    const int64_t mode = VXTarsinDocument::autosaveModePreference();
    const int64_t interval = VXTarsinDocument::autosaveIntervalPreference();
    // Turns the other buttons off as well as the chosen one on; a mode outside 0 to 2 leaves all
    // three off.
    for (int64_t m = 0; m < 3; ++m)
        opensave_autosaveMode_[m]->setOn(mode == m);
    opensave_autosaveField_field_->setEditable(mode == VXTarsinDocument::kAutosaveTimed);
    showInField(opensave_autosaveField_field_, QString::number(interval));
    // The mode and interval in force were read at launch.
    const int64_t actualMode = VXTarsinDocument::actualAutosaveMode();
    // A different mode always needs a relaunch, but a different interval counts only when both
    // modes are timed. Timed at 10 minutes over a running 5 shows the note; going from 5 to 10
    // while both modes are off does not. Setting the old values again hides it.
    const bool relaunch = mode != actualMode || (mode == VXTarsinDocument::kAutosaveTimed &&
                                                 actualMode == VXTarsinDocument::kAutosaveTimed &&
                                                 interval != VXTarsinDocument::actualAutosaveInterval());
    opensave_relaunchNote_->setHidden(!relaunch);
}

void VXPreferencesWindowController::opensave_changedStylesHandlingPreserveDocumentStylesRadio()
{
    // Stores the state the button has after the click, then the refresh sets both buttons from the
    // stored method, which turns the other one off.
    VXTarsinDocument::setChengedStylesMatchingMethod(opensave_preserveStyles_->isOn() ? 0 : 1);
    adjustChangedStylesHandlingRadio();
}

void VXPreferencesWindowController::opensave_changedStylesHandlingUpdateDocumentStylesRadio()
{
    // The mirror of the action above: here an on button stands for 1, not 0.
    VXTarsinDocument::setChengedStylesMatchingMethod(opensave_updateStyles_->isOn() ? 1 : 0);
    adjustChangedStylesHandlingRadio();
}

void VXPreferencesWindowController::opensave_plainTextEncoding()
{
    // If the popup gives no encoding, the earlier default stays.
    if (VXEncoding* encoding = opensave_encoding_->encoding())
        encoding->makeDefaultForPlainTextOpen();
}

void VXPreferencesWindowController::opensave_rtfFontMatchingHandling()
{
    // Goes from item to value through the table: item 1 stores 2 and item 2 stores 1. With no
    // valid item the value is -1 and the setting is not touched.
    const int64_t value = rtfHandlingValueForItem(opensave_rtfHandling_->indexOfSelectedItem());
    if (value >= 0)
        VXRTFFontManager::setImportHandling(value);
}

void VXPreferencesWindowController::opensave_autosaveModeRadio(int64_t mode)
{
    // The preference must be stored before the refresh, which reads it back to set the buttons,
    // open or lock the interval field and decide on the relaunch note.
    VXTarsinDocument::setAutosaveModePreference(mode);
    adjustAutosaveWidgets();
}

void VXPreferencesWindowController::opensave_autosaveField()
{
    // The conversion drops the fraction, so 7.9 is passed on as 7. The refresh then writes the
    // stored interval into the field, replacing what was typed.
    VXTarsinDocument::setAutosaveIntervalPreference(int64_t(opensave_autosaveField_field_->floatValue()));
    adjustAutosaveWidgets();
}

void VXPreferencesWindowController::opensave_autobackupCheckbox()
{
    // The refresh that follows makes the interval field editable or locks it to match the
    // checkbox.
    pf::UserDefaults::standard()->setBoolForKey(opensave_autobackup_->isOn(), VXTarsinDocument::AutoBackupEnabledKey);
    adjustOpenAndSave();
}

void VXPreferencesWindowController::opensave_autobackupField()
{
    // The fraction is dropped before the limits apply: 0.5 becomes 0 and then 1, and 75 becomes
    // 60. The refresh puts the resulting number in the field.
    const int64_t minutes = prefsBackupMinutes(int64_t(opensave_autobackupField_field_->floatValue()));
    pf::UserDefaults::standard()->setDoubleForKey(double(minutes), VXTarsinDocument::AutoBackupIntervalKey);
    adjustOpenAndSave();
}

void VXPreferencesWindowController::opensave_openBackupFolder()
{
    // Where the copies of unsaved changes are kept.
    const QString folder =
        VXApplicationSupportResourceManager::sharedManager().resourceFolderPathCreatingFolders(QStringLiteral("Recovery"));
    // An empty path means there is no folder to show, so the desktop is not called.
    if (!folder.isEmpty())
        pf::ui::openAddressWithDesktop(QUrl::fromLocalFile(folder).toString());
}

void VXPreferencesWindowController::opensave_new_document_show_template_browser()
{
    // The stored flag says whether to skip the browser, so this button's state is inverted; the
    // button for the default template stores its state as it is.
    VXOpenTemplateWindow::setSkipTemplateBrowser(!opensave_showBrowser_->isOn());
    adjustOpenAndSave();
}

void VXPreferencesWindowController::opensave_new_document_use_default_template()
{
    VXOpenTemplateWindow::setSkipTemplateBrowser(opensave_useDefault_->isOn());
    adjustOpenAndSave();
}

void VXPreferencesWindowController::opensave_saveDocumentsAsPackages()
{
    // No other control in the pane depends on this setting, so no refresh follows.
    VXTarsinDocument::setSaveDocumentsAsPackages(opensave_packages_->isOn());
}

void VXPreferencesWindowController::opensave_ignoreLangaugeSettingsInImportedDocumentsCheckbox()
{
    VXTarsinDocument::setIgnoreLanguageSettingsForImportedDocuments(opensave_ignoreLanguage_->isOn());
}

void VXPreferencesWindowController::opensave_default_template_browse() { runTemplateBrowserSheet(false); }

void VXPreferencesWindowController::opensave_defaultImportTemplateBrowse() { runTemplateBrowserSheet(true); }

// Serves both Choose buttons; forImport decides which default is read for the sheet and which one
// is written afterwards, and the two must match.
void VXPreferencesWindowController::runTemplateBrowserSheet(bool forImport)
{
    // Takes the stored identifier and not the one from shownTemplateID(), so the sheet gets the
    // real choice even while the pane shows the blank template in its place.
    const pf::Ref<VXTemplateID> stored = forImport ? VXTarsinDocumentController::defaultImportTemplateID()
                                                   : VXTarsinDocumentController::defaultTemplateID();
    VXTemplateBrowserSheet sheet(stored.get());
    // Set before the sheet runs, as the sheet's outcome is read as soon as runSheetForWindow()
    // returns.
    sheet.didShow = templateBrowserSheetDidShow;
    sheet.runSheetForWindow(window_.get());
    // A sheet closed without a choice leaves the stored default untouched.
    if (sheet.didChoose()) {
        const pf::Ref<VXTemplateID> chosen = sheet.choosenTemplateID();
        if (forImport)
            VXTarsinDocumentController::setDefaultImportTemplateID(chosen.get());
        else
            VXTarsinDocumentController::setDefaultTemplateID(chosen.get());
    }
    // Runs in both cases; after a choice it brings the new name, description and picture into the
    // pane.
    adjustOpenAndSave();
}
