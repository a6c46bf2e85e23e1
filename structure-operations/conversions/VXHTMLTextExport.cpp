/*
 * Hands an export request to the registered writer, and gives empty data when there is no writer
 * or no text.
 */
#include "structure-operations/conversions/VXHTMLTextExport.h"

#include "foundation/services/VXProcessSlot.h"

namespace {

constinit VXProcessSlot<VXHTMLTextExport::Writer> gHTMLTextWriter{"VXHTMLTextExport"};

} // namespace

void VXHTMLTextExport::registerWriter(Writer writer) { gHTMLTextWriter.store(writer); }
VXHTMLTextExport::Writer VXHTMLTextExport::registeredWriter() { return gHTMLTextWriter.load(); }

QByteArray htmlDataWithTarsinAttributedString(const VXHTMLTextExportRequest& request)
{
    // Loaded once, so that the check and the call use the same pointer.
    const VXHTMLTextExport::Writer writer = VXHTMLTextExport::registeredWriter();
    return writer && request.text ? writer(request) : QByteArray();
}
