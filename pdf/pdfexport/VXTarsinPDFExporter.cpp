#include "pdf/pdfexport/VXTarsinPDFExporter.h"

#include "document/maps/VXOutlineMap.h"
#include "foundation/logging/VXLog.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "rendering/page/VXPDFOutlineWriter.h"
#include "rendering/page/VXTextShowingPage.h"
#include "rendering/annotations/VXAnnotationsPane.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/GraphicsContext.h"
#include "pf/WholeFileWriter.h"

#include <QFileInfo>
#include <QTimeZone>

#include <cerrno>
#include <cmath>

#include <malloc.h>

#include <unistd.h>

namespace {

// The page's background and its content with links and destinations and
// the bars of tracked changes the page was given; no editor marks.
constexpr uint32_t kRenderOptions =
    VXRenderOptionPageBackground | VXRenderOptionPageContent | VXRenderOptionRevisionBars;
// Free memory goes back to the system once in so many pages drawn: a return
// walks the allocator's free lists, which a long book makes long.
constexpr uint64_t kPagesBetweenReturnsOfFreeMemory = 200;

void startPhase(VXOperationProgressNotifier* notifier, const QString& title)
{
    if (notifier)
        notifier->phaseDidStart(title);
}

void reportProgress(VXOperationProgressNotifier* notifier, double percent)
{
    if (notifier)
        notifier->updatePhaseProgress(percent);
}

void finishPhase(VXOperationProgressNotifier* notifier)
{
    if (notifier)
        notifier->phaseDidFinish();
}

// The model counts time in seconds from 2001-01-01, UTC; none for a time
// that is no date.
QDateTime dateOfTimeStamp(double seconds)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e11)
        return QDateTime();
    return reference.addMSecs(qint64(seconds * 1000));
}

// A comment's words as a reader shows them: the text model's placeholders
// of objects and breaks stand for nothing there.
QString plainCommentText(const pf::AttributedString* text)
{
    QString plain = text ? text->string() : QString();
    plain.removeIf([](QChar c) { return (c.unicode() >= 0xF400 && c.unicode() < 0xF900) || c.unicode() == 0x0003; });
    return plain.trimmed();
}

// The size of a note's icon on the page.
constexpr double kNoteIconSize = 16;
// The commented and changed text marked up as the pane's bubbles show it.
constexpr uint32_t kAnnotationHighlights = 0x80;

} // namespace

QString VXTarsinPDFExporter::errorStringFromErrorCode(int code)
{
    switch (code) {
    case NoError:
        return QStringLiteral("No Error");
    case NoPDFContext:
        return QStringLiteral("A PDF context could not be created");
    case ExistingFileNotDeleted:
        return QStringLiteral("The existing file couldn't be deleted");
    case NotCopiedToDestination:
        return QStringLiteral("The exported document couldn't be copied to the destination");
    }
    return QString();
}

void VXTarsinPDFExporter::setErrorCode(ErrorCode code, const QString& details)
{
    details_ = details;
    if (code == NoError) {
        error_ = nullptr;
        return;
    }
    const QString message = errorStringFromErrorCode(code);
    error_ = pf::Error::make(VXTarsinPDFExporterErrorDomain, code,
                             details.isEmpty() ? message : QStringLiteral("%1 (%2)").arg(message, details));
}

bool VXTarsinPDFExporter::exportPDFToPath(const QString& destination, VXOperationProgressNotifier* notifier)
{
    setErrorCode(NoError);
    // The pages go into a file of the destination's folder that has no name
    // until it is complete and flushed; it then takes the destination's place
    // in one step. A folder, a device or a pipe there is refused, a failure
    // or a kill on the way leaves what stood there.
    pf::WholeFileWriter file(destination);
    pf::Ref<pf::Error> fileError;
    if (!file.open(&fileError)) {
        setErrorCode(fileError->code() == EISDIR || fileError->code() == EINVAL ? ExistingFileNotDeleted : NoPDFContext,
                     fileError->localizedDescription());
        return false;
    }
    if (!drawPDFToPath(file.temporaryPath(), notifier)) {
        // The file drawn into has no name the user knows: name the destination.
        const auto code = ErrorCode(error_->code());
        setErrorCode(code, details_.isEmpty() ? destination : QStringLiteral("%1: %2").arg(destination, details_));
        return false;
    }
    if (!file.commit(&fileError)) {
        setErrorCode(NotCopiedToDestination, fileError->localizedDescription());
        return false;
    }
    return true;
}

