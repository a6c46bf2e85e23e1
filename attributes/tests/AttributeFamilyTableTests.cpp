// The stored vocabulary of every attribute family, row by row: the internal
// key, the element name in the document format and a value of the class
// that reads it. Each family's values are written through its name table
// with the document archiver and read back through its value readers, so a
// wrong name, a missing reader or a reader of the wrong class shows here.

#include "attributes/tests/StyleTestSupport.h"

#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/colors/VXColor.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/values/VXFloat.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/section/VXLineNumbering.h"
#include "attributes/styles/section/VXLineNumberingAttributes.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/values/VXOptional.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/tabs/VXTabGroup.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/xml/VXXMLStringValues.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <iterator>
#include <vector>

namespace {

// One attribute of a family: its internal key, its element name and the value expected back after
// a round trip. The two names are borrowed pointers, so a row with a composed key needs its buffer
// to stay alive for as long as the row is used.
struct FamilyRow {
    const char* key;
    const char* xml;
    // This is always the expected result. It is also what gets archived, unless written is set.
    pf::Ref<pf::Object> value;
    // What the value's owner writes, where it differs from the value: an
    // attribute dictionary nested in a value is written under XML names.
    pf::Ref<pf::Object> written = nullptr;
};

// Bundles what the checks need to know about one family. The two tables are given together or both
// left null, because expectFamily tests only toXML before it uses either one. The reader map is
// held by reference and must live as long as the Family does.
struct Family {
    const char* name;
    const pf::Dictionary* toXML;       // none: keys are their own names
    const pf::Dictionary* toInternal;
    const VXXMLBuilderMap& builders;
};

// The instance of the last row of an enumerated class: never the default.
template <class E> E* lastOf()
{
    // withValue takes the stored value from the row and not the row's index, so this also works
    // for a class whose values do not count up from zero. A reader that fell back to the default
    // would return another instance and fail the comparison.
    return E::withValue(E::kRows[std::size(E::kRows) - 1].value);
}
template <class E> pf::Ref<pf::Object> lastInstanceOf()
{
    // Wraps the instance as a plain object reference, so that rows with values of different
    // classes can share one vector.
    return pf::Ref<pf::Object>(lastOf<E>());
}

// A one-paragraph text as headers and footers hold them.
pf::Ref<pf::AttributedString> familyTableText(const QString& words)
{
    auto text = pf::MutableAttributedString::create();
    // One run carries character and paragraph attributes together, with both default styles and a
    // right-to-left direction. The text therefore exercises nested readers as well as the element
    // that holds it. The control character U+0003 is part of the stored string and has to come
    // back with the words.
    text->appendAttributedString(
        pf::AttributedString::create(words + QChar(0x0003),
                                     pf::Dictionary::withStringKeys(
                                         {{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())},
                                          {kCharacterStyleVariationKey,
                                           pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))},
                                          {xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle())},
                                          {xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())}})
                                         .get())
            .get());
    return text;
}

// Writes every row's value under its XML name as a package with the document
// archiver, reads the package back with the family's readers, and answers
// what was read under the internal keys.
pf::Ref<pf::Dictionary> familyRoundTrip(const Family& family, const std::vector<FamilyRow>& rows)
{
    auto attributes = pf::MutableDictionary::create();
    // Entries are stored under internal keys first and renamed in the next step. Two rows with the
    // same key would leave a single entry here, and the count of what was read would then fall
    // short of the number of rows.
    for (const FamilyRow& row : rows)
        attributes->setObjectForKey(row.written ? row.written : row.value, QString::fromLatin1(row.key));
    // Keys that the mapping lacks have to pass through under their own names: paragraphs hand over
    // no mapping, and the table cell mapping covers only 6 of 21 keys. The "v" wrapper gives the
    // package a root with one known entry. The same name is used for the reader and for the final
    // lookup, so all three must change together.
    auto root = pf::Dictionary::withStringKeys({{"v", translatedDictionaryWithMapping(attributes.get(), family.toXML)}});
    auto package = VXTarsinXMLArchiver::archivedFileWrapperWithRootObject(root.get());
    // The outer reader knows only "v" and passes its content to an inner one. That one picks a
    // value reader by element name and files the result under the internal key given by
    // toInternal, which undoes the renaming done before writing.
    auto reader = VXXMLDictionaryBuilder::builderWithElementBuilders(
        {{QStringLiteral("v"), VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(family.builders, family.toInternal)}});
    auto read = pf::dynamicCast<pf::Dictionary>(
        VXTarsinXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(package.get(), reader, nullptr));
    // A root that does not read as a dictionary gives null, so callers have to test the result
    // before using it.
    return read ? pf::Ref<pf::Dictionary>(pf::as<pf::Dictionary>(read->objectForKey(QStringLiteral("v")))) : nullptr;
}

