// The File menu's exports of a document: each writes its file where the
// save panel says with the options of the panel below it, keeps the folder
// and the options only when the person saved, tells a failure in an alert
// and leaves no file behind; cancelling changes nothing. The save panel is
// answered by a stand-in that works the options' controls as a person
// would.

#include "window/tests/DocumentTestSupport.h"

#include "window/exports/VXEPUBSetupSheetController.h"
#include "window/exports/VXOutlineExportOptionsPanel.h"

#include "window/exports/VXDocumentExportPanels.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "plain-formats/plaintext/VXPlainTextExporter.h"
#include "attributes/colors/VXFColor.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/objects/VXBookmark.h"
#include "text/locations/VXDocumentTextRange.h"
#include "pf/String.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "pf/UserDefaults.h"
#include "pf/ui/FilePanel.h"
#include "pf/ui/Printing.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <span>

namespace {

using doctest::DocumentTest;

// One row describes an export well enough for a test to run it without knowing its format: the
// document method to call, the file extension, the user default that remembers its folder, and the
// first bytes to expect. Plain text has no signature, so its magic is empty and startsWith holds
// for whatever was written.
struct ExportCommand {
    const char* name;
    void (VXTarsinDocument::*perform)();
    const char* extension;
    const char* folderKey;
    QByteArray magic;   // how the written file begins
};

// The table is built on first use and shared by the fixture and the tests. SetUp clears the folder
// keys listed here, so an export added to the table also gets its remembered folder reset between
// tests.
const std::vector<ExportCommand>& exportCommands()
{
    static const std::vector<ExportCommand> commands = {
        {"plain text", &VXTarsinDocument::tarsinExportPlainText, "txt", "VXExportPlainTextLastFolder", QByteArray()},
        {"RTF", &VXTarsinDocument::tarsinExportRTF, "rtf", "VXExportRTFLastFolder", "{\\rtf1"},
        {"DOCX", &VXTarsinDocument::tarsinExportWordFormat, "docx", "VXExportDOCLastFolder", "PK"},
        {"OPML", &VXTarsinDocument::tarsinExportOpml, "opml", "VXExportOPMLLastFolder", "<?xml"},
        {"PDF", &VXTarsinDocument::tarsinExportPDF, "pdf", "VXExportPDFLastFolder", "%PDF-"},
        {"EPUB", &VXTarsinDocument::tarsinExportEPUB, "epub", "epub-export-last-folder", "PK"},
    };
    return commands;
}

// What a program reading the bytes makes of them, or of one of a zip's files.
QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input = QByteArray())
{
    // Runs the program to its end and returns its standard output. Closing the write channel gives
    // programs that read standard input, such as iconv, their end of file; without it they would
    // wait until the 60 second limit. A non-zero exit gives an empty array, so callers that need
    // output assert that it is not empty.
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

// Hebrew has its RTF code while it lives, as the program's language
// library gives it.
class HebrewLanguageCode : public VXEditGlobalDelegate {
public:
    // Installs itself as the global delegate for as long as it lives and puts the earlier one back
    // when destroyed. Two such objects must therefore be destroyed in the reverse order of their
    // creation. The earlier delegate must exist and outlive this one, since the other calls are
    // passed on to it.
    HebrewLanguageCode() : previous_(VXEditGlobalDelegateManager::delegate()) { VXEditGlobalDelegateManager::setDelegate(this); }
    ~HebrewLanguageCode() override { VXEditGlobalDelegateManager::setDelegate(previous_); }
    pf::Ref<VXTextLanguage> defaultLanguage() override { return previous_->defaultLanguage(); }
    pf::Ref<VXStyleSet> getDefaultStyleSet() override { return previous_->getDefaultStyleSet(); }
    int32_t rtfLanguageCodeForLanguage(const VXTextLanguage* language) override
    {
        // Gives 1037 for "he" and 0 for any other language, including a null pointer, which is
        // tested before the identifier is read.
        return language && language->identifier() == QLatin1String("he") ? 1037 : 0;
    }

private:
    VXEditGlobalDelegate* previous_;
};

class DocumentExportTest : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(doctest::samplePath(), path(QStringLiteral("Sample.tarsin"))));
        document_ = open(path(QStringLiteral("Sample.tarsin")));
        ASSERT_TRUE(document_);
        // The remembered folders live in the user defaults, outside the document, and would carry
        // over from one test to the next. Removing them lets the cancel test expect an empty value
        // and keeps the proposed folder from depending on the order of tests.
        for (const ExportCommand& command : exportCommands())
            pf::UserDefaults::standard()->removeObjectForKey(QString::fromLatin1(command.folderKey));
        // The EPUB setup sheet goes on to the export as it was filled.
        VXEPUBSetupSheetController::setRunner([](VXEPUBSetupSheetController&) { return VXEPUBSetupSheetController::Export; });
    }
    void TearDown() override
    {
        // The runners, the opener and the panel runner are static and outlast the fixture. The
        // lambdas set by the tests capture this or local variables, so they must be cleared here
        // before a later test could call them.
        VXEPUBSetupSheetController::setRunner(nullptr);
        VXOutlineExportOptionsPanel::setRunner(nullptr);
        VXTarsinDocument::setExportedOutlineOpener(nullptr);
        VXTarsinDocument::setExportPanelRunner(nullptr);
        if (document_)
            document_->close();
    }
    // The save panel answers the path after `work` has set the options.
    void answerPanel(const QString& answer, std::function<void()> work = {})
    {
        // The answer and the work are captured by value because the lambda runs later, when the
        // export command opens its panel. It stays installed until it is replaced or TearDown
        // clears it, so several exports can be answered by one call.
        VXTarsinDocument::setExportPanelRunner([this, answer, work](VXTarsinDocument*, const pf::ui::SavePanelOptions& options) {
            // Keeps what the command asked the panel for, so that a test can check the proposed
            // name, folder and types after the export has finished.
            asked_ = options;
            if (work)
                work();
            return answer;
        });
    }
    VXDocumentExportPanels& panels() { return document_->exportPanels(); }
    // Runs one export from start to finish: it installs the panel's answer, calls the command
    // through its member pointer, and reads back the file. The name is relative to the test's
    // folder and may contain a subfolder, which has to exist already. The options' work runs while
    // the panel is open, before the answer is returned.
    QByteArray exportWith(void (VXTarsinDocument::*perform)(), const QString& name, std::function<void()> work = {})
    {
        answerPanel(path(name), std::move(work));
        (document_.get()->*perform)();
        return doctest::fileBytes(path(name));
    }

    pf::Ref<VXTarsinDocument> document_;
    // The options of the latest panel only; each further export overwrites them, so they have to
    // be checked before the next one.
    pf::ui::SavePanelOptions asked_;
};

