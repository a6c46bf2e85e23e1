// The codec's bounds and its interpreter child: images at the pixel bound
// decode and one past it is refused, but for large PNG and JPEG pictures,
// decoded at the size they are drawn; PDF pages are read in process with
// their size, page and errors; an EPS program runs in a child that keeps
// the parent's buffered output out of the page, stops a program that
// allocates without end with a memory error, and leaves no temporary files
// when it is stopped at its deadline.

#include "structures/objects/VXImageCodecImp.h"
#include "structures/objects/VXPostScriptChild.h"

#include <QBuffer>
#include <QDir>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdio_ext.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <tuple>

namespace {

pf::Ref<VXImage> decodeImage(const QByteArray& data, const char* extension, QString* error)
{
    return VXImageCodecImp().imageWithDataExtension(data, QString::fromLatin1(extension), error);
}

QByteArray epsProgramOfSize(int width, int height, const QByteArray& body)
{
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 " + QByteArray::number(width) + " " + QByteArray::number(height)
           + "\n%%EndComments\n" + body + "\n%%EOF\n";
}

const QByteArray kHalfRedEPS = epsProgramOfSize(40, 30, "1 0 0 setrgbcolor 0 0 20 30 rectfill showpage");

QByteArray pngChunk(const char* kind, const QByteArray& data)
{
    QByteArray chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.append(char(uint32_t(data.size()) >> shift));
    const QByteArray typed = QByteArray(kind) + data;
    chunk += typed;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.append(char(uint32_t(crc) >> shift));
    return chunk;
}

// A black RGB PNG of the given size, compressed row by row, so that no
// raster of that size is ever held to make it. With `rows` below `high`
// the pixel data stop early (enough for a reader that checks the header).
QByteArray blackPNG(uint32_t wide, uint32_t high, uint32_t rows)
{
    QByteArray header;
    for (uint32_t value : {wide, high})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.append(char(value >> shift));
    header.append("\x08\x02\x00\x00\x00", 5);   // 8 bits, RGB
    QByteArray compressed;
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    QByteArray row(qsizetype(wide) * 3 + 1, '\0');
    char out[65536];
    for (uint32_t y = 0; y < rows; ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = uInt(row.size());
        const int flush = y + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            compressed.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", compressed)
           + pngChunk("IEND", {});
}

// The header of a 24-bit BMP of that size with no pixels after it: a format
// decoded whole when read.
QByteArray bmpHeader(int32_t wide, int32_t high)
{
    QByteArray bmp;
    auto little = [&bmp](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp.append(char(value >> (8 * i)));
    };
    bmp += "BM";
    little(54 + uint32_t(wide) * 3 * uint32_t(high), 4);
    little(0, 4);
    little(54, 4);
    little(40, 4);
    little(uint32_t(wide), 4);
    little(uint32_t(high), 4);
    little(1, 2);
    little(24, 2);
    for (int i = 0; i < 6; ++i)
        little(0, 4);
    return bmp;
}

// A PDF whose pages are the given page dictionaries' entries (MediaBox,
// CropBox, Rotate), each drawing a red square in its lower left corner.
QByteArray handMadePDF(const QList<QByteArray>& pageEntries)
{
    QList<QByteArray> objects;
    QByteArray kids;
    const int firstPage = 3;
    for (qsizetype i = 0; i < pageEntries.size(); ++i)
        kids += QByteArray::number(firstPage + i) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R >>"
            << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageEntries.size()) + " >>";
    const QByteArray content = "1 0 0 rg 0 0 10 10 re f";
    const qsizetype contentObject = firstPage + pageEntries.size();
    for (const QByteArray& entries : pageEntries)
        objects << "<< /Type /Page /Parent 2 0 R " + entries + " /Contents " + QByteArray::number(contentObject)
                       + " 0 R >>";
    objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Standard output pointed at a file for the life of the object, as when a
// program's output goes to a file or a journal.
class StandardOutputInAFile {
public:
    StandardOutputInAFile()
    {
        std::fflush(stdout);
        file_.open();
        saved_ = dup(STDOUT_FILENO);
        dup2(file_.handle(), STDOUT_FILENO);
    }
    ~StandardOutputInAFile()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }
    QByteArray written()
    {
        std::fflush(stdout);
        file_.seek(0);
        return file_.readAll();
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
};

} // namespace

// (An EPS page at the bound is drawn by bench_image_decoding: the
// interpreter takes seconds to write a PNG of 2^26 pixels.)
TEST(ImageDecoding, ImagesAtThePixelBoundDecodeAndOnePastIsRefused)
{
    QString error;
    pf::Ref<VXImage> atTheBound = decodeImage(blackPNG(8192, 8192, 8192), "png", &error);
    ASSERT_TRUE(atTheBound) << error.toStdString();
    EXPECT_EQ(atTheBound->pixelSize(), (pf::Size{8192, 8192}));
    atTheBound = nullptr;

    // The longest side Cairo draws: one that long is drawn, one longer refused.
    pf::Ref<VXImage> longest = decodeImage(blackPNG(2, 32766, 32766), "png", &error);
    ASSERT_TRUE(longest) << error.toStdString();
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(2, 32766, longest->size());
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(longest->drawIntoBitmap(bitmap.get()));
    EXPECT_EQ(bitmap->pixelAt(1, 0), 0xFF000000u);
    EXPECT_EQ(bitmap->pixelAt(1, 32765), 0xFF000000u);

    // A large PNG is kept encoded and decoded at the size it is drawn, so it
    // may state more pixels than a raster holds, up to its own bound.
    pf::Ref<VXImage> large = decodeImage(blackPNG(10000, 10000, 10000), "png", &error);
    ASSERT_TRUE(large) << error.toStdString();
    EXPECT_EQ(large->pixelSize(), (pf::Size{10000, 10000}));
    auto small = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(100, 50, large->size());
    ASSERT_TRUE(small);
    EXPECT_TRUE(large->drawIntoBitmap(small.get()));
    EXPECT_EQ(small->pixelAt(0, 0), 0xFF000000u);
    EXPECT_EQ(small->pixelAt(99, 49), 0xFF000000u);
    large = nullptr;

    const std::pair<QByteArray, const char*> pastTheBound[] = {
        {blackPNG(16385, 16384, 1), "png"},
        {bmpHeader(8193, 8192), "bmp"},
        {blackPNG(3, 32767, 1), "png"},
        {epsProgramOfSize(8193, 8192, "showpage"), "eps"},
        {handMadePDF({"/MediaBox [0 0 8192 8192.5]"}), "pdf"},
    };
    for (const auto& [data, extension] : pastTheBound) {
        error.clear();
        EXPECT_FALSE(decodeImage(data, extension, &error)) << extension;
        EXPECT_TRUE(error.contains("too large to decode") || error.contains("unusable size")) << error.toStdString();
    }
}

// A large picture kept encoded takes its size in points from the
// resolution its file states, read from the bytes as Qt's readers read it
// when they decode: pHYs in dots per metre, JFIF in dots per inch or per
// centimetre, none for neither.
TEST(ImageDecoding, LargePicturesKeptEncodedStateTheSizeTheirDecodedPixelsWould)
{
    auto encoded = [](const char* format, int dotsPerMeter) {
        QImage image(2100, 2100, QImage::Format_RGB32);
        image.fill(Qt::white);
        if (dotsPerMeter > 0) {
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter / 2);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, format).write(image);
        return bytes;
    };
    QByteArray perCentimetre = encoded("jpeg", 5906);
    ASSERT_EQ(perCentimetre.mid(6, 5), QByteArray("JFIF\0", 5));
    perCentimetre[13] = 2;   // the unit: dots per centimetre, 59 by 29
    perCentimetre[14] = 0, perCentimetre[15] = 59, perCentimetre[16] = 0, perCentimetre[17] = 29;
    QByteArray noUnit = perCentimetre;
    noUnit[13] = 0;
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* extension;
    };
    const Case cases[] = {
        {"PNG at 300 by 150 dots per inch", encoded("png", 11811), "png"},
        {"PNG at the default resolution", encoded("png", 0), "png"},
        {"JPEG at 150 by 75 dots per inch", encoded("jpeg", 5906), "jpg"},
        {"JPEG in dots per centimetre", perCentimetre, "jpeg"},
        {"JPEG without a unit", noUnit, "jpeg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        pf::Ref<VXImage> image = decodeImage(c.bytes, c.extension, &error);
        ASSERT_TRUE(image) << error.toStdString();
        EXPECT_STREQ(image->className(), "VXEncodedRasterImage");
        // What decoding whole makes of the same bytes.
        QImage decoded = QImage::fromData(c.bytes);
        ASSERT_FALSE(decoded.isNull());
        const int defaultDotsPerMeter = QImage(1, 1, QImage::Format_ARGB32).dotsPerMeterX();
        auto points = [defaultDotsPerMeter](int pixels, int dotsPerMeter) {
            double dpi = dotsPerMeter == defaultDotsPerMeter ? 72.0 : dotsPerMeter * 0.0254;
            if (std::fabs(dpi - std::round(dpi)) < 0.05)
                dpi = std::round(dpi);
            return pixels * 72.0 / dpi;
        };
        EXPECT_EQ(image->pixelSize(), (pf::Size{2100, 2100}));
        EXPECT_DOUBLE_EQ(image->size().width, points(decoded.width(), decoded.dotsPerMeterX()));
        EXPECT_DOUBLE_EQ(image->size().height, points(decoded.height(), decoded.dotsPerMeterY()));
    }
}

