/*
 * Turns the runs of a line into one compact byte block and builds equal runs from it again.
 * Freezing encodes the words, decodes the bytes to check them against the originals, and only then
 * stores them with one hold on each look. The block gives the run count, looks, characters, an
 * origins byte with an optional start point, and then the runs, told largely as differences from
 * what came before, so it must be read front to back. It contains raw look pointers and is good
 * only within the running process. Thawing leaves the block unchanged; discarding drops its holds.
 */
#include "strikes/glyphruns/VXFrozenRuns.h"

#include "strikes/glyphruns/VXCGStrike.h"

#include "typesetting/fonts/VXFont.h"
#include "unicode/database/VXReorderElements.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <typeinfo>

// Places words given in logical order: their levels give the visual order, and x then moves on by
// each word's width. With widths 10, 5 and 20, visual order 0, 2, 1 and x = 100, word 0 stands at
// 100, word 2 at 110 and word 1 at 130. Freezing, checking and thawing all use this one sum,
// because adding the widths in another order could change the last bits of a position.
std::vector<pf::Point> VXVisualOrderOrigins(const std::vector<pf::Ref<VXStrike>>& words, double x, double y,
                                            int16_t levelOfOtherWords)
{
    std::vector<pf::Point> origins(words.size());
    if (words.size() == 1) {
        origins.front() = {x, y};
    } else if (words.size() > 1) {
        std::vector<int16_t> levels(words.size());
        for (size_t i = 0; i < words.size(); ++i) {
            auto* run = dynamic_cast<VXCGStrike*>(words[i].get());
            levels[i] = run ? run->dirLevel() : levelOfOtherWords;
        }
        std::vector<uint64_t> order(words.size());
        ReorderElements(levels.data(), order.data(), order.size());
        // The order lists logical indexes by rising x, so the result is written back by logical
        // index and lines up with words.
        for (uint64_t logical : order) {
            origins[size_t(logical)] = {x, y};
            x += words[size_t(logical)]->advance().width;
        }
    }
    return origins;
}

namespace {

// How the block gives the runs' origins.
enum : uint8_t {
    kFrozenOriginsEach = 0,     // every run's origin follows its header
    kFrozenOriginsZero = 1,     // all at 0, 0 (a line never laid out)
    kFrozenOriginsPlaced = 2,   // the visual order from a start point
};

// A run's header byte: its glyph form in the low two bits (kFrozenFloatAsUnits
// for float advances that are whole font units), then these.
enum : uint8_t {
    // The byte is full: two bits for the form and six flags. Each flag says that something need
    // not be written, save kFrozenRunRare, which says that more follows.
    kFrozenRunUsualText = 0x04,      // characters of the line's text at the run's offset, covering it
    kFrozenRunPlainGlyphs = 0x08,    // each glyph one whole character outside any cluster
    kFrozenRunLookAsBefore = 0x10,   // the look of the run before
    kFrozenRunRare = 0x20,           // kashida, baseline shift, a split cluster or glyph offsets follow
    kFrozenRunAtPreviousEnd = 0x40,  // starts where the run before ends
    kFrozenRunCountIsLength = 0x80,  // as many glyphs as characters
};
// The one two-bit value that GlyphForm leaves free. It exists only in the block: the reader turns
// it back into GlyphForm::Float.
constexpr uint8_t kFrozenFloatAsUnits = 3;

// The text bits of a run whose text is not the usual.
enum : uint8_t {
    kFrozenTextHas = 0x1,
    kFrozenTextCovers = 0x2,
};

// Folds the sign into the lowest bit so that small differences of either sign stay short as
// varints: 0, -1, 1, -2 become 0, 1, 2, 3.
uint64_t frozenZigzag(int64_t value) { return (uint64_t(value) << 1) ^ uint64_t(value >> 63); }
int64_t frozenUnzigzag(uint64_t value) { return int64_t(value >> 1) ^ -int64_t(value & 1); }
// Stricter than ==: 0.0 and -0.0 differ, and a NaN equals one with the same bits, so a match means
// the very value that was frozen.
bool frozenSameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
// The whole number nearest a float advance in font units; what it gives
// back is checked bit for bit wherever it is used.
int64_t frozenUnitsOf(uint32_t floatBits, double scale)
{
    const double units = double(std::bit_cast<float>(floatBits)) / scale;
    // The negated test also catches NaN, for which the comparison is false. Such values give 0,
    // and the round-trip check in floatsAreUnits then turns the run down.
    if (!(std::fabs(units) < 2147483647.0))
        return 0;
    return int64_t(units < 0 ? units - 0.5 : units + 0.5);
}

class FrozenWriter {
public:
    void clear() { bytes_.clear(); }
    void byte(uint8_t value) { bytes_.push_back(value); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02. Values under 128 take one byte.
    void varint(uint64_t value)
    {
        while (value >= 0x80) {
            bytes_.push_back(uint8_t(value) | 0x80);
            value >>= 7;
        }
        bytes_.push_back(uint8_t(value));
    }
    // Copied in the machine's own byte order and without alignment, so the value has to be read
    // back through FrozenReader::raw with the same type.
    template <class T> void raw(const T& value)
    {
        const size_t at = bytes_.size();
        bytes_.resize(at + sizeof(T));
        std::memcpy(bytes_.data() + at, &value, sizeof(T));
    }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Reads our own bytes: running past their end is a fault of the writer.
class FrozenReader {
public:
    FrozenReader(const uint8_t* bytes, size_t size) : at_(bytes), end_(bytes + size) {}
    uint8_t byte()
    {
        assert(at_ < end_);
        return *at_++;
    }
    uint64_t varint()
    {
        uint64_t value = 0;
        // Ten bytes hold a full 64-bit value, so the loop ends there at the latest.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t next = byte();
            value |= uint64_t(next & 0x7F) << shift;
            if (!(next & 0x80))
                break;
        }
        return value;
    }
    template <class T> T raw()
    {
        assert(size_t(end_ - at_) >= sizeof(T));
        T value;
        std::memcpy(&value, at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    bool atEnd() const { return at_ == end_; }
    size_t left() const { return size_t(end_ - at_); }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

// A line's characters in about a byte each: ASCII as itself, a character
// of the current block of 128 (Hebrew, Arabic, ...) as 0x80 + its place,
// anything else as 0xFF and its two bytes, which makes its block current.
void writeFrozenText(FrozenWriter& out, const QString& text)
{
    out.varint(uint64_t(text.size()));
    // 0 means no block yet: the first character from 0x80 up is escaped and sets one.
    char16_t block = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x80) {
            out.byte(uint8_t(unit));
        } else if (block != 0 && (unit & 0xFF80) == block && (unit & 0x7F) != 0x7F) {
            // The last place of a block (0x7F) would come out as 0xFF, the escape mark, so such a
            // character takes the branch below. After U+05D0 has made its block current, U+05D1 is
            // written as 0x80 + 0x51 = 0xD1.
            out.byte(uint8_t(0x80 + (unit & 0x7F)));
        } else {
            out.byte(0xFF);
            out.raw(unit);
            block = char16_t(unit & 0xFF80);
        }
    }
}

QString readFrozenText(FrozenReader& in)
{
    QString text(qsizetype(in.varint()), Qt::Uninitialized);
    char16_t block = 0;
    for (QChar& c : text) {
        const uint8_t next = in.byte();
        if (next < 0x80) {
            c = QChar(char16_t(next));
        } else if (next != 0xFF) {
            // The writer uses this form only after an escape, so block is set by now: 0x0580 +
            // 0x51 gives U+05D1 again.
            c = QChar(char16_t(block + (next - 0x80)));
        } else {
            const auto unit = in.raw<char16_t>();
            c = QChar(unit);
            block = char16_t(unit & 0xFF80);
        }
    }
    return text;
}

// Gives the item's index in order of first appearance, adding it when it is new. Pointers are
// compared, so equal texts in two objects count as two.
template <class T> size_t frozenIndexOf(std::vector<const T*>& table, const T* item)
{
    const auto found = std::find(table.begin(), table.end(), item);
    if (found != table.end())
        return size_t(found - table.begin());
    table.push_back(item);
    return table.size() - 1;
}

} // namespace

// Writes and reads the block; a friend of the runs, so that freezing,
// thawing and comparing see their fields.
class VXFrozenRunsCodec {
public:
    using Look = VXCGStrike::Look;
    using GlyphForm = VXCGStrike::GlyphForm;
    using CompactGlyph = VXCGStrike::CompactGlyph;
    using StoredGlyph = VXCGStrike::StoredGlyph;
    using Rare = VXCGStrike::Rare;