// Names both ways, a reader for every name, no row more or less than the
// table holds, and every value back under its key.
void expectFamily(const Family& family, const std::vector<FamilyRow>& rows)
{
    // Adds the family's name to each failure reported below, which is needed because several tests
    // share this function.
    SCOPED_TRACE(family.name);
    if (family.toXML) {
        // The two counts catch different mistakes. If two of the 29 character keys had the same
        // XML name, toXML could still hold 29 entries, but toInternal, keyed by that name, could
        // hold only 28.
        EXPECT_EQ(family.toXML->count(), rows.size());
        EXPECT_EQ(family.toInternal->count(), rows.size()) << "two keys share an XML name";
    }
    // Equal counts here, together with the lookup of each row's name below, mean that the readers
    // and the rows cover the same names. A new reader without a row fails this line, and a new row
    // without a reader fails the lookup.
    EXPECT_EQ(size_t(family.builders.size()), rows.size());
    for (const FamilyRow& row : rows) {
        const QString key = QString::fromLatin1(row.key);
        const QString xml = QString::fromLatin1(row.xml);
        if (family.toXML) {
            // Both directions are looked up separately, since they are separate tables and one
            // could be right while the other is wrong.
            EXPECT_EQ(pf::stringValue(family.toXML->objectForKey(key)), xml) << row.key;
            EXPECT_EQ(pf::stringValue(family.toInternal->objectForKey(xml)), key) << row.xml;
        } else {
            EXPECT_EQ(key, xml) << "keys of this family are their own XML names";
        }
        EXPECT_TRUE(family.builders.contains(xml)) << "no reader for " << row.xml;
    }
    pf::Ref<pf::Dictionary> read = familyRoundTrip(family, rows);
    // ASSERT_TRUE leaves only this function, which it can do because the function returns void.
    // The calling test continues with its next statement. Without the stop, a null result would be
    // dereferenced on the next line.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->count(), rows.size());
    for (const FamilyRow& row : rows) {
        // The value is compared with row.value even where row.written was archived, because
        // reading is expected to restore the internal keys. Testing back first turns a lost entry
        // into a failure that says "nothing" and keeps describe from being called on null.
        pf::Object* back = read->objectForKey(QString::fromLatin1(row.key));
        EXPECT_TRUE(back && VXObjectsOrNilsDeeplyEqual(back, row.value.get(), false))
            << row.key << ": wrote " << pf::describe(row.value.get()).toStdString() << ", read "
            << (back ? pf::describe(back).toStdString() : std::string("nothing"));
    }
}

// Adds nothing to StyleTest and only names the suite. The two plain TESTs at the end use other
// suite names, since googletest does not let TEST and TEST_F share one.
class AttributeFamilyTable : public StyleTest {};

TEST_F(AttributeFamilyTable, Character)
{
    // One name serves in two roles here: the key "language" is written as "lang", while the key
    // "characterLanguage" is written as "language". Renaming must therefore happen in a single
    // pass, because a second pass would turn "characterLanguage" into "language" and then into
    // "lang". Rows with the same kind of value differ where a mix-up would matter: Bold against
    // Italic for the two fonts, and a relative weight of 2 against an absolute 1.5.
    const std::vector<FamilyRow> rows = {
        {"characterStyle", "character-style", pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())},
        {"characterStyleVariation", "character-style-variation", lastInstanceOf<VXCharacterStyleVariation>()},
        {"language", "lang", pf::Ref<pf::Object>(VXTextLanguage::noneLanguage())},
        {"marker", "marker", lastInstanceOf<VXMarkerType>()},
        {"characterMainFont", "main-font", VXCharacterFont::characterFontWithFamilyFace("Courier", "Bold")},
        {"characterMainFontSize", "main-font-size", pf::numDouble(14.5)},
        {"characterSecondaryFontScript", "secondary-font-script", lastInstanceOf<VXScript>()},
        {"characterSecondaryFont", "secondary-font", VXCharacterFont::characterFontWithFamilyFace("Courier", "Italic")},
        {"characterSecondaryFontScale", "secondary-font-scale", pf::numDouble(0.75)},
        {"characterDirection", "direction-override", lastInstanceOf<VXCharacterDirection>()},
        {"characterFillType", "fill-type", lastInstanceOf<VXFillType>()},
        {"characterColor", "char-color", VXColor::redColor()},
        {"characterStrokeType", "stroke-type", lastInstanceOf<VXStrokeType>()},
        {"characterStrokeColor", "stroke-color", VXColor::colorWithWhite(0.5)},
        {"characterStrokeWeight", "stroke-weight", VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(2)},
        {"characterLineType", "line-type", lastInstanceOf<VXLineType>()},
        {"characterLineStrokeType", "line-stroke-type", pf::Ref<pf::Object>(VXStrokeType::withValue(1))},
        {"characterLineStrokeColor", "line-stroke-color", VXColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1)},
        {"characterLineStrokeWeight", "line-stroke-weight", VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(1.5)},
        {"characterBackgroundType", "background-type", pf::Ref<pf::Object>(VXFillType::withValue(1))},
        {"characterBackgroundColor", "background-color", VXColor::colorWithRedGreenBlueAlpha(0, 1, 0, 0.5)},
        {"characterSupersub", "position", pf::Ref<pf::Object>(VXSupersubType::superscript())},
        {"characterBaselineShift", "baseline-shift", VXFloat::floatWithNumber(3)},
        {"characterTracking", "tracking", pf::num(5)},
        {"characterLigatures", "ligatures", pf::Ref<pf::Object>(VXBool::no())},
        {"characterKashida", "kashida", pf::Ref<pf::Object>(VXBool::yes())},
        {"characterOpentype", "opentype", VXOpenTypeFeatures::featuresWithValue(5)},
        {"characterLanguage", "language", lastInstanceOf<VXLanguage>()},
        {"characterCaseType", "case-type", lastInstanceOf<VXCaseType>()},
    };
    // The Family is a temporary that lasts until the call ends, which is long enough for its
    // reference to the reader map.
    expectFamily({"character", character_internalToXMLMapping(), character_xmlToInternalMapping(),
                  character_attributeXMLBuilders()},
                 rows);
}

