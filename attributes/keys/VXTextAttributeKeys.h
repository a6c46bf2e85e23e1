#pragma once
// The keys under which attributed text stores its attributes, and the fixed
// lists of them that styles, override collections and the document format
// walk. The text model owns these names; they live here until that layer
// exists, because the styles resolve and store their values under them.
//
// Every key is stored text: the spellings (including "seperator" and the
// irregular auto-height keys) are part of the file format.

#include <QString>
#include <QStringList>

// ---- character attributes ----
inline const QString kCharacterStyleKey = QStringLiteral("characterStyle");
inline const QString kCharacterStyleVariationKey = QStringLiteral("characterStyleVariation");
inline const QString kTextLanguageKey = QStringLiteral("language");
inline const QString kMarkerKey = QStringLiteral("marker");
inline const QString kCharacterMainFontKey = QStringLiteral("characterMainFont");
inline const QString kCharacterMainSizeKey = QStringLiteral("characterMainFontSize");
inline const QString kCharacterSecondaryFontScriptKey = QStringLiteral("characterSecondaryFontScript");
inline const QString kCharacterSecondaryFontKey = QStringLiteral("characterSecondaryFont");
inline const QString kCharacterSecondaryFontScaleKey = QStringLiteral("characterSecondaryFontScale");
inline const QString kCharacterDirectionKey = QStringLiteral("characterDirection");
inline const QString kCharacterFillTypeKey = QStringLiteral("characterFillType");
inline const QString kCharacterColorKey = QStringLiteral("characterColor");
inline const QString kCharacterStrokeTypeKey = QStringLiteral("characterStrokeType");
inline const QString kCharacterStrokeColorKey = QStringLiteral("characterStrokeColor");
inline const QString kCharacterStrokeWeightKey = QStringLiteral("characterStrokeWeight");
inline const QString kCharacterLineTypeKey = QStringLiteral("characterLineType");
inline const QString kCharacterLineStrokeTypeKey = QStringLiteral("characterLineStrokeType");
inline const QString kCharacterLineStrokeColorKey = QStringLiteral("characterLineStrokeColor");
inline const QString kCharacterLineStrokeWeightKey = QStringLiteral("characterLineStrokeWeight");
inline const QString kCharacterBackgroundTypeKey = QStringLiteral("characterBackgroundType");
inline const QString kCharacterBackgroundColorKey = QStringLiteral("characterBackgroundColor");
inline const QString kCharacterSupersubKey = QStringLiteral("characterSupersub");
inline const QString kCharacterBaselineShiftKey = QStringLiteral("characterBaselineShift");
inline const QString kCharacterTrackingKey = QStringLiteral("characterTracking");
inline const QString kCharacterLigaturesKey = QStringLiteral("characterLigatures");
inline const QString kCharacterKashidaKey = QStringLiteral("characterKashida");
inline const QString kCharacterOpenTypeFeatureKey = QStringLiteral("characterOpentype");
inline const QString kCharacterLanguageKey_deprecated = QStringLiteral("characterLanguage");
inline const QString kCharacterCaseTypeKey = QStringLiteral("characterCaseType");

// Tracked-change marks of a run.
inline const QString kCharacterDeletionKey = QStringLiteral("characterDeletion");
inline const QString kCharacterInsertionKey = QStringLiteral("characterInsertion");
inline const QString kCharacterAttributesChangeKey = QStringLiteral("characterAttributesChange");
inline const QString kParagraphAttributesChangeKey = QStringLiteral("paragraphAttributesChange");
inline const QString kListAttributesChangeKey = QStringLiteral("listAttributesChange");
inline const QString kSectionAttributesChangeKey = QStringLiteral("sectionAttributesChange");
inline const QString kPageAttributesChangeKey = QStringLiteral("pageAttributesChange");

