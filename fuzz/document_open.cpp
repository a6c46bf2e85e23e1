// Opens arbitrary bytes as a document of each kind the document reads from
// a file's contents (plain text in any encoding, OPML, RTF, Word-named
// files, older binary documents, files of no known kind), as the window
// opens them: the first byte chooses the kind, the second the plain-text
// encoding. Input must either open or fail with an error, and an opened
// document holds a main text. Anything else (a crash, an exception, a
// sanitizer report, unbounded time or memory) is a finding.

#include "window/document/VXTarsinDocument.h"
#include "window/document/VXTarsinDocumentTypes.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "docx/document/VXDXIDocumentMaking.h"
#include "rtf/rtfimport/VXRTFImport.h"
#include "preview/startup/VXPreviewStartUp.h"
#include "fuzz/OutsideLeaks.h"

#include "pf/ui/Alert.h"

#include <array>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = [] {
        VXPreviewStartUp();
        VXDXIPrepareProgram();
        VXRTFImportRegister();
        // Nobody answers alerts here: the first button is the answer.
        pf::ui::Alert::setResponder([](const pf::ui::Alert&) { return 0; });
        return true;
    }();
    (void)prepared;
    if (size < 2)
        return 0;
    static const std::array<QString, 6> types = {VXPlainTextDocumentType, VXOPMLDocumentType, VXRTFDocumentType,
                                                 VXWordDocumentType, VXTarsinDocumentDocumentType_OLD,
                                                 QStringLiteral("public.data")};
    static const std::array<uint32_t, 8> encodings = {0, 1, 3, 6, 18, 20, 35, VXTarsinDocument::kNoForcedEncoding};
    const QString& type = types[data[0] % types.size()];
    VXTarsinDocument::setTempPlainTextEncoding(encodings[data[1] % encodings.size()]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    pf::Ref<VXTarsinDocument> document = VXTarsinDocument::create();
    pf::Ref<pf::Error> error;
    const bool opened = document->readFromDataOfTypeError(bytes, type, &error);
    if (!opened && !error)
        std::abort();
    if (opened && !document->documentModel()->documentAttributedString())
        std::abort();
    document->close();
    return 0;
}
