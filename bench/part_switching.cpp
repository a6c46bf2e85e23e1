// A pane's editor moving between the texts of the 1,000-page book of
// make_book.py made into a document by tarsin-make-book, as a click does:
// from the main text on page 500 into the footnote of a paragraph there,
// then into the first cell of the next table, then back into the main
// text; each switch ends with the caret's page made into its rendered page
// and drawn into an image, as a view would show the caret. Measured: each of
// the three switches, and a caret moved inside the main text (no switch)
// for what the drawing alone costs.
//
// The office suite's peer would be a click into a footnote or a cell; it
// takes clicks only in a window, so its row reports that it could not be
// measured.
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another).

#include "bench/BookKeystroke.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/testing/HeadlessViews.h"
#include "extensions/sample/SampleDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "document/flow/VXPlannedPage.h"
#include "foundation/undo/VXUndoManager.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"

#include "pf/GraphicsContext.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using benchkeystroke::kBookPages;
using benchkeystroke::openPackage;
using benchkeystroke::programFolder;
using benchkeystroke::runTool;
constexpr uint64_t kStartPage = 499;   // page 500

class PaneOwner : public VXMultipartEditorOwner {
public:
    PaneOwner(VXTarsinDocumentModel* model, editingtest::HeadlessDocumentView* view) : model_(model), view_(view) {}
    VXUndoManager* undoManagerForMultipartEditor(VXMultipartEditor*) override { return model_->undoManager(); }
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForMultipartEditor(
        const VXDocumentTextRange* range, VXMultipartEditor*) override
    {
        return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(view_, model_, range);
    }

private:
    VXTarsinDocumentModel* model_;
    editingtest::HeadlessDocumentView* view_;
};

struct Book {
    std::unique_ptr<QTemporaryDir> folder;
    SampleDocumentOwner owner;
    pf::Ref<VXTarsinDocumentModel> model;
    std::unique_ptr<editingtest::HeadlessDocumentView> view;
    std::unique_ptr<PaneOwner> paneOwner;
    pf::Ref<VXMultipartEditor> editor;
    pf::Ref<VXDocumentTextRange> inMain, inNote, inCell;
    std::string error;
};

// The three places of the round: a word on page 500, the first footnote
// after it, the first cell of the first table after it.
bool findPlaces(Book& book)
{
    auto* page = static_cast<VXPlannedPage*>(book.model->plannedPages()->objectAtIndex(kStartPage));
    const pf::AttributedString* main = book.model->mainTextString();
    const QString text = main->string();
    uint64_t at = page->logicalOffset() + page->logicalLength() / 2;
    while (at < uint64_t(text.size()) && !text[qsizetype(at)].isLetter())
        ++at;
    book.inMain = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                                  pf::makeRange(at, 0));
    for (uint64_t i = page->logicalOffset(); i < main->length() && !(book.inNote && book.inCell); ++i) {
        if (!book.inNote)
            if (auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, i, nullptr)))
                book.inNote = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                    VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(i))),
                    pf::makeRange(0, 0));
        if (!book.inCell && main->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr))
            book.inCell = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(i, 0, 0), 0));
    }
    return book.inNote && book.inCell;
}

Book& book()
{
    static Book made = [] {
        Book b;
        sampleDocumentPrepareProgram();
        VXTarsinLayoutServices::install();
        VXPlacedRenderingMaker::installShared();
        VXRenderedPageMaker::installShared();
        b.folder = std::make_unique<QTemporaryDir>();
        const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
        const QString json = b.folder->filePath(QStringLiteral("book.json"));
        const QString document = b.folder->filePath(QStringLiteral("Book.tarsin"));
        if (!runTool(QStringLiteral("python3"), {tool, QString::number(kBookPages), QStringLiteral("--json")}, json) ||
            !runTool(programFolder() + QStringLiteral("/extensions/sample/tarsin-make-book"), {json, document})) {
            b.error = "the book could not be made";
            return b;
        }
        b.model = openPackage(document, &b.owner);
        if (!b.model) {
            b.error = "the book does not open";
            return b;
        }
        b.model->flowTextAndUpdateXrefs();
        if (b.model->plannedPages()->count() <= kStartPage || !findPlaces(b)) {
            b.error = "the book has no footnote and table after page 500";
            return b;
        }
        b.view = std::make_unique<editingtest::HeadlessDocumentView>(b.model.get());
        b.paneOwner = std::make_unique<PaneOwner>(b.model.get(), b.view.get());
        b.editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(b.paneOwner.get(), b.model.get(), 15);
        b.editor->mainFlowEditor()->startWorking();
        return b;
    }();
    return made;
}

// The page that shows the caret, drawn as a view draws it.
bool drawCaretPage(Book& b)
{
    pf::Ref<VXTextFrameAccessorProvider> provider =
        b.editor->textFrameAccessorProviderForTextEditor(b.editor->currentEditor());
    pf::Ref<VXTextFrameAccessorImp> frame =
        provider ? provider->textFrameAccessorAtOffset(b.editor->currentEditor()->selectedRange().location) : nullptr;
    VXTextShowingPage* shown = frame ? frame->enclosingRenderedPage() : nullptr;
    auto* page = shown ? static_cast<editingtest::HeadlessPageView*>(b.view->documentPageForIndex(shown->textPageIndex()))
                       : nullptr;
    if (!page || !page->renderedPage())
        return false;
    const pf::Size size = page->renderedPage()->bounds().size;
    auto image = pf::GraphicsContext::createImage(int(size.width), int(size.height));
    page->renderedPage()->renderInRectContextRenderOptionsRenderingDelegate(pf::Rect{pf::ZeroPoint, size}, image.get(), 0xC7,
                                                                            nullptr);
    return true;
}

// Each timed step is one switch; the steps that bring the editor back to
// the step's start are not timed.
void switchTo(benchmark::State& state, const pf::Ref<VXDocumentTextRange> Book::*from, const pf::Ref<VXDocumentTextRange> Book::*to)
{
    Book& b = book();
    if (!b.error.empty()) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    int drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.editor->selectDocumentTextRangeScroll((b.*from).get(), 0);
        state.ResumeTiming();
        if (!b.editor->selectDocumentTextRangeScroll((b.*to).get(), 1)) {
            state.SkipWithError("the switch was refused");
            return;
        }
        drawn += drawCaretPage(b) ? 1 : 0;
    }
    // Every switch drew the caret's page (a missing page would flatter).
    state.counters["pages_drawn"] = double(drawn);
}

void BM_MainTextToFootnote(benchmark::State& state) { switchTo(state, &Book::inMain, &Book::inNote); }
BENCHMARK(BM_MainTextToFootnote)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_FootnoteToTableCell(benchmark::State& state) { switchTo(state, &Book::inNote, &Book::inCell); }
BENCHMARK(BM_FootnoteToTableCell)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_TableCellToMainText(benchmark::State& state) { switchTo(state, &Book::inCell, &Book::inMain); }
BENCHMARK(BM_TableCellToMainText)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_CaretMovedInsideTheMainText(benchmark::State& state) { switchTo(state, &Book::inMain, &Book::inMain); }
BENCHMARK(BM_CaretMovedInsideTheMainText)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_OfficeSuiteClickPeer(benchmark::State& state)
{
    state.SkipWithError("the office suite takes clicks only in a window: its switch cannot be measured here");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_OfficeSuiteClickPeer);

} // namespace
