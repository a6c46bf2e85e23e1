/*
 * Builds the key lists that the header declares, and the table of spread-part keys behind the page
 * lists. Most lists are function statics, made once on the first call and then handed out by
 * reference, so callers may keep the reference; the few returned by value are put together on each
 * call. Larger lists are composed from smaller ones, so a key added to an override list also
 * appears in the attribute list built on it. The order of entries matters as much as their
 * presence, since it is fixed by the header.
 */
#include "attributes/keys/VXTextAttributeKeys.h"

#include <array>

// The level is not checked: any number is put into the name, though the lists below use only 1 to
// 9. Level 3 gives "ListAttributeOverride_3".
QString kListAttributeOverride(int level)
{
    return QStringLiteral("ListAttributeOverride_%1").arg(level);
}

// Takes a level from 1 to 9 like the function above, again unchecked.
QString kListStartAt(int level)
{
    return QStringLiteral("ListStartAt_%1").arg(level);
}

namespace {

// Field names as they follow the family prefix, in field order.
constexpr std::array<const char*, VXSpreadPartFieldCount> kSpreadPartFieldSuffixes = {
    "BackgroundColor",        "BackgroundImage",       "HeaderVisibleOverride", "HeaderHeightOverride",
    "AutoHeaderHeightOverride", "HeaderTextOverride",  "FooterVisibleOverride", "FooterHeightOverride",
    "AutoFooterHeightOverride", "FooterTextOverride",
};
// Indexed by VXPageFamily, so the order must follow that enum, just as the suffixes above must
// follow VXSpreadPartField. A swap would store values under another family's keys without any
// error.
constexpr std::array<const char*, 3> kFamilyPrefixes = {"odd", "even", "firstPage"};

using SpreadPartKeyTable = std::array<std::array<QString, VXSpreadPartFieldCount>, 3>;

// Holds all 30 keys, by family and then by field. Joining happens once, so spreadPartKey can
// return a reference instead of building a string on each call.
const SpreadPartKeyTable& spreadPartKeys()
{
    static const SpreadPartKeyTable table = [] {
        SpreadPartKeyTable t;
        // Family 1 and field 9, for example, join "even" and "FooterTextOverride" into
        // "evenFooterTextOverride".
        for (size_t family = 0; family < 3; ++family)
            for (size_t field = 0; field < VXSpreadPartFieldCount; ++field)
                t[family][field] = QLatin1String(kFamilyPrefixes[family]) + QLatin1String(kSpreadPartFieldSuffixes[field]);
        return t;
    }();
    return table;
}

// Lists one row of the table in enum order, where a header's text comes after its heights. The
// page override list uses the other order, given below.
QStringList familyKeys(VXPageFamily family)
{
    QStringList keys;
    for (const QString& key : spreadPartKeys()[size_t(family)])
        keys << key;
    return keys;
}

// The order in which page override lists name one family's fields: the text
// follows each part's visibility, before its height.
constexpr std::array<VXSpreadPartField, VXSpreadPartFieldCount> kOverrideListFieldOrder = {
    VXSpreadPartField::BackgroundColor, VXSpreadPartField::BackgroundImage,  VXSpreadPartField::HeaderVisible,
    VXSpreadPartField::HeaderText,      VXSpreadPartField::HeaderHeight,     VXSpreadPartField::AutoHeaderHeight,
    VXSpreadPartField::FooterVisible,   VXSpreadPartField::FooterText,       VXSpreadPartField::FooterHeight,
    VXSpreadPartField::AutoFooterHeight,
};

} // namespace

// The enum values serve directly as indexes without a range check, so only declared enumerators
// may be passed. The reference stays valid because the table is never changed after it is built.
const QString& spreadPartKey(VXPageFamily family, VXSpreadPartField field)
{
    return spreadPartKeys()[size_t(family)][size_t(field)];
}

