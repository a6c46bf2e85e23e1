/*
 * Corrects the text that a PDF's fonts give for their glyphs, where a map leads to the replacement
 * character or a presentation form. PageWalk goes through a page's content and lists the codes
 * shown, loading each font's map when it is first selected; fillPDFUnicodeMaps pairs that list by
 * position with the glyphs recorded for the page. The pairs gather in one FontMap for each font
 * object across the pages. Entries are replaced after the last page, because a later page can
 * still show that a code stands for two glyphs.
 */
#include "pf/PDFUnicodeMaps.h"

#include "pf/PDFGlyphTexts.h"
#include "pf/PDFIncrementalUpdate.h"
#include "pf/PDFReader.h"

#include <QHash>

#include <map>
#include <set>

namespace pf {

namespace {

// Also the limit for the joined content of one page.
constexpr qsizetype kStreamLimit = 256 * 1024 * 1024;   // of one inflated stream
// A form nested deeper fails the walk, which also ends a form that draws itself.
constexpr int kFormDepthLimit = 8;
constexpr int kTextUnitsLimit = 64;                     // of one glyph's text, in UTF-16 units

// A font of the file: its Unicode map, and the codes of its glyphs.
struct FontMap {
    // Stays 0 when the font has no map or it could not be read; such a font is left alone at the
    // end.
    int toUnicode = 0;           // the map's stream object
    int codeBytes = 1;           // 2 for a composite font
    std::map<uint32_t, QByteArray> entries;   // code → UTF-16BE text
    QHash<uint32_t, uint32_t> glyphOfCode;    // code → the drawing's glyph key
    std::set<uint32_t> conflicting;           // codes met with two glyphs
};

// The bfchar and bfrange entries of a Unicode map.
bool readCMap(const QByteArray& data, FontMap* font)
{
    PDFLexer lexer(data.constData(), data.size());
    // Values pile up until a keyword comes, so at endbfchar the operands are the entries of the
    // block. The count before beginbfchar is cleared with that keyword and cannot shift the pairs.
    std::vector<PDFValue> operands;
    PDFValue value;
    QByteArray keyword;
    // Codes are read high byte first: the bytes 01 2C give 300.
    const auto code = [](const QByteArray& bytes) {
        uint32_t c = 0;
        for (char b : bytes)
            c = (c << 8) | uchar(b);
        return c;
    };
    while (!lexer.atEnd()) {
        if (!lexer.next(&value, &keyword))
            return false;
        if (keyword.isEmpty()) {
            operands.push_back(std::move(value));
            continue;
        }
        if (keyword == "endbfchar") {
            for (size_t i = 0; i + 1 < operands.size(); i += 2)
                if (operands[i].kind == PDFValue::Kind::String && operands[i + 1].kind == PDFValue::Kind::String)
                    font->entries[code(operands[i].text)] = operands[i + 1].text;
        } else if (keyword == "endbfrange") {
            // Operands come in threes: low code, high code and target. An array holds one text for
            // each code; a string is the text of the low code and counts up from there. With low
            // 0x10 and target 0041, code 0x12 gets 0043.
            for (size_t i = 0; i + 2 < operands.size(); i += 3) {
                const uint32_t low = code(operands[i].text), high = code(operands[i + 1].text);
                // A reversed range or one of more than 65536 codes refuses the map. toUnicode is
                // then left at 0, so the entries read up to here are not written back.
                if (high < low || high - low > 0xFFFF)
                    return false;
                const PDFValue& target = operands[i + 2];
                for (uint32_t c = low; c <= high; ++c) {
                    if (target.kind == PDFValue::Kind::Array) {
                        // Codes past the end of the array get no entry.
                        if (c - low < target.items.size())
                            font->entries[c] = target.items[c - low].text;
                    } else if (target.text.size() >= 2) {
                        QByteArray text = target.text;
                        // The last UTF-16 unit alone counts up and wraps at 65536; units before it
                        // stay. 0066 0069 becomes 0066 006A for the second code.
                        const uint32_t last = (uchar(text[text.size() - 2]) << 8 | uchar(text[text.size() - 1])) + (c - low);
                        text[text.size() - 2] = char((last >> 8) & 0xFF);
                        text[text.size() - 1] = char(last & 0xFF);
                        font->entries[c] = text;
                    }
                }
            }
        }
        operands.clear();
    }
    return true;
}

// Writes the map anew from its entries, so ranges come out as single codes and anything else the
// old map held is dropped.
QByteArray writeCMap(const FontMap& font)
{
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo\n<< /Registry (Adobe)\n   /Ordering (UCS)\n   /Supplement 0\n>> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n";
    out.append(font.codeBytes == 2 ? "<0000> <ffff>\n" : "<00> <ff>\n");
    out.append("endcodespacerange\n");
    // The digits have to match the code space above: code 0x2A is written 002a in a two-byte font
    // and 2a in a one-byte font.
    const int digits = font.codeBytes * 2;
    auto entry = font.entries.begin();
    while (entry != font.entries.end()) {
        std::vector<std::pair<uint32_t, QByteArray>> block;
        // A block may hold 100 entries at most, so 250 entries make blocks of 100, 100 and 50.
        for (; entry != font.entries.end() && block.size() < 100; ++entry)
            block.emplace_back(entry->first, entry->second);
        out.append(QByteArray::number(qulonglong(block.size()))).append(" beginbfchar\n");
        for (const auto& [code, text] : block)
            out.append('<').append(QByteArray::number(code, 16).rightJustified(digits, '0')).append("> <")
                .append(text.toHex()).append(">\n");
        out.append("endbfchar\n");
    }
    out.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return out;
}

// The text has to be U+FFFD alone; a longer one that contains it does not count.
bool isReplacement(const QByteArray& utf16) { return utf16 == QByteArray("\xFF\xFD", 2); }

// One character of the presentation forms (ligatures such as U+FB01 and the
// Arabic letters' joining forms): what a font's character map leads to for
// a glyph drawn for other characters, which the drawing knows better.
bool isPresentationForm(const QByteArray& utf16)
{
    if (utf16.size() != 2)
        return false;
    const uint32_t unit = uint32_t(uchar(utf16[0])) << 8 | uchar(utf16[1]);
    return (unit >= 0xFB00 && unit <= 0xFDFF) || (unit >= 0xFE70 && unit <= 0xFEFF);
}

// The walk of a page: the font in force and the codes it shows, in order.
class PageWalk {
public:
    // fonts belongs to the caller and is shared by the walks of all pages, so a map is parsed
    // once. The other members start afresh with each page.
    PageWalk(const PDFReader& reader, std::map<int, FontMap>& fonts) : reader_(reader), fonts_(fonts) {}

