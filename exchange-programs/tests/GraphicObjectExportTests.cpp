// The pictures and text boxes of a book's pages: numbered in the order met,
// named for the book's images folder, placed by their wrapping, rendered
// at the chosen resolution (within a bound), and a picture whose data does
// not decode rendered as its frame, never copied through as its bytes.

#include "web/xhtml/VXPXGraphicObjectExporter.h"
#include "web/xhtml/VXPXXrefResolver.h"
#include "web/xhtml/VXXHTMLExporter.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXImageData.h"
#include "foundation/containers/VXOffsetMappedArray.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "structures/testing/TableTestSupport.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cmath>
#include <limits>

namespace graphicobjectexporttest {

// A 20 by 10 picture, opaque red throughout, encoded as PNG in memory. Its sides stand two to one,
// as most of the picture frames below do, and its plain colour lets one pixel tell whether the
// picture itself was drawn.
QByteArray redPNG()
{
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    // The buffer writes into the byte array it points at, and has to be open for writing before
    // the image is saved to it. A buffer has no file name to take a format from, so the save names
    // PNG outright.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// An inline picture whose frame is given apart from its pixels. The data goes in as it stands
// under the extension "png", so a test may hand over bytes that are no PNG at all and see what the
// exporter makes of them.
pf::Ref<VXInlineImage> picture(const QByteArray& data, pf::Size frame, int32_t wrap = 0)
{
    auto image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        VXImageData::initWithDataExtensionOriginalFileName(data, QStringLiteral("png"), QStringLiteral("picture")), frame, 0);
    // The number decides where the object lands: 0 keeps it in the line, 1 floats it right, 2
    // floats it left. The table in WrappingPlacesTheObject shows the style each number gives.
    image->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(wrap));
    return image;
}

// Asking the exporter for an object's info is what numbers the object and makes it pending, so the
// order of the calls here decides the numbers expected.
TEST(GraphicObjectExport, ObjectsAreNumberedNamedAndPendingPerParagraph)
{
    VXPXGraphicObjectExporter exporter(1, 300);
    auto box = VXTextBox::initWithTextFrameSize(pf::AttributedString::create(QStringLiteral("boxed")).get(), {80, 40});
    auto image = picture(redPNG(), {100, 50});
    exporter.clearPendingObjects();
    EXPECT_TRUE(exporter.pendingObjects().empty());
    // The box is asked for first and takes number 1, though it has no file in the images folder.
    // The picture after it is therefore image_2.png; swapping the two calls would change the name,
    // the index and the identification together.
    EXPECT_FALSE(exporter.graphicObjectInfoForGraphicObject(box.get())->isImage());
    VXPXGraphicObjectExporterImageInfo* info = exporter.graphicObjectInfoForGraphicObject(image.get());
    EXPECT_EQ(info->imageIndex(), 2u) << "text boxes count";
    EXPECT_EQ(info->resourceURL(), QStringLiteral("images/image_2.png"));
    EXPECT_EQ(info->identification(), QStringLiteral("i-2"));
    EXPECT_EQ(exporter.pendingObjects().size(), 2u);
    exporter.clearPendingObjects();
    EXPECT_TRUE(exporter.pendingObjects().empty());
    // A second exporter counts from 1 again for the very same picture, so the number belongs to
    // the exporter and not to the object. The first argument picks the format: 1 gave a .png name
    // above, 0 gives .jpeg.
    VXPXGraphicObjectExporter jpeg(0, 72);
    EXPECT_EQ(jpeg.graphicObjectInfoForGraphicObject(image.get())->resourceURL(), QStringLiteral("images/image_1.jpeg"));
}

// The wrapping number alone changes from case to case, so any difference between the styles comes
// from it.
TEST(GraphicObjectExport, WrappingPlacesTheObject)
{
    struct Case {
        int32_t wrap;
        const char* style;
    };
    // Besides the two floats, 3, 6 and 7 turn the object into a block of its own, and the
    // automatic margins place it: both sides centre it, the right one alone keeps it left, the
    // left one alone pushes it right.
    const Case cases[] = {
        {0, "width:100px;height:50px"},
        {1, "float:right;width:100px;height:50px"},
        {2, "float:left;width:100px;height:50px"},
        {3, "float:none;display:block;margin-left:auto;margin-right:auto;width:100px;height:50px"},
        {6, "float:none;display:block;margin-right:auto;width:100px;height:50px"},
        {7, "float:none;display:block;margin-left:auto;width:100px;height:50px"},
    };
    VXPXGraphicObjectExporter exporter(1, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrap);
        // The fractions are there to pin the rounding: 100.6 by 50.2 must come out as 100px by
        // 50px, so the size is cut down to whole pixels. Rounding to the nearest would give 101px.
        auto image = picture(redPNG(), {100.6, 50.2}, c.wrap);
        EXPECT_EQ(exporter.graphicObjectInfoForGraphicObject(image.get())->cssStyleDictionary().styleString(false),
                  QString::fromUtf8(c.style));
    }
}

