#pragma once
// What a document asks of the layers above it: the flow and single-frame
// layouts, the note finder, the header/footer text resolver, the
// cross-reference services, the page thumbnail renderer and the builder of
// formatted citations. A document model is given one such object when it is
// made (by default the services in effect where it is made: what the program
// installed for the whole process, unless something activated others) and
// activates it on its thread for as long as it lives, so everything it calls
// asks its services, not process state. Tests make their own.

#include "structures/citations/VXCitationScanning.h"

#include <cstdint>

class VXDocumentPartNoteFinder;
class VXFlowLayout;
class VXHooterTextResolver;
class VXPageThumbnailRenderer;
class VXSingleFrameTextLayout;
class VXXRefTargetServices;

struct VXDocumentServices {
    const VXFlowLayout* flowLayout = nullptr;
    const VXSingleFrameTextLayout* singleFrameLayout = nullptr;
    VXDocumentPartNoteFinder* noteFinder = nullptr;
    VXHooterTextResolver* hooterTextResolver = nullptr;
    VXXRefTargetServices* referenceServices = nullptr;
    const VXPageThumbnailRenderer* thumbnailRenderer = nullptr;
    VXResolvedCitationRTFBuilder::Builder citationRTFBuilder = nullptr;

    // What the lower layers would ask on this thread now: the innermost
    // activation's services, else what the program installed for the process.
    static VXDocumentServices current();
};

// Makes the services the ones every lower layer asks on this thread, until
// it ends. Activations end in any order; the innermost living one answers.
class VXDocumentServicesActivation {
public:
    explicit VXDocumentServicesActivation(const VXDocumentServices& services);
    ~VXDocumentServicesActivation();
    VXDocumentServicesActivation(const VXDocumentServicesActivation&) = delete;
    VXDocumentServicesActivation& operator=(const VXDocumentServicesActivation&) = delete;

private:
    uint64_t token_;
};
