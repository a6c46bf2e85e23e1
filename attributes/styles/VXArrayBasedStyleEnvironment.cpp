/*
 * Answers an incoming style with an equal one already held, or takes it in and answers null. The
 * array keeps the styles alive, the vector gives them by position and the hash finds positions by
 * identifier. Append fills all three together, so their positions agree.
 */
#include "attributes/styles/VXArrayBasedStyleEnvironment.h"

#include "attributes/styles/VXStyle.h"
#include "attributes/styles/VXStyleContextOverride.h"

// Objects that are no style are skipped; duplicates stay, since append compares nothing.
pf::Ref<VXArrayBasedStyleEnvironment> VXArrayBasedStyleEnvironment::initWithStyleArray(const pf::Array* styles)
{
    auto environment = pf::make<VXArrayBasedStyleEnvironment>();
    if (styles)
        for (const auto& object : *styles)
            if (auto* style = dynamic_cast<VXStyle*>(object.get()))
                environment->append(style);
    return environment;
}

pf::Ref<VXArrayBasedStyleEnvironment> VXArrayBasedStyleEnvironment::copyArrayEnvironment() const
{
    return initWithStyleArray(styleArray_.get());
}

void VXArrayBasedStyleEnvironment::append(VXStyle* style)
{
    // Read before the push, the size is the new style's position.
    positionsByID_.insert(style->styleID(), styles_.size());
    styles_.push_back(style);
    styleArray_->addObject(pf::Ref<pf::Object>(style));
}

pf::Ref<VXStyle> VXArrayBasedStyleEnvironment::matchStyleAndRegisterInContextMethod(pf::Object* object, int32_t)
{
    auto* style = dynamic_cast<VXStyle*>(object);
    if (!style)
        return nullptr;
    // The first equal style in the array's order. A style whose identifier
    // changed since it came moves to its new one on the way.
    const QString identifier = style->styleID();
    size_t best = styles_.size();
    std::vector<size_t> moved;
    for (auto it = positionsByID_.find(identifier); it != positionsByID_.end() && it.key() == identifier;) {
        VXStyle* candidate = styles_[it.value()];
        if (candidate->styleID() != identifier) {
            moved.push_back(it.value());
            it = positionsByID_.erase(it);
            continue;
        }
        // Entries under one identifier need not come in array order, so the lowest position is
        // sought.
        if (it.value() < best && candidate->styleKind() == style->styleKind()
            && candidate->isEqualToStyleIgnoreNameIgnoreID(style, false, false))
            best = it.value();
        ++it;
    }
    // Inserting inside the loop could rehash and invalidate the iterator. A style at position 0
    // renamed from A to B loses its entry under A and gets one under B, still with 0.
    for (size_t position : moved)
        positionsByID_.insert(styles_[position]->styleID(), position);
    if (best < styles_.size())
        return pf::Ref<VXStyle>(styles_[best]);
    append(style);
    return nullptr;
}

pf::Ref<VXStyle> VXArrayBasedStyleEnvironment::matchStyleAndRegisterInContext(pf::Object* style)
{
    return matchStyleAndRegisterInContextMethod(style, 6);
}

void VXArrayBasedStyleEnvironment::unarchiveWrapperStart()
{
    for (VXStyleKind kind : VXAllStyleKinds)
        VXSetStyleContextOverride(kind, this);
}

// Empties the calling thread's slots; contexts installed before the start are not put back.
void VXArrayBasedStyleEnvironment::unarchiveWrapperEnd()
{
    for (VXStyleKind kind : VXAllStyleKinds)
        VXSetStyleContextOverride(kind, nullptr);
}
