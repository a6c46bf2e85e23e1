#pragma once
// What the settle check of the last flow read of the pages it kept after
// its edit, kept on the page map for the next flow's check. Typing at one
// place settles on the same later pages flow after flow, and reading each
// of them again (its type, its model, its lines and notes) was a walk over
// the rest of the book's pages on every keystroke. A stretch of pages read
// before is taken as read where its page objects and the map's models
// still stand at its indices, compared in the arrays alone (the models not
// at all while the map has changed none since they were compared); its
// lines and notes are summed once, when it is read.
//
// Only pages no later flow lays into are kept here: the pages that kept
// their models through the keep (not the first, not a range's first, not
// one that took the model of another index), less the last two, which the
// flow goes on in and keep rules may take lines from. Nothing but a flow
// laying into a page changes its lines, notes or summary, and a flow lays
// only into its last kept pages. What is kept serves the next flow alone:
// each flow takes it off the map as it begins (the pages of any other
// flow are other objects, which may take the addresses of freed ones).
// A stretch keeps its pages' reads where they were first made (shared by
// the stretches cut from it later), so that keeping it again after the
// next edit copies nothing.

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {
class Object;
}
class VXNewPageModel;

struct VXSettledPagesRead {
    // The pages one check read, in the order read.
    struct Reads {
        std::vector<const pf::Object*> objects;     // layout's own pages, as the array holds them
        std::vector<const VXNewPageModel*> models;  // the model each held, the map's for its index
        std::vector<uint64_t> linesBefore{0};       // the lines of the pages read before each
        std::vector<uint32_t> notesBefore{0};       // the pages with notes read before each
    };
    // Pages that stand one after another from `first` (an index among the
    // flow's pages), read as reads' from `offset` on.
    struct Stretch {
        std::shared_ptr<const Reads> reads;
        uint64_t offset = 0;
        uint64_t count = 0;
        uint64_t first = 0;
        uint64_t end() const { return first + count; }
        uint64_t linesOf(uint64_t from, uint64_t n) const
        {
            return reads->linesBefore[offset + from + n] - reads->linesBefore[offset + from];
        }
        bool notesOn(uint64_t from, uint64_t n) const
        {
            return reads->notesBefore[offset + from + n] != reads->notesBefore[offset + from];
        }
    };

    std::vector<Stretch> stretches;   // in the order of their indices, none overlapping
    // The page map's count of model changes (VXPageMapImp::modelsGeneration)
    // at which every stretch's models were the map's for their indices:
    // while the map's count is still this, a stretch's models are taken as
    // the map's without comparing them page by page. 0: not known, each
    // model is compared.
    uint64_t modelsGeneration = 0;

    bool empty() const { return stretches.empty(); }
};
