#pragma once
// The preferences window: one window for the run, with the row of pane
// buttons at the top and the selected pane below it. Every control shows
// the value its owner stores and, the moment the person acts on it, writes
// the new value through that owner's setter and shows the stored value
// again (so a value the owner corrected is what the person sees). There is
// no OK or Cancel; closing the window only commits the field being edited.
//
// The panes: General (measure unit, page up and down, the preview's page
// limit, the undo history), Appearance (the display colours, comment
// bubbles, the light document appearance) and Open & Save (changed styles,
// encodings, RTF fonts, autosave, backups, templates, packages, imported
// languages), Document setup (variable names, the change author, the zoom
// of new windows, the style variations' names) and Typography (quotes, the
// decimal tab's character, substitute fonts, the story points' size),
// Hyphenation (the user's exceptions, the dictionaries and their credits),
// Language (the text languages and the user's own), Tags & Markers (the
// custom tags, the markers' names and colours) and Library Folder (the
// default library folder or a shared one the person names, with the copy
// of the libraries between them). The members of each pane are defined in the source file named
// after it.

#include "pf/Geometry.h"
#include "libraries/languages/VXLanguagePopupModels.h"
#include "libraries/languages/VXOpenTypeLanguageTable.h"
#include "text-editing/typing/VXTypographerQuoteStyles.h"
#include "libraries/tags/VXTagInfo.h"

#include "pf/NotificationCenter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class VXCharacterAttributesButton;
class VXCheckboxButton;
class VXColor;
class VXDocumentSetupColorWell;
class VXEncodingPopup;
class VXLabelView;
class VXMarkerEditView;
class VXNewTableView;
class VXTagInfoCellView;
class VXAuthorColorPopup;
class VXBlockBasedButton;
class VXMeasureUnitPopup;
class VXPreferencesEditableList;
class VXSizePopup;
class VXTextLanguage;
class VXZoomPopup;
class VXSimpleColorView;
class VXSimpleImageView;
class VXTemplateBrowserSheet;
class VXTemplateID;
class VXPreferencesToolbar;
namespace pf {
class GraphicsContext;
}
namespace pf::ui {
class PopUpButton;
class TextField;
class Timer;
class View;
class Window;
}

class VXPreferencesWindowController {
public:
    // The identifiers of the panes, in the order of their buttons (with
    // "styles", which has no pane of its own); the Appearance pane's is
    // spelled as the window has always named it.
    static const QStringList& paneIdentifiers();
    static constexpr double kToolbarHeight = 72;
    static constexpr double kPaneWidth = 560;

    VXPreferencesWindowController();
    ~VXPreferencesWindowController();
    VXPreferencesWindowController(const VXPreferencesWindowController&) = delete;
    VXPreferencesWindowController& operator=(const VXPreferencesWindowController&) = delete;

    // Loads the window on first use, then brings it forward with the pane
    // last selected.
    void showWindow();
    pf::ui::Window* window() const { return window_.get(); }
    VXPreferencesToolbar* toolbar() const { return toolbar_; }
    // Commits the field being edited (its action stores the value).
    void windowWillClose();

    // ---- General ----
    void adjustQuickViewPreviewLimit();
    void adjustUndoCacheSettings();
    void general_units();
    void general_pageUpAndDown();
    void general_limitQuickViewCheckbox();
    void general_limitQuickViewField();
    void general_undoCacheClearWithSaveRadio();
    void general_undoCacheRememberLastRadio();
    void general_undoCacheStepsLimit();
    void adjustOutsideServices();
    void general_updatesRule();
    void general_updatesAddress();
    void general_sendStatistics();
    void general_statisticsAddress();
    void adjustStatisticsOptions();
    void general_limit_story_element_image_size();
    void statistics_includeBlanks();
    void statistics_includeBreaks();
    void statistics_includePunctuation();
    void adjustReferenceLibrary();
    void general_referenceLibraryField();
    void general_referenceLibraryChoose();

