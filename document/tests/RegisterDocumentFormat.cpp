// Every program registers the document format at start-up; so does this one,
// before any test runs.
#include "document/format/VXTarsinDocumentFormat.h"

namespace {
const bool documentFormatRegistered = (VXTarsinDocumentFormat::registerShared(), true);
}
