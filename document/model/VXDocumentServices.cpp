/*
 * Moves the seven services between the struct a document holds and the slots that lower layers
 * ask. One function collects what the slots answer now; an activation object puts a given set into
 * the same slots and takes it out again when destroyed. A new service has to be added in the
 * struct, the collecting function, the constructor and the destructor alike, or it is activated
 * without being withdrawn, or left out of the defaults.
 */
#include "document/model/VXDocumentServices.h"

#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXPageThumbnailRenderer.h"
#include "structures/crossrefs/VXXRefTargetServices.h"
#include "structures/objects/VXSingleFrameTextLayout.h"
#include "structures/ranges/VXDocumentTextRangeAccess.h"
#include "text/parts/VXDocumentPart.h"

VXDocumentServices VXDocumentServices::current()
{
    VXDocumentServices services;
    services.flowLayout = VXFlowLayout::slot().current();
    services.singleFrameLayout = VXSingleFrameTextLayout::slot().current();
    services.noteFinder = VXDocumentPartNoteFinder::slot().current();
    services.hooterTextResolver = VXHooterTextResolver::slot().current();
    services.referenceServices = VXXRefTargetServices::slot().current();
    services.thumbnailRenderer = VXPageThumbnailRenderer::slot().current();
    services.citationRTFBuilder = VXResolvedCitationRTFBuilder::slot().current();
    return services;
}

// One token marks this object's entry in all the slots, so the destructor can withdraw exactly
// these entries even when a later activation is still alive. The struct holds plain pointers, so
// the services must outlive the activation.
VXDocumentServicesActivation::VXDocumentServicesActivation(const VXDocumentServices& services)
    : token_(VXNextServiceActivationToken())
{
    VXFlowLayout::slot().activate(token_, services.flowLayout);
    VXSingleFrameTextLayout::slot().activate(token_, services.singleFrameLayout);
    VXDocumentPartNoteFinder::slot().activate(token_, services.noteFinder);
    VXHooterTextResolver::slot().activate(token_, services.hooterTextResolver);
    VXXRefTargetServices::slot().activate(token_, services.referenceServices);
    VXPageThumbnailRenderer::slot().activate(token_, services.thumbnailRenderer);
    VXResolvedCitationRTFBuilder::slot().activate(token_, services.citationRTFBuilder);
}

VXDocumentServicesActivation::~VXDocumentServicesActivation()
{
    VXFlowLayout::slot().deactivate(token_);
    VXSingleFrameTextLayout::slot().deactivate(token_);
    VXDocumentPartNoteFinder::slot().deactivate(token_);
    VXHooterTextResolver::slot().deactivate(token_);
    VXXRefTargetServices::slot().deactivate(token_);
    VXPageThumbnailRenderer::slot().deactivate(token_);
    VXResolvedCitationRTFBuilder::slot().deactivate(token_);
}
