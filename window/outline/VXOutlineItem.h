#pragma once
// One row of the outline pane: a section's header, a heading (structure
// autotitle), another autotitle (a caption, "tag element") or a bookmark,
// with what the row view shows of it and where it stands in the outline map.
// A value: equal rows are equal in everything but the autotitle level.

#include "attributes/enums/VXCharacterEnums.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>

enum VXOutlineItemType : int32_t {
    VXOutlineItemSectionHeader = 0,
    VXOutlineItemStructureElement = 1,
    VXOutlineItemTagElement = 2,
    VXOutlineItemPlainBookmark = 3,
};

// What the list answers where nothing is found.
inline constexpr uint64_t VXOutlineNotFound = 0x7FFFFFFFFFFFFFFFull;

class VXImage;

class VXOutlineItem : public pf::Object {
public:
    static pf::Ref<VXOutlineItem> create() { return pf::make<VXOutlineItem>(); }

    int32_t type = VXOutlineItemSectionHeader;
    QString title;
    // The VXAutotitle or VXBookmark; a header's section identifier (a string).
    pf::Ref<pf::Object> object;
    pf::Ref<VXMarkerType> marker;
    uint64_t indentLevel = 0;
    uint64_t indexInOutlineMap = 0;
    uint64_t uniqueID = 0;
    bool hasSubnodes = false;
    bool isExpanded = false;
    uint64_t level = 0;
    QString streamIdentification;

    bool isAutotitle() const { return type == VXOutlineItemStructureElement || type == VXOutlineItemTagElement; }
    bool isStructureAutotitle() const { return type == VXOutlineItemStructureElement; }
    // The icon of the first of the object's tags that has one; none for a header.
    VXImage* tagIcon() const;
    // The remark of the autotitle or bookmark; a null string for a header.
    QString comment() const;

    bool isEqualToOutlineItem(const VXOutlineItem* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override { return size_t(uniqueID) ^ size_t(type); }
    QString description() const override;
    const char* className() const override { return "VXOutlineItem"; }
};

// The first icon the tag store gives for one of the tags of an autotitle or
// a bookmark; none for other objects.
VXImage* VXOutlineTagIcon(const pf::Object* object);
