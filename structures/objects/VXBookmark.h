#pragma once
// A named place in the text (U+F6FB under "inlineBookmarkKey") that
// cross-references and the outline find by its target identifier, with a
// comment and tags for the outline's filters.

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/values/VXMetadataComment.h"
#include "attributes/values/VXTagSet.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/AttributedString.h"
#include "pf/Set.h"

class VXBookmarkAndMarkerPair;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXBookmark : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    // No comment or tags give empty ones; a runtime identification of 0
    // takes the next of this run's counter.
    VXBookmark(const QString& targetID, const pf::Ref<VXMetadataComment>& comment, const pf::Ref<VXTagSet>& tags,
               uint64_t runtimeIdentification);
    static pf::Ref<VXBookmark> initWithTargetIDCommentTagsRuntimeIdentification(const QString& targetID,
                                                                              const pf::Ref<VXMetadataComment>& comment,
                                                                              const pf::Ref<VXTagSet>& tags,
                                                                              uint64_t runtimeIdentification)
    {
        return pf::make<VXBookmark>(targetID, comment, tags, runtimeIdentification);
    }
    static pf::Ref<VXBookmark> bookmarkWithTargetID(const QString& targetID)
    {
        return initWithTargetIDCommentTagsRuntimeIdentification(targetID, nullptr, nullptr, 0);
    }

    const QString& xRefTargetID() const { return targetID_; }
    VXMetadataComment* comment() const { return comment_.get(); }
    VXTagSet* tags() const { return tags_.get(); }
    uint64_t runtimeIdentification() const { return runtimeIdentification_; }
    // The same bookmark (comment, tags, identity) under another name.
    pf::Ref<VXBookmark> bookmarkWithNewXrefTargetID(const QString& targetID) const;

    // One U+F6FB in the insertion point's attributes without inline
    // objects, with the marker of the insertion point (none for value 0).
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const;
    pf::Ref<pf::AttributedString> modelStringMarker(const pf::Dictionary* attributes, VXMarkerType* marker) const;
    pf::Ref<VXBookmarkAndMarkerPair> wrapWithMarker(VXMarkerType* marker) const;
    // The outline's filter: the text in the name or the comment (any case),
    // a shared tag, the marker among the filter's.
    bool evaluateTextFilterTagFilterMarkerFilterMarker(const QString& filter, const VXTagSet* tagFilter,
                                                       const pf::Set* markerFilter, const pf::Object* marker) const;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXBookmark"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    QString targetID_;
    pf::Ref<VXMetadataComment> comment_;
    pf::Ref<VXTagSet> tags_;
    uint64_t runtimeIdentification_;
};

// A bookmark with the text marker it is to carry when the document model
// puts it in place of another inline object.
class VXBookmarkAndMarkerPair : public pf::Object {
public:
    VXBookmarkAndMarkerPair(const pf::Ref<VXBookmark>& bookmark, VXMarkerType* marker)
        : bookmark_(bookmark), marker_(marker)
    {
    }
    static pf::Ref<VXBookmarkAndMarkerPair> initWithBookmarkMarker(const pf::Ref<VXBookmark>& bookmark, VXMarkerType* marker)
    {
        return pf::make<VXBookmarkAndMarkerPair>(bookmark, marker);
    }
    VXBookmark* bookmark() const { return bookmark_.get(); }
    VXMarkerType* marker() const { return marker_.get(); }
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const
    {
        return bookmark_->modelStringMarker(attributes, marker_.get());
    }
    const char* className() const override { return "VXBookmarkAndMarkerPair"; }

private:
    pf::Ref<VXBookmark> bookmark_;
    pf::Ref<VXMarkerType> marker_;
};
