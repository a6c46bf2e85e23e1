// Scanning a whole DOCX file: a document made with python-docx, scanned
// through the local reference library, read by the office suite, shows the
// citations and bibliography citeproc-js gives for the same references and
// style; unscanned, it reads as the original again. The new file is written
// beside the original, which is never touched; the import's limits hold;
// custom properties read back with an XML parser.

#include "docx/tests/DocxTestSupport.h"

#include "docx/scan/VXDXBibliographyScanner.h"
#include "docx/scan/VXDXBSXMLNode.h"
#include "docx/scan/VXDocxCitationScanning.h"

#include "libraries/references/VXCitationFormatter.h"
#include "libraries/references/VXReferenceManager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "foundation/zip/VXZipAccessor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// With the variable unset the path starts at the file system's root, and the fixtures and tools
// are not found.
QString sourcePath(const QString& relative) { return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QLatin1Char('/') + relative; }
QString libraryPath() { return sourcePath(QStringLiteral("libraries/tests/fixtures/references/library.json")); }
// The variable names the folder that holds node_modules, not node_modules itself; without it a
// cache folder under the home directory is used.
QString npmModules()
{
    return qEnvironmentVariable("TARSIN_NPM_DIR", QDir::homePath() + QStringLiteral("/.cache/tarsin-npm")) +
           QStringLiteral("/node_modules");
}
QString localeFile() { return QStringLiteral("/usr/share/citation-style-language/locales/locales-en-US.xml"); }

