// Floating elements and their containers: placement per page in stacking
// order, replacing, removing and rearranging, frame changes of cropped
// images, and reading the grouped elements back.

#include "structures/tests/objects/ObjectsTestSupport.h"

#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

namespace {

// The elements made here share their picture bytes and, by default, origin and frame, so tests
// tell them apart by identification and page.
pf::Ref<VXFloatingElement> floatingImage(const QString& id, uint64_t page, pf::Point origin = {10, 20},
                                         pf::Size frame = {40, 30})
{
    auto data = VXImageData::initWithDataExtensionOriginalFileName(QByteArrayLiteral("float bytes"), "png", "pic");
    auto image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(data, frame, 0);
    return VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(image, id, page, origin);
}

// "page:id id …" for each page container, in order.
QString floatingLayout(const VXFloatingElementsContainer* container)
{
    // Page containers and elements are printed as held, without sorting, so a page out of order or
    // listed twice shows in the string. Within a page the identifications run from the bottom of
    // the stack to the top. An empty container gives an empty string. Along the way, each
    // element's own page index is checked against that of the container holding it.
    QStringList pages;
    for (const auto& page : container->pageContainers()) {
        QStringList ids;
        for (const auto& element : page->elements()) {
            EXPECT_EQ(element->indexInPageRange(), page->indexInPageRange());
            ids << element->identification();
        }
        pages << QString::number(page->indexInPageRange()) + ":" + ids.join(' ');
    }
    return pages.join(" | ");
}

// Builds the container by appending one element at a time. Appending returns a new container and
// the result has to be assigned back; otherwise the container would stay empty.
pf::Ref<VXFloatingElementsContainer> floatingContainer(std::initializer_list<pf::Ref<VXFloatingElement>> elements)
{
    auto container = VXFloatingElementsContainer::initWithPageContainersArray({});
    for (const auto& element : elements)
        container = container->floatingElementsContainerByAppendingElement(element);
    return container;
}

} // namespace

TEST(FloatingElements, AppendingKeepsPagesInOrderAndStacksOnTop)
{
    // The pages come in the order 0, 2, 0, 1, 2, 5, so appending has to find an existing page (c,
    // e), insert one between others (d) and add one at the end (f).
    auto container = floatingContainer({floatingImage("a", 0), floatingImage("b", 2), floatingImage("c", 0),
                                        floatingImage("d", 1), floatingImage("e", 2), floatingImage("f", 5)});
    EXPECT_EQ(floatingLayout(container.get()), "0:a c | 1:d | 2:b e | 5:f");
    EXPECT_EQ(container->count(), 6u);
    // This is the highest page index, 5, and not the number of page containers, which is 4.
    EXPECT_EQ(container->maxIndexInPageRange(), 5u);
    EXPECT_EQ(container->floatingElementWithIdentification("e")->indexInPageRange(), 2u);
    // Each page's elements found, and none for the pages between or after.
    for (const auto& [page, count] : std::vector<std::pair<uint64_t, size_t>>{
             {0, 2}, {1, 1}, {2, 2}, {3, 0}, {4, 0}, {5, 1}, {6, 0}, {1000, 0}}) {
        // For a page without elements, this loop accepts either null or an empty list.
        const auto* elements = container->floatingElementsForPageIndexInPageRange(page);
        EXPECT_EQ(elements ? elements->size() : 0u, count) << "page " << page;
        if (elements)
            EXPECT_EQ(elements->front()->indexInPageRange(), page);
    }
    EXPECT_EQ(container->allElements().size(), 6u);
}

TEST(FloatingElements, RemovingDropsEmptyPages)
{
    auto container = floatingContainer({floatingImage("a", 0), floatingImage("b", 1), floatingImage("c", 0)});
    // Page 1 held only b, so its page container goes with it, while a and c keep their order on
    // page 0.
    auto without = container->floatingElementsContainerByRemovingElementWithIdentification("b");
    EXPECT_EQ(floatingLayout(without.get()), "0:a c");
    // An unknown identification returns the very same container, not an equal copy, which is why
    // the pointers are compared.
    EXPECT_EQ(without->floatingElementsContainerByRemovingElementWithIdentification("zz").get(), without.get());
    auto empty = without->floatingElementsContainerByRemovingElementWithIdentification("a")
                     ->floatingElementsContainerByRemovingElementWithIdentification("c");
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(empty->allElements().empty());
    // An empty container answers 0, as does one whose elements are all on page 0, so only isEmpty
    // or the count tells the two apart.
    EXPECT_EQ(empty->maxIndexInPageRange(), 0u);
    EXPECT_EQ(empty->count(), 0u);
}

