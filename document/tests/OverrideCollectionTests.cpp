// Pooled override collections: which keys each kind takes, how equal sets
// share one pooled element, and how each kind's element reads back into the
// attribute dictionary it was made from.

#include "document/tests/DocumentTestSupport.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/colors/VXColor.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/values/VXFloat.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/tabs/VXTabGroup.h"
#include "document/format/VXTarsinXMLOverrideCollection.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QSet>

namespace {

// Sets are compared instead of lists, so neither the order of the key tables nor a key listed
// twice affects a test.
QSet<QString> keySet(const QStringList& keys)
{
    return QSet<QString>(keys.begin(), keys.end());
}

QSet<QString> keysOf(const pf::Dictionary* dictionary)
{
    QSet<QString> keys;
    for (const auto& entry : *dictionary)
        keys.insert(pf::stringValue(entry.key));
    return keys;
}

// A dictionary holding every key of every text attribute family (and one
// key of no family), each with a plain number.
pf::Ref<pf::Dictionary> everyTextAttribute()
{
    QStringList keys = allCharacterAttributeKeys() + allParagraphAttributeKeys() + allListAttributeKeys(true)
                       + allSectionAttributeKeys() + QStringList{QStringLiteral("unrelated")};
    // The page family's internal names are taken from the keys of its mapping to XML names; the
    // values of that mapping are not needed.
    for (const auto& entry : *page_internalToXMLMapping())
        keys << pf::stringValue(entry.key);
    auto attributes = pf::MutableDictionary::create();
    for (const QString& key : keys)
        attributes->setObjectForKey(pf::num(1), key);
    return attributes;
}

// The attributes cover the words and the closing U+0003 as one run. Styles, variation and
// direction are given outright, because this text goes through an archive and is compared with
// what is read back, where an attribute present on one side alone would be a difference.
pf::Ref<pf::AttributedString> collectionHeaderText(const QString& words)
{
    return pf::AttributedString::create(
        words + QChar(0x0003),
        pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())},
                                        {kCharacterStyleVariationKey,
                                         pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))},
                                        {xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle())},
                                        {xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::leftToRight())}})
            .get());
}

// Position, alignment character and both types are fixed, so the groups of two calls differ in the
// identification of their single tab and in nothing else.
pf::Ref<VXTabGroup> tabsWithIdentification(uint64_t identification)
{
    auto tab = VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::withValue(0), 36, u'.', VXTabLeaderType::withValue(0), identification);
    return VXTabGroup::initWithTabs(pf::Array::withObjects({tab}).get());
}

using OverrideCollectionTest = DocumentTest;

