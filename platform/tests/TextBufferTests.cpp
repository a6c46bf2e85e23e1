// The gap buffer that holds attributed text's characters, against a plain
// QString: edits mostly next to the previous one (as typing does), some at
// random places, some large enough to grow or shrink the block, some that
// overwrite across the gap or insert a piece of the buffer itself. After every
// step the two must read alike everywhere, and copies taken along the way must
// not change. Equal texts must compare and hash alike wherever their gaps are,
// and different ones must not compare alike.

#include "pf/TextBuffer.h"

#include "platform/testing/TestSeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using pf::detail::TextBuffer;
using pf::detail::TextSegments;

namespace {

class Edits {
public:
    explicit Edits(uint32_t seed) : rng_(seed) {}

    uint64_t below(uint64_t n) { return n == 0 ? 0 : std::uniform_int_distribution<uint64_t>(0, n - 1)(rng_); }
    bool oneIn(uint64_t n) { return below(n) == 0; }

    QString text(uint64_t length)
    {
        QString s;
        for (uint64_t i = 0; i < length; ++i)
            s += QChar(char16_t(u'a' + below(26)));
        return s;
    }

    // Mostly within a few characters of the previous edit; now and then
    // anywhere, or at either end.
    uint64_t place(uint64_t length)
    {
        if (oneIn(10))
            place_ = below(length + 1);
        else if (oneIn(20))
            place_ = oneIn(2) ? 0 : length;
        else if (uint64_t step = below(9); place_ + step >= 4)
            place_ = place_ + step - 4;
        else
            place_ = 0;
        return std::min(place_, length);
    }

    // Small counts as in typing; sometimes thousands, which makes the block
    // grow or, deleted again, shrink.
    uint64_t count(uint64_t most)
    {
        uint64_t wanted = oneIn(40) ? 2000 + below(8000) : below(4);
        return std::min(wanted, most);
    }

private:
    std::mt19937 rng_;
    uint64_t place_ = 0;
};

struct Snapshot {
    TextBuffer buffer;
    QString text;
};

void expectSame(const TextBuffer& buffer, const QString& model, Edits& e)
{
    const uint64_t length = static_cast<uint64_t>(model.size());
    ASSERT_EQ(buffer.length(), length);
    for (int probe = 0; probe < 8 && length > 0; ++probe) {
        uint64_t i = e.below(length);
        ASSERT_EQ(buffer.at(i), model.at(qsizetype(i))) << "at " << i;
    }
    uint64_t start = e.below(length + 1), count = e.below(length - start + 1);
    const QString expected = model.mid(qsizetype(start), qsizetype(count));
    ASSERT_EQ(buffer.substring(start, count), expected) << "substring at " << start << " of " << count;
    // The pieces of a range tile it, each beginning where the last ended.
    QString joined;
    for (uint64_t at = start; at < start + count;) {
        QStringView piece = buffer.pieceFrom(at, start + count);
        ASSERT_GT(piece.size(), 0);
        joined += piece;
        at += static_cast<uint64_t>(piece.size());
    }
    ASSERT_EQ(joined, expected);
    std::vector<QChar> copied(count);
    buffer.copyTo(copied.data(), start, count);
    ASSERT_EQ(QString(copied.data(), qsizetype(count)), expected);
}

} // namespace

