#include "structure-operations/conversions/VXPlainTextExport.h"

#include "foundation/services/VXProcessSlot.h"
#include "unicode/database/VXUDB.h"

namespace {

constinit VXProcessSlot<VXPlainTextExport::Writer> plainTextWriter{"VXPlainTextExport"};

// Placeholders of inline objects and the text's end stand in the private
// use area, U+FFFC or below U+0020 (but tab): nothing another program reads.
bool isPlaceholder(char16_t c)
{
    return (c >= 0xE000 && c <= 0xF8FF) || c == 0xFFFC || (c < 0x20 && c != u'\t');
}

} // namespace

void VXPlainTextExport::registerWriter(Writer writer) { plainTextWriter.store(writer); }
VXPlainTextExport::Writer VXPlainTextExport::registeredWriter() { return plainTextWriter.load(); }

QString VXPlainTextOfText(const VXPlainTextExportRequest& request)
{
    if (!request.text)
        return QString();
    if (VXPlainTextExport::Writer writer = plainTextWriter.load())
        return writer(request);
    const QString characters = request.text->string();
    QString plain;
    plain.reserve(characters.size());
    for (QChar c : characters) {
        if (VXUDBCharacterIsParagraphBreak(c.unicode()) || c == QChar(0x2028))
            plain += QLatin1Char('\n');
        else if (!isPlaceholder(c.unicode()))
            plain += c;
    }
    return plain;
}
