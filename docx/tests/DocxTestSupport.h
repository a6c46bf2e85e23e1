/*
 * Builds small word-processing packages in memory and puts them on disk for a test to read. Body
 * XML and relationship entries are wrapped into whole parts, gathered by minimalPackage into an
 * ordered list, and handed to writePackage. Text is joined as given, with no escaping or checking,
 * so a test decides exactly which XML the reader meets.
 */
#pragma once
// Helpers of the DOCX tests: packages written from parts given as text, and
// the folder of committed fixtures.

#include "foundation/zip/VXZipWriter.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace docxtest {

using Parts = std::vector<std::pair<QString, QByteArray>>;

// Writes the parts, in order, as a zip archive at the path.
inline void writePackage(const QString& path, const Parts& parts)
{
    auto writer = VXZipWriter::zipWriterWithDestFilePath(path);
    // A failed assertion returns from this function only, before close; the calling test runs on
    // unless it checks for a fatal failure.
    for (const auto& [name, bytes] : parts)
        ASSERT_TRUE(writer->addFileDataCompress(name, bytes, true)) << qPrintable(name);
    writer->close();
}

// The body may use the prefixes w, r, wp, a and pic; any other must be declared inside the body
// itself.
inline QByteArray wordDocument(const QByteArray& body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                      "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>")
        + body + "</w:body></w:document>";
}

inline QByteArray relationships(const QByteArray& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        + entries + "</Relationships>";
}

// typeName is just the last segment of the type URI, such as "officeDocument". An ampersand in the
// target must arrive already escaped.
inline QByteArray relationship(const char* id, const char* typeName, const char* target, bool external = false)
{
    return QByteArray("<Relationship Id=\"") + id
        + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + typeName + "\" Target=\""
        + target + "\"" + (external ? " TargetMode=\"External\"" : "") + "/>";
}

// The root relationship to word/document.xml and the document's own
// relationships beside the parts given.
inline Parts minimalPackage(const QByteArray& body, const QByteArray& documentRelationships = {},
                            const Parts& more = {})
{
    Parts parts = {{QStringLiteral("_rels/.rels"), relationships(relationship("rId1", "officeDocument", "word/document.xml"))},
                   {QStringLiteral("word/document.xml"), wordDocument(body)}};
    // Without entries the part is left out altogether, not written empty.
    if (!documentRelationships.isEmpty())
        parts.push_back({QStringLiteral("word/_rels/document.xml.rels"), relationships(documentRelationships)});
    // Names are not compared, so a part here that repeats an earlier name becomes a second entry.
    // A content types part is present only if given here.
    parts.insert(parts.end(), more.begin(), more.end());
    return parts;
}

// The committed fixtures.
inline QString fixturePath(const QString& name)
{
    // With the variable unset the path starts at /docx.
    return QString::fromLocal8Bit(qgetenv("TARSIN_SOURCE_DIR")) + QStringLiteral("/docx/tests/fixtures/") + name;
}

} // namespace docxtest
