// Bringing model texts back into shape: ranging attributes after an
// insertion, redundant overrides, consolidation into styles, flattening and
// note-stream changes carried into notes.

#include "structures/testing/StructuresTestSupport.h"

#include "text/testing/TextTestSupport.h"

#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structure-operations/maintenance/VXFlattening.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/noteediting/VXNoteStreamProxy.h"
#include "structure-operations/maintenance/VXNoteStreamTextChanges.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "structures/textmodel/VXOverrideCleanup.h"
#include "structure-operations/maintenance/VXRangingAttributeRepair.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/noteediting/VXStreamChangeSession.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "attributes/fonts/VXCharacterFont.h"

#include "pf/Number.h"

using texttest::TestRowGroup;
using texttest::TestTextBox;
using texttest::u;

namespace {

texttest::Attributes paragraphNamed(const char* name) { return texttest::attrs({{xml_paragraph_style, pf::str(name)}}); }

// Gives one character per text position, so the result lines up with the text: a, b and X styled
// P1, P1 and P2 read as "112". Names used together therefore have to differ in their last
// character.
QString paragraphStylesOf(const pf::AttributedString* text)
{
    QString out;
    for (uint64_t i = 0; i < text->length(); ++i)
        out += pf::stringValue(text->attributeAtIndex(xml_paragraph_style, i, nullptr)).right(1);
    return out;
}

// Keeps what the notifier is told in the order it arrives, so a test can check both the phase
// titles and how often a long operation reports.
class RecordingProgress : public VXOperationProgressNotifier {
public:
    void phaseDidStart(const QString& title) override { phases << title; }
    void updatePhaseProgress(double percent) override { reports.push_back(percent); }
    void phaseDidFinish() override { ++finished; }

    QStringList phases;
    std::vector<double> reports;
    int finished = 0;
};

} // namespace

TEST(RangingAttributeRepair, InsertedParagraphsContinueAndStartUnits)
{
    const QString cr = u(VXParagraphSeparatorCharacter);
    // "ab|cd¶" with "X¶Y" inserted at 2: the inserted text up to its break
    // continues the paragraph before it, the second inserted paragraph and
    // the rest of the old one take the attributes of its own first character.
    auto inserted = texttest::text({{"ab", paragraphNamed("P1")},
                                    {"X" + cr, paragraphNamed("P2")},
                                    {"Y", paragraphNamed("P3")},
                                    {"cd" + cr + eotString(), paragraphNamed("P1")}});
    // The range covers X, the break and Y. X and the break at 2 and 3 take P1 from b, Y at 4 keeps
    // P3, and c, d and their break at 5 to 7, though behind the range, change from P1 to P3. The
    // end character at 8 is a paragraph of its own and keeps P1.
    fixRangingAttributesInRangeDoPagesAndSections(inserted.get(), pf::makeRange(2, 3), false);
    EXPECT_EQ(paragraphStylesOf(inserted.get()), "111133331");

    // A range ending at a paragraph's end: the next paragraph takes its own
    // first character's attributes over its whole length.
    auto atEnd = texttest::text({{"ab", paragraphNamed("P1")},
                                 {"X" + cr, paragraphNamed("P2")},
                                 {"c", paragraphNamed("P3")},
                                 {"d" + cr, paragraphNamed("P4")},
                                 {eotString(), paragraphNamed("P5")}});
    // The range ends at 4, where a new paragraph begins. That paragraph mixes P3 on c with P4 on d
    // and the break, and it comes out as P3 at 4 to 6 although it lies wholly behind the range.
    // The end character at 7 keeps P5.
    fixRangingAttributesInRangeDoPagesAndSections(atEnd.get(), pf::makeRange(2, 2), false);
    EXPECT_EQ(paragraphStylesOf(atEnd.get()), "11113335");

    // The same with the text the insertion came into as the one to match.
    auto pasted = texttest::text({{"X" + cr + "Y", paragraphNamed("P2")}});
    auto target = texttest::text({{"ab", paragraphNamed("P1")}});
    // The inserted text is still by itself here, and the target tells what stands before location
    // 2. That is b, so X and the break take P1, while Y starts a paragraph and keeps P2. Location
    // 2 equals the target's length, so the character before it has to be used.
    fixRangingAttributesInRangeDoPagesAndSectionsStringToMatchStringLocation(pasted.get(), pf::makeRange(0, 3), false,
                                                                             target.get(), 2);
    EXPECT_EQ(paragraphStylesOf(pasted.get()), "112");
}

