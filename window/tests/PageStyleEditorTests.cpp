// The page style editor on the offscreen platform: margins dragged on the
// page picture or moved with the arrow keys go into the editor's copy and
// into the style only on Save, a line cannot cross its opposite, the page
// controls beside the picture (different pages, header and footer,
// orientation) change the copy, what only a page range has stays off, a
// locked set shows the alert before each change and keeps its style, a
// right-to-left interface mirrors the window, and the page picture's image
// buttons and empty image well answer keys and the pointer.

#include "window/styles/VXPageStyleEditor.h"
#include "window/styles/VXPageWidget.h"
#include "window/styles/VXPageWidgetColorWell.h"
#include "window/styles/VXPageWidgetImageButton.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXElementButton.h"
#include "controls/popups/VXEnumPopup.h"
#include "palettes/page-panels/VXMarginsAndOrientationPanel.h"
#include "palettes/page/VXPageAttributesUIController.h"
#include "palettes/page/VXPagePalette.h"
#include "palettes/page/VXPageStartOnPopup.h"
#include "palettes/page/VXSpreadPartAttributesUIController.h"
#include "palettes/tabs/VXTabView.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/page/VXSpreadPartAttributes.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/values/VXFillAttributes.h"
#include "attributes/values/VXImageData.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <functional>

namespace pagestyleeditortest {

using Border = VXPageWidget::Border;

// A4 with 90 pt above and below and 72 pt at the sides, single pages.
pf::Ref<VXPageStyle> bookStyle()
{
    auto style = VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(QStringLiteral("Book"), nullptr, nullptr);
    style->setMarginsAndOrientation(VXPageMarginsAndOrientation::defaultMarginsAndOrientation().get());
    return style;
}

pf::Ref<VXStyleSet> setWith(const pf::Ref<VXPageStyle>& style, bool locked)
{
    VXStyleLists lists;
    lists[size_t(VXStyleKind::Page)] = pf::Array::withObjects({pf::Ref<pf::Object>(style)});
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Pages"), VXStyleSet::generateUniqueStyleSetID(),
        VXStyleSetLockingState::lockingStateWithValue(locked ? 1 : 0), lists);
}

VXPageMarginsAndOrientation* margins(VXPageStyle* style) { return style->marginsAndOrientation(); }

class PageStyleEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        storedUnit_ = pf::UserDefaults::standard()->objectForKey(VXDefaultUnitsKey);
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
    }
    void TearDown() override
    {
        if (storedUnit_)
            pf::UserDefaults::standard()->setObjectForKey(storedUnit_, VXDefaultUnitsKey);
    }

    static bool run(VXPageStyleEditor& editor, std::function<void(VXPageStyleEditor&)> steps)
    {
        editor.didShow = [steps = std::move(steps)](VXPageStyleEditor& e) {
            e.setPaperSize({595, 842});
            steps(e);
        };
        return editor.runEditingSession(false);
    }
    // Presses on the line's grip and drags it by (dx, dy) view points.
    static void drag(VXPageWidget& widget, Border which, double dx, double dy)
    {
        const pf::Point grip = widget.border(which).referencePoint();
        pf::ui::MouseEvent event;
        event.location = grip;
        widget.mouseDown(event);
        event.type = pf::ui::EventType::MouseDragged;
        event.location = {grip.x + dx, grip.y + dy};
        widget.mouseDragged(event);
        event.type = pf::ui::EventType::MouseUp;
        widget.mouseUp(event);
    }
    static void press(VXPageWidget& widget, pf::ui::Key key)
    {
        pf::ui::KeyEvent event;
        event.key = key;
        widget.keyDown(event);
    }

    pf::Ref<pf::Object> storedUnit_;
};

