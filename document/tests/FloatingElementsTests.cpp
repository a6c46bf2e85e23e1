// Floating elements kept by the document model, laid out by a test layout of
// ten characters a page: lookups by page range and identification, the
// dragged element, edits that undo to a deeply equal document and move the
// panes' selections, the repair of elements left on pages their range no
// longer has, the text position under an element and the export grouping
// built on it, deleting an inline object, and the cross-references that
// follow an image when it is replaced or added.

#include "foundation/services/VXServiceSlot.h"
#include "document/tests/AdaptorTestSupport.h"
#include "document/tests/DocumentModelTestSupport.h"
#include "document/tests/PageRangeTestLayout.h"

#include "structures/autotitles/VXAutotitle.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXInlineImage.h"
#include "foundation/containers/VXOffsetMappedArray.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structures/objects/VXReference.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "structures/crossrefs/VXXRefTargetServices.h"

#include "pf/Array.h"

#include <optional>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using adaptortest::mainTextsDeeplyEqual;

namespace {

// Three page ranges of ten characters a page: A (offsets 0-25, three pages,
// an inline text box at 4), B (26-37, two pages), C (38 to the end, one).
const QString kFloatingTestText = QStringLiteral("Alph\uFFFC one\r"
                                                 "Alpha two\r"
                                                 "Alpha\uF501"
                                                 "Beta one!\r"
                                                 "B\uF501"
                                                 "Gamma");
// These offsets are counted by hand from the text above: A is 10 + 10 + 6 characters, so B starts
// at 26, and B is 10 + 2, so C starts at 38. The inline box's placeholder is the fifth character.
// Changing any string piece means recounting all four, and with them the page arithmetic in the
// tests.
constexpr uint64_t kFloatingRangeA = 0;
constexpr uint64_t kFloatingRangeB = 26;
constexpr uint64_t kFloatingRangeC = 38;
constexpr uint64_t kFloatingInlineBox = 4;

// The box's frame line adds a point to its frame.
pf::Ref<VXFloatingElement> floatingTestBox(const QString& identification, uint64_t page, pf::Point origin = {},
                                       double frameHeight = 20)
{
    // Only the text frame is sized here. The line adds one point to both sides, so a width of 40
    // becomes 41 and frameHeight - 1 becomes the frameHeight the caller asked for. Position tests
    // depend on that exact height to compute the lowest row.
    auto box = VXTextBox::initWithTextFrameSize(structurestest::paragraphText("Box " + identification).get(),
                                                pf::Size{40, frameHeight - 1});
    // The page is an index within the element's own page range, counted from zero. It is not
    // checked here, so tests can place an element on a page its range does not have.
    return VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(box, identification, page, origin);
}

// The target identifier and the title are the two values that vary, because they decide which
// references belong to the image and how long those references become. Size, frame and runtime ID
// stay fixed, so images built apart from equal arguments can compare deeply equal.
pf::Ref<VXInlineImage> floatingTestImage(const QString& targetID, const QString& title)
{
    VXInlineImage::ImageValues values;
    values.xRefTargetID = targetID;
    values.imageTitle = title;
    return VXInlineImage::initWithImageValuesFrameValuesRuntimeID(values, VXInlineImage::defaultFrameValues({30, 20}, 0), 0);
}

// The element sits at the origin of its range's first page, since the cross-reference tests do not
// depend on where it lies.
pf::Ref<VXFloatingElement> floatingTestElement(const QString& identification, const QString& targetID, const QString& title)
{
    return VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(floatingTestImage(targetID, title),
                                                                                     identification, 0, pf::Point{});
}

// An element is named by the start of its page range together with its identification; neither is
// enough alone. The defaults give an empty range at 0, for calls that are about the element and
// not about a place in its text.
pf::Ref<VXDocumentTextRange> floatingTestLocation(const QString& identification, uint64_t pageRangeStart,
                                              VXTextLocation location = VXTextLocationMakePlain(0), uint64_t length = 0)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(pageRangeStart, identification),
        VXTextLocationRangeMake(location, length));
}

// The offset counts inside the box's own text, and the plain location 0 beneath it is the box
// itself within the floating part. After a move or an undo it is this inner offset that fineOffset
// and fineRange report.
VXTextLocation inFloatingBoxText(uint64_t offset)
{
    return VXTextLocationMakeByMakingInline(kILT_TextBox, offset, VXTextLocationMakePlain(0));
}

// An owner with two panes that applies the model's transforms, and a
// length-change client that records what it is told.
class FloatingTestLengthClient : public VXElementLengthChangeNotificationClient {
public:
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange*, int64_t delta) override
    {
        // One entry is kept per notification, in the order received, so a test can tell two
        // references growing by 4 from one change of 8.
        deltas.push_back(delta);
    }
    std::vector<int64_t> deltas;
};

class FloatingTestOwner : public RecordingDocumentModelOwner {
public:
    // A model hands over a function from old to new range instead of a finished selection, so the
    // same edit can move one pane and leave the other. An empty pane is skipped, and a null answer
    // means that the pane keeps the range it has.
    void transformSelectionForDocumentModel(const SelectionTransform& transform, VXTarsinDocumentModel*) override
    {
        // The loop runs over the addresses of the two members, so that assigning through the
        // pointer changes the pane itself and not a copy.
        for (pf::Ref<VXDocumentTextRange>* pane : {&selection, &otherSelection})
            if (*pane)
                if (pf::Ref<VXDocumentTextRange> moved = transform(pane->get()))
                    *pane = moved;
    }
    VXElementLengthChangeNotificationClient* lengthChangeClientForDocumentModel(VXTarsinDocumentModel*) override
    {
        return &lengthClient;
    }
    pf::Ref<VXDocumentTextRange> selection;
    pf::Ref<VXDocumentTextRange> otherSelection;
    FloatingTestLengthClient lengthClient;
};

