// The maps a document keeps between flows come from the registered layout;
// without one, plain maps that hold nothing stand in, so a document can be
// made, edited and saved where nothing lays it out. The autotitle map is
// the numbering map itself either way: it depends on the model only, and
// stays empty until something lays the text out.

#include "document/maps/VXAutotitleMap.h"
#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXLineNumberingState.h"
#include "document/flow/VXPageMap.h"

pf::Ref<VXPageMap> VXPageMap::create()
{
    if (const VXFlowLayout* layout = VXFlowLayout::shared())
        return layout->makePageMap();
    return pf::make<VXPageMap>();
}

pf::Ref<VXAutotitleMap> VXAutotitleMap::create()
{
    if (const VXFlowLayout* layout = VXFlowLayout::shared())
        return layout->makeAutotitleMap();
    return pf::make<VXAutotitleMap>();
}

pf::Ref<VXLineNumberingState> VXLineNumberingState::create()
{
    if (const VXFlowLayout* layout = VXFlowLayout::shared())
        return layout->makeLineNumberingState();
    return pf::make<VXLineNumberingState>();
}