// Runs a program to its end and gives back its standard output. It uses EXPECT because the ASSERT
// macros need a function returning void; after a failure the test goes on with whatever output
// there was, so callers check what they parse.
QByteArray runChecked(const QString& program, const QStringList& arguments, const QString& home = {},
                      const QByteArray& input = {}, const QMap<QString, QString>& environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Gives the program a home of its own, so it neither reads nor changes the settings of whoever
    // runs the tests.
    if (!home.isEmpty()) {
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    }
    // Applied last, so an entry here overrides both the inherited environment and the home set
    // above.
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.write(input);
    // Sends the end of input; a program that reads standard input to the end would otherwise wait
    // until the timeout.
    process.closeWriteChannel();
    // The limit is 600000 ms, ten minutes.
    EXPECT_TRUE(process.waitForFinished(600000)) << qPrintable(program);
    EXPECT_EQ(process.exitCode(), 0) << qPrintable(program) << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// A file that cannot be opened gives the same empty bytes as an empty one, so a test comparing two
// files should first make sure that one of them is not empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lines of the office suite's plain text, blank ones left out.
QStringList officeLines(const QString& path)
{
    QString text = QString::fromUtf8(fileBytes(path));
    // trimmed() does not take a byte order mark for a space, so it would stay on the first line
    // and spoil the comparison.
    text.remove(QChar(0xFEFF));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// What the reference formatter answers: one text for each cluster in the order asked, then the
// bibliography's entries in its order.
struct Oracle {
    QStringList clusters;
    QStringList bibliography;
};

// citeproc-js over the same references, clusters and style.
Oracle citeprocJs(const QList<QStringList>& clusters, const QString& style)
{
    // The whole library is passed along; the clusters select from it by ID.
    const QJsonArray all = QJsonDocument::fromJson(fileBytes(libraryPath())).array();
    QJsonArray clusterArray;
    for (const QStringList& cluster : clusters)
        clusterArray.append(QJsonArray::fromStringList(cluster));
    const QJsonObject job{{"items", all}, {"clusters", clusterArray}, {"style", VXCSLStylePath(style)}, {"locale", localeFile()}};
    // The job goes in on standard input as JSON and the answer comes back the same way. NODE_PATH
    // lets the script find the modules although they lie outside its folder.
    const QByteArray answer = runChecked(QStringLiteral("node"), {sourcePath(QStringLiteral("libraries/tests/citeproc-oracle.js"))},
                                         {}, QJsonDocument(job).toJson(QJsonDocument::Compact),
                                         {{QStringLiteral("NODE_PATH"), npmModules()}});
    // An answer that is no JSON gives empty lists here, so tests check the number of clusters
    // before they index them.
    const QJsonObject object = QJsonDocument::fromJson(answer).object();
    Oracle oracle;
    for (const QJsonValue& v : object.value("clusters").toArray())
        oracle.clusters << v.toString();
    for (const QJsonValue& v : object.value("bibliography").toArray())
        oracle.bibliography << v.toString();
    return oracle;
}

// Gives the first missing tool as the reason to skip, or an empty string when the tests can run.
QString formattersMissing()
{
    if (VXPandocProgram().isEmpty())
        return "pandoc is not installed";
    if (VXCSLStylePath("apa").isEmpty() || !QFileInfo(localeFile()).isFile())
        return "the CSL styles and locales are not installed";
    if (QStandardPaths::findExecutable("node").isEmpty() || !QFileInfo(npmModules() + "/citeproc/package.json").isFile())
        return "citeproc-js is not installed (scripts/setup.sh installs it with npm)";
    return {};
}

} // namespace

// Takes one document through four styles, then unscans one result, and lets the office suite read
// all six files in a single run. The text is compared with what citeproc-js gives for the same
// clusters.
TEST(CitationScanFile, ScannedFileReadsAsCiteprocJsFormatsItAndUnscansToTheOriginal)
{
    const QString missing = formattersMissing();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    // A missing office suite fails the test, unlike the missing formatters above, which only skip
    // it.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) << "the test setup installs it";
    QTemporaryDir folder;
    const QString original = folder.filePath(QStringLiteral("paper.docx"));
    runChecked(QStringLiteral("/usr/bin/python3"), {sourcePath(QStringLiteral("docx/tests/tools/make_citation_docx.py")), original});
    const QByteArray originalBytes = fileBytes(original);
    // Without this an original that was not made would compare equal to copies that could not be
    // read.
    ASSERT_FALSE(originalBytes.isEmpty());

    // The order matters: converted[i] is the file of styles[i] in the loops below.
    const QStringList styles = {"apa", "chicago-author-date", "ieee", "vancouver"};
    VXLocalReferenceLibraryManager manager(libraryPath());
    QStringList converted;
    for (const QString& style : styles) {
        // A copy for each style, because the result's name comes from the source's name and the
        // scans would otherwise write to the same file.
        const QString copy = folder.filePath(style + QStringLiteral(".docx"));
        ASSERT_TRUE(QFile::copy(original, copy));
        const VXDocxCitationScanOutcome outcome = VXScanDocxCitations(copy, manager, style);
        ASSERT_TRUE(outcome.written) << qPrintable(style) << ": " << qPrintable(outcome.message);
        EXPECT_EQ(outcome.path, copy + QStringLiteral("-scanned.docx"));
        EXPECT_EQ(fileBytes(copy), originalBytes) << "the original is only read";
        converted << outcome.path;
    }
    // Unscans the scanned file, not the original, so the citations really have to be taken back.
    const VXDocxCitationScanOutcome unscanned = VXUnscanDocxCitations(converted.first());
    ASSERT_TRUE(unscanned.written) << qPrintable(unscanned.message);
    // These two go to places 4 and 5, behind the four scanned files, so the style indexes stay
    // valid.
    converted << unscanned.path << original;

    const QString home = folder.filePath(QStringLiteral("home"));
    const QString textFolder = folder.filePath(QStringLiteral("text"));
    // The profile inside the temporary folder keeps this run apart from an office suite that is
    // already open and from the user's own profile.
    runChecked(QStringLiteral("soffice"),
               QStringList{QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("office")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                           QStringLiteral("--outdir"), textFolder} +
                   converted,
               home);
    // The suite replaces just the last extension, as completeBaseName does:
    // "apa.docx-scanned.docx" becomes "apa.docx-scanned.txt".
    const auto textOf = [&](const QString& docx) {
        return officeLines(textFolder + QLatin1Char('/') + QFileInfo(docx).completeBaseName() + QStringLiteral(".txt"));
    };
    const QStringList originalLines = textOf(original);
    ASSERT_FALSE(originalLines.isEmpty());

    // The document's citations in reading order; the middle one cites two references at once and
    // must come out as a single citation.
    const QList<QStringList> clusters = {{"smith2001"}, {"cohen1999", "haddad2010"}, {"garcia2015"}};
    for (qsizetype i = 0; i < styles.size(); ++i) {
        const Oracle oracle = citeprocJs(clusters, styles[i]);
        ASSERT_EQ(oracle.clusters.size(), 3) << qPrintable(styles[i]);
        // The line for the other program must come through as typed, although it starts like a
        // temporary citation. The bibliography has to stand after "References" and before the
        // closing line, not at the end of the file.
        QStringList expected = {"Printing in the Levant", "Roads came first " + oracle.clusters[0] + " and then presses.",
                                "Two histories agree " + oracle.clusters[1] + " on this.",
                                "A later survey " + oracle.clusters[2] + " concludes.",
                                "Kept as it is: {#smith2001}[other program]", "References"};
        expected += oracle.bibliography;
        expected << "The end.";
        // Joined into one string, so a failure shows the whole text of both sides.
        EXPECT_EQ(textOf(converted[i]).join(QLatin1Char('\n')), expected.join(QLatin1Char('\n'))) << qPrintable(styles[i]);
    }
    EXPECT_EQ(textOf(unscanned.path).join(QLatin1Char('\n')), originalLines.join(QLatin1Char('\n')));

    // The style a scan used is kept with the file and read back.
    const QJsonObject properties = QJsonDocument::fromJson(
        runChecked(QStringLiteral("/usr/bin/python3"),
                   QStringList{sourcePath(QStringLiteral("docx/tests/tools/read_custom_properties.py"))} + converted.mid(0, 4)))
                                       .object();
    // The reader's answer is keyed by file path, and each property is an array of pid and value,
    // so at(1) is the style. The two marks with @ report the content type and the relationship of
    // the new part.
    for (qsizetype i = 0; i < styles.size(); ++i) {
        const QJsonObject one = properties.value(converted[i]).toObject();
        EXPECT_EQ(one.value(kDXBSCitationStyleProperty).toArray().at(1).toString(), styles[i]);
        EXPECT_TRUE(one.value("@override").toBool());
        EXPECT_TRUE(one.value("@relationship").toBool());
    }
}

// A file of two sections gets a bibliography for each, after the section's
// last paragraph or at the place the section holds for it, and the whole
// file's at the end, as python-docx reads the file; scanning the scanned
// file again gives the same, and unscanning it gives back the original.
TEST(CitationScanFile, EachSectionGetsTheBibliographyOfWhatItCites)
{
    const QString missing = formattersMissing();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    QTemporaryDir folder;
    const QString original = folder.filePath(QStringLiteral("parts.docx"));
    runChecked(QStringLiteral("/usr/bin/python3"),
               {sourcePath(QStringLiteral("docx/tests/tools/make_sectioned_citation_docx.py")), original});
    VXLocalReferenceLibraryManager manager(libraryPath());
    const VXDocxCitationScanOutcome scanned = VXScanDocxCitations(original, manager, QStringLiteral("apa"));
    ASSERT_TRUE(scanned.written) << qPrintable(scanned.message);
    // A copy, so the second scan writes to a path of its own and the first result stays as it was
    // for the unscan below.
    const QString again = folder.filePath(QStringLiteral("again.docx"));
    ASSERT_TRUE(QFile::copy(scanned.path, again));
    const VXDocxCitationScanOutcome rescanned = VXScanDocxCitations(again, manager, QStringLiteral("apa"));
    ASSERT_TRUE(rescanned.written) << qPrintable(rescanned.message);
    // Starts from the first scan's result, whose bibliographies must disappear again along with
    // the formatted citations.
    const VXDocxCitationScanOutcome unscanned = VXUnscanDocxCitations(scanned.path);
    ASSERT_TRUE(unscanned.written) << qPrintable(unscanned.message);

    // The reader prints one line of JSON for each file, in the order given: 0 original, 1 scanned,
    // 2 scanned again, 3 unscanned. Trimming removes the last line break, which would otherwise
    // make a fifth, empty entry.
    const QList<QByteArray> read =
        runChecked(QStringLiteral("/usr/bin/python3"),
                   {sourcePath(QStringLiteral("docx/tests/tools/read_section_texts.py")), original, scanned.path,
                    rescanned.path, unscanned.path})
            .trimmed()
            .split('\n');
    // Stops here when the count is wrong, since the lines are read by index below.
    ASSERT_EQ(read.size(), 4);
    // Turns a line into a list of sections, each a list of its paragraphs' texts.
    const auto sections = [](const QByteArray& line) {
        QList<QStringList> all;
        for (const QJsonValue& section : QJsonDocument::fromJson(line).array()) {
            QStringList texts;
            for (const QJsonValue& text : section.toArray())
                texts << text.toString();
            all << texts;
        }
        return all;
    };
    // The citations and the whole file's bibliography are formatted with both references together;
    // each section's own bibliography comes from a run that knows only that section's reference.
    const Oracle both = citeprocJs({{"smith2001"}, {"haddad2010"}}, QStringLiteral("apa"));
    const Oracle first = citeprocJs({{"smith2001"}}, QStringLiteral("apa"));
    const Oracle second = citeprocJs({{"haddad2010"}}, QStringLiteral("apa"));
    ASSERT_EQ(both.clusters.size(), 2);
    // The first section has no place for its bibliography, so it follows the last paragraph. The
    // second has one after "Its own references:", so its list goes there and the whole file's
    // comes after the last words.
    const QList<QStringList> expected = {
        QStringList{"The first part cites " + both.clusters[0] + " here."} + first.bibliography,
        QStringList{"The second part cites " + both.clusters[1] + " here.", "Its own references:"} + second.bibliography +
            QStringList{"The last words."} + both.bibliography,
    };
    EXPECT_EQ(sections(read[1]), expected);
    // The file already had three bibliographies when scanned again; equal text shows that they
    // were replaced and not added to.
    EXPECT_EQ(sections(read[2]), expected) << "scanned again";
    EXPECT_EQ(sections(read[3]), sections(read[0])) << "unscanned";
}

// A file written in German gets its citations in German; one that names no
// language, or a language that is no language tag, gets the locale asked for.
TEST(CitationScanFile, TheCitationsAreInTheFilesOwnLanguage)
{
    // The expected citations are written out below, so neither node nor the office suite is needed
    // here.
    if (VXPandocProgram().isEmpty() || VXCSLStylePath("chicago-author-date").isEmpty())
        GTEST_SKIP() << "pandoc or the CSL styles are not installed";
    QTemporaryDir folder;
    VXLocalReferenceLibraryManager manager(libraryPath());
    // The joining word shows which language was used: "und", "et" or "and". The last case holds
    // text that is no language tag, and the scan must still succeed, in the default locale.
    const struct {
        const char* language;   // empty: the file names the one python-docx gives
        const char* cited;
    } cases[] = {{"de-DE", "(Smith und Doe 2001)"}, {"fr-FR", "(Smith et Doe 2001)"}, {"", "(Smith and Doe 2001)"},
                 {"--x\n---", "(Smith and Doe 2001)"}};
    int number = 0;
    for (const auto& c : cases) {
        const QString path = folder.filePath(QStringLiteral("paper-%1.docx").arg(++number));
        QStringList arguments{sourcePath(QStringLiteral("docx/tests/tools/make_citation_docx.py")), path};
        // Tests for a first character: with an empty string the tool gets no language argument and
        // the file keeps the one it was made with.
        if (*c.language)
            arguments << QString::fromUtf8(c.language);
        runChecked(QStringLiteral("/usr/bin/python3"), arguments);
        const VXDocxCitationScanOutcome outcome = VXScanDocxCitations(path, manager, QStringLiteral("chicago-author-date"));
        ASSERT_TRUE(outcome.written) << c.language << ": " << qPrintable(outcome.message);
        // Used here just to read a part of the result; open is enough for that, without listing or
        // scanning.
        VXDXBibliographyScanner scanned(outcome.path);
        QString reason;
        ASSERT_TRUE(scanned.open(&reason)) << qPrintable(reason);
        // This is the raw XML, so the match also requires that the citation stands in one piece,
        // without markup inside it.
        const QString text = QString::fromUtf8(scanned.dataForPath(QStringLiteral("word/document.xml")).value_or(QByteArray()));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.cited))) << c.language;
    }
}

