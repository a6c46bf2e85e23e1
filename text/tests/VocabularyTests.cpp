// The vocabulary of text parts, row by row: placeholders, inline and location
// types, digging bits, key lists and key operations. Documents, layout and
// editors depend on every entry, so each is checked as stored text.

#include "text/testing/TextTestSupport.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXCharacterSet.h"
#include "text/vocabulary/VXTextView.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "pf/Array.h"
#include "pf/Exception.h"
#include "pf/MutableAttributedString.h"

#include "pf/Error.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// One row ties the placeholder unit in the text to its inline type, stored attribute key, location
// type and digging bit. A 0 in one of the last two columns means that the kind has no location
// type, or is not a digging place.
struct InlineRow {
    char16_t character;
    VXVariableLengthInlineType type;
    const char* key;
    VXInlineLocationType locationType;
    VXDiggingPlaceType diggingBit;
};

// Rows run by inline type from 1 to 13 without a gap. The location type is the index into the
// table of names further down: type 1 has location type 2, "autotitle", under the same key. The
// live locator has 0 there, so it is found by its character but has no location type.
const InlineRow kInlineRows[] = {
    {0xF6FD, 1, "inlineAutonumberingItemKey", 2, 0x004}, {0xF6FE, 2, "inlineExternalCitationKey", 3, 0x008},
    {0xF702, 3, "hyperlinkKey", 6, 0x010},               {0xF705, 4, "live-locator", 0, 0x020},
    {0xF706, 5, "table-formula", 17, 0x040},             {0xF6FA, 6, "inlineReferenceKey", 8, 0x100},
    {0xF6FB, 7, "inlineBookmarkKey", 9, 0},              {0xF703, 8, "inlineIndexMarkKey", 10, 0},
    {0xF704, 9, "inlineStoryPointKey", 11, 0x200},       {0xF600, 10, "inlineNotekey", 13, 0x002},
    {0xF6FC, 11, "inlineDateKey", 16, 0x080},            {0xFFFC, 12, "inlineElementObjectKey", 4, 0x400},
    {0xF701, 13, "custom-inline", 12, 0},
};

TEST(Vocabulary, EveryInlineKindAnswersItsRowInAllFourDirections)
{
    for (const InlineRow& row : kInlineRows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(VXVariableLengthInlineTypeCharacter(row.type), row.character);
        EXPECT_EQ(VXVariableLengthInlineTypeKey(row.type), QString::fromLatin1(row.key));
        EXPECT_EQ(VXVariableLengthInlineTypeToInlineLocationType(row.type), row.locationType);
        EXPECT_EQ(VXVariableLengthInlineTypeWithCharacter(row.character), row.type);
        EXPECT_EQ(VXDiggingPlaceTypeWithCharacter(row.character), row.diggingBit);
    }
    // The table row group has no inline type, but is a digging place.
    EXPECT_EQ(VXVariableLengthInlineTypeWithCharacter(0xF401), 0);
    EXPECT_EQ(VXDiggingPlaceTypeWithCharacter(0xF401), 0x001u);
    // The first two units lie among the placeholders, between 0xF6FE and 0xF701, without being
    // one. They make sure that the lookup goes by single units and not by a range.
    for (char16_t c : {u'\uF6FF', u'\uF700', u'A', u'\u0003'}) {
        EXPECT_EQ(VXVariableLengthInlineTypeWithCharacter(c), 0);
        EXPECT_EQ(VXDiggingPlaceTypeWithCharacter(c), 0u);
    }
    EXPECT_EQ(VXVariableLengthInlineTypeToInlineLocationType(0), 0);
    // 14 is the first number past the last type. It is answered quietly with 0 and a null key,
    // while type 0 is logged when its key or character is asked for.
    EXPECT_EQ(VXVariableLengthInlineTypeToInlineLocationType(14), 0);
    EXPECT_FALSE(VXVariableLengthInlineTypeKey(14));
}

TEST(Vocabulary, TypeNoneIsLoggedAndAnswersNothing)
{
    LogCapture log;
    // Asking for the character or the key of type 0 is treated as a mistake of the caller: it is
    // logged, and the answer is 0 or a null key. Callers have to check for "none" beforehand.
    EXPECT_EQ(VXVariableLengthInlineTypeCharacter(0), 0);
    EXPECT_FALSE(VXVariableLengthInlineTypeKey(0));
    EXPECT_EQ(log.lines(), QStringList({"(E) VXVariableLengthInlineTypeCharacter, type must not be none",
                                        "(E) VXVariableLengthInlineTypeKey, type must not be none"}));
}