// Each case renders one picture with an exporter of its own, since the resolution is fixed when
// the exporter is made, then decodes the result to check its size and its middle pixel.
TEST(GraphicObjectExport, PicturesRenderAtTheResolutionWithinABoundAndNeverAsTheirBytes)
{
    struct Case {
        const char* what;
        QByteArray data;
        pf::Size frame;
        uint64_t resolution;
        QSize pixels;
        bool red;   // the picture's own pixels show
    };
    const QByteArray png = redPNG();
    // A frame is in points, 72 to the inch, and its pixels are rounded up: 100 points at 300 dpi
    // are 416.67 and give 417, 50 points are 208.33 and give 209. At 72 dpi a point is a pixel.
    // The last frame would need some 416667 pixels across, so its longer side is held to the bound
    // and the other follows at half of it.
    const Case cases[] = {
        {"a picture at 300 dpi", png, {100, 50}, 300, {417, 209}, true},
        {"a truncated picture", png.left(40), {100, 50}, 72, {100, 50}, false},
        {"bytes of no picture", QByteArray("<script>alert(1)</script>"), {30, 30}, 72, {30, 30}, false},
        {"a frame too large for the resolution", png, {100000, 50000}, 300,
         {VXPXMaximumRenderedImageSide, VXPXMaximumRenderedImageSide / 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VXPXGraphicObjectExporter exporter(1, c.resolution);
        auto image = picture(c.data, c.frame);
        // All three broken or oversized cases still have to give data here: a picture that cannot
        // be decoded is drawn at its frame's size, so the page keeps its layout.
        const QByteArray rendered = exporter.graphicObjectInfoForGraphicObject(image.get())->resourceData();
        ASSERT_TRUE(rendered.startsWith("\x89PNG")) << "rendered, not copied through";
        // For the real PNG the first 30 bytes take in the width and height of the header, 20 by
        // 10, which a rendering of another size cannot repeat. The bytes of no picture are shorter
        // than 30, so the whole of them is looked for.
        EXPECT_FALSE(rendered.contains(c.data.left(30))) ;
        const QImage decoded = QImage::fromData(rendered, "PNG");
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.size(), c.pixels);
        const QRgb middle = decoded.pixel(decoded.width() / 2, decoded.height() / 2);
        // The test runs both ways: a picture that decodes must be opaque red in the middle, and
        // one that does not must not be. Alpha is compared too, so a transparent red pixel does
        // not count as the picture.
        EXPECT_EQ(qRed(middle) == 255 && qGreen(middle) == 0 && qAlpha(middle) == 255, c.red) << std::hex << middle;
    }
}

// Two paragraphs alike but for the wrapping of their picture. The first keeps its picture inside
// the "p" after the text; the second has it lifted out and written ahead of the "p", though it
// follows the "a" in the text.
TEST(GraphicObjectExport, APictureInTheLineStandsInItsParagraphAndOneBesideItBefore)
{
    auto options = VXPXCSSExportOptions::optionsWithValues({});
    VXCSSExporter css(options.get(), nullptr);
    VXPXGraphicObjectExporter graphics(1, 72);
    VXXHTMLExportContext context;
    // The context holds plain pointers to the exporters, so both must live until the elements have
    // been built.
    context.cssExporter = &css;
    context.graphicObjectExporter = &graphics;
    auto paragraph = pf::MutableDictionary::create();
    paragraph->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    auto text = pf::MutableAttributedString::create();
    for (int32_t wrap : {0, 1}) {
        // A copy for the picture's character alone: put into the shared dictionary, the picture
        // would belong to the letter and the paragraph end as well.
        auto attributes = paragraph->mutableCopy();
        attributes->setObjectForKey(picture(redPNG(), {10, 10}, wrap), kInlineElementObjectKey);
        text->appendStringWithAttributes(QStringLiteral("a"), paragraph);
        // An object stands in the text as one character, U+FFFC, and the object itself is that
        // character's attribute. The attribute and the character go together.
        text->appendStringWithAttributes(QString(QChar(0xFFFC)), attributes);
        text->appendStringWithAttributes(QStringLiteral("\r"), paragraph);
    }
    auto elements = VXXHTMLExporter::elementsForSectionRange(pf::makeRange(0, text->length()), text.get(), context);
    auto body = VXXMLWriterElement::elementWithNameContent(QStringLiteral("body"), elements.get());
    EXPECT_EQ(QString::fromUtf8(body->xmlBuffer(false)->detacheData()),
              QStringLiteral("<body><p><span>a</span><img src='images/image_1.png' alt='' style='width:10px;height:10px'/></p>"
                             "<img src='images/image_2.png' alt='' style='float:right;width:10px;height:10px'/>"
                             "<p><span>a</span></p></body>"));
}

// A picture with a cross-reference name is a target: an anchor of that name
// stands just before it, in the file being written; one without a name gets
// none.
TEST(GraphicObjectExport, APictureWithACrossReferenceNameIsATargetWithAnAnchor)
{
    auto options = VXPXCSSExportOptions::optionsWithValues({});
    VXCSSExporter css(options.get(), nullptr);
    VXPXGraphicObjectExporter graphics(1, 72);
    VXPXXrefResolver resolver(nullptr, nullptr, QString());
    // Set before the export, since the anchors met while the elements are built belong to the file
    // named here.
    resolver.setCurrentTargetPath(QStringLiteral("content-unit-1.xhtml"));
    VXXHTMLExportContext context;
    context.cssExporter = &css;
    context.graphicObjectExporter = &graphics;
    context.xrefResolver = &resolver;
    auto paragraph = pf::MutableDictionary::create();
    paragraph->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    auto text = pf::MutableAttributedString::create();
    // Both pictures go into one paragraph, as its end is appended only after the loop. The named
    // one comes first, so the anchor is seen to go with its own picture and not with the
    // paragraph.
    for (const QString& name : {QStringLiteral("figure-one"), QString()}) {
        auto image = picture(redPNG(), {10, 10});
        image->setXRefTargetID(name);
        auto attributes = paragraph->mutableCopy();
        attributes->setObjectForKey(image, kInlineElementObjectKey);
        text->appendStringWithAttributes(QString(QChar(0xFFFC)), attributes);
    }
    text->appendStringWithAttributes(QStringLiteral("\r"), paragraph);
    auto elements = VXXHTMLExporter::elementsForSectionRange(pf::makeRange(0, text->length()), text.get(), context);
    auto body = VXXMLWriterElement::elementWithNameContent(QStringLiteral("body"), elements.get());
    EXPECT_EQ(QString::fromUtf8(body->xmlBuffer(false)->detacheData()),
              QStringLiteral("<body><p><a id='figure-one'/><img src='images/image_1.png' alt='' style='width:10px;height:10px'/>"
                             "<img src='images/image_2.png' alt='' style='width:10px;height:10px'/></p></body>"));
    // The resolver has learnt one target, the named picture; the empty name was not entered as a
    // target of its own.
    ASSERT_EQ(resolver.targets().size(), 1u);
}

// Objects floating on a page go before the paragraph they are anchored to,
// in their stacking order: one the text runs over too, since a book's page
// cannot show text over a picture; before a list item, at its start.
TEST(GraphicObjectExport, FloatingObjectsStandBeforeTheParagraphTheyAreAnchoredTo)
{
    auto options = VXPXCSSExportOptions::optionsWithValues({});
    VXCSSExporter css(options.get(), nullptr);
    VXPXGraphicObjectExporter graphics(1, 72);
    auto paragraph = pf::MutableDictionary::create();
    paragraph->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    auto text = pf::MutableAttributedString::create();
    // The offsets used for the map below count from here: "one" and its end take 0 to 3, "two"
    // starts at 4, and "item" at 8.
    text->appendStringWithAttributes(QStringLiteral("one\rtwo\r"), paragraph);
    auto item = paragraph->mutableCopy();
    // The level alone makes this paragraph a list item, which is why the expected markup wraps it
    // in "ol" and "li".
    item->setObjectForKey(pf::Number::withLongLong(1), kListLevel);
    text->appendStringWithAttributes(QStringLiteral("item\r"), item);
    auto box = VXTextBox::initWithTextFrameSize(pf::AttributedString::create(QStringLiteral("boxed\r"), paragraph).get(), {80, 40});
    box->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(2));
    auto anchored = pf::MutableArray::create();
    // The wrapping is 0, which for a picture in the line would keep it there. Here the picture
    // comes from the map, so it goes before the paragraph all the same, with no float in its
    // style.
    anchored->addObject(VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        picture(redPNG(), {10, 10}, 0), QStringLiteral("FE-1"), 0, {0, 0}));
    // Second in the array, so second in the output. The box also uses up number 2, which is why
    // the picture in the list is image_3.png though only two pictures are written.
    anchored->addObject(VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        box, QStringLiteral("FE-2"), 0, {0, 0}));
    auto map = VXOffsetMappedArray::create();
    // Offset 4 is the first character of "two", so both objects stand between the two paragraphs.
    map->setObjectForOffset(anchored, 4);
    // In a list it opens its item: a list holds nothing but items.
    auto inList = pf::MutableArray::create();
    inList->addObject(VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        picture(redPNG(), {12, 12}, 2), QStringLiteral("FE-3"), 0, {0, 0}));
    map->setObjectForOffset(inList, 8);
    VXXHTMLExportContext context;
    context.cssExporter = &css;
    context.graphicObjectExporter = &graphics;
    // A plain pointer again: the map has to outlive the export.
    context.floatingElementsMap = map.get();
    auto elements = VXXHTMLExporter::elementsForSectionRange(pf::makeRange(0, text->length()), text.get(), context);
    auto body = VXXMLWriterElement::elementWithNameContent(QStringLiteral("body"), elements.get());
    EXPECT_EQ(QString::fromUtf8(body->xmlBuffer(false)->detacheData()),
              QStringLiteral("<body><p><span>one</span></p>"
                             "<img src='images/image_1.png' alt='' style='width:10px;height:10px'/>"
                             "<div style='float:left;width:81px;height:41px;border:solid 1px black;background-color:#ffffff;overflow:hidden;"
                             "padding:2px'>"
                             "<p><span>boxed</span></p></div>"
                             "<p><span>two</span></p>"
                             "<ol><li><img src='images/image_3.png' alt='' style='float:left;width:12px;height:12px'/>"
                             "<span>item</span></li></ol></body>"));
}

