// Inline images and text boxes as RTF shapes positioned on their line; an
// image's picture group holds its JPEG or PNG bytes in hexadecimal, and
// images in other formats are turned into PNG at the export's resolution.

#include "rtf/rtfexport/VXRTFExporter.h"

#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXColorSpace.h"
#include "attributes/values/VXImageData.h"
#include "attributes/values/VXImageDecoding.h"
#include "structure-operations/navigation/VXCrossReferenceItems.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXGraphicObject.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include <algorithm>
#include <cmath>
#include <optional>

// Shape properties measure lengths in EMU, 12700 to a point, so a 0.5 pt line gives 6350. Negative
// lengths become 0 before the conversion to an unsigned value, where they would turn into huge
// numbers.
uint64_t VXPointsToEMU(double points) { return uint64_t(std::llround(std::max(0.0, points) * 12700)); }

// Packs the colour with red in the lowest byte, then green, then blue. Components 1, 0.5 and 0
// give 255 + 128 * 256 = 33023. Conversion to sRGB comes first so that grey or CMYK colours also
// yield three components; a missing or inconvertible colour gives 0, which is black.
uint64_t VXColorToShapeColorValue(const VXColor* color)
{
    if (!color)
        return 0;
    pf::Ref<VXColor> rgb = color->colorByConvertingToColorSpaceType(VXColorSpaceTypeSRGB);
    const double* c = rgb ? rgb->components() : nullptr;
    if (!c)
        return 0;
    // Clamping keeps components outside 0 to 1 from spilling into the neighbouring byte.
    const auto byte = [](double v) { return uint64_t(std::lround(std::clamp(float(v) * 255.0f, 0.0f, 255.0f))); };
    return byte(c[0]) + byte(c[1]) * 256 + byte(c[2]) * 65536;
}

namespace {

// 0 lets text ignore the shape, 1 to 4 let it flow around, and 5 to 7 keep it above and below. For
// the flowing kinds \shpwrk names the side: 1 puts text on the left only, 2 on the right only, 3
// on both and 4 on the wider one.
void writeWrapWords(VXRTFBuffer* buffer, int32_t wrap)
{
    switch (wrap) {
    case 0: buffer->writeTagParameter("shpwr", 3); break;
    case 1: case 2: case 3: case 4:
        buffer->writeTagParameter("shpwr", 2);
        buffer->writeTagParameter("shpwrk", wrap == 1 ? 1 : wrap == 2 ? 2 : wrap == 3 ? 0 : 3);
        break;
    case 5: case 6: case 7: buffer->writeTagParameter("shpwr", 1); break;
    default: break;
    }
}

// The values are those of the posh property: 1 is left, 2 centred and 3 right. They mirror
// writeWrapWords, as text on the left only (wrap 1) means the shape stands on the right. Null
// means the wrap type implies no side.
const char* horizontalPosition(int32_t wrap)
{
    switch (wrap) {
    case 1: case 7: return "3";
    case 2: case 6: return "1";
    case 3: case 4: case 5: return "2";
    default: return nullptr;
    }
}

// Writes {\sp{\sn name}{\sv value}}. The value goes through the text writer, so this suits plain
// values only; the picture property in writeShapeContent builds the same groups by hand.
void writeProperty(VXRTFBuffer* buffer, const char* name, const QString& value)
{
    buffer->openGroup();
    buffer->writeTag("sp");
    buffer->openGroup();
    buffer->writeTag("sn");
    buffer->appendString(name);
    buffer->closeGroup();
    buffer->openGroup();
    buffer->writeTag("sv");
    buffer->writeUnicodeString(value);
    buffer->closeGroup();
    buffer->closeGroup();
}

} // namespace