TEST(Vocabulary, LocationTypesHaveTheirXMLNamesAndKeys)
{
    // The index of a row is the numeric value of the location type, so rows must not be moved or
    // inserted in the middle. Keys repeat: types 4, 5 and 14 share "inlineElementObjectKey", and 7
    // and 15 share "table-row-group". A key alone therefore does not tell the type.
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"none", nullptr},
        {"annotation", "annotations"},
        {"autotitle", "inlineAutonumberingItemKey"},
        {"citation", "inlineExternalCitationKey"},
        {"inlineElement", "inlineElementObjectKey"},
        {"wrappableInline", "inlineElementObjectKey"},
        {"hyperlink", "hyperlinkKey"},
        {"table", "table-row-group"},
        {"xRef", "inlineReferenceKey"},
        {"xBookmark", "inlineBookmarkKey"},
        {"index-mark", "inlineIndexMarkKey"},
        {"story-point", "inlineStoryPointKey"},
        {"custom-inline", "custom-inline"},
        {"note-reference", "inlineNotekey"},
        {"text-box", "inlineElementObjectKey"},
        {"table-object", "table-row-group"},
        {"date", "inlineDateKey"},
        {"table-formula", "table-formula"},
    };
    for (size_t type = 0; type < rows.size(); ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(stringFromInlineLocationType(VXInlineLocationType(type)), QString::fromLatin1(rows[type].first));
        // The names are unique, unlike the keys, so a name leads back to the type it came from.
        EXPECT_EQ(inlineLocationTypeValue(QString::fromLatin1(rows[type].first)), VXInlineLocationType(type));
        const auto key = VXInlineLocationTypeAttributeKey(VXInlineLocationType(type));
        if (rows[type].second)
            EXPECT_EQ(key, QString::fromLatin1(rows[type].second));
        else
            EXPECT_FALSE(key);
    }
    // Numbers outside 0 to 17 read as "none", on either side. An unknown name gives type 0 as
    // well, so text that cannot be read ends as no type and not as an error.
    EXPECT_EQ(stringFromInlineLocationType(18), "none");
    EXPECT_EQ(stringFromInlineLocationType(-1), "none");
    EXPECT_EQ(inlineLocationTypeValue("no such kind"), 0);
    EXPECT_FALSE(VXInlineLocationTypeAttributeKey(18));
}

