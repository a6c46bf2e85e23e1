/*
 * Turns the drawings of a DOCX text into framed pictures and text boxes: inline and anchored
 * drawings, older "v:shape" text boxes, and drawings inside alternate content. Each reader becomes
 * the parser's delegate when attached, gathers state from the tags and characters it is told of,
 * and gives its result in makeObject after its element has ended. Text box content goes to a
 * string reader between enterNestedBlock and leaveNestedBlock, and unwanted content to a dummy
 * reader. An anchor's placement is settled only once its size, position and wrap have all been
 * read.
 */
#include "docx/import/VXDXIDrawingReaders.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/import/VXDXIBuilderContext.h"
#include "docx/import/VXDXIStringReader.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXImageData.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Dictionary.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The frame both kinds of shape start from: black line, white fill colour, full opacity, square
// corners. The defaults of the last three parameters are those of an object in its line; only an
// anchor passes its own. A wrapType of 0 goes with objects in line, since wrapAroundTypeOfAnchor
// answers 1 to 7.
VXGraphicObject::Values frameValues(pf::Size size, int32_t strokeType, double lineWidth, int32_t wrapType,
                                    double extraSpace = 1.0, std::optional<double> columnOffset = std::nullopt,
                                    double offsetBelowLine = 0)
{
    VXGraphicObject::Values values;
    values.frameSize = size;
    values.frameStrokeType = pf::Ref<VXStrokeType>(VXStrokeType::strokeTypeWithValue(strokeType));
    values.frameLineWidth = lineWidth;
    values.frameCornerRadius = 0;
    values.frameLineColor = pf::Ref<VXColor>(VXColor::blackColor());
    values.fillType = pf::Ref<VXFillType>(VXFillType::fillTypeWithValue(0));
    values.fillColor = pf::Ref<VXColor>(VXColor::whiteColor());
    values.adjustLineToFit = true;
    values.verticalPosition = 0;
    values.wrapAroundType = pf::Ref<VXWrapAroundType>(VXWrapAroundType::wrapAroundTypeWithValue(wrapType));
    values.wrapAroundExtraSpace = extraSpace;
    values.alpha = 1.0;
    values.columnOffset = columnOffset;
    values.offsetBelowLine = offsetBelowLine;
    return values;
}

// Frames are kept within what a page can show; a negative or huge extent
// in a damaged file would otherwise reach layout.
double frameLength(double points) { return std::clamp(points, 0.0, 14400.0); }

// The side of its column an anchored object keeps to: its alignment, or
// for an offset, the half of the column its centre falls in. The column's
// width is not known while the paragraph is read, so an offset is weighed
// against a text column of 6.5 inches (Letter and A4 with their usual
// margins), measured from the page's edge when the offset is.
enum class Side { Left, Centre, Right };

Side sideOfAnchor(const QString& align, std::optional<double> offset, const QString& relativeFrom, double width)
{
    if (align == QLatin1String("left") || align == QLatin1String("inside"))
        return Side::Left;
    if (align == QLatin1String("right") || align == QLatin1String("outside"))
        return Side::Right;
    // With neither a known alignment nor an offset there is nothing to weigh, so the object counts
    // as centred. This test also guards the reading of the offset further down.
    if (align == QLatin1String("center") || !offset)
        return Side::Centre;
    const bool fromPage = relativeFrom == QLatin1String("page") || relativeFrom == QLatin1String("leftMargin")
                          || relativeFrom == QLatin1String("insideMargin");
    // The thirds end at 156 and 312 points. An object 100 wide at offset 300 from the column has
    // its centre at 350 and stands right; at 300 from the page's edge the centre is 350 - 72 =
    // 278, which is the middle third.
    const double column = 468, columnStart = fromPage ? 72 : 0;
    const double centre = *offset + width / 2 - columnStart;
    if (centre < column / 3)
        return Side::Left;
    return centre > column * 2 / 3 ? Side::Right : Side::Centre;
}

} // namespace

