// The General pane: the measure unit, page up and down, the page limit of
// the desktop's document preview, the undo history, what the statistics
// palette counts as characters, whether story elements' pictures are made
// smaller, and the program's two
// ties to the outside, both off until the person sets them: the update
// check's schedule and address, and the usage statistics and their address;
// and the reference library file the citations are formatted from.

#include "app/preferences/VXPreferencesWindowController.h"

#include "app/controller/VXTarsinAppController.h"
#include "app/network/VXGA4Event.h"
#include "app/network/VXTarsinUpdateManager.h"
#include "app/preferences/VXPreferencesPaneBuilder.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "foundation/logging/VXLog.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "libraries/references/VXReferenceLibrary.h"
#include "libraries/references/VXReferenceManager.h"
#include "controls/popups/VXAttributePopups.h"
#include "palettes/statistics/VXStatisticsPalette.h"
#include "window/document/VXTarsinDocument.h"
#include "window/story/VXStoryPaneViewController.h"
#include "window/views/VXTextDocumentView.h"

#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Application.h"
#include "pf/ui/FilePanel.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

#include <QFileInfo>

namespace {

// Used in two places that must agree: the field shows this number while there is no limit, and
// ticking the checkbox stores it. What the field showed is thus what comes into force.
constexpr int64_t kPrefsPreviewLimitShownWhenOff = 10;
// The highest number of steps accepted, itself included.
constexpr int64_t kPrefsUndoStepsMost = 200;

} // namespace

// Lays out 16 rows, of which 5 and 10 stay empty as gaps between the groups. The controls get
// their values in loadGeneralPane, and each callback leads to a handler that writes one setting.
std::unique_ptr<pf::ui::View> VXPreferencesWindowController::makeGeneralPane()
{
    VXPreferencesPaneBuilder pane(kPaneWidth, 16, rtl_);
    pane.label(0, VXLocalizedString("Measure units:"));
    general_units_popup_ = pane.popupOf<VXMeasureUnitPopup>(0, 0, 160, [this] { general_units(); });
    pane.label(1, VXLocalizedString("Page Up and Page Down:"));
    general_pageUpAndDown_popup_ = pane.popup(1, 0, 250, [this] { general_pageUpAndDown(); });
    // The order of these two items carries the meaning: index 0 is stored as false and index 1 as
    // true, in general_pageUpAndDown and loadGeneralPane alike.
    general_pageUpAndDown_popup_->menu().addItemWithTitle(VXLocalizedString("Scroll the view"));
    general_pageUpAndDown_popup_->menu().addItemWithTitle(VXLocalizedString("Move the insertion point"));
    pane.label(2, VXLocalizedString("Document preview:"));
    general_limitQuickViewCheckbox_button_ =
        pane.checkbox(2, 0, 170, VXLocalizedString("Show only the first"), [this] { general_limitQuickViewCheckbox(); });
    general_limitQuickViewField_field_ = pane.field(2, 175, 60, [this] { general_limitQuickViewField(); });
    pane.note(2, VXPreferencesPaneBuilder::kLabelWidth + 245, 60, VXLocalizedString("pages"));
    pane.label(3, VXLocalizedString("Undo:"));
    general_undoCacheClearWithSaveRadio_button_ = pane.radio(3, 0, 300, VXLocalizedString("Clear the undo history when saving"),
                                                                [this] { general_undoCacheClearWithSaveRadio(); });
    general_undoCacheRememberLastRadio_button_ = pane.radio(4, 0, 170, VXLocalizedString("Remember the last"),
                                                               [this] { general_undoCacheRememberLastRadio(); });
    general_undoCacheStepsLimit_field_ = pane.field(4, 175, 60, [this] { general_undoCacheStepsLimit(); });
    pane.note(4, VXPreferencesPaneBuilder::kLabelWidth + 245, 60, VXLocalizedString("steps"));
    pane.label(6, VXLocalizedString("Check for updates:"));
    general_updatesRule_popup_ = pane.popup(6, 0, 160, [this] { general_updatesRule(); });
    // The position of a title is the rule number that is stored, 0 for never up to 3 for every
    // month. Reordering the titles would change the meaning of rules already stored, and a fifth
    // would need the range in adjustOutsideServices widened.
    for (const char* title : {"Never", "Every day", "Every week", "Every month"})
        general_updatesRule_popup_->menu().addItemWithTitle(VXLocalizedString(title));
    pane.label(7, VXLocalizedString("Update address:"));
    general_updatesAddress_field_ = pane.field(7, 0, 340, [this] { general_updatesAddress(); });
    pane.label(8, VXLocalizedString("Usage statistics:"));
    general_sendStatistics_button_ = pane.checkbox(8, 0, 340, VXLocalizedString("Send usage statistics to the address below"),
                                                   [this] { general_sendStatistics(); });
    pane.label(9, VXLocalizedString("Statistics address:"));
    general_statisticsAddress_field_ = pane.field(9, 0, 340, [this] { general_statisticsAddress(); });
    pane.label(11, VXLocalizedString("Statistics:"));
    statistics_includeBlanks_button_ =
        pane.checkbox(11, 0, 340, VXLocalizedString("Count blanks as characters"), [this] { statistics_includeBlanks(); });
    statistics_includeBreaks_button_ =
        pane.checkbox(12, 0, 340, VXLocalizedString("Count breaks as characters"), [this] { statistics_includeBreaks(); });
    statistics_includePunctuation_button_ = pane.checkbox(13, 0, 340, VXLocalizedString("Count punctuation as characters"),
                                                          [this] { statistics_includePunctuation(); });
    pane.label(14, VXLocalizedString("Reference library:"));
    general_referenceLibrary_field_ = pane.field(14, 0, 250, [this] { general_referenceLibraryField(); });
    pane.view().addSubview(VXMakePanelButton(pane.frameInRow(14, VXPreferencesPaneBuilder::kLabelWidth + 255, 100, 24),
                                             VXLocalizedString("Choose..."), false, [this] {
                                                 // The file panel is opened later, so that the
                                                 // button's own action has returned before the panel
                                                 // starts to run. The callback holds only the
                                                 // controller's pointer, so the controller must still
                                                 // exist by then.
                                                 pf::ui::Application::shared()->performLater(
                                                     [this] { general_referenceLibraryChoose(); });
                                             }));
    pane.label(15, VXLocalizedString("Story elements:"));
    general_limit_story_element_image_size_button_ =
        pane.checkbox(15, 0, 360, VXLocalizedString("Limit character and location pictures to 720 × 720"),
                      [this] { general_limit_story_element_image_size(); });
    return pane.takeView();
}

