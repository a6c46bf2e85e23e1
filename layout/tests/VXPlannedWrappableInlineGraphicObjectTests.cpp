// Renderings of placed inline objects and floating elements, through a
// recording maker in place of the rendering library's.

#include "layout/wrap/VXPlannedWrappableInlineGraphicObject.h"

#include "layout/wrap/VXPlannedFloatingElement.h"
#include "layout/wrap/VXPlannedWrappableInlineImage.h"
#include "layout/wrap/VXPlannedWrappableInlineTextBox.h"
#include "layout/wrap/VXWrapRenderingMaker.h"
#include "layout/tests/WrapZonesTestSupport.h"

#include "structures/objects/VXFloatingElement.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

// Drives the rendering calls of planned text boxes, images and floating elements, and checks what
// they ask of the maker. Each request becomes a plain record: the content comes first as a "box"
// or "image", and a "wrappable" or "floating" record then holds it as its inner object with the
// placement. The fixture registers the maker globally before each of its tests and clears it
// afterwards. The plain tests at the end run with no maker registered and cover the empty results
// and the change reports of the cross-reference information.
class Rendering : public pf::Object {
public:
    Rendering(QString kind, pf::Size size) : kind(std::move(kind)), size(size) {}
    QString kind;
    pf::Size size;
    // Frame and offset are filled in only for a "wrappable" record, identification and origin only
    // for a "floating" one; elsewhere they keep their defaults.
    pf::Rect frame;
    uint64_t offset = 0;
    QString identification;
    pf::Point origin;
    // Set on the two outer kinds only. Holding a reference lets a test look at the content after
    // the rendering call has returned.
    pf::Ref<pf::Object> inner;
};

class RecordingMaker : public VXWrapRenderingMaker {
public:
    pf::Ref<pf::Object> newTextBoxRenderingWithTextBoxFrameSize(VXTextBox*, pf::Size size) override
    {
        return pf::make<Rendering>(QStringLiteral("box"), size);
    }
    // No size is handed in here, so the record takes the model's own frame size. A test can thus
    // tell a content size chosen by the caller from the model's only where the two differ.
    pf::Ref<pf::Object> newTextBoxRenderingWithTextBox(VXTextBox* box) override
    {
        return pf::make<Rendering>(QStringLiteral("box"), box->frameSize());
    }
    pf::Ref<pf::Object> newInlineImageRenderingWithInlineImageKimboaInfoFrameSize(VXInlineImage*, pf::Object* info,
                                                                                pf::Size size) override
    {
        // The flag is sticky and shared by both image methods: one non-null info in any call
        // leaves it true, so a single check at the end of a test covers every image request before
        // it.
        kimboaPassed = kimboaPassed || info;
        return pf::make<Rendering>(QStringLiteral("image"), size);
    }
    pf::Ref<pf::Object> newInlineImageRenderingWithInlineImageKimboaInfo(VXInlineImage* image, pf::Object* info) override
    {
        kimboaPassed = kimboaPassed || info;
        return pf::make<Rendering>(QStringLiteral("image"), image->frameSize());
    }
    pf::Ref<pf::Object> newWrappableInlineElementRenderingWithGraphicObjectRenderingFrameOffset(pf::Object* inner,
                                                                                               pf::Rect frame,
                                                                                               uint64_t offset) override
    {
        auto placed = pf::make<Rendering>(QStringLiteral("wrappable"), frame.size);
        placed->frame = frame;
        placed->offset = offset;
        placed->inner = pf::Ref<pf::Object>(inner);
        return placed;
    }
    pf::Ref<pf::Object> newFloatingElementRenderingWithGraphicObjectRenderingIdentificationOrigin(
        pf::Object* inner, const QString& identification, pf::Point origin) override
    {
        // The call carries an origin but no size, so the outer record gets a zero size; the size
        // of the content is on the inner record.
        auto placed = pf::make<Rendering>(QStringLiteral("floating"), pf::ZeroSize);
        placed->identification = identification;
        placed->origin = origin;
        placed->inner = pf::Ref<pf::Object>(inner);
        return placed;
    }
    bool kimboaPassed = false;
};

