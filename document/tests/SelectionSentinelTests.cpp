// Selections saved as marks inside the text: where the marks go, that taking
// them out leaves the text as it was, that they come back as the same
// selections (also from notes and table cells, and through the text's XML
// form), and what damaged marks give.

#include "foundation/services/VXServiceSlot.h"
#include "document/tests/DocumentTestSupport.h"

#include "text/testing/TextTestSupport.h"

#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "text/parts/VXDocumentPart.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "document/format/VXSelectionSentinels.h"
#include "document/format/VXTarsinXMLStringCoding.h"
#include "text/locations/VXTextLocationAccess.h"

#include <QRegularExpression>

namespace {

using texttest::TestRowGroup;

// Renders each mark as its hex code in brackets and copies the other characters through, so U+0003
// and the table and note placeholders stay in the result and expected strings have to spell them
// out. For example, U+F301 in front of "two" gives "[f301]two".
QString sentinelTextWithMarksShown(const pf::AttributedString* text)
{
    QString shown;
    const QString characters = text->string();
    for (QChar c : characters) {
        const char16_t u = c.unicode();
        // Both bounds are included. In the tests below the code tells two things: F30x stands at
        // the start of a range, F31x at its end and F32x at a selection without length, while the
        // last digit is the selection's index in the array handed in. The third selection, if a
        // caret, is thus F322.
        if (u >= 0xF300 && u <= 0xF32F)
            shown += QStringLiteral("[%1]").arg(uint(u), 0, 16);
        else
            shown += c;
    }
    return shown;
}

// A note whose own text holds selections; found by its runtime identifier.
class SentinelTestNote : public pf::Object, public VXNoteInterface {
public:
    // The note shares the text with the caller instead of copying it, so a test that keeps its own
    // reference sees the marks put into the note and sees them go again.
    SentinelTestNote(uint64_t runtimeID, pf::Ref<pf::MutableAttributedString> text)
        : runtimeID_(runtimeID), text_(std::move(text))
    {
    }
    VXString* vxStringWrapper() override { return nullptr; }
    uint64_t runtimeID() const override { return runtimeID_; }
    // Hands out the shared text for changing in place, even from a const note. The marks of a note
    // selection go into this very string, not into the main text.
    pf::MutableAttributedString* skankyGetMutableAttributedString() const override { return text_.get(); }

private:
    uint64_t runtimeID_;
    pf::Ref<pf::MutableAttributedString> text_;
};

class SentinelTestNoteFinder : public VXDocumentPartNoteFinder {
public:
    // Goes by the runtime identifier in the part's note pointer alone. The text passed in and the
    // place cached in the pointer play no part, so a note is found even while marks have shifted
    // its placeholder. With equal identifiers the first note added would win.
    pf::Object* noteObjectWithDocumentPart(const pf::AttributedString*, VXDocumentPart* part) override
    {
        for (const auto& note : notes)
            if (note->runtimeID() == part->notePointer().runtimeID)
                return note.get();
        // A part that names a note the test has not added gives null, so notes must be pushed
        // before selections in them are inserted or extracted.
        return nullptr;
    }
    // Declared ahead of the scope below, so it is destroyed after it: the notes are still there
    // when the finder's scope ends.
    std::vector<pf::Ref<SentinelTestNote>> notes;

private:
    // It finds the notes of the test while it lives.
    VXServiceScope<VXDocumentPartNoteFinder> scope_{this};
};

// Plain characters in runs of their own attributes, ending in U+0003.
pf::Ref<pf::MutableAttributedString> sentinelPlainText(const QString& characters)
{
    // Each character becomes a run of its own whose "at" value is its index, so "abc" carries 0, 1
    // and 2. This lets a test see which neighbour a mark took its attributes from, and lets a
    // comparison of attributed strings notice runs that were mixed up, not just changed
    // characters.
    auto text = pf::MutableAttributedString::create();
    for (qsizetype i = 0; i < characters.size(); ++i)
        text->appendAttributedString(
            pf::AttributedString::create(characters.mid(i, 1), texttest::attrs({{"at", pf::num(int(i))}}).get()).get());
    // The closing U+0003 has no "at" value and makes the text one longer than the characters
    // given. A place equal to their count is therefore still in front of a character.
    text->appendAttributedString(pf::AttributedString::create(QString(QChar(0x0003)), nullptr).get());
    return text;
}

// Follows one range and one caret through insertion and removal by location, checking places,
// attributes and the untouched input on the way.
TEST(SelectionSentinels, TwoPanesMarkedAndUnmarked)
{
    auto text = sentinelPlainText(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"));
    auto original = pf::dynamicCast<pf::AttributedString>(text->copy());
    auto first = VXDocumentTextRange::plainRange(pf::makeRange(5, 4));
    auto second = VXDocumentTextRange::plainLocation(20);
    // The places shift as marks go in. The range 5 to 9 puts its start mark at 5 and its end mark
    // at 9 + 1 = 10; the caret at 20 then has two marks in front of it and lands at 22. That makes
    // three marks for two selections.
    auto locations = insertSelectionSentinelsForRanges(text.get(), pf::Array::withObjects({first, second}).get());

    EXPECT_EQ(text->characterAtIndex(5).unicode(), 0xF300);
    EXPECT_EQ(text->characterAtIndex(10).unicode(), 0xF310);
    EXPECT_EQ(text->characterAtIndex(22).unicode(), 0xF321);
    EXPECT_EQ(text->length(), original->length() + 3);
    ASSERT_EQ(locations->count(), 3u);
    // These are places in the marked text, each counting the marks in front of it, so they fit the
    // text only while all the marks are still in it.
    const uint64_t expected[] = {5, 10, 22};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pf::as<VXDocumentTextRange>(locations->objectAtIndex(i))->fineOffset(), expected[i]) << i;
    // A mark wears the attributes of the character it stands in front of.
    EXPECT_EQ(pf::integerValue(text->attributeAtIndex("at", 10, nullptr)), 9);
    EXPECT_EQ(first->fineOffset(), 5u) << "the selections handed in are not changed";
    EXPECT_EQ(second->fineOffset(), 20u);

    removeSelectionSentinelsInLocations(text.get(), locations.get());
    EXPECT_TRUE(text->isEqual(original.get())) << sentinelTextWithMarksShown(text.get()).toStdString();
}

// Goes the other way round from the test above: the locations returned by the insertion are
// dropped, and the extraction has to find the marks from the characters alone and rebuild the
// selections in their order.
TEST(SelectionSentinels, SavedSelectionsComeBackAsTheyWere)
{
    auto text = sentinelPlainText(QStringLiteral("The quick brown fox jumps"));
    auto original = pf::dynamicCast<pf::AttributedString>(text->copy());
    // The selections collide on purpose: the first two both start at 4, the third spans all 25
    // characters and so encloses the rest, and its end meets the caret at 25, just in front of the
    // U+0003. They are also not sorted by place, so the order that comes back must stem from the
    // marks' index and not from where they stand.
    const pf::Ref<VXDocumentTextRange> selections[] = {
        VXDocumentTextRange::plainRange(pf::makeRange(4, 5)), VXDocumentTextRange::plainLocation(4),
        VXDocumentTextRange::plainRange(pf::makeRange(0, 25)), VXDocumentTextRange::plainLocation(25),
        VXDocumentTextRange::plainRange(pf::makeRange(10, 1))};
    auto ranges = pf::MutableArray::create();
    for (const auto& selection : selections)
        ranges->addObject(selection);
    insertSelectionSentinelsForRanges(text.get(), ranges.get());
    // Extraction also takes the marks out of the text it is given, which is why the comparison
    // with the copy made before the insertion follows directly.
    auto extracted = extractAspectSelections(text.get());
    EXPECT_TRUE(text->isEqual(original.get())) << sentinelTextWithMarksShown(text.get()).toStdString();
    ASSERT_EQ(extracted->count(), std::size(selections));
    for (size_t i = 0; i < std::size(selections); ++i)
        EXPECT_TRUE(extracted->objectAtIndex(i)->isEqual(selections[i].get()))
            << i << ": " << extracted->objectAtIndex(i)->description().toStdString();
}

// A selection elsewhere than in the main text or a note is not dropped but reduced to a caret, so
// the indexes of the selections after it stay as they were.
TEST(SelectionSentinels, OnlyMainTextAndNoteSelectionsAreKept)
{
    auto text = sentinelPlainText(QStringLiteral("0123456789"));
    auto header = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, 0),
        VXTextLocationRangeMake(VXTextLocationMakePlain(3), 2));
    auto textBox = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(0, QStringLiteral("box")),
        VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(kILT_TextBox, 2, VXTextLocationMakePlain(0)), 0));
    auto inAutotitle = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeAutotitle(6, 2), 0));
    insertSelectionSentinelsForRanges(text.get(), pf::Array::withObjects({header, textBox, inAutotitle}).get());
    // Each mark moves the places after it, those at its own place included.
    EXPECT_EQ(sentinelTextWithMarksShown(text.get()), QStringLiteral("[f320][f321]012345[f322]6789") + QChar(0x0003))
        << "header and text box at the start of the main text; the autotitle at its placeholder";
    // What comes back is the place of the mark, not the selection handed in. The header's two
    // characters at 3 and the text box both return as the start of the text, and the autotitle
    // selection returns as a plain caret at 6, with its place inside the autotitle lost.
    auto extracted = extractAspectSelections(text.get());
    ASSERT_EQ(extracted->count(), 3u);
    EXPECT_TRUE(extracted->objectAtIndex(0)->isEqual(VXDocumentTextRange::zeroRange().get()));
    EXPECT_TRUE(extracted->objectAtIndex(1)->isEqual(VXDocumentTextRange::zeroRange().get()));
    EXPECT_TRUE(extracted->objectAtIndex(2)->isEqual(VXDocumentTextRange::plainLocation(6).get()));
}

