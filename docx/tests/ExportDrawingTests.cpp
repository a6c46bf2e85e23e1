// Pictures and text boxes leave as DrawingML drawings: inline, anchored in
// their column by their wrap, or (floating on a page) anchored where they
// stand. The office suite draws our file's floating elements where our
// own layout draws them, and every outside reader finds the text of text
// boxes.

#include "docx/tests/DocxExportSupport.h"

#include "docx/document/VXDXIDocumentMaking.h"

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/values/VXImageData.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "text/ranges/VXParagraphRanges.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"

#include <QFile>
#include <QSet>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>

#include <zlib.h>

using namespace docxtest;

namespace {

constexpr char kRed[] = "\xC8\x1E\x1E";
constexpr char kBlue[] = "\x1E\x1E\xC8";

const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

// A PNG of the size in points (72 pixels an inch), of one colour.
QByteArray pngOfSize(uint32_t width, uint32_t height, const char rgb[3] = "\xC8\x1E\x1E")
{
    const auto bigEndian = [](QByteArray& out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char((value >> shift) & 0xFF));
    };
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [&](const char* type, const QByteArray& data) {
        bigEndian(png, uint32_t(data.size()));
        const QByteArray typed = QByteArray(type, 4) + data;
        png += typed;
        bigEndian(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
    };
    QByteArray header;
    bigEndian(header, width);
    bigEndian(header, height);
    header += QByteArray("\x08\x02\x00\x00\x00", 5);   // 8-bit RGB
    chunk("IHDR", header);
    QByteArray density;
    bigEndian(density, 2835);
    bigEndian(density, 2835);
    density.append(char(1));   // per metre
    chunk("pHYs", density);
    QByteArray rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows.append(char(0));
        for (uint32_t x = 0; x < width; ++x)
            rows += QByteArray(rgb, 3);
    }
    chunk("IDAT", qCompress(rows).mid(4));   // without Qt's length prefix
    chunk("IEND", {});
    return png;
}

pf::Ref<VXInlineImage> picture(pf::Size frame, int32_t wrap, const QString& name = QStringLiteral("dot.png"),
                               const QByteArray& png = kPng)
{
    pf::Ref<VXInlineImage> image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        VXImageData::initWithDataExtensionOriginalFileName(png, QStringLiteral("png"), name), frame, 0);
    image->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(wrap));
    return image;
}

pf::Ref<VXTextBox> textBox(const QString& words, pf::Size frame, int32_t wrap, VXStyleSet* styleSet)
{
    pf::Ref<VXTextBox> box = VXTextBox::initWithTextFrameSize(plainText(words, styleSet).get(), frame);
    box->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(wrap));
    return box;
}

QString exportText(const QString& docx, const pf::AttributedString* text, VXStyleSet* styleSet)
{
    pf::Ref<VXTextModel> model = textModelOf(text, styleSet);
    exportModel(model.get(), docx);
    return packagePart(docx, QStringLiteral("word/document.xml"));
}

// The names of an element's children, in order.
QStringList childrenOf(const QString& xml, const QString& element)
{
    const qsizetype start = xml.indexOf(QLatin1Char('<') + element);
    const qsizetype end = xml.indexOf(QStringLiteral("</") + element + QLatin1Char('>'), start);
    if (start < 0 || end < 0)
        return {};
    const qsizetype open = xml.indexOf(QLatin1Char('>'), start) + 1;
    QStringList names;
    int depth = 0;
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z0-9:]+)[^>]*?(/?)>"));
    for (auto it = tag.globalMatch(QStringView(xml).mid(open, end - open)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) == QLatin1String("/")) {
            --depth;
            continue;
        }
        if (depth == 0)
            names << m.captured(2);
        if (m.captured(3).isEmpty())
            ++depth;
    }
    return names;
}

