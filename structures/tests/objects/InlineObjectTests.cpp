// Inline images and text boxes: their XML with the stored names, equations,
// replacing an image's data, model strings, the target filter, sizing a text
// box to its text, and copying through the private pasteboard types.

#include "foundation/services/VXServiceSlot.h"
#include "structures/tests/objects/ObjectsTestSupport.h"

#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXObjectPasteboard.h"
#include "structures/objects/VXSingleFrameTextLayout.h"
#include "attributes/values/VXTagSet.h"
#include "structures/objects/VXTextBox.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <optional>
#include <cairo-pdf.h>

namespace {

// Draws a one-page PDF in memory: a filled rectangle that covers the whole page, whose size is
// given in points. The tests get real image data this way without a file on disk, and they choose
// the natural size of the picture through width and height.
QByteArray inlinePDF(double width, double height)
{
    QByteArray pdf;
    // Cairo takes a plain function pointer here, so the lambda captures nothing and reaches the
    // byte array through the closure argument. It appends because cairo may hand over the output
    // in several pieces.
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write, &pdf, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Finishing makes cairo write out the page and the end of the PDF through the callback, so it
    // has to happen before pdf is returned. Without it the bytes could be incomplete.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf;
}

// The frame and the picture inside it have separate sizes, so a test can tell which of the two a
// result comes from. The vertical position is fixed at -2, and the file name "figure" later turns
// up as the image title.
pf::Ref<VXInlineImage> inlinePicture(pf::Size frame, pf::Size pictureSize = {50, 50})
{
    auto data = VXImageData::initWithDataExtensionOriginalFileName(inlinePDF(pictureSize.width, pictureSize.height),
                                                                  "pdf", "figure");
    return VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(data, frame, -2);
}

// Pasteboard kept in a map from type name to bytes. A test offers a type by adding an entry; no
// file names are offered, so what is pasted can come only from the typed data.
class InlineTestPasteboard : public VXImagePasteboardReading {
public:
    std::map<QString, QByteArray> types;
    bool offersType(const QString& type) const override { return types.count(type) > 0; }
    // A type that is not offered gives an empty array instead of letting at() throw.
    QByteArray dataForType(const QString& type) const override { return types.count(type) ? types.at(type) : QByteArray(); }
    QStringList fileNames() const override { return {}; }
};

// Lays text out as one line per paragraph, 10 points high, each as wide as
// the widths given for the text's paragraphs.
class InlineTestLayout : public VXSingleFrameTextLayout {
public:
    std::vector<double> widths;
    // Mutable because the layout method is const but still has to record the width of each request
    // for the test to look at.
    mutable std::vector<double> framesAsked;
    // The text is ignored, so the result depends on widths alone. The extra 0.4 gives the height a
    // fraction, which shows whether the caller rounds up: one line gives 10.4, which has to become
    // 11.
    Result layoutTextInFrameWidth(const pf::AttributedString*, double width) const override
    {
        framesAsked.push_back(width);
        return {widths, 10.0 * widths.size() + 0.4};
    }
};

} // namespace