    // The exact type test is what lets the codec static_cast the words later without checking them
    // again.
    static bool canFreeze(const VXStrike* word)
    {
        // Held by the line alone: nothing else sees the run go.
        return word && typeid(*word) == typeid(VXCGStrike) && word->retainCount() == 1;
    }

    // Into the writer's bytes, which it clears first.
    static void encode(const std::vector<pf::Ref<VXStrike>>& words, std::vector<const Look*>& looks, FrozenWriter& out)
    {
        // Collected in a first pass: whether a run has the usual text depends on the line having
        // just one text, and that must be known before the first header is written.
        std::vector<const VXCGStrikeCharacters*> texts;
        for (const pf::Ref<VXStrike>& word : words)
            if (const auto* text = static_cast<const VXCGStrike&>(*word).characterText_.get())
                frozenIndexOf(texts, text);
        const uint8_t origins = originsOf(words);
        // The runs go into a buffer of their own, because writing them fills looks, and that table
        // has to stand in front of them.
        FrozenWriter body;
        body.bytes().reserve(words.size() * 12 + 64);
        uint64_t previousEnd = 0;
        uint16_t previousGlyph = 0;
        const Look* previousLook = nullptr;
        const VXFont* previousFont = nullptr;
        for (const pf::Ref<VXStrike>& word : words) {
            const auto& run = static_cast<const VXCGStrike&>(*word);
            // With several texts a run has to name its own by index, so the short form needs a
            // single one. The reader then takes the run's offset as the start of its characters.
            const bool usualText = run.characterText_ && run.charactersCoverRun_ &&
                run.charactersFrom_ == run.logicalOffset() && texts.size() == 1;
            const bool plain = plainGlyphs(run);
            const VXFont* font = run.look_ == previousLook ? previousFont : fontOf(run.look_);
            uint8_t form = uint8_t(run.glyphForm_);
            // Whole font units are mostly shorter than four raw bytes a glyph: an advance equal to
            // the font's own width costs nothing beyond one bit beside the glyph id.
            if (GlyphForm(form) == GlyphForm::Float && floatsAreUnits(run))
                form = kFrozenFloatAsUnits;
            uint8_t header = form;
            if (usualText)
                header |= kFrozenRunUsualText;
            if (plain)
                header |= kFrozenRunPlainGlyphs;
            if (run.look_ == previousLook)
                header |= kFrozenRunLookAsBefore;
            if (run.hasRare_)
                header |= kFrozenRunRare;
            if (run.logicalOffset() == previousEnd)
                header |= kFrozenRunAtPreviousEnd;
            if (run.glyphCount_ == run.logicalLength())
                header |= kFrozenRunCountIsLength;
            body.byte(header);
            // The unsigned difference wraps and the signed cast brings it back, so a run that
            // starts 2 before the previous end is written as -2, zigzagged to 3.
            if (!(header & kFrozenRunAtPreviousEnd))
                body.varint(frozenZigzag(int64_t(run.logicalOffset() - previousEnd)));
            body.varint(run.logicalLength());
            if (!usualText) {
                body.byte(uint8_t((run.characterText_ ? kFrozenTextHas : 0) |
                                  (run.charactersCoverRun_ ? kFrozenTextCovers : 0)));
                if (run.characterText_)
                    body.varint(frozenIndexOf(texts, run.characterText_.get()));
                body.varint(run.charactersFrom_);
            }
            if (!(header & kFrozenRunLookAsBefore))
                body.varint(frozenIndexOf(looks, run.look_));
            if (!(header & kFrozenRunCountIsLength))
                body.varint(run.glyphCount_);
            if (origins == kFrozenOriginsEach)
                body.raw(run.origin());
            writeGlyphs(body, run, form, plain, font, previousGlyph);
            if (run.hasRare_)
                writeRare(body, run);
            // The reader carries the same state from run to run, the glyph id included. A change
            // to what is carried here needs the same change in decodeWith.
            previousEnd = run.logicalEnd();
            previousLook = run.look_;
            previousFont = font;
        }
        // The counts and looks stand first because discard and glyphers read just that far. The
        // origins byte comes before the runs so that placedFrom can change the placement without
        // decoding them.
        out.clear();
        out.varint(words.size());
        out.varint(looks.size());
        for (const Look* look : looks)
            out.raw(look);
        out.varint(texts.size());
        for (const VXCGStrikeCharacters* text : texts)
            writeFrozenText(out, text->text());
        out.byte(origins);
        if (origins == kFrozenOriginsPlaced)
            out.raw(startOfPlacement(words));
        out.bytes().insert(out.bytes().end(), body.bytes().begin(), body.bytes().end());
    }