// The inverse of spreadPartKey, by comparing the key with up to 30 entries.
// "evenHeaderTextOverride" is found at f = 1, i = 5 and gives Even and HeaderText. The match is
// exact and case-sensitive.
bool spreadPartFieldForKey(const QString& key, VXSpreadPartField* field, VXPageFamily* family)
{
    const auto& table = spreadPartKeys();
    for (size_t f = 0; f < 3; ++f) {
        for (size_t i = 0; i < VXSpreadPartFieldCount; ++i) {
            if (table[f][i] == key) {
                // Either result may be null when the caller does not need it; when no key matches,
                // neither is written.
                if (field)
                    *field = VXSpreadPartField(i);
                if (family)
                    *family = VXPageFamily(f);
                return true;
            }
        }
    }
    return false;
}

// Style, variation, marker and both language keys are left out, as they are not overrides;
// allCharacterAttributeKeys adds them around this list.
const QStringList& allCharacterOverrideKeys()
{
    static const QStringList keys = {
        kCharacterMainFontKey,         kCharacterMainSizeKey,         kCharacterSecondaryFontScriptKey,
        kCharacterSecondaryFontKey,    kCharacterSecondaryFontScaleKey, kCharacterDirectionKey,
        kCharacterFillTypeKey,         kCharacterColorKey,            kCharacterStrokeTypeKey,
        kCharacterStrokeColorKey,      kCharacterStrokeWeightKey,     kCharacterLineTypeKey,
        kCharacterLineStrokeTypeKey,   kCharacterLineStrokeColorKey,  kCharacterLineStrokeWeightKey,
        kCharacterBackgroundTypeKey,   kCharacterBackgroundColorKey,  kCharacterSupersubKey,
        kCharacterBaselineShiftKey,    kCharacterTrackingKey,         kCharacterLigaturesKey,
        kCharacterKashidaKey,          kCharacterOpenTypeFeatureKey,  kCharacterCaseTypeKey,
    };
    return keys;
}

// Returns the very same list object as the override keys, so a change there also changes what a
// character style holds.
const QStringList& allCharacterStyleAttributeKeys()
{
    return allCharacterOverrideKeys();
}

const QStringList& allCharacterAttributeKeys()
{
    static const QStringList keys = [] {
        // The override keys go in the middle: with 24 of them they take places 4 to 27, and the
        // old language key is last at 28.
        QStringList k = {kCharacterStyleKey, kCharacterStyleVariationKey, kTextLanguageKey, kMarkerKey};
        k << allCharacterOverrideKeys() << kCharacterLanguageKey_deprecated;
        return k;
    }();
    return keys;
}

// The paragraph style and the direction are not in this list. Nor are the two older element names
// from the header, so code that walks the list meets only the current spellings.
const QStringList& allParagraphOverrideKeys()
{
    static const QStringList keys = {
        xml_alignment,
        xml_margins,
        xml_tab_stops,
        xml_line_spacing,
        xml_space_above,
        xml_space_below,
        xml_space_above_top,
        xml_whitespace_compression_limit,
        xml_x_associated_character_style,
        xml_x_next_style_name,
        xml_keep_lines_together,
        xml_keep_line_together_type,
        xml_keep_first_lines_count,
        xml_keep_last_lines_count,
        xml_keep_next_lines_count,
        xml_hyphenate,
        xml_hyphenation_dictionary_name,
        xml_use_custom_min_values,
        xml_custom_min_word_length,
        xml_custom_min_before_hyphen,
        xml_custom_min_after_hyphen,
        xml_hyphenation_zone,
        xml_hyphenation_limit,
    };
    return keys;
}

const QStringList& allParagraphAttributeKeys()
{
    // The first operand is spelled out as a QStringList because two plain braces could not be
    // joined with +. The result has 2 + 23 = 25 keys.
    static const QStringList keys = QStringList{xml_direction, xml_paragraph_style} + allParagraphOverrideKeys();
    return keys;
}