TEST(RangingAttributeRepair, TextAfterASectionBreakStartsASectionInTheSamePageRange)
{
    auto unit = [](const char* section, const char* page) {
        return texttest::attrs({{kSectionStyleKey, pf::str(section)}, {kPageStyleKey, pf::str(page)}});
    };
    auto text = texttest::text({{"a" + u(VXSectionBreakCharacter), unit("S1", "G1")},
                                {"X", unit("S2", "G2")},
                                {"Y", unit("S3", "G3")},
                                {eotString(), unit("S4", "G4")}});
    // The last argument brings in section and page attributes, which the paragraph cases leave
    // out. The break at 1 ends the section but not the page range, so the text from 2 on takes X's
    // own S2 and goes on with G1 from before the break. The end character at 4 lies behind the
    // range and follows too.
    fixRangingAttributesInRangeDoPagesAndSections(text.get(), pf::makeRange(2, 2), true);
    for (uint64_t i = 2; i < 5; ++i) {
        EXPECT_EQ(pf::stringValue(text->attributeAtIndex(kSectionStyleKey, i, nullptr)), "S2") << i;
        EXPECT_EQ(pf::stringValue(text->attributeAtIndex(kPageStyleKey, i, nullptr)), "G1") << i;
    }
    EXPECT_EQ(pf::stringValue(text->attributeAtIndex(kSectionStyleKey, 0, nullptr)), "S1");
}

TEST(OverrideCleanup, OverridesEqualToTheStyleGoDownIntoNotes)
{
    VXCharacterStyle* style = VXCharacterStyle::defaultCharacterStyle();
    // The size is read from the style and not written as a number, so the override below equals it
    // whatever size the default style has. Without a size in the style there would be no redundant
    // override to test.
    pf::Object* styleSize = style->attributeForKeyVariation(kCharacterMainSizeKey, 0);
    ASSERT_TRUE(styleSize);
    auto sameSize = texttest::attrs({{kCharacterStyleKey, pf::Ref<pf::Object>(style)},
                                     {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))},
                                     {kCharacterMainSizeKey, pf::Ref<pf::Object>(styleSize)}});
    auto otherSize = sameSize->mutableCopy();
    otherSize->setObjectForKey(pf::Number::withFloat(99.0f), kCharacterMainSizeKey);
    auto stream = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("F", "f", nullptr, "", 1);
    auto noteText = texttest::text({{"n" + eotString(), sameSize}});
    auto note = VXNote::initWithTextStreamRuntimeID(noteText.get(), stream.get(), 0);
    // The cleanup changes a text in place, so each call needs a fresh one. The note is captured by
    // reference, however, so the texts made here all share one note and its text.
    auto make = [&] {
        return texttest::text({{"ab", sameSize},
                               {"cd", pf::dynamicCast<pf::Dictionary>(otherSize->copy())},
                               {u(VXNoteCharacter), texttest::attrs({{kInlineNoteKey, note}})},
                               {eotString(), sameSize}});
    };
    auto untouched = make();
    cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(untouched.get(), false, false, true, nullptr);
    EXPECT_TRUE(untouched->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr));

    // Either flag alone is enough to make the cleanup remove overrides, so both passes expect the
    // same result.
    for (auto flags : {std::pair{true, false}, std::pair{false, true}}) {
        auto text = make();
        RecordingProgress progress;
        cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(
            text.get(), flags.first, flags.second, true, &progress);
        EXPECT_EQ(text->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr), nullptr);
        EXPECT_TRUE(text->attributeAtIndex(kCharacterMainSizeKey, 2, nullptr));   // a different value stays
        EXPECT_EQ(note->text()->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr), nullptr);
        // Going into the note opens no phase of its own: one title and one finish cover the text
        // and the note together.
        EXPECT_EQ(progress.phases, QStringList{"Removing redundant overrides..."});
        EXPECT_EQ(progress.finished, 1);
        // The pass above has stripped the shared note, so its size is put back. Without this the
        // second pass would find nothing to remove there, and the check on the note would hold
        // even if the cleanup had not gone into it.
        note->text()->addAttributeValueRange(kCharacterMainSizeKey, pf::Ref<pf::Object>(styleSize), pf::makeRange(0, 1));
    }
}

