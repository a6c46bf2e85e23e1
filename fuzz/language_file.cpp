// Reads arbitrary bytes as a file of the language library, as a file copied
// in from elsewhere arrives: as a language's settings and as the language
// defaults, each a dictionary or an error with its reason, never both, never
// neither; a dictionary read applies to a language without a crash. The
// first bytes also go through the reader of the language table.

#include "libraries/languages/VXLanguageData.h"
#include "libraries/languages/VXTextLanguageManagerImp.h"

#include "document/format/VXTarsinDocumentFormat.h"

#include <QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool formatReady = (VXTarsinDocumentFormat::registerShared(), true);
    (void)formatReady;
    static pf::Ref<VXTextLanguage> scratch = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        QStringLiteral("Scratch"), QStringLiteral("VXTL-fuzz"), 0, QString(), QString());
    const QByteArray contents(reinterpret_cast<const char*>(data), qsizetype(size));
    for (bool defaultsFile : {false, true}) {
        pf::Ref<pf::Error> error;
        auto dictionary = VXTextLanguageManagerImp::dictionaryFromData(contents, defaultsFile, &error);
        if (bool(dictionary) == bool(error))
            std::abort();
        if (dictionary && !defaultsFile)
            scratch->applyDictionaryRepresentation(dictionary.get());
    }
    VXParseLanguageData(QString::fromUtf8(contents.left(4096)));
    return 0;
}
