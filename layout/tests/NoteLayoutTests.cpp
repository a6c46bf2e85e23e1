// A note's rendered text, its two kept layouts, what an edit of the note
// leaves of them, and the note's divider.

#include "layout/testing/NoteLayoutTestSupport.h"

#include "layout/notes/VXNoteChunkRecords.h"
#include "layout/notes/VXNoteLineCache.h"
#include "layout/notes/VXNoteStreamDivider.h"
#include "layout/notes/VXNoteFrame.h"
#include "layout/notes/VXPlannedNoteFrame.h"

#include "foundation/testing/LogCapture.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"

#include "foundation/testing/ScopedRegistrations.h"

#include "pf/Exception.h"

#include <gtest/gtest.h>

namespace {

using namespace notelayouttest;

// Lays the rendered text out in lines of four characters, 10 points each,
// taking a line from the cache wherever it has one at that offset, as the
// single-frame engine does.
struct FourCharacterLayouter {
    // The layouter is installed as a plain function pointer and has no object to keep its records
    // in, so they are static: how often it ran, how many lines it took from the cache and the
    // widths it was asked for.
    static inline int layouts = 0;
    static inline int reusedLines = 0;
    static inline std::vector<double> widths;

    static VXNoteChunkLayout layOut(const VXNoteChunkLayoutRequest& request)
    {
        ++layouts;
        widths.push_back(request.frameWidth);
        auto chunks = pf::MutableArray::create();
        // The rendered text includes the symbol and suffix in front of the note's own text, so all
        // offsets here count them.
        const uint64_t length = request.renderedText->length();
        for (uint64_t at = 0; at < length; at += 4) {
            // The cache may be null, and it is asked only for lines starting at multiples of four.
            // A kept line that has moved to another offset is not found.
            VXLayoutLine* old = request.lineCache ? request.lineCache->getLineAtOffset({at, 0}) : nullptr;
            if (old) {
                ++reusedLines;
                // The same object goes into the new layout, which lets the tests tell a reused
                // line from a new one by its address.
                chunks->addObject(pf::Ref<pf::Object>(dynamic_cast<pf::Object*>(old)));
            } else {
                // The last line takes what is left: with 22 characters the line at 20 has length
                // 2.
                chunks->addObject(exactLine({.length = std::min<uint64_t>(4, length - at), .offset = at}));
            }
        }
        // The total depends on the number of lines alone, so six lines make 60 points.
        const double total = 10.0 * chunks->count();
        return {chunks, 10, 10, total};
    }
    static void install()
    {
        // Static records outlive a test, so they are set back before each one; otherwise the
        // counts checked would depend on which tests ran before.
        layouts = reusedLines = 0;
        widths.clear();
        VXNoteLayoutImp::setChunkLayouter(&layOut);
    }
};

class NoteLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { FourCharacterLayouter::install(); }
    // The setting is shared by all notes, so it is taken back here and does not reach tests
    // outside this fixture.
    void TearDown() override { VXNoteLayoutImp::setChunkLayouter(nullptr); }

    // Returns the array as the note hands it out, without copying, so that two calls answered from
    // the same kept layout give equal pointers. The total height is passed on only where a test
    // asks for it.
    pf::Array* chunksOf(VXNoteLayoutImp* note, uint64_t index, double width, double* total = nullptr)
    {
        double totalHeight = 0, firstChunk = 0, firstParagraph = 0;
        pf::Array* chunks = note->generateChunksForIndexFrameWidth(
            VXNoteChunksAtWidth{.index = index,
                                .frameWidth = width,
                                .totalHeight = &totalHeight,
                                .firstChunkHeight = &firstChunk,
                                .firstParagraphHeight = &firstParagraph});
        if (total)
            *total = totalHeight;
        return chunks;
    }
};

