/*
 * Wraps an object that may be absent, and passes comparison, style collection and XML coding on to
 * it. The wrapper does not know the type of its content, so whoever reads one must supply the
 * content's builder through xmlBuilderWithObjectBuilder().
 */
#include "attributes/values/VXOptional.h"

#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"

#include <stdexcept>

bool VXOptional::isEqual(const pf::Object* other) const
{
    auto optional = dynamic_cast<const VXOptional*>(other);
    // The cast gives null for a null argument or another class, so both compare unequal, even when
    // this optional is empty.
    return optional && pf::isEqual(object_.get(), optional->object_.get());
}

bool VXOptional::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    auto optional = dynamic_cast<const VXOptional*>(other);
    return optional && VXObjectsOrNilsDeeplyEqual(object_.get(), optional->object_.get(), ignoreStyleIDs);
}

void VXOptional::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    // An empty optional and an object that collects no styles both fail this cast and add nothing.
    if (auto referring = dynamic_cast<const VXRelatedStylesCollecting*>(object_.get()))
        referring->addRelatedStylesToStyleSet(styleSet);
}

pf::Ref<pf::Object> VXOptional::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    return initWithObject(pf::Ref<pf::Object>(decoder->decodeObjectForKey(QStringLiteral("object"))));
}

const VXXMLClass* VXOptional::xmlClass()
{
    // The builder entries stay null because no fixed builder could read content of an unknown
    // type.
    static const VXXMLClass xmlClass{"VXOptional", &VXOptional::initWithVXXMLCoderAttributes, nullptr, nullptr, nullptr,
                                     nullptr};
    return &xmlClass;
}

pf::Ref<VXXMLObjectBuilding> VXOptional::xmlBuilder()
{
    throw std::logic_error(pf::stringWithFormat("%s should not be called", "+[VXOptional xmlBuilder]").toStdString());
}

pf::Ref<VXXMLObjectBuilding> VXOptional::xmlBuilderWithObjectBuilder(const pf::Ref<VXXMLObjectBuilding>& objectBuilder)
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {{QStringLiteral("object"), objectBuilder}});
}

void VXOptional::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // An empty optional writes no "object" child; the key must match the one used by the decoder
    // and the builder.
    if (object_)
        encoder->encodeObjectWithTag(object_.get(), QStringLiteral("object"));
}

QString VXOptional::description() const
{
    return pf::stringWithFormat("%@ %@", pf::Object::description(), object_);
}
