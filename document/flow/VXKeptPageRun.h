#pragma once
// A run of a flow's pages that are the very pages of the flow before, at
// other indices perhaps, and unchanged but for their offsets and numbers:
// nothing was laid out into them and they hold the page models they held.
// What the pass after the flow found on such a page it finds again, so the
// document's pass steps over those it found nothing on.

#include <cstdint>

struct VXKeptPageRun {
    uint64_t start = 0;      // the first page's index among this flow's pages
    uint64_t oldStart = 0;   // its index among the pages of the flow before
    uint64_t count = 0;
};
