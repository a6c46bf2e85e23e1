// The preferences window as a person uses it: each control of the General,
// Appearance, Open & Save, Document setup and Typography panes stores its setting the moment it is
// used, the file then holds it for the next run, and a window loaded again
// shows it; the pane row's widths, hits and clicks; the panes mirrored in a
// right-to-left interface.

#include "app/controller/VXTarsinAppController.h"
#include "app/preferences/VXPreferencesEditableList.h"
#include "app/preferences/VXPreferencesToolbar.h"
#include "app/preferences/VXPreferencesWindowController.h"
#include "app/startup/VXTarsinStartUp.h"

#include "text-editing/typing/VXTextEditor.h"
#include "attributes/colors/VXColorSpace.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/encodings/VXEncoding.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/colors/VXTarsinUIColorManager.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/popups/VXEncodingPopup.h"
#include "controls/popups/VXSizePopup.h"
#include "controls/zoom/VXZoomPopup.h"
#include "controls/views/VXLabelView.h"
#include "libraries/hyphenation/VXHyphenationDictionaryLibrary.h"
#include "libraries/languages/VXLanguagePopupModels.h"
#include "libraries/languages/VXTextLanguageManagerImp.h"
#include "libraries/templates/VXTemplateManager.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "window/controls/VXAuthorColorPopup.h"
#include "window/document/VXTarsinDocument.h"
#include "window/sheets/VXDocumentSetupColorWell.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "platform/testing/TestSupport.h"
#include "strikes/glyphruns/VXCGStrike.h"

#include "palettes/character/VXCharacterAttributesButton.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "window/document/VXTarsinDocument.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QVariant>

#include <array>
#include <cmath>
#include <functional>

namespace {

using Controller = VXPreferencesWindowController;

// Every key the panes here write.
QStringList prefsTestKeys()
{
    // The strings must match the stored keys letter for letter, odd spellings such as
    // "ReveresePageUpAndDownMethod" and "typorgrapher" included. A key spelled differently here
    // would still compile, but its stored value would survive into the next test.
    QStringList keys = {"vxdefaultUnits", "ReveresePageUpAndDownMethod", "VXQuickViewPreviewLimit",
                        "VXClearsUndoWhenSaving", "VXUndoStepsLimit", "VXShowAnnotationBubbleUserName",
                        "VXShowAnnotationBubbleDates", "VXUseAuthorColorForAnnotationBubbles",
                        "VXAlwaysUseLightAppearanceForDocumentDisplay", "VXChangedStylesMatchingMethodPrefKey",
                        "defaultEncodingForPlainTextOpening", "Import RTF Font Handling", "VXAutosaveModeKey",
                        "VXOldStyleAutosaveInterval", "vxAutoBackupEnabled", "vxAutoBackupInterval",
                        "skip-template-browser", "VXSaveDocumentsAsPackages",
                        "ignore-language-settings-for-imported-documents", "CustomVariableNames",
                        "default author name", "default author color identification", "defaultZoomMode",
                        "defaultZoomValue", "VXDefaultSpreadMode", "characterStyleVariationNames",
                        "typographer quotes enabled", "default typorgrapher quotes options",
                        "typographer quotes options id", "defaultAlignToCharacter", "VXDideRadaOn",
                        "default-story-point-font-size", "VXCheckForUpdatesFrequencyKey",
                        "check-for-updates-address", "VXAnalyticsEventAnalyticsEnabled", "analytics-endpoint",
                        "limit-story-element-image-sizes"};
    // The colour keys are asked of the colour manager, one for each type it lists, so a new type
    // is covered without an entry being added above.
    for (const QString& type : VXTarsinUIColorManager::allColorTypes())
        keys << VXTarsinUIColorManager::defaultsKeyForDefaultColorOfType(type);
    return keys;
}

// Runs both before and after each test of the fixture, because the panes write to the standard
// settings of the process and not to a copy made for the test.
void prefsForgetStoredSettings()
{
    // The default unit is kept once read: storing one forgets it.
    VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
    // Comes after makeDefault above, which stores a unit: the loop then takes that entry out again
    // together with the rest. In the other order the unit would stay behind as a stored setting.
    for (const QString& key : prefsTestKeys())
        pf::UserDefaults::standard()->removeObjectForKey(key);
}

// What a person's use of a control does: a click on a checkbox or radio,
// an item chosen, a number typed and the field left.
void click(VXCheckboxButton* box) { box->handleClick(); }
// The selection is made first because the action is handed nothing but the popup, so a handler has
// to find the chosen item there. The index is passed on unchecked: an item looked up with
// itemTitled has to exist, as a missing title gives -1.
void choose(pf::ui::PopUpButton* popup, int item)
{
    popup->selectItemAtIndex(item);
    popup->action(*popup);
}
// Setting the text alone is not the person's entry: the end of editing is the step that makes a
// pane check and store it. ClosingStoresTheFieldBeingEdited leaves that step out on purpose.
void type(pf::ui::TextField* field, const QString& text)
{
    field->setStringValue(text);
    field->didEndEditing();
}
// A zoom popup's item chosen: its menu item does the work.
void chooseZoom(VXZoomPopup* popup, const QString& title)
{
    // A zoom popup's items carry their own actions, so nothing is selected here and the popup's
    // action is not called. A title that matches no item, or one without an action, does nothing
    // at all, and it is then the caller's expectations that fail.
    for (int i = 0; i < popup->numberOfItems(); ++i)
        if (pf::ui::MenuItem* item = popup->itemAtIndex(i); item->title == title && item->action)
            item->action(*item);
}
QString storedArrayEntry(const pf::Ref<pf::UserDefaults>& store, const QString& key, size_t index)
{
    // A missing array and an array too short for the index both give a null string, so a setting
    // that was not stored shows up as a failed comparison with the expected name and not as a read
    // past the end.
    const pf::Ref<pf::Array> names = store->arrayForKey(key);
    return names && index < names->count() ? pf::stringValue(names->objectAtIndex(index)) : QString();
}

int itemTitled(pf::ui::PopUpButton* popup, const QString& title)
{
    // Titles are compared whole and the first match wins. The index is looked up at the time of
    // use, so the tests do not depend on the order of the items.
    for (int i = 0; i < popup->numberOfItems(); ++i)
        if (popup->itemAtIndex(i)->title == title)
            return i;
    return -1;
}

QString representedString(pf::ui::PopUpButton* popup)
{
    // The represented string is what identifies a choice in the settings, whereas the title is
    // only shown: the item titled "Simply Black" represents "simply-black". With no item selected,
    // or an object that is not a string, the result is empty.
    const pf::ui::MenuItem* item = popup->selectedItem();
    const pf::String* value = item ? pf::as<pf::String>(item->representedObject.get()) : nullptr;
    return value ? value->value() : QString();
}

// A swatch's pixel as red, green and blue from 0 to 255 (opaque swatches).
std::array<int, 3> prefsPixel(pf::GraphicsContext& image, int x, int y)
{
    // The drawing is written out as a PNG and loaded again so that QImage can give single pixels,
    // with y counted down from the top row. The folder and its file go away when the function
    // returns.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("swatch.png"));
    // A failed write gives -1 in all three places, a value no real pixel can have.
    if (!image.writePNG(path))
        return {-1, -1, -1};
    const QColor pixel = QImage(path).pixelColor(x, y);
    return {pixel.red(), pixel.green(), pixel.blue()};
}

std::array<int, 3> prefsRGB(const VXColor* color)
{
    // Colours are brought to one colour space before they are compared, as two wells may hold
    // theirs in different ones. The converted colour is held in a local because c points at its
    // components. A component of 0.5 gives 127.5 and is rounded to 128.
    pf::Ref<VXColor> rgb = color->colorByConvertingToColorSpaceType(VXColorSpaceTypeSRGB);
    const double* c = rgb->components();
    return {int(std::lround(c[0] * 255)), int(std::lround(c[1] * 255)), int(std::lround(c[2] * 255))};
}

// Within the rounding of a drawn colour.
bool prefsNear(const std::array<int, 3>& a, const std::array<int, 3>& b)
{
    // Each channel may differ by up to 3: {255, 0, 0} and {252, 3, 0} count as the same colour,
    // {255, 0, 0} and {251, 0, 0} do not. One channel out of range is enough to fail.
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 3)
            return false;
    return true;
}

