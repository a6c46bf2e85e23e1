// Inline pictures set with their text through the line provider and the
// single-frame engine, from the image data the model keeps: where the line
// draws the picture, how its height grows, and what stands in for bytes that
// do not decode or a picture too large to decode.

#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "rendering/tests/PagePixels.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/images/VXImageRendererImp.h"
#include "strikes/images/VXInlineImageRendering.h"
#include "strikes/lines/VXLineStrike.h"

#include "foundation/testing/LogCapture.h"
#include "layout/lines/VXLineFlags.h"
#include "layout/lines/VXLineProviderImp.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXImageCodecImp.h"
#include "structures/objects/VXInlineImage.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

namespace {

using namespace page_pixels;

constexpr uint32_t kPrint = VXRenderOptionStrikeMarkup;
const RGBA kRed = rgbaOf(1, 0, 0);
const RGBA kBlue = rgbaOf(0, 0, 1);
const RGBA kMissingGrey = rgbaOf(0.933, 0.933, 0.933);

// A PNG whose left half is red and right half blue, a pixel a point.
QByteArray halvesPNG(int width, int height)
{
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(width, height, {double(width), double(height)});
    auto* pixels = reinterpret_cast<uint32_t*>(bitmap->bitmapData());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = x < width / 2 ? 0xFFFF0000u : 0xFF0000FFu;
    return VXImageCodec::shared()->dataWithBitmapFormatQuality(bitmap.get(), QStringLiteral("png"), 1);
}

// The CRC that ends a PNG chunk (ISO 3309, as PNG uses it).
uint32_t pngCRC(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The signature and header of a PNG that claims the size; no pixel data.
QByteArray pngHeaderOnly(uint32_t width, uint32_t height)
{
    QByteArray chunk("IHDR");
    char fields[13] = {};
    qToBigEndian(width, fields);
    qToBigEndian(height, fields + 4);
    fields[8] = 8;   // bit depth
    fields[9] = 6;   // RGBA
    chunk.append(fields, sizeof fields);
    char length[4], crc[4];
    qToBigEndian(uint32_t(13), length);
    qToBigEndian(pngCRC(chunk), crc);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(length, 4) + chunk + QByteArray(crc, 4);
}

// A PNG of the size whose left half is red and right half blue, compressed
// row by row, so that no raster of that size is held to make it.
QByteArray halvesPNGRowByRow(uint32_t width, uint32_t height)
{
    auto chunk = [](const char* kind, const QByteArray& data) {
        char length[4], crc[4];
        qToBigEndian(uint32_t(data.size()), length);
        const QByteArray typed = QByteArray(kind) + data;
        qToBigEndian(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))), crc);
        return QByteArray(length, 4) + typed + QByteArray(crc, 4);
    };
    char fields[13] = {};
    qToBigEndian(width, fields);
    qToBigEndian(height, fields + 4);
    fields[8] = 8;   // bit depth
    fields[9] = 2;   // RGB
    QByteArray row(qsizetype(width) * 3 + 1, '\0');
    for (uint32_t x = 0; x < width; ++x)
        row[1 + x * 3 + (x < width / 2 ? 0 : 2)] = char(0xFF);
    QByteArray compressed;
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    char out[65536];
    for (uint32_t y = 0; y < height; ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = uInt(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            compressed.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", QByteArray(fields, sizeof fields))
           + chunk("IDAT", compressed) + chunk("IEND", {});
}

class InlineImageRendering : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        linetest::startUp();
        VXImageCodecImp::registerShared();
        VXImageRendererImp::registerAsConcreteRenderer();
    }
    void SetUp() override
    {
        VXPlacedRenderingMaker::installShared();
        VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    }
    void TearDown() override
    {
        VXInlineGlypherMaker::registerMaker(nullptr);
        VXPlacedRenderingMaker::uninstallShared();
    }

    static pf::Ref<VXInlineImage> picture(const QByteArray& bytes, pf::Size frame)
    {
        auto data = VXImageData::initWithDataExtensionOriginalFileName(bytes, QStringLiteral("png"),
                                                                       QStringLiteral("picture.png"));
        return VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(data, frame, 0);
    }

    // "ab", the image, "cd" as one paragraph, laid out 300 points wide.
    static std::vector<pf::Ref<VXLineStrike>> layOut(VXInlineImage* image)
    {
        auto plain = linetest::paragraphAttributes({});
        auto text = pf::MutableAttributedString::create();
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral("ab"), plain).get());
        if (image) {
            auto withImage = pf::dynamicCast<pf::MutableDictionary>(plain->mutableCopy());
            withImage->setObjectForKey(pf::Ref<pf::Object>(image), kInlineElementObjectKey);
            text->appendAttributedString(pf::AttributedString::create(QString(QChar(0xFFFC)), withImage).get());
        }
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral("cd\r"), plain).get());
        VXLineProviderParameters parameters;
        parameters.text = text.get();
        auto provider = VXLineProviderImp::initWithParameters(parameters);
        auto engine = VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(300, provider.get(), nullptr);
        engine->runLayout(nullptr);
        pf::Ref<pf::MutableArray> lines = engine->detacheLines();
        std::vector<pf::Ref<VXLineStrike>> out;
        for (size_t i = 0; i < lines->count(); ++i)
            if (auto* line = dynamic_cast<VXLineStrike*>(lines->objectAtIndex(i))) {
                line->layout();   // as the frame that draws it does: the runs take their places
                out.emplace_back(line);
            }
        return out;
    }

    // The run of the line that the image draws, or none.
    static VXCGStrike* imageRun(VXLineStrike* line)
    {
        for (const pf::Ref<VXStrike>& child : line->strikes())
            if (auto* run = dynamic_cast<VXCGStrike*>(child.get()); run && dynamic_cast<VXInlineImageRendering*>(run->glypher()))
                return run;
        return nullptr;
    }

    // The line drawn with its bottom-left corner at the image's origin.
    static std::unique_ptr<pf::GraphicsContext> draw(VXLineStrike* line, uint32_t options = kPrint)
    {
        auto image = pf::GraphicsContext::createImage(300, int(std::ceil(line->lineHeight())) + 2);
        image->setFillColor(1, 1, 1, 1);
        image->fillRect({{0, 0}, {300, line->lineHeight() + 2}});
        line->translateTo(0, 0);
        line->drawStrike(image.get(), {{0, 0}, {300, line->lineHeight()}}, options, nullptr);
        return image;
    }
};

