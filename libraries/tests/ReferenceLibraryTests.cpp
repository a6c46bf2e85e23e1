// The reference library's readers on the fixture library and on bad input,
// and citations formatted through pandoc compared with citeproc-js, the
// independent formatter (skipped with a message when either is missing).

#include "libraries/references/VXCitationFormatter.h"
#include "libraries/references/VXReferenceLibrary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Needs TARSIN_SOURCE_DIR in the environment. Unset, it reads as empty and the path starts at
// "/libraries", where the fixtures are not found.
QString fixture(const QString& name)
{
    return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/libraries/tests/fixtures/references/") + name;
}

QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixture(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Callers that do not care for the reason may leave it out; the reader still gets a valid pointer
// to write to.
pf::Ref<VXReferenceLibrary> bibtex(const QByteArray& text, QString* reason = nullptr)
{
    QString ignored;
    return VXReferenceLibrary::libraryWithData(text, VXReferenceLibraryFormat::BibTeX, reason ? reason : &ignored);
}

pf::Ref<VXReferenceLibrary> cslJSON(const QByteArray& text, QString* reason = nullptr)
{
    QString ignored;
    return VXReferenceLibrary::libraryWithData(text, VXReferenceLibraryFormat::CSLJSON, reason ? reason : &ignored);
}

} // namespace

TEST(ReferenceLibrary, BothFormsOfTheFixtureHoldTheSameRecords)
{
    auto fromBibTeX = VXReferenceLibrary::libraryAtPath(fixture("library.bib"), nullptr);
    auto fromJSON = VXReferenceLibrary::libraryAtPath(fixture("library.json"), nullptr);
    ASSERT_TRUE(fromBibTeX);
    ASSERT_TRUE(fromJSON);
    EXPECT_TRUE(fromBibTeX->problems().isEmpty()) << fromBibTeX->problems().join("\n").toStdString();
    ASSERT_EQ(fromBibTeX->records().size(), 4u);
    ASSERT_EQ(fromJSON->records().size(), 4u);
    // The fourth record, garcia2015, is left out on purpose of this comparison: its accent is a
    // TeX command in the BibTeX form, which stays as text, so the two forms differ there.
    for (const char* key : {"smith2001", "cohen1999", "haddad2010"}) {
        const VXReferenceRecord* a = fromBibTeX->recordForKey(key);
        const VXReferenceRecord* b = fromJSON->recordForKey(key);
        ASSERT_TRUE(a && b) << key;
        // A field absent from a record reads as undefined, so one that both forms lack counts as
        // equal.
        for (const char* field : {"type", "title", "author", "issued", "publisher", "container-title", "page"})
            EXPECT_EQ(a->csl.value(field), b->csl.value(field)) << key << " " << field;
    }
    // The macro, the page range's dash; TeX commands stay text.
    const QJsonObject smith = fromBibTeX->recordForKey("smith2001")->csl;
    EXPECT_EQ(smith.value("container-title").toString(), "Journal of Levantine History");
    EXPECT_EQ(fromBibTeX->recordForKey("garcia2015")->firstFamily, QStringLiteral("Garc\\'ia"));
    EXPECT_EQ(fromBibTeX->recordForKey("garcia2015")->csl.value("note").toString(), "Read with the chapter on bidi.");
}

TEST(ReferenceLibrary, TemporaryCitationComponentsFindTheirRecords)
{
    auto library = VXReferenceLibrary::libraryAtPath(fixture("library.json"), nullptr);
    ASSERT_TRUE(library);
    // A component may be the key itself, or a family name and year with or without the comma and
    // in any case. A key after "#" decides alone: "Anyone, 1999 #haddad2010" finds Haddad although
    // the words fit nobody, and "Smith, 2001 #missing" finds nothing although the words fit Smith.
    struct Case {
        const char* component;
        const char* key;   // nullptr: none
    } cases[] = {
        {"smith2001", "smith2001"},   {"Smith, 2001", "smith2001"},  {"smith 2001", "smith2001"},
        {"כהן, 1999", "cohen1999"},   {"Anyone, 1999 #haddad2010", "haddad2010"},
        {"Smith, 2002", nullptr},     {"nokey", nullptr},             {"Smith, 2001 #missing", nullptr},
    };
    for (const Case& c : cases) {
        const VXReferenceRecord* found = library->recordForCitationComponent(QString::fromUtf8(c.component));
        // Both sides turn a missing record into "(none)", so a mismatch prints readable text and
        // no null reaches the comparison.
        EXPECT_EQ(found ? found->key.toStdString() : std::string("(none)"), c.key ? c.key : "(none)") << c.component;
    }
}

