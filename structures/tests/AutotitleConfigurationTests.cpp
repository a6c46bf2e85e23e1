// The autotitle stream tree and configuration: validation and navigation of
// trees, the streams a configuration resolves from its style, its overrides
// and the defaults, and every edit of streams, formats and attributes.

#include "structures/testing/StructuresTestSupport.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStreamChanges.h"

#include "structures/shared/VXContextualActionItem.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/values/VXOptional.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <QStringList>

using namespace structurestest;

namespace {

using Element = VXAutotitleFormatElement;

// A compact way to write a tree entry in an initializer list; treeOf() turns it into the entry
// object the tree works with. Levels count from 0, and structure is false for a caption.
struct TreeEntry {
    const char* identification;
    int64_t level;
    bool structure;
};

// Keeps the entries in the order given and does not sort or check them, so tests can pass trees
// that are still invalid.
pf::Ref<pf::Array> treeOf(std::initializer_list<TreeEntry> entries)
{
    auto tree = pf::MutableArray::create();
    for (const TreeEntry& e : entries)
        tree->addObject(VXAutotitleTreeEntryMake(QString::fromLatin1(e.identification), e.level, e.structure));
    return tree;
}

// Lists the streams in tree order, which lets a test compare a whole arrangement in one
// expectation.
QStringList identificationsOf(const VXAutotitleStreamTree* tree)
{
    QStringList out;
    for (uint64_t i = 0; i < tree->streamCount(); ++i)
        out << tree->streamIdentificationForStreamIndex(i);
    return out;
}

QStringList identificationsOf(const VXAutotitleConfiguration* configuration)
{
    return identificationsOf(configuration->streamTree());
}

// A tree that was changed and validated.
pf::Ref<VXAutotitleStreamTree> validated(std::initializer_list<TreeEntry> entries)
{
    auto tree = VXAutotitleStreamTree::initWithOverrideStreamTree(treeOf(entries).get());
    // Even a tree that consists only of overrides needs a base, because asking a tree without one
    // for its streams throws. An empty array is enough.
    tree->setBaseTree(pf::Array::create().get());
    tree->validateTree();
    return tree;
}

pf::Ref<VXAutotitleConfiguration> defaultConfiguration()
{
    return VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
}

TEST(AutotitleStreamTree, ValidationPutsCaptionsAfterTheirLevelsStructures)
{
    // In the first case caption B moves behind D, the last structure of level 0, while C stays
    // below A. In the last case B is a caption of level 1: it moves behind C and C's child D but
    // stays ahead of E, since it may not leave the subtree of A.
    const struct {
        std::vector<TreeEntry> tree;
        QStringList expected;
    } cases[] = {
        {{{"A", 0, true}, {"B", 0, false}, {"C", 1, true}, {"D", 0, true}}, {"A", "C", "D", "B"}},
        {{{"A", 0, false}, {"B", 0, true}}, {"B", "A"}},
        {{{"A", 0, true}, {"B", 1, true}, {"C", 1, false}, {"D", 0, false}}, {"A", "B", "C", "D"}},
        {{{"A", 0, true}, {"B", 1, false}, {"C", 1, true}, {"D", 2, true}, {"E", 0, false}}, {"A", "C", "D", "B", "E"}},
    };
    for (const auto& c : cases) {
        // Entries are appended straight to the mutable array, so the order stays as written until
        // validateTree() runs.
        auto tree = VXAutotitleStreamTree::initWithBaseTree(pf::Array::create().get());
        for (const TreeEntry& e : c.tree)
            tree->mutableStreamTreeArray()->addObject(VXAutotitleTreeEntryMake(QString::fromLatin1(e.identification), e.level, e.structure));
        tree->validateTree();
        // The expected order is added to the failure message because the loop would otherwise not
        // tell which case failed.
        EXPECT_EQ(identificationsOf(tree.get()), c.expected) << c.expected.join(',').toStdString();
    }
}

TEST(AutotitleStreamTree, ParentsChildrenAndSubtrees)
{
    // This order is already valid, so the indexes below match the list: chapter 0, section 1,
    // figure 2, part 3, table 4.
    auto tree = validated({{"chapter", 0, true}, {"section", 2, true}, {"figure", 2, false}, {"part", 0, true}, {"table", 0, false}});
    EXPECT_EQ(tree->streamParentForStreamIndex(1), 0u);   // levels need not be contiguous
    EXPECT_EQ(tree->streamParentForStreamIndex(0), uint64_t(pf::NotFound));
    EXPECT_EQ(tree->streamChildForStreamIndex(0), 1u);
    // The next entry, figure, has the same level 2 as section, so it is a sibling and not a child.
    EXPECT_EQ(tree->streamChildForStreamIndex(1), uint64_t(pf::NotFound));
    EXPECT_EQ(tree->streamChildForStreamIndex(2), uint64_t(pf::NotFound));   // captions have no child
    // The subtree counts the stream itself and includes captions: chapter, section and figure make
    // 3, and part at level 0 ends it.
    EXPECT_EQ(tree->subtreeRangeForStreamIndex(0).length, 3u);
    EXPECT_EQ(tree->subtreeRangeForStreamIndex(2).length, 1u);
    // An index past the end yields a null identification and level 0 instead of an exception.
    // Level 0 alone therefore does not prove that a stream exists.
    EXPECT_TRUE(tree->streamIdentificationForStreamIndex(9).isNull());
    EXPECT_EQ(tree->streamLevelForStreamIndex(9), 0);
    EXPECT_EQ(tree->streamIndexForStreamIdentification(QStringLiteral("none")), uint64_t(pf::NotFound));
}

TEST(AutotitleStreamTree, MovesKeepTheSubtreesShape)
{
    auto tree = validated({{"a", 0, true}, {"b", 0, true}, {"c", 1, true}, {"d", 0, true}, {"e", 0, true}, {"f", 0, true}});
    // The target index counts positions before the range is taken out. Index 5 is f, and removing
    // the two streams b and c shifts the insertion point to 5 - 2 = 3, which is the location
    // returned.
    const pf::Range moved = tree->moveStreamsInRangeToIndexLevel(pf::makeRange(1, 2), 5, 0);
    EXPECT_EQ(identificationsOf(tree.get()), QStringList({"a", "d", "e", "b", "c", "f"}));
    EXPECT_EQ(moved.location, 3u);
    // Only the first stream of the range takes the level passed in. Stream c keeps its distance of
    // one level to b.
    EXPECT_EQ(tree->streamLevelForStreamIndex(4), 1);
    // To its own place one level deeper: the subtree shifts as a whole.
    tree->moveStreamsInRangeToIndexLevel(pf::makeRange(3, 2), 3, 1);
    // Stream b goes from level 0 to 1, and c follows from 1 to 2.
    EXPECT_EQ(tree->streamLevelForStreamIndex(3), 1);
    EXPECT_EQ(tree->streamLevelForStreamIndex(4), 2);
    // Past the end of the tree: last.
    EXPECT_EQ(tree->moveStreamsInRangeToIndexLevel(pf::makeRange(0, 1), 6, 0).location, 5u);
    // The range would end at 5 + 2 = 7 in a tree of six streams. An invalid source range throws,
    // unlike a target index just past the end, which is accepted.
    EXPECT_THROW(tree->moveStreamsInRangeToIndexLevel(pf::makeRange(5, 2), 0, 0), std::out_of_range);
}

TEST(AutotitleStreamTree, OverrideBaseAndCopies)
{
    auto base = treeOf({{"0:0", 0, true}});
    auto tree = VXAutotitleStreamTree::initWithBaseTree(base.get());
    EXPECT_FALSE(tree->treeIsModified());
    // The caption is requested at index 0 but ends up at index 1, because captions come after the
    // structures of their level.
    tree->addStreamWithIdentificationLevelIsStructureAtIndex(QStringLiteral("caption-1"), 0, false, 0);
    EXPECT_TRUE(tree->treeIsModified());
    EXPECT_EQ(identificationsOf(tree.get()), QStringList({"0:0", "caption-1"}));
    auto copy = pf::dynamicCast<VXAutotitleStreamTree>(tree->copy());
    // A copy takes over the changes but not the base tree, so the caller has to set one before
    // using it.
    EXPECT_THROW(copy->streamCount(), pf::Exception);   // no base tree yet
    copy->setBaseTree(base.get());
    // Both the base stream and the added caption are there, which shows that the copy carried the
    // change along.
    EXPECT_EQ(copy->streamCount(), 2u);
    tree->clear();
    EXPECT_FALSE(tree->treeIsModified());
    // Dropping the changes brings back the single base stream, so the earlier addition did not
    // write into the base array.
    EXPECT_EQ(tree->streamCount(), 1u);
}

TEST(AutotitleConfiguration, DefaultStreamsResolveLevelByLevel)
{
    auto configuration = defaultConfiguration();
    // Stops the test here if the count is wrong, since the loop below addresses ten streams by
    // identification.
    ASSERT_EQ(configuration->streamCount(), 10u);
    for (int64_t n = 0; n < 10; ++n) {
        const QString identification = QStringLiteral("%1:0").arg(n);
        VXAutotitleStream* stream = configuration->streamWithIdentification(identification);
        // An unknown identification would return the fallback stream, not null, so this check
        // makes sure the right stream was found before the rest is compared.
        ASSERT_EQ(stream->identification(), identification);
        EXPECT_EQ(stream->level(), n);
        EXPECT_TRUE(stream->isStructure());
        // The chain of parents and children ends with a null string at 0:0 and at 9:0.
        EXPECT_EQ(stream->parentStreamIdentification(), n > 0 ? QStringLiteral("%1:0").arg(n - 1) : QString());
        EXPECT_EQ(stream->childStreamIdentification(), n < 9 ? QStringLiteral("%1:0").arg(n + 1) : QString());
        // Each level indents by another 36 points, so 0:0 has none and 3:0 has 108.
        EXPECT_DOUBLE_EQ(stream->continuationParagraphIndent(), 36.0 * double(n));
        // Compares pointers: without a mention format of its own the stream hands out the main
        // format object itself.
        EXPECT_EQ(stream->mentionFormat(), stream->mainFormat());
        // "1.2.3 Title": an ancestor number and a separator per level above.
        EXPECT_EQ(stream->mainFormat()->modelStringLengthWithTitle(nullptr), uint64_t(2 * n + 1));
        EXPECT_TRUE(stream->mainFormat()->validateForLevel(n));
        EXPECT_EQ(stream->effectivePrefixCharacter(), VXParagraphSeparatorCharacter);
        // The search includes the stream it starts from, so asking for the stream's own level
        // returns the stream. One level deeper finds nothing, since the streams before it are all
        // shallower.
        EXPECT_EQ(configuration->streamWithLevelBeforeStream(n, identification), stream);
        EXPECT_EQ(configuration->streamWithLevelBeforeStream(n + 1, identification), nullptr);
    }
    // The search walks back from 5:0 across the levels between until it meets level 0.
    EXPECT_EQ(configuration->streamWithLevelBeforeStream(0, QStringLiteral("5:0"))->identification(), "0:0");
    EXPECT_EQ(configuration->streamWithIdentification(QStringLiteral("none")), configuration->fallbackStream());
    EXPECT_EQ(configuration->fallbackStream()->identification(), "");
    // Level 2 gives 2 * 2 + 1 = 5 characters, and the two letters of the title make 7. The
    // trailing eotString() adds nothing to the length.
    EXPECT_EQ(configuration->mainFormatModelStringLengthWithTitle(QStringLiteral("2:0"), styledText(QStringLiteral("Ab") + eotString()).get()),
              std::optional<uint64_t>(7));
    // An unknown stream gives no length at all here, although streamWithIdentification() would
    // answer with the fallback stream.
    EXPECT_EQ(configuration->mainFormatModelStringLengthWithTitle(QStringLiteral("x"), nullptr), std::nullopt);
}

TEST(AutotitleConfiguration, OverridesRenamesAndDeletions)
{
    auto configuration = defaultConfiguration();
    EXPECT_FALSE(configuration->hasOverrides());
    // Counts from here on, so the two renames and the attribute change below make exactly three
    // notifications.
    NotificationCounter changes(VXAutotitleConfigurationChangedNotification);

    // A style stream renamed twice still finds its base attributes.
    configuration->setStreamIdentificationForStreamIndex(QStringLiteral("intro"), 1);
    configuration->setStreamIdentificationForStreamIndex(QStringLiteral("start"), 1);
    configuration->setStreamAttributeForKeyInStreamIndex(pf::num(5), VXAutotitleNumberStartAt, 1);
    EXPECT_TRUE(configuration->hasOverrides());
    // Overrides are filed under the current identification. The entry is tested before the cast,
    // and a missing one fails the assertion below.
    pf::Dictionary* override = configuration->streamOverrides()->streamOverrides()->objectForKey("start")
                                   ? pf::as<pf::Dictionary>(configuration->streamOverrides()->streamOverrides()->objectForKey("start"))
                                   : nullptr;
    ASSERT_NE(override, nullptr);
    // The second rename must keep 1:0 as the original and not replace it with intro, because the
    // style knows the stream only as 1:0.
    EXPECT_EQ(pf::stringValue(override->objectForKey(VXAutotitleOverrideOriginalIdentification)), "1:0");
    VXAutotitleStream* start = configuration->streamWithIdentification(QStringLiteral("start"));
    // The name was never overridden, so it can come only from the style's attributes for 1:0,
    // while the first index comes from the override.
    EXPECT_EQ(start->name(), "Level 2");
    EXPECT_EQ(start->firstIndex(), 5);
    EXPECT_EQ(start->level(), 1);
    // The old identification stays reserved after the rename, as it still leads to the attributes
    // in the style.
    EXPECT_TRUE(configuration->streamIdentificationIsTaken(QStringLiteral("1:0")));
    EXPECT_EQ(changes.count, 3);
    EXPECT_EQ(pf::as<pf::Number>(changes.last->objectForKey(VXAutotitleConfigurationChangeTypeKey))->intValue(), 1);

    // A deleted stream keeps its identification taken.
    configuration->deleteStreamAtStreamIndex(configuration->streamIndexForStreamIdentification(QStringLiteral("9:0")));
    // Asks directly whether the stream exists, since a lookup would return the fallback stream and
    // hide the deletion.
    EXPECT_FALSE(configuration->hasStreamWithIdentification(QStringLiteral("9:0")));
    // The suggestion 9:0 collides with the deleted stream, so a number is appended to make it
    // unique, giving 9:0-1.
    const uint64_t added = configuration->addStreamBelowStreamIndexSuggestedIdentificationIsStructure(0, QStringLiteral("9:0"), true);
    EXPECT_EQ(configuration->streamIdentificationForStreamIndex(added), "9:0-1");
    // A structure added below the level 0 stream becomes its child at level 1.
    EXPECT_EQ(configuration->streamLevelForStreamIndex(added), 1);

    // Captions without a suggestion are numbered.
    auto other = defaultConfiguration();
    // The index lies far beyond the ten streams, so no existing stream is singled out as the one
    // to insert below.
    const uint64_t first = other->addStreamBelowStreamIndexSuggestedIdentificationIsStructure(uint64_t(INT64_MAX), QString(), false);
    const uint64_t second = other->addStreamBelowStreamIndexSuggestedIdentificationIsStructure(uint64_t(INT64_MAX), QString(), false);
    // The index from the first call is still right after the second, so the second caption was not
    // put in front of the first.
    EXPECT_EQ(other->streamIdentificationForStreamIndex(first), "caption-1");
    EXPECT_EQ(other->streamIdentificationForStreamIndex(second), "caption-2");
}

TEST(AutotitleConfiguration, OptionalFormatsFallBackToTheMainFormat)
{
    auto style = VXAutotitleStyle::defaultAutotitleStyle();
    // The nested dictionaries are copied level by level, and the changed entry is put back before
    // the streams are handed to the style. The configuration is created only after that, so it
    // starts from the finished style.
    auto streams = style->streams()->mutableCopy();
    auto zero = pf::as<pf::Dictionary>(streams->objectForKey("0:0"))->mutableCopy();
    auto mention = VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({Element::freeTextElementWithText(QStringLiteral("see ")), Element::titleElement()}).get(), nullptr);
    zero->setObjectForKey(mention, VXAutotitleMentionFormat);
    streams->setObjectForKey(zero, "0:0");
    style->setStreams(streams.get());
    auto configuration = VXAutotitleConfiguration::initWithAutotitleStyle(style.get());
    EXPECT_EQ(configuration->streamWithIdentification(QStringLiteral("0:0"))->mentionFormat()->description(), "see <title>");
    // Setting null is an override in its own right: it hides the mention format in the style
    // instead of bringing it back. The stream then falls back to its main format.
    configuration->setStreamAttributeForKeyInStreamIndex(nullptr, VXAutotitleMentionFormat, 0);
    VXAutotitleStream* stream = configuration->streamWithIdentification(QStringLiteral("0:0"));
    EXPECT_EQ(stream->mentionFormat(), stream->mainFormat());

