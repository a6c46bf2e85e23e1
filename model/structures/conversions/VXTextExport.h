#pragma once
// RTF and plain text made from model text, as copying needs them for other
// programs. The writers stand in the exchange layer; each program registers
// them at start-up. Until the RTF writer is registered a copy offers no RTF;
// until the plain-text writer is, the plain text is the text's characters
// with the placeholders of inline objects left out.

#include "pf/AttributedString.h"

#include <QByteArray>
#include <QString>

class VXAutotitleConfiguration;

struct VXTextExportRequest {
    const pf::AttributedString* text = nullptr;              // not owned
    const VXAutotitleConfiguration* autotitleConfiguration = nullptr;
    // List labels and list attributes are written (the text holds a break).
    bool listAttributes = false;
};

class VXTextExport {
public:
    // Empty data when the text cannot be written.
    using RTFWriter = QByteArray (*)(const VXTextExportRequest& request);
    using PlainTextWriter = QString (*)(const VXTextExportRequest& request);
    static void registerRTFWriter(RTFWriter writer);
    static RTFWriter registeredRTFWriter();
    static void registerPlainTextWriter(PlainTextWriter writer);
    static PlainTextWriter registeredPlainTextWriter();
};

// The RTF of the text; empty without a writer.
QByteArray VXRTFDataOfText(const VXTextExportRequest& request);
// The plain text of the text, paragraph breaks as line feeds.
QString VXPlainTextOfText(const VXTextExportRequest& request);