    // (font object, code) of each glyph the content shows, in order; false
    // when the content cannot be read whole.
    bool walk(const QByteArray& content, const PDFValue& resources, int depth);
    // Codes shown without a known font are listed too, under font 0, because the caller relies on
    // the count and the positions.
    std::vector<std::pair<int, uint32_t>> shown;

private:
    FontMap* fontFor(const PDFValue& resources, const QByteArray& name, int* object);
    void show(const QByteArray& codes);

    const PDFReader& reader_;
    std::map<int, FontMap>& fonts_;
    // 0 while no font is selected or the selected one was not found.
    int font_ = 0;
    std::vector<int> savedFonts_;
};

// Null when the resources do not name the font or give it as something other than a reference,
// since fonts_ is keyed by object number. A font without a readable map still gets an entry: its
// codeBytes is needed to split the strings it shows.
FontMap* PageWalk::fontFor(const PDFValue& resources, const QByteArray& name, int* object)
{
    const PDFValue* fontsEntry = resources.get("Font");
    if (!fontsEntry)
        return nullptr;
    const PDFValue fonts = reader_.resolve(*fontsEntry);
    const PDFValue* ref = fonts.get(name.constData());
    if (!ref || ref->kind != PDFValue::Kind::Reference)
        return nullptr;
    *object = ref->object;
    auto found = fonts_.find(ref->object);
    if (found != fonts_.end())
        return &found->second;
    const PDFValue font = reader_.object(ref->object);
    FontMap map;
    map.codeBytes = font.get("Subtype") && font.get("Subtype")->isName("Type0") ? 2 : 1;
    if (const PDFValue* toUnicode = font.get("ToUnicode"); toUnicode && toUnicode->kind == PDFValue::Kind::Reference) {
        const std::optional<QByteArray> data = reader_.streamData(toUnicode->object, kStreamLimit);
        if (data && readCMap(*data, &map))
            map.toUnicode = toUnicode->object;
    }
    return &fonts_.emplace(ref->object, std::move(map)).first->second;
}

void PageWalk::show(const QByteArray& codes)
{
    auto found = fonts_.find(font_);
    const int bytes = found == fonts_.end() ? 1 : found->second.codeBytes;
    // With two bytes a code, 00 41 00 42 gives 0x41 and 0x42; with one byte it gives four codes.
    // An odd byte left at the end is dropped.
    for (qsizetype i = 0; i + bytes <= codes.size(); i += bytes) {
        uint32_t code = 0;
        for (int b = 0; b < bytes; ++b)
            code = (code << 8) | uchar(codes[i + b]);
        shown.emplace_back(font_, code);
    }
}

// Follows the operators that select a font, show text, save state or draw a form; others just
// clear the operands. False means that shown is incomplete and must not be paired.
bool PageWalk::walk(const QByteArray& content, const PDFValue& resources, int depth)
{
    if (depth > kFormDepthLimit)
        return false;
    PDFLexer lexer(content.constData(), content.size());
    std::vector<PDFValue> operands;
    PDFValue value;
    QByteArray op;
    while (!lexer.atEnd()) {
        if (!lexer.next(&value, &op))
            return false;
        if (op.isEmpty()) {
            operands.push_back(std::move(value));
            continue;
        }
        if (op == "q") {
            // Of the graphics state that q saves and Q restores, the font is all that matters
            // here. A Q with nothing saved changes nothing.
            savedFonts_.push_back(font_);
        } else if (op == "Q") {
            if (!savedFonts_.empty()) {
                font_ = savedFonts_.back();
                savedFonts_.pop_back();
            }
        } else if (op == "Tf" && operands.size() >= 2 && operands[0].kind == PDFValue::Kind::Name) {
            int object = 0;
            // A font that is not found sets 0, so the codes after it are not counted for the font
            // before.
            font_ = fontFor(resources, operands[0].text, &object) ? object : 0;
        } else if ((op == "Tj" || op == "'") && !operands.empty()) {
            show(operands.back().text);
        } else if (op == "\"" && operands.size() >= 3) {
            // This operator takes word spacing and character spacing before its string.
            show(operands[2].text);
        } else if (op == "TJ" && !operands.empty() && operands.back().kind == PDFValue::Kind::Array) {
            // The numbers between the strings move the glyphs and show none.
            for (const PDFValue& item : operands.back().items)
                if (item.kind == PDFValue::Kind::String)
                    show(item.text);
        } else if (op == "ID") {
            if (!lexer.skipInlineImageData())
                return false;
        } else if (op == "Do" && !operands.empty() && operands[0].kind == PDFValue::Kind::Name) {
            const PDFValue* objects = resources.get("XObject");
            const PDFValue xobjects = objects ? reader_.resolve(*objects) : PDFValue();
            const PDFValue* ref = xobjects.get(operands[0].text.constData());
            if (ref && ref->kind == PDFValue::Kind::Reference) {
                // Images are passed over. The content of a form is walked at the point where it is
                // drawn, so its codes fall into shown in drawing order.
                const PDFValue form = reader_.object(ref->object);
                if (form.get("Subtype") && form.get("Subtype")->isName("Form")) {
                    const std::optional<QByteArray> data = reader_.streamData(ref->object, kStreamLimit);
                    if (!data)
                        return false;
                    // A form without resources of its own uses those of the content that draws it.
                    const PDFValue* own = form.get("Resources");
                    const PDFValue formResources = own ? reader_.resolve(*own) : resources;
                    const size_t saved = savedFonts_.size();
                    savedFonts_.push_back(font_);
                    if (!walk(*data, formResources, depth + 1))
                        return false;
                    font_ = savedFonts_[saved];
                    savedFonts_.resize(saved);
                }
            }
        }
        operands.clear();
    }
    return true;
}

// A page's resources, from the page or the nearest parent that has them.
PDFValue resourcesOf(const PDFReader& reader, PDFValue page)
{
    // The bound also ends a chain of parents that runs in a circle. When nothing is found the null
    // result has no entries, so lookups of fonts in it fail quietly.
    for (int depth = 0; depth < 32; ++depth) {
        if (const PDFValue* resources = page.get("Resources"))
            return reader.resolve(*resources);
        const PDFValue* parent = page.get("Parent");
        if (!parent || parent->kind != PDFValue::Kind::Reference)
            break;
        page = reader.object(parent->object);
    }
    return {};
}

// A page without Contents gives empty bytes, which is a valid page that shows nothing. A part that
// cannot be read gives none for the whole page, since the codes after a gap would be paired with
// the wrong glyphs.
std::optional<QByteArray> contentOf(const PDFReader& reader, const PDFValue& page)
{
    const PDFValue* contents = page.get("Contents");
    if (!contents)
        return QByteArray();
    std::vector<PDFValue> parts = contents->kind == PDFValue::Kind::Array ? contents->items : std::vector<PDFValue>{*contents};
    QByteArray content;
    for (const PDFValue& part : parts) {
        if (part.kind != PDFValue::Kind::Reference)
            return std::nullopt;
        const std::optional<QByteArray> data = reader.streamData(part.object, kStreamLimit);
        if (!data || content.size() + data->size() > kStreamLimit)
            return std::nullopt;
        // The line break keeps the last token of one part from running into the first of the next.
        content.append(*data).append('\n');
    }
    return content;
}

// High byte first and without a mark, the form that entries holds: the text fi gives 00 66 00 69.
QByteArray utf16Of(const QByteArray& utf8)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray out;
    for (QChar c : text)
        out.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return out;
}

} // namespace