    // Toggling an outline format on makes one fit for outlines.
    auto rich = VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({Element::pageNumberElement(), Element::lineBreakElement(),
                                Element::titleElement()->autotitleFormatElementByChangingCharacterAttributes(plainCharacters().get())})
            .get(),
        pf::Dictionary::withStringKeys({{xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle())}}).get());
    // The main format carries everything an outline must not show: a page number, a line break,
    // title attributes and a paragraph style.
    configuration->setStreamAttributeForKeyInStreamIndex(rich, VXAutotitleMainFormat, 0);
    // Created after the edits that prepare the stream, so only the toggle is counted.
    NotificationCounter changes(VXAutotitleConfigurationChangedNotification);
    configuration->toggleFormatForKeyInStreamIndex(VXAutotitleOutlineFormat, 0);
    VXAutotitleFormat* outline = configuration->streamWithIdentification(QStringLiteral("0:0"))->outlineFormat();
    // The outline format is derived from the main format, with the page number and the line break
    // removed and only the title left.
    EXPECT_EQ(outline->description(), "<title>");
    EXPECT_EQ(outline->paragraphAttributes(), nullptr);
    EXPECT_EQ(outline->titleElementAttributes(), nullptr);
    ASSERT_EQ(changes.count, 1);
    EXPECT_EQ(pf::stringValue(changes.last->objectForKey(VXAutotitleConfigurationFormatKeyKey)), "outline-format");
    EXPECT_EQ(pf::stringValue(changes.last->objectForKey(VXAutotitleConfigurationStreamIDKey)), "0:0");
    // Toggling a second time removes the separate format, and the outline shows the full main
    // format again, page number included.
    configuration->toggleFormatForKeyInStreamIndex(VXAutotitleOutlineFormat, 0);
    EXPECT_EQ(configuration->streamWithIdentification(QStringLiteral("0:0"))->outlineFormat()->description(),
              configuration->streamWithIdentification(QStringLiteral("0:0"))->mainFormat()->description());

    // Leaving tables of contents drops the stream's format for them.
    configuration->toggleFormatForKeyInStreamIndex(VXAutotitleTOCFormat, 0);
    // Looks into the stream's attributes rather than at a resolved format, so that a fallback
    // cannot be mistaken for a format of its own.
    EXPECT_NE(configuration->streamAttributesForStreamIndex(0)->objectForKey(VXAutotitleTOCFormat), nullptr);
    configuration->setStreamAttributeForKeyInStreamIndex(pf::Ref<pf::Object>(VXBool::no()), VXAutotitleIncludeInTOC, 0);
    EXPECT_EQ(configuration->streamAttributesForStreamIndex(0)->objectForKey(VXAutotitleTOCFormat), nullptr);
}