bool VXTarsinPDFExporter::drawPDFToPath(const QString& path, VXOperationProgressNotifier* notifier)
{
    setErrorCode(NoError);
    if (!pages_ || pages_->pageCount() == 0) {
        setErrorCode(NoPDFContext, QStringLiteral("the document has no page to draw"));
        return false;
    }
    pf::Size size{612, 792};
    if (pf::Ref<VXRenderedPage> first = pages_->renderedPageWithIndex(0))
        size = first->bounds().size;
    std::unique_ptr<pf::GraphicsContext> context = pf::GraphicsContext::createPDF(path, size.width, size.height);
    if (!context) {
        setErrorCode(NoPDFContext);
        return false;
    }
    if (!drawPages(context.get(), notifier)) {
        context->finish();
        return false;
    }
    if (exportOutline_)
        addOutline(context.get(), notifier);
    if (!context->finish()) {
        // Writing is what fails in practice (a full disk, a file too large).
        setErrorCode(context->writeFailed() ? NotCopiedToDestination : NoPDFContext, context->failureReason());
        return false;
    }
    return true;
}

bool VXTarsinPDFExporter::drawPages(pf::GraphicsContext* context, VXOperationProgressNotifier* notifier)
{
    startPhase(notifier, printingProgress_ ? VXLocalizedString("Printing...") : QStringLiteral("Generating pages"));
    const uint64_t count = pages_->pageCount();
    uint64_t drawn = 0;
    for (uint64_t i = 0; i < count; ++i) {
        if (printingProgress_ && notifier)
            notifier->updatePhaseDescription(
                VXLocalizedString("Printing page %u").replace(QLatin1String("%u"), QString::number(firstPageNumber_ + i)));
        reportProgress(notifier, double(i) / double(count) * 100);
        pf::Ref<VXRenderedPage> page = pages_->renderedPageWithIndex(i);
        if (!page)
            continue;
        const pf::Rect pageRect{pf::Point{0, 0}, page->bounds().size};
        context->setPageSize(pageRect.size.width, pageRect.size.height);
        context->saveGState();
        // Whatever the context held before, the page starts white.
        context->setFillColor(1, 1, 1, 1);
        context->fillRect(pageRect);
        if (drawAnnotationsPane_)
            drawPageBesideAnnotationsPane(context, page.get());
        else
            page->renderInRectContextRenderOptionsRenderingDelegate(pageRect, context, kRenderOptions, renderingDelegate_);
        context->restoreGState();
        if (exportAnnotations_)
            addCommentNotes(context, page.get());
        context->endPage();
        ++drawn;
        // Drawing a page makes its lines' runs again and lets them go, and
        // what they took comes back to the allocator in holes between the
        // pages that stay: handed back to the system now and then, it does
        // not add up over a long book.
        if (drawn % kPagesBetweenReturnsOfFreeMemory == 0)
            malloc_trim(0);
        // A write that failed (a full disk) fails every page after it.
        if (!context->ok())
            break;
    }
    finishPhase(notifier);
    if (!context->ok()) {
        setErrorCode(context->writeFailed() ? NotCopiedToDestination : NoPDFContext, context->failureReason());
        return false;
    }
    if (drawn == 0) {
        setErrorCode(NoPDFContext, QStringLiteral("none of the document's pages could be drawn"));
        return false;
    }
    return true;
}

void VXTarsinPDFExporter::addOutline(pf::GraphicsContext* context, VXOperationProgressNotifier* notifier)
{
    if (!autotitleMap_)
        return;
    // The maps are those of the flow that drew the pages, whose items set
    // the destinations the entries open.
    auto outline = VXOutlineMap::create();
    outline->updateWithAutotitleMapBookmarkMapForceUpdate(autotitleMap_, bookmarksMap_, true);
    VXLog_imp(2, "VXTarsinPDFExporter: the outline map holds %llu rows", (unsigned long long)outline->count());
    if (outline->count() == 0)
        return;
    startPhase(notifier, QStringLiteral("Adding structure items to outline"));
    VXPDFOutlineWriter::writeOutlineToContext(outline.get(), autotitleMap_, variableProvider_, includeBookmarks_,
                                              context, separateTagStreams_);
    finishPhase(notifier);
}