// Replacing matches by identification. The page index of the new element then decides whether it
// takes the old one's place or moves.
TEST(FloatingElements, ReplacingStaysInPlaceOrMovesToTheTopOfAnotherPage)
{
    auto container = floatingContainer({floatingImage("a", 0), floatingImage("b", 0), floatingImage("c", 0),
                                        floatingImage("d", 2)});
    struct Case {
        pf::Ref<VXFloatingElement> element;
        const char* layout;
    };
    // The cases cover each way page containers can change: b moved to page 1 creates one between 0
    // and 2, and d moved to page 0 leaves page 2 empty, so that container is dropped.
    const Case cases[] = {
        {floatingImage("b", 0, {99, 99}), "0:a b c | 2:d"},   // same page: same stacking place
        {floatingImage("b", 2), "0:a c | 2:d b"},             // another page: on top there
        {floatingImage("b", 1), "0:a c | 1:b | 2:d"},         // a new page between
        {floatingImage("d", 0), "0:a b c d"},                 // the old page goes
        {floatingImage("d", 3), "0:a b c | 3:d"},
        {floatingImage("x", 1), "0:a b c | 1:x | 2:d"},       // not there: added
        {floatingImage("x", 9), "0:a b c | 2:d | 9:x"},
    };
    // Every case starts from the same container, which works because replacing returns a new one
    // and leaves the old as it was.
    for (const Case& c : cases)
        EXPECT_EQ(floatingLayout(container->floatingElementsContainerByReplacingElement(c.element).get()), c.layout)
            << c.element->identification().toStdString() << " on " << c.element->indexInPageRange();
    auto moved = container->floatingElementsContainerByReplacingElement(floatingImage("b", 0, {99, 99}));
    // The layout shows identifications only and would look the same had nothing been replaced; the
    // origin proves that the new element is in.
    EXPECT_EQ(moved->floatingElementWithIdentification("b")->origin(), (pf::Point{99, 99}));
}

TEST(FloatingElements, RearrangingWithinAPage)
{
    auto container = floatingContainer({floatingImage("a", 0), floatingImage("b", 0), floatingImage("c", 0),
                                        floatingImage("z", 1)});
    auto element = [&](const char* id) { return container->floatingElementWithIdentification(id); };
    // A null layout means that nothing can change: the element is already at that end of its
    // stack, is alone on its page, or the option is unknown. From a b c, bringing a forward moves
    // it one step, to b a c, and bringing it to the front moves it past both, to b c a. The
    // unknown option 7 is tried on b, which has room both ways, so its staying put is due to the
    // option and not its place.
    const std::tuple<const char*, int32_t, const char*> cases[] = {
        {"a", VXFloatingElementBringForward, "0:b a c | 1:z"}, {"a", VXFloatingElementBringToFront, "0:b c a | 1:z"},
        {"c", VXFloatingElementSendBackward, "0:a c b | 1:z"}, {"c", VXFloatingElementSendToBack, "0:c a b | 1:z"},
        {"c", VXFloatingElementBringForward, nullptr},         {"a", VXFloatingElementSendBackward, nullptr},
        {"a", VXFloatingElementSendToBack, nullptr},           {"b", 7, nullptr},
        {"z", VXFloatingElementBringToFront, nullptr},
    };
    for (const auto& [id, option, layout] : cases) {
        auto result = container->floatingElementsContainerByRearrangingElementOption(element(id), option);
        if (layout)
            EXPECT_EQ(floatingLayout(result.get()), layout) << id << " " << option;
        else
            EXPECT_EQ(result.get(), container.get()) << id << " " << option;
    }
}

