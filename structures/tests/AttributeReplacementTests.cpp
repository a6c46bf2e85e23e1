// Style replacement in attributed text: combinations collected from a text
// and the texts nested in it, replacements applied in place with new nested
// objects, tracked changes honoured, progress reported, and undo of the
// whole-text set putting back a deeply equal text.

#include "structures/testing/AttributeReplaceTestSupport.h"
#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/TableTestSupport.h"

#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "structure-operations/replace/VXAttributedStringStyleReplacement.h"
#include "structures/changes/VXAttributesChange.h"
#include "structure-operations/replace/VXCharacterAttributeReplaceItem.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXHyperlink.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "attributes/values/VXOptional.h"
#include "structure-operations/replace/VXParagraphAttributeReplaceItem.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXTextBox.h"
#include "text/editing/VXString.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/Number.h"

using namespace replacetest;

namespace {

// The character that holds the note's place in the main text. The note itself travels in the run's
// kInlineNoteKey attribute.
const QChar kReplaceNoteCharacter(0xF600);

// A link takes up as many placeholder characters as asked for, which lets a test spread one link
// over several runs.
QString replaceLinkCharacters(int count)
{
    return QString(count, QChar(VXVariableLengthInlineTypeCharacter(VXVariableLengthInlineTypeHyperlink)));
}

// Characters with a character combination and a paragraph combination.
std::pair<QString, pf::Ref<pf::Dictionary>> replacePiece(const QString& characters, const pf::Ref<pf::Dictionary>& character,
                                                         const pf::Ref<pf::Dictionary>& paragraph, ReplaceEntries more = {})
{
    return {characters, replaceMerged(character.get(), paragraph.get(), more)};
}

// Keeps the notifications as strings in call order, so one list comparison covers their order,
// number and values. Percentages are rounded to two decimals, which avoids comparing
// floating-point numbers.
class RecordingReplaceProgress : public VXOperationProgressNotifier {
public:
    void phaseDidStart(const QString& title) override { events << QStringLiteral("start ") + title; }
    void updatePhaseProgress(double percent) override { events << QString::number(percent, 'f', 2); }
    void phaseDidFinish() override { events << QStringLiteral("finish"); }
    QStringList events;
};

// Holds the two item arrays that the steps share: collect() fills them, choose() gives an item its
// replacement, and replace() reads them. All three work in area 0, so an item collected here is
// also found here.
struct ReplaceArrays {
    pf::Ref<VXAttributeReplaceItemArray> characters = VXAttributeReplaceItemArray::create();
    pf::Ref<VXAttributeReplaceItemArray> paragraphs = VXAttributeReplaceItemArray::create();

