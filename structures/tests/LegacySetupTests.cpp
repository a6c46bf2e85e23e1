// The autotitle setup of older documents: where older readers find each
// stream, the setup written for them, and the conversion of a setup into a
// configuration.

#include "structures/testing/StructuresTestSupport.h"

#include "structures/autotitles/VXAutotitleSetup_legacy.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"

using namespace structurestest;

namespace {

using Element = VXAutotitleFormatElement;

// Checks how a tree of streams and the older setup of levels and indexes turn into each other. The
// helpers build configurations and flows by hand, and each test then sends them one way: stream to
// place, configuration to setup, XML to flow, or setup to configuration. A place is a level and an
// index within that level, where index 0 belongs to the structure stream and captions count from
// 1. Because two streams can claim one place, several expectations are about which stream keeps
// it.
struct LegacyStream {
    const char* identification;
    int64_t level;
    bool structure;
};

// A configuration whose style holds exactly these streams, in this order.
pf::Ref<VXAutotitleConfiguration> configurationOf(std::initializer_list<LegacyStream> streams)
{
    auto tree = pf::MutableArray::create();
    auto attributes = pf::MutableDictionary::create();
    // Each stream is entered twice under the same identification, once in the tree for its order
    // and level and once in the attributes for its name, so the two stay in step.
    for (const LegacyStream& s : streams) {
        const QString identification = QString::fromLatin1(s.identification);
        tree->addObject(VXAutotitleTreeEntryMake(identification, s.level, s.structure));
        // The name repeats the identification, so a flow name read back from a setup tells which
        // stream landed there.
        attributes->setObjectForKey(pf::Dictionary::withStringKeys({{VXAutotitleStreamName, pf::str(identification)}}),
                                    identification);
    }
    auto style = VXAutotitleStyle::initWithNameStyleIDStreamTreeStreamsAttributes(QStringLiteral("S"), QStringLiteral("id"),
                                                                                  tree.get(), attributes.get(), nullptr);
    return VXAutotitleConfiguration::initWithAutotitleStyle(style.get());
}

// Gives the place as "level:index", so one string comparison covers both numbers and a failure
// shows both.
QString specOf(const char* identification, const VXAutotitleConfiguration* configuration)
{
    const VXAutotitleFlowSpecs spec = VXAutotitleSetup_legacy::legacyAutotitleFlowSpecForAutotitleStreamIdentificationInConfiguration(
        QString::fromLatin1(identification), configuration);
    return QStringLiteral("%1:%2").arg(spec.level).arg(spec.index);
}

// Makes a flow whose values mostly differ from those an absent element reads as: indent 20 against
// 36, prefix type 3 against 1, first index 1 against 0. A value lost on the way then shows up as a
// default.
pf::Ref<VXAutotitleFlow_legacy> flowOf(const QString& name, bool includeInTOC)
{
    VXAutotitleFlow_legacy::Values v;
    v.name = name;
    v.regularFormat = VXAutotitleFormat::autotitleFormat();
    v.mentionFormat = VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({Element::freeTextElementWithText(QStringLiteral("see ")), Element::titleElement()}).get(), nullptr);
    v.tocFormat = VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({Element::titleElement(), Element::pageNumberElement()}).get(), nullptr);
    v.shouldIncludeInTOC = includeInTOC;
    v.numberingNotation = VXNumericNotationType::numericNotationTypeWithValue(1);
    v.firstIndex = 1;
    v.indexIncrementation = 1;
    v.insertionPrefixType = VXAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(3);
    v.continuationParagraphIndent = 20;
    return VXAutotitleFlow_legacy::initWithValues(std::move(v));
}