TEST(TextBufferRandom, EditsNearAndFarAgreeWithAPlainString)
{
    const uint32_t seed = testSeed(5113);
    SCOPED_TRACE(seedNote(seed));
    Edits e(seed);
    TextBuffer buffer;
    QString model;
    std::vector<Snapshot> snapshots;

    for (int step = 0; step < 20000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const uint64_t length = buffer.length();
        const uint64_t at = e.place(length);
        std::string op;
        switch (e.below(10)) {
        case 0:
        case 1:
        case 2: {
            op = "insert";
            QString text = e.text(length > 30000 ? 1 : e.count(10000));
            buffer.replace(at, 0, text);
            model.insert(qsizetype(at), text);
            break;
        }
        case 3:
        case 4:
        case 5: {
            op = "delete";
            // Backspace (the characters before `at`) as often as forward delete.
            uint64_t count = e.oneIn(2) ? e.count(at) : e.count(length - at);
            uint64_t from = count <= at && e.oneIn(2) ? at - count : std::min(at, length - count);
            buffer.replace(from, count, {});
            model.remove(qsizetype(from), qsizetype(count));
            break;
        }
        case 6: {
            op = "replace";
            uint64_t count = e.count(length - at);
            QString text = e.text(e.count(10000));
            buffer.replace(at, count, text);
            model.replace(qsizetype(at), qsizetype(count), text);
            break;
        }
        case 7: {
            // Same length: written in place, across the gap when it is inside.
            op = "overwrite";
            uint64_t count = e.count(length - at);
            QString text = e.text(count);
            buffer.replace(at, count, text);
            model.replace(qsizetype(at), qsizetype(count), text);
            break;
        }
        case 8: {
            // A view of the buffer's own block, which the edit may move or free.
            op = "insert a piece of itself";
            if (length == 0)
                continue;
            uint64_t from = e.below(length);
            QStringView piece = buffer.pieceFrom(from, std::min(length, from + 1 + e.below(50)));
            QString expected = piece.toString();
            uint64_t count = e.count(length - at);
            buffer.replace(at, count, piece);
            model.replace(qsizetype(at), qsizetype(count), expected);
            break;
        }
        default: {
            op = "copy";
            if (e.oneIn(3)) {
                snapshots.push_back({e.oneIn(2) ? buffer : buffer.withoutGap(), model});
                ASSERT_EQ(snapshots.back().buffer.toString(), model);
            } else if (e.oneIn(20)) {
                buffer = TextBuffer(model);   // shares the string's block
                ASSERT_EQ(buffer.gapLength(), 0u);
            }
            break;
        }
        }
        SCOPED_TRACE(op + " at " + std::to_string(at));
        expectSame(buffer, model, e);
        if (HasFatalFailure())
            return;
        // A gap larger than half the text, beyond the slack, is given back.
        ASSERT_LE(buffer.gapLength(), buffer.length() / 2 + 4096);
        if (step % 100 == 0) {
            ASSERT_EQ(buffer.toString(), model);
            const TextBuffer fresh(model);
            ASSERT_TRUE(buffer.equals(fresh));
            ASSERT_TRUE(fresh.equals(buffer));
            ASSERT_EQ(buffer.hash(), fresh.hash()) << "the hash must not depend on the gap";
            for (const auto& shot : snapshots)
                ASSERT_EQ(shot.buffer.toString(), shot.text) << "a copy changed with the buffer";
        }
    }
    ASSERT_EQ(buffer.toString(), model);
}

TEST(TextBuffer, DifferentTextsAreUnequalWhereverTheirGapsAre)
{
    // Equal lengths, one unit apart, at each side of the gap and on it.
    TextBuffer a(QStringLiteral("abcdefgh")), b(QStringLiteral("abcdefgh"));
    a.replace(3, 0, QStringLiteral("x"));
    a.replace(3, 1, {});
    ASSERT_GT(a.gapLength(), 0u);
    for (uint64_t i = 0; i < 8; ++i) {
        TextBuffer c = b;
        c.replace(i, 1, QStringLiteral("Z"));
        EXPECT_FALSE(a.equals(c)) << "differs at " << i;
        EXPECT_FALSE(c.equals(a)) << "differs at " << i;
    }
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.hash(), b.hash());
}

TEST(TextBuffer, TextReadInPiecesAtTheEndThenSqueezedKeepsEveryPieceAndLeavesCopiesAlone)
{
    // As a reader appends a long text: pieces at the end, some replacing the
    // last characters, one the size of all before it; a copy taken midway
    // shares the block and must keep its characters.
    TextBuffer buffer;
    QString model;
    Edits e(7);
    std::vector<Snapshot> copies;
    for (int step = 0; step < 3000; ++step) {
        const uint64_t replaced = e.oneIn(5) ? std::min<uint64_t>(e.below(4), uint64_t(model.size())) : 0;
        const QString piece = step == 2000 ? e.text(uint64_t(model.size())) : e.text(1 + e.below(40));
        buffer.replace(uint64_t(model.size()) - replaced, replaced, piece);
        model.replace(model.size() - qsizetype(replaced), qsizetype(replaced), piece);
        if (step % 700 == 0)
            copies.push_back({buffer, model});
    }
    ASSERT_EQ(buffer.toString(), model);
    for (const auto& copy : copies)
        EXPECT_EQ(copy.buffer.toString(), copy.text);

    // Squeezed with its gap at the end, in the middle, and shared with a
    // copy: the characters stay, the room goes, the copy keeps its own.
    TextBuffer middle = buffer;
    middle.replace(10, 5, {});
    const TextBuffer sharing = middle;
    const QString middleText = middle.toString();
    for (TextBuffer* squeezed : {&buffer, &middle}) {
        squeezed->squeeze();
        EXPECT_EQ(squeezed->gapLength(), 0u);
        squeezed->replace(squeezed->length(), 0, QStringLiteral("!"));
    }
    EXPECT_EQ(buffer.toString(), model + "!");
    EXPECT_EQ(middle.toString(), middleText + "!");
    EXPECT_EQ(sharing.toString(), middleText);
}