TEST_F(DocumentExportTest, EachExportWritesItsFileProposesTheDocumentsNameAndKeepsTheFolder)
{
    for (const ExportCommand& command : exportCommands()) {
        SCOPED_TRACE(command.name);
        const QString name = QStringLiteral("Out.") + QLatin1String(command.extension);
        // The file is saved as "Out" although the document is called "Sample". The proposed name
        // checked below can therefore only come from the document, not from the answer given here.
        const QByteArray bytes = exportWith(command.perform, name);
        EXPECT_TRUE(alerts_.alerts.empty());
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes.startsWith(command.magic));
        // For the RTF row this expects "Sample.rtf": the document's name with its own extension
        // replaced by that of the export.
        EXPECT_EQ(asked_.name, QStringLiteral("Sample.") + QLatin1String(command.extension));
        EXPECT_EQ(pf::UserDefaults::standard()->stringForKey(QString::fromLatin1(command.folderKey)),
                  QFileInfo(path(name)).absolutePath());
        // The next panel opens in that folder.
        exportWith(command.perform, name);
        EXPECT_EQ(asked_.directory, QFileInfo(path(name)).absolutePath());
    }
    // Without a file the document has no name to propose. The answer is spelled "Untitled.rtf" and
    // the expected proposal "untitled.rtf", so the two cannot be mistaken for each other.
    document_->setFileURL(QString());
    exportWith(&VXTarsinDocument::tarsinExportRTF, QStringLiteral("Untitled.rtf"));
    EXPECT_EQ(asked_.name, QStringLiteral("untitled.rtf"));
}

TEST_F(DocumentExportTest, AnExportThatCannotBeWrittenIsToldAndLeavesNoFile)
{
    // A folder that went away, and a place no file can be made in even by
    // the superuser.
    const QString gone = path(QStringLiteral("gone"));
    // Two different ways to fail: a folder that does not exist, and one that exists but takes no
    // new file. Both are tried with all six exports, twelve runs in all.
    const struct {
        const char* name;
        QString folder;
    } places[] = {{"vanished folder", gone}, {"read-only place", QStringLiteral("/proc")}};
    for (const auto& place : places)
        for (const ExportCommand& command : exportCommands()) {
            SCOPED_TRACE(std::string(place.name) + ", " + command.name);
            // Cleared for every run so that exactly one alert can be demanded; an export that
            // reported its failure twice, or not at all, fails the assertion.
            alerts_.alerts.clear();
            const QString target = place.folder + QStringLiteral("/tarsin-export.") + QLatin1String(command.extension);
            answerPanel(target);
            (document_.get()->*command.perform)();
            ASSERT_EQ(alerts_.alerts.size(), 1u);
            EXPECT_TRUE(alerts_.alerts[0].messageText.startsWith(QStringLiteral("Export to ")));
            EXPECT_FALSE(alerts_.alerts[0].informativeText.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(target));
            // The missing folder must stay missing: an export may not create the folder on its way
            // to the file, since the failure would then go unnoticed.
            EXPECT_FALSE(QFileInfo::exists(gone));
        }
    // After all the failed runs the test's folder holds the sample and nothing else, so no
    // temporary or half-written file was left beside it either.
    EXPECT_EQ(doctest::folderItems(folder()), QStringList{QStringLiteral("Sample.tarsin")});
}

// The outline: the sheet answered with "save" on or off, then what the
// opener is handed. Only to open, the file is there while it opens and gone
// after; a place it cannot be written is told and nothing opens.
TEST_F(DocumentExportTest, AnOutlineOpensFromWhereItWasWrittenOrIsToldWhenItCannotBe)
{
    // What the opener was handed at the moment of the call. Whether the file existed has to be
    // recorded then, because an outline that is only opened is deleted again before the test can
    // look.
    struct Opened {
        QString path;
        bool saved;
        QString name;
        bool existed;
    };
    std::vector<Opened> opened;
    VXTarsinDocument::setExportedOutlineOpener([&](const QString& file, bool saved, const QString& name) {
        opened.push_back({file, saved, name, QFileInfo::exists(file)});
        return true;
    });
    auto exportOutline = [this](bool save) {
        // Stands in for the person at the options sheet. The checkbox is clicked only when it
        // differs from the wanted state, since a click toggles it and the sheet may come up either
        // way. Exporting through the button's action then ends the sheet as a person would.
        VXOutlineExportOptionsPanel::setRunner([save](VXOutlineExportOptionsPanel& sheet) {
            if (sheet.saveExportedOutline() != save)
                sheet.saveExportedOutlineCheckbox()->handleClick();
            sheet.exportButtonAction();
        });
        document_->tarsinExportOutline();
    };

    const QString saved = path(QStringLiteral("Kept.tarsin"));
    answerPanel(saved);
    exportOutline(true);
    EXPECT_EQ(asked_.name, QStringLiteral("Sample, outline.tarsin"));
    EXPECT_TRUE(asked_.types.empty());
    // The second export does not save, so its file goes to a private folder and not to the path
    // the panel was set to answer. It is opened as a .tartem file, where the saved one was
    // .tarsin.
    exportOutline(false);
    // Asserted, not merely expected, because the entries are indexed right after; with fewer than
    // two the reads would run past the end of the vector.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].path, saved);
    EXPECT_TRUE(opened[0].saved && opened[0].existed);
    EXPECT_TRUE(doctest::fileBytes(saved).startsWith("PK"));
    EXPECT_TRUE(opened[1].path.endsWith(QStringLiteral("/Sample, outline.tartem"))) << opened[1].path.toStdString();
    EXPECT_FALSE(opened[1].saved);
    EXPECT_EQ(opened[1].name, QStringLiteral("Sample, outline"));
    EXPECT_TRUE(opened[1].existed);
    // Looks for the folder that held the file and not just for the file: removing the outline but
    // leaving its folder behind would still be litter.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(opened[1].path).absolutePath())) << "the private folder stayed";

    for (const QString& place : {path(QStringLiteral("gone/Out.tarsin")), QStringLiteral("/proc/Out.tarsin")}) {
        SCOPED_TRACE(place.toStdString());
        alerts_.alerts.clear();
        answerPanel(place);
        exportOutline(true);
        ASSERT_EQ(alerts_.alerts.size(), 1u);
        EXPECT_EQ(alerts_.alerts[0].messageText, QStringLiteral("Outline export failed"));
        EXPECT_FALSE(QFileInfo::exists(place));
    }
    // Still the two entries of the exports that succeeded; the opener captures this vector by
    // reference, so a call from a failed export would have made it longer.
    EXPECT_EQ(opened.size(), 2u) << "an outline not written was opened";
}