// Fills the controls from the stored settings and needs those made by makeGeneralPane. The adjust
// methods it calls are the ones the handlers use after a change, so loading and editing show a
// value in the same way.
void VXPreferencesWindowController::loadGeneralPane()
{
    general_units_popup_->setMeasureUnit(VXMeasureUnit::defaultMeasureUnit());
    general_pageUpAndDown_popup_->selectItemAtIndex(VXTextDocumentView::reveresePageUpAndDownMethod() ? 1 : 0);
    adjustQuickViewPreviewLimit();
    adjustUndoCacheSettings();
    adjustOutsideServices();
    adjustStatisticsOptions();
    adjustReferenceLibrary();
    general_limit_story_element_image_size_button_->setOn(VXStoryPaneViewController::limitStoryElementsImageSizes());
}

// The character and location editors read it when a picture is dropped or
// chosen; pictures already stored keep their size.
void VXPreferencesWindowController::general_limit_story_element_image_size()
{
    VXStoryPaneViewController::setLimitStoryElementsImageSizes(general_limit_story_element_image_size_button_->isOn());
}

// Shows the path as libraryPathFromSettings gives it; the two handlers below write the default and
// then come here.
void VXPreferencesWindowController::adjustReferenceLibrary()
{
    showInField(general_referenceLibrary_field_, VXLocalReferenceLibraryManager::libraryPathFromSettings());
}

// Stores the path typed, without blanks at its ends, whether or not a library can be read from it.
// An empty field is stored as well, which clears the setting without a beep.
void VXPreferencesWindowController::general_referenceLibraryField()
{
    const QString path = general_referenceLibrary_field_->stringValue().trimmed();
    QString reason;
    // The empty path is tested first, so no library is sought for it. On failure the call supplies
    // the reason that goes to the log.
    if (!path.isEmpty() && !VXCurrentReferenceLibraryAtPath(path, &reason)) {
        // The path stays as typed, so that it can be mended; citations
        // stay temporary until it names a library that can be read.
        pf::ui::Application::beep();
        VXLog_message(1, reason);
    }
    pf::UserDefaults::standard()->setStringForKey(path, VXReferenceLibraryPathDefault);
    adjustReferenceLibrary();
}

