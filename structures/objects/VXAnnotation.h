#pragma once
// A comment on a stretch of text: its author, when it was written and its
// text (with paragraphs). It stands in no placeholder: the value of
// "annotations" on every commented character is the set of the comments
// that cover it. Written once per document among the pooled objects
// ("annotation", references "an-<n>"); the identifier lives in memory only.

#include "structures/changes/VXChangeAuthor.h"
#include "attributes/values/VXDeepEquality.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/AttributedString.h"

#include <mutex>

class VXXMLObjectBuilding;

class VXAnnotation : public pf::Object, public VXXMLPooledObjectCoding, public VXAnnotationInterface {
public:
    // An identifier of 0 takes a new one (never 0, never the largest value).
    VXAnnotation(const pf::Ref<VXChangeAuthor>& author, double timeStamp, const pf::AttributedString* content,
                 uint64_t annotationID);
    static pf::Ref<VXAnnotation> initWithAuthorTimeStampContentAnnotationID(const pf::Ref<VXChangeAuthor>& author,
                                                                          double timeStamp,
                                                                          const pf::AttributedString* content,
                                                                          uint64_t annotationID)
    {
        return pf::make<VXAnnotation>(author, timeStamp, content, annotationID);
    }
    static pf::Ref<VXAnnotation> initWithAuthorTimeStampContent(const pf::Ref<VXChangeAuthor>& author, double timeStamp,
                                                               const pf::AttributedString* content)
    {
        return initWithAuthorTimeStampContentAnnotationID(author, timeStamp, content, 0);
    }
    // The next identifier: the counter plus one, counted under a lock.
    static uint64_t generateUniqueElementID();

    // Who wrote the comment.
    VXChangeAuthor* author() const { return author_.get(); }
    // Seconds since 1 January 2001, 00:00 UTC.
    double timeStamp() const { return timeStamp_; }
    pf::AttributedString* content() const override { return content_.get(); }
    uint64_t annotationID() const override { return annotationID_; }
    // The identifier in decimal.
    QString annotationIDString() const override;

    pf::Ref<VXAnnotation> annotationBySettingContent(const pf::AttributedString* content) const;
    // -1, 0 or 1 by identifier.
    int compareToAnnotation(const VXAnnotation* other) const;

    // Comments are told apart by their identifiers: two comments with equal
    // words are two comments, and are pooled as two.
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override { return std::hash<uint64_t>()(annotationID_); }
    const char* className() const override { return "VXAnnotation"; }

    static const QString& pooledObjectTag();      // "annotation"
    static const QString& pooledObjectPrefix();   // "an"
    // The pooled reference as text.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // "author" and "time-stamp", and the text with its paragraphs and lists.
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();
    static const VXXMLClass* xmlClass();

private:
    pf::Ref<VXChangeAuthor> author_;
    double timeStamp_;
    pf::Ref<pf::AttributedString> content_;
    uint64_t annotationID_;
};