TEST_F(DocumentExportTest, CancellingAPanelKeepsEveryOptionAsItWas)
{
    VXTarsinDocumentModel* model = document_->documentModel();
    // Read from the user defaults before anything is touched. The test compares with these values
    // instead of fixed ones, so it does not depend on what the defaults happen to hold.
    const VXPlainTextExportOptions plainBefore = VXPlainTextExportOptions::fromUserDefaults();
    const int64_t resolutionBefore = VXTarsinDocument::defaultImageResolutionForRTFExport();
    // Every control the panels have turned, then Cancel.
    auto turnEverything = [this] {
        // Turns controls on all the panels, not just on the one belonging to the running export. A
        // cancelled export that stored another format's options would therefore be caught too.
        VXExportOptionsPanel& plain = panels().plainText();
        plain.encodingPopup()->setEncoding(VXEncoding::encodingWithValue(5));
        plain.exportNotesCheckbox()->handleClick();
        // RTF and DOCX use the same panel class but separate objects, and the model keeps their
        // markings and languages flags apart, so both are worked.
        for (VXRTFExportOptionsPanel* rtf : {&panels().rtf(), &panels().docx()}) {
            rtf->exportMarkingsCheckbox()->handleClick();
            rtf->exportLanguagesCheckbox()->handleClick();
            rtf->imageResolutionField()->setStringValue(QStringLiteral("600"));
        }
        panels().opml().exportContentCheckbox()->handleClick();
        panels().pdf().exportOutlineCheckbox()->handleClick();
        panels().pdf().exportAnnotationsCheckbox()->handleClick();
    };
    // Collects the model's export flags in a fixed order, so that one comparison of two vectors
    // covers them. It reads the model anew on each call, which is what makes the later call a real
    // second look.
    const auto flags = [model] {
        return std::vector<bool>{model->rtfExportMarkings(),  model->rtfExportLanguages(), model->docxExportMarkings(),
                                 model->docxExportLanguages(), model->opmlExportContent(), model->pdfExportOutline(),
                                 model->pdfExportAnnotations(), model->printPrintMarkers()};
    };
    const std::vector<bool> flagsBefore = flags();
    for (const ExportCommand& command : exportCommands()) {
        SCOPED_TRACE(command.name);
        // A null path is the panel's Cancel. The controls have been changed by then, so anything
        // that stores options before looking at the answer shows up in the comparisons after the
        // loop.
        answerPanel(QString(), turnEverything);
        (document_.get()->*command.perform)();
        // SetUp removed these keys, so an empty string means that the cancelled export did not
        // write a folder.
        EXPECT_TRUE(pf::UserDefaults::standard()->stringForKey(QString::fromLatin1(command.folderKey)).isEmpty());
    }
    EXPECT_EQ(flags(), flagsBefore);
    const VXPlainTextExportOptions plainAfter = VXPlainTextExportOptions::fromUserDefaults();
    EXPECT_EQ(plainAfter.encoding, plainBefore.encoding);
    EXPECT_EQ(plainAfter.exportNotes, plainBefore.exportNotes);
    EXPECT_EQ(VXTarsinDocument::defaultImageResolutionForRTFExport(), resolutionBefore);
    EXPECT_FALSE(document_->opmlIncludeURLWithHyperlinks());
    EXPECT_TRUE(alerts_.alerts.empty());
    EXPECT_EQ(doctest::folderItems(folder()), QStringList{QStringLiteral("Sample.tarsin")});
}

TEST_F(DocumentExportTest, TheOptionsChosenReachTheFileAndAreKeptForTheNextExport)
{
    VXTarsinDocumentModel* model = document_->documentModel();
    // Languages: the RTF runs carry their language words, DOCX runs w:lang.
    HebrewLanguageCode codes;
    // The language has to be registered under "he" for the exporters to have something to write;
    // without it the run below would carry no language and the checks would say nothing about the
    // option.
    VXTextLanguage* hebrew = VXTextLanguage::registeredTextLanguageWithID(QStringLiteral("he"));
    ASSERT_TRUE(hebrew);
    // Marks the first ten characters as Hebrew in the live document. The text itself does not
    // change, so a difference between the exported files comes from the option alone.
    model->documentAttributedString()->addAttributeValueRange(kTextLanguageKey, pf::Ref<pf::Object>(hebrew),
                                                              pf::makeRange(0, 10));
    // On comes before off, so the second round also shows that an option kept from the previous
    // export can be turned off again and that the rewritten file no longer holds what the first
    // one did.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "languages on" : "languages off");
        const QByteArray rtf = exportWith(&VXTarsinDocument::tarsinExportRTF, QStringLiteral("Languages.rtf"),
                                          [this, on] { panels().rtf().setExportLanguages(on); });
        EXPECT_EQ(rtf.contains("\\lang"), on);
        EXPECT_EQ(model->rtfExportLanguages(), on);
        exportWith(&VXTarsinDocument::tarsinExportWordFormat, QStringLiteral("Languages.docx"),
                   [this, on] { panels().docx().setExportLanguages(on); });
        // A DOCX is a zip file; unzip -p writes the named part to standard output, so the XML can
        // be searched without unpacking anything into the test's folder.
        const QByteArray xml = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path(QStringLiteral("Languages.docx")),
                                                             QStringLiteral("word/document.xml")});
        ASSERT_FALSE(xml.isEmpty());
        EXPECT_EQ(xml.contains("<w:lang "), on);
        EXPECT_EQ(model->docxExportLanguages(), on);
    }
    // The resolution is kept within 72 to 2400 dots per inch, for both.
    for (const auto& [typed, kept] : {std::pair{"50", 72}, {"5000", 2400}, {"150", 150}}) {
        // The field takes any text and the limits are applied when the export keeps the value: 50
        // is raised to 72, 5000 is lowered to 2400, and 150 lies within the range and stays.
        exportWith(&VXTarsinDocument::tarsinExportRTF, QStringLiteral("Resolution.rtf"),
                   [this, typed = typed] { panels().rtf().imageResolutionField()->setStringValue(QString::fromLatin1(typed)); });
        EXPECT_EQ(VXTarsinDocument::defaultImageResolutionForRTFExport(), kept) << typed;
        // Cancels a DOCX export just to have its panel opened. The panel then loads the resolution
        // that the RTF export stored, which shows that both formats share one setting, and no file
        // is written.
        answerPanel(QString());
        document_->tarsinExportWordFormat();
        EXPECT_EQ(panels().docx().imageResolution(), kept) << "the DOCX panel shows the same resolution";
    }
    // OPML: the text under the headings as their notes.
    for (const bool on : {true, false}) {
        // The attribute is looked for with its opening quote, so the word "_note" elsewhere in the
        // text could not pass for exported content.
        const QByteArray opml = exportWith(&VXTarsinDocument::tarsinExportOpml, QStringLiteral("Outline.opml"),
                                           [this, on] { panels().opml().setExportContent(on); });
        EXPECT_EQ(opml.contains("_note=\""), on);
        EXPECT_EQ(model->opmlExportContent(), on);
    }
    // PDF: the outline.
    for (const bool on : {true, false}) {
        const QByteArray pdf = exportWith(&VXTarsinDocument::tarsinExportPDF, QStringLiteral("Outline.pdf"), [this, on] {
            VXPDFExportOptionsPanel& panel = panels().pdf();
            // A click toggles, so the checkbox is left alone when it already shows the wanted
            // state; the document's own setting decides how the panel starts.
            if (panel.exportOutlineCheckbox()->isOn() != on)
                panel.exportOutlineCheckbox()->handleClick();
        });
        // The objects of a PDF may lie in compressed streams, where a search of the raw bytes
        // would miss them. The QDF form of qpdf writes them out uncompressed, so the presence or
        // absence of "/Outlines" can be relied on.
        const QByteArray qdf = run(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), path(QStringLiteral("Outline.pdf")),
                                                            QStringLiteral("-")});
        ASSERT_FALSE(qdf.isEmpty());
        EXPECT_EQ(qdf.contains("/Outlines"), on);
        EXPECT_EQ(model->pdfExportOutline(), on);
    }
    EXPECT_TRUE(alerts_.alerts.empty());
}