    // Where the byte that tells the origins stands: after the counts, the
    // looks and the characters.
    static size_t originsByteAt(const uint8_t* bytes, size_t size)
    {
        FrozenReader in(bytes, size);
        in.varint();
        for (size_t looks = size_t(in.varint()); looks > 0; --looks)
            in.raw<const Look*>();
        // The block gives a text's length in characters, not in bytes, so each text is decoded and
        // dropped just to get past it.
        for (size_t texts = size_t(in.varint()); texts > 0; --texts)
            readFrozenText(in);
        return size - in.left();
    }

    // One run as the block tells it.
    struct DecodedRun {
        pf::Range range{};
        const VXCGStrikeCharacters* text = nullptr;   // the original's (when checking) or the new block's
        uint64_t charactersFrom = 0;
        bool covers = true;
        const Look* look = nullptr;
        GlyphForm form = GlyphForm::Float;
        std::vector<StoredGlyph> glyphs;
        std::vector<uint32_t> advances;   // the compact forms' advance bits
        bool hasRare = false;
        Rare rare;
    };

    // Reads the block, handing each run to the sink (which answers whether
    // to go on) and then the start of the placement, if any.
    template <class Sink>
    static bool decodeWith(const uint8_t* bytes, size_t size, const std::vector<QString>* expectedTexts, Sink&& sink,
                           std::vector<pf::Ref<VXCGStrikeCharacters>>& texts, bool& placed, pf::Point& start)
    {
        FrozenReader in(bytes, size);
        const size_t count = size_t(in.varint());
        std::vector<const Look*> looks(size_t(in.varint()));
        for (const Look*& look : looks)
            look = in.raw<const Look*>();
        texts.resize(size_t(in.varint()));
        for (size_t t = 0; t < texts.size(); ++t) {
            QString text = readFrozenText(in);
            // When checking, a text that differs ends the decoding before any run is read.
            if (expectedTexts && (t >= expectedTexts->size() || (*expectedTexts)[t] != text))
                return false;
            texts[t] = pf::make<VXCGStrikeCharacters>(std::move(text));
        }
        const uint8_t origins = in.byte();
        placed = origins == kFrozenOriginsPlaced;
        start = placed ? in.raw<pf::Point>() : pf::Point{};
        uint64_t previousEnd = 0;
        uint16_t previousGlyph = 0;
        const Look* previousLook = nullptr;
        const VXFont* font = nullptr;
        // One object serves all the runs, so its vectors keep their memory. A sink has to copy
        // what it wants to keep, and must look at rare only when hasRare is set, since an earlier
        // run's values may still be there.
        DecodedRun run;
        for (size_t r = 0; r < count; ++r) {
            const uint8_t header = in.byte();
            // Read in a statement of its own: the length follows in the block, and the order in
            // which two reads among one call's arguments would run is not fixed.
            const uint64_t location =
                previousEnd + ((header & kFrozenRunAtPreviousEnd) ? 0 : uint64_t(frozenUnzigzag(in.varint())));
            run.range = pf::makeRange(location, in.varint());
            run.text = nullptr;
            run.charactersFrom = location;
            run.covers = true;
            if (header & kFrozenRunUsualText) {
                assert(texts.size() == 1);
                run.text = texts.front().get();
            } else {
                const uint8_t textBits = in.byte();
                if (textBits & kFrozenTextHas) {
                    const size_t index = size_t(in.varint());
                    assert(index < texts.size());
                    run.text = texts[index].get();
                }
                run.covers = (textBits & kFrozenTextCovers) != 0;
                run.charactersFrom = in.varint();
            }
            run.look = previousLook;
            if (!(header & kFrozenRunLookAsBefore)) {
                const size_t index = size_t(in.varint());
                assert(index < looks.size());
                run.look = looks[index];
            }
            assert(run.look);
            const size_t glyphCount = size_t((header & kFrozenRunCountIsLength) ? run.range.length : in.varint());
            const uint8_t form = header & 0x3;
            run.form = form == kFrozenFloatAsUnits ? GlyphForm::Float : GlyphForm(form);
            pf::Point origin{};
            if (origins == kFrozenOriginsEach)
                origin = in.raw<pf::Point>();
            if (run.look != previousLook || r == 0)
                font = fontOf(run.look);
            readGlyphs(in, run, glyphCount, form, (header & kFrozenRunPlainGlyphs) != 0, font, previousGlyph);
            run.hasRare = (header & kFrozenRunRare) != 0;
            // Has to come after the glyphs, as readRare takes the number of offsets from the
            // number of glyphs.
            if (run.hasRare)
                readRare(in, run);
            if (!sink(r, run, origin))
                return false;
            previousEnd = run.range.location + run.range.length;
            previousLook = run.look;
        }
        assert(in.atEnd());
        return true;
    }