// Picks the layout's wrap value from the wrap element and the side the object keeps to. The file's
// wrapText, where it names one side or "largest", decides before the position does. The width must
// be the final one, as an offset is weighed by the object's centre.
int32_t VXDXIDrawingReader::wrapAroundTypeOfAnchor(const Anchor& anchor, double width)
{
    const Side side = sideOfAnchor(anchor.align, anchor.offset, anchor.relativeFrom, width);
    if (anchor.wrap == QLatin1String("wp:wrapSquare") || anchor.wrap == QLatin1String("wp:wrapTight")
        || anchor.wrap == QLatin1String("wp:wrapThrough")) {
        // Text on the left only: the object stands at the right edge.
        if (anchor.wrapText == QLatin1String("left"))
            return 1;
        if (anchor.wrapText == QLatin1String("right"))
            return 2;
        if (anchor.wrapText == QLatin1String("largest"))
            return 4;
        // Text may run on both sides, so the object's own side decides: at the right edge it has
        // text on its left (1), at the left edge text on its right (2), and in the middle text on
        // both (3).
        return side == Side::Right ? 1 : side == Side::Left ? 2 : 3;
    }
    // Above and below only, and (no text wrap the layout has) in front of or
    // behind the text: a band of its own on its side.
    return side == Side::Right ? 7 : side == Side::Left ? 6 : 5;
}

// The offset from the column's left edge, for an anchor that counts from its column or something
// standing for it. An alignment rules it out, because the wrap type then carries the side. Offsets
// from the page are left to pageOffsetOfAnchor, so at most one of the two answers for an anchor.
std::optional<double> VXDXIDrawingReader::columnOffsetOfAnchor(const Anchor& anchor)
{
    if (!anchor.offset || !anchor.align.isEmpty() || !std::isfinite(*anchor.offset))
        return std::nullopt;
    // "character" is measured from the anchor's character, which the
    // layout does not keep; its column stands for it.
    const QString& from = anchor.relativeFrom;
    if (from.isEmpty() || from == QLatin1String("column") || from == QLatin1String("margin")
        || from == QLatin1String("character"))
        return std::max(0.0, *anchor.offset);
    return std::nullopt;
}

// The offset from the page's left edge, which cannot become a column offset before the section's
// margins are known. It keeps its sign, unlike the column offset, since its place relative to the
// column is still open here.
std::optional<double> VXDXIDrawingReader::pageOffsetOfAnchor(const Anchor& anchor)
{
    if (!anchor.offset || !anchor.align.isEmpty() || !std::isfinite(*anchor.offset))
        return std::nullopt;
    const QString& from = anchor.relativeFrom;
    if (from == QLatin1String("page") || from == QLatin1String("leftMargin"))
        return *anchor.offset;
    return std::nullopt;
}

// The offset from the page's top for the two origins that lie at the page's top edge. It needs no
// margins, so it goes straight into the frame instead of being held for the section.
std::optional<double> VXDXIDrawingReader::offsetBelowPageTopOfAnchor(const Anchor& anchor)
{
    if (!anchor.verticalOffset || !std::isfinite(*anchor.verticalOffset))
        return std::nullopt;
    const QString& from = anchor.verticalRelativeFrom;
    if (from == QLatin1String("page") || from == QLatin1String("topMargin"))
        return *anchor.verticalOffset;
    return std::nullopt;
}

// Collects what must wait for the section: an offset from the page's left, and a place in a
// vertical band given by alignment or by an offset from a margin. An object 100 high and centred
// in "margin" is held with downWithin "margin", alignedShare 0.5 and height 100. The two
// directions are independent, so either may be held without the other.
std::optional<VXDXIHeldPageOffset> VXDXIDrawingReader::heldPageOffsetOfAnchor(const Anchor& anchor, double height)
{
    VXDXIHeldPageOffset held;
    held.rightOfPageLeft = pageOffsetOfAnchor(anchor);
    const QString& from = anchor.verticalRelativeFrom;
    const bool band = from == QLatin1String("page") || from == QLatin1String("margin")
                      || from == QLatin1String("topMargin") || from == QLatin1String("bottomMargin");
    // Offsets from "page" and "topMargin" are missing here on purpose: offsetBelowPageTopOfAnchor
    // answers those at once, and holding them too would place the object twice.
    const bool offsetWaits = from == QLatin1String("margin") || from == QLatin1String("bottomMargin");
    const QString& align = anchor.verticalAlign;
    if (band && !align.isEmpty()) {
        // "inside" and "outside" name sides of facing pages, not kept here.
        if (align == QLatin1String("top") || align == QLatin1String("center") || align == QLatin1String("bottom")) {
            held.downWithin = from;
            held.alignedShare = align == QLatin1String("top") ? 0.0 : align == QLatin1String("center") ? 0.5 : 1.0;
            held.height = height;
        }
    } else if (offsetWaits && anchor.verticalOffset && std::isfinite(*anchor.verticalOffset)) {
        held.downWithin = from;
        held.belowBandTop = *anchor.verticalOffset;
    }
    // Nothing waits for the section, so the caller registers no entry for this object.
    if (!held.rightOfPageLeft && held.downWithin.isEmpty())
        return std::nullopt;
    return held;
}

