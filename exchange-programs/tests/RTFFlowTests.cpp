// Imported documents flow and draw: each fixture read by tarsin-rtf-import
// into a package and drawn whole by tarsin-preview gives a PDF whose page
// count is within 15 % of the office suite's PDF of the same file, and
// whose text holds every word of every paragraph the office suite reads.
// The programs see only the fonts the test set-up installs.

#include "exchange-programs/tests/RTFImportTestSupport.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>

namespace {

QString builtProgram(const QString& relative)
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QLatin1Char('/') + relative;
}

// A fontconfig set-up of its own for the programs: the font folders of the
// packages the test set-up installs and the system's rules, but no other
// folder, so a font installed on the side changes no page and no word.
QString pinnedFontConfiguration(const QString& folder)
{
    QString conf = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n");
    for (const char* fonts : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto", "/usr/share/fonts/truetype/ezra",
                              "/usr/share/fonts/opentype/urw-base35", "/usr/share/fonts/truetype/libreoffice"})
        conf += QStringLiteral("  <dir>%1</dir>\n").arg(QString::fromLatin1(fonts));
    conf += QStringLiteral("  <cachedir>/var/cache/fontconfig</cachedir>\n  <cachedir>%1/fontconfig-cache</cachedir>\n").arg(folder);
    // The rules, but none that reads the user's own configuration.
    const QDir rules(QStringLiteral("/etc/fonts/conf.d"));
    for (const QString& rule : rules.entryList({QStringLiteral("*.conf")}, QDir::Files, QDir::Name))
        if (rule != QStringLiteral("50-user.conf") && rule != QStringLiteral("51-local.conf"))
            conf += QStringLiteral("  <include ignore_missing=\"yes\">%1</include>\n").arg(rules.filePath(rule));
    conf += QStringLiteral("</fontconfig>\n");
    const QString path = folder + QStringLiteral("/fonts.conf");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(conf.toUtf8());
    return path;
}

bool runProgram(const QString& program, const QStringList& arguments, const QString& configFolder, QString* output = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), configFolder + QStringLiteral("/fonts.conf"));
    // The programs' own leak reports are the business of their own tests.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(300000))
        return false;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QSet<QString> words(const QString& text)
{
    QSet<QString> found;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")), Qt::SkipEmptyParts))
        found.insert(word);
    return found;
}

