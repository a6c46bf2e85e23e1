// tarsin-docx-convert DOCUMENT.docx OUTPUT.tarsin: imports a DOCX file and
// writes it as a zipped document package, which tarsin-preview can flow and
// draw.

#include "exchange/docx/document/VXDXIDocumentMaking.h"
#include "extensions/preview/startup/VXPreviewStartUp.h"

#include "foundation/logging/VXLog.h"

#include "pf/Error.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>

// LeakSanitizer calls this hook by its fixed name when the program is built with it. Each line is
// a "leak:" pattern, and leaks whose stack matches one are left out of the report and do not fail
// the run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}

// Exits with 0 when the package was written, 1 when the work failed and 2 when the arguments are
// wrong.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DOCUMENT.docx OUTPUT.tarsin\n", argv[0]);
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    if (QFileInfo(output).isDir()) {
        std::fprintf(stderr, "%s: is a folder, not the document to write\n", argv[2]);
        return 1;
    }
    // The log and the start-up come before the import, which relies on what they and
    // VXDXIPrepareProgram set up.
    VXLogInit();
    VXPreviewStartUp();
    VXDXIPrepareProgram();
    pf::Ref<pf::Error> error;
    try {
        if (VXDXIWriteDocumentPackageFromDOCX(input, output, &error))
            return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", argv[1], failure.what());
        return 1;
    }
    // The error can still be null here, hence the fixed text.
    std::fprintf(stderr, "%s: %s\n", argv[1], error ? qPrintable(error->localizedDescription()) : "not imported");
    return 1;
}