TEST(InlineImage, RoundTripsThroughAPackageWithTheStoredNames)
{
    auto image = inlinePicture({60, 40});
    // From here the optional properties get distinct values, so that one that is lost or swapped
    // with another on the way through the XML shows up in the comparison.
    image->setXRefTargetID("fig-1");
    image->setFittingType(VXImageFittingType::imageFittingTypeWithValue(1));
    image->setScaling({0.5, 2});
    image->setOffsetFromOrigin({-3, 4.5});
    image->setConstrainProportions(false);
    image->setFrameStrokeType(VXStrokeType::strokeTypeWithValue(3));
    image->setFrameLineWidth(1.5);
    auto trip = objectsRoundTrip(image.get(), VXInlineImage::xmlBuilder());
    // The fatal check stops the test here when reading failed, since the lines below dereference
    // the value.
    ASSERT_TRUE(trip.value) << (trip.error ? trip.error->localizedDescription().toStdString() : "");
    EXPECT_TRUE(image->isDeeplyEqualIgnoreStyleIDs(trip.value.get(), false));
    objectsExpectResavedIdentically(trip);
    const QString xml = QString::fromUtf8(trip.mainXML());
    EXPECT_TRUE(xml.contains("<v target-id='fig-1'><frame-width"));
    // One unbroken string checks the order of the elements as well as their values, and that
    // nothing is written between them. Fitting type 1 is stored by its name, "crop", and the flag
    // as "no".
    EXPECT_TRUE(xml.contains("<image-data><image-ref>IMG-0</image-ref><extension-hint>pdf</extension-hint></image-data>"
                             "<fitting-type value='crop'/><scale-x value='0.5'/><scale-y value='2'/>"
                             "<offset-x value='-3'/><offset-y value='4.5'/><constrain-proportions value='no'/>"
                             "<image-title>figure</image-title>"));
    // The bytes lie outside the XML. Their file name is the image reference plus the extension
    // hint: IMG-0 and pdf give IMG-0.pdf in the Images folder.
    EXPECT_EQ(trip.folder("Images").at("IMG-0.pdf"), image->imageData()->originalData());

    // Without target or title neither is written; a missing fitting type
    // reads as none, which acts as "scale".
    auto bare = inlinePicture({60, 40});
    // A null title leaves the element out, whereas the picture made by the helper would write
    // "figure".
    bare->setImageTitle(QString());
    const QString bareXML = QString::fromUtf8(objectsMainXML(bare.get()));
    EXPECT_FALSE(bareXML.contains("target-id"));
    EXPECT_FALSE(bareXML.contains("image-title"));
    // Cuts out what stands between the root tags, so that the same XML can be read again after the
    // edit. The first section drops everything up to the opening tag, the second everything from
    // the closing tag on.
    QString noFitting = bareXML.section("<root>", 1).section("</root>", 0, 0);
    noFitting.replace("<fitting-type value='scale'/>", "");
    // The edited XML still refers to IMG-0, so the picture's bytes are passed along under the
    // matching name.
    auto read = pf::dynamicCast<VXInlineImage>(objectsReadXML(
        noFitting, VXInlineImage::xmlBuilder(), {}, {{"Images", {{"IMG-0.pdf", bare->imageData()->originalData()}}}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fittingType(), nullptr);
    EXPECT_EQ(read->fittingValue(), 0);
    // Checks for null and not just empty: an image read without a target has no target string at
    // all.
    EXPECT_TRUE(read->xRefTargetID().isNull());
}

// The XML holds a frame and nothing else. Reading still succeeds, and the stored frame stays 20 by
// 10 while the picture's own size is that of the shared placeholder.
TEST(InlineImage, AnImageWithoutImageDataShowsThePlaceholder)
{
    auto read = pf::dynamicCast<VXInlineImage>(objectsReadXML("<v><frame-width value='20'/><frame-height value='10'/></v>",
                                                              VXInlineImage::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->imageData(), nullptr);
    EXPECT_EQ(read->imageSize(), VXMissingImage::missingImage()->size());
    // Compares pointers, so the renderer must hand out the one shared placeholder object and not
    // an equal one.
    EXPECT_EQ(read->imageRenderer()->image(), VXMissingImage::missingImage());
    EXPECT_EQ(read->frameSize(), (pf::Size{20, 10}));
}

TEST(InlineImage, EquationsAndReplacedImageData)
{
    auto equation = VXInlineImage::initEquationWithPDFDataFormatVersionImageSizeEquationStringFontSizeBaseline(
        inlinePDF(31, 12), 2, {31, 12}, "\\frac{a}{b}", 12, 4.5);
    // The baseline is the distance by which the equation reaches below the line, so the position
    // is its negative: 4.5 becomes -4.5. The frame takes the image size unchanged.
    EXPECT_EQ(equation->verticalPosition(), -4.5);
    EXPECT_EQ(equation->frameSize(), (pf::Size{31, 12}));
    EXPECT_TRUE(equation->isEquation());
    EXPECT_EQ(equation->equationString(), "\\frac{a}{b}");
    EXPECT_EQ(equation->imageTitle(), "");
    auto trip = objectsRoundTrip(equation.get(), VXInlineImage::xmlBuilder());
    ASSERT_TRUE(trip.value);
    EXPECT_TRUE(equation->isDeeplyEqualIgnoreStyleIDs(trip.value.get(), false));
    EXPECT_EQ(pf::dynamicCast<VXInlineImage>(trip.value)->equationFontSize(), 12);
    auto edited = equation->inlineImageBySettingEquationPDFDataFormatVersionImageSizeEquationStringFontSizeBaseline(
        inlinePDF(40, 14), 2, {40, 14}, "x", 14, 3);
    // Editing the equation makes a different object with a runtime ID of its own; changing only
    // the target, further down, keeps the ID.
    EXPECT_NE(edited->runtimeID(), equation->runtimeID());
    EXPECT_EQ(edited->frameSize(), (pf::Size{40, 14}));
    EXPECT_EQ(edited->verticalPosition(), -3);
    EXPECT_EQ(edited->equationString(), "x");

    auto scaling = inlinePicture({200, 100});
    // A square picture set against a frame of 200 by 100 makes the effect of the new proportions
    // visible.
    auto square = VXImageData::initWithDataExtensionOriginalFileName(inlinePDF(400, 400), "pdf", "");
    auto replaced = scaling->inlineImageByReplacingImageDataAndAdjustingLimitingSize(square, {1000, 1000});
    // The frame keeps its width of 200 and takes its height from the square picture, giving 200 by
    // 200. The limit of 1000 does not come into play.
    EXPECT_EQ(replaced->frameSize(), (pf::Size{200, 200}));
    EXPECT_NE(replaced->runtimeID(), scaling->runtimeID());
    // Now the width limit of 150 is below the frame's 200, so the frame shrinks to 150 and the
    // height follows to keep the square.
    EXPECT_EQ(scaling->inlineImageByReplacingImageDataAndAdjustingLimitingSize(square, {150, 1000})->frameSize(),
              (pf::Size{150, 150}));
    // With fitting type 1, crop, the frame is left as it was: 200 by 100, although that is wider
    // than the limit of 150.
    scaling->setFittingType(VXImageFittingType::imageFittingTypeWithValue(1));
    EXPECT_EQ(scaling->inlineImageByReplacingImageDataAndAdjustingLimitingSize(square, {150, 1000})->frameSize(),
              (pf::Size{200, 100}));

    auto retargeted = scaling->indlineImageWithNewXRefTargetID("t2");
    EXPECT_EQ(retargeted->runtimeID(), scaling->runtimeID());
    EXPECT_EQ(retargeted->xRefTargetID(), "t2");
    // An inline image is its own cross-reference target, so the pointer must be that of the new
    // image and not of the one it was made from.
    EXPECT_EQ(retargeted->xrefTarget(), retargeted.get());
    // Resetting goes back to the natural size of the picture, the helper's default of 50 by 50,
    // and to a scaling of 1 in both directions. The frame of 200 by 100 is given up.
    retargeted->resetPositioning();
    EXPECT_EQ(retargeted->frameSize(), (pf::Size{50, 50}));
    EXPECT_EQ(retargeted->scaling(), (pf::Size{1, 1}));
}

TEST(InlineObjects, ModelStringIsOnePlaceholderCarryingTheObject)
{
    auto image = inlinePicture({10, 10});
    // Attributes of the text at the place of insertion. The plain strings stand in for real links
    // and records, since the test only asks which keys survive.
    auto around = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())},
                                                  {kHyperlinkKey, pf::str("an old link")},
                                                  {kCharacterInsertionKey, pf::str("insertion record")},
                                                  {kAnnotationsKey, pf::str("comments")}});
    // Images and text boxes go through the same checks, as both have to follow the same rules. The
    // box is made without text, which is allowed here.
    for (pf::Ref<VXGraphicObject> object : {pf::Ref<VXGraphicObject>(image),
                                             pf::Ref<VXGraphicObject>(VXTextBox::initWithTextFrameSize(nullptr, {5, 5}))}) {
        auto model = object->modelString(around.get());
        // The length is a fatal check because the next lines read the character and the attributes
        // at index 0.
        ASSERT_EQ(model->length(), 1u);
        EXPECT_EQ(model->characterAtIndex(0), QChar(0xFFFC));
        pf::Dictionary* attributes = model->attributesAtIndex(0, nullptr);
        EXPECT_EQ(attributes->objectForKey(kInlineElementObjectKey), object.get());
        // The object does not become part of a link that surrounds it, so that key is dropped. The
        // insertion record, the comments and the character style describe the place in the text
        // and stay.
        EXPECT_EQ(attributes->objectForKey(kHyperlinkKey), nullptr);
        EXPECT_NE(attributes->objectForKey(kCharacterInsertionKey), nullptr);
        EXPECT_NE(attributes->objectForKey(kAnnotationsKey), nullptr);
        EXPECT_NE(attributes->objectForKey(kCharacterStyleKey), nullptr);
    }
}