TEST_F(InlineImageRendering, ThePictureIsDrawnWhereTheLinePutsItAndRaisesTheLine)
{
    const pf::Ref<VXLineStrike> textOnly = layOut(nullptr).front();
    const double textDescent = textOnly->baseline();   // the baseline stands that far above the line's bottom
    struct Case {
        const char* name;
        int32_t fitting;       // 0 scale, 1 crop
        pf::Point offset;      // of the picture inside its frame (crop)
        RGBA left, right;      // the frame's left and right quarter
    };
    const Case cases[] = {
        {"scaled over its frame", 0, {0, 0}, kRed, kBlue},
        {"cropped to its right half", 1, {-60, 0}, kBlue, rgbaOf(1, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = picture(halvesPNG(120, 60), {120, 60});
        image->setFittingType(VXImageFittingType::imageFittingTypeWithValue(c.fitting));
        image->setOffsetFromOrigin(c.offset);
        auto lines = layOut(image.get());
        ASSERT_EQ(lines.size(), 1u);
        VXLineStrike* line = lines.front().get();
        VXCGStrike* run = imageRun(line);
        ASSERT_TRUE(run);
        // The line holds the picture above its baseline and the text's descent below.
        EXPECT_NEAR(line->baseline(), textDescent, 0.01);
        EXPECT_NEAR(line->lineHeight(), 60 + textDescent, 0.01);
        EXPECT_GT(line->lineHeight(), textOnly->lineHeight() + 40);
        EXPECT_DOUBLE_EQ(run->advance().width, 120);

        auto drawn = draw(line);
        const double x = run->origin().x, y = line->baseline();
        EXPECT_GT(x, 5);   // after "ab"
        EXPECT_TRUE(near(surfacePixel(*drawn, int(x + 30), int(y + 30)), c.left));
        EXPECT_TRUE(near(surfacePixel(*drawn, int(x + 90), int(y + 30)), c.right));
        const RGBA topLeft = surfacePixel(*drawn, int(x + 2), int(y + 58));
        EXPECT_TRUE(near(topLeft, c.left)) << topLeft[0] << " " << topLeft[1] << " " << topLeft[2] << " " << topLeft[3];
        // Nothing of it beside or above its frame.
        EXPECT_TRUE(near(surfacePixel(*drawn, int(x + 122), int(y + 30)), rgbaOf(1, 1, 1)));
        EXPECT_TRUE(near(surfacePixel(*drawn, int(x - 2), int(y + 30)), rgbaOf(1, 1, 1)));
        if (line->lineHeight() > y + 62) {
            EXPECT_TRUE(near(surfacePixel(*drawn, int(x + 30), int(y + 61)), rgbaOf(1, 1, 1)));
        }
    }
}

TEST_F(InlineImageRendering, BytesThatDoNotDecodeDrawTheMissingImagePictureAndAreLogged)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* logged;
    };
    // A header that claims more pixels than any picture may have is refused
    // before a single pixel is decoded.
    const Case cases[] = {
        {"not an image", QByteArray("this is no picture at all"), "not decoded"},
        {"a picture too large to decode", pngHeaderOnly(100000, 100000), "not decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto image = picture(c.bytes, {120, 60});
        auto lines = layOut(image.get());
        ASSERT_EQ(lines.size(), 1u);
        VXCGStrike* run = imageRun(lines.front().get());
        ASSERT_TRUE(run);
        auto drawn = draw(lines.front().get());
        const double x = run->origin().x, y = lines.front()->baseline();
        // The grey box fills the frame; the placeholder stands in its top-left corner.
        EXPECT_TRUE(near(surfacePixel(*drawn, int(x + 100), int(y + 10)), kMissingGrey));
        EXPECT_FALSE(near(surfacePixel(*drawn, int(x + 16), int(y + 60 - 16)), rgbaOf(1, 1, 1)));
        bool found = false;
        for (const QString& line : log.lines())
            found = found || line.contains(QLatin1String(c.logged));
        EXPECT_TRUE(found) << log.lines().join('\n').toStdString();
    }
}

TEST_F(InlineImageRendering, ALargePictureIsDrawnScaledIntoItsSmallFrame)
{
    // 12 million pixels into a frame of 120 x 10 points.
    auto image = picture(halvesPNG(12000, 1000), {120, 10});
    auto lines = layOut(image.get());
    ASSERT_EQ(lines.size(), 1u);
    VXCGStrike* run = imageRun(lines.front().get());
    ASSERT_TRUE(run);
    auto drawn = draw(lines.front().get());
    const double x = run->origin().x, y = lines.front()->baseline();
    EXPECT_TRUE(near(surfacePixel(*drawn, int(x + 30), int(y + 5)), kRed));
    EXPECT_TRUE(near(surfacePixel(*drawn, int(x + 90), int(y + 5)), kBlue));
}

// More pixels than a decoded raster may hold: the picture is kept encoded
// and decoded at the size its frame covers, so it draws where it was refused.
TEST_F(InlineImageRendering, APictureOfTenThousandPixelsSquareIsDrawnIntoItsFrame)
{
    auto image = picture(halvesPNGRowByRow(10000, 10000), {120, 60});
    EXPECT_EQ(image->imageData()->image()->pixelSize(), (pf::Size{10000, 10000}));
    auto lines = layOut(image.get());
    ASSERT_EQ(lines.size(), 1u);
    VXCGStrike* run = imageRun(lines.front().get());
    ASSERT_TRUE(run);
    auto drawn = draw(lines.front().get());
    const double x = run->origin().x, y = lines.front()->baseline();
    EXPECT_TRUE(near(surfacePixel(*drawn, int(x + 30), int(y + 30)), kRed));
    EXPECT_TRUE(near(surfacePixel(*drawn, int(x + 90), int(y + 30)), kBlue));
}

TEST_F(InlineImageRendering, APictureThatReferencesPointAtIsANamedDestinationAtItsTopInThePDF)
{
    auto image = picture(halvesPNG(120, 60), {120, 60});
    image->setXRefTargetID(QStringLiteral("picture-1"));
    auto lines = layOut(image.get());
    ASSERT_EQ(lines.size(), 1u);
    VXLineStrike* line = lines.front().get();
    EXPECT_TRUE(line->layoutLineFlags() & VXLineFlagCrossReferenceItems);
    VXCGStrike* run = imageRun(line);
    ASSERT_TRUE(run);
    auto* rendering = dynamic_cast<VXInlineImageRendering*>(run->glypher());
    EXPECT_EQ(rendering->xRefTargetID(), QStringLiteral("picture-1"));
    EXPECT_EQ(rendering->xRefItemType(), 5);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.pdf"));
    {
        auto pdf = pf::GraphicsContext::createPDF(path, 300, 200);
        line->translateTo(20, 50);
        line->drawStrike(pdf.get(), {{0, 0}, {300, 200}}, kPrint, nullptr);
        line->setupPDFAnchorsAndLinks(pdf.get(), {0, 0}, nullptr);
        ASSERT_TRUE(pdf->finish());
    }
    // qpdf writes the destination out plainly: [page /XYZ left top zoom].
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path,
                                        QStringLiteral("-")});
    ASSERT_TRUE(qpdf.waitForFinished(20000));
    const QString written = QString::fromLatin1(qpdf.readAllStandardOutput());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\(picture-1\\)\\s*\\[\\s*\\d+\\s+0\\s+R\\s+/XYZ\\s+([-0-9.]+)\\s+([-0-9.]+)")).match(written);
    ASSERT_TRUE(match.hasMatch()) << written.left(4000).toStdString();
    EXPECT_NEAR(match.captured(1).toDouble(), 20 + run->origin().x, 0.01);
    EXPECT_NEAR(match.captured(2).toDouble(), 50 + line->baseline() + 60, 0.01);
}

