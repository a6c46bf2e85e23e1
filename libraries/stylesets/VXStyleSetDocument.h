#pragma once
// What the style-set store and the style-set editor need of an open
// document: the set it uses, and taking another set. The document window
// implements it; the store keeps documents without owning them.

#include "attributes/styles/set/VXStyleSet.h"

#include <cstdint>

class VXStyleSetDocument {
public:
    virtual ~VXStyleSetDocument() = default;
    virtual VXStyleSet* styleSet() const = 0;
    // The document takes the set, its styles matched by the method (an
    // undoable change of the document).
    virtual void setStyleSetMatchingMethod(VXStyleSet* styleSet, int32_t matchingMethod) = 0;
};