TEST_F(NoteLayoutTest, theRenderedTextStartsWithTheSymbolAndTheStreamsSuffix)
{
    struct Case {
        int32_t suffix;
        QString start;
        uint64_t prefix;
    };
    // The suffix type decides what follows the symbol: nothing, a tab or a space. The prefix is
    // the symbol's one character plus that suffix, so 1, 2 and 2.
    const Case cases[] = {{0, QString(QChar(0xF700)), 1},
                          {1, QString(QChar(0xF700)) + QChar('\t'), 2},
                          {2, QString(QChar(0xF700)) + QChar(' '), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        pf::Ref<VXNoteStream> stream = noteStream("F", 0, 0, c.suffix);
        pf::Ref<VXNoteLayoutImp> note = layoutNote(stream.get(), QStringLiteral("Text\x03"));
        // The attribute starts at the very first character of the note, so the prefix would show
        // it if it took over the attributes of the text behind it.
        note->text()->addAttributeValueRange(kCharacterSpellingKey, pf::str("yes"), pf::Range{0, 4});
        EXPECT_EQ(note->prefixCharacterCount(), c.prefix);
        pf::Ref<pf::MutableAttributedString> rendered = note->generateNoteTextWithIndex(4);
        EXPECT_EQ(rendered->string(), c.start + QStringLiteral("Text\x03"));
        // The symbol shows the formatted number; what marks the text (here
        // its spelling) stays off the prefix.
        pf::Dictionary* symbolAttributes = rendered->attributesAtIndex(0, nullptr);
        // The symbol is one placeholder character in the string; what it shows hangs on it as an
        // attribute. It is compared with the stream's own formatting of index 4, so the test does
        // not depend on the number format.
        auto* shown = dynamic_cast<pf::String*>(symbolAttributes->objectForKey(kInlineStringGlyphKey));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->value(), stream->generateNoteSymbolStringWithIndexFormat(4, true)->string());
        EXPECT_FALSE(shown->value().isEmpty());
        for (uint64_t i = 0; i < c.prefix; ++i)
            EXPECT_EQ(rendered->attributesAtIndex(i, nullptr)->objectForKey(kCharacterSpellingKey), nullptr);
        // The first character after the prefix is the note's own first one and has its attribute
        // again.
        EXPECT_NE(rendered->attributesAtIndex(c.prefix, nullptr)->objectForKey(kCharacterSpellingKey), nullptr);
        // The prefix goes into a generated text; the note's own text stays without it.
        EXPECT_EQ(note->text()->string(), QStringLiteral("Text\x03"));
    }
}

TEST_F(NoteLayoutTest, twoWidthsAskedAlternatelyKeepBothLayoutsAndAThirdEvictsTheOlder)
{
    pf::Ref<VXNoteStream> stream = noteStream("F", 0);
    pf::Ref<VXNoteLayoutImp> note = layoutNote(stream.get(), QStringLiteral("A note of some words\x03"));
    double total = 0;
    pf::Array* wide = chunksOf(note.get(), 0, 300, &total);
    // Five lines of four characters and one of two.
    EXPECT_EQ(wide->count(), 6u);   // 22 characters with the symbol
    EXPECT_EQ(total, 60);
    pf::Array* narrow = chunksOf(note.get(), 0, 140);
    // Each width is asked for three more times in turn. Equal pointers and a layout count still at
    // 2 show that neither width pushes out the other.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(chunksOf(note.get(), 0, 300), wide);
        EXPECT_EQ(chunksOf(note.get(), 0, 140), narrow);
    }
    EXPECT_EQ(FourCharacterLayouter::layouts, 2);

    // 200 replaces the layout used longest ago (300); 140 is still kept.
    chunksOf(note.get(), 0, 200);
    // Had 200 replaced the layout used last, this call would have laid out 140 again and the count
    // would be 4.
    EXPECT_EQ(chunksOf(note.get(), 0, 140), narrow);
    EXPECT_EQ(FourCharacterLayouter::layouts, 3);
    // The layout for 300 gave way to 200, so it has to be made once more.
    chunksOf(note.get(), 0, 300);
    EXPECT_EQ(FourCharacterLayouter::layouts, 4);
    EXPECT_EQ(FourCharacterLayouter::widths, (std::vector<double>{300, 140, 200, 300}));

    // Another number or a changed stream is another layout.
    chunksOf(note.get(), 1, 300);
    // The width is the same as before but the index is not, and the index is part of what a kept
    // layout is matched by.
    EXPECT_EQ(FourCharacterLayouter::layouts, 5);
    // The space above the separator does not alter the note's text, but a kept layout does not
    // outlast a change of its stream's attributes.
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXFloat::initWithNumber(9)), kSpaceAboveSeperatorOverride);
    chunksOf(note.get(), 1, 300);
    EXPECT_EQ(FourCharacterLayouter::layouts, 6);
}

