// Reads arbitrary bytes as a stored style-set file or, when the low bit of
// the first byte is set, as an archive of styles and texts (the seeds start
// with "0" or "1"), writes what was read and reads that again. One reading an
// input: each parses the whole file, and the inputs are whole archives. A file that
// opens must open again after it is saved: a second read that fails is a
// finding. The first save may still normalise what a damaged file held (two
// styles that read apart from a bad value become equal and are merged when
// read again), but from then on saving and reading must change nothing.

#include "preview/startup/VXPreviewStartUp.h"
#include "fuzz/OutsideLeaks.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "unicode/database/VXUDB.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"

#include <QByteArray>

#include <cstdlib>

namespace {

const bool programReady = [] {
    VXPreviewStartUp();
    VXTarsinDocumentFormat::registerShared();
    return true;
}();

pf::Ref<pf::FileWrapper> packageWithMain(const QByteArray& bytes)
{
    return pf::FileWrapper::directoryWithFileWrappers({{QStringLiteral("main.xml"), pf::FileWrapper::regularFileWithContents(bytes)}});
}

QByteArray mainOf(const pf::FileWrapper* package)
{
    return package->fileWrappers().at(QStringLiteral("main.xml"))->regularFileContents();
}

void roundTripStyleSet(const QByteArray& bytes)
{
    auto first = VXStyleSet::styleSetWithFileWrapper(packageWithMain(bytes).get(), nullptr);
    if (!first)
        return;
    pf::Ref<VXStyleSet> current = first;
    QByteArray previous;
    for (int save = 0; save < 3; ++save) {
        const QByteArray saved = mainOf(current->styleSetFileWrapper().get());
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
        current = VXStyleSet::styleSetWithFileWrapper(packageWithMain(saved).get(), nullptr);
        if (!current)
            std::abort();
        previous = saved;
    }
}

// Made once; each read reads with a copy of it.
pf::Ref<VXXMLObjectBuilding> rootBuilder()
{
    static const pf::Ref<VXXMLObjectBuilding> reader = VXXMLDictionaryBuilder::builderWithElementBuilders({
        {QStringLiteral("cs"), VXCharacterStyle::xmlBuilder()},
        {QStringLiteral("ps"), VXParagraphStyle::xmlBuilder()},
        {QStringLiteral("ls"), VXListStyle::xmlBuilder()},
        {QStringLiteral("ss"), VXSectionStyle::xmlBuilder()},
        {QStringLiteral("pgs"), VXPageStyle::xmlBuilder()},
        {QStringLiteral("ns"), VXNoteStyle::xmlBuilder()},
        {QStringLiteral("ts"), VXTableStyle::xmlBuilder()},
        {QStringLiteral("ats"), VXAutotitleStyle::xmlBuilder()},
        {QStringLiteral("is"), VXIndexStyle::xmlBuilder()},
        {QStringLiteral("text"), VXAttributedStringXMLBuilder()},
    });
    return reader->readingCopy();
}

void roundTripArchive(const QByteArray& bytes)
{
    const VXDocumentFormat& format = VXDocumentFormat::shared();
    int64_t delta = 0;
    auto first = format.unarchivedRootObject(packageWithMain(bytes).get(), rootBuilder(), nullptr, &delta, false, nullptr);
    if (!first)
        return;
    pf::Ref<pf::Object> current = first;
    QByteArray previous;
    for (int save = 0; save < 3; ++save) {
        const QByteArray saved = mainOf(format.archivedFileWrapperWithRootObject(current.get(), false).get());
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
        current = format.unarchivedRootObject(packageWithMain(saved).get(), rootBuilder(), nullptr, &delta, false, nullptr);
        if (!current)
            std::abort();
        previous = saved;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1)
        roundTripArchive(bytes);
    else
        roundTripStyleSet(bytes);
    return 0;
}
