// Printing a document: the range asked for is kept within the document,
// the pages go to the print system as one PDF of those pages, the markers
// choice is kept only when the person printed, the printer and copies
// chosen come back with the document, and a printer that refuses
// the job is told in an alert, which names the printer and the cause: a
// print server of the test's own that has no such queue says so.

#include "window/tests/DocumentTestSupport.h"

#include "window/printing/VXDocumentPrintPanel.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/xml/VXPrintSettings.h"
#include "structures/shared/VXOperationProgressNotifier.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Printing.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <utility>

namespace {

using doctest::DocumentTest;

// Runs pdfinfo on the file and reads the number after the six characters of "Pages:", so "Pages:
// 4" gives 4. The answer is -1 when the tool is missing or prints no such line, which no expected
// page count equals.
int pdfPageCount(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The fixture puts recording functions in place of both ends of printing: the panel that asks the
// person and the submitter that takes the finished PDF. A test scripts the first with
// answerDialog() and reads what reached the second from submitted_ and copies_. Each test works on
// its own copy of the sample.
class DocumentPrintingTest : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(doctest::samplePath(), path(QStringLiteral("Sample.tarsin"))));
        document_ = open(path(QStringLiteral("Sample.tarsin")));
        ASSERT_TRUE(document_);
        VXTarsinDocument::setPrintJobSubmitter([this](const QString& pdf, const QString&, const pf::ui::PrintJobSettings& settings,
                                                      QString* reason) {
            // The pages are counted during the call, so no test depends on the PDF staying on disk
            // after the submitter returns.
            submitted_.push_back(pdfPageCount(pdf));
            copies_ = settings.copies;
            // A refusal is a false return together with a reason. The lambda holds `this`, so a
            // test may set refuse_ after SetUp and still be heard.
            if (!refuse_.isEmpty())
                *reason = refuse_;
            return refuse_.isEmpty();
        });
    }
    void TearDown() override
    {
        // Both hooks are static and their lambdas point into this fixture, so they are cleared
        // before it goes away; a later test would otherwise call into a destroyed object.
        VXTarsinDocument::setPrintPanelRunner(nullptr);
        VXTarsinDocument::setPrintJobSubmitter(nullptr);
        // TearDown runs even when an assertion in SetUp failed, and then there may be no document
        // to close.
        if (document_)
            document_->close();
    }
    // The dialog answers with the range (0 for all pages) after `work`.
    void answerDialog(bool accept, int first, int last, std::function<void()> work = {})
    {
        // The arguments are captured by value because the runner is called after answerDialog()
        // has returned.
        VXTarsinDocument::setPrintPanelRunner([=, this](VXTarsinDocument*, const pf::ui::PrintPanelOptions& options,
                                                  pf::ui::PrintJobSettings* settings) {
            pageCount_ = options.pageCount;
            // This runs while the dialog counts as open, before it is accepted or cancelled, so
            // `work` can change controls as a person would.
            if (work)
                work();
            // With 0 the settings stay as the document handed them over, which prints every page.
            if (first) {
                settings->firstPage = first;
                settings->lastPage = last;
            }
            // A new document offers 1 copy, so a 2 at the submitter must have come from the
            // dialog.
            settings->copies = 2;
            return accept;
        });
    }

    pf::Ref<VXTarsinDocument> document_;
    // One entry for each job handed over, holding its page count; empty means that nothing was
    // sent.
    std::vector<int> submitted_;
    int copies_ = 0;
    // The page count the document told the dialog, from which the tests derive their ranges.
    int pageCount_ = 0;
    // Empty means that the job is taken.
    QString refuse_;
};

// A first print of the whole document tells its page count, and the ranges are then built from
// that number, so the test does not depend on the sample's exact length.
TEST_F(DocumentPrintingTest, TheRangeAskedForIsPrintedWithinTheDocument)
{
    answerDialog(true, 0, 0);
    document_->printShowingPrintPanel(true);
    ASSERT_EQ(submitted_.size(), 1u);
    const int pages = pageCount_;
    // The range 2 to 3 must lie inside the document, so it needs at least three pages.
    ASSERT_GT(pages, 2);
    EXPECT_EQ(submitted_[0], pages);
    EXPECT_EQ(copies_, 2);
    const struct {
        // With 5 pages, 2 to 15 is cut to 2 to 5 and gives 4 pages. The range 10 to 14 lies wholly
        // past the end and still gives one page, not an empty job.
        int first, last, expected;
    } ranges[] = {{2, 3, 2}, {2, pages + 10, pages - 1}, {pages + 5, pages + 9, 1}, {1, 1, 1}};
    for (const auto& range : ranges) {
        // Emptied for each range, so a size of 1 below means one job for this print and not a sum
        // of earlier ones.
        submitted_.clear();
        answerDialog(true, range.first, range.last);
        document_->printShowingPrintPanel(true);
        ASSERT_EQ(submitted_.size(), 1u);
        EXPECT_EQ(submitted_[0], range.expected) << range.first << "-" << range.last;
    }
    EXPECT_TRUE(alerts_.alerts.empty());
}