// Sets the same two properties in a package without the part and in one that has it, then reads
// both files back with a separate parser, so the scanner's reading does not confirm its own
// writing.
TEST(CitationScanFile, CustomPropertiesAreEscapedAddedAndReplacedInPlace)
{
    QTemporaryDir folder;
    const QString plain = folder.filePath(QStringLiteral("plain.docx"));
    docxtest::Parts parts = docxtest::minimalPackage("<w:p/>");
    // Gives setCustomProperty a content types part to add its entry to. Being put in front, it
    // moves the package's first part to index 1, which is replaced below.
    parts.insert(parts.begin(), {QStringLiteral("[Content_Types].xml"),
                                 "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"});
    docxtest::writePackage(plain, parts);
    const QString withProperties = folder.filePath(QStringLiteral("with.docx"));
    docxtest::Parts more = parts;
    more[1].second = docxtest::relationships(docxtest::relationship("rId1", "officeDocument", "word/document.xml") +
                                             docxtest::relationship("rId3", "custom-properties", "docProps/custom.xml"));
    // The three properties differ in what they try: a text to be replaced, the same name as ours
    // under another format, and a number where a text is asked for. The highest pid, 5, comes
    // first, so taking the last one's pid plus one would give 5 again and clash.
    more.push_back({QStringLiteral("docProps/custom.xml"),
                    "<?xml version=\"1.0\"?><Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
                    "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
                    "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"5\" name=\"Keep\"><vt:lpwstr>old</vt:lpwstr></property>"
                    "<property fmtid=\"{OTHER}\" pid=\"3\" name=\"Style\"><vt:lpwstr>theirs</vt:lpwstr></property>"
                    "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"4\" name=\"Number\"><vt:i4>7</vt:i4></property>"
                    "</Properties>"});
    docxtest::writePackage(withProperties, more);

    // Holds markup, both quotes, two control characters, the end mark of a CDATA section and
    // Hebrew letters. The controls must go, the rest must survive.
    const QString hostile = QString::fromUtf8("a<b>&c\"d'e\x01\x0b ]]> כהן");
    QStringList written;
    for (const QString& path : {plain, withProperties}) {
        VXDXBibliographyScanner scanner(path);
        QString reason;
        ASSERT_TRUE(scanner.open(&reason)) << qPrintable(reason);
        // In the plain package this call makes the part, and the next one must find it there and
        // add to it.
        scanner.setCustomProperty(QStringLiteral("Style"), hostile);
        scanner.setCustomProperty(QStringLiteral("Keep"), QStringLiteral("new"));
        // Read back before anything is written, so it comes from the held bytes. The two controls
        // between "e" and the space are gone.
        EXPECT_EQ(scanner.customProperty(QStringLiteral("Style")), QString::fromUtf8("a<b>&c\"d'e ]]> כהן"));
        // The plain package has no such property at all; in the other one it is there as vt:i4.
        EXPECT_EQ(scanner.customProperty(QStringLiteral("Number")), std::nullopt) << "not a text value";
        const QString out = path + QStringLiteral("-out.docx");
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(scanner.writeToFile(out, &error)) << qPrintable(error->localizedDescription());
        written << out;
    }
    const QJsonObject read = QJsonDocument::fromJson(
        runChecked(QStringLiteral("/usr/bin/python3"),
                   QStringList{sourcePath(QStringLiteral("docx/tests/tools/read_custom_properties.py"))} + written)).object();
    const QJsonObject fresh = read.value(written[0]).toObject();
    // A new part starts at pid 2, so the second property set has 3.
    EXPECT_EQ(fresh.value("Style").toArray(), (QJsonArray{"2", QString::fromUtf8("a<b>&c\"d'e ]]> כהן")}));
    EXPECT_EQ(fresh.value("Keep").toArray(), (QJsonArray{"3", "new"}));
    EXPECT_TRUE(fresh.value("@override").toBool());
    EXPECT_TRUE(fresh.value("@relationship").toBool());
    const QJsonObject kept = read.value(written[1]).toObject();
    EXPECT_EQ(kept.value("Keep").toArray(), (QJsonArray{"5", "new"})) << "replaced in place";
    // The pids 5, 3 and 4 were there, so the new one gets 6.
    EXPECT_EQ(kept.value("Style").toArray().at(0).toString(), "6") << "another format's property is not ours: a new one follows the highest";
}

