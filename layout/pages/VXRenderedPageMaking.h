#pragma once
// What a planned page needs of rendering to become a drawable page. Rendering
// stands above layout, so the rendering side installs itself at start-up
// (programs) or activates itself on the thread (tests); without one a
// planned page makes no rendered page.

#include "document/flow/VXRenderedPage.h"
#include "foundation/services/VXServiceSlot.h"

#include "pf/Array.h"

class VXLayoutProcessOwner;
class VXNewPageModel;
class VXTextVariableProvider;

// What of a planned page is drawn: its page model (the page's bounds, its
// header and footer, its floating elements) and its flachtas
// (VXPlannedFlachta objects), top to bottom.
struct VXPlannedPageDrawing {
    VXNewPageModel* pageModel = nullptr;
    const pf::Array* flachtas = nullptr;
};

class VXRenderedPageMaking {
public:
    virtual ~VXRenderedPageMaking() = default;
    // The owner gives the page count and the autotitle numbering the header
    // and footer show; the variable provider fills their fields.
    virtual pf::Ref<VXRenderedPage> makeRenderedPageOfPlannedPageLayoutOwnerVariableProvider(
        const VXPlannedPageDrawing& page, VXLayoutProcessOwner* owner, VXTextVariableProvider* variableProvider) const = 0;

    using Slot = VXServiceSlot<const VXRenderedPageMaking*, VXRenderedPageMaking>;
    static Slot& slot();
};
