/*
 * Lays out a text without measuring any of it: pages are cut by character offset alone, so the
 * line and column providers do no work and only carry their parameters to the engine. The engine
 * reads the text from the one, the paper from the other, and appends its planned pages to the
 * column provider's array. A planned page later makes a rendered page, which draws a caption fixed
 * at that moment. The layout's flow count is shared by all this: the engine raises it, the pages
 * keep its value, and the cross-reference map is chosen by it.
 */
#include "preview/testing/PreviewTestLayout.h"

#include "document/flow/VXLayoutProcessOwner.h"
#include "document/flow/VXLineNumberingState.h"
#include "document/flow/VXPageMap.h"
#include "document/maps/VXAutotitleMap.h"
#include "foundation/containers/VXRefreshRangeArray.h"

#include "pf/AttributedString.h"
#include "pf/GraphicsContext.h"

#include <cairo.h>

namespace previewtest {

namespace {

// Paper when the document's page map keeps none.
constexpr pf::Size kLetterPaper{612, 792};

class PreviewTestLineProvider : public VXLineProvider {
public:
    explicit PreviewTestLineProvider(const VXLineProviderParameters& parameters) : parameters(parameters) {}
    VXLineProviderParameters parameters;
};

class PreviewTestColumnProvider : public VXColumnProvider {
public:
    explicit PreviewTestColumnProvider(const VXColumnProviderParameters& parameters) : parameters(parameters) {}
    pf::Array* plannedPages() const override { return pages.get(); }
    VXColumnProviderParameters parameters;
    // Empty until runLayout appends to it; plannedPages() hands out a bare pointer, so the array
    // lives only as long as this provider and whoever else holds a reference.
    pf::Ref<pf::MutableArray> pages = pf::MutableArray::create();
};

// Where the pages of the text start: after each page break, or evenly.
std::vector<uint64_t> pageStarts(const pf::AttributedString* text, uint64_t fixedPageCount)
{
    const uint64_t length = text->length();
    std::vector<uint64_t> starts{0};
    if (fixedPageCount > 0) {
        // Whole-number division spreads the remainder: 10 characters in 3 pages start at 0, 3 and
        // 6, with lengths 3, 3 and 4. A text shorter than the count repeats starts, which gives
        // empty pages but keeps the count.
        for (uint64_t page = 1; page < fixedPageCount; ++page)
            starts.push_back(length * page / fixedPageCount);
        return starts;
    }
    // The last character is not looked at, so a break that ends the text opens no empty page: in
    // six characters with breaks at 2 and 5 the starts are 0 and 3. An empty text still gives one
    // page, of length 0.
    for (uint64_t offset = 0; offset + 1 < length; ++offset)
        if (text->characterAtIndex(offset).unicode() == 0x000C)
            starts.push_back(offset + 1);
    return starts;
}

// Keeps a bare pointer to the layout, which must outlive the engine.
class PreviewTestEngine : public VXLayoutEngine {
public:
    PreviewTestEngine(const PreviewTestLayout* layout, const VXLayoutEngineParameters& parameters)
        : layout_(layout), parameters_(parameters)
    {
    }

