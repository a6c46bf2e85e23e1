#pragma once
// Pages an edit's flow keeps, as what they are: a stretch of the last
// flow's pages, which the line cache holds through the flow. The checks
// that find them and the column provider that takes them up pass the
// stretch on (its first old index and its count) rather than a list of
// its pages, so that no walk copies or reads the pages merely to hand
// them on; each member is read in place where a page must be.

#include "foundation/containers/VXPrefetch.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "pf/Object.h"

#include <cstdint>
#include <typeinfo>
#include <vector>

struct VXKeptPageStretch {
    const std::vector<pf::Ref<pf::Object>>* oldPages = nullptr;   // the cache's; null: nothing kept
    uint64_t oldIndex = 0;                                        // the first kept page's index there
    uint64_t count = 0;

    bool empty() const { return count == 0; }
    uint64_t size() const { return count; }
    // The kept page at the place among the kept ones: the old pages'
    // member, which the checks took only as layout's own page.
    VXPlannedPageImp* operator[](uint64_t place) const { return pageOf((*oldPages)[oldIndex + place].get()); }
    VXPlannedPageImp* front() const { return (*this)[0]; }
    VXPlannedPageImp* back() const { return (*this)[count - 1]; }
    // Asks for the page's memory ahead of a walk that reads it (a hint; a
    // place past the end asks for nothing).
    void prefetch(uint64_t place) const
    {
        if (place < count)
            VXPrefetchObject((*oldPages)[oldIndex + place].get());
    }

    static VXPlannedPageImp* pageOf(pf::Object* object)
    {
        if (object && typeid(*object) == typeid(VXPlannedPageImp))
            return static_cast<VXPlannedPageImp*>(object);
        auto* page = dynamic_cast<VXLayoutPage*>(object);
        return page ? page->plannedPageImp() : nullptr;
    }
};