// The key of a level stands at index level - 1, so level 1 is at 0 and level 9 at 8.
const QStringList& allListLevelOverrideKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (int level = 1; level <= 9; ++level)
            k << kListAttributeOverride(level);
        return k;
    }();
    return keys;
}

// Uses the same level - 1 indexing as the level overrides, so one index addresses the same level
// in both lists.
const QStringList& allListStartAtKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (int level = 1; level <= 9; ++level)
            k << kListStartAt(level);
        return k;
    }();
    return keys;
}

// Returned by value because the content depends on the argument: 19 keys without the level, 20
// with it. The optional level comes second, which moves all later keys by one place.
QStringList allListAttributeKeys(bool withLevel)
{
    QStringList keys = {kListStyleKey};
    if (withLevel)
        keys << kListLevel;
    return keys + allListLevelOverrideKeys() + allListStartAtKeys();
}

// The start number of line numbering is not among these 11 keys, although line numbering itself
// is; allSectionAttributeKeys appends it.
const QStringList& allSectionOverrideKeys()
{
    static const QStringList keys = {
        kColumnCountOverride,
        kBalanceColumnOverride,
        kColumnGutterWidthOverride,
        kColumnGutterLineTypeOverride,
        kColumnGutterLineColorOverride,
        kColumnGutterLineWidthOverride,
        kColumnGutterLineTopDistanceOverride,
        kColumnGutterLineBottomDistanceOverride,
        kColumnBackColorOverride,
        kSpaceAboveColumns,
        kLineNumbering,
    };
    return keys;
}

const QStringList& allSectionAttributeKeys()
{
    // Four keys, the 11 overrides and the start number make 16, with the start number last.
    static const QStringList keys = QStringList{kSectionStyleKey, kColumnOrderKey, kSectionStartOnKey, kSectionTagKey}
                                    + allSectionOverrideKeys() + QStringList{kLineNumberingStartAt};
    return keys;
}

// The deprecated page overrides are not included, so a walk over this list does not reach them.
QStringList allPageOverrideKeys()
{
    QStringList keys = {kPageNumberTypeOverride, kMarginsAndOrientationOverride, kDifferentFirstPageOverride,
                        kDifferentOddAndEvenPagesOverride};
    // Each family adds ten keys after the first four, 34 in all. The even footer text, eighth in
    // the override order, lands at index 4 + 10 + 7 = 21.
    for (VXPageFamily family : {VXPageFamily::Odd, VXPageFamily::Even, VXPageFamily::FirstPage})
        for (VXSpreadPartField field : kOverrideListFieldOrder)
            keys << spreadPartKey(family, field);
    return keys;
}

// Has the same 34 overrides as allPageOverrideKeys, but with each family in field order. The two
// lists therefore can't be matched by position. The annotations key is not part of it.
const QStringList& allPageAttributeKeys()
{
    static const QStringList keys = [] {
        QStringList k = {kPageStyleKey,
                         kPageNumberingRestartOn,
                         kPageNumberingRestartOrigin,
                         kPageSectionStartOn,
                         kFloatingElementsKey,
                         kPageNumberTypeOverride,
                         kMarginsAndOrientationOverride,
                         kDifferentFirstPageOverride,
                         kDifferentOddAndEvenPagesOverride};
        // The families begin at index 9, so the even footer text is at 9 + 10 + 9 = 28 here.
        for (VXPageFamily family : {VXPageFamily::Odd, VXPageFamily::Even, VXPageFamily::FirstPage})
            k << familyKeys(family);
        return k;
    }();
    return keys;
}

// The static copy gives callers a lasting reference, since familyKeys returns a new list each
// time. The same holds for the two functions that follow.
const QStringList& allOddAttributesOverrides()
{
    static const QStringList keys = familyKeys(VXPageFamily::Odd);
    return keys;
}