    void collect(const pf::AttributedString* text, VXStyleSet* set, bool doParagraphs = true, bool onlyDocumentStyles = false,
                 VXOperationProgressNotifier* progress = nullptr)
    {
        // The 0 is the area and the true after the progress object turns page ranges on; both
        // match what replace() passes.
        addCharacterAttributeItemsToArrayParagraphAttributeItemsToArrayAreaStyleSetProgressIndicatorDoPageRangesDoParagraphsOnlyDocumentStyles(
            text, characters.get(), paragraphs.get(), 0, set, progress, true, doParagraphs, onlyDocumentStyles);
    }
    // Chooses the replacement of the item of that combination; false when
    // there is none.
    bool choose(VXAttributeReplaceItemArray* items, const pf::Dictionary* source, const pf::Ref<pf::Dictionary>& replacement)
    {
        // Items are matched by content, so the source may be a newly built dictionary. The search
        // can stop at the first hit because an area keeps each combination once.
        for (uint64_t i = 0; i < items->count(); ++i)
            if (items->objectAtIndex(i)->hasMatchingSourceAttributesAndArea(source, 0)) {
                items->objectAtIndex(i)->setReplacementAttributes(replacement.get());
                return true;
            }
        return false;
    }
    bool replace(pf::MutableAttributedString* text, bool doParagraphs = true, VXChangeAuthor* author = nullptr,
                 VXOperationProgressNotifier* progress = nullptr)
    {
        // The result tells whether the text was changed. The time stamp is fixed at 100; without
        // an author no change record is written.
        return replaceCharacterStylesParagraphStylesAreaDoPageRangesDoParagraphsProgressIndicatorChangeAuthorTimeStamp(
            text, characters.get(), paragraphs.get(), 0, true, doParagraphs, progress, author, 100);
    }
};

// Gives back a plain pointer that owns nothing. The tests mostly compare it by identity, to tell a
// new nested object from the old one.
pf::Object* replaceAttributeAt(const pf::AttributedString* text, const QString& key, uint64_t index)
{
    return text->attributeAtIndex(key, index, nullptr);
}

// The character combination at an index, as replacement matches it.
pf::Ref<pf::Dictionary> replaceCombinationAt(const pf::AttributedString* text, uint64_t index)
{
    // Extraction drops the paragraph and object attributes. Normalizing then names the base
    // variation where the run has none, so the result equals a combination built with variation 0.
    return VXCharacterAttributeReplaceItem::normalizedCharacterAttributes(
        dictionaryByExtractingCharacterAttributes(text->attributesAtIndex(index, nullptr)).get(), false);
}

// Main text "ab", a note "xy", a link over three runs, then "cd":
//   a b N L L L ¶ c d EOT
//   0 1 2 3 4 5 6 7 8 9
struct ReplaceDocument {
    // Members are initialized in the order they are declared, and the later ones use the earlier:
    // body and normal need styles, the nested objects need body and normal, and makeText() reads
    // them all. The text must therefore stay last.
    ReplaceItemStyles styles;
    pf::Ref<pf::Dictionary> body = replaceItemCharacters(styles.body.get());
    pf::Ref<pf::Dictionary> normal = replaceItemParagraph(styles.normal.get(), VXParagraphDirection::leftToRight());
    // The note's text uses the same combinations as the main text, so it must add no item when
    // collected and must take the same replacements.
    pf::Ref<VXNote> note = VXNote::initWithTextStreamRuntimeID(
        changestest::text({replacePiece(QStringLiteral("xy\x03"), body, normal)}).get(), nullptr, 1);
    // The link's own text is in Aside with variation 1, which no main text run uses. If that
    // combination is collected, the link was entered.
    pf::Ref<VXHyperlink> link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        changestest::text({replacePiece(QStringLiteral("link\x03"), replaceItemCharacters(styles.aside.get(), 1), normal)}).get(),
        QStringLiteral("https://example.org"), true, 7);
    pf::Ref<pf::AttributedString> header = changestest::text({replacePiece(QStringLiteral("head\x03"), body, normal)});
    pf::Ref<pf::MutableAttributedString> text = makeText();

    // Each call builds a new text around the same note, link and header, which gives the undo test
    // an unedited text to compare with.
    pf::Ref<pf::MutableAttributedString> makeText() const
    {
        const ReplaceEntries linked = {{kHyperlinkKey, link}};
        // The three link characters carry three character combinations but a single hyperlink
        // object. This shows whether a link is treated as one unit, led by its first run.
        return changestest::text({
            replacePiece(QStringLiteral("ab"), body, normal, {{allHooterTextOverrideKeys().first(), header}}),
            replacePiece(QString(kReplaceNoteCharacter), body, normal, {{kInlineNoteKey, note}}),
            replacePiece(replaceLinkCharacters(1), body, normal, linked),
            replacePiece(replaceLinkCharacters(1), replaceItemCharacters(styles.aside.get()), normal, linked),
            replacePiece(replaceLinkCharacters(1), replaceItemCharacters(styles.body.get(), 0, {{kCharacterMainSizeKey, pf::num(20)}}), normal,
                         linked),
            replacePiece(QStringLiteral("\r"), body, normal),
            replacePiece(QStringLiteral("cd\x03"), replaceItemCharacters(styles.aside.get()), normal),
        });
    }
};

} // namespace