// The base of the pane tests. It starts from settings with the listed keys removed, owns every
// window a test opens and puts back the process-wide values that outlive a window. A test may open
// several windows, which is how it checks that a window loaded later shows what an earlier one
// stored.
class PreferencesWindow : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        VXTarsinStartUp();
        VXTemplateManager::setConcreteSubclass(VXTemplateManagerConcrete::make);
        // The stored values go before the defaults are registered and before any window is made,
        // so that a window opened by the test reads defaults and not what an earlier test left.
        prefsForgetStoredSettings();
        // The variable names' defaults, as the application registers them.
        VXTarsinAppController::registerDefaults();
        // Read before a test can rename the variation. TearDown gives this name back, since the
        // variation object is shared and outlives the test.
        variationName_ = VXCharacterStyleVariation::characterStyleVariationWithValue(1)->variationName();
    }
    void TearDown() override
    {
        // The windows go first, so that none is left open to react while the values below are put
        // back.
        controllers_.clear();
        // These owners keep the value they were last given.
        VXTab::setDefaultAlignmentCharacter(u'.');
        VXCGStrike::setDideRadaOn(false);
        VXCharacterStyleVariation::characterStyleVariationWithValue(1)->setVariationName(variationName_);
        // Follows the setters above so that anything they store is removed as well. The first step
        // of a later test is this same call, which also covers settings left by tests outside this
        // fixture.
        prefsForgetStoredSettings();
        pf::ui::Appearance::setInterfaceIsRTL(false);
    }
    // The controllers are held by pointer, so the returned reference stays valid when a later call
    // makes the vector grow. Tests rely on this when they compare two open windows. All of them
    // live until TearDown clears the vector.
    Controller& open()
    {
        controllers_.push_back(std::make_unique<Controller>());
        controllers_.back()->showWindow();
        uitest::settle();
        return *controllers_.back();
    }
    // The settings file as the next run reads it.
    static pf::Ref<pf::UserDefaults> nextRun() { return pf::UserDefaults::withPath(pf::UserDefaults::standard()->path()); }

    std::vector<std::unique_ptr<Controller>> controllers_;
    QString variationName_;
};

// Pins what a person sees on first use. A changed default has to be changed here too, and the
// order of the expectations follows the panes: General, Appearance, Open & Save, then Document
// setup and Typography.
TEST_F(PreferencesWindow, WithNothingStoredThePanesShowTheDefaults)
{
    Controller& c = open();
    EXPECT_EQ(c.general_units_()->measureUnit(), VXMeasureUnit::measureUnitWithValue(0));
    EXPECT_EQ(c.general_pageUpAndDown_()->indexOfSelectedItem(), 0);
    // The checkbox and the field show one setting between them: a count of 10 means the limit is
    // on, while the table in the next test shows that a limit turned off is stored as -1.
    EXPECT_TRUE(c.general_limitQuickViewCheckbox_()->isOn());
    EXPECT_EQ(c.general_limitQuickViewField_()->stringValue(), "10");
    // Saving keeps the undo history unless the person asks otherwise.
    EXPECT_FALSE(c.general_undoCacheClearWithSaveRadio_()->isOn());
    EXPECT_TRUE(c.general_undoCacheRememberLastRadio_()->isOn());
    EXPECT_EQ(c.general_undoCacheStepsLimit_()->stringValue(), "30");
    // Nothing leaves the machine until the person says so.
    EXPECT_EQ(c.general_updatesRule_()->indexOfSelectedItem(), 0);
    EXPECT_TRUE(c.general_updatesAddress_()->stringValue().isEmpty());
    EXPECT_FALSE(c.general_sendStatistics_()->isOn());
    EXPECT_TRUE(c.general_statisticsAddress_()->stringValue().isEmpty());
    EXPECT_TRUE(c.general_limit_story_element_image_size_()->isOn());

    // With nothing stored, each colour popup has to stand on the item that represents "default",
    // not on the item of the colour that the default happens to be.
    for (const QString& type : VXTarsinUIColorManager::allColorTypes())
        EXPECT_EQ(representedString(c.colorPopupForType(type)), "default") << type.toStdString();
    EXPECT_TRUE(c.appearance_bubble_show_user_name_checkbox_()->isOn());
    EXPECT_TRUE(c.appearance_bubble_show_date_checkbox_()->isOn());
    EXPECT_FALSE(c.appearance_useAuthorColorForCommentBubblesCheckbox_()->isOn());
    EXPECT_FALSE(c.appearance_alawys_use_light_appearance_for_document_content_()->isOn());

    EXPECT_TRUE(c.opensave_preserveStylesRadio_()->isOn());
    EXPECT_FALSE(c.opensave_updateStylesRadio_()->isOn());
    EXPECT_EQ(c.opensave_plainTextEncoding_()->encoding(), VXEncoding::encodingWithValue(1));
    EXPECT_EQ(c.opensave_rtfFontMatchingHandling_()->indexOfSelectedItem(), 1);
    EXPECT_TRUE(c.opensave_autosaveModeRadio_(1)->isOn());
    EXPECT_EQ(c.opensave_autosaveField_()->stringValue(), "15");
    // The note is tied to a difference between the chosen autosave mode and the one in force, and
    // with nothing chosen there is none.
    EXPECT_TRUE(c.opensave_autosaveRelaunchNote_()->isHidden());
    EXPECT_TRUE(c.opensave_autobackupCheckbox_()->isOn());
    // Unsaved changes are kept every minute.
    EXPECT_EQ(c.opensave_autobackupField_()->stringValue(), "1");
    // New makes a document at once; Browse Templates shows the browser.
    EXPECT_FALSE(c.opensave_new_document_show_template_browser_()->isOn());
    EXPECT_TRUE(c.opensave_new_document_use_default_template_()->isOn());
    EXPECT_FALSE(c.opensave_saveDocumentsAsPackages_()->isOn());
    EXPECT_FALSE(c.opensave_ignoreLanguageSettingsCheckbox_()->isOn());

    VXPreferencesEditableList* variables = c.docSetup_documentVariablesList_();
    // An ASSERT, because the rows up to 19 are read next. Rows count from 0 and the names from 1,
    // so the last row, 19, shows "Variable #20".
    ASSERT_EQ(variables->rowCount(), 20);
    EXPECT_EQ(variables->fieldAtRow(0)->stringValue(), "Title");
    EXPECT_EQ(variables->fieldAtRow(2)->stringValue(), "Author");
    EXPECT_EQ(variables->fieldAtRow(19)->stringValue(), "Variable #20");
    EXPECT_EQ(c.docSetup_defaultZoomPopup_()->selectedItem()->title, "128%");
    ASSERT_EQ(c.styles_characterStyleVariationList_()->rowCount(), 8);
    EXPECT_FALSE(c.typography_typographrsQuotes_Enable_()->isOn());
    // The popup and the four quote fields depend on the checkbox above: while typographer quotes
    // are off, none of them takes input. Tests that change a quote therefore click the checkbox
    // first.
    EXPECT_FALSE(c.typography_typographrsQuotes_Popup_()->isEnabled());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(c.typographyQuoteField_(i)->isEditable()) << i;
    EXPECT_EQ(c.typography_defaultDecimalTabCharacter_()->stringValue(), ".");
    EXPECT_FALSE(c.typography_showSubstituteFonts_()->isOn());
    EXPECT_EQ(c.typography_story_points_font_size_()->selectedItem()->title, "11");
}