// Each case has to fail with the expected message and leave no output. The second half checks that
// a blocked destination, and the original given as destination, change nothing either.
TEST(CitationScanFile, HostilePackagesAreRefusedAndNothingIsWritten)
{
    QTemporaryDir folder;
    const QByteArray body = "<w:p><w:r><w:t>{#smith2001}</w:t></w:r></w:p>";
    // A budget of 0 keeps the package's usual limits. The message is a fragment the reason must
    // contain, which tells a package without a usable main part from one that cannot be read.
    struct Case {
        const char* name;
        docxtest::Parts parts;
        uint64_t partBudget;
        const char* message;
    } cases[] = {
        {"the main part outside the package",
         {{QStringLiteral("_rels/.rels"),
           docxtest::relationships(docxtest::relationship("rId1", "officeDocument", "file:///etc/passwd", true))}},
         0, "is not a Word document"},
        {"a main part climbing out of the package",
         {{QStringLiteral("_rels/.rels"), docxtest::relationships(docxtest::relationship("rId1", "officeDocument", "../../x.xml"))}},
         0, "is not a Word document"},
        {"a main part past the budget", docxtest::minimalPackage(body + QByteArray(4096, ' ')), 1024, "cannot be read"},
        {"a main part that does not parse", docxtest::minimalPackage("<w:p>"), 0, "cannot be read"},
    };
    for (const Case& c : cases) {
        const QString path = folder.filePath(QString::fromUtf8(c.name) + QStringLiteral(".docx"));
        docxtest::writePackage(path, c.parts);
        VXDXBibliographyScanner scanner(path);
        // The part has more than 4096 bytes and is over the limit of 1024.
        if (c.partBudget)
            scanner.setBudgets(c.partBudget, c.partBudget * 4);
        QString reason;
        // The cases stop at different steps: a main part outside the package or over its budget at
        // open, which only fetches bytes, and markup that does not parse at unscan. The reason is
        // that of the first step to fail.
        const bool opened = scanner.open(&reason) && scanner.unscan(&reason) && scanner.listCitations(&reason);
        EXPECT_FALSE(opened) << c.name;
        EXPECT_TRUE(reason.contains(QLatin1String(c.message))) << c.name << ": " << qPrintable(reason);
        // VXScanDocxCitations makes a scanner of its own with the usual budgets, under which this
        // small file would not be refused.
        if (c.partBudget)
            continue;
        VXLocalReferenceLibraryManager manager(libraryPath());
        // The file is refused before the manager is asked for anything, so no formatter needs to
        // be installed.
        const VXDocxCitationScanOutcome outcome = VXScanDocxCitations(path, manager, QStringLiteral("apa"));
        EXPECT_FALSE(outcome.written) << c.name;
        EXPECT_FALSE(QFileInfo::exists(VXDocxScannedPath(path))) << c.name;
    }
    // A destination that cannot be written leaves everything as it was;
    // the original itself is never a destination.
    const QString good = folder.filePath(QStringLiteral("good.docx"));
    docxtest::writePackage(good, docxtest::minimalPackage(body));
    const QByteArray before = fileBytes(good);
    // A folder of the destination's name keeps the new file from taking that name, so the failure
    // comes at the very end of the writing.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("good.docx-unscanned.docx")));
    const VXDocxCitationScanOutcome blocked = VXUnscanDocxCitations(good);
    EXPECT_FALSE(blocked.written);
    EXPECT_FALSE(blocked.message.isEmpty());
    VXDXBibliographyScanner scanner(good);
    QString reason;
    ASSERT_TRUE(scanner.open(&reason));
    pf::Ref<pf::Error> error;
    // Opened but not scanned: the destination is compared with the source before anything is read
    // or written.
    EXPECT_FALSE(scanner.writeToFile(good, &error));
    EXPECT_EQ(fileBytes(good), before);
    // Hidden files are listed too, so a temporary file with "good" in its name would show. The
    // blocking folder does not appear, as only files are asked for.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("good")),
              QStringList{QStringLiteral("good.docx")});
}