// ---- paragraph attributes: their keys are their XML names ----
inline const QString xml_paragraph_style = QStringLiteral("paragraph-style");
inline const QString xml_direction = QStringLiteral("direction");
inline const QString xml_alignment = QStringLiteral("alignment");
inline const QString xml_margins = QStringLiteral("margins");
inline const QString xml_tab_stops = QStringLiteral("tab-stops");
inline const QString xml_line_spacing = QStringLiteral("line-spacing");
inline const QString xml_space_above = QStringLiteral("space-above");
inline const QString xml_space_below = QStringLiteral("space-below");
inline const QString xml_space_above_top = QStringLiteral("space-above-top");
inline const QString xml_whitespace_compression_limit = QStringLiteral("whitespace-compression-limit");
inline const QString xml_x_associated_character_style = QStringLiteral("x-associated-character-style");
inline const QString xml_x_next_style_name = QStringLiteral("x-next-style-name");
inline const QString xml_keep_lines_together = QStringLiteral("keep-lines-together");
inline const QString xml_keep_line_together_type = QStringLiteral("keep-line-together-type");
inline const QString xml_keep_first_lines_count = QStringLiteral("keep-first-lines-count");
inline const QString xml_keep_last_lines_count = QStringLiteral("keep-last-lines-count");
inline const QString xml_keep_next_lines_count = QStringLiteral("keep-next-lines-count");
inline const QString xml_hyphenate = QStringLiteral("hyphenate");
inline const QString xml_hyphenation_dictionary_name = QStringLiteral("hyphenation-dictionary-name");
inline const QString xml_use_custom_min_values = QStringLiteral("use-custom-min-values");
inline const QString xml_custom_min_word_length = QStringLiteral("custom-min-word-length");
inline const QString xml_custom_min_before_hyphen = QStringLiteral("custom-min-before-hyphen");
inline const QString xml_custom_min_after_hyphen = QStringLiteral("custom-min-after-hyphen");
inline const QString xml_hyphenation_zone = QStringLiteral("hyphenation-zone");
inline const QString xml_hyphenation_limit = QStringLiteral("hyphenation-limit");
// Older element names, still read.
inline const QString xml_associated_character_style_old = QStringLiteral("associated-character-style");
inline const QString xml_next_style_name_old = QStringLiteral("next-style-name");

// ---- list attributes ----
inline const QString kListStyleKey = QStringLiteral("listStyle");
inline const QString kListLevel = QStringLiteral("listLevel");
// "ListAttributeOverride_1" … "ListAttributeOverride_9" and "ListStartAt_1" …
// "ListStartAt_9"; level 1 to 9.
QString kListAttributeOverride(int level);
QString kListStartAt(int level);

// ---- section attributes ----
inline const QString kSectionStyleKey = QStringLiteral("sectionStyleKey");
inline const QString kColumnOrderKey = QStringLiteral("columnOrderKey");
inline const QString kSectionStartOnKey = QStringLiteral("sectionStartOnKey");
inline const QString kSectionTagKey = QStringLiteral("sectionTagKey");
inline const QString kColumnCountOverride = QStringLiteral("columnCountOverride");
inline const QString kBalanceColumnOverride = QStringLiteral("balanceColumnOverride");
inline const QString kColumnGutterWidthOverride = QStringLiteral("columnGutterWidthOverride");
inline const QString kColumnGutterLineTypeOverride = QStringLiteral("columnGutterLineTypeOverride");
inline const QString kColumnGutterLineColorOverride = QStringLiteral("columnGutterLineColorOverride");
inline const QString kColumnGutterLineWidthOverride = QStringLiteral("columnGutterLineWidthOverride");
inline const QString kColumnGutterLineTopDistanceOverride = QStringLiteral("columnGutterLineTopDistanceOverride");
inline const QString kColumnGutterLineBottomDistanceOverride = QStringLiteral("columnGutterLineBottomDistanceOverride");
inline const QString kColumnBackColorOverride = QStringLiteral("columnBackColorOverride");
inline const QString kSpaceAboveColumns = QStringLiteral("spaceAboveColumns");
inline const QString kLineNumbering = QStringLiteral("lineNumbering");
inline const QString kLineNumberingStartAt = QStringLiteral("lineNumberingStartAt");