// References to an image are as long as its title; autotitles are unknown.
class FloatingTestXRefServices : public VXXRefTargetServices {
public:
    // The autotitle is handed back as its own target info. The length calculation below then finds
    // that it is no image and answers with no length. The const_cast is there because the return
    // type holds a non-const object.
    pf::Ref<pf::Object> kimboaInfoWithAutotitle(const VXAutotitle* autotitle) const override
    {
        return pf::Ref<pf::Object>(const_cast<VXAutotitle*>(autotitle));
    }
    std::optional<uint64_t> calculateModelStringLengthWithTargetInfoFormatAutotitleConfiguration(
        const pf::Object* info, const VXReferenceFormat*, const VXAutotitleConfiguration*) const override
    {
        auto* image = pf::as<VXInlineImage>(info);
        // No length is a different answer from zero: a reference to an untitled image keeps the
        // length it has, as the case "added without a title" expects with img:3.
        if (!image || image->imageTitle().isEmpty())
            return std::nullopt;
        return image->imageTitle().size();
    }
};

// Each test starts with a fresh model of the three-range document, and the loops over cases build
// another one per round. The helpers below put the model's state into short strings, so that
// expectations can be written as "f1@0 f2@1".
class FloatingElementsTest : public DocumentModelTest {
protected:
    // Active for this test only; models made in it take it as theirs.
    std::optional<VXServiceScope<VXFlowLayout>> layoutScope_;
    void SetUp() override
    {
        DocumentModelTest::SetUp();
        // The layout has to be active before the first document is made, because a model takes the
        // layout that is current at its creation.
        layoutScope_.emplace(&layout_);
        model_ = newDocument();
    }
    void TearDown() override
    {
        // The model is released while its layout scope is still open, then the scope is closed and
        // the base class cleans up last, the reverse of SetUp.
        model_ = nullptr;
        layoutScope_.reset();
        DocumentModelTest::TearDown();
    }

    // A: f1 on its first page, f2 on its second; B: f3; C: none.
    pf::Ref<pf::AttributedString> documentText()
    {
        // A new text with new objects is built on every call. Documents made apart therefore share
        // no text boxes or containers, and the checks after undo have to compare contents, not
        // pointers.
        pf::Ref<pf::MutableAttributedString> text =
            structurestest::textModelMainText(kFloatingTestText, delegate_.getDefaultStyleSet().get())->mutableCopy();
        text->addAttributeValueRange(
            kInlineElementObjectKey,
            VXTextBox::initWithTextFrameSize(structurestest::paragraphText("Inline").get(), pf::Size{30, 10}),
            pf::makeRange(kFloatingInlineBox, 1));
        // The container is set on all characters of its page range, from 0 up to but not including
        // 26, so a lookup at any offset of the range finds it. makeRange takes a start and a
        // length, hence the subtraction.
        text->addAttributeValueRange(kFloatingElementsKey,
                                     VXFloatingElementsContainer::initWithAllElements(
                                         {floatingTestBox("f1", 0, {5, 20}), floatingTestBox("f2", 1, {5, 0})}),
                                     pf::makeRange(kFloatingRangeA, kFloatingRangeB - kFloatingRangeA));
        text->addAttributeValueRange(kFloatingElementsKey,
                                     VXFloatingElementsContainer::initWithAllElements({floatingTestBox("f3", 0)}),
                                     pf::makeRange(kFloatingRangeB, kFloatingRangeC - kFloatingRangeB));
        return pf::dynamicCast<pf::AttributedString>(text->copy());
    }

    pf::Ref<VXTarsinDocumentModel> modelWithText(const pf::AttributedString* text)
    {
        auto model = VXTarsinDocumentModel::initWithText(text);
        // The owner is set before the first flow, and its counters are cleared after that flow.
        // Tests therefore count only the layouts and length changes caused by their own edits. The
        // owner is shared by all models of a test, so making another model clears the counts
        // again.
        model->setOwner(&floatingOwner_);
        model->flowTextAndUpdateXrefs();
        floatingOwner_.flows = 0;
        floatingOwner_.lengthClient.deltas.clear();
        return model;
    }
    pf::Ref<VXTarsinDocumentModel> newDocument() { return modelWithText(documentText().get()); }

    // "id@page" of each element of the range, in the container's order.
    QString elementsAt(uint64_t offset) const
    {
        // A range without a container gives an empty string, which is how the repair cases write
        // "nothing left here".
        QStringList elements;
        if (pf::Ref<VXFloatingElementsContainer> container = model_->getfloatingElementContainerForPageRangeStart(offset))
            for (const auto& element : container->allElements())
                elements << element->identification() + "@" + QString::number(element->indexInPageRange());
        return elements.join(' ');
    }

    // Whether a container stands on any character of [start, end).
    bool anyContainerIn(uint64_t start, uint64_t end) const
    {
        // Every character is looked at, because a container left on just part of a range would be
        // missed by a lookup at the range's start.
        for (uint64_t offset = start; offset < end; ++offset)
            if (model_->mainTextString()->attributeAtIndex(kFloatingElementsKey, offset, nullptr))
                return true;
        return false;
    }

    void setElements(uint64_t pageRangeStart, const std::vector<pf::Ref<VXFloatingElement>>& elements)
    {
        // An empty list is passed on as null and not as an empty container. The model accepts
        // both, and the "set containers" case covers the other form.
        model_->setFloatingElementContainerPageRangeStart(
            elements.empty() ? nullptr : VXFloatingElementsContainer::initWithAllElements(elements), pageRangeStart);
    }

    void undoAll()
    {
        // Open groups are closed first, so that edits still being collected can be undone too.
        // Triggers stay disabled until the loop has ended.
        model_->undoManager()->closeAllOpenGroups();
        model_->disableTriggers();
        // The loop runs until nothing is left to undo, so the model returns to the document it was
        // built from, including any setup a test made through setElements. That is why results are
        // compared with a newly built document.
        while (model_->undoManager()->undoManager()->canUndo())
            model_->undoManager()->undo();
        model_->enableTriggers();
    }

