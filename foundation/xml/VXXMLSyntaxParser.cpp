#include "foundation/xml/VXXMLSyntaxParser.h"

#include "foundation/logging/VXLog.h"
#include "foundation/codec/VXUnicodeConversion.h"
#include "foundation/xml/VXXMLParserErrors.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <vector>

namespace {

enum ByteClass : uint8_t {
    Whitespace = 1,       // tab, line feed, carriage return, space
    LineWhitespace = 2,   // tab, line feed, carriage return
    NameStart = 4,        // A-Z a-z : _ and every byte of 0x80 and above
    NameContinue = 8,     // a name start byte, 0-9, '-', '.'
    TextStop = 16,        // ends a run of character data: line whitespace, '&', '<'
};

struct ByteClasses {
    uint8_t table[256] = {};
    constexpr ByteClasses()
    {
        for (int b = 0; b < 256; ++b) {
            uint8_t c = 0;
            const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
            if (b == '\t' || b == '\n' || b == '\r')
                c |= Whitespace | LineWhitespace | TextStop;
            if (b == ' ')
                c |= Whitespace;
            if (letter || b == ':' || b == '_' || b >= 0x80)
                c |= NameStart | NameContinue;
            if ((b >= '0' && b <= '9') || b == '-' || b == '.')
                c |= NameContinue;
            if (b == '&' || b == '<')
                c |= TextStop;
            table[b] = c;
        }
    }
};
constexpr ByteClasses kClasses;

inline bool is(uint8_t b, ByteClass c) { return kClasses.table[b] & c; }

// The offset of the next byte that ends a run of character data, or length.
uint64_t findTextStop(const uint8_t* p, uint64_t i, uint64_t length)
{
#ifdef __SSE2__
    const __m128i tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    const __m128i amp = _mm_set1_epi8('&'), lt = _mm_set1_epi8('<');
    while (length - i >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, tab), _mm_cmpeq_epi8(chunk, lf)),
                                          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, amp)),
                                                       _mm_cmpeq_epi8(chunk, lt)));
        if (const int mask = _mm_movemask_epi8(hits))
            return i + uint64_t(__builtin_ctz(unsigned(mask)));
        i += 16;
    }
#endif
    while (i < length && !is(p[i], TextStop))
        ++i;
    return i;
}

#ifdef __SSE2__
// The bytes of a 16-byte chunk that may continue a name (as NameContinue).
inline unsigned nameContinueMask(__m128i x)
{
    const __m128i high = _mm_cmplt_epi8(x, _mm_setzero_si128());
    // Folding in 0x20 maps A-Z onto a-z and no other byte into a-z.
    const __m128i folded = _mm_or_si128(x, _mm_set1_epi8(0x20));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                         _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
    // '-', '.', the digits and ':' are 0x2D to 0x3A, but for '/'.
    const __m128i punctuation = _mm_andnot_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('/')),
                                                 _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('-' - 1)),
                                                               _mm_cmplt_epi8(x, _mm_set1_epi8(':' + 1))));
    const __m128i underscore = _mm_cmpeq_epi8(x, _mm_set1_epi8('_'));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(high, letter), _mm_or_si128(punctuation, underscore))));
}

// The chunk with the bytes from `length` on set to zero.
inline __m128i firstBytes(__m128i x, unsigned length)
{
    const __m128i positions = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_and_si128(x, _mm_cmpgt_epi8(_mm_set1_epi8(char(length)), positions));
}
#endif

// The offset of the next `quote` or '&', or length.
uint64_t findValueStop(const uint8_t* p, uint64_t i, uint64_t length, uint8_t quote)
{
#ifdef __SSE2__
    const __m128i close = _mm_set1_epi8(char(quote)), amp = _mm_set1_epi8('&');
    while (length - i >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, close), _mm_cmpeq_epi8(chunk, amp))))
            return i + uint64_t(__builtin_ctz(unsigned(mask)));
        i += 16;
    }
#endif
    while (i < length && p[i] != quote && p[i] != '&')
        ++i;
    return i;
}

uint64_t skipWhitespace(const uint8_t* p, uint64_t i, uint64_t length)
{
    while (i < length && is(p[i], Whitespace))
        ++i;
    return i;
}

// Offset of `needle` in [p + from, p + length), or length when absent.
uint64_t find(const uint8_t* p, uint64_t from, uint64_t length, std::string_view needle)
{
    if (from >= length)
        return length;
    std::string_view hay(reinterpret_cast<const char*>(p) + from, length - from);
    const size_t at = hay.find(needle);
    return at == std::string_view::npos ? length : from + at;
}

// The offset of the '>' that ends the tag at p, from `i` (past its '<'),
// or length when it does not end within `length` bytes: a '>' in a quoted
// attribute value does not end it. Sixteen bytes are looked at at once, the
// quotes and ends among them walked through as bits.
uint64_t tagEnd(const uint8_t* p, uint64_t i, uint64_t length)
{
    uint8_t quote = 0;   // that of the value being walked over, or none
#ifdef __SSE2__
    const __m128i gt = _mm_set1_epi8('>'), apostrophe = _mm_set1_epi8('\''), quotation = _mm_set1_epi8('"');
    for (; length - i >= 16; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const auto ends = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, gt)));
        const auto apostrophes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, apostrophe)));
        const auto quotations = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, quotation)));
        unsigned ahead = 0xFFFF;   // the bytes not yet walked over
        for (;;) {
            const unsigned stops = (quote == 0 ? ends | apostrophes | quotations
                                    : quote == '"' ? quotations : apostrophes) & ahead;
            if (!stops)
                break;
            const unsigned first = stops & (0u - stops);
            if (quote != 0)
                quote = 0;
            else if (ends & first)
                return i + uint64_t(__builtin_ctz(first));
            else
                quote = (quotations & first) ? '"' : '\'';
            ahead &= ~((first << 1) - 1);
        }
    }
#endif
    for (; i < length; ++i) {
        if (quote != 0) {
            if (p[i] == quote)
                quote = 0;
        } else if (p[i] == '>') {
            return i;
        } else if (p[i] == '\'' || p[i] == '"') {
            quote = p[i];
        }
    }
    return length;
}