TEST_F(PageStyleEditorTest, DraggedAndSteppedMarginsStayInTheCopyUntilSaveAndCannotCrossTheirOpposite)
{
    pf::Ref<VXPageStyle> style = bookStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    const pf::Ref<VXStyle> before = style->copyStyle(false);

    // Cancel keeps the style as it was.
    auto editor = pf::make<VXPageStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_FALSE(run(*editor, [](VXPageStyleEditor& e) {
        drag(*e.pageWidget(), Border::Left, 20, 0);
        EXPECT_TRUE(e.saveEnabled());
        e.cancelButton();
    }));
    EXPECT_TRUE(style->isDeeplyEqualIgnoreStyleIDs(before.get(), false));

    editor = pf::make<VXPageStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_TRUE(run(*editor, [](VXPageStyleEditor& e) {
        VXPageWidget& widget = *e.pageWidget();
        EXPECT_EQ(e.window()->title(), "Page Style: Book");
        EXPECT_EQ(widget.pageSize().width, 595);
        EXPECT_EQ(widget.pageSize().height, 842);
        const double scale = widget.pageRectInView().size.height / 842;
        ASSERT_GT(scale, 0.2);
        EXPECT_FALSE(e.saveEnabled());

        // Down by 25 view points: the top margin grows by 25 / scale.
        drag(widget, Border::Top, 0, -25);
        // The lines stand on whole view points: the grip starts up to a view point off.
        EXPECT_NEAR(margins(e.workingCopy())->topMargin(), 90 + 25 / scale, 1 / scale + 1);
        EXPECT_EQ(margins(e.workingCopy())->bottomMargin(), 90);
        EXPECT_EQ(widget.selectedBorder(), int(Border::Top));
        EXPECT_EQ(margins(static_cast<VXPageStyle*>(e.originalStyle()))->topMargin(), 90) << "the style waits for Save";

        // The arrows step the selected line by one point.
        const double top = margins(e.workingCopy())->topMargin();
        press(widget, pf::ui::Key::Up);
        EXPECT_EQ(margins(e.workingCopy())->topMargin(), top - 1);
        widget.selectBorder(int(Border::Right));
        press(widget, pf::ui::Key::Left);
        EXPECT_EQ(margins(e.workingCopy())->outerMargin(), 73);
        // An arrow across the line's axis is not the line's.
        press(widget, pf::ui::Key::Up);
        EXPECT_EQ(margins(e.workingCopy())->outerMargin(), 73);

        // Dragged far past the bottom line, the top stops where the text keeps its least room.
        drag(widget, Border::Top, 0, -2000);
        auto* m = margins(e.workingCopy());
        EXPECT_GE(842 - m->topMargin() - m->bottomMargin(), 9.99);
        EXPECT_LE(842 - m->topMargin() - m->bottomMargin(), 10.01);
        EXPECT_GE(widget.contentRectInView().size.height, 0);
        // Past the page's own edge the margin is 0.
        drag(widget, Border::Left, -2000, 0);
        EXPECT_EQ(margins(e.workingCopy())->innerMargin(), 0);
        // A step below 0 changes nothing; with no line selected the arrows are not the picture's.
        press(widget, pf::ui::Key::Left);
        EXPECT_EQ(margins(e.workingCopy())->innerMargin(), 0);
        widget.resetSelection();
        EXPECT_FALSE(widget.stepSelectedBorder(pf::ui::Key::Right));
        EXPECT_EQ(margins(e.workingCopy())->innerMargin(), 0);
        drag(widget, Border::Left, 30, 0);
        e.saveButton();
    }));
    const double left = margins(style.get())->innerMargin();
    const double scale = editor->pageWidget()->pageRectInView().size.height / 842;
    EXPECT_NEAR(left, 30 / scale, 1 / scale + 1);
    EXPECT_EQ(margins(style.get())->outerMargin(), 73);
    EXPECT_FALSE(margins(style.get())->landscapeOrientation());
}

