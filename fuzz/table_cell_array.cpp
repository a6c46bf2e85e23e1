// Reads arbitrary bytes as the main file of a copied cell array, as pasting
// cells reads another program's pasteboard. A cell array that reads is rows
// of cell texts, each ending in its end-of-text character; written and read
// again it gives as many rows of as many cells.

#include "table-editing/editor/VXTableEditorImp.h"
#include "preview/startup/VXPreviewStartUp.h"
#include "fuzz/OutsideLeaks.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "structures/notes/VXNote.h"

#include "pf/Array.h"
#include "pf/FileWrapper.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace {

class FuzzCellNote : public VXNote {
public:
    FuzzCellNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
        : VXNote(text, stream, runtimeID)
    {
    }
    VXString* vxStringWrapper() override { return nullptr; }
};

// This initialiser runs before the first input is read, so the document format and the note class
// are in place by the time any archive is opened.
const bool programReady = [] {
    VXPreviewStartUp();
    VXTarsinDocumentFormat::registerShared();
    // Notes met while reading are built through this factory as FuzzCellNote objects, whose string
    // wrapper is null.
    VXNote::setConcreteSubclass([](const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID) {
        return pf::Ref<VXNote>(pf::make<FuzzCellNote>(text, stream, runtimeID));
    });
    return true;
}();

pf::Ref<pf::Array> readRows(const QByteArray& main)
{
    // Both the first read and the read of the written copy come through here, so they differ only
    // in their bytes.
    auto package = pf::FileWrapper::directoryWithFileWrappers(
        {{QStringLiteral("main.xml"), pf::FileWrapper::regularFileWithContents(main)}});
    return VXTableEditorImp::rowsWithCellArrayPackageEnvironment(package.get(), nullptr);
}

[[noreturn]] void fail(const char* reason)
{
    std::fprintf(stderr, "%s\n", reason);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)programReady;
    pf::Ref<pf::Array> rows = readRows(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // Null is an ordinary answer for bytes that hold no cell array, and the input ends there.
    if (!rows)
        return 0;
    for (const pf::Ref<pf::Object>& row : *rows)
        for (const pf::Ref<pf::Object>& cell : *pf::as<pf::Array>(row)) {
            const QString text = pf::as<pf::AttributedString>(cell)->string();
            // The empty test comes first because back() needs at least one character. A text of
            // "c" plus U+0003 passes, "c" alone fails.
            if (text.isEmpty() || text.back() != QChar(0x0003))
                fail("a cell text without its end-of-text character");
        }
    auto written = VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<VXTarsinXMLArchiver>(rows.get());
    pf::Ref<pf::Array> again = readRows(written->regularFileContents());
    // Here null is a failure, since these bytes were written from rows that had been read. Equal
    // row counts also make index i valid in both arrays below.
    if (!again || again->count() != rows->count())
        fail("a written cell array reads back with other rows");
    for (size_t i = 0; i < rows->count(); ++i) {
        auto* before = pf::as<pf::Array>(rows->objectAtIndex(i));
        auto* after = pf::as<pf::Array>(again->objectAtIndex(i));
        // Counts are compared row by row, so rows of 3 and 1 cells coming back as 2 and 2 fail
        // although the total agrees. The texts are not compared.
        if (before->count() != after->count())
            fail("a written row reads back with other cells");
    }
    return 0;
}