TEST_F(DocumentPrintingTest, TheMarkersChoiceIsKeptOnlyWhenThePersonPrinted)
{
    VXTarsinDocumentModel* model = document_->documentModel();
    const bool before = model->printPrintMarkers();
    // Clicks the checkbox in the print panel's accessory. Run as the dialog's `work`, it changes
    // the choice between the opening of the dialog and its answer.
    auto flip = [this] { document_->printPanelAccessory().printMarkersCheckbox()->handleClick(); };
    answerDialog(false, 0, 0, flip);
    document_->printShowingPrintPanel(true);
    EXPECT_EQ(model->printPrintMarkers(), before);
    EXPECT_TRUE(submitted_.empty());
    // The second click starts from the stored choice again. Had the cancelled click stayed in the
    // checkbox, this one would turn it back to `before` and the expectation on the model would
    // fail.
    answerDialog(true, 0, 0, flip);
    document_->printShowingPrintPanel(true);
    EXPECT_EQ(model->printPrintMarkers(), !before);
    EXPECT_EQ(submitted_.size(), 1u);
}

// The printer and copies chosen are the dialog's first choice the next
// time and what a print without the dialog uses, also once the document was
// saved and opened again; a cancelled dialog keeps the last choice, and a
// stored choice out of range (a name no dialog gives, copies of 0 or a
// million) is not taken.
TEST_F(DocumentPrintingTest, ThePrinterAndCopiesChosenComeBackWithTheDocument)
{
    // What the dialog was given before it answered, which is the choice the document remembers.
    pf::ui::PrintJobSettings offered;
    QString sentTo;
    // Replaces the submitter from SetUp, since this test needs the printer's name and not the page
    // count. It takes every job.
    VXTarsinDocument::setPrintJobSubmitter([&](const QString&, const QString&, const pf::ui::PrintJobSettings& settings,
                                               QString*) {
        sentTo = settings.printerName;
        copies_ = settings.copies;
        return true;
    });
    // Builds a dialog that first notes what it was offered and then fills in its own answer. The
    // answer is captured by value, as the runner outlives this call, while `offered` is shared by
    // reference with the checks.
    const auto answer = [&offered](bool accept, const QString& printer, int copies) {
        VXTarsinDocument::setPrintPanelRunner([&offered, accept, printer, copies](
                                                  VXTarsinDocument*, const pf::ui::PrintPanelOptions&,
                                                  pf::ui::PrintJobSettings* settings) {
            offered = *settings;
            settings->printerName = printer;
            settings->copies = copies;
            return accept;
        });
    };
    const QString office = QStringLiteral("Office_Laser-2");
    answer(true, office, 3);
    document_->printShowingPrintPanel(true);
    EXPECT_TRUE(offered.printerName.isEmpty()) << "a new document names no printer";
    EXPECT_EQ(offered.copies, 1);
    // Cancelled with other values. The two checks that follow see what this dialog was offered,
    // namely the first choice; whether "Elsewhere" was dropped shows after the file is opened
    // again.
    answer(false, QStringLiteral("Elsewhere"), 7);
    document_->printShowingPrintPanel(true);
    EXPECT_EQ(offered.printerName, office);
    EXPECT_EQ(offered.copies, 3);
    // Saved to its own file before closing, because the next part reads the choice back from disk
    // and not from memory.
    ASSERT_TRUE(document_->saveToURLOfTypeForSaveOperationError(document_->fileURL(), VXTarsinZippedDocumentDocumentType,
                                                               VXTarsinDocument::kSaveOperation, nullptr));
    document_->close();

    document_ = open(path(QStringLiteral("Sample.tarsin")));
    ASSERT_TRUE(document_);
    document_->printShowingPrintPanel(false);
    EXPECT_EQ(sentTo, office) << "the cancelled dialog's printer was kept, or the saved one lost";
    EXPECT_EQ(copies_, 3);
    answer(true, office, 3);
    document_->printShowingPrintPanel(true);
    EXPECT_EQ(offered.printerName, office);
    EXPECT_EQ(offered.copies, 3);

    // The rows go straight into the model, as a file could hold values that no dialog produces.
    // The last row has no name at all, so it tests the copies alone.
    const struct {
        const char* name;
        QString printer;
        int64_t copies;
    } hostile[] = {{"a control character", QStringLiteral("Of\nfice"), 0},
                   {"a name too long", QString(300, QLatin1Char('p')), 1000000},
                   {"no name", QString(), -4}};
    for (const auto& stored : hostile) {
        document_->documentModel()->setStoredPrintInfo(
            VXPrintSettings::create(QByteArray(), QByteArray(),
                                    pf::Dictionary::withStringKeys({{QStringLiteral("TarsinPrinterName"), pf::str(stored.printer)},
                                                                    {QStringLiteral("TarsinCopies"),
                                                                     pf::Number::withLongLong(stored.copies)}}))
                .get());
        // The dialog cancels, so its own answer is not kept and the next row meets just what that
        // row stored.
        answer(false, QString(), 1);
        document_->printShowingPrintPanel(true);
        // A rejected choice falls back to what a new document offers: no printer and one copy.
        EXPECT_TRUE(offered.printerName.isEmpty()) << stored.name;
        EXPECT_EQ(offered.copies, 1) << stored.name;
    }
}