TEST(FloatingElements, FrameChangesOfCroppedImagesAndReplacedObjects)
{
    auto element = floatingImage("a", 0, {10, 20});
    // The pointer reaches into the element, so the setters below change the element itself. The
    // cast holds because floatingImage puts an inline image in.
    auto* image = static_cast<VXInlineImage*>(element->graphicObject());
    image->setFittingType(VXImageFittingType::imageFittingTypeWithValue(1));
    image->setOffsetFromOrigin({-5, -6});
    image->setFrameStrokeType(VXStrokeType::strokeTypeWithValue(1));
    image->setFrameLineWidth(2);
    EXPECT_TRUE(element->isCropped());
    // The frame takes in the frame line: 40 + 2 by 30 + 2, with the origin at the line's outer
    // corner.
    EXPECT_EQ(element->frame(), (pf::Rect{{10, 20}, {42, 32}}));
    // The element measures the picture's offset from that outer corner, half the line width away
    // from where the image measures it: -5 + 1 = -4 and -6 + 1 = -5.
    EXPECT_EQ(element->offsetFromOrigin(), (pf::Point{-4, -5}));

    // The window moves 10 points right; the picture stays on the page.
    auto moved = element->floatingElementByChangingFrame({{20, 20}, {52, 32}});
    // The new frame is an outer one, so the image gets 52 - 2 = 50 by 32 - 2 = 30. Moving the
    // origin from 10 to 20 takes 10 off the horizontal offset, giving -15. The picture's left edge
    // stays at 6 on the page: 10 - 4 before, and 20 - 14 after.
    auto* movedImage = static_cast<VXInlineImage*>(moved->graphicObject());
    EXPECT_EQ(movedImage->offsetFromOrigin(), (pf::Point{-15, -6}));
    EXPECT_EQ(movedImage->frameSize(), (pf::Size{50, 30}));
    EXPECT_EQ(moved->identification(), "a");
    // The image in the new element keeps its runtime ID, so it still counts as the same object,
    // unlike the one in a duplicate further down.
    EXPECT_EQ(movedImage->runtimeID(), image->runtimeID());
    EXPECT_EQ(image->offsetFromOrigin(), (pf::Point{-5, -6})) << "the old element is unchanged";
    // The offset is set in the same measure in which the element reports it, so the value given
    // reads back unchanged.
    EXPECT_EQ(element->floatingElementBySettingOffsetFromOrigin({1, 1})->offsetFromOrigin(), (pf::Point{1, 1}));
    EXPECT_EQ(static_cast<VXInlineImage*>(element->floatingElementBySettingXrefTargetID("fig")->graphicObject())->xRefTargetID(),
              "fig");

    // Around a reference centre the new frame is centred, on whole points.
    auto box = VXTextBox::initWithTextFrameSize(nullptr, {41, 21});
    const pf::Point center{100, 50};
    auto centred = element->floatingElementByReplacingGraphicObjectReferenceCenter(box, &center);
    // Half of 41 by 21 taken from the centre gives 79.5 and 39.5, which become 80 and 40. The odd
    // sizes are what make the rounding show.
    EXPECT_EQ(centred->origin(), (pf::Point{80, 40}));
    // Without one, a thinner frame line keeps the line's centre where it was.
    EXPECT_EQ(element->floatingElementByReplacingGraphicObject(box)->origin(), (pf::Point{10.5, 20.5}));
    auto boxElement = element->floatingElementByReplacingGraphicObject(box);
    // A text box has no picture to shift, so setting an offset returns the same element and the
    // offset reads as zero.
    EXPECT_EQ(boxElement->floatingElementBySettingOffsetFromOrigin({3, 3}).get(), boxElement.get());
    EXPECT_EQ(boxElement->offsetFromOrigin(), (pf::Point{0, 0}));

    // A duplicate gets a fresh identification and a fresh runtime ID, so that it can stand beside
    // the element it came from without either being taken for the other.
    auto duplicate = element->duplicate();
    EXPECT_NE(duplicate->identification(), "a");
    EXPECT_TRUE(duplicate->identification().startsWith("FE-"));
    EXPECT_NE(duplicate->graphicObject()->runtimeID(), image->runtimeID());
}