    // The runs of the block; each holds its look anew.
    static std::vector<pf::Ref<VXStrike>> decode(const uint8_t* bytes, size_t size)
    {
        std::vector<pf::Ref<VXStrike>> words;
        std::vector<pf::Ref<VXCGStrikeCharacters>> texts;
        bool placed = false;
        pf::Point start;
        decodeWith(
            bytes, size, nullptr,
            [&](size_t, DecodedRun& decoded, pf::Point origin) {
                // In a placed line the origin is still 0, 0 here: a run's place depends on the
                // widths of runs that may not be made yet.
                words.push_back(makeRun(decoded, origin));
                return true;
            },
            texts, placed, start);
        if (placed) {
            // Possible now that the runs have measured themselves. The level 0 for other words is
            // never used, since all words here are glyph runs.
            const std::vector<pf::Point> origins = VXVisualOrderOrigins(words, start.x, start.y, 0);
            for (size_t i = 0; i < words.size(); ++i)
                words[i]->translateTo(origins[i].x, origins[i].y);
        }
        return words;
    }

    // Whether the block gives back the words field by field, without
    // making them (the placement was checked as the block was written).
    static bool givesBack(const uint8_t* bytes, size_t size, const std::vector<pf::Ref<VXStrike>>& words)
    {
        std::vector<QString> expectedTexts;
        // Filled in order of first use, as encode fills its table, so an index names the same text
        // in both.
        std::vector<const VXCGStrikeCharacters*> originals;
        for (const pf::Ref<VXStrike>& word : words)
            if (const auto* text = static_cast<const VXCGStrike&>(*word).characterText_.get();
                text && std::find(originals.begin(), originals.end(), text) == originals.end()) {
                originals.push_back(text);
                expectedTexts.push_back(text->text());
            }
        std::vector<pf::Ref<VXCGStrikeCharacters>> texts;
        bool placed = false;
        pf::Point start;
        size_t seen = 0;
        const bool same = decodeWith(
            bytes, size, &expectedTexts,
            [&](size_t r, DecodedRun& decoded, pf::Point origin) {
                // A block with more runs than words stops here; one with fewer shows in the count
                // after decoding.
                if (r >= words.size())
                    return false;
                const auto& run = static_cast<const VXCGStrike&>(*words[r]);
                // The block's characters stand for the original's of the same place.
                if (decoded.text) {
                    // sameDecoded compares text pointers, so the text object just decoded is
                    // swapped for the original at the same index. Their contents were already
                    // compared when the texts were read.
                    const auto index = size_t(std::find_if(texts.begin(), texts.end(),
                                                           [&](const auto& t) { return t.get() == decoded.text; }) -
                                              texts.begin());
                    decoded.text = index < originals.size() ? originals[index] : nullptr;
                }
                ++seen;
                return sameDecoded(run, decoded, origin, placed);
            },
            texts, placed, start);
        if (!same || seen != words.size())
            return false;
        // Placed origins: the runs must stand where the placement from the
        // block's start puts them (a line laid out again may have moved them).
        if (placed) {
            const std::vector<pf::Point> origins = VXVisualOrderOrigins(words, start.x, start.y, 0);
            for (size_t i = 0; i < words.size(); ++i)
                if (!frozenSameBits(origins[i].x, words[i]->origin().x) ||
                    !frozenSameBits(origins[i].y, words[i]->origin().y))
                    return false;
        }
        return true;
    }

    // Builds the run in one allocation: the object, its glyphs, then Rare when there is one. Five
    // compact glyphs add 5 * 8 = 40 bytes. The memory comes from the global operator new because
    // the class deletes its own, and the class's operator delete returns it to the global one.
    static pf::Ref<VXStrike> makeRun(const DecodedRun& decoded, pf::Point origin)
    {
        const size_t glyphSize = decoded.form == GlyphForm::Wide ? sizeof(StoredGlyph) : sizeof(CompactGlyph);
        const size_t count = decoded.glyphs.size();
        void* memory = ::operator new(sizeof(VXCGStrike) + count * glyphSize + (decoded.hasRare ? sizeof(Rare) : 0));
        // The constructor takes over a hold instead of making one, so it must be taken first.
        VXCGStrike::retainLook(decoded.look);
        pf::Ref<VXCGStrike> run(::new (memory) VXCGStrike(decoded.range, decoded.look, decoded.form, uint32_t(count)));
        run->characterText_ = const_cast<VXCGStrikeCharacters*>(decoded.text);
        run->charactersFrom_ = uint32_t(decoded.charactersFrom) & 0x7FFFFFFF;
        run->charactersCoverRun_ = decoded.covers ? 1 : 0;
        run->translateTo(origin.x, origin.y);
        for (size_t i = 0; i < count; ++i) {
            const StoredGlyph& glyph = decoded.glyphs[i];
            if (decoded.form == GlyphForm::Wide)
                ::new (reinterpret_cast<StoredGlyph*>(run->glyphBlock()) + i) StoredGlyph(glyph);
            else
                ::new (reinterpret_cast<CompactGlyph*>(run->glyphBlock()) + i)
                    CompactGlyph{.glyphID = glyph.glyphID,
                                 .isPartial = glyph.isPartial,
                                 .insideCluster = uint16_t(glyph.insideCluster & 1),
                                 .characterCount = glyph.characterCount,
                                 .advance = decoded.advances[i]};
        }
        // Both glyph forms take a multiple of 8 bytes, so Rare is aligned for its doubles. The bit
        // is set only once the object exists, since rare() reads that memory whenever the bit is
        // set.
        if (decoded.hasRare) {
            ::new (run->glyphBlock() + count * glyphSize) Rare(decoded.rare);
            run->hasRare_ = 1;
        }
        // Needs the glyphs in place, since the width is worked out from them.
        run->calculateMeasures();
        return run;
    }

