#pragma once
// Model text made from RTF data, as pasting and dropping RTF need it. The
// RTF reader stands in the exchange layer above the model; it registers
// itself here at start-up, and until it does no RTF is read.

#include "pf/AttributedString.h"

#include <QByteArray>
#include <QString>

class VXAuthorColor;
class VXChangeAuthor;
class VXNoteStreamContext;
class VXStyleContext;
class VXTextLanguage;

// What the reader is asked to build. The reader's own choices for model text
// are fixed: note streams are forced to match the context's, the font
// matching panel is never shown, PostScript names are checked in RTF of our
// own writing, and styles are not built.
struct VXRTFTextImportRequest {
    QByteArray data;
    VXStyleContext* styleContext = nullptr;              // not owned
    VXNoteStreamContext* noteStreamContext = nullptr;    // not owned
    VXTextLanguage* languageOverride = nullptr;          // not owned; none
    QString defaultAuthorName;
    VXAuthorColor* defaultAuthorColor = nullptr;         // a shared value
};

class VXRTFTextImport {
public:
    // Builds the text; raises (any exception) on data it cannot read.
    using Reader = pf::Ref<pf::AttributedString> (*)(const VXRTFTextImportRequest& request);
    static void registerReader(Reader reader);
    static Reader registeredReader();
};

// The model text of the RTF data; none when no reader is registered or the
// reader raised (nothing of a partial text is kept). Without an author the
// changes it holds are by "unknown" in the first author colour.
pf::Ref<pf::AttributedString> tarsinAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
    const QByteArray& data, VXStyleContext* styleContext, VXNoteStreamContext* noteStreamContext,
    VXChangeAuthor* changesAuthor, VXTextLanguage* textLanguage);
