#pragma once
// What layout reads of a planned page of the previous flow beside what the
// document model reads (VXPlannedPage): the stretch of text the page holds
// and its flachtas. Layout's planned pages implement both.

#include "paragraph/chunks/VXLineOffset.h"

#include "pf/Array.h"

#include <typeinfo>

class VXPlannedPageImp;
class VXLayoutPage;

class VXLayoutPage {
public:
    virtual ~VXLayoutPage() = default;

    virtual VXLineOffset startLineOffset() const = 0;
    virtual VXLineOffset endLineOffset() const = 0;
    // The flachtas, top to bottom; each implements VXLayoutFlachta.
    virtual const pf::Array* flachtas() const = 0;
    // Layout's own planned page, none for other pages: asked of every kept
    // page after every edit, where a cast across the bases would cost more
    // than the rest of the look at the page.
    virtual VXPlannedPageImp* plannedPageImp() { return nullptr; }
};

// Layout's own planned page class and the way from an object of it to its
// layout page without a cast across the bases, for the walks over every kept
// page that stand below the pages' library (the line cache): that library
// fills the slot when the program starts; until then, or for other pages,
// the walks cast.
struct VXLayoutPageFastCast {
    const std::type_info* type = nullptr;
    VXLayoutPage* (*cast)(pf::Object* page) = nullptr;
};
inline VXLayoutPageFastCast& layoutPageFastCast()
{
    static VXLayoutPageFastCast slot;
    return slot;
}
