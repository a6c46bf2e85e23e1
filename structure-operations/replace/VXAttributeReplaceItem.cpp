/*
 * Holds the state and comparison rules that replace items share, and the free helpers that order
 * and describe them. The factory copies the source attributes; later lookups test the area first,
 * then bring the probe into the item's form and compare by value. Both isEqual and the lookup end
 * in VXReplaceAttributesEqual, so refusing a duplicate and finding a replacement follow one rule.
 * The title, description, order and global style methods here just log and give a neutral answer.
 */
#include "structure-operations/replace/VXAttributeReplaceItem.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXEnum.h"
#include "attributes/values/VXFloat.h"
#include "attributes/measures/VXLineSpacing.h"
#include "foundation/logging/VXLog.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/tabs/VXTabGroup.h"
#include "attributes/language/VXTextLanguage.h"

#include "pf/Number.h"

namespace {

// Combinations read from different places may hold tab stops that differ
// only in their identification; they are still one combination. The switch
// is process-wide, so it is set for one comparison only.
class ReplaceItemTabComparisonScope {
public:
    ReplaceItemTabComparisonScope() { VXTab::setIgnoreTabIdentificationWhenComparing(true); }
    ~ReplaceItemTabComparisonScope() { VXTab::setIgnoreTabIdentificationWhenComparing(false); }
    ReplaceItemTabComparisonScope(const ReplaceItemTabComparisonScope&) = delete;
    ReplaceItemTabComparisonScope& operator=(const ReplaceItemTabComparisonScope&) = delete;
};

} // namespace

// The copy cuts the item off from the caller's dictionary, which may be mutable and change later;
// the source attributes are the item's identity and must stay fixed.
pf::Ref<pf::Dictionary> VXReplaceAttributesCopy(const pf::Dictionary* attributes)
{
    return attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : nullptr;
}

bool VXReplaceAttributesEqual(const pf::Dictionary* a, const pf::Dictionary* b)
{
    if (a == b)
        return true;
    // The pointers differ by now, so at most one is none, and none never equals a dictionary, not
    // even an empty one. Two nones were equal above.
    if (!a || !b)
        return false;
    // Has to live while isEqual runs: the result is computed before the destructor turns the
    // switch off again.
    ReplaceItemTabComparisonScope scope;
    return a->isEqual(b);
}

int VXCompareReplaceItemOrders(const VXReplaceItemOrder& a, const VXReplaceItemOrder& b)
{
    // Compares instead of subtracting, because the counts are unsigned: 2 overrides against 3
    // gives -1 here, while 2 - 3 in uint64_t wraps to a huge positive number.
    auto sign = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
    // As unsigned, an area of -1 becomes 4294967295 and sorts after area 6.
    if (a.area != b.area)
        return sign(uint32_t(a.area), uint32_t(b.area));
    // Styles are told apart by pointer. The value and the number of overrides count only within
    // one and the same style.
    if (a.style != b.style) {
        if (a.isGlobalStyle != b.isGlobalStyle)
            return a.isGlobalStyle ? -1 : 1;
        // No style counts as an empty name and so comes before named styles with the same flag.
        // QString::compare promises only the sign of its result, hence the sign call below.
        const int order = QString::compare(a.style ? a.style->styleName() : QString(),
                                           b.style ? b.style->styleName() : QString(), Qt::CaseSensitive);
        return sign(order, 0);
    }
    if (a.value != b.value)
        return sign(a.value, b.value);
    return sign(a.overrides, b.overrides);
}

QString VXReplaceItemStyleName(const VXStyle* style, const VXStyleSet* styleSet)
{
    return style ? style->uiName(styleSet) : QString();
}

QString VXReplaceItemValueText(const pf::Object* value)
{
    if (auto* e = dynamic_cast<const VXEnum*>(value))
        return e->stringDescription();
    if (auto* c = dynamic_cast<const VXColor*>(value))
        return c->stringDescription();
    if (auto* c = dynamic_cast<const VXBackgroundColor*>(value))
        return c->stringDescription();
    if (auto* l = dynamic_cast<const VXTextLanguage*>(value))
        return l->stringDescription();
    if (auto* f = dynamic_cast<const VXOpenTypeFeatures*>(value))
        return f->stringDescription();
    if (auto* t = dynamic_cast<const VXTabGroup*>(value))
        return t->stringDescription();
    if (auto* s = dynamic_cast<const VXLineSpacing*>(value))
        return s->stringDescription();
    if (auto* m = dynamic_cast<const VXParagraphMargins*>(value))
        return m->stringDescription();
    // Reached by types not named above, and by none, since dynamic_cast turns a null pointer into
    // null.
    return pf::describe(value);
}