TEST(AutotitleConfiguration, PromotionDemotionAndDuplicates)
{
    auto configuration = defaultConfiguration();
    // The first stream has no stream before it that could become its parent, and at level 0 it
    // cannot rise either.
    EXPECT_FALSE(configuration->canDemoteStreamAtStreamIndex(0));
    EXPECT_FALSE(configuration->canPromoteStreamAtStreamIndex(0));
    // A promotion that is not possible reports NotFound and does not throw.
    EXPECT_EQ(configuration->promoteStreamAtStreamIndex(0), uint64_t(pf::NotFound));
    // Promoting 5:0 moves its subtree one level up.
    EXPECT_EQ(configuration->promoteStreamAtStreamIndex(5), 5u);
    EXPECT_EQ(configuration->streamLevelForStreamIndex(5), 4);
    // The last stream is in the subtree of 5:0 and moves along, from level 9 to level 8.
    EXPECT_EQ(configuration->streamLevelForStreamIndex(9), 8);
    // Stream 5:0 is now at level 4, next to 4:0, which can become its parent again.
    EXPECT_TRUE(configuration->canDemoteStreamAtStreamIndex(5));
    configuration->demoteStreamAtStreamIndex(5);
    EXPECT_EQ(configuration->streamLevelForStreamIndex(5), 5);

    // A duplicate of a structure stream goes below its subtree.
    configuration->addStreamBelowStreamIndexSuggestedIdentificationIsStructure(8, QStringLiteral("chapter-2"), false);
    // The trailing -2 is replaced by -copy, so chapter-2 becomes chapter-copy. The index is looked
    // up because the caption's position depends on how the tree was ordered.
    const uint64_t copy = configuration->duplicateStreamAtIndex(
        configuration->streamIndexForStreamIdentification(QStringLiteral("chapter-2")));
    EXPECT_EQ(configuration->streamIdentificationForStreamIndex(copy), "chapter-copy");
    EXPECT_EQ(configuration->streamWithIdentification(QStringLiteral("chapter-copy"))->name(), "untitled stream Copy");
    // Duplicating a copy does not append a second -copy. The identification is already in use, so
    // it is numbered instead.
    const uint64_t again = configuration->duplicateStreamAtIndex(copy);
    EXPECT_EQ(configuration->streamIdentificationForStreamIndex(again), "chapter-copy-1");
    const uint64_t structureCopy = configuration->duplicateStreamAtIndex(7);
    EXPECT_EQ(configuration->streamIdentificationForStreamIndex(structureCopy), "7:-copy");   // the trailing number goes
    EXPECT_EQ(configuration->streamLevelForStreamIndex(structureCopy), 7);
    // Ten streams and three captions make 13, and the copy brings the count to 14. It has to clear
    // the whole subtree of 7:0, which puts it at index 13.
    EXPECT_EQ(structureCopy, configuration->streamCount() - 1);   // after 8:0, 9:0 and the captions
}