TEST(Vocabulary, KeyListsHoldTheirKeysInOrder)
{
    // These 24 overrides are the common part of several lists. The full character list puts 4 keys
    // before them and 1 after, which makes 29. QStringList compares in order, so a moved key fails
    // just like a missing one.
    const QStringList characterOverrides = {
        "characterMainFont",       "characterMainFontSize",  "characterSecondaryFontScript", "characterSecondaryFont",
        "characterSecondaryFontScale", "characterDirection", "characterFillType",          "characterColor",
        "characterStrokeType",     "characterStrokeColor",   "characterStrokeWeight",        "characterLineType",
        "characterLineStrokeType", "characterLineStrokeColor", "characterLineStrokeWeight",  "characterBackgroundType",
        "characterBackgroundColor", "characterSupersub",     "characterBaselineShift",       "characterTracking",
        "characterLigatures",      "characterKashida",       "characterOpentype",            "characterCaseType"};
    EXPECT_EQ(allCharacterAttributeKeys(),
              QStringList({"characterStyle", "characterStyleVariation", "language", "marker"}) + characterOverrides
                  + QStringList{"characterLanguage"});
    EXPECT_EQ(allCharacterOverrideKeys(), characterOverrides);
    EXPECT_EQ(allCharacterStyleAttributeKeys(), characterOverrides);
    EXPECT_EQ(allCharacterOverrideAndVariationKeys(), characterOverrides + QStringList{"characterStyleVariation"});
    EXPECT_EQ(allCharacterOverridesUnsupportedByRegex(),
              QStringList({"characterLigatures", "characterKashida", "characterOpentype"}));

    // These 15 keys form a list of their own and also close the paragraph overrides. With the 8
    // keys before them that makes 23, and direction and paragraph style bring the full paragraph
    // list to 25.
    const QStringList nonText = {"x-associated-character-style", "x-next-style-name", "keep-lines-together",
                                 "keep-line-together-type", "keep-first-lines-count", "keep-last-lines-count",
                                 "keep-next-lines-count", "hyphenate", "hyphenation-dictionary-name",
                                 "use-custom-min-values", "custom-min-word-length", "custom-min-before-hyphen",
                                 "custom-min-after-hyphen", "hyphenation-zone", "hyphenation-limit"};
    const QStringList paragraphOverrides = QStringList{"alignment",   "margins",   "tab-stops", "line-spacing",
                                                       "space-above", "space-below", "space-above-top",
                                                       "whitespace-compression-limit"}
                                           + nonText;
    EXPECT_EQ(allParagraphAttributeKeys(), QStringList({"direction", "paragraph-style"}) + paragraphOverrides);
    EXPECT_EQ(allParagraphOverrideKeys(), paragraphOverrides);
    EXPECT_EQ(allNonTextParagraphOverrides(), nonText);
    EXPECT_EQ(allContinuationAttributeKeys(),
              QStringList({"continuation-stream", "continuation-indent", "continuation-margin"}));

    QStringList levels, starts;
    // List levels count from 1 to 9, and the number is part of the key. A level has two keys, one
    // for its attributes and one for its start number.
    for (int i = 1; i <= 9; ++i) {
        levels << QStringLiteral("ListAttributeOverride_%1").arg(i);
        starts << QStringLiteral("ListStartAt_%1").arg(i);
    }
    // The flag decides whether "listLevel" is in the list, right after the style: 1 + 1 + 9 + 9 =
    // 20 keys with it and 19 without.
    EXPECT_EQ(allListAttributeKeys(true), QStringList({"listStyle", "listLevel"}) + levels + starts);
    EXPECT_EQ(allListAttributeKeys(false), QStringList({"listStyle"}) + levels + starts);
    EXPECT_EQ(allListLevelOverrideKeys(), levels);
    EXPECT_EQ(allListStartAtKeys(), starts);

    const QStringList sectionOverrides = {"columnCountOverride", "balanceColumnOverride", "columnGutterWidthOverride",
                                          "columnGutterLineTypeOverride", "columnGutterLineColorOverride",
                                          "columnGutterLineWidthOverride", "columnGutterLineTopDistanceOverride",
                                          "columnGutterLineBottomDistanceOverride", "columnBackColorOverride",
                                          "spaceAboveColumns", "lineNumbering"};
    // "lineNumberingStartAt" is a section attribute but not an override, so it stands after the
    // overrides here and is missing from the next list.
    EXPECT_EQ(allSectionAttributeKeys(),
              QStringList({"sectionStyleKey", "columnOrderKey", "sectionStartOnKey", "sectionTagKey"}) + sectionOverrides
                  + QStringList{"lineNumberingStartAt"});
    EXPECT_EQ(allSectionOverrideKeys(), sectionOverrides);
    // The slice holds six keys, from the gutter line type at index 3 to the column background
    // color at index 8. Column count, balance and gutter width before it are left out, as are the
    // space above the columns and line numbering after it.
    EXPECT_EQ(allCosmeticSectionAttributeKeys(), sectionOverrides.mid(3, 6));

    // Builds the ten keys of one page family by putting the family name before the field names.
    // Both orders hold the same fields; the override order places the text before the two heights,
    // the other after them. The lists under test use different orders, so the flag matters.
    auto family = [](const QString& part, bool overrideOrder) {
        const QStringList fields =
            overrideOrder ? QStringList{"BackgroundColor", "BackgroundImage", "HeaderVisibleOverride", "HeaderTextOverride",
                                        "HeaderHeightOverride", "AutoHeaderHeightOverride", "FooterVisibleOverride",
                                        "FooterTextOverride", "FooterHeightOverride", "AutoFooterHeightOverride"}
                          : QStringList{"BackgroundColor", "BackgroundImage", "HeaderVisibleOverride", "HeaderHeightOverride",
                                        "AutoHeaderHeightOverride", "HeaderTextOverride", "FooterVisibleOverride",
                                        "FooterHeightOverride", "AutoFooterHeightOverride", "FooterTextOverride"};
        QStringList keys;
        for (const QString& field : fields)
            keys << part + field;
        return keys;
    };
    const QStringList pageLevel = {"pageNumberTypeOverride", "marginsAndOrientationOverride",
                                   "differentFirstPageOverride", "differentOddAndEvenPagesOverride"};
    EXPECT_EQ(allPageAttributeKeys(), QStringList({"pageStyleKey", "pageNumberingRestartOn", "pageNumberingRestartOrigin",
                                                   "pageRangeStartOn", "floatingElements"})
                                          + pageLevel + family("odd", false) + family("even", false)
                                          + family("firstPage", false));
    // 5 keys of the page itself, 4 for the page level, and 10 for each of the three families: 5 +
    // 4 + 30 = 39. A key added to a family changes this number by three.
    EXPECT_EQ(allPageAttributeKeys().size(), 39);
    EXPECT_EQ(allPageOverrideKeys(),
              pageLevel + family("odd", true) + family("even", true) + family("firstPage", true));
    EXPECT_EQ(allOddAttributesOverrides(), family("odd", false));
    EXPECT_EQ(allEvenAttributesOverrides(), family("even", false));
    EXPECT_EQ(allFirstPageAttributesOverrides(), family("firstPage", false));
    // Of the 39 page keys these two are not cosmetic. A new page key counts as cosmetic unless it
    // is added to this list too.
    EXPECT_EQ(allNonCosmeticPageAttributeKeys(), QStringList({"pageStyleKey", "marginsAndOrientationOverride"}));
    EXPECT_EQ(allHooterTextOverrideKeys(),
              QStringList({"oddHeaderTextOverride", "oddFooterTextOverride", "evenHeaderTextOverride",
                           "evenFooterTextOverride", "firstPageHeaderTextOverride", "firstPageFooterTextOverride"}));
    EXPECT_EQ(allHooterVisibilityOverrideKeys(),
              QStringList({"oddHeaderVisibleOverride", "oddFooterVisibleOverride", "evenHeaderVisibleOverride",
                           "evenFooterVisibleOverride", "firstPageHeaderVisibleOverride",
                           "firstPageFooterVisibleOverride"}));
    // A fatal check, because the loop below indexes up to 9. Group number follows the field order
    // of the attribute list: group 5 is the header text, for odd, even and first pages in that
    // order.
    ASSERT_EQ(spreadPartKeyGroups().size(), 10);
    for (int field = 0; field < 10; ++field)
        EXPECT_EQ(spreadPartKeyGroups()[field], QStringList({family("odd", false)[field], family("even", false)[field],
                                                             family("firstPage", false)[field]}));

    // Keys are compared letter by letter as they are stored, and spelling is part of that.
    // Correcting a word here would make a different key.
    EXPECT_EQ(allNoteOverrideKeys(),
              QStringList({"noteReferenceSymbolAttributesOverride", "noteSymbolAttributesOverride",
                           "noteSymbolSuffixOverride", "noteTextAttributesOverride", "notePositionTypeOverride",
                           "noteSplittingPermission", "indexingTypeOverride", "maySeperateOverride",
                           "spaceAboveSeperatorOverride", "spaceBelowSeperatorOverride", "seperatorPlacmentOverride",
                           "seperatorLineTypeOverride", "seperatorColorOverride", "seperatorLineWidthOverride",
                           "seperatorCoverageOverride"}));
    EXPECT_EQ(allTrackChangesAttributes(),
              QStringList({"characterDeletion", "characterInsertion", "characterAttributesChange",
                           "paragraphAttributesChange", "listAttributesChange", "sectionAttributesChange",
                           "pageAttributesChange"}));
    // The list has 16 keys: the 13 of kInlineRows and three more, "inlineStringGlyphKey",
    // "table-row-group" and "characterSpellingKey", which have no inline type of their own.
    EXPECT_EQ(allInlineAttributes(),
              QStringList({"inlineElementObjectKey", "inlineExternalCitationKey", "hyperlinkKey", "inlineDateKey",
                           "inlineBookmarkKey", "inlineIndexMarkKey", "inlineStoryPointKey", "inlineStringGlyphKey",
                           "custom-inline", "inlineNotekey", "table-row-group", "characterSpellingKey",
                           "inlineAutonumberingItemKey", "inlineReferenceKey", "live-locator", "table-formula"}));
    EXPECT_EQ(allIndexDisplayAttributeKeys(),
              QStringList({"index-language", "index-sorting-type", "index-group-on", "index-group-heading-format",
                           "index-group-heading-paragraph-attributes", "index-group-heading-on-separate-line",
                           "index-group-numbers-and-symbols-group-handling", "index-group-numbers-heading",
                           "index-group-symbols-heading", "index-group-numbers-and-symbols-heading", "index-heading-on",
                           "index-character-attributes", "index-section-attributes", "index-paragraph-attributes",
                           "index-layout-type", "index-layout-run-in-first", "index-layout-run-in-first-separator",
                           "index-layout-run-in-from-level", "index-layout-indent-major-records",
                           "index-layout-run-in-separator", "index-layout-run-in-seperator-no-locators",
                           "index-layout-level-attributes", "index-layout-last-level-indent-on",
                           "index-layout-last-level-indent", "index-layout-last-level-run-over", "index-xref-see-prefix",
                           "index-xref-see-also-prefix", "index-xref-from-main-format", "index-xref-from-main-capitalize",
                           "index-xref-from-sub-format", "index-xref-from-sub-capitalize", "index-xref-to-main-format",
                           "index-xref-to-sub-format", "index-xref-to-sub-same-name-on",
                           "index-xref-to-sub-same-name-format", "index-locator-range-abbreviation-type",
                           "index-locator-use-note-text-location", "index-locator-prefix", "index-locator-separator",
                           "index-locator-range-separator", "index-locator-type-attributes"}));
    EXPECT_EQ(indexLocatorTypeOptionalAttributes(), QStringList({"character-attributes"}));
    EXPECT_EQ(allTableStylingAttributes(), QStringList({"table-style", "alternate-row-color", "alternate-row-count"}));
    EXPECT_EQ(allCellBorderStyleAttributeKeys(),
              QStringList({"cell-border-outer-horizontal", "cell-border-outer-vertical", "cell-border-inner-horizontal",
                           "cell-border-inner-vertical", "cell-border-intertype-horizontal",
                           "cell-border-intertype-vertical"}));
    EXPECT_EQ(allCellOuterPaddingAttributeKeys(),
              QStringList({"outer-padding-leading", "outer-padding-trailing", "outer-padding-top", "outer-padding-bottom"}));
    // The common type comes first and is followed by nine special ones. The next test takes the
    // list from index 1 as the types that depend on the common one, so the first place is fixed.
    EXPECT_EQ(allCellTypeAttributeKeys(),
              QStringList({"common-cell-attributes", "xml-normal-cell-attributes", "header-row-cell-attributes",
                           "footer-row-cell-attributes", "leading-column-cell-attributes",
                           "trailing-column-cell-attributes", "leading-column-header-cell-attributes",
                           "trailing-column-header-cell-attributes", "leading-column-footer-cell-attributes",
                           "trailing-column-footer-cell-attributes"}));
    EXPECT_EQ(allAutotitleFormatKeys(),
              QStringList({"main-format", "toc-format", "mention-format", "reference-format", "outline-format"}));
    EXPECT_EQ(citationDraggingTypes(),
              QStringList({"VXTarsinCitationPasteboardType", "TarsinExternalCitationPasteboardType",
                           "CorePasteboardFlavorType 0x53524345"}));
}