    VXMeasureUnitPopup* general_units_() const { return general_units_popup_; }
    pf::ui::PopUpButton* general_pageUpAndDown_() const { return general_pageUpAndDown_popup_; }
    VXCheckboxButton* general_limitQuickViewCheckbox_() const { return general_limitQuickViewCheckbox_button_; }
    pf::ui::TextField* general_limitQuickViewField_() const { return general_limitQuickViewField_field_; }
    VXCheckboxButton* general_undoCacheClearWithSaveRadio_() const { return general_undoCacheClearWithSaveRadio_button_; }
    VXCheckboxButton* general_undoCacheRememberLastRadio_() const { return general_undoCacheRememberLastRadio_button_; }
    pf::ui::TextField* general_undoCacheStepsLimit_() const { return general_undoCacheStepsLimit_field_; }
    pf::ui::PopUpButton* general_updatesRule_() const { return general_updatesRule_popup_; }
    pf::ui::TextField* general_updatesAddress_() const { return general_updatesAddress_field_; }
    VXCheckboxButton* general_sendStatistics_() const { return general_sendStatistics_button_; }
    pf::ui::TextField* general_statisticsAddress_() const { return general_statisticsAddress_field_; }
    VXCheckboxButton* general_limit_story_element_image_size_() const { return general_limit_story_element_image_size_button_; }
    VXCheckboxButton* statistics_includeBlanks_() const { return statistics_includeBlanks_button_; }
    VXCheckboxButton* statistics_includeBreaks_() const { return statistics_includeBreaks_button_; }
    VXCheckboxButton* statistics_includePunctuation_() const { return statistics_includePunctuation_button_; }
    pf::ui::TextField* general_referenceLibrary_() const { return general_referenceLibrary_field_; }

    // ---- Appearance ----
    // The controls of one colour type; the citation colour alone has a
    // second well (final citations beside temporary ones).
    struct ColorWidgets {
        pf::ui::PopUpButton* colorPopup = nullptr;
        VXDocumentSetupColorWell* primaryColorWell = nullptr;
        VXDocumentSetupColorWell* secondaryColorWell = nullptr;
    };
    void setupColorPopupForType(const QString& type);
    void adjustColorWidgetsForType(const QString& type);
    void adjustCommentsAttributes();
    // The 20 by 16 swatch of a popup item: the primary colour, or the two
    // side by side, in a gray frame.
    static std::shared_ptr<pf::GraphicsContext> menuIconForColorSecondaryColor(const VXColor* primary, const VXColor* secondary);
    void appearanceColorPopupAction(const QString& type);
    // A colour picked in a well becomes the type's custom colour; the popup
    // shows it in its "Custom" item (the choice itself stays).
    void appearanceColorWellAction(const QString& type, bool secondary, const VXColor* color);
    // Stores what the button shows beyond the comment style's own values.
    void appearance_comment_characterAttributesButton();
    void appearance_bubble_show_user_name_checkbox();
    void appearance_bubble_show_date_checkbox();
    void appearance_useAuthorColorForCommentBubblesCheckboxAction();
    void appearance_alawys_use_light_appearance_for_document_content();

    pf::ui::PopUpButton* colorPopupForType(const QString& type) const;
    const ColorWidgets* colorWidgetsForType(const QString& type) const;
    VXCharacterAttributesButton* appearance_comment_characterAttributesButton_() const { return appearance_commentAttributes_; }
    VXCheckboxButton* appearance_bubble_show_user_name_checkbox_() const { return appearance_bubbleUserName_; }
    VXCheckboxButton* appearance_bubble_show_date_checkbox_() const { return appearance_bubbleDate_; }
    VXCheckboxButton* appearance_useAuthorColorForCommentBubblesCheckbox_() const { return appearance_bubbleAuthorColor_; }
    VXCheckboxButton* appearance_alawys_use_light_appearance_for_document_content_() const { return appearance_lightAppearance_; }