TEST(AttributeReplacement, CollectsEachCombinationOnceWhereverItIsNested)
{
    ReplaceDocument d;
    ReplaceArrays arrays;
    arrays.collect(d.text.get(), d.styles.set.get());
    // Body (main text, note, header, first link run), Aside (second
    // paragraph) and Aside 1 (the link's own text); the link's later runs
    // are passed over with it, so the sized run adds nothing.
    QStringList titles;
    // The titles only serve the failure message. The variation can be read without a null check
    // because a collected source names one even where its run did not.
    for (uint64_t i = 0; i < arrays.characters->count(); ++i)
        titles << arrays.characters->objectAtIndex(i)->sourceAttributes()->objectForKey(kCharacterStyleVariationKey)->description()
                      + pf::as<VXCharacterAttributeReplaceItem>(arrays.characters->objectAtIndex(i))->characterStyle()->styleName();
    EXPECT_EQ(arrays.characters->count(), 3u) << titles.join(QStringLiteral(", ")).toStdString();
    // Used as a plain lookup: no such item is expected, so the null replacement is never set.
    EXPECT_FALSE(arrays.choose(arrays.characters.get(),
                               replaceItemCharacters(d.styles.body.get(), 0, {{kCharacterMainSizeKey, pf::num(20)}}).get(), nullptr));
    // Main text, note, link text and header all use the same paragraph combination, so it is kept
    // once.
    ASSERT_EQ(arrays.paragraphs->count(), 1u);

    // Only the document's own styles.
    ReplaceArrays own;
    // Only Aside and Aside 1 are left. Body and the paragraph style Normal belong to the set and
    // are filtered out, which also empties the paragraph array.
    own.collect(d.text.get(), d.styles.set.get(), true, true);
    ASSERT_EQ(own.characters->count(), 2u);
    for (uint64_t i = 0; i < own.characters->count(); ++i)
        EXPECT_FALSE(own.characters->objectAtIndex(i)->isGlobalStyle());
    EXPECT_EQ(own.paragraphs->count(), 0u);
}

TEST(AttributeReplacement, ReplacesInPlaceAndSetsNewNestedObjects)
{
    ReplaceDocument d;
    ReplaceArrays arrays;
    arrays.collect(d.text.get(), d.styles.set.get());
    const auto asideTwo = replaceItemCharacters(d.styles.aside.get(), 2);
    // Changes both style and direction, so the checks below can see that the whole combination is
    // replaced and not just its style.
    const auto quote = replaceItemParagraph(d.styles.quote.get(), VXParagraphDirection::rightToLeft());
    // d.body names no variation while the collected item names the base one; the match treats the
    // two as equal.
    ASSERT_TRUE(arrays.choose(arrays.characters.get(), d.body.get(), asideTwo));
    ASSERT_TRUE(arrays.choose(arrays.paragraphs.get(), d.normal.get(), quote));
    // The Aside items have no replacement and go, so Aside runs outside the link keep their
    // characters.
    arrays.characters->removeNonReplacedItems();
    arrays.paragraphs->removeNonReplacedItems();

    ASSERT_TRUE(arrays.replace(d.text.get()));
    pf::MutableAttributedString* text = d.text.get();
    // Pairs an index of the main text with the character combination it must have after the
    // replacement.
    struct Expected {
        uint64_t index;
        pf::Ref<pf::Dictionary> characters;
    };
    const Expected expected[] = {
        {0, asideTwo}, {1, asideTwo}, {2, asideTwo},
        // The first link run's replacement covers the whole link, and the
        // size override of its last run goes with it.
        {3, asideTwo}, {4, asideTwo}, {5, asideTwo}, {6, asideTwo},
        {7, replaceItemCharacters(d.styles.aside.get(), 0)},   // no replacement chosen
    };
    for (const Expected& e : expected) {
        EXPECT_TRUE(replaceCombinationAt(text, e.index)->isEqual(e.characters.get())) << e.index;
        // The paragraph check also holds at index 7, where the characters were left alone: the two
        // kinds of replacement work independently on the same run.
        EXPECT_EQ(replaceAttributeAt(text, xml_paragraph_style, e.index), d.styles.quote.get()) << e.index;
        EXPECT_EQ(replaceAttributeAt(text, xml_direction, e.index), VXParagraphDirection::rightToLeft()) << e.index;
    }

    // Nested objects are new; the old ones are as they were.
    auto* note = pf::as<VXNote>(replaceAttributeAt(text, kInlineNoteKey, 2));
    ASSERT_TRUE(note);
    // Had the old note been edited in place, it would have changed wherever else it is held. A new
    // one is set in the text instead.
    EXPECT_NE(note, d.note.get());
    // The new note keeps the old runtime ID, so it still counts as the same note.
    EXPECT_EQ(note->runtimeID(), d.note->runtimeID());
    EXPECT_TRUE(replaceCombinationAt(note->text(), 0)->isEqual(asideTwo.get()));
    EXPECT_EQ(replaceAttributeAt(note->text(), xml_paragraph_style, 0), d.styles.quote.get());
    // The old note still has Body, with the base variation that normalizing adds.
    EXPECT_TRUE(replaceCombinationAt(d.note->text(), 0)->isEqual(replaceItemCharacters(d.styles.body.get(), 0).get()));

    auto* link = pf::as<VXHyperlink>(replaceAttributeAt(text, kHyperlinkKey, 3));
    ASSERT_TRUE(link);
    EXPECT_NE(link, d.link.get());
    // All three characters must share one new object. A separate copy for each run would split the
    // link into three.
    for (uint64_t i : {4u, 5u})
        EXPECT_EQ(replaceAttributeAt(text, kHyperlinkKey, i), link) << i;
    // Inside the link only the paragraph had a replacement.
    EXPECT_EQ(replaceAttributeAt(link->displayText(), kCharacterStyleKey, 0), d.styles.aside.get());
    // Paragraph replacements reach into the link's text even though its character combination had
    // none.
    EXPECT_EQ(replaceAttributeAt(link->displayText(), xml_paragraph_style, 0), d.styles.quote.get());

    // The header hangs on the run as a plain attribute and not on a placeholder character, yet it
    // is walked and exchanged in the same way as the nested objects.
    auto* header = pf::as<pf::AttributedString>(replaceAttributeAt(text, allHooterTextOverrideKeys().first(), 0));
    ASSERT_TRUE(header);
    EXPECT_TRUE(replaceCombinationAt(header, 0)->isEqual(asideTwo.get()));
    EXPECT_TRUE(replaceCombinationAt(d.header.get(), 0)->isEqual(replaceItemCharacters(d.styles.body.get(), 0).get()));

    // Nothing left to replace: the same walk changes nothing.
    EXPECT_FALSE(arrays.replace(text));
}