// Records the phases and the descriptions the printing reports.
class RecordingProgress : public VXOperationProgressNotifier {
public:
    // The prefixes keep the titles of operations and phases apart from page descriptions, which
    // are recorded bare in the same list.
    void operationDidStart(const QString& title) override { said.push_back(QStringLiteral("operation ") + title); }
    void operationDidFinish() override { said.push_back(QStringLiteral("done")); }
    void phaseDidStart(const QString& title) override { said.push_back(QStringLiteral("phase ") + title); }
    // Fractions and the ends of phases are left out, so the expected lists hold nothing but words
    // and the final "done".
    void updatePhaseProgress(double) override {}
    void phaseDidFinish() override {}
    void updatePhaseDescription(const QString& description) override { said.push_back(description); }
    std::vector<QString> said;
};

// The words of the page as pdftotext finds them, each with its left edge.
std::vector<std::pair<QString, double>> pageWords(const QString& pdf, int page)
{
    QProcess process;
    // The same number as first and last page limits the output to one page, and the closing "-"
    // sends it to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    // Takes the left edge and the text of each word element: xMin="72.0" around "these" becomes
    // {"these", 72.0}. Escaped characters such as &amp; are not turned back.
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    std::vector<std::pair<QString, double>> words;
    for (auto it = word.globalMatch(QString::fromUtf8(process.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.emplace_back(m.captured(2), m.captured(1).toDouble());
    }
    return words;
}

// With the annotations pane shown, each printed page has its comments'
// text on its left, the page's own text beside it; without it, none. The
// progress names each page printed.
TEST_F(DocumentPrintingTest, CommentsArePrintedBesideTheirPagesWhileThePaneShowsAndEachPageIsNamed)
{
    QString printed;
    VXTarsinDocument::setPrintJobSubmitter([&printed, this](const QString& pdf, const QString&, const pf::ui::PrintJobSettings&,
                                                            QString*) {
        // The words are read after printing has returned, so a copy of the PDF is kept. The number
        // is taken before the job is counted, giving printed-0 and printed-1; the names must
        // differ because QFile::copy does not overwrite.
        printed = path(QStringLiteral("printed-%1.pdf").arg(submitted_.size()));
        submitted_.push_back(pdfPageCount(pdf));
        return QFile::copy(pdf, printed);
    });
    VXTarsinDocumentModel* model = document_->documentModel();
    // Gives the left edge of the first exact match in the order pdftotext lists the words, or -1
    // when the word is absent.
    auto firstLeft = [](const std::vector<std::pair<QString, double>>& words, const QString& text) {
        for (const auto& [word, left] : words)
            if (word == text)
                return left;
        return -1.0;
    };
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "the pane shown" : "the pane hidden");
        model->setAnnotationsPaneVisible(shown);
        pf::ui::PrintJobSettings settings;
        settings.firstPage = 2;
        settings.lastPage = 3;
        RecordingProgress progress;
        pf::Ref<pf::Error> error;
        // Calls the printing step directly with a range and a progress receiver, without the
        // dialog.
        ASSERT_TRUE(document_->printPages(settings, &error, &progress));
        // The whole list is compared, so order counts too. Pages are named by their number in the
        // document, 2 and 3, not by their place in the job.
        EXPECT_EQ(progress.said, (std::vector<QString>{QStringLiteral("operation Printing"), QStringLiteral("phase Printing..."),
                                                       QStringLiteral("Printing page 2"), QStringLiteral("Printing page 3"),
                                                       QStringLiteral("done")}));
        // Page 2 holds the comment "A comment on these words." on "these words".
        const std::vector<std::pair<QString, double>> words = pageWords(printed, 1);
        // Document page 2 is page 1 of the printed file, as the range starts there.
        const double commented = firstLeft(words, QStringLiteral("these"));
        ASSERT_GE(commented, 0) << "the commented words are on the first page printed";
        const double comment = firstLeft(words, QStringLiteral("comment"));
        const double body = firstLeft(words, QStringLiteral("This"));
        // With the pane shown, the first "comment" found must stand in the strip left of the text.
        // With it hidden, the word found belongs to the body, so it may not start left of the
        // body's edge, give or take one unit.
        if (shown) {
            ASSERT_GE(comment, 0) << "the comment's text is printed";
            EXPECT_LT(comment, body) << "the comment stands left of the page's text";
        } else {
            // "comment" is also a word of the page's own text ("a comment on these words").
            EXPECT_GT(comment, body - 1);
        }
    }
    EXPECT_TRUE(alerts_.alerts.empty());
}

