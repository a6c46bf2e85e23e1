// Edits of the long book's package through the document model, each
// flowed as the model flows after a keystroke (through the line cache, the
// pages before the damage kept), must leave exactly the pages of the same
// text saved, opened in a model of its own and flowed from scratch: every
// page, column, line as set, note number and note frame. The book is small
// (two chapters of some fifteen pages, a footnote on every third paragraph,
// so that paragraphs with notes run across page breaks) and made by the
// book maker from JSON that a seed decides.

#include "extensions/sample/BookDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXDocumentPackage.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "layout/notes/VXNoteReference.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "foundation/undo/VXUndoManager.h"
#include "layout/notes/VXPlannedNoteFrame.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "layout/pages/VXShiftPieces.h"
#include "paragraph/chunks/VXLineChunk.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/lines/VXLineStrike.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>

namespace {

const QStringList kBookEditEnglish = QStringLiteral(
    "the of and to in is that for it as with was on be by this are or his from at which but have an they not "
    "one had were her all she there would their document chapter manuscript footnote reference translation")
                                         .split(QLatin1Char(' '));
const QStringList kBookEditHebrew =
    QStringLiteral("בראשית ברא אלהים את השמים ואת הארץ והארץ היתה תהו ובהו וחשך על פני תהום ספר פרק מאמר הערה")
        .split(QLatin1Char(' '));
const QStringList kBookEditArabic =
    QStringLiteral("في البدء خلق الله السماوات والأرض وكانت الأرض خربة وخالية كتاب فصل مقالة حاشية ترجمة شرح")
        .split(QLatin1Char(' '));

QString bookEditPhrase(std::mt19937& random, int words)
{
    const int script = int(random() % 3);
    const QStringList& list = script == 0 ? kBookEditEnglish : script == 1 ? kBookEditHebrew : kBookEditArabic;
    QStringList phrase;
    for (int i = 0; i < words; ++i)
        phrase << list[qsizetype(random() % uint32_t(list.size()))];
    return phrase.join(QLatin1Char(' '));
}

// Chapters (two unless told) as make_book.py writes them, smaller: paragraphs of 40 to
// 120 words in runs of the three scripts, a note on a third of them, a
// table in the first chapter.
QByteArray bookEditJSON(uint32_t seed, int chapterCount = 2)
{
    std::mt19937 random(seed);
    QJsonArray chapters;
    for (int c = 1; c <= chapterCount; ++c) {
        QJsonArray blocks;
        for (int p = 0; p < 36; ++p) {
            if (c == 1 && p == 20) {
                blocks.append(QJsonObject{{QStringLiteral("table"),
                                           QJsonArray{QJsonArray{QStringLiteral("one"), QStringLiteral("שתיים"), QStringLiteral("ثلاثة")},
                                                      QJsonArray{QStringLiteral("four"), QStringLiteral("חמש"), QStringLiteral("ستة")}}}});
                continue;
            }
            QStringList parts;
            for (int words = 0, target = 40 + int(random() % 80); words < target;) {
                const int n = 4 + int(random() % 10);
                parts << bookEditPhrase(random, n);
                words += n;
            }
            QJsonObject block{{QStringLiteral("p"), parts.join(QStringLiteral(". ")) + QLatin1Char('.')}};
            block[QStringLiteral("note")] = random() % 3 == 0 ? QJsonValue(bookEditPhrase(random, 8 + int(random() % 20)) + QLatin1Char('.'))
                                                               : QJsonValue();
            blocks.append(block);
        }
        chapters.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("Chapter %1 — פרק %1").arg(c)},
                                    {QStringLiteral("blocks"), blocks}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("chapters"), chapters}}).toJson(QJsonDocument::Compact);
}

QString bookEditLineSummary(const VXLineStrike* line)
{
    QString s = QStringLiteral("len %1 flags %2 height %3 slop %4 |")
                    .arg(line->logicalLength())
                    .arg(line->layoutLineFlags(), 0, 16)
                    .arg(line->lineHeight(), 0, 'f', 3)
                    .arg(line->slop(), 0, 'f', 3);
    for (const pf::Ref<VXStrike>& word : line->strikes())
        if (auto* run = dynamic_cast<const VXCGStrike*>(word.get())) {
            s += QStringLiteral(" [%1").arg(run->logicalLength());
            for (const VXStrikeGlyph& g : run->glyphs())
                s += QStringLiteral(" %1@%2").arg(g.glyphID).arg(g.x, 0, 'f', 3);
            s += QLatin1Char(']');
        }
    if (const pf::Array* notes = line->lineNotes())
        for (const pf::Ref<pf::Object>& reference : *notes) {
            uint64_t index = 0;
            VXNoteIndexOfReference(reference.get(), &index);
            s += QStringLiteral(" note %1").arg(index);
        }
    return s;
}