TEST(FloatingElements, ContainersRoundTripAndReadingGroupsConsecutiveElements)
{
    // The half point in the origin checks that fractions survive writing, and the text box between
    // two images checks that both kinds of object are read back.
    auto box = VXTextBox::initWithTextFrameSize(objectsParagraphText("Floating words").get(), {80, 30});
    auto boxElement = VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        box, VXFloatingElement::generateUniqueElementID(), 1, {72, 144.5});
    auto container = floatingContainer({floatingImage("FE-a", 0), boxElement, floatingImage("FE-b", 1)});
    auto trip = objectsRoundTrip(container.get(), VXFloatingElementsContainer::xmlBuilder());
    ASSERT_TRUE(trip.value) << (trip.error ? trip.error->localizedDescription().toStdString() : "");
    // The value read must equal the one written in depth; the next check adds that saving it again
    // gives the same output.
    EXPECT_TRUE(container->isDeeplyEqualIgnoreStyleIDs(trip.value.get(), false));
    objectsExpectResavedIdentically(trip);
    auto read = pf::dynamicCast<VXFloatingElementsContainer>(trip.value);
    // Of the three elements only the text box is returned; the images are left out.
    ASSERT_EQ(read->allTextBoxes().size(), 1u);
    EXPECT_EQ(read->allTextBoxes()[0]->identification(), boxElement->identification());
    const QString xml = QString::fromUtf8(trip.mainXML());
    // These checks compare literal text, so they also fix the order of the attributes, the single
    // quotes and the number format: whole values are written without decimals, as in '10' beside
    // '144.5'.
    EXPECT_TRUE(xml.contains("<element identification='FE-a' index-in-page-range='0' origin-x='10' origin-y='20'><image>"));
    EXPECT_TRUE(xml.contains("origin-x='72' origin-y='144.5'><text-box>"));

    // Pages 0, 0, 1, 0 as read: three page containers, as they came.
    const QString element = "<element identification='%1' index-in-page-range='%2' origin-x='1' origin-y='2'>"
                            "<text-box><frame-width value='10'/><frame-height value='10'/></text-box></element>";
    auto grouped = pf::dynamicCast<VXFloatingElementsContainer>(
        objectsReadXML("<v>" + element.arg("p").arg(0) + element.arg("q").arg(0) + element.arg("r").arg(1)
                           + element.arg("s").arg(0) + "</v>",
                       VXFloatingElementsContainer::xmlBuilder()));
    ASSERT_TRUE(grouped);
    // Reading starts a new page container whenever the page changes, and neither sorts nor merges.
    // Appending the same four elements would have given "0:p q s | 1:r" instead.
    EXPECT_EQ(floatingLayout(grouped.get()), "0:p q | 1:r | 0:s");
    // Looked up as read: the first container of a page answers.
    ASSERT_TRUE(grouped->floatingElementsForPageIndexInPageRange(0));
    // The two are p and q; s sits in the later container for page 0 and isn't reached by this
    // lookup.
    EXPECT_EQ(grouped->floatingElementsForPageIndexInPageRange(0)->size(), 2u);
    EXPECT_EQ(grouped->floatingElementsForPageIndexInPageRange(1)->size(), 1u);
    // A page without a container gives null rather than an empty list, so callers must check
    // before using the result.
    EXPECT_EQ(grouped->floatingElementsForPageIndexInPageRange(2), nullptr);

    // An element whose object is lost reads as a 100 × 100 placeholder.
    auto lost = pf::dynamicCast<VXFloatingElementsContainer>(objectsReadXML(
        "<v><element identification='FE-x' index-in-page-range='3' origin-x='5' origin-y='6'/></v>",
        VXFloatingElementsContainer::xmlBuilder()));
    // The element itself must survive the loss of its object, so that its identification, page and
    // origin are kept.
    ASSERT_TRUE(lost);
    auto* placeholder = dynamic_cast<VXInlineImage*>(lost->floatingElementWithIdentification("FE-x")->graphicObject());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->frameSize(), (pf::Size{100, 100}));
    EXPECT_EQ(placeholder->verticalPosition(), 0);
    // The placeholder's picture reports itself as missing, so it can be told from a real image of
    // the same size.
    EXPECT_TRUE(placeholder->imageRenderer()->image()->isMissingImage());
}
