// The 1,000-page mixed Hebrew, Arabic and English book of the shared book
// tool (TARSIN_MAKE_BOOK, default /work/shared/tools/make_book.py, asked for
// 1000 pages as JSON), built as a document and flowed into pages by the real
// layout: A4 with margins of 72 points, paragraphs in DejaVu Sans 11 pt in
// their own direction, a chapter heading of 18 pt on a new page and kept
// with its first paragraph, each paragraph's note at the foot of its column,
// and the tables as the text model holds them (one placeholder line per row
// group until table lines are set).
//
// Measured: the full flow (pages, time, peak memory above the document
// built beforehand), then one character typed into a paragraph on page 500
// and the flow again through the line cache with that paragraph's damage.
// The peer in the same run is Pango laying out the same paragraphs into
// lines at the same width, font family and size: line setting alone, with
// no pages, notes or keeps, the least any flow of this text must do.

#include "bench/PeakMemory.h"
#include "layout/testing/DocumentFlowTestSupport.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "layout/testing/PageModelTestSupport.h"

#include "layout/notes/VXNoteLayoutImp.h"
#include "model/attributes/styles/note/VXNoteStyle.h"
#include "model/attributes/styles/section/VXSectionStyle.h"
#include "model/attributes/styles/table/VXTableStyle.h"
#include "model/structures/notes/VXNoteStream.h"
#include "model/structures/tables/VXNewTableCell.h"
#include "model/structures/tables/VXNewTableDefinition.h"
#include "model/structures/tables/VXNewTableHorizontalMetrics.h"
#include "model/structures/tables/VXNewTableRowGroup.h"
#include "model/structures/tables/VXTableValues.h"
#include "model/structures/testing/TextModelTestSupport.h"

#include "pf/MutableAttributedString.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cstdio>

namespace {

constexpr double kBookFontSize = 11;
constexpr double kBookColumn = 595.28 - 2 * 72;   // A4 less the margins

struct BookBlock {
    QString paragraph;   // empty for a table
    QString note;
    std::vector<std::vector<QString>> table;
};

struct BookChapter {
    QString title;
    std::vector<BookBlock> blocks;
};

std::vector<BookChapter> readBook()
{
    const QByteArray tool = qEnvironmentVariableIsEmpty("TARSIN_MAKE_BOOK") ? QByteArray("/work/shared/tools/make_book.py")
                                                                            : qgetenv("TARSIN_MAKE_BOOK");
    QProcess process;
    process.start(QStringLiteral("python3"), {QString::fromUtf8(tool), QStringLiteral("1000"), QStringLiteral("--json")});
    std::vector<BookChapter> book;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "book_flow: the book tool %s did not run\n", tool.constData());
        return book;
    }
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    for (const QJsonValue& chapter : root[QStringLiteral("chapters")].toArray()) {
        BookChapter c{chapter[QStringLiteral("title")].toString(), {}};
        for (const QJsonValue& block : chapter[QStringLiteral("blocks")].toArray()) {
            BookBlock b;
            if (block[QStringLiteral("table")].isArray()) {
                for (const QJsonValue& row : block[QStringLiteral("table")].toArray()) {
                    b.table.emplace_back();
                    for (const QJsonValue& cell : row.toArray())
                        b.table.back().push_back(cell.toString());
                }
            } else {
                b.paragraph = block[QStringLiteral("p")].toString();
                b.note = block[QStringLiteral("note")].toString();
            }
            c.blocks.push_back(std::move(b));
        }
        book.push_back(std::move(c));
    }
    return book;
}

bool startsRightToLeft(const QString& text)
{
    for (QChar c : text) {
        if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return true;
        if (c.direction() == QChar::DirL)
            return false;
    }
    return false;
}

// The attributes of one kind of paragraph: one page range and one section
// throughout, so that only the chapters' page breaks start pages.
struct BookStyles {
    pf::Ref<pf::MutableDictionary> range = pagetest::rangeAttributes({});
    pf::Ref<pf::Dictionary> ltr = paragraph(false, kBookFontSize, 0);
    pf::Ref<pf::Dictionary> rtl = paragraph(true, kBookFontSize, 0);
    pf::Ref<pf::Dictionary> heading = paragraph(false, 18, 1);
    pf::Ref<pf::Dictionary> note = noteParagraph();

    static pf::Ref<pf::Dictionary> noteParagraph()
    {
        linetest::ParagraphSpec spec;
        spec.fontSize = 9;
        return linetest::paragraphAttributes(spec);
    }

    pf::Ref<pf::Dictionary> paragraph(bool rtl, double size, int32_t keepNext) const
    {
        linetest::ParagraphSpec spec;
        spec.rtl = rtl;
        spec.fontSize = size;
        spec.spaceAfter = 4;
        auto attributes = linetest::paragraphAttributes(spec)->mutableCopy();
        attributes->addEntriesFromDictionary(range.get());
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey);
        attributes->setObjectForKey(pf::numLongLong(1), kColumnCountOverride);
        if (keepNext)
            attributes->setObjectForKey(pf::num(keepNext), xml_keep_next_lines_count);
        return attributes;
    }
};