// A table of uses: each entry says what a person does, which key must then hold which value, and
// how the control must look. The table is gone through once to use and check the controls in one
// window, and once more to check a second window that was loaded from the stored settings.
TEST_F(PreferencesWindow, EachControlStoresItsSettingAtOnceForTheNextRunAndAWindowLoadedAgainShowsIt)
{
    // Worked out before the table because the entries for the background colour capture the type
    // by value and use its key.
    const QString background = VXTarsinUIColorManager::colorTypeDocumentBackground();
    const QString backgroundKey = VXTarsinUIColorManager::defaultsKeyForDefaultColorOfType(background);
    // Tells the loop which typed read to use on the settings. The last two read one entry of a
    // stored array, at index 1 or 3, since the variation and variable names are stored as whole
    // lists.
    enum Kind { Bool, Integer, Double, String, StringAt1, StringAt3 };
    // The order of the entries matters, as they all act on the same window. "variable emptied
    // keeps its name" expects the "Client" typed by the entry before it, and the quote entries
    // need "quotes on" to have run. A new entry must not undo what a later one builds on.
    const struct {
        const char* what;
        std::function<void(Controller&)> use;
        QString key;
        Kind kind;
        // The value as stored, which can differ from what was typed: 250 undo steps are stored as
        // 200, an autosave interval of 90 as 60, and an address without the blanks around it.
        QVariant stored;
        std::function<bool(Controller&)> shows;
    } cases[] = {
        {"units", [](Controller& c) { choose(c.general_units_(), 2); }, "vxdefaultUnits", Integer, 2,
         [](Controller& c) { return c.general_units_()->indexOfSelectedItem() == 2; }},
        {"page keys", [](Controller& c) { choose(c.general_pageUpAndDown_(), 1); }, "ReveresePageUpAndDownMethod", Bool, true,
         [](Controller& c) { return c.general_pageUpAndDown_()->indexOfSelectedItem() == 1; }},
        {"preview limit typed", [](Controller& c) { type(c.general_limitQuickViewField_(), "25"); }, "VXQuickViewPreviewLimit",
         Integer, 25, [](Controller& c) { return c.general_limitQuickViewField_()->stringValue() == "25"; }},
        {"preview limit off", [](Controller& c) { click(c.general_limitQuickViewCheckbox_()); }, "VXQuickViewPreviewLimit",
         Integer, -1, [](Controller& c) { return !c.general_limitQuickViewCheckbox_()->isOn(); }},
        {"undo cleared", [](Controller& c) { click(c.general_undoCacheClearWithSaveRadio_()); }, "VXClearsUndoWhenSaving", Bool,
         true, [](Controller& c) { return c.general_undoCacheClearWithSaveRadio_()->isOn(); }},
        {"undo steps beyond the most", [](Controller& c) { type(c.general_undoCacheStepsLimit_(), "250"); },
         "VXUndoStepsLimit", Integer, 200,
         [](Controller& c) { return c.general_undoCacheStepsLimit_()->stringValue() == "200"; }},
        {"update schedule", [](Controller& c) { choose(c.general_updatesRule_(), 3); }, "VXCheckForUpdatesFrequencyKey",
         Integer, 3, [](Controller& c) { return c.general_updatesRule_()->indexOfSelectedItem() == 3; }},
        {"update address", [](Controller& c) { type(c.general_updatesAddress_(), " https://updates.example.org "); },
         "check-for-updates-address", String, "https://updates.example.org",
         [](Controller& c) { return c.general_updatesAddress_()->stringValue() == "https://updates.example.org"; }},
        {"statistics sent", [](Controller& c) { click(c.general_sendStatistics_()); }, "VXAnalyticsEventAnalyticsEnabled",
         Bool, true, [](Controller& c) { return c.general_sendStatistics_()->isOn(); }},
        {"statistics address", [](Controller& c) { type(c.general_statisticsAddress_(), "https://stats.example.org"); },
         "analytics-endpoint", String, "https://stats.example.org",
         [](Controller& c) { return c.general_statisticsAddress_()->stringValue() == "https://stats.example.org"; }},
        {"story pictures kept whole", [](Controller& c) { click(c.general_limit_story_element_image_size_()); },
         "limit-story-element-image-sizes", Bool, false,
         [](Controller& c) { return !c.general_limit_story_element_image_size_()->isOn(); }},
        {"blanks not counted", [](Controller& c) { click(c.statistics_includeBlanks_()); }, "VXStatisticsDoesIncludeBlanks",
         Bool, false, [](Controller& c) { return !c.statistics_includeBlanks_()->isOn(); }},
        {"punctuation not counted", [](Controller& c) { click(c.statistics_includePunctuation_()); },
         "VXStatisticsDoesIncludePunctuation", Bool, false,
         [](Controller& c) { return !c.statistics_includePunctuation_()->isOn() && c.statistics_includeBreaks_()->isOn(); }},
        {"background colour", [background](Controller& c) { choose(c.colorPopupForType(background), itemTitled(c.colorPopupForType(background), "Simply Black")); }, backgroundKey,
         String, "simply-black",
         [background](Controller& c) { return representedString(c.colorPopupForType(background)) == "simply-black"; }},
        {"bubble dates", [](Controller& c) { click(c.appearance_bubble_show_date_checkbox_()); }, "VXShowAnnotationBubbleDates",
         Bool, false, [](Controller& c) { return !c.appearance_bubble_show_date_checkbox_()->isOn(); }},
        {"light documents", [](Controller& c) { click(c.appearance_alawys_use_light_appearance_for_document_content_()); },
         "VXAlwaysUseLightAppearanceForDocumentDisplay", Bool, true,
         [](Controller& c) { return c.appearance_alawys_use_light_appearance_for_document_content_()->isOn(); }},
        {"styles updated", [](Controller& c) { click(c.opensave_updateStylesRadio_()); },
         "VXChangedStylesMatchingMethodPrefKey", Integer, 1,
         [](Controller& c) { return c.opensave_updateStylesRadio_()->isOn() && !c.opensave_preserveStylesRadio_()->isOn(); }},
        {"encoding", [](Controller& c) { choose(c.opensave_plainTextEncoding_(), itemTitled(c.opensave_plainTextEncoding_(), "UTF-8")); },
         "defaultEncodingForPlainTextOpening", Integer, 20,
         [](Controller& c) { return c.opensave_plainTextEncoding_()->encoding() == VXEncoding::encodingWithValue(20); }},
        {"RTF fonts always", [](Controller& c) { choose(c.opensave_rtfFontMatchingHandling_(), 2); }, "Import RTF Font Handling",
         Integer, 1, [](Controller& c) { return c.opensave_rtfFontMatchingHandling_()->indexOfSelectedItem() == 2; }},
        {"timed autosave", [](Controller& c) { click(c.opensave_autosaveModeRadio_(2)); }, "VXAutosaveModeKey", Integer, 2,
         [](Controller& c) { return c.opensave_autosaveModeRadio_(2)->isOn() && !c.opensave_autosaveModeRadio_(1)->isOn(); }},
        {"autosave interval beyond the most", [](Controller& c) { type(c.opensave_autosaveField_(), "90"); },
         "VXOldStyleAutosaveInterval", Integer, 60, [](Controller& c) { return c.opensave_autosaveField_()->stringValue() == "60"; }},
        {"backup interval below the least", [](Controller& c) { type(c.opensave_autobackupField_(), "0"); },
         "vxAutoBackupInterval", Double, 1.0, [](Controller& c) { return c.opensave_autobackupField_()->stringValue() == "1"; }},
        {"backups off", [](Controller& c) { click(c.opensave_autobackupCheckbox_()); }, "vxAutoBackupEnabled", Bool, false,
         [](Controller& c) { return !c.opensave_autobackupCheckbox_()->isOn(); }},
        {"new from the default template", [](Controller& c) { click(c.opensave_new_document_use_default_template_()); },
         "skip-template-browser", Bool, true,
         [](Controller& c) { return c.opensave_new_document_use_default_template_()->isOn() && !c.opensave_new_document_show_template_browser_()->isOn(); }},
        {"packages", [](Controller& c) { click(c.opensave_saveDocumentsAsPackages_()); }, "VXSaveDocumentsAsPackages", Bool, true,
         [](Controller& c) { return c.opensave_saveDocumentsAsPackages_()->isOn(); }},
        {"imported languages ignored", [](Controller& c) { click(c.opensave_ignoreLanguageSettingsCheckbox_()); },
         "ignore-language-settings-for-imported-documents", Bool, true,
         [](Controller& c) { return c.opensave_ignoreLanguageSettingsCheckbox_()->isOn(); }},
        {"author name", [](Controller& c) { type(c.docSetup_authorNameField_(), "Ruth Ames"); }, "default author name",
         String, "Ruth Ames", [](Controller& c) { return c.docSetup_authorNameField_()->stringValue() == "Ruth Ames"; }},
        {"author colour", [](Controller& c) { choose(c.docSetup_authorColorPopup_(), 2); },
         "default author color identification", String, "green",
         [](Controller& c) { return c.docSetup_authorColorPopup_()->authorColor() == VXAuthorColor::authorColorWithValue(2); }},
        {"zoom fits the page", [](Controller& c) { chooseZoom(c.docSetup_defaultZoomPopup_(), "Fit Page"); },
         "defaultZoomMode", Double, 2.0,
         [](Controller& c) { return c.docSetup_defaultZoomPopup_()->selectedItem()->title == "Fit Page"; }},
        {"variable renamed", [](Controller& c) { type(c.docSetup_documentVariablesList_()->fieldAtRow(3), "Client"); },
         "CustomVariableNames", StringAt3, "Client",
         [](Controller& c) { return c.docSetup_documentVariablesList_()->fieldAtRow(3)->stringValue() == "Client"; }},
        {"variable emptied keeps its name", [](Controller& c) { type(c.docSetup_documentVariablesList_()->fieldAtRow(3), ""); },
         "CustomVariableNames", StringAt3, "Client",
         [](Controller& c) { return c.docSetup_documentVariablesList_()->fieldAtRow(3)->stringValue() == "Client"; }},
        {"variation renamed", [](Controller& c) { type(c.styles_characterStyleVariationList_()->fieldAtRow(1), "Bold"); },
         "characterStyleVariationNames", StringAt1, "Bold",
         [](Controller& c) { return c.styles_characterStyleVariationList_()->fieldAtRow(1)->stringValue() == "Bold"; }},
        {"quotes on", [](Controller& c) { click(c.typography_typographrsQuotes_Enable_()); }, "typographer quotes enabled",
         Bool, true,
         [](Controller& c) { return c.typography_typographrsQuotes_Enable_()->isOn() && c.typography_typographrsQuotes_Popup_()->isEnabled(); }},
        {"quote style", [](Controller& c) { choose(c.typography_typographrsQuotes_Popup_(), itemTitled(c.typography_typographrsQuotes_Popup_(), "German-Standard")); },
         "typographer quotes options id", String, "germanStandard_id",
         [](Controller& c) { return representedString(c.typography_typographrsQuotes_Popup_()) == "germanStandard_id"; }},
        {"primary opening quote", [](Controller& c) { type(c.typographyQuoteField_(0), "<<"); },
         "typographer quotes options id", String, "germanStandard_id",
         [](Controller& c) { return c.typographyQuoteField_(0)->stringValue() == "<<"; }},
        {"decimal character, the first of two", [](Controller& c) { type(c.typography_defaultDecimalTabCharacter_(), ",;"); },
         "defaultAlignToCharacter", String, ",",
         [](Controller& c) { return c.typography_defaultDecimalTabCharacter_()->stringValue() == ","; }},
        {"substitute fonts", [](Controller& c) { click(c.typography_showSubstituteFonts_()); }, "VXDideRadaOn", Bool, true,
         [](Controller& c) { return c.typography_showSubstituteFonts_()->isOn(); }},
        {"story points size", [](Controller& c) { choose(c.typography_story_points_font_size_(), itemTitled(c.typography_story_points_font_size_(), "14")); },
         "default-story-point-font-size", Double, 14.0,
         [](Controller& c) { return c.typography_story_points_font_size_()->selectedItem()->title == "14"; }},
    };
    // One window serves the whole first pass, so the entries add up, and a control used late must
    // not disturb the settings stored before it. The second pass would show such a change.
    Controller& first = open();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        entry.use(first);
        // Made anew for each entry, so that the value comes from the settings file as it is right
        // after the use. Reading the standard settings instead would also succeed for a value that
        // is held in memory but not yet written.
        const pf::Ref<pf::UserDefaults> next = nextRun();
        // Presence is checked before the value because a typed read cannot tell a stored false
        // from a missing entry: "backups off" could otherwise pass without anything having been
        // stored. As an ASSERT it ends the test at the first entry that fails.
        ASSERT_TRUE(next->objectForKey(entry.key)) << "stored at once";
        switch (entry.kind) {
        case Bool: EXPECT_EQ(next->boolForKey(entry.key), entry.stored.toBool()); break;
        case Integer: EXPECT_EQ(next->integerForKey(entry.key), entry.stored.toLongLong()); break;
        case Double: EXPECT_EQ(next->doubleForKey(entry.key), entry.stored.toDouble()); break;
        case String: EXPECT_EQ(next->stringForKey(entry.key), entry.stored.toString()); break;
        case StringAt1: EXPECT_EQ(storedArrayEntry(next, entry.key, 1), entry.stored.toString()); break;
        case StringAt3: EXPECT_EQ(storedArrayEntry(next, entry.key, 3), entry.stored.toString()); break;
        }
        // For a corrected entry this also shows that the field was rewritten: after 250 is typed,
        // the undo field must read "200", the number that was stored.
        EXPECT_TRUE(entry.shows(first)) << "the control shows what was stored";
    }
    // The first window is still open here. The second is a new controller that has seen none of
    // the uses, so whatever it shows was loaded from the settings.
    Controller& again = open();
    for (const auto& entry : cases) {
        // Two entries share this key, first 25 and then -1 for the limit turned off. The stored
        // value is part of the test so that only the overtaken entry is passed over and the later
        // one is still checked.
        if (entry.key == "VXQuickViewPreviewLimit" && entry.stored == 25)
            continue;   // turned off afterwards
        // The entry is picked by its label because "primary opening quote" has the same key and
        // the same stored value. Turning one side into a std::string compares the text; two plain
        // character pointers would compare addresses.
        if (entry.key == "typographer quotes options id" && entry.what == std::string("quote style"))
            continue;   // a quote edited afterwards makes them custom
        EXPECT_TRUE(entry.shows(again)) << entry.what;
    }
}

