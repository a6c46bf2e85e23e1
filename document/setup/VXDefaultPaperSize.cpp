#include "document/setup/VXDefaultPaperSize.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>

namespace {

// The paper of the user's LC_PAPER setting in whole millimetres; 0 × 0
// where the C library knows none.
void userPaperMillimetres(int* width, int* height)
{
    *width = *height = 0;
#if defined(__GLIBC__) && defined(_NL_PAPER_WIDTH)
    locale_t paper = newlocale(LC_PAPER_MASK, "", nullptr);
    if (paper == locale_t(nullptr))
        return;
    // The C library answers these two as integers in the pointer's place.
    *width = int(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, paper)));
    *height = int(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, paper)));
    freelocale(paper);
#endif
}

} // namespace

pf::Size VXDefaultPaperSize()
{
    int width = 0;
    int height = 0;
    userPaperMillimetres(&width, &height);
    if (width <= 0 || height <= 0 || width > 2000 || height > 2000)
        return VXA4PaperSize;
    // The settings keep whole millimetres; the two common papers get their
    // exact sizes in points.
    if (width == 210 && height == 297)
        return VXA4PaperSize;
    if (width == 216 && height == 279)
        return pf::Size{612, 792};
    return pf::Size{std::round(width * 72.0 / 25.4), std::round(height * 72.0 / 25.4)};
}