// Everything the flow decided: pages, their numbers and ranges, columns,
// lines, note numbers and note frames; of `count` pages from `first` on
// (a long book is told a stretch at a time).
QString bookEditPages(const VXTarsinDocumentModel* model, size_t first = 0, size_t count = SIZE_MAX)
{
    QString out;
    const pf::Array* pages = model->plannedPages();
    for (size_t p = first; p < pages->count() && p - first < count; ++p) {
        auto* page = dynamic_cast<VXPlannedPageImp*>(pages->objectAtIndex(p));
        if (!page)
            return QStringLiteral("page %1 is not laid out\n").arg(p);
        out += QStringLiteral("page %1 (%2) %3+%4\n").arg(p).arg(page->pageNumberString()).arg(page->logicalOffset()).arg(page->logicalLength());
        for (uint64_t f = 0; f < page->flachtaCount(); ++f)
            for (const pf::Ref<pf::Object>& object : *page->flachtaAtIndex(f)->columns()) {
                auto* column = static_cast<VXPlannedColumn*>(object.get());
                out += QStringLiteral(" column %1+%2\n").arg(column->logicalOffset()).arg(column->logicalLength());
                if (const pf::Array* lines = column->mainFrameLines())
                    for (const pf::Ref<pf::Object>& line : *lines)
                        out += QStringLiteral("  ") + bookEditLineSummary(static_cast<VXLineStrike*>(line.get())) + QLatin1Char('\n');
                if (const pf::Array* frames = column->plannedNoteFrames())
                    for (const pf::Ref<pf::Object>& frame : *frames) {
                        auto* note = static_cast<VXPlannedNoteFrame*>(frame.get());
                        out += QStringLiteral("  note frame %1 chunks %2 height %3\n")
                                   .arg(note->logicalOffset())
                                   .arg(note->chunkCount())
                                   .arg(note->totalHeight(), 0, 'f', 3);
                        // The lines as set: a kept frame of an edited note
                        // would show its old text at the same height.
                        for (uint64_t c = 0; c < note->chunkCount(); ++c)
                            if (const VXLineChunk* chunk = note->chunkAtIndex(c))
                                for (uint64_t l = 0; l < chunk->chunkLineCount(); ++l)
                                    if (auto* line = dynamic_cast<const VXLineStrike*>(chunk->lineAtIndex(l)))
                                        out += QStringLiteral("   ") + bookEditLineSummary(line) + QLatin1Char('\n');
                    }
            }
    }
    return out;
}

// Empty when the descriptions agree; else where they first part, line by
// line, with the page the line is on.
std::string bookEditFirstDifference(const QString& edited, const QString& fresh)
{
    const QStringList a = edited.split(QLatin1Char('\n')), b = fresh.split(QLatin1Char('\n'));
    QString page;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QStringLiteral("<none>"), y = i < b.size() ? b[i] : QStringLiteral("<none>");
        if (x.startsWith(QStringLiteral("page ")))
            page = x;
        if (x != y)
            return QStringLiteral("on %1\n edited: %2\n fresh:  %3").arg(page, x.left(300), y.left(300)).toStdString();
    }
    return std::string();
}

bool bookEditIsLetterPair(const QString& text, uint64_t at)
{
    return at > 0 && at < uint64_t(text.size()) && text[qsizetype(at)].isLetter() && text[qsizetype(at - 1)].isLetter();
}

class BookEditFlowTest : public ::testing::Test {
protected:
    void SetUp() override { bookDocumentPrepareLayoutProgram(); }

    pf::Ref<VXTarsinDocumentModel> openBook(const QString& path)
    {
        pf::Ref<pf::Error> error;
        pf::Ref<VXTarsinDocumentModel> model = bookDocumentOpen(path, &owner_, &error);
        EXPECT_TRUE(model) << (error ? error->localizedDescription().toStdString() : "no model");
        return model;
    }

    // The model's document saved, opened by a model of its own and flowed
    // from scratch.
    pf::Ref<VXTarsinDocumentModel> savedAndOpened(VXTarsinDocumentModel* model)
    {
        pf::Ref<pf::MutableDictionary> document = model->documentDictionaryClearTemplateInfo(nullptr, true);
        document->removeObjectForKey(kDocumentAspectSelectionsKey);
        const QString path = folder_.filePath(QStringLiteral("Saved.tarsin"));
        pf::Ref<pf::Error> error;
        EXPECT_TRUE(VXWriteDocumentPackageToPath(document.get(), path, true, &error))
            << (error ? error->localizedDescription().toStdString() : "");
        pf::Ref<VXTarsinDocumentModel> opened = openBook(path);
        if (opened)
            opened->flowTextAndUpdateXrefs();
        return opened;
    }

    SampleDocumentOwner owner_;
    QTemporaryDir folder_;
};

enum class BookEditKind { Type, TypeWord, Delete, DeleteWords, Return, JoinParagraphs, SpaceAbove, TypeIntoHeading, PageBreak,
                          TypeIntoNote, LinesIntoNote, Count };

const char* bookEditName(BookEditKind kind)
{
    static const char* const names[] = {"type",          "type a word",     "delete",      "delete words",
                                        "return",        "join paragraphs", "space above", "type into a heading's label",
                                        "page break",    "type into a note", "lines into a note"};
    return names[size_t(kind)];
}