// Whether the markup at p (an entity or a tag, comment, processing
// instruction or CDATA section) ends within the window's `length` bytes:
// the tokenizer then reads no byte past them, and reports what it would
// over the whole document. A doctype is read with the whole rest.
// For a tag, `tagEndAt` is set to the offset of its '>' (or length).
bool markupEndsWithin(const uint8_t* p, uint64_t length, uint64_t* tagEndAt)
{
    if (length < 9)
        return false;
    if (p[0] == '&')
        return std::memchr(p + 1, ';', length - 1);
    if (p[1] == '!') {
        if (p[2] == 'D')
            return false;
        if (p[2] == '[')
            return find(p, 9, length, "]]>") < length;
        if (p[2] == '-')
            return find(p, 4, length, "-->") < length;
        return true;   // refused at once
    }
    if (p[1] == '?')
        return find(p, 2, length, "?>") < length;
    // An end tag is read no further than its first '>': its name, spaces
    // and that '>', or an error at a byte before it.
    if (p[1] == '/')
        return std::memchr(p + 2, '>', length - 2);
    *tagEndAt = tagEnd(p, 1, length);
    return *tagEndAt < length;
}

// The end of the name bytes from i on (or length): what decides whether a
// name ends within the window.
uint64_t endOfNameBytes(const uint8_t* p, uint64_t i, uint64_t length)
{
    while (i < length && is(p[i], NameContinue))
        ++i;
    return i;
}

bool isStartTag(const uint8_t* p) { return p[0] == '<' && p[1] != '/' && p[1] != '!' && p[1] != '?'; }
bool isComment(const uint8_t* p) { return p[0] == '<' && p[1] == '!' && p[2] == '-'; }
bool isInstruction(const uint8_t* p) { return p[0] == '<' && p[1] == '?'; }

// Whether what a tag's attribute loop reads at j before a value (the tag's
// end, or a name, '=' and the spaces around it) ends within `length`
// bytes, or fails at a byte within them.
bool attributeHeadEndsWithin(const uint8_t* p, uint64_t j, uint64_t length)
{
    if (j >= length)
        return false;
    if (p[j] == '>')
        return true;
    if (p[j] == '/')
        return j + 1 < length;
    if (!is(p[j], NameStart))
        return true;
    uint64_t m = skipWhitespace(p, endOfNameBytes(p, j + 1, length), length);
    if (m < length && p[m] != '=')
        return true;
    return m < length && skipWhitespace(p, m + 1, length) < length;
}

// Where to end a piece of a value's bytes [k, length) so that no
// character's bytes are split: before the last lead byte when its
// character may go on past `length`.
uint64_t characterBoundaryBefore(const uint8_t* p, uint64_t k, uint64_t length)
{
    uint64_t c = length;
    for (int back = 0; back < 3 && c > k && (p[c - 1] & 0xC0) == 0x80; ++back)
        --c;
    return c > k && p[c - 1] >= 0xC0 ? c - 1 : length;
}

// The most bytes of character data reported at once.
constexpr uint64_t kLongestCharacterPiece = uint64_t(1) << 20;

// Appends the strictly decoded bytes to a text that grows a window's worth
// at a time, its storage grown by half again when it runs out; false when
// they are not UTF-8.
bool appendDecodedPiece(QString& text, const uint8_t* bytes, uint64_t count)
{
    if (count == 0)
        return true;
    const qsizetype needed = text.size() + qsizetype(count);
    if (text.capacity() < needed)
        text.reserve(std::max(needed, text.capacity() + text.capacity() / 2));
    return VXAppendUTF8Strictly(reinterpret_cast<const char*>(bytes), count, text);
}

QString fromStrictUTF8OrNull(const uint8_t* p, uint64_t length)
{
    QString s;
    if (!VXDecodeUTF8Strictly(reinterpret_cast<const char*>(p), length, s))
        return QString();
    if (s.isNull())
        s = QStringLiteral("");   // present but empty, unlike undecodable bytes
    return s;
}

// Scans all of [p, p + length) as a number in the given base; none when a
// byte is no digit or there are none. Values beyond 32 bits saturate, which
// the caller turns into U+FFFD.
std::optional<uint32_t> scanNumber(const uint8_t* p, uint64_t length, int base)
{
    if (length == 0)
        return std::nullopt;
    uint64_t value = 0;
    for (uint64_t i = 0; i < length; ++i) {
        const uint8_t b = p[i];
        int digit;
        if (b >= '0' && b <= '9')
            digit = b - '0';
        else if (base == 16 && b >= 'a' && b <= 'f')
            digit = b - 'a' + 10;
        else if (base == 16 && b >= 'A' && b <= 'F')
            digit = b - 'A' + 10;
        else
            return std::nullopt;
        value = value * uint64_t(base) + uint64_t(digit);
        if (value > UINT32_MAX)
            value = UINT32_MAX;
    }
    return uint32_t(value);
}

// The log shows where the damage is and what it looks like; a long run is
// cut, so that a large damaged text is not copied whole into one log line.
constexpr qsizetype kLoggedSalvageLength = 256;

// A buffer kept from token to token, emptied for the next one. Its storage
// is reused unless a delegate kept a copy of what it held.
QString& emptied(QString& scratch)
{
    if (scratch.isDetached())
        scratch.truncate(0);
    else
        scratch = QString();
    return scratch;
}

void logSalvagedSegment(uint64_t offset, const QString& text)
{
    if (text.size() <= kLoggedSalvageLength)
        VXLog_imp(1, "did salvage undecodable segment at %lu. (%@)", offset, text);
    else
        VXLog_imp(1, "did salvage undecodable segment at %lu. (%@…)", offset, text.left(kLoggedSalvageLength));
}

} // namespace

