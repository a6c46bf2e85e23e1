/*
 * Passes an RTF request to the writer held in a process-wide slot, so the model layer needs no
 * direct call upward.
 */
#include "structure-operations/conversions/VXRTFTextExport.h"

#include "foundation/logging/VXLog.h"
#include "foundation/services/VXProcessSlot.h"

namespace {

constinit VXProcessSlot<VXRTFTextExport::Writer> gRTFTextWriter{"VXRTFTextExport"};

} // namespace

void VXRTFTextExport::registerWriter(Writer writer) { gRTFTextWriter.store(writer); }
VXRTFTextExport::Writer VXRTFTextExport::registeredWriter() { return gRTFTextWriter.load(); }

QByteArray rtfDataWithTarsinAttributedString(const VXRTFTextExportRequest& request)
{
    const VXRTFTextExport::Writer writer = VXRTFTextExport::registeredWriter();
    if (!writer) {
        VXLog_imp(1, "rtfDataWithTarsinAttributedString: no RTF writer is registered");
        return {};
    }
    // With a writer registered, a null text gives empty data without a log line, and the writer is
    // not called.
    return request.text ? writer(request) : QByteArray();
}