class VXPlannedObjectRendering : public ::testing::Test {
protected:
    // The maker is registered by address and is a member of the fixture, so TearDown must clear it
    // before the fixture is destroyed. The tests that expect no maker rely on that too.
    void SetUp() override { VXWrapRenderingMaker::registerMaker(&maker); }
    void TearDown() override { VXWrapRenderingMaker::registerMaker(nullptr); }
    RecordingMaker maker;
};

// Gives null for an object of another class, so ASSERT_TRUE on the result catches a wrong
// rendering. The pointer is borrowed: callers keep the reference in a local for as long as they
// use it.
Rendering* asRendering(const pf::Ref<pf::Object>& object) { return dynamic_cast<Rendering*>(object.get()); }

TEST_F(VXPlannedObjectRendering, wrappedTextBoxDrawsItsContentInsideTheFrameLineAtTheFlippedOrigin)
{
    auto box = VXPlannedWrappableInlineTextBox::initWithGraphicObjectOffsetInLine(
        wraptest::textBox(99, 49, VXWrapTypeLeftAndRight), 4);
    // The box stands 4 into its line and the line begins at 120, which gives the offset of 124
    // expected below.
    box->setLineOffset(120);
    box->calculateAndSetEffectiveSizeWithColumnWidth(300);
    box->setFlippedOrigin(pf::makePoint(10, 20));

    const pf::Ref<pf::Object> rendering = box->newRenderingWithContainerHeight(500);
    Rendering* placed = asRendering(rendering);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->kind, QStringLiteral("wrappable"));
    // Top-down (10, 20) with 50 points of height is bottom-up 500 − 70.
    EXPECT_EQ(placed->frame, pf::makeRect(10, 430, 100, 50));
    EXPECT_EQ(placed->offset, 124u);
    // The content keeps its own 99 by 49 although the frame placed in the line is 100 by 50.
    EXPECT_EQ(asRendering(placed->inner)->size, pf::makeSize(99, 49));
}

TEST_F(VXPlannedObjectRendering, wrappedImageIsRenderedWithoutCrossReferenceInformation)
{
    auto image = VXPlannedWrappableInlineImage::initWithGraphicObjectOffsetInLineKimboaInfo(
        wraptest::image(600, 100, VXWrapTypeRight, 0, QStringLiteral("fig")), 0, pf::str("info"));
    // An image 600 wide in a column of 300 is halved in both directions, so 600 by 100 becomes 300
    // by 50.
    image->calculateAndSetEffectiveSizeWithColumnWidth(300);
    // This entry point takes the origin as it is, with no container height to flip against: (1, 2)
    // comes back unchanged in the frame.
    const pf::Ref<pf::Object> rendering = image->newRenderingWithOrigin(pf::makePoint(1, 2));
    Rendering* placed = asRendering(rendering);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->frame, pf::makeRect(1, 2, 300, 50));
    EXPECT_EQ(asRendering(placed->inner)->kind, QStringLiteral("image"));
    // The image was given information when it was made, yet none of it may reach the maker when
    // the wrapped image is drawn.
    EXPECT_FALSE(maker.kimboaPassed);
}

TEST_F(VXPlannedObjectRendering, theBaseClassCannotRenderAndSaysSo)
{
    auto plain = VXPlannedWrappableInlineGraphicObject::initWithGraphicObjectOffsetInLine(
        wraptest::image(10, 10, VXWrapTypeRight), 0);
    // The exception is caught by hand because its reason is compared, not just its type. FAIL ends
    // the test if nothing is raised.
    try {
        plain->newRenderingWithOrigin(pf::ZeroPoint);
        FAIL() << "the base class must raise";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("-[VXPlannedWrappableInlineGraphicObject newRenderingWithOrigin:] not "
                                             "implemented by subcless"));
    }
    // Only the call with an origin raises; the copy with a frame size and the cross-reference
    // target quietly answer null.
    EXPECT_FALSE(plain->copyRenderingWithFrameSize(pf::makeSize(10, 10)));
    EXPECT_EQ(plain->xrefTarget(), nullptr);
}