TEST(ReferenceLibrary, BadBibTeXGivesProblemsAndKeepsTheGoodEntries)
{
    const QByteArray good = "@book{good, title={Kept}, year=2000}\n";
    // In "unbalanced" the depth goes 1 at the entry, 2 at the title, 3 at {brace, then back to 2
    // and 1, so the entry is still open when the next one starts. In the macro cases a name is
    // used before it has a value, and the problem must name that macro: for a = b it is "b".
    struct Case {
        const char* name;
        QByteArray text;
        const char* problem;
    } cases[] = {
        {"unbalanced", "@book{bad, title={Open {brace}, year=1}\n", "expected"},
        {"undefined macro", "@book{bad, journal=nowhere}\n", "\"nowhere\" is not defined"},
        {"macro naming itself", "@string{loop = loop # \"x\"}\n@book{bad, journal=loop}\n", "\"loop\" is not defined"},
        {"macros naming each other", "@string{a = b}\n@string{b = a}\n@book{bad, journal=a}\n", "\"b\" is not defined"},
        {"no key", "@book{, title={x}}\n", "no key"},
        {"deep nesting", "@book{bad, title=" + QByteArray(100000, '{') + QByteArray(100000, '}') + "}\n", "nested more than"},
    };
    for (const Case& c : cases) {
        QElapsedTimer clock;
        clock.start();
        // The good entry comes after the bad text, so finding it shows that the reader picked up
        // again after the fault.
        auto library = bibtex(c.text + good);
        ASSERT_TRUE(library) << c.name;
        // Milliseconds. The case with 100000 nested braces is the one that could run long or
        // exhaust the stack; its nesting has to be cut off at a bound instead.
        EXPECT_LT(clock.elapsed(), 2000) << c.name;
        EXPECT_TRUE(library->recordForKey("good")) << c.name;
        EXPECT_FALSE(library->recordForKey("bad")) << c.name;
        ASSERT_FALSE(library->problems().isEmpty()) << c.name;
        EXPECT_TRUE(library->problems().join(" ").contains(QLatin1String(c.problem)))
            << c.name << ": " << library->problems().join(" ").toStdString();
    }
    // A value doubled by macros again and again stops at its bound.
    QByteArray doubling = "@string{m = \"xxxxxxxxxxxxxxxx\"}\n";
    // Every line doubles the value of the line before: 16 characters doubled 40 times would be
    // 2^44, far more than memory holds. The reader has to stop at its length bound and still reach
    // the good entry.
    for (int i = 0; i < 40; ++i)
        doubling += "@string{m = m # m}\n";
    auto library = bibtex(doubling + good);
    ASSERT_TRUE(library);
    EXPECT_TRUE(library->recordForKey("good"));
    EXPECT_TRUE(library->problems().join(" ").contains("longer than"));
}

TEST(ReferenceLibrary, BadCSLJSONIsRefusedOrLeftOutWithItsReason)
{
    // At most one of the last two fields is set. A reason means the whole text is refused and no
    // library comes back; a problem means a library comes back without the entry; neither means
    // the entry is kept, as with the number 7 for an id.
    struct Case {
        const char* name;
        QByteArray text;
        const char* reason;   // the library is refused with this
        const char* problem;  // or the entry is left out with this
    } cases[] = {
        {"not JSON", "[{\"id\": ", "not CSL-JSON", nullptr},
        {"not a list", "{\"id\": \"a\"}", "not a list", nullptr},
        {"deep nesting", QByteArray(100000, '[') + QByteArray(100000, ']'), "nested more than", nullptr},
        {"number id is a key", "[{\"id\": 7, \"type\": \"book\"}]", nullptr, nullptr},
        {"missing id", "[{\"type\": \"book\"}]", nullptr, "\"id\""},
        {"type not text", "[{\"id\": \"a\", \"type\": 3}]", nullptr, "\"type\""},
        {"author not a list", "[{\"id\": \"a\", \"type\": \"book\", \"author\": \"Smith\"}]", nullptr, "list of names"},
        {"name part not text", "[{\"id\": \"a\", \"type\": \"book\", \"author\": [{\"family\": [1]}]}]", nullptr, "not text"},
        {"date parts not numbers", "[{\"id\": \"a\", \"type\": \"book\", \"issued\": {\"date-parts\": [[{}]]}}]", nullptr,
         "not a number"},
        {"title an object", "[{\"id\": \"a\", \"type\": \"book\", \"title\": {}}]", nullptr, "neither text"},
    };
    for (const Case& c : cases) {
        QString reason;
        auto library = cslJSON(c.text, &reason);
        // Without a library there are no records or problems to look at, so the case ends here.
        if (c.reason) {
            EXPECT_FALSE(library) << c.name;
            EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << c.name << ": " << reason.toStdString();
            continue;
        }
        ASSERT_TRUE(library) << c.name << ": " << reason.toStdString();
        if (c.problem) {
            // Each of these texts holds a single entry, so leaving it out empties the records
            // while the library itself still exists.
            EXPECT_TRUE(library->records().empty()) << c.name;
            EXPECT_TRUE(library->problems().join(" ").contains(QLatin1String(c.problem)))
                << c.name << ": " << library->problems().join(" ").toStdString();
        } else {
            EXPECT_EQ(library->records().size(), 1u) << c.name;
        }
    }
}

