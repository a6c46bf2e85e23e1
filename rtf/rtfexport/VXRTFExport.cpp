/*
 * Connects the text model's copy seams to the exporters: the two register functions install small
 * adapters that unpack a request and call the matching pasteboard function. Each pasteboard
 * function builds a fresh exporter with fixed options, runs it without a variable provider or
 * progress notifier, and returns the finished bytes or string. Nothing is kept between calls.
 */
#include "rtf/rtfexport/VXRTFExport.h"

#include "plain-formats/plaintext/VXPlainTextExporter.h"
#include "rtf/rtfexport/VXRTFExporter.h"
#include "unicode/encodings/VXTextEncodings.h"

#include "structure-operations/conversions/VXPlainTextExport.h"
#include "structure-operations/conversions/VXRTFTextExport.h"

namespace {

QByteArray writePasteboardRTF(const VXRTFTextExportRequest& request)
{
    return VXRTFExportPasteboardRTF(request.text, request.autotitleConfiguration, request.noteStreamContainer,
                                    request.expandStoryPointsInline);
}

QString writePasteboardString(const VXPlainTextExportRequest& request)
{
    // The request holds the configuration as const while the exporter takes a mutable pointer,
    // hence the cast.
    return VXPlainTextExportPasteboardString(request.text,
                                             const_cast<VXAutotitleConfiguration*>(request.autotitleConfiguration),
                                             request.listAttributes);
}

} // namespace

void VXRTFExportRegister() { VXRTFTextExport::registerWriter(&writePasteboardRTF); }

void VXPlainTextExportRegister() { VXPlainTextExport::registerWriter(&writePasteboardString); }

QByteArray VXRTFExportPasteboardRTF(const pf::AttributedString* text, VXAutotitleConfiguration* autotitleConfiguration,
                                    VXNoteStreamContainer* noteStreamContainer, bool expandStoryPointsInline)
{
    // The programs of this desktop read a face as its family with bold and
    // italic as words (the form of RTF files), not as a face's own name.
    pf::Ref<VXRTFExporter> exporter = VXRTFExporter::initWithDocumentString(
        text, autotitleConfiguration, noteStreamContainer, nullptr, false, true, false, expandStoryPointsInline,
        VXEncodingMacRoman);
    // The null document setup passed above makes the exporter fall back to the default one, so
    // paper size comes from there and not from the copied document.
    return exporter->produceRTF(nullptr, nullptr);
}

QString VXPlainTextExportPasteboardString(const pf::AttributedString* text, VXAutotitleConfiguration* autotitleConfiguration,
                                          bool listAttributes)
{
    // No note container is passed, so the exporter gets no note streams to work with; only the
    // list symbols follow the caller's choice.
    pf::Ref<VXPlainTextExporter> exporter = VXPlainTextExporter::initWithDocumentString(
        text, autotitleConfiguration, nullptr, nullptr, listAttributes, false, false);
    QString plain = exporter->producePlainTextBuffer(nullptr, nullptr, false)->getString();
    // Cleaned after export, on the finished string, so both characters go wherever they stand in
    // it and not just at the end.
    plain.remove(QChar(0x0003));
    // A picture's placeholder is no text another program shows.
    plain.remove(QChar(0xFFFC));
    return plain;
}
