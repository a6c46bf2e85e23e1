/*
 * Keeps the registered RTF and plain-text writers for the process and sends each request to the
 * matching one. Plain text has a built-in conversion to fall back on; RTF has none.
 */
#include "model/structures/conversions/VXTextExport.h"

#include "foundation/services/VXProcessSlot.h"
#include "unicode/database/VXUDB.h"

namespace {

// constinit rules out run-time construction, so a writer may be registered even while other static
// objects are being built.
constinit VXProcessSlot<VXTextExport::RTFWriter> rtfWriter{"VXTextExport RTF"};
constinit VXProcessSlot<VXTextExport::PlainTextWriter> plainTextWriter{"VXTextExport plain text"};

// Placeholders of inline objects and the text's end stand in the private
// use area, U+FFFC or below U+0020 (but tab): nothing another program reads.
bool isPlaceholder(char16_t c)
{
    return (c >= 0xE000 && c <= 0xF8FF) || c == 0xFFFC || (c < 0x20 && c != u'\t');
}

} // namespace

void VXTextExport::registerRTFWriter(RTFWriter writer) { rtfWriter.store(writer); }
VXTextExport::RTFWriter VXTextExport::registeredRTFWriter() { return rtfWriter.load(); }
void VXTextExport::registerPlainTextWriter(PlainTextWriter writer) { plainTextWriter.store(writer); }
VXTextExport::PlainTextWriter VXTextExport::registeredPlainTextWriter() { return plainTextWriter.load(); }

QByteArray VXRTFDataOfText(const VXTextExportRequest& request)
{
    // Loaded once, so the pointer tested is the pointer called.
    VXTextExport::RTFWriter writer = rtfWriter.load();
    return writer && request.text ? writer(request) : QByteArray();
}

QString VXPlainTextOfText(const VXTextExportRequest& request)
{
    if (!request.text)
        return QString();
    if (VXTextExport::PlainTextWriter writer = plainTextWriter.load())
        return writer(request);
    const QString characters = request.text->string();
    QString plain;
    plain.reserve(characters.size());
    for (QChar c : characters) {
        // Breaks are tested first, because a break below U+0020 would otherwise be dropped as a
        // placeholder. "A", U+FFFC, "B", U+2028 gives "AB" and a line feed.
        if (VXUDBCharacterIsParagraphBreak(c.unicode()) || c == QChar(0x2028))
            plain += QLatin1Char('\n');
        else if (!isPlaceholder(c.unicode()))
            plain += c;
    }
    return plain;
}