TEST(ReferenceLibrary, TooLargeOrTooManyIsRefused)
{
    QString reason;
    // One byte past the limit, and blank, so that nothing but the size can be the reason for the
    // refusal.
    EXPECT_FALSE(bibtex(QByteArray(VXReferenceLibraryMaximumBytes + 1, ' '), &reason));
    EXPECT_TRUE(reason.contains("larger than")) << reason.toStdString();
    QByteArray many;
    // The <= makes one entry more than the maximum, each with a key of its own, so repeated keys
    // play no part.
    for (qsizetype i = 0; i <= VXReferenceLibraryMaximumEntries; ++i)
        many += "@misc{k" + QByteArray::number(i) + "}\n";
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(bibtex(many, &reason));
    EXPECT_TRUE(reason.contains("more than")) << reason.toStdString();
    // Covers the time to refuse the long list; a reader that compared each new key with all
    // earlier ones would be slow here.
    EXPECT_LT(clock.elapsed(), 20000);
}

TEST(ReferenceLibrary, AnEditedFileIsReadAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("refs.bib");
    // The file is closed at the end of the lambda, so the text is on disk before the library is
    // read. A failed ASSERT leaves just the lambda, not the test.
    auto write = [&](const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    write("@book{first, title={One}}\n");
    auto before = VXCurrentReferenceLibraryAtPath(path, nullptr);
    ASSERT_TRUE(before);
    // An unchanged file gives the same object back. Since before still holds its reference, equal
    // addresses cannot come from a new library placed where a freed one was.
    EXPECT_EQ(VXCurrentReferenceLibraryAtPath(path, nullptr).get(), before.get());
    // The second text is longer, so the file's size changes even when both writes fall within one
    // tick of the file's time stamp.
    write("@book{first, title={One}}\n@book{second, title={Two}}\n");
    auto after = VXCurrentReferenceLibraryAtPath(path, nullptr);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->recordForKey("second"));
}

// ---- formatting ----

namespace {

// What citeproc-js answers: a text for each cluster and for each bibliography entry, in the order
// it gives them, ready to compare with the lists of VXFormattedCitations.
struct OracleResult {
    QStringList clusters;
    QStringList bibliography;
};

// The default under the home folder applies when TARSIN_NPM_DIR is unset.
QString npmModules()
{
    return qEnvironmentVariable("TARSIN_NPM_DIR", QDir::homePath() + QStringLiteral("/.cache/tarsin-npm")) +
           QStringLiteral("/node_modules");
}

// The tag goes into the file name as it is, so "de-DE" looks for locales-de-DE.xml; a bare "de"
// would look for a different file.
QString localeFile(const QString& tag = QStringLiteral("en-US"))
{
    return QStringLiteral("/usr/share/citation-style-language/locales/locales-%1.xml").arg(tag);
}

// Why the comparison cannot run, or empty.
QString formattersMissing()
{
    if (VXPandocProgram().isEmpty())
        return "pandoc is not installed";
    if (VXCSLStylePath("apa").isEmpty())
        return "the CSL styles (citation-style-language-styles) are not installed";
    if (!QFileInfo(localeFile()).isFile())
        return "the CSL locales (citation-style-language-locales) are not installed";
    // Both are needed: node to run the script, and the citeproc package it works with.
    if (QStandardPaths::findExecutable("node").isEmpty() || !QFileInfo(npmModules() + "/citeproc/package.json").isFile())
        return "citeproc-js is not installed (scripts/setup.sh installs it with npm)";
    return {};
}

// Runs the node script as a separate process, with the job as JSON on its input and the answer as
// JSON on its output. When that fails, the expectations here report it and the lists come back
// empty.
OracleResult oracle(const QByteArray& items, const QList<QStringList>& clusters, const QString& style,
                    const QString& locale = QStringLiteral("en-US"))
{
    QJsonArray clusterArray;
    for (const QStringList& cluster : clusters)
        clusterArray.append(QJsonArray::fromStringList(cluster));
    // The items are parsed from the same bytes our formatter gets, so a difference in the result
    // comes from the formatting and not from the data.
    QJsonObject job{{"items", QJsonDocument::fromJson(items).array()},
                    {"clusters", clusterArray},
                    {"style", style},
                    {"locale", localeFile(locale)},
                    {"lang", locale}};
    QProcess node;
    // Setting an environment replaces the inherited one, so NODE_PATH is added to a full copy. It
    // tells node where to look for the installed modules.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("NODE_PATH", npmModules());
    node.setProcessEnvironment(environment);
    node.start("node", {qEnvironmentVariable("TARSIN_SOURCE_DIR") + "/libraries/tests/citeproc-oracle.js"});
    node.write(QJsonDocument(job).toJson(QJsonDocument::Compact));
    // Marks the end of the input; a program that reads to the end would otherwise wait until the
    // minute is over.
    node.closeWriteChannel();
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(node.waitForFinished(60000));
    EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    const QJsonObject answer = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    OracleResult result;
    for (const QJsonValue& v : answer.value("clusters").toArray())
        result.clusters.append(v.toString());
    for (const QJsonValue& v : answer.value("bibliography").toArray())
        result.bibliography.append(v.toString());
    return result;
}

// Covers a cluster of one and a cluster of two, and cites all four records once. The order counts,
// since numeric styles number references as they are first cited.
const QList<QStringList> kClusters = {{"smith2001"}, {"cohen1999", "haddad2010"}, {"garcia2015"}};

// A library that cannot be read gives empty items, and a style that is not installed gives an
// empty path. Neither is reported here, so tests that depend on the style check stylePath or look
// for it beforehand.
VXCitationFormatJob fixtureJob(const QString& style)
{
    auto library = VXReferenceLibrary::libraryAtPath(fixture("library.json"), nullptr);
    VXCitationFormatJob job;
    job.clusters = kClusters;
    job.cslJSON = library ? library->cslJSONForKeys({"smith2001", "cohen1999", "haddad2010", "garcia2015"}) : QByteArray();
    job.stylePath = VXCSLStylePath(style);
    job.locale = "en-US";
    return job;
}

// A pandoc of the test's own on PATH: the script's body.
struct FakePandoc {
    QTemporaryDir dir;
    // Member initialisers run before the constructor's body, so this is the PATH from before the
    // change, which the destructor puts back.
    QByteArray oldPath = qgetenv("PATH");
    explicit FakePandoc(const QByteArray& body)
    {
        QFile script(dir.filePath("pandoc"));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n" + body + "\n");
        // Closing writes out the buffered script. Linux also refuses to run a file that is still
        // open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The folder goes in front, so a search for pandoc finds this script first. The rest of
        // PATH stays because the scripts use programs such as sleep and cat.
        qputenv("PATH", dir.path().toUtf8() + ":" + oldPath);
    }
    ~FakePandoc() { qputenv("PATH", oldPath); }
};

} // namespace

