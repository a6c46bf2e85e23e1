/*
 * Checks the CRC, gzip packing and expanding, inflation through a reader that is fed in pieces,
 * and a reader that fetches from its source ahead of time on another thread. The gzip tool serves
 * as an independent judge in both directions, so it has to be installed for these tests to pass.
 * Bad input is made from good packed data by cutting it or flipping bits, often at positions
 * counted from the end, where the trailer holds four bytes of CRC and then four of length.
 * Generated input comes from fixed seeds, so a failure repeats.
 */
#include "foundation/codec/VXCRCAndGzip.h"
#include "foundation/codec/VXGzipInflatingReader.h"
#include "foundation/codec/VXReadAheadReader.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>
#include <optional>
#include <random>

namespace {

QByteArray sampleText(int size, unsigned seed)
{
    // Words from a small vocabulary: compressible, like the system's XML.
    static const char* const words[] = {"<style ", "value='", "12.5' ", "/>", "paragraph", "\n", "é", "中文", "\xF0\x9F\x98\x80"};
    std::mt19937 rng(seed);
    QByteArray out;
    while (out.size() < size)
        out += words[rng() % std::size(words)];
    // This may cut a multi-byte character in half. The codec sees only bytes, so the exact length
    // matters and valid text does not.
    out.truncate(size);
    return out;
}

QByteArray randomBytes(int size, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (auto& b : out)
        b = char(rng());
    return out;
}

// Runs a program with the bytes on its input; answers its output.
QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // gzip reads until its input ends; with the channel left open it would wait for more until the
    // timeout.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitCode();
    return process.readAllStandardOutput();
}

} // namespace

TEST(CodecCRC, StandardCheckValueAndPiecewiseUpdates)
{
    const QByteArray digits = "123456789";
    EXPECT_EQ(crc32(digits), 0xCBF43926u);
    EXPECT_EQ(crc32(QByteArray()), 0u);
    const auto* p = reinterpret_cast<const unsigned char*>(digits.constData());
    EXPECT_EQ(crc(p, 9), 0xCBF43926u);
    // The running value passed between calls is itself a finished CRC and starts at 0, so four
    // bytes and then five give the same result as nine at once.
    EXPECT_EQ(update_crc(update_crc(0, p, 4), p + 4, 5), 0xCBF43926u);
    EXPECT_EQ(update_crc(0x1234u, p, -1), 0x1234u);
}

TEST(CodecGzip, CompressedDataHasTheFixedHeaderAndTheTrailerAndReadsWithTheGzipTool)
{
    for (int size : {1, 100, 70000, 2000000}) {
        const QByteArray input = sampleText(size, unsigned(size));
        const auto packed = gzip_compress(input);
        ASSERT_TRUE(packed);
        // These ten bytes are the whole header, without optional fields. That is why other tests
        // can drop it with mid(10) and put a header of their own before the body.
        EXPECT_EQ(packed->left(10), QByteArray::fromHex("1F8B0800000000000003"));
        const QByteArray trailer = packed->right(8);
        // Trailer numbers are stored low byte first. The cast to uint8_t comes first because char
        // may be signed, and a byte such as 0xFF would otherwise widen to all ones.
        const uint32_t storedCRC = uint32_t(uint8_t(trailer[0])) | uint32_t(uint8_t(trailer[1])) << 8
                                 | uint32_t(uint8_t(trailer[2])) << 16 | uint32_t(uint8_t(trailer[3])) << 24;
        EXPECT_EQ(storedCRC, crc32(input));
        const uint32_t storedLength = uint32_t(uint8_t(trailer[4])) | uint32_t(uint8_t(trailer[5])) << 8
                                    | uint32_t(uint8_t(trailer[6])) << 16 | uint32_t(uint8_t(trailer[7])) << 24;
        EXPECT_EQ(storedLength, uint32_t(size));
        int exitCode = -1;
        // The tool is asked as well as gzip_expand, since a mistake shared by packer and expander
        // would cancel out in a round trip.
        EXPECT_EQ(run("gzip", {"-dc"}, *packed, &exitCode), input) << size;
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(gzip_expand(*packed), input);
    }
}

