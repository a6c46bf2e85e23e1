#include "docx/import/VXDXIDrawingReaders.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/import/VXDXIBuilderContext.h"
#include "docx/import/VXDXIStringReader.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/values/VXImageData.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Dictionary.h"

namespace {

VXGraphicObject::Values frameValues(pf::Size size, int32_t strokeType, double lineWidth, int32_t wrapType)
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
    values.wrapAroundExtraSpace = 1.0;
    values.alpha = 1.0;
    return values;
}

// Frames are kept within what a page can show; a negative or huge extent
// in a damaged file would otherwise reach layout.
double frameLength(double points) { return std::clamp(points, 0.0, 14400.0); }

} // namespace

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
    imageData_ = nullptr;
    textBoxContent_ = nullptr;
    readingTextBox_ = false;
    parser->setDelegate(this);
}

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
        wrapAroundType_ = name == QLatin1String("wp:anchor") ? 5 : 0;
    } else if (path_.size() == 2 && name == QLatin1String("wp:extent")) {
        frameSize_ = {frameLength(number("cx") / 12700.0), frameLength(number("cy") / 12700.0)};
    } else if (inPath({"a:graphic", "a:graphicData", "pic:pic", "pic:blipFill", "a:blip"}) && path_.size() == 6) {
        const QString embed = VXDXIAttribute(attributes, QStringLiteral("r:embed"));
        hasEmbed_ = !embed.isNull();
        embed_ = embed;
    } else if (inPath({"a:graphic", "a:graphicData", "pic:pic", "pic:blipFill", "a:srcRect"}) && path_.size() == 6) {
        crop_ = {number("t") / 1000.0, number("b") / 1000.0, number("l") / 1000.0, number("r") / 1000.0};
    } else if (inPath({"a:graphic", "a:graphicData", "pic:pic", "pic:spPr", "a:ln"}) && path_.size() == 6) {
        strokeType_ = 1;
        strokeWeight_ = double(VXDXIntegerValue(VXDXIAttribute(attributes, QStringLiteral("w"))) / 12700);
    } else if (inPath({"a:graphic", "a:graphicData", "wps:wsp", "wps:txbx", "w:txbxContent"}) && path_.size() == 6) {
        VXDXIBuilderContext* context = VXDXIContext(parser);
        if (context && context->enterNestedBlock()) {
            if (!textBoxReader_)
                textBoxReader_ = VXDXIStringReader::stringReader();
            path_.removeLast();   // the text box reader sees its own end
            textBoxReader_->attachToParserAttributes(parser, attributes);
            readingTextBox_ = true;
            return true;
        }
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
    if (readingTextBox_ && name == QLatin1String("w:txbxContent")) {
        readingTextBox_ = false;
        textBoxContent_ = pf::dynamicCast<pf::AttributedString>(textBoxReader_->makeObject(context));
        if (context)
            context->leaveNestedBlock();
        return true;
    }
    if (path_.isEmpty() || path_.last() != name)
        return true;
    path_.removeLast();
    if (!path_.isEmpty())
        return true;
    // The end of "wp:inline" or "wp:anchor".
    if (hasEmbed_ && context) {
        imageData_ = context->imageDataWithID(embed_);
        if (!imageData_)   // missing, outside the package or too large
            imageData_ = VXImageData::initWithDataExtensionOriginalFileName(QByteArray(), VXImageDataMissingExtension,
                                                                          embed_);
    }
    return true;
}

pf::Ref<pf::Object> VXDXIDrawingReader::makeObject(VXDXIBuilderContext*)
{
    const VXGraphicObject::Values frame = frameValues(frameSize_, strokeType_, strokeWeight_, wrapAroundType_);
    if (imageData_) {
        VXInlineImage::ImageValues image;
        image.imageData = imageData_;
        const bool cropped = crop_.top != 0 || crop_.bottom != 0 || crop_.leading != 0 || crop_.trailing != 0;
        const pf::Size size = imageData_->image()->size();
        const double shownWidth = (100 - (crop_.leading + crop_.trailing)) / 100 * size.width;
        const double shownHeight = (100 - (crop_.top + crop_.bottom)) / 100 * size.height;
        if (cropped && shownWidth > 0 && shownHeight > 0) {
            image.fittingType = pf::Ref<VXImageFittingType>(VXImageFittingType::imageFittingTypeWithValue(1));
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
            if (parts.size() == 2)
                style.insert(parts.at(0), parts.at(1));
        }
        frameSize_ = {parseMeasurmentStringFallback(style.value(QStringLiteral("width")), 100.0),
                      parseMeasurmentStringFallback(style.value(QStringLiteral("height")), 100.0)};
    } else if (name == QLatin1String("v:textbox")) {
        inTextBox_ = true;
    } else if (name == QLatin1String("w:txbxContent") && inTextBox_) {
        VXDXIBuilderContext* context = VXDXIContext(parser);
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

bool VXDXIAlternateContentReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                                  pf::Dictionary* attributes)
{
    if (name == QLatin1String("mc:Choice") && VXDXIAttribute(attributes, QStringLiteral("Requires")) == QLatin1String("wps")) {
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
    if (name == QLatin1String("mc:Choice") && inChoice_) {
        inChoice_ = false;
        if (auto result = pf::dynamicCast<pf::Dictionary>(choiceReader_->makeObject(VXDXIContext(parser))))
            result_ = pf::Ref<pf::Object>(result->objectForKey(QStringLiteral("w:drawing")));
    }
    return true;
}

pf::Ref<pf::Object> VXDXIAlternateContentReader::makeObject(VXDXIBuilderContext*) { return result_; }