TEST(OverrideCleanup, ConsolidationMakesStylesFromFontsAndReportsEvery200Runs)
{
    auto text = pf::MutableAttributedString::create();
    // Each x gets a different number, so neighbours never have equal attributes and the text keeps
    // 450 runs. With equal attributes they could count as one run, and no report would be due.
    for (int i = 0; i < 450; ++i)
        text->appendAttributedString(pf::AttributedString::create("x", texttest::attrs({{"run", pf::num(i)}})).get());
    auto environment = VXDocumentStyleEnvironment::initWithStyleSet(VXStyleSet::initWithName("set").get());
    RecordingProgress progress;
    consolidateToStylesWithContextProgressNotifier(text.get(), environment.get(), &progress);
    // Reports come at 200 and at 401 of the 450 runs, about 44.4 and 89.1 percent. Another step of
    // that size would pass 450, so there are just two and none of them says 100.
    ASSERT_EQ(progress.reports.size(), 2u);
    EXPECT_DOUBLE_EQ(progress.reports[0], 200.0 / 450.0 * 100.0);
    EXPECT_DOUBLE_EQ(progress.reports[1], 401.0 / 450.0 * 100.0);
    EXPECT_EQ(progress.phases, QStringList{"Consolidating styles..."});

    // The runs carry neither font nor size nor style, so the style made for them rests on
    // defaults: the default family starts its name, 12 ends it, and its colour is black.
    auto* style = pf::as<VXCharacterStyle>(text->attributeAtIndex(kCharacterStyleKey, 0, nullptr));
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->styleName().startsWith(VXDefaultFontFamily + " ")) << style->styleName().toStdString();
    EXPECT_TRUE(style->styleName().endsWith(" 12")) << style->styleName().toStdString();
    EXPECT_FALSE(style->styleID().isEmpty());
    EXPECT_TRUE(pf::isEqual(style->attributeForKeyVariation(kCharacterColorKey, 0), VXColor::blackColor()));
}

namespace {

// A row group that can tell its rows: one row of its cells.
class FlatteningRowGroup : public TestRowGroup {
public:
    using TestRowGroup::TestRowGroup;
    // The result is an array of rows, each an array of cell texts. The texts are handed out as
    // mutable copies, so that flattening can work on them without changing the cells.
    pf::Ref<pf::Object> rowArrayOfStrings() const override
    {
        auto row = pf::MutableArray::create();
        for (uint64_t i = 0; i < cellCount(); ++i)
            row->addObject(cellAtIndex(i)->contents()->mutableCopy());
        return pf::Array::withObjects({row});
    }
};

} // namespace