// Each wrap of an object in the text gives its frame: inline without
// wrap, else anchored at its line on the side of the column its wrap
// leaves free.
TEST(DocxExportDrawings, EachWrapGivesItsFrameSideAndWrapElement)
{
    struct Case {
        int32_t wrap;
        const char* align;   // none: inline
        const char* wrapElement;
    };
    const Case cases[] = {
        {0, nullptr, nullptr},
        {1, "right", "<wp:wrapSquare wrapText='left'/>"},
        {2, "left", "<wp:wrapSquare wrapText='right'/>"},
        {3, "center", "<wp:wrapSquare wrapText='bothSides'/>"},
        {4, "center", "<wp:wrapSquare wrapText='largest'/>"},
        {5, "center", "<wp:wrapTopAndBottom/>"},
        {6, "left", "<wp:wrapTopAndBottom/>"},
        {7, "right", "<wp:wrapTopAndBottom/>"},
    };
    QTemporaryDir folder;
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    for (const Case& c : cases) {
        pf::Ref<pf::MutableAttributedString> text = plainText(QStringLiteral("a") + QChar(0xFFFC) + QStringLiteral("b"), styleSet.get());
        text->addAttributeValueRange(kInlineElementObjectKey, picture({72, 36}, c.wrap), pf::makeRange(1, 1));
        const QString document = exportText(folder.filePath(QStringLiteral("wrap%1.docx").arg(c.wrap)), text.get(), styleSet.get());
        if (!c.align) {
            EXPECT_EQ(childrenOf(document, QStringLiteral("wp:inline")).join(u' ').toStdString(),
                      "wp:extent wp:effectExtent wp:docPr a:graphic");
            EXPECT_FALSE(document.contains(QStringLiteral("wp:anchor")));
            continue;
        }
        EXPECT_EQ(childrenOf(document, QStringLiteral("wp:anchor")).join(u' ').toStdString(),
                  "wp:simplePos wp:positionH wp:positionV wp:extent wp:effectExtent "
                      + childrenOf(QString::fromLatin1(c.wrapElement).replace(QStringLiteral("/>"), QStringLiteral("></x>")).prepend(QStringLiteral("<x>")),
                                   QStringLiteral("x"))
                            .join(u' ')
                            .toStdString()
                      + " wp:docPr a:graphic")
            << c.wrap;
        EXPECT_TRUE(document.contains(QStringLiteral("<wp:positionH relativeFrom='column'><wp:align>%1</wp:align></wp:positionH>")
                                          .arg(QString::fromLatin1(c.align))))
            << c.wrap << qPrintable(document);
        EXPECT_TRUE(document.contains(QStringLiteral("<wp:positionV relativeFrom='line'><wp:posOffset>0</wp:posOffset></wp:positionV>")))
            << c.wrap;
        EXPECT_TRUE(document.contains(QString::fromLatin1(c.wrapElement))) << c.wrap << qPrintable(document);
        // 72 by 36 points in English metric units.
        EXPECT_TRUE(document.contains(QStringLiteral("<wp:extent cx='914400' cy='457200'/>"))) << c.wrap;
    }
}

// A wrapped object placed in its column goes out at its offsets from the
// column and down from its paragraph (the office suite misreads an offset
// from the line); one negative below its line stands at the line; one
// placed down from the page's top goes out from the page, above it too.
TEST(DocxExportDrawings, PlacedObjectsGoOutAtTheirOffsets)
{
    QTemporaryDir folder;
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    const std::tuple<double, double, std::optional<double>, const char*, const char*, const char*> cases[] = {
        {144, 36, std::nullopt, "1828800", "paragraph", "457200"},
        {0, -20, std::nullopt, "0", "line", "0"},
        {0, 36, 300, "0", "page", "3810000"},
        {0, 0, -20, "0", "page", "-254000"},
    };
    for (const auto& [x, y, fromPage, emuX, from, emuY] : cases) {
        pf::Ref<pf::MutableAttributedString> text = plainText(QStringLiteral("a") + QChar(0xFFFC) + QStringLiteral("b"), styleSet.get());
        pf::Ref<VXInlineImage> image = picture({72, 36}, 3);
        image->setColumnOffset(x);
        image->setOffsetBelowLine(y);
        image->setOffsetBelowPageTop(fromPage);
        text->addAttributeValueRange(kInlineElementObjectKey, image, pf::makeRange(1, 1));
        const QString document = exportText(folder.filePath(QStringLiteral("placed%1-%2.docx").arg(x).arg(QLatin1String(emuY))), text.get(), styleSet.get());
        EXPECT_TRUE(document.contains(QStringLiteral("<wp:positionH relativeFrom='column'><wp:posOffset>%1</wp:posOffset></wp:positionH>"
                                                     "<wp:positionV relativeFrom='%2'><wp:posOffset>%3</wp:posOffset></wp:positionV>")
                                          .arg(QLatin1String(emuX), QLatin1String(from), QLatin1String(emuY))))
            << qPrintable(document);
    }
}