VXTableRowGroupArray bookTable(const std::vector<std::vector<QString>>& rows, const pf::Ref<pf::Dictionary>& cellAttributes)
{
    auto definition = VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
        pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), VXTableStyle::defaultTableStyle()}}).get(),
        VXParagraphDirection::leftToRight(), 1, 0, 0, 0, VXNewTableRepeatingHeaderMode::none());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray({150, 150, 150}).get(), 0, 0, 0);
    VXTableRowGroupArray table;
    for (size_t y = 0; y < rows.size(); ++y) {
        auto cells = pf::MutableArray::create();
        for (size_t x = 0; x < rows[y].size(); ++x)
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(
                VXGridRectMake(int64_t(x), 0, 1, 1),
                pf::AttributedString::create(rows[y][x] + QChar(0x0003), cellAttributes.get()).get(), nullptr));
        table.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({16}).get(), cells.get(), uint64_t(y), uint64_t(rows.size())));
    }
    return table;
}

struct BookDocument {
    pf::Ref<pf::MutableAttributedString> text = pf::MutableAttributedString::create();
    pf::Ref<VXNoteStreamContainer> noteStreams;
    std::vector<uint64_t> paragraphStarts;   // of the body paragraphs
    std::vector<QString> paragraphs;         // every paragraph, heading and note, for the peer
    uint64_t notes = 0, tables = 0;
};

BookDocument buildBook(const std::vector<BookChapter>& book)
{
    BookDocument d;
    const BookStyles styles;
    auto character = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(
        QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 9, VXColor::colorWithWhite(0).get());
    auto noteStyle = VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
        QStringLiteral("Footnote"), character.get(), VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Footnote")).get());
    auto footnotes = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), noteStyle.get());
    d.noteStreams = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({pf::Ref<pf::Object>(footnotes)}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(),
        VXBool::no(), nullptr, nullptr);

    auto append = [&](const QString& characters, const pf::Dictionary* attributes) {
        d.text->appendAttributedString(
            pf::AttributedString::create(characters, pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes))).get());
    };
    for (size_t c = 0; c < book.size(); ++c) {
        append(book[c].title + QChar(u'\r'), styles.heading.get());
        d.paragraphs.push_back(book[c].title);
        const std::vector<BookBlock>& blocks = book[c].blocks;
        for (size_t b = 0; b < blocks.size(); ++b) {
            // A chapter ends with a page break, so the next heading starts a page.
            const QChar end = b + 1 == blocks.size() && c + 1 < book.size() ? QChar(0x000C) : QChar(u'\r');
            const BookBlock& block = blocks[b];
            if (!block.table.empty()) {
                d.text->appendAttributedString(VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
                                                   bookTable(block.table, styles.note), styles.ltr.get())
                                                   .get());
                append(QString(end), styles.ltr.get());
                ++d.tables;
                continue;
            }
            const pf::Dictionary* attributes = startsRightToLeft(block.paragraph) ? styles.rtl.get() : styles.ltr.get();
            d.paragraphStarts.push_back(d.text->length());
            d.paragraphs.push_back(block.paragraph);
            append(block.paragraph, attributes);
            if (!block.note.isEmpty()) {
                auto note = VXNoteLayoutImp::initWithTextStreamRuntimeID(
                    pf::AttributedString::create(block.note, styles.note.get()).get(), footnotes.get(), ++d.notes);
                auto withNote = attributes->mutableCopy();
                withNote->setObjectForKey(pf::Ref<pf::Object>(note), kInlineNoteKey);
                append(QString(QChar(0xF600)), withNote.get());
                d.paragraphs.push_back(block.note);
            }
            append(QString(end), attributes);
        }
    }
    d.paragraphStarts.push_back(d.text->length());
    return d;
}

struct BookFixture {
    structurestest::TextModelEditDelegate delegate;
    BookDocument document;
    bool ready = false;

    BookFixture()
    {
        linetest::startUp();
        VXEditGlobalDelegateManager::setDelegate(&delegate);
        const std::vector<BookChapter> book = readBook();
        if (book.empty())
            return;
        document = buildBook(book);
        ready = true;
        std::fprintf(stderr, "book_flow: %zu chapters, %zu paragraphs and notes, %lu notes, %lu tables, %lu characters\n",
                     book.size(), document.paragraphs.size(), static_cast<unsigned long>(document.notes),
                     static_cast<unsigned long>(document.tables), static_cast<unsigned long>(document.text->length()));
    }
};

BookFixture& bookFixture()
{
    static BookFixture fixture;
    return fixture;
}