TEST(LegacyAutotitleSetup, StreamsMapToTheLevelsAndIndexesOlderReadersKnow)
{
    // Each case pairs a tree with the places expected from it, and only the identifications listed
    // are looked up. In the last case "unknown" is not in the tree and still gets 0:0, so that
    // answer alone does not prove that a stream exists.
    const struct {
        std::vector<LegacyStream> streams;
        std::vector<std::pair<const char*, const char*>> specs;
    } cases[] = {
        // A second structure stream collides with the first; the caption after it is index 1.
        {{{"a", 0, true}, {"b", 0, true}, {"c", 0, false}}, {{"a", "0:0"}, {"b", "0:0"}, {"c", "0:1"}}},
        // Deeper streams are passed over while counting captions.
        {{{"s1", 1, true}, {"s2", 2, true}, {"c1", 1, false}, {"c2", 1, false}}, {{"c1", "1:1"}, {"c2", "1:2"}, {"s2", "2:0"}}},
        // Levels and indexes stop at 9.
        {{{"deep", 12, true}}, {{"deep", "9:0"}, {"unknown", "0:0"}}},
    };
    for (const auto& c : cases) {
        // The configuration is made from four nulls and given only a tree, which shows that
        // finding a place needs no style or stream attributes.
        auto configuration = pf::make<VXAutotitleConfiguration>(nullptr, nullptr, nullptr, nullptr);
        auto tree = pf::MutableArray::create();
        for (const LegacyStream& s : c.streams)
            tree->addObject(VXAutotitleTreeEntryMake(QString::fromLatin1(s.identification), s.level, s.structure));
        configuration->streamTree()->setBaseTree(tree.get());
        for (const auto& [identification, spec] : c.specs)
            EXPECT_EQ(specOf(identification, configuration.get()), spec) << identification;
    }
    auto many = pf::make<VXAutotitleConfiguration>(nullptr, nullptr, nullptr, nullptr);
    auto tree = pf::MutableArray::create();
    tree->addObject(VXAutotitleTreeEntryMake(QStringLiteral("s"), 0, true));
    // The captions c0 to c10 follow one structure stream, so c10 is the eleventh caption. Counting
    // from 1 it would get index 11, and it is held at 9.
    for (int i = 0; i < 11; ++i)
        tree->addObject(VXAutotitleTreeEntryMake(QStringLiteral("c%1").arg(i), 0, false));
    many->streamTree()->setBaseTree(tree.get());
    EXPECT_EQ(specOf("c10", many.get()), "0:9");
    // The stream itself stands at level 0, yet its continuation level is 1.
    EXPECT_EQ(VXAutotitleSetup_legacy::continuationLevelForAutotitleStreamIdentificationInConfiguration(QStringLiteral("c10"), many.get()),
              1);
}

