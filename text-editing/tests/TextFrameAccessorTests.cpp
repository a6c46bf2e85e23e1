// Text frame accessors and their provider over the flowed sample, in a
// headless document view: carets, refreshing and scrolling, transforms
// between views, the frames of the main text in text order, measuring a
// caret by its edge, and the hit tests across frames.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/accessors/VXTextFrameHitTesting.h"
#include "text-editing/accessors/VXTransformFunctions.h"

#include "foundation/testing/LogCapture.h"
#include "text/parts/VXDocumentPart.h"
#include "strikes/box/VXStrikeBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace editingtest;

// Opens and flows the sample afresh for each test, then builds one provider located at the start
// of its main text. Tests ask that provider for an accessor at an offset, take rectangles in the
// accessor's own frame space, and map them into a view before comparing them or using them as hit
// points. The document view's recording view keeps the refresh and scroll requests, so nothing has
// to be drawn on a screen. The document must be flowed before the provider is asked for frames.
class FrameAccessorTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes googletest skip the test body, so the tests can use doc_ and
    // provider_ without checking them again.
    void SetUp() override
    {
        doc_ = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc_.model);
        provider_ = providerFor(VXDocumentPart::mainColumnPart());
        ASSERT_TRUE(provider_);
    }
    // The empty range at 0 serves only to name the part. The provider made from it is not limited
    // to that offset, as the tests ask it for offsets throughout the part.
    pf::Ref<VXTextFrameAccessorProviderImp> providerFor(const pf::Ref<VXDocumentPart>& part)
    {
        pf::Ref<VXDocumentTextRange> at =
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(0, 0));
        return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(doc_.documentView.get(),
                                                                                         doc_.model.get(), at.get());
    }
    // An offset inside a line of English text.
    uint64_t englishOffset() const
    {
        // The sentence has to be in the sample: indexOf gives -1 when it is missing, which would
        // wrap to offset 4 here after adding 5. Five characters in, a short range from this offset
        // stays inside the sentence.
        return uint64_t(doc_.model->mainTextString()->string().indexOf(sample::kEnglishSentence)) + 5;
    }

    // Declared before provider_, so it is destroyed after it. The provider is built from raw
    // pointers to the view and model held here.
    OpenedDocument doc_;
    pf::Ref<VXTextFrameAccessorProviderImp> provider_;
};

TEST_F(FrameAccessorTest, CaretsRefreshAndScrollAsRectanglesOfTheView)
{
    pf::Ref<VXTextFrameAccessorImp> accessor = provider_->textFrameAccessorAtOffset(englishOffset());
    ASSERT_TRUE(accessor);
    RecordingView* view = doc_.documentView->view();

    // A length of 0 asks for a caret and true for its leading edge. The caret comes back as a
    // rectangle 2 wide, not 0, so it has an area that can be refreshed or intersected.
    const pf::Rect caret = accessor->unionRectForEdgedRange(VXEdgedRangeMake(englishOffset(), 0, true));
    EXPECT_DOUBLE_EQ(caret.size.width, 2);
    EXPECT_GT(caret.size.height, 8);
    const pf::Rect word = accessor->unionRectForEdgedRange(VXEdgedRangeMake(englishOffset(), 4, true));
    EXPECT_GT(word.size.width, 10);

    accessor->refreshRenderingOfEdgedRange(VXEdgedRangeMake(englishOffset(), 4, true));
    ASSERT_EQ(view->refreshed.size(), 1u);
    // The order matters for an exact match: map the word into the view, round it to integral
    // bounds, then grow it by 1 on each side, since a negative inset enlarges. Growing before the
    // mapping would scale the margin too.
    const pf::Rect expected =
        pf::insetRect(pf::integralRect(VXAffineTransformApplyToRect(accessor->transform(), word)), -1, -1);
    EXPECT_EQ(view->refreshed[0], expected);

    // Behaviours 0 and 7 ask for no scroll. 1 centres without forcing, 2 does both, and 3 and 4
    // force without centring. 3 and 4 share their flags and differ in the rectangle shown.
    const struct {
        int32_t behaviour;
        bool scrolls, force, center;
    } cases[] = {{0, false, false, false}, {1, true, false, true}, {2, true, true, true},
                 {4, true, true, false},   {3, true, true, false}, {7, false, false, false}};
    for (const auto& c : cases) {
        // The view appends its requests, so without clearing them the count below would include
        // those of earlier cases.
        view->scrolls.clear();
        accessor->scrollToShowEdgedRangeBehavior(VXEdgedRangeMake(englishOffset(), 4, true), c.behaviour);
        // Fatal on a mismatch, because scrolls[0] is read below.
        ASSERT_EQ(view->scrolls.size(), c.scrolls ? 1u : 0u) << c.behaviour;
        if (!c.scrolls)
            continue;
        EXPECT_EQ(view->scrolls[0].force, c.force) << c.behaviour;
        EXPECT_EQ(view->scrolls[0].center, c.center) << c.behaviour;
        // Behaviour 3 shows the whole text page, grown by 10 on each side in page units before the
        // page's transform is applied. The other scrolling cases show just the word, through the
        // frame's own transform.
        const pf::Rect shown = c.behaviour == 3
            ? VXAffineTransformApplyToRect(accessor->pageRenderingTransform(),
                                           pf::insetRect(accessor->enclosingRenderedPage()->textPageBounds(), -10, -10))
            : VXAffineTransformApplyToRect(accessor->transform(), word);
        EXPECT_EQ(view->scrolls[0].rect, shown) << c.behaviour;
    }
}

