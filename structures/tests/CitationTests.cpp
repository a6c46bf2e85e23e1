// Citations: what they show and occupy, their groups and records, the
// canonical form of their components, their XML form, and reference records
// that are damaged, hostile or too large.

#include "structures/testing/StructuresTestSupport.h"

#include "structures/citations/VXCitationList.h"
#include "structures/citations/VXCitationRecord.h"
#include "structures/citations/VXCitationStrings.h"
#include "structures/citations/VXExternalCitation.h"

#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/String.h"

using namespace structurestest;

namespace {

// A record as reference managers write it: the records under the root's first child.
QString recordXML(const QStringList& numbers)
{
    // Each number appears twice in its record, as the record number and in the title, because arg
    // replaces every %1. An empty list gives well-formed XML without any record.
    QString records;
    for (const QString& number : numbers)
        records += QStringLiteral("<record><rec-number>%1</rec-number><titles><title>T%1</title></titles></record>").arg(number);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xml><records>%1</records></xml>").arg(records);
}

// Sets just the temporary text and, if given, the record. Without a record the citation counts as
// unverified, which several tests depend on.
pf::Ref<VXExternalCitation> citation(const QString& temp, const QString& record = QString())
{
    VXExternalCitation::Values values;
    values.tempCitation = styledText(temp);
    values.xmlRecord = record;
    return VXExternalCitation::initWithValues(std::move(values));
}

TEST(Citation, ShowsTheTemporaryOrTheFinalTextAndOneEndMark)
{
    // The text has 17 characters, so the end mark stands at index 17 and the citation shows 18 in
    // all.
    auto atlas = citation(QStringLiteral("{Atlas, 2001 #12}"));
    EXPECT_EQ(atlas->renderedString()->string(), QStringLiteral("{Atlas, 2001 #12}") + QChar(VXRenderedEndCharacter));
    // The end mark carries a character style too, not only the text before it.
    EXPECT_EQ(atlas->renderedString()->attributesAtIndex(17, nullptr)->objectForKey(kCharacterStyleKey),
              VXCharacterStyle::defaultCharacterStyle());
    // The attributes handed in come from the surrounding text. The note has to go, because these
    // characters now stand for a citation, but the deletion has to stay, or the citation would
    // drop out of a tracked change.
    auto run = atlas->modelString(pf::Dictionary::withStringKeys({{kInlineNoteKey, pf::str("stale")},
                                                                 {kCharacterDeletionKey, pf::str("change")}})
                                      .get());
    // The run in the text has one placeholder for each shown character, the end mark included, so
    // offsets in the two agree.
    EXPECT_EQ(run->string(), QString(18, QChar(VXCitationCharacter)));
    EXPECT_EQ(run->attributesAtIndex(0, nullptr)->objectForKey(kInlineExternalCitationKey), atlas.get());
    EXPECT_EQ(run->attributesAtIndex(0, nullptr)->objectForKey(kInlineNoteKey), nullptr);
    EXPECT_NE(run->attributesAtIndex(0, nullptr)->objectForKey(kCharacterDeletionKey), nullptr);

    // A citation without text still shows its own kind of end mark. It thus occupies one character
    // and never vanishes from the text. The model string can also be asked for without surrounding
    // attributes.
    auto empty = VXExternalCitation::create();
    EXPECT_EQ(empty->renderedString()->string(), QString(QChar(VXRenderedEmptyEndCharacter)));
    EXPECT_EQ(empty->modelString(nullptr)->length(), 1u);

    // Once rendered as final, the citation shows "(1)" and the end mark, 4 characters, in place of
    // the temporary text. It remains the same citation, as its identification is carried over.
    auto final = atlas->citationBySettingNewFinalCitationRenderAsFinal(styledText(QStringLiteral("(1)")).get(), true);
    EXPECT_EQ(final->renderedString()->length(), 4u);
    EXPECT_EQ(final->identification(), atlas->identification());
    // The reference is what counts here, so "(1)" and "[1]" are the same. Deep equality below does
    // see the difference between the two final texts.
    EXPECT_TRUE(final->isBibliographicallyTheSameAsCitation(final->citationBySettingNewFinalCitationRenderAsFinal(
                                                                 styledText(QStringLiteral("[1]")).get(), true)
                                                                 .get()));
    EXPECT_FALSE(final->isDeeplyEqualIgnoreStyleIDs(
        final->citationBySettingNewFinalCitationRenderAsFinal(styledText(QStringLiteral("[1]")).get(), true).get(), false));
}

TEST(Citation, RecordNumbersAndVerification)
{
    EXPECT_EQ(citation(QStringLiteral("A"))->recordIDs(), "");
    EXPECT_FALSE(citation(QStringLiteral("A"))->isVerified());
    // Record numbers are joined by semicolons in the order of the XML, like the components of the
    // temporary text.
    const QString twelveAndFortyFive = recordXML({QStringLiteral("12"), QStringLiteral("45")});
    EXPECT_EQ(VXExternalCitation::extractRecordIDsFromXMLRecord(twelveAndFortyFive), "12;45");
    EXPECT_TRUE(citation(QStringLiteral("A #12; B #45"), twelveAndFortyFive)->isVerified());
    // Three components against two record numbers leave the group unverified. The row before has
    // two of each.
    EXPECT_FALSE(citation(QStringLiteral("A; B; C"), twelveAndFortyFive)->isVerified());
    // Whitespace between the elements is passed over.
    EXPECT_EQ(VXExternalCitation::extractRecordIDsFromXMLRecord(
                  QStringLiteral("<xml>\n  <records>\n    <record><rec-number>7</rec-number></record>\n  </records>\n</xml>")),
              "7");
    // A semicolon at the end opens another, empty component, so "A;B;" counts 3. An empty text
    // still counts as one component and not as none.
    EXPECT_EQ(citation(QStringLiteral("A;B;"))->groupCount(), 3u);
    EXPECT_EQ(citation(QString())->groupCount(), 1u);
}

TEST(Citation, GroupsGrowAndShrinkWithTheirRecords)
{
    auto a = citation(QStringLiteral("A #1"), recordXML({QStringLiteral("1")}));
    auto b = citation(QStringLiteral("B #2"), recordXML({QStringLiteral("2")}));
    // Text and record have to change in the same order, since components and record numbers
    // correspond by position. Putting B in front therefore gives "2;1", and the result is still
    // verified.
    auto front = a->citationByInsertingCitationAtIndex(b.get(), 0);
    EXPECT_EQ(front->tempCitation()->string(), "B #2; A #1");
    EXPECT_EQ(front->recordIDs(), "2;1");
    EXPECT_TRUE(front->isVerified());
    EXPECT_EQ(front->identification(), a->identification());
    // An index equal to the number of components appends.
    auto back = a->citationByInsertingCitationAtIndex(b.get(), 1);
    EXPECT_EQ(back->tempCitation()->string(), "A #1; B #2");
    EXPECT_EQ(back->recordIDs(), "1;2");

    // Spacing follows from where the text is split. The components are "A #1" and " B #2", the
    // latter with its own leading space. "C #3; " goes in between just after the first semicolon,
    // which leaves no space before C and two before B.
    auto middle = back->citationByInsertingCitationAtIndex(citation(QStringLiteral("C #3"), recordXML({QStringLiteral("3")})).get(), 1);
    EXPECT_EQ(middle->tempCitation()->string(), "A #1;C #3;  B #2");
    EXPECT_EQ(middle->recordIDs(), "1;3;2");

    LogCapture log;
    // One component allows the indexes 0 and 1. For 2 the citation returns itself, the same
    // object, and logs a single error.
    EXPECT_EQ(a->citationByInsertingCitationAtIndex(b.get(), 2), a);
    EXPECT_EQ(log.lines(), QStringList{"(E) citationByInsertingCitation index out of bounds"});
    // An unverified citation joins without a record.
    EXPECT_EQ(citation(QStringLiteral("X"))->citationByInsertingCitationAtIndex(b.get(), 1)->xmlRecord(), "");

    auto group = citation(QStringLiteral("A; B; C"), recordXML({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Component and record are removed together: taking out the middle one of three leaves "1;3".
    auto withoutB = group->citationByDeletingGroupComponentAtIndex(1);
    EXPECT_EQ(withoutB->tempCitation()->string(), "A; C");
    EXPECT_EQ(withoutB->recordIDs(), "1;3");
    // The space after a semicolon belongs to the component behind it, so it stays at the front
    // when the first component goes.
    EXPECT_EQ(group->citationByDeletingGroupComponentAtIndex(0)->tempCitation()->string(), " B; C");
    // Indexes run from 0 to 2 here. A deletion at 3 gives back the same group and logs an error,
    // and nothing is thrown.
    EXPECT_EQ(group->citationByDeletingGroupComponentAtIndex(3), group);
    EXPECT_TRUE(log.lines().last().startsWith("(E) -[VXExternalCitation citationByDeletingGroupComponentAtIndex:] bad component index 3"));
}

TEST(Citation, EditingTheShownTextKeepsTheRecordOnlyForTheSameWords)
{
    const QString record = recordXML({QStringLiteral("12")});
    auto atlas = citation(QStringLiteral("Atlas #12"), record);
    // Shown text always comes with its end mark, which has to be ignored in the comparison with
    // the temporary text. Otherwise even an edit that changes no word would lose the record.
    auto same = atlas->citationBySettingNewRenderedString(styledText(QStringLiteral("Atlas #12") + QChar(VXRenderedEndCharacter)).get());
    EXPECT_EQ(same->xmlRecord(), record);
    // New words may mean another reference, so the record for #12 is dropped rather than kept
    // beside "Codex #45". The end mark does not become part of the temporary text.
    auto changed = atlas->citationBySettingNewRenderedString(styledText(QStringLiteral("Codex #45") + QChar(VXRenderedEndCharacter)).get());
    EXPECT_EQ(changed->tempCitation()->string(), "Codex #45");
    EXPECT_TRUE(changed->xmlRecord().isEmpty());
}

TEST(Citation, ComponentsForDropping)
{
    // The possible drop places are 0, 3, 7 and the end, 10. Offset 2 is nearer to 3 than to 0 and
    // gives index 1; offset 9 is nearer to 10 than to 7 and gives index 3. Offset 5 lies 2 away
    // from both 3 and 7, and the earlier place wins.
    auto group = citation(QStringLiteral("Aa; Bb; Cc"));   // components start at 0, 3 and 7; length 10
    const struct {
        uint64_t offset;
        uint64_t index;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {5, 1}, {6, 2}, {8, 2}, {9, 3}, {10, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(group->closestComponentIndexForOffset(c.offset), c.index) << c.offset;
    EXPECT_EQ(group->characterOffsetForComponantIndex(2), 7u);
    // The index after the last component stands for the end of the text, which makes a drop behind
    // the group possible.
    EXPECT_EQ(group->characterOffsetForComponantIndex(3), 10u);
    // Offset 9 moves to the end, 10, where no character follows, so the edge is a trailing one.
    // Offset 4 below moves back to the start of a component and becomes a leading edge, although a
    // trailing one was passed in.
    const VXCharacterEdge edge = group->quantizeDropLocationCharacterEdge(VXCharacterEdgeMake(9, false));
    EXPECT_EQ(edge.offset, 10u);
    EXPECT_FALSE(edge.leadingEdge);
    EXPECT_TRUE(group->quantizeDropLocationCharacterEdge(VXCharacterEdgeMake(4, false)).leadingEdge);
}

TEST(CitationStrings, CanonicalFormsAndRecordNumbers)
{
    // Signs and spaces at the front are skipped, and "@34-36" goes with its digits and hyphen. In
    // "Page@x" no digits follow, so just the sign is dropped. A stretch between two backslashes is
    // removed, but the spaces on both sides stay, hence the double space before #45. A single
    // backslash without a partner is kept as text.
    const struct {
        const char* component;
        const char* canonical;
    } cases[] = {
        {" !Atlas, 2001 #12@34-36", "Atlas, 2001 #12"},
        {"  ~Codex, 2003 \\note\\ #45@7", "Codex, 2003  #45"},
        {"\\lead\\Plain", "Plain"},
        {"  \\Not a section", "\\Not a section"},
        {"_ _Two options", "_Two options"},
        {"Page@x", "Pagex"},
        {"Trailing   ", "Trailing"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringByStrippingCitationToCanonical(QString::fromUtf8(c.component)), QString::fromUtf8(c.canonical)) << c.component;
    // Every member of a group is brought to canonical form on its own, so the prefix and the page
    // number of one do not affect the next.
    EXPECT_EQ(citation(QStringLiteral(" !Atlas #1@2; ~Codex #3"))->allGroupMembers(), QStringList({"Atlas #1", "Codex #3"}));

    // Numbers are returned without their sign, in the order of the text. The odd inputs below
    // differ: a second number directly behind the first is not taken, a sign before a letter
    // yields one empty entry, and a sign at the very end yields none.
    EXPECT_EQ(extractBookendsRecordIDs(QStringLiteral("{Atlas, 2001 #12; Codex, 2003 #45}")), QStringList({"12", "45"}));
    EXPECT_EQ(extractBookendsRecordIDs(QStringLiteral("#12#34")), QStringList({"12"}));
    EXPECT_EQ(extractBookendsRecordIDs(QStringLiteral("#a")), QStringList({""}));
    EXPECT_EQ(extractBookendsRecordIDs(QStringLiteral("#")), QStringList());
    EXPECT_TRUE(isSkippablePrefix(u'~'));
    EXPECT_FALSE(isSkippablePrefix(u'#'));
}

TEST(Citation, XMLRoundTripKeepsTheRecordAsASideFile)
{
    VXExternalCitation::Values values;
    values.tempCitation = styledText(QStringLiteral("{Atlas #12}"));
    values.finalCitation = styledText(QStringLiteral("(Atlas 2001)"));
    values.xmlRecord = recordXML({QStringLiteral("12")});
    values.renderAsFinal = true;
    values.dontEnclose = true;
    auto original = VXExternalCitation::initWithValues(values);

    auto root = pf::Dictionary::withStringKeys({{"v", original}});
    // The result is a directory and not a single file, because the record is stored in
    // "Bibliographic References" beside main.xml.
    auto package = VXXMLArchiver::archivedFileWrapperWithRootObject<VXTarsinXMLArchiver>(root.get());
    ASSERT_TRUE(package->isDirectory());
    const auto& files = package->fileWrappers();
    ASSERT_EQ(files.count(QStringLiteral("Bibliographic References")), 1u);
    ASSERT_EQ(files.count(QStringLiteral("main.xml")), 1u);
    const QString xml = QString::fromUtf8(files.at(QStringLiteral("main.xml"))->regularFileContents());
    // All three flags are written, also the one left at its default, which appears as 'no'.
    EXPECT_TRUE(xml.contains(QStringLiteral("render-as-final='yes' exclude-from-final='no' dont-enclose-final='yes'")))
        << xml.toStdString();

    int64_t delta = 0;
    auto read = VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
        VXTarsinXMLUnarchiver>(package.get(), VXXMLDictionaryBuilder::builderWithElementBuilders({{"v", VXExternalCitation::xmlBuilder()}}),
                               nullptr, &delta, false, nullptr);
    auto back = pf::dynamicCast<VXExternalCitation>(pf::Ref<pf::Object>(pf::as<pf::Dictionary>(read)->objectForKey("v")));
    ASSERT_TRUE(back);
    // Deep equality covers the content and not the identification: the citation read back is equal
    // but has an identification of its own. Identifications therefore must not be used to match
    // citations across an archive.
    EXPECT_TRUE(back->isDeeplyEqualIgnoreStyleIDs(original.get(), false));
    EXPECT_NE(back->identification(), original->identification());
}

TEST(Citation, OlderElementsAndSurroundingAttributes)
{
    // In the older form the temporary text stands directly inside the element. Flags that are
    // absent read as false, while 'exclude-from-final' is found again as selfRemove.
    auto older = pf::dynamicCast<VXExternalCitation>(
        unarchivedValue(archiveWithRoot(QStringLiteral("<v exclude-from-final='yes'>{Old #1}</v>")), VXExternalCitation::xmlBuilder()));
    ASSERT_TRUE(older);
    EXPECT_EQ(older->tempCitation()->string(), "{Old #1}");
    EXPECT_TRUE(older->selfRemove());
    EXPECT_FALSE(older->renderAsFinal());
    auto missing = pf::dynamicCast<VXExternalCitation>(unarchivedValue(archiveWithRoot(QStringLiteral("<v/>")), VXExternalCitation::xmlBuilder()));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->tempCitation()->string(), "???");

    // A text without style takes the attributes around it.
    missing->adaptToSurroundingAttributesIfNeeded(plainCharacters().get());
    EXPECT_EQ(missing->tempCitation()->attributesAtIndex(0, nullptr)->objectForKey(kCharacterStyleKey),
              VXCharacterStyle::defaultCharacterStyle());
    // The shown text has to follow the new attributes as well, not just the stored temporary text.
    EXPECT_EQ(missing->renderedString()->attributesAtIndex(0, nullptr)->objectForKey(kCharacterStyleKey),
              VXCharacterStyle::defaultCharacterStyle());
}

TEST(CitationRecord, DamagedOrHostileRecordsGiveAClearErrorAndTheCitationKeepsItsText)
{
    // The 200 nested elements are never closed, yet the error is about depth, so that limit is met
    // before the missing end tags are noticed. In the last row the content alone fills the
    // permitted bytes, and the 11 characters of the two tags take it over the limit.
    const struct {
        QString record;
        int32_t code;
    } cases[] = {
        {QStringLiteral("<xml><records><record><rec-number>1</rec-number></record></records>"), VXCitationRecordMalformed},
        {QStringLiteral("<xml><records></xml>"), VXCitationRecordMalformed},
        {QStringLiteral("not xml at all"), VXCitationRecordMalformed},
        {QStringLiteral("<!DOCTYPE xml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><xml><records><record><rec-number>&x;</rec-number></record></records></xml>"),
         VXCitationRecordMalformed},
        {QStringLiteral("<xml><records><record><rec-number>&bogus;</rec-number></record></records></xml>"), VXCitationRecordMalformed},
        {QString(200, QLatin1Char('<')).replace(QLatin1Char('<'), QStringLiteral("<a>")), VXCitationRecordTooDeep},
        {QStringLiteral("<xml>") + QString(VXCitationRecordMaximumBytes, QLatin1Char('x')) + QStringLiteral("</xml>"),
         VXCitationRecordTooLarge},
    };
    for (const auto& c : cases) {
        // Error and log are created anew for each row, so nothing from the row before can satisfy
        // the checks. The single log line is counted before the citation is built, as later calls
        // may read the record again.
        pf::Ref<pf::Error> error;
        LogCapture log;
        EXPECT_EQ(VXExternalCitation::extractRecordIDsFromXMLRecord(c.record, &error), "");
        ASSERT_TRUE(error) << c.record.left(60).toStdString();
        EXPECT_EQ(error->domain(), VXCitationRecordErrorDomain);
        EXPECT_EQ(error->code(), c.code) << c.record.left(60).toStdString();
        EXPECT_FALSE(error->localizedDescription().isEmpty());
        EXPECT_EQ(log.lines().size(), 1);

        auto cited = citation(QStringLiteral("Kept #1"), c.record);
        EXPECT_EQ(cited->recordIDs(), "");
        EXPECT_EQ(cited->renderedString()->string(), QStringLiteral("Kept #1") + QChar(VXRenderedEndCharacter));
        // One component and an unreadable record: verified as the rule
        // says, but joining groups falls back to no record.
        auto joined = cited->citationByInsertingCitationAtIndex(citation(QStringLiteral("B"), recordXML({QStringLiteral("2")})).get(), 1);
        // The text of both citations is joined in any case. The good record of B is given up too,
        // because a record covering only one of two components would no longer match them by
        // position.
        EXPECT_EQ(joined->tempCitation()->string(), "Kept #1; B");
        EXPECT_EQ(joined->xmlRecord(), "");
    }
    // A document type without an internal subset is passed over; nothing is fetched.
    EXPECT_EQ(VXExternalCitation::extractRecordIDsFromXMLRecord(
                  QStringLiteral("<!DOCTYPE xml SYSTEM \"http://example.invalid/records.dtd\"><xml><records><record>"
                                 "<rec-number>9</rec-number></record></records></xml>")),
              "9");
}

} // namespace

// The lists of a text's citations: a group split into its members, a
// reference cited twice (once with pages), numbers compared by value, and a
// group whose record holds fewer numbers than it has members.
TEST(CitationList, AlphabeticallyEachReferenceOnceAndInOrderOfAppearanceEveryMember)
{
    // The group's record holds only the number 10. The numbers 9 and 3 expected below can thus
    // come only from the texts of the members.
    auto group = citation(QStringLiteral("Zayd, 2010 #10; cohen, 1999 #9; Baker, 2001 #3"), recordXML({QStringLiteral("10")}));
    auto baker = citation(QStringLiteral("Baker, 2001 #3@p. 4"));
    auto item2 = citation(QStringLiteral("Item 2"));
    auto item10 = citation(QStringLiteral("Item 10"));
    // The list is built from plain pointers, so the references above have to stay alive while it
    // is in use. Item 10 stands before Item 2 here, which lets the sorted list show that it
    // compares numbers by value.
    const std::vector<const VXExternalCitation*> text = {group.get(), baker.get(), item10.get(), item2.get()};

    // The location is the index of the citation in the text above. The position counts from 1
    // within a group in the list by appearance, and is 0 for a citation that stands alone.
    struct Row {
        QString temp, id;
        uint64_t mapLocation;
        int32_t position;
    };
    // Six citations give five rows, because Baker with pages adds none to the row from the group.
    // Case is ignored, or "cohen" would come after "Zayd". Record numbers are filled in, and
    // positions stay 0 even for members of the group.
    const std::vector<Row> alphabetical = {{"Baker, 2001 #3", "3", 0, 0}, {"cohen, 1999 #9", "9", 0, 0},
                                           {"Item 2", "", 3, 0},       {"Item 10", "", 2, 0},
                                           {"Zayd, 2010 #10", "10", 0, 0}};
    // In order of appearance nothing is merged: Baker occurs as third member of the group and
    // again on its own with its pages. The record numbers stay empty here.
    const std::vector<Row> appearance = {{"Zayd, 2010 #10", "", 0, 1}, {"cohen, 1999 #9", "", 0, 2},
                                         {"Baker, 2001 #3", "", 0, 3},  {"Baker, 2001 #3@p. 4", "", 1, 0},
                                         {"Item 10", "", 2, 0},         {"Item 2", "", 3, 0}};
    for (const bool sorted : {true, false}) {
        const VXCitationList list(text, sorted);
        const std::vector<Row>& expected = sorted ? alphabetical : appearance;
        // The sizes must agree before the loop, since it uses one index for both lists.
        ASSERT_EQ(list.items().size(), expected.size()) << sorted;
        for (size_t i = 0; i < expected.size(); ++i) {
            const VXCitationListItem& item = list.items()[i];
            EXPECT_EQ(item.tempCitation, expected[i].temp) << sorted << " " << i;
            EXPECT_EQ(item.recordID, expected[i].id) << sorted << " " << i;
            EXPECT_EQ(item.mapLocation, expected[i].mapLocation) << sorted << " " << i;
            EXPECT_EQ(item.groupPosition, expected[i].position) << sorted << " " << i;
        }
    }
    // The text for display leaves out the record number with its sign and the space before it.
    EXPECT_EQ(VXCitationList({group.get()}, false).items()[0].presentationString(), QStringLiteral("Zayd, 2010"));
    // A text without citations gives an empty list.
    EXPECT_TRUE(VXCitationList({}, true).items().empty());
}