void VXRTFExporter::writePicture(VXInlineImage* image, VXRTFBuffer* buffer)
{
    VXImageData* data = image->imageData();
    if (!data)
        return;
    // Start and end stand side by side, so the bookmark marks the spot just before the picture.
    // The name must come from the same conversion as the one used by references to it, or they
    // would not find it.
    if (!image->xRefTargetID().isEmpty()) {
        const QString name = stringByConveringToLegalWordBookmarkName(image->xRefTargetID());
        for (const char* word : {"bkmkstart", "bkmkend"}) {
            buffer->openGroup();
            buffer->writeTag("*");
            buffer->writeTag(word);
            buffer->writeUnicodeString(name);
            buffer->closeGroup();
        }
    }
    // The extension is lowered so that JPG and jpg match. JPEG and PNG bytes go out unchanged,
    // which avoids a loss of quality from encoding them again.
    const QString extension = data->fileExtension().toLower();
    QByteArray bytes;
    const char* blip = "pngblip";
    if (extension == QStringLiteral("jpg") || extension == QStringLiteral("jpeg")) {
        bytes = data->originalData();
        blip = "jpegblip";
    } else if (extension == QStringLiteral("png")) {
        bytes = data->originalData();
    } else {
        bytes = data->convertToBitmapWithResolution(double(rasterImageResolution_));
    }
    if (bytes.isEmpty())
        return;
    // If the image cannot be decoded, the frame stands in for its natural size, and the scale in
    // the second branch below comes out at 100 percent.
    pf::Ref<VXImage> decoded = data->image();
    const pf::Size natural = decoded ? decoded->size() : image->frameSize();
    const pf::Size frame = image->frameSize();
    buffer->openGroup();
    buffer->writeTag("pict");
    // Fitting 1 shows a window onto a scaled image, so the parts outside the frame are written as
    // crops. Other fittings stretch the whole image to the frame.
    if (image->fittingValue() == 1) {
        const pf::Size scaling = image->scaling();
        // A scale of 0 is replaced by 1 in the divisions below.
        const double sx = scaling.width != 0 ? scaling.width : 1;
        const double sy = scaling.height != 0 ? scaling.height : 1;
        buffer->writeTagParameter("picscalex", VXRTFTruncated(scaling.width * 100));
        buffer->writeTagParameter("picscaley", VXRTFTruncated(scaling.height * 100));
        // Crops are measured on the unscaled image, so offset and frame are divided by the scale.
        // With a natural width of 400, scale 0.5, frame width 100 and offset -50, the left crop is
        // 100, the visible part 200 and the right crop 400 - 300 = 100 points. Vertically the
        // offset counts from the bottom, so the bottom crop comes first and the top crop is what
        // remains.
        const double cl = -image->offsetFromOrigin().x / sx, vw = frame.width / sx;
        const double cb = -image->offsetFromOrigin().y / sy, vh = frame.height / sy;
        buffer->writeTagParameter("picwgoal", VXRTFTwips(natural.width));
        buffer->writeTagParameter("pichgoal", VXRTFTwips(natural.height));
        buffer->writeTagParameter("piccropl", VXRTFTwips(cl));
        buffer->writeTagParameter("piccropr", VXRTFTwips(natural.width - (cl + vw)));
        buffer->writeTagParameter("piccropt", VXRTFTwips(natural.height - (cb + vh)));
        buffer->writeTagParameter("piccropb", VXRTFTwips(cb));
    } else {
        // Each axis has its own percentage, cut to a whole number: a frame 150 wide for an image
        // 200 wide gives 75. A natural size of 0 would divide by zero and gets 100 instead.
        buffer->writeTagParameter("picscalex", natural.width > 0 ? VXRTFTruncated(frame.width / natural.width * 100) : 100);
        buffer->writeTagParameter("picscaley", natural.height > 0 ? VXRTFTruncated(frame.height / natural.height * 100) : 100);
        if (image->verticalPosition() != 0)
            buffer->writeTagParameter("up", VXRTFTruncated(std::round(2 * image->verticalPosition())));
    }
    // The format word has to precede the data, as it tells the reader how to interpret the bytes.
    buffer->writeTag(blip);
    buffer->writeHexData(bytes);
    buffer->closeGroup();
}