TEST(Vocabulary, CellTypesInheritAlongTheDependencyMap)
{
    // A key without an entry, or with something other than an array, gives an empty list. A
    // missing entry then shows up as a failed comparison and not as a crash.
    auto dependents = [](const char* key) {
        QStringList names;
        if (auto* array = pf::as<pf::Array>(cellTypeDependencyMap()->objectForKey(key)))
            for (const auto& name : *array)
                names << pf::stringValue(name);
        return names;
    };
    EXPECT_EQ(cellTypeDependencyMap()->count(), 5u);
    EXPECT_EQ(dependents("common-cell-attributes"), allCellTypeAttributeKeys().mid(1));
    // A corner type is listed under its row and under its column. The leading header corner, for
    // example, appears here, under the leading column and under the common type, so a change to
    // one of these three concerns it.
    EXPECT_EQ(dependents("header-row-cell-attributes"),
              QStringList({"leading-column-header-cell-attributes", "trailing-column-header-cell-attributes"}));
    EXPECT_EQ(dependents("footer-row-cell-attributes"),
              QStringList({"leading-column-footer-cell-attributes", "trailing-column-footer-cell-attributes"}));
    EXPECT_EQ(dependents("leading-column-cell-attributes"),
              QStringList({"leading-column-header-cell-attributes", "leading-column-footer-cell-attributes"}));
    EXPECT_EQ(dependents("trailing-column-cell-attributes"),
              QStringList({"trailing-column-header-cell-attributes", "trailing-column-footer-cell-attributes"}));
}