// Element and attribute names come from a small vocabulary and recur on every
// element; decoding each once and sharing the string saves most of the work.
class VXXMLSyntaxParser::NameCache {
public:
    // The decoded name, kept in the cache or in `scratch`; none when the
    // bytes are not UTF-8.
    const QString* lookup(const uint8_t* p, uint64_t length, QString* scratch)
    {
        if (length > kMaxNameLength)
            return decode(p, length, scratch);
        const uint64_t h = hashBytes(p, length);
        size_t slot = size_t(h >> 54);   // the top bits depend on every byte
        for (size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
            const Entry* e = slots_[slot];
            if (!e) {
                if (entries_.size() >= kMaxEntries)
                    return decode(p, length, scratch);   // full enough: stop caching
                Entry entry;
                if (!decode(p, length, &entry.name))
                    return nullptr;
                entry.hash = h;
                entry.length = uint8_t(length);
                std::memcpy(entry.bytes, p, length);
                entries_.push_back(std::move(entry));
                slots_[slot] = &entries_.back();
                return &entries_.back().name;
            }
            if (e->hash == h && e->length == length && sameBytes(e->bytes, p, length))
                return &e->name;
        }
        return decode(p, length, scratch);
    }

#ifdef __SSE2__
    // A name of fewer than 16 bytes given as its bytes followed by zeros
    // (a name holds no zero byte, so they tell it apart): a table in front
    // of the cache answers most names with one compare.
    const QString* lookupShort(__m128i padded, const uint8_t* p, uint64_t length, QString* scratch)
    {
        const auto low = uint64_t(_mm_cvtsi128_si64(padded));
        const auto high = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(padded, padded)));
        ShortEntry& entry = shortSlots_[size_t(((low ^ (high * 0x9E3779B97F4A7C15ULL)) * 0xC4CEB9FE1A85EC53ULL) >> (64 - kShortBits))];
        if (entry.name && entry.low == low && entry.high == high)
            return entry.name;
        const QString* name = lookup(p, length, scratch);
        if (name && name != scratch)   // kept in the cache, where it stays
            entry = ShortEntry{low, high, name};
        return name;
    }
#endif

    // The elements open, innermost last, each by its name's bytes padded
    // with zeros (none when the short table does not answer the name): an
    // end tag mostly names the element its start opened, found again with
    // one compare instead of a lookup. Only a bounded depth is kept; deeper
    // elements are counted. Whatever the document, an end tag's name is
    // taken from here only when its bytes are the kept name's, so a
    // document whose tags do not nest gets the names it would otherwise.
    void opened(const uint8_t* p, uint64_t available, uint64_t length, const QString* name, const QString* scratch)
    {
        if (open_.size() == kTrackedDepth) {
            ++untracked_;
            return;
        }
        OpenName entry;
#ifdef __SSE2__
        if (available >= 16 && length < 16 && name && name != scratch) {
            const __m128i padded = firstBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), unsigned(length));
            entry = {uint64_t(_mm_cvtsi128_si64(padded)), uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(padded, padded))),
                     length, name};
        }
#else
        (void)p, (void)available, (void)length, (void)name, (void)scratch;
#endif
        open_.push_back(entry);
    }
    void closed()
    {
        if (untracked_ > 0)
            --untracked_;
        else if (!open_.empty())
            open_.pop_back();
    }
    void clearOpened()
    {
        open_.clear();
        untracked_ = 0;
    }
    // The innermost open element's name when the bytes at p are that name
    // followed by '>'; none otherwise.
    const QString* endTagName(const uint8_t* p, uint64_t available, uint64_t* length) const
    {
#ifdef __SSE2__
        if (untracked_ > 0 || open_.empty() || !open_.back().name || available < 17)
            return nullptr;
        const OpenName& top = open_.back();
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i padded = firstBytes(chunk, unsigned(top.length));
        const __m128i kept = _mm_set_epi64x(int64_t(top.high), int64_t(top.low));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(padded, kept)) != 0xFFFF || p[top.length] != '>')
            return nullptr;
        *length = top.length;
        return top.name;
#else
        (void)p, (void)available, (void)length;
        return nullptr;
#endif
    }

private:
    struct OpenName {
        uint64_t low = 0, high = 0;
        uint64_t length = 0;
        const QString* name = nullptr;
    };
    static constexpr size_t kTrackedDepth = 256;
    std::vector<OpenName> open_;
    uint64_t untracked_ = 0;

    static constexpr size_t kSlots = 1024;   // 2^10: the top ten bits of a hash pick the slot
    static constexpr size_t kMaxEntries = kSlots / 2;
    static constexpr uint64_t kMaxNameLength = 64;
    struct Entry {
        uint64_t hash = 0;
        uint8_t length = 0;
        char bytes[kMaxNameLength];
        QString name;
    };
    // The bytes are read in words, the last (partial) word overlapping the one
    // before it: copying a short tail byte by byte and reading it back as a
    // word stalls the processor.
    static uint64_t hashBytes(const uint8_t* p, uint64_t length)
    {
        const uint8_t* const end = p + length;
        uint64_t h = length * 0x9E3779B97F4A7C15ULL;
        uint64_t tail = 0;
        if (length >= 8) {
            for (; end - p > 8; p += 8) {
                h = (h ^ load64(p)) * 0xFF51AFD7ED558CCDULL;
                h ^= h >> 32;
            }
            tail = load64(end - 8);
        } else if (length >= 4) {
            tail = load32(p) | uint64_t(load32(end - 4)) << 32;
        } else if (length > 0) {
            tail = p[0] | uint64_t(p[length / 2]) << 8 | uint64_t(end[-1]) << 16;
        }
        h = (h ^ tail) * 0xC4CEB9FE1A85EC53ULL;
        return h ^ (h >> 29);
    }
    static bool sameBytes(const char* a, const uint8_t* b, uint64_t length)
    {
        const auto* x = reinterpret_cast<const uint8_t*>(a);
        if (length >= 8) {
            for (uint64_t i = 0; i + 8 < length; i += 8)
                if (load64(x + i) != load64(b + i))
                    return false;
            return load64(x + length - 8) == load64(b + length - 8);
        }
        if (length >= 4)
            return load32(x) == load32(b) && load32(x + length - 4) == load32(b + length - 4);
        for (uint64_t i = 0; i < length; ++i)
            if (x[i] != b[i])
                return false;
        return true;
    }
    static uint64_t load64(const uint8_t* p)
    {
        uint64_t word;
        std::memcpy(&word, p, 8);
        return word;
    }
    static uint32_t load32(const uint8_t* p)
    {
        uint32_t word;
        std::memcpy(&word, p, 4);
        return word;
    }
    static const QString* decode(const uint8_t* p, uint64_t length, QString* out)
    {
        return VXDecodeUTF8Strictly(reinterpret_cast<const char*>(p), length, *out) ? out : nullptr;
    }
    // Entries are made as names appear (a parser of a small file makes few),
    // in a deque so that they stay where they are.
    std::deque<Entry> entries_;
    const Entry* slots_[kSlots] = {};

    struct ShortEntry {
        uint64_t low = 0, high = 0;
        const QString* name = nullptr;
    };
    static constexpr int kShortBits = 9;
    ShortEntry shortSlots_[size_t(1) << kShortBits];
};

