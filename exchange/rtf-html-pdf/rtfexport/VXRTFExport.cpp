/*
 * Connects copying in the text model to the RTF and plain text exporters. Once VXRTFExportRegister
 * has run, the model's requests reach writePasteboardRTF, which unpacks them for the same function
 * that direct callers use. Both routes therefore give the same bytes for the same text.
 */
#include "exchange/rtf-html-pdf/rtfexport/VXRTFExport.h"

#include "exchange/rtf-html-pdf/plaintext/VXPlainTextExporter.h"
#include "exchange/rtf-html-pdf/rtfexport/VXRTFExporter.h"

#include "model/structures/conversions/VXRTFTextExport.h"

namespace {

// Has the signature the seam expects, and so can be registered as a plain function pointer.
QByteArray writePasteboardRTF(const VXRTFTextExportRequest& request)
{
    return VXRTFExportPasteboardRTF(request.text, request.autotitleConfiguration, request.noteStreamContainer,
                                    request.expandStoryPointsInline);
}

} // namespace

void VXRTFExportRegister() { VXRTFTextExport::registerWriter(&writePasteboardRTF); }

QByteArray VXRTFExportPasteboardRTF(const pf::AttributedString* text, VXAutotitleConfiguration* autotitleConfiguration,
                                    VXNoteStreamContainer* noteStreamContainer, bool expandStoryPointsInline)
{
    return VXRTFExporter::produceRTFDataWithString(text, autotitleConfiguration, noteStreamContainer, nullptr,
                                                   expandStoryPointsInline);
}

QString VXPlainTextExportPasteboardString(const pf::AttributedString* text, VXAutotitleConfiguration* autotitleConfiguration,
                                          bool listAttributes)
{
    pf::Ref<VXPlainTextExporter> exporter = VXPlainTextExporter::initWithDocumentString(
        text, autotitleConfiguration, nullptr, nullptr, listAttributes, false, false);
    QString plain = exporter->producePlainTextBuffer(nullptr, nullptr, false)->getString();
    // Removes the end-of-text character wherever it stands, not just at the end, so pasted text
    // never contains it.
    plain.remove(QChar(0x0003));
    return plain;
}