// One edit at a place the seed picks; answers what was done, for the trace.
std::string applyBookEdit(VXTarsinDocumentModel* model, std::mt19937& random)
{
    const QString text = model->mainTextString()->string();
    const auto kind = BookEditKind(random() % uint32_t(BookEditKind::Count));
    uint64_t at = 1 + random() % uint64_t(text.size() - 2);
    if (kind == BookEditKind::TypeIntoHeading) {
        // Somewhere inside a heading's run, whose characters show its
        // number and title.
        const qsizetype run = text.indexOf(QChar(0xF6FD), qsizetype(at));
        const qsizetype start = run >= 0 ? run : text.indexOf(QChar(0xF6FD));
        qsizetype end = start;
        while (end >= 0 && end < text.size() && text[end] == QChar(0xF6FD))
            ++end;
        if (start < 0 || end - start < 2)
            return "no heading";
        at = uint64_t(start) + 1 + random() % uint64_t(end - start - 1);
    } else if (kind == BookEditKind::TypeIntoNote || kind == BookEditKind::LinesIntoNote) {
        // A note's reference at or after the place (the first one if none).
        const qsizetype reference = text.indexOf(QChar(VXNoteCharacter), qsizetype(at));
        const qsizetype found = reference >= 0 ? reference : text.indexOf(QChar(VXNoteCharacter));
        if (found < 0)
            return "no note";
        at = uint64_t(found);
    } else if (kind == BookEditKind::JoinParagraphs) {
        // A paragraph end between two plain paragraphs (letters or a full
        // stop on both sides).
        const qsizetype end = text.indexOf(QLatin1Char('\r'), qsizetype(at));
        if (end <= 0 || end + 1 >= text.size() || !text[end + 1].isLetter() || text[end - 1] != QLatin1Char('.'))
            return "nothing to join";
        at = uint64_t(end);
    } else {
        while (at < uint64_t(text.size()) && !bookEditIsLetterPair(text, at))
            ++at;
        if (at >= uint64_t(text.size()))
            return "no place";
    }
    const std::string where = " at " + std::to_string(at);
    switch (kind) {
    case BookEditKind::Type:
    case BookEditKind::TypeIntoHeading: bookDocumentReplaceText(model, pf::makeRange(at, 0), QStringLiteral("x")); break;
    case BookEditKind::TypeWord: bookDocumentReplaceText(model, pf::makeRange(at, 0), QStringLiteral(" and a few longer words than before ").repeated(1 + int(random() % 4))); break;
    case BookEditKind::Delete: bookDocumentReplaceText(model, pf::makeRange(at, 1), QString()); break;
    case BookEditKind::DeleteWords:
        bookDocumentReplaceText(model, pf::makeRange(at, std::min<uint64_t>(40 + random() % 200, uint64_t(text.size()) - 1 - at)), QString());
        break;
    case BookEditKind::Return:
    case BookEditKind::JoinParagraphs:
        bookDocumentReplaceText(model, pf::makeRange(at, kind == BookEditKind::Return ? 0 : 1),
                                kind == BookEditKind::Return ? QStringLiteral("\r") : QString());
        break;
    case BookEditKind::PageBreak: bookDocumentReplaceText(model, pf::makeRange(at, 0), QStringLiteral("\f")); break;
    case BookEditKind::SpaceAbove: bookDocumentSetSpaceAbove(model, pf::makeRange(at, 1), double(6 * (random() % 4))); break;
    // A letter that fits on the note's line, or lines that make the note
    // taller, so that the text of its page moves on.
    case BookEditKind::TypeIntoNote: bookDocumentReplaceNoteText(model, at, pf::makeRange(1, 0), QStringLiteral("x")); break;
    case BookEditKind::LinesIntoNote:
        bookDocumentReplaceNoteText(model, at, pf::makeRange(0, 0), QStringLiteral("One\u2028Two\u2028Three\u2028"));
        break;
    case BookEditKind::Count: break;
    }
    return bookEditName(kind) + where;
}

// TARSIN_BOOK_EDIT_SEED replays one seed.
TEST_F(BookEditFlowTest, EveryEditOfTheBookFlowsToThePagesOfTheSavedTextFlowedFromScratch)
{
    std::vector<uint32_t> seeds{1, 2, 3};
    if (qEnvironmentVariableIsSet("TARSIN_BOOK_EDIT_SEED"))
        seeds = {uint32_t(qEnvironmentVariableIntValue("TARSIN_BOOK_EDIT_SEED"))};
    constexpr int kEditsPerSeed = 8;
    for (const uint32_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QString path = folder_.filePath(QStringLiteral("Book%1.tarsin").arg(seed));
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(bookDocumentWriteToPath(bookEditJSON(seed), path, &error))
            << (error ? error->localizedDescription().toStdString() : "");
        pf::Ref<VXTarsinDocumentModel> model = openBook(path);
        ASSERT_TRUE(model);
        model->flowTextAndUpdateXrefs();
        ASSERT_GE(model->lastFlowPageCount(), 12u) << "long enough for notes to run across pages";
        std::mt19937 random(seed);
        for (int e = 0; e < kEditsPerSeed; ++e) {
            const std::string edit = applyBookEdit(model.get(), random);
            SCOPED_TRACE("edit " + std::to_string(e) + ": " + edit);
            pf::Ref<VXTarsinDocumentModel> fresh = savedAndOpened(model.get());
            ASSERT_TRUE(fresh);
            EXPECT_EQ(fresh->mainTextString()->string(), model->mainTextString()->string()) << "saved and opened";
            const std::string difference = bookEditFirstDifference(bookEditPages(model.get()), bookEditPages(fresh.get()));
            ASSERT_EQ(difference, std::string());
        }
    }
}

