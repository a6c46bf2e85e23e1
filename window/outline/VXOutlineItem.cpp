/*
 * Gives a row what it shows of its object, the tag icon and the comment, and compares rows by
 * value. Which kind of object a row holds is found by dynamic casts, so a header, whose object is
 * a string, has neither icon nor comment. The sections use the comparison to find a row again.
 */
#include "window/outline/VXOutlineItem.h"

#include "libraries/tags/VXTagManager.h"
#include "attributes/values/VXMetadataComment.h"
#include "attributes/values/VXTag.h"
#include "attributes/values/VXTagSet.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/objects/VXBookmark.h"

#include "pf/Array.h"

namespace {

// The tag set still belongs to the object. A null object passes through the casts and gives null.
const VXTagSet* outlineItemTagsOf(const pf::Object* object)
{
    if (auto* autotitle = dynamic_cast<const VXAutotitle*>(object))
        return autotitle->tags();
    if (auto* bookmark = dynamic_cast<const VXBookmark*>(object))
        return bookmark->tags();
    return nullptr;
}

// Two nulls are equal, a null and an object are not; otherwise the object's own isEqual decides.
bool outlineObjectsOrNilsEqual(const pf::Object* a, const pf::Object* b) { return a == b || (a && b && a->isEqual(b)); }

QString outlineItemTypeName(int32_t type)
{
    switch (type) {
    case VXOutlineItemStructureElement: return QStringLiteral("Structure Element");
    case VXOutlineItemTagElement: return QStringLiteral("Tag Element");
    case VXOutlineItemPlainBookmark: return QStringLiteral("Plain Bookmark");
    default: return QStringLiteral("Section Header");
    }
}

} // namespace

// Tags are tried in their order, and one without an image is passed over: if only the second has
// an image, that one is the icon.
VXImage* VXOutlineTagIcon(const pf::Object* object)
{
    const VXTagSet* tags = outlineItemTagsOf(object);
    if (!tags || !tags->tags())
        return nullptr;
    for (size_t i = 0; i < tags->tags()->count(); ++i) {
        auto* tag = dynamic_cast<const VXTag*>(tags->tags()->objectAtIndex(i));
        if (!tag)
            continue;
        if (VXImage* image = VXTagManager::sharedManager()->tagImageForTagValue(tag->value()))
            return image;
    }
    return nullptr;
}

VXImage* VXOutlineItem::tagIcon() const { return type == VXOutlineItemSectionHeader ? nullptr : VXOutlineTagIcon(object.get()); }

QString VXOutlineItem::comment() const
{
    const VXMetadataComment* remark = nullptr;
    if (auto* autotitle = dynamic_cast<const VXAutotitle*>(object.get()))
        remark = autotitle->comment();
    else if (auto* bookmark = dynamic_cast<const VXBookmark*>(object.get()))
        remark = bookmark->comment();
    // Without a remark the string is null, not just empty; the row view makes no attributed text
    // from a null string.
    return remark ? remark->content() : QString();
}

// The level is left out. Expanded state and subnodes count, so a heading's row differs before and
// after it is opened. hash() uses uniqueID and type, so both must stay in this comparison for
// equal rows to have equal hashes.
bool VXOutlineItem::isEqualToOutlineItem(const VXOutlineItem* other) const
{
    return other && type == other->type && title == other->title && outlineObjectsOrNilsEqual(object.get(), other->object.get())
           && outlineObjectsOrNilsEqual(marker.get(), other->marker.get()) && indentLevel == other->indentLevel
           && streamIdentification == other->streamIdentification && indexInOutlineMap == other->indexInOutlineMap
           && uniqueID == other->uniqueID && hasSubnodes == other->hasSubnodes && isExpanded == other->isExpanded;
}

bool VXOutlineItem::isEqual(const pf::Object* other) const
{
    auto* item = dynamic_cast<const VXOutlineItem*>(other);
    return item && isEqualToOutlineItem(item);
}

QString VXOutlineItem::description() const
{
    // One arg call fills all places at once, so a title containing "%3" is not mistaken for a
    // place marker.
    return QStringLiteral("type: %1, title: %2, id: %3, index in map: %4")
        .arg(outlineItemTypeName(type), title, QString::number(uniqueID), QString::number(indexInOutlineMap));
}
