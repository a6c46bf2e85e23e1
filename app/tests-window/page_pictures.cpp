// tarsin-page-pictures DOCUMENT SCALE FOLDER [--as-pane]: every page of the
// document as the preview programs draw it (their loader, layout and
// drawing), each into FOLDER/page-N.png at SCALE pixels a point, as a page
// view of the window shows it. With --as-pane, the pages of the document
// opened as the program opens it, drawn as the focused pane of the window
// that has the keyboard draws them with nothing selected and its caret off:
// with the pane's rendering delegate (the document's view options,
// comments, change authors' colours) and a page view's render options. The window tests compare the pages on the screen with these.

#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "preview/startup/VXPreviewStartUp.h"

#include "app/startup/VXTarsinStartUp.h"
#include "window/document/VXTarsinDocument.h"
#include "window/pages/VXPageView.h"

#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/rendering/VXPaneRenderingDelegate.h"

#include "document/flow/VXPlannedPage.h"
#include "document/flow/VXRenderedPage.h"
#include "document/model/VXTarsinDocumentModel.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"

#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}

namespace {

// A pane's controller owner that takes part in nothing.
class PicturesPane : public VXEditorControllerOwner {
public:
    void beNotifiedOfChangeOfTypeObjectEditorController(int32_t, pf::Object*, VXEditorController*) override {}
};

// The picture of one page at the scale, drawn by the block into a page
// rectangle from the origin (y up).
std::unique_ptr<pf::GraphicsContext> pagePicture(pf::Size size, double scale,
                                                 const std::function<void(pf::GraphicsContext*)>& draw)
{
    // As large as a page view showing the page at that scale: the width
    // floored, the height of the page's proportions rounded up, the page
    // drawn to fill the width from the top.
    const double width = std::max(1.0, std::floor(size.width * scale));
    const double height = std::ceil(width / size.width * size.height);
    const double fill = width / size.width;
    std::unique_ptr<pf::GraphicsContext> context = pf::GraphicsContext::createImage(int(width), int(height));
    context->translate(0, height - size.height * fill);
    context->scale(fill, fill);
    draw(context.get());
    return context;
}

int drawAsPane(const QString& document, double scale, const QString& folder)
{
    VXTarsinStartUp();
    pf::Ref<VXTarsinDocument> opened = VXTarsinDocument::openDocumentWithContentsOfFile(document);
    if (!opened) {
        std::fprintf(stderr, "%s: does not open\n", qPrintable(document));
        return 1;
    }
    VXTarsinDocumentModel* model = opened->documentModel();
    model->flowTextAndUpdateXrefs();
    PicturesPane pane;
    pf::Ref<VXEditorController> controller = VXEditorController::initWithOwnerDocumentModel(&pane, model);
    std::shared_ptr<VXRenderingDelegate> delegate = VXMakePaneRenderingDelegate(model, controller->editor());
    // A focused page view of a pane without the annotations pane.
    const uint32_t options = VXPageView::BaseRenderOptions + 0x100 + 0x800;
    const pf::Array* pages = model->plannedPages();
    for (size_t i = 0; pages && i < pages->count(); ++i) {
        auto* plan = static_cast<VXPlannedPage*>(pages->objectAtIndex(i));
        pf::Ref<VXRenderedPage> page = plan->makeRenderedPage(model);
        if (!page) {
            std::fprintf(stderr, "%s: page %zu not rendered\n", qPrintable(document), i + 1);
            return 1;
        }
        const pf::Size size = page->bounds().size;
        VXPageView::markChangesOnPage(page.get(), model);
        std::unique_ptr<pf::GraphicsContext> picture = pagePicture(size, scale, [&](pf::GraphicsContext* context) {
            context->setFillColor(1, 1, 1, 1);
            context->fillRect(pf::makeRect(0, 0, size.width, size.height));
            page->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, size.width, size.height),
                                                                    context, options, delegate.get());
        });
        if (!picture->writePNG(folder + QStringLiteral("/page-%1.png").arg(i + 1))) {
            std::fprintf(stderr, "%s: page %zu not written\n", qPrintable(document), i + 1);
            return 1;
        }
    }
    opened->close();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "--as-pane")) {
        std::fprintf(stderr, "usage: %s DOCUMENT SCALE FOLDER [--as-pane]\n", argv[0]);
        return 2;
    }
    const QString document = QString::fromLocal8Bit(argv[1]);
    const double scale = std::atof(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);
    if (argc == 5) {
        if (drawAsPane(document, scale, folder) != 0) {
            std::fprintf(stderr, "%s: not drawn as a pane\n", argv[1]);
            return 1;
        }
        return 0;
    }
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
        auto one = pf::MutableArray::create();
        one->addObject(pf::Ref<pf::Object>(page));
        uint64_t drawn = 0;
        std::unique_ptr<pf::GraphicsContext> context = pagePicture(page->pageBounds().size, scale, [&](pf::GraphicsContext* c) {
            drawn = loader->renderPlannedPagesInContext(one.get(), c, 1, false);
        });
        if (drawn != 1
            || !context->writePNG(folder + QStringLiteral("/page-%1.png").arg(i + 1))) {
            std::fprintf(stderr, "%s: page %zu not drawn\n", argv[1], i + 1);
            return 1;
        }
    }
    return 0;
}