TEST_F(DocumentExportTest, ADocxOfTrackedChangesShownFinalCarriesTheRevisionsAndTheDisplayComesBack)
{
    VXTarsinDocumentModel* model = document_->documentModel();
    // Tracking is on but the display is set to the final text, in which revisions are not marked.
    // The exported file has to carry them nevertheless, so the export cannot simply follow the
    // display.
    model->setTrackChangesMode(1);
    model->setTrackChangesDisplayMode(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(2));   // final
    const QString before = model->documentAttributedString()->string();
    exportWith(&VXTarsinDocument::tarsinExportWordFormat, QStringLiteral("Tracked.docx"));
    const QByteArray xml = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path(QStringLiteral("Tracked.docx")),
                                                         QStringLiteral("word/document.xml")});
    EXPECT_TRUE(xml.contains("<w:ins ")) << "the sample's tracked insertion is a revision";
    ASSERT_TRUE(model->trackChangesDisplayMode());
    // The display mode and the text are compared with their state before the export. An export
    // that changes the display to reach the revisions must put it back, or the open document would
    // look different afterwards.
    EXPECT_EQ(model->trackChangesDisplayMode()->value(), 2);
    EXPECT_EQ(model->documentAttributedString()->string(), before);
}

// The export programs beside this test's program.
QString exportProgram(const QString& relative)
{
    // canonicalPath gives the folder of the running program with links resolved, so the result
    // does not depend on the working directory. A test program in build/window finds
    // build/window/../exchange-programs/tarsin-export.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/../") + relative;
}

// The parts of a zip file by name, or the file itself under "" when it is
// none, with what differs from one export to the next masked: time stamps
// and generated identifiers.
std::map<QString, QByteArray> maskedParts(const QString& file)
{
    // Compiled once and reused for each part. All the alternatives are replaced by the same "#",
    // so "2024-05-01T12:30:00Z" and a stamp made a second later become equal, while the text
    // around them still has to match.
    static const QRegularExpression varying(QStringLiteral(
        "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?Z?"
        "|[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"
        "|\\\\(yr|mo|dy|hr|min|sec)\\d+"
        // A comment's bookmark in RTF is numbered by the process that writes it.
        "|\\\\(atrfstart|atrfend|atnref) \\d+"
        "|D:\\d{14}[^)]*|/ID \\[<[0-9A-Fa-f]+> ?<[0-9A-Fa-f]+>\\]"));
    auto masked = [](const QByteArray& bytes) { return QString::fromUtf8(bytes).replace(varying, QStringLiteral("#")).toUtf8(); };
    std::map<QString, QByteArray> parts;
    const QByteArray bytes = doctest::fileBytes(file);
    // DOCX and EPUB files begin with "PK" and are taken apart; RTF, PDF, plain text and OPML are
    // kept whole under the null name. Callers fetch those with at(QString()).
    if (!bytes.startsWith("PK")) {
        parts[QString()] = masked(bytes);
        return parts;
    }
    // unzip -Z1 lists the entries one to a line. Names ending in a slash are folders without
    // contents and are left out, as is the empty piece after the last newline. The map sorts by
    // name, so the order of the entries in the zip does not count in a comparison.
    for (const QByteArray& name : run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), file}).split('\n'))
        if (!name.isEmpty() && !name.endsWith('/'))
            parts[QString::fromUtf8(name)] = masked(run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QString::fromUtf8(name)}));
    return parts;
}

// An export of the document saved as Sample.tarsin by the window's command
// and by each program that exports without a window (the document and the
// output follow a program's arguments).
struct ExportRoad {
    // Ties the window's command to the programs that must give the same result. Each program is a
    // path relative to the test program's parent folder, paired with the arguments that come
    // before the document and the output, such as "--export" for the DOCX converter.
    const char* extension;
    void (VXTarsinDocument::*perform)();
    std::vector<std::pair<QString, QStringList>> programs;
};

const QString kExportAny = QStringLiteral("exchange-programs/tarsin-export");

class DocumentExportRoadsTest : public DocumentExportTest {
protected:
    // Saved under the window's file name, which names the book.
    QString saveSample()
    {
        // Checked with EXPECT because ASSERT returns without a value and cannot be used in a
        // function that returns a string. The subfolder lets the copy carry the name Sample.tarsin
        // without touching the open document's own file of that name.
        EXPECT_TRUE(QDir(folder()).mkpath(QStringLiteral("saved")));
        const QString saved = path(QStringLiteral("saved/Sample.tarsin"));
        EXPECT_TRUE(document_->saveToURLOfTypeForSaveOperationError(saved, VXTarsinZippedDocumentDocumentType,
                                                                    VXTarsinDocument::kSaveToOperation, nullptr));
        return saved;
    }

    // Each road writes a file of the same name in a folder of its own (an
    // outline is titled with its file's name); every road's file must be
    // the window's, part by part.
    void expectEveryRoadWritesTheSameFile(const QString& saved, std::span<const ExportRoad> roads)
    {
        for (const ExportRoad& road : roads) {
            const QString extension = QString::fromLatin1(road.extension);
            const QString exported = QStringLiteral("Exported.") + extension;
            QDir(folder()).mkpath(QStringLiteral("window"));
            const QString byWindow = path(QStringLiteral("window/") + exported);
            // The window's file is written first and serves as the reference. It comes from the
            // live document, while the programs read the saved copy, so the document must not
            // change between saving and this call.
            exportWith(road.perform, QStringLiteral("window/") + exported);
            const std::map<QString, QByteArray> window = maskedParts(byWindow);
            ASSERT_FALSE(window.empty()) << road.extension;
            for (const auto& [program, arguments] : road.programs) {
                SCOPED_TRACE(program.toStdString());
                QDir(folder()).mkpath(QFileInfo(program).fileName());
                // The program's own name becomes its output folder. For the DOCX converter this
                // gives "tarsin-docx-convert/Exported.docx" beside "window/Exported.docx", so no
                // road overwrites the file of another.
                const QString output = path(QFileInfo(program).fileName() + QLatin1Char('/') + exported);
                QProcess run;
                // The arguments end up as the program's own options, then the saved document, then
                // the output. Its error output is shown when it fails, since the exit code alone
                // would say little.
                run.start(exportProgram(program), arguments + QStringList{saved, output});
                ASSERT_TRUE(run.waitForFinished(120000));
                ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
                const std::map<QString, QByteArray> written = maskedParts(output);
                // The lists of part names are compared before the contents. Both come from sorted
                // maps, so equal vectors mean equal sets, and a missing or additional part is
                // reported by name.
                std::vector<QString> names, writtenNames;
                for (const auto& [name, bytes] : window)
                    names.push_back(name);
                for (const auto& [name, bytes] : written)
                    writtenNames.push_back(name);
                EXPECT_EQ(writtenNames, names);
                // A part the program did not write has already been reported by the name check;
                // skipping it here keeps at() from throwing and ending the test before the
                // remaining parts are compared.
                for (const auto& [name, bytes] : window)
                    if (written.count(name))
                        EXPECT_EQ(written.at(name).toStdString(), bytes.toStdString()) << name.toStdString();
            }
        }
    }
};

