#pragma once
// Plain text made from model text, as copying needs it for other programs.
// The writer stands in the exchange layer; each program registers it at
// start-up. Until it does, the plain text is the text's characters with the
// placeholders of inline objects left out. (RTF has its own seam beside it.)

#include "pf/AttributedString.h"

#include <QString>

class VXAutotitleConfiguration;

struct VXPlainTextExportRequest {
    const pf::AttributedString* text = nullptr;              // not owned
    const VXAutotitleConfiguration* autotitleConfiguration = nullptr;
    // List labels and list attributes are written (the text holds a break).
    bool listAttributes = false;
};

class VXPlainTextExport {
public:
    using Writer = QString (*)(const VXPlainTextExportRequest& request);
    static void registerWriter(Writer writer);
    static Writer registeredWriter();
};

// The plain text of the text, paragraph breaks as line feeds.
QString VXPlainTextOfText(const VXPlainTextExportRequest& request);
