#include "pf/CNumericLocale.h"

namespace pf {

namespace {
locale_t cLocale()
{
    // Made once and kept for the life of the process.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}
}

CNumericLocaleScope::CNumericLocaleScope() : previous_(uselocale(cLocale())) {}

CNumericLocaleScope::~CNumericLocaleScope() { uselocale(previous_); }

} // namespace pf