TEST_F(PreferencesWindow, TheWellsTakeColoursOnlyForCustomAndAFinalCitationColourChangesOnlyTheSecondHalf)
{
    const QString citation = VXTarsinUIColorManager::colorTypeCitation();
    const QString primaryKey = VXTarsinUIColorManager::defaultsKeyForCustomColorOfTypeSecondary(citation, false);
    const QString secondaryKey = VXTarsinUIColorManager::defaultsKeyForCustomColorOfTypeSecondary(citation, true);
    // The custom colours have keys of their own, which prefsForgetStoredSettings does not remove:
    // it knows only the key of the choice for each type. They are removed here so that the wells
    // start from the built-in colours.
    pf::UserDefaults::standard()->removeObjectForKey(primaryKey);
    pf::UserDefaults::standard()->removeObjectForKey(secondaryKey);
    Controller& c = open();
    const Controller::ColorWidgets* widgets = c.colorWidgetsForType(citation);
    ASSERT_TRUE(widgets && widgets->secondaryColorWell);
    EXPECT_FALSE(widgets->primaryColorWell->isEnabled());
    EXPECT_FALSE(widgets->secondaryColorWell->isEnabled());
    // Not every type has two colours: the caret has one well, so the second pointer is null and
    // has to be tested before use.
    EXPECT_FALSE(c.colorWidgetsForType(VXTarsinUIColorManager::colorTypeCaret())->secondaryColorWell);

    // Choosing Custom is what opens the wells. No custom colour is stored at this point, so they
    // must show the built-in pair, where false asks for the temporary citations' colour and true
    // for the final one.
    choose(widgets->colorPopup, itemTitled(widgets->colorPopup, "Custom"));
    EXPECT_EQ(nextRun()->stringForKey(VXTarsinUIColorManager::defaultsKeyForDefaultColorOfType(citation)), "custom");
    ASSERT_TRUE(widgets->primaryColorWell->isEnabled());
    ASSERT_TRUE(widgets->secondaryColorWell->isEnabled());
    const pf::Ref<VXColor> temporary = VXTarsinUIColorManager::hardcodedDefaultColorForTypeSecondary(citation, false);
    const pf::Ref<VXColor> final = VXTarsinUIColorManager::hardcodedDefaultColorForTypeSecondary(citation, true);
    EXPECT_EQ(prefsRGB(widgets->primaryColorWell->color()), prefsRGB(temporary.get()));
    EXPECT_EQ(prefsRGB(widgets->secondaryColorWell->color()), prefsRGB(final.get()));

    const pf::Ref<VXColor> picked = VXColor::initWithSRGBRedGreenBlueAlpha(1, 0, 0, 1);
    // Calls the well's action with the four components, red, green, blue and opacity from 0 to 1,
    // as a colour picked by a person would arrive.
    widgets->secondaryColorWell->action(1, 0, 0, 1);
    EXPECT_TRUE(nextRun()->objectForKey(secondaryKey));
    EXPECT_FALSE(nextRun()->objectForKey(primaryKey)) << "the temporary citations' colour stays";
    EXPECT_EQ(representedString(widgets->colorPopup), "custom");
    EXPECT_EQ(prefsRGB(widgets->secondaryColorWell->color()), prefsRGB(picked.get()));
    // Fetched after the colour was picked, since the item's picture has to be the one drawn for
    // the new colours.
    const pf::ui::MenuItem* customItem = widgets->colorPopup->selectedItem();
    ASSERT_TRUE(customItem && customItem->image);
    // The swatch is split in two: x 15 lies in the half of the final citations' colour and must
    // now be red, while x 5 lies in the other half and must still have the temporary colour. The
    // comparison allows for the rounding of drawing.
    EXPECT_TRUE(prefsNear(prefsPixel(*customItem->image, 15, 8), prefsRGB(picked.get())));
    EXPECT_TRUE(prefsNear(prefsPixel(*customItem->image, 5, 8), prefsRGB(temporary.get())));
    // Removed by hand, as TearDown does not know this key. The primary key needs no such step
    // because the test has just shown that nothing was stored under it.
    pf::UserDefaults::standard()->removeObjectForKey(secondaryKey);
}

