#include "layout/engine/VXTarsinLayoutServices.h"

#include "layout/engine/VXTarsinFlowLayout.h"
#include "layout/legacy/VXOldPageLayout.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "layout/pages/VXHooterTextResolverImp.h"
#include "layout/pages/VXSingleFrameTextLayoutImp.h"
#include "model/structures/navigation/VXMainTextNoteFinder.h"

void VXTarsinLayoutServices::install()
{
    if (!VXFlowLayout::shared()) {
        VXTarsinFlowLayout::registerShared();
        // Documents are edited where this library lays them out.
        VXNoteEditingImp::registerAsConcreteNoteClass();
    }
    VXDocumentPartNoteFinder::registerFinder(VXMainTextNoteFinder::shared());
    VXHooterTextResolver::registerResolver(VXHooterTextResolverImp::shared());
    VXSingleFrameTextLayout::registerShared(VXSingleFrameTextLayoutImp::shared());
    VXRegisterOldPageLayout();
}

VXDocumentServices VXTarsinLayoutServices::documentServices(VXDocumentServices others)
{
    others.flowLayout = VXTarsinFlowLayout::sharedInstance();
    others.singleFrameLayout = VXSingleFrameTextLayoutImp::shared();
    others.noteFinder = VXMainTextNoteFinder::shared();
    others.hooterTextResolver = VXHooterTextResolverImp::shared();
    return others;
}