// The distance below the anchor's own line, for offsets counted from the paragraph or line. Other
// origins give 0 here and are answered by offsetBelowPageTopOfAnchor or heldPageOffsetOfAnchor.
double VXDXIDrawingReader::offsetBelowLineOfAnchor(const Anchor& anchor)
{
    if (!anchor.verticalOffset || !std::isfinite(*anchor.verticalOffset))
        return 0;
    const QString& from = anchor.verticalRelativeFrom;
    if (from != QLatin1String("paragraph") && from != QLatin1String("line"))
        return 0;
    // Above its line it would stand over text already set.
    return std::clamp(*anchor.verticalOffset, 0.0, 14400.0);
}

// One reader serves many drawings in turn, so everything gathered from the last one is cleared
// here. A field added to the reader has to be reset here too, or a drawing without that element
// would take the value of the one before it. The text box and dummy readers are kept for reuse.
void VXDXIDrawingReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    path_.clear();
    inShape_ = false;
    frameSize_ = {};
    embed_.clear();
    hasEmbed_ = false;
    crop_ = {};
    strokeType_ = 0;
    strokeWeight_ = 0;
    wrapAroundType_ = 0;
    anchor_ = {};
    anchored_ = false;
    extraSpace_ = 1.0;
    characters_.clear();
    imageData_ = nullptr;
    textBoxContent_ = nullptr;
    readingTextBox_ = false;
    parser->setDelegate(this);
}

// Whether the open elements end with these names. Callers also ask for a path of 6, which ties the
// five names to the children of "wp:inline" or "wp:anchor" itself; the same elements deeper down
// do not match.
bool VXDXIDrawingReader::inPath(std::initializer_list<const char*> tail) const
{
    if (path_.size() < qsizetype(tail.size()))
        return false;
    qsizetype at = path_.size() - qsizetype(tail.size());
    for (const char* name : tail)
        if (path_.at(at++) != QLatin1String(name))
            return false;
    return true;
}