TEST(Flattening, NestedObjectsBecomeTheirText)
{
    auto stream = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("F", "f", nullptr, "", 1);
    auto note = VXNote::initWithTextStreamRuntimeID(texttest::text({{"note" + eotString(), nullptr}}).get(), stream.get(), 0);
    VXStoryPoint::Values values;
    values.name = "SP";
    auto point = VXStoryPoint::initWithValuesRuntimeIdentification(values, 0);
    auto rows = pf::make<FlatteningRowGroup>(pf::str("t"), std::vector<QString>{"c1", "c2"});
    const VXDiggingPlaceType everything = VXDiggingPlaceTypeAll;
    auto text = texttest::text({{"a", nullptr},
                                {QString(4, QChar(VXStoryPointCharacter)), texttest::attrs({{kInlineStoryPointKey, point}})},
                                {u(VXNoteCharacter), texttest::attrs({{kInlineNoteKey, note}})},
                                {QString(3, QChar(VXReferenceCharacter)), texttest::attrs({{kInlineReferenceKey, pf::str("ref")}})},
                                {u(VXInlineElementCharacter), texttest::attrs({{kInlineElementObjectKey, pf::str("picture")}})},
                                {u(VXInlineElementCharacter), texttest::attrs({{kInlineElementObjectKey, pf::make<TestTextBox>("box")}})},
                                {u(VXTableRowGroupCharacter), texttest::attrs({{kInlineTableRowGroupKey, rows}})},
                                {u(VXBookmarkCharacter) + "z" + eotString(), nullptr}});
    // A run of several characters with one object gives its text once: four story point characters
    // become SP, three reference characters one ref mark. The note loses its end character and
    // gains a space, the cells are joined by a tab, and z follows a paragraph separator with no
    // bookmark character left.
    flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesRemoveAnnotationsFlattenParagraphs(text.get(), int32_t(everything), true,
                                                                                                  false, false, false);
    EXPECT_EQ(text->string(), "aSPnote <ref><graphic>box c1\tc2" + u(VXParagraphSeparatorCharacter) + "z" + eotString());
    // Position 3 is now the n of note, behind a and SP. If the words kept the attribute of the
    // character they replace, plain text would still carry the note.
    EXPECT_EQ(text->attributeAtIndex(kInlineNoteKey, 3, nullptr), nullptr);

    // A table whose row group cannot tell its rows stays; so does everything
    // outside the mask.
    auto standing = texttest::text({{u(VXTableRowGroupCharacter), texttest::attrs({{kInlineTableRowGroupKey, pf::make<TestRowGroup>(pf::str("t"), std::vector<QString>{"c"})}})},
                                    {u(VXNoteCharacter), texttest::attrs({{kInlineNoteKey, note}})},
                                    {eotString(), nullptr}});
    flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesRemoveAnnotationsFlattenParagraphs(
        standing.get(), int32_t(VXDiggingPlaceTableRowGroup), false, false, false, false);
    EXPECT_EQ(standing->string(), u(VXTableRowGroupCharacter) + u(VXNoteCharacter) + eotString());

    auto paragraphs = texttest::text({{"a" + u(VXParagraphSeparatorCharacter) + "b", paragraphNamed("P")},
                                      {"c", texttest::attrs({{kAnnotationsKey, pf::str("comments")}})}});
    // A mask of 0 digs nowhere, so only the last two flags act: the break becomes a space and the
    // annotation goes from c. One character replaces one, so c is still at 3 when it is checked.
    flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesRemoveAnnotationsFlattenParagraphs(paragraphs.get(), 0, false, false,
                                                                                                  true, true);
    EXPECT_EQ(paragraphs->string(), "a bc");
    EXPECT_EQ(paragraphs->attributeAtIndex(xml_paragraph_style, 0, nullptr), nullptr);
    EXPECT_EQ(paragraphs->attributeAtIndex(kAnnotationsKey, 3, nullptr), nullptr);
}

TEST(NoteStreamTextChanges, DefaultsFollowTheStreamAndHandMadeValuesStay)
{
    auto oldDefaults = texttest::attrs({{kCharacterColorKey, pf::str("red")},
                                        {xml_paragraph_style, pf::str("P")},
                                        {xml_direction, pf::str("ltr")}});
    auto newDefaults = texttest::attrs({{kCharacterColorKey, pf::str("blue")}, {xml_paragraph_style, pf::str("Q")}});
    auto noteText = texttest::text({{"kept default", texttest::attrs({{kCharacterColorKey, pf::str("red")},
                                                                       {xml_paragraph_style, pf::str("P")},
                                                                       {xml_direction, pf::str("rtl")}})},
                                    {"by hand", texttest::attrs({{kCharacterColorKey, pf::str("green")}})}});
    // A value equal to the old default counts as following it and is replaced, so red becomes blue
    // and P becomes Q. A value that differs counts as set by hand: rtl is not the old ltr and
    // stays, although the new defaults have no direction at all.
    auto converted = noteTextByApplyingNewAttributesOldAttributes(noteText.get(), newDefaults.get(), oldDefaults.get());
    auto* first = converted->attributesAtIndex(0, nullptr);
    EXPECT_EQ(pf::stringValue(first->objectForKey(kCharacterColorKey)), "blue");
    EXPECT_EQ(pf::stringValue(first->objectForKey(xml_paragraph_style)), "Q");
    EXPECT_EQ(pf::stringValue(first->objectForKey(xml_direction)), "rtl");
    // The first run is 12 characters long, so 13 lies in the second. Its green is not the old red
    // and stays. It has no paragraph style, and a key the run lacks is filled in from the new
    // defaults, giving Q.
    auto* second = converted->attributesAtIndex(13, nullptr);
    EXPECT_EQ(pf::stringValue(second->objectForKey(kCharacterColorKey)), "green");
    EXPECT_EQ(pf::stringValue(second->objectForKey(xml_paragraph_style)), "Q");
}

