// The edit popover a pane opens over the sample's picture, on the offscreen
// platform: a change made in it is one undo step of the document, and a
// change of placement moves the picture between its line and its page and
// opens the popover of the moved picture.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/aspect/VXDocumentAspect.h"
#include "window/views/VXTextDocumentView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXInlineImage.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/popovers/VXPopover.h"
#include "palettes/objects/VXImageEditPopover.h"

#include "pf/ui/TextField.h"

#include "platform-ui/testing/UiTestApplication.h"
#include "multipart-editing/controller/VXEditorController.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

class ObjectPopoverPane : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        ASSERT_TRUE(document);
        fixture_ = std::make_unique<PaneWindowFixture>(document);
        fixture_->pane(0).focus();
        uitest::settle(0.2);
    }
    VXTarsinDocumentModel* model() const { return fixture_->model(); }
    VXDocumentAspect& pane() const { return fixture_->pane(0); }

    // Where the sample's one picture stands in the main text.
    uint64_t pictureOffset() const
    {
        const pf::AttributedString* text = model()->mainTextString();
        for (uint64_t at = 0; at < text->length(); ++at)
            if (pf::as<VXInlineImage>(text->attributeAtIndex(kInlineElementObjectKey, at, nullptr)))
                return at;
        return pf::NotFound;
    }
    VXInlineImage* inlinePicture() const
    {
        const uint64_t at = pictureOffset();
        return at == pf::NotFound ? nullptr
                                  : pf::as<VXInlineImage>(model()->mainTextString()->attributeAtIndex(kInlineElementObjectKey, at, nullptr));
    }
    // Selects the picture as an object and presses its edit button.
    VXImageEditPopover* editPicture()
    {
        pf::Ref<VXDocumentTextRange> location =
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                          pf::makeRange(pictureOffset(), 1))
                ->locationByMakingInline(kILT_InlineElement);
        pane().editorController()->selectDocumentTextRangeScrollMakeFirstResponder(location.get(), 2, true);
        uitest::settle(0.1);
        pane().editObjectAtLocationForEditorController(pane().editorController()->currentDocumentTextRange().get(),
                                                       pane().editorController());
        uitest::settle(0.1);
        return dynamic_cast<VXImageEditPopover*>(pane().objectEditPopover());
    }
    static void type(pf::ui::TextField* field, const QString& text)
    {
        field->setStringValue(text);
        field->didEndEditing();
    }
    // Letters typed as keys into the pane's page view, the caret at the
    // offset of the main text.
    void typeAt(uint64_t offset, const QString& letters)
    {
        pf::Ref<VXDocumentTextRange> caret =
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                          pf::makeRange(offset, 0));
        pane().editorController()->selectDocumentTextRangeScrollMakeFirstResponder(caret.get(), 0, true);
        uitest::settle(0.1);
        for (const QChar letter : letters) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QString(letter));
            QCoreApplication::sendEvent(pane().documentView()->nativeWidget(), &down);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, QString(letter));
            QCoreApplication::sendEvent(pane().documentView()->nativeWidget(), &up);
        }
        uitest::settle(0.1);
    }
    QString mainText() const { return model()->mainTextString()->string(); }

    std::unique_ptr<PaneWindowFixture> fixture_;
};

TEST_F(ObjectPopoverPane, EachChangeIsOneUndoStep)
{
    ASSERT_NE(pictureOffset(), pf::NotFound);
    const double width = inlinePicture()->frameSize().width;
    VXImageEditPopover* popover = editPicture();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(popover->popover() && popover->popover()->isShown());
    EXPECT_EQ(popover->width()->floatValue(), float(width));

    type(popover->width(), QStringLiteral("90"));
    type(popover->alphaField(), QStringLiteral("50"));
    EXPECT_EQ(inlinePicture()->frameSize().width, 90.0);
    EXPECT_NEAR(inlinePicture()->alpha(), 0.5, 1e-6);
    EXPECT_EQ(pane().objectEditPopover(), popover) << "the same kind of inline keeps its popover";

    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
    EXPECT_NEAR(inlinePicture()->alpha(), 1.0, 1e-6);
    EXPECT_EQ(inlinePicture()->frameSize().width, 90.0) << "one undo took back both changes";
    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(inlinePicture()->frameSize().width, width);
}

