#pragma once
// The record of a tracked insertion or deletion. Every character of one
// insertion (or deletion) carries the same record under "characterInsertion"
// (or "characterDeletion"), so the record's run is the extent of the change.
// Records are immutable values; a change to a run stores a new record.
//
// A hidden record stands on the one placeholder character U+F40E into which
// its run was packed (VXHiddenChangePacking.h); it keeps the packed text in
// `contents` and, when that text ended a paragraph, the ranging attributes
// of the paragraph that followed it.

#include "structures/changes/VXChangeAuthor.h"
#include "attributes/values/VXDeepEquality.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <cstdint>

class VXXMLDecoder;
class VXXMLObjectBuilding;

using VXCharacterInsertionDeletionType = int32_t;
enum : VXCharacterInsertionDeletionType {
    VXCharacterInsertionDeletionTypeNone = 0,
    VXCharacterInsertionDeletionTypeInsertion = 1,
    VXCharacterInsertionDeletionTypeDeletion = 2,
};

class VXCharacterInsertionDeletion : public pf::Object,
                                     public VXXMLPooledObjectCoding,
                                     public VXDeepEquality,
                                     public VXTrackedChangeInterface {
public:
    VXCharacterInsertionDeletion(VXCharacterInsertionDeletionType type, bool isReplace, pf::Ref<VXChangeAuthor> author,
                                 double timeStamp, bool hidden, const pf::AttributedString* contents,
                                 const pf::Dictionary* nextRangingAttributes);
    static pf::Ref<VXCharacterInsertionDeletion> initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
        VXCharacterInsertionDeletionType type, bool isReplace, VXChangeAuthor* author, double timeStamp, bool hidden,
        const pf::AttributedString* contents, const pf::Dictionary* nextRangingAttributes);
    // Visible: no contents, no next attributes.
    static pf::Ref<VXCharacterInsertionDeletion> initWithTypeIsReplaceAuthorTimeStamp(VXCharacterInsertionDeletionType type,
                                                                                      bool isReplace,
                                                                                      VXChangeAuthor* author,
                                                                                      double timeStamp);

    // The same change, visible, without contents or next attributes.
    pf::Ref<VXCharacterInsertionDeletion> copyByRemovingContents() const;
    // The same change, hidden, holding the packed text and the attributes of
    // the paragraph after it (or none).
    pf::Ref<VXCharacterInsertionDeletion> copyBySettingContentsNextRangingAttributes(
        const pf::AttributedString* contents, const pf::Dictionary* nextRangingAttributes) const;

    VXCharacterInsertionDeletionType type() const { return type_; }
    bool isReplace() const { return isReplace_; }
    VXChangeAuthor* author() const override { return author_.get(); }
    double timeStamp() const { return timeStamp_; }
    bool isHidden() const { return hidden_; }
    pf::AttributedString* contents() const { return contents_.get(); }
    pf::Dictionary* nextRangingAttributes() const { return nextRangingAttributes_.get(); }

    // Equal types, replace and hidden flags and time stamps, the same author
    // object, and deeply equal contents (or none on both sides); the next
    // attributes do not count.
    bool isEqualToCharacterInsertionDeletion(const VXCharacterInsertionDeletion* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    // As isEqual, but authors compare by value: texts read from two archives
    // hold records of equal, not identical, authors.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXCharacterInsertionDeletion"; }
    QString description() const override;

    // "none", "insertion", "deletion"; any other type raises the
    // internal-inconsistency exception.
    static QString characterInsertionDeletionTypeToString(VXCharacterInsertionDeletionType type);
    // The type of that name; 0 for any other text.
    static VXCharacterInsertionDeletionType characterInsertionDeletionTypeFromString(const QString& name);

    // Archiving: the element "insertion-deletion" among the pooled objects,
    // with the attributes "type", "is-replace", "author", "time-stamp" and
    // "hidden"; contents and next attributes are never written (hidden text
    // is written expanded, see stringByCrudlyExpandingAllInsertionsDeletion).
    static const QString& pooledObjectTag();      // "insertion-deletion"
    static const QString& pooledObjectPrefix();   // "cid"
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;

private:
    bool sameChangeAs(const VXCharacterInsertionDeletion* other) const;

    VXCharacterInsertionDeletionType type_;
    bool isReplace_;
    pf::Ref<VXChangeAuthor> author_;
    double timeStamp_;
    bool hidden_;
    pf::Ref<pf::AttributedString> contents_;
    pf::Ref<pf::Dictionary> nextRangingAttributes_;
};
