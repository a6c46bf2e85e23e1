// Opens arbitrary bytes as a zipped document package, the way a document
// file is opened: expanded into a package folder, read into a document
// dictionary with its style environment and change authors. Bytes that do
// not start like a zip archive are taken as the package's main.xml beside
// an image folder, so that mutations also reach the document reader past
// the zip's checksums. Every run gives a dictionary or an error, never both
// or neither; a dictionary that reads is saved and must read again.

#include "preview/startup/VXPreviewStartUp.h"
#include "fuzz/OutsideLeaks.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "document/package/VXDocumentPackage.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structures/indexes/VXIndex.h"
#include "structures/notes/VXNote.h"
#include "structures/story/VXStory.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/zip/VXZippedFileWrappers.h"
#include "unicode/database/VXUDB.h"
#include "document/format/VXTarsinXMLArchiver.h"

#include "pf/FileWrapper.h"

#include <QByteArray>

#include <cstdlib>
#include <optional>

namespace {

// Notes are made through the class a program registers.
class FuzzPackageNote : public VXNote {
public:
    FuzzPackageNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
        : VXNote(text, stream, runtimeID)
    {
    }
    VXString* vxStringWrapper() override { return nullptr; }
};

const bool packageProgramReady = [] {
    VXPreviewStartUp();
    VXTarsinDocumentFormat::registerShared();
    VXNote::setConcreteSubclass([](const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID) {
        return pf::Ref<VXNote>(pf::make<FuzzPackageNote>(text, stream, runtimeID));
    });
    return true;
}();

pf::Ref<pf::MutableDictionary> openPackage(const pf::FileWrapper* package, pf::Ref<pf::Error>* error)
{
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    int64_t delta = 0;
    return documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
        VXPackageReadingParameters{.package = package,
                                   .styleEnvironment = &environment,
                                   .changeAuthorList = &authors,
                                   .formatVersionDelta = &delta,
                                   .outError = error});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package;
    if (bytes.startsWith("PK")) {
        // Inputs of odd length keep their main.xml deflated and inflate it as
        // it is read, as large documents are; the others expand it first.
        std::optional<VXScopedSmallestMainDocumentLeftDeflated> leftDeflated;
        if (size % 2 == 1)
            leftDeflated.emplace(0);
        package = VXDocumentPackageFileWrapperWithZippedData(bytes, &error);
        if (bool(package) == bool(error))
            std::abort();
        if (!package)
            return 0;
    } else {
        package = pf::FileWrapper::directoryWithFileWrappers(
            {{QStringLiteral("main.xml"), pf::FileWrapper::regularFileWithContents(bytes)},
             {QStringLiteral("Images"),
              pf::FileWrapper::directoryWithFileWrappers(
                  {{QStringLiteral("IMG-0.png"), pf::FileWrapper::regularFileWithContents("not a png")}})}});
    }

    pf::Ref<pf::MutableDictionary> document = openPackage(package.get(), &error);
    if (bool(document) == bool(error))
        std::abort();
    if (!document)
        return 0;
    // Pane selections are put back into the text by the document when it
    // saves; they are no entry of their own.
    document->removeObjectForKey(QStringLiteral("aspect-selections"));
    pf::Ref<pf::FileWrapper> saved = VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(document.get());
    if (!openPackage(saved.get(), &error))
        std::abort();
    return 0;
}