TEST(AutotitleConfiguration, InvalidFormatsAreFoundAndFixed)
{
    auto configuration = defaultConfiguration();
    // A stream at level 2 has only levels 0 and 1 above it, so a reference to the number of level
    // 4 cannot be resolved.
    auto tooDeep = VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({Element::previousLevelNumberWithLevel(4), Element::titleElement()}).get(), nullptr);
    configuration->setStreamAttributeForKeyInStreamIndex(tooDeep, VXAutotitleReferenceFormat, 2);
    EXPECT_EQ(configuration->firstInvalidFormatKeyForStreamIndex(2), "reference-format");
    // A null string means that all formats of the stream are valid. The check concerns one stream
    // at a time, so the bad format of index 2 does not show up at index 3.
    EXPECT_TRUE(configuration->firstInvalidFormatKeyForStreamIndex(3).isNull());
    configuration->fixInvalidFormatsForStreamIndex(2);
    EXPECT_TRUE(configuration->firstInvalidFormatKeyForStreamIndex(2).isNull());
    // The level is lowered from 4 to 1, the deepest one above level 2, and the title element is
    // left alone.
    EXPECT_EQ(configuration->streamWithIdentification(QStringLiteral("2:0"))->referenceFormat()->description(), "<prev#1><title>");
}