// The same edits on a book of TARSIN_BOOK_EDIT_PAGES of the shared book
// tool's pages (TARSIN_MAKE_BOOK, default /work/shared/tools/make_book.py),
// such as its 16,000 pages: every page after each edit equals the saved
// text's flowed from scratch. Skipped without the variable: a fresh flow of
// the long book takes minutes in the checked build (run it in Release).
TEST_F(BookEditFlowTest, EditsOfALongBookFlowToThePagesOfTheSavedTextFlowedFromScratch)
{
    const int bookPages = qEnvironmentVariableIntValue("TARSIN_BOOK_EDIT_PAGES");
    if (bookPages <= 0)
        GTEST_SKIP() << "TARSIN_BOOK_EDIT_PAGES names the book's length in the tool's pages";
    const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
    QProcess maker;
    maker.start(QStringLiteral("python3"), {tool, QString::number(bookPages), QStringLiteral("--json")});
    ASSERT_TRUE(maker.waitForFinished(1200000) && maker.exitCode() == 0) << "the book tool did not run";
    const QString path = folder_.filePath(QStringLiteral("LongBook.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(bookDocumentWriteToPath(maker.readAllStandardOutput(), path, &error))
        << (error ? error->localizedDescription().toStdString() : "");
    pf::Ref<VXTarsinDocumentModel> model = openBook(path);
    ASSERT_TRUE(model);
    model->flowTextAndUpdateXrefs();
    const uint32_t seed = qEnvironmentVariableIsSet("TARSIN_BOOK_EDIT_SEED")
                              ? uint32_t(qEnvironmentVariableIntValue("TARSIN_BOOK_EDIT_SEED"))
                              : 1;
    std::mt19937 random(seed);
    constexpr int kEdits = 6;
    constexpr size_t kPagesAtATime = 200;
    for (int e = 0; e < kEdits; ++e) {
        const std::string edit = applyBookEdit(model.get(), random);
        SCOPED_TRACE("edit " + std::to_string(e) + ": " + edit);
        pf::Ref<VXTarsinDocumentModel> fresh = savedAndOpened(model.get());
        ASSERT_TRUE(fresh);
        ASSERT_EQ(fresh->lastFlowPageCount(), model->lastFlowPageCount());
        for (size_t first = 0; first < model->lastFlowPageCount(); first += kPagesAtATime) {
            const std::string difference = bookEditFirstDifference(bookEditPages(model.get(), first, kPagesAtATime),
                                                                   bookEditPages(fresh.get(), first, kPagesAtATime));
            ASSERT_EQ(difference, std::string());
        }
    }
}

namespace {

// The pages at either end of `now` that are those of `before` at the same
// places, read in both.
VXPagesChange bookEditSameEnds(const std::vector<pf::Ref<pf::Object>>& before, const pf::Array* now)
{
    VXPagesChange ends{before.size(), now->count(), 0, 0};
    const uint64_t shorter = std::min(ends.oldCount, ends.newCount);
    while (ends.sameAtStart < shorter && before[ends.sameAtStart].get() == now->objectAtIndex(ends.sameAtStart))
        ++ends.sameAtStart;
    while (ends.sameAtEnd < shorter - ends.sameAtStart &&
           before[ends.oldCount - 1 - ends.sameAtEnd].get() == now->objectAtIndex(ends.newCount - 1 - ends.sameAtEnd))
        ++ends.sameAtEnd;
    return ends;
}

// What the model tells of the pages since a flow never claims a page the
// same that is not, and misses at most a few that are.
void expectToldEnds(const std::optional<VXPagesChange>& told, const VXPagesChange& truth)
{
    ASSERT_TRUE(told);
    EXPECT_EQ(told->oldCount, truth.oldCount);
    EXPECT_EQ(told->newCount, truth.newCount);
    EXPECT_LE(told->sameAtStart, truth.sameAtStart);
    EXPECT_LE(told->sameAtEnd, truth.sameAtEnd);
    EXPECT_GE(told->sameAtStart + told->sameAtEnd + 3, truth.sameAtStart + truth.sameAtEnd)
        << "told " << told->sameAtStart << " + " << told->sameAtEnd << ", are " << truth.sameAtStart << " + "
        << truth.sameAtEnd;
}

} // namespace

// The model holds its pages alone after a flow, so the next flow's array
// takes the kept pages' references over from the old one instead of
// retaining each; a view still holding the old array keeps it whole, and
// the kept pages are then held by both. Either way each page ends up held
// as the pages of the saved text flowed from scratch are, and is theirs;
// and the model tells which pages at either end each flow left in place,
// since the flow before and across all of them (a view that holds no
// pages reads only the stretch between).
// Typing into a footnote of the middle chapter lays out only the pages
// around its reference: the pages well before and after it are the old
// pages themselves, and every page equals the saved text's flowed from
// scratch, for a letter that fits the note's line and for lines that make
// the note taller and push its page's text on.
TEST_F(BookEditFlowTest, ANoteEditLaysOutThePagesAroundItsReferenceAlone)
{
    const QString path = folder_.filePath(QStringLiteral("Notes.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(bookDocumentWriteToPath(bookEditJSON(4, 3), path, &error)) << (error ? error->localizedDescription().toStdString() : "");
    pf::Ref<VXTarsinDocumentModel> model = openBook(path);
    ASSERT_TRUE(model);
    model->flowTextAndUpdateXrefs();
    const QString text = model->mainTextString()->string();
    const qsizetype reference = text.indexOf(QChar(VXNoteCharacter), text.size() / 2);
    ASSERT_GE(reference, 0);
    const pf::Array* pages = model->plannedPages();
    uint64_t notePage = 0;
    while (notePage + 1 < pages->count() &&
           static_cast<VXPlannedPage*>(pages->objectAtIndex(notePage + 1))->logicalOffset() <= uint64_t(reference))
        ++notePage;
    ASSERT_GE(notePage, 3u);
    ASSERT_GE(pages->count(), notePage + 4);
    struct Edit {
        const char* name;
        pf::Range range;
        QString characters;
    };
    const Edit edits[] = {{"a letter", pf::makeRange(1, 0), QStringLiteral("x")},
                          {"three lines", pf::makeRange(0, 0), QStringLiteral("One\u2028Two\u2028Three\u2028")}};
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const std::vector<pf::Ref<pf::Object>> before = model->plannedPages()->objects();
        ASSERT_TRUE(bookDocumentReplaceNoteText(model.get(), uint64_t(reference), edit.range, edit.characters));
        const pf::Array* after = model->plannedPages();
        for (uint64_t p = 0; p + 2 < notePage; ++p)
            EXPECT_EQ(after->objectAtIndex(p), before[p].get()) << "page " << p << " was laid out again";
        EXPECT_EQ(after->objectAtIndex(after->count() - 1), before.back().get()) << "the last page was laid out again";
        pf::Ref<VXTarsinDocumentModel> fresh = savedAndOpened(model.get());
        ASSERT_TRUE(fresh);
        ASSERT_EQ(bookEditFirstDifference(bookEditPages(model.get()), bookEditPages(fresh.get())), std::string());
    }
}

// A stream of notes set at the end of the document that holds no note
// leaves an edit keeping the pages after it, as a document without the
// stream does; a note moved into it and back, and the edits between, flow
// to the pages of the saved text flowed from scratch (pages kept with an end
// note on them would show it as it was).
TEST_F(BookEditFlowTest, AnEmptyEndNoteStreamKeepsLaterPagesAndANoteMovedIntoItFlowsAsFromScratch)
{
    const QString path = folder_.filePath(QStringLiteral("EndNotes.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(bookDocumentWriteToPath(bookEditJSON(5, 3), path, &error)) << (error ? error->localizedDescription().toStdString() : "");
    pf::Ref<VXTarsinDocumentModel> model = openBook(path);
    ASSERT_TRUE(model);
    model->flowTextAndUpdateXrefs();
    pf::Ref<VXNoteStream> endNotes = bookDocumentAddEndNoteStream(model.get());
    ASSERT_TRUE(endNotes);
    const QString text = model->mainTextString()->string();
    const qsizetype reference = text.indexOf(QChar(VXNoteCharacter), text.size() / 2);
    ASSERT_GE(reference, 0);
    auto* note = dynamic_cast<VXNoteEditingImp*>(
        pf::as<VXNote>(model->mainTextString()->attributeAtIndex(kInlineNoteKey, uint64_t(reference), nullptr)));
    ASSERT_TRUE(note);
    const pf::Ref<VXNoteStream> footnotes = note->stream();
    uint64_t typedAt = uint64_t(text.size() / 5);
    while (!bookEditIsLetterPair(text, typedAt))
        ++typedAt;
    const auto typeALetter = [&] { bookDocumentReplaceText(model.get(), pf::makeRange(typedAt, 0), QStringLiteral("x")); };
    const auto moveNote = [&](VXNoteStream* stream) {
        model->disableTriggers();
        note->setStreamWithUndo(stream);
        model->enableTriggers();
    };
    struct Step {
        const char* name;
        std::function<void()> edit;
        bool keepsTheLastPage;
    };
    const Step steps[] = {{"a letter", typeALetter, true},
                          {"the note moved to the end notes", [&] { moveNote(endNotes.get()); }, false},
                          {"a letter beside an end note", typeALetter, false},
                          {"the note moved back", [&] { moveNote(footnotes.get()); }, false},
                          {"a letter once more", typeALetter, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::vector<pf::Ref<pf::Object>> before = model->plannedPages()->objects();
        step.edit();
        if (step.keepsTheLastPage)
            EXPECT_EQ(model->plannedPages()->objectAtIndex(model->plannedPages()->count() - 1), before.back().get())
                << "the last page was laid out again";
        pf::Ref<VXTarsinDocumentModel> fresh = savedAndOpened(model.get());
        ASSERT_TRUE(fresh);
        ASSERT_EQ(bookEditFirstDifference(bookEditPages(model.get()), bookEditPages(fresh.get())), std::string());
    }
}

namespace {

// Where each note of the text is told its reference stands (the line's
// offset), in the order of the references; empty when one is not layout's.
std::vector<uint64_t> bookEditNoteReferenceOffsets(const VXTarsinDocumentModel* model)
{
    std::vector<uint64_t> offsets;
    const pf::AttributedString* text = model->mainTextString();
    const QString characters = text->string();
    for (qsizetype at = characters.indexOf(QChar(VXNoteCharacter)); at >= 0; at = characters.indexOf(QChar(VXNoteCharacter), at + 1)) {
        auto* note = dynamic_cast<VXNoteLayoutImp*>(pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, uint64_t(at), nullptr)));
        if (!note)
            return {};
        offsets.push_back(note->renderedGlobalLineOffset());
    }
    return offsets;
}

} // namespace

// A book whose notes all stand at its end: the notes waiting for the end
// are part of what a page began with, so an edit lays out the pages around
// it and keeps the rest, the notes' pages included, unless what waits
// changed (a reference deleted or put back); an edit of a note's text lays
// out the book's last pages, not the pages of its reference. After every
// step the pages, the notes' lines included, and where each note is told
// its reference stands equal the saved text's flowed from scratch.
TEST_F(BookEditFlowTest, EditsOfABookWithItsNotesAtTheEndFlowAsFromScratchAndKeepThePagesAwayFromThem)
{
    const QString path = folder_.filePath(QStringLiteral("NotesAtTheEnd.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(bookDocumentWriteToPath(bookEditJSON(6, 3), path, &error)) << (error ? error->localizedDescription().toStdString() : "");
    pf::Ref<VXTarsinDocumentModel> model = openBook(path);
    ASSERT_TRUE(model);
    model->flowTextAndUpdateXrefs();
    ASSERT_TRUE(bookDocumentPlaceNotesAtTheEnd(model.get()));
    const auto references = [&] {
        std::vector<uint64_t> at;
        const QString text = model->mainTextString()->string();
        for (qsizetype found = text.indexOf(QChar(VXNoteCharacter)); found >= 0; found = text.indexOf(QChar(VXNoteCharacter), found + 1))
            at.push_back(uint64_t(found));
        return at;
    };
    ASSERT_GE(references().size(), 6u);
    // A letter inside a word after the offset.
    const auto letterAfter = [&](uint64_t from) {
        const QString text = model->mainTextString()->string();
        while (from < uint64_t(text.size()) && !bookEditIsLetterPair(text, from))
            ++from;
        return from;
    };
    const auto typeAt = [&](uint64_t at) { bookDocumentReplaceText(model.get(), pf::makeRange(at, 0), QStringLiteral("x")); };
    const auto middle = [&] { return references()[references().size() / 2]; };
    struct Step {
        const char* name;
        std::function<void()> edit;
        bool keepsTheFirstPage;
        bool keepsTheLastPage;   // the notes' last page is the old one
        bool keepsTheNotesReferencePage = false;   // the page of the middle reference
    };
    const Step steps[] = {
        {"a letter before the first reference", [&] { typeAt(letterAfter(references().front() / 2)); }, false, true},
        {"a letter between references", [&] { typeAt(letterAfter(middle() + 1)); }, true, true},
        {"a letter right after the last reference", [&] { typeAt(references().back() + 1); }, true, false},
        {"a letter in a note", [&] { ASSERT_TRUE(bookDocumentReplaceNoteText(model.get(), middle(), pf::makeRange(1, 0), QStringLiteral("x"))); }, true, true, true},
        {"lines into a note", [&] { ASSERT_TRUE(bookDocumentReplaceNoteText(model.get(), middle(), pf::makeRange(0, 0), QStringLiteral("One\u2028Two\u2028"))); }, true, false, true},
        {"a reference deleted", [&] { bookDocumentReplaceText(model.get(), pf::makeRange(middle(), 1), QString()); }, true, false},
        {"the reference put back", [&] { model->undoManager()->closeAllOpenGroups(); model->undoManager()->undo(); }, false, false},
        {"a letter once more", [&] { typeAt(letterAfter(middle() + 1)); }, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::vector<pf::Ref<pf::Object>> before = model->plannedPages()->objects();
        const size_t referencesBefore = references().size();
        uint64_t referencePage = 0;
        while (referencePage + 1 < before.size() &&
               static_cast<VXPlannedPage*>(before[referencePage + 1].get())->logicalOffset() <= middle())
            ++referencePage;
        step.edit();
        if (std::string(step.name) == "a reference deleted")
            ASSERT_EQ(references().size() + 1, referencesBefore);
        if (std::string(step.name) == "the reference put back")
            ASSERT_EQ(references().size(), referencesBefore + 1);
        const pf::Array* after = model->plannedPages();
        if (step.keepsTheFirstPage)
            EXPECT_EQ(after->objectAtIndex(0), before.front().get()) << "the first page was laid out again";
        if (step.keepsTheLastPage)
            EXPECT_EQ(after->objectAtIndex(after->count() - 1), before.back().get()) << "the last page was laid out again";
        if (step.keepsTheNotesReferencePage)
            EXPECT_EQ(after->objectAtIndex(referencePage), before[referencePage].get())
                << "the page of the note's reference was laid out again";
        pf::Ref<VXTarsinDocumentModel> fresh = savedAndOpened(model.get());
        ASSERT_TRUE(fresh);
        ASSERT_EQ(bookEditFirstDifference(bookEditPages(model.get()), bookEditPages(fresh.get())), std::string());
        EXPECT_EQ(bookEditNoteReferenceOffsets(model.get()), bookEditNoteReferenceOffsets(fresh.get()));
    }
}

TEST_F(BookEditFlowTest, KeptPagesAreHandedOverFromTheOldPagesUnlessSomethingElseHoldsThem)
{
    struct Edit {
        const char* name;
        double at;        // where, as a share of the text
        uint64_t length;  // characters replaced
        QString text;
    };
    const Edit edits[] = {
        {"type in the middle", 0.5, 0, QStringLiteral("x")},
        {"return in the middle", 0.5, 0, QStringLiteral("\r")},
        {"delete words near the start", 0.02, 120, QString()},
        {"type near the end", 0.98, 0, QStringLiteral("y")},
        {"page break early", 0.1, 0, QStringLiteral("\f")},
    };
    const QString path = folder_.filePath(QStringLiteral("Handover.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(bookDocumentWriteToPath(bookEditJSON(6), path, &error)) << (error ? error->localizedDescription().toStdString() : "");
    for (const bool viewHoldsThem : {false, true}) {
        SCOPED_TRACE(viewHoldsThem ? "a view holds the old pages" : "the model holds them alone");
        pf::Ref<VXTarsinDocumentModel> model = openBook(path);
        ASSERT_TRUE(model);
        model->flowTextAndUpdateXrefs();
        // (the pages themselves held, not their array: nothing new takes an old one's address)
        std::vector<pf::Ref<pf::Object>> first = model->plannedPages()->objects();
        const uint64_t firstFlow = model->plannedPagesFlow();
        for (const Edit& edit : edits) {
            SCOPED_TRACE(edit.name);
            std::vector<pf::Ref<pf::Object>> last = model->plannedPages()->objects();
            const uint64_t lastFlow = model->plannedPagesFlow();
            pf::Ref<pf::Array> view = viewHoldsThem ? pf::Ref<pf::Array>(model->plannedPages()) : nullptr;
            std::vector<const pf::Object*> shown;
            std::vector<uint32_t> holders;
            if (view)
                for (const pf::Ref<pf::Object>& page : *view) {
                    shown.push_back(page.get());
                    holders.push_back(page->retainCount());
                }
            const QString text = model->mainTextString()->string();
            uint64_t at = uint64_t(edit.at * double(text.size()));
            while (at + 1 < uint64_t(text.size()) && !bookEditIsLetterPair(text, at))
                ++at;
            bookDocumentReplaceText(model.get(), pf::makeRange(at, edit.length), edit.text);
            EXPECT_EQ(model->lastFlowTookOldPages(), !viewHoldsThem);
            const pf::Array* pages = model->plannedPages();
            expectToldEnds(model->plannedPagesChangeSince(lastFlow), bookEditSameEnds(last, pages));
            expectToldEnds(model->plannedPagesChangeSince(firstFlow), bookEditSameEnds(first, pages));
            EXPECT_FALSE(model->plannedPagesChangeSince(model->plannedPagesFlow() + 1).has_value()) << "a flow to come";
            if (view) {
                // The view's array is as it was; a page both show is held by both.
                ASSERT_EQ(view->count(), shown.size());
                uint64_t keptPages = 0;
                for (size_t i = 0; i < shown.size(); ++i) {
                    ASSERT_EQ(view->objectAtIndex(i), shown[i]) << "page " << i << " of the view";
                    const bool kept = pages->indexOfObjectIdenticalTo(shown[i]) != pf::NotFound;
                    keptPages += kept ? 1 : 0;
                    EXPECT_EQ(shown[i]->retainCount(), holders[i] + (kept ? 1 : 0)) << "page " << i << " of the view";
                }
                EXPECT_GT(keptPages, shown.size() / 2);
                view = nullptr;
            }
            last.clear();
            pf::Ref<VXTarsinDocumentModel> fresh = savedAndOpened(model.get());
            ASSERT_TRUE(fresh);
            ASSERT_EQ(bookEditFirstDifference(bookEditPages(model.get()), bookEditPages(fresh.get())), std::string());
            const pf::Array* freshPages = fresh->plannedPages();
            ASSERT_EQ(pages->count(), freshPages->count());
            // (less the count of the first pages held here)
            std::vector<uint32_t> heldByTheFirst(pages->count(), 0);
            for (size_t i = 0; i < pages->count(); ++i)
                heldByTheFirst[i] = std::any_of(first.begin(), first.end(), [&](const pf::Ref<pf::Object>& page) {
                    return page.get() == pages->objectAtIndex(i);
                });
            for (size_t i = 0; i < pages->count(); ++i)
                EXPECT_EQ(pages->objectAtIndex(i)->retainCount() - heldByTheFirst[i], freshPages->objectAtIndex(i)->retainCount())
                    << "page " << i;
        }
    }
}

// What a piece's shift counts of the pages following it, against the pages
// themselves: every piece that counts its own pages alone must count
// exactly those of its pages that follow it, and those of them the keep
// loop must read (a range's first page, a section's start). The keep loop
// steps over a piece whose count is its length; answers how many such
// pieces there are (the ones the next edit before them passes over).
size_t bookEditCheckShiftCounts(const VXTarsinDocumentModel* model)
{
    const auto* map = dynamic_cast<const VXPageMapImp*>(model->pageMap());
    EXPECT_TRUE(map);
    if (!map)
        return 0;
    const pf::Array* pages = model->plannedPages();
    const std::vector<VXShiftPieces::Piece>& pieces = map->shiftPieces().pieces();
    size_t steppedOver = 0;
    for (size_t at = 0; at < pieces.size(); ++at) {
        const VXShiftPieces::Piece& piece = pieces[at];
        if (!piece.shift || !piece.countsItsPagesAlone)
            continue;
        const uint64_t end = at + 1 < pieces.size() ? std::min<uint64_t>(pieces[at + 1].first, pages->count()) : pages->count();
        uint64_t following = 0, toRead = 0;
        for (uint64_t i = piece.first; i < end; ++i) {
            auto* page = dynamic_cast<VXPlannedPageImp*>(pages->objectAtIndex(i));
            if (!page || !page->followsOffsetShift(piece.shift.get()))
                continue;
            ++following;
            toRead += page->beginsPageRange() || page->keptLastSectionStart() ? 1 : 0;
        }
        EXPECT_EQ(piece.shift->followingPages(), following) << "the piece from page " << piece.first;
        EXPECT_EQ(piece.shift->followingPagesToRead(), toRead) << "the piece from page " << piece.first;
        const bool endsAmongThePages = at + 1 < pieces.size() && pieces[at + 1].first < pages->count();
        steppedOver += endsAmongThePages && following == end - piece.first && toRead == 0 ? 1 : 0;
    }
    return steppedOver;
}

// Edits in a row at several places, each flowed as after a keystroke: the
// keep loop steps over the pieces whose shifts count every page following
// already, so after each edit the counts must be those of the pages (else
// a piece with a page that does not follow, or that begins a range, would
// be stepped over) and the pages those of the saved text flowed from
// scratch.
TEST_F(BookEditFlowTest, KeptPiecesSteppedOverHoldOnlyPagesThatFollowTheirShiftAlready)
{
    enum class Kind { Type, Delete, Return, PageBreak, RangeBreak };
    struct Edit {
        const char* name;
        Kind kind;
        double at;   // where, as a share of the text
    };
    const Edit edits[] = {
        {"type early", Kind::Type, 0.2},
        {"type there again", Kind::Type, 0.2},
        {"delete there", Kind::Delete, 0.2},
        {"a later page range begins", Kind::RangeBreak, 0.7},
        {"type before the range", Kind::Type, 0.3},
        {"return in the middle", Kind::Return, 0.5},
        {"another return there", Kind::Return, 0.5},
        {"a page break early", Kind::PageBreak, 0.1},
        {"type after the break", Kind::Type, 0.15},
        {"delete near the end", Kind::Delete, 0.95},
        {"type early again", Kind::Type, 0.05},
    };
    const QString path = folder_.filePath(QStringLiteral("Pieces.tarsin"));
    pf::Ref<pf::Error> error;
    // Long enough for several pieces of pages.
    ASSERT_TRUE(bookDocumentWriteToPath(bookEditJSON(7, 30), path, &error)) << (error ? error->localizedDescription().toStdString() : "");
    pf::Ref<VXTarsinDocumentModel> model = openBook(path);
    ASSERT_TRUE(model);
    model->flowTextAndUpdateXrefs();
    ASSERT_GT(model->lastFlowPageCount(), 3 * VXShiftPieces::kPagesPerPiece);
    bookEditCheckShiftCounts(model.get());
    size_t mostSteppedOver = 0;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // A view shows the pages while the edit flows, so the old pages
        // that the flow lays out anew live on, still following their shifts.
        pf::Ref<pf::Array> view(model->plannedPages());
        const QString text = model->mainTextString()->string();
        uint64_t at = uint64_t(edit.at * double(text.size()));
        if (edit.kind == Kind::RangeBreak) {
            at = uint64_t(text.indexOf(QLatin1Char('\r'), qsizetype(at)));
            ASSERT_LT(at, uint64_t(text.size()));
            bookDocumentInsertWrappedPicturesAndRangeBreaks(model.get(), {}, pf::Size{0, 0}, {at});
        } else {
            while (at + 1 < uint64_t(text.size()) && !bookEditIsLetterPair(text, at))
                ++at;
            const QString inserted = edit.kind == Kind::Type     ? QStringLiteral("x")
                                     : edit.kind == Kind::Return ? QStringLiteral("\r")
                                     : edit.kind == Kind::PageBreak ? QStringLiteral("\f")
                                                                    : QString();
            bookDocumentReplaceText(model.get(), pf::makeRange(at, edit.kind == Kind::Delete ? 1 : 0), inserted);
        }
        mostSteppedOver = std::max(mostSteppedOver, bookEditCheckShiftCounts(model.get()));
        pf::Ref<VXTarsinDocumentModel> fresh = savedAndOpened(model.get());
        ASSERT_TRUE(fresh);
        ASSERT_EQ(bookEditFirstDifference(bookEditPages(model.get()), bookEditPages(fresh.get())), std::string());
    }
    EXPECT_GT(mostSteppedOver, 0u) << "no piece was left to step over";
}

// A page break added early in the book moves every later page by one
// (two breaks by two, the pages on the same side); taking it out moves
// them back. The pages from the next chapter on are the old ones, moved,
// and still those of the saved text flowed from scratch.
TEST_F(BookEditFlowTest, PageBreaksAddedOrTakenOutEarlyMoveTheLaterPagesAsTheyWere)
{
    struct Case {
        const char* name;
        QString breaks;
    };
    const Case cases[] = {{"one page break", QStringLiteral("\f")}, {"two page breaks", QStringLiteral("\f\f")}};
    const QString path = folder_.filePath(QStringLiteral("Breaks.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(bookDocumentWriteToPath(bookEditJSON(4), path, &error)) << (error ? error->localizedDescription().toStdString() : "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Ref<VXTarsinDocumentModel> model = openBook(path);
        ASSERT_TRUE(model);
        model->flowTextAndUpdateXrefs();
        const QString text = model->mainTextString()->string();
        const uint64_t chapterTwo = uint64_t(text.indexOf(QLatin1Char('\f')));
        uint64_t at = 300;
        while (at < chapterTwo && !bookEditIsLetterPair(text, at))
            ++at;
        ASSERT_LT(at, chapterTwo);
        const int64_t breaks = c.breaks.size();
        for (const int64_t shift : {breaks, -breaks}) {
            SCOPED_TRACE(shift > 0 ? "added" : "taken out");
            // Held, so that no new page can take an old one's address.
            std::vector<pf::Ref<pf::Object>> before;
            for (const pf::Ref<pf::Object>& page : *model->plannedPages())
                before.push_back(page);
            if (shift > 0)
                bookDocumentReplaceText(model.get(), pf::makeRange(at, 0), c.breaks);
            else
                bookDocumentReplaceText(model.get(), pf::makeRange(at, uint64_t(breaks)), QString());
            pf::Ref<VXTarsinDocumentModel> fresh = savedAndOpened(model.get());
            ASSERT_TRUE(fresh);
            ASSERT_EQ(bookEditFirstDifference(bookEditPages(model.get()), bookEditPages(fresh.get())), std::string());
            const pf::Array* pages = model->plannedPages();
            ASSERT_EQ(int64_t(pages->count()), int64_t(before.size()) + shift);
            uint64_t firstOfChapterTwo = 0;
            while (firstOfChapterTwo < before.size() &&
                   static_cast<VXPlannedPage*>(before[firstOfChapterTwo].get())->logicalOffset() <= chapterTwo)
                ++firstOfChapterTwo;
            ASSERT_LT(firstOfChapterTwo, before.size());
            for (uint64_t i = firstOfChapterTwo; i < before.size(); ++i)
                EXPECT_EQ(pages->objectAtIndex(uint64_t(int64_t(i) + shift)), before[i].get()) << "old page " << i << " kept";
        }
    }
}

} // namespace


// The book laid out a few pages at a time, as the window lays out a long
// book after its first pages, with edits between the steps (before the
// pages laid out so far, and in text not laid out yet): once the steps
// reach the end, every page equals the saved text's flowed from scratch.
TEST_F(BookEditFlowTest, ABookLaidOutInStepsWithEditsBetweenThemGivesThePagesOfTheTextFlowedFromScratch)
{
    for (const uint32_t seed : {4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QString path = folder_.filePath(QStringLiteral("Stepped%1.tarsin").arg(seed));
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(bookDocumentWriteToPath(bookEditJSON(seed), path, &error))
            << (error ? error->localizedDescription().toStdString() : "");
        pf::Ref<VXTarsinDocumentModel> model = openBook(path);
        ASSERT_TRUE(model);
        model->setFlowStepPages(1);
        model->flowTextAndUpdateXrefs();
        ASSERT_TRUE(model->flowStoppedBeforeTheEnd());
        EXPECT_LE(model->lastFlowPageCount(), 4u);
        std::mt19937 random(seed);
        int steps = 0;
        uint64_t pagesBefore = model->lastFlowPageCount();
        while (model->flowStoppedBeforeTheEnd()) {
            ASSERT_LT(++steps, 100) << "the steps do not reach the end";
            if (steps % 2 == 1) {
                const std::string edit = applyBookEdit(model.get(), random);
                SCOPED_TRACE("edit at step " + std::to_string(steps) + ": " + edit);
            }
            model->flowNextPages();
            EXPECT_GE(model->lastFlowPageCount() + 2, pagesBefore) << "a step lost pages";
            pagesBefore = model->lastFlowPageCount();
        }
        EXPECT_GE(steps, 2);
        pf::Ref<VXTarsinDocumentModel> fresh = savedAndOpened(model.get());
        ASSERT_TRUE(fresh);
        EXPECT_FALSE(fresh->flowStoppedBeforeTheEnd());
        EXPECT_EQ(fresh->mainTextString()->string(), model->mainTextString()->string());
        EXPECT_EQ(bookEditFirstDifference(bookEditPages(model.get()), bookEditPages(fresh.get())), std::string());
    }
}