TEST_F(NoteLayoutTest, editingOneNoteLeavesTheLayoutsOfAnotherAlone)
{
    // Both notes belong to one stream, so a loss of layouts that went by stream would hit the
    // second note too.
    pf::Ref<VXNoteStream> stream = noteStream("F", 0);
    pf::Ref<VXNoteLayoutImp> edited = layoutNote(stream.get(), QStringLiteral("First note text\x03"));
    pf::Ref<VXNoteLayoutImp> other = layoutNote(stream.get(), QStringLiteral("Second note text\x03"));
    chunksOf(edited.get(), 0, 300);
    pf::Array* kept = chunksOf(other.get(), 1, 300);
    const int before = FourCharacterLayouter::layouts;

    // The text is changed first and the rendering is told afterwards. The damage names the old
    // range, 6 to 10, and the growth: 8 characters in place of 4 make 4.
    edited->text()->replaceCharactersInRangeWithString(pf::Range{6, 4}, QStringLiteral("footnote"));
    edited->demageRendering(VXTextModelDemageMake(6, 10, 4, false));
    EXPECT_EQ(chunksOf(other.get(), 1, 300), kept);
    EXPECT_EQ(FourCharacterLayouter::layouts, before);
    // The edited note has lost its layout, so asking at the same index and width runs the layouter
    // exactly once more.
    chunksOf(edited.get(), 0, 300);
    EXPECT_EQ(FourCharacterLayouter::layouts, before + 1);
}

