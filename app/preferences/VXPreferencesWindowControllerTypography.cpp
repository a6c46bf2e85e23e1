// The Typography pane: typographer's quotes (the style and its four
// quotes), the character new decimal tabs align on, the marking of
// substitute fonts on screen, and the size of the story pane's points.

#include "app/preferences/VXPreferencesWindowController.h"

#include "app/preferences/VXPreferencesPaneBuilder.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text-editing/typing/VXTypographerQuotesOptions.h"
#include "text-editing/typing/VXTypographerQuoteStyles.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/tabs/VXTab.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/popups/VXSizePopup.h"
#include "window/document/VXTarsinDocument.h"

#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Application.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

// Places the controls in fixed rows and keeps pointers to them, while the returned view owns them.
// Their values come later, from loadTypographyPane() and adjustTypography().
std::unique_ptr<pf::ui::View> VXPreferencesWindowController::makeTypographyPane()
{
    VXPreferencesPaneBuilder pane(kPaneWidth, 8, rtl_);
    pane.label(0, VXLocalizedString("Quotes:"));
    typography_quotesEnable_ = pane.checkbox(0, 0, 250, VXLocalizedString("Use typographer's quotes"),
                                             [this] { typography_typographrsQuotes_Enable(); });
    typography_quotesPopup_ = pane.popup(1, 0, 250, [this] { typography_typographrsQuotes_Popup(); });
    // The quote rows have short notes for labels, which name both of their
    // fields: each field is named on its own.
    typography_quotesPopup_->setAccessibleName(VXLocalizedString("Quote marks"));
    pane.note(2, VXPreferencesPaneBuilder::kLabelWidth, 70, VXLocalizedString("Primary:"));
    // The index given to the action is the field's place in the array: 0 and 1 are the opening and
    // closing double quotes, 2 and 3 the single ones. adjustTypography() and
    // typographyQuoteFieldAction() list the quotes in the same order, so all three must change
    // together.
    typography_quoteFields_[0] = pane.field(2, 75, 40, [this] { typographyQuoteFieldAction(0); });
    typography_quoteFields_[1] = pane.field(2, 120, 40, [this] { typographyQuoteFieldAction(1); });
    pane.note(3, VXPreferencesPaneBuilder::kLabelWidth, 70, VXLocalizedString("Alternative:"));
    typography_quoteFields_[2] = pane.field(3, 75, 40, [this] { typographyQuoteFieldAction(2); });
    typography_quoteFields_[3] = pane.field(3, 120, 40, [this] { typographyQuoteFieldAction(3); });
    // Follows the order of typography_quoteFields_, as the loop below pairs names and fields by
    // index.
    const char* const quoteNames[] = {"Primary opening quote", "Primary closing quote", "Alternative opening quote",
                                      "Alternative closing quote"};
    for (int i = 0; i < 4; ++i)
        typography_quoteFields_[i]->setAccessibleName(VXLocalizedString(quoteNames[i]));
    pane.label(4, VXLocalizedString("Decimal tabs align on:"));
    typography_decimalCharacter_ = pane.field(4, 0, 40, [this] { typography_defaultDecimalTabCharacter(); });
    pane.label(5, VXLocalizedString("Fonts:"));
    typography_substituteFonts_ = pane.checkbox(5, 0, 300, VXLocalizedString("Mark substituted fonts on screen"),
                                                [this] { typography_showSubstituteFonts(); });
    pane.label(6, VXLocalizedString("Story points size:"));
    typography_storyPointsSize_ = pane.popupOf<VXSizePopup>(6, 0, 100, [this] { typography_story_points_font_size(); });
    return pane.takeView();
}

// The checkbox for substituted fonts is set just here, because no other control in the pane
// changes it; the rest goes through adjustTypography(), which the quote actions call again after
// storing.
void VXPreferencesWindowController::loadTypographyPane()
{
    typography_substituteFonts_->setOn(VXCGStrike::dideRadaOn());
    adjustTypography();
}

void VXPreferencesWindowController::adjustTypography()
{
    // When typographer's quotes are off, the style popup and the four fields are locked but still
    // show the current quotes.
    const bool enabled = VXTextEditor::typographerQuotesEnabled();
    typography_quotesEnable_->setOn(enabled);
    typography_quotesPopup_->setEnabled(enabled);
    // The options are used below without a null test, so this call must give an object even after
    // the popup's action has stored null.
    const pf::Ref<VXTypographerQuotesOptions> options = VXTextEditor::defaultTypographeQuotesOptions();
    const QString identifier =
        pf::UserDefaults::standard()->stringForKey(VXTypographerQuotesTypePopupModel::optionsIDDefaultsKey());
    // The model gets both the quotes in force and the stored style identifier before its menu is
    // taken, so that the menu reflects them.
    typography_quotesModel_.setOptionsOptionsID(options.get(), identifier);
    VXPreferencesPaneBuilder::showMenuModel(typography_quotesPopup_, typography_quotesModel_.menu());
    // Double quotes first, then single ones, to match the fields' indexes.
    const QString quotes[4] = {options->doubleOpeningQuotes(), options->doubleClosingQuotes(),
                               options->singleOpeningQuotes(), options->singleClosingQuotes()};
    for (int i = 0; i < 4; ++i) {
        typography_quoteFields_[i]->setEditable(enabled);
        showInField(typography_quoteFields_[i], quotes[i]);
    }
    // Shows the character as a string of one UTF-16 unit, the form in which the field's action
    // stores it.
    showInField(typography_decimalCharacter_, QString(QChar(VXTab::defaultAlignmentCharacter())));
    typography_storyPointsSize_->adjustToSize(VXTarsinDocument::defaultStoryPointFontSize());
}