TEST_F(AttributeFamilyTable, Paragraph)
{
    // The stop is built ahead because its row holds it two levels down, in an array inside a tab
    // group. Position 72, the alignment character and the identification 7 all travel within that
    // one row. Type value 1 is the one VXTabHalfOf treats as an indent.
    auto tab = VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::withValue(1), 72, u'.', VXTabLeaderType::withValue(1), 7);
    // Several values test more than their name. The indent of -9 has to keep its sign, and the two
    // optional rows wrap different contents, a character style and a string, so the optional's
    // reader cannot assume one class. The three custom minimums are 5, 2 and 3, so exchanging any
    // two of them shows.
    const std::vector<FamilyRow> rows = {
        {"paragraph-style", "paragraph-style", pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle())},
        {"direction", "direction", pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())},
        {"alignment", "alignment", lastInstanceOf<VXParagraphAlignment>()},
        {"margins", "margins", VXParagraphMargins::marginsWithStartEndIndent(18, 9, -9)},
        {"tab-stops", "tab-stops", VXTabGroup::initWithTabs(pf::Array::withObjects({tab}).get())},
        {"line-spacing", "line-spacing", VXLineSpacing::initWithMethodNumber(1, 12)},
        {"space-above", "space-above", VXFloat::floatWithNumber(6)},
        {"space-below", "space-below", VXFloat::floatWithNumber(4)},
        {"space-above-top", "space-above-top", pf::Ref<pf::Object>(VXBool::yes())},
        {"whitespace-compression-limit", "whitespace-compression-limit", VXFloat::floatWithNumber(2)},
        {"x-associated-character-style", "x-associated-character-style",
         VXOptional::optionalWithObjectOrNil(pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle()))},
        {"x-next-style-name", "x-next-style-name", VXOptional::optionalWithObjectOrNil(pf::str("Body"))},
        {"keep-lines-together", "keep-lines-together", pf::Ref<pf::Object>(VXBool::yes())},
        {"keep-line-together-type", "keep-line-together-type", lastInstanceOf<VXKeepLinesType>()},
        {"keep-first-lines-count", "keep-first-lines-count", pf::num(2)},
        {"keep-last-lines-count", "keep-last-lines-count", pf::num(3)},
        {"keep-next-lines-count", "keep-next-lines-count", pf::num(1)},
        {"hyphenate", "hyphenate", pf::Ref<pf::Object>(VXBool::no())},
        {"hyphenation-dictionary-name", "hyphenation-dictionary-name", pf::str("he_IL")},
        {"use-custom-min-values", "use-custom-min-values", pf::Ref<pf::Object>(VXBool::yes())},
        {"custom-min-word-length", "custom-min-word-length", pf::num(5)},
        {"custom-min-before-hyphen", "custom-min-before-hyphen", pf::num(2)},
        {"custom-min-after-hyphen", "custom-min-after-hyphen", pf::num(3)},
        {"hyphenation-zone", "hyphenation-zone", VXFloat::floatWithNumber(18)},
        {"hyphenation-limit", "hyphenation-limit", pf::num(4)},
    };
    // With null for both tables, expectFamily skips the table lookups and requires each key to
    // equal its XML name instead. The round trip then runs without any renaming.
    expectFamily({"paragraph", nullptr, nullptr, paragraph_attributeXMLBuilders()}, rows);
    // The combined map must hold all 29 character readers and all 25 paragraph readers, 54 in
    // total. An element name used by both families would occupy one entry and bring the sum down,
    // so a new attribute needs a name that is unique across the two. This is why the character
    // family has "direction-override" beside the paragraph's "direction".
    EXPECT_EQ(size_t(par_char_attributeXMLBuilders().size()), size_t(29 + 25));
}

