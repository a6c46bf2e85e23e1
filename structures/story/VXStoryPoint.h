#pragma once
// A story point: an immutable inline object that stands in the text as a run
// of U+F704 placeholders (one more than its name has characters) and names
// the story's characters and locations that take part in it by their soup
// keys. A change makes a new point, which keeps the runtime identification
// of the point it replaces when the caller passes it on.

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/values/VXMetadataComment.h"
#include "attributes/values/VXTagSet.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Set.h"

#include <QHash>

class VXStoryPointAndMarkerPair;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXStoryPoint : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    struct Values {
        QString name;
        pf::Ref<pf::Array> storyCharacters;   // soup keys
        pf::Ref<pf::Array> storyLocations;    // soup keys
        double time = 0;
        uint64_t importance = 0;
        pf::Ref<VXMetadataComment> comment;   // none: an empty comment
        pf::Ref<VXTagSet> tags;               // none: an empty tag set
    };

    // A runtime identification of 0 takes the next one.
    VXStoryPoint(Values values, uint64_t runtimeIdentification);
    static pf::Ref<VXStoryPoint> initWithValuesRuntimeIdentification(Values values, uint64_t runtimeIdentification)
    {
        return pf::make<VXStoryPoint>(std::move(values), runtimeIdentification);
    }

    const QString& name() const { return name_; }
    pf::Array* storyCharacters() const { return storyCharacters_.get(); }
    pf::Array* storyLocations() const { return storyLocations_.get(); }
    double time() const { return time_; }
    uint64_t importance() const { return importance_; }
    VXMetadataComment* comment() const { return comment_.get(); }
    VXTagSet* tags() const { return tags_.get(); }
    uint64_t runtimeIdentification() const { return runtimeIdentification_; }

    // The run that stands for the point: U+F704 repeated, with the point
    // under "inlineStoryPointKey" and the marker (none for value 0).
    pf::Ref<pf::AttributedString> modelStringMarker(const pf::Dictionary* attributes, VXMarkerType* marker) const;
    // The same, keeping the marker the attributes hold.
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const;
    pf::Ref<VXStoryPointAndMarkerPair> wrapWithMarker(VXMarkerType* marker) const;
    bool evaluateTextFilterTagFilterMarkerFilterMarker(const QString& filter, const VXTagSet* tagFilter,
                                                       const pf::Set* markerFilter, VXMarkerType* marker) const;

    // Runtime identifications play no part.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override { return qHash(name_); }
    const char* className() const override { return "VXStoryPoint"; }
    QString description() const override { return name_; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    QString name_;
    pf::Ref<pf::Array> storyCharacters_;
    pf::Ref<pf::Array> storyLocations_;
    double time_;
    uint64_t importance_;
    pf::Ref<VXMetadataComment> comment_;
    pf::Ref<VXTagSet> tags_;
    uint64_t runtimeIdentification_;
};

// A story point with the marker its run carries.
class VXStoryPointAndMarkerPair : public pf::Object {
public:
    VXStoryPointAndMarkerPair(pf::Ref<VXStoryPoint> storyPoint, pf::Ref<VXMarkerType> marker)
        : storyPoint_(std::move(storyPoint)), marker_(std::move(marker))
    {
    }
    VXStoryPoint* storyPoint() const { return storyPoint_.get(); }
    VXMarkerType* marker() const { return marker_.get(); }
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const
    {
        return storyPoint_->modelStringMarker(attributes, marker_.get());
    }
    const char* className() const override { return "VXStoryPointAndMarkerPair"; }

private:
    pf::Ref<VXStoryPoint> storyPoint_;
    pf::Ref<VXMarkerType> marker_;
};

// The XML carrier of one soup key: the attribute "identification" (older
// files held the key as the element's text).
class VXIdentificationEncodingHelper : public pf::Object, public VXXMLCoding {
public:
    explicit VXIdentificationEncodingHelper(QString identification) : identification_(std::move(identification)) {}
    static pf::Ref<VXIdentificationEncodingHelper> initWithIdentification(const QString& identification)
    {
        return pf::make<VXIdentificationEncodingHelper>(identification);
    }
    const QString& identification() const { return identification_; }
    const char* className() const override { return "VXIdentificationEncodingHelper"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    QString identification_;
};