TEST(CitationFormatting, CitationsAndBibliographyEqualCiteprocJs)
{
    const QString missing = formattersMissing();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    // Two styles that cite by author and year and two that cite by number, so both kinds of
    // cluster text are compared.
    for (const char* style : {"apa", "chicago-author-date", "ieee", "vancouver"}) {
        VXCitationFormatJob job = fixtureJob(style);
        ASSERT_FALSE(job.stylePath.isEmpty()) << style;
        const VXFormattedCitations ours = VXFormatCitations(job);
        ASSERT_TRUE(ours.ok()) << style << ": " << ours.failure.toStdString();
        // Given the job's own items, clusters and style file, so both formatters answer the same
        // question.
        const OracleResult theirs = oracle(job.cslJSON, job.clusters, job.stylePath);
        EXPECT_EQ(ours.clusterText, theirs.clusters) << style;
        EXPECT_EQ(ours.bibliographyText, theirs.bibliography) << style;
        // The other formatter's answer holds plain text, so of the RTF just its opening is checked
        // here.
        EXPECT_TRUE(ours.bibliographyRTF.startsWith("{\\rtf1")) << style;
    }
}

// The document's language picks the words the style puts between the
// references' own: "und", "hg. von", "p." in French ("p. 45‑67").
TEST(CitationFormatting, TheLocaleGivesTheStylesWordsInThatLanguageAsCiteprocJsDoes)
{
    const QString missing = formattersMissing();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    for (const char* locale : {"de-DE", "fr-FR"}) {
        // Skipping returns from the whole test, so the German and Hebrew checks after the loop do
        // not run either.
        if (!QFileInfo(localeFile(locale)).isFile())
            GTEST_SKIP() << "the CSL locale " << locale << " is not installed";
        for (const char* style : {"apa", "chicago-author-date", "ieee", "vancouver"}) {
            VXCitationFormatJob job = fixtureJob(style);
            job.locale = locale;
            const VXFormattedCitations ours = VXFormatCitations(job);
            ASSERT_TRUE(ours.ok()) << style << " " << locale << ": " << ours.failure.toStdString();
            const OracleResult theirs = oracle(job.cslJSON, job.clusters, job.stylePath, locale);
            EXPECT_EQ(ours.clusterText, theirs.clusters) << style << " " << locale;
            EXPECT_EQ(ours.bibliographyText, theirs.bibliography) << style << " " << locale;
        }
    }
    VXCitationFormatJob german = fixtureJob("chicago-author-date");
    // Written with an underscore, as system locales are. The German "und" in the result shows that
    // it was understood as de-DE.
    german.locale = "de_DE";
    const VXFormattedCitations result = VXFormatCitations(german);
    ASSERT_TRUE(result.ok()) << result.failure.toStdString();
    // value(0) gives an empty string for an empty list, so a missing cluster fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(result.clusterText.value(0), QStringLiteral("(Smith und Doe 2001)"));

    // In Hebrew the two formatters part in three known ways (README): pandoc
    // sorts Latin names before Hebrew ones, writes "ו" ("and") apart from the
    // next name, and a plain apostrophe in "'עמ" ("p."). Ours is pandoc's.
    VXCitationFormatJob hebrew = fixtureJob("chicago-author-date");
    hebrew.locale = "he";
    const VXFormattedCitations inHebrew = VXFormatCitations(hebrew);
    ASSERT_TRUE(inHebrew.ok()) << inHebrew.failure.toStdString();
    EXPECT_EQ(inHebrew.clusterText.value(0), QStringLiteral("(Smith ו Doe 2001)"));
    EXPECT_EQ(inHebrew.bibliographyText.value(0),
              QStringLiteral("García, Maria. 2015. “Setting Mixed Scripts”. בתוך Essays on Type, נערך ע\"י Peter Brown, "
                             "1–20. London: Type Press."));
}

