#pragma once
// Documents made to hurt the programs, generated in the test (never
// committed): the sample's styles around a text of the test's choosing, kept
// as a package folder holding main.xml alone, or zipped.

#include "extensions/preview/tests/PreviewTestSupport.h"

#include <QByteArray>
#include <QString>

namespace hostile {

inline const QByteArray kParagraphStart = "<p style='ps-0' dir='ltr'><c style='cs-0' lang='tl-0'>";
inline const QByteArray kParagraphEnd = "</c></p>";

inline QByteArray paragraph(const QByteArray& content) { return kParagraphStart + content + kParagraphEnd; }

// Paragraphs each holding a table of one cell, the next paragraph in that
// cell, `depth` times, around the innermost words.
inline QByteArray nestedTables(int depth, const QByteArray& innermost = "deep")
{
    const QByteArray open =
        kParagraphStart +
        "<table><identification value='1'/><attributes><table-style>tas-0</table-style></attributes>"
        "<direction value='ltr'/><column-widths><column-width value='120'/></column-widths><rows><row-group>"
        "<row-heights><row-height value='20'/></row-heights><cells><cell v='2'><grid-rect x='0' y='0' w='1' h='1'/>"
        "<contents>";
    const QByteArray close = "</contents><attributes>ca-0</attributes></cell></cells></row-group></rows></table>" + kParagraphEnd;
    return open.repeated(depth) + paragraph(innermost) + close.repeated(depth);
}

// Text boxes each holding the next, `depth` times.
inline QByteArray nestedTextBoxes(int depth)
{
    const QByteArray open = kParagraphStart + "<text-box><frame-width value='100'/><frame-height value='40'/><text>";
    const QByteArray close = "</text><padding value='2'/></text-box>" + kParagraphEnd;
    return open.repeated(depth) + paragraph("deep") + close.repeated(depth);
}

// The sample's main.xml with its main text replaced by the paragraphs (one
// page range of one section); `setup`, when given, replaces the document
// setup's dictionary.
inline QByteArray mainXMLWithText(const QByteArray& paragraphs, const QByteArray& setup = QByteArray())
{
    PreviewTestFolder scratch;
    QByteArray xml = fileContents(scratch.expandedSample() + QStringLiteral("/main.xml"));
    const qsizetype start = xml.indexOf("<document-text>") + qsizetype(sizeof("<document-text>") - 1);
    const qsizetype end = xml.indexOf("</document-text>");
    xml.replace(start, end - start,
                "<page-range style='pgs-0'><section style='ss-0' column-order='ltr'>" + paragraphs + "</section></page-range>");
    if (!setup.isEmpty()) {
        const qsizetype from = xml.indexOf("<document-setup>");
        const qsizetype to = xml.indexOf("</document-setup>") + qsizetype(sizeof("</document-setup>") - 1);
        xml.replace(from, to - from, "<document-setup><dictionary>" + setup + "</dictionary></document-setup>");
    }
    return xml;
}

// A package folder in the test's folder holding main.xml alone.
inline QString packageFolder(const PreviewTestFolder& folder, const QString& name, const QByteArray& mainXML,
                             const QString& mainName = QStringLiteral("main.xml"))
{
    const QString package = folder.path(name);
    QDir().mkpath(package);
    writeFile(package + QLatin1Char('/') + mainName, mainXML);
    return package;
}

} // namespace hostile