TEST(InlineImage, TargetListFilterSearchesTitleAndTarget)
{
    auto image = inlinePicture({10, 10});
    image->setImageTitle("Harbour at Dawn");
    image->setXRefTargetID("fig-harbour");
    auto tags = VXTagSet::tagSetWithTags(pf::Array::withObjects({pf::str("sea")}).get());
    auto markers = pf::Set::withObjects({pf::num(1)});
    // An empty text filter lets the image through when no other filter is set.
    EXPECT_TRUE(image->evaluateTextFilterTagFilterMarkerFilterMarker("", nullptr, nullptr, nullptr));
    EXPECT_TRUE(image->evaluateTextFilterTagFilterMarkerFilterMarker("dawn", nullptr, nullptr, nullptr));
    // The search covers the target ID as well as the title, and ignores case in both: "FIG-" finds
    // "fig-harbour".
    EXPECT_TRUE(image->evaluateTextFilterTagFilterMarkerFilterMarker("FIG-", nullptr, nullptr, nullptr));
    EXPECT_FALSE(image->evaluateTextFilterTagFilterMarkerFilterMarker("dusk", nullptr, nullptr, nullptr));
    // An image does not pass a tag filter, even with an empty text filter.
    EXPECT_FALSE(image->evaluateTextFilterTagFilterMarkerFilterMarker("", tags.get(), nullptr, nullptr));
    // The same holds for a marker filter, although the marker passed in is in the set.
    EXPECT_FALSE(image->evaluateTextFilterTagFilterMarkerFilterMarker("", nullptr, markers.get(), pf::num(1).get()));
}

