/*
 * Behaviour that the style kinds share; what differs by kind here, such as the reference tag and
 * the identifier format, comes from the kind's VXStyleKindInfoFor entry.
 */
#include "attributes/styles/VXStyle.h"

#include "foundation/strings/VXStringAdditions.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Array.h"
#include "pf/String.h"

bool VXStyle::hasMatchingNameAndIDToStyle(const VXStyle* other) const
{
    if (other == this)
        return true;
    // A null other stops here and answers false before its name is read.
    return other && other->styleName() == styleName() && other->styleID() == styleID();
}

pf::Ref<pf::Array> VXStyle::collectRedundentOverrideKeys(const pf::Dictionary*) const
{
    return nullptr;
}

void VXStyle::reloadInternalsWithEnvironment(VXStyleEnvironment*) {}

void VXStyle::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodePooledObjectReferenceForType(this, QString::fromLatin1(VXStyleKindInfoFor(styleKind()).pooledObjectTag));
}

QString VXGenerateUniqueStyleID(VXStyleKind kind)
{
    return generateUUIDWithFormat(VXStyleKindInfoFor(kind).idFormat);
}

QString VXStyleDecodedString(VXXMLDecoder* decoder, const QString& key)
{
    return pf::stringValue(decoder->decodeObjectForKey(key));
}