bool VXDXIDrawingReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                         pf::Dictionary* attributes)
{
    // An element that is neither kind of drawing is skipped whole. It is not put on the path, so
    // the path stays empty and a drawing that follows is still taken as the outermost element.
    if (path_.isEmpty() && name != QLatin1String("wp:inline") && name != QLatin1String("wp:anchor")) {
        if (!dummyReader_)
            dummyReader_ = VXDXIDummyReader::reader();
        dummyReader_->attachToParser(parser);
        return true;
    }
    path_ << name;
    auto number = [&](const char* attribute) {
        return VXDXDoubleValue(VXDXIAttribute(attributes, QString::fromLatin1(attribute)));
    };
    if (path_.size() == 1) {
        anchored_ = name == QLatin1String("wp:anchor");
        wrapAroundType_ = 0;
        if (anchored_) {
            // Distances, extents and offsets are in EMU, 12700 to a point: 114300 gives 9 points.
            anchor_.distanceLeft = number("distL") / 12700.0;
            anchor_.distanceRight = number("distR") / 12700.0;
        }
    } else if (anchored_ && path_.size() == 2 && name.startsWith(QLatin1String("wp:wrap"))) {
        anchor_.wrap = name;
        anchor_.wrapText = VXDXIAttribute(attributes, QStringLiteral("wrapText"));
    } else if (anchored_ && path_.size() == 2 && name == QLatin1String("wp:positionH")) {
        anchor_.relativeFrom = VXDXIAttribute(attributes, QStringLiteral("relativeFrom"));
    } else if (anchored_ && path_.size() == 2 && name == QLatin1String("wp:positionV")) {
        anchor_.verticalRelativeFrom = VXDXIAttribute(attributes, QStringLiteral("relativeFrom"));
    } else if (anchored_ && path_.size() == 3
               && (path_.at(1) == QLatin1String("wp:positionH") || path_.at(1) == QLatin1String("wp:positionV"))) {
        // The value of "wp:align" or "wp:posOffset" comes as text. What was gathered before it,
        // such as white space between elements or the other direction's value, must not run into
        // it.
        characters_.clear();
    } else if (path_.size() == 2 && name == QLatin1String("wp:extent")) {
        frameSize_ = {frameLength(number("cx") / 12700.0), frameLength(number("cy") / 12700.0)};
    } else if (inPath({"a:graphic", "a:graphicData", "pic:pic", "pic:blipFill", "a:blip"}) && path_.size() == 6) {
        const QString embed = VXDXIAttribute(attributes, QStringLiteral("r:embed"));
        // A null string means there is no picture reference at all, and then no picture is looked
        // up at the drawing's end.
        hasEmbed_ = !embed.isNull();
        embed_ = embed;
    } else if (inPath({"a:graphic", "a:graphicData", "pic:pic", "pic:blipFill", "a:srcRect"}) && path_.size() == 6) {
        // The file counts in thousandths of a percent and makeFramedObject in percent: 25000
        // becomes 25, a quarter cut off that side.
        crop_ = {number("t") / 1000.0, number("b") / 1000.0, number("l") / 1000.0, number("r") / 1000.0};
    } else if (inPath({"a:graphic", "a:graphicData", "pic:pic", "pic:spPr", "a:ln"}) && path_.size() == 6) {
        strokeType_ = 1;
        strokeWeight_ = double(VXDXIntegerValue(VXDXIAttribute(attributes, QStringLiteral("w"))) / 12700);
    } else if (inPath({"a:graphic", "a:graphicData", "wps:wsp", "wps:txbx", "w:txbxContent"}) && path_.size() == 6) {
        VXDXIBuilderContext* context = VXDXIContext(parser);
        // Each level entered here is left again in parserDidEndElement, and only there. The call
        // must therefore stay tied to readingTextBox_ being set, or the count of open levels would
        // drift.
        if (context && context->enterNestedBlock()) {
            if (!textBoxReader_)
                textBoxReader_ = VXDXIStringReader::stringReader();
            path_.removeLast();   // the text box reader sees its own end
            textBoxReader_->attachToParserAttributes(parser, attributes);
            readingTextBox_ = true;
            return true;
        }
        // The level was refused and the dummy reader takes the content. The name is taken off the
        // path here because this reader will not match the element's end itself; if that end
        // arrives, it differs from the path's last name and is ignored.
        path_.removeLast();
        if (!dummyReader_)
            dummyReader_ = VXDXIDummyReader::reader();
        dummyReader_->attachToParser(parser);
    }
    return true;
}