    // ---- Open & Save ----
    void adjustOpenAndSave();
    void adjustChangedStylesHandlingRadio();
    void adjustAutosaveWidgets();
    void opensave_changedStylesHandlingPreserveDocumentStylesRadio();
    void opensave_changedStylesHandlingUpdateDocumentStylesRadio();
    void opensave_plainTextEncoding();
    void opensave_rtfFontMatchingHandling();
    void opensave_autosaveModeRadio(int64_t mode);
    void opensave_autosaveField();
    void opensave_autobackupCheckbox();
    void opensave_autobackupField();
    void opensave_openBackupFolder();
    void opensave_new_document_show_template_browser();
    void opensave_new_document_use_default_template();
    void opensave_saveDocumentsAsPackages();
    void opensave_ignoreLangaugeSettingsInImportedDocumentsCheckbox();
    // The template browser sheet over the window, on the stored default
    // template (or import template); a template chosen is stored.
    void opensave_default_template_browse();
    void opensave_defaultImportTemplateBrowse();
    // Called once the template browser sheet is up, inside its run (tests).
    std::function<void(VXTemplateBrowserSheet&)> templateBrowserSheetDidShow;
    // The popup's item for a stored RTF font handling (-1 for none), and back.
    static int rtfHandlingItemForValue(int64_t value);
    static int64_t rtfHandlingValueForItem(int item);

    VXCheckboxButton* opensave_preserveStylesRadio_() const { return opensave_preserveStyles_; }
    VXCheckboxButton* opensave_updateStylesRadio_() const { return opensave_updateStyles_; }
    VXEncodingPopup* opensave_plainTextEncoding_() const { return opensave_encoding_; }
    pf::ui::PopUpButton* opensave_rtfFontMatchingHandling_() const { return opensave_rtfHandling_; }
    VXCheckboxButton* opensave_autosaveModeRadio_(int64_t mode) const;
    pf::ui::TextField* opensave_autosaveField_() const { return opensave_autosaveField_field_; }
    VXLabelView* opensave_autosaveRelaunchNote_() const { return opensave_relaunchNote_; }
    VXCheckboxButton* opensave_autobackupCheckbox_() const { return opensave_autobackup_; }
    pf::ui::TextField* opensave_autobackupField_() const { return opensave_autobackupField_field_; }
    VXLabelView* opensave_default_template_name_field_() const { return opensave_templateName_; }
    VXLabelView* opensave_default_template_description_() const { return opensave_templateDescription_; }
    VXSimpleImageView* opensave_default_template_preview_() const { return opensave_templatePreview_; }
    VXBlockBasedButton* opensave_default_template_browse_() const { return opensave_templateBrowse_; }
    VXLabelView* opensave_defaultImportTemplateField_() const { return opensave_importTemplateName_; }
    VXBlockBasedButton* opensave_defaultImportTemplateBrowse_() const { return opensave_importTemplateBrowse_; }
    VXCheckboxButton* opensave_new_document_show_template_browser_() const { return opensave_showBrowser_; }
    VXCheckboxButton* opensave_new_document_use_default_template_() const { return opensave_useDefault_; }
    VXCheckboxButton* opensave_saveDocumentsAsPackages_() const { return opensave_packages_; }
    VXCheckboxButton* opensave_ignoreLanguageSettingsCheckbox_() const { return opensave_ignoreLanguage_; }

    // ---- Document setup ----
    void adjustTrackChanges();
    void docSetup_authorNameField();
    void docSetup_authorColorPopup();
    void docSetup_defaultZoomPopup();

    pf::ui::TextField* docSetup_authorNameField_() const { return docSetup_authorName_; }
    VXAuthorColorPopup* docSetup_authorColorPopup_() const { return docSetup_authorColor_; }
    VXZoomPopup* docSetup_defaultZoomPopup_() const { return docSetup_zoom_; }
    VXPreferencesEditableList* docSetup_documentVariablesList_() const { return docSetup_variables_; }
    VXPreferencesEditableList* styles_characterStyleVariationList_() const { return styles_variations_; }