TEST(Vocabulary, ConstantsWhoseNamesDoNotFollowTheirValues)
{
    // The text on the right is what is compared with stored attributes, so a constant may be
    // renamed but its value may not change.
    EXPECT_EQ(kTextLanguageKey, "language");
    EXPECT_EQ(kMarkerKey, "marker");
    EXPECT_EQ(kCharacterMainSizeKey, "characterMainFontSize");
    EXPECT_EQ(kCharacterOpenTypeFeatureKey, "characterOpentype");
    EXPECT_EQ(kCharacterLanguageKey_deprecated, "characterLanguage");
    EXPECT_EQ(kInlineNoteKey, "inlineNotekey");
    EXPECT_EQ(kInlineAutotitleKey, "inlineAutonumberingItemKey");
    EXPECT_EQ(kInlineTableRowGroupKey, "table-row-group");
    EXPECT_EQ(kCustomInlineKey, "custom-inline");
    EXPECT_EQ(kFloatingElementsKey, "floatingElements");
    EXPECT_EQ(kAnnotationsKey, "annotations");
    EXPECT_EQ(kPageSectionStartOn, "pageRangeStartOn");
    EXPECT_EQ(kMaySeparateOverride, "maySeperateOverride");
    // The next two constants keep their values although neither key is in allNoteOverrideKeys,
    // which has "notePositionTypeOverride" instead. The deprecated character language differs in
    // that it is still in the character list.
    EXPECT_EQ(kNoteSymbolTabOverride_deprecated, "noteSymbolTabOverride");
    EXPECT_EQ(kNotePositionOverride_deprecated, "notePositionOverride");
    // The key is made of the family, the field and the ending, so the first one reads "odd" +
    // "AutoHeaderHeight" + "Override".
    EXPECT_EQ(spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::AutoHeaderHeight), "oddAutoHeaderHeightOverride");
    EXPECT_EQ(spreadPartKey(VXPageFamily::FirstPage, VXSpreadPartField::AutoFooterHeight),
              "firstPageAutoFooterHeightOverride");
}

TEST(Vocabulary, HooterKeysAreChosenByPageTypeAndHeaderFlag)
{
    struct Case {
        QString (*function)(int, bool);
        int pageType;
        bool header;
        const char* key;
    };
    // Page types are 0 for the first page, 1 for odd and 2 for even. That is not the order of the
    // key groups, which run odd, even, first page, so a page type cannot be used as an index into
    // a group.
    const Case cases[] = {
        {hooterTextOverrideKeyForPageTypeHeader, 0, true, "firstPageHeaderTextOverride"},
        {hooterTextOverrideKeyForPageTypeHeader, 2, false, "evenFooterTextOverride"},
        {hooterVisibilityOverrideKeyForPageTypeHeader, 1, true, "oddHeaderVisibleOverride"},
        {hooterHeightOverrideKeyForPageTypeHeader, 1, false, "oddFooterHeightOverride"},
        {hooterAutoHeightOverrideKeyForPageTypeHeader, 0, true, "firstPageAutoHeaderHeightOverride"},
        {hooterAutoHeightOverrideKeyForPageTypeHeader, 2, false, "evenAutoFooterHeightOverride"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.function(c.pageType, c.header), QString::fromLatin1(c.key));
    // Written as try and catch and not as EXPECT_THROW, because the name and the reason are
    // checked too. FAIL leaves the test if the call returns, so an accepted page type 3 cannot
    // pass unnoticed.
    try {
        hooterTextOverrideKeyForPageTypeHeader(3, true);
        FAIL() << "an unknown page type was accepted";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
        EXPECT_EQ(e.reason(), "hooterTextOverrideKeyForPageType unknown page type 3");
    }
    // Negative page types are refused as well, here through another of the four functions.
    EXPECT_THROW(hooterAutoHeightOverrideKeyForPageTypeHeader(-1, false), pf::Exception);
}

TEST(Vocabulary, SpreadPartKeysConvertBetweenPageTypes)
{
    // The field stays and the family is exchanged: "even" + "HeaderTextOverride" becomes
    // "firstPage" + "HeaderTextOverride" for page type 0. The background image below shows that it
    // also works for a key without the "Override" ending.
    EXPECT_EQ(stringByConvertingSpreadPartAttributeToPageType("evenHeaderTextOverride", 0), "firstPageHeaderTextOverride");
    EXPECT_EQ(stringByConvertingSpreadPartAttributeToPageType("evenHeaderTextOverride", 1), "oddHeaderTextOverride");
    EXPECT_EQ(stringByConvertingSpreadPartAttributeToPageType("firstPageBackgroundImage", 2), "evenBackgroundImage");
    // A member of a group leads to the whole group, itself included, in the order odd, even, first
    // page.
    EXPECT_EQ(spreadPartKeyGroupForKey("oddAutoFooterHeightOverride"),
              QStringList({"oddAutoFooterHeightOverride", "evenAutoFooterHeightOverride",
                           "firstPageAutoFooterHeightOverride"}));
    try {
        // A page key that belongs to no family has no group. It throws and does not return an
        // empty list, so callers must ask for spread part keys alone.
        spreadPartKeyGroupForKey("pageStyleKey");
        FAIL();
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.reason(), "spreadPartKeyGroupForKey couldn't group for key: pageStyleKey");
    }
    try {
        // The key is valid here and the page type is not, which leads to an exception with a
        // reason of its own.
        stringByConvertingSpreadPartAttributeToPageType("oddBackgroundColor", 5);
        FAIL();
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.reason(), "stringByConvertingSpreadPartAttributeToPageType unknown page type 5");
    }
}