TEST(NoteStreamTextChanges, SessionRebuildsNotesAlsoInCells)
{
    auto stream = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("F", "f", nullptr, "", 1);
    stream->setAttributeForKey(texttest::attrs({{kCharacterColorKey, pf::str("red")}}), kNoteTextAttributesOverride);
    auto container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({stream}).get(), VXFloat::floatWithNumber(0.5).get(), VXBool::yes(), VXBool::no(), nullptr, nullptr);
    auto session = VXStreamChangeSession::initWithStreamContainerStyleEnvironment(container.get(), nullptr);
    // This is the working copy, so the original stream stays red. The difference between the two,
    // red before and blue after, is what applying the session carries into the notes.
    session->streamAtIndex(0)->setAttributeForKey(texttest::attrs({{kCharacterColorKey, pf::str("blue")}}), kNoteTextAttributesOverride);

    // Red equals the stream's old override, so both notes count as following the stream. Another
    // colour would count as set by hand and stay.
    auto noteWith = [&](const char* words) {
        return VXNote::initWithTextStreamRuntimeID(
            texttest::text({{QString(words) + eotString(), texttest::attrs({{kCharacterColorKey, pf::str("red")}})}}).get(),
            stream.get(), 0);
    };
    auto rootNote = noteWith("root");
    auto cellNote = noteWith("cell");
    auto rowGroup = pf::make<TestRowGroup>(pf::str("t"), std::vector<QString>{u(VXNoteCharacter)});
    rowGroup->cellAtIndex(0)->contents()->addAttributeValueRange(kInlineNoteKey, cellNote, pf::makeRange(0, 1));
    auto text = texttest::text({{u(VXNoteCharacter), texttest::attrs({{kInlineNoteKey, rootNote}})},
                                {u(VXTableRowGroupCharacter), texttest::attrs({{kInlineTableRowGroupKey, rowGroup}})},
                                {eotString(), nullptr}});
    applyNoteStreamChangeSession(text.get(), session.get());

    auto* newRootNote = pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, 0, nullptr));
    ASSERT_TRUE(newRootNote);
    // The note is replaced, not edited. The new object keeps the runtime ID, so it still counts as
    // the same note, and it belongs to the original stream, not to the session's working copy. The
    // old note's text stays red.
    EXPECT_NE(newRootNote, rootNote.get());
    EXPECT_EQ(newRootNote->runtimeID(), rootNote->runtimeID());
    EXPECT_EQ(newRootNote->stream().get(), stream.get());
    EXPECT_EQ(pf::stringValue(newRootNote->text()->attributeAtIndex(kCharacterColorKey, 0, nullptr)), "blue");
    EXPECT_EQ(pf::stringValue(rootNote->text()->attributeAtIndex(kCharacterColorKey, 0, nullptr)), "red");

    auto* newGroup = pf::as<VXTableRowGroupInterface>(text->attributeAtIndex(kInlineTableRowGroupKey, 1, nullptr));
    ASSERT_TRUE(newGroup);
    auto* newCellNote = pf::as<VXNote>(newGroup->cellAtIndex(0)->contents()->attributeAtIndex(kInlineNoteKey, 0, nullptr));
    ASSERT_TRUE(newCellNote);
    EXPECT_EQ(newCellNote->runtimeID(), cellNote->runtimeID());
    EXPECT_EQ(pf::stringValue(newCellNote->text()->attributeAtIndex(kCharacterColorKey, 0, nullptr)), "blue");
}
