// Image data: the bytes as they came, the PICT header, the equation trailer
// and baselines, the "Images" side files of a package, and real image files
// decoded by the product's codec (or refused with a clear reason).

#include "structures/tests/objects/ObjectsTestSupport.h"

#include "attributes/values/VXImageData.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"

#include "pf/Array.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cairo-pdf.h>

namespace {

// One-page PDF in memory, its size in points. The left half is painted red and the right half is
// left unpainted, so it decodes as transparent. The tail goes behind the finished PDF, where the
// baseline tests put their comments.
QByteArray imageTestPDF(double width, double height, const QByteArray& tail = QByteArray())
{
    QByteArray pdf;
    // Cairo takes a plain function pointer, so the lambda captures nothing and gets the byte array
    // through the closure argument. Output can arrive in several pieces, hence the append.
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write, &pdf, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, width / 2, height);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Finishing the surface sends the rest of the PDF through the callback. Before this call the
    // bytes are incomplete, and the array has to outlive the surface's last write.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf + tail;
}

// The fixtures of make_image_fixtures.py, made once per test program.
const QString& imageFixtureFolder()
{
    // The static directory lives until the program ends and then removes its files. The static
    // initialisers run once, on the first call, so later tests find the fixtures ready. An empty
    // path means that making them failed.
    static QTemporaryDir dir;
    static const bool made = [] {
        const QString script = qEnvironmentVariable("TARSIN_SOURCE_DIR")
                               + "/structures/tests/objects/make_image_fixtures.py";
        // Debian's interpreter, which has Pillow (python3-pil).
        if (QProcess::execute("/usr/bin/python3", {script, dir.path()}) != 0)
            return false;
        // An EPS program and a PDF page, each half red.
        QFile eps(dir.filePath("red.eps"));
        QFile pdf(dir.filePath("half-red.pdf"));
        // The chain stops at the first open or write that fails and then reports failure. Both
        // files are closed when the lambda returns, so their contents are on disk before a test
        // reads them.
        return eps.open(QIODevice::WriteOnly)
               && eps.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 30\n%%EndComments\n"
                            "1 0 0 setrgbcolor 0 0 20 30 rectfill showpage\n%%EOF\n") > 0
               && pdf.open(QIODevice::WriteOnly) && pdf.write(imageTestPDF(30, 20)) > 0;
    }();
    static const QString path = made ? dir.path() : QString();
    return path;
}