TEST_F(AttributeFamilyTable, ListAndItsStartNumbers)
{
    // Not const, unlike most of the other row lists, because the loop below adds two rows for each
    // of the nine levels, 20 rows in the end.
    std::vector<FamilyRow> rows = {
        {"listStyle", "list-style", pf::Ref<pf::Object>(VXListStyle::defaultListStyle())},
        {"listLevel", "list-level", lastInstanceOf<VXListLevel>()},
    };
    // This array and the three after it run in parallel: index 0 is level 1 in each of them. An
    // entry added or moved in one has to be added or moved in the others.
    static const char* const startKeys[] = {"ListStartAt_1", "ListStartAt_2", "ListStartAt_3", "ListStartAt_4", "ListStartAt_5",
                                            "ListStartAt_6", "ListStartAt_7", "ListStartAt_8", "ListStartAt_9"};
    static const char* const startNames[] = {"level-1-start", "level-2-start", "level-3-start", "level-4-start", "level-5-start",
                                             "level-6-start", "level-7-start", "level-8-start", "level-9-start"};
    static const char* const overrideKeys[] = {"ListAttributeOverride_1", "ListAttributeOverride_2", "ListAttributeOverride_3",
                                               "ListAttributeOverride_4", "ListAttributeOverride_5", "ListAttributeOverride_6",
                                               "ListAttributeOverride_7", "ListAttributeOverride_8", "ListAttributeOverride_9"};
    static const char* const overrideNames[] = {"level-1-override", "level-2-override", "level-3-override",
                                                "level-4-override", "level-5-override", "level-6-override",
                                                "level-7-override", "level-8-override", "level-9-override"};
    // The loop counts from 0 and the names from 1. Level 0 gives "ListStartAt_1" the start number
    // 10 and its override a margin of 9, while level 8 gives "ListStartAt_9" the number 18 and a
    // margin of 81. No two levels share a value, so readers or names swapped between levels show
    // up in the comparison.
    for (int level = 0; level < 9; ++level) {
        rows.push_back({startKeys[level], startNames[level], pf::num(level + 10)});
        rows.push_back({overrideKeys[level], overrideNames[level],
                        VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(
                            9 * (level + 1))});
    }
    expectFamily({"list", list_internalToXMLMapping(), list_xmlToInternalMapping(), list_attributeXMLBuilders()}, rows);

    // The start numbers also have a pair of tables of their own, without the overrides, the style
    // and the level. They must agree with the names in the full list tables, so both directions
    // are checked against the same arrays.
    const pf::Dictionary* starts = list_startAt_internalToXMLMapping();
    EXPECT_EQ(starts->count(), 9u);
    for (int level = 0; level < 9; ++level) {
        EXPECT_EQ(pf::stringValue(starts->objectForKey(QString::fromLatin1(startKeys[level]))), startNames[level]);
        EXPECT_EQ(pf::stringValue(list_startAt_xmlToInternalMapping()->objectForKey(QString::fromLatin1(startNames[level]))),
                  startKeys[level]);
    }
}

TEST_F(AttributeFamilyTable, Section)
{
    // Element names are unique only within a family. Here "background-color" is read as a
    // VXBackgroundColor around a colour, while the character family reads the same name as a plain
    // VXColor, so a value must go through the readers of its own family. The float rows that
    // describe the gutter line use 0.5, 2 and 3, which exposes a swap among them.
    const std::vector<FamilyRow> rows = {
        {"sectionStyleKey", "section-style", pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle())},
        {"columnOrderKey", "column-order", lastInstanceOf<VXColumnOrder>()},
        {"sectionStartOnKey", "section-start-on", lastInstanceOf<VXSectionStartOn>()},
        {"sectionTagKey", "section-tag", pf::str("Appendix")},
        {"columnCountOverride", "column-count", pf::num(3)},
        {"balanceColumnOverride", "balance-columns", pf::Ref<pf::Object>(VXBool::yes())},
        {"columnGutterWidthOverride", "gutter-width", VXFloat::floatWithNumber(12)},
        {"columnGutterLineTypeOverride", "gutter-line-type", lastInstanceOf<VXStrokeType>()},
        {"columnGutterLineColorOverride", "gutter-line-color", VXColor::redColor()},
        {"columnGutterLineWidthOverride", "gutter-line-width", VXFloat::floatWithNumber(0.5)},
        {"columnGutterLineTopDistanceOverride", "gutter-line-top", VXFloat::floatWithNumber(2)},
        {"columnGutterLineBottomDistanceOverride", "gutter-line-bottom", VXFloat::floatWithNumber(3)},
        {"columnBackColorOverride", "background-color",
         VXBackgroundColor::backgroundColorWithColor(VXColor::colorWithWhite(0.9))},
        {"spaceAboveColumns", "space-above-column", VXFloat::floatWithNumber(8)},
        {"lineNumbering", "line-numbering",
         VXLineNumbering::lineNumberingWithAttributes(VXLineNumberingAttributes::defaultLineNumberingAttributes())},
        {"lineNumberingStartAt", "line-numbering-start-at", pf::num(100)},
    };
    expectFamily({"section", section_internalToXMLMapping(), section_xmlToInternalMapping(), section_attributeXMLBuilders()},
                 rows);
}

