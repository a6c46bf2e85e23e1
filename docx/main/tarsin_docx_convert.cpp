// tarsin-docx-convert DOCUMENT.docx OUTPUT.tarsin: imports a DOCX file and
// writes it as a zipped document package, which tarsin-preview can flow and
// draw.
// tarsin-docx-convert --export DOCUMENT OUTPUT.docx: writes a document (a
// package, or anything the preview reads) as a DOCX file, as the window's
// DOCX export does, with the options the document keeps.

#include "docx/document/VXDXIDocumentMaking.h"
#include "docx/formats/VXDocumentExports.h"
#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "preview/startup/VXPreviewStartUp.h"

#include "foundation/logging/VXLog.h"

#include "pf/Error.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}

namespace {

int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s DOCUMENT.docx OUTPUT.tarsin\n       %s --export DOCUMENT OUTPUT.docx\n", program, program);
    return 2;
}

int exportDocx(const QString& input, const QString& output)
{
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(input, VXDocumentTypeIdentifierForPath(input));
    if (pf::Error* error = loader->loadingError()) {
        std::fprintf(stderr, "%s\n", qPrintable(error->localizedDescription()));
        return 1;
    }
    pf::Ref<pf::Error> error;
    if (VXExportDocx(*loader, VXExportChoices{}, output, &error))
        return 0;
    std::fprintf(stderr, "%s\n", error ? qPrintable(error->localizedDescription()) : "not exported");
    return 1;
}

int importDocx(const char* inputArgument, const QString& input, const QString& output)
{
    if (QFileInfo(output).isDir()) {
        std::fprintf(stderr, "%s: is a folder, not the document to write\n", qPrintable(output));
        return 1;
    }
    pf::Ref<pf::Error> error;
    try {
        QStringList cuts;
        if (VXDXIWriteDocumentPackageFromDOCX(input, output, &error, &cuts)) {
            // The package is written; what of the file it holds otherwise
            // is said, a line each.
            for (const QString& cut : cuts)
                std::fprintf(stderr, "%s: %s\n", inputArgument, qPrintable(cut));
            return 0;
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", inputArgument, failure.what());
        return 1;
    }
    std::fprintf(stderr, "%s: %s\n", inputArgument, error ? qPrintable(error->localizedDescription()) : "not imported");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool exporting = argc == 4 && std::strcmp(argv[1], "--export") == 0;
    if (argc != 3 && !exporting)
        return usage(argv[0]);
    const QString input = QString::fromLocal8Bit(argv[exporting ? 2 : 1]);
    const QString output = QString::fromLocal8Bit(argv[exporting ? 3 : 2]);
    VXLogInit();
    VXPreviewStartUp();
    VXDXIPrepareProgram();
    try {
        return exporting ? exportDocx(input, output) : importDocx(argv[1], input, output);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(input), failure.what());
        return 1;
    }
}