TEST(Vocabulary, ListLevelKeysAndKeyClassification)
{
    // The range is 1 to 9. The numbers just outside it, 0 and 10, give a null key, and no
    // exception as with an unknown page type.
    EXPECT_FALSE(listLevelOverrideKeyForListLevel(0));
    EXPECT_FALSE(listLevelOverrideKeyForListLevel(10));
    EXPECT_EQ(listLevelOverrideKeyForListLevel(9), "ListAttributeOverride_9");
    EXPECT_EQ(listLevelOverrideKeyForListLevel(1), "ListAttributeOverride_1");
    EXPECT_TRUE(isParagraphAttributeKey("hyphenation-limit"));
    EXPECT_FALSE(isParagraphAttributeKey("characterStyle"));
    // The deprecated language key still counts as a character attribute because it is in the full
    // character list. List keys such as "listLevel" are neither in that list nor in the paragraph
    // one.
    EXPECT_TRUE(isCharacterAttributeKey("characterLanguage"));
    EXPECT_FALSE(isCharacterAttributeKey("listLevel"));
}

TEST(Vocabulary, CharacterSets)
{
    EXPECT_EQ(sectionBreaksCharacterSet().members(), std::vector<char16_t>({0xF501, 0xF502}));
    EXPECT_EQ(indexMarkCharacterSet().members(), std::vector<char16_t>({0xF703}));
    // The citation character is in the set whatever the flags are. Digging in notes adds 0xF600
    // and digging in tables 0xF401, the places where further citations may be nested. Members come
    // back in ascending order.
    EXPECT_EQ(citationScanCharacterSetWithDigInNotesDigInTables(false, false).members(), std::vector<char16_t>({0xF6FE}));
    EXPECT_EQ(citationScanCharacterSetWithDigInNotesDigInTables(true, true).members(),
              std::vector<char16_t>({0xF401, 0xF600, 0xF6FE}));
    // The bits are those of kInlineRows: 0x100 stands for 0xF6FA and 0x400 for 0xFFFC. Bit 0x001
    // is the table row group, which is not in that table.
    EXPECT_EQ(diggingPlacesCharacterSetWithDiggingPlaceType(0x001 | 0x100 | 0x400).members(),
              std::vector<char16_t>({0xF401, 0xF6FA, 0xFFFC}));
    // 0x7FF sets the 11 lowest bits: 10 from kInlineRows and the one for tables. Bookmarks, index
    // marks and custom inlines have no bit and can't get into such a set.
    EXPECT_EQ(diggingPlacesCharacterSetWithDiggingPlaceType(0x7FF).members().size(), 11u);
    EXPECT_TRUE(diggingPlacesCharacterSetWithDiggingPlaceType(0).isEmpty());
    // Every character a full set holds is the placeholder of its own bit.
    for (char16_t c : diggingPlacesCharacterSetWithDiggingPlaceType(0x7FF).members())
        EXPECT_TRUE(diggingPlacesCharacterSetWithDiggingPlaceType(VXDiggingPlaceTypeWithCharacter(c)).contains(c));
}

namespace {

// The first index in [from, to) of a member or of `extra`, unit by unit.
uint64_t plainFirstIndexInSet(const QString& text, const VXCharacterSet& set, char16_t extra, uint64_t from, uint64_t to)
{
    // The slow search that the fast ones are compared with. An extra of 0 means that there is
    // none, so a zero unit in the text is not taken for a match. An empty range gives
    // pf::NotFound.
    for (uint64_t i = from; i < to; ++i)
        if (set.contains(text[qsizetype(i)].unicode()) || (extra && text[qsizetype(i)].unicode() == extra))
            return i;
    return pf::NotFound;
}

} // namespace

