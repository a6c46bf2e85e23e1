/*
 * Turns a picture or text box into a w:drawing inside a run, either inline in the text or anchored
 * to a page, column, paragraph or line. Both kinds of caller meet in drawingElements, which first
 * asks graphicData for the content, gives up with an empty list when there is none, and then adds
 * size, position and text wrapping around it. The text context carries what outlives a single
 * drawing: the drawing ids, the registered image data and the bookmarks. Lengths are worked out in
 * points and go through emu on their way into the XML.
 */
#include "docx/export/VXDXEDrawingWriter.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/export/VXDXETextContentGenerator.h"
#include "docx/export/VXDXETextContext.h"

#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXImageData.h"
#include "attributes/values/VXImageDecoding.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include "pf/String.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using E = VXDXEElements;

// The uri of a:graphicData tells the reader which vocabulary its child uses, so this one has to
// stay with pic:pic and kShapeURI with wps:wsp.
const QString kPictureURI = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
const QString kShapeURI = QStringLiteral("http://schemas.microsoft.com/office/word/2010/wordprocessingShape");

// A point is 12700 EMU. NaN and infinity are written as 0, so a broken measurement still gives a
// valid number in the XML.
QString emu(double points) { return emuValueWithPointValue(std::isfinite(points) ? points : 0); }

// How text flows around an anchored object: the side of the column the
// object keeps to, and the wrap element.
struct Placement {
    const char* align;
    pf::Ref<VXXMLWriterElement> wrap;
};

// The object and its text take opposite sides: wrap 1 puts the object at the right of the column
// and lets text run on its left. Value 0 gets here only for an object placed on a page, and like
// an unknown value it becomes wp:wrapNone. The align is used only when the object has neither a
// page point nor a column offset.
Placement placementForWrap(int32_t wrap)
{
    const auto square = [](const char* side) {
        return E::element(QStringLiteral("wp:wrapSquare"), {{QStringLiteral("wrapText"), QString::fromLatin1(side)}});
    };
    const auto topAndBottom = [] { return E::element(QStringLiteral("wp:wrapTopAndBottom")); };
    switch (wrap) {
    case 1: return {"right", square("left")};
    case 2: return {"left", square("right")};
    case 3: return {"center", square("bothSides")};
    case 4: return {"center", square("largest")};
    case 5: return {"center", topAndBottom()};
    case 6: return {"left", topAndBottom()};
    case 7: return {"right", topAndBottom()};
    default: return {"center", E::element(QStringLiteral("wp:wrapNone"))};
    }
}

pf::Ref<VXXMLWriterElement> solidFill(const VXColor* color)
{
    return E::element(QStringLiteral("a:solidFill"), {},
                      {E::element(QStringLiteral("a:srgbClr"), {{QStringLiteral("val"), hexColorStringWithColor(color)}})});
}

// The window of a cropped picture, as the fractions of the scaled picture
// cut off at each edge; the offset is measured upward, so the bottom edge
// is cut by the offset's y.
pf::Ref<VXXMLWriterElement> cropElement(const VXInlineImage* image)
{
    const pf::Size natural = image->imageSize();
    const pf::Size scaling = image->scaling();
    const double w = natural.width * scaling.width, h = natural.height * scaling.height;
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // sizes, before the divisions below. The caller then writes no a:srcRect and the whole picture
    // is shown.
    if (!(w > 0) || !(h > 0))
        return nullptr;
    const pf::Size frame = image->frameSize();
    const pf::Point offset = image->offsetFromOrigin();
    // For a scaled picture of 200 by 100 behind a frame of 100 by 50 at offset (-40, -10), the
    // cuts are l = 40/200 = 0.2, r = (200 - 140)/200 = 0.3, b = 10/100 = 0.1 and t = (100 -
    // 60)/100 = 0.4. Across, 0.2 cut, 0.5 shown and 0.3 cut add up to the full width.
    return E::element(QStringLiteral("a:srcRect"),
                      {{QStringLiteral("l"), milipercentValueWithRatio(-offset.x / w)},
                       {QStringLiteral("r"), milipercentValueWithRatio((w - (frame.width - offset.x)) / w)},
                       {QStringLiteral("b"), milipercentValueWithRatio(-offset.y / h)},
                       {QStringLiteral("t"), milipercentValueWithRatio((h - (frame.height - offset.y)) / h)}});
}

