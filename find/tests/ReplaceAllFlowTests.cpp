// Replace-all over a book and the flow after it: the changed stretch goes
// back into the main text and only the damage is laid out again, with the
// words already shaped by the first flow put back rather than shaped anew.
// Every page must be that of the replaced text saved, opened by a model of
// its own and flowed from scratch with every word shaped through the tables:
// pages, columns, lines as set (glyphs and their positions), note numbers
// and note frames.

#include "find/document/VXDocumentReplaceAll.h"
#include "find/tests/RegexTestBuilders.h"

#include "extensions/sample/BookDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXDocumentPackage.h"
#include "foundation/undo/VXUndoManager.h"
#include "layout/notes/VXNoteReference.h"
#include "layout/notes/VXPlannedNoteFrame.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/lines/VXLineStrike.h"
#include "paragraph/shaping/VXShapedRunCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace findtest;

namespace {

// Two chapters of paragraphs in runs of the three scripts, a note on every
// third, long enough for paragraphs and notes to run across pages.
QByteArray replaceFlowBookJSON()
{
    const QStringList english =
        QStringLiteral("the other theme of and to in that there their document chapter manuscript translation").split(' ');
    const QStringList hebrew = QStringLiteral("בראשית ברא אלהים את השמים ואת הארץ ספר פרק הערה").split(' ');
    const QStringList arabic = QStringLiteral("في البدء خلق الله السماوات والأرض كتاب فصل حاشية").split(' ');
    // The standard fixes the numbers mt19937 gives for a seed, so the book is the same on each
    // run. Plain remainders are used below because the results of the standard distributions may
    // differ between libraries.
    std::mt19937 random(11);
    const auto phrase = [&](int words) {
        QStringList out;
        for (int i = 0; i < words; ++i) {
            // The script changes after seven words: word 6 is English, 7 Hebrew, 20 Arabic and 21
            // English again.
            const QStringList& list = (i / 7) % 3 == 0 ? english : (i / 7) % 3 == 1 ? hebrew : arabic;
            out << list[qsizetype(random() % uint32_t(list.size()))];
        }
        return out.join(' ');
    };
    QJsonArray chapters;
    for (int c = 1; c <= 2; ++c) {
        QJsonArray blocks;
        for (int p = 0; p < 30; ++p) {
            // A paragraph has 50 to 109 words, since the remainder runs from 0 to 59.
            QJsonObject block{{QStringLiteral("p"), phrase(50 + int(random() % 60)) + QLatin1Char('.')}};
            // The note's phrase is drawn only where p is a multiple of 3, giving ten notes a
            // chapter; the other paragraphs have a null.
            block[QStringLiteral("note")] = p % 3 == 0 ? QJsonValue(phrase(14) + QLatin1Char('.')) : QJsonValue();
            blocks.append(block);
        }
        chapters.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("Chapter %1").arg(c)},
                                    {QStringLiteral("blocks"), blocks}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("chapters"), chapters}}).toJson(QJsonDocument::Compact);
}

// Writes a line as text, so that two lines can be compared and a difference read by eye. Heights,
// slop and glyph positions are rounded to three decimals, which hides smaller differences in the
// arithmetic.
QString replaceFlowLine(const VXLineStrike* line)
{
    QString s = QStringLiteral("len %1 flags %2 height %3 slop %4 |")
                    .arg(line->logicalLength())
                    .arg(line->layoutLineFlags(), 0, 16)
                    .arg(line->lineHeight(), 0, 'f', 3)
                    .arg(line->slop(), 0, 'f', 3);
    // Strikes of other classes add nothing of their own here; they show only through the line's
    // length and the positions of the glyphs around them.
    for (const pf::Ref<VXStrike>& word : line->strikes())
        if (auto* run = dynamic_cast<const VXCGStrike*>(word.get())) {
            s += QStringLiteral(" [%1").arg(run->logicalLength());
            for (const VXStrikeGlyph& g : run->glyphs())
                s += QStringLiteral(" %1@%2").arg(g.glyphID).arg(g.x, 0, 'f', 3);
            s += QLatin1Char(']');
        }
    if (const pf::Array* notes = line->lineNotes())
        for (const pf::Ref<pf::Object>& reference : *notes) {
            // Starts at 0, so the text stays defined even if the call below does not set it.
            uint64_t index = 0;
            VXNoteIndexOfReference(reference.get(), &index);
            s += QStringLiteral(" note %1").arg(index);
        }
    return s;
}

// Lists the layout in reading order, one string for each page, column, line and note frame. Equal
// layouts give equal lists, and the first string that differs tells where two layouts part.
QStringList replaceFlowPages(const VXTarsinDocumentModel* model)
{
    QStringList out;
    const pf::Array* pages = model->plannedPages();
    for (size_t p = 0; p < pages->count(); ++p) {
        // A page of another class gets a string of its own rather than being passed over, so it
        // shows up as a difference against a page that is laid out.
        auto* page = dynamic_cast<VXPlannedPageImp*>(pages->objectAtIndex(p));
        if (!page) {
            out << QStringLiteral("page %1 is not laid out").arg(p);
            continue;
        }
        out << QStringLiteral("page %1 (%2) %3+%4").arg(p).arg(page->pageNumberString()).arg(page->logicalOffset()).arg(page->logicalLength());
        for (uint64_t f = 0; f < page->flachtaCount(); ++f)
            for (const pf::Ref<pf::Object>& object : *page->flachtaAtIndex(f)->columns()) {
                // The casts to column, line and note frame are unchecked and rely on these arrays
                // holding nothing else.
                auto* column = static_cast<VXPlannedColumn*>(object.get());
                out << QStringLiteral(" column %1+%2").arg(column->logicalOffset()).arg(column->logicalLength());
                if (const pf::Array* lines = column->mainFrameLines())
                    for (const pf::Ref<pf::Object>& line : *lines)
                        out << QStringLiteral("  ") + replaceFlowLine(static_cast<VXLineStrike*>(line.get()));
                if (const pf::Array* frames = column->plannedNoteFrames())
                    for (const pf::Ref<pf::Object>& frame : *frames) {
                        auto* note = static_cast<VXPlannedNoteFrame*>(frame.get());
                        out << QStringLiteral("  note frame %1 chunks %2 height %3")
                                   .arg(note->logicalOffset())
                                   .arg(note->chunkCount())
                                   .arg(note->totalHeight(), 0, 'f', 3);
                    }
            }
    }
    return out;
}