TEST(AttributeReplacement, UndoOfTheReplacedTextPutsBackADeeplyEqualText)
{
    ReplaceDocument d;
    ReplaceArrays arrays;
    arrays.collect(d.text.get(), d.styles.set.get());
    ASSERT_TRUE(arrays.choose(arrays.characters.get(), d.body.get(), replaceItemCharacters(d.styles.aside.get(), 3)));
    ASSERT_TRUE(arrays.choose(arrays.paragraphs.get(), d.normal.get(), replaceItemParagraph(d.styles.quote.get())));

    auto undo = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    // The wrapper takes the text without copying, so d.text itself shows the effect of the set and
    // of the undo.
    auto wrapper = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(d.text.get(), undo.get(),
                                                                                                          true, false);
    // The replacement runs on a copy, which keeps d.text as it was until the wrapper sets the
    // whole text in one undoable step.
    auto replaced = d.text->mutableCopy();
    ASSERT_TRUE(arrays.replace(replaced.get()));
    wrapper->_setStringMakeUndoable(replaced.get(), true);
    const pf::Ref<pf::MutableAttributedString> untouched = d.makeText();
    // Makes sure that the set really changed the text; otherwise the comparison after the undo
    // would hold without proving a thing.
    EXPECT_FALSE(VXAttributedStringsDeeplyEqual(d.text.get(), untouched.get(), false));
    // Groups still open are closed before undo() is called, and that single call must take back
    // the whole set.
    undo->closeAllOpenGroups();
    undo->undo();
    EXPECT_TRUE(VXAttributedStringsDeeplyEqual(d.text.get(), untouched.get(), false));
}