// Six lines of four characters behind a one-character symbol: they start at
// 0, 4, 8, 12, 16 and 20 of the rendered text, that is at 3, 7, 11, 15 and
// 19 of the note text after the symbol's line.
TEST_F(NoteLayoutTest, anEditDropsTheLinesItReachesKeepsThoseBeforeAndShiftsThoseAfter)
{
    // The damage gives start and end in the note's text before the edit, then the change in
    // length. The locations are offsets in the rendered text after the edit.
    struct Case {
        const char* what;
        VXTextModelDemage damage;
        std::vector<int64_t> locations;   // -1: dropped
    };
    // With a prefix of 1 the first case, 5 to 9, is 6 to 10 in the rendered text. It touches the
    // lines at 4 and 8; the one at 0 stays, and 12, 16 and 20 move by 2. In the third case, 10 to
    // 12 becomes 11 to 13, which reaches into the lines at 8 and 12, and 16 and 20 move back to 14
    // and 18.
    const Case cases[] = {
        {"replace 5..9 by 6 characters", {5, 9, 2, false}, {0, -1, -1, 14, 18, 22}},
        // The line ending where text is inserted may take the start of it.
        {"insert 1 at 3", {3, 3, 1, false}, {-1, 5, 9, 13, 17, 21}},
        {"delete 10..12", {10, 12, -2, false}, {0, 4, -1, -1, 14, 18}},
        {"change 17 in the fifth line", {17, 18, 0, false}, {0, 4, 8, 12, -1, 20}},
        {"insert at 0", {0, 0, 1, false}, {-1, 5, 9, 13, 17, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto chunks = pf::MutableArray::create();
        for (uint64_t at = 0; at < 24; at += 4)
            chunks->addObject(exactLine({.length = 4, .offset = at}));
        // The block is a plain allocation with no owner to free it, so each pass of the loop ends
        // with a release.
        nc_chunk_records_array* block = nc_chunk_records_array_alloc(chunks.get());
        // The 1 is the prefix length, which turns the damage's note offsets into offsets of the
        // rendered text.
        nc_chunk_records_array_apply_damage(block, 1, c.damage);
        // A dropped line leaves an empty record behind, so the count stays at six and the indexes
        // still match those of the original chunks.
        ASSERT_EQ(nc_chunk_records_array_count(block), 6u);
        for (uint64_t i = 0; i < 6; ++i) {
            const nc_chunk_record* record = nc_chunk_records_array_record_at_index(block, i);
            if (c.locations[i] < 0) {
                EXPECT_EQ(record->chunk, nullptr) << i;
            } else {
                // A kept line is the same object as before; only the location in its record moves.
                EXPECT_EQ(record->chunk.get(), chunks->objectAtIndex(i)) << i;
                EXPECT_EQ(record->location, uint64_t(c.locations[i])) << i;
            }
        }
        nc_chunk_records_array_apply_offsets(block);
        auto survivors = pf::MutableArray::create();
        // Empty records are passed over, so the first case hands back four of its six lines.
        nc_chunk_records_array_fill_nsarray(block, survivors.get());
        EXPECT_EQ(survivors->count(), size_t(std::count_if(c.locations.begin(), c.locations.end(),
                                                            [](int64_t l) { return l >= 0; })));
        nc_chunk_records_array_release(block);
    }
}

TEST_F(NoteLayoutTest, anIndexPastTheRecordsRaises)
{
    nc_chunk_records_array* block = nc_chunk_records_array_alloc(pf::Array::withObjects({exactLine({})}).get());
    // With one record only index 0 exists, so 1 is already out of range.
    EXPECT_THROW(nc_chunk_records_array_record_at_index(block, 1), pf::Exception);
    try {
        nc_chunk_records_array_logical_range_for_index(block, 3);
    } catch (const pf::Exception& e) {
        // The message gives the index asked for and then the number of records.
        EXPECT_EQ(e.reason(), QStringLiteral("nc_chunk_records_array_logical_range_for_index: index out of bounds (3, 1)"));
    }
    // The failed lookups leave the block in place, so it still has to be released.
    nc_chunk_records_array_release(block);
}

TEST_F(NoteLayoutTest, theNextLayoutAfterAnEditTakesTheUntouchedLinesAgain)
{
    pf::Ref<VXNoteStream> stream = noteStream("F", 0);
    pf::Ref<VXNoteLayoutImp> note = layoutNote(stream.get(), QStringLiteral("0123456789abcdefghi\x03"));
    // The copy holds references of its own. The old lines stay alive whatever the edit does to the
    // note's array, and their addresses can be compared afterwards.
    pf::Ref<pf::Array> before = pf::Array::withVector(chunksOf(note.get(), 0, 300)->objects());
    // Twenty characters and the symbol make 21: five full lines and one of a single character.
    ASSERT_EQ(before->count(), 6u);

    // One character more inside the third line (rendered 8..12): the first
    // two lines stay, the third goes, the three after it move by one.
    note->text()->replaceCharactersInRangeWithString(pf::Range{8, 0}, QStringLiteral("X"));
    // An insertion has an empty old range, 8 to 8, and a growth of 1. With the symbol in front it
    // falls at 9 of the rendered text.
    note->demageRendering(VXTextModelDemageMake(8, 8, 1, false));
    // After an edit there is no current layout to hand out until the next one is generated.
    EXPECT_EQ(note->grabLastNoteChunkCache(), nullptr);
    pf::Array* after = chunksOf(note.get(), 0, 300);
    EXPECT_EQ(after->objectAtIndex(0), before->objectAtIndex(0));
    EXPECT_EQ(after->objectAtIndex(1), before->objectAtIndex(1));
    EXPECT_NE(after->objectAtIndex(2), before->objectAtIndex(2));
    // The three lines behind the edit were kept too, but now start at 13, 17 and 21, while this
    // layouter asks at 12, 16 and 20. So only the lines at 0 and 4 are taken again.
    EXPECT_EQ(FourCharacterLayouter::reusedLines, 2);
    EXPECT_EQ(note->grabLastNoteChunkCache(), after);

    // A refresh of a range of a current layout is an edit that moves nothing.
    note->addRefreshRange(pf::Range{0, 2});
    chunksOf(note.get(), 0, 300);
    EXPECT_EQ(FourCharacterLayouter::reusedLines, 2 + 5);
    // Replacing the text drops both layouts.
    note->setTextWithUndo(pf::AttributedString::create(QStringLiteral("new\x03")).get());
    // An empty entry carries the highest possible index, because 0 is the index of a real first
    // note and would match it.
    EXPECT_EQ(note->cacheEntry(0).fNoteIndex, ~uint64_t(0));
    EXPECT_EQ(note->cacheEntry(1).fChunks, nullptr);
}

// The note's own text set in DejaVu Sans 12 pt by the single-frame engine.
class RealNoteLayoutTest : public ::testing::Test {
protected:
    // Symbols are drawn by the strikes' glypher maker, as the programs install it.
    static void SetUpTestSuite()
    {
        linetest::startUp();
        VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    }
    // The maker is registered for the whole program, so it is taken out again once this suite is
    // done.
    static void TearDownTestSuite() { VXInlineGlypherMaker::registerMaker(nullptr); }
    // With no layouter set, a note falls back on the registered one, which is what these tests
    // want to run.
    void SetUp() override { VXNoteLayoutImp::setChunkLayouter(nullptr); }

    pf::Ref<VXNoteLayoutImp> noteWithText(VXNoteStream* stream, const QString& text)
    {
        // The text needs paragraph attributes, font included, because it is really set here and
        // not just counted off in fours.
        return VXNoteLayoutImp::initWithTextStreamRuntimeID(
            pf::AttributedString::create(text, linetest::paragraphAttributes({})).get(), stream, 0);
    }
};

TEST_F(RealNoteLayoutTest, withoutARegisteredLayouterANoteIsLaidOutEmptyAndTheLogSaysWhy)
{
    // The tests that follow need the registered layouter, so the empty registration made next must
    // not last beyond this test.
    testsupport::ScopedRegistrations registrations;
    VXNoteLayoutImp::registerChunkLayouter(nullptr);
    LogCapture log;
    pf::Ref<VXNoteStream> stream = noteStream("F", 0, 0, 2);
    pf::Ref<VXNoteLayoutImp> note = noteWithText(stream.get(), QStringLiteral("Some note text\x03"));
    // Starting from -1 shows that the height is really written: it must come back as 0.
    double total = -1;
    pf::Array* chunks = note->generateChunksForIndexFrameWidth(VXNoteChunksAtWidth{.frameWidth = 60, .totalHeight = &total});
    // The answer is an empty array and not null, so a caller can go through it without a special
    // case.
    ASSERT_NE(chunks, nullptr);
    EXPECT_EQ(chunks->count(), 0u);
    EXPECT_EQ(total, 0);
    // The lines are joined first because only part of the message is looked for; contains on the
    // list itself would want a whole line to be equal.
    EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("No note chunk layouter is registered")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(RealNoteLayoutTest, aNoteIsSetInLinesThatCoverItsRenderedTextAndAreKeptUntilItChanges)
{
    pf::Ref<VXNoteStream> stream = noteStream("F", 0, 0, 2);
    pf::Ref<VXNoteLayoutImp> note = noteWithText(stream.get(), QStringLiteral("mmmm mmmm mmmm\rSecond paragraph\x03"));
    pf::Ref<VXNoteLayoutImp> other = noteWithText(stream.get(), QStringLiteral("Other note\x03"));
    double total = 0, firstChunk = 0, firstParagraph = 0;
    pf::Array* chunks = note->generateChunksForIndexFrameWidth(
        VXNoteChunksAtWidth{.frameWidth = 60,
                            .totalHeight = &total,
                            .firstChunkHeight = &firstChunk,
                            .firstParagraphHeight = &firstParagraph});
    ASSERT_NE(chunks, nullptr);
    // The first paragraph fills at least three lines and the second at least one more.
    ASSERT_GE(chunks->count(), 4u);   // no two "mmmm" share a 60-point line
    uint64_t offset = 0;
    double heights = 0;
    for (const pf::Ref<pf::Object>& object : *chunks) {
        auto* chunk = dynamic_cast<VXLineChunk*>(object.get());
        ASSERT_NE(chunk, nullptr);
        // Each chunk must start where the one before it ended, so the lines neither overlap nor
        // leave a gap.
        EXPECT_EQ(chunk->startLineOffset().logicalOffset, offset);
        EXPECT_GT(chunk->chunkHeight(), 0);
        offset += chunk->logicalLength();
        heights += chunk->chunkHeight();
    }
    // The lines cover the prefix as well, so the sum is compared with the generated text and not
    // with the note's own, which is shorter by two.
    EXPECT_EQ(offset, note->generateNoteTextWithIndex(0)->length());
    EXPECT_DOUBLE_EQ(total, heights);
    EXPECT_DOUBLE_EQ(firstChunk, dynamic_cast<VXLineChunk*>(chunks->objectAtIndex(0))->chunkHeight());
    // The first paragraph takes several lines, so it is higher than the first chunk, and it stays
    // below the total because a second paragraph follows.
    EXPECT_GT(firstParagraph, firstChunk);
    EXPECT_LT(firstParagraph, total);

    // An edit of the other note leaves this one's lines as they were.
    double otherTotal = 0;
    other->generateChunksForIndexFrameWidth(
        VXNoteChunksAtWidth{.index = 1,
                            .frameWidth = 60,
                            .totalHeight = &otherTotal});
    // Five characters give way to fourteen, hence the growth of 9 in the damage.
    other->text()->replaceCharactersInRangeWithString(pf::Range{0, 5}, QStringLiteral("A much longer "));
    other->demageRendering(VXTextModelDemageMake(0, 5, 9, false));
    // The reference keeps the line alive, so a new line cannot turn up at the same address and
    // pass for the old one.
    const pf::Ref<pf::Object> firstLine(chunks->objectAtIndex(0));
    EXPECT_EQ(note->generateChunksForIndexFrameWidth(VXNoteChunksAtWidth{.frameWidth = 60}),
              chunks);
    EXPECT_EQ(chunks->objectAtIndex(0), firstLine.get());
    double otherAfter = 0;
    other->generateChunksForIndexFrameWidth(
        VXNoteChunksAtWidth{.index = 1,
                            .frameWidth = 60,
                            .totalHeight = &otherAfter});
    EXPECT_GT(otherAfter, otherTotal);
}

TEST_F(RealNoteLayoutTest, aNoteSplitInTwoFramesSpeaksInOffsetsOfItsOwnText)
{
    pf::Ref<VXNoteStream> stream = noteStream("F", 0, 0, 2);   // symbol and a space: prefix 2
    pf::Ref<VXNoteLayoutImp> note = noteWithText(stream.get(), QStringLiteral("mmmm mmmm mmmm mmmm\x03"));
    pf::Array* chunks = note->generateChunksForIndexFrameWidth(VXNoteChunksAtWidth{.frameWidth = 60});
    // One line goes to the first frame, which leaves at least two for the second.
    ASSERT_GE(chunks->count(), 3u);
    pf::Ref<VXPlannedNoteFrame> first = VXPlannedNoteFrame::initWithNote(note.get(), 0, true, false, 0);
    auto* firstChunk = dynamic_cast<VXLineChunk*>(chunks->objectAtIndex(0));
    first->addChunkChunkHeightChunkFlags(pf::Ref<pf::Object>(chunks->objectAtIndex(0)), firstChunk->chunkHeight(), 0);
    // The split counts rendered characters, prefix included, and is passed to the second frame as
    // its start.
    const uint64_t split = firstChunk->logicalLength();
    pf::Ref<VXPlannedNoteFrame> second = VXPlannedNoteFrame::initWithNote(note.get(), 0, false, false, split);
    uint64_t rest = 0;
    for (uint64_t i = 1; i < chunks->count(); ++i) {
        auto* chunk = dynamic_cast<VXLineChunk*>(chunks->objectAtIndex(i));
        rest += chunk->logicalLength();
        second->addChunkChunkHeightChunkFlags(pf::Ref<pf::Object>(chunks->objectAtIndex(i)), chunk->chunkHeight(), 0);
    }
    pf::Ref<VXNoteFrame> top = first->makeNoteFramePreviousSpaceAfterColumnWidth(nullptr, 0, 60);
    pf::Ref<VXNoteFrame> below = second->makeNoteFramePreviousSpaceAfterColumnWidth(nullptr, 0, 60);
    EXPECT_EQ(top->logicalOffset(), 0u);
    // The frames answer in offsets of the note's own text, so the prefix comes off: the top frame
    // is 2 shorter than its line, and the lower one starts at split - 2. Its length needs no
    // correction, because no prefix lies in it.
    EXPECT_EQ(top->logicalLength(), split - 2);
    EXPECT_EQ(below->logicalOffset(), split - 2);
    EXPECT_EQ(below->logicalLength(), rest);
    // The correction is the prefix length in the frame that holds the prefix and 0 in the one that
    // continues the note.
    EXPECT_EQ(top->containerOffsetCorrection(), 2);
    EXPECT_EQ(below->containerOffsetCorrection(), 0);
    EXPECT_EQ(top->box().size.width, 60);
    EXPECT_DOUBLE_EQ(top->box().size.height, firstChunk->chunkHeight());

    // Only the first frame shows the symbol; a click on it is inside it and
    // lands before the note's first character.
    const pf::Rect symbol = top->getSymbolRect();
    EXPECT_GT(symbol.size.width, 0);
    EXPECT_EQ(below->getSymbolRect().size.width, 0);
    const pf::Point onSymbol{symbol.origin.x + 1, symbol.origin.y + symbol.size.height / 2};
    // The point lies one point in from the symbol's left edge, at half its height.
    EXPECT_TRUE(top->clickIsInsideSymbol(onSymbol));
    // The symbol stands in front of offset 0 of the note's text. The answer is held at 0 with the
    // leading edge, so a click there does not give an offset before the text.
    const VXCharacterEdge hit = top->hitTestContainerAdjustForClick(onSymbol, true);
    EXPECT_EQ(hit.offset, 0u);
    EXPECT_TRUE(hit.leadingEdge);
    // The deep hit test has to agree with the plain one for the same point.
    const VXTextLocationEdge deep = top->deepHitTestContainerMostDeepContainer(onSymbol, nullptr);
    EXPECT_EQ(deep.location.rootOffset, 0u);
    EXPECT_TRUE(deep.leadingEdge);
    // Further right on the first line is text of the note.
    const pf::Point inText{50, symbol.origin.y + symbol.size.height / 2};
    EXPECT_FALSE(top->clickIsInsideSymbol(inText));
    // The offset must be above 0 here; otherwise the whole first line would be answering like the
    // symbol.
    EXPECT_GT(top->hitTestContainerAdjustForClick(inText, true).offset, 0u);
}

TEST(VXNoteLineCache, linesAreFoundInAnyOrderAndGapsAnswerNone)
{
    // Chunks at 0..4, 4..8 and, after a dropped chunk, 12..16.
    auto chunks = pf::Array::withObjects(
        {exactLine({.length = 4, .offset = 0}), exactLine({.length = 4, .offset = 4}), exactLine({.length = 4, .offset = 12})});
    pf::Ref<VXNoteLineCache> cache = VXNoteLineCache::initWithChunkArray(chunks.get());
    struct Ask {
        uint64_t offset;
        int chunk;   // -1: none
    };
    // The offsets jump forwards and back and some come twice, so the answer must not depend on the
    // previous question. 8 falls in the gap, 16 is the end of the last chunk, and 2 lies inside a
    // chunk: only the exact start of a line finds it.
    const Ask asks[] = {{12, 2}, {0, 0}, {4, 1}, {8, -1}, {12, 2}, {4, 1}, {16, -1}, {0, 0}, {2, -1}};
    for (const Ask& ask : asks) {
        VXLayoutLine* line = cache->getLineAtOffset({ask.offset, 0});
        pf::Object* expected = ask.chunk < 0 ? nullptr : chunks->objectAtIndex(ask.chunk);
        EXPECT_EQ(line ? dynamic_cast<pf::Object*>(line) : nullptr, expected) << ask.offset;
    }
    // A cache made from no array is still usable and finds nothing.
    EXPECT_EQ(VXNoteLineCache::initWithChunkArray(nullptr)->getLineAtOffset({0, 0}), nullptr);
}

TEST(VXNoteStreamDivider, theRuleCoversItsShareOfTheWidthWhereThePlacementSays)
{
    struct Case {
        int32_t placement;
        double start, end;
        bool line;
    };
    // A coverage of 25 percent of 400 is a rule of 100 points. Placement 1 puts it at the start, 2
    // at the end from 300 to 400, and 3 in the middle, from (400 - 100) / 2 = 150 to 250.
    // Placement 0 draws no rule.
    const Case cases[] = {{1, 0, 100, true}, {2, 300, 400, true}, {3, 150, 250, true}, {0, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        pf::Ref<VXNoteStream> stream = noteStream("F", 0);
        stream->setAttributeForKey(pf::Ref<pf::Object>(VXNoteSeperatorPlacement::noteSeperatorPlacementWithValue(c.placement)),
                                   kSeperatorPlacmentOverride);
        stream->setAttributeForKey(pf::Ref<pf::Object>(VXFloat::initWithNumber(25)), kSeperatorCoverageOverride);
        stream->setAttributeForKey(pf::Ref<pf::Object>(VXFloat::initWithNumber(6)), kSpaceAboveSeperatorOverride);
        stream->setAttributeForKey(pf::Ref<pf::Object>(VXFloat::initWithNumber(4)), kSpaceBelowSeperatorOverride);
        pf::Ref<VXDivider> divider = generateDividerForFrameWidth(stream.get(), 400);
        // The height is the space above plus the space below, 6 + 4, and it is the same when no
        // rule is drawn. The line position equals the space below.
        EXPECT_EQ(divider->height(), 10);
        EXPECT_EQ(divider->linePosition(), 4);
        EXPECT_EQ(divider->drawesLine(), c.line);
        EXPECT_EQ(divider->strokeStart(), c.start);
        EXPECT_EQ(divider->strokeEnd(), c.end);
        // Kept for the width; another width or a forced build makes a new one.
        EXPECT_EQ(generateDividerForFrameWidth(stream.get(), 400), divider);
        // Stream and width are unchanged here, so only the forcing argument can account for a new
        // divider.
        EXPECT_NE(generateDividerForFrameWidthIgnoreCache(stream.get(), 400, true), divider);
        // Start and length both go with the width, so half the width halves the end: 50, 200, 125
        // and 0.
        EXPECT_EQ(generateDividerForFrameWidth(stream.get(), 200)->strokeEnd(), c.end / 2);
    }
}

} // namespace