VXXMLSyntaxParser::VXXMLSyntaxParser() : names_(std::make_unique<NameCache>()) {}
VXXMLSyntaxParser::~VXXMLSyntaxParser() = default;

bool matchString(const uint8_t* bytes, uint64_t length, const char* text)
{
    uint64_t i = 0;
    for (; text[i]; ++i)
        if (i >= length || bytes[i] != uint8_t(text[i]))
            return false;
    return true;
}

bool VXXMLSyntaxParser::parse()
{
    lastOffset_ = 0;
    base_ = 0;
    readFailed_ = false;
    Window w;
    if (source_) {
        reader_ = source_();
        w = {reinterpret_cast<Bytes>(window_.data()), 0, false};
    } else {
        w = {reinterpret_cast<Bytes>(xmlData_.constData()), uint64_t(xmlData_.size()), true};
    }
    start_ = w.p;
    names_->clearOpened();
    uint64_t i = 0;
    while (w.length < 3 && readMore(w, i)) {
    }
    if (w.length >= 3 && w.p[0] == 0xEF && w.p[1] == 0xBB && w.p[2] == 0xBF)
        i = 3;   // a byte order mark

    auto stopAtOffset = [&](uint64_t offset) {
        if (lastOffset_ == 0)
            lastOffset_ = offset;
        releaseWindow();
        return false;
    };
    auto stopAt = [&](uint64_t at) { return stopAtOffset(base_ + at); };

    for (;;) {
        if (readFailed_)
            return stopAt(i);
        if (i == w.length && !readMore(w, i))
            break;
        const Bytes p = w.p;
        const uint64_t length = w.length;
        const uint64_t runStart = i;
        // A run longer than a piece is reported a piece at a time, cut
        // where its bytes are cut whether read whole or a window at a time:
        // a text of a hundred megabytes is then never held as its bytes and
        // its characters at once.
        const bool pieceInView = length - runStart > kLongestCharacterPiece;
        i = findTextStop(p, i, pieceInView ? runStart + kLongestCharacterPiece + 1 : length);
        if (pieceInView && i == runStart + kLongestCharacterPiece + 1) {
            i = characterBoundaryBefore(p, runStart, runStart + kLongestCharacterPiece);
            if (!pushCharacterRun(p + runStart, i - runStart))
                return stopAt(i);
            continue;
        }
        if (i == length && !w.ended) {
            i = runStart;   // the run may go on past the window
            readMore(w, i);
            continue;
        }
        if (i > runStart && !pushCharacterRun(p + runStart, i - runStart))
            return stopAt(i);
        if (i == length)
            break;
        const uint8_t b = p[i];
        uint64_t skip = 0;
        uint64_t tagEndAt = 0;   // not looked for
        if (is(b, LineWhitespace)) {
            const uint64_t from = i;
            while (i < length && is(p[i], LineWhitespace))
                ++i;
            if (keepsLineWhitespace_) {
                if (i == length && !w.ended) {
                    i = from;   // a CR LF may be cut by the window's end
                    readMore(w, i);
                    continue;
                }
                if (!pushLineWhitespace(p + from, i - from))
                    return stopAt(from);
            }
        } else if (!w.ended && !markupEndsWithin(p + i, length - i, &tagEndAt)) {
            uint64_t markupOffset = 0;
            const uint64_t kept = length - i;
            if (kept >= longMarkupLength_ && isStartTag(p + i)) {
                if (!readStartTagAsWindowMoves(w, i, &markupOffset))
                    return stopAtOffset(markupOffset);
            } else if (kept >= std::max<uint64_t>(longMarkupLength_, 9) && isComment(p + i)) {
                if (!readCommentAsWindowMoves(w, i, &markupOffset))
                    return stopAtOffset(markupOffset);
            } else if (kept >= std::max<uint64_t>(longMarkupLength_, 9) && isInstruction(p + i)) {
                if (!readInstructionAsWindowMoves(w, i, &markupOffset))
                    return stopAtOffset(markupOffset);
            } else {
                readMore(w, i);
            }
        } else if (b == '&') {
            const QString* text = parseEntityLengthSkipCount(p + i, length - i, &skip);
            if (!text || !delegate_ || !delegate_->syntaxParserPushCharacters(this, *text))
                return stopAt(i);
            i += skip;
        } else {
            if (!parseTagLengthSkipCount(p + i, length - i, &skip, tagEndAt))
                return stopAt(i);
            i += skip;
        }
    }
    releaseWindow();
    return true;
}

void VXXMLSyntaxParser::releaseWindow()
{
    reader_ = nullptr;
    std::vector<char>().swap(window_);
}

bool VXXMLSyntaxParser::readMore(Window& w, uint64_t& i)
{
    if (w.ended)
        return false;
    // Each call reads at least half again the bytes it keeps, which the
    // tokenizer scans again: a long token is then scanned a bounded number
    // of times as it comes in, in a window at most half again its size.
    constexpr uint64_t kFirstWindow = 1 << 18;
    const uint64_t kept = w.length - i;
    if (kept > 0)
        std::memmove(window_.data(), window_.data() + i, kept);
    const uint64_t wanted = kept + std::max<uint64_t>(kept / 2, 1);
    if (window_.size() < std::max(wanted, kFirstWindow)) {
        window_.reserve(std::max(wanted, kFirstWindow));
        window_.resize(window_.capacity());
    }
    base_ += i;
    i = 0;
    uint64_t filled = kept;
    while (filled < wanted) {
        const int64_t read = reader_(window_.data() + filled, int64_t(window_.size() - filled));
        if (read <= 0) {
            w.ended = true;
            readFailed_ = read < 0;
            break;
        }
        filled += uint64_t(read);
    }
    w.p = reinterpret_cast<Bytes>(window_.data());
    w.length = filled;
    start_ = w.p;
    return true;
}

