/*
 * Compares, hashes and stores the line numbering holder by passing each job on to the attributes
 * object it may hold, with a null pointer standing for no numbering.
 */
#include "attributes/styles/section/VXLineNumbering.h"

#include "foundation/xml/VXXMLObjectBuilder.h"

namespace {
// Encoder, decoder and builder share this tag; changing it would leave the attributes in existing
// documents unread.
const QString kLineNumberingAttributes = QStringLiteral("attributes");
}

bool VXLineNumbering::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXLineNumbering*>(other);
    return o && VXObjectsOrNilsDeeplyEqual(attributes_.get(), o->attributes_.get(), ignoreStyleIDs);
}

bool VXLineNumbering::isEqual(const pf::Object* other) const
{
    // Null is rejected before className() is called on it. Style IDs count here.
    return other && std::string(other->className()) == className() && isDeeplyEqualIgnoreStyleIDs(other, false);
}

size_t VXLineNumbering::hash() const
{
    // Holders without attributes are equal, so they must share one hash, 0.
    return attributes_ ? attributes_->hash() : 0;
}

void VXLineNumbering::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    if (attributes_)
        encoder->encodeObjectWithTag(attributes_.get(), kLineNumberingAttributes);
}

pf::Ref<pf::Object> VXLineNumbering::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    return initWithLineNumberingAttributes(pf::Ref<VXLineNumberingAttributes>(
        pf::as<VXLineNumberingAttributes>(decoder->decodeObjectForKey(kLineNumberingAttributes))));
}

const VXXMLClass* VXLineNumbering::xmlClass()
{
    // Takes only the address of xmlBuilder, which itself calls xmlClass; calling it here would
    // re-enter this initialisation.
    static const VXXMLClass c{"VXLineNumbering", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXLineNumbering::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kLineNumberingAttributes, VXLineNumberingAttributes::xmlBuilder()}});
}