    // Members are destroyed in reverse order, so the model declared last goes before the owner and
    // the layout it points to, even if TearDown did not get to release it.
    pagerangetest::TestLayout layout_;
    FloatingTestOwner floatingOwner_;
    pf::Ref<VXTarsinDocumentModel> model_;
};

} // namespace

TEST_F(FloatingElementsTest, ElementsAreFoundByPageRangeAndIdentification)
{
    EXPECT_EQ(static_cast<VXFloatingElementDocumentModel*>(model_.get()), model_->floatingElementDocumentModel());
    // Asserted and not merely expected, because the next line dereferences the result of the same
    // lookup.
    ASSERT_TRUE(model_->floatingElementWithIdentificationPageRangeStart("f2", kFloatingRangeA));
    EXPECT_EQ(model_->floatingElementWithIdentificationPageRangeStart("f2", kFloatingRangeA)->indexInPageRange(), 1u);
    // f3 exists in the document, but in B. The lookup does not go on to other page ranges when the
    // given one lacks the identification.
    EXPECT_FALSE(model_->floatingElementWithIdentificationPageRangeStart("f3", kFloatingRangeA));
    EXPECT_TRUE(model_->floatingElementWithIDPageRangeStart("f3", kFloatingRangeB));
    EXPECT_FALSE(model_->getfloatingElementContainerForPageRangeStart(kFloatingRangeC));
    // The text's length is one past its last character, so no range holds it. The model must
    // answer with no container there instead of reading beyond the text.
    EXPECT_FALSE(model_->getfloatingElementContainerForPageRangeStart(model_->mainTextString()->length()));

    // A has three pages, B two, C one; page indexes run on across ranges.
    EXPECT_EQ(model_->pageIndexForFloatingElementWithIDPageRangeStart("f2", kFloatingRangeA), 1u);
    // A's three pages come first, so f3 on page 0 of B is document page 3 + 0 = 3. In the same
    // way, page 1 of B is 4, and C's single page is 3 + 2 = 5.
    EXPECT_EQ(model_->pageIndexForFloatingElementWithIDPageRangeStart("f3", kFloatingRangeB), 3u);
    EXPECT_EQ(model_->pageIndexForFloatingElementWithIDPageRangeStart("none", kFloatingRangeB), pf::NotFound);
    EXPECT_EQ(model_->pageIndexForIndexInPageRangePageRangeStart(1, kFloatingRangeB), 4u);
    EXPECT_EQ(model_->pageIndexForIndexInPageRangePageRangeStart(0, kFloatingRangeC), 5u);
    // B has the page indexes 0 and 1. Index 2 is not carried over into C, although the document
    // does have a sixth page.
    EXPECT_EQ(model_->pageIndexForIndexInPageRangePageRangeStart(2, kFloatingRangeB), pf::NotFound);
    // No page range starts inside another.
    EXPECT_EQ(model_->pageIndexForIndexInPageRangePageRangeStart(0, 5), pf::NotFound);
}

// Two lookups differ here on purpose: floatingElementWithID answers with the dragged element while
// there is one, and floatingElementWithIdentification keeps answering with the stored one. The
// test holds both up against each other before and after the override is cleared.
TEST_F(FloatingElementsTest, ADraggedElementStandsInForTheStoredOneUntilDropped)
{
    pf::Ref<VXFloatingElement> stored = model_->floatingElementWithIdentificationPageRangeStart("f2", kFloatingRangeA);
    // While dragged, its page is the document-wide page it is over.
    pf::Ref<VXFloatingElement> dragged = stored->floatingElementByChangingOriginIndexInPageRange({30, 40}, 4);

    // Setting the override lays the document out once, without changing the stored text. Clearing
    // it below causes the second flow.
    model_->setFloatingElementOverridePageRangeStart(dragged, kFloatingRangeA);
    EXPECT_EQ(floatingOwner_.flows, 1);
    EXPECT_EQ(model_->floatingElementWithIDPageRangeStart("f2", kFloatingRangeA), dragged);
    EXPECT_EQ(model_->floatingElementWithIdentificationPageRangeStart("f2", kFloatingRangeA), stored);
    // The override stands in for its own identification only; another element of the same range is
    // still found as stored.
    EXPECT_EQ(model_->floatingElementWithIDPageRangeStart("f1", kFloatingRangeA)->identification(), "f1");
    EXPECT_EQ(model_->getFloatingElementOverride(), dragged);
    // The index 4 is taken as it is and not counted from A's start. It is the second page of B, so
    // an element stored in A can be shown over another range.
    EXPECT_EQ(model_->pageIndexForOverrideFloatingElement(), 4u);
    // The layout learns where it came from, to leave it out there.
    EXPECT_EQ(layout_.dragged.element, dragged);
    EXPECT_EQ(layout_.dragged.originalPageRangeStart, kFloatingRangeA);
    // The layout gets the page index of the stored element, 1, and not the dragged one's 4;
    // otherwise it could not tell which copy to leave out.
    EXPECT_EQ(layout_.dragged.originalIndexInPageRange, 1u);

    model_->setFloatingElementOverridePageRangeStart(nullptr, kFloatingRangeA);
    EXPECT_EQ(floatingOwner_.flows, 2);
    EXPECT_FALSE(model_->getFloatingElementOverride());
    // Without an override the answer is page 0 and not NotFound, so a caller must ask
    // getFloatingElementOverride to tell "none" from the first page.
    EXPECT_EQ(model_->pageIndexForOverrideFloatingElement(), 0u);
    EXPECT_EQ(model_->floatingElementWithIDPageRangeStart("f2", kFloatingRangeA), stored);
    EXPECT_FALSE(layout_.dragged.element);
}