// A text box in the text of a link makes its paragraph a block too.
TEST(GraphicObjectExport, ATextBoxInALinkMakesItsParagraphABlock)
{
    auto options = VXPXCSSExportOptions::optionsWithValues({});
    VXCSSExporter css(options.get(), nullptr);
    VXPXGraphicObjectExporter graphics(1, 72);
    auto paragraph = pf::MutableDictionary::create();
    paragraph->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    auto box = VXTextBox::initWithTextFrameSize(pf::AttributedString::create(QStringLiteral("boxed\r"), paragraph).get(), {20, 10});
    box->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(0));
    auto holding = paragraph->mutableCopy();
    holding->setObjectForKey(box, kInlineElementObjectKey);
    auto shown = pf::MutableAttributedString::create();
    // The box is two steps down: the paragraph holds a link's character, and the link's shown text
    // holds the box's. The paragraph's own characters give no sign of the box, so the choice
    // between "p" and "div" has to look into the link.
    shown->appendStringWithAttributes(QString(QChar(0xFFFC)), holding);
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(shown.get(), QStringLiteral("https://example.org/"),
                                                                                    true, 0);
    auto linked = paragraph->mutableCopy();
    linked->setObjectForKey(link, kHyperlinkKey);
    auto text = pf::MutableAttributedString::create();
    // A link stands in the text as the single character U+F702 with the link as its attribute; its
    // shown text is kept in the link and not in the paragraph.
    text->appendStringWithAttributes(QString(QChar(0xF702)), linked);
    text->appendStringWithAttributes(QStringLiteral("\r"), paragraph);
    VXXHTMLExportContext context;
    context.cssExporter = &css;
    context.graphicObjectExporter = &graphics;
    auto elements = VXXHTMLExporter::elementsForSectionRange(pf::makeRange(0, text->length()), text.get(), context);
    auto body = VXXMLWriterElement::elementWithNameContent(QStringLiteral("body"), elements.get());
    // The start is enough to show the nesting: a "div" for the paragraph, then the link, then the
    // box. The box's full style is checked in other tests.
    EXPECT_TRUE(QString::fromUtf8(body->xmlBuffer(false)->detacheData())
                    .startsWith(QStringLiteral("<body><div><a href='https://example.org/'><div style=")));
}