// A picture shown twice in the body is one media part. A cropped picture names the
// window it shows; a scaled one only stretches. A picture that is a
// cross-reference target stands between its bookmark's marks.
TEST(DocxExportDrawings, PicturesShareMediaPerPartCropTheirWindowAndCarryTheirBookmark)
{
    QTemporaryDir folder;
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    pf::Ref<pf::MutableAttributedString> text =
        plainText(QStringLiteral("a") + QChar(0xFFFC) + QStringLiteral("b") + QChar(0xFFFC) + QStringLiteral("c") + QChar(0xFFFC), styleSet.get());
    pf::Ref<VXInlineImage> shared = picture({20, 20}, 0);
    text->addAttributeValueRange(kInlineElementObjectKey, shared, pf::makeRange(1, 1));
    text->addAttributeValueRange(kInlineElementObjectKey, shared, pf::makeRange(3, 1));
    // A picture of 100 by 50 points at twice its size, of which the frame
    // shows 100 by 50 from 40 points in and 20 up.
    pf::Ref<VXInlineImage> cropped = picture({100, 50}, 0, QStringLiteral("crop.png"), pngOfSize(100, 50));
    VXInlineImage::ImageValues values = cropped->imageValues();
    values.fittingType = VXImageFittingType::imageFittingTypeWithValue(1);
    values.scaling = {2, 2};
    values.offsetFromOrigin = {-40, -20};
    values.xRefTargetID = QStringLiteral("figure one");
    cropped = VXInlineImage::initWithImageValuesFrameValuesRuntimeID(values, cropped->graphicObjectValues(), 0);
    text->addAttributeValueRange(kInlineElementObjectKey, cropped, pf::makeRange(5, 1));
    const QString document = exportText(folder.filePath(QStringLiteral("pictures.docx")), text.get(), styleSet.get());
    const QStringList media = programOutput(QStringLiteral("unzip"), {QStringLiteral("-Z1"), folder.filePath(QStringLiteral("pictures.docx"))})
                                  .split(u'\n')
                                  .filter(QStringLiteral("word/media/"));
    EXPECT_EQ(media.size(), 2) << qPrintable(media.join(u' '));
    EXPECT_EQ(document.count(QStringLiteral("r:embed='rId")), 3);
    EXPECT_EQ(document.count(QStringLiteral("<a:srcRect")), 1) << qPrintable(document);
    EXPECT_EQ(document.count(QStringLiteral("<a:stretch/>")), 3);
    // The picture is 200 by 100 at that scale: 20 % cut on the left, 30 %
    // on the right, 20 % at the bottom, 30 % at the top.
    EXPECT_TRUE(document.contains(QStringLiteral("<a:srcRect l='20000' r='30000' b='20000' t='30000'/>"))) << qPrintable(document);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("<w:bookmarkStart w:id='(\\d+)' w:name='figure_one'/><w:r>(?:<w:rPr>.*?</w:rPr>)?<w:drawing>.*crop\\.png.*"
                                                  "</w:drawing></w:r><w:bookmarkEnd w:id='\\1'/>"))
                    .match(document)
                    .hasMatch())
        << qPrintable(document);
    // Drawing identifiers are unique in the package.
    QSet<QString> identifiers;
    for (auto it = QRegularExpression(QStringLiteral("<wp:docPr id='(\\d+)'")).globalMatch(document); it.hasNext();)
        identifiers.insert(it.next().captured(1));
    EXPECT_EQ(identifiers.size(), 3);
}

