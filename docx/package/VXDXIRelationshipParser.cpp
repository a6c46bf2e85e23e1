#include "docx/package/VXDXIRelationshipParser.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Number.h"
#include "pf/String.h"

namespace {

const QString kTargetKey = QStringLiteral("target");
const QString kExternalKey = QStringLiteral("external");

QString attribute(pf::Dictionary* attributes, const char* name)
{
    return attributes ? pf::stringValue(attributes->objectForKey(name)) : QString();
}

} // namespace

void VXDXIRelationshipParser::clear()
{
    identificationDict_ = nullptr;
    typeDict_ = nullptr;
}

bool VXDXIRelationshipParser::parse()
{
    parseError_ = nullptr;
    auto parser = VXXMLParserImp::initWithData(xmlData_);
    parser->setDelegate(this);
    if (parser->parse())
        return true;
    clear();
    parseError_ = parser->error() ? pf::Ref<pf::Error>(parser->error())
                                  : VXXMLParserImp::errorWithCode(VXXMLParserUnexpectedEndOfFile);
    return false;
}

bool VXDXIRelationshipParser::parserDidStartElementAttributes(VXXMLParser*, const QString& name,
                                                              pf::Dictionary* attributes)
{
    if (name != QLatin1String("Relationship"))
        return true;
    const QString identification = attribute(attributes, "Id");
    const QString type = attribute(attributes, "Type");
    const QString target = attribute(attributes, "Target");
    if (!attributes || !attributes->containsKey(QStringLiteral("Id")) || !attributes->containsKey(QStringLiteral("Type"))
        || !attributes->containsKey(QStringLiteral("Target")))
        return true;
    // Case matters: "external" is a relative part path like any other.
    const bool external = attribute(attributes, "TargetMode") == QLatin1String("External");
    auto entry = pf::Dictionary::withStringKeys({{kTargetKey, pf::str(target)}, {kExternalKey, pf::numBool(external)}});
    if (!identificationDict_) {
        identificationDict_ = pf::MutableDictionary::create();
        typeDict_ = pf::MutableDictionary::create();
    }
    identificationDict_->setObjectForKey(entry, identification);
    typeDict_->setObjectForKey(entry, type);
    return true;
}

std::optional<VXDXIRelationshipTarget> VXDXIRelationshipParser::target(bool byType, const QString& key) const
{
    pf::Dictionary* table = byType ? typeDict() : identificationDict();
    auto* entry = table ? dynamic_cast<pf::Dictionary*>(table->objectForKey(key)) : nullptr;
    if (!entry)
        return std::nullopt;
    return VXDXIRelationshipTarget{pf::stringValue(entry->objectForKey(kTargetKey)),
                                   pf::boolValue(entry->objectForKey(kExternalKey))};
}

std::optional<VXDXIRelationshipTarget> VXDXIRelationshipParser::lookUp(bool byType, const QString& key,
                                                                       const QByteArray& data,
                                                                       pf::Ref<pf::Error>* outError)
{
    auto parser = initWithData(data);
    if (!parser->parse()) {
        pf::setError(outError, pf::Ref<pf::Error>(parser->parseError()));
        return std::nullopt;
    }
    return parser->target(byType, key);
}

std::optional<VXDXIRelationshipTarget> VXDXIRelationshipParser::targetPathWithIdentification(
    const QString& identification, const QByteArray& relationshipPartData, pf::Ref<pf::Error>* outError)
{
    return lookUp(false, identification, relationshipPartData, outError);
}

std::optional<VXDXIRelationshipTarget> VXDXIRelationshipParser::targetPathWithType(
    const QString& type, const QByteArray& relationshipPartData, pf::Ref<pf::Error>* outError)
{
    return lookUp(true, type, relationshipPartData, outError);
}