// Replaces the stored path only when a file was chosen; cancelling the panel gives an empty string
// and leaves the setting alone.
void VXPreferencesWindowController::general_referenceLibraryChoose()
{
    pf::ui::OpenPanelOptions options;
    options.title = VXLocalizedString("Choose the Reference Library");
    options.types = {{VXLocalizedString("BibTeX or CSL-JSON"), {QStringLiteral("bib"), QStringLiteral("json")}}};
    // The panel starts in the folder of the current library: for /home/books/refs.bib that is
    // /home/books. With no library set, the directory option is left as it is by default.
    const QString current = VXLocalReferenceLibraryManager::libraryPathFromSettings();
    if (!current.isEmpty())
        options.directory = QFileInfo(current).absolutePath();
    const QString chosen = pf::ui::runOpenPanel(window(), options);
    if (chosen.isEmpty())
        return;
    pf::UserDefaults::standard()->setStringForKey(chosen, VXReferenceLibraryPathDefault);
    adjustReferenceLibrary();
}

// The shared palette holds these three options and the pane keeps no copy, so the checkboxes are
// set from what the palette reports.
void VXPreferencesWindowController::adjustStatisticsOptions()
{
    const VXStatisticsPalette& statistics = VXStatisticsPalette::sharedPalette();
    statistics_includeBlanks_button_->setOn(statistics.doesIncludeBlanks());
    statistics_includeBreaks_button_->setOn(statistics.doesIncludeBreaks());
    statistics_includePunctuation_button_->setOn(statistics.doesIncludePunctuation());
}

// Writes one option, then reads all three again, so the boxes show what the palette holds and not
// merely what was clicked. The next two handlers work in the same way.
void VXPreferencesWindowController::statistics_includeBlanks()
{
    VXStatisticsPalette::sharedPalette().setDoesIncludeBlanks(statistics_includeBlanks_button_->isOn());
    adjustStatisticsOptions();
}

void VXPreferencesWindowController::statistics_includeBreaks()
{
    VXStatisticsPalette::sharedPalette().setDoesIncludeBreaks(statistics_includeBreaks_button_->isOn());
    adjustStatisticsOptions();
}

void VXPreferencesWindowController::statistics_includePunctuation()
{
    VXStatisticsPalette::sharedPalette().setDoesIncludePunctuation(statistics_includePunctuation_button_->isOn());
    adjustStatisticsOptions();
}

// Shows the settings of both services together, so each of the four handlers for them can end with
// this one call.
void VXPreferencesWindowController::adjustOutsideServices()
{
    const int rule = VXTarsinUpdateManager::automaticCheckForUpdatesRule();
    // A stored rule outside 0 to 3, such as 7 or -1, is shown as the first item. This affects the
    // display only; the stored number is not changed.
    general_updatesRule_popup_->selectItemAtIndex(rule >= 0 && rule <= 3 ? rule : 0);
    showInField(general_updatesAddress_field_, VXTarsinUpdateManager::updateAddress());
    general_sendStatistics_button_->setOn(VXGA4Event::analyticsEnabled());
    showInField(general_statisticsAddress_field_, VXGA4Event::endpoint());
}

// The value -1 stands for no limit. A limit of 25 gives a ticked box and 25 in the field; -1 gives
// an empty box and the number 10.
void VXPreferencesWindowController::adjustQuickViewPreviewLimit()
{
    const int64_t limit = VXTarsinAppController::quickViewPreviewLimit();
    general_limitQuickViewCheckbox_button_->setOn(limit != -1);
    showInField(general_limitQuickViewField_field_,
                QString::number(limit == -1 ? kPrefsPreviewLimitShownWhenOff : limit));
}

// Sets both radio buttons from one flag, so exactly one of them is on. The number of steps stays
// visible while the history is cleared on saving, but cannot be edited then.
void VXPreferencesWindowController::adjustUndoCacheSettings()
{
    const bool clears = VXTarsinDocument::clearUndoWhenSaving();
    general_undoCacheClearWithSaveRadio_button_->setOn(clears);
    general_undoCacheRememberLastRadio_button_->setOn(!clears);
    general_undoCacheStepsLimit_field_->setEditable(!clears);
    showInField(general_undoCacheStepsLimit_field_, QString::number(VXTarsinDocument::undoCacheStepsLimit()));
}