// States the position twice: as edges in twips, and as the posrel and pos properties that newer
// readers prefer. Both must describe the same place, so they are derived from the same values
// here.
void VXRTFExporter::writeInlineGraphicObject(VXGraphicObject* object, const VXRTFBodyCall& call)
{
    VXRTFBuffer* buffer = call.buffer;
    const pf::Size frame = object->frameSize();
    const int32_t wrap = VXAttributeEnumValue(object->wrapAroundType());
    buffer->openGroup();
    buffer->writeTag("shp");
    buffer->openGroup();
    buffer->writeTag("*");
    buffer->writeTag("shpinst");
    // Where its document put it in the column, or where its side puts it
    // (for readers that place a shape by its edges alone).
    const double room = std::isfinite(textWidth_) ? std::max(0.0, textWidth_ - frame.width) : 0.0;
    // A known column offset wins over the side, and then no posh is written, since an alignment
    // would override the exact edge. With a text width of 468 and a frame of 168 the room is 300:
    // right gives a left edge of 300, centred 150 and left 0. Room is never negative, so the clamp
    // has valid bounds.
    const std::optional<double> inColumn = object->columnOffset();
    const char* side = inColumn ? nullptr : horizontalPosition(wrap);
    const double left = inColumn ? std::clamp(*inColumn, 0.0, room)
                        : !side  ? 0
                        : side[0] == '3' ? room
                        : side[0] == '2' ? room / 2
                                         : 0;
    // Down from the page's top edge where its document counts from there,
    // else below its line.
    std::optional<double> fromPage = object->offsetBelowPageTop();
    // An infinite or NaN offset cannot be turned into twips, so the shape falls back to its place
    // below the line.
    if (fromPage && !std::isfinite(*fromPage))
        fromPage.reset();
    const double top = fromPage ? *fromPage : std::max(0.0, object->offsetBelowLine());
    buffer->writeTagParameter("shpleft", VXRTFTwips(left));
    buffer->writeTagParameter("shpright", VXRTFTwips(left + frame.width));
    buffer->writeTagParameter("shptop", VXRTFTwips(top));
    buffer->writeTagParameter("shpbottom", VXRTFTwips(top + frame.height));
    // The two ignore words tell readers that know posrelh and posrelv to use those; older readers
    // go by the column and page or paragraph words before them.
    for (const char* word : {"shpbxcolumn", fromPage ? "shpbypage" : "shpbypara", "shpbxignore", "shpbyignore"})
        buffer->writeTag(word);
    writeWrapWords(buffer, wrap);
    writeShapeProperties(object, buffer);
    // 1 measures from the page and 3 from the line, matching the choice of top above; posrelh 2 is
    // the column. The top alignment posv is added only for a shape directly at its line, because
    // elsewhere it would override the distance in \shptop.
    writeProperty(buffer, "posrelv", fromPage ? QStringLiteral("1") : QStringLiteral("3"));
    if (top == 0 && !fromPage)
        writeProperty(buffer, "posv", QStringLiteral("1"));
    writeProperty(buffer, "posrelh", QStringLiteral("2"));
    if (side)
        writeProperty(buffer, "posh", QString::fromLatin1(side));
    writeShapeContent(object, buffer);
    buffer->closeGroup();
    buffer->closeGroup();
}