// A frame or padding that is no length, or one past any page, still gives
// CSS that holds and a picture within the bound.
TEST(GraphicObjectExport, SizesThatAreNoLengthsStillGiveSoundStylesAndPictures)
{
    VXPXGraphicObjectExporter exporter(1, 72);
    // A width that is not a number and a height that is finite but far past any page: the two take
    // different ways, the first to 0px and the second to a cap of 1000000000px.
    auto image = picture(redPNG(), {std::nan(""), 1e30}, 1);
    VXPXGraphicObjectExporterImageInfo* info = exporter.graphicObjectInfoForGraphicObject(image.get());
    EXPECT_EQ(info->cssStyleDictionary().styleString(false), QStringLiteral("float:right;width:0px;height:1000000000px"));
    const QImage decoded = QImage::fromData(info->resourceData(), "PNG");
    // The picture cannot follow the style to a width of 0, since an image with no width cannot be
    // encoded. Its narrow side is raised to one pixel and its long side stops at the bound.
    EXPECT_EQ(decoded.size(), QSize(1, VXPXMaximumRenderedImageSide));

    VXGraphicObject::Values frame;
    // Neither value is a length: a negative side and an infinite one both become 0px. Infinity is
    // thus not treated like the 1e30 above, which is held to the cap.
    frame.frameSize = {-40, std::numeric_limits<double>::infinity()};
    frame.frameStrokeType = pf::Ref<VXStrokeType>(VXStrokeType::strokeTypeWithValue(1));
    // The stroke type asks for a solid border, so the border is still written, but its negative
    // width becomes 0px.
    frame.frameLineWidth = -2;
    // The box has no text, and its padding is not a number, which must come out as 0px and never
    // as "nan" in the style.
    auto box = VXTextBox::initWithTextPaddingFrameValuesRuntimeID(nullptr, std::nan(""), frame, 0);
    box->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(2));
    EXPECT_EQ(exporter.graphicObjectInfoForGraphicObject(box.get())->cssStyleDictionary().styleString(false),
              QStringLiteral("float:left;width:0px;height:0px;border:solid 0px;overflow:hidden;padding:0px"));
}