// The main text is "ab", the table at 2, "cd", the note at 5, "e" and U+0003. The three selections
// all lie inside the note or the cells, so their marks must end up in those texts while the main
// text's characters stay the same.
TEST(SelectionSentinels, SelectionsInNotesAndTableCells)
{
    SentinelTestNoteFinder finder;
    auto noteText = sentinelPlainText(QStringLiteral("note text"));
    finder.notes.push_back(pf::make<SentinelTestNote>(41, noteText));
    auto table = pf::make<TestRowGroup>(pf::str("table"), std::vector<QString>{QStringLiteral("cell one"), QStringLiteral("cell two")});
    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("ab"), nullptr).get());
    text->appendAttributedString(
        pf::AttributedString::create(QString(QChar(VXTableRowGroupCharacter)), texttest::attrs({{kInlineTableRowGroupKey, table}}).get())
            .get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("cd"), nullptr).get());
    text->appendAttributedString(
        pf::AttributedString::create(QString(QChar(VXNoteCharacter)), texttest::attrs({{kInlineNoteKey, finder.notes[0]}}).get())
            .get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("e") + QChar(0x0003), nullptr).get());
    auto original = pf::dynamicCast<pf::AttributedString>(text->copy());
    // Taken as a string now, because the note's text is changed in place and the copy of the main
    // text is not a record of the note's characters.
    const QString noteBefore = noteText->string();

    // The pointer carries both the identifier 41, by which the finder knows the note, and the
    // placeholder's place 5 in the main text. The range in the next statement counts within the
    // note's own text, where 5 to 9 is "text"; that both fives are equal is chance.
    auto notePart = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(41, VXTextLocationMakePlain(5)));
    auto inNote = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        notePart, VXTextLocationRangeMake(VXTextLocationMakePlain(5), 4));
    // Table 2, cell 1, offset 5, length 3: the word "two" in "cell two".
    auto inCell = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(2, 1, 5), 3));
    auto caretInCell = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(),
                                                                                     VXTextLocationMakeTableCell(2, 0, 0));
    // The index digit runs on across the different texts: the note gets 0, the second cell 1 and
    // the first cell 2, though the cells come in the other order in the table.
    auto locations =
        insertSelectionSentinelsForRanges(text.get(), pf::Array::withObjects({inNote, inCell, caretInCell}).get());
    EXPECT_EQ(sentinelTextWithMarksShown(noteText.get()), QStringLiteral("note [f300]text[f310]") + QChar(0x0003));
    EXPECT_EQ(sentinelTextWithMarksShown(table->cellAtIndex(1)->contents()), QStringLiteral("cell [f301]two[f311]") + QChar(0x0003));
    EXPECT_EQ(sentinelTextWithMarksShown(table->cellAtIndex(0)->contents()), QStringLiteral("[f322]cell one") + QChar(0x0003));
    EXPECT_TRUE(text->isEqual(original.get())) << "the main text's own characters are untouched";

    // Saving takes them out again.
    removeSelectionSentinelsInLocations(text.get(), locations.get());
    // One array of locations served for the note and both cells: each entry names its text as well
    // as the place in it.
    EXPECT_EQ(noteText->string(), noteBefore);
    EXPECT_EQ(table->cellText(1), QStringLiteral("cell two") + QChar(0x0003));
    EXPECT_EQ(table->cellText(0), QStringLiteral("cell one") + QChar(0x0003));

    // Loading finds them in the note (named by its runtime identifier and
    // placeholder) and in the cells.
    insertSelectionSentinelsForRanges(text.get(), pf::Array::withObjects({inNote, inCell, caretInCell}).get());
    auto extracted = extractAspectSelections(text.get());
    ASSERT_EQ(extracted->count(), 3u);
    // The part is looked at piece by piece: the kind, the identifier and the placeholder's place
    // must each have been rebuilt, since the marks inside the note say nothing of where the note
    // stands.
    auto* fromNote = pf::as<VXDocumentTextRange>(extracted->objectAtIndex(0));
    EXPECT_EQ(fromNote->documentPart()->type(), kDP_Note);
    EXPECT_EQ(fromNote->documentPart()->notePointer().runtimeID, 41u);
    EXPECT_EQ(fromNote->documentPart()->notePointer().cache_noteTextLocation.rootOffset, 5u);
    EXPECT_TRUE(VXTextLocationRangesEqual(fromNote->range(), inNote->range()));
    EXPECT_TRUE(extracted->objectAtIndex(1)->isEqual(inCell.get())) << extracted->objectAtIndex(1)->description().toStdString();
    EXPECT_TRUE(extracted->objectAtIndex(2)->isEqual(caretInCell.get()));
    EXPECT_EQ(noteText->string(), noteBefore);
    EXPECT_EQ(table->cellText(1), QStringLiteral("cell two") + QChar(0x0003));
}