TEST(AttributeReplacement, TrackedChangesAndParagraphSwitches)
{
    ReplaceItemStyles styles;
    const auto body = replaceItemCharacters(styles.body.get());
    const auto normal = replaceItemParagraph(styles.normal.get());
    auto dana = changestest::author(QStringLiteral("Dana"));
    auto deletion = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(VXCharacterInsertionDeletionTypeDeletion,
                                                                                       false, dana.get(), 3);
    // Puts the body combination inside a list override, which is a paragraph attribute. It tests
    // character attributes that are reached through the paragraph.
    auto symbol = VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(body.get());
    const QString listKey = allListLevelOverrideKeys().first();

    // A row gives the run's extra attributes and the switches, then what must change.
    // symbolReplaced also stands for the paragraph style, because list symbol and paragraph style
    // change together in each row.
    struct Case {
        const char* name;
        ReplaceEntries runExtras;
        bool withAuthor;
        bool doParagraphs;
        bool runReplaced;
        bool symbolReplaced;
    };
    // A run marked as deleted is left alone when an author records changes, and nothing in the
    // text changes then; without an author it is replaced like other runs. With paragraphs off,
    // the symbol keeps Body although its combination has a replacement, because it belongs to the
    // paragraph.
    const Case cases[] = {
        {"plain run, no author", {}, false, true, true, true},
        {"plain run, author records the change", {}, true, true, true, true},
        {"tracked deletion, author", {{kCharacterDeletionKey, deletion}}, true, true, false, false},
        {"tracked deletion, no author", {{kCharacterDeletionKey, deletion}}, false, true, true, true},
        {"paragraphs left alone", {}, false, false, true, false},
    };
    for (const Case& c : cases) {
        auto paragraph = replaceMerged(normal.get(), nullptr, {{listKey, symbol}});
        // Built anew for each case, because replace() edits the text in place.
        auto text = changestest::text({{QStringLiteral("ab\x03"), replaceMerged(body.get(), paragraph.get(), c.runExtras)}});
        ReplaceArrays arrays;
        arrays.collect(text.get(), styles.set.get(), c.doParagraphs);
        // Switching paragraphs off already stops them from being collected, which is why the
        // paragraph replacement below is set only if there is an item.
        EXPECT_EQ(arrays.paragraphs->count(), c.doParagraphs ? 1u : 0u) << c.name;
        arrays.characters->objectAtIndex(0)->setReplacementAttributes(replaceItemCharacters(styles.aside.get(), 4).get());
        if (arrays.paragraphs->count())
            arrays.paragraphs->objectAtIndex(0)->setReplacementAttributes(replaceItemParagraph(styles.quote.get()).get());

        // True as soon as the run or the paragraph side changed. Only the tracked deletion with an
        // author gives false.
        EXPECT_EQ(arrays.replace(text.get(), c.doParagraphs, c.withAuthor ? dana.get() : nullptr), c.runReplaced || c.symbolReplaced)
            << c.name;
        EXPECT_EQ(replaceAttributeAt(text.get(), kCharacterStyleKey, 0), c.runReplaced ? styles.aside.get() : styles.body.get()) << c.name;
        auto* listOverride = pf::as<VXListLevelAttributesOverride>(replaceAttributeAt(text.get(), listKey, 0));
        ASSERT_TRUE(listOverride) << c.name;
        EXPECT_EQ(listOverride->symbolCharacterAttributes()->objectForKey(kCharacterStyleKey),
                  c.symbolReplaced ? styles.aside.get() : styles.body.get())
            << c.name;
        EXPECT_EQ(replaceAttributeAt(text.get(), xml_paragraph_style, 0), c.symbolReplaced ? styles.quote.get() : styles.normal.get())
            << c.name;
        auto* record = pf::as<VXAttributesChange>(replaceAttributeAt(text.get(), kCharacterAttributesChangeKey, 0));
        // A change record needs both an author and a replaced run. With no author the style
        // changes and no record is left.
        EXPECT_EQ(record != nullptr, c.withAuthor && c.runReplaced) << c.name;
        if (record) {
            // The record keeps the style from before the replacement, so the former look can still
            // be told.
            EXPECT_EQ(record->originalAttributes()->objectForKey(kCharacterStyleKey), styles.body.get()) << c.name;
        }
    }
}