bool VXXMLSyntaxParser::pushLineWhitespace(Bytes p, uint64_t length)
{
    QString& text = textScratch_;
    text.clear();
    for (uint64_t k = 0; k < length; ++k) {
        if (p[k] == '\r') {
            text += QLatin1Char('\n');
            if (k + 1 < length && p[k + 1] == '\n')
                ++k;
        } else {
            text += QLatin1Char(char(p[k]));
        }
    }
    return delegate_ && delegate_->syntaxParserPushLineWhitespace(this, text);
}

bool VXXMLSyntaxParser::pushCharacterRun(Bytes p, uint64_t length)
{
    QString& text = textScratch_;
    if (!VXDecodeUTF8StrictlyReusing(reinterpret_cast<const char*>(p), length, text)) {
        text = QString();   // the failed attempt's buffer goes before the salvage makes its own
        text = salvageUndecodableSegmentAtLength(p, length);
    }
    return delegate_ && delegate_->syntaxParserPushCharacters(this, text);
}

QString VXXMLSyntaxParser::salvageUndecodableSegmentAtLength(Bytes p, uint64_t length)
{
    // Lone surrogates (which our own writer emits for unpaired UTF-16 units)
    // become visible markers; bytes that decode to nothing become U+FFFD, and
    // decoding goes on after them so that the rest of the run survives.
    QString text;
    text.reserve(qsizetype(length));
    uint64_t i = 0;
    while (i < length) {
        unilong scalar = 0;
        const int used = VXDecodeUTF8SequenceLeniently(p + i, length - i, &scalar);
        if (used == 0) {
            text.append(QChar(0xFFFD));
            ++i;
            continue;
        }
        i += uint64_t(used);
        if (scalar >= 0xD800 && scalar <= 0xDFFF) {
            text.append(QStringLiteral("[### error - undecodable character %1 ###]").arg(unilongToHexString(scalar)));
            continue;
        }
        char16_t units[2];
        if (VXConvertUnicodeScalarToSurrogatePair(scalar, units))
            text.append(QChar(units[0])).append(QChar(units[1]));
        else
            text.append(QChar(units[0]));
    }
    logSalvagedSegment(offsetOf(p), text);
    return text;
}

bool VXXMLSyntaxParser::parseErrorErrorLocation(int32_t code, Bytes location)
{
    return parseErrorAtOffset(code, offsetOf(location));
}

bool VXXMLSyntaxParser::parseErrorAtOffset(int32_t code, uint64_t offset)
{
    lastOffset_ = offset;
    if (delegate_)
        delegate_->syntaxParserParseErrorOccurredOffset(this, code, lastOffset_);
    return false;
}

const QString* VXXMLSyntaxParser::parseEntityLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip)
{
    int32_t code = 0;
    Bytes at = p;
    const QString* text = decodeEntityLengthSkipCount(p, length, skip, &code, &at);
    if (!text && code != 0)
        parseErrorErrorLocation(code, at);
    return text;
}

const QString* VXXMLSyntaxParser::decodeEntityLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip, int32_t* code,
                                                             Bytes* at)
{
    if (length < 3)
        return nullptr;   // no code: the caller stops
    if (p[1] == '#') {
        const uint64_t semicolon = find(p, 2, length, ";");
        if (semicolon == length) {
            *code = VXXMLParserUnexpectedEndOfFile;
            *at = p + length;
            return nullptr;
        }
        const bool hex = p[2] == 'x';
        const uint64_t digits = hex ? 3 : 2;
        const auto value = semicolon >= digits ? scanNumber(p + digits, semicolon - digits, hex ? 16 : 10) : std::nullopt;
        if (!value) {
            *code = VXXMLParserBadEntity;
            *at = p;
            return nullptr;
        }
        char16_t units[2];
        const bool pair = VXConvertUnicodeScalarToSurrogatePair(*value, units);
        *skip = semicolon + 1;
        return &emptied(entityScratch_).append(reinterpret_cast<const QChar*>(units), pair ? 2 : 1);
    }
    // The five texts are made once and shared: entities are frequent in text.
    static const struct {
        const char* name;
        uint64_t length;
        QString text;
    } kNamed[] = {{"lt;", 4, QStringLiteral("<")}, {"gt;", 4, QStringLiteral(">")}, {"amp;", 5, QStringLiteral("&")},
                  {"apos;", 6, QStringLiteral("'")}, {"quot;", 6, QStringLiteral("\"")}};
    for (const auto& entity : kNamed) {
        if (matchString(p + 1, length - 1, entity.name)) {
            *skip = entity.length;
            return &entity.text;
        }
    }
    *code = VXXMLParserBadEntity;
    *at = p;
    return nullptr;
}

bool VXXMLSyntaxParser::parseTagLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip, uint64_t tagEndAt)
{
    if (length < 3)
        return parseErrorErrorLocation(VXXMLParserUnexpectedEndOfFile, p);
    if (p[1] == '!') {
        if (matchString(p + 2, length - 2, "DOCTYPE"))
            return parseDoctypeLengthSkipCount(p, length, skip);
        if (p[2] == '[')
            return parseCDATALengthSkipCount(p, length, skip);
        if (p[2] == '-')
            return parseCommentLengthSkipCount(p, length, skip);
        return parseErrorErrorLocation(VXXMLParserUnexpectedCharacterAfterExclaim, p + 1);
    }
    if (p[1] == '/')
        return parseCloseElementTagLengthSkipCount(p, length, skip);
    if (p[1] == '?')
        return parseProcessingInstructionLengthSkipCount(p, length, skip);
    return parseOpenElementTagLengthSkipCount(p, length, skip, tagEndAt);
}

