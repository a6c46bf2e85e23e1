#pragma once
// The comment text of a story element, bookmark or index record. Immutable;
// archives keep one copy of equal comments.

#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QString>

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXMetadataComment : public pf::Object, public VXXMLPooledObjectCoding {
public:
    explicit VXMetadataComment(QString content) : content_(std::move(content)) {}
    static pf::Ref<VXMetadataComment> initWithContent(const QString& content) { return pf::make<VXMetadataComment>(content); }
    static pf::Ref<VXMetadataComment> metadataCommentWithContent(const QString& content) { return initWithContent(content); }
    // An empty comment.
    static pf::Ref<VXMetadataComment> comment() { return initWithContent(QString()); }

    const QString& content() const { return content_; }

    bool isEqual(const pf::Object* other) const override;   // exactly this class, equal text
    size_t hash() const override;
    const char* className() const override { return "VXMetadataComment"; }
    QString description() const override { return content_; }

    // Archives keep one copy of equal comments among their pooled objects.
    static const QString& pooledObjectTag();      // "metadata-comment"
    static const QString& pooledObjectPrefix();   // "mdc"
    // Made from its decoded element.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Reads a reference to the pooled copy.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Reads the pooled element: its "content".
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();
    static const VXXMLClass* xmlClass();
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // The text as the child "content".
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;

private:
    QString content_;
};