TEST(TextBox, RoundTripsItsParagraphsAndOwnsItsText)
{
    auto box = VXTextBox::initWithTextFrameSize(objectsParagraphText("First paragraph\rSecond one").get(), {120, 60});
    box->setPadding(4);
    auto trip = objectsRoundTrip(box.get(), VXTextBox::xmlBuilder());
    ASSERT_TRUE(trip.value) << (trip.error ? trip.error->localizedDescription().toStdString() : "");
    auto read = pf::dynamicCast<VXTextBox>(trip.value);
    EXPECT_TRUE(box->isDeeplyEqualIgnoreStyleIDs(read.get(), false));
    EXPECT_EQ(read->text()->string(), box->text()->string());
    EXPECT_EQ(read->padding(), 4);
    // The wrap type was not set on the box, so 3 is what a new box starts with and what has to
    // come back.
    EXPECT_EQ(read->wrapAroundType()->value(), 3);
    objectsExpectResavedIdentically(trip);
    const QString xml = QString::fromUtf8(trip.mainXML());
    // Together these two strings pin the place of the text element: straight after alpha and
    // straight before padding.
    EXPECT_TRUE(xml.contains("<alpha value='1'/><text>"));
    EXPECT_TRUE(xml.contains("</text><padding value='4'/>"));

    auto copy = pf::dynamicCast<VXTextBox>(box->copy());
    // Changes the copy's text in place, "First" to "Only". If the copy shared its text with the
    // box, the box would change too.
    copy->mutableTextString()->replaceCharactersInRangeWithString({0, 5}, "Only");
    EXPECT_TRUE(box->text()->string().startsWith("First"));
    // A copy keeps the runtime ID, so an equal ID does not mean equal contents, as the next check
    // shows.
    EXPECT_EQ(copy->runtimeID(), box->runtimeID());
    EXPECT_FALSE(copy->isDeeplyEqualIgnoreStyleIDs(box.get(), false));
    auto replaced = box->textBoxByReplacingText(copy->text());
    EXPECT_EQ(replaced->runtimeID(), box->runtimeID());
    // The new box must hold a text object of its own; otherwise later edits in one box would show
    // in the other.
    EXPECT_NE(replaced->text(), copy->text());
    EXPECT_TRUE(replaced->text()->string().startsWith("Only"));
}

