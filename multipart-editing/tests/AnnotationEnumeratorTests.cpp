// Stepping through the annotations of the committed sample in the order
// their bubbles stand on the drawn pages: round the document's end in both
// directions, past pages without annotations, the starting item given first
// when asked, the next of a given location.

#include "multipart-editing/navigation/VXAnnotationLocationEnumerator.h"
#include "multipart-editing/tests/MultipartTestSupport.h"


#include <gtest/gtest.h>

namespace enumeratortest {

using namespace multiparttest;

class PaneOfPages : public VXAnnotationLocationEnumeratorOwner {
public:
    explicit PaneOfPages(OpenedDocument* document) : document_(document) {}
    VXTextShowingPage* renderedPageWithIndex(uint64_t index) override
    {
        auto* page = static_cast<editingtest::HeadlessPageView*>(document_->documentView->documentPageForIndex(index));
        return page ? page->renderedPage() : nullptr;
    }
    uint64_t renderedPageCount() override { return document_->model->plannedPages()->count(); }
    std::vector<pf::Ref<VXAnnotationLocation>> collectAnnotationLocationsForDocumentTextRange(
        const VXDocumentTextRange* range) override
    {
        return document_->model->collectAnnotationLocationsForDocumentTextRange(range);
    }

private:
    OpenedDocument* document_;
};

// The sample holds a tracked change and a comment, both on its second page
// (of four): the pages before and after have none.
class AnnotationEnumerator : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        pane = std::make_unique<PaneOfPages>(&doc);
        ASSERT_GE(pane->renderedPageCount(), 3u);
        for (uint64_t page = 0; page < pane->renderedPageCount(); ++page) {
            const uint64_t count = VXAnnotationLocationEnumerator::annotationLocationsForPageIndexOwner(page, pane.get())->count();
            if (count > 0) {
                ASSERT_EQ(shown, pf::NotFound) << "a second page with annotations";
                shown = page;
                ASSERT_EQ(count, 2u);
            }
        }
        ASSERT_NE(shown, pf::NotFound);
        pf::Ref<pf::Array> onPage = VXAnnotationLocationEnumerator::annotationLocationsForPageIndexOwner(shown, pane.get());
        first = where(pf::as<VXAnnotationLocation>(onPage->objectAtIndex(0)));
        second = where(pf::as<VXAnnotationLocation>(onPage->objectAtIndex(1)));
        ASSERT_NE(first, second);
    }
    static uint64_t where(const VXAnnotationLocation* location) { return location->documentTextRange()->rootOffset(); }
    // Where each annotation the walk answers stands, until it ends.
    std::vector<uint64_t> walk(int64_t index, bool forward, bool supplyFirst)
    {
        pf::Ref<VXAnnotationLocationEnumerator> e =
            VXAnnotationLocationEnumerator::annotationEnumeratorWithOwnerPageIndexIndexInPageForwardSupplyFirstItem(
                pane.get(), shown, index, forward, supplyFirst);
        std::vector<uint64_t> places;
        while (VXAnnotationLocation* next = e->nextAnnotation()) {
            places.push_back(where(next));
            if (places.size() > 10)
                break;
        }
        return places;
    }

    OpenedDocument doc;
    std::unique_ptr<PaneOfPages> pane;
    uint64_t shown = pf::NotFound;
    uint64_t first = 0, second = 0;
};

TEST_F(AnnotationEnumerator, TheWalkGoesRoundTheDocumentPastPagesWithoutAnnotations)
{
    struct Case {
        int64_t index;
        bool forward, supplyFirst;
        std::vector<uint64_t> (*expected)(uint64_t first, uint64_t second);
    } const cases[] = {
        // From the second, forward: round the end and the empty pages to the
        // first, then back at the start.
        {1, true, false, [](uint64_t a, uint64_t) { return std::vector<uint64_t>{a}; }},
        // From the first, backward: round the start to the second.
        {0, false, false, [](uint64_t, uint64_t b) { return std::vector<uint64_t>{b}; }},
        // The starting item given first when asked.
        {0, true, true, [](uint64_t a, uint64_t b) { return std::vector<uint64_t>{a, b}; }},
        {1, false, true, [](uint64_t a, uint64_t b) { return std::vector<uint64_t>{b, a}; }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk(c.index, c.forward, c.supplyFirst), c.expected(first, second))
            << c.index << " " << c.forward << " " << c.supplyFirst;
}

TEST_F(AnnotationEnumerator, TheNextOfAGivenLocationIsFoundOnItsPageOnly)
{
    pf::Ref<pf::Array> onPage = VXAnnotationLocationEnumerator::annotationLocationsForPageIndexOwner(shown, pane.get());
    auto* second = pf::as<VXAnnotationLocation>(onPage->objectAtIndex(1));
    pf::Ref<VXAnnotationLocation> after =
        VXAnnotationLocationEnumerator::nextAnnotationLocationForAnnotationInPageIndexForwardOwner(second, shown, true, pane.get());
    ASSERT_TRUE(after);
    EXPECT_EQ(where(after.get()), first);
    const uint64_t elsewhere = shown == 0 ? 1 : 0;
    EXPECT_FALSE(VXAnnotationLocationEnumerator::nextAnnotationLocationForAnnotationInPageIndexForwardOwner(
        second, elsewhere, true, pane.get()));
}

} // namespace enumeratortest