// A one-page PDF of the size with a black square in its middle, as an
// equation's typeset form is black on transparency.
QByteArray blackSquarePDF(const QString& path, double side)
{
    {
        auto pdf = pf::GraphicsContext::createPDF(path, side, side);
        pdf->setFillColor(0, 0, 0, 1);
        pdf->fillRect({{side / 4, side / 4}, {side / 2, side / 2}});
        pdf->finish();
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(InlineImageRendering, OnlyEquationsThatDrawOnTransparencyTurnWhiteInTheDarkAppearance)
{
    QTemporaryDir dir;
    const QByteArray equationPDF = blackSquarePDF(dir.filePath(QStringLiteral("equation.pdf")), 40);
    ASSERT_FALSE(equationPDF.isEmpty());
    struct Case {
        const char* name;
        pf::Ref<VXInlineImage> image;
        bool dark;
        RGBA centre;
    };
    const RGBA white = rgbaOf(1, 1, 1), black = rgbaOf(0, 0, 0);
    auto equation = [&](uint64_t formatVersion) {
        return VXInlineImage::initEquationWithPDFDataFormatVersionImageSizeEquationStringFontSizeBaseline(
            equationPDF, formatVersion, {40, 40}, QStringLiteral("x^2"), 12, 0);
    };
    const Case cases[] = {
        {"equation, light", equation(1), false, black},
        {"equation, dark", equation(1), true, white},
        {"equation of the first format, dark", equation(0), true, black},
        {"photograph, dark", picture(halvesPNG(40, 40), {40, 40}), true, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rendering = VXInlineImageRendering::initWithInlineImageKimboaInfo(c.image.get(), nullptr);
        ASSERT_TRUE(rendering);
        // On a grey ground, so that white ink shows.
        auto image = pf::GraphicsContext::createImage(40, 40);
        image->setFillColor(0.5, 0.5, 0.5, 1);
        image->fillRect({{0, 0}, {40, 40}});
        const uint32_t options = VXRenderOptionStrikeMarkup | VXRenderOptionOnScreen
                                 | (c.dark ? uint32_t(VXRenderOptionDarkAppearance) : 0u);
        rendering->drawInContextOriginRenderOptionsRenderingDelegate(image.get(), {0, 0}, options, nullptr);
        const RGBA centre = surfacePixel(*image, 15, 20);
        EXPECT_TRUE(near(centre, c.centre, 8)) << centre[0] << " " << centre[1] << " " << centre[2];
        // Transparency stays transparent: the ground shows around the square.
        if (c.image->isEquation()) {
            EXPECT_TRUE(near(surfacePixel(*image, 3, 3), rgbaOf(0.5, 0.5, 0.5), 3));
        }
    }
}

TEST_F(InlineImageRendering, WrappedAndFloatingPicturesAreDrawnAtTheSizeLayoutGivesThem)
{
    auto image = picture(halvesPNG(120, 60), {120, 60});
    VXPlacedRenderingMaker& maker = VXPlacedRenderingMaker::shared();
    auto own = pf::dynamicCast<VXInlineImageRendering>(maker.newInlineImageRenderingWithInlineImageKimboaInfo(image.get(), nullptr));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->frameSize(), (pf::Size{120, 60}));
    auto scaled = pf::dynamicCast<VXInlineImageRendering>(
        maker.newInlineImageRenderingWithInlineImageKimboaInfoFrameSize(image.get(), nullptr, {60, 30}));
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->frameSize(), (pf::Size{60, 30}));
    auto drawn = pf::GraphicsContext::createImage(60, 30);
    scaled->drawInContextOriginRenderOptionsRenderingDelegate(drawn.get(), {0, 0}, kPrint, nullptr);
    EXPECT_TRUE(near(surfacePixel(*drawn, 15, 15), kRed));
    EXPECT_TRUE(near(surfacePixel(*drawn, 45, 15), kBlue));
    EXPECT_FALSE(maker.newInlineImageRenderingWithInlineImageKimboaInfo(nullptr, nullptr));
}

} // namespace
