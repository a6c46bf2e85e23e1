/*
 * Makes one object on first use; its extra retain keeps later releases from deleting it.
 */
#include "pf/Null.h"

namespace pf {

Null* Null::null()
{
    static Null* shared = [] { auto n = new Null(); n->retain(); return n; }();
    return shared;
}

} // namespace pf
