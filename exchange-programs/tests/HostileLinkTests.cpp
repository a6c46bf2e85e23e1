// Links of every scheme an imported document may hold, exported to each
// format: only web and mail addresses and places in the document become
// links; the rest keep their shown text, plain. Each output is read as its
// readers would: the DOCX relationships and anchors (by pandoc), the RTF
// fields, the book's anchors, the PDF's link actions (qpdf).

#include "exchange-programs/tests/ExportProgramSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace hostilelinktest {

using namespace exportprogramtest;

QSet<QString> matches(const QString& text, const QString& pattern)
{
    QSet<QString> found;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        found.insert(it.next().captured(1));
    return found;
}

QString run(const QString& program, const QStringList& arguments)
{
    const ProgramRun ran = runTool(program, arguments);
    EXPECT_EQ(ran.exitCode, 0) << program.toStdString() << ": " << ran.err.toStdString();
    return ran.out;
}

struct Output {
    const char* extension;
    // The link targets the output holds, and its text.
    QSet<QString> (*links)(const QString& path);
    QString (*text)(const QString& path);
};

TEST(HostileLinks, OnlyTheAllowedSchemesGoOutAsLinks)
{
    QTemporaryDir folder;
    const QString document = folder.filePath(QStringLiteral("links.tarsin"));
    run(builtProgram(QStringLiteral("tarsin-rtf-import")),
        {qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/exchange-programs/tests/fixtures/hostile-links.rtf"), document});
    const Output outputs[] = {
        {"docx",
         [](const QString& path) {
             return matches(run(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("docx"), QStringLiteral("-t"),
                                                           QStringLiteral("html"), path}),
                            QStringLiteral("href=\"([^\"]*)\""))
                 // What any reader finds: every relationship to an outside target.
                 | matches(run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("word/_rels/document.xml.rels")}),
                           QStringLiteral("Target='([^']*)' TargetMode='External'"));
         },
         [](const QString& path) { return run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("word/document.xml")}); }},
        {"rtf",
         [](const QString& path) {
             QSet<QString> found = matches(QString::fromUtf8(contentsOf(path)), QStringLiteral("HYPERLINK \"([^\"]*)\""));
             for (const QString& place : matches(QString::fromUtf8(contentsOf(path)), QStringLiteral("HYPERLINK \\\\\\\\l \"([^\"]*)\"")))
                 found.insert(QLatin1Char('#') + place);
             return found;
         },
         [](const QString& path) { return QString::fromUtf8(contentsOf(path)); }},
        {"epub",
         [](const QString& path) {
             QSet<QString> found;
             // The text's own units; the contents page links to them.
             for (QString href : matches(run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("OEBPS/content-unit-*.xhtml")}),
                                         QStringLiteral("<a [^>]*href='([^']*)'")))
                 found.insert(href.startsWith(QStringLiteral("content-unit-1.xhtml")) ? href.mid(20) : href);
             return found;
         },
         [](const QString& path) { return run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("OEBPS/*.xhtml")}); }},
        {"pdf",
         [](const QString& path) {
             const QString pdf = run(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path,
                                                              QStringLiteral("-")});
             QSet<QString> found = matches(pdf, QStringLiteral("/URI \\(([^)]*)\\)"));
             for (const QString& place : matches(pdf, QStringLiteral("/Dest \\(([^)]*)\\)")))
                 found.insert(QLatin1Char('#') + place);
             return found;
         },
         [](const QString& path) { return run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}); }},
    };
    const QSet<QString> allowed = {QStringLiteral("https://example.org/allowed"), QStringLiteral("mailto:someone@example.org"),
                                   QStringLiteral("#place")};
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.extension);
        const QString path = folder.filePath(QStringLiteral("out.") + QLatin1String(output.extension));
        run(builtProgram(QStringLiteral("tarsin-export")), {document, path});
        const QSet<QString> links = output.links(path);
        EXPECT_EQ(links, allowed) << QStringList(links.values()).join(QLatin1Char(' ')).toStdString();
        // Every refused link keeps its shown text.
        const QString text = output.text(path);
        for (int i = 1; i <= 16; ++i)
            EXPECT_TRUE(text.contains(QStringLiteral("hostile%1").arg(i, 2, 10, QLatin1Char('0')))) << i;
    }
}

} // namespace hostilelinktest