// While the marks are in, the caret mark at 1 moves the table from 2 to 3 and the main note from 5
// to 6, and the two marks in the cell move its note from 2 to 4. The extracted pointers must still
// say 5 and table 2, cell 1, offset 2.
TEST(SelectionSentinels, NotesBehindMarksAreNamedByTheirPlaceWithoutTheMarks)
{
    // Marks stand in the main text and in a cell in front of two notes, one
    // in the main text and one in that cell: each note's selection names the
    // note by where it stands once the marks are out.
    SentinelTestNoteFinder finder;
    auto mainNoteText = sentinelPlainText(QStringLiteral("main note"));
    auto cellNoteText = sentinelPlainText(QStringLiteral("cell note"));
    finder.notes.push_back(pf::make<SentinelTestNote>(41, mainNoteText));
    finder.notes.push_back(pf::make<SentinelTestNote>(42, cellNoteText));
    // Captures the finder by reference and reads its list when called, so both notes have to be in
    // the list first. Index 0 is note 41 and index 1 is note 42.
    auto noteCharacter = [&](size_t which) {
        return pf::AttributedString::create(QString(QChar(VXNoteCharacter)),
                                            texttest::attrs({{kInlineNoteKey, finder.notes[which]}}).get());
    };
    auto table = pf::make<TestRowGroup>(pf::str("table"), std::vector<QString>{QStringLiteral("one"), QStringLiteral("two")});
    // Turns the cell's "two" into "tw", the note's placeholder and "o", so the cell selection of
    // length 2 ends directly in front of the placeholder and its end mark pushes the note along.
    table->cellAtIndex(1)->contents()->insertAttributedStringAtIndex(noteCharacter(1).get(), 2);
    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("ab"), nullptr).get());
    text->appendAttributedString(
        pf::AttributedString::create(QString(QChar(VXTableRowGroupCharacter)), texttest::attrs({{kInlineTableRowGroupKey, table}}).get())
            .get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("cd"), nullptr).get());
    text->appendAttributedString(noteCharacter(0).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("e") + QChar(0x0003), nullptr).get());
    auto original = pf::dynamicCast<pf::AttributedString>(text->copy());

    const VXTextLocation mainNoteAt = VXTextLocationMakePlain(5);
    const VXTextLocation cellNoteAt = VXTextLocationMakeTableCell(2, 1, 2);
    auto inNote = [](uint64_t runtimeID, VXTextLocation at, VXTextLocationRange range) {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(runtimeID, at)), range);
    };
    const pf::Ref<VXDocumentTextRange> selections[] = {
        VXDocumentTextRange::plainLocation(1),
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(2, 1, 0), 2)),
        inNote(41, mainNoteAt, VXTextLocationRangeMake(VXTextLocationMakePlain(0), 4)),
        inNote(42, cellNoteAt, VXTextLocationRangeMake(VXTextLocationMakePlain(5), 0)),
    };
    auto given = pf::MutableArray::create();
    for (const auto& selection : selections)
        given->addObject(selection);
    insertSelectionSentinelsForRanges(text.get(), given.get());
    // Checked before extracting, because without marks in front of both notes the places below
    // would come out right even if nothing were subtracted.
    ASSERT_EQ(sentinelTextWithMarksShown(table->cellAtIndex(1)->contents()), QStringLiteral("[f301]tw[f311]") + QChar(VXNoteCharacter) + QStringLiteral("o") + QChar(0x0003));
    ASSERT_EQ(text->characterAtIndex(1).unicode(), 0xF320);

    auto extracted = extractAspectSelections(text.get());
    EXPECT_TRUE(text->isEqual(original.get())) << sentinelTextWithMarksShown(text.get()).toStdString();
    EXPECT_EQ(sentinelTextWithMarksShown(table->cellAtIndex(1)->contents()), QStringLiteral("tw") + QChar(VXNoteCharacter) + QStringLiteral("o") + QChar(0x0003));
    EXPECT_EQ(mainNoteText->string(), QStringLiteral("main note") + QChar(0x0003));
    EXPECT_EQ(cellNoteText->string(), QStringLiteral("cell note") + QChar(0x0003));
    ASSERT_EQ(extracted->count(), std::size(selections));
    EXPECT_TRUE(extracted->objectAtIndex(0)->isEqual(selections[0].get()));
    EXPECT_TRUE(extracted->objectAtIndex(1)->isEqual(selections[1].get())) << extracted->objectAtIndex(1)->description().toStdString();
    // Pairs each note's identifier with its place in the unmarked text. The notes are the third
    // and fourth selections, hence the 2 + i in the loop.
    const std::pair<uint64_t, VXTextLocation> notes[] = {{41, mainNoteAt}, {42, cellNoteAt}};
    for (size_t i = 0; i < std::size(notes); ++i) {
        auto* fromNote = pf::as<VXDocumentTextRange>(extracted->objectAtIndex(2 + i));
        ASSERT_TRUE(fromNote);
        ASSERT_EQ(fromNote->documentPart()->type(), kDP_Note) << i;
        EXPECT_EQ(fromNote->documentPart()->notePointer().runtimeID, notes[i].first);
        EXPECT_TRUE(VXTextLocationsEqual(fromNote->documentPart()->notePointer().cache_noteTextLocation, notes[i].second))
            << i << ": " << VXTextLocationDescription(fromNote->documentPart()->notePointer().cache_noteTextLocation).toStdString();
        EXPECT_TRUE(VXTextLocationRangesEqual(fromNote->range(), selections[2 + i]->range())) << i;
    }
}