const QStringList& allEvenAttributesOverrides()
{
    static const QStringList keys = familyKeys(VXPageFamily::Even);
    return keys;
}

const QStringList& allFirstPageAttributesOverrides()
{
    static const QStringList keys = familyKeys(VXPageFamily::FirstPage);
    return keys;
}

// Runs through the families in enum order, header before footer, so a part is at family * 2, plus
// 1 for a footer.
const QStringList& allHooterTextOverrideKeys()
{
    static const QStringList keys = {
        spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::HeaderText),
        spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::FooterText),
        spreadPartKey(VXPageFamily::Even, VXSpreadPartField::HeaderText),
        spreadPartKey(VXPageFamily::Even, VXSpreadPartField::FooterText),
        spreadPartKey(VXPageFamily::FirstPage, VXSpreadPartField::HeaderText),
        spreadPartKey(VXPageFamily::FirstPage, VXSpreadPartField::FooterText),
    };
    return keys;
}

// Keeps the same order as the text list, so equal indexes mean the same part: index 3 is the even
// footer in both. Reorder the two together.
const QStringList& allHooterVisibilityOverrideKeys()
{
    static const QStringList keys = {
        spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::HeaderVisible),
        spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::FooterVisible),
        spreadPartKey(VXPageFamily::Even, VXSpreadPartField::HeaderVisible),
        spreadPartKey(VXPageFamily::Even, VXSpreadPartField::FooterVisible),
        spreadPartKey(VXPageFamily::FirstPage, VXSpreadPartField::HeaderVisible),
        spreadPartKey(VXPageFamily::FirstPage, VXSpreadPartField::FooterVisible),
    };
    return keys;
}

// The note style key is absent because it names the style and not an override of it. The two
// deprecated note keys are absent as well.
const QStringList& allNoteOverrideKeys()
{
    static const QStringList keys = {
        kNoteReferenceSymbolAttributesOverride,
        kNoteSymbolAttributesOverride,
        kNoteSymbolSuffixOverride,
        kNoteTextAttributesOverride,
        kNotePositionTypeOverride,
        kNoteSplittingPermission,
        kIndexingTypeOverride,
        kMaySeparateOverride,
        kSpaceAboveSeperatorOverride,
        kSpaceBelowSeperatorOverride,
        kSeperatorPlacmentOverride,
        kSeperatorLineTypeOverride,
        kSeperatorColorOverride,
        kSeperatorLineWidthOverride,
        kSeperatorCoverageOverride,
    };
    return keys;
}

// The deletion and insertion marks come first, followed by the attribute changes from character up
// to page.
const QStringList& allTrackChangesAttributes()
{
    static const QStringList keys = {kCharacterDeletionKey,         kCharacterInsertionKey,
                                     kCharacterAttributesChangeKey, kParagraphAttributesChangeKey,
                                     kListAttributesChangeKey,      kSectionAttributesChangeKey,
                                     kPageAttributesChangeKey};
    return keys;
}

// The constants matter here, as their text does not always follow their names: kInlineAutotitleKey
// is stored as "inlineAutonumberingItemKey" and kInlineNoteKey ends in a small "key". Spelling
// marks are listed too, beside the keys that hold inline objects.
const QStringList& allInlineAttributes()
{
    static const QStringList keys = {
        kInlineElementObjectKey, kInlineExternalCitationKey, kHyperlinkKey,          kInlineDateKey,
        kInlineBookmarkKey,      kInlineIndexMarkKey,        kInlineStoryPointKey,   kInlineStringGlyphKey,
        kCustomInlineKey,        kInlineNoteKey,             kInlineTableRowGroupKey, kCharacterSpellingKey,
        kInlineAutotitleKey,     kInlineReferenceKey,        xml_live_locator,       xml_table_formula,
    };
    return keys;
}