// One document gives one file by every road: the sample with its changes
// tracked, a stretch in Hebrew and the PDF outline on (tarsin-export always
// writes one).
TEST_F(DocumentExportRoadsTest, TheWindowAndEveryExportProgramWriteTheSameFile)
{
    VXTarsinDocumentModel* model = document_->documentModel();
    // Tracking, the outline and the language are all set before the document is saved. The
    // programs see nothing but the saved file, so a setting made later would reach the window's
    // export alone and the files would differ.
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    model->setPDFExportOutline(true);
    VXTextLanguage* hebrew = VXTextLanguage::registeredTextLanguageWithID(QStringLiteral("he"));
    ASSERT_TRUE(hebrew);
    model->documentAttributedString()->addAttributeValueRange(kTextLanguageKey, pf::Ref<pf::Object>(hebrew),
                                                              pf::makeRange(0, 10));
    const QString saved = saveSample();
    // DOCX and RTF each have a program of their own besides the general one and are compared by
    // three roads; the other formats are compared by two.
    const ExportRoad roads[] = {
        {"docx", &VXTarsinDocument::tarsinExportWordFormat,
         {{QStringLiteral("docx/tarsin-docx-convert"), {QStringLiteral("--export")}}, {kExportAny, {}}}},
        {"rtf", &VXTarsinDocument::tarsinExportRTF, {{QStringLiteral("exchange-programs/tarsin-rtf-export"), {}}, {kExportAny, {}}}},
        {"pdf", &VXTarsinDocument::tarsinExportPDF, {{kExportAny, {}}}},
        {"epub", &VXTarsinDocument::tarsinExportEPUB, {{kExportAny, {}}}},
        {"txt", &VXTarsinDocument::tarsinExportPlainText, {{kExportAny, {}}}},
        {"opml", &VXTarsinDocument::tarsinExportOpml, {{kExportAny, {}}}},
    };
    expectEveryRoadWritesTheSameFile(saved, roads);
    // What the DOCX says of tracking and languages, by both roads.
    for (const QString name : {QStringLiteral("window/Exported.docx"), QStringLiteral("tarsin-docx-convert/Exported.docx")}) {
        SCOPED_TRACE(name.toStdString());
        const std::map<QString, QByteArray> parts = maskedParts(path(name));
        // Equal files could still both lack something, so this looks for the tracking setting and
        // the language themselves. The attribute may stand in single or double quotes.
        EXPECT_TRUE(parts.at(QStringLiteral("word/settings.xml")).contains("<w:trackRevisions/>"));
        EXPECT_TRUE(QString::fromUtf8(parts.at(QStringLiteral("word/document.xml")))
                        .contains(QRegularExpression(QStringLiteral("<w:lang w:val=['\"]he['\"]"))));
    }
    EXPECT_TRUE(alerts_.alerts.empty());
}

// Changes recorded and then no longer tracked stay changes of an RTF file
// by every road: its table of revisions names their authors.
TEST_F(DocumentExportRoadsTest, ChangesNoLongerTrackedStayRevisionsByEveryRoad)
{
    VXTarsinDocumentModel* model = document_->documentModel();
    // The sample has to come with a recorded change; otherwise there would be no authors to list
    // and the revision table would be missing for a different reason.
    ASSERT_TRUE(model->containsTrackedChanges());
    // Set directly on the model, not by the menu command: the command would ask whether to accept
    // or reject the changes, and either answer would remove what this test is about.
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOff);
    const QString saved = saveSample();
    const ExportRoad roads[] = {
        {"rtf", &VXTarsinDocument::tarsinExportRTF, {{QStringLiteral("exchange-programs/tarsin-rtf-export"), {}}, {kExportAny, {}}}},
    };
    expectEveryRoadWritesTheSameFile(saved, roads);
    // An RTF file is not a zip, so its whole text stands under the null name. The check comes
    // after the comparison and shows that the roads agree on a file with the table, not on one
    // without it.
    EXPECT_TRUE(maskedParts(path(QStringLiteral("window/Exported.rtf"))).at(QString()).contains("\\revtbl"));
}

// The share of the pixels of the word's box, as pdftotext finds it on the
// page, that have the colour (within a few steps of each channel), in the
// page drawn at 72 dots per inch by pdftoppm; -1 when the word is not there.
double shareOfWordBoxInColour(const QString& pdf, int page, const QString& word, QColor colour, const QString& scratch)
{
    // pdftotext gives the words' boxes in points, 72 to the inch, with the origin at the top left.
    // The page is drawn at 72 dots per inch, so a point is a pixel and the box needs no scaling.
    const QString boxes = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                                             QString::number(page), QStringLiteral("-l"),
                                                                             QString::number(page), pdf, QStringLiteral("-")}));
    static const QRegularExpression wordBox(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QRect box;
    // Stops at the first word that matches exactly, so a word standing twice on the page is
    // measured where pdftotext lists it first.
    for (auto it = wordBox.globalMatch(boxes); it.hasNext() && box.isNull();) {
        const QRegularExpressionMatch m = it.next();
        // The box is rounded inward so that pixels it covers partly do not count: xMin 100.3 is
        // raised to 101, and xMax 140.7 is cut to 140 and lowered by one to 139, the last pixel
        // wholly inside.
        if (m.captured(5) == word)
            box = QRect(QPoint(int(std::ceil(m.captured(1).toDouble())), int(std::ceil(m.captured(2).toDouble()))),
                        QPoint(int(m.captured(3).toDouble()) - 1, int(m.captured(4).toDouble()) - 1));
    }
    if (box.isNull())
        return -1;
    // With -singlefile the picture is written as the scratch name plus ".png", without a page
    // number, which is the name read below. The program's own output is empty, so success is
    // judged by whether the image loads.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, scratch});
    const QImage image(scratch + QStringLiteral(".png"));
    if (image.isNull())
        return -1;
    // Both bounds are inclusive, as QRect's bottom and right are the last row and column inside
    // it. A box that rounding left without pixels is never entered, and the final line then
    // returns -1 instead of dividing by zero.
    int inColour = 0, all = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            ++all;
            // Each channel may differ by 6, so a red value of 200 accepts 194 to 206. The three
            // tests combine to true or false, which adds 1 or 0 to the count.
            inColour += std::abs(pixel.red() - colour.red()) <= 6 && std::abs(pixel.green() - colour.green()) <= 6 &&
                        std::abs(pixel.blue() - colour.blue()) <= 6;
        }
    return all ? double(inColour) / all : -1;
}