// Marks are written straight into the text here, as a damaged file might hold them, and the result
// is one selection per index up to the highest one found, with a log line where a start and an end
// do not fit together.
TEST(SelectionSentinels, DamagedMarksGiveWhatCanBeRead)
{
    LogCapture log;
    struct Case {
        const char* name;
        QString text;
        std::vector<pf::Ref<VXDocumentTextRange>> expected;
        int logged;
    };
    const QString anchor0 = QString(QChar(0xF300));
    const QString end0 = QString(QChar(0xF310));
    // In the second case the start mark counts: it stands at 4 with one mark in front of it, which
    // gives a caret at 3, while the end mark's place 1 is dropped. In the third, the indexes 0 and
    // 1 have no marks at all and are filled with the zero range without logging, so that the caret
    // keeps its index 2.
    const Case cases[] = {
        {"an end without its start", QStringLiteral("ab") + end0 + QStringLiteral("cd"), {VXDocumentTextRange::plainLocation(2)}, 1},
        {"an end before its start", QStringLiteral("a") + end0 + QStringLiteral("bc") + anchor0 + QStringLiteral("d"),
         {VXDocumentTextRange::plainLocation(3)}, 1},
        {"only the third pane", QStringLiteral("abc") + QChar(0xF322),
         {VXDocumentTextRange::zeroRange(), VXDocumentTextRange::zeroRange(), VXDocumentTextRange::plainLocation(3)}, 0},
        {"one pane saved", QStringLiteral("ab") + QChar(0xF320) + QStringLiteral("c"), {VXDocumentTextRange::plainLocation(2)}, 0},
    };
    for (const Case& c : cases) {
        // The capture gathers lines over all cases, so each case counts from where the one before
        // it stopped.
        const int before = int(log.lines().size());
        auto text = pf::MutableAttributedString::create();
        text->appendAttributedString(pf::AttributedString::create(c.text + QChar(0x0003), nullptr).get());
        auto extracted = extractAspectSelections(text.get());
        EXPECT_EQ(text->string(), QString(c.text).remove(QRegularExpression(QStringLiteral("[\uF300-\uF32F]"))) + QChar(0x0003))
            << c.name << ": every mark is taken out";
        // Must hold before the loop, which takes its indexes from the expected list.
        ASSERT_EQ(extracted->count(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(extracted->objectAtIndex(i)->isEqual(c.expected[i].get()))
                << c.name << " " << i << ": " << extracted->objectAtIndex(i)->description().toStdString();
        EXPECT_EQ(int(log.lines().size()) - before, c.logged) << c.name;
    }
}

// Sends the marked text through a document package and back, so marks written as elements must be
// read as the same characters in the same places, here in a right-to-left paragraph with two
// scripts.
TEST(SelectionSentinels, MarksTravelThroughTheTextsXMLForm)
{
    pftest::SandboxedHome home;
    TestFontRegistration fonts;
    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(
        pf::AttributedString::create(
            QStringLiteral("\u05E9\u05DC\u05D5\u05DD world\rsecond\u0003"),
            texttest::attrs({{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())},
                             {kCharacterStyleVariationKey,
                              pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))},
                             {xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle())},
                             {xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())}})
                .get())
            .get());
    auto original = pf::dynamicCast<pf::AttributedString>(text->copy());
    // The range takes in the last two Hebrew letters, the space and "wor", thus crossing the
    // change of script. The caret at 12 lies in the second paragraph, after its "s", since the
    // paragraph break is at 10.
    const pf::Ref<VXDocumentTextRange> selections[] = {VXDocumentTextRange::plainRange(pf::makeRange(2, 6)),
                                                       VXDocumentTextRange::plainLocation(12)};
    insertSelectionSentinelsForRanges(text.get(), pf::Array::withObjects({selections[0], selections[1]}).get());

    auto package = documentPackage(pf::Dictionary::withStringKeys({{"v", text}}).get());
    const QString xml = documentMainXML(package.get());
    // The first selection's elements carry no index; the second, at index 1, is written as a
    // secondary point with its aspect-index.
    for (const char* element : {"<selection-anchor/>", "<selection-end/>", "<secondary-selection-point aspect-index='1'/>"})
        EXPECT_NE(xml.indexOf(QString::fromLatin1(element)), -1) << element << " in " << xml.toStdString();
    auto read = documentRead(package.get(), {{"v", VXAttributedStringXMLBuilder()}});
    ASSERT_TRUE(read);
    // Extraction removes marks in place, so it needs a mutable copy of the text that was read.
    auto back = pf::as<pf::AttributedString>(read->objectForKey("v"))->mutableCopy();
    auto extracted = extractAspectSelections(back.get());
    ASSERT_EQ(extracted->count(), 2u);
    EXPECT_TRUE(extracted->objectAtIndex(0)->isEqual(selections[0].get()));
    EXPECT_TRUE(extracted->objectAtIndex(1)->isEqual(selections[1].get()));
    // Holds only after the extraction, as the original was copied before the marks went in.
    EXPECT_TRUE(VXAttributedStringsDeeplyEqual(back.get(), original.get(), false));
}

} // namespace