    // Compares the fields as they are stored, with looks and texts by pointer. One mismatch makes
    // freeze return null, so a form the block cannot repeat exactly is refused rather than
    // approximated.
    static bool sameDecoded(const VXCGStrike& run, const DecodedRun& decoded, pf::Point origin, bool placed)
    {
        if (run.logicalRange() != decoded.range || run.look_ != decoded.look ||
            run.characterText_.get() != decoded.text || run.charactersFrom_ != (uint32_t(decoded.charactersFrom) & 0x7FFFFFFF) ||
            bool(run.charactersCoverRun_) != decoded.covers || run.glyphForm() != decoded.form ||
            run.glyphCount() != decoded.glyphs.size() || bool(run.hasRare_) != decoded.hasRare)
            return false;
        // The block has no origin for a placed run; givesBack compares those for the whole line
        // afterwards.
        if (!placed && (!frozenSameBits(run.origin().x, origin.x) || !frozenSameBits(run.origin().y, origin.y)))
            return false;
        for (size_t i = 0; i < run.glyphCount(); ++i) {
            const StoredGlyph& d = decoded.glyphs[i];
            if (run.glyphForm() == GlyphForm::Wide) {
                const StoredGlyph& g = reinterpret_cast<const StoredGlyph*>(run.glyphBlock())[i];
                if (g.glyphID != d.glyphID || g.isPartial != d.isPartial || g.characterCount != d.characterCount ||
                    g.insideCluster != d.insideCluster || !frozenSameBits(g.x, d.x))
                    return false;
            } else {
                const CompactGlyph& g = reinterpret_cast<const CompactGlyph*>(run.glyphBlock())[i];
                if (g.glyphID != d.glyphID || g.isPartial != d.isPartial || g.characterCount != d.characterCount ||
                    g.insideCluster != d.insideCluster || g.advance != decoded.advances[i])
                    return false;
            }
        }
        if (decoded.hasRare && !sameRare(run.rare(), decoded.rare))
            return false;
        // The bounds a thawed run measures are those the original has.
        const pf::Size measured = run.measuredSize();
        // A run whose size was set to something other than its glyphs give is turned down, because
        // thawing would measure it anew.
        return frozenSameBits(measured.width, run.advance().width) && frozenSameBits(measured.height, run.advance().height);
    }

    static bool sameRare(const Rare& xa, const Rare& xb)
    {
        if (!frozenSameBits(xa.kashidaExtension, xb.kashidaExtension) ||
            !frozenSameBits(xa.baselineShift, xb.baselineShift) ||
            !frozenSameBits(xa.split.lastBaseAdvance, xb.split.lastBaseAdvance) ||
            xa.split.lastClusterSize != xb.split.lastClusterSize ||
            xa.split.lastClusterPosition != xb.split.lastClusterPosition ||
            xa.split.nextClusterSize != xb.split.nextClusterSize || xa.glyphOffsets.size() != xb.glyphOffsets.size())
            return false;
        // The sizes were found equal above, so one index serves both lists.
        for (size_t i = 0; i < xa.glyphOffsets.size(); ++i)
            if (!frozenSameBits(xa.glyphOffsets[i], xb.glyphOffsets[i]))
                return false;
        return true;
    }

    // Compares two finished runs that may hold different text objects, so texts are compared by
    // content. Looks are still compared by pointer, as runs that look alike share one. Equal glyph
    // forms and looks also mean that storedGlyph scales both runs' advances alike.
    static bool sameRun(const VXCGStrike& a, const VXCGStrike& b)
    {
        const pf::Rect& ra = a.bounds();
        const pf::Rect& rb = b.bounds();
        const bool sameText = a.characterText_ && b.characterText_
            ? a.characterText_->text() == b.characterText_->text()
            : !a.characterText_ && !b.characterText_;
        if (a.logicalRange() != b.logicalRange() || !frozenSameBits(ra.origin.x, rb.origin.x) ||
            !frozenSameBits(ra.origin.y, rb.origin.y) || !frozenSameBits(ra.size.width, rb.size.width) ||
            !frozenSameBits(ra.size.height, rb.size.height) || a.look_ != b.look_ || !sameText ||
            a.charactersFrom_ != b.charactersFrom_ || a.charactersCoverRun_ != b.charactersCoverRun_ ||
            a.glyphCount_ != b.glyphCount_ || a.glyphForm_ != b.glyphForm_ || a.hasRare_ != b.hasRare_)
            return false;
        for (size_t i = 0; i < a.glyphCount(); ++i) {
            const StoredGlyph ga = a.storedGlyph(i), gb = b.storedGlyph(i);
            if (ga.glyphID != gb.glyphID || ga.isPartial != gb.isPartial || ga.characterCount != gb.characterCount ||
                ga.insideCluster != gb.insideCluster || !frozenSameBits(ga.x, gb.x))
                return false;
        }
        if (a.hasRare_ && !sameRare(a.rare(), b.rare()))
            return false;
        // And the bounds are those the glyphs give, as the run measures itself.
        return frozenSameBits(a.measuredSize().width, ra.size.width) &&
            frozenSameBits(a.measuredSize().height, ra.size.height);
    }

private:
    // Null when the scale is 0 or the glypher is no font. Without a font there are no widths to
    // compare with, and advances in units are then written whole.
    static const VXFont* fontOf(const Look* look)
    {
        return look->unitScale > 0 ? dynamic_cast<const VXFont*>(look->glypher.get()) : nullptr;
    }

