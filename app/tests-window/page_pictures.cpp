// tarsin-page-pictures DOCUMENT SCALE FOLDER: every page of the document as
// the preview programs draw it (their loader, layout and drawing), each into
// FOLDER/page-N.png at SCALE pixels a point, as a page view of the window
// shows it. The window tests compare the
// pages on the screen with these.

#include "extensions/preview/loader/VXDocumentTypeIdentifiers.h"
#include "extensions/preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "extensions/preview/startup/VXPreviewStartUp.h"

#include "document/flow/VXPlannedPage.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"

#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DOCUMENT SCALE FOLDER\n", argv[0]);
        return 2;
    }
    const QString document = QString::fromLocal8Bit(argv[1]);
    const double scale = std::atof(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);
    VXPreviewStartUp();
    pf::Ref<VXTarsinDocumentLoaderAndRenderer> loader =
        VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(document, VXDocumentTypeIdentifierForPath(document));
    if (!loader->hasDocument()) {
        std::fprintf(stderr, "%s: does not open\n", argv[1]);
        return 1;
    }
    const pf::Array* pages = loader->plannedPages();
    for (size_t i = 0; pages && i < pages->count(); ++i) {
        auto* page = static_cast<VXPlannedPage*>(pages->objectAtIndex(i));
        const pf::Size size = page->pageBounds().size;
        // As large as a page view showing the page at that scale: the width
        // floored, the height of the page's proportions rounded up, the page
        // drawn to fill the width from the top.
        const double width = std::max(1.0, std::floor(size.width * scale));
        const double height = std::ceil(width / size.width * size.height);
        const double fill = width / size.width;
        std::unique_ptr<pf::GraphicsContext> context = pf::GraphicsContext::createImage(int(width), int(height));
        context->translate(0, height - size.height * fill);
        context->scale(fill, fill);
        auto one = pf::MutableArray::create();
        one->addObject(pf::Ref<pf::Object>(page));
        if (loader->renderPlannedPagesInContext(one.get(), context.get(), 1, false) != 1
            || !context->writePNG(folder + QStringLiteral("/page-%1.png").arg(i + 1))) {
            std::fprintf(stderr, "%s: page %zu not drawn\n", argv[1], i + 1);
            return 1;
        }
    }
    return 0;
}