// A vector picture (a PDF page of 72 by 36 points) is stored in the
// package as a PNG drawn at the export's resolution, 300 dots an inch when
// none is given; its extent stays the frame's.
TEST(DocxExportDrawings, VectorPicturesAreStoredAsBitmapsAtTheExportResolution)
{
    QTemporaryDir folder;
    QFile source(qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/exchange-programs/tests/fixtures/two-squares.pdf"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    pf::Ref<pf::MutableAttributedString> text = plainText(QStringLiteral("a") + QChar(0xFFFC) + QStringLiteral("b"), styleSet.get());
    pf::Ref<VXInlineImage> vector = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        VXImageData::initWithDataExtensionOriginalFileName(source.readAll(), QStringLiteral("pdf"), QStringLiteral("two-squares.pdf")),
        pf::Size{72, 36}, 0);
    text->addAttributeValueRange(kInlineElementObjectKey, vector, pf::makeRange(1, 1));
    pf::Ref<VXTextModel> model = textModelOf(text.get(), styleSet.get());
    for (const uint64_t dpi : {0, 72, 150}) {
        SCOPED_TRACE(dpi);
        const QString docx = folder.filePath(QStringLiteral("vector%1.docx").arg(dpi));
        VXDXEOptions options;
        options.defaultRasterResolution = dpi;
        ASSERT_TRUE(exportModel(model.get(), docx, options));
        EXPECT_TRUE(packagePart(docx, QStringLiteral("word/document.xml")).contains(QStringLiteral("cx='914400' cy='457200'")));
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), docx, QStringLiteral("word/media/image_1.png")});
        ASSERT_TRUE(unzip.waitForFinished(30000));
        // The size from the PNG's header chunk, big-endian after the signature.
        const QByteArray png = unzip.readAllStandardOutput();
        ASSERT_TRUE(png.startsWith("\x89PNG") && png.mid(12, 4) == "IHDR") << png.size();
        const auto bigEndian = [&png](int at) {
            return int(uint8_t(png[at])) << 24 | int(uint8_t(png[at + 1])) << 16 | int(uint8_t(png[at + 2])) << 8 | int(uint8_t(png[at + 3]));
        };
        const int resolution = dpi ? int(dpi) : 300;
        EXPECT_EQ(bigEndian(16), 72 * resolution / 72);
        EXPECT_EQ(bigEndian(20), 36 * resolution / 72);
    }
}

// The office suite's PDF of our file shows the floating picture and the
// floating text box where our own drawing of the document has them, and
// the inline picture wrapped on the left at the column's right edge; the
// office suite and python-docx read the text of both text boxes.
class DocxExportFloatingDrawings : public ::testing::Test {
protected:
    static QString program(const char* name)
    {
        const QString here = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
        return QByteArray(name) == "tarsin-preview" ? here + QStringLiteral("/../preview/tarsin-preview")
                                                    : here + QLatin1Char('/') + QString::fromLatin1(name);
    }
};