TEST(RTFImportFlow, ImportedFixturesDrawAsManyPagesAsTheOfficeSuiteAndAllTheirWords)
{
    QTemporaryDir folder;
    const QString config = folder.path() + QStringLiteral("/config");
    QDir().mkpath(config + QStringLiteral("/com.vindar.tarsin"));
    QFile ini(config + QStringLiteral("/com.vindar.tarsin/com.vindar.tarsin.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\nVXQuickViewPreviewLimit=-1\n");   // every page, not the first ten
    ini.close();
    pinnedFontConfiguration(config);

    const QStringList lines = QString::fromUtf8(rtftest::fixture(QStringLiteral("soffice-pages.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines) {
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        int theirPages = line.section(QLatin1Char(' '), 1, 1).toInt();
        const QString source = qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/exchange-programs/tests/fixtures/") + name + QStringLiteral(".rtf");
        const QString package = folder.path() + QLatin1Char('/') + name + QStringLiteral(".tarsin");
        const QString pdf = folder.path() + QLatin1Char('/') + name + QStringLiteral(".pdf");
        ASSERT_TRUE(runProgram(builtProgram(QStringLiteral("tarsin-rtf-import")), {source, package}, config)) << name.toStdString();
        ASSERT_TRUE(runProgram(builtProgram(QStringLiteral("../preview/tarsin-preview")), {package, pdf}, config))
            << name.toStdString();

        QString info;
        ASSERT_TRUE(runProgram(QStringLiteral("pdfinfo"), {pdf}, config, &info));
        const int ourPages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        // The office suite starts the endnotes on a page of their own; ours
        // follow the text on its last page.
        if (name == QStringLiteral("structures"))
            --theirPages;
        EXPECT_LE(std::abs(ourPages - theirPages), std::max(0.0, std::floor(theirPages * 0.15))) << name.toStdString();

        QString drawn;
        ASSERT_TRUE(runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, config, &drawn));
        const QSet<QString> drawnWords = words(drawn);
        QString office = QString::fromUtf8(rtftest::fixture(name + QStringLiteral(".soffice.txt")));
        for (const QString& paragraph : office.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QSet<QString> missing = words(paragraph) - drawnWords;
            // A lam before an alef is drawn as one ligature glyph, whose text
            // in the PDF does not read back as the two letters; every other
            // word must be there.
            static const QRegularExpression lamAlef(QStringLiteral("\\x{0644}[\\x{0622}\\x{0623}\\x{0625}\\x{0627}]"));
            missing.removeIf([](const QString& word) { return word.contains(lamAlef); });
            // A word broken after its hyphen at a line end is read back by
            // pdftotext as one word without the hyphen ("resource-" and
            // "persons" as "resourcepersons"): such a pair counts as drawn.
            const QSet<QString> paragraphWords = words(paragraph);
            missing.removeIf([&](const QString& word) {
                for (const QString& other : paragraphWords)
                    if (drawnWords.contains(word + other) || drawnWords.contains(other + word))
                        return true;
                return false;
            });
            EXPECT_TRUE(missing.isEmpty()) << name.toStdString() << ": " << paragraph.toStdString() << " lacks "
                                           << QStringList(missing.values()).join(QLatin1Char(' ')).toStdString();
        }
    }
}

// A header of five lines takes the room its lines need on every page, the
// first included: the body starts below its last line, never over it.
TEST(RTFImportFlow, TheBodyStartsBelowAHeadersLastLine)
{
    QTemporaryDir folder;
    const QString config = folder.path() + QStringLiteral("/config");
    QDir().mkpath(config);
    pinnedFontConfiguration(config);
    const QString source = folder.path() + QStringLiteral("/header.rtf");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\margt1440"
               "{\\header\\pard\\fs24 Head one\\par Head two\\par Head three\\par Head four\\par Head last\\par}"
               "\\pard\\fs24 Firstline of the body.\\page Secondpage.\\par}");
    file.close();
    const QString package = folder.path() + QStringLiteral("/header.tarsin");
    const QString pdf = folder.path() + QStringLiteral("/header.pdf");
    ASSERT_TRUE(runProgram(builtProgram(QStringLiteral("tarsin-rtf-import")), {source, package}, config));
    ASSERT_TRUE(runProgram(builtProgram(QStringLiteral("../preview/tarsin-preview")), {package, pdf}, config));
    QString boxes;
    ASSERT_TRUE(runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, config, &boxes));
    // Each word's top and bottom, page by page.
    const QStringList pages = boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1);
    ASSERT_EQ(pages.size(), 2) << boxes.toStdString();
    static const QRegularExpression word(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*yMax=\"([0-9.]+)\">([^<]+)</word>"));
    for (qsizetype page = 0; page < pages.size(); ++page) {
        double lastHeaderBottom = -1, bodyTop = -1;
        for (const QRegularExpressionMatch& m : word.globalMatch(pages[page])) {
            if (m.captured(3) == QStringLiteral("last"))
                lastHeaderBottom = m.captured(2).toDouble();
            if (m.captured(3) == QStringLiteral("Firstline") || m.captured(3) == QStringLiteral("Secondpage."))
                bodyTop = m.captured(1).toDouble();
        }
        ASSERT_GT(lastHeaderBottom, 0) << page;
        ASSERT_GT(bodyTop, 0) << page;
        EXPECT_GE(bodyTop + 0.01, lastHeaderBottom) << "page " << page + 1;
    }
}