    // ---- Typography ----
    void adjustTypography();
    void typography_typographrsQuotes_Enable();
    void typography_typographrsQuotes_Popup();
    // The four quote fields: primary opening and closing (the double
    // quotes), alternative opening and closing (the single ones).
    void typographyQuoteFieldAction(int which);
    void typography_defaultDecimalTabCharacter();
    void typography_showSubstituteFonts();
    void typography_story_points_font_size();

    VXCheckboxButton* typography_typographrsQuotes_Enable_() const { return typography_quotesEnable_; }
    pf::ui::PopUpButton* typography_typographrsQuotes_Popup_() const { return typography_quotesPopup_; }
    pf::ui::TextField* typographyQuoteField_(int which) const { return typography_quoteFields_[which]; }
    pf::ui::TextField* typography_defaultDecimalTabCharacter_() const { return typography_decimalCharacter_; }
    VXCheckboxButton* typography_showSubstituteFonts_() const { return typography_substituteFonts_; }
    VXSizePopup* typography_story_points_font_size_() const { return typography_storyPointsSize_; }

    // ---- Hyphenation ----
    void adjustHyphenation();
    void adjustHyphenInfo();
    // The dictionaries or the exceptions changed on disk.
    void hyphenationDictionariesChanged();
    void hyphenation_addButton();
    void hyphenation_deleteButton();
    void hyphenation_refreshDocumentsButton();

    VXPreferencesEditableList* hyphenation_tableView_() const { return hyphenation_exceptions_; }
    VXPreferencesEditableList* hyphenation_dictionaryList_() const { return hyphenation_dictionaries_; }
    VXLabelView* hyphenation_creditInfo_() const { return hyphenation_credit_; }
    VXBlockBasedButton* hyphenation_addButton_() const { return hyphenation_add_; }
    VXBlockBasedButton* hyphenation_deleteButton_() const { return hyphenation_delete_; }

    // ---- Language ----
    // The manager's full list as it was when last read; a null entry
    // stands for a separator between groups.
    const std::vector<VXTextLanguage*>& unifiedLanguageArray();
    int tableIndexForLanguage(const VXTextLanguage* language);
    VXTextLanguage* languageForTableIndex(int row);
    VXTextLanguage* selectedLanguage();
    void languageListChanged();
    void adjustLanguage();
    void adjustForLanguage();
    void restoreLastSelectedLanguage();
    void lang_add_language();
    void lang_delete_language();
    void lang_open_type_language_popup();
    void lang_spelling_dictionary_popup();
    void lang_input_method_popup();
    void lang_make_default_checkbox();
    void lang_synchronise_language_and_keyboard_checkbox();

    VXPreferencesEditableList* lang_list_() const { return lang_languages_; }
    VXBlockBasedButton* lang_add_language_() const { return lang_add_; }
    VXBlockBasedButton* lang_delete_language_() const { return lang_delete_; }
    pf::ui::PopUpButton* lang_open_type_language_popup_() const { return lang_openType_; }
    pf::ui::PopUpButton* lang_spelling_dictionary_popup_() const { return lang_spelling_; }
    pf::ui::PopUpButton* lang_input_method_popup_() const { return lang_inputMethod_; }
    VXCheckboxButton* lang_make_default_checkbox_() const { return lang_makeDefault_; }
    VXCheckboxButton* lang_synchronise_language_and_keyboard_checkbox_() const { return lang_synchronise_; }

    // ---- Tags & Markers ----
    // A row of the tags list: a heading or a tag.
    using TagRow = std::variant<QString, pf::Ref<VXTagInfo>>;
    // The heading "Default Tags" and the built-in tags by value, then, when
    // there are any, "Custom Tags" and the custom tags by value (those
    // without a value last); read once until the next reload.
    const std::vector<TagRow>& tagInfoArray();
    void reloadTagInfoArray();
    // -1 when no row shows the tag.
    int rowIndexForTagInfoWithIdentifier(const QString& identification);
    std::unique_ptr<pf::ui::View> tagTableCellContentViewForRowIndex(int row);
    std::unique_ptr<pf::ui::View> markerEditCellViewForRowIndex(int row);
    void tagListChangedNotification();
    void markersDidChangeNotification();
    // Adds a custom tag, stored at once with an empty value, and puts the
    // focus in its value.
    void tags_and_markers_add_tag();
    void tag_and_markers_markers_reset_button();