// A picture is decoded as what its bytes are, whatever its name says: each
// format Qt writes, under its own extension and under another one, gives
// the pixels Qt decodes from the same bytes.
TEST(ImageDecoding, PicturesAreDecodedAsTheirBytesSayWhateverTheirNames)
{
    QImage original(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            original.setPixel(x, y, qRgb(30 * x, 40 * y, 200));
    struct Case {
        const char* format;
        const char* ownExtension;
        const char* otherExtension;
    };
    const Case cases[] = {
        {"png", "png", "jpg"}, {"jpeg", "jpg", "png"}, {"bmp", "bmp", "png"},
        {"webp", "webp", "tif"}, {"tiff", "tif", "png"}, {"ppm", "ppm", "png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&buffer, c.format).write(original));
        const QImage expected = QImage::fromData(bytes, c.format);
        ASSERT_FALSE(expected.isNull());
        for (const char* extension : {c.ownExtension, c.otherExtension}) {
            SCOPED_TRACE(extension);
            QString error;
            pf::Ref<VXImage> image = decodeImage(bytes, extension, &error);
            ASSERT_TRUE(image) << error.toStdString();
            EXPECT_EQ(image->pixelSize(), (pf::Size{7, 5}));
            auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(7, 5, image->size());
            ASSERT_TRUE(image->drawIntoBitmap(bitmap.get()));
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x)
                    ASSERT_EQ(bitmap->pixelAt(x, y), expected.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(ImageDecoding, PDFPagesGiveTheFirstPagesSizeOrAClearError)
{
    struct Case {
        const char* what;
        QByteArray data;
        pf::Size size;        // of a page that decodes
        const char* reason;   // part of the error of one that does not
    };
    const Case cases[] = {
        {"first of two pages", handMadePDF({"/MediaBox [0 0 30 20]", "/MediaBox [0 0 50 50]"}), {30, 20}, ""},
        {"crop box", handMadePDF({"/MediaBox [0 0 30 20] /CropBox [5 5 15.5 13]"}), {10.5, 8}, ""},
        {"turned a quarter", handMadePDF({"/MediaBox [0 0 30 20] /Rotate 90"}), {20, 30}, ""},
        {"no PDF", "%PDF-1.4\nnothing of a document", {}, "PDF data cannot be decoded"},
        {"empty page", handMadePDF({"/MediaBox [0 0 0 20]"}), {}, "unusable size"},
        {"10^104 points high", handMadePDF({"/MediaBox [0 0 20 1" + QByteArray(104, '0') + "]"}), {}, "unusable size"},
    };
    for (const Case& c : cases) {
        QString error;
        pf::Ref<VXImage> page = decodeImage(c.data, "pdf", &error);
        if (c.reason[0] == '\0') {
            ASSERT_TRUE(page) << c.what << ": " << error.toStdString();
            EXPECT_EQ(page->size(), c.size) << c.what;
            EXPECT_FALSE(page->isBitmap()) << c.what;
        } else {
            EXPECT_FALSE(page) << c.what;
            EXPECT_TRUE(error.contains(c.reason)) << c.what << ": " << error.toStdString();
        }
    }
}

TEST(ImageDecoding, PDFPagesAreDrawnAtTheBitmapsResolution)
{
    QString error;
    pf::Ref<VXImage> page = decodeImage(handMadePDF({"/MediaBox [0 0 40 20]"}), "pdf", &error);
    ASSERT_TRUE(page) << error.toStdString();
    // At four pixels a point the red square fills 40 × 40 pixels at the
    // bottom left; the rest stays transparent.
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(160, 80, page->size());
    ASSERT_TRUE(page->drawIntoBitmap(bitmap.get()));
    EXPECT_EQ(bitmap->pixelAt(20, 60), 0xFFFF0000u);
    EXPECT_EQ(bitmap->pixelAt(38, 42), 0xFFFF0000u);
    EXPECT_EQ(bitmap->pixelAt(42, 60) >> 24, 0u);
    EXPECT_EQ(bitmap->pixelAt(20, 38) >> 24, 0u);
}

TEST(ImageDecoding, OnlyPostScriptProgramsReachTheInterpreter)
{
    // A DOS EPS file: a binary header giving the program's place.
    QByteArray dos("\xC5\xD0\xD3\xC6", 4);
    auto word = [](uint32_t value) {
        QByteArray bytes;
        for (int i = 0; i < 4; ++i)
            bytes.append(char(value >> (8 * i)));
        return bytes;
    };
    dos += word(32) + word(uint32_t(kHalfRedEPS.size())) + QByteArray(20, '\0') + kHalfRedEPS + "trailing preview";
    QByteArray pastTheEnd = dos;
    pastTheEnd.replace(8, 4, word(uint32_t(dos.size())));
    struct Case {
        const char* what;
        QByteArray data;
        const char* reason;   // empty for data that decode (as a 40 × 30 page)
    };
    const Case cases[] = {
        {"program", kHalfRedEPS, ""},
        {"DOS EPS", dos, ""},
        {"PNG named EPS", blackPNG(4, 4, 4), "no PostScript program"},
        {"text", "%%BoundingBox: 0 0 10 10\nshowpage\n", "no PostScript program"},
        {"DOS EPS reaching past its end", pastTheEnd, "no PostScript program"},
        {"no bounding box", "%!PS\nshowpage\n", "no bounding box"},
    };
    for (const Case& c : cases) {
        QString error;
        pf::Ref<VXImage> image = decodeImage(c.data, "eps", &error);
        if (c.reason[0] == '\0') {
            ASSERT_TRUE(image) << c.what << ": " << error.toStdString();
            EXPECT_EQ(image->size(), (pf::Size{40, 30})) << c.what;
        } else {
            EXPECT_FALSE(image) << c.what;
            EXPECT_TRUE(error.contains(c.reason)) << c.what << ": " << error.toStdString();
        }
    }
}

TEST(ImageDecoding, TheParentsBufferedOutputStaysOutOfThePage)
{
    StandardOutputInAFile output;
    // No line end: the bytes wait in the buffer however it is set.
    std::fputs("the parent's unwritten line", stdout);
    ASSERT_GT(__fpending(stdout), 0u);
    QString error;
    pf::Ref<VXImage> image = decodeImage(kHalfRedEPS, "eps", &error);
    ASSERT_TRUE(image) << error.toStdString();
    EXPECT_EQ(image->size(), (pf::Size{40, 30}));
    // The parent writes them, once.
    EXPECT_EQ(output.written(), "the parent's unwritten line");
}

TEST(ImageDecoding, AProgramThatAllocatesWithoutEndFailsWithAMemoryError)
{
    // Each link of the chain keeps all earlier ones: nothing is collected.
    const QByteArray hungry = epsProgramOfSize(10, 10, "/chain null def { /chain [ chain 10000000 array ] def } loop");
    QString error;
    EXPECT_FALSE(decodeImage(hungry, "eps", &error));
    EXPECT_TRUE(error.contains("more memory than an image may take")) << error.toStdString();
    // The parent goes on as before.
    error.clear();
    EXPECT_TRUE(decodeImage(kHalfRedEPS, "eps", &error)) << error.toStdString();
}

TEST(ImageDecoding, AProgramStoppedAtItsDeadlineLeavesNoTemporaryFiles)
{
    QTemporaryDir temporary;
    const QByteArray oldTemporaryFolder = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    VXPostScriptChild::setTimeLimit(std::chrono::milliseconds(1500));
    // The program makes a temporary file (the interpreter's own copies of
    // its input are made the same way), then never ends.
    const QByteArray endless = epsProgramOfSize(10, 10, "(scratch) (w) .tempfile pop pop { } loop");
    QString error;
    const bool drawn = bool(decodeImage(endless, "eps", &error));
    VXPostScriptChild::setTimeLimit(VXPostScriptChild::kDefaultTimeLimit);
    if (oldTemporaryFolder.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemporaryFolder);
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(error.contains("ran too long")) << error.toStdString();
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

namespace {

QByteArray svgOf(const QByteArray& attributes, const QByteArray& body)
{
    return "<?xml version=\"1.0\"?>\n<!-- drawn by hand -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           + attributes + ">" + body + "</svg>\n";
}

// A red left half over a transparent right half.
const QByteArray kHalfRed = "<rect x=\"0\" y=\"0\" width=\"50%\" height=\"100%\" fill=\"#ff0000\"/>";

} // namespace

TEST(ImageDecoding, SVGPicturesAreDrawnAtTheSizeTheyStateOrRefusedWithTheReason)
{
    struct Case {
        const char* what;
        QByteArray data;
        pf::Size size;        // in points, of one that decodes
        const char* reason;   // part of the error of one that does not
    };
    QByteArray deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<g>";
    deep += kHalfRed;
    for (int i = 0; i < 5000; ++i)
        deep += "</g>";
    // Ten levels of ten uses each: 10^10 drawn elements.
    QByteArray uses = "<defs><rect id=\"l0\" width=\"1\" height=\"1\"/>";
    for (int level = 1; level <= 10; ++level) {
        uses += "<g id=\"l" + QByteArray::number(level) + "\">";
        for (int i = 0; i < 10; ++i)
            uses += "<use xlink:href=\"#l" + QByteArray::number(level - 1) + "\"/>";
        uses += "</g>";
    }
    uses += "</defs><use xlink:href=\"#l10\"/>";
    const QByteArray hugeEmbedded = "<image width=\"10\" height=\"10\" xlink:href=\"data:image/png;base64,"
                                    + blackPNG(20000, 20000, 1).toBase64() + "\"/>";
    const Case cases[] = {
        {"CSS pixels", svgOf("width=\"96\" height=\"48\"", kHalfRed), {72, 36}, ""},
        {"inches", svgOf("width=\"2in\" height=\"1in\"", kHalfRed), {144, 72}, ""},
        {"a view box alone", svgOf("viewBox=\"0 0 40 20\"", kHalfRed), {30, 15}, ""},
        {"no size", svgOf("", kHalfRed), {}, "states no size"},
        {"a mile wide", svgOf("width=\"63360in\" height=\"1in\"", kHalfRed), {}, "too large"},
        {"10^30 high", svgOf("width=\"10\" height=\"1e30\"", kHalfRed), {}, "too large"},
        {"not well formed", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"><rect", {}, "cannot be read"},
        {"5,000 groups deep", svgOf("width=\"20\" height=\"20\"", deep), {}, "cannot be read"},
        {"10^10 uses", svgOf("width=\"20\" height=\"20\"", uses), {}, "cannot be drawn"},
        {"an embedded picture past the bound", svgOf("width=\"20\" height=\"20\"", hugeEmbedded), {}, "too large"},
        {"no SVG", "<html><svg width=\"10\" height=\"10\"/></html>", {}, "not an SVG"},
    };
    for (const Case& c : cases) {
        QString error;
        pf::Ref<VXImage> picture = decodeImage(c.data, "svg", &error);
        if (c.reason[0] == '\0') {
            ASSERT_TRUE(picture) << c.what << ": " << error.toStdString();
            EXPECT_EQ(picture->size(), c.size) << c.what;
            EXPECT_FALSE(picture->isBitmap()) << c.what;
        } else {
            EXPECT_FALSE(picture) << c.what;
            EXPECT_TRUE(error.contains(c.reason)) << c.what << ": " << error.toStdString();
        }
    }
}

// The drawing reads nothing outside the SVG's own bytes: a picture named by
// a file's path or address, beside one embedded, leaves its place empty.
TEST(ImageDecoding, SVGPicturesDrawOnlyWhatTheyHold)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("blue.png"));
    QImage blue(8, 8, QImage::Format_ARGB32);
    blue.fill(QColor(0, 0, 255));
    ASSERT_TRUE(blue.save(path));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(blue.save(&buffer, "PNG"));
    const QByteArray outside = QUrl::fromLocalFile(path).toEncoded();
    const QByteArray body = "<image x=\"0\" y=\"0\" width=\"10\" height=\"10\" xlink:href=\"" + outside + "\"/>"
                            "<image x=\"10\" y=\"0\" width=\"10\" height=\"10\" xlink:href=\"" + path.toUtf8() + "\"/>"
                            "<image x=\"20\" y=\"0\" width=\"10\" height=\"10\" xlink:href=\"data:image/png;base64,"
                            + png.toBase64() + "\"/>";
    QString error;
    pf::Ref<VXImage> picture = decodeImage(svgOf("width=\"40\" height=\"10\"", body), "svg", &error);
    ASSERT_TRUE(picture) << error.toStdString();
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(40, 10, {40, 10});
    ASSERT_TRUE(picture->drawIntoBitmap(bitmap.get()));
    // The picture fills the bitmap: each of its parts is 10 pixels wide.
    EXPECT_EQ(bitmap->pixelAt(3, 5) >> 24, 0u) << "a file's address was followed";
    EXPECT_EQ(bitmap->pixelAt(11, 5) >> 24, 0u) << "a file's path was followed";
    EXPECT_EQ(bitmap->pixelAt(25, 5), 0xFF0000FFu);
    EXPECT_EQ(bitmap->pixelAt(35, 5) >> 24, 0u);
}

// ---- Windows metafiles ----

// A WMF of 2 × 1 inches (1440 units an inch): a red rectangle over its left
// half, a blue one over its right, without outlines; with the placeable
// header that states its size, or without it (as RTF embeds one).
QByteArray handMadeWMF(bool placeable)
{
    QByteArray body;
    const auto words = [&](std::initializer_list<int> values) {
        for (int value : values) {
            body.append(char(value & 0xFF));
            body.append(char((value >> 8) & 0xFF));
        }
    };
    const auto record = [&](int function, std::initializer_list<int> parameters) {
        const int size = 3 + int(parameters.size());
        words({size & 0xFFFF, size >> 16, function});
        words(parameters);
    };
    record(0x020B, {0, 0});                    // window origin
    record(0x020C, {1440, 2880});              // window extent: height, width
    record(0x02FA, {5, 0, 0, 0, 0});           // a pen that draws nothing
    record(0x012D, {0});
    record(0x02FC, {0, 0x11DD, 0x0011, 0});    // a solid brush, red (0x001111DD)
    record(0x012D, {1});
    record(0x041B, {1440, 1440, 0, 0});        // rectangle: bottom, right, top, left
    record(0x01F0, {1});
    record(0x02FC, {0, 0x1111, 0x00DD, 0});    // blue
    record(0x012D, {1});
    record(0x041B, {1440, 2880, 0, 1440});
    record(0x01F0, {1});
    record(0x0000, {});
    const int total = (18 + int(body.size())) / 2;
    QByteArray file;
    const auto put = [&](std::initializer_list<int> values) {
        for (int value : values) {
            file.append(char(value & 0xFF));
            file.append(char((value >> 8) & 0xFF));
        }
    };
    if (placeable) {
        const int fields[] = {0xCDD7, 0x9AC6, 0, 0, 0, 2880, 1440, 1440, 0, 0};
        int checksum = 0;
        for (int field : fields) {
            put({field});
            checksum ^= field;
        }
        put({checksum});
    }
    put({1, 9, 0x0300, total & 0xFFFF, total >> 16, 2, 8, 0, 0});
    return file + body;
}

// A metafile draws as a vector page of its stated size, its shapes where
// the file puts them; one without the placeable header still draws; a
// damaged one, and an enhanced metafile, give a clear reason.
TEST(ImageDecoding, WindowsMetafilesDrawAsPagesOfTheirSize)
{
    QString error;
    pf::Ref<VXImage> picture = decodeImage(handMadeWMF(true), "wmf", &error);
    ASSERT_TRUE(picture) << error.toStdString();
    EXPECT_NEAR(picture->size().width, 144, 0.5);
    EXPECT_NEAR(picture->size().height, 72, 0.5);
    EXPECT_FALSE(picture->isBitmap());
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(144, 72, picture->size());
    ASSERT_TRUE(picture->drawIntoBitmap(bitmap.get()));
    // libwmf names each colour by the nearest of the SVG colour names: the
    // red and the blue stay red and blue, opaque, not their exact shades.
    const auto channel = [](uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); };
    for (const auto& [x, y, redHalf] : std::initializer_list<std::tuple<int, int, bool>>{
             {4, 4, true}, {68, 68, true}, {76, 4, false}, {140, 68, false}}) {
        const uint32_t pixel = bitmap->pixelAt(x, y);
        EXPECT_EQ(channel(pixel, 24), 255) << x << ", " << y;
        EXPECT_GT(channel(pixel, redHalf ? 16 : 0), 180) << x << ", " << y;
        EXPECT_LT(channel(pixel, redHalf ? 0 : 16), 40) << x << ", " << y;
        EXPECT_LT(channel(pixel, 8), 40) << x << ", " << y;
    }

    pf::Ref<VXImage> bare = decodeImage(handMadeWMF(false), "wmf", &error);
    ASSERT_TRUE(bare) << error.toStdString();
    EXPECT_GT(bare->size().width, bare->size().height);

    const QByteArray whole = handMadeWMF(true);
    // The standard header's longest record (in 16-bit words, after the
    // placeable header of 22 bytes) made a gigabyte.
    QByteArray hugeRecord = whole;
    hugeRecord[22 + 12] = char(0x00);
    hugeRecord[22 + 13] = char(0x00);
    hugeRecord[22 + 14] = char(0x00);
    hugeRecord[22 + 15] = char(0x20);
    const struct {
        const char* what;
        QByteArray data;
        const char* extension;
        const char* reason;
    } refused[] = {
        {"a header cut short", whole.left(12), "wmf", "shorter than its header"},
        {"no metafile", QByteArray(64, 'x'), "wmf", "could not be converted"},
        {"its records cut off", whole.left(60), "wmf", "could not be converted"},
        {"a record longer than the file", hugeRecord, "wmf", "longer than the file"},
        {"an enhanced metafile", QByteArray(64, '\1'), "emf", "enhanced metafiles"},
    };
    for (const auto& c : refused) {
        error.clear();
        EXPECT_FALSE(decodeImage(c.data, c.extension, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.what << ": " << error.toStdString();
    }
}