TEST_F(AttributeFamilyTable, PageWithItsIrregularNames)
{
    // The bytes are only a short marker and not a picture that could be decoded, so this row is
    // about carrying data, extension and names through the package. The hex escape ends before the
    // P, which is not a hexadecimal digit. All three kinds of page below share this one image
    // object.
    auto image = VXPageBackgroundImage::initWithImageNameImageDataPositioningAlpha(
        "Paper", VXImageData::initWithDataExtensionOriginalFileName(QByteArrayLiteral("\x89PNG bytes"), "png", "paper"),
        lastOf<VXBackgroundImagePositioning>(), 0.5);
    // These five rows come first, 30 more are composed in the loop and three follow it, 38 in all.
    // The four margins are all different, so exchanging two of them cannot go unnoticed. The
    // underscore in "different-odd-and_even" is part of the stored name and has to stay.
    std::vector<FamilyRow> rows = {
        {"pageStyleKey", "page-style", pf::Ref<pf::Object>(VXPageStyle::defaultPageStyle())},
        {"pageNumberTypeOverride", "page-number-type", lastInstanceOf<VXPageNumberType>()},
        {"marginsAndOrientationOverride", "margins-and-orientation",
         VXPageMarginsAndOrientation::initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
             true, false, 90, 80, 70, 60)},
        {"differentFirstPageOverride", "different-first-page", pf::Ref<pf::Object>(VXBool::yes())},
        {"differentOddAndEvenPagesOverride", "different-odd-and_even", pf::Ref<pf::Object>(VXBool::yes())},
    };
    // The names stand in the same order as the fields array below, since the loop pairs the two by
    // index.
    struct FamilyNames {
        const char* keyPrefix;
        const char* names[10];
    };
    // The element names are spelled out because they cannot be composed from a prefix and a
    // suffix. The first page has "first-auto-page-header-height" for its header but
    // "first-page-auto-footer-height" for its footer.
    const FamilyNames families[] = {
        {"odd",
         {"odd-background-color", "odd-background-image", "odd-header-visible", "odd-header-height", "odd-auto-header-height",
          "odd-header-text", "odd-footer-visible", "odd-footer-height", "odd-auto-footer-height", "odd-footer-text"}},
        {"even",
         {"even-background-color", "even-background-image", "even-header-visible", "even-header-height",
          "even-auto-header-height", "even-header-text", "even-footer-visible", "even-footer-height",
          "even-auto-footer-height", "even-footer-text"}},
        {"firstPage",
         {"first-page-background-color", "first-page-background-image", "first-page-header-visible",
          "first-page-header-height", "first-auto-page-header-height", "first-page-header-text", "first-page-footer-visible",
          "first-page-footer-height", "first-page-auto-footer-height", "first-page-footer-text"}},
    };
    // Internal keys are regular, so prefix and field are simply joined: "odd" and
    // "HeaderTextOverride" give "oddHeaderTextOverride". The two background fields carry no
    // "Override" ending.
    static const char* const fields[] = {"BackgroundColor",        "BackgroundImage",        "HeaderVisibleOverride",
                                         "HeaderHeightOverride",   "AutoHeaderHeightOverride", "HeaderTextOverride",
                                         "FooterVisibleOverride",  "FooterHeightOverride",   "AutoFooterHeightOverride",
                                         "FooterTextOverride"};
    std::vector<QByteArray> keys;   // the rows point into these
    // Room for three prefixes times ten fields, so the vector does not reallocate while rows are
    // being added. The buffers must live until expectFamily has finished, which is why keys is
    // declared outside the loop.
    keys.reserve(30);
    for (const FamilyNames& family : families) {
        const QString words = QString::fromLatin1(family.keyPrefix);
        // The order again follows the fields array. Header and footer take opposite flags, visible
        // but not automatic against automatic but not visible, and have heights of 30 and 20. The
        // texts begin with the prefix, so odd, even and first page differ, and the footer ends in
        // a Hebrew letter to take a character beyond Latin-1 through the archive.
        const pf::Ref<pf::Object> values[10] = {
            VXColor::colorWithWhite(0.95),         image,
            pf::Ref<pf::Object>(VXBool::yes()),    VXFloat::floatWithNumber(30),
            pf::Ref<pf::Object>(VXBool::no()),     familyTableText(words + QStringLiteral(" header")),
            pf::Ref<pf::Object>(VXBool::no()),     VXFloat::floatWithNumber(20),
            pf::Ref<pf::Object>(VXBool::yes()),    familyTableText(words + QStringLiteral(" footer") + QChar(0x05D0)),
        };
        for (int field = 0; field < 10; ++field) {
            keys.push_back(QByteArray(family.keyPrefix) + fields[field]);
            // The pointer is taken from the element stored in keys and not from the joined
            // temporary, whose buffer may be gone after the previous statement.
            rows.push_back({keys.back().constData(), family.names[field], values[field]});
        }
    }
    rows.push_back({"pageStyleTypeOverride", "page-style-type", lastInstanceOf<VXPageStyleType>()});
    // Easily confused with "firstPageHeaderVisibleOverride" from the loop, which is a separate
    // attribute. The values are opposite: the loop sets the first page's header to yes and its
    // footer to no, while these two rows use no and yes. A table that mixed up the names would
    // hand back the wrong flag.
    rows.push_back({"firstHeaderVisibleOverride", "first-header-visible", pf::Ref<pf::Object>(VXBool::no())});
    rows.push_back({"firstFooterVisibleOverride", "first-footer-visible", pf::Ref<pf::Object>(VXBool::yes())});
    expectFamily({"page", page_internalToXMLMapping(), page_xmlToInternalMapping(), page_attributeXMLBuilders()}, rows);
}

