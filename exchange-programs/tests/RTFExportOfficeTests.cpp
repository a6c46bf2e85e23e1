// Another program reads our RTF: documents written by tarsin-rtf-export are
// converted by the office suite to plain text and to PDF, one batch each;
// its text equals ours paragraph by paragraph, Hebrew and Arabic included,
// and its page count is within 15 % of ours.

#include "rtf/rtfimport/VXRTFImport.h"
#include "exchange-programs/tests/RTFImportTestSupport.h"


#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace rtfexportoffice {

QString builtProgram(const QString& name)
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QLatin1Char('/') + name;
}

bool run(const QString& program, const QStringList& arguments, const QString& config, QString* output = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(600000))
        return false;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList paragraphsOfFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QChar(0xFEFF));
    auto asText = pf::MutableAttributedString::create(text);
    return rtftest::plainParagraphs(asText.get());
}

TEST(RTFExportOffice, TheOfficeSuiteReadsOurTextAndLaysOutAsManyPages)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) << "the test setup installs it";
    QTemporaryDir folder;
    const QString config = folder.path() + QStringLiteral("/config");
    QDir().mkpath(config);
    const QString rtfFolder = folder.path() + QStringLiteral("/rtf");
    QDir().mkpath(rtfFolder);
    const QString source = qEnvironmentVariable("TARSIN_SOURCE_DIR");

    // The sample, and files of the office suite's own read into packages.
    QStringList packages{source + QStringLiteral("/extensions/sample/tests/PlainSample.tarsin")};
    for (const char* name : {"multilingual", "structures", "notes", "tpl-3modern", "book4"}) {
        const QString package = folder.path() + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".tarsin");
        ASSERT_TRUE(run(builtProgram(QStringLiteral("tarsin-rtf-import")),
                        {source + QStringLiteral("/exchange-programs/tests/fixtures/") + QString::fromLatin1(name) +
                             QStringLiteral(".rtf"),
                         package},
                        config))
            << name;
        packages << package;
    }
    QStringList exported;
    QMap<QString, int> ourPages;
    for (const QString& package : packages) {
        const QString name = QFileInfo(package).completeBaseName();
        const QString rtf = rtfFolder + QLatin1Char('/') + name + QStringLiteral(".rtf");
        QString output;
        ASSERT_TRUE(run(builtProgram(QStringLiteral("tarsin-rtf-export")), {package, rtf, QStringLiteral("--pages")}, config,
                        &output))
            << name.toStdString();
        ourPages[name] = QRegularExpression(QStringLiteral("pages: (\\d+)")).match(output).captured(1).toInt();
        exported << rtf;
    }

    // One call of the office suite for each kind of result.
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + folder.path() + QStringLiteral("/office");
    const QString textFolder = folder.path() + QStringLiteral("/text");
    const QString pdfFolder = folder.path() + QStringLiteral("/pdf");
    ASSERT_TRUE(run(QStringLiteral("soffice"),
                    QStringList{profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), textFolder} +
                        exported,
                    config));
    ASSERT_TRUE(run(QStringLiteral("soffice"),
                    QStringList{profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                QStringLiteral("--outdir"), pdfFolder} +
                        exported,
                    config));

    for (const QString& package : packages) {
        const QString name = QFileInfo(package).completeBaseName();
        // Ours: the exported file as our reader reads it (which the round
        // trip tests hold to the document's own text), with autotitles and
        // locators as the text they show.
        QFile file(rtfFolder + QLatin1Char('/') + name + QStringLiteral(".rtf"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray rtf = file.readAll();
        VXRTFImportedDocument read;
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(VXRTFImportDocument(rtf, &read, &error)) << name.toStdString();
        pf::Ref<pf::MutableAttributedString> text = read.text;
        // Notes numbered anew on every page have no number in a text without
        // pages: the office suite writes each mark as 0.
        if (rtf.contains("\\ftnrstpg")) {
            const QString plain = text->string();
            for (qsizetype at = plain.lastIndexOf(QChar(0xF600)); at >= 0; at = at > 0 ? plain.lastIndexOf(QChar(0xF600), at - 1) : -1)
                text->replaceCharactersInRangeWithString(pf::makeRange(uint64_t(at), 1), QStringLiteral("0"));
        }
        const QStringList ours = rtftest::plainParagraphs(text.get());
        const QStringList theirs = paragraphsOfFile(textFolder + QLatin1Char('/') + name + QStringLiteral(".txt"));
        EXPECT_EQ(theirs, ours) << name.toStdString();

        QString info;
        ASSERT_TRUE(run(QStringLiteral("pdfinfo"), {pdfFolder + QLatin1Char('/') + name + QStringLiteral(".pdf")}, config, &info));
        int theirPages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        // The office suite starts the endnotes on a page of their own; ours
        // follow the text on its last page.
        if (name == QStringLiteral("structures"))
            --theirPages;
        EXPECT_GT(theirPages, 0) << name.toStdString();
        EXPECT_LE(std::abs(ourPages[name] - theirPages), std::max(0.0, std::floor(ourPages[name] * 0.15)))
            << name.toStdString() << ": ours " << ourPages[name] << ", theirs " << theirPages;
    }
}

// A page reference is written with the page our layout gave its target as
// the field's result: the office suite shows that result as it is.
TEST(RTFExportOffice, PageReferencesCarryThePageOurLayoutShows)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) << "the test setup installs it";
    QTemporaryDir folder;
    const QString config = folder.path() + QStringLiteral("/config");
    QDir().mkpath(config);
    const QString source = folder.path() + QStringLiteral("/references.rtf");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}"
               "{\\*\\bkmkstart first}{\\*\\bkmkend first}First page.\\par "
               "See page {\\field{\\*\\fldinst PAGEREF second}{\\fldrslt }} for the second.\\par\\page "
               "{\\*\\bkmkstart second}{\\*\\bkmkend second}Second page.\\par "
               "See page {\\field{\\*\\fldinst PAGEREF first}{\\fldrslt }} for the first.\\par}");
    file.close();
    const QString package = folder.path() + QStringLiteral("/references.tarsin");
    const QString exported = folder.path() + QStringLiteral("/out/references.rtf");
    QDir().mkpath(folder.path() + QStringLiteral("/out"));
    ASSERT_TRUE(run(builtProgram(QStringLiteral("tarsin-rtf-import")), {source, package}, config));
    ASSERT_TRUE(run(builtProgram(QStringLiteral("tarsin-rtf-export")), {package, exported}, config));
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + folder.path() + QStringLiteral("/office");
    const QString textFolder = folder.path() + QStringLiteral("/text");
    ASSERT_TRUE(run(QStringLiteral("soffice"),
                    {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                     QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), textFolder, exported},
                    config));
    const QStringList theirs = paragraphsOfFile(textFolder + QStringLiteral("/references.txt"));
    EXPECT_EQ(theirs, (QStringList{QStringLiteral("First page."), QStringLiteral("See page 2 for the second."),
                                   QStringLiteral("Second page."), QStringLiteral("See page 1 for the first.")}));
}

} // namespace rtfexportoffice