// One dictionary with keys of all the families is offered to each kind, so a kind that takes too
// much fails just like one that takes too little. The expected sets are built first, then one
// table row per kind is checked against the collection, its class and the archiver's list of
// pooled types.
TEST_F(OverrideCollectionTest, EachKindTakesItsKeysUnderItsTagPrefixAndLevel)
{
    auto all = everyTextAttribute();
    // The family's table lists more than the overrides; the keys subtracted here are those the
    // collection is expected not to take. The same pattern of table minus exceptions gives the
    // paragraph, section and page sets below.
    const QSet<QString> character = keySet(allCharacterAttributeKeys())
                                    - QSet<QString>{"characterStyle", "characterStyleVariation", "language", "marker",
                                                    "characterLanguage"};
    const QSet<QString> paragraph = keySet(allParagraphAttributeKeys()) - QSet<QString>{"paragraph-style", "direction"};
    // The list set is spelled out, not derived from the table: one override key for each of the
    // levels 1 to 9, and no other list key.
    QSet<QString> list;
    for (int level = 1; level <= 9; ++level)
        list.insert(QStringLiteral("ListAttributeOverride_%1").arg(level));
    const QSet<QString> section = keySet(allSectionAttributeKeys())
                                  - QSet<QString>{"sectionStyleKey", "columnOrderKey", "sectionStartOnKey", "sectionTagKey"};
    const QSet<QString> page = keysOf(page_internalToXMLMapping())
                               - QSet<QString>{"pageStyleKey", "pageStyleTypeOverride", "firstHeaderVisibleOverride",
                                               "firstFooterVisibleOverride"};
    struct Row {
        pf::Ref<VXTarsinXMLOverrideCollection> collection;
        const char* tag;
        const char* prefix;
        uint64_t level;
        QSet<QString> taken;
    };
    // The cell row expects the keys of the whole dictionary, "unrelated" included; in the other
    // rows that key would show up as a surplus.
    const Row rows[] = {
        {VXTarsinXMLCharacterOverrideCollection::initWithAttributes(all.get()), "character-overrides", "co", 10, character},
        {VXTarsinXMLParagraphOverrideCollection::initWithAttributes(all.get()), "paragraph-overrides", "po", 10, paragraph},
        {VXTarsinXMLListOverrideCollection::initWithAttributes(all.get()), "list-overrides", "lo", 15, list},
        {VXTarsinXMLSectionOverrideCollection::initWithAttributes(all.get()), "section-overrides", "so", 10, section},
        {VXTarsinXMLPageOverrideCollection::initWithAttributes(all.get()), "page-overrides", "pgo", 30, page},
        {VXTarsinXMLTableCellAttributeCollection::initWithAttributes(all.get()), "cell-attributes", "ca", 10, keysOf(all.get())},
    };
    // The expected sets come from the key tables themselves, so a key added to a table could
    // change both sides alike and pass the comparison below. The fixed sizes stop that: a table
    // that grows or shrinks fails here.
    EXPECT_EQ(character.size(), 24);
    EXPECT_EQ(paragraph.size(), 23);
    EXPECT_EQ(section.size(), 12);
    EXPECT_EQ(page.size(), 34);
    for (const Row& row : rows) {
        const VXOverrideCollectionClass& kind = row.collection->collectionClass();
        SCOPED_TRACE(kind.className);
        EXPECT_EQ(kind.pooledObjectTag(), QString::fromLatin1(row.tag));
        EXPECT_EQ(kind.pooledObjectPrefix(), QString::fromLatin1(row.prefix));
        EXPECT_EQ(keysOf(row.collection->dict()), row.taken);
        EXPECT_FALSE(row.collection->isEmpty());
        // The expectations inside the loop run only for a matching tag, so a missing type would
        // pass unnoticed; the flag turns that into a failure. The loop does not stop at the first
        // match, so a second entry with the same tag is held to the same prefix and level.
        bool registered = false;
        for (const VXTarsinPooledType& type : VXTarsinXMLPooledTypes()) {
            if (type.tag == QLatin1String(row.tag)) {
                registered = true;
                EXPECT_EQ(type.prefix, QString::fromLatin1(row.prefix));
                EXPECT_EQ(type.level, row.level);
            }
        }
        EXPECT_TRUE(registered) << "the archiver must know the pooled type";
    }

    // Nothing to take: empty, except a cell's collection, which is always
    // the whole dictionary it was given.
    auto plain = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::num(1)}});
    // The dictionary is not empty, but its single key is one the character kind leaves out, so
    // isEmpty() speaks of what was taken and not of what was given. A null dictionary is accepted
    // and counts as nothing to take.
    EXPECT_TRUE(VXTarsinXMLCharacterOverrideCollection::initWithAttributes(plain.get())->isEmpty());
    EXPECT_TRUE(VXTarsinXMLPageOverrideCollection::initWithAttributes(nullptr)->isEmpty());
    EXPECT_FALSE(VXTarsinXMLTableCellAttributeCollection::initWithAttributes(pf::Dictionary::create().get())->isEmpty());
    EXPECT_TRUE(VXTarsinXMLCharacterOverrideCollection::initWithAttributes(plain.get())
                    ->isEqual(VXTarsinXMLCharacterOverrideCollection::initWithAttributes(nullptr).get()));
    EXPECT_FALSE(VXTarsinXMLCharacterOverrideCollection::initWithAttributes(plain.get())
                     ->isEqual(VXTarsinXMLParagraphOverrideCollection::initWithAttributes(nullptr).get()))
        << "collections of two kinds never share a pooled element";
}