pf::Ref<VXXMLWriterElement> pictureGraphicData(VXInlineImage* image, const QString& relationship, const QString& identifier)
{
    VXDXEElementList blipFill{E::element(QStringLiteral("a:blip"), {{QStringLiteral("r:embed"), relationship}})};
    // Only fitting value 1 crops; with other values the whole picture is stretched to the frame.
    // The crop has to sit between a:blip and a:stretch, which is the order the schema sets for the
    // children of a picture fill.
    if (image->fittingValue() == 1)
        if (pf::Ref<VXXMLWriterElement> crop = cropElement(image))
            blipFill.push_back(crop);
    blipFill.push_back(E::element(QStringLiteral("a:stretch")));
    VXImageData* data = image->imageData();
    return E::element(
        QStringLiteral("a:graphicData"), {{QStringLiteral("uri"), kPictureURI}},
        {E::element(
            QStringLiteral("pic:pic"), {},
            {E::element(QStringLiteral("pic:nvPicPr"), {},
                        {E::element(QStringLiteral("pic:cNvPr"), {{QStringLiteral("id"), identifier},
                                                                  {QStringLiteral("name"), data ? data->originalFileName() : QString()}}),
                         E::element(QStringLiteral("pic:cNvPicPr"), {},
                                    {E::element(QStringLiteral("a:picLocks"), {{QStringLiteral("noChangeAspect"), QStringLiteral("1")}})})}),
             E::element(QStringLiteral("pic:blipFill"), {}, std::move(blipFill)),
             VXDXEDrawingWriter::shapeProperties(QStringLiteral("pic:spPr"), image)})});
}

pf::Ref<VXXMLWriterElement> textBoxGraphicData(VXTextBox* box, VXDXETextContext& context)
{
    // One padding serves all four insets of the box.
    const QString padding = emu(box->padding());
    return E::element(
        QStringLiteral("a:graphicData"), {{QStringLiteral("uri"), kShapeURI}},
        {E::element(QStringLiteral("wps:wsp"), {},
                    {E::element(QStringLiteral("wps:cNvSpPr"), {{QStringLiteral("txBox"), QStringLiteral("1")}}),
                     VXDXEDrawingWriter::shapeProperties(QStringLiteral("wps:spPr"), box),
                     E::element(QStringLiteral("wps:txbx"), {},
                                {E::element(QStringLiteral("w:txbxContent"), {},
                                            VXDXETextContentGenerator::elementsForNestedText(box->text(), context))}),
                     E::element(QStringLiteral("wps:bodyPr"), {{QStringLiteral("lIns"), padding},
                                                               {QStringLiteral("rIns"), padding},
                                                               {QStringLiteral("tIns"), padding},
                                                               {QStringLiteral("bIns"), padding}})})});
}

// The graphic of the object; none for a picture that cannot be shown.
pf::Ref<VXXMLWriterElement> graphicData(VXGraphicObject* object, const QString& identifier, VXDXETextContext& context)
{
    // An object that is neither a text box nor an inline image falls through both casts and ends
    // as null, the same result as an image without data.
    if (auto* box = dynamic_cast<VXTextBox*>(object))
        return textBoxGraphicData(box, context);
    auto* image = dynamic_cast<VXInlineImage*>(object);
    VXImageData* data = image ? image->imageData() : nullptr;
    if (!data)
        return nullptr;
    // Decoding is tried before the data is registered, so a picture that gets left out adds no
    // image to the context.
    pf::Ref<VXImage> decoded = data->image();
    if (!decoded || decoded->isMissingImage()) {
        VXLog_imp(2, "DOCX export: left out a picture whose data does not decode");
        return nullptr;
    }
    const QString relationship = context.registerImageData(data);
    if (relationship.isEmpty())
        return nullptr;
    return pictureGraphicData(image, relationship, identifier);
}

// Where an anchored frame stands: in its column at its line, on the side
// its wrap leaves free, or (for a floating element) at a point of its page.
struct Position {
    std::optional<pf::Point> onPage;   // from the page's top left corner
};

// The order of these four is relied on by drawingElements: an anchor places its wrap element after
// the first two and before the last two.
VXDXEElementList frameChildren(VXGraphicObject* object, pf::Ref<VXXMLWriterElement> graphic, const QString& identifier)
{
    const pf::Size frame = object->frameSize();
    const QString bleed = emu(object->bleed());
    // With 1.0 as the first argument, std::max also yields 1.0 for NaN, so a zero, negative or NaN
    // side comes out as one point.
    return {E::element(QStringLiteral("wp:extent"), {{QStringLiteral("cx"), emu(std::max(1.0, frame.width))},
                                                     {QStringLiteral("cy"), emu(std::max(1.0, frame.height))}}),
            E::element(QStringLiteral("wp:effectExtent"), {{QStringLiteral("l"), bleed}, {QStringLiteral("t"), bleed},
                                                           {QStringLiteral("r"), bleed}, {QStringLiteral("b"), bleed}}),
            E::element(QStringLiteral("wp:docPr"), {{QStringLiteral("id"), identifier}, {QStringLiteral("name"), QStringLiteral("abc")}}),
            E::element(QStringLiteral("a:graphic"), {}, {graphic})};
}