double VXReplaceItemNumber(const pf::Object* value)
{
    if (auto* f = dynamic_cast<const VXFloat*>(value))
        return f->vxfloatValue();
    return pf::doubleValue(value);
}

VXAttributeReplaceItem::VXAttributeReplaceItem(pf::Ref<pf::Dictionary> normalizedSourceAttributes, int32_t area,
                                               VXStyleSet* styleSet)
    : area_(area), sourceAttributes_(std::move(normalizedSourceAttributes)), styleSet_(styleSet)
{
}

VXAttributeReplaceItem::~VXAttributeReplaceItem() = default;

pf::Ref<VXAttributeReplaceItem> VXAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(const pf::Dictionary* attributes,
                                                                                            int32_t area, VXStyleSet* styleSet)
{
    return pf::make<VXAttributeReplaceItem>(VXReplaceAttributesCopy(attributes), area, styleSet);
}

pf::Ref<pf::Dictionary> VXAttributeReplaceItem::copyAndNormalizeAttributesOptional(const pf::Dictionary* attributes,
                                                                                  bool optional) const
{
    if (!attributes)
        return nullptr;
    // This is the caller's own dictionary, with const cast away only so that a Ref can hold it;
    // treat the result as read-only.
    if (optional)
        return pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes));
    return VXReplaceAttributesCopy(attributes);
}

void VXAttributeReplaceItem::setReplacementAttributes(const pf::Dictionary* attributes)
{
    if (!replacementAttributes_)
        replacementAttributes_ = pf::MutableDictionary::create();
    // Emptied in place, so a pointer got earlier from replacementAttributes() sees the new
    // entries. That same dictionary must not be passed in, as it would be empty before it is read.
    replacementAttributes_->removeAllObjects();
    if (attributes)
        for (const auto& entry : *attributes)
            replacementAttributes_->setObjectForKey(entry.value, entry.key);
}

void VXAttributeReplaceItem::clearReplacementAttributes()
{
    if (replacementAttributes_)
        replacementAttributes_->removeAllObjects();
}

QString VXAttributeReplaceItem::title()
{
    VXLog_imp(1, "VXAttributeReplaceItem: titleForCharacterAttributes should be implemented by subclass");
    return QString();
}

QString VXAttributeReplaceItem::stringDescription()
{
    VXLog_imp(1, "VXAttributeReplaceItem: descriptionForCharacterAttributes should be implemented by subclass");
    return QString();
}

int VXAttributeReplaceItem::compare(const VXAttributeReplaceItem*) const
{
    VXLog_imp(1, "VXAttributeReplaceItem: compare should be implemented by subclass");
    return 0;
}

bool VXAttributeReplaceItem::isGlobalStyle() const
{
    VXLog_imp(1, "%s not implemented by subclass", "-[VXAttributeReplaceItem isGlobalStyle]");
    return false;
}

bool VXAttributeReplaceItem::isEqual(const pf::Object* other) const
{
    auto* item = dynamic_cast<const VXAttributeReplaceItem*>(other);
    // The style set and the chosen replacement do not count, so a second item for a combination
    // equals the first even after the user has chosen something for it.
    return item && item->area_ == area_ && VXReplaceAttributesEqual(sourceAttributes_.get(), item->sourceAttributes_.get());
}

bool VXAttributeReplaceItem::hasMatchingSourceAttributesAndArea(const pf::Dictionary* attributes, int32_t area) const
{
    if (area != area_)
        return false;
    // The probe is only read and then dropped, so true spares a copy here for each item a search
    // passes.
    const pf::Ref<pf::Dictionary> probe = copyAndNormalizeAttributesOptional(attributes, true);
    return VXReplaceAttributesEqual(sourceAttributes_.get(), probe.get());
}