TEST_F(FrameAccessorTest, PointsGoThroughTheWindowToOtherViewsAndBack)
{
    pf::Ref<VXTextFrameAccessorImp> accessor = provider_->textFrameAccessorAtOffset(englishOffset());
    ASSERT_TRUE(accessor);
    // This view takes a point (x, y) to (2x + 30, 2y - 40) in the window, so the way back is ((x -
    // 30) / 2, (y + 40) / 2). A window point (130, 60) lies at (50, 50) in it.
    VXAffineTransform scaled;
    scaled.a = 2;
    scaled.d = 2;
    scaled.tx = 30;
    scaled.ty = -40;
    auto other = pf::make<RecordingView>(scaled);
    const pf::Point p{12.5, 7.25};
    const pf::Point inOwn = accessor->transPointToView(p, accessor->view());
    // For the accessor's own view the result must be exactly the frame transform's. The checks
    // through the other view allow 1e-9 for the rounding of the inverted scale.
    EXPECT_EQ(inOwn, VXAffineTransformApplyToPoint(accessor->transform(), p));
    const pf::Point inOther = accessor->transPointToView(p, other.get());
    // Expected values are taken straight from inOwn, which holds because the document view's
    // coordinates equal the window's here.
    EXPECT_NEAR(inOther.x, (inOwn.x - 30) / 2, 1e-9);
    EXPECT_NEAR(inOther.y, (inOwn.y + 40) / 2, 1e-9);
    const pf::Point back = accessor->transPointFromView(inOther, other.get());
    EXPECT_NEAR(back.x, p.x, 1e-9);
    EXPECT_NEAR(back.y, p.y, 1e-9);
    const pf::Rect r = pf::makeRect(1, 2, 30, 10);
    // A rectangle's size must follow the scale but not the translation: the width is halved going
    // out and doubled coming back, to 30 again.
    const pf::Rect round = accessor->transRectFromView(accessor->transRectToView(r, other.get()), other.get());
    EXPECT_NEAR(round.origin.x, 1, 1e-9);
    EXPECT_NEAR(round.size.width, 30, 1e-9);
}