QByteArray imageFixture(const QString& name)
{
    // A fixture that cannot be opened gives empty bytes instead of an error, so the fault shows up
    // later, in the expectations of the test that asked for it.
    QFile file(imageFixtureFolder() + "/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pixels are packed as 0xAARRGGBB: 0xFFFF0000 is opaque red, with alpha 255, red 255, green 0 and
// blue 0.
uint8_t alphaOf(uint32_t pixel) { return pixel >> 24; }
uint8_t redOf(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
uint8_t greenOf(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
uint8_t blueOf(uint32_t pixel) { return pixel & 0xFF; }

// Pasteboard held in memory. Tests fill the two public members directly; a type is offered exactly
// when the map has an entry for it, and asking for another one gives empty bytes.
class TestImagePasteboard : public VXImagePasteboardReading {
public:
    std::map<QString, QByteArray> types;
    QStringList files;
    bool offersType(const QString& type) const override { return types.count(type) > 0; }
    QByteArray dataForType(const QString& type) const override
    {
        auto it = types.find(type);
        return it == types.end() ? QByteArray() : it->second;
    }
    QStringList fileNames() const override { return files; }
};

} // namespace

TEST(ImageData, PICTBytesKeepTheFileHeader)
{
    // A PICT file begins with 512 bytes of header. 600 bytes that start with 512 zeros already
    // have it and stay at 600. One nonzero byte among them means the header is absent, so 512 are
    // added: 1112. Exactly 512 zeros leave no room for a picture behind a header, so they are
    // taken as picture data and grow to 1024.
    QByteArray withHeader(600, 'x');
    withHeader.replace(0, 512, QByteArray(512, '\0'));
    QByteArray nonZero = withHeader;
    nonZero[100] = 1;
    const QByteArray shortData(512, '\0');
    const std::pair<QByteArray, qsizetype> cases[] = {{withHeader, 600}, {nonZero, 1112}, {shortData, 1024}};
    for (const auto& [bytes, storedLength] : cases) {
        auto data = VXImageData::initWithDataExtensionOriginalFileName(bytes, "pict", "eq");
        EXPECT_EQ(data->originalData().size(), storedLength);
        QString type;
        // The clipboard gets the picture without the file header: of the first case's 600 bytes,
        // the last 88.
        EXPECT_EQ(data->bestDataForClipboard(&type), data->originalData().mid(512));
        EXPECT_EQ(type, VXPasteboardTypePICT);
    }
}

TEST(ImageData, MissingBytesAreWrittenAsAPlaceholderAndReadBackAsMissing)
{
    // The extension "missing" decides, not the bytes: those passed in are dropped and the data
    // reads as null.
    auto data = VXImageData::initWithDataExtensionOriginalFileName("bytes", "missing", "gone");
    EXPECT_TRUE(data->originalData().isNull());
    auto trip = objectsRoundTrip(data.get(), VXImageData::xmlBuilder());
    ASSERT_TRUE(trip.value) << (trip.error ? trip.error->localizedDescription().toStdString() : "");
    auto files = trip.folder("Images");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->first, "IMG-0.missing");
    auto read = pf::dynamicCast<VXImageData>(trip.value);
    // The side file does have content, yet it must come back as null data and not as an image made
    // of the placeholder's text.
    EXPECT_TRUE(read->originalData().isNull());
    EXPECT_EQ(read->fileExtension(), "missing");
    EXPECT_TRUE(read->image()->isMissingImage());
}

// A package that lost an image's side file still opens: the image reads
// without bytes, shows the missing-image picture and is saved as missing.
TEST(ImageData, AnImageWhoseSideFileIsGoneReadsAsMissing)
{
    auto list = pf::Array::withObjects({VXImageData::initWithDataExtensionOriginalFileName(imageFixture("alpha.png"), "png", "a"),
                                        VXImageData::initWithDataExtensionOriginalFileName(imageFixture("blue.tiff"), "tiff", "b")});
    const auto builder = VXXMLNSArrayBuilder::builderWithElementBuilder(VXImageData::xmlBuilder());
    auto trip = objectsRoundTrip(list.get(), builder);
    ASSERT_TRUE(trip.value);
    std::map<QString, pf::Ref<pf::FileWrapper>> children = trip.package->fileWrappers();
    // The new "Images" folder holds the second image's file alone, while the main XML still refers
    // to both. The map is a local copy, so the package of the first round trip keeps its files.
    children[QStringLiteral("Images")] = pf::FileWrapper::directoryWithFileWrappers(
        {{QStringLiteral("IMG-1.tiff"), pf::FileWrapper::regularFileWithContents(imageFixture("blue.tiff"))}});
    const auto damaged = pf::FileWrapper::directoryWithFileWrappers(children);
    pf::Ref<pf::Error> error;
    auto root = pf::dynamicCast<pf::Dictionary>(objectsReadPackage(damaged.get(), {{"v", builder}}, &error));
    ASSERT_TRUE(root) << (error ? error->localizedDescription().toStdString() : "");
    auto* read = pf::as<pf::Array>(root->objectForKey("v"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->count(), 2u);
    auto* gone = pf::as<VXImageData>(read->objectAtIndex(0));
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->originalData().isNull());
    EXPECT_TRUE(gone->image()->isMissingImage());
    // The lost file must not disturb its neighbour: the second image is still equal to the one
    // written.
    EXPECT_TRUE(read->objectAtIndex(1)->isEqual(list->objectAtIndex(1)));
    auto again = objectsRoundTrip(read, builder);
    ASSERT_TRUE(again.value);
    const auto files = again.folder("Images");
    // Saving again gives the lost image a side file of its own, under the same number but with the
    // extension "missing", so the next reader finds a complete package.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("IMG-0.missing"), "missing image data placeholder!!");
    EXPECT_EQ(files.at("IMG-1.tiff"), imageFixture("blue.tiff"));
}

TEST(ImageData, EqualBytesShareOneSideFileAndNamesDoNotCount)
{
    // The first two have equal bytes and different names, the first and third have equal names and
    // different bytes, so the comparison can only go by the bytes.
    auto a = VXImageData::initWithDataExtensionOriginalFileName(imageFixture("alpha.png"), "png", "first");
    auto b = VXImageData::initWithDataExtensionOriginalFileName(imageFixture("alpha.png"), "png", "second");
    auto c = VXImageData::initWithDataExtensionOriginalFileName(imageFixture("blue.tiff"), "tiff", "first");
    EXPECT_TRUE(a->isDeeplyEqualIgnoreStyleIDs(b.get(), false));
    EXPECT_FALSE(a->isDeeplyEqualIgnoreStyleIDs(c.get(), false));
    auto list = pf::Array::withObjects({a, b, c});
    auto trip = objectsRoundTrip(list.get(), VXXMLNSArrayBuilder::builderWithElementBuilder(VXImageData::xmlBuilder()));
    ASSERT_TRUE(trip.value);
    const auto files = trip.folder("Images");
    // Three images, two files: the first two share IMG-0, and the third gets IMG-1 because the
    // number counts files and not images. The XML therefore refers to IMG-0 twice.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("IMG-0.png"), a->originalData());
    EXPECT_EQ(files.at("IMG-1.tiff"), c->originalData());
    const QString xml = QString::fromUtf8(trip.mainXML());
    EXPECT_EQ(xml.count("<image-ref>IMG-0</image-ref>"), 2);
    EXPECT_TRUE(xml.contains("<extension-hint>tiff</extension-hint>"));
    auto read = pf::dynamicCast<pf::Array>(trip.value);
    ASSERT_EQ(read->count(), 3u);
    // Sharing a side file must not merge the entries: three images come back, in their order.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(list->objectAtIndex(i)->isEqual(read->objectAtIndex(i))) << i;
}

TEST(ImageData, EquationTrailerIsEmbeddedOnceAndReadBack)
{
    const QByteArray pdf = imageTestPDF(30, 20);
    auto equation = VXImageData::initWithEquationWithPDFDataFormatVersionEquationStringFontSize(pdf, 3, "x^2 + \\alpha", 12.5);
    EXPECT_TRUE(equation->isEquation());
    EXPECT_EQ(equation->equationString(), "x^2 + \\alpha");
    EXPECT_EQ(equation->equationFontSize(), 12.5);
    EXPECT_EQ(equation->equationFormatVersion(), 3u);
    // The trailer is appended, so the PDF's own bytes stay in front unchanged. In the line check
    // below, 17 is the length of "%%TARSINDATASTART", which allows the marker to share a line with
    // 64 characters of Base64.
    const QByteArray once = equation->originalData();
    EXPECT_TRUE(once.startsWith(pdf));
    EXPECT_TRUE(once.endsWith("%%TARSINDATAEND"));
    // The trailer's Base64 lines are at most 64 characters.
    for (const QByteArray& line : once.mid(pdf.size()).split('\n'))
        EXPECT_LE(line.trimmed().size(), 64 + 17);
    auto other = pf::Dictionary::withStringKeys({{"a", pf::str("y")}});
    // Embedding into data that already has a trailer must replace it. A second one would leave two
    // start markers, and the reader could pick up the old dictionary.
    const QByteArray twice = pdfDataByEmbeddingCustomDictionary(once, other.get());
    EXPECT_EQ(twice.count("%%TARSINDATASTART"), 1);
    EXPECT_EQ(pf::stringValue(extractCustomDictionaryFromPDFData(twice)->objectForKey("a")), "y");
    // The PDF still draws, with its trailer.
    EXPECT_FALSE(equation->image()->isMissingImage()) << equation->imageDecodingError().toStdString();
    EXPECT_EQ(equation->image()->size(), (pf::Size{30, 20}));

    // No "%%EOF", or nothing after it: no trailer, no baseline.
    EXPECT_EQ(tarsinDataRange("%PDF-1.4 %%TARSINDATASTARTe30=%%TARSINDATAEND").location, pf::NotFound);
    // The range function reports a missing trailer as NotFound, the dictionary function as null
    // and the baseline function as false, so callers have to test each in its own way.
    EXPECT_FALSE(extractCustomDictionaryFromPDFData("%PDF-1.4 no end"));
    double baseline = 0;
    EXPECT_EQ(tarsinDataRange("%PDF-1.4\n%%EOF").location, pf::NotFound);
    EXPECT_FALSE(extractBaselineFromPDF("%PDF-1.4\n%%EOF", &baseline));
}

TEST(ImageData, BaselinesFromPDFCommentsAndPICTComments)
{
    auto pdf = VXImageData::initWithDataExtensionOriginalFileName(imageTestPDF(30, 20, "\r%%Baseline:12.5\r"), "pdf", "");
    // The vertical position is the baseline less the page height: 12.5 - 20 = -7.5. The comment
    // alone does not make the data an equation; that takes the trailer.
    EXPECT_DOUBLE_EQ(pdf->verticalPosition(), -7.5);
    EXPECT_FALSE(pdf->isEquation());
    // The baseline test lower-cases the extension; the equation test does not.
    auto upper = VXImageData::initWithEquationWithPDFDataFormatVersionEquationStringFontSize(
        imageTestPDF(30, 20, "\r%%Baseline:12.5\r"), 1, "x", 10);
    // The same bytes under an upper-case extension: the trailer is there but is not looked at,
    // while the baseline comment still counts.
    auto upperCase = VXImageData::initWithDataExtensionOriginalFileName(upper->originalData(), "PDF", "");
    EXPECT_FALSE(upperCase->isEquation());
    EXPECT_DOUBLE_EQ(upperCase->verticalPosition(), -7.5);
    EXPECT_TRUE(upper->isEquation());

    QByteArray pict(40, 'p');
    // The explicit length is needed because the bytes contain zeros; without it the array would
    // end at the first one. The last two bytes are a signed big-endian number whose sign is turned
    // round: 0xFFF6 is -10 and gives a baseline of 10.
    pict.replace(20, 8, QByteArray("\xB7\x78\x70\x72\x00\x00\xFF\xF6", 8));
    EXPECT_EQ(extractBaselineDataFromPICTData(pict), 10.0);
    // Bytes 14 to 27 still contain the whole eight-byte sequence, at offset 6, and yet the result
    // is 0, the same as for data without the sequence.
    EXPECT_EQ(extractBaselineDataFromPICTData(pict.mid(14, 14)), 0.0);
    EXPECT_EQ(extractBaselineDataFromPICTData(QByteArray(40, 'p')), 0.0);
    // Here the shift is handed over by the caller, and the vertical position is exactly that
    // value.
    auto shifted = VXImageData::initWithDataExtensionOriginalFileNamePictBaselineShift(pict, "pict", "", 10);
    EXPECT_EQ(shifted->verticalPosition(), 10.0);
}

TEST(ImageData, RealImageFilesDecodeOrFailClearly)
{
    ASSERT_FALSE(imageFixtureFolder().isEmpty()) << "python3 with Pillow made no fixtures";
    struct Case {
        const char* file;
        const char* extension;
        bool decodes;
        pf::Size size;
        const char* reason;   // part of the error of a file that does not decode
    };
    // The extension chooses how the bytes are read, not their content: alpha.png decodes as "png"
    // but fails as "pict", with an error that names PICT. For files that decode, the size is the
    // one after orientation, as with rotated.jpg.
    const Case cases[] = {
        {"alpha.png", "png", true, {20, 10}, ""},
        {"rotated.jpg", "jpg", true, {20, 40}, ""},
        {"blue.tiff", "tiff", true, {30, 10}, ""},
        {"half-red.pdf", "pdf", true, {30, 20}, ""},
        {"red.eps", "eps", true, {40, 30}, ""},
        {"truncated.png", "png", false, {}, "cannot be decoded"},
        {"huge.png", "png", false, {}, "too large"},
        {"alpha.png", "pict", false, {}, "PICT"},
    };
    for (const Case& c : cases) {
        auto data = VXImageData::initWithDataExtensionOriginalFileName(imageFixture(c.file), c.extension, "");
        pf::Ref<VXImage> image = data->image();
        if (c.decodes) {
            EXPECT_FALSE(image->isMissingImage()) << c.file << ": " << data->imageDecodingError().toStdString();
            EXPECT_EQ(image->size(), c.size) << c.file;
        } else {
            EXPECT_TRUE(image->isMissingImage()) << c.file;
            // Only a part of the message is compared, so its wording can change around that part.
            // The missing-image picture alone would not tell why the decoding failed.
            EXPECT_TRUE(data->imageDecodingError().contains(c.reason)) << c.file << ": "
                                                                       << data->imageDecodingError().toStdString();
        }
        // A second call must return the same object. This holds for failures too, so a file that
        // cannot be decoded is not tried again each time.
        EXPECT_EQ(data->image().get(), image.get()) << "decoded once";
    }
}

TEST(ImageData, DecodedPixelsKeepAlphaOrientationAndColour)
{
    auto bitmapOf = [](const char* file, const char* extension, pf::Size pixels) {
        auto data = VXImageData::initWithDataExtensionOriginalFileName(imageFixture(file), extension, "");
        return data->bitmapRepresentationWithSize(pixels);
    };
    auto alpha = bitmapOf("alpha.png", "png", {20, 10});
    ASSERT_TRUE(alpha);
    // PNG is lossless, so the red can be compared exactly; the right part has to stay transparent
    // and not be flattened onto a background.
    EXPECT_EQ(alpha->pixelAt(2, 5), 0xFFFF0000u);
    EXPECT_EQ(alphaOf(alpha->pixelAt(17, 5)), 0);
    // Turned upright: the stored top row is now the right edge.
    auto rotated = bitmapOf("rotated.jpg", "jpg", {20, 40});
    ASSERT_TRUE(rotated);
    // JPEG changes colours slightly, so the channels are held against limits and not compared
    // exactly. Green at the right edge and red at the left show which way the picture was turned.
    EXPECT_GT(greenOf(rotated->pixelAt(19, 20)), 200);
    EXPECT_LT(redOf(rotated->pixelAt(19, 20)), 60);
    EXPECT_GT(redOf(rotated->pixelAt(2, 20)), 200);
    // The short extension "tif" has to work as well as the "tiff" of the other tests.
    auto tiff = bitmapOf("blue.tiff", "tif", {30, 10});
    ASSERT_TRUE(tiff);
    EXPECT_EQ(tiff->pixelAt(15, 5), 0xFF0000FFu);
    // Vector data are drawn at the asked size: the left half red.
    auto pdf = VXImageData::initWithDataExtensionOriginalFileName(imageTestPDF(30, 20), "pdf", "")
                   ->bitmapRepresentationWithSize({60, 40});
    ASSERT_TRUE(pdf);
    // The bitmap has 60 × 40 pixels but keeps the page's size of 30 × 20 points. Pixel coordinates
    // therefore run to 60: x = 10 lies in the red half, and x = 50 in the unpainted one.
    EXPECT_EQ(pdf->size(), (pf::Size{30, 20}));
    EXPECT_EQ(pdf->pixelAt(10, 20), 0xFFFF0000u);
    EXPECT_EQ(alphaOf(pdf->pixelAt(50, 20)), 0);
    // A page's size in points is kept exactly, not rounded to pixels.
    auto fractional = VXImageData::initWithDataExtensionOriginalFileName(imageTestPDF(30.5, 12.25), "pdf", "");
    EXPECT_EQ(fractional->image()->size(), (pf::Size{30.5, 12.25}));
    auto eps = bitmapOf("red.eps", "eps", {40, 30});
    ASSERT_TRUE(eps);
    EXPECT_GT(redOf(eps->pixelAt(5, 15)), 200);
    EXPECT_LT(blueOf(eps->pixelAt(5, 15)), 60);
    // A raster asked for beyond the bound is refused, not allocated.
    EXPECT_FALSE(bitmapOf("alpha.png", "png", {100000, 100000}));
}

TEST(ImageData, ConversionsForExportsAndThePasteboard)
{
    auto png = VXImageData::initWithDataExtensionOriginalFileName(imageFixture("alpha.png"), "png", "a");
    // When nothing has to change, the same object comes back and not an equal copy. A limit equal
    // to the image's own 20 × 10 counts as fitting.
    EXPECT_EQ(png->imageDataByConvertingToKnownBitmapWithResolution(144).get(), png.get());
    EXPECT_EQ(png->imageDataByLimitingSizeTo({20, 10}).get(), png.get());
    // The width is the tighter limit: 20 to 10 halves the image, so the height becomes 5, although
    // 100 would be allowed. The scaled result is encoded anew as JPEG.
    auto smaller = png->imageDataByLimitingSizeTo({10, 100});
    EXPECT_EQ(smaller->fileExtension(), "jpeg");
    EXPECT_EQ(smaller->image()->pixelSize(), (pf::Size{10, 5}));

    auto pdf = VXImageData::initWithDataExtensionOriginalFileName(imageTestPDF(30, 20), "pdf", "p");
    // At 144 pixels per inch a point of 1/72 inch takes two pixels, so 30 × 20 points become 60 ×
    // 40 pixels. The size in points must survive, or the image would double on the page.
    auto known = pdf->imageDataByConvertingToKnownBitmapWithResolution(144);
    EXPECT_EQ(known->fileExtension(), "png");
    EXPECT_EQ(known->originalFileName(), "image.png");
    EXPECT_EQ(known->image()->pixelSize(), (pf::Size{60, 40}));
    EXPECT_EQ(known->image()->size(), (pf::Size{30, 20}));

    QString type;
    auto tiff = VXImageData::initWithDataExtensionOriginalFileName(imageFixture("blue.tiff"), "tiff", "b");
    // TIFF goes to the clipboard byte for byte, while PNG is converted to TIFF first. The type
    // returned through the pointer is that of the bytes handed out, not of the source.
    EXPECT_EQ(tiff->bestDataForClipboard(&type), tiff->originalData());
    EXPECT_EQ(type, VXPasteboardTypeTIFF);
    const QByteArray asTIFF = png->bestDataForClipboard(&type);
    EXPECT_EQ(type, VXPasteboardTypeTIFF);
    auto back = VXImageData::initWithDataExtensionOriginalFileName(asTIFF, "tiff", "");
    EXPECT_EQ(back->image()->pixelSize(), (pf::Size{20, 10}));
    EXPECT_TRUE(VXImageData::initWithDataExtensionOriginalFileName({}, "missing", "")->bestDataForClipboard(&type).isEmpty());
}

TEST(ImageData, FromFilesAndPasteboards)
{
    const QString path = imageFixtureFolder() + "/alpha.png";
    auto fromFile = VXImageData::initWithFilePath(path);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->fileExtension(), "png");
    EXPECT_EQ(fromFile->originalFileName(), "alpha");
    pf::Ref<pf::Error> error;
    // A file that cannot be read gives null and fills the error.
    EXPECT_FALSE(VXImageData::initWithFilePath(imageFixtureFolder() + "/none.png", &error));
    EXPECT_TRUE(error);

    TestImagePasteboard files;
    files.files = {path};
    EXPECT_TRUE(VXImageData::pasteboardContainsImageFilename(&files));
    EXPECT_EQ(VXImageData::initWithPasteboard(&files)->originalFileName(), "alpha");

    TestImagePasteboard offered;
    QByteArray pict(40, 'p');
    pict.replace(20, 8, QByteArray("\xB7\x78\x70\x72\x00\x00\x00\x05", 8));
    // With PICT and TIFF both offered, PICT is taken.
    offered.types[VXPasteboardTypePICT] = pict;
    offered.types[VXPasteboardTypeTIFF] = imageFixture("blue.tiff");
    auto fromPICT = VXImageData::initWithPasteboard(&offered);
    EXPECT_EQ(fromPICT->fileExtension(), "pict");
    // The 40 bytes have no file header, so 512 are added: 552. The number in the comment is 5 this
    // time and comes out as -5.
    EXPECT_EQ(fromPICT->originalData().size(), 552);
    EXPECT_EQ(fromPICT->pictBaselineShift(), -5.0);
    // PDF goes before PICT as the image itself, but the baseline shift is still taken from the
    // PICT on the same pasteboard, so the two sources are combined.
    offered.types[VXPasteboardTypePDF] = imageTestPDF(10, 10);
    EXPECT_EQ(VXImageData::initWithPasteboard(&offered)->fileExtension(), "pdf");
    EXPECT_EQ(VXImageData::initWithPasteboard(&offered)->pictBaselineShift(), -5.0);

    TestImagePasteboard pngOnly;
    pngOnly.types[VXPasteboardTypePNG] = imageFixture("alpha.png");
    auto fromPNG = VXImageData::initWithPasteboard(&pngOnly);
    ASSERT_TRUE(fromPNG);
    // PNG from a pasteboard is stored as TIFF, unlike a PNG file, which keeps its extension. The
    // pixel size must come through the conversion unchanged.
    EXPECT_EQ(fromPNG->fileExtension(), "tiff");
    EXPECT_EQ(fromPNG->image()->pixelSize(), (pf::Size{20, 10}));
    // A pasteboard with neither an image type nor a file name gives null, not an image marked as
    // missing.
    TestImagePasteboard empty;
    empty.types["public.utf8-plain-text"] = "text";
    EXPECT_FALSE(VXImageData::initWithPasteboard(&empty));
}
