#pragma once
// Draws a document's first planned page as a small image, for the document
// browser and the desktop's file previews. Drawing pages is rendering's
// work, which stands above the document layer: rendering registers its
// renderer at start-up; until then no thumbnail is made.

#include "foundation/services/VXServiceSlot.h"
#include "pf/Object.h"

class VXImage;
class VXTarsinDocumentModel;

class VXPageThumbnailRenderer {
public:
    virtual ~VXPageThumbnailRenderer() = default;
    // The first planned page of the model's last flow, fitted into a square
    // of `side` pixels; none when there is no page to draw.
    virtual pf::Ref<VXImage> thumbnailOfFirstPageFittingSide(VXTarsinDocumentModel* model, int side) const = 0;

    static const VXPageThumbnailRenderer* shared();
    // Not owned; it must outlive every use. None unregisters.
    static void registerShared(const VXPageThumbnailRenderer* renderer);
    // What programs install, and what a document activates for its own work on
    // this thread (the document's services; see VXServiceSlot).
    using Slot = VXServiceSlot<const VXPageThumbnailRenderer*, VXPageThumbnailRenderer>;
    static Slot& slot();
};
