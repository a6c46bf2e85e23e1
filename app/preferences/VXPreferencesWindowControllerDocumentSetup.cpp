// The Document setup pane: the names of the document variables, the change
// author's name and colour, the zoom and spread new windows open with, and
// the names of the character-style variations.

#include "app/preferences/VXPreferencesWindowController.h"

#include "app/controller/VXTarsinAppController.h"
#include "app/preferences/VXPreferencesEditableList.h"
#include "app/preferences/VXPreferencesPaneBuilder.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/zoom/VXZoomPopup.h"
#include "window/controls/VXAuthorColorPopup.h"
#include "window/document/VXTarsinDocument.h"

#include "pf/Array.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Application.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

namespace {

// Both the number of rows in the list and the length to which the names are padded, so that each
// row shown has an entry to edit.
constexpr int kPrefsDocumentVariableCount = 20;
// The rows 0 to 7 are used directly as variation values.
constexpr int kPrefsStyleVariationCount = 8;

} // namespace

// Creates the controls and the callbacks through which the two lists fetch their text;
// loadDocumentSetupPane then supplies the values.
std::unique_ptr<pf::ui::View> VXPreferencesWindowController::makeDocumentSetupPane()
{
    VXPreferencesPaneBuilder pane(kPaneWidth, 14, rtl_);
    pane.label(0, VXLocalizedString("Author name:"));
    docSetup_authorName_ = pane.field(0, 0, 250, [this] { docSetup_authorNameField(); });
    pane.label(1, VXLocalizedString("Author colour:"));
    docSetup_authorColor_ = pane.popupOf<VXAuthorColorPopup>(1, 0, 160, [this] { docSetup_authorColorPopup(); });
    pane.label(2, VXLocalizedString("New windows:"));
    // The plain action is left empty because the choice arrives through zoomAction, set on the
    // next line. Storing in both would handle one choice twice.
    docSetup_zoom_ = pane.popupOf<VXZoomPopup>(2, 0, 160, [] {});
    docSetup_zoom_->zoomAction = [this](VXZoomPopup&) { docSetup_defaultZoomPopup(); };

    pane.label(3, VXLocalizedString("Document variables:"));
    docSetup_variables_ = pane.list(3, 0, 200, 5);
    docSetup_variables_->numberOfRows = [] { return kPrefsDocumentVariableCount; };
    docSetup_variables_->valueAtRow = [this](int row) {
        // A row beyond the loaded names reads as empty, which covers the time before
        // loadDocumentSetupPane has run.
        return row < docSetup_variableNames_.size() ? docSetup_variableNames_[row] : QString();
    };
    docSetup_variables_->setValueAtRow = [this](int row, const QString& text) { docSetupSetVariableName(row, text); };

    pane.label(9, VXLocalizedString("Style variations:"));
    styles_variations_ = pane.list(9, 0, 200, 5);
    styles_variations_->numberOfRows = [] { return kPrefsStyleVariationCount; };
    // No copy of these names is kept in the window: each reading and each edit goes to the
    // variation itself, so the callbacks capture nothing.
    styles_variations_->valueAtRow = [](int row) {
        return VXCharacterStyleVariation::characterStyleVariationWithValue(row)->variationName();
    };
    styles_variations_->setValueAtRow = [](int row, const QString& text) {
        // An emptied name keeps the old one.
        if (!text.isEmpty())
            VXCharacterStyleVariation::characterStyleVariationWithValue(row)->setVariationName(text);
    };
    return pane.takeView();
}

void VXPreferencesWindowController::loadDocumentSetupPane()
{
    // The names are read once, when the window is made; each edit stores
    // all of them.
    docSetup_variableNames_.clear();
    const pf::Ref<pf::Array> names = pf::UserDefaults::standard()->arrayForKey(VXCustomVariableNamesKey);
    // A missing default gives a null array, and the loop is then skipped.
    for (size_t i = 0; names && i < names->count(); ++i)
        docSetup_variableNames_ << pf::stringValue(names->objectAtIndex(i));
    // Three stored names are followed by 17 empty ones. A longer stored array is not cut: the
    // names past the twentieth have no row but are written back with the others.
    while (docSetup_variableNames_.size() < kPrefsDocumentVariableCount)
        docSetup_variableNames_ << QString();
    docSetup_zoom_->setZoomPercent(VXTarsinDocument::defaultNominalZoomPercent());
    docSetup_zoom_->setSpreadMode(VXTarsinDocument::defaultSpreadMode());
    // Has to come after the names are filled in, since the list reads them through valueAtRow.
    docSetup_variables_->reloadData();
    styles_variations_->reloadData();
    adjustTrackChanges();
}

void VXPreferencesWindowController::adjustTrackChanges()
{
    showInField(docSetup_authorName_, VXTarsinDocument::defaultAuthorName());
    docSetup_authorColor_->setAuthorColor(VXTarsinDocument::defaultAuthorColor());
}

// An empty name or a row outside the loaded names is ignored, and the earlier name stays.
void VXPreferencesWindowController::docSetupSetVariableName(int row, const QString& name)
{
    if (name.isEmpty() || row < 0 || row >= docSetup_variableNames_.size())
        return;
    docSetup_variableNames_[row] = name;
    pf::Ref<pf::MutableArray> stored = pf::MutableArray::create();
    // Empty names are stored too, because a variable is known by its position. Naming only row 4
    // writes 20 strings, of which the fifth has text; leaving out the empty ones would move it to
    // row 0 at the next load.
    for (const QString& each : docSetup_variableNames_)
        stored->addObject(pf::str(each));
    pf::UserDefaults::standard()->setObjectForKey(stored, VXCustomVariableNamesKey);
}

void VXPreferencesWindowController::docSetup_authorNameField()
{
    const QString name = docSetup_authorName_->stringValue();
    if (name.isEmpty())
        pf::ui::Application::beep();
    else
        VXTarsinDocument::setDefaultAuthorName(name);
    // Runs in both cases: after an empty entry it puts the stored name back into the field.
    adjustTrackChanges();
}

void VXPreferencesWindowController::docSetup_authorColorPopup()
{
    // With no colour selected the stored one is kept.
    if (VXAuthorColor* color = docSetup_authorColor_->authorColor())
        VXTarsinDocument::setDefaultAuthorColor(color);
}

// One popup serves two settings. isZoomAction tells which kind of item was chosen, and only that
// setting is written; the other keeps its value.
void VXPreferencesWindowController::docSetup_defaultZoomPopup()
{
    if (docSetup_zoom_->isZoomAction())
        VXTarsinDocument::setDefaultNominalZoomPercent(docSetup_zoom_->getZoomPercent());
    else
        VXTarsinDocument::setDefaultSpreadMode(docSetup_zoom_->getSpreadMode());
}