TEST_F(DocumentPrintingTest, APrinterThatRefusesTheJobIsTold)
{
    refuse_ = QStringLiteral("The printer is not accepting jobs.");
    answerDialog(true, 0, 0);
    document_->printShowingPrintPanel(true);
    ASSERT_EQ(alerts_.alerts.size(), 1u);
    EXPECT_TRUE(alerts_.alerts[0].informativeText.contains(refuse_));
}

TEST_F(DocumentPrintingTest, APrinterWhoseQueueWasRemovedIsNamedWithTheCause)
{
    const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
    if (!QFileInfo::exists(cupsd))
        GTEST_SKIP() << "no CUPS server here (Debian's cups)";
    // A server of our own on a socket in the test's folder, with no queue.
    const QString root = path(QStringLiteral("cups"));
    for (const char* folder : {"etc", "spool", "tmp", "cache", "state", "log"})
        ASSERT_TRUE(QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder)));
    // The socket's appearance is also the sign, further down, that the server is ready.
    const QString socket = root + QStringLiteral("/cups.sock");
    QFile conf(root + QStringLiteral("/cupsd.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // The server listens on this socket alone, looks for no printers on the network and asks for
    // no password, so the queue named below cannot exist on it.
    conf.write(QStringLiteral("Listen %1\nBrowsing Off\nLogLevel warn\nDefaultAuthType None\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                   .arg(socket)
                   .toUtf8());
    conf.close();
    QFile files(root + QStringLiteral("/cups-files.conf"));
    ASSERT_TRUE(files.open(QIODevice::WriteOnly));
    // Each value is a path under the test's root, for example "ServerRoot" followed by root and
    // "/etc", which keeps the server's files out of the system's folders.
    for (const auto& [key, value] : {std::pair{"ServerRoot", "etc"}, {"RequestRoot", "spool"}, {"TempDir", "tmp"},
                                     {"CacheDir", "cache"}, {"StateDir", "state"}, {"ErrorLog", "log/error_log"},
                                     {"AccessLog", "log/access_log"}, {"PageLog", "log/page_log"}})
        files.write(QStringLiteral("%1 %2/%3\n").arg(QLatin1String(key), root, QLatin1String(value)).toUtf8());
    files.write("ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nSystemGroup root\n");
    files.close();
    QProcess server;
    // With -f the server stays in the foreground as this process's child, so terminate() below
    // reaches the server itself.
    server.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), conf.fileName(), QStringLiteral("-s"), files.fileName()});
    ASSERT_TRUE(server.waitForStarted());
    // Waits up to 300 times 100 ms, about 30 seconds. waitForFinished() serves as the pause
    // because it returns at once if the server exits early.
    for (int tries = 0; tries < 300 && !QFileInfo::exists(socket) && server.state() == QProcess::Running; ++tries)
        server.waitForFinished(100);
    if (!QFileInfo::exists(socket))
        GTEST_SKIP() << "the CUPS server did not start: " << server.readAllStandardError().toStdString();
    const QByteArray before = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", socket.toUtf8());

    // Without the test's submitter the document hands the job to the print system itself, which
    // finds the server through CUPS_SERVER.
    VXTarsinDocument::setPrintJobSubmitter(nullptr);
    VXTarsinDocument::setPrintPanelRunner([](VXTarsinDocument*, const pf::ui::PrintPanelOptions&, pf::ui::PrintJobSettings* settings) {
        settings->printerName = QStringLiteral("TarsinRemovedQueue");
        return true;
    });
    document_->printShowingPrintPanel(true);
    // Put back before the assertions, since a failed one leaves the test here and would let later
    // tests print to this server.
    qputenv("CUPS_SERVER", before);
    server.terminate();
    server.waitForFinished(20000);

    ASSERT_EQ(alerts_.alerts.size(), 1u);
    const QString told = alerts_.alerts[0].informativeText;
    EXPECT_TRUE(told.contains(QStringLiteral("the printer “TarsinRemovedQueue” is not there any more: its queue was removed")))
        << told.toStdString();
}

} // namespace