// A floating object whose anchor is no paragraph's start goes before the
// paragraph that holds its anchor, one past the end of the text before the
// last paragraph; an element with no object and an entry that holds no
// elements are passed over.
TEST(GraphicObjectExport, AFloatingObjectWithoutAnAnchorStillStandsBeforeAParagraph)
{
    auto options = VXPXCSSExportOptions::optionsWithValues({});
    VXCSSExporter css(options.get(), nullptr);
    VXPXGraphicObjectExporter graphics(1, 72);
    auto paragraph = pf::MutableDictionary::create();
    paragraph->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    auto text = pf::MutableAttributedString::create();
    text->appendStringWithAttributes(QStringLiteral("one\rtwo\r"), paragraph);
    // Puts one floating element at one offset. The pictures below differ in size, 10 to 13, so the
    // expected markup shows which of them landed where.
    const auto anchoredAt = [](VXOffsetMappedArray* map, uint64_t offset, const pf::Ref<VXGraphicObject>& object) {
        auto elements = pf::MutableArray::create();
        elements->addObject(VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
            object, QStringLiteral("FE-%1").arg(offset), 0, {0, 0}));
        map->setObjectForOffset(elements, offset);
    };
    auto map = VXOffsetMappedArray::create();
    // An element without an object writes nothing and uses up no number: the first picture is
    // still image_1.png.
    anchoredAt(map.get(), 1, nullptr);
    anchoredAt(map.get(), 2, picture(redPNG(), {10, 10}, 2));                // inside "one"
    // An entry that is a number where an array of elements is looked for; the entries after it
    // must still be exported.
    map->setObjectForOffset(pf::Number::withLongLong(7), 3);
    anchoredAt(map.get(), 6, picture(redPNG(), {11, 11}, 2));                // inside "two"
    anchoredAt(map.get(), 1000, picture(redPNG(), {12, 12}, 2));             // past the end
    // An offset as far out as 2 to the 62nd is handled like 1000: the picture goes before the last
    // paragraph, after those with smaller offsets. All three pictures before "two" keep the order
    // of their offsets.
    anchoredAt(map.get(), uint64_t(1) << 62, picture(redPNG(), {13, 13}, 2));
    VXXHTMLExportContext context;
    context.cssExporter = &css;
    context.graphicObjectExporter = &graphics;
    context.floatingElementsMap = map.get();
    auto elements = VXXHTMLExporter::elementsForSectionRange(pf::makeRange(0, text->length()), text.get(), context);
    auto body = VXXMLWriterElement::elementWithNameContent(QStringLiteral("body"), elements.get());
    EXPECT_EQ(QString::fromUtf8(body->xmlBuffer(false)->detacheData()),
              QStringLiteral("<body><img src='images/image_1.png' alt='' style='float:left;width:10px;height:10px'/>"
                             "<p><span>one</span></p>"
                             "<img src='images/image_2.png' alt='' style='float:left;width:11px;height:11px'/>"
                             "<img src='images/image_3.png' alt='' style='float:left;width:12px;height:12px'/>"
                             "<img src='images/image_4.png' alt='' style='float:left;width:13px;height:13px'/>"
                             "<p><span>two</span></p></body>"));
}