TEST(TextBuffer, RoomMadeForEditingTakesTheFirstKeystrokeInPlaceAndLeavesACopyAlone)
{
    // A long text as read (no gap) and shared with the stored copy it came
    // from: the room is made once, at the end, in a block of its own; a
    // keystroke in the middle then moves the gap there and fills one unit
    // of it instead of building the block again.
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    TextBuffer buffer{text};
    const TextBuffer stored = buffer;
    buffer.makeRoomForEditing();
    const uint64_t room = buffer.gapLength();
    EXPECT_EQ(buffer.gapStart(), buffer.length());
    EXPECT_GE(room, buffer.length() / 4);
    buffer.makeRoomForEditing();   // already has its room
    EXPECT_EQ(buffer.gapLength(), room);

    const uint64_t middle = buffer.length() / 2;
    buffer.replace(middle, 0, QStringLiteral("x"));
    EXPECT_EQ(buffer.gapStart(), middle + 1);
    EXPECT_EQ(buffer.gapLength(), room - 1);
    EXPECT_EQ(buffer.toString(), QString(text).insert(qsizetype(middle), QLatin1Char('x')));
    EXPECT_EQ(stored.toString(), text);
}

TEST(TextBuffer, ALongTextIsCutIntoSegmentsWithLittleRoomAndStillTakesTypingInPlace)
{
    // The room of a book-sized text is memory the first edit maps in: each
    // segment keeps a little, far below a quarter of the text, and typing
    // in the middle fills its own segment's room without building any block
    // again (which would leave a quarter of a segment as the gap).
    const QString text = QStringLiteral("abcdefghij").repeated(800000);
    TextBuffer buffer{text};
    const TextBuffer stored = buffer;
    buffer.makeRoomForEditing();
    ASSERT_GE(buffer.segmentCount(), text.size() / (2 * TextSegments::Size));
    ASSERT_LE(buffer.segmentCount(), text.size() / TextSegments::Least);

    const uint64_t middle = buffer.length() / 2;
    buffer.replace(middle, 0, QStringLiteral("x"));
    const uint64_t room = buffer.gapLength();
    EXPECT_GE(room, uint64_t(1000));
    EXPECT_LT(room, TextSegments::Size);
    for (uint64_t i = 1; i < 1000; ++i)
        buffer.replace(middle + i, 0, QStringLiteral("x"));
    EXPECT_EQ(buffer.gapStart(), middle + 1000);
    EXPECT_EQ(buffer.gapLength(), room - 999);
    EXPECT_EQ(buffer.toString(), QString(text).insert(qsizetype(middle), QString(1000, QLatin1Char('x'))));
    EXPECT_EQ(stored.toString(), text);
    EXPECT_EQ(stored.segmentCount(), 1u) << "a text as read stays the one block it shares";
}

namespace {

// Where the pieces of the whole text end: the ends of gaps and of
// segments, the places where reads and edits change blocks.
std::vector<uint64_t> pieceEnds(const TextBuffer& buffer)
{
    std::vector<uint64_t> ends;
    for (uint64_t at = 0, total = buffer.length(); at < total;) {
        at += static_cast<uint64_t>(buffer.pieceFrom(at, total).size());
        ends.push_back(at);
    }
    return ends;
}

// Letters with now and then a surrogate pair, so that pairs come to lie
// across the blocks' ends.
QString lettersAndPairs(Edits& e, uint64_t length)
{
    QString s(qsizetype(length), Qt::Uninitialized);
    for (uint64_t i = 0; i < length; ++i)
        s[qsizetype(i)] = QChar(char16_t(u'a' + e.below(26)));
    for (uint64_t i = 0; i + 1 < length; i += 1 + e.below(5000)) {
        s[qsizetype(i)] = QChar(char16_t(0xD834));
        s[qsizetype(i + 1)] = QChar(char16_t(0xDD1E));
    }
    return s;
}

// Reads of a long text: characters, ranges within a segment and across
// several, the pieces tiling a range, a copy out.
void expectSameLong(const TextBuffer& buffer, const QString& model, Edits& e, uint64_t near)
{
    const uint64_t length = static_cast<uint64_t>(model.size());
    ASSERT_EQ(buffer.length(), length);
    ASSERT_GE(buffer.segmentCount(), (length + 2 * TextSegments::Size - 1) / (2 * TextSegments::Size));
    ASSERT_LE(buffer.segmentCount(), std::max<uint64_t>(1, length / TextSegments::Least));
    for (int probe = 0; probe < 16 && length > 0; ++probe) {
        const uint64_t i = probe % 2 ? e.below(length) : std::min(length - 1, near + e.below(64) - std::min<uint64_t>(near, 32));
        ASSERT_EQ(buffer.at(i), model.at(qsizetype(i))) << "at " << i;
    }
    for (uint64_t wide : {uint64_t(100), 3 * TextSegments::Size}) {
        const uint64_t start = e.below(length + 1), count = e.below(std::min(wide, length - start) + 1);
        const QString expected = model.mid(qsizetype(start), qsizetype(count));
        ASSERT_EQ(buffer.substring(start, count), expected) << "substring at " << start << " of " << count;
        QString joined;
        for (uint64_t at = start; at < start + count;) {
            QStringView piece = buffer.pieceFrom(at, start + count);
            ASSERT_GT(piece.size(), 0);
            joined += piece;
            at += static_cast<uint64_t>(piece.size());
        }
        ASSERT_EQ(joined, expected) << "pieces from " << start << " of " << count;
        std::vector<QChar> copied(count);
        buffer.copyTo(copied.data(), start, count);
        ASSERT_EQ(QString(copied.data(), qsizetype(count)), expected);
    }
}

} // namespace