TEST_F(FloatingElementsTest, EditsReachTheirPageRangesMoveSelectionsAndUndoToTheSameDocument)
{
    // An edit runs on a fresh model and its check runs straight after it, before undo. flows is
    // the number of layouts the edit may cause; it is 2 only for the case that makes two separate
    // model calls.
    struct EditCase {
        const char* name;
        std::function<void()> edit;
        std::function<void()> check;
        int flows = 1;
    };
    // These build a new range on each call, so a pane still holding an equal range is compared by
    // value. The two differ in offset and length, so panes mixed up with each other would be
    // noticed.
    const auto inF1 = [] { return floatingTestLocation("f1", kFloatingRangeA, inFloatingBoxText(2), 1); };
    const auto inF2 = [] { return floatingTestLocation("f2", kFloatingRangeA, inFloatingBoxText(1), 2); };
    // The lambdas read model_ through the fixture when they run, not when the table is built. That
    // lets the loop below put a new document there for each case.
    const EditCase cases[] = {
        {"add", [&] { model_->addFloatingElementPageRangeStart(floatingTestBox("f4", 1), kFloatingRangeB); },
         [&] {
             EXPECT_EQ(elementsAt(kFloatingRangeB), "f3@0 f4@1");
             // B's last character must give the same container as its first, which shows that the
             // edit rewrote the attribute over the whole range.
             EXPECT_EQ(elementsAt(kFloatingRangeC - 1), "f3@0 f4@1");
             EXPECT_EQ(elementsAt(kFloatingRangeA), "f1@0 f2@1");
         }},
        // The pane in the deleted element goes to the text under it (f1's
        // lowest row is the fourth of page 1: offset 3); the other stays.
        {"delete",
         [&] {
             floatingOwner_.selection = inF1();
             floatingOwner_.otherSelection = inF2();
             model_->deleteFloatingElementAtLocation(floatingTestLocation("f1", kFloatingRangeA).get());
         },
         [&] {
             EXPECT_EQ(elementsAt(kFloatingRangeA), "f2@1");
             ASSERT_TRUE(floatingOwner_.selection->documentPart()->isMainColumn());
             EXPECT_TRUE(floatingOwner_.selection->isPlain());
             // f1 starts at y 20 and is 20 high, so its last row is at 20 + 20 - 1 = 39. Rows of
             // ten points put that in row 3, and page 1 starts at offset 0, which gives offset 3.
             EXPECT_EQ(floatingOwner_.selection->fineOffset(), 3u);
             EXPECT_TRUE(floatingOwner_.otherSelection->isEqualToDocumentTextRange(inF2().get()));
         }},
        {"delete the last of a range", [&] { model_->deleteFloatingElementAtLocation(floatingTestLocation("f3", kFloatingRangeB).get()); },
         [&] { EXPECT_FALSE(anyContainerIn(kFloatingRangeB, kFloatingRangeC)); }},
        // A pane in the moved element follows it; one in another stays.
        {"move",
         [&] {
             floatingOwner_.selection = inF2();
             floatingOwner_.otherSelection = inF1();
             // The element passed to the move already carries its new page index, 0. The two range
             // starts then say where to take it out and where to put it in.
             pf::Ref<VXFloatingElement> f2 = model_->floatingElementWithIdentificationPageRangeStart("f2", kFloatingRangeA);
             model_->moveFloatingElementFromPageRangeStartingAtToPageRangeStartingAt(f2->floatingElementBySettingPageIndex(0),
                                                                                     kFloatingRangeA, kFloatingRangeB);
         },
         [&] {
             EXPECT_EQ(elementsAt(kFloatingRangeA), "f1@0");
             // The moved element goes to the end of B's container, although f3 is on the same
             // page.
             EXPECT_EQ(elementsAt(kFloatingRangeB), "f3@0 f2@0");
             EXPECT_EQ(floatingOwner_.selection->documentPart()->pageRangeStart(), kFloatingRangeB);
             EXPECT_EQ(floatingOwner_.selection->documentPart()->uniqueID(), "f2");
             // Only the document part of the selection changes. The place inside the box's text,
             // offset 1 and length 2, is carried over as it was.
             EXPECT_EQ(floatingOwner_.selection->fineRange(), pf::makeRange(1, 2));
             EXPECT_TRUE(floatingOwner_.otherSelection->isEqualToDocumentTextRange(inF1().get()));
         }},
        {"replace",
         [&] {
             pf::Ref<VXFloatingElement> f1 = model_->floatingElementWithIdentificationPageRangeStart("f1", kFloatingRangeA);
             model_->replaceFloatingElementPageRangeStartWithElement(
                 f1.get(), kFloatingRangeA, f1->floatingElementByChangingOriginIndexInPageRange({50, 60}, 0));
         },
         [&] {
             // The replacement keeps the identification and the place in the container. An element
             // taken out and added again would appear after f2.
             EXPECT_EQ(elementsAt(kFloatingRangeA), "f1@0 f2@1");
             EXPECT_EQ(model_->floatingElementWithIdentificationPageRangeStart("f1", kFloatingRangeA)->origin(),
                       (pf::Point{50, 60}));
         }},
        // Any offset of the range names it; an empty container is none.
        {"set containers",
         [&] {
             model_->setFloatingElementContainerPageRangeStart(
                 VXFloatingElementsContainer::initWithAllElements({floatingTestBox("f9", 1)}), kFloatingRangeB + 5);
             model_->setFloatingElementContainerPageRangeStart(VXFloatingElementsContainer::initWithAllElements({}), 7);
         },
         [&] {
             // Setting a container replaces the old one whole, so f3 is gone and not merged with
             // f9.
             EXPECT_EQ(elementsAt(kFloatingRangeB), "f9@1");
             EXPECT_FALSE(anyContainerIn(kFloatingRangeA, kFloatingRangeB));
         },
         2},
    };
    for (const EditCase& edit : cases) {
        SCOPED_TRACE(edit.name);
        model_ = newDocument();
        // The owner outlives each round's model, so panes set by one case are cleared before they
        // can reach the next.
        floatingOwner_.selection = nullptr;
        floatingOwner_.otherSelection = nullptr;
        edit.edit();
        edit.check();
        // Each edit is laid out once, when it is done.
        EXPECT_EQ(floatingOwner_.flows, edit.flows);
        undoAll();
        EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), newDocument()->mainTextString()));
    }
}