TEST(AutotitleConfiguration, ApplyingChangesMovesThemIntoTheStyle)
{
    auto configuration = defaultConfiguration();
    // Three kinds of change are made: an attribute of one stream, a setting of the whole
    // configuration and a change of the tree. Each has to reach the style.
    configuration->setStreamAttributeForKeyInStreamIndex(pf::str("Chapter"), VXAutotitleStreamName, 0);
    configuration->setAttributeForKey(pf::Ref<pf::Object>(VXBool::yes()), QStringLiteral("auto-indent"));
    configuration->deleteStreamAtStreamIndex(9);
    EXPECT_TRUE(configuration->autoIndent());
    // Builds a separate style with an identification of its own from the style and its overrides;
    // the deleted stream is missing from it, so nine remain.
    auto newStyle = configuration->newAutotitleStyleWithName(QStringLiteral("Mine"));
    EXPECT_EQ(newStyle->styleName(), "Mine");
    EXPECT_NE(newStyle->styleID(), configuration->autotitleStyle()->styleID());
    EXPECT_EQ(newStyle->streamTree()->count(), 9u);

    configuration->applyChangesOnStyleAndClear();
    // With the overrides gone, the values checked next can come only from the style that the
    // configuration now refers to.
    EXPECT_FALSE(configuration->hasOverrides());
    EXPECT_EQ(configuration->streamWithIdentification(QStringLiteral("0:0"))->name(), "Chapter");
    EXPECT_EQ(configuration->autotitleStyle()->streamTree()->count(), 9u);
    EXPECT_TRUE(configuration->autoIndent());
}

