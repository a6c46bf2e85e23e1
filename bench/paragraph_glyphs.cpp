// Glyph generation of every paragraph of a long mixed Hebrew, Arabic and
// English book (the one make_book.py describes for 1000 pages: chapter
// titles, paragraphs with their footnotes, table cells), built as styled
// text with notes in place. Ours (effective attributes, character pushes,
// bidi, OpenType shaping, break marks) beside Pango's pango_itemize and
// pango_shape on the same paragraphs, font family and sizes, in the same
// run; characters per second and the peak memory of one pass.
//
// The book comes from the tool named by TARSIN_MAKE_BOOK (default
// /work/shared/tools/make_book.py); without it the benchmark reports an error.

#include "preview/startup/VXPreviewStartUp.h"
#include "bench/PeakMemory.h"
#include "attributes/colors/VXColor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/notes/VXNote.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "paragraph/chunks/VXInlineAccessString.h"
#include "paragraph/generation/VXParagraphGlyphs.h"
#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <vector>

namespace {

// Carries nothing but its text, so a footnote can hang on a placeholder in the main text without a
// document around it.
class BookNote final : public VXNote {
public:
    explicit BookNote(const pf::AttributedString* text) : VXNote(text, nullptr, 0) {}
    VXString* vxStringWrapper() override { return nullptr; }
};

struct BookParagraph {
    // Not owned: it points at one of the two strings that Book holds by reference, so it stays
    // valid when the Book is moved and must not outlive them. The timed loop also compares this
    // pointer to tell main text from notes.
    const pf::AttributedString* text;
    // Counted in the whole string, so the placeholders and breaks of earlier paragraphs are
    // included.
    uint64_t offset;
    int32_t direction;   // 0 or 3, from the first strong character
    QByteArray utf8;     // the same paragraph for Pango, without placeholders and break
    bool title;
};

struct Book {
    pf::Ref<pf::MutableAttributedString> main = pf::MutableAttributedString::create();
    pf::Ref<pf::MutableAttributedString> notes = pf::MutableAttributedString::create();
    std::vector<BookParagraph> paragraphs;
    // Counts paragraph text only, notes and cells included but placeholders and breaks left out.
    // Both benchmarks divide this same number by their time, which keeps their rates comparable.
    uint64_t characters = 0;
    QString error;
};

// Scans until a character settles the direction. Characters of any other class are passed over, so
// a paragraph that opens with digits or quotes takes its direction from the first letter behind
// them.
int32_t directionOf(const QString& text)
{
    for (QChar c : text) {
        const int32_t d = VXUDBGetCharacaterDirection(c.unicode());
        if (d == 0)
            return 0;
        if (d == 3 || d == 4 || d == 19)
            return 3;
    }
    // Empty text, or text in which no character decides, counts as direction 0.
    return 0;
}

pf::Ref<pf::Dictionary> characters(double size)
{
    const auto style = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor("DejaVu Sans", "Book", size,
                                                                             VXColor::colorWithWhite(0).get());
    return pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(style)}});
}

// Appends the text, then a one-unit placeholder if there is a note, then the break. A text of 5
// units with a note takes 7 units in the string, so the next paragraph starts 7 further on, while
// the character count grows by 5.
void addParagraph(Book& book, pf::MutableAttributedString* into, const QString& text, const pf::Dictionary* attributes,
                  const pf::Ref<pf::Object>& note, bool title)
{
    // Must be read before the first append, since it is where this paragraph begins.
    const uint64_t offset = into->length();
    into->appendAttributedString(pf::AttributedString::create(text, pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes))).get());
    if (note) {
        // The attributes are shared by all paragraphs of the same size, so the note goes into a
        // copy; set on the original, it would turn up on every later run as well.
        pf::Ref<pf::MutableDictionary> withNote = attributes->mutableCopy();
        withNote->setObjectForKey(note, kInlineNoteKey);
        into->appendAttributedString(pf::AttributedString::create(QString(QChar(0xF600)), withNote).get());
    }
    // The break takes the plain attributes again, so the note stays on the placeholder alone.
    into->appendAttributedString(pf::AttributedString::create("\r", pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes))).get());
    book.paragraphs.push_back({into, offset, directionOf(text), text.toUtf8(), title});
    book.characters += uint64_t(text.size());
}

Book makeBook()
{
    Book book;
    // A variable that is set but empty counts as unset.
    const QByteArray tool = qgetenv("TARSIN_MAKE_BOOK").isEmpty() ? QByteArray("/work/shared/tools/make_book.py")
                                                                   : qgetenv("TARSIN_MAKE_BOOK");
    QProcess process;
    process.start("python3", {QString::fromUtf8(tool), "1000", "--json"});
    // A tool that cannot be started, takes longer than two minutes or exits with an error ends up
    // here, and both benchmarks then report the message instead of timing an empty book.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        book.error = "make_book.py did not run";
        return book;
    }
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    const pf::Ref<pf::Dictionary> body = characters(12), heading = characters(18), small = characters(9);
    for (const QJsonValue& chapter : root["chapters"].toArray()) {
        addParagraph(book, book.main.get(), chapter["title"].toString(), heading.get(), nullptr, true);
        for (const QJsonValue& block : chapter["blocks"].toArray()) {
            // A block with a table gives one main-text paragraph per cell, row by row, and nothing
            // else in it is read.
            if (block["table"].isArray()) {
                for (const QJsonValue& row : block["table"].toArray())
                    for (const QJsonValue& cell : row.toArray())
                        addParagraph(book, book.main.get(), cell.toString(), body.get(), nullptr, false);
                continue;
            }
            pf::Ref<pf::Object> note;
            if (block["note"].isString()) {
                // The note is appended to the notes string first, because its content is then cut
                // out of that string. A note of 30 units yields a range of 31, the break included.
                const uint64_t at = book.notes->length();
                addParagraph(book, book.notes.get(), block["note"].toString(), small.get(), nullptr, false);
                note = pf::make<BookNote>(book.notes->attributedSubstringFromRange({at, book.notes->length() - at}).get());
            }
            addParagraph(book, book.main.get(), block["p"].toString(), body.get(), note, false);
        }
    }
    return book;
}

