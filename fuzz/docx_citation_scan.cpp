// Reads arbitrary bytes as a DOCX file scanned for temporary citations.
// Bytes that start like a zip archive are the file; any other bytes are
// the main document part of a fresh package (and, split at U+001E, its
// footnotes part, then its styles part). The scanner reads the default
// language, lists, embeds formatted citations and a
// bibliography (RTF made from the input too), unscans and sets a custom
// property: each step answers or gives a reason, never crashes, and what
// it writes parses again. Writing the new file (a synced file per input)
// is left to the tests.

#include "docx/scan/VXDXBSPartScanner.h"
#include "docx/scan/VXDXBSXMLNode.h"
#include "docx/scan/VXDXBibliographyScanner.h"

#include "foundation/zip/VXZipWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace {

const QString& packagePath()
{
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_docx_citation_scan_%1.docx").arg(getpid());
    return path;
}

void writePackage(const QByteArray& bytes)
{
    QFile::remove(packagePath());
    if (bytes.startsWith("PK")) {
        QFile file(packagePath());
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return;
    }
    const QList<QByteArray> pieces = bytes.split('\x1e');
    auto writer = VXZipWriter::zipWriterWithDestFilePath(packagePath());
    writer->addFileDataCompress(
        QStringLiteral("_rels/.rels"),
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>",
        false);
    writer->addFileDataCompress(
        QStringLiteral("word/_rels/document.xml.rels"),
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes\" Target=\"footnotes.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/></Relationships>",
        false);
    writer->addFileDataCompress(QStringLiteral("word/document.xml"), pieces.value(0), false);
    if (pieces.size() > 1)
        writer->addFileDataCompress(QStringLiteral("word/footnotes.xml"), pieces.value(1), false);
    if (pieces.size() > 2)
        writer->addFileDataCompress(QStringLiteral("word/styles.xml"), pieces.value(2), false);
    writer->close();
}

// What the scanner writes must read again.
void expectParses(const std::optional<QByteArray>& part, bool inputParsed)
{
    if (part && inputParsed && !VXDXBSParseTree(*part))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The part alone, through each pass.
    const QByteArray part = bytes.split('\x1e').value(0);
    const bool parses = bool(VXDXBSParseTree(part));
    std::vector<VXDXBSItem> items;
    QString reason;
    if (!VXDXBSPartScanner::listItems(part, VXDXBSInMainText, {}, &items, &reason) && reason.isEmpty())
        std::abort();
    VXDXBSEmbedding embedding;
    const QString rtf = QStringLiteral("{\\rtf1 ") + QString::fromUtf8(bytes.left(64)) + QLatin1Char('}');
    for (size_t i = 0; i < items.size(); ++i)
        embedding.finalCitations.push_back(i % 3 == 2 ? std::optional<QString>() : std::optional<QString>(rtf));
    embedding.masterBibliographyRTF = rtf.toUtf8() + "{\\pard x\\par}";
    // A bibliography for each section, every other one empty.
    const size_t sections = size_t(std::count_if(items.begin(), items.end(),
                                                 [](const VXDXBSItem& item) { return item.type == VXDXBSItem::SectionBreak; }));
    for (size_t i = 0; i <= sections; ++i)
        embedding.sectionBibliographiesRTF.push_back(i % 2 ? QByteArray() : embedding.masterBibliographyRTF);
    const std::optional<QByteArray> embedded = VXDXBSPartScanner::embed(part, VXDXBSInMainText, {}, embedding, &reason);
    expectParses(embedded, parses);
    if (embedded)
        expectParses(VXDXBSPartScanner::unscan(*embedded, &reason), true);
    expectParses(VXDXBSPartScanner::unscan(part, &reason), parses);

    // The whole file.
    writePackage(bytes);
    VXDXBibliographyScanner scanner(packagePath());
    scanner.setBudgets(uint64_t(8) << 20, uint64_t(32) << 20);
    if (scanner.open(&reason) && scanner.unscan(&reason) && scanner.listCitations(&reason)) {
        (void)scanner.defaultLanguage();
        QStringList finals;
        for (size_t i = 0; i < scanner.citationItems().size(); ++i)
            finals << rtf;
        const QList<QByteArray> sectionBibliographies(embedding.sectionBibliographiesRTF.begin(),
                                                      embedding.sectionBibliographiesRTF.end());
        if (!scanner.scan(finals, sectionBibliographies, embedding.masterBibliographyRTF, 0, false, &reason) &&
            reason.isEmpty())
            std::abort();
        scanner.setCustomProperty(QString::fromUtf8(bytes.left(16)), QString::fromUtf8(bytes.right(16)));
        const std::optional<QString> back = scanner.customProperty(QString::fromUtf8(bytes.left(16)));
        (void)back;
    }
    QFile::remove(packagePath());
    return 0;
}
