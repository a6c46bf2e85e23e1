// The thumbnail's whole road on arbitrary bytes: a zipped package (bytes
// starting as a zip archive) or the main.xml of a package folder, written to
// a file of this process's own folder and given to the document loader as
// the thumbnailer gives it a document; when it reads, its pages are flowed
// as far as the first page needs and that page is drawn into a 128-pixel
// picture, as the thumbnail is.
// Whatever the document, the loader answers with pages or a reason, never a
// crash, and the picture is drawn without a drawing failure. Inputs may be
// long (see thumbnail_road.options): the faults of depth and length (nested
// tables and text boxes, one paragraph of many characters, stacked marks)
// need room, and the seeds hold one of each.

#include "fuzz/OutsideLeaks.h"
#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "preview/startup/VXPreviewStartUp.h"

#include "pf/Array.h"
#include "pf/Error.h"
#include "pf/GraphicsContext.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace {

const bool roadReady = [] {
    VXPreviewStartUp();
    return true;
}();

// Where each input is written: a file for zipped inputs, a package folder
// holding main.xml for the others.
struct RoadFolder {
    QTemporaryDir folder;
    QString zipped = folder.filePath(QStringLiteral("Input.tarsin"));
    QString package = folder.filePath(QStringLiteral("Package.tarsin"));
    RoadFolder() { QDir().mkpath(package); }
};

QString writtenDocument(const QByteArray& bytes)
{
    static RoadFolder road;
    const bool zipped = bytes.startsWith("PK\x03\x04");
    QFile file(zipped ? road.zipped : road.package + QStringLiteral("/main.xml"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return zipped ? road.zipped : road.package;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)roadReady;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString document = writtenDocument(bytes);
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(document, VXDocumentTypeIdentifierForPath(document));
    loader->setPagesShown(1);   // as the thumbnailer: the flow stops once the first page is settled
    if (pf::Error* error = loader->loadingError()) {
        // A reason is a sentence naming the document.
        if (!error->localizedDescription().startsWith(document))
            std::abort();
        return 0;
    }
    if (loader->plannedPages()->count() == 0)
        return 0;
    const pf::Size page = loader->firstPageSize();
    const double scale = 128 / std::max({page.width, page.height, 1.0});
    auto context = pf::GraphicsContext::createImage(std::max(1, int(page.width * scale)), std::max(1, int(page.height * scale)));
    context->scale(scale, scale);
    if (loader->renderToThumbnailContext(context.get()) && !context->ok())
        std::abort();   // a drawing failure: a number out of range reached the drawing
    return 0;
}