std::vector<pf::Ref<VXAnnotationLocation>> VXTarsinPDFExporter::annotationLocationsWithRenderedPage(VXRenderedPage* page) const
{
    auto* showing = dynamic_cast<VXTextShowingPage*>(page);
    if (!showing || !collectAnnotations_)
        return {};
    auto found = pf::MutableArray::create();
    const pf::Ref<pf::Array> ranges = showing->collectTextRanges();
    for (uint64_t i = 0; ranges && i < ranges->count(); ++i)
        if (auto* range = dynamic_cast<VXDocumentTextRange*>(ranges->objectAtIndex(i)))
            for (const pf::Ref<VXAnnotationLocation>& location : collectAnnotations_(range))
                found->addObject(pf::Ref<pf::Object>(location));
    const pf::Ref<pf::Array> placed = showing->positionAndFilterAnnotationLocationsExtraLocation(found.get(), nullptr);
    std::vector<pf::Ref<VXAnnotationLocation>> locations;
    for (uint64_t i = 0; placed && i < placed->count(); ++i)
        if (auto* location = dynamic_cast<VXAnnotationLocation*>(placed->objectAtIndex(i)))
            locations.emplace_back(location);
    return locations;
}

void VXTarsinPDFExporter::addCommentNotes(pf::GraphicsContext* context, VXRenderedPage* page) const
{
    for (const pf::Ref<VXAnnotationLocation>& location : annotationLocationsWithRenderedPage(page)) {
        if (location->locationType() != VXAnnotationLocationTypeComment)
            continue;
        // The icon stands on the line where the commented text begins.
        const pf::Point at = location->locationInPage();
        pf::GraphicsContext::TextNote note;
        note.text = plainCommentText(location->annotationText());
        note.author = location->changeAuthor() ? location->changeAuthor()->name() : QString();
        note.written = dateOfTimeStamp(location->timeStamp());
        context->addPDFTextNote({{at.x, at.y}, {kNoteIconSize, kNoteIconSize}}, note);
    }
}

void VXTarsinPDFExporter::drawPageBesideAnnotationsPane(pf::GraphicsContext* context, VXRenderedPage* page) const
{
    const pf::Size size = page->bounds().size;
    const double width = size.width, height = size.height;
    auto pane = VXAnnotationsPane::initWithSizeOwnerDrawUserNameDrawDate({VXAnnotationsPane::kPaneWidth, height}, nullptr,
                                                                        true, true);
    const std::vector<pf::Ref<VXAnnotationLocation>> locations = annotationLocationsWithRenderedPage(page);
    if (!locations.empty()) {
        auto placed = pf::MutableArray::create();
        for (const pf::Ref<VXAnnotationLocation>& location : locations)
            placed->addObject(pf::Ref<pf::Object>(location));
        pane->setAnnotationLocationsPageOffset(placed.get(), 0);
    }
    // The pane and the page side by side, scaled together into the page.
    const pf::Size paneSize = pane->size();
    const double scale = width / (paneSize.width + annotationsPaneMargin_ + width);
    const pf::Rect paneRect{{annotationsPaneMargin_, height / 2 - scale * paneSize.height / 2},
                            {scale * paneSize.width, scale * paneSize.height}};
    const pf::Rect pageRect{{pf::maxX(paneRect), height / 2 - scale * height / 2}, {scale * width, scale * height}};
    context->saveGState();
    context->translate(pageRect.origin.x, pageRect.origin.y);
    context->scale(scale, scale);
    page->renderInRectContextRenderOptionsRenderingDelegate({{0, 0}, size}, context, kRenderOptions | kAnnotationHighlights,
                                                            renderingDelegate_);
    context->restoreGState();
    context->saveGState();
    context->translate(paneRect.origin.x, paneRect.origin.y);
    context->scale(scale, scale);
    pane->drawInContextRectRenderOptionsRenderingDelegate(context, pane->nominalRect(), kRenderOptions, renderingDelegate_);
    context->restoreGState();
    auto* showing = dynamic_cast<VXTextShowingPage*>(page);
    const double leftMargin = showing ? showing->textPageContentBounds().origin.x : 0;
    pane->drawConnectionsInContext(context, pageRect, scale, paneRect, scale, leftMargin, false,
                                   kRenderOptions | kAnnotationHighlights);
}
