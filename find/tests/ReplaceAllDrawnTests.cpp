// Replace-all on real documents, followed through the programs: the
// committed sample and a small book made by the book maker are opened, one
// word replaced everywhere it is drawn (main text, notes, headers and
// footers), saved, and drawn by the preview program; pdftotext reads the new
// word back as often as it was put in, and the old word that many times
// less.

#include "find/document/VXDocumentReplaceAll.h"
#include "find/tests/RegexTestBuilders.h"

#include "extensions/sample/BookDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXDocumentPackage.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace findtest;

namespace {

// Combining the flags with | gives an integer, so the result is converted back to the enum type
// that the replace call takes.
constexpr VXMatchLocation kDrawnTexts =
    VXMatchLocation(VXMatchLocationMainText | VXMatchLocationNotes | VXMatchLocationHeadersAndFooters);

bool draw(const QString& document, const QString& pdf)
{
    // /proc/self/exe links to the running test binary and canonicalPath() gives the directory of
    // the link's target, so the preview program is found from the build tree, whatever the working
    // directory is.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                            QStringLiteral("/../preview/tarsin-preview");
    QProcess process;
    process.start(program, {document, pdf});
    // The wait is false both when the program cannot be started and when it is still running after
    // 300000 ms, five minutes.
    if (!process.waitForFinished(300000))
        return false;
    // After a crash the exit code means nothing, so the way the process ended is asked first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// How many of the PDF's words are the word (punctuation around it aside).
int wordsInPdf(const QString& pdf, const QString& word)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The result of the wait is not looked at: if pdftotext does not run, the text is empty and
    // the count is 0, which the comparisons with the replacement count in the tests then reject.
    process.waitForFinished(120000);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The bounds are spelled out as "no letter or combining mark beside it", so that they hold for
    // all scripts. "chapter." and "(chapter" count, "chapters" does not, and as the pattern is
    // case-sensitive neither does the title word "Chapter".
    const QRegularExpression whole(QStringLiteral("(?<![\\p{L}\\p{M}])%1(?![\\p{L}\\p{M}])").arg(QRegularExpression::escape(word)));
    int count = 0;
    for (auto it = whole.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

// The tests tie these together: newAfter must equal replacements, and so must oldBefore minus
// oldAfter. If the document does not open, all but oldBefore stay 0.
struct DrawnReplacement {
    uint64_t replacements = 0;
    int oldBefore = 0;
    int oldAfter = 0;
    int newAfter = 0;
};

// Opens the document, draws it, replaces the word (as a whole word) in the
// drawn texts, saves, draws again.
DrawnReplacement replaceAndDraw(const QString& path, const QString& from, const QString& to, const QTemporaryDir& dir)
{
    DrawnReplacement result;
    const QString before = dir.filePath(QStringLiteral("before.pdf"));
    const QString after = dir.filePath(QStringLiteral("after.pdf"));
    const QString saved = dir.filePath(QStringLiteral("replaced.tarsin"));
    // EXPECT rather than ASSERT here and below, because the ASSERT macros return without a value
    // and this function has one to return.
    EXPECT_TRUE(draw(path, before));
    result.oldBefore = wordsInPdf(before, from);

    bookDocumentPrepareLayoutProgram();
    // Declared before the model, so it is destroyed after the model reference is dropped.
    SampleDocumentOwner owner;
    pf::Ref<pf::Error> error;
    const pf::Ref<VXTarsinDocumentModel> model = bookDocumentOpen(path, &owner, &error);
    if (!model) {
        ADD_FAILURE() << "the document does not open: " << (error ? error->localizedDescription().toStdString() : "");
        return result;
    }
    model->flowTextAndUpdateXrefs();
    // Whole-word matching keeps the replacements comparable with wordsInPdf, which counts whole
    // words too. Without it a match inside a longer word would add to replacements but not to the
    // words counted in the PDF.
    const VXDocumentReplaceAllResult replaced =
        replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            model.get(), *root({lit(from)}), nullptr, VXMatchWholeWords, kDrawnTexts, *root({lit(to)}), nullptr);
    EXPECT_EQ(replaced.status, VXRegexSearchResult::Found);
    result.replacements = replaced.replacements;
    // The replaced text is flowed before the dictionary to be saved is taken from the model.
    model->flowTextAndUpdateXrefs();
    const pf::Ref<pf::MutableDictionary> dictionary = model->documentDictionaryClearTemplateInfo(nullptr, false);
    EXPECT_TRUE(VXWriteDocumentPackageToPath(dictionary.get(), saved, true, &error));
    EXPECT_TRUE(draw(saved, after));
    result.oldAfter = wordsInPdf(after, from);
    result.newAfter = wordsInPdf(after, to);
    std::printf("\"%s\" drawn %d times; %llu replaced by \"%s\", drawn %d times, \"%s\" left %d\n",
                qPrintable(from), result.oldBefore, static_cast<unsigned long long>(result.replacements), qPrintable(to),
                result.newAfter, qPrintable(from), result.oldAfter);
    return result;
}

// Two chapters in the way the book maker's JSON has them: paragraphs in
// runs of the three scripts, a note on every third.
QByteArray smallBookJSON()
{
    const QStringList english = QStringLiteral("the document chapter manuscript of and translation reference").split(' ');
    const QStringList hebrew = QStringLiteral("בראשית ברא אלהים את השמים ואת הארץ ספר").split(' ');
    const QStringList arabic = QStringLiteral("في البدء خلق الله السماوات كتاب فصل").split(' ');
    QJsonArray chapters;
    uint32_t seed = 7;
    const auto phrase = [&](int words) {
        QStringList out;
        for (int i = 0; i < words; ++i) {
            // A fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same book on
            // each run. The low bits of such a generator repeat after few steps, so the index
            // below is taken from bit 8 upwards.
            seed = seed * 1103515245u + 12345u;
            // The script changes after six words: words 0 to 5 are English, 6 to 11 Hebrew, 12 to
            // 17 Arabic, 18 to 23 English again. A note of 12 words therefore has English and
            // Hebrew but no Arabic.
            const QStringList& list = (i / 6) % 3 == 0 ? english : (i / 6) % 3 == 1 ? hebrew : arabic;
            out << list[qsizetype((seed >> 8) % uint32_t(list.size()))];
        }
        return out.join(' ');
    };
    for (int c = 1; c <= 2; ++c) {
        QJsonArray blocks;
        for (int p = 0; p < 24; ++p) {
            QJsonObject block{{QStringLiteral("p"), phrase(60) + QLatin1Char('.')}};
            // A paragraph without a note still has the key, with a JSON null as its value.
            block[QStringLiteral("note")] = p % 3 == 0 ? QJsonValue(phrase(12) + QLatin1Char('.')) : QJsonValue();
            blocks.append(block);
        }
        chapters.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("Chapter %1").arg(c)},
                                    {QStringLiteral("blocks"), blocks}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("chapters"), chapters}}).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(ReplaceAllDrawn, TheCommittedSampleShowsTheNewWordWhereTheOldOneWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sample = qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/extensions/sample/tests/PlainSample.tarsin");
    const DrawnReplacement drawn = replaceAndDraw(sample, QStringLiteral("English"), QStringLiteral("Zanzibari"), dir);
    EXPECT_GT(drawn.oldBefore, 0);
    EXPECT_GT(drawn.replacements, 0u);
    EXPECT_EQ(uint64_t(drawn.newAfter), drawn.replacements);
    // With 7 drawn before and 2 after, 5 must have been replaced. If more were left than there
    // were before, the negative difference would turn into a huge unsigned number and fail as
    // well.
    EXPECT_EQ(uint64_t(drawn.oldBefore - drawn.oldAfter), drawn.replacements);
}

TEST(ReplaceAllDrawn, ABookShowsTheNewWordInTextAndNotes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString book = dir.filePath(QStringLiteral("book.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(bookDocumentWriteToPath(smallBookJSON(), book, &error));
    const DrawnReplacement drawn = replaceAndDraw(book, QStringLiteral("chapter"), QStringLiteral("kapitel"), dir);
    // The bound is far below what the book holds: 48 paragraphs with 24 English words each and 16
    // notes with 6 make 1248, drawn from a list of eight words that has "chapter" once. "kapitel"
    // is in none of the lists, so those drawn afterwards come from the replacement.
    EXPECT_GT(drawn.replacements, 20u);
    EXPECT_EQ(uint64_t(drawn.newAfter), drawn.replacements);
    EXPECT_EQ(uint64_t(drawn.oldBefore - drawn.oldAfter), drawn.replacements);
}
