/*
 * Puts together the smallest set of parts for a DOCX and writes them into a zip file. writeDocx
 * wraps the caller's body and relationship entries in their XML envelopes through the helpers
 * above it. The strings are joined as they come, with no escaping, so callers pass finished XML.
 */
#pragma once
// DOCX packages the benchmarks write for themselves: a main document of the
// body given, its relationships, and a picture when given.

#include "foundation/zip/VXZipWriter.h"

#include <QByteArray>
#include <QString>

namespace benchdocx {

// The body may use the prefixes w, r, wp, a and pic, which are declared here; another prefix would
// leave the XML malformed.
inline QByteArray docxDocument(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
           "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>"
        + body + "</w:body></w:document>";
}

inline QByteArray relationships(const QByteArray& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        + entries + "</Relationships>";
}

// The type is just the last part of the relationship's URI, such as "image". The target is
// relative to the part that owns the relationships: "word/document.xml" from the package root, but
// "media/a.png" from the main document.
inline QByteArray relationship(const QByteArray& id, const char* type, const QByteArray& target)
{
    return "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        + type + "\" Target=\"" + target + "\"/>";
}

inline bool writeDocx(const QString& path, const QByteArray& body, const QByteArray& documentRelationships, const QByteArray& png)
{
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    auto writer = VXZipWriter::zipWriterWithDestFilePath(path);
    // The chain stops at the first part that fails; the writer is closed in either case.
    bool ok = writer->addFileDataCompress(QStringLiteral("[Content_Types].xml"), types, true)
              && writer->addFileDataCompress(QStringLiteral("_rels/.rels"),
                                             relationships(relationship("rId1", "officeDocument", "word/document.xml")), true)
              && writer->addFileDataCompress(QStringLiteral("word/document.xml"), docxDocument(body), true)
              && writer->addFileDataCompress(QStringLiteral("word/_rels/document.xml.rels"),
                                             relationships(documentRelationships), true);
    // The picture's name is fixed, so a body that shows it needs a relationship with the target
    // "media/a.png".
    if (!png.isEmpty())
        ok = ok && writer->addFileDataCompress(QStringLiteral("word/media/a.png"), png, true);
    writer->close();
    return ok;
}

// A million paragraphs of one short line each.
inline bool writeMillionLinesDocx(const QString& path)
{
    // Each paragraph is 39 bytes, so the repeated body takes about 39 MB in memory before it is
    // wrapped and compressed.
    const QByteArray line = "<w:p><w:r><w:t>a line</w:t></w:r></w:p>";
    return writeDocx(path, line.repeated(1000000), {}, {});
}

} // namespace benchdocx
