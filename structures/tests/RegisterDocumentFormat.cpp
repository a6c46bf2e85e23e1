// Styles store themselves in the document format, which every program
// registers at start-up; so does this test program, before any test runs.
#include "document/format/VXTarsinDocumentFormat.h"

namespace {
const bool registered = (VXTarsinDocumentFormat::registerShared(), true);
}
