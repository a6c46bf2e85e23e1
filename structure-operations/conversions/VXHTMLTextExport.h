#pragma once
// HTML made from model text, as copying to the pasteboard needs it for mail
// programs and browsers. The HTML writer stands in the web layer above the
// model; it registers itself here at start-up, and until it does no HTML is
// written.

#include "pf/AttributedString.h"

#include <QByteArray>

class VXAutotitleConfiguration;
class VXStyleSet;

struct VXHTMLTextExportRequest {
    const pf::AttributedString* text = nullptr; // not owned
    const VXStyleSet* styleSet = nullptr;       // not owned; none: the runs' own looks alone
    // How headings number; without one they stand as "#".
    const VXAutotitleConfiguration* autotitleConfiguration = nullptr;
};

class VXHTMLTextExport {
public:
    using Writer = QByteArray (*)(const VXHTMLTextExportRequest& request);
    static void registerWriter(Writer writer);
    static Writer registeredWriter();
};

// The text as one HTML page, UTF-8; empty when no writer is registered.
QByteArray htmlDataWithTarsinAttributedString(const VXHTMLTextExportRequest& request);