VXDXEElementList drawingElements(VXGraphicObject* object, const Position& position, const pf::Dictionary* characterAttributes,
                                 const VXDXETextState& state, VXDXETextContext& context)
{
    if (!object)
        return {};
    // Taken before the graphic is built, because a picture's own pic:cNvPr repeats the id that
    // wp:docPr carries. A picture that is then left out has still used up its id, so the ids in a
    // document may have gaps.
    const QString identifier = context.nextDrawingID();
    pf::Ref<VXXMLWriterElement> graphic = graphicData(object, identifier, context);
    if (!graphic)
        return {};
    const int32_t wrap = VXAttributeEnumValue(object->wrapAroundType());
    const QString distance = emu(object->wrapAroundExtraSpace());
    VXDXEElementList children = frameChildren(object, graphic, identifier);
    pf::Ref<VXXMLWriterElement> frame;
    // Inline needs both conditions: a floating element with wrap 0 still has a point on its page
    // to keep, so it is anchored with wp:wrapNone instead.
    if (wrap == 0 && !position.onPage) {
        frame = E::element(QStringLiteral("wp:inline"), {{QStringLiteral("distT"), distance}, {QStringLiteral("distB"), distance},
                                                        {QStringLiteral("distL"), distance}, {QStringLiteral("distR"), distance}},
                           std::move(children));
    } else {
        Placement placement = placementForWrap(wrap);
        const auto offset = [](double points) {
            return E::element(QStringLiteral("wp:posOffset"), {}, pf::str(emu(points)).get());
        };
        pf::Ref<VXXMLWriterElement> horizontal, vertical;
        if (position.onPage) {
            horizontal = E::element(QStringLiteral("wp:positionH"), {{QStringLiteral("relativeFrom"), QStringLiteral("page")}},
                                    {offset(position.onPage->x)});
            vertical = E::element(QStringLiteral("wp:positionV"), {{QStringLiteral("relativeFrom"), QStringLiteral("page")}},
                                  {offset(position.onPage->y)});
        } else {
            // At its offset in the column where its document put it, else
            // at the side its wrap leaves free.
            const std::optional<double> inColumn = object->columnOffset();
            // The column offset may be negative and is passed on as it is; only its absence brings
            // in the alignment.
            horizontal = E::element(QStringLiteral("wp:positionH"), {{QStringLiteral("relativeFrom"), QStringLiteral("column")}},
                                    {inColumn ? offset(*inColumn)
                                              : E::element(QStringLiteral("wp:align"), {},
                                                           pf::str(QString::fromLatin1(placement.align)).get())});
            // An offset below its line goes out from its paragraph: the
            // office suite misplaces one from the line (it measured 36
            // points from the page's top), and the pictures documents
            // place so stand in their paragraph's first line.
            // One placed down from the page's top goes out from the page.
            const double below = std::max(0.0, object->offsetBelowLine());
            std::optional<double> fromPage = object->offsetBelowPageTop();
            // Without this reset, emu would turn a non-finite offset into 0 and pin the object to
            // the top of the page. Dropping it lets the paragraph or line rule below decide.
            if (fromPage && !std::isfinite(*fromPage))
                fromPage.reset();
            // The page offset wins over the offset below the line. With no page offset, 12 points
            // below the line becomes 152400 EMU from the paragraph, while -5 has been raised to 0
            // and gives offset 0 from the line.
            const QString from = fromPage ? QStringLiteral("page") : below > 0 ? QStringLiteral("paragraph") : QStringLiteral("line");
            vertical = E::element(QStringLiteral("wp:positionV"), {{QStringLiteral("relativeFrom"), from}},
                                  {offset(fromPage ? *fromPage : below)});
        }
        // The anchor's children are a fixed sequence in the schema: simplePos, positionH,
        // positionV, extent, effectExtent, the wrap, docPr, then the graphic. The wp:simplePos
        // element is required even though the simplePos attribute of 0 tells readers to ignore its
        // coordinates.
        VXDXEElementList anchored{E::element(QStringLiteral("wp:simplePos"), {{QStringLiteral("x"), QStringLiteral("0")}, {QStringLiteral("y"), QStringLiteral("0")}}),
                                  horizontal, vertical, children[0], children[1], placement.wrap};
        anchored.insert(anchored.end(), children.begin() + 2, children.end());
        frame = E::element(QStringLiteral("wp:anchor"),
                           {{QStringLiteral("simplePos"), QStringLiteral("0")}, {QStringLiteral("relativeHeight"), QStringLiteral("1")},
                            {QStringLiteral("behindDoc"), QStringLiteral("0")}, {QStringLiteral("locked"), QStringLiteral("0")},
                            {QStringLiteral("layoutInCell"), QStringLiteral("1")}, {QStringLiteral("allowOverlap"), QStringLiteral("1")},
                            {QStringLiteral("distT"), distance}, {QStringLiteral("distB"), distance},
                            {QStringLiteral("distR"), distance}, {QStringLiteral("distL"), distance}},
                           std::move(anchored));
    }
    // The drawing needs a run around it to stand in a paragraph, and that run takes the character
    // attributes and state of the surrounding text; a floating element passes null attributes and
    // a default state.
    pf::Ref<VXXMLWriterElement> run = VXDXETextContentGenerator::runElementForSubrunElements(
        {E::element(QStringLiteral("w:drawing"), {}, {frame})}, characterAttributes, state, context);
    auto* image = dynamic_cast<VXInlineImage*>(object);
    // A picture that cross-references can point at is enclosed in a bookmark, with the first mark
    // before the run and the second after it. This relies on bookmarkElements returning at least
    // two elements.
    if (image && !image->xRefTargetID().isEmpty()) {
        VXDXEElementList marks = context.bookmarkElements(image->xRefTargetID());
        return {marks[0], run, marks[1]};
    }
    return {run};
}

} // namespace