TEST_F(FloatingElementsTest, ElementsPastTheirRangesLastPageMoveOnOrAreDeleted)
{
    // a, b and c are put into the three ranges before the repair; the expected strings describe
    // them afterwards. An empty list also clears the elements the document starts with, so f1 to
    // f3 do not disturb the result.
    struct RepairCase {
        const char* name;
        bool deleteThem;
        std::vector<pf::Ref<VXFloatingElement>> a, b, c;
        QString expectedA, expectedB, expectedC;
    };
    // An element past the end loses the page count of each range it passes. x on page 3 of A
    // becomes 3 - 3 = 0 in B. z on page 6 becomes 3 in B, then 3 - 2 = 1 in C, where no range
    // follows, so it ends on C's last page, 0. Arrivals are added after the elements already
    // there.
    const RepairCase cases[] = {
        // The pages past A's third are B's first pages, in page order.
        {"past the first range", false,
         {floatingTestBox("a", 0), floatingTestBox("x", 3), floatingTestBox("y", 4)}, {floatingTestBox("b", 0)}, {},
         "a@0", "b@0 x@0 y@1", ""},
        // Six pages on from A's first: past B's two as well, and the
        // document ends after C's single page.
        {"through a range to the last", false, {floatingTestBox("z", 6)}, {floatingTestBox("b", 1)}, {}, "", "b@1", "z@0"},
        {"past the last range", false, {}, {}, {floatingTestBox("c0", 0), floatingTestBox("c", 3)}, "", "", "c0@0 c@0"},
        {"deleted", true, {floatingTestBox("a", 0), floatingTestBox("x", 3)}, {floatingTestBox("y", 2)}, {floatingTestBox("c", 0)},
         "a@0", "", "c@0"},
    };
    for (const RepairCase& repair : cases) {
        SCOPED_TRACE(repair.name);
        model_ = newDocument();
        setElements(kFloatingRangeA, repair.a);
        setElements(kFloatingRangeB, repair.b);
        setElements(kFloatingRangeC, repair.c);
        // The flag has been raised by the layouts that followed the three edits; the elements
        // themselves are still on their missing pages. It is cleared before the repair, so the
        // later check shows that the repair did not leave or create another such element.
        ASSERT_TRUE(model_->hasOutOfRangeFloaters());
        model_->clearHasOutOfRangeFloaters();
        EXPECT_FALSE(model_->hasOutOfRangeFloaters());

        if (repair.deleteThem)
            model_->deleteOutOfRangeFloaters();
        else
            model_->adjustOutOfRangeFloaters();
        EXPECT_EQ(elementsAt(kFloatingRangeA), repair.expectedA);
        EXPECT_EQ(elementsAt(kFloatingRangeB), repair.expectedB);
        EXPECT_EQ(elementsAt(kFloatingRangeC), repair.expectedC);
        // A range left empty holds no container at all.
        if (repair.expectedB.isEmpty()) {
            EXPECT_FALSE(anyContainerIn(kFloatingRangeB, kFloatingRangeC));
        }
        EXPECT_FALSE(model_->hasOutOfRangeFloaters());
        undoAll();
        // Undo also takes back the three setElements calls, so the result is the starting document
        // and not the case's own setup.
        EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), newDocument()->mainTextString()));
    }

    // Elements all in range stay the very same objects.
    pf::Ref<VXFloatingElementsContainer> before = model_->getfloatingElementContainerForPageRangeStart(kFloatingRangeA);
    // The last round has been undone, so f1 and f2 are back on pages A does have. The repair
    // should then find nothing to do.
    model_->adjustOutOfRangeFloaters();
    // Pointers are compared: a new container with equal contents would fail here, because it would
    // mean an edit was made without need.
    EXPECT_EQ(model_->getfloatingElementContainerForPageRangeStart(kFloatingRangeA), before);
}

TEST_F(FloatingElementsTest, AnElementStandsForTheTextUnderItsLowestRow)
{
    struct PositionCase {
        const char* name;
        uint64_t pageRangeStart;
        uint64_t page;
        pf::Point origin;
        double frameHeight;
        uint64_t expected;   // pf::NotFound: none
    };
    // The last row divided by ten gives the character on the page. With y 20 and height 30 that is
    // 49, so row 4, the inline box. On B's second page, which starts at 26 + 10, row 1 gives 37.
    // A's third page has six characters, so y 79 is below them, and y -11 is above the text; both
    // fall back to the page's start.
    const PositionCase cases[] = {
        // Rows of ten points: the frame's last row (y + height - 1).
        {"a character", kFloatingRangeA, 0, {5, 20}, 20, 3},
        {"an inline object steps out of it", kFloatingRangeA, 0, {5, 20}, 30, kFloatingInlineBox},
        {"second page of the second range", kFloatingRangeB, 1, {0, 0}, 20, kFloatingRangeB + 11},
        {"below the page's text: the page's start", kFloatingRangeA, 2, {0, 60}, 20, 20},
        {"over the header: the page's start", kFloatingRangeA, 1, {0, -30}, 20, 10},
        {"a page the range does not have", kFloatingRangeA, 3, {0, 0}, 20, pf::NotFound},
    };
    for (const PositionCase& position : cases) {
        SCOPED_TRACE(position.name);
        // The model is not rebuilt between rounds. That works because the call replaces the whole
        // container and the lookups after it ask about the same range.
        setElements(position.pageRangeStart, {floatingTestBox("e", position.page, position.origin, position.frameHeight)});
        // This confirms the geometry the expected offsets are computed from, with the width at 40
        // + 1. It also shows that an element on a missing page stays stored. The extra parentheses
        // keep the macro from splitting the braced value at its commas.
        ASSERT_EQ(model_->floatingElementWithIdentificationPageRangeStart("e", position.pageRangeStart)->frame(),
                  (pf::Rect{position.origin, {41, position.frameHeight}}));
        pf::Ref<VXDocumentTextRange> standsAt =
            model_->equivalentInlineLocationForFloatingElementAtTextLocation(floatingTestLocation("e", position.pageRangeStart).get());
        // With no such page there is no row to look at, and the answer is null, not the start of
        // the range.
        if (position.expected == pf::NotFound) {
            EXPECT_FALSE(standsAt);
            continue;
        }
        ASSERT_TRUE(standsAt);
        EXPECT_TRUE(standsAt->documentPart()->isMainColumn());
        EXPECT_TRUE(standsAt->isPlain());
        EXPECT_EQ(standsAt->fineOffset(), position.expected);
    }
}