TEST(Vocabulary, ForwardSetSearchesFindWhatAPlainScanFinds)
{
    // One unit planted in filler at every place of texts long enough for the
    // eight-unit blocks and their tails; units at and beside the edges of
    // the sets' spans, and below and above everything; a text with a gap
    // (edited), which is read in two pieces.
    const VXCharacterSet sets[] = {VXCharacterSet{0xF300, 0xF310, 0xF320}, VXCharacterSet{0x0009},
                                   VXCharacterSet{0xFFFC}, VXCharacterSet{}};
    // The first set has holes: 0xF301 is inside its span but not a member, so a search that tested
    // the span alone would stop too early. The extra 0xF401 lies outside the sets, and the empty
    // set is searched with it and without it.
    const char16_t extras[] = {0, 0xF401};
    const char16_t planted[] = {0x0000, 0x0008, 0x0009, 0x000A, 0xF2FF, 0xF300, 0xF301, 0xF310, 0xF320,
                                0xF321, 0xF400, 0xF401, 0xF402, 0xFFFB, 0xFFFC, 0xFFFD, 0xFFFF};
    for (const VXCharacterSet& set : sets)
        for (char16_t extra : extras)
            for (char16_t unit : planted)
                for (int length : {1, 7, 8, 9, 23}) {
                    for (int at = 0; at < length; ++at) {
                        // The filler is in none of the sets and is not the extra, so the planted
                        // unit is the one possible match.
                        QString characters(length, QChar(u'\u05D0'));
                        characters[at] = QChar(unit);
                        auto edited = pf::MutableAttributedString::create(characters);
                        // Inserting in the middle is what creates the gap. Units from there on
                        // move up by one: with length 9, a unit planted at 6 is at 7 afterwards.
                        // The expected index is therefore searched anew in the edited text.
                        edited->replaceCharactersInRangeWithString(pf::makeRange(uint64_t(length) / 2, 0), QStringLiteral("x"));
                        const QString editedCharacters = edited->string();
                        // The search begins at 0, right on the planted unit and just past it. For
                        // the last place of a text the third start equals the length and the range
                        // is empty.
                        for (uint64_t from : {uint64_t(0), uint64_t(at), uint64_t(at) + 1}) {
                            // The minimum keeps the subtraction from wrapping around in unsigned
                            // arithmetic should the start lie past the end.
                            const pf::Range within = pf::makeRange(from, uint64_t(length) - std::min<uint64_t>(from, length));
                            const uint64_t expected = plainFirstIndexInSet(characters, set, extra, from, length);
                            EXPECT_EQ(firstIndexInSetOrCharacter(VXTextView(characters), set, extra, within), expected)
                                << std::hex << int(unit) << " at " << std::dec << at << " of " << length;
                            // The other search function takes no extra character, so the two can
                            // be compared only when there is none.
                            if (!extra) {
                                EXPECT_EQ(rangeOfCharacterFromSet(VXTextView(characters), set, within, false).location, expected);
                            }
                            const pf::Range editedWithin = pf::makeRange(from, editedCharacters.size() - std::min<uint64_t>(from, editedCharacters.size()));
                            EXPECT_EQ(firstIndexInSetOrCharacter(VXTextView(*edited), set, extra, editedWithin),
                                      plainFirstIndexInSet(editedCharacters, set, extra, from, editedCharacters.size()));
                        }
                    }
                }
}

TEST(Vocabulary, UnitSpanSearchesFindWhatAPlainScanFinds)
{
    // Spans of one unit and of a few, at the ends of the unit range too; one
    // unit planted at every place of texts long enough for the eight-unit
    // blocks and their tails, plain and edited (read in two pieces).
    const std::pair<char16_t, char16_t> spans[] = {{0x000D, 0x000D}, {0xF500, 0xF502}, {0x0000, 0x0001}, {0xFFFE, 0xFFFF}};
    // For each span there are units on its edges and right beside it. Both edges belong to a span,
    // so 0xFFFF must be found in the last one, where an edge of high + 1 would no longer fit into
    // 16 bits.
    const char16_t planted[] = {0x0000, 0x0001, 0x0002, 0x000C, 0x000D, 0x000E, 0xF4FF, 0xF500, 0xF502, 0xF503, 0xFFFD, 0xFFFF};
    for (const auto& [low, high] : spans)
        for (char16_t unit : planted)
            for (int length : {1, 7, 8, 9, 23})
                for (int at = 0; at < length; ++at) {
                    QString characters(length, QChar(u'\u05D0'));
                    characters[at] = QChar(unit);
                    auto edited = pf::MutableAttributedString::create(characters);
                    edited->replaceCharactersInRangeWithString(pf::makeRange(uint64_t(length) / 2, 0), QStringLiteral("x"));
                    const QString editedCharacters = edited->string();
                    // Gives the text's size when nothing matches, as firstUnitBetween gives the
                    // end of its range, while the set searches answer pf::NotFound. The cast on
                    // the last return is needed: both returns must have one type for the lambda's
                    // own to be deduced.
                    auto plain = [&](const QString& text, uint64_t from) {
                        for (uint64_t i = from; i < uint64_t(text.size()); ++i)
                            if (text[qsizetype(i)].unicode() >= low && text[qsizetype(i)].unicode() <= high)
                                return i;
                        return uint64_t(text.size());
                    };
                    for (uint64_t from : {uint64_t(0), uint64_t(at), uint64_t(at) + 1}) {
                        EXPECT_EQ(VXTextView(characters).firstUnitBetween(from, characters.size(), low, high), plain(characters, from))
                            << std::hex << int(unit) << " in " << int(low) << "-" << int(high) << std::dec << " at " << at << " of " << length;
                        EXPECT_EQ(VXTextView(*edited).firstUnitBetween(from, editedCharacters.size(), low, high),
                                  plain(editedCharacters, from));
                    }
                }
}