TEST(CodecGzip, ExpandsWhatTheGzipToolWritesIncludingAStoredFileName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray input = sampleText(300000, 3);
    const QString path = dir.filePath("main.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(input);
    file.close();
    QProcess gzip;
    gzip.start("gzip", {"-9", "-k", path});   // stores the file name and time
    ASSERT_TRUE(gzip.waitForFinished(60000));
    QFile packedFile(path + ".gz");
    ASSERT_TRUE(packedFile.open(QIODevice::ReadOnly));
    const QByteArray packed = packedFile.readAll();
    // Without this flag bit the packed file would hold no name, and the test would pass without
    // covering that header field.
    ASSERT_TRUE(uint8_t(packed[3]) & 0x08) << "gzip did not store the name";
    EXPECT_EQ(gzip_expand(packed), input);

    // The other optional header fields: a comment, an extra field and a header CRC.
    QByteArray header = QByteArray::fromHex("1F8B08") + char(0x02 | 0x04 | 0x10) + QByteArray(6, '\0');
    header += QByteArray::fromHex("0300") + "abc";   // extra field of three bytes
    header += QByteArray("a comment") + '\0';
    // The header CRC is the low half of the CRC-32 over the header bytes before it, so it can be
    // computed only once the last field has been added.
    const uint32_t headerCRC = crc32(header) & 0xFFFF;
    header += char(headerCRC & 0xFF);
    header += char(headerCRC >> 8);
    const QByteArray body = gzip_compress(input)->mid(10);
    EXPECT_EQ(gzip_expand(header + body), input);
    QByteArray badHeaderCRC = header + body;
    // The last header byte belongs to the header CRC. Body and trailer stay intact, so only the
    // header check can refuse this.
    badHeaderCRC[header.size() - 1] = char(~badHeaderCRC[header.size() - 1]);
    EXPECT_FALSE(gzip_expand(badHeaderCRC));
}

TEST(CodecGzip, DamagedOrTruncatedDataIsRefusedNotHandedOutInPart)
{
    const QByteArray input = sampleText(50000, 11) + randomBytes(5000, 12);
    const QByteArray packed = *gzip_compress(input);
    // Steps by 1 within 64 bytes of either end, where header and trailer lie, and by 97 in
    // between. It begins at 1 because a cut at 0 leaves empty data, which is valid and expands to
    // empty data.
    for (qsizetype cut = 1; cut < packed.size(); cut += (cut < 64 || packed.size() - cut < 64) ? 1 : 97)
        EXPECT_FALSE(gzip_expand(packed.left(cut))) << "cut at " << cut;

    auto flipped = [&](qsizetype at) {
        QByteArray d = packed;
        d[at] = char(d[at] ^ 0x01);
        return d;
    };
    EXPECT_FALSE(gzip_expand(flipped(packed.size() - 8))) << "wrong CRC";
    EXPECT_FALSE(gzip_expand(flipped(packed.size() - 4))) << "wrong length";
    EXPECT_FALSE(gzip_expand(flipped(0))) << "no gzip magic";
    EXPECT_FALSE(gzip_expand(flipped(2))) << "not deflate";
    EXPECT_FALSE(gzip_expand(packed + "x")) << "bytes after the member";
    EXPECT_FALSE(gzip_expand(QByteArray(40, 'x')));
    // Damage inside the deflate stream: refused either by inflate or by the CRC.
    for (qsizetype at = 10; at < packed.size() - 8; at += 501)
        EXPECT_FALSE(gzip_expand(flipped(at))) << "flipped at " << at;
}

TEST(CodecGzip, RoundTripsAnyDataAndLeavesEmptyDataAlone)
{
    for (unsigned seed = 0; seed < 20; ++seed) {
        // Seed 0 gives a length of 0, so the empty case is part of the round trip; odd seeds take
        // random bytes, which hardly compress.
        const QByteArray input = (seed % 2) ? randomBytes(int(seed * 3001), seed) : sampleText(int(seed * 7919), seed);
        EXPECT_EQ(gzip_expand(*gzip_compress(input)), input) << seed;
    }
    // A high ratio makes the output grow many times.
    const QByteArray zeros(20 * 1024 * 1024, '\0');
    const QByteArray packed = *gzip_compress(zeros);
    EXPECT_LT(packed.size(), 100000);
    EXPECT_EQ(gzip_expand(packed), zeros);
    // A caller's bound (and the 1 GiB default) stops a bomb before it fills memory.
    bool tooLarge = false;
    EXPECT_EQ(gzip_expand(packed, 1024 * 1024, &tooLarge), std::nullopt);
    EXPECT_TRUE(tooLarge);
    EXPECT_EQ(gzip_expand(packed, zeros.size() - 1, &tooLarge), std::nullopt);
    EXPECT_TRUE(tooLarge);
    // The flag is still true from the call before, so this also shows that a call resets it.
    EXPECT_EQ(gzip_expand(packed, zeros.size(), &tooLarge), zeros) << "contents exactly at the bound fit";
    EXPECT_FALSE(tooLarge);
    QByteArray damaged = packed;
    // The fifth byte from the end is the last one of the CRC. The contents fit the bound exactly,
    // so damage is the one thing left to report.
    damaged[damaged.size() - 5] = char(~damaged[damaged.size() - 5]);
    EXPECT_EQ(gzip_expand(damaged, zeros.size(), &tooLarge), std::nullopt);
    EXPECT_FALSE(tooLarge) << "damage is no size";

    EXPECT_EQ(gzip_compress(QByteArray()), QByteArray());
    EXPECT_EQ(gzip_expand(QByteArray()), QByteArray());
}

namespace {

using GzipFailure = VXGzipInflatingReader::Failure;

struct InflationOutcome {
    GzipFailure failure = GzipFailure::None;
    QByteArray bytes;   // all of them only without a failure
};

// Inflated through the reader: the compressed bytes handed over `feed` at a
// time, the inflated ones asked for `piece` at a time.
InflationOutcome inflatedInPieces(const QByteArray& packed, uint64_t bound, qsizetype feed, qsizetype piece)
{
    qsizetype fed = 0;
    VXGzipInflatingReader reader(
        [&](char* into, int64_t capacity) {
            // Hands over no more than the reader has room for, even if feed is larger. Once
            // everything is fed n is 0, which tells the reader that the input has ended.
            const qsizetype n = std::min({feed, qsizetype(capacity), packed.size() - fed});
            std::copy_n(packed.constData() + fed, n, into);
            fed += n;
            return int64_t(n);
        },
        bound);
    InflationOutcome outcome;
    QByteArray buffer(piece, Qt::Uninitialized);
    // A positive count is bytes, 0 is the end and a negative count a failure, after which the
    // bytes collected so far are only a part.
    for (int64_t n = 0; (n = reader.read(buffer.data(), piece)) != 0;) {
        if (n < 0)
            break;
        outcome.bytes.append(buffer.constData(), qsizetype(n));
    }
    outcome.failure = reader.failure();
    return outcome;
}

// What expanding the whole buffer concludes, in the reader's terms.
GzipFailure wholeExpansionFailure(const QByteArray& packed, uint64_t bound)
{
    bool tooLarge = false;
    const std::optional<QByteArray> whole = gzip_expand(packed, qsizetype(bound), &tooLarge);
    // No result with the flag clear means damage. Unreadable cannot come up here, because a buffer
    // in memory has no source that could fail.
    return whole ? GzipFailure::None : tooLarge ? GzipFailure::TooLarge : GzipFailure::Damaged;
}

// A gzip member, the bound it is inflated within, and how that ends.
struct GzipCase {
    const char* what;
    QByteArray data;
    uint64_t bound;
    GzipFailure expected;
};

} // namespace

TEST(CodecGzipInPieces, ReadInPiecesEndsAsTheWholeExpansionAndTheGzipToolEnd)
{
    const QByteArray input = sampleText(40000, 21) + randomBytes(3000, 22);
    const QByteArray packed = *gzip_compress(input);
    auto flipped = [&](qsizetype at) {
        QByteArray d = packed;
        d[at] = char(d[at] ^ 0x10);
        return d;
    };
    QByteArray header = QByteArray::fromHex("1F8B08") + char(0x02 | 0x04 | 0x08 | 0x10) + QByteArray(6, '\0');
    // Gzip fixes this order: extra field, name, comment. The zero bytes are added as separate
    // chars because appending a C string leaves its terminator out.
    header += QByteArray::fromHex("0300") + "abc" + "main.xml" + '\0' + "a comment" + '\0';
    const uint32_t headerCRC = crc32(header) & 0xFFFF;
    header += char(headerCRC & 0xFF);
    header += char(headerCRC >> 8);
    const QByteArray zeros(8 << 20, '\0');
    const uint64_t size = uint64_t(input.size());
    const uint64_t ample = uint64_t(1) << 30;
    const GzipCase cases[] = {
        {"intact", packed, ample, GzipFailure::None},
        {"every optional header field", header + packed.mid(10), ample, GzipFailure::None},
        {"empty", QByteArray(), ample, GzipFailure::None},
        {"exactly at the bound", packed, size, GzipFailure::None},
        {"cut in the header", packed.left(6), ample, GzipFailure::Damaged},
        {"cut part-way", packed.left(packed.size() / 2), ample, GzipFailure::Damaged},
        {"cut in the trailer", packed.left(packed.size() - 3), ample, GzipFailure::Damaged},
        {"corrupt part-way", flipped(packed.size() / 2), ample, GzipFailure::Damaged},
        {"a CRC that differs", flipped(packed.size() - 8), ample, GzipFailure::Damaged},
        {"a length that differs", flipped(packed.size() - 4), ample, GzipFailure::Damaged},
        {"a header CRC that differs", header.left(header.size() - 1) + char(~header.back()) + packed.mid(10), ample,
         GzipFailure::Damaged},
        {"bytes after the member", packed + "x", ample, GzipFailure::Damaged},
        {"the bound reached mid-stream", packed, size / 2, GzipFailure::TooLarge},
        {"one byte past the bound", packed, size - 1, GzipFailure::TooLarge},
        {"zeros far past the bound", *gzip_compress(zeros), 1 << 20, GzipFailure::TooLarge},
    };
    // Each side ranges from one byte at a time to more than the whole data, so header fields,
    // deflate data and trailer get split at many different places.
    const struct {
        qsizetype feed, piece;
    } pieces[] = {{1, 7}, {7, 1}, {4096, 65536}, {1 << 20, 3}};
    for (const auto& c : cases) {
        ASSERT_EQ(wholeExpansionFailure(c.data, c.bound), c.expected) << c.what;
        // The tool knows nothing of the bound, and that empty data expands to empty data is this
        // codec's own rule, so such cases are not put to it. Any nonzero exit counts as a refusal,
        // its warning about trailing bytes included.
        if (c.bound == ample && !c.data.isEmpty()) {
            int exitCode = -1;
            run("gzip", {"-dc"}, c.data, &exitCode);
            EXPECT_EQ(exitCode == 0, c.expected == GzipFailure::None) << c.what << ": the gzip tool disagrees";
        }
        for (const auto& p : pieces) {
            const InflationOutcome outcome = inflatedInPieces(c.data, c.bound, p.feed, p.piece);
            EXPECT_EQ(outcome.failure, c.expected) << c.what << ", fed " << p.feed << ", read " << p.piece;
            if (c.expected == GzipFailure::None) {
                EXPECT_EQ(outcome.bytes, c.data.isEmpty() ? QByteArray() : input) << c.what;
            }
            // Holds for failures too: what was handed out before the bound was hit must still fit
            // within it.
            EXPECT_LE(uint64_t(outcome.bytes.size()), c.bound) << c.what << ": never a byte past the bound";
        }
    }
}

TEST(CodecGzipInPieces, AReaderStoppedEarlyDrainsToHowTheMemberEnds)
{
    const QByteArray input = sampleText(200000, 31);
    const QByteArray packed = *gzip_compress(input);
    QByteArray damagedLate = packed;
    // The sixth byte from the end is part of the stored CRC, so the contents inflate correctly and
    // the damage shows only at the very end.
    damagedLate[damagedLate.size() - 6] = char(~damagedLate[damagedLate.size() - 6]);
    const GzipCase cases[] = {
        {"intact", packed, uint64_t(input.size()), GzipFailure::None},
        {"damaged after the bytes read", damagedLate, uint64_t(1) << 30, GzipFailure::Damaged},
        {"past the bound after the bytes read", packed, uint64_t(input.size()) - 10, GzipFailure::TooLarge},
    };
    for (const auto& c : cases) {
        qsizetype fed = 0;
        VXGzipInflatingReader reader(
            [&](char* into, int64_t capacity) {
                const qsizetype n = std::min(qsizetype(capacity), c.data.size() - fed);
                std::copy_n(c.data.constData() + fed, n, into);
                fed += n;
                return int64_t(n);
            },
            c.bound);
        char first[100];
        ASSERT_EQ(reader.read(first, sizeof first), 100) << c.what;
        EXPECT_EQ(QByteArray(first, 100), input.left(100)) << c.what;
        // Draining inflates the rest without handing it out. With a bound 10 short of the size,
        // the first 100 bytes still read well and only this call meets the bound.
        EXPECT_EQ(reader.drain(), c.expected) << c.what;
        // The source is read to its end even in the case where the bound is passed first.
        EXPECT_EQ(fed, c.data.size()) << c.what << ": drained to the end";
    }

    // A source that fails is no damage: its own error stands.
    int calls = 0;
    VXGzipInflatingReader failing(
        [&](char* into, int64_t capacity) -> int64_t {
            // The first call gives at most half the data and the second fails. Had it returned 0
            // instead, the same bytes would count as cut short and so as damaged.
            if (calls++ > 0)
                return -1;
            const qsizetype n = std::min(qsizetype(capacity), packed.size() / 2);
            std::copy_n(packed.constData(), n, into);
            return n;
        },
        uint64_t(1) << 30);
    EXPECT_EQ(failing.drain(), GzipFailure::Unreadable);
}

// Read ahead on a thread of its own, a source gives the same bytes in the
// same order and ends as it ends, whatever sizes each side reads in; once
// stopped, the source is its owner's again.
TEST(CodecReadAhead, GivesTheSourcesBytesInOrderAndEndsAsItEnds)
{
    QByteArray bytes(60000, Qt::Uninitialized);
    std::mt19937 random(7);
    for (char& byte : bytes)
        byte = char(random());
    // A source can end with 0 or fail with -1; either must reach the caller only after all the
    // bytes before it.
    for (const int64_t ending : {int64_t(0), int64_t(-1)}) {
        for (const auto& [sourcePiece, readerPiece, aheadPiece] :
             {std::tuple{int64_t(1000), int64_t(333), int64_t(4096)}, std::tuple{int64_t(7), int64_t(65536), int64_t(5)},
              std::tuple{int64_t(65536), int64_t(1), int64_t(1 << 20)}}) {
            SCOPED_TRACE(testing::Message() << ending << " " << sourcePiece << " " << readerPiece << " " << aheadPiece);
            // Only the source touches this while the reader runs, so it needs no lock although the
            // source is called on another thread.
            qsizetype at = 0;
            auto source = [&](char* into, int64_t capacity) -> int64_t {
                const auto count = qsizetype(std::min<int64_t>({capacity, sourcePiece, bytes.size() - at}));
                if (count == 0)
                    return ending;
                std::memcpy(into, bytes.constData() + at, size_t(count));
                at += count;
                return count;
            };
            VXReadAheadReader reader(source, aheadPiece, 3);
            QByteArray read;
            std::vector<char> piece(static_cast<size_t>(readerPiece));
            int64_t count = 0;
            while ((count = reader.read(piece.data(), readerPiece)) > 0)
                read.append(piece.data(), qsizetype(count));
            EXPECT_EQ(count, ending);
            EXPECT_TRUE(read == bytes);
        }
    }

    // Written by the source on the reading thread, so the test may look at it only after stop()
    // has returned.
    qsizetype handedOut = 0;
    auto endless = [&](char* into, int64_t capacity) -> int64_t {
        std::memset(into, 'x', size_t(capacity));
        handedOut += qsizetype(capacity);
        return capacity;
    };
    VXReadAheadReader reader(endless, 100, 2);
    char first[10];
    EXPECT_EQ(reader.read(first, 10), 10);
    reader.stop();
    const qsizetype afterStop = handedOut;
    // Ten bytes were asked for; with pieces of 100 the limit leaves room for four calls of the
    // source.
    EXPECT_LE(afterStop, 400) << "it reads only a few pieces ahead";
    char rest[100];
    // Bytes fetched before the stop may still come out, so they are emptied first to reach the
    // final result.
    while (reader.read(rest, 100) > 0) {
    }
    // The -1 in place of 0 keeps an abandoned read from passing for a complete one.
    EXPECT_EQ(reader.read(rest, 100), -1) << "a stopped reader that did not reach the end fails";
    EXPECT_EQ(handedOut, afterStop) << "the source is not called once stopped";
}
