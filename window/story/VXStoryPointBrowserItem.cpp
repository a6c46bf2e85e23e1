/*
 * Builds, compares and describes the rows of the story points list, point rows and group headers
 * alike. The factories all lead to one constructor, and the type given there decides how the
 * shared object is read: storyPoint() casts it for point rows only. A row enters a group by being
 * copied with a parent. Equality takes in all five fields, while the hash leaves out the marker as
 * well as the parent.
 */
#include "window/story/VXStoryPointBrowserItem.h"

#include "structures/story/VXStoryPoint.h"
#include "foundation/records/VXGeometryFunctions.h"

#include "pf/Geometry.h"
#include "pf/String.h"

#include <functional>

VXStoryPointBrowserItem::VXStoryPointBrowserItem(int32_t type, pf::Ref<pf::Object> object, int32_t marker,
                                                 pf::Ref<pf::Object> parent, uint64_t indexInStoryPointMap)
    : type_(type), object_(std::move(object)), marker_(marker), parent_(std::move(parent)),
      indexInStoryPointMap_(indexInStoryPointMap)
{
}

pf::Ref<VXStoryPointBrowserItem> VXStoryPointBrowserItem::initWithTypeObjectMarkerParentIndexInStoryPointMap(
    int32_t type, const pf::Ref<pf::Object>& object, int32_t marker, const pf::Ref<pf::Object>& parent,
    uint64_t indexInStoryPointMap)
{
    return pf::make<VXStoryPointBrowserItem>(type, object, marker, parent, indexInStoryPointMap);
}

pf::Ref<VXStoryPointBrowserItem> VXStoryPointBrowserItem::storyPointItemWithStoryPointMarkerIndexInStoryPointMap(
    VXStoryPoint* storyPoint, int32_t marker, uint64_t indexInStoryPointMap)
{
    return pf::make<VXStoryPointBrowserItem>(kStoryPointItem, pf::Ref<pf::Object>(storyPoint), marker, nullptr,
                                             indexInStoryPointMap);
}

pf::Ref<VXStoryPointBrowserItem> VXStoryPointBrowserItem::storyPointItemWithStoryCharacter(const QString& key)
{
    // A header stands for no record of the map, hence pf::NotFound as its index.
    return pf::make<VXStoryPointBrowserItem>(kStoryCharacterHeader, pf::str(key), 0, nullptr, pf::NotFound);
}

pf::Ref<VXStoryPointBrowserItem> VXStoryPointBrowserItem::storyPointItemWithStoryLocation(const QString& key)
{
    // Differs from a character header in the type alone, which is enough to keep two headers with
    // the same key unequal.
    return pf::make<VXStoryPointBrowserItem>(kStoryLocationHeader, pf::str(key), 0, nullptr, pf::NotFound);
}

pf::Ref<VXStoryPointBrowserItem> VXStoryPointBrowserItem::browserItemBySettingParent(
    const pf::Ref<pf::Object>& parent) const
{
    // This row stays as it was, so one row can be copied into several groups. A point listed under
    // two characters gives two rows that are unequal but hash alike.
    return pf::make<VXStoryPointBrowserItem>(type_, object_, marker_, parent, indexInStoryPointMap_);
}

VXStoryPoint* VXStoryPointBrowserItem::storyPoint() const
{
    return type_ == kStoryPointItem ? dynamic_cast<VXStoryPoint*>(object_.get()) : nullptr;
}

bool VXStoryPointBrowserItem::isEqualToStoryPointBrowserItem(const VXStoryPointBrowserItem* other) const
{
    if (other == this)
        return true;
    // The numbers go first, so rows with different map indexes are told apart without comparing
    // objects.
    return other && type_ == other->type_ && marker_ == other->marker_
           && indexInStoryPointMap_ == other->indexInStoryPointMap_
           && VXObjectsOrNilsEqual(object_.get(), other->object_.get())
           && VXObjectsOrNilsEqual(parent_.get(), other->parent_.get());
}

bool VXStoryPointBrowserItem::isEqual(const pf::Object* other) const
{
    auto* item = dynamic_cast<const VXStoryPointBrowserItem*>(other);
    // The typeid test keeps equality symmetric: an instance of a subclass would otherwise pass the
    // cast from one side only. A null other fails the cast and gives false.
    return item && typeid(*item) == typeid(*this) && isEqualToStoryPointBrowserItem(item);
}

size_t VXStoryPointBrowserItem::hash() const
{
    // Equal items have equal objects, whose hashes agree; the parent is left
    // out so that the same point under two groups still hashes alike.
    return (object_ ? object_->hash() : 0) ^ std::hash<uint64_t>()(indexInStoryPointMap_) ^ size_t(type_);
}

QString VXStoryPointBrowserItem::description() const
{
    return QStringLiteral("<%1 type %2 index %3: %4>")
        .arg(QString::fromLatin1(className()))
        .arg(type_)
        .arg(indexInStoryPointMap_)
        .arg(object_ ? object_->description() : QStringLiteral("none"));
}