TEST_F(FloatingElementsTest, ExportGroupsElementsByTheParagraphTheyStandIn)
{
    // p reaches row 3 of the first page and r, 10 high, row 0, so both stand in the paragraph at
    // 0. q stands at 10 + 1 and belongs to 10. "lost" is on a page A does not have, stands
    // nowhere, and is left out of the map.
    setElements(kFloatingRangeA, {floatingTestBox("p", 0, {0, 20}), floatingTestBox("r", 0, {0, 0}, 10), floatingTestBox("q", 1),
                                  floatingTestBox("lost", 5)});
    setElements(kFloatingRangeB, {floatingTestBox("s", 0)});
    pf::Ref<VXOffsetMappedArray> map = model_->floatingElementsMapForExport();
    ASSERT_TRUE(map);
    QStringList grouped;
    // An entry pairs a paragraph's start with an array of its elements. The array keeps the
    // container's order: p comes before r although r stands earlier in the text.
    for (const auto& entry : *map) {
        QStringList ids;
        for (const auto& element : *pf::as<pf::Array>(entry.object.get()))
            ids << pf::as<VXFloatingElement>(element.get())->identification();
        grouped << QString::number(entry.offset) + ":" + ids.join(',');
    }
    // Paragraphs start at 0, 10, 20 and (after the page-style break) 26.
    EXPECT_EQ(grouped.join(' '), "0:p,r 10:q 26:s");

    setElements(kFloatingRangeA, {});
    setElements(kFloatingRangeB, {});
    // C never had elements, so emptying A and B leaves none in the document. The answer is then
    // null and not an empty map.
    EXPECT_FALSE(model_->floatingElementsMapForExport());
}

TEST_F(FloatingElementsTest, DeletingAnInlineRemovesOrMarksItsPlaceholderAndMovesSelectionsOffIt)
{
    const uint64_t length = model_->mainTextString()->length();
    // The location to delete points into the box's text, at offset 0, above the plain location of
    // the placeholder. The whole object goes, not a character of its text.
    const auto inlineBox = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
        VXDocumentPart::mainColumnPart(), VXTextLocationMakeByMakingInline(kILT_TextBox, 0, VXTextLocationMakePlain(kFloatingInlineBox)));
    const auto elsewhere = VXDocumentTextRange::plainLocation(8);

    floatingOwner_.selection = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
        VXDocumentPart::mainColumnPart(), VXTextLocationMakeByMakingInline(kILT_TextBox, 2, VXTextLocationMakePlain(kFloatingInlineBox)));
    floatingOwner_.otherSelection = elsewhere;
    // The answer is the range removed from the main text: one character at 4.
    EXPECT_EQ(model_->deleteInlineAtLocation(inlineBox.get()), pf::makeRange(kFloatingInlineBox, 1));
    EXPECT_EQ(model_->mainTextString()->length(), length - 1);
    EXPECT_NE(model_->mainTextString()->characterAtIndex(kFloatingInlineBox), QChar(VXInlineElementCharacter));
    // The pane was at offset 2 inside the box, a place that no longer exists. It drops to a plain
    // location where the placeholder stood.
    EXPECT_TRUE(floatingOwner_.selection->isEqualToDocumentTextRange(VXDocumentTextRange::plainLocation(kFloatingInlineBox).get()));
    // Compared as pointers: the pane outside the object must keep the very range it had.
    EXPECT_EQ(floatingOwner_.otherSelection, elsewhere);
    undoAll();
    EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), newDocument()->mainTextString()));

    // Tracked, the placeholder stays, marked as deleted: nothing removed.
    model_->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    // Nothing was taken out, so the range is empty, and it lies behind the placeholder at 4 + 1 =
    // 5. A caller can tell the two outcomes apart by the length, 1 or 0.
    EXPECT_EQ(model_->deleteInlineAtLocation(inlineBox.get()), pf::makeRange(kFloatingInlineBox + 1, 0));
    EXPECT_EQ(model_->mainTextString()->length(), length);
    EXPECT_EQ(model_->mainTextString()->characterAtIndex(kFloatingInlineBox), QChar(VXInlineElementCharacter));
    EXPECT_TRUE(model_->mainTextString()->attributeAtIndex(kCharacterDeletionKey, kFloatingInlineBox, nullptr));
    undoAll();
    EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), newDocument()->mainTextString()));
}