TEST_F(PreferencesWindow, TheCommentTextButtonStoresOnlyWhatDiffersFromTheCommentStyle)
{
    // The comment attributes are shared by all documents and may hold something from earlier. An
    // empty dictionary makes the comment style start as its default, which is what noStyle reports
    // below.
    VXTarsinDocument::setAnnotationsCharacterAttributes(pf::Dictionary::create().get());
    const pf::Ref<pf::Number> ownSize(VXCharacterStyle::annotationDefaultCharacterStyle()->mainFontSizeInVariation(0));
    ASSERT_TRUE(ownSize);
    Controller& c = open();
    VXCharacterAttributesButton* button = c.appearance_comment_characterAttributesButton_();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->noStyle());

    // A size chosen in the button's popover: stored alone, and the comment
    // style takes it at once.
    const double chosen = ownSize->doubleValue() + 5;
    // A copy of everything the button shows, with one value changed, is handed back. The count of
    // 1 below therefore proves that the unchanged attributes were filtered out, and not merely
    // that a single one was passed in.
    pf::Ref<pf::MutableDictionary> shown = button->attributes()->mutableCopy();
    shown->setObjectForKey(pf::Number::withFloat(float(chosen)), kCharacterMainSizeKey);
    button->setAttributesNotify(shown.get(), true);
    pf::Ref<pf::Dictionary> stored = VXTarsinDocument::annotationsCharacterAttributes();
    EXPECT_EQ(stored->count(), 1u);
    auto* size = pf::as<pf::Number>(stored->objectForKey(kCharacterMainSizeKey));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->doubleValue(), chosen);
    EXPECT_EQ(VXCharacterStyle::annotationCharacterStyle()->mainFontSizeInVariation(0)->doubleValue(), chosen);
    // A window loaded again shows it.
    Controller& again = open();
    auto* shownAgain = pf::as<pf::Number>(
        again.appearance_comment_characterAttributesButton_()->attributes()->objectForKey(kCharacterMainSizeKey));
    ASSERT_NE(shownAgain, nullptr);
    EXPECT_EQ(shownAgain->doubleValue(), chosen);

    // The style's own size chosen back: nothing is stored.
    shown->setObjectForKey(pf::Ref<pf::Object>(ownSize), kCharacterMainSizeKey);
    // The dictionary is the one used above, so it still carries the size chosen first. Both the
    // size and the style are set to the comment style's own, which leaves no difference to store
    // and brings the count to 0.
    shown->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyle::annotationDefaultCharacterStyle()), kCharacterStyleKey);
    button->setAttributesNotify(shown.get(), true);
    EXPECT_EQ(VXTarsinDocument::annotationsCharacterAttributes()->count(), 0u);
    // These attributes are not among the settings TearDown puts back, so the test leaves them
    // empty for those that follow.
    VXTarsinDocument::setAnnotationsCharacterAttributes(pf::Dictionary::create().get());
}

TEST_F(PreferencesWindow, WrongNumbersAreRefusedOrCorrected)
{
    Controller& c = open();
    // A valid limit other than the default of 10 comes first. When "0" and "-5" are then refused,
    // a stored and shown 7 proves that the previous value was kept and not replaced by the
    // default.
    type(c.general_limitQuickViewField_(), "7");
    for (const char* typed : {"0", "-5"}) {
        type(c.general_limitQuickViewField_(), typed);
        EXPECT_EQ(nextRun()->integerForKey("VXQuickViewPreviewLimit"), 7) << typed;
        EXPECT_EQ(c.general_limitQuickViewField_()->stringValue(), "7") << typed;
    }
    // Turned off and on again, the limit is the default count, whatever was shown.
    click(c.general_limitQuickViewCheckbox_());
    // The first click turns the limit off and the second turns it on again. The 7 from before is
    // not remembered: what is stored is 10.
    click(c.general_limitQuickViewCheckbox_());
    EXPECT_EQ(nextRun()->integerForKey("VXQuickViewPreviewLimit"), 10);

    click(c.general_undoCacheClearWithSaveRadio_());
    click(c.general_undoCacheRememberLastRadio_());
    // Here a number out of range is corrected and not refused: 0 steps become 1, and a backup
    // interval of 90 becomes 60. The steps are typed with the "remember" radio on, which the two
    // clicks above see to.
    type(c.general_undoCacheStepsLimit_(), "0");
    EXPECT_EQ(nextRun()->integerForKey("VXUndoStepsLimit"), 1);
    type(c.opensave_autobackupField_(), "90");
    EXPECT_EQ(nextRun()->doubleForKey("vxAutoBackupInterval"), 60.0);
    // A click on the radio already on leaves it on.
    click(c.general_undoCacheRememberLastRadio_());
    EXPECT_TRUE(c.general_undoCacheRememberLastRadio_()->isOn());
    EXPECT_FALSE(nextRun()->boolForKey("VXClearsUndoWhenSaving"));
}

TEST_F(PreferencesWindow, AnEditedQuoteKeepsTheStyleButShowsCustomAndEmptyTextsKeepTheStoredValues)
{
    Controller& c = open();
    // The quotes have to be on before a style is chosen or a field is typed into, as both are
    // disabled otherwise.
    click(c.typography_typographrsQuotes_Enable_());
    choose(c.typography_typographrsQuotes_Popup_(), itemTitled(c.typography_typographrsQuotes_Popup_(), "German-Standard"));
    // Field 3 is the closing single quote, the last of the four. One edited quote is laid over the
    // chosen style: the stored style id stays "germanStandard_id" while the popup's title turns to
    // "Custom".
    type(c.typographyQuoteField_(3), "'");
    const pf::Ref<VXTypographerQuotesOptions> options = VXTextEditor::defaultTypographeQuotesOptions();
    EXPECT_EQ(options->singleClosingQuotes(), "'");
    EXPECT_EQ(options->doubleOpeningQuotes(), QString(QChar(0x201E))) << "the other quotes stay the style's";
    EXPECT_EQ(nextRun()->stringForKey("typographer quotes options id"), "germanStandard_id");
    EXPECT_EQ(c.typography_typographrsQuotes_Popup_()->selectedItem()->title, "Custom");

    // Custom chosen stores no style and no quotes of its own.
    choose(c.typography_typographrsQuotes_Popup_(), itemTitled(c.typography_typographrsQuotes_Popup_(), "Custom"));
    // Unlike an edited quote, the Custom item chosen by hand clears both entries, the style id and
    // the quotes themselves, so absence is tested and not an empty value.
    EXPECT_FALSE(nextRun()->objectForKey("typographer quotes options id"));
    EXPECT_FALSE(nextRun()->objectForKey("default typorgrapher quotes options"));

    // An empty entry is treated as no entry: each of these fields takes back a value when it is
    // left empty. The author's name is stored first, so that there is something to come back to,
    // and the file must still hold it afterwards.
    type(c.typographyQuoteField_(0), "");
    EXPECT_FALSE(c.typographyQuoteField_(0)->stringValue().isEmpty());
    type(c.typography_defaultDecimalTabCharacter_(), "");
    EXPECT_EQ(c.typography_defaultDecimalTabCharacter_()->stringValue(), ".");
    type(c.docSetup_authorNameField_(), "Ruth Ames");
    type(c.docSetup_authorNameField_(), "");
    EXPECT_EQ(c.docSetup_authorNameField_()->stringValue(), "Ruth Ames");
    EXPECT_EQ(nextRun()->stringForKey("default author name"), "Ruth Ames");
}

TEST_F(PreferencesWindow, ASpreadModeChosenForNewWindowsKeepsTheirZoom)
{
    Controller& c = open();
    chooseZoom(c.docSetup_defaultZoomPopup_(), "150%");
    // Picks a mode that differs from the present default, 0 if that is 1 and otherwise 1, so that
    // the choice is a real change whatever the default is.
    VXSpreadMode* other = VXSpreadMode::spreadModeWithValue(VXTarsinDocument::defaultSpreadMode()->value() == 1 ? 0 : 1);
    chooseZoom(c.docSetup_defaultZoomPopup_(), other->stringDescription());
    // The zoom popup also lists the spread modes, and choosing one must write the spread key
    // alone. The mode is stored as its text value, while the zoom stays as the first choice left
    // it: mode 0 with a value of 150.
    EXPECT_EQ(nextRun()->stringForKey("VXDefaultSpreadMode"), other->vxxmlValue());
    EXPECT_EQ(nextRun()->doubleForKey("defaultZoomMode"), 0.0);
    EXPECT_EQ(nextRun()->doubleForKey("defaultZoomValue"), 150.0);
}