TEST(RTFImportFlow, TheDocumentsPaperAndMarginsAndAPageReferenceShowAsTheOfficeSuiteShowsThem)
{
    // Margins of the document's own (no section gives any), a bookmark on
    // the first page and a page reference on the second whose stored result
    // is a stale 12: the office suite's PDF and ours have the same pages,
    // the first word at the same place, page 1 ending on the same line, and
    // the reference reading "page 1"; so does our plain text.
    QTemporaryDir folder;
    const QString config = folder.path() + QStringLiteral("/config");
    QDir().mkpath(config);
    pinnedFontConfiguration(config);
    QByteArray lines;
    for (int i = 1; i < 70; ++i)
        lines += "Line " + QByteArray::number(i) + " of the long text.\\par ";
    const QString source = folder.path() + QStringLiteral("/pageref.rtf");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\paperw11906\\paperh16838"
               "\\margl2160\\margr2880\\margt2880\\margb2880\\pard\\fs24 {\\*\\bkmkstart mark1}{\\*\\bkmkend mark1}Target here.\\par "
               + lines + "See page {\\field{\\*\\fldinst PAGEREF mark1 \\\\h}{\\fldrslt 12}} for it.\\par}");
    file.close();
    const QString package = folder.path() + QStringLiteral("/pageref.tarsin");
    const QString pdf = folder.path() + QStringLiteral("/pageref.pdf");
    const QString text = folder.path() + QStringLiteral("/pageref.txt");
    ASSERT_TRUE(runProgram(builtProgram(QStringLiteral("tarsin-rtf-import")), {source, package}, config));
    ASSERT_TRUE(runProgram(builtProgram(QStringLiteral("../preview/tarsin-preview")), {package, pdf}, config));
    ASSERT_TRUE(runProgram(builtProgram(QStringLiteral("tarsin-rtf-export")),
                           {package, folder.path() + QStringLiteral("/out.rtf"), QStringLiteral("--text"), text}, config));
    QProcess office;
    office.start(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://%1/office").arg(folder.path()),
                                             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                             QStringLiteral("--outdir"), folder.path() + QStringLiteral("/office"), source});
    ASSERT_TRUE(office.waitForFinished(180000));
    struct Reading {
        QStringList pages;   // each page's words
        double firstX = 0, firstY = 0;
    };
    const auto read = [&](const QString& path) {
        Reading reading;
        QString boxes;
        runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}, config, &boxes);
        static const QRegularExpression word(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]+)</word>"));
        for (const QString& page : boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
            QStringList found;
            for (const QRegularExpressionMatch& m : word.globalMatch(page)) {
                if (reading.pages.isEmpty() && found.isEmpty()) {
                    reading.firstX = m.captured(1).toDouble();
                    reading.firstY = m.captured(2).toDouble();
                }
                found.append(m.captured(3));
            }
            reading.pages.append(found.join(QLatin1Char(' ')));
        }
        return reading;
    };
    const Reading theirs = read(folder.path() + QStringLiteral("/office/pageref.pdf"));
    const Reading ours = read(pdf);
    ASSERT_EQ(theirs.pages.size(), 2);
    ASSERT_EQ(ours.pages.size(), theirs.pages.size());
    EXPECT_NEAR(ours.firstX, theirs.firstX, 1.0);
    EXPECT_NEAR(ours.firstY, theirs.firstY, 2.0);
    EXPECT_TRUE(theirs.pages[1].contains(QStringLiteral("See page 1 for it."))) << theirs.pages[1].toStdString();
    EXPECT_EQ(ours.pages[0].section(QLatin1Char(' '), -6), theirs.pages[0].section(QLatin1Char(' '), -6));
    EXPECT_TRUE(ours.pages[1].contains(QStringLiteral("See page 1 for it."))) << ours.pages[1].toStdString();
    QFile plain(text);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(plain.readAll()).contains(QStringLiteral("\nSee page 1 for it.\n")));
}

// The first page's size in a PDF, as pdftotext gives it.
QString firstPageSize(const QString& pdf, const QString& config)
{
    QString boxes;
    runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")},
               config, &boxes);
    static const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    const QRegularExpressionMatch m = page.match(boxes);
    return m.hasMatch() ? QStringLiteral("%1 x %2").arg(std::lround(m.captured(1).toDouble())).arg(std::lround(m.captured(2).toDouble()))
                        : QString();
}