// The colour a marker is drawn in, as 8-bit sRGB.
QColor markerColour(int32_t marker)
{
    const VXFColor colour = VXMarkerType::fColorWithMarkerTypeValue(marker);
    double components[5] = {};
    VXFColorWriteComponents(colour, components);
    // A colour in the grey space has a single component for its brightness, so it is used for red,
    // green and blue alike. Any other colour is read as red, green and blue from the first three
    // components.
    if (VXFColorColorSpace(colour) == VXColorSpaceTypeGenericGrayGamma22)
        return QColor::fromRgbF(float(components[0]), float(components[0]), float(components[0]));
    return QColor::fromRgbF(float(components[0]), float(components[1]), float(components[2]));
}

// A marked word is drawn in its marker's colour in print and in every PDF
// while the document prints markers, and without it otherwise: the
// window's export, the export program, the preview program and the pages
// printing sends to the print system.
TEST_F(DocumentExportRoadsTest, MarkersShowInPrintAndEveryPDFOnlyWhileTheDocumentPrintsThem)
{
    VXTarsinDocumentModel* model = document_->documentModel();
    const QString word = QStringLiteral("written");
    // Searches for the word together with what follows it, so that the intended occurrence is
    // found, and then marks the word alone. A missing phrase gives -1 and is stopped by the
    // assertion before it is turned into an unsigned position.
    const qsizetype at = model->documentAttributedString()->string().indexOf(word + QStringLiteral(" in English"));
    ASSERT_GT(at, 0);
    model->documentAttributedString()->addAttributeValueRange(
        kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(1)), pf::makeRange(uint64_t(at), uint64_t(word.size())));
    const QColor marker = markerColour(1);
    // On a white page a white marker could not be told from no marker, and the measurement would
    // find the colour in both rounds.
    ASSERT_NE(marker, QColor(Qt::white));
    QString printed;
    // Takes the place of the print system and keeps a copy of the PDF it would have received. The
    // target path is captured by reference, because it is set anew in each round, just before
    // printing.
    VXTarsinDocument::setPrintJobSubmitter([&printed](const QString& pdf, const QString&, const pf::ui::PrintJobSettings&,
                                                      QString*) {
        // QFile::copy does not overwrite, so a file already at the target has to be removed first
        // or the copy would fail and the job with it.
        QFile::remove(printed);
        return QFile::copy(pdf, printed);
    });
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "markers printed" : "markers not printed");
        // Set before saving, since the export and preview programs learn of it from the saved
        // file, while the window's export and printing read it from the open document.
        model->setPrintPrintMarkers(on);
        const QString saved = saveSample();
        const QString road = on ? QStringLiteral("on") : QStringLiteral("off");
        QDir(folder()).mkpath(road);
        // Gathers the four PDFs of this round with a name for each, so that one loop can measure
        // them and a failure says which road it came from.
        std::vector<std::pair<QString, QString>> pdfs;
        exportWith(&VXTarsinDocument::tarsinExportPDF, road + QStringLiteral("/window.pdf"));
        pdfs.emplace_back(QStringLiteral("the window's export"), path(road + QStringLiteral("/window.pdf")));
        for (const QString program : {kExportAny, QStringLiteral("preview/tarsin-preview")}) {
            const QString output = path(road + QLatin1Char('/') + QFileInfo(program).fileName() + QStringLiteral(".pdf"));
            QProcess exporting;
            exporting.start(exportProgram(program), {saved, output});
            ASSERT_TRUE(exporting.waitForFinished(120000));
            ASSERT_EQ(exporting.exitCode(), 0) << exporting.readAllStandardError().toStdString();
            pdfs.emplace_back(program, output);
        }
        printed = path(road + QStringLiteral("/printed.pdf"));
        pf::ui::PrintJobSettings settings;
        // A range wide enough to take in page 2, where the word is looked for; the default range
        // is not relied on.
        settings.lastPage = 1000;
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(document_->printPages(settings, &error));
        pdfs.emplace_back(QStringLiteral("printing"), printed);
        for (const auto& [what, pdf] : pdfs) {
            SCOPED_TRACE(what.toStdString());
            const double share = shareOfWordBoxInColour(pdf, 2, word, marker, path(road + QStringLiteral("/page")));
            // A missing word or a page that could not be drawn gives -1, which would pass the
            // "less than 0.05" check of the second round. This assertion keeps such a result from
            // counting as a page without markers.
            ASSERT_GE(share, 0) << "the word is on page 2";
            // The marker fills the box but for the glyphs' own pixels;
            // without it only a few of the glyphs' smoothed edges come
            // near the marker's grey.
            if (on)
                EXPECT_GT(share, 0.4);
            else
                EXPECT_LT(share, 0.05);
        }
    }
    // The submitter refers to a local variable of this test, and TearDown does not clear it, so it
    // has to be taken out before the variable goes out of scope.
    VXTarsinDocument::setPrintJobSubmitter(nullptr);
    EXPECT_TRUE(alerts_.alerts.empty());
}


// The PDF's outline as mutool lists it, one entry a line: its depth in
// tabs and its title, without the places entries open.
QStringList outlineEntries(const QString& pdf)
{
    QStringList entries;
    // Empty lines are dropped here, and lines without a quoted title are skipped below, so what is
    // left is the entries in the order mutool lists them.
    for (const QString& line : QString::fromUtf8(run(QStringLiteral("mutool"), {QStringLiteral("show"), pdf, QStringLiteral("outline")}))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype quote = line.indexOf(QLatin1Char('"'));
        // Searching from the end keeps a title whole when it contains quotation marks itself.
        const qsizetype end = line.lastIndexOf(QLatin1Char('"'));
        if (quote < 0 || end <= quote)
            continue;
        // A top-level entry has one tab before its title, so one is subtracted: one tab gives
        // depth 0 and "1 English", two give depth 1 and ">1 English". Depth thus becomes part of
        // the string and is compared along with the title.
        const qsizetype depth = line.left(quote).count(QLatin1Char('\t')) - 1;
        entries << QString(depth, QLatin1Char('>')) + line.mid(quote + 1, end - quote - 1);
    }
    return entries;
}

