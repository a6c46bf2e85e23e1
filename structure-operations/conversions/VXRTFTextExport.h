#pragma once
// RTF made from model text, as copying to the pasteboard needs it. The RTF
// writer stands in the exchange layer above the model; it registers itself
// here at start-up, and until it does no RTF is written.

#include "pf/AttributedString.h"

#include <QByteArray>

class VXAutotitleConfiguration;
class VXNoteStreamContainer;

// What the writer is asked to write: the pasteboard flavour (faces named by
// their PostScript names, list symbols, Mac Roman 8-bit text).
struct VXRTFTextExportRequest {
    const pf::AttributedString* text = nullptr;                 // not owned
    VXAutotitleConfiguration* autotitleConfiguration = nullptr; // not owned; none
    VXNoteStreamContainer* noteStreamContainer = nullptr;       // not owned; none
    bool expandStoryPointsInline = false;
};

class VXRTFTextExport {
public:
    using Writer = QByteArray (*)(const VXRTFTextExportRequest& request);
    static void registerWriter(Writer writer);
    static Writer registeredWriter();
};

// The text's RTF; empty when no writer is registered.
QByteArray rtfDataWithTarsinAttributedString(const VXRTFTextExportRequest& request);