TEST_F(OverrideCollectionTest, EqualSetsShareOnePooledElement)
{
    auto bigger = pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::num(18)}, {kCharacterColorKey, VXColor::redColor()}});
    // Differs from bigger in two ways that must not matter: the keys are listed in another order,
    // and the extra style key is one the character kind does not take.
    auto sameAgain = pf::Dictionary::withStringKeys({{kCharacterColorKey, VXColor::redColor()},
                                                     {kCharacterMainSizeKey, pf::num(18)},
                                                     {kCharacterStyleKey, pf::num(1)}});
    auto tabsA = pf::Dictionary::withStringKeys({{xml_tab_stops, tabsWithIdentification(1)}});
    auto tabsB = pf::Dictionary::withStringKeys({{xml_tab_stops, tabsWithIdentification(2)}});
    auto root = pf::Dictionary::withStringKeys({
        {"a", VXTarsinXMLCharacterOverrideCollection::initWithAttributes(bigger.get())},
        {"b", VXTarsinXMLCharacterOverrideCollection::initWithAttributes(sameAgain.get())},
        {"c", VXTarsinXMLParagraphOverrideCollection::initWithAttributes(tabsA.get())},
        {"d", VXTarsinXMLParagraphOverrideCollection::initWithAttributes(tabsB.get())},
        {"e", VXTarsinXMLCharacterOverrideCollection::initWithAttributes(
                  pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::num(9)}}).get())},
    });
    const QString xml = documentMainXML(documentPackage(root.get()).get());
    // The blank makes the search match opening tags that carry attributes, so closing tags are not
    // counted. Two are expected from three character collections: a and b share one, e has its
    // own.
    EXPECT_EQ(xml.count(QStringLiteral("<character-overrides ")), 2) << xml.toStdString();
    EXPECT_EQ(xml.count(QStringLiteral("<paragraph-overrides ")), 1) << "tab stops that differ only in identification";
    // Numbers run per prefix in the order in which new sets are met: a creates co-0, b finds it
    // again, c creates po-0 although co-0 exists, d reuses it, and e gets co-1, not co-2, because
    // b added nothing.
    EXPECT_NE(xml.indexOf(QStringLiteral("<a>co-0</a><b>co-0</b><c>po-0</c><d>po-0</d><e>co-1</e>")), -1) << xml.toStdString();
    EXPECT_NE(xml.indexOf(QStringLiteral("<character-overrides ref='co-0'><main-font-size")), -1) << xml.toStdString();
}

// The writer works out a run's span once per archive; a text written
// without styles must not lend its spans to one written with them, nor the
// other way round, while both share the pooled overrides.
TEST_F(OverrideCollectionTest, TextsOfOneArchiveShareTheirSetsAcrossFlagsOnlyWhereTheFlagsAgree)
{
    // No character style: a text with styles writes the default one.
    auto text = pf::AttributedString::create(
        QStringLiteral("Big") + QChar(0x0003),
        pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::num(18)},
                                        {xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle())},
                                        {xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::leftToRight())}})
            .get());
    auto wrapped = [&](int32_t flags) {
        return VXAttributedStringEncodingWrapper::wrapperWithStringEncodingFlags(text, VXStringCodingParagraphsAndLists | flags);
    };
    // The two flag settings alternate so that each follows the other: b comes after a text without
    // styles, c after one with them. In addition, c and d come after a text with their own flags,
    // where reuse is right.
    auto root = pf::Dictionary::withStringKeys({{"a", wrapped(VXStringCodingNoStyles)},
                                                {"b", wrapped(0)},
                                                {"c", wrapped(VXStringCodingNoStyles)},
                                                {"d", wrapped(0)}});
    const QString xml = documentMainXML(documentPackage(root.get()).get());
    auto element = [&](const QString& name) {
        const qsizetype start = xml.indexOf(QStringLiteral("<%1><p").arg(name));
        const qsizetype end = xml.indexOf(QStringLiteral("</p></%1>").arg(name), start);
        return start < 0 || end < 0 ? QString() : xml.mid(start, end - start);
    };
    for (const char* name : {"a", "b", "c", "d"}) {
        SCOPED_TRACE(name);
        const QString written = element(QString::fromLatin1(name));
        const bool styled = name[0] == 'b' || name[0] == 'd';
        EXPECT_EQ(written.contains(QStringLiteral("style='cs-")), styled) << written.toStdString();
        // The text does carry a paragraph style, unlike the character style, so its absence in a
        // and c shows that VXStringCodingNoStyles also holds back a style that is present.
        EXPECT_EQ(written.contains(QStringLiteral("style='ps-")), styled) << written.toStdString();
        EXPECT_TRUE(written.contains(QStringLiteral(" over='co-0'>Big</c>"))) << written.toStdString();
    }
    // mid(2) drops the angle bracket and the one-letter name, the part in which two otherwise
    // equal slices differ.
    EXPECT_EQ(element(QStringLiteral("a")).mid(2), element(QStringLiteral("c")).mid(2));
    EXPECT_EQ(element(QStringLiteral("b")).mid(2), element(QStringLiteral("d")).mid(2));
    // The lambda returns an empty string when it finds no element, and two empty slices would be
    // equal as well, so this makes sure there was something to compare.
    EXPECT_FALSE(element(QStringLiteral("a")).isEmpty());
    EXPECT_EQ(xml.count(QStringLiteral("<character-overrides ")), 1) << xml.toStdString();
}

