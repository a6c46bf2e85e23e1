#include "preview/programs/VXPreviewPrograms.h"

#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "preview/programs/VXOutputFile.h"

#include "foundation/logging/VXLog.h"

#include "pf/GraphicsContext.h"
#include "pf/Paths.h"
#include "pf/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>
#include <new>

namespace {

const char* const kPreviewName = "tarsin-preview";
const char* const kThumbnailName = "tarsin-thumbnail";

int complain(const char* program, const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", program, qPrintable(message));
    return 1;
}

int usage(const char* program, const char* arguments)
{
    std::fprintf(stderr, "usage: %s %s\n", program, arguments);
    return 2;
}

// The document read and laid out, or none after the complaint.
pf::Ref<VXTarsinDocumentLoaderAndRenderer> loadWithPages(const char* program, const QString& document,
                                                         uint64_t pagesShown = 0)
{
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUtiPagesShown(
        document, VXDocumentTypeIdentifierForPath(document), pagesShown);
    if (pf::Error* error = loader->loadingError()) {
        complain(program, error->localizedDescription());
        return nullptr;
    }
    const uint64_t planned = loader->plannedPages()->count();
    // The flow the pages need may be refused as too large.
    if (pf::Error* error = loader->loadingError()) {
        complain(program, error->localizedDescription());
        return nullptr;
    }
    // An empty file reported as a preview would hide that nothing could be
    // laid out.
    if (planned == 0) {
        complain(program, QStringLiteral("%1: no page to draw").arg(document));
        return nullptr;
    }
    return loader;
}

// Puts the answer in place once drawn. A failure is told after its cause:
// the document's pages that could not be drawn, or the output that could
// not be written.
bool commitOutput(const char* program, VXOutputFile& output, const pf::GraphicsContext* context, bool drawn,
                  const QString& document, const QString& path)
{
    QString reason;
    if (!drawn || !context->ok()) {
        if (context->writeFailed())
            complain(program, QStringLiteral("%1: cannot be written (%2)").arg(path, context->failureReason()));
        else if (!context->ok())
            complain(program, QStringLiteral("%1: its pages could not be drawn (%2)").arg(document, context->failureReason()));
        else
            complain(program, QStringLiteral("%1: its pages could not be drawn").arg(document));
        return false;
    }
    if (!output.commit(&reason)) {
        complain(program, reason);
        return false;
    }
    return true;
}

// The programs log under their own names: the application's log is
// emptied when its program starts, and theirs too.
void startProgram(const char* identifierSuffix)
{
    pf::setBundleIdentifier(VXTarsinApplicationIdentifier + QLatin1Char('.') + QString::fromLatin1(identifierSuffix));
    VXLogInit();
}

} // namespace

uint64_t VXPreviewPageLimitForPreference(int64_t stored)
{
    if (stored == -1)
        return 0;
    if (stored == 0)
        return VXDefaultPreviewPageCount;
    return uint64_t(stored);
}

int64_t VXStoredPreviewPageLimit()
{
    const QString path = pf::userConfigurationDirectory() + QLatin1Char('/') + VXTarsinApplicationIdentifier +
                         QLatin1Char('/') + VXTarsinApplicationIdentifier + QStringLiteral(".ini");
    return pf::UserDefaults::withPath(path)->integerForKey(VXQuickViewPreviewLimitKey);
}

VXThumbnailFit VXThumbnailFitForPage(double pageWidth, double pageHeight, double maximumWidth, double maximumHeight)
{
    VXThumbnailFit fit;
    if (pageHeight > pageWidth) {
        fit.scale = maximumHeight / pageHeight;
        fit.width = pageWidth * fit.scale;
        fit.height = maximumHeight;
    } else {
        fit.scale = maximumWidth / pageWidth;
        fit.width = maximumWidth;
        fit.height = pageHeight * fit.scale;
    }
    return fit;
}

