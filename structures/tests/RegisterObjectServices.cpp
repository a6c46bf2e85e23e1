// The objects store themselves in the document format and decode images with
// the product's codec; every program registers both at start-up, and so does
// this test program, before any test runs.
#include "structures/objects/VXImageCodecImp.h"
#include "document/format/VXTarsinDocumentFormat.h"

namespace {
const bool objectServicesRegistered = (VXTarsinDocumentFormat::registerShared(), VXImageCodecImp::registerShared(), true);
}