TEST_F(PreferencesWindow, TheRelaunchNoteShowsWhileTheChosenAutosaveDiffersFromTheOneInForce)
{
    Controller& c = open();
    // The mode in force is asked for, not assumed, because it belongs to the running process. The
    // test then chooses the other of modes 1 and 2: from 2 it goes to 1, from anything else to 2.
    const int64_t launched = VXTarsinDocument::actualAutosaveMode();
    const int64_t other = launched == 2 ? 1 : 2;
    click(c.opensave_autosaveModeRadio_(other));
    EXPECT_FALSE(c.opensave_autosaveRelaunchNote_()->isHidden());
    // Going back to the mode in force hides the note again, so it follows the comparison and not
    // the mere fact that a radio was clicked.
    click(c.opensave_autosaveModeRadio_(launched));
    EXPECT_TRUE(c.opensave_autosaveRelaunchNote_()->isHidden());
}

TEST_F(PreferencesWindow, ClosingStoresTheFieldBeingEdited)
{
    Controller& c = open();
    // The end of editing is left out here, so the typed 12 can reach the file only through the
    // closing of the window.
    c.general_limitQuickViewField_()->setStringValue("12");
    c.window()->close();
    uitest::settle();
    EXPECT_EQ(nextRun()->integerForKey("VXQuickViewPreviewLimit"), 12);
}

TEST_F(PreferencesWindow, OpenedAgainItShowsTheSameWindowAndPane)
{
    Controller& c = open();
    pf::ui::Window* window = c.window();
    c.toolbar()->setSelectedItemIndex(2, false);
    // The window is ordered out and not closed. Showing it again must bring back the same window
    // object with the third pane still chosen, and not build another.
    c.window()->orderOut();
    c.showWindow();
    EXPECT_EQ(c.window(), window);
    EXPECT_EQ(c.toolbar()->selectedItem(), 2);
    // Only the chosen pane is in the window. The others stay with their toolbar items and have no
    // superview meanwhile.
    EXPECT_EQ(c.toolbar()->items()[2]->view()->superview(), window->contentView());
    EXPECT_EQ(c.toolbar()->items()[0]->view()->superview(), nullptr);
}

TEST_F(PreferencesWindow, RightToLeftMirrorsThePanesAndTheButtons)
{
    Controller& leftToRight = open();
    // Switched between the two windows, because a window is laid out for the direction in force
    // when it is made. The first keeps its left-to-right frames and serves as the measure for the
    // second.
    pf::ui::Appearance::setInterfaceIsRTL(true);
    Controller& rightToLeft = open();
    const double width = Controller::kPaneWidth;
    const pf::Rect l = leftToRight.opensave_saveDocumentsAsPackages_()->frame();
    const pf::Rect r = rightToLeft.opensave_saveDocumentsAsPackages_()->frame();
    // A frame is mirrored within the pane's width by swapping the distances to the two edges. In a
    // pane 600 wide, a control 100 wide at x 20 would go to 600 - 20 - 100 = 480. The vertical
    // position stays.
    EXPECT_DOUBLE_EQ(r.origin.x, width - l.origin.x - l.size.width);
    EXPECT_DOUBLE_EQ(r.origin.y, l.origin.y);
    // Pointers to the getters let one loop compare the same control in both windows. Both getters
    // must have the same type for the list to compile.
    for (auto field : {&Controller::docSetup_authorNameField_, &Controller::typography_defaultDecimalTabCharacter_}) {
        const pf::Rect lf = (leftToRight.*field)()->frame();
        const pf::Rect rf = (rightToLeft.*field)()->frame();
        EXPECT_DOUBLE_EQ(rf.origin.x, width - lf.origin.x - lf.size.width);
    }
    const pf::Rect ll = leftToRight.docSetup_documentVariablesList_()->frame();
    EXPECT_DOUBLE_EQ(rightToLeft.docSetup_documentVariablesList_()->frame().origin.x, width - ll.origin.x - ll.size.width);
    VXPreferencesToolbar* bar = rightToLeft.toolbar();
    // The first button now stands to the right of the second, yet the items keep their order: only
    // the drawing is mirrored, so an index still means the same pane.
    EXPECT_GT(bar->getItemRect(0).origin.x, bar->getItemRect(1).origin.x);
    EXPECT_EQ(bar->items()[0]->identifier(), "general");
}

// ---- the Hyphenation and Language panes ----

// The user's exceptions as a manager made afresh reads them from the library.
QStringList prefsExceptionsOnDisk()
{
    // The new manager shares the store of the shared one but none of its loaded entries, so the
    // list shows what was saved. An entry that was changed without being saved would be missing
    // here.
    auto fresh = pf::make<VXHyphenationManager>();
    fresh->setStore(VXHyphenationManager::sharedManager()->store());
    QStringList entries;
    for (size_t i = 0; i < fresh->userDictionary()->numberOfEntries(); ++i)
        entries << fresh->userDictionary()->entryAtIndex(i);
    return entries;
}

void prefsClearExceptions()
{
    // Entry 0 is deleted until none is left, since the following entries move down after each
    // deletion. Saving afterwards empties the stored dictionary too, which prefsExceptionsOnDisk
    // reads.
    VXUserHyphenationDictionary* exceptions = VXHyphenationManager::sharedManager()->userDictionary();
    while (exceptions->numberOfEntries() > 0)
        exceptions->deleteEntryAtIndex(0);
    VXHyphenationManager::sharedManager()->saveUserDictionary();
}

TEST_F(PreferencesWindow, ExceptionsAddedTypedAndDeletedAreSavedAtOnce)
{
    // The exceptions are kept outside the settings, so the fixture's clean-up does not reach them
    // and the test has to start by emptying them itself.
    prefsClearExceptions();
    Controller& c = open();
    VXPreferencesEditableList* list = c.hyphenation_tableView_();
    EXPECT_FALSE(c.hyphenation_deleteButton_()->isEnabled());
    c.hyphenation_addButton_()->handleClick();
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->selectedRow(), 0);
    EXPECT_TRUE(list->isEditing()) << "the new row is being typed into";
    EXPECT_EQ(prefsExceptionsOnDisk(), QStringList{""}) << "saved empty at once";

    // A change of the dictionaries meanwhile leaves the typing alone.
    list->fieldAtRow(0)->setStringValue("ta-ble");
    pf::NotificationCenter::defaultCenter().postNotification(
        VXHyphenationManager::hyphenationDictionariesChangedNotificationName(), nullptr);
    EXPECT_EQ(list->fieldAtRow(0)->stringValue(), "ta-ble");
    list->fieldAtRow(0)->didEndEditing();
    c.hyphenation_addButton_()->handleClick();
    // The entry is stored in lower case, "Hy-phen" as "hy-phen", with its hyphen kept. The new row
    // is expected at the end, after "ta-ble", so the order is that of adding.
    type(list->fieldAtRow(1), "Hy-phen");
    EXPECT_EQ(prefsExceptionsOnDisk(), (QStringList{"ta-ble", "hy-phen"}));

    // Deleting the last row selects the new last one; the only one, none.
    c.hyphenation_deleteButton_()->handleClick();
    EXPECT_EQ(prefsExceptionsOnDisk(), QStringList{"ta-ble"});
    EXPECT_EQ(list->selectedRow(), 0);
    EXPECT_TRUE(c.hyphenation_deleteButton_()->isEnabled());
    c.hyphenation_deleteButton_()->handleClick();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_FALSE(c.hyphenation_deleteButton_()->isEnabled());
    EXPECT_TRUE(prefsExceptionsOnDisk().isEmpty());
}