// Returns an empty string when the lists are equal, otherwise the page and both versions of the
// first differing string.
std::string replaceFlowFirstDifference(const QStringList& replaced, const QStringList& fresh)
{
    QString page;
    for (qsizetype i = 0; i < std::max(replaced.size(), fresh.size()); ++i) {
        const QString x = replaced.value(i, QStringLiteral("<none>")), y = fresh.value(i, QStringLiteral("<none>"));
        // The page is noted before the comparison, so a difference in the page's own heading is
        // reported under that page and not the one before.
        if (x.startsWith(QStringLiteral("page ")))
            page = x;
        // The whole strings are compared but just the first 300 characters of each are shown, so
        // on a long line the difference may lie beyond the printed part.
        if (x != y)
            return QStringLiteral("on %1\n replaced: %2\n fresh:    %3").arg(page, x.left(300), y.left(300)).toStdString();
    }
    return std::string();
}

} // namespace

TEST(ReplaceAllFlow, ThePagesAfterAReplaceAllAreThoseOfTheTextFlowedFromScratch)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("book.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(bookDocumentWriteToPath(replaceFlowBookJSON(), path, &error));
    bookDocumentPrepareLayoutProgram();
    // Declared before the model, so it is destroyed after the model reference of this test is
    // dropped.
    SampleDocumentOwner owner;
    const pf::Ref<VXTarsinDocumentModel> model = bookDocumentOpen(path, &owner, &error);
    ASSERT_TRUE(model) << (error ? error->localizedDescription().toStdString() : "");
    model->flowTextAndUpdateXrefs();
    // Guards the test's own premise: with too few pages there would be little text behind a change
    // for the flow to move.
    ASSERT_GE(model->lastFlowPageCount(), 8u);

    // As the program does it: inside words too, main text and notes, one
    // undo step, then the flow the change asks for. A longer replacement
    // and a shorter one move every later line.
    struct Step {
        const char* from;
        const char* to;
    };
    // The steps build on one another, each working on the text and layout the one before left. The
    // first keeps the length, the second goes from 3 letters to 5, the third from 4 to 3, and the
    // last deletes. "their" becomes "thyir" in the first step, while the "e" of "chapter" is still
    // there for the last.
    for (const Step& step : {Step{"the", "thy"}, Step{"ספר", "ספרים"}, Step{"كتاب", "كتب"}, Step{"e", ""}}) {
        SCOPED_TRACE(std::string(step.from) + " to \"" + step.to + "\"");
        // The counts belong to the thread and run on from step to step, so each step compares with
        // its own starting point.
        const VXShapedRunCacheCounts before = VXShapedRunCacheCountsForThisThread();
        const VXDocumentReplaceAllResult result =
            replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                model.get(), *root({lit(QString::fromUtf8(step.from))}), nullptr, 0, VXMatchLocationAll,
                *root({lit(QString::fromUtf8(step.to))}), nullptr);
        ASSERT_GT(result.replacements, 10u);
        model->undoManager()->closeAllOpenGroups();
        model->reflowIfNeeded();
        // Shows that the reflow did take words from the cache. Without this the page comparison
        // could pass with the reuse it is meant to test never having happened.
        EXPECT_GT(VXShapedRunCacheCountsForThisThread().found, before.found) << "words came back remembered";

        pf::Ref<pf::MutableDictionary> document = model->documentDictionaryClearTemplateInfo(nullptr, true);
        // Takes the stored selections out of the dictionary before it is saved, so the fresh model
        // opens without them.
        document->removeObjectForKey(kDocumentAspectSelectionsKey);
        const QString saved = dir.filePath(QStringLiteral("replaced.tarsin"));
        ASSERT_TRUE(VXWriteDocumentPackageToPath(document.get(), saved, true, &error));
        SampleDocumentOwner freshOwner;
        const pf::Ref<VXTarsinDocumentModel> fresh = bookDocumentOpen(saved, &freshOwner, &error);
        ASSERT_TRUE(fresh);
        // The cache is off just for the fresh flow, which makes that flow an independent
        // reference. It must be on again before the next step, whose reflow is expected to find
        // words in it.
        VXShapedRunCacheSetEnabledForThisThread(false);
        fresh->flowTextAndUpdateXrefs();
        VXShapedRunCacheSetEnabledForThisThread(true);
        // The text is compared before the pages, so that a wrong replacement or a loss in saving
        // is reported as such and not as a layout difference.
        ASSERT_EQ(fresh->mainTextString()->string(), model->mainTextString()->string());
        // Comparing the description with an empty string makes the test print where the pages
        // part, which a plain true or false would not.
        ASSERT_EQ(replaceFlowFirstDifference(replaceFlowPages(model.get()), replaceFlowPages(fresh.get())), std::string());
        // Takes the owner out of the model before the owner, local to this step, is destroyed.
        fresh->setOwner(nullptr);
    }
    model->setOwner(nullptr);
}
