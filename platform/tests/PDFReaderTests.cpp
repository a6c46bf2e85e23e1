#include "pf/PDFReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>

namespace {

// A PDF of a catalog, a page tree of one page, and streams: a plain one
// several pages of memory long (so that a mapped reader lets whole pages
// go), a compressed one, and one whose length is an object of its own. The
// page tree's kids may be given.
QByteArray pdfReaderTestFile(const QByteArray& longData, const QByteArray& packedData, const QByteArray& kids = "3 0 R")
{
    QByteArray packed(int(compressBound(uLong(packedData.size()))), '\0');
    uLongf packedSize = uLongf(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(packedData.constData()),
             uLong(packedData.size()));
    packed.resize(int(packedSize));

    QByteArray file = "%PDF-1.5\n";
    std::map<int, qsizetype> offsets;
    auto add = [&](int number, const QByteArray& body) {
        offsets[number] = file.size();
        file.append(QByteArray::number(number)).append(" 0 obj\n").append(body).append("\nendobj\n");
    };
    add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    add(2, "<< /Type /Pages /Kids [" + kids + "] /Count 1 >>");
    add(3, "<< /Type /Page /Parent 2 0 R /Contents [4 0 R 5 0 R] >>");
    add(4, "<< /Length " + QByteArray::number(longData.size()) + " >>\nstream\n" + longData + "\nendstream");
    add(5, "<< /Length 6 0 R /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream");
    add(6, QByteArray::number(packed.size()));
    const qsizetype xref = file.size();
    file.append("xref\n0 7\n0000000000 65535 f \n");
    for (const auto& [number, offset] : offsets)
        file.append(QByteArray::number(offset).rightJustified(10, '0')).append(" 00000 n \n");
    file.append("trailer\n<< /Size 7 /Root 1 0 R >>\nstartxref\n").append(QByteArray::number(xref)).append("\n%%EOF\n");
    return file;
}

TEST(PDFReader, AFileReadThroughItsMappingReadsAsItsBytes)
{
    QByteArray longData;
    for (int i = 0; longData.size() < 40000; ++i)
        longData.append("BT /F1 12 Tf (line ").append(QByteArray::number(i)).append(") Tj ET\n");
    const QByteArray packedData = QByteArray("q 1 0 0 1 0 0 cm Q\n").repeated(500);
    const QByteArray bytes = pdfReaderTestFile(longData, packedData);
    QTemporaryDir dir;
    const QString path = dir.filePath("read.pdf");
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    const std::unique_ptr<pf::PDFReader> inMemory = pf::PDFReader::read(bytes);
    const std::unique_ptr<pf::PDFReader> mapped = pf::PDFReader::readFile(path);
    ASSERT_TRUE(inMemory);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->bytes().size(), bytes.size());
    EXPECT_EQ(mapped->crossReferenceOffset(), inMemory->crossReferenceOffset());
    EXPECT_EQ(mapped->pages(), (std::vector<int>{3}));
    for (int number = 1; number <= 6; ++number) {
        QByteArray fromMapped, fromMemory;
        pf::writePDFValue(mapped->object(number), &fromMapped);
        pf::writePDFValue(inMemory->object(number), &fromMemory);
        EXPECT_EQ(fromMapped, fromMemory) << number;
    }
    // Each stream twice: the second read comes after the pages of the first
    // were let go, and the file is read again for it.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(mapped->streamData(4, 1 << 20), std::optional<QByteArray>(longData)) << pass;
        EXPECT_EQ(mapped->streamData(5, 1 << 20), std::optional<QByteArray>(packedData)) << pass;
    }
    EXPECT_EQ(mapped->streamData(5, 100), std::nullopt);   // inflated past the limit
    EXPECT_EQ(mapped->streamData(3, 1 << 20), std::nullopt); // no stream
}

TEST(PDFReader, AFileThatIsNoPdfOrIsMissingIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("other.pdf");
    for (const QByteArray& text : {QByteArray("plain text, no PDF at all\n"), QByteArray(),
                                   pdfReaderTestFile("x", "y").replace("startxref", "startxrof")}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        out.close();
        EXPECT_FALSE(pf::PDFReader::readFile(path)) << text.left(20).toStdString();
    }
    EXPECT_FALSE(pf::PDFReader::readFile(dir.filePath("missing.pdf")));
}

} // namespace

namespace {

// Numbers of the file past what an int holds are read as no object, never
// converted as they are (the input fuzzing found: a reference to object
// 9,999,999,999 in the value after "startxref").
TEST(PDFReader, NumbersOutOfRangeAreCheckedBeforeTheyAreConverted)
{
    QFile found(qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/fuzz/corpus/pdf_reader/reference-past-int.pdf"));
    ASSERT_TRUE(found.open(QIODevice::ReadOnly));
    EXPECT_FALSE(pf::PDFReader::read(found.readAll()));

    auto reader = pf::PDFReader::read(pdfReaderTestFile("x", "y", "99999999999999999999 0 R 9999999999 0 R 3 0 R"));
    ASSERT_TRUE(reader);
    const pf::PDFValue tree = reader->object(2);
    ASSERT_TRUE(tree.get("Kids"));
    const pf::PDFValue& kids = *tree.get("Kids");
    ASSERT_EQ(kids.items.size(), 3u);
    EXPECT_EQ(kids.items[0].object, 0);
    EXPECT_EQ(kids.items[1].object, 0);
    EXPECT_EQ(kids.items[2].object, 3);
    EXPECT_EQ(reader->pages().size(), 1u);
}

} // namespace