TEST_F(PreferencesWindow, SelectingADictionaryShowsItsCredit)
{
    // The program's own dictionaries.
    VXHyphenationManager* manager = VXHyphenationManager::sharedManager();
    // A library object is made only to ask where the program's dictionaries are.
    const QString factory = pf::make<VXHyphenationDictionaryLibrary>(manager)->factoryFolderPath();
    std::vector<pf::Ref<VXHyphenationDictionary>> shipped;
    // The files are taken in order of name. One that gives no dictionary is passed over, and the
    // ASSERT below makes sure that at least one was loaded.
    for (const QString& name : QDir(factory).entryList({"*.mhyphen"}, QDir::Files, QDir::Name))
        if (auto dictionary = VXHyphenationDictionary::initWithPath(factory + "/" + name))
            shipped.push_back(dictionary);
    ASSERT_FALSE(shipped.empty());
    manager->setHyphenatationDictionaries(shipped);
    Controller& c = open();
    // The rows are compared with the manager's own list after it was set, not with the local one,
    // so the test does not depend on the manager keeping the order it was given.
    const auto& dictionaries = manager->hyphenatationDictionaries();
    VXPreferencesEditableList* list = c.hyphenation_dictionaryList_();
    ASSERT_EQ(list->rowCount(), int(dictionaries.size()));
    EXPECT_EQ(list->fieldAtRow(0)->stringValue(), dictionaries[0]->name());
    EXPECT_FALSE(list->fieldAtRow(0)->isEditable());
    EXPECT_TRUE(c.hyphenation_creditInfo_()->text().isEmpty());
    list->selectRow(0);
    EXPECT_FALSE(dictionaries[0]->credit().isEmpty());
    EXPECT_EQ(c.hyphenation_creditInfo_()->text(), dictionaries[0]->credit());
    // The manager is shared, so its dictionaries are emptied again. The reference taken above must
    // not be used after this line.
    manager->setHyphenatationDictionaries({});
}

class PreferencesLanguagePane : public PreferencesWindow {
protected:
    // The language library of the test's own: tests side by side in other
    // processes store their default language in the folder they share.
    QTemporaryDir dataFolder_;
    // Declared after the folder because its initializer asks for the folder's path, and members
    // are made in the order of their declaration. They go in reverse, so the variable is given up
    // before the folder is deleted. Both exist before SetUp runs, so the start-up already sees the
    // test's own folder.
    pftest::ScopedEnvironment dataHome_{"XDG_DATA_HOME", dataFolder_.path()};
    // Undoes what the language tests store beyond the listed settings: the default language, the
    // keyboard switch, the user's languages and the last selection. The base class's clean-up runs
    // at the end, so the windows are still there while the languages are deleted.
    void TearDown() override
    {
        VXTextLanguageManagerImp* manager = VXTextLanguageManagerImp::installShared();
        manager->setDefaultLanguage(nullptr);
        manager->setLanguageKeyboardSynchronisationEnabled(false);
        // A copy of the list, since deleting a language changes the manager's own while the loop
        // is running.
        const std::vector<VXTextLanguage*> custom = manager->customLanguages();
        for (VXTextLanguage* language : custom)
            manager->deleteCustomLanguage(language);
        pf::UserDefaults::standard()->removeObjectForKey("VXPreferencesLastSelectedLanguage");
        PreferencesWindow::TearDown();
    }
    static VXTextLanguageManagerImp* manager() { return VXTextLanguageManagerImp::installShared(); }
    // Finds the first row that stands for no language, which in this list is a separator between
    // groups. A result of -1 means that the list has none.
    static int firstSeparator(Controller& c)
    {
        for (int row = 0; row < c.lang_list_()->rowCount(); ++row)
            if (!c.languageForTableIndex(row))
                return row;
        return -1;
    }
};

TEST_F(PreferencesLanguagePane, ALanguageAddedAndNamedHereIsOfferedByTheLanguageMenusAndKeptInTheLibrary)
{
    Controller& c = open();
    c.lang_add_language_()->handleClick();
    // Adding selects the new language and opens its name for typing, so the selection is how the
    // test gets hold of it.
    VXTextLanguage* made = c.selectedLanguage();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "untitled language");
    EXPECT_TRUE(c.lang_list_()->isEditing());
    type(c.lang_list_()->fieldAtRow(c.lang_list_()->selectedRow()), "Old Norse");
    EXPECT_EQ(made->name(), "Old Norse");
    EXPECT_TRUE(c.lang_delete_language_()->isEnabled());

    choose(c.lang_open_type_language_popup_(), itemTitled(c.lang_open_type_language_popup_(), "Norwegian"));
    const uint32_t tag = made->openTypeLanguage();
    // An OpenType language tag packs four characters into 32 bits, the first in the highest byte:
    // 4E, 4F and 52 are N, O and R, and the final 20 is the blank that fills up a name of three
    // letters.
    EXPECT_EQ(tag, 0x4E4F5220u) << "NOR";
    const QString identifier = made->identifier();

    // A model made only now, so it has to pick up the new language from the manager. Being listed
    // at any place is enough, as its group and position are not part of this test.
    VXTextLanguagePopupModel menu(manager());
    bool offered = false;
    for (const VXPopupMenuModel::Item& item : menu.menu().items())
        offered = offered || item.title == "Old Norse";
    EXPECT_TRUE(offered) << "the language menus list it";

    // The identifier and the tag were copied out before this line. After the reload the language
    // is looked up by its identifier and not through the earlier pointer, which shows that the
    // name and tag came from the library.
    manager()->reloadLanguages();
    VXTextLanguage* reread = manager()->languageWithID(identifier);
    ASSERT_TRUE(reread) << "read back from the library";
    EXPECT_EQ(reread->name(), "Old Norse");
    EXPECT_EQ(reread->openTypeLanguage(), tag);
    EXPECT_NE(c.tableIndexForLanguage(reread), -1) << "the list follows the library";
}

TEST_F(PreferencesLanguagePane, BuiltInLanguagesKeepTheirNamesSeparatorsAreNotSelectedAndDeletingBelowOneSelectsTheLast)
{
    Controller& c = open();
    VXPreferencesEditableList* list = c.lang_list_();
    ASSERT_GT(list->rowCount(), 2);
    ASSERT_TRUE(c.languageForTableIndex(0));
    const QString builtInName = c.languageForTableIndex(0)->name();
    EXPECT_FALSE(list->fieldAtRow(0)->isEditable());
    list->selectRow(0);
    EXPECT_FALSE(c.lang_delete_language_()->isEnabled());
    // The handler is called although the button is disabled, and the first row must still be the
    // same language: a built-in one cannot be deleted this way either.
    c.lang_delete_language_()->handleClick();
    EXPECT_EQ(c.languageForTableIndex(0)->name(), builtInName);

    const int separator = firstSeparator(c);
    ASSERT_GE(separator, 0);
    // Trying to select a separator does more than fail: the selection of row 0 made above is
    // dropped, and the controls that need a language are disabled.
    EXPECT_FALSE(list->selectRow(separator));
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_FALSE(c.lang_open_type_language_popup_()->isEnabled());
    EXPECT_FALSE(c.lang_make_default_checkbox_()->isEnabled());
    EXPECT_FALSE(c.lang_delete_language_()->isEnabled());

    // Two languages of the user's own, in a group after the built-in ones.
    c.lang_add_language_()->handleClick();
    // Adding leaves the new row open for typing. Ending the edit completes this language under its
    // given name before the next is added.
    c.lang_list_()->endEditing();
    c.lang_add_language_()->handleClick();
    c.lang_list_()->endEditing();
    int firstRow = list->rowCount() - 1;
    // Walks up from the last row while the row above still has a language, and so stops below the
    // separator. With a separator at row 40 and the two new languages at 41 and 42, it starts at
    // 42, moves to 41 and stays there because row 40 has none.
    while (c.languageForTableIndex(firstRow - 1))
        --firstRow;
    VXTextLanguage* first = c.languageForTableIndex(firstRow);
    ASSERT_TRUE(first && first->isCustomLanguage());
    list->selectRow(firstRow);
    c.lang_delete_language_()->handleClick();
    EXPECT_EQ(c.tableIndexForLanguage(first), -1);
    // The upper of the two was deleted, so the other one is now the last row and takes the
    // selection.
    EXPECT_EQ(list->selectedRow(), list->rowCount() - 1);
}