    VXNewTableView* tag_and_markers_tag_images_table_() const { return tags_tagsTable_; }
    VXNewTableView* tag_and_markers_markers_table_() const { return tags_markersTable_; }
    VXBlockBasedButton* tags_and_markers_add_tag_() const { return tags_addTag_; }
    VXBlockBasedButton* tag_and_markers_markers_reset_button_() const { return tags_resetMarkers_; }
    // The row views shown now; none for a row out of sight.
    VXTagInfoCellView* tagCellViewAtRow(int row) const;
    VXMarkerEditView* markerEditViewAtRow(int row) const;
    // Counts the marker rows made: rows made anew raise it, though a new row
    // may take an old one's place in memory.
    uint64_t markerRowsMade() const { return markerRowsMade_; }

    // ---- Library folder ----
    // What the switch asks before it moves the libraries: confirmed with the
    // copy option's state, or none when cancelled.
    struct LibraryFolderQuestion {
        QString title, message, primaryButtonTitle, optionTitle;
        bool optionValue = false;
    };
    using LibraryFolderAsker = std::function<std::optional<bool>(const LibraryFolderQuestion&)>;
    // Answers the asker it replaces; an empty one asks with the option panel.
    static LibraryFolderAsker setLibraryFolderAsker(LibraryFolderAsker asker);
    void adjustCloudSync();
    void adjustCloudSyncSummary();
    // One refresh a while after the last of a burst of changes.
    void triggerCloudSyncAdjust();
    bool cloudSyncAdjustPending() const { return cloudsync_adjustTimer_ != nullptr; }
    void setCloudSyncAdjustDelay(double seconds) { cloudsync_adjustDelay_ = seconds; }
    void cloudsync_on_buttonAction();
    void cloudsync_folder_fieldAction();

    // The switch's button as shown now.
    VXBlockBasedButton* cloudsync_on_button_() const;
    VXLabelView* cloudsync_status_field_() const { return cloudsync_status_; }
    pf::ui::TextField* cloudsync_folder_field_() const { return cloudsync_folder_; }
    VXLabelView* cloudsync_summary_local_() const { return cloudsync_summaryLocal_; }
    VXLabelView* cloudsync_summary_cloud_() const { return cloudsync_summaryCloud_; }
    // Which side's libraries are in use: its caption is bold, its frame 2 wide.
    bool cloudsync_localSideInUse() const { return cloudsync_localInUse_; }

private:
    class TagsAndMarkersSource;
    std::unique_ptr<pf::ui::View> makeLibraryFolderPane();
    void copyLibrariesAndSwitch(bool target);
    void loadWindow();
    void windowDidLoad();
    void setupToolbar();
    std::unique_ptr<pf::ui::View> makeGeneralPane();
    std::unique_ptr<pf::ui::View> makeAppearancePane();
    std::unique_ptr<pf::ui::View> makeOpenAndSavePane();
    // The template stored (for imports or new documents), or the blank one
    // when the library has no such template.
    static pf::Ref<VXTemplateID> shownTemplateID(bool forImport);
    void runTemplateBrowserSheet(bool forImport);
    std::unique_ptr<pf::ui::View> makeDocumentSetupPane();
    std::unique_ptr<pf::ui::View> makeTypographyPane();
    void loadDocumentSetupPane();
    void loadTypographyPane();
    std::unique_ptr<pf::ui::View> makeHyphenationPane();
    std::unique_ptr<pf::ui::View> makeLanguagePane();
    void loadHyphenationPane();
    void loadLanguagePane();
    std::unique_ptr<pf::ui::View> makeTagsAndMarkersPane();
    void loadTagsAndMarkersPane();
    // Stores the tag values typed and not yet left.
    void endEditingTagRows();
    bool isEditingTagRow() const;
    void tagRowEditingDidEnd();
    void languageSelectionDidChange();
    void docSetupSetVariableName(int row, const QString& name);
    void loadGeneralPane();
    void loadAppearancePane();
    // Shows the value and remembers it, so that closing the window can tell
    // a field the person typed into and has not left yet.
    void showInField(pf::ui::TextField* field, const QString& text);
    // The pane building and layout is mirrored in a right-to-left interface.
    bool rtl_ = false;
    std::map<pf::ui::TextField*, QString> shownText_;

