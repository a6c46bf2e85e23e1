/*
 * Parses PDF syntax from a byte buffer, finds objects through the cross-reference table and writes
 * values back as PDF text. PDFLexer turns bytes into PDFValue trees, and PDFReader starts a lexer
 * at the positions in offsets_, which readCrossReferences fills before a factory hands the reader
 * out. Objects and streams are both found through valueOffset, and the page tree is walked with
 * object. Parsed objects are not cached, so a second call parses again; the values hold copies of
 * their bytes and stay usable after the mapped memory is released.
 */
#include "pf/PDFReader.h"

#include <QFile>

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pf {

namespace {

constexpr int kDepthLimit = 32;           // of nested arrays and dictionaries
constexpr int kPageTreeDepthLimit = 32;
// Bounds the size of offsets_ and keeps object numbers well inside an int.
constexpr int kObjectLimit = 8 * 1024 * 1024;

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
// strchr also finds the terminating zero of its string, so a zero byte is ruled out by hand; it
// counts as white space above.
bool isDelimiter(char c) { return std::strchr("()<>[]{}/%", c) != nullptr && c != '\0'; }
bool isRegular(char c) { return !isSpace(c) && !isDelimiter(c); }

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A sign may only come first and at least one digit is needed: -.5 and 12. are numbers, a lone
// minus and 1e5 are not.
bool isNumber(const QByteArray& run)
{
    if (run.isEmpty())
        return false;
    bool digit = false;
    for (qsizetype i = 0; i < run.size(); ++i) {
        const char c = run[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (!(c == '.' || ((c == '-' || c == '+') && i == 0)))
            return false;
    }
    return digit;
}

// Judged by the spelling, not the value: 5.0 has a dot and is no integer.
bool isInteger(const PDFValue& v) { return v.kind == PDFValue::Kind::Number && !v.text.contains('.'); }

// An integer read as an object number: 0 (no object) outside the numbers a
// file may have, since a larger one would not fit an int.
int objectNumberOf(const PDFValue& v) { return v.number >= 1 && v.number <= kObjectLimit ? int(v.number) : 0; }

} // namespace

// The first entry wins when a key is repeated. The result points into entries, so it must not be
// kept across a set that adds a key.
const PDFValue* PDFValue::get(const char* key) const
{
    for (const auto& [name, value] : entries)
        if (name == key)
            return &value;
    return nullptr;
}

// A known key keeps its place in the dictionary, a new one goes last.
void PDFValue::set(const QByteArray& key, PDFValue value)
{
    for (auto& entry : entries)
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    entries.emplace_back(key, std::move(value));
}

PDFValue PDFValue::reference(int object)
{
    PDFValue v;
    v.kind = Kind::Reference;
    v.object = object;
    return v;
}

// Fills text as well as number, since writePDFValue writes numbers from their text.
PDFValue PDFValue::integer(int64_t value)
{
    PDFValue v;
    v.kind = Kind::Number;
    v.number = double(value);
    v.text = QByteArray::number(qlonglong(value));
    return v;
}

PDFValue PDFValue::name(const QByteArray& name)
{
    PDFValue v;
    v.kind = Kind::Name;
    v.text = name;
    return v;
}

// A comment is dropped up to its line end, which the next round then takes as white space.
void PDFLexer::skipSpace()
{
    while (at_ < size_) {
        if (isSpace(data_[at_])) {
            ++at_;
        } else if (data_[at_] == '%') {
            while (at_ < size_ && data_[at_] != '\n' && data_[at_] != '\r')
                ++at_;
        } else {
            return;
        }
    }
}

// Moves past white space and comments first, so that trailing ones do not make a loop ask next for
// a value that is not there.
bool PDFLexer::atEnd()
{
    skipSpace();
    return at_ >= size_;
}

// Empty when at_ stands on a delimiter, white space or the end; a name may therefore be empty too.
QByteArray PDFLexer::regularRun()
{
    const qsizetype from = at_;
    while (at_ < size_ && isRegular(data_[at_]))
        ++at_;
    return QByteArray(data_ + from, at_ - from);
}

// Starts on the opening parenthesis and stops after the matching one. Unescaped pairs nest and are
// kept: (a(b)c) gives a(b)c. False when the data ends before the string does.
bool PDFLexer::literalString(QByteArray* out)
{
    ++at_;   // (
    int depth = 1;
    while (at_ < size_) {
        const char c = data_[at_++];
        if (c == '\\') {
            if (at_ >= size_)
                return false;
            const char e = data_[at_++];
            switch (e) {
            case 'n': out->append('\n'); break;
            case 'r': out->append('\r'); break;
            case 't': out->append('\t'); break;
            case 'b': out->append('\b'); break;
            case 'f': out->append('\f'); break;
            // A backslash at a line end continues the string on the next line: nothing is
            // appended, and CR LF counts as one line end.
            case '\r':
                if (at_ < size_ && data_[at_] == '\n')
                    ++at_;
                break;
            case '\n': break;
            default:
                if (e >= '0' && e <= '7') {
                    // One to three octal digits: 101 gives 1 * 64 + 0 * 8 + 1 = 65, the letter A.
                    // Three digits can reach 511, of which the low eight bits are kept.
                    int code = e - '0';
                    for (int k = 0; k < 2 && at_ < size_ && data_[at_] >= '0' && data_[at_] <= '7'; ++k)
                        code = code * 8 + (data_[at_++] - '0');
                    out->append(char(code & 0xFF));
                } else {
                    // Other escaped characters stand for themselves, which covers both parentheses
                    // and the backslash.
                    out->append(e);
                }
            }
        } else if (c == '(') {
            ++depth;
            out->append(c);
        } else if (c == ')') {
            if (--depth == 0)
                return true;
            out->append(c);
        } else {
            out->append(c);
        }
    }
    return false;
}

bool PDFLexer::hexString(QByteArray* out)
{
    ++at_;   // <
    // The first digit of a pair waiting for its second, or -1 between pairs. A digit left over at
    // the end is taken as followed by 0, so 414 gives the bytes 41 and 40.
    int high = -1;
    while (at_ < size_) {
        const char c = data_[at_++];
        if (c == '>') {
            if (high >= 0)
                out->append(char(high << 4));
            return true;
        }
        if (isSpace(c))
            continue;
        const int d = hexDigit(c);
        if (d < 0)
            return false;
        if (high < 0) {
            high = d;
        } else {
            out->append(char((high << 4) | d));
            high = -1;
        }
    }
    return false;
}

bool PDFLexer::next(PDFValue* value, QByteArray* keyword) { return parse(value, keyword, 0); }

// Reads one value, calling itself for the parts of arrays and dictionaries; depth counts that
// nesting and bounds the recursion. On success an operator leaves value null and fills keyword,
// while a real null leaves both empty, so callers have to look at keyword first. On failure value
// may be partly filled.
bool PDFLexer::parse(PDFValue* value, QByteArray* keyword, int depth)
{
    *value = PDFValue();
    keyword->clear();
    skipSpace();
    if (at_ >= size_ || depth > kDepthLimit)
        return false;
    const char c = data_[at_];
    if (c == '/') {
        ++at_;
        value->kind = PDFValue::Kind::Name;
        value->text = regularRun();
        return true;
    }
    if (c == '(') {
        value->kind = PDFValue::Kind::String;
        return literalString(&value->text);
    }
    if (c == '<' && at_ + 1 < size_ && data_[at_ + 1] == '<') {
        at_ += 2;
        value->kind = PDFValue::Kind::Dictionary;
        for (;;) {
            skipSpace();
            if (at_ + 1 < size_ && data_[at_] == '>' && data_[at_ + 1] == '>') {
                at_ += 2;
                return true;
            }
            // A keyword in place of a key fails the test for a name, since its value stays null;
            // one in place of the item is caught by word. Either way the whole dictionary is
            // refused.
            PDFValue key, item;
            QByteArray word;
            if (!parse(&key, &word, depth + 1) || key.kind != PDFValue::Kind::Name || !parse(&item, &word, depth + 1)
                || !word.isEmpty())
                return false;
            value->entries.emplace_back(key.text, std::move(item));
        }
    }
    if (c == '<') {
        value->kind = PDFValue::Kind::String;
        return hexString(&value->text);
    }
    if (c == '[') {
        ++at_;
        value->kind = PDFValue::Kind::Array;
        for (;;) {
            skipSpace();
            if (at_ < size_ && data_[at_] == ']') {
                ++at_;
                return true;
            }
            PDFValue item;
            QByteArray word;
            if (!parse(&item, &word, depth + 1))
                return false;
            if (word == "R" && value->items.size() >= 2 && isInteger(value->items.back())
                && isInteger(value->items[value->items.size() - 2])) {
                const int number = objectNumberOf(value->items[value->items.size() - 2]);
                value->items.resize(value->items.size() - 2);
                item = PDFValue::reference(number);
            } else if (!word.isEmpty()) {
                return false;
            }
            value->items.push_back(std::move(item));
        }
    }
    if (!isRegular(c)) {
        ++at_;   // a stray delimiter: an operator of one character
        *keyword = QByteArray(1, c);
        return true;
    }
    const QByteArray run = regularRun();
    if (isNumber(run)) {
        value->kind = PDFValue::Kind::Number;
        value->text = run;
        value->number = std::strtod(run.constData(), nullptr);
        // "N G R" is a reference, inside a dictionary's value as anywhere.
        if (isInteger(*value) && depth > 0) {
            // An integer may be the start of a reference, so two more tokens are looked at and at_
            // goes back when they do not fit: in [1 2 3] the 1 stays a number, in [12 0 R] the
            // three tokens become a reference to object 12. The generation is not kept. At depth 0
            // there is no look ahead, and 12 0 R comes back as two numbers and the keyword R.
            const qsizetype back = at_;
            skipSpace();
            const QByteArray generation = regularRun();
            skipSpace();
            if (isNumber(generation) && !generation.contains('.') && at_ < size_ && data_[at_] == 'R'
                && (at_ + 1 >= size_ || !isRegular(data_[at_ + 1]))) {
                ++at_;
                // A number past those a file may have refers to no object.
                *value = PDFValue::reference(objectNumberOf(*value));
            } else {
                at_ = back;
            }
        }
        return true;
    }
    if (run == "true" || run == "false") {
        value->kind = PDFValue::Kind::Bool;
        value->text = run;
        return true;
    }
    // value is null and keyword empty already, which is what tells null from an operator.
    if (run == "null")
        return true;
    *keyword = run;
    return true;
}

// Raw image bytes are not PDF syntax and cannot go through parse. The data is taken to end at the
// first EI with white space before it and no regular character after it; at_ stops past the EI, so
// next does not report it as an operator.
bool PDFLexer::skipInlineImageData()
{
    if (at_ < size_)
        ++at_;   // the one white-space character after ID
    for (; at_ + 2 < size_; ++at_)
        if (isSpace(data_[at_]) && data_[at_ + 1] == 'E' && data_[at_ + 2] == 'I'
            && (at_ + 3 >= size_ || !isRegular(data_[at_ + 3]))) {
            at_ += 3;
            return true;
        }
    return false;
}

std::unique_ptr<PDFReader> PDFReader::read(QByteArray bytes)
{
    if (!bytes.startsWith("%PDF-"))
        return nullptr;
    // The constructor checks nothing. A reader whose table cannot be read is dropped here, so one
    // that is handed out has its trailer and offsets.
    std::unique_ptr<PDFReader> reader(new PDFReader(std::move(bytes)));
    if (!reader->readCrossReferences())
        return nullptr;
    return reader;
}

std::unique_ptr<PDFReader> PDFReader::readFile(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    const qint64 size = file->size();
    // An empty file, or one that cannot be mapped, is read whole instead. mappedFile_ then stays
    // null, which turns releaseMappedBytes off.
    uchar* mapped = size > 0 ? file->map(0, size) : nullptr;
    if (!mapped)
        return read(file->readAll());
    if (size < 5 || std::memcmp(mapped, "%PDF-", 5) != 0)
        return nullptr;
    // fromRawData makes no copy, so the mapping has to outlive bytes_; the reader takes the QFile
    // over for that reason.
    std::unique_ptr<PDFReader> reader(
        new PDFReader(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size))));
    reader->mappedFile_ = std::move(file);
    if (!reader->readCrossReferences())
        return nullptr;
    return reader;
}