TEST(TextBox, FittingSizeComesFromTheLaidOutText)
{
    auto box = VXTextBox::initWithTextFrameSize(objectsParagraphText("A line").get(), {300, 300});
    // Without a layout the box cannot measure its text and keeps its frame.
    EXPECT_EQ(box->fittingSizeForWidthLimit(0, {500, 500}), (pf::Size{300, 300}));

    // Declared before the scope that refers to it, so the layout is still there when the scope
    // ends.
    InlineTestLayout layout;
    layout.widths = {100.2};
    // While this scope lasts, the box measures its text with the test layout. The optional allows
    // the scope to be ended by hand.
    std::optional<VXServiceScope<VXSingleFrameTextLayout>> layoutScope(std::in_place, &layout);
    // Padding 2 and half of the 1-point line on each side: 2 × 2.5 + 101.
    EXPECT_EQ(box->fittingSizeForWidthLimit(0, {500, 0}), (pf::Size{106, 16}));
    // The width of 100.2 is rounded up to 101 before the last layout pass, so that the widest line
    // still fits. The height goes the same way: 10.4 becomes 11, plus 5 for both sides gives 16. A
    // height limit of 0 means no limit.
    EXPECT_EQ(layout.framesAsked.back(), 101);
    // Both limits lie below the 106 by 16 that the text needs, so the result is the limit itself.
    EXPECT_EQ(box->fittingSizeForWidthLimit(0, {50, 12}), (pf::Size{50, 12}));
    // A first argument other than 0 limits the width as well: 80 is less than 106. The height
    // stays 16 because the test layout does not wrap.
    EXPECT_EQ(box->fittingSizeForWidthLimit(80, {500, 500}), (pf::Size{80, 16}));
    // Without a frame line only the padding of 2 on each side is left: 101 + 4 and 11 + 4.
    box->setFrameStrokeType(VXStrokeType::strokeTypeWithValue(0));
    EXPECT_EQ(box->fittingSizeForWidthLimit(0, {500, 0}), (pf::Size{105, 15}));
    layoutScope.reset();
}

TEST(InlineObjects, CopiedThroughThePrivatePasteboardTypes)
{
    auto image = inlinePicture({60, 40});
    auto box = VXTextBox::initWithTextFrameSize(objectsParagraphText("Boxed").get(), {80, 20});
    InlineTestPasteboard pasteboard;
    // The archive is stored under the private type that the matching class looks for. Both objects
    // share one pasteboard, so each class has to pick its own type.
    pasteboard.types[VXTarsinImagePasteboardType] = VXArchivedPasteboardData(image.get(), "image");
    pasteboard.types[VXTarsinTextBoxPasteboardType] = VXArchivedPasteboardData(box.get(), "text-box");
    auto pastedImage = VXInlineImage::initWithPasteboard(&pasteboard);
    auto pastedBox = VXTextBox::initWithPasteboard(&pasteboard);
    ASSERT_TRUE(pastedImage && pastedBox);
    EXPECT_TRUE(image->isDeeplyEqualIgnoreStyleIDs(pastedImage.get(), false));
    // A lost picture would show as the placeholder, so the size tells whether the image data was
    // archived along with the object.
    EXPECT_FALSE(pastedImage->imageSize() == VXMissingImage::missingImage()->size()) << "the bytes came along";
    // Pasting makes a new object with its own runtime ID, unlike copy(), which keeps the ID.
    EXPECT_NE(pastedImage->runtimeID(), image->runtimeID());
    EXPECT_TRUE(box->isDeeplyEqualIgnoreStyleIDs(pastedBox.get(), false));

    InlineTestPasteboard other;
    other.types["public.utf8-plain-text"] = "words";
    // Plain text alone gives no image: the result is null.
    EXPECT_FALSE(VXInlineImage::initWithPasteboard(&other));
    // Here the right type is offered but its bytes cannot be read as an archive. The result must
    // be null too, and not a half-made box.
    other.types[VXTarsinTextBoxPasteboardType] = "not an archive";
    EXPECT_FALSE(VXTextBox::initWithPasteboard(&other));
}