    // Answers the pane's lists; it outlives the window that holds them.
    std::shared_ptr<TagsAndMarkersSource> tags_source_;
    std::unique_ptr<pf::ui::Window> window_;
    VXPreferencesToolbar* toolbar_ = nullptr;
    std::vector<pf::NotificationCenter::Token> observers_;

    VXMeasureUnitPopup* general_units_popup_ = nullptr;
    pf::ui::PopUpButton* general_pageUpAndDown_popup_ = nullptr;
    VXCheckboxButton* general_limitQuickViewCheckbox_button_ = nullptr;
    pf::ui::TextField* general_limitQuickViewField_field_ = nullptr;
    VXCheckboxButton* general_undoCacheClearWithSaveRadio_button_ = nullptr;
    VXCheckboxButton* general_undoCacheRememberLastRadio_button_ = nullptr;
    pf::ui::TextField* general_undoCacheStepsLimit_field_ = nullptr;
    pf::ui::PopUpButton* general_updatesRule_popup_ = nullptr;
    pf::ui::TextField* general_updatesAddress_field_ = nullptr;
    VXCheckboxButton* general_sendStatistics_button_ = nullptr;
    pf::ui::TextField* general_statisticsAddress_field_ = nullptr;
    VXCheckboxButton* general_limit_story_element_image_size_button_ = nullptr;
    VXCheckboxButton* statistics_includeBlanks_button_ = nullptr;
    VXCheckboxButton* statistics_includeBreaks_button_ = nullptr;
    VXCheckboxButton* statistics_includePunctuation_button_ = nullptr;
    pf::ui::TextField* general_referenceLibrary_field_ = nullptr;

    std::map<QString, ColorWidgets> colorWidgets_;
    VXCharacterAttributesButton* appearance_commentAttributes_ = nullptr;
    VXCheckboxButton* appearance_bubbleUserName_ = nullptr;
    VXCheckboxButton* appearance_bubbleDate_ = nullptr;
    VXCheckboxButton* appearance_bubbleAuthorColor_ = nullptr;
    VXCheckboxButton* appearance_lightAppearance_ = nullptr;

    VXCheckboxButton* opensave_preserveStyles_ = nullptr;
    VXCheckboxButton* opensave_updateStyles_ = nullptr;
    VXEncodingPopup* opensave_encoding_ = nullptr;
    pf::ui::PopUpButton* opensave_rtfHandling_ = nullptr;
    VXCheckboxButton* opensave_autosaveMode_[3] = {nullptr, nullptr, nullptr};
    pf::ui::TextField* opensave_autosaveField_field_ = nullptr;
    VXLabelView* opensave_relaunchNote_ = nullptr;
    VXCheckboxButton* opensave_autobackup_ = nullptr;
    pf::ui::TextField* opensave_autobackupField_field_ = nullptr;
    VXLabelView* opensave_templateName_ = nullptr;
    VXLabelView* opensave_templateDescription_ = nullptr;
    VXSimpleImageView* opensave_templatePreview_ = nullptr;
    VXBlockBasedButton* opensave_templateBrowse_ = nullptr;
    VXLabelView* opensave_importTemplateName_ = nullptr;
    VXBlockBasedButton* opensave_importTemplateBrowse_ = nullptr;
    VXCheckboxButton* opensave_showBrowser_ = nullptr;
    VXCheckboxButton* opensave_useDefault_ = nullptr;
    VXCheckboxButton* opensave_packages_ = nullptr;
    VXCheckboxButton* opensave_ignoreLanguage_ = nullptr;