// ---- page attributes ----
inline const QString kPageStyleKey = QStringLiteral("pageStyleKey");
inline const QString kPageNumberTypeOverride = QStringLiteral("pageNumberTypeOverride");
inline const QString kMarginsAndOrientationOverride = QStringLiteral("marginsAndOrientationOverride");
inline const QString kDifferentFirstPageOverride = QStringLiteral("differentFirstPageOverride");
inline const QString kDifferentOddAndEvenPagesOverride = QStringLiteral("differentOddAndEvenPagesOverride");
// Overrides written before the first page had a part of its own; read only.
inline const QString kPageStyleTypeOverride_deprecated = QStringLiteral("pageStyleTypeOverride");
inline const QString kFirstHeaderVisibleOverride_deprecated = QStringLiteral("firstHeaderVisibleOverride");
inline const QString kFirstFooterVisibleOverride_deprecated = QStringLiteral("firstFooterVisibleOverride");

// The ten spread-part fields, each addressed by one key per page family.
enum class VXSpreadPartField {
    BackgroundColor,
    BackgroundImage,
    HeaderVisible,
    HeaderHeight,
    AutoHeaderHeight,
    HeaderText,
    FooterVisible,
    FooterHeight,
    AutoFooterHeight,
    FooterText,
};
inline constexpr int VXSpreadPartFieldCount = 10;
enum class VXPageFamily { Odd, Even, FirstPage };
// The key of one field in one family ("oddAutoHeaderHeightOverride", …).
const QString& spreadPartKey(VXPageFamily family, VXSpreadPartField field);
// The field and family a key addresses; false for any other key.
bool spreadPartFieldForKey(const QString& key, VXSpreadPartField* field, VXPageFamily* family);

// ---- note stream attributes ----
inline const QString kNoteStyleKey = QStringLiteral("noteStyle");
inline const QString kNoteReferenceSymbolAttributesOverride = QStringLiteral("noteReferenceSymbolAttributesOverride");
inline const QString kNoteSymbolAttributesOverride = QStringLiteral("noteSymbolAttributesOverride");
inline const QString kNoteSymbolSuffixOverride = QStringLiteral("noteSymbolSuffixOverride");
inline const QString kNoteTextAttributesOverride = QStringLiteral("noteTextAttributesOverride");
inline const QString kNotePositionTypeOverride = QStringLiteral("notePositionTypeOverride");
inline const QString kNoteSplittingPermission = QStringLiteral("noteSplittingPermission");
inline const QString kIndexingTypeOverride = QStringLiteral("indexingTypeOverride");
inline const QString kMaySeparateOverride = QStringLiteral("maySeperateOverride");
inline const QString kSpaceAboveSeperatorOverride = QStringLiteral("spaceAboveSeperatorOverride");
inline const QString kSpaceBelowSeperatorOverride = QStringLiteral("spaceBelowSeperatorOverride");
inline const QString kSeperatorPlacmentOverride = QStringLiteral("seperatorPlacmentOverride");
inline const QString kSeperatorLineTypeOverride = QStringLiteral("seperatorLineTypeOverride");
inline const QString kSeperatorColorOverride = QStringLiteral("seperatorColorOverride");
inline const QString kSeperatorLineWidthOverride = QStringLiteral("seperatorLineWidthOverride");
inline const QString kSeperatorCoverageOverride = QStringLiteral("seperatorCoverageOverride");
// Deprecated note-stream keys that older documents still carry.
inline const QString kNoteSymbolTabOverride_deprecated = QStringLiteral("noteSymbolTabOverride");
inline const QString kNotePositionOverride_deprecated = QStringLiteral("notePositionOverride");