namespace {

// "See" two references to "img" (three characters each), then an inline
// image "img" titled "Fig" on the second page; a second page range after.
class FloatingXRefTest : public FloatingElementsTest {
protected:
    // Active for this test only; models made in it take it as theirs.
    std::optional<VXServiceScope<VXXRefTargetServices>> referenceServicesScope_;
    void SetUp() override
    {
        // The base class makes its model before the reference services are active. Tests of this
        // fixture therefore build their own with modelWithText, once the scope is open.
        FloatingElementsTest::SetUp();
        referenceServicesScope_.emplace(&services_);
    }
    void TearDown() override
    {
        // This scope was opened last and is closed first. The model is released after it, by the
        // base class; services_ is a member and still exists then.
        referenceServicesScope_.reset();
        FloatingElementsTest::TearDown();
    }

    pf::Ref<pf::AttributedString> xrefText(const QString& imageTargetID)
    {
        pf::Ref<pf::MutableAttributedString> text =
            structurestest::textModelMainText(QStringLiteral("See R and R.\rImage \uFFFC here\uF501Two"),
                                              delegate_.getDefaultStyleSet().get())
                ->mutableCopy();
        // Fixed identifiers, so that two texts built apart compare equal.
        int number = 0;
        // The search goes from the end to the start, because a replacement turns one character
        // into three and would shift the offsets of later ones. The references thus get their
        // numbers from back to front: ref-1 is the one at 10, ref-2 the one at 4. The text must
        // not begin with R, since Qt reads a start of -1 as the end.
        for (int found = text->string().lastIndexOf('R'); found >= 0; found = text->string().lastIndexOf('R', found - 1)) {
            auto reference = VXReference::initWithTargetIDFormatUniqueIDModelStringLength(
                "img", nullptr, QStringLiteral("ref-%1").arg(++number), 3);
            // The reference takes over the attributes of the letter it replaces, so it keeps the
            // text's style.
            text->replaceCharactersInRangeWithAttributedString(
                pf::makeRange(found, 1), reference->modelString(text->attributesAtIndex(found, nullptr)).get());
        }
        // The placeholder is looked up after the references are in. Each made the text two
        // characters longer, so it has moved from 19 to 23.
        text->addAttributeValueRange(kInlineElementObjectKey, floatingTestImage(imageTargetID, "Fig"),
                                     pf::makeRange(text->string().indexOf(QChar(VXInlineElementCharacter)), 1));
        return pf::dynamicCast<pf::AttributedString>(text->copy());
    }

    // Read from the current text each time, so the answer follows when references before the
    // object change length. It relies on there being a single placeholder in this fixture's text.
    uint64_t imageOffset() const { return model_->mainTextString()->string().indexOf(QChar(VXInlineElementCharacter)); }

    // "target:length" of each reference in the main text.
    QString references() const
    {
        QStringList found;
        // A reference covers several characters that all carry the same object. Remembering the
        // last object counts it once.
        const pf::Object* previous = nullptr;
        const pf::MutableAttributedString* text = model_->mainTextString();
        for (uint64_t offset = 0; offset < text->length(); ++offset) {
            pf::Object* object = text->attributeAtIndex(kInlineReferenceKey, offset, nullptr);
            if (auto* reference = pf::as<VXReference>(object); reference && object != previous)
                found << reference->xRefTargetID() + ":" + QString::number(reference->modelStringLength());
            // Set for characters without a reference too, so a gap in between ends the run.
            previous = object;
        }
        return found.join(' ');
    }

    FloatingTestXRefServices services_;
};

} // namespace

TEST_F(FloatingXRefTest, ReplacingAnImageKeepsTheReferencesToItInStep)
{
    struct ReplacementCase {
        const char* name;
        QString oldTargetID;
        pf::Ref<VXGraphicObject> replacement;
        QString expected;
    };
    // With an unchanged identifier, "Figure" lengthens the references to 6, but "Fg" leaves them
    // at 3: room already there is kept. References to an image that had no identifier before are
    // set to the title's exact length, 2. When a text box takes the image's place they keep both
    // target and length.
    const ReplacementCase cases[] = {
        {"a longer title", "img", floatingTestImage("img", "Figure"), "img:6 img:6"},
        {"a shorter title", "img", floatingTestImage("img", "Fg"), "img:3 img:3"},
        {"another identifier", "img", floatingTestImage("pic", "Fig"), "pic:3 pic:3"},
        {"another identifier and a longer title", "img", floatingTestImage("pic", "Figure"), "pic:6 pic:6"},
        // An image that was no target yet: its references take its title.
        {"an image without identifier", QString(), floatingTestImage("img", "Fg"), "img:2 img:2"},
        {"no image any more", "img",
         VXTextBox::initWithTextFrameSize(structurestest::paragraphText("Box").get(), pf::Size{30, 20}), "img:3 img:3"},
    };
    for (const ReplacementCase& replacement : cases) {
        SCOPED_TRACE(replacement.name);
        model_ = modelWithText(xrefText(replacement.oldTargetID).get());
        const uint64_t placeholder = imageOffset();
        // A location inside the object: the replacement is made at its
        // placeholder all the same.
        const auto location = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationMakeByMakingInline(kILT_InlineElement, 0, VXTextLocationMakePlain(placeholder)));
        floatingOwner_.selection = location;

        pf::Ref<VXDocumentTextRange> replaced =
            model_->replaceInlineGraphicObjectAtLocationWithGraphicObject(location.get(), replacement.replacement);
        ASSERT_TRUE(replaced);
        EXPECT_EQ(references(), replacement.expected);
        // The references before it grew or shrank; the answer and the pane
        // on the object followed.
        EXPECT_EQ(replaced->locationBySteppingOutOfInline()->fineOffset(), imageOffset());
        const VXWrapAroundType* wrap = replacement.replacement->wrapAroundType();
        // The kind of location depends on the new object's wrapping: none at all or a value of 0
        // makes a plain inline element, anything else a wrappable one.
        EXPECT_EQ(replaced->inlineType(), wrap && wrap->value() != 0 ? kILT_WrappableInline : kILT_InlineElement);
        EXPECT_TRUE(floatingOwner_.selection->isEqualToDocumentTextRange(replaced.get()));
        // Checks the whole text, so that the new object is found on its placeholder alone and no
        // trace of the old one remains where the text shifted.
        for (uint64_t offset = 0; offset < model_->mainTextString()->length(); ++offset)
            EXPECT_EQ(model_->mainTextString()->attributeAtIndex(kInlineElementObjectKey, offset, nullptr),
                      offset == imageOffset() ? replacement.replacement.get() : nullptr)
                << offset;
        undoAll();
        EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(),
                                         modelWithText(xrefText(replacement.oldTargetID).get())->mainTextString()));
        // Undo also restores the references' lengths, which brings the placeholder back to its
        // first offset.
        EXPECT_EQ(imageOffset(), placeholder);
    }

    // Where no graphic object stands nothing is replaced.
    EXPECT_FALSE(model_->replaceInlineGraphicObjectAtLocationWithGraphicObject(VXDocumentTextRange::plainLocation(1).get(),
                                                                               floatingTestImage("img", "Figure")));
    EXPECT_EQ(references(), "img:3 img:3");
}

