/*
 * Compares find sets and converts them to and from XML. The class record ties the decoding
 * function and the builder together, and one tag is shared by builder, decoder and encoder, so the
 * three have to change together.
 */
#include "libraries/findsets/VXFindSet.h"

#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Array.h"
#include "pf/String.h"

namespace {

const QString kFindActionNamesTag = QStringLiteral("find-action-names");

} // namespace

// Order and repeats count: A, B differs from B, A. A null or an object of another class is
// unequal.
bool VXFindSet::isEqual(const pf::Object* other) const
{
    const auto* set = dynamic_cast<const VXFindSet*>(other);
    return set && set->findActions_ == findActions_;
}

// A missing or mistyped array gives an empty set, not a failure.
pf::Ref<pf::Object> VXFindSet::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    QStringList identifiers;
    if (auto* array = dynamic_cast<pf::Array*>(decoder->decodeObjectForKey(kFindActionNamesTag)))
        for (const auto& member : *array)
            identifiers << pf::stringValue(member.get());
    return initWithFindActions(identifiers);
}

pf::Ref<VXXMLObjectBuilding> VXFindSet::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kFindActionNamesTag, VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLNSStringBuilder::builder())}});
}

// The record stores the address of xmlBuilder without calling it, so the two functions can refer
// to each other without recursion.
const VXXMLClass* VXFindSet::xmlClass()
{
    static const VXXMLClass xmlClass{"VXFindSet", &VXFindSet::initWithVXXMLCoderAttributes, &VXFindSet::xmlBuilder,
                                     nullptr, nullptr, nullptr};
    return &xmlClass;
}

void VXFindSet::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    auto identifiers = pf::MutableArray::create();
    for (const QString& identifier : findActions_)
        identifiers->addObject(pf::str(identifier));
    encoder->encodeArrayWithTagElementTags(identifiers.get(), kFindActionNamesTag, VXGenericArrayAlementTag);
}