TEST(AttributeReplacement, AParagraphStylesCharacterStyleWinsOverItsRuns)
{
    ReplaceItemStyles styles;
    auto emphasis = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Emphasis"));
    // Ties Emphasis to the Quote style, wrapped in the optional object that this attribute holds.
    // It has to be there before the replacement runs, because Quote is the paragraph style chosen
    // below.
    styles.quote->setAttributeForKey(VXOptional::initWithObject(emphasis).get(), xml_x_associated_character_style);
    const auto normal = replaceItemParagraph(styles.normal.get());
    auto text = changestest::text({replacePiece(QStringLiteral("ab"), replaceItemCharacters(styles.body.get()), normal),
                                   replacePiece(QStringLiteral("cd\x03"), replaceItemCharacters(styles.aside.get()), normal)});
    ReplaceArrays arrays;
    arrays.collect(text.get(), styles.set.get());
    // On its own this choice would give "ab" the style Aside, so finding Emphasis there shows
    // which of the two wins.
    ASSERT_TRUE(arrays.choose(arrays.characters.get(), replaceItemCharacters(styles.body.get()).get(),
                              replaceItemCharacters(styles.aside.get(), 1)));
    ASSERT_TRUE(arrays.choose(arrays.paragraphs.get(), normal.get(), replaceItemParagraph(styles.quote.get())));
    ASSERT_TRUE(arrays.replace(text.get()));
    // Covers all five characters. "cd" had no character replacement and still changes, because the
    // new paragraph style brings its own character style.
    for (uint64_t i = 0; i < text->length(); ++i)
        EXPECT_EQ(replaceAttributeAt(text.get(), kCharacterStyleKey, i), emphasis.get()) << i;
}

TEST(AttributeReplacement, TableCellsAreWalkedWithWhatTheStyleGivesThem)
{
    // Declared first and therefore destroyed last, after the table and the texts that are made
    // below it.
    TestFontRegistration fonts;
    ReplaceItemStyles styles;
    auto definition = tabletest::makeDefinition(VXTableStyle::defaultTableStyle());
    // One row with two cells. Their own texts carry no character style; the look comes from the
    // table style.
    VXTableRowGroupArray table = tabletest::makeTextTable(definition, {{QStringLiteral("one"), QStringLiteral("two")}});
    const auto body = replaceItemCharacters(styles.body.get());
    auto text = changestest::text({{QString(QChar(0xF401)), replaceMerged(body.get(), nullptr, {{kInlineTableRowGroupKey, table[0]}})},
                                   {QStringLiteral("\x03"), body}});
    ReplaceArrays arrays;
    arrays.collect(text.get(), styles.set.get());
    // The run's own combination, and the cells' as the style shows them.
    pf::Ref<VXResolvedTableCellAttributes> resolved = table[0]->resolvedAttributesForCellAtIndex(0);
    // The cell's raw text would not match an item, because collecting sees it as the table style
    // shows it. The test renders the first cell in the same way to get the combination to look
    // for.
    const pf::Ref<pf::Dictionary> shown = replaceCombinationAt(resolved->renderCellContents(table[0]->cellAtIndex(0)->contents()).get(), 0);
    // Two cells and one run give two items, since both cells show the same combination.
    ASSERT_EQ(arrays.characters->count(), 2u);
    // The run's own combination gets no replacement, so the true result of replace() below comes
    // from the cells alone.
    ASSERT_TRUE(arrays.choose(arrays.characters.get(), shown.get(), replaceItemCharacters(styles.aside.get(), 5)));

    ASSERT_TRUE(arrays.replace(text.get()));
    auto* group = pf::as<VXNewTableRowGroup>(replaceAttributeAt(text.get(), kInlineTableRowGroupKey, 0));
    ASSERT_TRUE(group);
    // Changing a cell means a new row group in the text. It shares the definition of the old one,
    // so it stays part of the same table.
    EXPECT_NE(group, table[0].get());
    EXPECT_EQ(group->tableDefinition(), definition.get());
    // The style now stands in the text of the cells themselves, where it used to come only from
    // the table style.
    for (uint64_t cell = 0; cell < group->cellCount(); ++cell)
        EXPECT_EQ(replaceAttributeAt(group->cellAtIndex(cell)->contents(), kCharacterStyleKey, 0), styles.aside.get()) << cell;
    EXPECT_EQ(replaceAttributeAt(table[0]->cellAtIndex(0)->contents(), kCharacterStyleKey, 0), nullptr);   // the old cell as it was
}