TEST(TextBufferRandom, EditsOnATextOfManySegmentsAgreeWithAPlainString)
{
    // A text of a dozen segments and more, edited as a reader and a writer
    // would: typing and deleting next to the last edit, jumps to anywhere and
    // to the blocks' very ends, pastes that make a segment be cut, deletions
    // over whole segments that make neighbours join, a surrogate pair put
    // across a segment's end, squeezes and room made again, copies that
    // share blocks and then go their own way, and at the end a text short
    // enough to become one block again and long enough to be cut anew.
    const uint32_t seed = testSeed(9181);
    SCOPED_TRACE(seedNote(seed));
    Edits e(seed);
    QString model = lettersAndPairs(e, 12 * TextSegments::Size);
    TextBuffer buffer{model};
    buffer.makeRoomForEditing();
    ASSERT_GT(buffer.segmentCount(), 6u);
    std::vector<Snapshot> snapshots;
    uint64_t place = model.size() / 2;

    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const uint64_t length = buffer.length();
        std::string op;
        const uint64_t kind = e.below(20);
        if (kind < 2) {
            op = "jump";
            place = e.below(length + 1);
        } else if (kind < 4 && length > 0) {
            op = "jump to a block's end";
            const std::vector<uint64_t> ends = pieceEnds(buffer);
            place = ends[e.below(ends.size())];
        }
        place = std::min(place, length);
        if (kind < 10) {
            op += " type";
            const QString text = e.text(1 + e.below(3));
            buffer.replace(place, 0, text);
            model.insert(qsizetype(place), text);
            place += uint64_t(text.size());
        } else if (kind < 14) {
            op += " delete";
            const uint64_t count = std::min<uint64_t>(1 + e.below(3), place);
            place -= count;
            buffer.replace(place, count, {});
            model.remove(qsizetype(place), qsizetype(count));
        } else if (kind == 14) {
            op = "paste a segment's worth or more";
            const QString text = lettersAndPairs(e, TextSegments::Size / 2 + e.below(2 * TextSegments::Size));
            const uint64_t count = std::min<uint64_t>(e.below(100), length - place);
            buffer.replace(place, count, text);
            model.replace(qsizetype(place), qsizetype(count), text);
        } else if (kind == 15) {
            op = "delete across segments";
            const uint64_t count = std::min<uint64_t>(e.below(3 * TextSegments::Size), length - place);
            buffer.replace(place, count, {});
            model.remove(qsizetype(place), qsizetype(count));
        } else if (kind == 16 && length > 2) {
            op = "a pair across a block's end";
            const std::vector<uint64_t> ends = pieceEnds(buffer);
            const uint64_t end = std::max<uint64_t>(1, std::min(ends[e.below(ends.size())], length - 1));
            const QString high(QChar(char16_t(0xD83D))), low(QChar(char16_t(0xDE00)));
            buffer.replace(end - 1, 1, QStringLiteral("x") + high);   // ends the block before
            model.replace(qsizetype(end - 1), 1, QStringLiteral("x") + high);
            buffer.replace(end + 1, 0, low);
            model.insert(qsizetype(end + 1), low);
            ASSERT_EQ(buffer.substring(end, 2), high + low);
        } else if (kind == 17) {
            op = "overwrite across segments";
            const uint64_t count = std::min<uint64_t>(e.below(TextSegments::Size), length - place);
            const QString text = e.text(count);
            buffer.replace(place, count, text);
            model.replace(qsizetype(place), qsizetype(count), text);
        } else if (kind == 18 && length > 0) {
            // Inserted, or written over as many characters (maybe over
            // itself, maybe across a segment's end).
            op = "a piece of itself";
            const uint64_t from = e.below(length);
            QStringView piece = buffer.pieceFrom(from, std::min(length, from + 1 + e.below(50)));
            const QString expected = piece.toString();
            const uint64_t size = uint64_t(piece.size());
            const uint64_t count = e.oneIn(2) && place + size <= length ? size : 0;
            buffer.replace(place, count, piece);
            model.replace(qsizetype(place), qsizetype(count), expected);
        } else {
            op = "copy, squeeze or make room";
            if (e.oneIn(2))
                snapshots.push_back({buffer, model});
            else if (e.oneIn(2))
                buffer.squeeze();
            else
                buffer.makeRoomForEditing();
        }
        SCOPED_TRACE(op + " at " + std::to_string(place));
        expectSameLong(buffer, model, e, place);
        if (HasFatalFailure())
            return;
        if (step % 250 == 0) {
            ASSERT_EQ(buffer.toString(), model);
            const TextBuffer fresh(model);
            ASSERT_TRUE(buffer.equals(fresh));
            ASSERT_TRUE(fresh.equals(buffer));
            ASSERT_EQ(buffer.hash(), fresh.hash()) << "the hash must not depend on the segments";
            for (const auto& shot : snapshots)
                ASSERT_EQ(shot.buffer.toString(), shot.text) << "a copy changed with the buffer";
        }
    }
    for (const auto& shot : snapshots)
        ASSERT_EQ(shot.buffer.toString(), shot.text) << "a copy changed with the buffer";

    // Down to one block, then cut again as it grows.
    buffer.replace(100, buffer.length() - 200, {});
    model.remove(100, model.size() - 200);
    EXPECT_EQ(buffer.segmentCount(), 1u);
    EXPECT_EQ(buffer.toString(), model);
    for (int i = 0; i < 8; ++i) {
        const QString text = lettersAndPairs(e, TextSegments::Size / 3);
        buffer.replace(buffer.length() / 2, 0, text);
        model.insert(model.size() / 2, text);
    }
    EXPECT_GT(buffer.segmentCount(), 1u);
    expectSameLong(buffer, model, e, 0);
    EXPECT_EQ(buffer.toString(), model);
}