TEST_F(PageStyleEditorTest, ThePageControlsChangeTheCopyAndThePictureFollowsTheChosenKindOfPage)
{
    pf::Ref<VXPageStyle> style = bookStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    auto editor = pf::make<VXPageStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_TRUE(run(*editor, [](VXPageStyleEditor& e) {
        VXPageAttributesUIController& controls = *e.attributeWidgets();
        // The page palette is the editor's while it runs.
        EXPECT_EQ(VXPagePalette::sharedPalette().frontClient(), &e);
        // Only a page range restarts counting or starts on a chosen page.
        EXPECT_FALSE(controls.restartCountingCheckbox()->isEnabled());
        EXPECT_FALSE(controls.pageRangeStartsPopup()->isEnabled());
        EXPECT_TRUE(controls.differentOddAndEvenCheckbox()->isEnabled());

        // Header on for all pages.
        VXCheckboxButton* header = controls.oddAttributesUIController().headerCheckbox();
        ASSERT_TRUE(header);
        header->handleClick();
        EXPECT_TRUE(e.workingCopy()->oddAttributes()->hasHeader()->boolValue());

        // Facing pages, different odd and even: the even page's inner margin is on its right.
        e.setCurrentPageAttribute(kMarginsAndOrientationOverride,
                                  VXPageMarginsAndOrientation::initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
                                      true, false, 90, 90, 40, 100));
        controls.differentOddAndEvenCheckbox()->handleClick();
        EXPECT_TRUE(e.workingCopy()->differentOddAndEven()->boolValue());
        const pf::Rect page = e.pageWidget()->pageRectInView();
        const pf::Rect oddText = e.pageWidget()->contentRectInView();
        // As a click on the even tab does.
        controls.tabView()->selectItemWithIdentifier(QStringLiteral("evenTab"));
        controls.tabViewDidSelectTabViewItem(*controls.tabView(), *controls.tabView()->selectedItem());
        EXPECT_EQ(e.displayedPageType(), 2);
        const pf::Rect evenText = e.pageWidget()->contentRectInView();
        EXPECT_GT(oddText.origin.x - page.origin.x, evenText.origin.x - page.origin.x)
            << "odd: inner (100) on the left; even: outer (40) on the left";
        EXPECT_FALSE(e.pageWidget()->border(Border::Top).selected());

        // Landscape turns the picture.
        auto* m = e.workingCopy()->marginsAndOrientation();
        e.setCurrentPageAttribute(kMarginsAndOrientationOverride, m->marginsAndOrierntationBySettingLandscapeOrientation(true));
        EXPECT_EQ(e.pageWidget()->pageSize().width, 842);
        EXPECT_EQ(e.currentPageSize()->width, 842);
        e.saveButton();
    }));
    EXPECT_TRUE(style->differentOddAndEven()->boolValue());
    EXPECT_TRUE(style->oddAttributes()->hasHeader()->boolValue());
    EXPECT_TRUE(style->marginsAndOrientation()->landscapeOrientation());
    editor = nullptr;
    EXPECT_EQ(VXPagePalette::sharedPalette().frontClient(), nullptr);
}