TEST(AttributeReplacement, ProgressEveryTwoHundredAndOneRunsAndEmptyTexts)
{
    ReplaceItemStyles styles;
    auto text = pf::MutableAttributedString::create();
    // The size alternates between 10 and 11, so neighbours differ and do not join into one run.
    // That leaves 450 runs of one character.
    for (int i = 0; i < 450; ++i)
        text->appendAttributedString(
            pf::AttributedString::create(QStringLiteral("x"), replaceItemCharacters(styles.body.get(), 0, {{kCharacterMainSizeKey, pf::num(10 + i % 2)}}))
                .get());
    RecordingReplaceProgress progress;
    ReplaceArrays arrays;
    arrays.collect(text.get(), styles.set.get(), true, false, &progress);
    // Reports come after 201 and 402 runs, as 44.67 and 89.33 percent. The next would be due at
    // 603, beyond the 450 runs, so no report of 100 comes before the finish.
    const QStringList expected{QString::number(201.0 / 450 * 100, 'f', 2), QString::number(402.0 / 450 * 100, 'f', 2)};
    EXPECT_EQ(progress.events, QStringList{QStringLiteral("start Collecting Styles...")} + expected + QStringList{QStringLiteral("finish")});

    progress.events.clear();
    // No replacement was chosen, yet the events are the same: progress counts the runs walked, not
    // the runs changed.
    arrays.replace(text.get(), true, nullptr, &progress);
    EXPECT_EQ(progress.events, QStringList{QStringLiteral("start Replacing Styles...")} + expected + QStringList{QStringLiteral("finish")});

    // The recorder only appends, so it is emptied before the next comparison.
    progress.events.clear();
    auto empty = pf::MutableAttributedString::create();
    ReplaceArrays none;
    // With no runs the phase still starts and finishes, with no percentage in between. A listener
    // can count on the pair in both collecting and replacing.
    none.collect(empty.get(), styles.set.get(), true, false, &progress);
    EXPECT_EQ(none.characters->count(), 0u);
    EXPECT_FALSE(none.replace(empty.get(), true, nullptr, &progress));
    EXPECT_EQ(progress.events, (QStringList{QStringLiteral("start Collecting Styles..."), QStringLiteral("finish"),
                                            QStringLiteral("start Replacing Styles..."), QStringLiteral("finish")}));
}

