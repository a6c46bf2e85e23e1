// tarsin-export DOCUMENT OUTPUT [--format NAME] [--bookmarks] [--comments]:
// writes a document in another format, without a window, as the window's
// export of that format does with the options the document keeps: the
// format named, or the one of OUTPUT's extension (see VXExportFormats). A
// PDF always has the outline of its headings; --bookmarks puts the
// document's bookmarks into it beside them; --comments makes its comments
// notes of a PDF's pages. Plain text is written in the encoding, and with
// the notes, last chosen in the window's export panel. Answers 0
// once OUTPUT is complete; otherwise OUTPUT is as it was, one line on
// stderr says why, and the answer is 1 (2 for wrong arguments).

#include "docx/formats/VXExportFormats.h"

#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "preview/startup/VXPreviewStartUp.h"

#include <QStringList>

#include <cstdio>
#include <limits>
#include <new>
#include <vector>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}

namespace {

int usage(const char* program)
{
    QStringList names;
    for (const VXExportFormat& format : VXExportFormats())
        names << QString::fromLatin1(format.name);
    std::fprintf(stderr, "usage: %s DOCUMENT OUTPUT [--format %s] [--bookmarks] [--comments]\n", program,
                 qPrintable(names.join(QLatin1Char('|'))));
    return 2;
}

int complain(const QString& message)
{
    std::fprintf(stderr, "tarsin-export: %s\n", qPrintable(message));
    return 1;
}

// Freeing every line of a long flowed book would only cost time at the end
// of the process; the loader stays reachable, so a leak checker does not
// count it.
void leaveToTheProcessEnd(pf::Ref<VXTarsinDocumentLoaderAndRenderer> loader)
{
    static auto* kept = new std::vector<pf::Ref<VXTarsinDocumentLoaderAndRenderer>>();
    kept->push_back(std::move(loader));
}

int run(const QString& document, const VXExportFormat& format, const VXExportChoices& choices, const QString& output)
{
    VXPreviewStartUp();
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(document, VXDocumentTypeIdentifierForPath(document));
    if (pf::Error* error = loader->loadingError())
        return complain(error->localizedDescription());
    // The bound on a whole flow keeps the previews of files a person is
    // merely handed small; an export is asked for by the document's owner,
    // who wants every page of a book the window opens, however long.
    loader->setWholeFlowTextBound(std::numeric_limits<uint64_t>::max());
    pf::Ref<pf::Error> error;
    const bool written = format.exportDocument(*loader, choices, output, &error);
    leaveToTheProcessEnd(std::move(loader));
    if (written)
        return 0;
    return complain(error ? error->localizedDescription() : QStringLiteral("%1: not exported").arg(output));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage(argv[0]);
    const QString document = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    VXExportChoices choices;
    choices.documentPath = document;
    choices.pdfOutline = true;
    choices.plainText = VXPlainTextExportOptions::fromUserDefaults();
    QString formatName;
    for (int i = 3; i < argc; ++i) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        if (option == QLatin1String("--format") && i + 1 < argc)
            formatName = QString::fromLocal8Bit(argv[++i]);
        else if (option == QLatin1String("--bookmarks"))
            choices.pdfBookmarksInOutline = true;
        else if (option == QLatin1String("--comments"))
            choices.pdfComments = true;
        else
            return usage(argv[0]);
    }
    const VXExportFormat* format = VXExportFormatFor(formatName, output);
    if (!format)
        return usage(argv[0]);
    try {
        return run(document, *format, choices, output);
    } catch (const std::bad_alloc&) {
        return complain(QStringLiteral("%1: it is too large to export (memory ran out)").arg(document));
    }
}