void fillPDFUnicodeMaps(const PDFReader& reader, const PDFGlyphTexts& texts, PDFIncrementalUpdate* update)
{
    if (texts.empty())
        return;
    std::map<int, FontMap> fonts;
    const std::vector<int> pages = reader.pages();
    for (size_t i = 0; i < pages.size() && i < texts.pageCount(); ++i) {
        const std::vector<uint32_t>& drawn = texts.shownOnPage(i);
        if (drawn.empty())
            continue;
        const PDFValue page = reader.object(pages[i]);
        const std::optional<QByteArray> content = contentOf(reader, page);
        PageWalk walk(reader, fonts);
        // Pairing by position makes sense only when both sides count the same glyphs. On a
        // difference the page is left out, and other pages can still supply its codes.
        if (!content || !walk.walk(*content, resourcesOf(reader, page), 0) || walk.shown.size() != drawn.size())
            continue;
        for (size_t g = 0; g < drawn.size(); ++g) {
            const auto [font, code] = walk.shown[g];
            auto found = fonts.find(font);
            if (found == fonts.end())
                continue;
            // The first glyph met with a code is kept. A different one later marks the code as
            // conflicting for good, since one entry cannot hold the text of both.
            FontMap& map = found->second;
            auto known = map.glyphOfCode.constFind(code);
            if (known == map.glyphOfCode.constEnd())
                map.glyphOfCode.insert(code, drawn[g]);
            else if (*known != drawn[g])
                map.conflicting.insert(code);
        }
    }
    for (auto& [object, map] : fonts) {
        if (map.toUnicode == 0)
            continue;
        bool changed = false;
        for (auto& [code, text] : map.entries) {
            // Entries with ordinary text are kept as they are, and so are conflicting codes.
            if (!(isReplacement(text) || isPresentationForm(text)) || map.conflicting.count(code))
                continue;
            auto glyph = map.glyphOfCode.constFind(code);
            const QByteArray* own = glyph == map.glyphOfCode.constEnd() ? nullptr : texts.textOf(*glyph);
            if (!own)
                continue;
            const QByteArray utf16 = utf16Of(*own);
            // size counts bytes, two to a unit, so the limit is 128 bytes.
            if (utf16.isEmpty() || utf16.size() > 2 * kTextUnitsLimit || utf16 == text)
                continue;
            text = utf16;
            changed = true;
        }
        if (changed) {
            PDFValue dictionary;
            dictionary.kind = PDFValue::Kind::Dictionary;
            // The new stream takes the object number of the old map, so the font's ToUnicode
            // reference leads to it and the font object need not change.
            update->setStream(map.toUnicode, dictionary, writeCMap(map));
        }
    }
}

} // namespace pf
