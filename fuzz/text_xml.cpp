// Reads arbitrary bytes as an archive whose root holds one text element "t",
// read with the flags of one kind of text part (chosen by the first byte):
// the main text, notes, cells, comments, titles, citation and link texts,
// index texts. A text that reads must write and read again, and from the
// second save on saving and reading must change nothing: the first save may
// still normalise what a damaged file held.

#include "preview/startup/VXPreviewStartUp.h"
#include "fuzz/OutsideLeaks.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "structures/notes/VXNote.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "document/format/VXTarsinXMLStringCoding.h"
#include "unicode/database/VXUDB.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"

#include <QByteArray>

#include <cstdlib>
#include <map>

namespace {

// Notes are made through the class a program registers.
class FuzzTextNote : public VXNote {
public:
    FuzzTextNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
        : VXNote(text, stream, runtimeID)
    {
    }
    VXString* vxStringWrapper() override { return nullptr; }
};

const bool programReady = [] {
    VXPreviewStartUp();
    VXTarsinDocumentFormat::registerShared();
    VXNote::setConcreteSubclass([](const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID) {
        return pf::Ref<VXNote>(pf::make<FuzzTextNote>(text, stream, runtimeID));
    });
    return true;
}();

// The writer and reader flags of each kind of text part.
struct FuzzTextFlags {
    int32_t writing;
    int32_t reading;
};
constexpr FuzzTextFlags kFuzzTextFlags[] = {{3, 11}, {2, 42}, {2, 10}, {6, 14}, {0, 72}, {0, 64}, {0, 0}, {20, 28}, {0, 8}};

pf::Ref<pf::Object> readText(const QByteArray& main, int32_t flags)
{
    auto package = pf::FileWrapper::directoryWithFileWrappers(
        {{QStringLiteral("main.xml"), pf::FileWrapper::regularFileWithContents(main)}});
    int64_t delta = 0;
    // One reader per set of flags, made once; each read reads with a copy.
    static std::map<int32_t, pf::Ref<VXXMLObjectBuilding>> readers;
    pf::Ref<VXXMLObjectBuilding>& reader = readers[flags];
    if (!reader)
        reader = VXXMLDictionaryBuilder::builderWithElementBuilders({{QStringLiteral("t"), VXTarsinXMLStringDecoder::decoderWithFlags(flags)}});
    auto root = VXDocumentFormat::shared().unarchivedRootObject(package.get(), reader->readingCopy(), nullptr, &delta, false, nullptr);
    auto* dictionary = pf::as<pf::Dictionary>(root);
    return dictionary ? pf::Ref<pf::Object>(dictionary->objectForKey(QStringLiteral("t"))) : nullptr;
}

QByteArray writeText(const pf::Ref<pf::Object>& text, int32_t flags)
{
    auto* string = pf::as<pf::AttributedString>(text);
    if (!string)
        std::abort();
    auto wrapper = VXAttributedStringEncodingWrapper::wrapperWithStringEncodingFlags(pf::Ref<pf::AttributedString>(string), flags);
    auto package = VXDocumentFormat::shared().archivedFileWrapperWithRootObject(
        pf::Dictionary::withStringKeys({{QStringLiteral("t"), wrapper}}).get(), false);
    return package->fileWrappers().at(QStringLiteral("main.xml"))->regularFileContents();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const FuzzTextFlags flags = kFuzzTextFlags[data[0] % std::size(kFuzzTextFlags)];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    pf::Ref<pf::Object> current = readText(bytes, flags.reading);
    if (!current)
        return 0;
    QByteArray previous;
    for (int save = 0; save < 3; ++save) {
        const QByteArray saved = writeText(current, flags.writing);
        // The third save must equal the second; being the same bytes, it
        // reads as the second did. A second save equal to the first is
        // already that: the same bytes read as what it was saved from.
        if (save == 1 && saved == previous)
            break;
        if (save == 2) {
            if (saved != previous)
                std::abort();
            break;
        }
        current = readText(saved, flags.reading);
        if (!current)
            std::abort();
        previous = saved;
    }
    return 0;
}