TEST(Vocabulary, SearchesOverALongTextFindWhatAPlainScanFindsAcrossItsBlocks)
{
    // A book-sized text is read in many pieces (segments, each with a gap):
    // a unit planted at the end of a piece, just before it and just after
    // it is found forward and backward by searches that span several
    // pieces, and not found by those that stop short of it.
    auto text = pf::MutableAttributedString::create(QString(1600000, QChar(u'\u05D0')));
    text->makeRoomForEditing();
    // The insertion makes the text 1600001 units long, so length is read after it.
    text->replaceCharactersInRangeWithString(pf::makeRange(700000, 0), QStringLiteral("x"));
    const uint64_t length = text->length();
    std::vector<uint64_t> ends;
    uint64_t at = 0;
    // Keeps a running sum, so an entry is the offset just after its piece and also the first
    // offset of the next one. The last entry equals the length of the text.
    for (QStringView piece : text->characterChunksInRange(pf::makeRange(0, length)))
        ends.push_back(at += uint64_t(piece.size()));
    ASSERT_GT(ends.size(), 4u) << "the fixture must be read in many pieces";
    const auto isReturn = [](char16_t c) { return c == 0x000D; };
    // Takes the first, a middle and the next to last boundary. The very last is left out because
    // it is the end of the text, where no unit can be replaced.
    for (size_t k : {size_t(0), ends.size() / 2, ends.size() - 2})
        for (uint64_t planted : {ends[k] - 1, ends[k], ends[k] + 1}) {
            SCOPED_TRACE("planted at " + std::to_string(planted));
            // One unit is exchanged for one unit, so the length and the offsets in ends stay
            // valid.
            text->replaceCharactersInRangeWithString(pf::makeRange(planted, 1), QStringLiteral("\r"));
            const VXTextView view(*text);
            // Searches reach 300000 units to both sides, cut off at the ends of the text. The
            // minimum stops the unsigned subtraction from going below 0 near the start.
            const uint64_t from = planted - std::min<uint64_t>(planted, 300000);
            const uint64_t to = std::min(length, planted + 300000);
            EXPECT_EQ(view.firstIndexWhere(from, to, isReturn), planted);
            EXPECT_EQ(view.lastIndexWhere(from, to, isReturn), planted);
            EXPECT_EQ(view.firstUnitBetween(from, to, 0x000D, 0x000D), planted);
            EXPECT_EQ(view.firstBreakWhere(from, to, isReturn), planted);
            EXPECT_EQ(view.lastBreakWhere(from, to, isReturn), planted);
            // The two directions answer a miss differently: forward gives the end of the range,
            // backward gives pf::NotFound. The range end does not belong to the search, so going
            // backward up to planted must miss it.
            EXPECT_EQ(view.firstIndexWhere(planted + 1, to, isReturn), to);
            EXPECT_EQ(view.lastIndexWhere(from, planted, isReturn), pf::NotFound);
            // Walks begun at many distances from it, so that it falls at
            // either end of whatever stretch a walk reads at a time.
            for (uint64_t distance : {1, 4095, 4096, 4097, 12287, 12288, 12289, 28671, 28672}) {
                // This call and the next start one unit apart. With distance 4096 the return is
                // the 4097th unit read here and the 4096th below, so it falls on both sides of an
                // edge at 4096. The start is not cut off at 0, so planted must be at least 28672.
                EXPECT_EQ(view.firstBreakWhere(planted - distance, to, isReturn), planted) << distance;
                EXPECT_EQ(view.firstIndexWhere(planted + 1 - distance, to, isReturn), planted) << distance;
                // The end is exclusive: with distance 1 the planted unit is the first one read
                // going backward, and in the next call the second.
                EXPECT_EQ(view.lastBreakWhere(from, planted + distance, isReturn), planted) << distance;
                EXPECT_EQ(view.lastIndexWhere(from, planted + 1 + distance, isReturn), planted) << distance;
            }
            // Puts the filler back before the next round. A return left behind could be found in
            // place of the new one, since the ranges of neighboring rounds overlap.
            text->replaceCharactersInRangeWithString(pf::makeRange(planted, 1), QString(QChar(u'\u05D0')));
        }
}

TEST(Vocabulary, AMaskBeyondTheDiggingPlacesIsRefused)
{
    LogCapture log;
    // 0x800 is the first bit above the 11 known ones. One unknown bit refuses the whole mask:
    // 0xFFFFFFFF contains the valid bits as well and still gives an empty set, with one log line
    // for each call.
    EXPECT_TRUE(diggingPlacesCharacterSetWithDiggingPlaceType(0x800).isEmpty());
    EXPECT_TRUE(diggingPlacesCharacterSetWithDiggingPlaceType(0xFFFFFFFF).isEmpty());
    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines().first().startsWith("(E) diggingPlacesCharacterSetWithDiggingPlaceType"));
}

} // namespace