const QString* VXXMLSyntaxParser::parseNameLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip, QString* scratch)
{
    if (length == 0) {
        parseErrorErrorLocation(VXXMLParserUnexpectedEndOfFile, p);
        return nullptr;
    }
#ifdef __SSE2__
    // Most names end within the next 16 bytes: found there at once.
    if (length >= 16 && is(p[0], NameStart)) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const unsigned ends = ~nameContinueMask(chunk) & 0xFFFF) {
            const unsigned n = unsigned(__builtin_ctz(ends));
            *skip = n;
            return names_->lookupShort(firstBytes(chunk, n), p, n, scratch);
        }
    }
#endif
    if (!is(p[0], NameStart)) {
        parseErrorErrorLocation(VXXMLParserIllegalNameStart, p);
        return nullptr;
    }
    uint64_t i = 1;
    while (i < length && is(p[i], NameContinue))
        ++i;
    if (i == length) {
        parseErrorErrorLocation(VXXMLParserUnexpectedEndOfFile, p + length);
        return nullptr;
    }
    *skip = i;
    return names_->lookup(p, i, scratch);   // none, without a code, for bytes that are not UTF-8
}

bool VXXMLSyntaxParser::parseOpenElementTagLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip, uint64_t tagEndAt)
{
    uint64_t used = 0;
    QString nameScratch;
    const QString* name = parseNameLengthSkipCount(p + 1, length - 1, &used, &nameScratch);
    if (!name)
        return false;
    names_->opened(p + 1, length - 1, used, name, &nameScratch);
    if (!delegate_ || !delegate_->syntaxParserOpenTagWithName(this, *name))
        return false;
    // Most start tags end right after their name.
    if (1 + used < length && p[1 + used] == '>') {
        *skip = 2 + used;
        return true;
    }
    const uint64_t i = skipWhitespace(p, 1 + used, length);
    if (i < length && p[i] != '>' && p[i] != '/' && delegate_ && delegate_->syntaxParserRemembersAttributes()) {
        const uint64_t end = tagEndAt != 0 ? tagEndAt : tagEnd(p, i, length);
        if (end < length &&
            delegate_->syntaxParserAttributesAsBefore(this, reinterpret_cast<const char*>(p + i), end + 1 - i)) {
            *skip = end + 1;
            // Bytes read without error end in "/>" only when the element is empty.
            if (p[end - 1] != '/')
                return true;
            names_->closed();
            return delegate_ && delegate_->syntaxParserCloseTagWithName(this, *name);
        }
    }
    return parseAttributesLengthSkipCount(p, length, i, *name, skip);
}

bool VXXMLSyntaxParser::parseAttributesLengthSkipCount(Bytes p, uint64_t length, uint64_t i, const QString& element,
                                                       uint64_t* skip)
{
    QString attributeScratch;
    for (;;) {
        if (i >= length)
            return parseErrorErrorLocation(VXXMLParserUnexpectedEndOfFile, p + length);
        if (p[i] == '>') {
            *skip = i + 1;
            return true;
        }
        if (p[i] == '/' && i + 1 < length && p[i + 1] == '>') {
            *skip = i + 2;
            names_->closed();
            return delegate_ && delegate_->syntaxParserCloseTagWithName(this, element);
        }
        uint64_t valueAt = 0;
        const QString* attribute = parseAttributeHead(p, length, i, &valueAt, &attributeScratch);
        if (!attribute)
            return false;
        i = valueAt;
        if (!parseAttributeValue(p, length, *attribute, &i))
            return false;
    }
}

const QString* VXXMLSyntaxParser::parseAttributeHead(Bytes p, uint64_t length, uint64_t i, uint64_t* valueAt,
                                                     QString* scratch)
{
    uint64_t used = 0;
    const QString* attribute = parseNameLengthSkipCount(p + i, length - i, &used, scratch);
    if (!attribute)
        return nullptr;
    i = skipWhitespace(p, i + used, length);
    if (i >= length) {
        parseErrorErrorLocation(VXXMLParserUnexpectedEndOfFile, p + length);
        return nullptr;
    }
    if (p[i] != '=') {
        parseErrorErrorLocation(VXXMLParserMissingEqualSign, p + i);
        return nullptr;
    }
    *valueAt = skipWhitespace(p, i + 1, length);
    return attribute;
}

bool VXXMLSyntaxParser::parseAttributeValue(Bytes p, uint64_t length, const QString& attribute, uint64_t* i)
{
    uint64_t end = 0;
    bool references = false;
    if (!findAttributeValueLengthEnd(p + *i, length - *i, &end, &references))
        return false;
    const Bytes quoted = p + *i;
    *i = skipWhitespace(p, *i + end + 1, length);
    if (!references && delegate_ && delegate_->syntaxParserTakesAttributeBytes())
        return delegate_->syntaxParserAddAttributeBytes(this, attribute, reinterpret_cast<const char*>(quoted + 1), end - 1);
    const QString* value = decodeAttributeValueEnd(quoted, end, references);
    return value && delegate_ && delegate_->syntaxParserAddAttributeValue(this, attribute, *value);
}

bool VXXMLSyntaxParser::findAttributeValueLengthEnd(Bytes p, uint64_t length, uint64_t* end, bool* references)
{
    if (length == 0)
        return parseErrorErrorLocation(VXXMLParserUnexpectedEndOfFile, p);
    const uint8_t quote = p[0];
    if (quote != '\'' && quote != '"')
        return parseErrorErrorLocation(VXXMLParserAttributeValueMissingQuote, p);
    uint64_t stop = findValueStop(p, 1, length, quote);
    *references = stop < length && p[stop] == '&';
    if (*references) {
        const auto* close = static_cast<const uint8_t*>(std::memchr(p + stop, quote, length - stop));
        stop = close ? uint64_t(close - p) : length;
    }
    if (stop == length)
        return parseErrorErrorLocation(VXXMLParserUnexpectedEndOfFile, p + length);
    *end = stop;
    return true;
}

