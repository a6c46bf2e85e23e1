// Reads arbitrary bytes as a reference library, in both of its forms
// (BibTeX and CSL-JSON), as a file the person names arrives: records or a
// reason, never a crash, and every record keyed.

#include "libraries/references/VXReferenceLibrary.h"

#include <QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (VXReferenceLibraryFormat format : {VXReferenceLibraryFormat::BibTeX, VXReferenceLibraryFormat::CSLJSON}) {
        QString reason;
        auto library = VXReferenceLibrary::libraryWithData(bytes, format, &reason);
        if (!library && reason.isEmpty())
            std::abort();
        if (library)
            for (const VXReferenceRecord& record : library->records())
                if (record.key.isEmpty() || library->recordForKey(record.key) != &record)
                    std::abort();
    }
    return 0;
}