// Follows one small document through listing and scanning without a formatter; the formatted
// citations are given by hand as A to D.
TEST(CitationScanFile, ANotesCitationsStandAtItsReferenceAndAreEmbeddedInTheNote)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.docx"));
    const QByteArray w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    // The footnotes part stores note 9, which nothing refers to, before note 2, so position in the
    // part and reading order differ. The section break stands in a paragraph of its own between #c
    // and #d.
    docxtest::writePackage(
        path, docxtest::minimalPackage(
                  "<w:p><w:r><w:t>{#a}</w:t></w:r><w:r><w:footnoteReference w:id=\"2\"/></w:r><w:r><w:t>{#c}</w:t></w:r></w:p>"
                  "<w:p><w:pPr><w:sectPr/></w:pPr></w:p><w:p><w:r><w:t>{#d}</w:t></w:r></w:p>",
                  docxtest::relationship("rId5", "footnotes", "footnotes.xml"),
                  {{QStringLiteral("word/footnotes.xml"),
                    "<w:footnotes " + w + "><w:footnote w:id=\"9\"><w:p><w:r><w:t>{#unused}</w:t></w:r></w:p></w:footnote>"
                                          "<w:footnote w:id=\"2\"><w:p><w:r><w:t>See {#b}</w:t></w:r></w:p></w:footnote></w:footnotes>"}}));
    VXDXBibliographyScanner scanner(path);
    QString reason;
    ASSERT_TRUE(scanner.open(&reason) && scanner.unscan(&reason) && scanner.listCitations(&reason)) << qPrintable(reason);
    QStringList order;
    for (const VXDXBSItem& item : scanner.citationItems())
        order << QStringLiteral("%1@%2").arg(item.tempCitation).arg(item.referenceOffset);
    // The break takes number 4, which is why #d has 5.
    EXPECT_EQ(order, (QStringList{"#a@1", "#b@2", "#c@3", "#d@5"})) << "the footnote nobody refers to is not listed";
    // 4 is the section break; 6 closes the last section, one above #d.
    EXPECT_EQ(scanner.breakOffsets(), (std::vector<uint64_t>{4, 6}));
    // One citation for four is refused before any part is changed, so the next call can go on with
    // the same scanner.
    EXPECT_FALSE(scanner.scan({"{\\rtf1 A}"}, {}, {}, 0, false, &reason)) << "counts must match";
    ASSERT_TRUE(scanner.scan({"{\\rtf1 A}", "{\\rtf1 B}", "{\\rtf1 C}", "{\\rtf1 D}"}, {}, {}, 0, false, &reason)) << qPrintable(reason);
    const QByteArray notes = scanner.dataForPath(QStringLiteral("word/footnotes.xml")).value_or(QByteArray());
    // The temporary citation stays in the field's code, which is what unscanning can bring back.
    EXPECT_TRUE(notes.contains("ADDIN BEC{#b}")) << notes.constData();
    // Note 9 was not listed and got no formatted text, so its citation must still stand alone in
    // its text element.
    EXPECT_TRUE(notes.contains(">{#unused}<")) << "left as typed";
    const QByteArray main = scanner.dataForPath(QStringLiteral("word/document.xml")).value_or(QByteArray());
    // The break between #c and #d has not shifted the pairing: D, the fourth text, went to the
    // fourth citation.
    EXPECT_TRUE(main.contains(">D<") && main.contains("ADDIN BEC{#c}"));
}