const QString* VXXMLSyntaxParser::decodeAttributeValueEnd(Bytes p, uint64_t end, bool references)
{
    QString& value = valueScratch_;
    if (!references)
        return VXDecodeUTF8StrictlyReusing(reinterpret_cast<const char*>(p + 1), end - 1, value) ? &value : nullptr;
    // Entities in the value: decode the pieces between them, and each entity.
    emptied(value);
    uint64_t i = 1;
    while (i < end) {
        const auto* next = static_cast<const uint8_t*>(std::memchr(p + i, '&', end - i));
        const uint64_t pieceEnd = next ? uint64_t(next - p) : end;
        if (pieceEnd > i && !VXAppendUTF8Strictly(reinterpret_cast<const char*>(p + i), pieceEnd - i, value))
            return nullptr;
        if (!next)
            break;
        uint64_t used = 0;
        const QString* text = parseEntityLengthSkipCount(p + pieceEnd, end - pieceEnd, &used);
        if (!text)
            return nullptr;
        value += *text;
        i = pieceEnd + used;
    }
    return &value;
}

// A long start tag is read where the window is, by the code that reads a
// tag held whole, one attribute at a time: each part of it is read once the
// window holds that part (or the rest of the document), so that it gives
// the tokens, errors and offsets it gives whole. Only a value that goes on
// past the window is decoded piece by piece.
bool VXXMLSyntaxParser::readStartTagAsWindowMoves(Window& w, uint64_t& i, uint64_t* tagOffset)
{
    *tagOffset = base_ + i;
    if (endOfNameBytes(w.p, i + 1, w.length) == w.length) {
        readMore(w, i);   // a name as long as the window: it grows as for any token
        return true;
    }
    uint64_t used = 0;
    QString nameScratch;
    const QString* name = parseNameLengthSkipCount(w.p + i + 1, w.length - i - 1, &used, &nameScratch);
    if (!name)
        return false;
    names_->opened(w.p + i + 1, w.length - i - 1, used, name, &nameScratch);
    if (!delegate_ || !delegate_->syntaxParserOpenTagWithName(this, *name))
        return false;
    const QString element = *name;
    uint64_t j = i + 1 + used;
    QString attributeScratch;
    for (;;) {
        j = skipWhitespace(w.p, j, w.length);
        if (w.ended) {
            uint64_t skip = 0;
            if (!parseAttributesLengthSkipCount(w.p + j, w.length - j, 0, element, &skip))
                return false;
            i = j + skip;
            return true;
        }
        if (!attributeHeadEndsWithin(w.p, j, w.length)) {
            readMore(w, j);
            if (readFailed_)
                return false;
            continue;
        }
        const Bytes p = w.p;
        const uint64_t length = w.length;
        if (p[j] == '>' || (p[j] == '/' && p[j + 1] == '>')) {
            i = j + (p[j] == '>' ? 1 : 2);
            if (p[j] == '>')
                return true;
            names_->closed();
            return delegate_ && delegate_->syntaxParserCloseTagWithName(this, element);
        }
        uint64_t valueAt = 0;
        const QString* head = parseAttributeHead(p, length, j, &valueAt, &attributeScratch);
        if (!head)
            return false;
        j = valueAt;
        const uint8_t quote = p[j];
        if ((quote != '\'' && quote != '"') || std::memchr(p + j + 1, quote, length - j - 1)) {
            if (!parseAttributeValue(p, length, *head, &j))
                return false;
            continue;
        }
        const QString attribute = *head;
        if (!readValueAsWindowMoves(w, j) || !delegate_ ||
            !delegate_->syntaxParserAddAttributeValue(this, attribute, valueScratch_))
            return false;
    }
}

// Read whole, a comment's or instruction's bytes and its text are held at
// once; here the text is decoded a window's worth at a time and the bytes
// let go.
bool VXXMLSyntaxParser::readCommentAsWindowMoves(Window& w, uint64_t& i, uint64_t* commentOffset)
{
    *commentOffset = base_ + i;
    if (w.p[i + 3] != '-')
        return parseErrorErrorLocation(VXXMLParserBadComment, w.p + i);
    QString contents = QStringLiteral("");   // present, unlike undecodable bytes
    uint64_t k = i + 4;
    if (!decodeUntilAsWindowMoves(w, k, "-->", contents))
        return !readFailed_ && parseErrorAtOffset(VXXMLParserBadComment, *commentOffset);
    i = k;
    return delegate_ && delegate_->syntaxParserCommentWithContents(this, contents);
}

bool VXXMLSyntaxParser::readInstructionAsWindowMoves(Window& w, uint64_t& i, uint64_t* instructionOffset)
{
    *instructionOffset = base_ + i;
    const uint64_t contentStart = skipWhitespace(w.p, endOfNameBytes(w.p, i + 2, w.length), w.length);
    if (contentStart == w.length) {
        readMore(w, i);   // the window grows as for any token
        return true;
    }
    uint64_t used = 0;
    QString scratch;
    const QString* target = parseNameLengthSkipCount(w.p + i + 2, w.length - i - 2, &used, &scratch);
    if (!target)
        return false;
    const QString targetName = *target;
    QString content = QStringLiteral("");
    uint64_t k = contentStart;
    if (!decodeUntilAsWindowMoves(w, k, "?>", content))
        return !readFailed_ && parseErrorAtOffset(VXXMLParserBadProcessingInstruction, *instructionOffset);
    i = k;
    return delegate_ && delegate_->syntaxParserProcessingInstructionWithTargetContent(this, targetName, content);
}

bool VXXMLSyntaxParser::decodeUntilAsWindowMoves(Window& w, uint64_t& k, std::string_view marker, QString& text)
{
    const uint64_t mayBeginMarker = marker.size() - 1;
    bool decodable = true;
    for (;;) {
        const uint64_t end = find(w.p, k, w.length, marker);
        if (end == w.length && w.ended)   // a failed read ends the window too
            return false;
        const uint64_t cut = end < w.length ? end : characterBoundaryBefore(w.p, k, w.length - mayBeginMarker);
        if (decodable && !appendDecodedPiece(text, w.p + k, cut - k)) {
            decodable = false;
            text = QString();
        }
        if (end < w.length) {
            k = end + marker.size();
            return true;
        }
        k = cut;
        readMore(w, k);
    }
}