// With captions apart from headings the outline has the headings under
// "Structure", then one group per caption stream in the streams' order
// (not the text's), then "Bookmarks"; without it, as before: captions and
// bookmarks under the heading they follow. The window and the export
// program write the same outline.
TEST_F(DocumentExportRoadsTest, CaptionsApartFromHeadingsGroupTheOutlineByStreamThenBookmarks)
{
    VXTarsinDocumentModel* model = document_->documentModel();
    VXAutotitleConfiguration* configuration = model->autotitleConfiguration();
    QString streams[2];
    const char* names[2] = {"Figures", "Tables"};
    // Adds each stream at the end, which makes Figures the first of the two and Tables the second.
    // The identifier passed in is just a suggestion, so the one actually given is read back for
    // use by the captions.
    for (int i = 0; i < 2; ++i) {
        const uint64_t index = configuration->addStreamBelowStreamIndexSuggestedIdentificationIsStructure(
            configuration->streamCount(), QString::fromLatin1(names[i]).toLower(), false);
        streams[i] = configuration->streamIdentificationForStreamIndex(index);
        configuration->setStreamAttributeForKeyInStreamIndex(pf::str(QString::fromLatin1(names[i])), VXAutotitleStreamName, index);
    }
    // The table's caption comes first in the text, the figure's stream first in the configuration.
    auto insertCaption = [&](const QString& stream, const QString& title, const QString& before) {
        const qsizetype at = model->documentAttributedString()->string().indexOf(before);
        ASSERT_GT(at, 0) << before.toStdString();
        // Builds the caption in the order its parts depend on each other: the stream first, then
        // the title compiled with that stream's format, then the length it takes in the text. A
        // stream without a format falls back to the default length.
        VXAutotitle::Values values;
        values.streamIdentification = stream;
        values.attributedTitle = VXAutotitle::compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(
            &title, configuration->streamWithIdentification(stream)->mainFormat(), nullptr);
        VXAutotitleFormat* format = configuration->streamWithIdentification(stream)->mainFormat();
        values.modelStringLength =
            format ? format->modelStringLengthWithTitle(values.attributedTitle.get()) : VXAutotitle::defaultModelStringLength();
        ASSERT_TRUE(model->insertAutotitleAtLocation(VXAutotitle::initWithValues(std::move(values)).get(),
                                                     VXDocumentTextRange::plainLocation(uint64_t(at)).get()));
    };
    // Positions are looked up in the text at the time of each insertion, because a caption
    // inserted earlier moves everything after it. The same goes for the bookmark, which is placed
    // last.
    insertCaption(streams[1], QStringLiteral("Counts"), QStringLiteral("It holds"));
    insertCaption(streams[0], QStringLiteral("Harbour"), QStringLiteral("This sentence was added"));
    const qsizetype mark = model->documentAttributedString()->string().indexOf(QStringLiteral("words and"));
    ASSERT_GT(mark, 0);
    ASSERT_TRUE(model->insertBookmarkAtLocation(VXBookmark::bookmarkWithTargetID(QStringLiteral("harbour-view")).get(),
                                                VXDocumentTextRange::plainLocation(uint64_t(mark)).get()));
    model->setPDFExportOutline(true);
    model->setPDFIncludeBookmarksInOutline(true);
    for (const bool apart : {false, true}) {
        SCOPED_TRACE(apart ? "captions apart" : "captions with the headings");
        // Changed before the document is saved, so that the window and the export program work
        // with the same setting in both rounds.
        model->setPDFSeparateTagFlows(apart);
        const QString saved = saveSample();
        const QString road = apart ? QStringLiteral("apart") : QStringLiteral("together");
        QDir(folder()).mkpath(road);
        exportWith(&VXTarsinDocument::tarsinExportPDF, road + QStringLiteral("/window.pdf"));
        const QString byProgram = path(road + QStringLiteral("/program.pdf"));
        QProcess exporting;
        exporting.start(exportProgram(kExportAny), {saved, byProgram});
        ASSERT_TRUE(exporting.waitForFinished(120000));
        ASSERT_EQ(exporting.exitCode(), 0) << exporting.readAllStandardError().toStdString();
        const QStringList outline = outlineEntries(path(road + QStringLiteral("/window.pdf")));
        EXPECT_EQ(outlineEntries(byProgram), outline);
        // Finds the first entry whose title contains the text, with the depth marks removed for
        // the search but kept in the result. When nothing matches the result is a null string,
        // which fails the depth checks that follow.
        auto entryOf = [&](const QString& title) {
            for (const QString& entry : outline)
                if (QString(entry).remove(QLatin1Char('>')).contains(title))
                    return entry;
            return QString();
        };
        if (apart) {
            // The last six entries are indexed from 0 to 5 below, so the length is asserted first;
            // the message prints the whole outline to show what was there instead.
            ASSERT_GE(outline.size(), 9) << outline.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(outline.front(), QStringLiteral("Structure"));
            EXPECT_EQ(outline.mid(1, 3), QStringList({QStringLiteral(">1 English"), QStringLiteral(">>1.1 A table"),
                                                      QStringLiteral(">>1.2 A picture")}));
            // Counted from the end: two streams with one caption each make four entries, and
            // "Bookmarks" with its one entry makes two. Figures must come before Tables although
            // the table's caption stands earlier in the text.
            const QStringList groups = outline.mid(outline.size() - 6);
            EXPECT_EQ(groups[0], QStringLiteral("Figures"));
            EXPECT_TRUE(groups[1].startsWith(QLatin1Char('>')) && groups[1].contains(QStringLiteral("Harbour"))) << groups[1].toStdString();
            EXPECT_EQ(groups[2], QStringLiteral("Tables"));
            EXPECT_TRUE(groups[3].startsWith(QLatin1Char('>')) && groups[3].contains(QStringLiteral("Counts"))) << groups[3].toStdString();
            EXPECT_EQ(groups.mid(4), QStringList({QStringLiteral("Bookmarks"), QStringLiteral(">harbour-view")}));
        } else {
            // Takes a list of at most one entry instead of calling front(), so an empty outline
            // fails the comparison and does not read past the end.
            EXPECT_EQ(outline.mid(0, 1), QStringList{QStringLiteral("1 English")});
            EXPECT_FALSE(outline.contains(QStringLiteral("Structure")));
            EXPECT_FALSE(outline.contains(QStringLiteral("Bookmarks")));
            // The captions and the bookmark under the first heading, which they follow.
            for (const QString& title : {QStringLiteral("Counts"), QStringLiteral("Harbour"), QStringLiteral("harbour-view")})
                EXPECT_TRUE(entryOf(title).startsWith(QStringLiteral(">")) && !entryOf(title).startsWith(QStringLiteral(">>")))
                    << title.toStdString() << ": " << outline.join(QLatin1Char('|')).toStdString();
        }
    }
    EXPECT_TRUE(alerts_.alerts.empty());
}