TEST_F(AttributeFamilyTable, NoteWithItsMisspelledSeparator)
{
    // The note style refers to a character style and a paragraph style, so reading its row back
    // involves the readers of both.
    auto noteStyle = VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
        QStringLiteral("Endnotes"), VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
    // This symbol carries a character attribute dictionary inside it, but its row needs no
    // separate written form, unlike the bare dictionary of the note text. The second symbol row
    // passes null for the dictionary, which covers the case without character attributes.
    auto symbol = VXNoteSymbolAttributes::initWithCharacterAttributesSymbolTypeSymbolFormat(
        pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::num(8)}}).get(), lastOf<VXNoteSymbolType>(),
        VXNoteSymbolFormat::none());
    // The text language and the old per-character language cross over
    // between the two name spaces: read back, each must keep its own key.
    auto noteText = pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::num(9)},
                                                    {xml_alignment, lastInstanceOf<VXParagraphAlignment>()},
                                                    {kTextLanguageKey, pf::Ref<pf::Object>(VXTextLanguage::noneLanguage())},
                                                    {kCharacterLanguageKey_deprecated, lastInstanceOf<VXLanguage>()}});
    // The spellings are stored vocabulary and must stay as they are: the keys say "Seperator",
    // most element names say "separator", and one of them ends in "placment". The note text row is
    // the one that sets written: its dictionary is archived under the character family's XML
    // names, yet it is compared with the version under internal keys, so its reader has to
    // translate the names back.
    const std::vector<FamilyRow> rows = {
        {"noteStyle", "note-style", noteStyle},
        {"noteReferenceSymbolAttributesOverride", "reference-symbol-attributes", symbol},
        {"noteSymbolAttributesOverride", "note-symbol-attributes",
         VXNoteSymbolAttributes::initWithCharacterAttributesSymbolTypeSymbolFormat(
             nullptr, VXNoteSymbolType::withValue(1), VXNoteSymbolFormat::none())},
        {"noteSymbolTabOverride", "note-symbol-tab", pf::Ref<pf::Object>(VXBool::yes())},
        {"noteSymbolSuffixOverride", "note-symbol-suffix", lastInstanceOf<VXNoteSymbolSuffix>()},
        {"noteTextAttributesOverride", "note-text-attributes", noteText,
         translatedDictionaryWithMapping(noteText.get(), character_internalToXMLMapping())},
        {"notePositionTypeOverride", "note-position-type", lastInstanceOf<VXNotePosition>()},
        {"notePositionOverride", "note-position", pf::Ref<pf::Object>(VXNotePosition::withValue(1))},
        {"noteSplittingPermission", "note-splitting-permission", lastInstanceOf<VXNoteSplittingPermission>()},
        {"indexingTypeOverride", "indexing-type", lastInstanceOf<VXNoteIndexingType>()},
        {"maySeperateOverride", "may-separate", pf::Ref<pf::Object>(VXBool::no())},
        {"spaceAboveSeperatorOverride", "space-above-separator", VXFloat::floatWithNumber(4)},
        {"spaceBelowSeperatorOverride", "space-below-separator", VXFloat::floatWithNumber(5)},
        {"seperatorPlacmentOverride", "separator-placment", lastInstanceOf<VXNoteSeperatorPlacement>()},
        {"seperatorLineTypeOverride", "separator-line-type", lastInstanceOf<VXStrokeType>()},
        {"seperatorColorOverride", "separator-color", VXColor::redColor()},
        {"seperatorLineWidthOverride", "separator-weight", VXFloat::floatWithNumber(0.5)},
        {"seperatorCoverageOverride", "separator-coverage", VXFloat::floatWithNumber(33)},
    };
    expectFamily({"note", note_internalToXMLMapping(), note_xmlToInternalMapping(), note_attributeXMLBuilders()}, rows);
}