TEST_F(PageStyleEditorTest, ALockedSetsStyleShowsTheAlertBeforeEachChangeAndKeepsItsPages)
{
    pf::Ref<VXPageStyle> style = bookStyle();
    pf::Ref<VXStyleSet> set = setWith(style, true);
    const pf::Ref<VXStyle> before = style->copyStyle(false);
    int alerts = 0;
    const auto previous = pf::ui::Alert::setResponder([&alerts](const pf::ui::Alert& alert) {
        EXPECT_EQ(alert.messageText, "Locked style set");
        ++alerts;
        return 0;
    });
    auto editor = pf::make<VXPageStyleEditor>(style.get(), set.get(), nullptr);
    run(*editor, [&alerts](VXPageStyleEditor& e) {
        drag(*e.pageWidget(), Border::Bottom, 0, 30);
        EXPECT_EQ(alerts, 1);
        EXPECT_EQ(e.pageWidget()->margins().bottom, 90) << "the picture shows the style again";
        e.attributeWidgets()->differentFirstPageCheckbox()->handleClick();
        EXPECT_EQ(alerts, 2);
        EXPECT_FALSE(e.attributeWidgets()->differentFirstPageCheckbox()->isOn());
        e.attributeWidgets()->oddAttributesUIController().footerCheckbox()->handleClick();
        EXPECT_EQ(alerts, 3);
        // A band's edge dragged in the picture asks the same way.
        e.setHooterHeightForPageWidget(true, 40, false, *e.pageWidget());
        EXPECT_EQ(alerts, 4);
        // So does a colour picked in the paper's well, which then shows the
        // page's colour again.
        VXPageWidgetColorWell* well = e.pageWidget()->colorWell();
        well->setFillAttributesAndPropogateAction(VXFillAttributes::fillAttributesWithTypeColor(
            VXFillType::fillTypeWithValue(1), VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1).get()).get());
        EXPECT_EQ(alerts, 5);
        EXPECT_TRUE(well->color()->isWhite());
        EXPECT_TRUE(e.workingCopy()->isDeeplyEqualIgnoreStyleIDs(e.originalStyle(), false));
        EXPECT_FALSE(e.saveEnabled());
        e.saveButton();
        EXPECT_TRUE(e.window()->isVisible());
        e.cancelButton();
    });
    EXPECT_TRUE(style->isDeeplyEqualIgnoreStyleIDs(before.get(), false));
    pf::ui::Alert::setResponder(previous);
}

// A right-to-left interface mirrors the window: the picture on the right,
// the page controls to its left.
TEST_F(PageStyleEditorTest, ARightToLeftInterfaceMirrorsTheLayout)
{
    pf::Ref<VXPageStyle> style = bookStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    pf::Rect leftToRight[2], rightToLeft[2];
    for (bool rtl : {false, true}) {
        pf::ui::Appearance::setInterfaceIsRTL(rtl);
        auto editor = pf::make<VXPageStyleEditor>(style.get(), set.get(), nullptr);
        run(*editor, [&](VXPageStyleEditor& e) {
            pf::Rect* frames = rtl ? rightToLeft : leftToRight;
            frames[0] = e.pageWidget()->frame();
            frames[1] = e.attributeWidgets()->surface()->frame();
            e.cancelButton();
        });
    }
    pf::ui::Appearance::setInterfaceIsRTL(false);
    EXPECT_LT(leftToRight[0].origin.x, leftToRight[1].origin.x);
    EXPECT_GT(rightToLeft[0].origin.x, rightToLeft[1].origin.x);
    const double width = 640;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rightToLeft[i].origin.x, width - leftToRight[i].origin.x - leftToRight[i].size.width) << i;
        EXPECT_EQ(rightToLeft[i].origin.y, leftToRight[i].origin.y) << i;
    }
}

// The widget's owner, keeping what it is sent.
struct ImageOwner final : VXPageWidgetOwner {
    void setMarginsForPageWidget(const VXPageMargins&, VXPageWidget&) override {}
    void setHooterHeightForPageWidget(bool, double, bool, VXPageWidget&) override {}
    void setBackgroundImageForPageWidget(VXPageBackgroundImage* image, VXPageWidget&) override
    {
        images.push_back(pf::Ref<VXPageBackgroundImage>(image));
    }
    void setBackgroundColorForPageWidget(VXColor*, VXPageWidget&) override { ++colors; }
    std::vector<pf::Ref<VXPageBackgroundImage>> images;
    int colors = 0;
};