    // Also true for a run without glyphs. When it holds, the writer leaves out each glyph's
    // character count and flags, and the reader fills in the plain values.
    static bool plainGlyphs(const VXCGStrike& run)
    {
        if (run.glyphForm() == GlyphForm::Wide) {
            const auto* glyphs = reinterpret_cast<const StoredGlyph*>(run.glyphBlock());
            return std::all_of(glyphs, glyphs + run.glyphCount(), [](const StoredGlyph& glyph) {
                return glyph.characterCount == 1 && !glyph.isPartial && !glyph.insideCluster;
            });
        }
        const auto* glyphs = reinterpret_cast<const CompactGlyph*>(run.glyphBlock());
        return std::all_of(glyphs, glyphs + run.glyphCount(), [](const CompactGlyph& glyph) {
            return glyph.characterCount == 1 && !glyph.isPartial && !glyph.insideCluster;
        });
    }

    // Float advances that are whole font units at the look's scale, and
    // come back as the same float from them.
    static bool floatsAreUnits(const VXCGStrike& run)
    {
        // Needs a run in Float form, as the advances are taken for float bits. At a scale of 0.012
        // an advance of 6 is 500 units, and 500 * 0.012 gives 6 back; 6.005 also rounds to 500
        // units, fails to come back, and the whole run keeps raw floats.
        const double scale = run.look_->unitScale;
        if (!(scale > 0))
            return false;
        for (size_t i = 0; i < run.glyphCount(); ++i) {
            const uint32_t bits = reinterpret_cast<const CompactGlyph*>(run.glyphBlock())[i].advance;
            if (std::bit_cast<uint32_t>(float(double(int32_t(frozenUnitsOf(bits, scale))) * scale)) != bits)
                return false;
        }
        return true;
    }

    // The advance a font gives the glyph in its units: what most shaped
    // advances are, so that only the difference is kept.
    static int64_t expectedUnits(const std::vector<uint16_t>* widths, uint16_t glyph)
    {
        // 0 when there are no widths or the id lies beyond them; the difference written is then
        // the whole advance.
        return widths && glyph < widths->size() ? int64_t((*widths)[glyph]) : 0;
    }

    // The origin of the run drawn first: where the placement starts.
    static pf::Point startOfPlacement(const std::vector<pf::Ref<VXStrike>>& words)
    {
        // The words must be glyph runs, as the cast below does not check. Fewer than two need no
        // reordering.
        if (words.size() < 2)
            return words.empty() ? pf::Point{} : words.front()->origin();
        std::vector<int16_t> levels(words.size());
        for (size_t i = 0; i < words.size(); ++i)
            levels[i] = static_cast<const VXCGStrike&>(*words[i]).dirLevel();
        std::vector<uint64_t> order(words.size());
        ReorderElements(levels.data(), order.data(), order.size());
        return words[size_t(order.front())]->origin();
    }

    // Picks the shortest way that gives the origins back exactly. The placed way is tried by
    // running the placement and comparing bits, so a single word moved on its own makes every run
    // carry its origin.
    static uint8_t originsOf(const std::vector<pf::Ref<VXStrike>>& words)
    {
        auto samePoint = [](pf::Point a, pf::Point b) { return frozenSameBits(a.x, b.x) && frozenSameBits(a.y, b.y); };
        const bool allZero = std::all_of(words.begin(), words.end(),
                                         [&](const pf::Ref<VXStrike>& w) { return samePoint(w->origin(), {0, 0}); });
        if (allZero)
            return kFrozenOriginsZero;
        const pf::Point start = startOfPlacement(words);
        const std::vector<pf::Point> placed = VXVisualOrderOrigins(words, start.x, start.y, 0);
        for (size_t i = 0; i < words.size(); ++i)
            if (!samePoint(placed[i], words[i]->origin()))
                return kFrozenOriginsEach;
        return kFrozenOriginsPlaced;
    }