// A round trip for one collection of each kind: archive them, look for the stored element names,
// read the package back and compare each dictionary with what its collection held. The text search
// is needed too, since a wrong name used by both writer and reader would survive the round trip.
TEST_F(OverrideCollectionTest, EveryKindReadsBackUnderInternalKeys)
{
    auto level = VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(18);
    // The name serves as root key, as builder key and as label in a failure. The values differ in
    // type on purpose: plain numbers, wrapped floats with one negative, tab stops, a colour, a
    // text with a Hebrew letter, a border and an enumeration value.
    const std::pair<const char*, pf::Ref<VXTarsinXMLOverrideCollection>> collections[] = {
        {"character", VXTarsinXMLCharacterOverrideCollection::initWithAttributes(
                          pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::num(18)},
                                                          {kCharacterBaselineShiftKey, VXFloat::floatWithNumber(-2)}})
                              .get())},
        {"paragraph", VXTarsinXMLParagraphOverrideCollection::initWithAttributes(
                          pf::Dictionary::withStringKeys({{xml_tab_stops, tabsWithIdentification(5)},
                                                          {xml_space_above, VXFloat::floatWithNumber(6)}})
                              .get())},
        {"list", VXTarsinXMLListOverrideCollection::initWithAttributes(
                     pf::Dictionary::withStringKeys({{QStringLiteral("ListAttributeOverride_3"), level},
                                                     {QStringLiteral("ListStartAt_3"), pf::num(4)}})
                         .get())},
        {"section", VXTarsinXMLSectionOverrideCollection::initWithAttributes(
                        pf::Dictionary::withStringKeys({{kColumnCountOverride, pf::num(2)},
                                                        {kLineNumberingStartAt, pf::num(50)},
                                                        {kColumnBackColorOverride,
                                                         VXBackgroundColor::backgroundColorWithColor(VXColor::redColor())}})
                            .get())},
        {"page", VXTarsinXMLPageOverrideCollection::initWithAttributes(
                     pf::Dictionary::withStringKeys({{QStringLiteral("evenHeaderTextOverride"),
                                                      collectionHeaderText(QStringLiteral("Even ") + QChar(0x05D0))},
                                                     {QStringLiteral("firstPageAutoHeaderHeightOverride"),
                                                      pf::Ref<pf::Object>(VXBool::yes())},
                                                     {kDifferentOddAndEvenPagesOverride, pf::Ref<pf::Object>(VXBool::yes())}})
                         .get())},
        {"cell", VXTarsinXMLTableCellAttributeCollection::initWithAttributes(
                     pf::Dictionary::withStringKeys({{QStringLiteral("inner_padding"), pf::num(3)},
                                                     {QStringLiteral("cell-border-top"), VXCellBorder::none()},
                                                     {QStringLiteral("corner-radius-top-leading"), pf::num(4)},
                                                     {QStringLiteral("vertical-alignment"),
                                                      pf::Ref<pf::Object>(VXCellVerticalAlignment::withValue(1))}})
                         .get())},
    };
    auto root = pf::MutableDictionary::create();
    VXXMLBuilderMap builders;
    for (const auto& [name, collection] : collections) {
        root->setObjectForKey(collection, QString::fromLatin1(name));
        // In the root each collection is written as a reference to its pooled element. The builder
        // registered under the same key resolves that reference on reading and yields a
        // dictionary, not a collection.
        builders.insert(QString::fromLatin1(name), VXXMLPooledObjectReferenceBuilder::create());
    }
    auto package = documentPackage(root.get());
    const QString xml = documentMainXML(package.get());
    // The stored names: the line number under the section's overrides, the
    // page's irregular name, a cell's renamed keys.
    for (const char* stored : {"<section-overrides ref='so-0'>", "<line-numbering-start-at", "<first-auto-page-header-height",
                               "<even-header-text><p ", "<cell-attributes ref='ca-0'>", "<padding", "<top-border",
                               "<corner-radius-top-leading", "<list-overrides ref='lo-0'><level-3-override"})
        EXPECT_NE(xml.indexOf(QString::fromLatin1(stored)), -1) << stored << " in " << xml.toStdString();
    EXPECT_EQ(xml.indexOf(QStringLiteral("level-3-start")), -1) << "start numbers are no list overrides";

    pf::Ref<pf::Error> error;
    auto read = documentRead(package.get(), builders, &error);
    ASSERT_TRUE(read) << (error ? error->localizedDescription().toStdString() : std::string());
    for (const auto& [name, collection] : collections) {
        auto* back = pf::as<pf::Dictionary>(read->objectForKey(QString::fromLatin1(name)));
        ASSERT_TRUE(back) << name;
        // The measure is what the kind took, not the dictionary it was made from; for the list,
        // that one also holds ListStartAt_3, which cannot come back.
        EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(back, collection->dict(), false))
            << name << ": " << pf::describe(back).toStdString();
    }
}

