/*
 * Turns the bytes of a relationships part into two lookup tables that share their entries, one
 * keyed by identifier and one by type. parse() makes itself the delegate of an XML parser, and the
 * start-element callback fills the tables while the parser runs. If the first reading fails and
 * the bytes hold an ampersand, an escaped copy is read once more from empty tables. target()
 * answers from whatever the last parse left; the static lookups build a parser for a single
 * question and drop it afterwards.
 */
#include "docx/package/VXDXIRelationshipParser.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <cctype>
#include <cstring>

namespace {

const QString kTargetKey = QStringLiteral("target");
const QString kExternalKey = QStringLiteral("external");

QString attribute(pf::Dictionary* attributes, const char* name)
{
    return attributes ? pf::stringValue(attributes->objectForKey(name)) : QString();
}

// The part with each "&" that begins no entity or character reference
// written as "&amp;": word processors write addresses with bare
// ampersands into relationships ("?a=1&b=2"), and read them back.
QByteArray withBareAmpersandsEscaped(const QByteArray& data)
{
    // Each name carries its semicolon, so "&amp" without one does not count as a reference and
    // comes out as "&amp;amp". Near the end of the data, mid() gives fewer bytes and the
    // comparison simply fails.
    static const char* const entities[] = {"amp;", "lt;", "gt;", "quot;", "apos;"};
    QByteArray out;
    out.reserve(data.size() + 64);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data.at(i);
        out.append(c);
        if (c != '&')
            continue;
        bool reference = false;
        for (const char* entity : entities)
            reference = reference || data.mid(i + 1, qsizetype(std::strlen(entity))) == entity;
        // A character reference needs at least one digit and a closing semicolon. "&#x41;" is
        // kept: j starts at "4", stops at ";" and has moved past two digits. "&#x;" has no digit,
        // so it becomes "&amp;#x;".
        if (!reference && i + 1 < data.size() && data.at(i + 1) == '#') {
            qsizetype j = i + 2;
            const bool hex = j < data.size() && (data.at(j) == 'x' || data.at(j) == 'X');
            j += hex ? 1 : 0;
            const qsizetype digits = j;
            while (j < data.size() && (std::isdigit(uchar(data.at(j))) || (hex && std::isxdigit(uchar(data.at(j))))))
                ++j;
            reference = j > digits && j < data.size() && data.at(j) == ';';
        }
        if (!reference)
            out.append("amp;");
    }
    return out;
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
    // The reading may have stored relationships before it met the fault. They are dropped here so
    // that they can neither be looked up nor mix with those of the second reading.
    clear();
    parseError_ = parser->error() ? pf::Ref<pf::Error>(parser->error())
                                  : VXXMLParserImp::errorWithCode(VXXMLParserUnexpectedEndOfFile);
    // A part that is well formed once its bare ampersands are escaped is
    // read so; any other fault keeps the first reading's error.
    if (!xmlData_.contains('&'))
        return false;
    auto again = VXXMLParserImp::initWithData(withBareAmpersandsEscaped(xmlData_));
    again->setDelegate(this);
    if (again->parse()) {
        parseError_ = nullptr;
        return true;
    }
    clear();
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
    // Presence is tested apart from the text, because attribute() gives an empty string for a
    // missing attribute as well as for an empty one. An element with Target="" is stored; one
    // without a Target is passed over, and the parse goes on.
    if (!attributes || !attributes->containsKey(QStringLiteral("Id")) || !attributes->containsKey(QStringLiteral("Type"))
        || !attributes->containsKey(QStringLiteral("Target")))
        return true;
    // Case matters: "external" is a relative part path like any other.
    const bool external = attribute(attributes, "TargetMode") == QLatin1String("External");
    auto entry = pf::Dictionary::withStringKeys({{kTargetKey, pf::str(target)}, {kExternalKey, pf::numBool(external)}});
    // Both tables are made together at the first complete relationship, so testing one of them is
    // enough. A part without relationships parses well and leaves both null, which target() allows
    // for.
    if (!identificationDict_) {
        identificationDict_ = pf::MutableDictionary::create();
        typeDict_ = pf::MutableDictionary::create();
    }
    // Two pictures with identifiers rId1 and rId2 share one type: each is found by its identifier,
    // while the lookup by type gives rId2, the later one.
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