    // Each glyph: its id as the difference from the glyph before (in the
    // line), with a bit telling whether an advance difference follows.
    static void writeGlyphs(FrozenWriter& out, const VXCGStrike& run, uint8_t form, bool plain, const VXFont* font,
                            uint16_t& previousGlyph)
    {
        const std::vector<uint16_t>* widths = font ? &const_cast<VXFont*>(font)->designUnitsWidths() : nullptr;
        if (form == uint8_t(GlyphForm::Wide)) {
            for (size_t i = 0; i < run.glyphCount(); ++i) {
                const StoredGlyph& glyph = reinterpret_cast<const StoredGlyph*>(run.glyphBlock())[i];
                // The id before carries on from run to run, so both this path and the compact one
                // below must update it. The low bit stays 0, as a wide glyph's advance follows in
                // full.
                out.varint(frozenZigzag(int64_t(glyph.glyphID) - int64_t(previousGlyph)) << 1);
                previousGlyph = glyph.glyphID;
                // Bit 0 is isPartial, bits 1 to 8 are insideCluster, and the character count
                // starts at bit 9: one glyph for two whole characters gives 2 << 9 = 1024.
                if (!plain)
                    out.varint(uint64_t(glyph.characterCount) << 9 | uint64_t(glyph.insideCluster) << 1 | glyph.isPartial);
                out.raw(glyph.x);
            }
            return;
        }
        const bool inUnits = form == uint8_t(GlyphForm::FontUnits) || form == kFrozenFloatAsUnits;
        const double scale = run.look_->unitScale;
        for (size_t i = 0; i < run.glyphCount(); ++i) {
            const CompactGlyph& glyph = reinterpret_cast<const CompactGlyph*>(run.glyphBlock())[i];
            int64_t difference = 0;
            if (inUnits) {
                const int64_t units = form == uint8_t(GlyphForm::FontUnits) ? int64_t(int32_t(glyph.advance))
                                                                             : frozenUnitsOf(glyph.advance, scale);
                // Keeps only the distance from the font's own width. A glyph 500 units wide that
                // advances by 480 leaves -20, written as 39.
                difference = units - expectedUnits(widths, glyph.glyphID);
            }
            // After glyph 36, glyph 40 gives 4, zigzagged 8, shifted 16, or 17 when an advance
            // difference follows: one byte either way.
            out.varint(frozenZigzag(int64_t(glyph.glyphID) - int64_t(previousGlyph)) << 1 | (difference != 0 ? 1 : 0));
            previousGlyph = glyph.glyphID;
            if (!plain)
                out.varint(uint64_t(glyph.characterCount) << 9 | uint64_t(glyph.insideCluster) << 1 | glyph.isPartial);
            if (!inUnits)
                out.raw(glyph.advance);
            else if (difference != 0)
                out.varint(frozenZigzag(difference));
        }
    }

    // Has to read in the order writeGlyphs writes: id, then count and flags, then advance. In the
    // compact forms x stays 0 and the advance's bits go to run.advances, which is left empty for
    // wide runs.
    static void readGlyphs(FrozenReader& in, DecodedRun& run, size_t count, uint8_t form, bool plain,
                           const VXFont* font, uint16_t& previousGlyph)
    {
        const bool inUnits = form == uint8_t(GlyphForm::FontUnits) || form == kFrozenFloatAsUnits;
        const std::vector<uint16_t>* widths = font ? &const_cast<VXFont*>(font)->designUnitsWidths() : nullptr;
        run.glyphs.resize(count);
        run.advances.resize(form == uint8_t(GlyphForm::Wide) ? 0 : count);
        for (size_t i = 0; i < count; ++i) {
            const uint64_t first = in.varint();
            const auto glyphID = uint16_t(int64_t(previousGlyph) + frozenUnzigzag(first >> 1));
            previousGlyph = glyphID;
            // The value of one whole character outside any cluster, which the writer left out for
            // a plain run.
            const uint64_t meta = plain ? uint64_t(1) << 9 : in.varint();
            StoredGlyph& glyph = run.glyphs[i];
            glyph = StoredGlyph{.glyphID = glyphID,
                                .isPartial = uint16_t(meta & 1),
                                .characterCount = uint16_t(meta >> 9),
                                .insideCluster = uint8_t(meta >> 1),
                                .x = 0};
            if (form == uint8_t(GlyphForm::Wide)) {
                glyph.x = in.raw<double>();
            } else if (inUnits) {
                // Relies on the font giving the same widths as when the block was written; the
                // look the block holds keeps its glypher alive for that.
                const int64_t units = expectedUnits(widths, glyphID) + ((first & 1) ? frozenUnzigzag(in.varint()) : 0);
                // Font units are stored as they are. Floats go through the same steps that
                // floatsAreUnits tried, so the bits agree; a change to one calculation needs the
                // same change in the other.
                run.advances[i] = form == uint8_t(GlyphForm::FontUnits)
                    ? uint32_t(int32_t(units))
                    : std::bit_cast<uint32_t>(float(double(int32_t(units)) * run.look->unitScale));
            } else {
                run.advances[i] = in.raw<uint32_t>();
            }
        }
    }

    static void writeRare(FrozenWriter& out, const VXCGStrike& run)
    {
        const Rare& rare = run.rare();
        out.raw(rare.kashidaExtension);
        out.raw(rare.baselineShift);
        out.raw(rare.split.lastBaseAdvance);
        out.varint(rare.split.lastClusterSize);
        out.varint(rare.split.lastClusterPosition);
        out.varint(rare.split.nextClusterSize);
        // One byte tells whether offsets follow. Their number is not written, as it is two a
        // glyph.
        out.byte(rare.glyphOffsets.empty() ? 0 : 1);
        for (double offset : rare.glyphOffsets)
            out.raw(offset);
    }

