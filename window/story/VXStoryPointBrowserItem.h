#pragma once
// One row of the story points list: a story point as it occurs in the story
// point map, or the header of the group of one character or location. The
// same story point listed under two groups gives two unequal rows (their
// parents differ). Immutable.

#include "pf/Object.h"

#include <cstdint>

class VXStoryPoint;

class VXStoryPointBrowserItem : public pf::Object {
public:
    enum ItemType : int32_t { kStoryPointItem = 0, kStoryCharacterHeader = 1, kStoryLocationHeader = 2 };

    VXStoryPointBrowserItem(int32_t type, pf::Ref<pf::Object> object, int32_t marker, pf::Ref<pf::Object> parent,
                            uint64_t indexInStoryPointMap);
    static pf::Ref<VXStoryPointBrowserItem> initWithTypeObjectMarkerParentIndexInStoryPointMap(
        int32_t type, const pf::Ref<pf::Object>& object, int32_t marker, const pf::Ref<pf::Object>& parent,
        uint64_t indexInStoryPointMap);
    // A story point at the top level.
    static pf::Ref<VXStoryPointBrowserItem> storyPointItemWithStoryPointMarkerIndexInStoryPointMap(
        VXStoryPoint* storyPoint, int32_t marker, uint64_t indexInStoryPointMap);
    // Group headers; the key is a soup key or VXSoupNilKey.
    static pf::Ref<VXStoryPointBrowserItem> storyPointItemWithStoryCharacter(const QString& key);
    static pf::Ref<VXStoryPointBrowserItem> storyPointItemWithStoryLocation(const QString& key);

    pf::Ref<VXStoryPointBrowserItem> browserItemBySettingParent(const pf::Ref<pf::Object>& parent) const;

    int32_t type() const { return type_; }
    // The story point, or a header's group key (a string).
    pf::Object* object() const { return object_.get(); }
    // Only for rows of story points.
    VXStoryPoint* storyPoint() const;
    // The group key of a row listed inside a group, else none.
    pf::Object* parent() const { return parent_.get(); }
    // The row's record in the map; the not-found value for headers.
    uint64_t indexInStoryPointMap() const { return indexInStoryPointMap_; }
    // The marker the story point was met with; 0 for headers.
    int32_t marker() const { return marker_; }

    bool isEqualToStoryPointBrowserItem(const VXStoryPointBrowserItem* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXStoryPointBrowserItem"; }
    QString description() const override;

private:
    int32_t type_;
    pf::Ref<pf::Object> object_;
    int32_t marker_;
    pf::Ref<pf::Object> parent_;
    uint64_t indexInStoryPointMap_;
};