// The off values are written too, because a shape that says nothing about line or fill gets both
// by default. Width and colour follow only when the line or fill is on.
void VXRTFExporter::writeShapeProperties(VXGraphicObject* object, VXRTFBuffer* buffer)
{
    if (VXAttributeEnumValue(object->frameStrokeType()) != 0) {
        writeProperty(buffer, "fLine", QStringLiteral("1"));
        writeProperty(buffer, "lineWidth", QString::number(VXPointsToEMU(object->frameLineWidth())));
        writeProperty(buffer, "lineColor", QString::number(VXColorToShapeColorValue(object->frameLineColor())));
    } else {
        writeProperty(buffer, "fLine", QStringLiteral("0"));
    }
    if (VXAttributeEnumValue(object->fillType()) != 0) {
        writeProperty(buffer, "fFilled", QStringLiteral("1"));
        writeProperty(buffer, "fillColor", QString::number(VXColorToShapeColorValue(object->fillColor())));
    } else {
        writeProperty(buffer, "fFilled", QStringLiteral("0"));
    }
}

// Shape type 75 is a picture frame and 202 a text box. An object of any other class gets neither a
// type nor content and remains a bare shape.
void VXRTFExporter::writeShapeContent(VXGraphicObject* object, VXRTFBuffer* buffer)
{
    if (auto* image = dynamic_cast<VXInlineImage*>(object)) {
        writeProperty(buffer, "shapeType", QStringLiteral("75"));
        buffer->openGroup();
        buffer->writeTag("sp");
        buffer->openGroup();
        buffer->writeTag("sn");
        buffer->appendString("pib");
        buffer->closeGroup();
        buffer->openGroup();
        buffer->writeTag("sv");
        // The picture is a group of its own inside the value, with control words and hexadecimal
        // data that the text writer would escape.
        writePicture(image, buffer);
        buffer->closeGroup();
        buffer->closeGroup();
    } else if (auto* box = dynamic_cast<VXTextBox*>(object)) {
        writeProperty(buffer, "shapeType", QStringLiteral("202"));
        buffer->openGroup();
        buffer->writeTag("shptxt");
        if (const pf::AttributedString* text = box->text()) {
            // The box's text goes through the same body writer into the same buffer, so it lands
            // inside the \shptxt group. Section and page attributes are ignored because a text box
            // cannot hold sections or page setup of its own.
            VXRTFBodyCall nested;
            nested.buffer = buffer;
            nested.ignoreSectionAttributes = nested.ignorePageAttributes = nested.ignoreAnnotations = true;
            processString(text, pf::makeRange(0, text->length()), nested);
        }
        buffer->closeGroup();
    }
}

void VXRTFExporter::setFloaterMap(VXOffsetMappedArray* map) { floaterMap_ = pf::Ref<VXOffsetMappedArray>(map); }

// Places the shape by page coordinates instead of by a line. RTF measures down from the top edge,
// so y is flipped: on paper 792 high, a frame at y 100 with height 200 has its top at 792 - 300 =
// 492 and its bottom at 692. A null element still writes a complete, empty shape, which keeps the
// groups balanced.
void VXRTFExporter::processFloatingElement(VXFloatingElement* element, VXRTFBuffer* buffer)
{
    const pf::Rect frame = element ? element->frame() : pf::Rect{};
    const double paper = documentSetup_->paperSize().height;
    buffer->openGroup();
    buffer->writeTag("shp");
    buffer->openGroup();
    buffer->writeTag("*");
    buffer->writeTag("shpinst");
    // The frame's y is measured upward from the page's bottom edge.
    buffer->writeTagParameter("shpleft", VXRTFTwips(frame.origin.x));
    buffer->writeTagParameter("shpright", VXRTFTwips(frame.origin.x + frame.size.width));
    buffer->writeTagParameter("shptop", VXRTFTwips(paper - (frame.origin.y + frame.size.height)));
    buffer->writeTagParameter("shpbottom", VXRTFTwips(paper - frame.origin.y));
    buffer->writeTag("shpbxpage");
    buffer->writeTag("shpbypage");
    if (element) {
        writeWrapWords(buffer, element->wrapAroundType());
        if (VXGraphicObject* object = element->graphicObject()) {
            writeShapeProperties(object, buffer);
            writeShapeContent(object, buffer);
        }
    }
    buffer->closeGroup();
    buffer->closeGroup();
}