pf::Ref<VXSpreadPartAttributes> partWithImage(bool withImage)
{
    VXSpreadPartAttributes::Values values;
    if (withImage) {
        QImage pixels(200, 100, QImage::Format_RGB32);
        pixels.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pixels.save(&buffer, "PNG");
        values.backgroundImage = VXPageBackgroundImage::initWithImageNameImageDataPositioningAlpha(
            QStringLiteral("blue"), VXImageData::initWithDataExtensionOriginalFileName(png, "png", "blue"),
            VXBackgroundImagePositioning::backgroundImagePositioningWithValue(4), 1.0);
    }
    return VXSpreadPartAttributes::initWithValues(values);
}

pf::ui::KeyEvent keyPress(pf::ui::Key key, const QString& characters = {})
{
    pf::ui::KeyEvent event;
    event.key = key;
    event.characters = characters;
    return event;
}

// The keyboard's buttons stand over the drawn ones only while there is an
// image: Space on the first sends the null image to the owner, and a picture
// that cannot be edited takes neither keys nor presses. Without an image the
// well in the middle of the paper says what a click does only under the
// pointer.
TEST(PageWidgetImage, TheKeyboardsButtonsStandOverTheDrawnOnesAndTheEmptyWellCaptionsThePointer)
{
    uitest::application();
    VXPageWidget widget(pf::makeRect(0, 0, 350, 370));
    ImageOwner owner;
    widget.setOwner(&owner);
    widget.setPageSizeLandscapeInnerSideOnLeft({595, 842}, false, true);
    const VXPageMargins margins = VXPageMarginsMake(false, 90, 72, 90, 72);

    widget.setSpreadPartAttributesPageMargins(partWithImage(true).get(), margins);
    VXPageWidgetImageButton* remove = widget.imageCloseButtonView();
    VXPageWidgetImageButton* inspector = widget.imageInspectorButtonView();
    ASSERT_TRUE(remove && inspector && widget.imageCloseButton());
    EXPECT_FALSE(remove->isHidden());
    EXPECT_EQ(remove->frame(), widget.imageCloseButton()->frame());
    EXPECT_EQ(inspector->frame(), widget.imageInspectorButton()->frame());
    EXPECT_EQ(remove->accessibleControl().name, QStringLiteral("Remove background image"));
    EXPECT_TRUE(pf::rectIsEmpty(widget.imageWellRectInView()));

    widget.setEditable(false);
    remove->keyDown(keyPress(pf::ui::Key::Other, QStringLiteral(" ")));
    EXPECT_TRUE(owner.images.empty()) << "a picture that cannot be edited lost its image";
    EXPECT_FALSE(remove->acceptsFirstResponder());
    widget.setEditable(true);
    remove->keyDown(keyPress(pf::ui::Key::Other, QStringLiteral(" ")));
    ASSERT_EQ(owner.images.size(), 1u);
    EXPECT_FALSE(owner.images[0]->imageData()) << "Space sent an image, not the null image";

    // The owner answers with the page without its image.
    widget.setSpreadPartAttributesPageMargins(partWithImage(false).get(), margins);
    EXPECT_TRUE(remove->isHidden());
    EXPECT_TRUE(inspector->isHidden());
    const pf::Rect well = widget.imageWellRectInView();
    ASSERT_FALSE(pf::rectIsEmpty(well));
    EXPECT_TRUE(pf::rectContainsPoint(well, {pf::midX(widget.pageRectInView()), pf::midY(widget.pageRectInView())}));
    EXPECT_EQ(widget.imageWellCaption(), QString());
    EXPECT_EQ(widget.imageWellDrawMode(), 0);
    pf::ui::MouseEvent moved;
    moved.type = pf::ui::EventType::MouseMoved;
    moved.location = {pf::midX(well), pf::midY(well)};
    widget.mouseMoved(moved);
    EXPECT_EQ(widget.imageWellCaption(), QStringLiteral("Click to add a background image"));
    EXPECT_EQ(widget.imageWellDrawMode(), 1);
    widget.mouseExited(moved);
    EXPECT_EQ(widget.imageWellCaption(), QString());
}

} // namespace pagestyleeditortest
