/*
 * Reads an element that holds text and makes an object of the container class from it. Attaching
 * resets the state and puts this decoder in front of a text decoder, to which it forwards every
 * parser event while collecting the plain text outside child elements. makeObject() then builds
 * the text first and calls the container class's initialiser, which reads back through this
 * decoder.
 */
#include "structures/shared/VXTextContainerDecoder.h"

#include "attributes/xml/VXDocumentFormat.h"

VXTextContainerDecoder::VXTextContainerDecoder(const VXXMLClass* containerClass, int32_t flags)
    : containerClass_(containerClass), flags_(flags)
{
}

void VXTextContainerDecoder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    attributes_ = VXXMLKeptAttributes(attributes);
    text_ = nullptr;
    nonSpanText_ = QString();
    depth_ = 0;
    if (!textDecoder_)
        textDecoder_ = VXDocumentFormat::shared().textDecoderWithFlags(flags_);
    // The text decoder reads the element's runs; every event passes through
    // here first, so the plain text outside them is seen too.
    textDecoder_->attachToParserAttributes(parser, attributes);
    // Done last, so that this decoder and not the text decoder is left as the parser's delegate.
    parser->setDelegate(this);
}

bool VXTextContainerDecoder::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                            pf::Dictionary* attributes)
{
    ++depth_;
    return textDecoder_->parserDidStartElementAttributes(parser, name, attributes);
}

bool VXTextContainerDecoder::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    --depth_;
    return textDecoder_->parserDidEndElement(parser, name);
}

bool VXTextContainerDecoder::parserFoundCharacters(VXXMLParser* parser, const QString& characters)
{
    // Depth 0 means directly inside the container. With "ab", a child holding "cd", then "ef", the
    // collected text is "abef"; the text decoder still receives all three pieces.
    if (depth_ == 0) {
        if (nonSpanText_.isNull())
            nonSpanText_ = characters;
        else
            nonSpanText_ += characters;
    }
    return textDecoder_->parserFoundCharacters(parser, characters);
}

pf::Ref<pf::Object> VXTextContainerDecoder::makeObject(pf::Object* context)
{
    if (!textDecoder_ || !containerClass_ || !containerClass_->initWithVXXMLCoderAttributes)
        return nullptr;
    text_ = textDecoder_->makeObject(context);
    // Clears the borrowed context and the text on every way out, exceptions included. An
    // initialiser must therefore take what it needs from them before it returns.
    struct ContextScope {
        VXTextContainerDecoder* decoder;
        ~ContextScope()
        {
            decoder->parserContext_ = nullptr;
            decoder->text_ = nullptr;
        }
    } scope{this};
    parserContext_ = context;
    return containerClass_->initWithVXXMLCoderAttributes(this, attributes_.get());
}

pf::Object* VXTextContainerDecoder::decodePooledObjectForReference(const QString& reference)
{
    // The context is set only while makeObject() runs the initialiser. When none is found, the
    // lookups here and below answer null, 0 or false.
    auto* context = VXXMLBuildingContext(parserContext_);
    return context ? context->getPooledObjectForReference(reference) : nullptr;
}

pf::Dictionary* VXTextContainerDecoder::decodeBinaryObjectForReference(const QString& reference)
{
    auto* context = VXXMLBuildingContext(parserContext_);
    return context ? context->getBinaryObjectForReference(reference) : nullptr;
}

pf::Dictionary* VXTextContainerDecoder::decodeOptionalBinaryObjectForReference(const QString& reference)
{
    auto* context = VXXMLBuildingContext(parserContext_);
    return context ? context->getOptionalBinaryObjectForReference(reference) : nullptr;
}

uint64_t VXTextContainerDecoder::archiveFormatVersion() const
{
    auto* context = VXXMLBuildingContext(parserContext_);
    return context ? context->archiveFormatVersion() : 0;
}

bool VXTextContainerDecoder::wantsUniqueObjects() const
{
    auto* context = VXXMLBuildingContext(parserContext_);
    return context && context->wantsUniqueObjects();
}