TEST_F(FloatingXRefTest, FloatingImagesAddedOrReplacedKeepTheReferencesToThemInStep)
{
    // told lists the length changes reported to the client, one for each reference that grew. It
    // is empty when none did.
    struct FloatingCase {
        const char* name;
        std::function<void()> edit;
        QString expected;
        std::vector<int64_t> told;
    };
    const auto addFig = [&] { model_->addFloatingElementPageRangeStart(floatingTestElement("e", "img", "Fig"), 0); };
    // The element is first added with "Fig", which is as long as the references already are. The
    // recorded changes are then cleared, so that only those of the replacement are counted.
    const auto replaceBy = [&](const QString& title) {
        addFig();
        floatingOwner_.lengthClient.deltas.clear();
        pf::Ref<VXFloatingElement> stored = model_->floatingElementWithIdentificationPageRangeStart("e", 0);
        model_->replaceFloatingElementPageRangeStartWithElement(stored.get(), 0,
                                                                floatingTestElement("e", "img", title));
    };
    // "Figure!" has 7 characters against the 3 in place, so both references report 4; "Figure"
    // gives 3 twice. A shorter title and a missing one change no length and report nothing.
    const FloatingCase cases[] = {
        {"added with a title", [&] { model_->addFloatingElementPageRangeStart(floatingTestElement("e", "img", "Figure!"), 0); },
         "img:7 img:7", {4, 4}},
        {"added without a title", [&] { model_->addFloatingElementPageRangeStart(floatingTestElement("e", "img", ""), 0); },
         "img:3 img:3", {}},
        {"replaced by a longer title", [&] { replaceBy("Figure"); }, "img:6 img:6", {3, 3}},
        {"replaced by a shorter title", [&] { replaceBy("Fg"); }, "img:3 img:3", {}},
    };
    for (const FloatingCase& floating : cases) {
        SCOPED_TRACE(floating.name);
        // The inline image is called "other" here, so that the floating image is the only target
        // named "img".
        model_ = modelWithText(xrefText("other").get());
        floating.edit();
        EXPECT_EQ(references(), floating.expected);
        // Compared before undo and before another document is made, since building one clears the
        // list.
        EXPECT_EQ(floatingOwner_.lengthClient.deltas, floating.told);
        undoAll();
        EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), modelWithText(xrefText("other").get())->mainTextString()));
    }
}

// The reference dialog gives an image a target identifier: an inline one by
// its location in the text, a floating one by its part. References to the
// identifier then take the length of the image's title.
TEST_F(FloatingXRefTest, ImagesAreGivenATargetIdentifierByTheirLocationOrPart)
{
    model_ = modelWithText(xrefText(QString()).get());
    model_->performExtraAssignmentOfTypeDocumentPartInLocationToTargetid(
        2, VXDocumentPart::mainColumnPart().get(), VXTextLocationMakePlain(imageOffset()), QStringLiteral("img"));
    // The image is read from the text again after the assignment, so the check sees what the
    // document now holds and not an object kept from before.
    auto* image = pf::as<VXInlineImage>(model_->mainTextString()->attributeAtIndex(kInlineElementObjectKey, imageOffset(), nullptr));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->xRefTargetID(), "img");
    // The title "Fig" is as long as the references already were, so this half shows the identifier
    // arriving without a change of length.
    EXPECT_EQ(references(), "img:3 img:3");
    undoAll();
    EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), modelWithText(xrefText(QString()).get())->mainTextString()));

    model_ = modelWithText(xrefText("other").get());
    // The floating image starts without an identifier, so adding it leaves the references at 3
    // although its title has 7 characters.
    model_->addFloatingElementPageRangeStart(floatingTestElement("e", "", "Figure!"), 0);
    model_->undoManager()->closeAllOpenGroups();
    model_->performExtraAssignmentOfTypeDocumentPartInLocationToTargetid(
        3, VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(0, QStringLiteral("e")).get(),
        VXTextLocationMakePlain(0), QStringLiteral("img"));
    // The element is looked up again by its identification, which the assignment has to leave
    // unchanged while the image inside gets the new target identifier.
    pf::Ref<VXFloatingElement> element = model_->floatingElementWithIdentificationPageRangeStart("e", 0);
    ASSERT_TRUE(element);
    auto* floatingImage = pf::as<VXInlineImage>(element->graphicObject());
    ASSERT_TRUE(floatingImage);
    EXPECT_EQ(floatingImage->xRefTargetID(), "img");
    // Both references now find the floating image and take the length of "Figure!", going from 3
    // to 7.
    EXPECT_EQ(references(), "img:7 img:7");
}