const Book& book()
{
    // Built once, on the first call, and shared by both benchmarks. They call this ahead of their
    // loops, so neither start-up nor building the book is timed.
    static const Book b = [] {
        VXPreviewStartUp();
        return makeBook();
    }();
    return b;
}

void BM_ParagraphGlyphs(benchmark::State& state)
{
    const Book& b = book();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toUtf8().constData());
        return;
    }
    VXGlyphGenerator* gg = GG_Alloc();
    // One access string for each of the two strings, made outside the loop and reused by every
    // pass.
    const auto mainAccess = VXInlineAccessString::initWithMainString(b.main->string());
    const auto notesAccess = VXInlineAccessString::initWithMainString(b.notes->string());
    long peakKB = 0;
    uint64_t glyphs = 0;
    for (auto _ : state) {
        const long startKB = benchStartPeakMeasurement();
        glyphs = 0;
        for (const BookParagraph& p : b.paragraphs) {
            // The access string has to be the one made from the paragraph's own string, since the
            // offset counts in that string.
            VXInlineAccessString* access = p.text == b.main.get() ? mainAccess.get() : notesAccess.get();
            NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
                VXParagraphGlyphsRequest{.string = p.text,
                                         .offset = p.offset,
                                         .direction = p.direction,
                                         .glyphs = gg,
                                         .inlineAccessString = access,
                                         .frameWidth = 400});
            // The generator is reused, so its count is read before the next paragraph goes in.
            glyphs += gg->count;
        }
        // Keeps the highest peak of the passes, not their sum or the last one.
        peakKB = std::max(peakKB, benchPeakAboveKB(startKB));
    }
    GG_Dispose(gg);
    // The rate multiplies the count by the iterations before dividing by the time: 3 passes over
    // 2,000,000 characters in 4 seconds give 1,500,000 a second.
    state.counters["chars/s"] = benchmark::Counter(double(b.characters), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["characters"] = double(b.characters);
    state.counters["paragraphs"] = double(b.paragraphs.size());
    state.counters["glyphs"] = double(glyphs);
    state.counters["peak_KiB"] = double(peakKB);
}
BENCHMARK(BM_ParagraphGlyphs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PangoItemizeShape(benchmark::State& state)
{
    const Book& b = book();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toUtf8().constData());
        return;
    }
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* bodyFont = pango_font_description_from_string("DejaVu Sans 12");
    PangoFontDescription* titleFont = pango_font_description_from_string("DejaVu Sans 18");
    PangoAttrList* attributes = pango_attr_list_new();
    PangoGlyphString* glyphString = pango_glyph_string_new();
    long peakKB = 0;
    uint64_t glyphs = 0;
    for (auto _ : state) {
        const long startKB = benchStartPeakMeasurement();
        glyphs = 0;
        for (const BookParagraph& p : b.paragraphs) {
            // Font and base direction are set before itemizing, which takes both from the context;
            // the attribute list stays empty.
            pango_context_set_font_description(context, p.title ? titleFont : bodyFont);
            pango_context_set_base_dir(context, p.direction == 3 ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
            GList* items = pango_itemize(context, p.utf8.constData(), 0, int(p.utf8.size()), attributes, nullptr);
            for (GList* l = items; l; l = l->next) {
                auto* item = static_cast<PangoItem*>(l->data);
                // Offset and length are in bytes, hence the UTF-8 copy: a run of four Hebrew
                // letters has length 8. The glyph string is overwritten by each call, so its
                // glyphs are counted at once.
                pango_shape(p.utf8.constData() + item->offset, item->length, &item->analysis, glyphString);
                glyphs += uint64_t(glyphString->num_glyphs);
                pango_item_free(item);
            }
            // Frees the list links only; the items were freed one by one in the loop.
            g_list_free(items);
        }
        peakKB = std::max(peakKB, benchPeakAboveKB(startKB));
    }
    pango_glyph_string_free(glyphString);
    pango_attr_list_unref(attributes);
    pango_font_description_free(bodyFont);
    pango_font_description_free(titleFont);
    g_object_unref(context);
    g_object_unref(map);
    state.counters["chars/s"] = benchmark::Counter(double(b.characters), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["characters"] = double(b.characters);
    // Pango's text has no placeholders or breaks, so this need not match the other benchmark's
    // count even with equal shaping.
    state.counters["glyphs"] = double(glyphs);
    state.counters["peak_KiB"] = double(peakKB);
}
BENCHMARK(BM_PangoItemizeShape)->Unit(benchmark::kMillisecond)->Iterations(3);

}   // namespace