    void runLayout(VXOperationProgressNotifier*) override
    {
        // Counted before any page is made, so the pages of the first flow carry 1, not 0.
        const int flow = ++layout_->flowCount;
        // The casts are unchecked: they hold because the same layout makes both providers and the
        // engine.
        auto* lines = static_cast<PreviewTestLineProvider*>(parameters_.lineProvider);
        auto* columns = static_cast<PreviewTestColumnProvider*>(parameters_.columnProvider);
        const pf::AttributedString* text = lines->parameters.text;
        pf::Size paper = columns->parameters.pageMap ? columns->parameters.pageMap->paperSize() : pf::Size{};
        // Written as a negated test so that a side that is not a number falls back too, as zero
        // and negative ones do.
        if (!(paper.width > 0) || !(paper.height > 0))
            paper = kLetterPaper;
        const std::vector<uint64_t> starts = pageStarts(text, layout_->fixedPageCount);
        for (uint64_t i = 0; i < starts.size(); ++i) {
            const uint64_t end = i + 1 < starts.size() ? starts[i + 1] : text->length();
            const pf::Size size = i < layout_->pageSizes.size() ? layout_->pageSizes[i] : paper;
            columns->pages->addObject(pf::make<PreviewTestPage>(text, i, starts[i], end - starts[i], size, flow));
        }
    }
    bool didProcessNotes() const override { return false; }

private:
    const PreviewTestLayout* layout_;
    VXLayoutEngineParameters parameters_;
};

} // namespace

pf::Ref<VXPageMap> PreviewTestLayout::makePageMap() const { return pf::make<VXPageMap>(); }
pf::Ref<VXAutotitleMap> PreviewTestLayout::makeAutotitleMap() const { return pf::make<VXAutotitleMap>(); }

pf::Ref<VXXRefMap> PreviewTestLayout::makeXRefMap(const pf::Dictionary*, VXXRefMapOwner*, uint64_t) const
{
    // The map filled by the pass after the first flow is made while the
    // count of flows is 1.
    return pf::make<PreviewTestXRefMap>(changeReferencesInFirstFlow && flowCount == 1);
}

pf::Ref<VXLineNumberingState> PreviewTestLayout::makeLineNumberingState() const
{
    return pf::make<VXLineNumberingState>();
}

pf::Ref<VXLineCache> PreviewTestLayout::makeLineCache(const pf::Array* plannedPages, VXTextModelDemage,
                                                      VXRefreshRangeArray*) const
{
    // A null array is recorded as 0, so the list has one entry for each call.
    lineCacheOldPageCounts.push_back(plannedPages ? plannedPages->count() : 0);
    return pf::make<VXLineCache>();
}

pf::Ref<VXLineProvider> PreviewTestLayout::makeLineProvider(const VXLineProviderParameters& parameters) const
{
    return pf::make<PreviewTestLineProvider>(parameters);
}

pf::Ref<VXColumnProvider> PreviewTestLayout::makeColumnProvider(const VXColumnProviderParameters& parameters) const
{
    return pf::make<PreviewTestColumnProvider>(parameters);
}

pf::Ref<VXLayoutEngine> PreviewTestLayout::makeLayoutEngine(const VXLayoutEngineParameters& parameters) const
{
    return pf::make<PreviewTestEngine>(this, parameters);
}

PreviewTestPage::PreviewTestPage(const pf::AttributedString* text, uint64_t index, uint64_t offset, uint64_t length,
                                 pf::Size size, int flow)
    : text_(text), index_(index), offset_(offset), length_(length), size_(size), flow_(flow)
{
}

pf::Ref<VXRenderedPage> PreviewTestPage::makeRenderedPageForLayoutOwner(VXLayoutProcessOwner* owner,
                                                                        VXTextVariableProvider*) const
{
    // The cut at 40 stops at the page's own length, so a short page's caption never shows text of
    // the next one.
    QString start = text_->string().mid(qsizetype(offset_), qsizetype(std::min<uint64_t>(length_, 40)));
    start.replace(QChar(0x000C), QLatin1Char(' '));
    // The text goes in last, so a "%1" within it is not taken for a place to fill.
    const QString caption = QStringLiteral("Page %1 of %2 flow %3: %4")
                                .arg(index_ + 1)
                                .arg(owner->lastFlowPageCount())
                                .arg(flow_)
                                .arg(start.simplified());
    return pf::make<PreviewTestRenderedPage>(size_, caption);
}

void PreviewTestRenderedPage::renderInRectContextRenderOptionsRenderingDelegate(pf::Rect rect,
                                                                               pf::GraphicsContext* context,
                                                                               uint32_t renderOptions,
                                                                               VXRenderingDelegate*)
{
    lastRenderOptions = renderOptions;
    // A bar across the top, and the caption under it in Cairo's own text,
    // upright in the context's upward space.
    context->setFillColor(0, 0, 0, 1);
    // Measured down from the top edge, the bar covers 28 to 40, clear of the caption's baseline at
    // 60.
    context->fillRect(pf::Rect{pf::Point{rect.origin.x + 36, rect.origin.y + rect.size.height - 40},
                               pf::Size{rect.size.width - 72, 12}});
    cairo_t* cr = context->cairoContext();
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y + rect.size.height);
    // With the origin moved to the top left corner, the flip makes y grow downward; without it the
    // glyphs would stand on their heads.
    cairo_scale(cr, 1, -1);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    cairo_move_to(cr, 36, 60);
    cairo_show_text(cr, caption_.toUtf8().constData());
    cairo_restore(cr);
}

pf::Ref<VXRefreshRangeArray> PreviewTestXRefMap::processChangedItemsWithString(const pf::AttributedString* mainText)
{
    return VXRefreshRangeArray::initWithStringLength(mainText ? mainText->length() : 0);
}

} // namespace previewtest