// ---- the key lists, in their fixed orders ----
// The 29 character keys: style, variation, text language, marker, the 24
// override keys, the old language.
const QStringList& allCharacterAttributeKeys();
// The 24 keys a character style holds ("characterMainFont" … "characterOpentype",
// then "characterCaseType"); neither language key.
const QStringList& allCharacterStyleAttributeKeys();
const QStringList& allCharacterOverrideKeys();
// "direction", "paragraph-style", then the 23 override keys.
const QStringList& allParagraphAttributeKeys();
const QStringList& allParagraphOverrideKeys();
// "listStyle", optionally "listLevel", the nine level overrides, the nine start numbers.
QStringList allListAttributeKeys(bool withLevel);
const QStringList& allListLevelOverrideKeys();
const QStringList& allListStartAtKeys();
const QStringList& allSectionAttributeKeys();
const QStringList& allSectionOverrideKeys();
// The page keys that text carries: the style, the numbering restart, the
// start rule, the floating elements and the 34 overrides.
const QStringList& allPageAttributeKeys();
// A new list on each call: the four page-level keys, then for odd, even and
// first page: background colour, background image, header visible, header
// text, header height, header auto height, footer visible, footer text,
// footer height, footer auto height.
QStringList allPageOverrideKeys();
// The ten keys of one family, in field order (background colour, background
// image, header visible, header height, header auto height, header text,
// footer …).
const QStringList& allOddAttributesOverrides();
const QStringList& allEvenAttributesOverrides();
const QStringList& allFirstPageAttributesOverrides();
const QStringList& allHooterTextOverrideKeys();
const QStringList& allHooterVisibilityOverrideKeys();
const QStringList& allNoteOverrideKeys();
const QStringList& allTrackChangesAttributes();
const QStringList& allInlineAttributes();
const QStringList& allCellTypeAttributeKeys();
const QStringList& allIndexDisplayAttributeKeys();
const QStringList& allAutotitleFormatKeys();

// ---- page keys of the text that are not style overrides ----
inline const QString kPageNumberingRestartOn = QStringLiteral("pageNumberingRestartOn");
inline const QString kPageNumberingRestartOrigin = QStringLiteral("pageNumberingRestartOrigin");
inline const QString kPageSectionStartOn = QStringLiteral("pageRangeStartOn");
inline const QString kFloatingElementsKey = QStringLiteral("floatingElements");
inline const QString kAnnotationsKey = QStringLiteral("annotations");

// ---- inline objects: the attribute that holds the object on its placeholder ----
inline const QString kInlineElementObjectKey = QStringLiteral("inlineElementObjectKey");
inline const QString kInlineExternalCitationKey = QStringLiteral("inlineExternalCitationKey");
inline const QString kHyperlinkKey = QStringLiteral("hyperlinkKey");
inline const QString kInlineDateKey = QStringLiteral("inlineDateKey");
inline const QString kInlineBookmarkKey = QStringLiteral("inlineBookmarkKey");
inline const QString kInlineIndexMarkKey = QStringLiteral("inlineIndexMarkKey");
inline const QString kInlineStoryPointKey = QStringLiteral("inlineStoryPointKey");
inline const QString kInlineStringGlyphKey = QStringLiteral("inlineStringGlyphKey");
inline const QString kCustomInlineKey = QStringLiteral("custom-inline");
inline const QString kInlineNoteKey = QStringLiteral("inlineNotekey");
inline const QString kInlineTableRowGroupKey = QStringLiteral("table-row-group");
inline const QString kCharacterSpellingKey = QStringLiteral("characterSpellingKey");
inline const QString kInlineAutotitleKey = QStringLiteral("inlineAutonumberingItemKey");
inline const QString kInlineReferenceKey = QStringLiteral("inlineReferenceKey");
inline const QString xml_live_locator = QStringLiteral("live-locator");
inline const QString xml_table_formula = QStringLiteral("table-formula");