    static void readRare(FrozenReader& in, DecodedRun& run)
    {
        Rare& rare = run.rare;
        rare.kashidaExtension = in.raw<double>();
        rare.baselineShift = in.raw<double>();
        rare.split.lastBaseAdvance = in.raw<double>();
        rare.split.lastClusterSize = in.varint();
        rare.split.lastClusterPosition = in.varint();
        rare.split.nextClusterSize = in.varint();
        // The object may still hold the offsets of an earlier run, which must go when this run has
        // none.
        rare.glyphOffsets.clear();
        if (in.byte() != 0) {
            rare.glyphOffsets.resize(2 * run.glyphs.size());
            for (double& offset : rare.glyphOffsets)
                offset = in.raw<double>();
        }
    }
};

// Returns null, with no hold taken, when a word cannot be frozen, the bytes outgrow the 32-bit
// size or the check fails. On success the caller gets a block to be given up through discard. The
// words themselves are left as they are.
VXFrozenRuns* VXFrozenRuns::freeze(const std::vector<pf::Ref<VXStrike>>& words)
{
    if (words.empty() || !std::all_of(words.begin(), words.end(), [](const pf::Ref<VXStrike>& word) {
            return VXFrozenRunsCodec::canFreeze(word.get());
        }))
        return nullptr;
    std::vector<const VXCGStrike::Look*> looks;
    // One writer per thread, so its buffer is reused from line to line. The bytes must be copied
    // out before the next call, which clears them.
    thread_local FrozenWriter writer;
    VXFrozenRunsCodec::encode(words, looks, writer);
    const std::vector<uint8_t>& bytes = writer.bytes();
    if (bytes.size() > UINT32_MAX)
        return nullptr;
    // The block must give the runs back as they are.
    if (!VXFrozenRunsCodec::givesBack(bytes.data(), bytes.size(), words))
        return nullptr;
    void* memory = ::operator new(sizeof(VXFrozenRuns) + bytes.size());
    auto* frozen = ::new (memory) VXFrozenRuns(uint32_t(bytes.size()));
    std::memcpy(frozen->bytes(), bytes.data(), bytes.size());
    // The block holds its looks for the runs it gives back.
    for (const VXCGStrike::Look* look : looks)
        VXCGStrike::retainLook(look);
    return frozen;
}

void VXFrozenRuns::discard(VXFrozenRuns* frozen)
{
    if (!frozen)
        return;
    FrozenReader in(frozen->bytes(), frozen->size_);
    in.varint();
    // The looks are listed inside the block, so they are copied out before its memory goes and
    // released afterwards.
    std::vector<const VXCGStrike::Look*> looks(size_t(in.varint()));
    for (const VXCGStrike::Look*& look : looks)
        look = in.raw<const VXCGStrike::Look*>();
    frozen->~VXFrozenRuns();
    ::operator delete(frozen);
    for (const VXCGStrike::Look* look : looks)
        VXCGStrike::releaseLook(look);
}

// Gives a frozen line a new start without thawing it. The result replaces the block passed in:
// either that same block, changed, or a new one with the old one freed. For a block passed in,
// null means that it keeps an origin for each run or would grow too large; it is then unchanged
// and still the caller's.
VXFrozenRuns* VXFrozenRuns::placedFrom(VXFrozenRuns* frozen, pf::Point start)
{
    if (!frozen)
        return nullptr;
    const size_t at = VXFrozenRunsCodec::originsByteAt(frozen->bytes(), frozen->size_);
    assert(at < frozen->size_);
    uint8_t* origins = frozen->bytes() + at;
    if (*origins == kFrozenOriginsEach)
        return nullptr;
    if (*origins == kFrozenOriginsPlaced) {
        // The start directly follows the origins byte, at whatever alignment that gives, hence the
        // byte copy.
        std::memcpy(origins + 1, &start, sizeof(start));
        return frozen;
    }
    // All at 0, 0 before: the start goes in after the origins byte.
    const size_t size = size_t(frozen->size_) + sizeof(start);
    if (size > UINT32_MAX)
        return nullptr;
    void* memory = ::operator new(sizeof(VXFrozenRuns) + size);
    auto* placed = ::new (memory) VXFrozenRuns(uint32_t(size));
    std::memcpy(placed->bytes(), frozen->bytes(), at);
    placed->bytes()[at] = kFrozenOriginsPlaced;
    std::memcpy(placed->bytes() + at + 1, &start, sizeof(start));
    // The runs move up by the size of the start and need no rewriting: they contain no byte
    // offsets, and in the all-zero form they carry no origins.
    std::memcpy(placed->bytes() + at + 1 + sizeof(start), origins + 1, frozen->size_ - at - 1);
    // The looks the old block held are the new one's now.
    frozen->~VXFrozenRuns();
    ::operator delete(frozen);
    return placed;
}

// Lists each glypher once, in order of first appearance, reading no further than the looks. The
// pointers carry no reference of their own, so they are good while something, such as this block,
// holds the looks.
std::vector<VXGlypher*> VXFrozenRuns::glyphers() const
{
    FrozenReader in(bytes(), size_);
    in.varint();
    std::vector<VXGlypher*> glyphers;
    for (size_t looks = size_t(in.varint()); looks > 0; --looks)
        if (VXGlypher* glypher = in.raw<const VXCGStrike::Look*>()->glypher.get();
            glypher && std::find(glyphers.begin(), glyphers.end(), glypher) == glyphers.end())
            glyphers.push_back(glypher);
    return glyphers;
}

// Can be called again, as each call makes new runs and new text objects. The runs take their own
// holds on the looks, so they may outlive the block.
std::vector<pf::Ref<VXStrike>> VXFrozenRuns::thaw() const
{
    return VXFrozenRunsCodec::decode(bytes(), size_);
}

bool VXFrozenRuns::givesBack(const std::vector<pf::Ref<VXStrike>>& words) const
{
    // Goes first because the codec casts the words without testing their type. It also makes the
    // answer false for a word that is held elsewhere, even when its contents match.
    return std::all_of(words.begin(), words.end(), [](const pf::Ref<VXStrike>& word) {
               return VXFrozenRunsCodec::canFreeze(word.get());
           }) &&
        VXFrozenRunsCodec::givesBack(bytes(), size_, words);
}

bool VXFrozenRuns::sameRun(const VXCGStrike& a, const VXCGStrike& b)
{
    return VXFrozenRunsCodec::sameRun(a, b);
}