TEST(TextBuffer, LongTextsCompareAndHashByTheirCharactersAlone)
{
    // The same long text as one block, cut into segments, and edited back
    // to it elsewhere; and one unit apart at a segment's end.
    const QString text = QStringLiteral("segment ").repeated(int(TextSegments::Size));
    const TextBuffer whole{text};
    TextBuffer cut{text};
    cut.makeRoomForEditing();
    ASSERT_GT(cut.segmentCount(), 1u);
    cut.replace(5, 0, QStringLiteral("abc"));
    cut.replace(5, 3, {});
    EXPECT_TRUE(cut.equals(whole));
    EXPECT_TRUE(whole.equals(cut));
    EXPECT_EQ(cut.hash(), whole.hash());

    const std::vector<uint64_t> ends = pieceEnds(cut);
    ASSERT_GT(ends.size(), 2u);
    for (uint64_t at : {ends[0] - 1, ends[0], ends[1] - 1, ends[1]}) {
        TextBuffer other = cut;
        other.replace(at, 1, QStringLiteral("Z"));
        EXPECT_FALSE(other.equals(whole)) << "differs at " << at;
        EXPECT_FALSE(whole.equals(other)) << "differs at " << at;
        EXPECT_TRUE(cut.equals(whole)) << "the copy's edit reached the original";
    }
}

TEST(TextBuffer, AViewOfItselfWrittenAcrossASegmentsEndIsTakenBeforeAnyOfItIsWritten)
{
    // The last hundred characters of the first segment written over the
    // fifty before its end and the fifty after: the second half of the
    // view is among the characters the first half overwrites.
    Edits e(11);
    const QString text = lettersAndPairs(e, 3 * TextSegments::Size);
    TextBuffer buffer{text};
    buffer.makeRoomForEditing();
    const uint64_t end = pieceEnds(buffer)[0];
    ASSERT_GT(buffer.segmentCount(), 1u);
    const QStringView view = buffer.pieceFrom(end - 100, end);
    ASSERT_EQ(view.size(), 100);
    buffer.replace(end - 50, 100, view);
    EXPECT_EQ(buffer.toString(), QString(text).replace(qsizetype(end - 50), 100, text.mid(qsizetype(end - 100), 100)));
}
