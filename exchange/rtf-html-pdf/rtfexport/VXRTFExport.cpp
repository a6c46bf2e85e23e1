#include "exchange/rtf-html-pdf/rtfexport/VXRTFExport.h"

#include "exchange/rtf-html-pdf/rtfexport/VXRTFExporter.h"

#include "model/structures/conversions/VXRTFTextExport.h"

namespace {

QByteArray writePasteboardRTF(const VXRTFTextExportRequest& request)
{
    return VXRTFExporter::produceRTFDataWithString(request.text, request.autotitleConfiguration,
                                                   request.noteStreamContainer, nullptr, request.expandStoryPointsInline);
}

} // namespace

void VXRTFExportRegister() { VXRTFTextExport::registerWriter(&writePasteboardRTF); }