TEST_F(AttributeFamilyTable, TableCellWithTheSixRenamedKeys)
{
    // This family cannot go through expectFamily, which wants as many table entries as rows: here
    // there are 21 rows and 6 entries. The checks are therefore written out below. The top inner
    // padding is 0 and must still come back as an entry, because a zero that was left out would
    // make the count 20.
    const std::vector<FamilyRow> rows = {
        {"vertical-alignment", "vertical-alignment", lastInstanceOf<VXCellVerticalAlignment>()},
        {"inner_padding", "padding", pf::num(4)},
        {"cell-background-color", "background-color", VXBackgroundColor::backgroundColorWithColor(VXColor::redColor())},
        {"cell-border-top", "top-border", VXCellBorder::cellBorderWithBorderTypeWidthColor(1, 2, VXColor::redColor())},
        {"cell-border-bottom", "bottom-border", VXCellBorder::cellBorderWithBorderTypeWidthColor(1, 3, VXColor::redColor())},
        {"cell-border-leading", "leading-border", VXCellBorder::none()},
        {"cell-border-trailing", "trailing-border", VXCellBorder::cellBorder()},
        {"ascending-diagonal", "ascending-diagonal", VXCellBorder::cellBorderWithBorderTypeWidthColor(1, 1, VXColor::redColor())},
        {"descending-diagonal", "descending-diagonal", VXCellBorder::none()},
        {"inner-padding-top", "inner-padding-top", pf::num(0)},
        {"inner-padding-bottom", "inner-padding-bottom", pf::numDouble(1.5)},
        {"inner-padding-leading", "inner-padding-leading", pf::numDouble(5.5)},
        {"inner-padding-trailing", "inner-padding-trailing", pf::num(6)},
        {"outer-padding-leading", "outer-padding-leading", pf::num(1)},
        {"outer-padding-trailing", "outer-padding-trailing", pf::num(2)},
        {"outer-padding-top", "outer-padding-top", pf::num(3)},
        {"outer-padding-bottom", "outer-padding-bottom", pf::num(4)},
        {"corner-radius-top-leading", "corner-radius-top-leading", pf::num(5)},
        {"corner-radius-top-trailing", "corner-radius-top-trailing", pf::num(6)},
        {"corner-radius-bottom-leading", "corner-radius-bottom-leading", pf::num(7)},
        {"corner-radius-bottom-trailing", "corner-radius-bottom-trailing", pf::numDouble(8.5)},
    };
    // Fifteen of the keys are their own names: the table holds only the six
    // that are renamed.
    EXPECT_EQ(table_cell_internalToXMLMapping()->count(), 6u);
    EXPECT_EQ(table_cell_xmlToInternalMapping()->count(), 6u);
    // Readers are registered for all 21 element names, renamed or not, so this count is compared
    // with the rows and not with the tables.
    EXPECT_EQ(size_t(table_cell_attributeXMLBuilders().size()), rows.size());
    for (const FamilyRow& row : rows) {
        const QString key = QString::fromLatin1(row.key);
        // An empty result means that the table has no entry and the key serves as its own name. So
        // "inner_padding" is expected to give "padding", while "corner-radius-top-leading" is
        // expected to stay unchanged.
        const QString mapped = pf::stringValue(table_cell_internalToXMLMapping()->objectForKey(key));
        EXPECT_EQ(mapped.isEmpty() ? key : mapped, QString::fromLatin1(row.xml)) << row.key;
        EXPECT_TRUE(table_cell_attributeXMLBuilders().contains(QString::fromLatin1(row.xml))) << row.xml;
    }
    // Brace initialization matters for the reference member: if the reader map is returned by
    // value, it then lives as long as this Family. Initialization with parentheses would not
    // extend its life.
    const Family family{"table cell", table_cell_internalToXMLMapping(), table_cell_xmlToInternalMapping(),
                        table_cell_attributeXMLBuilders()};
    pf::Ref<pf::Dictionary> read = familyRoundTrip(family, rows);
    // Stops the test here, as the lines below dereference the result.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->count(), rows.size());
    for (const FamilyRow& row : rows)
        EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(read->objectForKey(QString::fromLatin1(row.key)), row.value.get(), false))
            << row.key;
}