TEST_F(FrameAccessorTest, TheMainTextIsOneFramePerColumnBoxInTextOrder)
{
    pf::Ref<pf::Array> all = provider_->allTextFrameAccessors();
    ASSERT_GE(all->count(), doc_.model->plannedPages()->count());
    // Running end of the text covered so far. Each box has to start exactly there, so a gap or an
    // overlap between two boxes fails: after a box of 1200 characters from 0, the next must start
    // at 1200.
    uint64_t expectedStart = 0;
    uint64_t previousPage = 0;
    for (const pf::Ref<pf::Object>& object : *all) {
        auto* accessor = static_cast<VXTextFrameAccessorImp*>(object.get());
        EXPECT_TRUE(dynamic_cast<VXMainColumnStrikeBox*>(accessor->strikeContainer()));
        EXPECT_EQ(accessor->logicalRange().location, expectedStart);
        // Equal page indexes are allowed, since one page can hold several column boxes; going back
        // to an earlier page is not.
        EXPECT_GE(accessor->enclosingRenderedPage()->textPageIndex(), previousPage);
        EXPECT_TRUE(provider_->isRelevantStrikeContainer(accessor->strikeContainer()));
        expectedStart += accessor->logicalRange().length;
        previousPage = accessor->enclosingRenderedPage()->textPageIndex();
    }
    EXPECT_EQ(expectedStart, doc_.model->mainTextString()->length()) << "the end of text stands in the last box";

    // The class operation finds the same boxes page by page.
    uint64_t index = 0;
    // index runs on across the pages, so the boxes found page by page, laid end to end, must match
    // the provider's list in order.
    for (uint64_t p = 0; p < doc_.model->plannedPages()->count(); ++p) {
        pf::Ref<pf::Array> onPage =
            VXTextFrameAccessorProviderImp::allMainFlowContainersForPageView(doc_.documentView->documentPageForIndex(p));
        for (const pf::Ref<pf::Object>& object : *onPage) {
            ASSERT_LT(index, all->count());
            // Compares the boxes and not the accessors, because two accessors can stand over the
            // same box.
            EXPECT_EQ(static_cast<VXTextFrameAccessorImp*>(object.get())->strikeContainer(),
                      static_cast<VXTextFrameAccessorImp*>(all->objectAtIndex(index++))->strikeContainer());
        }
    }
    // Catches pages that yield too few boxes, which the loop alone would let pass.
    EXPECT_EQ(index, all->count());

    // Each box but the first has the one before it as its predecessor.
    for (uint64_t i = 0; i < all->count(); ++i) {
        pf::Ref<VXTextFrameAccessorImp> before =
            provider_->textFrameAccessorPreceedingAccessor(static_cast<VXTextFrameAccessorImp*>(all->objectAtIndex(i)));
        if (i == 0) {
            EXPECT_FALSE(before);
        } else {
            ASSERT_TRUE(before) << i;
        }
        if (before) {
            EXPECT_EQ(before->strikeContainer(),
                      static_cast<VXTextFrameAccessorImp*>(all->objectAtIndex(i - 1))->strikeContainer());
        }
    }
}

TEST_F(FrameAccessorTest, ACaretOnTheTrailingEdgeIsMeasuredInTheFrameOfTheCharacterBeforeIt)
{
    pf::Ref<pf::Array> all = provider_->allTextFrameAccessors();
    ASSERT_GE(all->count(), 2u);
    auto* second = static_cast<VXTextFrameAccessorImp*>(all->objectAtIndex(1));
    // This one offset is both the end of the first frame and the start of the second, so only the
    // edge flag can tell which frame a caret there belongs to.
    const uint64_t start = second->logicalRange().location;
    VXEditorView* view = doc_.documentView->view();
    const pf::Rect leading = provider_->boundsForEdgedRangeInView(VXEdgedRangeMake(start, 0, true), view);
    // With false the caret sits on the trailing edge of the character at start - 1, which lies in
    // the first frame.
    const pf::Rect trailing = provider_->boundsForEdgedRangeInView(VXEdgedRangeMake(start, 0, false), view);
    const pf::Rect secondFrame = second->transRectToView(pf::Rect{pf::ZeroPoint, second->textFrameSize()}, view);
    // Widening the caret by 1 on both sides makes one standing right on the frame's border count
    // as touching it. The same widening in the next check shows that the trailing caret is clearly
    // elsewhere.
    EXPECT_TRUE(pf::rectIntersectsRect(pf::insetRect(leading, -1, 0), secondFrame));
    EXPECT_FALSE(pf::rectIntersectsRect(pf::insetRect(trailing, -1, 0), secondFrame));
    // A range over the two frames unites what each shows.
    const pf::Rect across = provider_->boundsForEdgedRangeInView(VXEdgedRangeMake(start - 3, 6, true), view);
    // The range takes three characters from each frame: with start at 1200, 1197 to 1199 and 1200
    // to 1202. Each half must lie in the union, with 0.01 allowed for rounding.
    EXPECT_TRUE(pf::rectContainsRect(pf::insetRect(across, -0.01, -0.01),
                                     provider_->boundsForEdgedRangeInView(VXEdgedRangeMake(start, 3, true), view)));
    EXPECT_TRUE(pf::rectContainsRect(pf::insetRect(across, -0.01, -0.01),
                                     provider_->boundsForEdgedRangeInView(VXEdgedRangeMake(start - 3, 3, true), view)));
}