// Goes from the common cells to the normal ones, then single header and footer rows and edge
// columns, and last the four corners where a column meets a header or footer row. The names exist
// only as literals here, so code elsewhere that uses one must match it letter for letter.
const QStringList& allCellTypeAttributeKeys()
{
    static const QStringList keys = {
        QStringLiteral("common-cell-attributes"),
        QStringLiteral("xml-normal-cell-attributes"),
        QStringLiteral("header-row-cell-attributes"),
        QStringLiteral("footer-row-cell-attributes"),
        QStringLiteral("leading-column-cell-attributes"),
        QStringLiteral("trailing-column-cell-attributes"),
        QStringLiteral("leading-column-header-cell-attributes"),
        QStringLiteral("trailing-column-header-cell-attributes"),
        QStringLiteral("leading-column-footer-cell-attributes"),
        QStringLiteral("trailing-column-footer-cell-attributes"),
    };
    return keys;
}

// The names are literals without constants in the header. "index-layout-run-in-separator" and
// "index-layout-run-in-seperator-no-locators" are spelled differently, and as stored text both
// have to stay as they are.
const QStringList& allIndexDisplayAttributeKeys()
{
    static const QStringList keys = {
        QStringLiteral("index-language"),
        QStringLiteral("index-sorting-type"),
        QStringLiteral("index-group-on"),
        QStringLiteral("index-group-heading-format"),
        QStringLiteral("index-group-heading-paragraph-attributes"),
        QStringLiteral("index-group-heading-on-separate-line"),
        QStringLiteral("index-group-numbers-and-symbols-group-handling"),
        QStringLiteral("index-group-numbers-heading"),
        QStringLiteral("index-group-symbols-heading"),
        QStringLiteral("index-group-numbers-and-symbols-heading"),
        QStringLiteral("index-heading-on"),
        QStringLiteral("index-character-attributes"),
        QStringLiteral("index-section-attributes"),
        QStringLiteral("index-paragraph-attributes"),
        QStringLiteral("index-layout-type"),
        QStringLiteral("index-layout-run-in-first"),
        QStringLiteral("index-layout-run-in-first-separator"),
        QStringLiteral("index-layout-run-in-from-level"),
        QStringLiteral("index-layout-indent-major-records"),
        QStringLiteral("index-layout-run-in-separator"),
        QStringLiteral("index-layout-run-in-seperator-no-locators"),
        QStringLiteral("index-layout-level-attributes"),
        QStringLiteral("index-layout-last-level-indent-on"),
        QStringLiteral("index-layout-last-level-indent"),
        QStringLiteral("index-layout-last-level-run-over"),
        QStringLiteral("index-xref-see-prefix"),
        QStringLiteral("index-xref-see-also-prefix"),
        QStringLiteral("index-xref-from-main-format"),
        QStringLiteral("index-xref-from-main-capitalize"),
        QStringLiteral("index-xref-from-sub-format"),
        QStringLiteral("index-xref-from-sub-capitalize"),
        QStringLiteral("index-xref-to-main-format"),
        QStringLiteral("index-xref-to-sub-format"),
        QStringLiteral("index-xref-to-sub-same-name-on"),
        QStringLiteral("index-xref-to-sub-same-name-format"),
        QStringLiteral("index-locator-range-abbreviation-type"),
        QStringLiteral("index-locator-use-note-text-location"),
        QStringLiteral("index-locator-prefix"),
        QStringLiteral("index-locator-separator"),
        QStringLiteral("index-locator-range-separator"),
        QStringLiteral("index-locator-type-attributes"),
    };
    return keys;
}

// These names carry no prefix for autotitles, unlike the index keys above, so they have meaning
// only inside a dictionary of such formats.
const QStringList& allAutotitleFormatKeys()
{
    static const QStringList keys = {QStringLiteral("main-format"), QStringLiteral("toc-format"),
                                     QStringLiteral("mention-format"), QStringLiteral("reference-format"),
                                     QStringLiteral("outline-format")};
    return keys;
}