void VXPreferencesWindowController::typography_typographrsQuotes_Enable()
{
    // Stored first, since the refresh reads the flag back to lock or open the popup and the
    // fields.
    VXTextEditor::setTypographerQuotesEnabled(typography_quotesEnable_->isOn());
    adjustTypography();
}

// Keeps two things in step: the quotes the editor uses and the identifier of the style they came
// from. Each branch changes both, so the popup does not name one style while the fields show
// another.
void VXPreferencesWindowController::typography_typographrsQuotes_Popup()
{
    const pf::ui::MenuItem* item = typography_quotesPopup_->selectedItem();
    // No selected item and an item without a represented object both end as an empty identifier,
    // which is handled as "Custom".
    const QString identifier = item && item->representedObject ? pf::stringValue(item->representedObject.get()) : QString();
    const QString key = VXTypographerQuotesTypePopupModel::optionsIDDefaultsKey();
    if (identifier.isEmpty()) {
        // "Custom" stands for quotes of no style: none is stored.
        VXTextEditor::setDefaultTypographeQuotesOptions(nullptr);
        pf::UserDefaults::standard()->removeObjectForKey(key);
    } else {
        VXTextEditor::setDefaultTypographeQuotesOptions(
            VXTypographerQuotesTypePopupModel::optionsForOptionsID(identifier).get());
        pf::UserDefaults::standard()->setStringForKey(identifier, key);
    }
    adjustTypography();
}

// Replaces one of the four quotes and keeps the other three. An empty field beeps and stores
// nothing, and the refresh at the end puts the earlier quote back into it.
void VXPreferencesWindowController::typographyQuoteFieldAction(int which)
{
    const QString text = typography_quoteFields_[which]->stringValue();
    if (text.isEmpty()) {
        pf::ui::Application::beep();
    } else {
        const pf::Ref<VXTypographerQuotesOptions> current = VXTextEditor::defaultTypographeQuotesOptions();
        // The fields show double quotes first, then single ones.
        QString doubleOpening = current->doubleOpeningQuotes(), doubleClosing = current->doubleClosingQuotes();
        QString singleOpening = current->singleOpeningQuotes(), singleClosing = current->singleClosingQuotes();
        // Lets the index pick the string to replace: which 2 points at singleOpening, so just the
        // opening single quote changes. The order must be that of the fields.
        QString* replaced[4] = {&doubleOpening, &doubleClosing, &singleOpening, &singleClosing};
        *replaced[which] = text;
        // The arguments go single quotes first, the reverse of the field order. All four are
        // strings, so swapping the pairs would compile and silently exchange the double and single
        // quotes.
        VXTextEditor::setDefaultTypographeQuotesOptions(
            VXTypographerQuotesOptions::initWithSingleOpeningQuotesSingleClosingQuotesDoubleOpeningQuotesDoubleClosingQuotes(
                singleOpening, singleClosing, doubleOpening, doubleClosing)
                .get());
    }
    adjustTypography();
}

void VXPreferencesWindowController::typography_defaultDecimalTabCharacter()
{
    // Just the first UTF-16 unit is kept: typing ",." stores the comma. Empty text is caught
    // before at(0), which needs at least one character.
    const QString text = typography_decimalCharacter_->stringValue();
    if (text.isEmpty())
        pf::ui::Application::beep();
    else
        VXTab::setDefaultAlignmentCharacter(text.at(0).unicode());
    // Shows the stored character again, which cuts longer text to the one that was kept and
    // refills a field that was left empty.
    showInField(typography_decimalCharacter_, QString(QChar(VXTab::defaultAlignmentCharacter())));
}

void VXPreferencesWindowController::typography_showSubstituteFonts()
{
    VXCGStrike::setDideRadaOn(typography_substituteFonts_->isOn());
}

void VXPreferencesWindowController::typography_story_points_font_size()
{
    // The current size is passed in, and a negative result means the entry was cancelled, so the
    // stored size must not be overwritten with it.
    const double size = typography_storyPointsSize_->getSizeWithCurrentSize(VXTarsinDocument::defaultStoryPointFontSize());
    // A cancelled size entry changes nothing.
    if (size < 0)
        return;
    VXTarsinDocument::setDefaultStoryPointFontSize(size);
    // Brings the popup in line with the size just stored; no other control here depends on it, so
    // the full refresh is not needed.
    typography_storyPointsSize_->adjustToSize(size);
}