TEST(AttributeFamilyNames, IndexAttributesAreTheirOwnNames)
{
    // Only the presence of a reader is checked for these 42 names; no values are written or read
    // back. One name is spelled "seperator" while its neighbours use "separator", and the lookup
    // needs exactly that spelling.
    const char* const names[] = {
        "index-group-on", "index-group-heading-on-separate-line", "index-heading-on", "index-layout-run-in-first",
        "index-layout-indent-major-records", "index-layout-last-level-indent-on", "index-xref-from-main-capitalize",
        "index-xref-from-sub-capitalize", "index-xref-to-sub-same-name-on", "index-locator-use-note-text-location",
        "index-layout-run-in-first-separator", "index-layout-run-in-separator", "index-layout-run-in-seperator-no-locators",
        "index-locator-prefix", "index-locator-separator", "index-locator-range-separator", "index-layout-run-in-from-level",
        "index-layout-last-level-indent", "index-layout-last-level-run-over", "index-group-numbers-heading",
        "index-group-symbols-heading", "index-group-numbers-and-symbols-heading", "index-xref-see-prefix",
        "index-xref-see-also-prefix", "index-xref-from-main-format", "index-xref-from-sub-format", "index-xref-to-main-format",
        "index-xref-to-sub-format", "index-xref-to-sub-same-name-format", "index-style", "index-language",
        "index-sorting-type", "index-group-heading-format", "index-group-numbers-and-symbols-group-handling",
        "index-layout-type", "index-locator-range-abbreviation-type", "index-group-heading-paragraph-attributes",
        "index-paragraph-attributes", "index-character-attributes", "index-section-attributes",
        "index-layout-level-attributes", "index-locator-type-attributes"};
    // The map is kept in a local so that its readers stay alive until the last check. A reader
    // made by the second call then cannot be given the address of one that was already freed, and
    // different pointers do mean different readers.
    const VXXMLBuilderMap builders = VXIndexStyle::index_attributeXMLBuilders();
    // The count rules out a reader that the list does not name, and the loop rules out a name
    // without a reader. A new index attribute has to be added to the list as well.
    EXPECT_EQ(size_t(builders.size()), std::size(names));
    for (const char* name : names)
        EXPECT_TRUE(builders.contains(QString::fromLatin1(name))) << name;
    // The heading readers keep the text they read: each call makes new ones.
    EXPECT_NE(VXIndexStyle::index_attributeXMLBuilders().value(QStringLiteral("index-xref-see-prefix")).get(),
              builders.value(QStringLiteral("index-xref-see-prefix")).get());
}

TEST(AttributeStringValues, FlagsAreYesInAnyCaseAndCodesAreFourUnits)
{
    // Only the letter case may vary.
    for (const char* yes : {"yes", "YES", "Yes", "yEs"})
        EXPECT_TRUE(vxxml_boolValue(QString::fromLatin1(yes))) << yes;
    // Everything but the whole word counts as false, including other usual spellings of a true
    // value such as "true" and "1". Spaces are not trimmed, and a longer word that begins with
    // "yes" does not match.
    for (const char* no : {"no", "", "true", "1", "y", "yes ", " yes", "yess"})
        EXPECT_FALSE(vxxml_boolValue(QString::fromLatin1(no))) << no;
    // This fixes how the comparison has to be made. Qt's case-insensitive comparison works by case
    // folding, which maps U+017F to a plain s and would accept this string, while lower-casing
    // leaves it alone.
    EXPECT_FALSE(vxxml_boolValue(QStringLiteral("ye\u017F"))) << "the long s folds to s but does not lower-case to it";

    // The first unit lands in the highest byte: a, b, c and d are 0x61 to 0x64. The places are
    // added and not combined with a bitwise or, which matters for units above 0xFF. In the Hebrew
    // case below, 0x61616100 plus 0x05D0 is 0x616166D0, whereas an or would give 0x616165D0.
    EXPECT_EQ(vxxml_FourCharCodeValue(QStringLiteral("abcd")), 0x61626364u);
    // The trailing space is the fourth unit and gives the final 0x20, so codes must not be trimmed
    // before conversion. The result is the number that the language() helper in TestSupport.h
    // passes for its languages.
    EXPECT_EQ(vxxml_FourCharCodeValue(QStringLiteral("IWR ")), 0x49575220u);
    // Units beyond one byte are summed into their places, as stored codes were made.
    EXPECT_EQ(vxxml_FourCharCodeValue(QStringLiteral("aaa\u05D0")), 0x61616100u + 0x05D0u);
    EXPECT_EQ(vxxml_FourCharCodeValue(QStringLiteral("abc")), 0x3F3F3F3Fu);
    EXPECT_EQ(vxxml_FourCharCodeValue(QStringLiteral("abcde")), 0x3F3F3F3Fu);
}

} // namespace