// Files without citations of ours pass through: every committed fixture
// (other programs' documents among them), unscanned, reads in python-docx
// as it did, and its main part, scanned for citations it does not have,
// keeps every element.
TEST(CitationScanFile, DocumentsWithoutOurCitationsComeOutAsTheyWentIn)
{
    QTemporaryDir folder;
    QStringList originals, copies;
    for (const QFileInfo& fixture : QDir(docxtest::fixturePath(QString())).entryInfoList({QStringLiteral("*.docx")}, QDir::Files)) {
        // Worked on as a copy, since results are written beside their source and must not land
        // among the fixtures.
        const QString original = folder.filePath(fixture.fileName());
        ASSERT_TRUE(QFile::copy(fixture.filePath(), original));
        const VXDocxCitationScanOutcome outcome = VXUnscanDocxCitations(original);
        ASSERT_TRUE(outcome.written) << qPrintable(fixture.fileName()) << ": " << qPrintable(outcome.message);
        originals << original;
        copies << outcome.path;

        VXDXBibliographyScanner scanner(original);
        QString reason;
        // Lists the file as it is, without unscan, so the main part compared below has not been
        // rewritten before the scan.
        ASSERT_TRUE(scanner.open(&reason) && scanner.listCitations(&reason)) << qPrintable(reason);
        QStringList finals;
        for (size_t i = 0; i < scanner.citationItems().size(); ++i)
            finals << QStringLiteral("{\\rtf1 x}");
        // Taken before the scan as a value of its own, so the scan's replacing the held bytes does
        // not change it.
        const QByteArray main = scanner.dataForPath(QStringLiteral("word/document.xml")).value_or(QByteArray());
        ASSERT_TRUE(scanner.scan(finals, {}, {}, 0, false, &reason)) << qPrintable(reason);
        // A fixture with temporary citations is rightly changed by the scan, so its main part
        // cannot be compared with the one before.
        if (!finals.isEmpty())
            continue;
        const std::unique_ptr<VXDXBSNode> was = VXDXBSParseTree(main);
        const std::unique_ptr<VXDXBSNode> is = VXDXBSParseTree(scanner.dataForPath(QStringLiteral("word/document.xml")).value_or(QByteArray()));
        ASSERT_TRUE(was && is) << qPrintable(fixture.fileName());
        // Both sides are parsed and written by the same writer, so differences in quoting or
        // spacing inside tags do not count, while a lost or changed element does.
        EXPECT_EQ(VXDXBSTreeData(*is), VXDXBSTreeData(*was)) << qPrintable(fixture.fileName());
    }
    // Keeps the test from passing when the fixture folder is not found and the loop had nothing to
    // do.
    ASSERT_GE(originals.size(), 10);
    const QString reader = sourcePath(QStringLiteral("docx/tests/tools/read_with_python_docx.py"));
    // Originals and copies are in the same order, so equal lines mean equal documents whatever
    // their file names.
    const QList<QByteArray> before = runChecked(QStringLiteral("/usr/bin/python3"), QStringList{reader} + originals).split('\n');
    const QList<QByteArray> after = runChecked(QStringLiteral("/usr/bin/python3"), QStringList{reader} + copies).split('\n');
    ASSERT_EQ(before.size(), after.size());
    // The output is not trimmed, so splitting may leave an empty entry past the last file;
    // value(i) gives an empty name there where an index would be out of range.
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << qPrintable(originals.value(i));
}