TEST(AutotitleConfiguration, MenuItemsForStreams)
{
    auto configuration = defaultConfiguration();
    configuration->addStreamBelowStreamIndexSuggestedIdentificationIsStructure(0, QStringLiteral("figure"), false);
    // The options select which streams are listed: with 1 the ten structures, with 3 the caption
    // as well. Bit 4 is set in both calls.
    auto structures = configuration->contextualActionItemsForStreamsWithTargetActionSelectedStreamIdentificationOptions(
        nullptr, QStringLiteral("insert:"), QStringLiteral("1:0"), 1 | 4);
    ASSERT_EQ(structures->count(), 10u);
    auto* second = pf::as<VXContextualActionItem>(structures->objectAtIndex(1));
    EXPECT_EQ(second->indentationLevel(), 1);
    // The item is marked because its stream, 1:0, was passed as the selected identification. Its
    // indentation follows the stream's level.
    EXPECT_EQ(second->state(), 1);
    EXPECT_TRUE(second->isEnabled());
    EXPECT_EQ(second->imageName(), "menu_icon_autotitle_stream_structure");

    auto all = configuration->contextualActionItemsForStreamsWithTargetActionSelectedStreamIdentificationOptions(
        nullptr, QStringLiteral("insert:"), QString(), 3 | 4);
    ASSERT_EQ(all->count(), 11u);
    // Counting the captions proves that the checks inside the loop ran, which they would not if
    // the item were missing or had another image.
    int captions = 0;
    for (const auto& member : *all) {
        auto* item = pf::as<VXContextualActionItem>(member);
        if (item->imageName() == QLatin1String("menu_icon_autotitle_stream_caption")) {
            ++captions;
            EXPECT_FALSE(item->isEnabled());
            // The represented object carries the stream's identification, so the receiver of the
            // action can tell which stream was chosen.
            EXPECT_EQ(pf::stringValue(item->representedObject()), "figure");
        }
    }
    EXPECT_EQ(captions, 1);
}