// The text of a text box stands in the box's width, not its paragraph's:
// a table of 60 points takes three quarters of an 80-point box. A box in
// the line makes its paragraph a block, since a "p" may hold no "div".
TEST(GraphicObjectExport, ATextBoxsTextStandsInTheBoxsWidth)
{
    using namespace tabletest;
    auto options = VXPXCSSExportOptions::optionsWithValues({});
    VXCSSExporter css(options.get(), nullptr);
    VXPXGraphicObjectExporter graphics(1, 72);
    auto paragraph = pf::MutableDictionary::create();
    paragraph->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    // Three columns of 20 points and one row 20 high, whose single cell covers all three columns:
    // that gives the 60 points of the table and the colspan of 3 in the markup.
    VXTableRowGroupArray table = makeTable(makeDefinition(nullptr, 0, 0, 0, 0, VXParagraphDirection::leftToRight()), {20, 20, 20},
                                           {{{20, 0, 0}, {{rect(0, 0, 3, 1), "cell"}}}});
    auto row = paragraph->mutableCopy();
    row->setObjectForKey(table.front(), kInlineTableRowGroupKey);
    auto boxed = pf::MutableAttributedString::create();
    boxed->appendStringWithAttributes(QString(QChar(VXTableRowGroupCharacter)), row);
    boxed->appendStringWithAttributes(QStringLiteral("\r"), paragraph);
    auto box = VXTextBox::initWithTextFrameSize(boxed.get(), {80, 40});
    box->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(0));
    auto holding = paragraph->mutableCopy();
    holding->setObjectForKey(box, kInlineElementObjectKey);
    auto text = pf::MutableAttributedString::create();
    text->appendStringWithAttributes(QString(QChar(0xFFFC)), holding);
    text->appendStringWithAttributes(QStringLiteral("\r"), paragraph);
    VXXHTMLExportContext context;
    context.cssExporter = &css;
    context.graphicObjectExporter = &graphics;
    // The width of the text around the box, set so that a mix-up shows: measured against it the
    // table would be 60 / 300, or 20.0%, while against the box it is 60 / 80, or 75.0%.
    context.referenceFrameWidth = 300;
    auto elements = VXXHTMLExporter::elementsForSectionRange(pf::makeRange(0, text->length()), text.get(), context);
    auto body = VXXMLWriterElement::elementWithNameContent(QStringLiteral("body"), elements.get());
    // There are three nested "div"s: the outer paragraph because it holds a box, the box itself,
    // and the paragraph in the box because it holds a table. With wrapping 0 the box is an
    // inline-block, so it stays in the line.
    EXPECT_EQ(QString::fromUtf8(body->xmlBuffer(false)->detacheData()),
              QStringLiteral("<body><div><div style='width:81px;height:41px;border:solid 1px black;background-color:#ffffff;"
                             "overflow:hidden;padding:2px;display:inline-block'>"
                             "<div><table style='width:75.0%;border-collapse:collapse;margin-left:0.0%;margin-right:auto' dir='ltr'>"
                             "<tr><td class='ta_0' colspan='3' style='width:75.0%;height:20px'><p><span>cell</span></p></td></tr>"
                             "</table></div></div></div></body>"));
}

} // namespace graphicobjectexporttest