TEST(LegacyAutotitleSetup, WrittenForOlderReadersFromAConfiguration)
{
    // The streams use levels 0 and 2 only, which leaves level 1 as a gap that the setup has to
    // fill.
    auto configuration = configurationOf({{"a", 0, true}, {"b", 0, true}, {"c", 0, false}, {"d", 2, true}});
    auto setup = VXAutotitleSetup_legacy::initAsLegacyWithConfiguration(configuration.get());
    // There are ten levels however few the tree uses, matching the highest level, 9, that a place
    // can have. The check must stop the test here, because the lines below index into the array.
    ASSERT_EQ(setup->levels()->count(), 10u);
    auto* zero = pf::as<pf::Array>(setup->levels()->objectAtIndex(0));
    ASSERT_EQ(zero->count(), 2u);
    EXPECT_EQ(pf::as<VXAutotitleFlow_legacy>(zero->objectAtIndex(0))->values().name, "a");   // b collided with a
    EXPECT_EQ(pf::as<VXAutotitleFlow_legacy>(zero->objectAtIndex(1))->values().name, "c");
    // Levels without streams hold an empty flow, never a placeholder.
    auto* one = pf::as<pf::Array>(setup->levels()->objectAtIndex(1));
    // The empty flow counts as an entry, so a level without streams still has an object at index
    // 0.
    ASSERT_EQ(one->count(), 1u);
    EXPECT_EQ(pf::as<VXAutotitleFlow_legacy>(one->objectAtIndex(0))->values().name, "");

    // A result of another type becomes null in the cast and is caught by the next check before it
    // is used.
    auto read = pf::dynamicCast<VXAutotitleSetup_legacy>(roundTrip(setup, VXAutotitleSetup_legacy::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name(), setup->name());
    ASSERT_EQ(read->levels()->count(), 10u);
    // Finding "d" still at level 2 shows that the unused level 1 was written and read too. Had it
    // been skipped, "d" would have moved up to level 1.
    EXPECT_EQ(pf::as<VXAutotitleFlow_legacy>(pf::as<pf::Array>(read->levels()->objectAtIndex(2))->objectAtIndex(0))->values().name, "d");
    // An element holding nothing but the auto-indent reads as null, not as a setup with empty
    // levels.
    EXPECT_FALSE(unarchivedValue(archiveWithRoot(QStringLiteral("<v><auto-indent value='yes'/></v>")),
                                 VXAutotitleSetup_legacy::xmlBuilder()));
}

TEST(LegacyAutotitleSetup, FlowsReadWithTheOlderDefaults)
{
    // Only the name is present, so every other value checked below is what the reader fills in for
    // a missing element.
    auto flow = pf::dynamicCast<VXAutotitleFlow_legacy>(
        unarchivedValue(archiveWithRoot(QStringLiteral("<v><name>Figure</name></v>")), VXAutotitleFlow_legacy::xmlBuilder()));
    ASSERT_TRUE(flow);
    const VXAutotitleFlow_legacy::Values& v = flow->values();
    EXPECT_EQ(v.name, "Figure");
    EXPECT_FALSE(v.shouldAskForTitle);
    EXPECT_FALSE(v.shouldIncludeInTOC);
    EXPECT_TRUE(v.resetNumberingForParentLevel);
    EXPECT_TRUE(v.listSeparatelyInTOC);
    EXPECT_EQ(v.firstIndex, 0);
    EXPECT_EQ(v.insertionPrefixType->value(), 1);
    EXPECT_DOUBLE_EQ(v.continuationParagraphIndent, 36.0);
    // A missing mention format stays null; no default format is put in its place.
    EXPECT_FALSE(v.mentionFormat);
    // Made from stream attributes, an absent indent is 0.
    EXPECT_DOUBLE_EQ(VXAutotitleFlow_legacy::initWithStreamAttributes(nullptr)->values().continuationParagraphIndent, 0.0);
    // The two ways of making a flow disagree on missing values: from XML the first index is 0 and
    // the indent 36, from stream attributes they are 1 and 0. One set of defaults cannot serve
    // both.
    EXPECT_EQ(VXAutotitleFlow_legacy::initWithStreamAttributes(nullptr)->values().firstIndex, 1);

    auto full = flowOf(QStringLiteral("Heading"), true);
    auto back = pf::dynamicCast<VXAutotitleFlow_legacy>(roundTrip(full, VXAutotitleFlow_legacy::xmlBuilder()));
    ASSERT_TRUE(back);
    // Comparing the stream attributes checks the values they carry in one step, the formats
    // included.
    EXPECT_TRUE(back->streamAttributes()->isEqual(full->streamAttributes().get()));
}

TEST(LegacyAutotitleSetup, ConvertsIntoAConfigurationWithoutOverrides)
{
    // Level 0 holds a structure flow and a caption, level 1 a structure flow, and levels 2 to 9
    // are empty arrays. Three flows give the three streams expected below, so empty levels add
    // none.
    auto levels = pf::MutableArray::create();
    levels->addObject(pf::Array::withObjects({flowOf(QStringLiteral("Chapter"), true), flowOf(QStringLiteral("Figure"), false)}));
    levels->addObject(pf::Array::withObjects({flowOf(QStringLiteral("Section"), true)}));
    for (int i = 2; i < 10; ++i)
        levels->addObject(pf::Array::create());
    auto setup = VXAutotitleSetup_legacy::initWithLevelsNameAutoIndent(levels.get(), QStringLiteral("Book"), true);
    auto configuration = setup->autotitleConfiguration();
    EXPECT_FALSE(configuration->hasOverrides());
    EXPECT_TRUE(configuration->autoIndent());
    // The style takes the setup's name with a suffix, so it differs from the name the document
    // had.
    EXPECT_EQ(configuration->autotitleStyle()->styleName(), "Book (Converted)");
    ASSERT_EQ(configuration->streamCount(), 3u);
    // The caption follows the structure streams of its level and their subtrees.
    EXPECT_EQ(configuration->streamIdentificationForStreamIndex(0), "0:0");
    // Identifications are built from the flow's level and index in the setup, while the flow's own
    // name becomes the stream name. "1:0" is therefore the Section flow, placed between Chapter
    // and Figure.
    EXPECT_EQ(configuration->streamIdentificationForStreamIndex(1), "1:0");
    EXPECT_EQ(configuration->streamIdentificationForStreamIndex(2), "0:1");
    EXPECT_EQ(configuration->streamLevelForStreamIndex(1), 1);
    // Figure was second in its level, and an index above 0 makes a stream a caption.
    EXPECT_FALSE(configuration->streamIsStructureForStreamIndex(2));

    VXAutotitleStream* chapter = configuration->streamWithIdentification(QStringLiteral("0:0"));
    VXAutotitleStream* figure = configuration->streamWithIdentification(QStringLiteral("0:1"));
    EXPECT_EQ(chapter->name(), "Chapter");
    // The description joins the free text "see " and the title element, so it shows both the
    // elements and their order.
    EXPECT_EQ(chapter->mentionFormat()->description(), "see <title>");
    EXPECT_EQ(figure->mentionFormat(), figure->mainFormat());   // only the first flow of a level keeps it
    EXPECT_EQ(figure->tocFormat(), figure->mainFormat());        // a flow outside the contents loses its format
    EXPECT_EQ(chapter->tocFormat()->description(), "<title><page#>");
    EXPECT_EQ(chapter->numberNotationType()->value(), 1);
    EXPECT_EQ(chapter->insertionPrefix()->value(), 3);
    EXPECT_DOUBLE_EQ(chapter->continuationParagraphIndent(), 20.0);
    // The parent is the structure stream one level up, here Chapter.
    EXPECT_EQ(configuration->streamWithIdentification(QStringLiteral("1:0"))->parentStreamIdentification(), "0:0");

    // Written again for older readers, the conversion gives back the setup's places.
    auto again = VXAutotitleSetup_legacy::initAsLegacyWithConfiguration(configuration.get());
    // Figure is the first caption of level 0 and so returns to index 1, even though Section now
    // stands before it in the tree.
    EXPECT_EQ(pf::as<VXAutotitleFlow_legacy>(pf::as<pf::Array>(again->levels()->objectAtIndex(0))->objectAtIndex(1))->values().name,
              "Figure");
}

} // namespace
