/*
 * Turns one inline image of the text into the run that shows it in a DOCX. The image's data is
 * checked first, then registered with the text context, which gives the relationship that the
 * drawing refers to. The frame size and a fresh drawing number then go into a wp:inline element
 * with the pic:pic element nested inside, and the text content generator wraps the result in a
 * run. Each check that fails returns an empty list before anything later in that chain has
 * happened.
 */
#include "exchange/docx/export/VXDXEDrawingWriter.h"

#include "exchange/docx/conversions/VXDXValueConversions.h"
#include "exchange/docx/export/VXDXETextContentGenerator.h"
#include "exchange/docx/export/VXDXETextContext.h"

#include "foundation/logging/VXLog.h"
#include "model/attributes/values/VXImageData.h"
#include "model/attributes/values/VXImageDecoding.h"
#include "model/structures/objects/VXInlineImage.h"

#include <algorithm>

namespace {

const QString kPictureURI = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");

// Builds the innermost pic:pic element. The stretch with a:fillRect makes the image fill the whole
// shape, so cx and cy alone set the drawn size, whatever the pixel size of the image. They arrive
// as finished EMU strings, the same ones the caller puts in wp:extent, so the two sizes cannot
// differ.
pf::Ref<VXXMLWriterElement> pictureElement(const QString& relationship, const QString& name, const QString& cx, const QString& cy)
{
    using E = VXDXEElements;
    return E::element(
        QStringLiteral("pic:pic"), {},
        {E::element(QStringLiteral("pic:nvPicPr"), {},
                    {E::element(QStringLiteral("pic:cNvPr"), {{QStringLiteral("id"), QStringLiteral("0")}, {QStringLiteral("name"), name}}),
                     E::element(QStringLiteral("pic:cNvPicPr"))}),
         E::element(QStringLiteral("pic:blipFill"), {},
                    {E::element(QStringLiteral("a:blip"), {{QStringLiteral("r:embed"), relationship}}),
                     E::element(QStringLiteral("a:stretch"), {}, {E::element(QStringLiteral("a:fillRect"))})}),
         E::element(QStringLiteral("pic:spPr"), {},
                    {E::element(QStringLiteral("a:xfrm"), {},
                                {E::element(QStringLiteral("a:off"), {{QStringLiteral("x"), QStringLiteral("0")}, {QStringLiteral("y"), QStringLiteral("0")}}),
                                 E::element(QStringLiteral("a:ext"), {{QStringLiteral("cx"), cx}, {QStringLiteral("cy"), cy}})}),
                     E::element(QStringLiteral("a:prstGeom"), {{QStringLiteral("prst"), QStringLiteral("rect")}},
                                {E::element(QStringLiteral("a:avLst"))})})});
}

} // namespace

VXDXEElementList VXDXEDrawingWriter::elementsForInlineImage(VXInlineImage* image, const pf::Dictionary* characterAttributes,
                                                            const VXDXETextState& state, VXDXETextContext& context)
{
    VXImageData* data = image ? image->imageData() : nullptr;
    if (!data)
        return {};
    // Decoding is tried before the data is registered, so a picture that fails here adds no
    // relationship to the part.
    pf::Ref<VXImage> decoded = data->image();
    if (!decoded || decoded->isMissingImage()) {
        VXLog_imp(2, "DOCX export: left out a picture whose data does not decode");
        return {};
    }
    // An empty relationship would leave r:embed pointing at nothing, so the picture is dropped.
    // This comes before nextDrawingID, and no number is used up for it.
    const QString relationship = context.registerImageData(data);
    if (relationship.isEmpty())
        return {};
    const pf::Size frame = image->frameSize();
    // Each side is at least one point, so that an empty frame still gives a drawing with an
    // extent: a frame of 0 by 50 points is written as 1 by 50. The sides are raised separately,
    // and proportions are not kept in that case.
    const QString cx = emuValueWithPointValue(std::max(1.0, frame.width));
    const QString cy = emuValueWithPointValue(std::max(1.0, frame.height));
    // Taken once and used for the wp:docPr id and for both names, so the outer and inner elements
    // agree on "Picture 7" when the number is 7.
    const QString identifier = context.nextDrawingID();
    using E = VXDXEElements;
    pf::Ref<VXXMLWriterElement> inlineDrawing = E::element(
        QStringLiteral("wp:inline"),
        {{QStringLiteral("distT"), QStringLiteral("0")}, {QStringLiteral("distB"), QStringLiteral("0")},
         {QStringLiteral("distL"), QStringLiteral("0")}, {QStringLiteral("distR"), QStringLiteral("0")}},
        {E::element(QStringLiteral("wp:extent"), {{QStringLiteral("cx"), cx}, {QStringLiteral("cy"), cy}}),
         E::element(QStringLiteral("wp:docPr"), {{QStringLiteral("id"), identifier}, {QStringLiteral("name"), QStringLiteral("Picture %1").arg(identifier)}}),
         E::element(QStringLiteral("a:graphic"), {},
                    {E::element(QStringLiteral("a:graphicData"), {{QStringLiteral("uri"), kPictureURI}},
                                {pictureElement(relationship, QStringLiteral("Picture %1").arg(identifier), cx, cy)})})});
    // The picture's character attributes go on the run around the drawing, not into the drawing
    // itself. The list returned has this single run.
    return {VXDXETextContentGenerator::runElementForSubrunElements(
        {E::element(QStringLiteral("w:drawing"), {}, {inlineDrawing})}, characterAttributes, state, context)};
}
