// Floating elements looked up page by page, as a flow asks for those of each
// page it lays out or keeps, in a book with a picture on every page. The
// containers of a document stand in page order and are found by halving;
// the same container read from a file out of page order is scanned, which
// is the cost every lookup had before: the second row is the first's peer.

#include "attributes/values/VXImageData.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXInlineImage.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

pf::Ref<VXFloatingElementsContainer> pictureOnEveryPage(int64_t pages, bool inPageOrder)
{
    auto data = VXImageData::initWithDataExtensionOriginalFileName(QByteArrayLiteral("picture"), "png", "picture");
    auto image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(data, {40, 30}, 0);
    std::vector<pf::Ref<VXFloatingElement>> elements;
    for (int64_t page = 0; page < pages; ++page)
        elements.push_back(VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
            image, QStringLiteral("FE-%1").arg(page), uint64_t(page), {10, 20}));
    if (!inPageOrder)   // the last two pages as a file might hold them
        std::swap(elements[elements.size() - 1], elements[elements.size() - 2]);
    return VXFloatingElementsContainer::initWithAllElements(elements);
}

void BM_FloatingElementsOfEveryPage(benchmark::State& state)
{
    const int64_t pages = state.range(0);
    auto container = pictureOnEveryPage(pages, state.range(1) != 0);
    for (auto _ : state) {
        size_t found = 0;
        for (int64_t page = 0; page < pages; ++page)
            if (const auto* elements = container->floatingElementsForPageIndexInPageRange(uint64_t(page)))
                found += elements->size();
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(state.range(1) ? "in page order" : "read out of order (scanned)");
}

} // namespace

BENCHMARK(BM_FloatingElementsOfEveryPage)
    ->ArgsProduct({{1000, 16000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