TEST(AttributeReplacement, CitationsReferencesAndTextBoxesTakeTheirReplacements)
{
    ReplaceItemStyles styles;
    const auto body = replaceItemCharacters(styles.body.get());
    const auto normal = replaceItemParagraph(styles.normal.get());
    // Makes a new text at each call, so the inline and the floating box do not share one.
    auto boxText = [&] { return changestest::text({replacePiece(QStringLiteral("box\x03"), body, normal)}); };
    auto citation = VXExternalCitation::initWithTempCitation(changestest::text({{QStringLiteral("(Ann 1990)"), body}}).get());
    // The first element is plain text without character attributes; the second carries the body
    // combination. Only the second gives the replacement something to match.
    auto format = VXReferenceFormat::initWithFormatElementsFormatName(
        {VXReferenceFormatElement::freeTextElementWithText("see "),
         VXReferenceFormatElement::autotitleTitleElement()->referenceFormatElementByChangingCharacterAttributes(body.get())},
        QStringLiteral("See"));
    auto reference = VXReference::initWithTargetIDFormatUniqueIDModelStringLength(QStringLiteral("target"), format, QStringLiteral("r1"), 1);
    auto inlineBox = VXTextBox::initWithTextFrameSize(boxText().get(), {80, 30});
    auto floating = VXFloatingElementsContainer::initWithAllElements({VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        VXTextBox::initWithTextFrameSize(boxText().get(), {80, 30}), QStringLiteral("f1"), 0, {10, 10})});
    const QChar citationCharacter(VXVariableLengthInlineTypeCharacter(VXVariableLengthInlineTypeCitation));
    const QChar referenceCharacter(VXVariableLengthInlineTypeCharacter(VXVariableLengthInlineTypeReference));
    // The citation is at 0 and 1, the reference at 2, the inline box at 3 and the end at 4. The
    // same floating container stands on all of them, as it belongs to the whole range and not to
    // one character.
    auto text = changestest::text({
        replacePiece(QString(2, citationCharacter), body, normal, {{kInlineExternalCitationKey, citation}, {kFloatingElementsKey, floating}}),
        replacePiece(QString(referenceCharacter), body, normal, {{kInlineReferenceKey, reference}, {kFloatingElementsKey, floating}}),
        replacePiece(QString(QChar(VXInlineElementCharacter)), body, normal, {{kInlineElementObjectKey, inlineBox}, {kFloatingElementsKey, floating}}),
        replacePiece(QStringLiteral("\x03"), body, normal, {{kFloatingElementsKey, floating}}),
    });
    ReplaceArrays arrays;
    arrays.collect(text.get(), styles.set.get());
    // Main text, citation, format element and both boxes use one combination, so the single
    // replacement set below has to reach them all.
    ASSERT_EQ(arrays.characters->count(), 1u);   // everywhere the same combination
    arrays.characters->objectAtIndex(0)->setReplacementAttributes(replaceItemCharacters(styles.aside.get(), 6).get());
    ASSERT_TRUE(arrays.replace(text.get()));

    auto* newCitation = pf::as<VXExternalCitation>(replaceAttributeAt(text.get(), kInlineExternalCitationKey, 1));
    ASSERT_TRUE(newCitation);
    EXPECT_NE(newCitation, citation.get());
    // Both characters of the citation must hold the same new object, as with a link.
    EXPECT_EQ(replaceAttributeAt(text.get(), kInlineExternalCitationKey, 0), newCitation);
    EXPECT_EQ(replaceAttributeAt(newCitation->tempCitation(), kCharacterStyleKey, 0), styles.aside.get());
    // Only the temporary citation had text to replace; the final one is carried over with equal
    // content.
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(newCitation->finalCitation(), citation->finalCitation(), false));

    auto* newReference = pf::as<VXReference>(replaceAttributeAt(text.get(), kInlineReferenceKey, 2));
    ASSERT_TRUE(newReference);
    ASSERT_EQ(newReference->format()->elements().size(), 2u);
    // Compared by pointer: an element that needs no change is taken over as the same object and
    // not copied.
    EXPECT_EQ(newReference->format()->elements()[0], format->elements()[0]);   // no style: not replaced
    EXPECT_EQ(newReference->format()->elements()[1]->characterAttributes()->objectForKey(kCharacterStyleKey), styles.aside.get());

    auto* newBox = pf::as<VXTextBox>(replaceAttributeAt(text.get(), kInlineElementObjectKey, 3));
    ASSERT_TRUE(newBox);
    EXPECT_EQ(replaceAttributeAt(newBox->text(), kCharacterStyleKey, 0), styles.aside.get());
    auto* newFloating = pf::as<VXFloatingElementsContainer>(replaceAttributeAt(text.get(), kFloatingElementsKey, 0));
    ASSERT_TRUE(newFloating);
    // A change inside one floating box calls for a new container as well, since the old one is not
    // edited.
    EXPECT_NE(newFloating, floating.get());
    EXPECT_EQ(replaceAttributeAt(text.get(), kFloatingElementsKey, 4), newFloating);   // over the whole page range
    auto* floatingBox = pf::as<VXTextBox>(newFloating->allElements().at(0)->graphicObject());
    ASSERT_TRUE(floatingBox);
    EXPECT_EQ(replaceAttributeAt(floatingBox->text(), kCharacterStyleKey, 0), styles.aside.get());
    // The box in the old container still has Body, so whoever holds that container sees no change.
    EXPECT_EQ(replaceAttributeAt(pf::as<VXTextBox>(floating->allElements().at(0)->graphicObject())->text(), kCharacterStyleKey, 0),
              styles.body.get());
}