bool VXXMLSyntaxParser::readValueAsWindowMoves(Window& w, uint64_t& i)
{
    const uint8_t quote = w.p[i];
    QString& value = emptied(valueScratch_);
    ValueFault fault;
    uint64_t k = i + 1;   // the first byte not yet decoded
    for (;;) {
        const auto* close = static_cast<const uint8_t*>(std::memchr(w.p + k, quote, w.length - k));
        if (!close && w.ended)
            return parseErrorErrorLocation(VXXMLParserUnexpectedEndOfFile, w.p + w.length);
        const uint64_t end = close ? uint64_t(close - w.p) : w.length;
        k = decodeValuePieces(w.p, k, end, close != nullptr, value, fault);
        if (close) {
            i = end + 1;
            if (!fault.found)
                return true;
            if (fault.code != 0)
                parseErrorAtOffset(fault.code, fault.offset);
            return false;
        }
        readMore(w, k);
        if (readFailed_)
            return false;
    }
}

uint64_t VXXMLSyntaxParser::decodeValuePieces(Bytes p, uint64_t k, uint64_t end, bool valueEnds, QString& value,
                                              ValueFault& fault)
{
    while (k < end && !fault.found) {
        const auto* ampersand = static_cast<const uint8_t*>(std::memchr(p + k, '&', end - k));
        const uint64_t pieceEnd = ampersand ? uint64_t(ampersand - p) : valueEnds ? end : characterBoundaryBefore(p, k, end);
        if (!appendDecodedPiece(value, p + k, pieceEnd - k)) {
            fault.found = true;
            break;
        }
        k = pieceEnd;
        // An entity is read once the window holds the value's end, or its
        // ';' and as many bytes as the longest named entity: then it reads
        // as it would with the whole value in view.
        if (!ampersand || (!valueEnds && (end - k < 6 || !std::memchr(p + k, ';', end - k))))
            return k;
        uint64_t used = 0;
        Bytes at = p + k;
        const QString* text = decodeEntityLengthSkipCount(p + k, end - k, &used, &fault.code, &at);
        if (!text) {
            fault.found = true;
            fault.offset = offsetOf(at);
            break;
        }
        value += *text;
        k += used;
    }
    if (fault.found)
        value = QString();   // the value is refused: its storage goes at once
    return end;
}

bool VXXMLSyntaxParser::parseCloseElementTagLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip)
{
    uint64_t used = 0;
    if (const QString* opened = names_->endTagName(p + 2, length - 2, &used)) {
        *skip = 2 + used + 1;
        names_->closed();
        return delegate_ && delegate_->syntaxParserCloseTagWithName(this, *opened);
    }
    QString scratch;
    const QString* name = parseNameLengthSkipCount(p + 2, length - 2, &used, &scratch);
    if (!name)
        return false;
    const uint64_t i = skipWhitespace(p, 2 + used, length);
    if (i >= length || p[i] != '>')
        return parseErrorErrorLocation(VXXMLParserTagNotTerminated, p + i);
    *skip = i + 1;
    names_->closed();
    return delegate_ && delegate_->syntaxParserCloseTagWithName(this, *name);
}

bool VXXMLSyntaxParser::parseProcessingInstructionLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip)
{
    uint64_t used = 0;
    QString scratch;
    const QString* target = parseNameLengthSkipCount(p + 2, length - 2, &used, &scratch);
    if (!target)
        return false;
    const uint64_t contentStart = skipWhitespace(p, 2 + used, length);
    if (contentStart >= length)
        return parseErrorErrorLocation(VXXMLParserBadProcessingInstruction, p);
    const uint64_t contentEnd = find(p, contentStart, length, "?>");
    if (contentEnd == length)
        return parseErrorErrorLocation(VXXMLParserBadProcessingInstruction, p);
    *skip = contentEnd + 2;
    const QString content = fromStrictUTF8OrNull(p + contentStart, contentEnd - contentStart);
    return delegate_ && delegate_->syntaxParserProcessingInstructionWithTargetContent(this, *target, content);
}

bool VXXMLSyntaxParser::parseCommentLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip)
{
    if (length < 7 || p[3] != '-')
        return parseErrorErrorLocation(VXXMLParserBadComment, p);
    const uint64_t end = find(p, 4, length, "-->");
    if (end == length)
        return parseErrorErrorLocation(VXXMLParserBadComment, p);
    *skip = end + 3;
    return delegate_ && delegate_->syntaxParserCommentWithContents(this, fromStrictUTF8OrNull(p + 4, end - 4));
}

bool VXXMLSyntaxParser::parseCDATALengthSkipCount(Bytes p, uint64_t length, uint64_t* skip)
{
    if (length < 12 || !matchString(p + 3, length - 3, "CDATA["))
        return parseErrorErrorLocation(VXXMLParserBadCDATA, p);
    const uint64_t end = find(p, 9, length, "]]>");
    if (end == length)
        return parseErrorErrorLocation(VXXMLParserBadCDATA, p);
    *skip = end + 3;
    const QByteArray data(reinterpret_cast<const char*>(p + 9), qsizetype(end - 9));
    return delegate_ && delegate_->syntaxParserCdataWithData(this, data);
}

bool VXXMLSyntaxParser::parseDoctypeLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip)
{
    if (length < 10)
        return parseErrorErrorLocation(VXXMLParserUnexpectedEndOfFile, p);
    uint64_t i = 9;
    while (i < length && p[i] != '>' && p[i] != '[')
        ++i;
    if (i == length)
        return parseErrorErrorLocation(VXXMLParserUnexpectedEndOfFile, p + length);
    if (p[i] == '>') {
        *skip = i + 1;
        return true;
    }
    const auto* close = static_cast<const uint8_t*>(std::memchr(p + i, ']', length - i));
    if (!close || close + 1 == p + length)
        return parseErrorErrorLocation(VXXMLParserUnexpectedEndOfFile, p + length);
    if (close[1] == '>')
        return false;   // an internal subset: not supported, and no code for it
    return parseErrorErrorLocation(VXXMLParserBadDoctype, p);
}
