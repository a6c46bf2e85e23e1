/*
 * Turns an equation template into two string elements and back. Reading starts from xmlBuilder,
 * which says how each element is parsed, and ends in initWithVXXMLCoderAttributes. The tags must
 * agree in the decoder, the builder and the encoder.
 */
#include "libraries/equations/VXEquationTemplate.h"

#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/String.h"

pf::Ref<pf::Object> VXEquationTemplate::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    const pf::Object* name = decoder->decodeObjectForKey(QStringLiteral("name"));
    const pf::Object* equation = decoder->decodeObjectForKey(QStringLiteral("equation"));
    // A missing element gives a null string rather than a failed read, so a template can come back
    // without a name or without an equation.
    return templateWithNameEquationCode(name ? pf::stringValue(name) : QString(), equation ? pf::stringValue(equation) : QString());
}

pf::Ref<VXXMLObjectBuilding> VXEquationTemplate::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{QStringLiteral("name"), VXXMLNSStringBuilder::builder()}, {QStringLiteral("equation"), VXXMLNSStringBuilder::builder()}});
}

const VXXMLClass* VXEquationTemplate::xmlClass()
{
    static const VXXMLClass xmlClass{"VXEquationTemplate", &VXEquationTemplate::initWithVXXMLCoderAttributes,
                                     &VXEquationTemplate::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

void VXEquationTemplate::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeStringWithTag(name_, QStringLiteral("name"));
    encoder->encodeStringWithTag(equationCode_, QStringLiteral("equation"));
}