namespace {

// The program ends once the document is drawn: freeing every line of a
// long flowed book, or the text of a long one read, would only cost time
// (a tenth of the run at a thousand pages). The loader stays reachable
// from here, so a leak checker does not count it.
void leaveToTheProcessEnd(pf::Ref<VXTarsinDocumentLoaderAndRenderer> loader)
{
    static auto* kept = new std::vector<pf::Ref<VXTarsinDocumentLoaderAndRenderer>>();
    kept->push_back(std::move(loader));
}

int runPreview(const QString& document, const QString& path)
{
    VXOutputFile output(path);
    QString reason;
    if (!output.prepare(&reason))
        return complain(kPreviewName, reason);

    const int64_t stored = VXStoredPreviewPageLimit();
    // The value as stored, before it is read as a limit.
    VXLog_imp(2, "%s number of pages: %lld", "VXRunPreviewProgram", (long long)stored);
    const uint64_t pageLimit = VXPreviewPageLimitForPreference(stored);

    // The flow stops once the pages shown are settled.
    pf::Ref<VXTarsinDocumentLoaderAndRenderer> loader = loadWithPages(kPreviewName, document, pageLimit);
    if (!loader)
        return 1;
    const pf::Size firstPage = loader->firstPageSize();
    std::unique_ptr<pf::GraphicsContext> context =
        pf::GraphicsContext::createPDF(output.temporaryPath(), firstPage.width, firstPage.height);
    if (!context)
        return complain(kPreviewName, QStringLiteral("%1: cannot be written").arg(path));
    const bool drawn = loader->renderToPDFContext(context.get(), pageLimit) > 0;
    context->finish();
    const bool committed = commitOutput(kPreviewName, output, context.get(), drawn, document, path);
    context.reset();
    leaveToTheProcessEnd(std::move(loader));
    return committed ? 0 : 1;
}

int runThumbnail(int side, uint64_t pageNumber, const QString& document, const QString& path)
{
    VXOutputFile output(path);
    QString reason;
    if (!output.prepare(&reason))
        return complain(kThumbnailName, reason);

    // The flow stops once the page drawn is settled.
    pf::Ref<VXTarsinDocumentLoaderAndRenderer> loader = loadWithPages(kThumbnailName, document, pageNumber);
    if (!loader)
        return 1;
    if (pageNumber > loader->plannedPages()->count())
        return complain(kThumbnailName, QStringLiteral("%1: it has no page %2").arg(document).arg(pageNumber));
    const uint64_t pageIndex = pageNumber - 1;
    const pf::Size page = loader->pageSizeAtIndex(pageIndex);
    const VXThumbnailFit fit = VXThumbnailFitForPage(page.width, page.height, side, side);
    const int pixelsWide = std::max(1, int(std::lround(fit.width)));
    const int pixelsHigh = std::max(1, int(std::lround(fit.height)));
    std::unique_ptr<pf::GraphicsContext> context = pf::GraphicsContext::createImage(pixelsWide, pixelsHigh);
    if (!context)
        return complain(kThumbnailName, QStringLiteral("%1: the picture could not be made").arg(path));
    context->scale(fit.scale, fit.scale);
    const bool drawn = loader->renderToThumbnailContext(context.get(), pageIndex) && context->ok();
    if (drawn) {
        const QByteArray png = context->pngData();
        if (png.isEmpty())
            return complain(kThumbnailName, QStringLiteral("%1: the picture could not be made").arg(path));
        if (!output.write(png, &reason))
            return complain(kThumbnailName, reason);
    }
    const bool committed = commitOutput(kThumbnailName, output, context.get(), drawn, document, path);
    leaveToTheProcessEnd(std::move(loader));
    return committed ? 0 : 1;
}

// Runs a program's work: an allocation that fails on the way ends it with
// the reason, not with an uncaught exception.
template <class Work>
int withinMemory(const char* program, const QString& document, Work work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return complain(program, QStringLiteral("%1: it is too large to show (memory ran out)").arg(document));
    }
}

} // namespace

int VXRunPreviewProgram(const QStringList& arguments)
{
    if (arguments.size() != 2)
        return usage(kPreviewName, "DOCUMENT OUTPUT.pdf");
    startProgram("preview");
    return withinMemory(kPreviewName, arguments[0], [&] { return runPreview(arguments[0], arguments[1]); });
}

int VXRunThumbnailProgram(const QStringList& given)
{
    QStringList arguments = given;
    if (arguments.size() != 4 && arguments.size() != 6)
        return usage(kThumbnailName, "-s SIZE [-p PAGE] DOCUMENT OUTPUT.png");
    if (arguments[0] != QStringLiteral("-s") || (arguments.size() == 6 && arguments[2] != QStringLiteral("-p")))
        return usage(kThumbnailName, "-s SIZE [-p PAGE] DOCUMENT OUTPUT.png");
    bool isNumber = false;
    const int side = arguments[1].toInt(&isNumber);
    if (!isNumber || side < 1 || side > VXMaximumThumbnailSide)
        return complain(kThumbnailName, QStringLiteral("%1: the size must be a whole number of pixels from 1 to %2")
                                            .arg(arguments[1])
                                            .arg(VXMaximumThumbnailSide));
    uint64_t pageNumber = 1;
    if (arguments.size() == 6) {
        pageNumber = arguments[3].toULongLong(&isNumber);
        if (!isNumber || pageNumber < 1 || pageNumber > VXMaximumThumbnailPage)
            return complain(kThumbnailName, QStringLiteral("%1: the page must be a whole number from 1 to %2")
                                                .arg(arguments[3])
                                                .arg(VXMaximumThumbnailPage));
        arguments.remove(2, 2);
    }
    startProgram("thumbnail");
    return withinMemory(kThumbnailName, arguments[2],
                        [&] { return runThumbnail(side, pageNumber, arguments[2], arguments[3]); });
}
