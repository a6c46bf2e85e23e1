#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <typeinfo>

pf::Ref<VXXMLObjectBuilding> VXXMLObjectBuilding::readingCopy() const
{
    pf::Ref<VXXMLObjectBuilding> copy = freshCopy();
    // A class that does not make its own copies would read as its base.
    const VXXMLObjectBuilding& made = *copy;
    if (typeid(made) != typeid(*this))
        throw pf::Exception("VXXMLBuilderCopy", QStringLiteral("%1 makes no copies of its own kind").arg(QLatin1String(className())));
    copy->copiesChildren_ = true;
    copy->childCopies_.clear();
    return copy;
}

VXXMLObjectBuilding* VXXMLObjectBuilding::childReader(VXXMLObjectBuilding* child)
{
    if (!copiesChildren_ || !child)
        return child;
    // A builder has a handful of children, and the same few come again and
    // again: a short list searched in order is the cheapest map.
    for (const auto& [shared, copy] : childCopies_)
        if (shared == child)
            return copy.get();
    childCopies_.emplace_back(child, child->readingCopy());
    return childCopies_.back().second.get();
}