// The paper an RTF file names (\paperw, \paperh) is the paper of the
// imported document: its pages have the size of the office suite's pages.
// A file that names none keeps the document's own paper (and its page
// count, which the fixtures' test checks).
TEST(RTFImportFlow, ThePaperTheFileNamesIsTheDocumentsPaper)
{
    QTemporaryDir folder;
    const QString config = folder.path() + QStringLiteral("/config");
    QDir().mkpath(config);
    pinnedFontConfiguration(config);
    struct Paper {
        const char* name;
        const char* words;
    };
    const Paper papers[] = {
        {"letter", "\\paperw12240\\paperh15840"},
        {"legal", "\\paperw12240\\paperh20160\\margl1440\\margr1440"},
        {"a5", "\\paperw8391\\paperh11906"},
    };
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.name);
        const QString stem = folder.path() + QLatin1Char('/') + QLatin1String(paper.name);
        QFile file(stem + QStringLiteral(".rtf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}") + paper.words +
                   "\\pard\\fs24 The paper of this file.\\par}");
        file.close();
        ASSERT_TRUE(runProgram(builtProgram(QStringLiteral("tarsin-rtf-import")), {stem + QStringLiteral(".rtf"), stem + QStringLiteral(".tarsin")},
                               config));
        ASSERT_TRUE(runProgram(builtProgram(QStringLiteral("../preview/tarsin-preview")),
                               {stem + QStringLiteral(".tarsin"), stem + QStringLiteral(".pdf")}, config));
        QProcess office;
        office.start(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://%1/office").arg(folder.path()),
                                                 QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                                 QStringLiteral("--outdir"), folder.path() + QStringLiteral("/office"),
                                                 stem + QStringLiteral(".rtf")});
        ASSERT_TRUE(office.waitForFinished(180000));
        const QString theirs = firstPageSize(folder.path() + QStringLiteral("/office/") + QLatin1String(paper.name) + QStringLiteral(".pdf"), config);
        ASSERT_FALSE(theirs.isEmpty());
        EXPECT_EQ(firstPageSize(stem + QStringLiteral(".pdf"), config).toStdString(), theirs.toStdString());
    }
}

} // namespace

// A file without notes imports with the footnote and endnote streams every
// document has: the footnotes on Control+Alt+N, the endnotes at the end of
// the document; a file with footnotes keeps its own and gains the endnotes.
TEST(RTFImportFlow, AnImportHasAFootnoteAndAnEndnoteStream)
{
    QTemporaryDir folder;
    const QString config = folder.path() + QStringLiteral("/config");
    QDir().mkpath(config);
    const struct {
        const char* name;
        const char* rtf;
        const char* footnoteName;
    } cases[] = {
        {"plain", "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0 Plain {\\b Bold} end.\\par}", "Footnote"},
        {"footnote", "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0 Text{\\chftn{\\footnote\\pard\\chftn A note.}}\\par}",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = folder.path() + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral(".rtf");
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.rtf);
        file.close();
        const QString package = folder.path() + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral(".tarsin");
        ASSERT_TRUE(runProgram(builtProgram(QStringLiteral("tarsin-rtf-import")), {source, package}, config));
        QString xml;
        ASSERT_TRUE(runProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), package, QStringLiteral("main.xml")}, config, &xml));
        static const QRegularExpression stream(QStringLiteral("<note-stream ref='[^']*'><name>([^<]*)</name>.*?<shortcut(?:/>|>([^<]*)</shortcut>).*?<note-style>([^<]*)</note-style>"));
        QStringList positions, shortcuts, names;
        for (const QRegularExpressionMatch& m : stream.globalMatch(xml)) {
            names.append(m.captured(1));
            shortcuts.append(m.captured(2));
            const QRegularExpression style(QStringLiteral("<note-style ref='%1'>.*?<note-position value='([^']*)'/>")
                                               .arg(QRegularExpression::escape(m.captured(3))));
            positions.append(style.match(xml).captured(1));
        }
        ASSERT_EQ(positions.size(), 2) << xml.left(2000).toStdString();
        EXPECT_NE(positions[0], QStringLiteral("end-of-document"));
        EXPECT_EQ(positions[1], QStringLiteral("end-of-document"));
        EXPECT_EQ(names[1], QStringLiteral("Endnote"));
        if (c.footnoteName) {
            EXPECT_EQ(names[0], QLatin1String(c.footnoteName));
            EXPECT_EQ(shortcuts[0], QStringLiteral("N"));
        }
    }
}
