/*
 * Passes a start tag's attributes straight to an encoder, or collects them in order when the tag
 * was built without one. Collected attributes are written one by one until the encoder yields
 * their bytes, which later writes offer back whole.
 */
#include "document/format/VXTarsinXMLStartTag.h"

void VXTarsinXMLStartTag::addString(const QString& name, const QString& value)
{
    if (direct_)
        direct_->addAttributeStringValue(name, value);
    else
        attributes_.push_back({name, value, Kind::Text});
}

void VXTarsinXMLStartTag::addInteger(const QString& name, int64_t value)
{
    if (direct_)
        direct_->addAttributeIntValue(name, value);
    else
        attributes_.push_back({name, {}, Kind::Integer, value});
}

void VXTarsinXMLStartTag::addFloat(const QString& name, double value)
{
    // The 0 fills the integer field so that value lands in number.
    if (direct_)
        direct_->addAttributeFloatValue(name, value);
    else
        attributes_.push_back({name, {}, Kind::Float, 0, value});
}

void VXTarsinXMLStartTag::writeTo(VXXMLEncoder* encoder) const
{
    if (!written_.isNull() && encoder->addAttributeBytes(written_))
        return;
    // Once bytes are kept, a refused replay gets mark -1: the loop writes the attributes again and
    // the kept bytes stay unchanged.
    const int64_t mark = written_.isNull() ? encoder->attributeBytesMark() : -1;
    for (const Attribute& attribute : attributes_) {
        switch (attribute.kind) {
        case Kind::Text: encoder->addAttributeStringValue(attribute.name, attribute.text); break;
        case Kind::Integer: encoder->addAttributeIntValue(attribute.name, attribute.integer); break;
        case Kind::Float: encoder->addAttributeFloatValue(attribute.name, attribute.number); break;
        }
    }
    if (mark >= 0) {
        written_ = encoder->attributeBytesSince(mark);
        if (written_.isNull())
            written_ = QByteArray("");   // no attributes: nothing to write, but known
    }
}