void VXPreferencesWindowController::general_units()
{
    // With no unit selected the default is left as it was.
    if (VXMeasureUnit* unit = general_units_popup_->measureUnit())
        unit->makeDefault();
}

void VXPreferencesWindowController::general_pageUpAndDown()
{
    VXTextDocumentView::setReveresePageUpAndDownMethod(general_pageUpAndDown_popup_->indexOfSelectedItem() == 1);
}

// Ticking the box starts from 10 each time. A limit of 25 that is switched off is stored as -1, so
// switching it on again gives 10 and not 25.
void VXPreferencesWindowController::general_limitQuickViewCheckbox()
{
    VXTarsinAppController::setQuickViewPreviewLimit(general_limitQuickViewCheckbox_button_->isOn()
                                                        ? kPrefsPreviewLimitShownWhenOff
                                                        : -1);
    adjustQuickViewPreviewLimit();
}

// Entering a number also switches the limit on, because the checkbox is ticked for anything but
// -1. That value cannot be typed in, as zero and negative numbers are refused.
void VXPreferencesWindowController::general_limitQuickViewField()
{
    // The fraction is cut off: 12.7 gives 12, while 0.5 gives 0 and is refused.
    const int64_t value = int64_t(general_limitQuickViewField_field_->floatValue());
    if (value <= 0)
        pf::ui::Application::beep();
    else
        VXTarsinAppController::setQuickViewPreviewLimit(value);
    // After a refused entry this puts the number in force back into the field; after an accepted
    // one it also updates the checkbox.
    adjustQuickViewPreviewLimit();
}

void VXPreferencesWindowController::general_undoCacheClearWithSaveRadio()
{
    VXTarsinDocument::setClearsWhenSaving(general_undoCacheClearWithSaveRadio_button_->isOn());
    adjustUndoCacheSettings();
}

// Writes the same flag as the other radio button, with the sense reversed: remembering the last
// steps means not clearing on save.
void VXPreferencesWindowController::general_undoCacheRememberLastRadio()
{
    VXTarsinDocument::setClearsWhenSaving(!general_undoCacheRememberLastRadio_button_->isOn());
    adjustUndoCacheSettings();
}

// Unlike the page limit, a number out of range is not refused but moved to the nearest bound and
// stored: 0 or -5 becomes 1, 350 becomes 200, each with a beep. Both 1 and 200 are accepted
// silently.
void VXPreferencesWindowController::general_undoCacheStepsLimit()
{
    int64_t steps = int64_t(general_undoCacheStepsLimit_field_->floatValue());
    if (steps <= 0 || steps > kPrefsUndoStepsMost) {
        pf::ui::Application::beep();
        steps = steps <= 0 ? 1 : kPrefsUndoStepsMost;
    }
    VXTarsinDocument::setUndoCacheStepsLimit(steps);
    // Needed after a moved number, so that the field shows 200 and not the 350 that was typed.
    adjustUndoCacheSettings();
}

// The index of the chosen title is the rule itself, which ties this to the order of the titles in
// makeGeneralPane.
void VXPreferencesWindowController::general_updatesRule()
{
    VXTarsinUpdateManager::setAutomaticCheckForUpdatesRule(general_updatesRule_popup_->indexOfSelectedItem());
    adjustOutsideServices();
}

// The text is handed over as typed, with no check here, and an empty field is passed on too.
// Reading it back shows the address the update manager now reports.
void VXPreferencesWindowController::general_updatesAddress()
{
    VXTarsinUpdateManager::setUpdateAddress(general_updatesAddress_field_->stringValue());
    adjustOutsideServices();
}

// Changes only the switch. The address is a setting of its own, and ticking the box does not fill
// it in.
void VXPreferencesWindowController::general_sendStatistics()
{
    VXGA4Event::setAnalyticsEnabled(general_sendStatistics_button_->isOn());
    adjustOutsideServices();
}

void VXPreferencesWindowController::general_statisticsAddress()
{
    VXGA4Event::setEndpoint(general_statisticsAddress_field_->stringValue());
    // Reads the address back from VXGA4Event, so the field shows the one it reports, not just the
    // text entered.
    adjustOutsideServices();
}