    pf::ui::TextField* docSetup_authorName_ = nullptr;
    VXAuthorColorPopup* docSetup_authorColor_ = nullptr;
    VXZoomPopup* docSetup_zoom_ = nullptr;
    VXPreferencesEditableList* docSetup_variables_ = nullptr;
    VXPreferencesEditableList* styles_variations_ = nullptr;
    // The variable names as read when the window was made.
    QStringList docSetup_variableNames_;

    VXCheckboxButton* typography_quotesEnable_ = nullptr;
    pf::ui::PopUpButton* typography_quotesPopup_ = nullptr;
    VXTypographerQuotesTypePopupModel typography_quotesModel_;
    pf::ui::TextField* typography_quoteFields_[4] = {nullptr, nullptr, nullptr, nullptr};
    pf::ui::TextField* typography_decimalCharacter_ = nullptr;
    VXCheckboxButton* typography_substituteFonts_ = nullptr;
    VXSizePopup* typography_storyPointsSize_ = nullptr;

    VXPreferencesEditableList* hyphenation_exceptions_ = nullptr;
    VXPreferencesEditableList* hyphenation_dictionaries_ = nullptr;
    VXLabelView* hyphenation_credit_ = nullptr;
    VXBlockBasedButton* hyphenation_add_ = nullptr;
    VXBlockBasedButton* hyphenation_delete_ = nullptr;

    std::optional<std::vector<VXTextLanguage*>> lang_snapshot_;
    VXPreferencesEditableList* lang_languages_ = nullptr;
    VXBlockBasedButton* lang_add_ = nullptr;
    VXBlockBasedButton* lang_delete_ = nullptr;
    pf::ui::PopUpButton* lang_openType_ = nullptr;
    pf::ui::PopUpButton* lang_spelling_ = nullptr;
    pf::ui::PopUpButton* lang_inputMethod_ = nullptr;
    VXCheckboxButton* lang_makeDefault_ = nullptr;
    VXCheckboxButton* lang_synchronise_ = nullptr;
    VXOpenTypeLanguagePopupModel lang_openTypeModel_;
    VXSpellingDictionaryPopupModel lang_spellingModel_;
    // Made with the window: it follows the desktop's keyboards.
    std::unique_ptr<VXInputMethodPopupModel> lang_inputMethodModel_;

    VXNewTableView* tags_tagsTable_ = nullptr;
    VXNewTableView* tags_markersTable_ = nullptr;
    uint64_t markerRowsMade_ = 0;
    VXBlockBasedButton* tags_addTag_ = nullptr;
    VXBlockBasedButton* tags_resetMarkers_ = nullptr;
    std::optional<std::vector<TagRow>> tag_info_array_;
    bool blockMarkerChangeNotifications_ = false;
    bool tags_reloadPending_ = false;
    // A change of the tags came while a value was being typed: the rows are
    // made anew once its editing ends.
    bool tags_reloadAfterEditing_ = false;
    VXBlockBasedButton* cloudsync_onButtons_[2] = {nullptr, nullptr};
    VXLabelView* cloudsync_status_ = nullptr;
    pf::ui::TextField* cloudsync_folder_ = nullptr;
    VXLabelView* cloudsync_summaryLocal_ = nullptr;
    VXLabelView* cloudsync_summaryCloud_ = nullptr;
    VXLabelView* cloudsync_captionLocal_ = nullptr;
    VXLabelView* cloudsync_captionCloud_ = nullptr;
    VXSimpleColorView* cloudsync_frameLocal_ = nullptr;
    VXSimpleColorView* cloudsync_frameCloud_ = nullptr;
    bool cloudsync_localInUse_ = true;
    std::unique_ptr<pf::ui::Timer> cloudsync_adjustTimer_;
    double cloudsync_adjustDelay_ = 5.0;
    // Work queued for later checks that the controller is still there.
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};
