#pragma once
// Makes the drawable page of a planned page: the page's geometry and place
// from its page model, its header and footer set for the page, and its
// flachtas and columns with their lines stacked in strike boxes. Programs
// that draw install it once at start-up (installShared); tests activate it
// on their thread.

#include "layout/pages/VXRenderedPageMaking.h"

class VXBackgroundColor;
class VXHooterColumn;
class VXPlannedColumn;
class VXPlannedFlachta;
class VXRenderedColumn;
class VXEffectiveSectionAttributes;
class VXRenderedFlachta;
class VXRenderedHooterColumn;

class VXRenderedPageMaker : public VXRenderedPageMaking {
public:
    pf::Ref<VXRenderedPage> makeRenderedPageOfPlannedPageLayoutOwnerVariableProvider(
        const VXPlannedPageDrawing& page, VXLayoutProcessOwner* owner,
        VXTextVariableProvider* variableProvider) const override;

    static pf::Ref<VXRenderedFlachta> renderedFlachtaOfPlannedFlachta(const VXPlannedFlachta* flachta);
    // The column's background colour is its section's (none: no background);
    // the section also gives the dividers above the first notes of a kind.
    static pf::Ref<VXRenderedColumn> renderedColumnOfPlannedColumn(const VXPlannedColumn* column, double height,
                                                                   uint32_t flags,
                                                                   VXBackgroundColor* backgroundColor = nullptr,
                                                                   const VXEffectiveSectionAttributes* section = nullptr);
    static pf::Ref<VXRenderedHooterColumn> renderedHooterOfHooterColumn(const VXHooterColumn* hooter);

    static VXRenderedPageMaker& shared();
    static void installShared();
    static void uninstallShared();
};