// A scan killed at any moment leaves the original as it was and, beside it,
// either the whole new file or nothing: no half file, no temporary one.
TEST(CitationScanFile, AKilledScanLeavesTheOriginalAndNoHalfFile)
{
    QTemporaryDir folder;
    const QString original = folder.filePath(QStringLiteral("long.docx"));
    QByteArray body;
    // Together with the 2.56 MB part below (64 bytes 40000 times) this makes the work long enough
    // for a kill to fall in the middle of it.
    for (int i = 0; i < 20000; ++i)
        body += "<w:p><w:r><w:t xml:space=\"preserve\">Paragraph " + QByteArray::number(i) + " cites {#smith2001} here.</w:t></w:r></w:p>";
    docxtest::Parts parts = docxtest::minimalPackage(body);
    parts.push_back({QStringLiteral("word/media/noise.bin"), QCryptographicHash::hash(body, QCryptographicHash::Sha512).repeated(40000)});
    docxtest::writePackage(original, parts);
    const QByteArray before = fileBytes(original);
    const QString written = VXDocxUnscannedPath(original);
    // From a kill at about the start to one after which a fast machine may be done. Each delay
    // must satisfy the same checks, so the test does not depend on where exactly the kill falls.
    for (int delayMs : {0, 20, 60, 80, 100, 120, 150, 400}) {
        // Removes the result of the round before, so a file found afterwards was written by this
        // child.
        QFile::remove(written);
        // A process of its own can be killed outright, with no chance to clean up, while the test
        // goes on.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            VXUnscanDocxCitations(original);
            // Leaves without returning into the test, where the child would run the remaining
            // rounds and remove the shared folder, and without the exit handlers copied from the
            // parent.
            _exit(0);
        }
        usleep(useconds_t(delayMs) * 1000);
        // Harmless when the child has already finished: until waitpid collects it, its process ID
        // is not given to another process.
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so nothing can still change the folder while it is looked
        // at.
        waitpid(child, &status, 0);
        EXPECT_EQ(fileBytes(original), before) << delayMs;
        // Hidden and system entries are included, so that a temporary file left behind would be
        // seen.
        QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        left.removeOne(QStringLiteral("long.docx"));
        // The child was killed before the new file got its name, which is one of the two allowed
        // outcomes.
        if (left.isEmpty())
            continue;
        EXPECT_EQ(left, QStringList{QFileInfo(written).fileName()}) << delayMs;
        // Opening one part by name needs the archive's directory, which stands at the end of a zip
        // file, so a file cut short would fail here.
        auto zip = VXZipAccessor::initWithZipArchivePath(written);
        pf::Ref<pf::Error> error;
        EXPECT_TRUE(zip->fileWithPathError(QStringLiteral("word/media/noise.bin"), &error)) << delayMs << ": a half file";
    }
}