TEST_F(DocumentExportTest, PlainTextIsWrittenInTheChosenEncodingWithOrWithoutNotes)
{
    // Exports with the given encoding and notes setting and returns the file's bytes. The popup is
    // set from code, so its change handler is called by hand to let the panel take up the choice.
    // The notes checkbox is clicked only if it differs, as the panel starts from the setting kept
    // by the previous export.
    auto exportPlain = [this](int32_t encoding, bool notes) {
        return exportWith(&VXTarsinDocument::tarsinExportPlainText, QStringLiteral("Text.txt"), [this, encoding, notes] {
            VXExportOptionsPanel& panel = panels().plainText();
            panel.encodingPopup()->setEncoding(VXEncoding::encodingWithValue(encoding));
            panel.encodingPopupChanged();
            if (panel.getExportNotes() != notes)
                panel.exportNotesCheckbox()->handleClick();
        });
    };
    const QString utf8 = QString::fromUtf8(exportPlain(20, true));
    ASSERT_FALSE(utf8.isEmpty());
    // Unicode is UTF-16 of the same text.
    const QByteArray utf16 = exportPlain(0, true);
    // Converts the UTF-16 file back with iconv and compares it with the UTF-8 export, which serves
    // as the reference, so the two must agree in every character.
    EXPECT_EQ(QString::fromUtf8(run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-16"),
                                                              QStringLiteral("-t"), QStringLiteral("UTF-8")},
                                    utf16)),
              utf8);
    // Hebrew (ISO8859-8): every Hebrew word of the text reads back through iconv.
    const QString hebrew = QString::fromUtf8(run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("ISO-8859-8"),
                                                                           QStringLiteral("-t"), QStringLiteral("UTF-8")},
                                                 exportPlain(5, true)));
    int hebrewWords = 0;
    // ISO-8859-8 cannot hold all the characters of the text, so the files are not compared whole.
    // Words that begin and end with a letter from U+05D0 to U+05EA are picked out; one with a full
    // stop attached is passed over.
    for (const QString& word : utf8.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (word.front().unicode() >= 0x05D0 && word.front().unicode() <= 0x05EA && word.back().unicode() >= 0x05D0 &&
            word.back().unicode() <= 0x05EA) {
            ++hebrewWords;
            EXPECT_TRUE(hebrew.contains(word)) << word.toStdString();
        }
    // Without this a sample that had lost its Hebrew words would pass, since the loop would have
    // nothing to check.
    EXPECT_GT(hebrewWords, 0);
    // The choices are kept for the next export.
    EXPECT_EQ(VXPlainTextExportOptions::fromUserDefaults().encoding, 5);
    // Without notes the notes' text is left out, and the rest stays.
    const QString note = QStringLiteral("A footnote in English.");
    // Exported last because the notes setting is kept as well; the encoding check above had to
    // come first, while 5 was still the most recent choice.
    const QString withoutNotes = QString::fromUtf8(exportPlain(20, false));
    EXPECT_TRUE(utf8.contains(note));
    EXPECT_FALSE(withoutNotes.contains(note));
    // The sentence in the body that mentions the footnote has to survive, which shows that the
    // note's text was taken out and not the paragraph it belongs to.
    EXPECT_TRUE(withoutNotes.contains(QStringLiteral("It holds a footnote")));
    EXPECT_FALSE(VXPlainTextExportOptions::fromUserDefaults().exportNotes);
}

// The panels' controls as a person works them.
TEST(ExportOptionsPanels, TheEncodingPopupOffersTheNamedEncodingsAndKeepsItsChoice)
{
    VXEncodingPopup popup(pf::makeRect(0, 0, 200, 24));
    // One item for each encoding but the optional ones and the three that
    // are no text encodings (ASCII, Symbol, Dingbats).
    std::vector<int32_t> values;
    // Separators are passed over because they stand for no encoding; the value of the others is
    // read from the object attached to the item, not from its title.
    for (int index = 0; index < popup.numberOfItems(); ++index)
        if (!popup.itemAtIndex(index)->isSeparator)
            values.push_back(pf::as<VXEncoding>(popup.itemAtIndex(index)->representedObject.get())->value());
    // Sorted because the test is about which encodings are offered and not about their order in
    // the menu.
    std::sort(values.begin(), values.end());
    std::vector<int32_t> expected;
    // From 1 to 46 without 20, 21, 22 and 32, which makes 42 values. Unicode, with value 0, and
    // Auto detect, with 65535, are optional like 20 and lie outside the range.
    for (int32_t value = 1; value <= 46; ++value)
        if (value != 20 && value != 21 && value != 22 && value != 32)
            expected.push_back(value);
    EXPECT_EQ(values, expected);
    // An encoding without an item (ASCII; Auto detect while it is not shown)
    // selects nothing.
    for (int32_t value : {21, 65535}) {
        popup.setEncoding(VXEncoding::encodingWithValue(value));
        EXPECT_EQ(popup.indexOfSelectedItem(), pf::ui::PopUpButton::NoSelection) << value;
    }
    popup.setShowUnicodeShowUTF8ShowAutoDetect(true, true, false);
    popup.setEncoding(VXEncoding::encodingWithValue(4));
    // Asking for the same set of items a second time must leave the selection where it is, both
    // its place in the menu and its value.
    const int selected = popup.indexOfSelectedItem();
    popup.setShowUnicodeShowUTF8ShowAutoDetect(true, true, false);
    EXPECT_EQ(popup.indexOfSelectedItem(), selected);
    EXPECT_EQ(popup.encoding()->value(), 4);
    // Auto detect goes in at the top of the menu, so places may shift. From here on the encoding's
    // value is compared and no longer the index of its item.
    popup.setShowUnicodeShowUTF8ShowAutoDetect(true, true, true);
    EXPECT_EQ(popup.encoding()->value(), 4);
    EXPECT_EQ(popup.itemAtIndex(0)->title, QStringLiteral("Auto detect"));
}

TEST(ExportOptionsPanels, TheMissingCharacterChoiceAppliesOnlyToByteEncodings)
{
    VXExportOptionsPanel panel;
    panel.startSession();
    // Encodings 20 and 0 are the Unicode forms, UTF-8 and UTF-16, which can hold any character, so
    // there is nothing to choose for missing ones. Encodings 1 and 5 are byte encodings and can
    // lack some.
    for (const auto& [encoding, applies] : {std::pair{20, false}, {0, false}, {1, true}, {5, true}}) {
        panel.encodingPopup()->setEncoding(VXEncoding::encodingWithValue(encoding));
        panel.encodingPopupChanged();
        EXPECT_EQ(panel.missingCharacterOptionPopup()->isEnabled(), applies) << encoding;
    }
    // With no encoding selected the panel must still answer with a number, and that is 0, the
    // value of Unicode.
    panel.encodingPopup()->setEncoding(nullptr);
    EXPECT_EQ(panel.getSelectedEncoding(), 0);
}

TEST(ExportOptionsPanels, ThePDFOutlineChoicesApplyOnlyWithAnOutlineButKeepTheirStates)
{
    VXPDFExportOptionsPanel panel;
    // The fields are set directly and adjust() carries them over to the controls. In the other
    // direction a click on a checkbox changes the field, as the check after the first click shows.
    panel.exportOutline = true;
    panel.includeBookmarksInOutline = true;
    panel.adjust();
    EXPECT_TRUE(panel.includeBookmarksInOutlineCheckbox()->isEnabled());
    panel.exportOutlineCheckbox()->handleClick();
    EXPECT_FALSE(panel.exportOutline);
    EXPECT_FALSE(panel.includeBookmarksInOutlineCheckbox()->isEnabled());
    EXPECT_FALSE(panel.seperateTagStreamsCheckbox()->isEnabled());
    // Disabled is not the same as off: the bookmarks box stays ticked and its field true while the
    // outline is off, so turning the outline on again brings back the earlier choice.
    EXPECT_TRUE(panel.includeBookmarksInOutlineCheckbox()->isOn());
    EXPECT_TRUE(panel.includeBookmarksInOutline);
    panel.exportOutlineCheckbox()->handleClick();
    EXPECT_TRUE(panel.seperateTagStreamsCheckbox()->isEnabled());
}

} // namespace