uint64_t mainLinesOfPages(const pf::Array* pages)
{
    uint64_t lines = 0;
    for (uint64_t p = 0; p < pages->count(); ++p)
        for (const VXPlannedColumn* column : flowtest::columnsOf(flowtest::pageAt(pages, p)))
            lines += flowtest::mainLinesOf(column).size();
    return lines;
}

// The whole book flowed from scratch, each iteration on a page map of its own.
void BM_BookFlow(benchmark::State& state)
{
    BookFixture& fixture = bookFixture();
    if (!fixture.ready) {
        state.SkipWithError("no book");
        return;
    }
    uint64_t pages = 0, lines = 0;
    long peakKB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long start = benchStartPeakMeasurement();
        flowtest::DocumentFlow flow(pagetest::kA4);
        flow.setText(fixture.document.text.get(), fixture.document.noteStreams);
        state.ResumeTiming();
        const flowtest::FlowResult result = flow.flow();
        state.PauseTiming();
        peakKB = std::max(peakKB, benchPeakAboveKB(start));
        pages = result.pages->count();
        lines = mainLinesOfPages(result.pages.get());
        state.ResumeTiming();
    }
    state.counters["pages"] = double(pages);
    state.counters["lines"] = double(lines);
    state.counters["peak_MB"] = double(peakKB) / 1024;
    state.counters["process_peak_MB"] = double(benchMemoryStatusKB("VmHWM:")) / 1024;
}
BENCHMARK(BM_BookFlow)->Unit(benchmark::kMillisecond)->Iterations(3);

// One character typed into the paragraph that stands at the start of page
// 500, then the book flowed again through the line cache with that
// paragraph's damage, as the document model does after a keystroke. The
// edited text and its text model are made outside the timing.
void BM_BookReflowAfterAKeystrokeOnPage500(benchmark::State& state)
{
    BookFixture& fixture = bookFixture();
    if (!fixture.ready) {
        state.SkipWithError("no book");
        return;
    }
    flowtest::DocumentFlow flow(pagetest::kA4);
    flow.setText(fixture.document.text.get(), fixture.document.noteStreams);
    const flowtest::FlowResult first = flow.flow();
    if (first.pages->count() < 500) {
        state.SkipWithError("the book has fewer than 500 pages");
        return;
    }
    const uint64_t pageStart = flowtest::pageAt(first.pages.get(), 499)->logicalOffset();
    const std::vector<uint64_t>& starts = fixture.document.paragraphStarts;
    size_t index = size_t(std::upper_bound(starts.begin(), starts.end(), pageStart) - starts.begin());
    index = index == 0 ? 0 : index - 1;
    pf::Ref<pf::MutableAttributedString> text = fixture.document.text->mutableCopy();
    uint64_t reused = 0, pages = 0, edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each keystroke goes into the text as the last flow left it.
        const uint64_t paragraphStart = starts[index] + edits, paragraphEnd = starts[index + 1] + edits;
        const uint64_t at = std::min(paragraphStart + 20, paragraphEnd - 1);
        text->replaceCharactersInRangeWithAttributedString(
            pf::Range{at, 0}, pf::AttributedString::create(QStringLiteral("x"), text->attributesAtIndex(at, nullptr)).get());
        ++edits;
        flow.setText(text.get(), fixture.document.noteStreams);
        const VXTextModelDemage damage = VXTextModelDemageMake(paragraphStart, paragraphEnd, 1, false);
        state.ResumeTiming();
        const flowtest::FlowResult again = flow.flow(&damage);
        state.PauseTiming();
        reused = again.reusedLines;
        pages = again.pages->count();
        state.ResumeTiming();
    }
    state.counters["pages"] = double(pages);
    state.counters["reused_lines"] = double(reused);
}
BENCHMARK(BM_BookReflowAfterAKeystrokeOnPage500)->Unit(benchmark::kMillisecond)->Iterations(20);

// The peer: Pango setting every paragraph, heading and note of the book into
// lines at the column width, in DejaVu Sans 11 pt.
void BM_PangoBookLines(benchmark::State& state)
{
    BookFixture& fixture = bookFixture();
    if (!fixture.ready) {
        state.SkipWithError("no book");
        return;
    }
    std::vector<QByteArray> utf8;
    for (const QString& p : fixture.document.paragraphs)
        utf8.push_back(p.toUtf8());
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(context, 72);   // one Pango unit per point, as ours
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 11");
    pango_context_set_font_description(context, font);
    uint64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const QByteArray& p : utf8) {
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_auto_dir(layout, TRUE);
            pango_layout_set_text(layout, p.constData(), int(p.size()));
            pango_layout_set_width(layout, int(kBookColumn * PANGO_SCALE));
            lines += uint64_t(g_slist_length(pango_layout_get_lines(layout)));
            g_object_unref(layout);
        }
    }
    pango_font_description_free(font);
    g_object_unref(context);
    g_object_unref(map);
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_PangoBookLines)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