// Where the first page of the PDF, drawn at 72 dots an inch, shows the
// colour (within a few steps, as drawing smooths edges): left, top, width
// and height in points from the page's top left corner.
std::optional<pf::Rect> colourOnFirstPage(const QString& pdf, const QString& folder, const char rgb[3])
{
    const QString base = folder + QStringLiteral("/") + QFileInfo(pdf).completeBaseName();
    programOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
                                    QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
    QFile file(base + QStringLiteral(".ppm"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    // "P6", width, height, maximum, each after white space, then the pixels.
    const QList<QByteArray> header = data.left(64).simplified().split(' ');
    if (header.size() < 4 || header[0] != "P6")
        return std::nullopt;
    const int width = header[1].toInt(), height = header[2].toInt();
    const qsizetype start = data.size() - qsizetype(width) * height * 3;
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const char* pixel = data.constData() + start + (qsizetype(y) * width + x) * 3;
            bool near = true;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(int(uint8_t(pixel[c])) - int(uint8_t(rgb[c]))) < 24;
            if (near) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    if (right < 0)
        return std::nullopt;
    return pf::Rect{{double(left), double(top)}, {double(right - left + 1), double(bottom - top + 1)}};
}

// The top left corner of the word's first appearance on the first page.
std::optional<pf::Point> wordOnFirstPage(const QString& pdf, const QString& word)
{
    const QString html = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    const QRegularExpression found(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>%1</word>").arg(word));
    const QRegularExpressionMatch m = found.match(html);
    if (!m.hasMatch())
        return std::nullopt;
    return pf::Point{m.captured(1).toDouble(), m.captured(2).toDouble()};
}

TEST_F(DocxExportFloatingDrawings, TheOfficeSuiteDrawsThemWhereWeDoAndReadersFindTheBoxesText)
{
    QTemporaryDir folder;
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    QString plain;
    for (int i = 0; i < 12; ++i)
        plain += QStringLiteral("Paragraph %1 of words that run on to fill the line and wrap around the pictures.\r").arg(i);
    plain += QStringLiteral("Inline ") + QChar(0xFFFC) + QStringLiteral(" box and ") + QChar(0xFFFC) + QStringLiteral(" picture.");
    pf::Ref<pf::MutableAttributedString> text = plainText(plain, styleSet.get());
    const uint64_t boxAt = uint64_t(plain.indexOf(QChar(0xFFFC)));
    text->addAttributeValueRange(kInlineElementObjectKey, textBox(QStringLiteral("Inlineboxed"), {90, 30}, 0, styleSet.get()),
                                 pf::makeRange(boxAt, 1));
    text->addAttributeValueRange(kInlineElementObjectKey, picture({60, 40}, 1, QStringLiteral("blue.png"), pngOfSize(2, 2, kBlue)),
                                 pf::makeRange(uint64_t(plain.lastIndexOf(QChar(0xFFFC))), 1));
    // A floating picture and a floating text box on the first page, in
    // points from its bottom left corner.
    auto floating = VXFloatingElementsContainer::initWithAllElements(
        {VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
            picture({120, 80}, 3, QStringLiteral("red.png"), pngOfSize(2, 2, kRed)), VXFloatingElement::generateUniqueElementID(), 0,
                                                                                     {300, 500}),
         VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
             textBox(QStringLiteral("Floatboxed words"), {150, 40}, 5, styleSet.get()), VXFloatingElement::generateUniqueElementID(), 0, {100, 250})});
    text->addAttributeValueRange(kFloatingElementsKey, floating, rangeOfParagraphAtOffset(text.get(), 0));

    const QString package = folder.filePath(QStringLiteral("floating.tarsin"));
    const QString docx = folder.filePath(QStringLiteral("floating.docx"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXDXIWriteDocumentPackageFromText(text.get(), nullptr, styleSet.get(), package, &error))
        << qPrintable(error->localizedDescription());
    ASSERT_EQ(programOutput(program("tarsin-docx-convert"), {QStringLiteral("--export"), package, docx}), QString());
    EXPECT_EQ(formFaults({docx}).toStdString(), "");
    const QString document = packagePart(docx, QStringLiteral("word/document.xml"));
    EXPECT_EQ(document.count(QStringLiteral("relativeFrom='page'")), 4) << qPrintable(document);

    const QString ours = folder.filePath(QStringLiteral("ours.pdf"));
    programOutput(program("tarsin-preview"), {package, ours});
    const QString home = folder.filePath(QStringLiteral("home"));
    const QString theirs = officeConverted(docx, QStringLiteral("pdf"), QStringLiteral("pdf"), folder.path());

    // The floating picture, and the inline one.
    constexpr double kTolerance = 2;
    for (const char* rgb : {kRed, kBlue}) {
        const std::optional<pf::Rect> our = colourOnFirstPage(ours, folder.path(), rgb);
        const std::optional<pf::Rect> their = colourOnFirstPage(theirs, folder.path(), rgb);
        ASSERT_TRUE(our && their) << (rgb == kRed ? "floating" : "inline");
        EXPECT_NEAR(their->size.width, our->size.width, kTolerance);
        EXPECT_NEAR(their->size.height, our->size.height, kTolerance);
        EXPECT_NEAR(maxX(*their), maxX(*our), kTolerance);
        // The inline one stands at its line, which the two layouts may
        // break elsewhere.
        if (rgb == kRed) {
            EXPECT_NEAR(their->origin.y, our->origin.y, kTolerance);
        }
    }
    // The floating box's first word: the box's corner plus its padding and
    // the line's ascent, which the two layouts measure alike within a few
    // points.
    const std::optional<pf::Point> ourWord = wordOnFirstPage(ours, QStringLiteral("Floatboxed"));
    const std::optional<pf::Point> theirWord = wordOnFirstPage(theirs, QStringLiteral("Floatboxed"));
    ASSERT_TRUE(ourWord && theirWord);
    EXPECT_NEAR(theirWord->x, ourWord->x, 4);
    EXPECT_NEAR(theirWord->y, ourWord->y, 4);

    // The boxes' text: in the office suite's drawing and its own document
    // (shapes holding text), and in python-docx's reading of the XML.
    const QString officeText = programOutput(QStringLiteral("pdftotext"), {theirs, QStringLiteral("-")});
    const QString content = packagePart(officeConverted(docx, QStringLiteral("odt"), QStringLiteral("odt"), folder.path()),
                                        QStringLiteral("content.xml"));
    const QString source = qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/docx/tests/tools/read_with_python_docx.py");
    const QJsonArray boxes = QJsonDocument::fromJson(programOutput(QStringLiteral("/usr/bin/python3"), {source, docx}, home).toUtf8())
                                 .object()
                                 .value(QStringLiteral("textBoxes"))
                                 .toArray();
    QStringList pythonRead;
    for (const QJsonValue& box : boxes)
        for (const QJsonValue& paragraph : box.toArray())
            pythonRead << paragraph.toString();
    for (const char* words : {"Inlineboxed", "Floatboxed words"}) {
        EXPECT_TRUE(officeText.contains(QString::fromLatin1(words))) << words << "\n" << qPrintable(officeText);
        EXPECT_TRUE(content.contains(QString::fromLatin1(words))) << words;
        EXPECT_TRUE(pythonRead.contains(QString::fromLatin1(words))) << words << "\n" << qPrintable(pythonRead.join(u'|'));
    }
    // pandoc reads the text around the boxes; the boxes' own text it reads
    // in no file, not even in the office suite's own letter, whose logo box
    // says "LOGO".
    const QString pandocRead = programOutput(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("docx"), QStringLiteral("-t"),
                                                             QStringLiteral("plain"), QStringLiteral("--wrap=none"), docx}, home);
    EXPECT_TRUE(pandocRead.contains(QStringLiteral("Paragraph 11 of words"))) << qPrintable(pandocRead);
    EXPECT_TRUE(pandocRead.contains(QStringLiteral("picture."))) << qPrintable(pandocRead);
    const QString letter = fixturePath(QStringLiteral("office-template-modern-business-letter-serif.docx"));
    EXPECT_TRUE(packagePart(letter, QStringLiteral("word/document.xml")).contains(QStringLiteral("<w:t>LOGO</w:t>")));
    EXPECT_FALSE(programOutput(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("docx"), QStringLiteral("-t"), QStringLiteral("plain"), letter}, home)
                     .contains(QStringLiteral("LOGO")));
    EXPECT_FALSE(pandocRead.contains(QStringLiteral("boxed")));
}

} // namespace