PDFReader::PDFReader(QByteArray bytes) : bytes_(std::move(bytes)) {}

PDFReader::~PDFReader()
{
    // The bytes point into the mapping, which goes with the file.
    bytes_ = QByteArray();
}

void PDFReader::releaseMappedBytes(qsizetype from, qsizetype length) const
{
    if (!mappedFile_ || length <= 0)
        return;
    // Every page the bytes touch, those shared with a neighbour too: a page
    // let go is read from the file again when it is next looked at, and a
    // page's stream is smaller than a page of memory.
    static const uintptr_t pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    // madvise wants a start on a page boundary, so the range is widened to whole memory pages.
    // With pages of 4096 bytes, 4000 bytes from address 5000 give 4096 to 12288.
    const uintptr_t first = uintptr_t(bytes_.constData() + from);
    const uintptr_t begin = first & ~(pageSize - 1);
    const uintptr_t end = (first + uintptr_t(length) + pageSize - 1) & ~(pageSize - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

bool PDFReader::readCrossReferences()
{
    // Read through constData alone: a non-const index would copy a mapped
    // file's bytes whole.
    const char* data = bytes_.constData();
    // The last startxref is the one in force, since an update appended to a PDF brings its own.
    // The 9 below is the length of the word.
    const qsizetype mark = bytes_.lastIndexOf("startxref");
    if (mark < 0)
        return false;
    PDFLexer lexer(bytes_.constData(), bytes_.size(), mark + 9);
    PDFValue offset;
    QByteArray word;
    if (!lexer.next(&offset, &word) || !isInteger(offset) || offset.number < 0 || offset.number >= bytes_.size())
        return false;
    xrefOffset_ = qsizetype(offset.number);
    lexer.moveTo(xrefOffset_);
    if (!lexer.next(&offset, &word) || word != "xref")
        return false;
    // Subsections of "first count" and 20-byte entries, up to the trailer.
    for (;;) {
        PDFValue first, count;
        if (!lexer.next(&first, &word))
            return false;
        if (word == "trailer")
            break;
        // The sum is compared as doubles before the casts to int, so a huge count is refused and
        // cannot wrap around.
        if (!isInteger(first) || !lexer.next(&count, &word) || !isInteger(count) || first.number < 0 || count.number < 0
            || first.number + count.number > kObjectLimit)
            return false;
        // The lexer stops right after the count. From the first byte that is not white space, the
        // entries are read by position, 20 bytes each, without the lexer.
        const qsizetype start = lexer.at();
        qsizetype at = start;
        while (at < bytes_.size() && isSpace(data[at]))
            ++at;
        const int from = int(first.number), n = int(count.number);
        // Makes sure that the n entries lie within the bytes, which the fixed indexes below rely
        // on.
        if (at + qsizetype(n) * 20 > bytes_.size())
            return false;
        // Numbers between two subsections get -1 and so count as not listed.
        if (offsets_.size() < size_t(from + n))
            offsets_.resize(size_t(from + n), -1);
        for (int i = 0; i < n; ++i, at += 20) {
            // An entry is ten digits, a space, five digits, a space and a letter, which puts the
            // letter at 10 + 1 + 5 + 1 = 17. Entries without an n there keep their -1.
            const char* entry = data + at;
            // The offset is the entry's first ten digits, read there alone:
            // a run of digits past the entry could reach past the file.
            if (entry[17] != 'n')
                continue;
            qsizetype offset = 0;
            for (int d = 0; d < 10 && entry[d] >= '0' && entry[d] <= '9'; ++d)
                offset = offset * 10 + (entry[d] - '0');
            offsets_[size_t(from + i)] = offset;
        }
        // Takes the lexer past the entries, to the next subsection or the trailer.
        lexer.moveTo(at);
    }
    if (!lexer.next(&trailer_, &word) || trailer_.kind != PDFValue::Kind::Dictionary)
        return false;
    const PDFValue* size = trailer_.get("Size");
    // An update of its own already (an xref stream or a /Prev) is not ours to read.
    if (!size || !isInteger(*size) || size->number < 1 || size->number > kObjectLimit || trailer_.get("Prev"))
        return false;
    size_ = int(size->number);
    // Gives each number below Size a slot, and cuts off entries listed at or above it.
    offsets_.resize(size_t(size_), -1);
    // The table and the trailer are parsed by now, and what was needed of them is held in members.
    releaseMappedBytes(xrefOffset_, bytes_.size() - xrefOffset_);
    return true;
}

// Trusts the table only as far as the object's own header agrees: for number 7 the bytes at its
// offset have to read 7, a generation and obj. Otherwise the object counts as missing, and the
// caller does not get the value of another one. The generation has to be an integer but is not
// compared. Object 0 is refused, which is also the number given to references out of range.
qsizetype PDFReader::valueOffset(int number) const
{
    if (number <= 0 || size_t(number) >= offsets_.size() || offsets_[size_t(number)] < 0
        || offsets_[size_t(number)] >= bytes_.size())
        return -1;
    PDFLexer lexer(bytes_.constData(), bytes_.size(), offsets_[size_t(number)]);
    PDFValue n, g;
    QByteArray word;
    if (!lexer.next(&n, &word) || !isInteger(n) || objectNumberOf(n) != number || !lexer.next(&g, &word) || !isInteger(g)
        || !lexer.next(&g, &word) || word != "obj")
        return -1;
    return lexer.at();
}

PDFValue PDFReader::object(int number) const
{
    const qsizetype at = valueOffset(number);
    if (at < 0)
        return {};
    PDFLexer lexer(bytes_.constData(), bytes_.size(), at);
    PDFValue value;
    QByteArray word;
    // A keyword where the value should be, such as the endobj of an empty object, reads as null.
    const bool read = lexer.next(&value, &word) && word.isEmpty();
    // Done when parsing failed too; the offset is known to lie in the file, since valueOffset
    // accepted it.
    releaseMappedBytes(offsets_[size_t(number)], lexer.at() - offsets_[size_t(number)]);
    if (!read)
        return {};
    return value;
}

PDFValue PDFReader::resolve(const PDFValue& value) const
{
    return value.kind == PDFValue::Kind::Reference ? object(value.object) : value;
}

// The limit holds for the result, whether inflated or stored as it is. Data without a filter or
// with the single name FlateDecode is read; other filters, and an array even of one name, give
// none.
std::optional<QByteArray> PDFReader::streamData(int number, qsizetype limit) const
{
    const qsizetype at = valueOffset(number);
    if (at < 0)
        return std::nullopt;
    PDFLexer lexer(bytes_.constData(), bytes_.size(), at);
    PDFValue dictionary;
    QByteArray word;
    if (!lexer.next(&dictionary, &word) || dictionary.kind != PDFValue::Kind::Dictionary)
        return std::nullopt;
    PDFValue ignored;
    if (!lexer.next(&ignored, &word) || word != "stream")
        return std::nullopt;
    // The line end after the stream keyword is not data. One CR and one LF at most are skipped,
    // since skipping white space in general could eat the first bytes of the data.
    qsizetype start = lexer.at();
    if (start < bytes_.size() && bytes_[start] == '\r')
        ++start;
    if (start < bytes_.size() && bytes_[start] == '\n')
        ++start;
    const PDFValue* lengthEntry = dictionary.get("Length");
    // The length may be a reference to another object. A missing entry becomes a null value, which
    // the integer test below refuses.
    const PDFValue length = lengthEntry ? resolve(*lengthEntry) : PDFValue();
    if (!isInteger(length) || length.number < 0 || double(start) + length.number > double(bytes_.size()))
        return std::nullopt;
    // A copy, so the mapped memory can be released before the data is inflated.
    const QByteArray raw(bytes_.constData() + start, qsizetype(length.number));
    releaseMappedBytes(offsets_[size_t(number)], start + raw.size() - offsets_[size_t(number)]);
    const PDFValue* filter = dictionary.get("Filter");
    if (!filter)
        return raw.size() <= limit ? std::optional<QByteArray>(raw) : std::nullopt;
    if (!filter->isName("FlateDecode"))
        return std::nullopt;
    // Inflated in pieces, never past the limit.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    z.avail_in = uInt(raw.size());
    int status = Z_OK;
    char buffer[65536];
    // A round produces at most 65536 bytes, and their number is checked before they are appended,
    // so out stays within the limit. Z_STREAM_END alone counts as success: data that is damaged or
    // cut short gives none, even when part of it was inflated.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof buffer - z.avail_out);
        if (out.size() + produced > limit) {
            // Set by hand so that the test after the loop fails; leaving through break still
            // passes inflateEnd, which frees the state of zlib.
            status = Z_MEM_ERROR;
            break;
        }
        out.append(buffer, produced);
        if (status == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// Empty when the trailer has no Root or the catalog no Pages. A position in the result is the page
// number from 0 that a note's page refers to.
std::vector<int> PDFReader::pages() const
{
    std::vector<int> pages;
    const PDFValue* root = trailer_.get("Root");
    if (!root)
        return pages;
    const PDFValue catalog = resolve(*root);
    const PDFValue* tree = catalog.get("Pages");
    QHash<int, bool> seen;
    if (tree)
        collectPages(*tree, 0, &pages, &seen);
    return pages;
}

// Goes depth first in the order of Kids, which is the order of the pages. seen holds the nodes
// already visited, so a tree that leads back to itself ends and a page listed twice counts once.
// Nodes that are no reference are passed over, since a page is known by its object number. A node
// of a type other than Page is treated as an inner one, and adds nothing without Kids.
void PDFReader::collectPages(const PDFValue& node, int depth, std::vector<int>* pages, QHash<int, bool>* seen) const
{
    if (node.kind != PDFValue::Kind::Reference || depth > kPageTreeDepthLimit || seen->contains(node.object))
        return;
    seen->insert(node.object, true);
    const PDFValue value = object(node.object);
    if (const PDFValue* type = value.get("Type"); type && type->isName("Page")) {
        pages->push_back(node.object);
        return;
    }
    if (const PDFValue* kids = value.get("Kids"); kids && kids->kind == PDFValue::Kind::Array)
        for (const PDFValue& kid : kids->items)
            collectPages(kid, depth + 1, pages, seen);
}

namespace {

// Hex needs no escapes whatever the bytes are: AB becomes <4142>.
void writeString(const QByteArray& bytes, QByteArray* out)
{
    out->append('<');
    out->append(bytes.toHex());
    out->append('>');
}

// White space, delimiters, the # itself and bytes outside printable ASCII become # and two hex
// digits, so the text A B is written as /A#20B.
void writeName(const QByteArray& name, QByteArray* out)
{
    out->append('/');
    for (char c : name) {
        if (isRegular(c) && c != '#' && uchar(c) > 0x20 && uchar(c) < 0x7F)
            out->append(c);
        else
            out->append('#').append(QByteArray(1, c).toHex());
    }
}

} // namespace

// Numbers and bools are written in the spelling held in text, so 1.50 read from a file stays 1.50.
// A number built by hand has to fill text, or nothing is written for it.
void writePDFValue(const PDFValue& value, QByteArray* out)
{
    switch (value.kind) {
    case PDFValue::Kind::Null: out->append("null"); break;
    case PDFValue::Kind::Bool:
    case PDFValue::Kind::Number: out->append(value.text); break;
    case PDFValue::Kind::String: writeString(value.text, out); break;
    case PDFValue::Kind::Name: writeName(value.text, out); break;
    // The generation is written as 0, since a PDFValue holds none.
    case PDFValue::Kind::Reference: out->append(QByteArray::number(value.object)).append(" 0 R"); break;
    case PDFValue::Kind::Array:
        out->append('[');
        for (size_t i = 0; i < value.items.size(); ++i) {
            if (i)
                out->append(' ');
            writePDFValue(value.items[i], out);
        }
        out->append(']');
        break;
    case PDFValue::Kind::Dictionary:
        out->append("<<");
        for (const auto& [key, item] : value.entries) {
            out->append(' ');
            writeName(key, out);
            out->append(' ');
            writePDFValue(item, out);
        }
        out->append(" >>");
        break;
    }
}

// Decided for the text as a whole: one character outside 0x20 to 0x7E, a line break included, puts
// all of it into UTF-16. A lone é becomes FE FF 00 E9, high byte first as the mark says.
PDFValue pdfTextString(const QString& text)
{
    PDFValue value;
    value.kind = PDFValue::Kind::String;
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (ascii) {
        value.text = text.toLatin1();
        return value;
    }
    value.text = QByteArray("\xFE\xFF", 2);
    for (QChar c : text) {
        value.text.append(char(c.unicode() >> 8));
        value.text.append(char(c.unicode() & 0xFF));
    }
    return value;
}

} // namespace pf