TEST_F(VXPlannedObjectRendering, floatingElementsRenderImagesAndTextBoxesAtTheirOrigin)
{
    auto imageElement = VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        wraptest::image(40, 30, VXWrapTypeLeft, 0, QStringLiteral("fig-2")), QStringLiteral("FE-1"), 0,
        pf::makePoint(100, 200));
    auto planned = VXPlannedFloatingElement::initWithFloatingElementKimboaInfo(imageElement, nullptr);
    EXPECT_TRUE(planned->isInlineImage());
    EXPECT_EQ(planned->xRefTargetID(), QStringLiteral("fig-2"));
    EXPECT_EQ(planned->imageTitle(), QStringLiteral("Figure"));
    // A floating image reports a different item type from one set in a line, which answers 6 in
    // the last test.
    EXPECT_EQ(planned->xRefItemType(), 7);
    const pf::Ref<pf::Object> rendering = planned->copyRendering();
    Rendering* placed = asRendering(rendering);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->identification, QStringLiteral("FE-1"));
    EXPECT_EQ(placed->origin, pf::makePoint(100, 200));
    EXPECT_EQ(asRendering(placed->inner)->kind, QStringLiteral("image"));

    auto boxElement = VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        wraptest::textBox(40, 30, VXWrapTypeLeft), QStringLiteral("FE-2"), 0, pf::ZeroPoint);
    auto box = VXPlannedFloatingElement::initWithFloatingElementKimboaInfo(boxElement, nullptr);
    // An element holding a text box has no image model and an empty target ID, but it is still
    // drawn, with a "box" inside.
    EXPECT_FALSE(box->isInlineImage());
    EXPECT_FALSE(box->inlineImageModel());
    EXPECT_TRUE(box->xRefTargetID().isEmpty());
    const pf::Ref<pf::Object> boxRendering = box->copyRendering();
    ASSERT_TRUE(asRendering(boxRendering));
    EXPECT_EQ(asRendering(asRendering(boxRendering)->inner)->kind, QStringLiteral("box"));
}

// Uses no fixture, so no maker is registered; both kinds of object must then answer an empty
// rendering instead of failing.
TEST(VXPlannedWrappableInlineGraphicObject, withoutARendererNothingIsDrawn)
{
    auto box = VXPlannedWrappableInlineTextBox::initWithGraphicObjectOffsetInLine(
        wraptest::textBox(10, 10, VXWrapTypeLeftAndRight), 0);
    EXPECT_FALSE(box->newRenderingWithContainerHeight(100));
    auto element = VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        wraptest::image(10, 10, VXWrapTypeLeft), QStringLiteral("FE-3"), 0, pf::ZeroPoint);
    EXPECT_FALSE(VXPlannedFloatingElement::initWithFloatingElementKimboaInfo(element, nullptr)->copyRendering());
}

TEST(VXPlannedWrappableInlineGraphicObject, kimboaInfoReportsOnlyRealChanges)
{
    auto image = VXPlannedWrappableInlineImage::initWithGraphicObjectOffsetInLineKimboaInfo(
        wraptest::image(10, 10, VXWrapTypeRight, 0, QStringLiteral("fig")), 0, nullptr);
    EXPECT_EQ(image->xRefItemType(), 6);
    // An inline image is its own cross-reference target, where the base class has none.
    EXPECT_EQ(image->xrefTarget(), image.get());
    // The setter answers whether the value changed. From null, "page 4" is a change, an equal
    // string after it is not, "page 5" is, and clearing counts once: a second null reports
    // nothing.
    EXPECT_TRUE(image->setKimboaInfo(pf::str("page 4")));
    EXPECT_FALSE(image->setKimboaInfo(pf::str("page 4")));
    EXPECT_TRUE(image->setKimboaInfo(pf::str("page 5")));
    EXPECT_TRUE(image->setKimboaInfo(nullptr));
    EXPECT_FALSE(image->setKimboaInfo(nullptr));

    auto element = VXPlannedFloatingElement::initWithFloatingElementKimboaInfo(
        VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
            wraptest::image(10, 10, VXWrapTypeLeft), QStringLiteral("FE-4"), 0, pf::ZeroPoint),
        pf::str("page 1"));
    // Information given at initialization already counts as the current value, so setting an equal
    // string reports no change.
    EXPECT_FALSE(element->setKimboaInfo(pf::str("page 1")));
    EXPECT_TRUE(element->setKimboaInfo(pf::str("page 2")));
    EXPECT_TRUE(element->kimboaInfo()->isEqual(pf::str("page 2").get()));
}

} // namespace
