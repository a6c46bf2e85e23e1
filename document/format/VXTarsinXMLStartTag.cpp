#include "document/format/VXTarsinXMLStartTag.h"

void VXTarsinXMLStartTag::writeTo(VXXMLEncoder* encoder) const
{
    for (const Attribute& attribute : attributes_) {
        switch (attribute.kind) {
        case Kind::Text: encoder->addAttributeStringValue(attribute.name, attribute.text); break;
        case Kind::Integer: encoder->addAttributeIntValue(attribute.name, attribute.integer); break;
        case Kind::Float: encoder->addAttributeFloatValue(attribute.name, attribute.number); break;
        }
    }
}