VXDXEElementList VXDXEDrawingWriter::elementsForGraphicObject(VXGraphicObject* object, const pf::Dictionary* characterAttributes,
                                                              const VXDXETextState& state, VXDXETextContext& context)
{
    // An empty Position leaves the choice between inline and anchored to the object's own wrap
    // type.
    return drawingElements(object, Position{}, characterAttributes, state, context);
}

VXDXEElementList VXDXEDrawingWriter::elementsForFloatingElement(VXFloatingElement* element, double pageHeight,
                                                                VXDXETextContext& context)
{
    if (!element || !element->graphicObject())
        return {};
    // The page position in DOCX is measured down from the top, so the frame's top edge is
    // subtracted from the page height: on a page 800 high, a frame at y 600 with height 100 has
    // its top at 700 and is placed 100 points down. The height must therefore be that of the page
    // the element stands on.
    const pf::Rect frame = element->frame();
    // The element's origin is its bottom left corner, measured upward.
    return drawingElements(element->graphicObject(),
                           Position{pf::Point{frame.origin.x, pageHeight - (frame.origin.y + frame.size.height)}}, nullptr,
                           VXDXETextState{}, context);
}

// Shared by pictures and text boxes, which differ only in the element name passed in. The children
// follow the schema's order of transform, geometry, fill and line, so a new property has to be
// added at its place in that sequence.
pf::Ref<VXXMLWriterElement> VXDXEDrawingWriter::shapeProperties(const QString& name, VXGraphicObject* object)
{
    const pf::Size frame = object->frameSize();
    VXDXEElementList children{
        E::element(QStringLiteral("a:xfrm"), {},
                   {E::element(QStringLiteral("a:off"), {{QStringLiteral("x"), QStringLiteral("0")}, {QStringLiteral("y"), QStringLiteral("0")}}),
                    E::element(QStringLiteral("a:ext"), {{QStringLiteral("cx"), emu(frame.width)}, {QStringLiteral("cy"), emu(frame.height)}})}),
        E::element(QStringLiteral("a:prstGeom"), {{QStringLiteral("prst"), QStringLiteral("rect")}}, {E::element(QStringLiteral("a:avLst"))})};
    // The type only decides whether there is a fill at all: 0 writes none, and every other value
    // becomes a solid fill in the fill colour.
    if (VXAttributeEnumValue(object->fillType()) != 0)
        children.push_back(solidFill(object->fillColor()));
    // The stroke type works the same way, so any value but 0 gives a plain solid line with the
    // frame's width and colour.
    if (VXAttributeEnumValue(object->frameStrokeType()) != 0)
        children.push_back(E::element(QStringLiteral("a:ln"), {{QStringLiteral("w"), emu(object->frameLineWidth())}},
                                      {solidFill(object->frameLineColor())}));
    return E::element(name, {}, std::move(children));
}