bool VXDXIDrawingReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    VXDXIBuilderContext* context = VXDXIContext(parser);
    // Comes before the path is looked at, since the name was taken off the path when the text box
    // reader took over. The text is made while the level is still entered, and then the level is
    // left.
    if (readingTextBox_ && name == QLatin1String("w:txbxContent")) {
        readingTextBox_ = false;
        textBoxContent_ = pf::dynamicCast<pf::AttributedString>(textBoxReader_->makeObject(context));
        if (context)
            context->leaveNestedBlock();
        return true;
    }
    // The end of an element that was never put on the path, or was taken off when another reader
    // got it. Removing a name for it would shift every depth test after it.
    if (path_.isEmpty() || path_.last() != name)
        return true;
    // Both alignments and offsets are taken at the element's end, when all of its text has
    // arrived. This needs the path still to hold the element, so it stands before removeLast.
    if (anchored_ && path_.size() == 3 && path_.at(1) == QLatin1String("wp:positionV") && name == QLatin1String("wp:align"))
        anchor_.verticalAlign = characters_.trimmed();
    if (anchored_ && path_.size() == 3 && path_.at(1) == QLatin1String("wp:positionH")) {
        if (name == QLatin1String("wp:align"))
            anchor_.align = characters_.trimmed();
        else if (name == QLatin1String("wp:posOffset"))
            anchor_.offset = std::clamp(VXDXDoubleValue(characters_.trimmed()) / 12700.0, -14400.0, 14400.0);
    } else if (anchored_ && path_.size() == 3 && path_.at(1) == QLatin1String("wp:positionV")
               && name == QLatin1String("wp:posOffset")) {
        anchor_.verticalOffset = std::clamp(VXDXDoubleValue(characters_.trimmed()) / 12700.0, -14400.0, 14400.0);
    }
    path_.removeLast();
    if (!path_.isEmpty())
        return true;
    // The end of "wp:inline" or "wp:anchor".
    if (anchored_) {
        // Waits for the end because it draws on the position, the wrap and the width, which come
        // from separate children. The distance below depends on its result.
        wrapAroundType_ = wrapAroundTypeOfAnchor(anchor_, frameSize_.width);
        // One distance on every side: the one towards the text.
        const double left = std::isfinite(anchor_.distanceLeft) ? anchor_.distanceLeft : 0;
        const double right = std::isfinite(anchor_.distanceRight) ? anchor_.distanceRight : 0;
        // An object on the right has its text to the left and takes the left distance; one on the
        // left takes the right distance. Otherwise the larger serves both sides: 9 and 12 points
        // give 12. The result stays between 0 and 72 points.
        extraSpace_ = std::clamp(wrapAroundType_ == 1 || wrapAroundType_ == 7   ? left
                                 : wrapAroundType_ == 2 || wrapAroundType_ == 6 ? right
                                                                                : std::max(left, right),
                                 0.0, 72.0);
    }
    if (hasEmbed_ && context) {
        // Looked up while the part is still being read, because a relationship identifier only has
        // meaning within its part.
        imageData_ = context->imageDataWithID(embed_);
        if (!imageData_)   // missing, outside the package or too large
            imageData_ = VXImageData::initWithDataExtensionOriginalFileName(QByteArray(), VXImageDataMissingExtension,
                                                                          embed_);
    }
    return true;
}

// Makes the object first and registers its waiting offsets second, since they are kept under the
// runtime identifier that only the finished object has. Without a context they are dropped and the
// object is returned all the same.
pf::Ref<pf::Object> VXDXIDrawingReader::makeObject(VXDXIBuilderContext* context)
{
    const pf::Ref<pf::AttributedString> made = makeFramedObject();
    // Offsets from the margins wait for its section's margins.
    const std::optional<VXDXIHeldPageOffset> held =
        anchored_ ? heldPageOffsetOfAnchor(anchor_, frameSize_.height) : std::nullopt;
    // The string made holds the object as an attribute of its first character, so it is fetched
    // back from there to learn its identifier.
    if (made && held && context)
        if (auto* object = pf::as<VXGraphicObject>(made->attributeAtIndex(kInlineElementObjectKey, 0, nullptr)))
            context->holdPageOffset(object->runtimeID(), *held);
    return made;
}

