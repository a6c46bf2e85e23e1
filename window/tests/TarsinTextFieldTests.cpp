// The framed rich-text field on Qt's offscreen platform: embedded once into
// a frame view at its place, its buttons made and taken away with the
// frame's edges, its enabled state passed to them, and its text laid out
// again when the frame gets another width.

#include "window/fields/VXTarsinTextField.h"

#include "pf/Dictionary.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

namespace {

// Puts one framed field into a bare container view, with no window, and checks how embedding
// rearranges the views around it. Each test calls embed() itself, since that step swaps the field
// in its container for a frame view, whose scroll view then holds the field. After it, the tests
// change buttons, enabled state or width, and read the result from the frame and the field.
// Buttons are made when first asked for, so the order of the accessor calls is part of what is
// tested.
struct Placed {
    Placed() : container((uitest::application(), pf::makeRect(0, 0, 400, 100)))
    {
        field = static_cast<VXTarsinTextField*>(
            container.addSubview(std::make_unique<VXTarsinTextField>(pf::makeRect(20, 30, 200, 40))));
    }
    void setText(const QString& plain)
    {
        // Copies the look of the text already there, so the field must hold at least one
        // character; the new text and its end mark both carry these attributes.
        pf::Ref<pf::Dictionary> attributes(field->text()->attributedString()->attributesAtIndex(0, nullptr));
        field->setText(pf::AttributedString::create(plain + QChar(0x0003), attributes).get());
    }
    pf::ui::View container;
    VXTarsinTextField* field = nullptr;
};

TEST(TarsinTextField, EmbeddingTwiceLeavesOneFrameAtTheFieldsPlace)
{
    Placed p;
    p.field->embed();
    VXTarsinFieldFrameView* frame = p.field->frameView();
    ASSERT_TRUE(frame);
    p.field->embed();
    EXPECT_EQ(p.field->frameView(), frame);
    // The container still has one child, but it is now the frame, standing at the rectangle the
    // field was given.
    ASSERT_EQ(p.container.subviews().size(), 1u);
    EXPECT_EQ(p.container.subviews()[0].get(), frame);
    EXPECT_EQ(frame->frame(), pf::makeRect(20, 30, 200, 40));
    EXPECT_EQ(frame->scrollView()->documentView(), p.field);

    VXTarsinTextField lone(pf::makeRect(0, 0, 50, 20));
    lone.embed();
    EXPECT_FALSE(lone.frameView()) << "a field in no view stays as it is";
    EXPECT_FALSE(lone.insertMenu());
}

TEST(TarsinTextField, ButtonsComeOnDemandAndGoWhenSwitchedOff)
{
    Placed p;
    p.field->embed();
    VXTarsinFieldFrameView* frame = p.field->frameView();
    pf::ui::Menu* menu = p.field->insertMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items().size(), 1u);
    EXPECT_TRUE(menu->items()[0]->title.isEmpty()) << "the pull-down's title item";
    EXPECT_TRUE(p.field->hasPopupButton());
    EXPECT_EQ(frame->leadingAuxWidth(), 16);
    // Without buttons the text starts at 1, as the last check shows, so the 16-point button moves
    // it by 17.
    EXPECT_EQ(frame->scrollView()->frame().origin.x, 18);

    // This call makes the button, and the width checked next depends on it.
    ASSERT_TRUE(p.field->auxiliaryButton());
    EXPECT_EQ(frame->trailingAuxWidth(), 25);

    p.field->setHasPopupButton(false);
    p.field->setHasAuxiliaryButton(false);
    // The frame is asked, not the field, whose accessors make buttons on demand.
    EXPECT_FALSE(frame->popupButton());
    EXPECT_FALSE(frame->auxiliaryButton());
    EXPECT_EQ(frame->leadingAuxWidth(), 0);
    // The 200 by 40 frame less one point on each side: 200 - 2 = 198 and 40 - 2 = 38.
    EXPECT_EQ(frame->scrollView()->frame(), pf::makeRect(1, 1, 198, 38));
}

TEST(TarsinTextField, TheEnabledStateReachesBothButtonsIncludingOnesMadeLater)
{
    Placed p;
    p.field->embed();
    // Made while the field is enabled, whereas the other button is first asked for after
    // disabling, so both paths are covered.
    VXFlatPopupButton* popup = p.field->popupButton();
    // Through the field view, as an owner that holds any field calls it.
    VXHooterView* asFieldView = p.field;
    asFieldView->setEnabled(false);
    EXPECT_FALSE(popup->isEnabled());
    EXPECT_FALSE(p.field->auxiliaryButton()->isEnabled()) << "made while disabled";
    asFieldView->setEnabled(true);
    EXPECT_TRUE(popup->isEnabled());
    EXPECT_TRUE(p.field->auxiliaryButton()->isEnabled());
}

TEST(TarsinTextField, AWiderFrameLaysTheTextOutAgainAtTheNewWidth)
{
    Placed p;
    p.field->embed();
    p.setText(QStringLiteral("The quick brown fox jumps over the lazy dog and runs on and on and on"));
    const double narrow = p.field->textHeight();
    ASSERT_GT(narrow, 20) << "wrapped on several lines";
    // Only the width changes, from 200 to 380, so a smaller text height can come only from new
    // line breaks.
    p.field->frameView()->setFrame(pf::makeRect(20, 30, 380, 40));
    EXPECT_LT(p.field->textHeight(), narrow);
    // The bound lies above the old frame's 200 and leaves room for borders and buttons within the
    // new 380.
    EXPECT_GT(p.field->frame().size.width, 300);
}

} // namespace