TEST_F(FrameAccessorTest, AProviderNeedsALocationAndAView)
{
    // Has to exist before the two refused calls, so that it catches the line each of them logs.
    LogCapture log;
    pf::Ref<VXDocumentTextRange> at = VXDocumentTextRange::plainLocation(0);
    EXPECT_FALSE(VXTextFrameAccessorProviderImp::initWithLocationDocumentViewSingleViewDocumentModel(
        nullptr, doc_.documentView.get(), nullptr, nullptr));
    EXPECT_FALSE(VXTextFrameAccessorProviderImp::initWithLocationDocumentViewSingleViewDocumentModel(at.get(), nullptr,
                                                                                                   nullptr, nullptr));
    // One line per refusal. It is fatal because the first line is read next.
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines()[0].endsWith(
        "-[VXTextFrameAccessorProviderImp initWithLocation:documentView:singleView:documentModel:] called with nil "
        "location or view"))
        << log.lines()[0].toStdString();
    // Past the text there is no frame; a single view answers only for its box.
    EXPECT_FALSE(provider_->textFrameAccessorAtOffset(doc_.model->mainTextString()->length() + 10));
    pf::Ref<VXTextFrameAccessorImp> first = provider_->textFrameAccessorAtOffset(0);
    ASSERT_TRUE(first);
    HeadlessSingleView field(first->strikeContainer());
    pf::Ref<VXTextFrameAccessorProviderImp> single = VXTextFrameAccessorProviderImp::initWithSingleViewLocation(&field, at.get());
    ASSERT_TRUE(single);
    EXPECT_EQ(single->allTextFrameAccessors()->count(), 1u);
    EXPECT_EQ(single->textFrameAccessorAtOffset(0)->view(), field.view());
    // The first box starts at 0, so its length is the first offset beyond it. The document's
    // provider would find the next box there, but the single view has no other.
    EXPECT_FALSE(single->textFrameAccessorAtOffset(first->logicalRange().length));
}

TEST_F(FrameAccessorTest, HitsFindTheFrameUnderThePointTheNearestOneOrNone)
{
    VXEditorView* view = doc_.documentView->view();
    // An empty list of frames gives NotFound, even though the point itself is valid.
    EXPECT_EQ(VXHitTestPointInTextFramesWithParentView(pf::MutableArray::create().get(), view, pf::Point{1, 1}).offset,
              pf::NotFound);
    pf::Ref<VXTextFrameAccessorImp> accessor = provider_->textFrameAccessorAtOffset(englishOffset());
    ASSERT_TRUE(accessor);
    auto frames = pf::MutableArray::create();
    frames->addObject(accessor);
    // A second accessor over the same box: overlapping frames hit the first.
    frames->addObject(pf::make<VXTextFrameAccessorImp>(accessor->strikeContainer(), accessor->transform(), accessor->view(),
                                                       accessor->enclosingRenderedPage(),
                                                       accessor->pageRenderingTransform()));
    const pf::Rect caret = accessor->transRectToView(
        accessor->unionRectForEdgedRange(VXEdgedRangeMake(englishOffset(), 1, true)), view);
    // The middle of a one-character range is as far as possible from both neighbours, so the hit
    // must report this character's own offset.
    const pf::Point inside{pf::midX(caret), pf::midY(caret)};
    EXPECT_EQ(VXTextFrameAccessorHitByPointInTextFramesWithParentView(frames.get(), view, inside), accessor.get());
    EXPECT_EQ(VXHitTestPointInTextFramesWithParentView(frames.get(), view, inside).offset, englishOffset());
    // In the margin left of the column the column is still found.
    const pf::Rect frame = accessor->transRectToView(pf::Rect{pf::ZeroPoint, accessor->textFrameSize()}, view);
    // Keeps the height of the text line but lies 30 outside the frame, so only the search for the
    // nearest frame can find it.
    const pf::Point margin{pf::minX(frame) - 30, inside.y};
    EXPECT_EQ(VXTextFrameAccessorHitByPointInTextFramesWithParentView(frames.get(), view, margin), accessor.get());
}