TEST_F(OverrideCollectionTest, HandWrittenElementsReadWhatTheyHold)
{
    // The unknown element stands between two known ones, so the test also shows that reading goes
    // on with the next child after it is skipped.
    const QString pooled = QStringLiteral(
        "<character-overrides ref='co-0'><main-font-size value='12'/><no-such-attribute value='1'/>"
        "<tracking value='3'/></character-overrides>"
        "<cell-attributes ref='ca-0'><padding value='5'/><vertical-alignment value='bottom'/></cell-attributes>"
        "<page-overrides ref='pgo-0'></page-overrides>");
    const QString root = QStringLiteral("<a>co-0</a><b>ca-0</b><c>pgo-0</c>");
    const VXXMLBuilderMap builders = {{"a", VXXMLPooledObjectReferenceBuilder::create()},
                                      {"b", VXXMLPooledObjectReferenceBuilder::create()},
                                      {"c", VXXMLPooledObjectReferenceBuilder::create()}};
    pf::Ref<pf::Error> error;
    auto read = documentReadXML(documentArchiveXML(root, pooled), builders, &error);
    ASSERT_TRUE(read) << (error ? error->localizedDescription().toStdString() : std::string());
    auto* character = pf::as<pf::Dictionary>(read->objectForKey("a"));
    ASSERT_TRUE(character);
    // The keys are the internal names, not the stored ones: main-font-size becomes
    // characterMainFontSize and tracking becomes characterTracking.
    EXPECT_EQ(keysOf(character), (QSet<QString>{"characterMainFontSize", "characterTracking"})) << "unknown children are skipped";
    EXPECT_EQ(pf::integerValue(character->objectForKey(kCharacterMainSizeKey)), 12);
    auto* cell = pf::as<pf::Dictionary>(read->objectForKey("b"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(pf::integerValue(cell->objectForKey("inner_padding")), 5);
    // Compares the object itself: the reader is expected to hand out the instance that the lookup
    // by XML value gives, not an equal copy.
    EXPECT_EQ(cell->objectForKey("vertical-alignment"), VXCellVerticalAlignment::instanceWithXMLValue("bottom"));
    auto* page = pf::as<pf::Dictionary>(read->objectForKey("c"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isEmpty());

    // A span's reference to a set the file lacks stops the read.
    EXPECT_FALSE(documentReadXML(documentArchiveXML(QStringLiteral("<a>co-7</a>"), pooled), builders, &error));
    // The pool has co-0 and no co-7, so the read returns nothing and must say so through error
    // instead of giving a result without a.
    EXPECT_TRUE(error);
}

} // namespace