// Builds the picture if one was found, else the text box, else nothing, which is the answer for a
// drawing of some other kind. Offsets go into the frame only for an anchor; an object in line
// keeps the defaults of frameValues.
pf::Ref<pf::AttributedString> VXDXIDrawingReader::makeFramedObject() const
{
    VXGraphicObject::Values frame =
        anchored_ ? frameValues(frameSize_, strokeType_, strokeWeight_, wrapAroundType_, extraSpace_,
                                columnOffsetOfAnchor(anchor_), offsetBelowLineOfAnchor(anchor_))
                  : frameValues(frameSize_, strokeType_, strokeWeight_, wrapAroundType_);
    if (anchored_)
        frame.offsetBelowPageTop = offsetBelowPageTopOfAnchor(anchor_);
    if (imageData_) {
        VXInlineImage::ImageValues image;
        image.imageData = imageData_;
        const bool cropped = crop_.top != 0 || crop_.bottom != 0 || crop_.leading != 0 || crop_.trailing != 0;
        const pf::Size size = imageData_->image()->size();
        // The part of the picture left after cropping, in the picture's own size. For a width of
        // 400 with 25 percent cut from the left, 300 remain.
        const double shownWidth = (100 - (crop_.leading + crop_.trailing)) / 100 * size.width;
        const double shownHeight = (100 - (crop_.top + crop_.bottom)) / 100 * size.height;
        // Crops that leave nothing, or a picture of no size, would make the scaling divide by zero
        // or turn negative. Such a picture is shown uncropped instead.
        if (cropped && shownWidth > 0 && shownHeight > 0) {
            image.fittingType = pf::Ref<VXImageFittingType>(VXImageFittingType::imageFittingTypeWithValue(1));
            // The remaining part is scaled to fill the frame, and the whole picture is then moved
            // so that the cut edge falls outside it. With 300 of 400 shown in a frame 150 wide,
            // the scaling is 0.5 and the horizontal offset -(400 * 25 * 0.5 / 100) = -50. The
            // vertical offset goes by the bottom crop.
            image.scaling = {frameSize_.width / shownWidth, frameSize_.height / shownHeight};
            image.offsetFromOrigin = {-(size.width * crop_.leading * image.scaling.width / 100),
                                      -(size.height * crop_.bottom * image.scaling.height / 100)};
        } else {
            image.fittingType = pf::Ref<VXImageFittingType>(VXImageFittingType::imageFittingTypeWithValue(0));
        }
        image.constrainProportions = true;
        image.imageTitle = imageData_->originalFileName();
        return VXInlineImage::initWithImageValuesFrameValuesRuntimeID(image, frame, 0)->modelString(pf::Dictionary::create().get());
    }
    if (textBoxContent_)
        return VXTextBox::initWithTextPaddingFrameValuesRuntimeID(textBoxContent_.get(), 2.0, frame, 0)
            ->modelString(pf::Dictionary::create().get());
    return nullptr;
}

// Text may come in several pieces, so they are joined. Gathering stops once 64 characters are
// reached, enough for the keywords and numbers read from it, so stray text in a drawing does not
// pile up.
bool VXDXIDrawingReader::parserFoundCharacters(VXXMLParser*, const QString& characters)
{
    if (characters_.size() < 64)
        characters_ += characters;
    return true;
}

// Reads the number a measurement begins with: "120.5pt" gives 120.5, while "auto" and a lone "."
// give the fallback. A negative length is read as a number and then brought to 0 by frameLength.
double VXDXIPictReader::parseMeasurmentStringFallback(const QString& text, double fallback)
{
    if (text.isEmpty() || !(text.at(0).isDigit() || text.at(0) == QLatin1Char('.') || text.at(0) == QLatin1Char('-')))
        return fallback;
    bool any = false;
    qsizetype end = 0;
    while (end < text.size() && (text.at(end).isDigit() || text.at(end) == QLatin1Char('.') || (end == 0 && text.at(0) == QLatin1Char('-')))) {
        any = any || text.at(end).isDigit();
        ++end;
    }
    return any ? frameLength(text.left(end).toDouble()) : fallback;
}

// A shape that states no size keeps 100 by 100 points. The text is cleared so that a shape without
// a text box does not return that of the shape before it.
void VXDXIPictReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    frameSize_ = {100, 100};
    textBoxContent_ = nullptr;
    inTextBox_ = false;
    readingTextBox_ = false;
    parser->setDelegate(this);
}