TEST_F(FrameAccessorTest, SelectionRegionsAndDragImagesOfARange)
{
    pf::Ref<VXTextFrameAccessorImp> accessor = provider_->textFrameAccessorAtOffset(englishOffset());
    ASSERT_TRUE(accessor);
    // Starts out non-zero, so that the zero rectangle expected below proves that the call resets
    // bounds even when it returns no region.
    pf::Rect bounds = pf::makeRect(1, 1, 1, 1);
    EXPECT_FALSE(VXSelectionRegionForRangeInContainer(pf::makeRange(englishOffset(), 0), accessor->strikeContainer(), &bounds));
    EXPECT_EQ(bounds, pf::ZeroRect);
    EXPECT_FALSE(VXImageForRangeInTextFrameAccessor(englishOffset(), 0, accessor.get(), false).image);

    auto rects = VXSelectionRegionForRangeInContainer(pf::makeRange(englishOffset(), 6), accessor->strikeContainer(), &bounds);
    ASSERT_TRUE(rects);
    ASSERT_FALSE(rects->empty());
    for (const pf::Rect& r : *rects)
        EXPECT_TRUE(pf::rectContainsRect(pf::insetRect(bounds, -0.01, -0.01), r));
    VXDragImage image = VXImageForRangeInTextFrameAccessor(englishOffset(), 6, accessor.get(), false);
    ASSERT_TRUE(image.image);
    // The image is as large as the region's bounds, and its origin is the bounds' origin mapped
    // into the view, so the dragged text starts right over the text on the page.
    EXPECT_EQ(image.size, bounds.size);
    EXPECT_EQ(image.origin, accessor->transPointToView(bounds.origin, accessor->view()));
}

// A range over two lines drags as the text of those lines alone: the image
// is clipped to the two line rectangles and drawn 70 percent opaque.
TEST_F(FrameAccessorTest, ADragImageOverTwoLinesIsClippedToThemAndSeventyPercentOpaque)
{
    pf::Ref<VXTextFrameAccessorImp> accessor = provider_->textFrameAccessorAtOffset(englishOffset());
    ASSERT_TRUE(accessor);
    const pf::Range range = pf::makeRange(englishOffset(), 120);
    pf::Rect bounds;
    auto rects = VXSelectionRegionForRangeInContainer(range, accessor->strikeContainer(), &bounds);
    ASSERT_TRUE(rects);
    ASSERT_GE(rects->size(), 2u) << "the range must cover two lines";
    VXDragImage image = VXImageForRangeInTextFrameAccessor(range.location, range.length, accessor.get(), false);
    ASSERT_TRUE(image.image);
    const double scale = image.size.width / bounds.size.width;
    // Pixels arrive as one sequence without coordinates, so the row width is needed to recover
    // them. A width of 300.4 gives rows of 301 pixels, and pixel 602 is then x 0, y 2.
    const int width = int(std::ceil(image.size.width));
    int index = 0, inked = 0, outsideInk = 0, overOpaque = 0;
    image.image->transformImagePixels([&](uint32_t pixel) {
        const int x = index % width, y = index / width;
        ++index;
        // Alpha is the top byte of the 32-bit pixel, from 0 to 255.
        const uint32_t alpha = pixel >> 24;
        // The pixel's centre in the container's space, which grows upwards
        // while the image's rows go down from its top.
        const pf::Point p{bounds.origin.x + (x + 0.5) / scale, bounds.origin.y + bounds.size.height - (y + 0.5) / scale};
        bool inside = false;
        // Each rectangle is grown by 1 so that a pixel partly covered at the clip's edge does not
        // count as ink outside it.
        for (const pf::Rect& r : *rects)
            inside = inside || pf::rectContainsPoint(pf::insetRect(r, -1, -1), p);
        if (!inside && alpha != 0)
            ++outsideInk;
        if (alpha > 0)
            ++inked;
        // 70 percent of 255 is 178.5. The limit of 181 leaves a little room for rounding.
        if (alpha > 181)
            ++overOpaque;
        // Handing the pixel back unchanged makes the transform a plain read of the image.
        return pixel;
    });
    // Without this an empty image would pass the two checks below.
    EXPECT_GT(inked, 50) << "the text is drawn";
    EXPECT_EQ(outsideInk, 0) << "nothing outside the two line rectangles";
    EXPECT_EQ(overOpaque, 0) << "no pixel more than 70 percent opaque";
}

} // namespace
