#include "VXTarsinDocumentModel.h"

// Laying the text out into pages comes with the page layout; until then a
// flow keeps the maps of the last one (none) and only says it is done.
void VXTarsinDocumentModel::flowTextAndUpdateXrefs()
{
    if (owner_)
        owner_->documentModelDidFlowText(this);
}