TEST_F(PreferencesLanguagePane, TheDefaultLanguageAndTheKeyboardSwitchAreStoredAndTheLastSelectionComesBack)
{
    VXTextLanguage* chosen = nullptr;
    {
        // The braces limit the name c, not the life of the window, which stays open in
        // controllers_ until TearDown.
        Controller& c = open();
        const int row = 2;
        ASSERT_TRUE(c.languageForTableIndex(row));
        c.lang_list_()->selectRow(row);
        chosen = c.selectedLanguage();
        click(c.lang_make_default_checkbox_());
        click(c.lang_synchronise_language_and_keyboard_checkbox_());
        EXPECT_TRUE(c.lang_make_default_checkbox_()->isOn());
    }
    // Makes the manager read its library again, so that the default language and the keyboard
    // switch are checked as stored and not as still held in memory.
    manager()->reloadLanguages();
    EXPECT_EQ(manager()->defaultLanguage()->identifier(), chosen->identifier());
    EXPECT_TRUE(manager()->languageKeyboardSynchronisationEnabled());
    // The selected language is kept in the settings by its identifier, apart from the default
    // language. A later window finds its row by it.
    EXPECT_EQ(nextRun()->stringForKey("VXPreferencesLastSelectedLanguage"), chosen->identifier());

    Controller& again = open();
    ASSERT_TRUE(again.selectedLanguage());
    EXPECT_EQ(again.selectedLanguage()->identifier(), chosen->identifier());
    EXPECT_TRUE(again.lang_make_default_checkbox_()->isOn());
    EXPECT_TRUE(again.lang_synchronise_language_and_keyboard_checkbox_()->isOn());
    click(again.lang_make_default_checkbox_());
    // After the default is taken away there may be no default language or a different one, so the
    // test demands only that it is no longer the chosen one.
    EXPECT_FALSE(manager()->defaultLanguage() && manager()->defaultLanguage()->identifier() == chosen->identifier());
}

// ---- the pane row ----

std::vector<std::unique_ptr<VXPreferencesToolbarItem>> prefsTestItems(const QStringList& titles, double paneHeight = 100)
{
    // Each item is given a pane 300 wide of the wanted height and, as its identifier, its title in
    // lower case: "One" is found as "one". The pane is passed over to the item, which the tests
    // then hand on to a bar.
    std::vector<std::unique_ptr<VXPreferencesToolbarItem>> items;
    for (const QString& title : titles)
        items.push_back(std::make_unique<VXPreferencesToolbarItem>(
            std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 300, paneHeight)), "missing-icon", title, title.toLower()));
    return items;
}

TEST(PreferencesToolbar, WithoutItemsItIsItsMarginsAndHitsNothing)
{
    uitest::application();
    VXPreferencesToolbar bar(pf::makeRect(0, 0, 200, 72), false);
    // The width without buttons is the two margins of 7 together. The next test confirms the 7, as
    // the first button starts there.
    EXPECT_EQ(bar.optimalWidth(), 14);
    EXPECT_EQ(bar.hitTestItem({20, 20}), -1);
    EXPECT_EQ(bar.selectedItem(), -1);
}

TEST(PreferencesToolbar, SpareWidthIsSpreadInWholePointsTheLaterButtonsTakingTheRest)
{
    uitest::application();
    const struct {
        double spare;
        QStringList titles;
        // The shares agree with giving each button the rounded part of what is left. For 10 over
        // three: 10/3 gives 3, then 7/2 = 3.5 gives 4, and the last takes 3. For 3 over two: 1.5
        // gives 2, then 1. A bar that is too narrow gives shares of 0, so no button falls below
        // its own width.
        std::vector<double> shares;
    } cases[] = {{3, {"One", "Two"}, {2, 1}},
                 {0, {"One", "Two"}, {0, 0}},
                 {10, {"One", "Two", "Three"}, {3, 4, 3}},
                 {-20, {"One", "Two"}, {0, 0}}};
    for (const auto& entry : cases) {
        auto items = prefsTestItems(entry.titles);
        // The widths are measured before the items are moved into the bar, as the local list
        // cannot be read after that. They come from the items themselves, so the test holds for
        // any font.
        std::vector<double> optimal;
        double sum = 14;
        for (const auto& item : items) {
            optimal.push_back(item->optimalSize().width);
            sum += item->optimalSize().width;
        }
        VXPreferencesToolbar bar(pf::makeRect(0, 0, sum + entry.spare, 72), false);
        bar.setItems(std::move(items));
        ASSERT_EQ(bar.itemWidths().size(), entry.shares.size());
        for (size_t i = 0; i < entry.shares.size(); ++i)
            EXPECT_EQ(bar.itemWidths()[i], optimal[i] + entry.shares[i]) << entry.spare << " button " << i;
        EXPECT_EQ(bar.getItemRect(0).origin.x, 7);
        EXPECT_EQ(bar.getItemRect(1).origin.x, 7 + bar.itemWidths()[0]);
    }
}

class PreferencesToolbarWindow : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        window_ = std::make_unique<pf::ui::Window>(pf::makeRect(100, 100, 400, 172), pf::ui::Window::Titled);
        // The content view owns the bar and bar_ merely points at it, so it is valid as long as
        // window_ lives. The bar is 72 high and starts at y 100, right above the room for a pane
        // 100 high, which makes up the content height of 172.
        bar_ = static_cast<VXPreferencesToolbar*>(window_->contentView()->addSubview(
            std::make_unique<VXPreferencesToolbar>(pf::makeRect(0, 100, 400, 72), false)));
        auto items = prefsTestItems({"One", "Two"}, 100);
        // A third pane, 250 high instead of 100, so that switching to it has to change the height
        // of the window.
        items.push_back(std::make_unique<VXPreferencesToolbarItem>(
            std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 300, 250)), "missing-icon", "Tall", "tall"));
        bar_->setItems(std::move(items));
    }
    double top() const { return pf::maxY(window_->contentRect()); }
    // A mouse event at the middle of the given rectangle, well away from the edges, so that
    // rounding cannot put it on a neighbouring button.
    pf::ui::MouseEvent at(pf::Rect rect) const
    {
        pf::ui::MouseEvent event;
        event.location = {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
        return event;
    }
    pf::ui::MouseEvent outside() const
    {
        pf::ui::MouseEvent event;
        event.location = {-50, -50};
        return event;
    }

    std::unique_ptr<pf::ui::Window> window_;
    VXPreferencesToolbar* bar_ = nullptr;
};

TEST_F(PreferencesToolbarWindow, SwitchingPanesFitsTheWindowBelowItsTopEdge)
{
    EXPECT_EQ(bar_->selectedItem(), 0);
    // Placed high enough to grow downwards: the top is at 300 + 172 = 472, and with the new height
    // of 322 the bottom comes to 150. The top edge can therefore stay where it is.
    window_->setContentRect(pf::makeRect(100, 300, 400, 172));
    const double topEdge = top();
    bar_->setSelectedItemIndex(2, false);
    EXPECT_EQ(window_->contentRect().size.height, 72 + 250);
    EXPECT_EQ(top(), topEdge);
    pf::ui::View* tall = bar_->items()[2]->view();
    EXPECT_EQ(tall->superview(), window_->contentView());
    EXPECT_EQ(bar_->items()[0]->view()->superview(), nullptr);
    // The pane keeps its own width of 300 and is centred in the 400 of the window, which puts it
    // at x 50. The bar sits on top of it, at y 250.
    EXPECT_EQ(tall->frame().origin.x, 400.0 / 2 - 300.0 / 2);
    EXPECT_EQ(bar_->frame().origin.y, 250);
    // The pane already shown: nothing moves.
    window_->setContentRect(pf::makeRect(100, 100, 400, 500));
    bar_->setSelectedItemIndex(2, false);
    EXPECT_EQ(window_->contentRect().size.height, 500);
    // Low on the screen, a taller pane lifts the window to keep it whole.
    bar_->setSelectedItemIndex(0, false);
    const pf::Rect screen = pf::ui::Application::mainScreen().visibleFrame;
    // Here the top is 192 above the lower edge of the usable screen, and 322 are needed. Keeping
    // the top would put the bottom 130 below that edge, so the window must end up standing on it
    // instead.
    window_->setContentRect(pf::makeRect(100, screen.origin.y + 20, 400, 172));
    bar_->setSelectedItemIndex(2, false);
    EXPECT_EQ(window_->contentRect().size.height, 72 + 250);
    EXPECT_EQ(window_->contentRect().origin.y, screen.origin.y);
}

TEST_F(PreferencesToolbarWindow, APressSelectsOnlyWhenReleasedInsideItsButton)
{
    const pf::Rect second = bar_->getItemRect(1);
    // The choice is made on release, not on press. Letting go outside the pressed button leaves
    // the first pane selected.
    bar_->mouseDown(at(second));
    bar_->mouseDragged(outside());
    bar_->mouseUp(outside());
    EXPECT_EQ(bar_->selectedItem(), 0);

    bar_->mouseDown(at(second));
    bar_->mouseDragged(outside());
    // Coming back to the button before letting go counts again, so a drag outside suspends the
    // press and does not cancel it.
    bar_->mouseDragged(at(second));
    bar_->mouseUp(at(second));
    EXPECT_EQ(bar_->selectedItem(), 1);
    EXPECT_EQ(bar_->itemWithIdentifier("tall"), bar_->items()[2].get());
    EXPECT_EQ(bar_->itemWithIdentifier("none"), nullptr);
}

} // namespace
