#pragma once
// Reads one relationships part of a DOCX package: each relationship's
// identifier and type lead to its target as written and whether the target
// lies outside the package ("External"). A later relationship with the same
// identifier or type replaces an earlier one.

#include "foundation/xml/VXXMLParserImp.h"

#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <optional>

// One relationship as a lookup gives it.
struct VXDXIRelationshipTarget {
    QString target;
    bool external = false;
};

class VXDXIRelationshipParser : public pf::Object, private VXEXMParserDelegate {
public:
    explicit VXDXIRelationshipParser(const QByteArray& data) : xmlData_(data) {}
    static pf::Ref<VXDXIRelationshipParser> initWithData(const QByteArray& data)
    {
        return pf::make<VXDXIRelationshipParser>(data);
    }

    // False with the parser's error kept; both dictionaries are dropped then.
    bool parse();
    // Identifier → {"target", "external"}; none before the first relationship.
    pf::Dictionary* identificationDict() const { return identificationDict_.get(); }
    pf::Dictionary* typeDict() const { return typeDict_.get(); }
    pf::Error* parseError() const { return parseError_.get(); }
    void setParseError(const pf::Ref<pf::Error>& error) { parseError_ = error; }
    void clear();
    // After a parse: the relationship of that identifier, or of that type.
    std::optional<VXDXIRelationshipTarget> target(bool byType, const QString& key) const;

    // The relationship of that identifier (or type) in the part's bytes; none
    // when there is none, with the parse error when the bytes do not parse.
    static std::optional<VXDXIRelationshipTarget> targetPathWithIdentification(const QString& identification,
                                                                               const QByteArray& relationshipPartData,
                                                                               pf::Ref<pf::Error>* outError);
    static std::optional<VXDXIRelationshipTarget> targetPathWithType(const QString& type,
                                                                     const QByteArray& relationshipPartData,
                                                                     pf::Ref<pf::Error>* outError);

    const char* className() const override { return "VXDXIRelationshipParser"; }

private:
    static std::optional<VXDXIRelationshipTarget> lookUp(bool byType, const QString& key, const QByteArray& data,
                                                         pf::Ref<pf::Error>* outError);
    bool parserDidStartElementAttributes(VXXMLParser*, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }

    QByteArray xmlData_;
    pf::Ref<pf::MutableDictionary> identificationDict_;
    pf::Ref<pf::MutableDictionary> typeDict_;
    pf::Ref<pf::Error> parseError_;
};
