#pragma once
// What the resume check after an edit read of the pages before it, kept on
// the page map for the next edit. Typing at one place keeps the same pages
// before it flow after flow, and reading each of them again (its model, its
// lines and notes) was a walk over most of the book on a late edit; an
// entry whose page object and map model still stand at its index is taken
// as read. Only pages no later flow lays into are kept here: the resume
// check leaves out the last pages before its join (the flow goes on in the
// last and keep rules may take lines back from the one before), a page
// after the first that begins a page range, and everything once a flow
// starts from scratch (its pages are new objects, which may take the
// addresses of freed ones).
//
// The map's models are not compared entry by entry either: the entries
// all stand in the map's first page range, whose models are only ever
// added at the end or dropped from a position on, so while that range is
// the one marked when the entries were kept, the entries before the
// position it last dropped from hold its models still.

#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXNewPageModel;
class VXPlannedFlachta;
class VXPlannedPageImp;

struct VXKeptPagesRead {
    std::vector<const pf::Object*> objects;   // the old flow's array members
    std::vector<VXPlannedPageImp*> pages;     // the same, as layout's pages
    std::vector<VXNewPageModel*> models;      // the model each held, the map's for its index
    std::vector<uint64_t> linesBefore{0};     // the lines of the pages before each index
    uint64_t firstWithNotes = 0;              // the first page with notes; size() when none
    // The entries whose page has a band that begins a section, rising, and
    // the last such band on each.
    std::vector<uint64_t> sectionStartPages;
    std::vector<const VXPlannedFlachta*> sectionStarts;
    pf::Ref<pf::Object> modelsRange;          // the map's first range, marked when the entries were kept

    uint64_t size() const { return objects.size(); }
    void clear() { *this = VXKeptPagesRead{}; }
};