bool VXDXIPictReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes)
{
    if (name == QLatin1String("v:shape")) {
        QHash<QString, QString> style;
        for (const QString& piece : VXDXIAttribute(attributes, QStringLiteral("style")).split(QLatin1Char(';'))) {
            const QStringList parts = piece.split(QLatin1Char(':'));
            // A piece without exactly one colon is passed over, such as the empty one after a
            // final semicolon. A property given twice keeps its last value.
            if (parts.size() == 2)
                style.insert(parts.at(0), parts.at(1));
        }
        frameSize_ = {parseMeasurmentStringFallback(style.value(QStringLiteral("width")), 100.0),
                      parseMeasurmentStringFallback(style.value(QStringLiteral("height")), 100.0)};
    } else if (name == QLatin1String("v:textbox")) {
        inTextBox_ = true;
    } else if (name == QLatin1String("w:txbxContent") && inTextBox_) {
        VXDXIBuilderContext* context = VXDXIContext(parser);
        // If the level is refused, no text is ever set, and makeObject then returns nothing for
        // the shape.
        if (context && context->enterNestedBlock()) {
            if (!textBoxReader_)
                textBoxReader_ = VXDXIStringReader::stringReader();
            textBoxReader_->attachToParserAttributes(parser, attributes);
            readingTextBox_ = true;
        } else {
            // Kept by this reader: the parser holds its delegate unowned
            // until the element ends.
            VXDXIMade(dummyReader_)->attachToParser(parser);
        }
    }
    return true;
}

bool VXDXIPictReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    // The flag tells content that was read from content that was refused; only the first has text
    // to fetch and a level to leave.
    if (name == QLatin1String("w:txbxContent") && readingTextBox_) {
        readingTextBox_ = false;
        VXDXIBuilderContext* context = VXDXIContext(parser);
        textBoxContent_ = pf::dynamicCast<pf::AttributedString>(textBoxReader_->makeObject(context));
        if (context)
            context->leaveNestedBlock();
    } else if (name == QLatin1String("v:textbox")) {
        inTextBox_ = false;
    }
    return true;
}

// Only the text box of a shape is kept, so a shape without one gives nothing. It is placed in its
// line, with stroke type 0 and the size from the shape's style.
pf::Ref<pf::Object> VXDXIPictReader::makeObject(VXDXIBuilderContext*)
{
    if (!textBoxContent_)
        return nullptr;
    return VXTextBox::initWithTextPaddingFrameValuesRuntimeID(textBoxContent_.get(), 2.0, frameValues(frameSize_, 0, 1.0, 0), 0)
        ->modelString(pf::Dictionary::create().get());
}

void VXDXIAlternateContentReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    result_ = nullptr;
    inChoice_ = false;
    parser->setDelegate(this);
}

// Only a choice that requires exactly "wps" is read, for the drawing in it. Other choices and
// "mc:Fallback" go to the dummy reader, so the same object is not imported a second time in its
// older form.
bool VXDXIAlternateContentReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                                  pf::Dictionary* attributes)
{
    if (name == QLatin1String("mc:Choice") && VXDXIAttribute(attributes, QStringLiteral("Requires")) == QLatin1String("wps")) {
        // Made on first use and kept, so the same drawing reader serves each later choice and
        // relies on being reset when attached.
        if (!choiceReader_) {
            drawingReader_ = VXDXIDrawingReader::reader();
            choiceReader_ = VXDXIDictionaryReader::readerWithSubreaders({{QStringLiteral("w:drawing"), drawingReader_}});
        }
        choiceReader_->attachToParserAttributes(parser, attributes);
        inChoice_ = true;
        return true;
    }
    if (!dummyReader_)
        dummyReader_ = VXDXIDummyReader::reader();
    dummyReader_->attachToParser(parser);
    return true;
}

bool VXDXIAlternateContentReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    // The end of a skipped choice has inChoice_ unset and must leave the result alone, as the
    // choice reader still belongs to an earlier one or was never made.
    if (name == QLatin1String("mc:Choice") && inChoice_) {
        inChoice_ = false;
        if (auto result = pf::dynamicCast<pf::Dictionary>(choiceReader_->makeObject(VXDXIContext(parser))))
            result_ = pf::Ref<pf::Object>(result->objectForKey(QStringLiteral("w:drawing")));
    }
    return true;
}

// Null when no fitting choice held a drawing. The result stays until the reader is attached again.
pf::Ref<pf::Object> VXDXIAlternateContentReader::makeObject(VXDXIBuilderContext*) { return result_; }