TEST(AutotitleConfiguration, XMLRoundTripKeepsOverridesAndSnapshots)
{
    auto configuration = defaultConfiguration();
    configuration->setStreamIdentificationForStreamIndex(QStringLiteral("chapter"), 0);
    // A null override has to survive the archive as such; if it were left out, a format from the
    // style could reappear.
    configuration->setStreamAttributeForKeyInStreamIndex(nullptr, VXAutotitleMentionFormat, 0);
    // Index 1 still means 1:0 at this point. The check after reading uses the identification, so
    // it does not depend on where the caption is inserted next.
    configuration->setStreamAttributeForKeyInStreamIndex(pf::num(3), VXAutotitleNumberIncrement, 1);
    configuration->addStreamBelowStreamIndexSuggestedIdentificationIsStructure(0, QStringLiteral("figure"), false);
    configuration->setAttributeForKey(pf::Ref<pf::Object>(VXBool::yes()), QStringLiteral("auto-indent"));

    const QString xml = archivedXML(configuration);
    // This configuration had no stored snapshots, so they are produced while writing.
    EXPECT_TRUE(xml.contains(QStringLiteral("<formatting-reference-snapshot>"))) << xml.toStdString();
    auto read = pf::dynamicCast<VXAutotitleConfiguration>(unarchivedValue(xml, VXAutotitleConfiguration::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(configuration.get(), false));
    EXPECT_EQ(identificationsOf(read.get()), identificationsOf(configuration.get()));
    EXPECT_EQ(read->streamWithIdentification(QStringLiteral("1:0"))->indexIncrementation(), 3);
    EXPECT_TRUE(read->autoIndent());
    ASSERT_NE(read->storedFormattingReferenceSnapshots(), nullptr);
    // One snapshot per stream: the ten streams of the style and the added caption.
    EXPECT_EQ(read->storedFormattingReferenceSnapshots()->count(), 11u);
    // The formatting has not changed since the snapshots were written, so the text needs no
    // adjustment.
    EXPECT_FALSE(read->wantsModelStringsAdjustment());

    // Without a style there is no configuration; without snapshots the text
    // wants adjusting.
    EXPECT_FALSE(unarchivedValue(archiveWithRoot(QStringLiteral("<v><stream-tree/></v>")), VXAutotitleConfiguration::xmlBuilder()));
    EXPECT_TRUE(defaultConfiguration()->wantsModelStringsAdjustment());
}

} // namespace