// Typing, then a change in the popover: one undo takes back the change and
// leaves the typing, the next takes the typing. Here nothing else ends the
// typing's step: the offscreen platform runs no idle beat, which in the
// program ends a step on the beat after its last keystroke, so the
// popover's change must end it itself.
TEST_F(ObjectPopoverPane, AChangeAfterTypingIsAStepOfItsOwn)
{
    ASSERT_NE(pictureOffset(), pf::NotFound);
    const double width = inlinePicture()->frameSize().width;
    const QString untouched = mainText();
    typeAt(pictureOffset(), QStringLiteral("qz"));
    const QString typed = mainText();
    ASSERT_NE(typed, untouched) << "the keys typed nothing";
    VXImageEditPopover* popover = editPicture();
    ASSERT_TRUE(popover);
    type(popover->width(), QStringLiteral("90"));
    ASSERT_EQ(inlinePicture()->frameSize().width, 90.0);

    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(inlinePicture()->frameSize().width, width) << "one undo left the popover's change";
    EXPECT_EQ(mainText(), typed) << "one undo took back the typing before the popover's change too";
    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(mainText(), untouched) << "the second undo left the typing";
    EXPECT_EQ(inlinePicture()->frameSize().width, width);
}

TEST_F(ObjectPopoverPane, PlacementMovesThePictureToItsPageAndBack)
{
    const QString title = inlinePicture()->imageTitle();
    VXImageEditPopover* popover = editPicture();
    ASSERT_TRUE(popover);
    popover->placmentTypeRadioCell(1)->handleClick();
    uitest::settle(0.1);

    EXPECT_EQ(pictureOffset(), pf::NotFound) << "the picture left the text";
    auto* floating = dynamic_cast<VXImageEditPopover*>(pane().objectEditPopover());
    ASSERT_TRUE(floating) << "no popover over the floating picture";
    EXPECT_TRUE(floating->floating());
    ASSERT_TRUE(floating->location());
    EXPECT_EQ(floating->location()->documentPart()->type(), kDP_FloatingElement);
    const VXDocumentPart* part = floating->location()->documentPart();
    pf::Ref<VXFloatingElement> element =
        model()->floatingElementWithIdentificationPageRangeStart(part->uniqueID(), part->pageRangeStart());
    ASSERT_TRUE(element);
    EXPECT_EQ(pf::as<VXInlineImage>(element->graphicObject())->imageTitle(), title);

    // A change of the floating picture is written to its element.
    type(floating->alphaField(), QStringLiteral("40"));
    element = model()->floatingElementWithIdentificationPageRangeStart(part->uniqueID(), part->pageRangeStart());
    ASSERT_TRUE(element);
    EXPECT_NEAR(element->graphicObject()->alpha(), 0.4, 1e-6);

    // Back into the text, with the popover of the inline picture.
    floating->placmentTypeRadioCell(0)->handleClick();
    uitest::settle(0.1);
    ASSERT_NE(pictureOffset(), pf::NotFound) << "the picture did not come back into the text";
    EXPECT_NEAR(inlinePicture()->alpha(), 0.4, 1e-6);
    auto* placed = dynamic_cast<VXImageEditPopover*>(pane().objectEditPopover());
    ASSERT_TRUE(placed);
    EXPECT_FALSE(placed->floating());
}

TEST_F(ObjectPopoverPane, TheWindowClosesWithThePopoverOpen)
{
    VXImageEditPopover* popover = editPicture();
    ASSERT_TRUE(popover);
    popover->imageTitleField()->setStringValue(QStringLiteral("typed"));
    fixture_.reset();
}

} // namespace