TEST(CitationFormatting, ALocaleThatIsNoLanguageTagIsLeftOut)
{
    // An empty tag means the locale is dropped. Outer spaces are trimmed and "_" becomes "-", but
    // an inner space, a leading dash or a line break refuses the whole text. The line break
    // matters because the tag is written into a header at the top of pandoc's input, where a new
    // line could add a setting. "d" is too short for a language and "english" too long.
    struct Case {
        const char* locale;
        const char* tag;
    } cases[] = {
        {"de", "de"}, {"en_GB", "en-GB"}, {" he-IL ", "he-IL"}, {"sr-Latn-RS", "sr-Latn-RS"},
        {"", ""}, {"--lua-filter=x.lua", ""}, {"de\n---\nbibliography: /etc/passwd", ""}, {"d", ""},
        {"en-US-x-private-extra-more", ""}, {"english", ""}, {"de DE", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VXCitationLocaleTag(QString::fromUtf8(c.locale)), QString::fromUtf8(c.tag)) << c.locale;
}

// Pandoc's citeproc, left to itself, keeps a Hebrew or Arabic given name
// whole where the style gives initials ("כהן, דוד."), citeproc-js gives the
// initial ("כהן, ד."). The CSL rule initialises every given name, so ours
// does too; Chicago author-date, which gives whole names, keeps them.
TEST(CitationFormatting, HebrewAndArabicGivenNamesAreInitialisedWhereTheStyleInitialises)
{
    // The expected entries are written out below, so node and citeproc-js are not needed for this
    // test.
    if (VXPandocProgram().isEmpty() || VXCSLStylePath("apa").isEmpty())
        GTEST_SKIP() << "pandoc or the CSL styles are not installed";
    const VXFormattedCitations apa = VXFormatCitations(fixtureJob("apa"));
    ASSERT_TRUE(apa.ok()) << apa.failure.toStdString();
    // On a list of strings contains() looks for a whole entry, so the complete text has to match,
    // not a part of it.
    EXPECT_TRUE(apa.bibliographyText.contains(QStringLiteral("כהן, ד. (1999). תולדות הדפוס העברי. מאגנס.")))
        << apa.bibliographyText.join("\n").toStdString();
    EXPECT_TRUE(apa.bibliographyText.contains(QStringLiteral("حداد, س. (2010). تاريخ الطباعة العربية. دار النهار.")));
    const VXFormattedCitations chicago = VXFormatCitations(fixtureJob("chicago-author-date"));
    ASSERT_TRUE(chicago.ok()) << chicago.failure.toStdString();
    // Joined into one string first, so that here a part of an entry is enough.
    EXPECT_TRUE(chicago.bibliographyText.join("\n").contains(QStringLiteral("כהן, דוד.")))
        << chicago.bibliographyText.join("\n").toStdString();
}

TEST(CitationFormatting, FailuresGiveAClearMessageInBoundedTime)
{
    // Looked up before any fake changes PATH; afterwards the search would find the fake.
    const QString realPandoc = VXPandocProgram();
    // The first four cases replace pandoc with a script, the last two keep the real one and spoil
    // the style. With exec the sleep takes the shell's place, so ending the process ends the sleep
    // too and leaves no child holding the output open. In "killed" the shell ends itself by a
    // signal, which is not an ordinary exit with a code.
    struct Case {
        const char* name;
        QByteArray fakeBody;   // empty: the real pandoc
        QString style;         // empty: apa
        const char* message;
    } cases[] = {
        {"hung", "exec sleep 30", {}, "did not finish"},
        {"killed", "kill -9 $$", {}, "stopped before it finished"},
        {"refuses", "echo 'bad things' >&2; exit 3", {}, "bad things"},
        {"answers nonsense", "cat >/dev/null; echo '{not json'", {}, "cannot be read"},
        {"style does not parse", {}, "broken", "could not format"},
        {"style missing", {}, "/nonexistent/style.csl", "cannot be found"},
    };
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.csl");
    {
        // The block closes the file before pandoc reads it. The text breaks off inside the layout
        // element, so it is not well-formed XML.
        QFile file(broken);
        file.open(QIODevice::WriteOnly);
        file.write("<style xmlns=\"http://purl.org/net/xbiblio/csl\"><citation><layout>");
    }
    for (const Case& c : cases) {
        if (c.fakeBody.isEmpty() && realPandoc.isEmpty())
            continue;
        // Lives for one turn of the loop: its destructor restores PATH, so the next case starts
        // from the real one.
        std::optional<FakePandoc> fake;
        if (!c.fakeBody.isEmpty())
            fake.emplace(c.fakeBody);
        VXCitationFormatJob job = fixtureJob("apa");
        if (job.stylePath.isEmpty())
            GTEST_SKIP() << "the CSL styles are not installed";
        // "broken" stands for the file written above; other text is used as the path itself, and
        // an empty one leaves apa in place.
        if (c.style == "broken")
            job.stylePath = broken;
        else if (!c.style.isEmpty())
            job.stylePath = c.style;
        QElapsedTimer clock;
        clock.start();
        // The limit is 1.5 seconds against a script that sleeps for 30. The check below allows up
        // to 6, which leaves room for starting and stopping the process but not for waiting the
        // sleep out.
        const VXFormattedCitations result = VXFormatCitations(job, 1500);
        EXPECT_LT(clock.elapsed(), 6000) << c.name;
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_TRUE(result.failure.contains(QLatin1String(c.message))) << c.name << ": " << result.failure.toStdString();
        // A failure hands back no half result that a caller might insert into the text.
        EXPECT_TRUE(result.clusterRTF.isEmpty()) << c.name;
    }
    // Used for its empty folder and for restoring PATH at the end. The script is deleted and PATH
    // then names this folder alone, so no pandoc can be found, even where one is installed.
    FakePandoc none("exit 0");
    QFile::remove(none.dir.filePath("pandoc"));
    qputenv("PATH", none.dir.path().toUtf8());
    const VXFormattedCitations result = VXFormatCitations(fixtureJob("apa"));
    EXPECT_TRUE(result.failure.contains("not installed")) << result.failure.toStdString();
}

TEST(CitationFormatting, KeysReachPandocAsDataNeverAsArguments)
{
    // The script ends with 9 and a message if any argument holds "evil". Otherwise it saves its
    // input in a file named stdin beside itself and ends with 4. Formatting therefore fails either
    // way; the message and the saved file tell what arrived, and how.
    FakePandoc fake("for a in \"$@\"; do case \"$a\" in *evil*) echo 'key in arguments' >&2; exit 9;; esac; done; "
                    "cat > \"$(dirname \"$0\")/stdin\"; exit 4");
    VXCitationFormatJob job = fixtureJob("apa");
    if (job.stylePath.isEmpty())
        GTEST_SKIP() << "the CSL styles are not installed";
    // The key holds a closing brace and shell syntax. The brace is dropped on the way, since it
    // would end the key early in "@{...}"; the rest arrives as plain characters.
    job.clusters = {{"evil}; $(touch /tmp/x)"}};
    const VXFormattedCitations result = VXFormatCitations(job);
    EXPECT_FALSE(result.failure.contains("key in arguments")) << result.failure.toStdString();
    QFile input(fake.dir.filePath("stdin"));
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    // The language too goes in as data, and one that is no language tag
    // does not go in at all.
    EXPECT_TRUE(input.readAll().startsWith("---\nlang: en-US\n---\n\n[@{evil; $(touch /tmp/x)}]"));
    job.locale = "en\n---\nbibliography: /etc/passwd";
    EXPECT_FALSE(VXFormatCitations(job).failure.contains("key in arguments"));
    // The next run rewrites the file. Opening an already open QFile fails, so it is closed first,
    // and reading starts again from the beginning.
    input.close();
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    // Without a usable language the header is missing altogether, and the input begins with the
    // citation itself.
    EXPECT_TRUE(input.readAll().startsWith("[@{evil; $(touch /tmp/x)}]"));
    job.locale = "en-US";

    // The words after a reference are words: nothing in them cites, links
    // or formats.
    job.clusters = {{"smith2001"}};
    // Locators follow the shape of clusters: one text for each member. Punctuation gets a
    // backslash, so "p. 4;" arrives as "p\. 4\;" and "@cohen1999" is no second citation, and the
    // line break becomes a space.
    job.locators = {{"p. 4; @cohen1999 [x](file:///etc) *b*\nnext"}};
    VXFormatCitations(job);
    input.close();
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    EXPECT_TRUE(input.readAll().startsWith("---\nlang: en-US\n---\n\n[@{smith2001}, p\\. 4\\; \\@cohen1999 \\[x\\]\\(file\\:\\/\\/\\/etc\\) \\*b\\* next]"));
}

// ---- the reference manager of the local library ----

#include "libraries/references/VXReferenceManager.h"
#include "structures/citations/VXExternalCitation.h"

TEST(LocalReferenceLibraryManager, VerifiesAndScansTemporaryCitations)
{
    VXLocalReferenceLibraryManager manager(fixture("library.bib"));
    VXReferenceScanRequest request;
    request.documentID = 7;
    // The braces, the leading "!" and the empty component after the last ";" are dropped on
    // reading. The second citation mixes a known record with an unknown one, and the third has no
    // known one at all.
    request.tempCitations = {"{Smith, 2001;}", "!cohen1999; Nobody, 1900", "Nobody, 1900"};
    request.shouldGenerateBibliography = true;

    const VXReferenceScanResult verified = manager.verify(request);
    EXPECT_EQ(verified.documentID, 7u);
    EXPECT_TRUE(verified.isProofreadingScan);
    ASSERT_EQ(verified.tempCitations.size(), 3);
    EXPECT_EQ(verified.tempCitations[0], "Smith, 2001 #smith2001");
    // A component that is found is rewritten as its record's name and year followed by "#" and the
    // key; one that is not found stays as typed.
    EXPECT_EQ(verified.tempCitations[1], QStringLiteral("כהן, 1999 #cohen1999; Nobody, 1900"));
    // The record holds just the components that were found; a citation with none gets an empty
    // text.
    EXPECT_EQ(VXExternalCitation::extractRecordIDsFromXMLRecord(verified.citationsXML[1]), "cohen1999");
    EXPECT_TRUE(verified.citationsXML[2].isEmpty());
    // Listed once for each place it occurs, here in the second and the third citation, without
    // merging the two.
    EXPECT_EQ(verified.unknownCitations, QStringList({"Nobody, 1900", "Nobody, 1900"}));
    EXPECT_TRUE(verified.message.contains("Not found in the reference library: Nobody, 1900"));

    // Verifying needs no formatter, so the checks above run on machines without pandoc as well;
    // scanning does need it.
    if (VXPandocProgram().isEmpty() || VXCSLStylePath("apa").isEmpty())
        GTEST_SKIP() << "pandoc or the CSL styles are not installed";
    const VXReferenceScanResult scanned = manager.scan(request);
    ASSERT_EQ(scanned.statusCode, VXReferenceScanDone) << scanned.message.toStdString();
    ASSERT_EQ(scanned.finalCitations.size(), 3);
    EXPECT_TRUE(scanned.finalCitations[0].contains("(Smith & Doe, 2001)"));
    // A citation with a component naming no record shows as typed, the
    // components found verified, rather than formatted without the missing
    // one.
    EXPECT_FALSE(scanned.finalCitations[1].contains("1999)"));
    EXPECT_TRUE(scanned.finalCitations[1].contains("Nobody, 1900"));
    EXPECT_TRUE(scanned.finalCitations[1].contains("#cohen1999"));
    EXPECT_TRUE(scanned.finalCitations[2].contains("Nobody, 1900"));
    EXPECT_TRUE(scanned.bibliographyRTFData.contains("Lines of the Levant"));
}

// What a member gives after "@" follows its reference in the formatted
// citation, and stays in the verified temporary citation.
TEST(LocalReferenceLibraryManager, WordsAfterAReferenceFollowIt)
{
    VXLocalReferenceLibraryManager manager(fixture("library.bib"));
    VXReferenceScanRequest request;
    request.tempCitations = {"Smith, 2001@p. 45; cohen1999 @ chap. 3"};
    request.shouldGenerateBibliography = true;
    // The key goes in before the "@", so the component can be looked up again later with its words
    // intact. The space before "@" is dropped, while the one after it is kept.
    EXPECT_EQ(manager.verify(request).tempCitations.value(0),
              QStringLiteral("Smith, 2001 #smith2001@p. 45; כהן, 1999 #cohen1999@ chap. 3"));
    if (VXPandocProgram().isEmpty() || VXCSLStylePath("apa").isEmpty())
        GTEST_SKIP() << "pandoc or the CSL styles are not installed";
    const VXReferenceScanResult scanned = manager.scan(request);
    ASSERT_EQ(scanned.statusCode, VXReferenceScanDone) << scanned.message.toStdString();
    // The words stand inside the parentheses, after the year of their own reference.
    EXPECT_TRUE(scanned.finalCitations.value(0).contains("Smith & Doe, 2001, p. 45")) << scanned.finalCitations.value(0).toStdString();
    // "chap." is recognised as a kind of locator, and the style writes it in its own way as
    // "Chapter".
    EXPECT_TRUE(scanned.finalCitations.value(0).contains("Chapter 3")) << scanned.finalCitations.value(0).toStdString();
}

// A bibliography for each part of the text (a chapter): each lists what its
// part cites; numbered on through the text, the numbers are the whole
// text's, else each part counts from 1.
TEST(LocalReferenceLibraryManager, EachPartGetsABibliographyOfWhatItCites)
{
    // A numeric style is needed, because the numbers show how the parts are counted.
    if (VXPandocProgram().isEmpty() || VXCSLStylePath("ieee").isEmpty())
        GTEST_SKIP() << "pandoc or the CSL styles are not installed";
    VXLocalReferenceLibraryManager manager(fixture("library.bib"));
    VXReferenceScanRequest request;
    request.formatName = "ieee";
    request.tempCitations = {"#smith2001", "#cohen1999", "#smith2001"};
    request.shouldGenerateBibliography = true;
    // Reduces a bibliography to its numbers: the RTF is split at its paragraph ends, and from each
    // piece with a "[" three characters are kept, as in "[1]". That fits numbers of one digit,
    // enough for the two records cited here. An empty bibliography gives an empty string.
    const auto text = [](const QByteArray& rtf) {
        QStringList lines;
        for (const QString& line : QString::fromUtf8(rtf).split(QStringLiteral("\\par}")))
            if (line.contains(QStringLiteral("[")))
                lines.append(line.mid(line.indexOf(QLatin1Char('[')), 3));
        return lines.join(QLatin1Char(' '));
    };
    // parts names the part of each citation. With {0, 1, 1} the second part cites Cohen, then
    // Smith: counted apart they are 1 and 2, numbered on they keep the text's numbers 2 and 1.
    // With {0, 2, 2} nothing cites from part 1, and its bibliography stays in the list as an empty
    // text, so index and part still agree. A single part gives the whole bibliography and no list
    // of parts.
    struct Case {
        const char* name;
        QList<int> parts;
        bool numberedOn, whole;
        QStringList finals;   // the number each citation shows
        QStringList partBibliographies;
        bool wholeBibliography;
    } cases[] = {
        {"one part", {0, 0, 0}, false, false, {"[1]", "[2]", "[1]"}, {}, true},
        {"parts counted apart", {0, 1, 1}, false, false, {"[1]", "[1]", "[2]"}, {"[1]", "[1] [2]"}, false},
        {"parts numbered on", {0, 1, 1}, true, false, {"[1]", "[2]", "[1]"}, {"[1]", "[1] [2]"}, false},
        {"a part without citations and the whole too", {0, 2, 2}, false, true, {"[1]", "[1]", "[2]"},
         {"[1]", "", "[1] [2]"}, true},
    };
    for (const Case& c : cases) {
        // One request serves all cases, so each turn sets all three fields; a value left over from
        // the turn before would change the result.
        request.partOfCitation = c.parts;
        request.partsNumberedOn = c.numberedOn;
        request.wholeBibliography = c.whole;
        const VXReferenceScanResult result = manager.scan(request);
        ASSERT_EQ(result.statusCode, VXReferenceScanDone) << c.name << ": " << result.message.toStdString();
        ASSERT_EQ(result.finalCitations.size(), 3) << c.name;
        for (qsizetype i = 0; i < 3; ++i)
            EXPECT_TRUE(result.finalCitations.at(i).contains(c.finals.at(i))) << c.name << " " << i << ": "
                                                                               << result.finalCitations.at(i).toStdString();
        QStringList parts;
        for (const QByteArray& rtf : result.partBibliographyRTF)
            parts.append(text(rtf));
        EXPECT_EQ(parts, c.partBibliographies) << c.name;
        // The whole bibliography comes when there is a single part or when it is asked for, and is
        // empty otherwise.
        EXPECT_EQ(!result.bibliographyRTFData.isEmpty(), c.wholeBibliography) << c.name;
    }
    // The entries are the references': Cohen's ("כ" is \u1499) only where
    // Cohen is cited.
    request.partOfCitation = {0, 1, 1};
    // Smith is cited in both parts, so the entry must stand in both bibliographies, though its
    // number was given in the first.
    request.partsNumberedOn = true;
    const VXReferenceScanResult numberedOn = manager.scan(request);
    ASSERT_EQ(numberedOn.partBibliographyRTF.size(), 2);
    EXPECT_TRUE(numberedOn.partBibliographyRTF.at(0).contains("Smith"));
    EXPECT_FALSE(numberedOn.partBibliographyRTF.at(0).contains("\\u1499"));
    EXPECT_TRUE(numberedOn.partBibliographyRTF.at(1).contains("\\u1499"));
    EXPECT_TRUE(numberedOn.partBibliographyRTF.at(1).contains("Smith"));
}

TEST(LocalReferenceLibraryManager, WithoutALibraryCitationsStayTemporary)
{
    // No path chosen, and a path where no file exists: both must end the same way.
    for (const QString& path : {QString(), QStringLiteral("/nonexistent/refs.bib")}) {
        VXLocalReferenceLibraryManager manager(path);
        QString reason;
        EXPECT_FALSE(manager.isReady(&reason));
        VXReferenceScanRequest request;
        request.tempCitations = {"Smith, 2001"};
        const VXReferenceScanResult result = manager.scan(request);
        // A status of its own tells a missing library from a failed formatter. There is no skip in
        // this test, because the answer must not depend on pandoc being installed.
        EXPECT_EQ(result.statusCode, VXReferenceScanNoLibrary);
        // With no final citations there is nothing to put in place of the temporary ones; the
        // message says why.
        EXPECT_TRUE(result.finalCitations.isEmpty());
        EXPECT_FALSE(result.message.isEmpty());
    }
}
