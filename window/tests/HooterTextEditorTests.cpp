// The header and footer editor and its dialog on Qt's offscreen platform:
// the page strip's geometry for headers and footers, the height shown at
// most a third of the page, the border dragged with and without snapping,
// nudged by the arrows, the box following its text, and the dialog's title,
// size, insert pop-up, Save and Cancel, and a very long header.

#include "window/fields/VXHooterTextEditorDialog.h"
#include "window/fields/VXEquationPanel.h"

#include "window/controls/VXMarginRulerView.h"
#include "window/controls/VXTabWell.h"
#include "window/fields/VXHooterView.h"
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"

#include "text-editing/typing/VXTextEditor.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "foundation/ui/VXInterfaceServices.h"

#include "pf/Dictionary.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// A4 with 72-point top and bottom margins, 50 inner and 60 outer.
const pf::Size kA4{595, 842};
const VXPageMargins kMargins{false, 72, 50, 80, 60};

pf::Ref<pf::AttributedString> textLike(const VXHooterView& field, const QString& plain)
{
    pf::Ref<pf::Dictionary> attributes(field.text()->attributedString()->attributesAtIndex(0, nullptr));
    return pf::AttributedString::create(plain + QChar(0x0003), attributes);
}

QString plainOf(const pf::AttributedString* text)
{
    QString plain = text->string();
    plain.remove(QChar(0x0003));
    return plain;
}

class BeepCounter {
public:
    BeepCounter() { VXInterfaceServices::setShared(&services_); }
    ~BeepCounter() { VXInterfaceServices::setShared(nullptr); }
    int beeps() const { return services_.beeps(); }

private:
    VXHeadlessInterfaceServices services_;
};

pf::ui::KeyEvent keyOf(pf::ui::Key key, const QString& characters = QString())
{
    pf::ui::KeyEvent event;
    event.key = key;
    event.characters = characters;
    event.charactersIgnoringModifiers = characters;
    return event;
}

struct StripCase {
    bool isHeader;
    double height;
    // Expected: the strip's height, the box's bottom, the box's height.
    double stripHeight;
    double boxY;
    double boxHeight;
};

class HooterTextEditorGeometry : public ::testing::TestWithParam<StripCase> {};

// A third of 842 − 72 − 80 is 230; the strip adds the margin and 20.
TEST_P(HooterTextEditorGeometry, TheStripTheBoxAndTheViewFollowThePageAndAHeightAboveAThirdIsShownAtTheThird)
{
    uitest::application();
    const StripCase c = GetParam();
    VXHooterTextEditorView view(pf::makeRect(0, 0, 10, 10));
    view.setIsHeaderPageSizeMarginsInnerSideOnLeft(c.isHeader, kA4, kMargins, true);
    view.setHooterTextHooterHeightAutoHeight(textLike(*view.hooterView(), QStringLiteral("Chapter")).get(), c.height, false);

    EXPECT_EQ(view.maxHooterHeight(), 230);
    EXPECT_EQ(view.hooterHeight(), std::round(c.height)) << "stored as given, to a whole point";
    const pf::Rect strip = view.pageRect();
    EXPECT_EQ(strip, pf::makeRect(40, 9, 595, c.stripHeight));
    const pf::Rect box = view.hooterRect();
    EXPECT_EQ(box, pf::makeRect(90, c.boxY, 485, c.boxHeight));
    EXPECT_EQ(view.outerFrame(), pf::makeRect(29, 0, 624, c.stripHeight + 9 + 36));
    EXPECT_EQ(view.frame().size, pf::makeSize(653, c.stripHeight + 45)) << "the view ends at the outer frame";
    EXPECT_EQ(view.hooterView()->frame(), box) << "the field fills the box";
    EXPECT_EQ(view.ruler()->frame().origin.y, c.stripHeight + 45 - VXHooterTextEditorView::RulerHeight);
    // The border lies on the box's inner edge: a header's bottom, a footer's top.
    EXPECT_EQ(view.border().startPoint().y, c.isHeader ? box.origin.y - 0.5 : pf::maxY(box) + 0.5);
    EXPECT_EQ(view.border().length(), 485);
    // Left of the frame the measure runs the strip's height; its bar is the box's.
    EXPECT_EQ(view.measure().frame(), pf::makeRect(11, 9, 12, c.stripHeight));
    const pf::Rect bar = view.measure().startBar().barRect();
    EXPECT_EQ(bar.origin.y, box.origin.y);
    EXPECT_EQ(bar.size.height, box.size.height);
    EXPECT_FALSE(view.measure().startBar().isTBar()) << "hatched";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HooterTextEditorGeometry,
    ::testing::Values(StripCase{true, 30.4, 322, 9 + 322 - 72 - 30, 30}, StripCase{false, 30, 330, 9 + 80, 30},
                      StripCase{true, 500, 322, 9 + 322 - 72 - 230, 230}, StripCase{false, 500, 330, 89, 230}),
    [](const auto& info) {
        return std::string(info.param.isHeader ? "Header" : "Footer") + (info.param.height > 230 ? "TooTall" : "");
    });

TEST(HooterTextEditorView, TheLeftMarginIsTheOuterOneWhenTheInnerSideIsOnTheRight)
{
    uitest::application();
    VXHooterTextEditorView view(pf::makeRect(0, 0, 10, 10));
    view.setIsHeaderPageSizeMarginsInnerSideOnLeft(true, kA4, kMargins, false);
    EXPECT_EQ(view.hooterRect().origin.x, 40 + 60);
}

class HooterTextEditorBorder : public ::testing::TestWithParam<bool> {};

// The border moved to a reference point: within 3 points of the text's
// height it snaps there and makes the height automatic, unless Shift is
// held; a header keeps its top, a footer its bottom.
TEST_P(HooterTextEditorBorder, DraggingSnapsNearTheTextsHeightUnlessShiftIsHeld)
{
    uitest::application();
    const bool header = GetParam();
    VXHooterTextEditorView view(pf::makeRect(0, 0, 10, 10));
    view.setIsHeaderPageSizeMarginsInnerSideOnLeft(header, kA4, kMargins, true);
    view.setHooterTextHooterHeightAutoHeight(textLike(*view.hooterView(), QStringLiteral("Running head")).get(), 60,
                                             false);
    const double fitting = view.fittingHeight();
    ASSERT_GT(fitting, 8);
    const pf::Rect box = view.hooterRect();
    // The line's y for a wanted height.
    auto lineFor = [&](double height) {
        return header ? pf::maxY(box) - height - 0.5 : box.origin.y + height + 0.5;
    };
    view.sendBorderChangeWithReferencePointMaySnap({100, lineFor(40)}, true);
    EXPECT_EQ(view.hooterHeight(), 40);
    EXPECT_FALSE(view.autoHeight());
    EXPECT_EQ(header ? pf::maxY(view.hooterRect()) : view.hooterRect().origin.y,
              header ? pf::maxY(box) : box.origin.y) << "the outer edge stays";

    view.sendBorderChangeWithReferencePointMaySnap({100, lineFor(fitting + 2.5)}, false);
    EXPECT_NEAR(view.hooterHeight(), fitting + 2.5, 1e-9) << "Shift: placed exactly";
    EXPECT_FALSE(view.autoHeight());
    view.sendBorderChangeWithReferencePointMaySnap({100, lineFor(fitting + 2.5)}, true);
    EXPECT_EQ(view.hooterHeight(), fitting);
    EXPECT_TRUE(view.autoHeight());

    view.sendBorderChangeWithReferencePointMaySnap({100, lineFor(-50)}, true);
    EXPECT_EQ(view.hooterHeight(), 0) << "never below nothing";
}

// With the border picked, the arrow moves the line in its own direction:
// up lowers a header and raises a footer; any other key only beeps.
TEST_P(HooterTextEditorBorder, ArrowsMoveThePickedBorderAndOtherKeysBeep)
{
    uitest::application();
    const bool header = GetParam();
    BeepCounter beeps;
    VXHooterTextEditorView view(pf::makeRect(0, 0, 10, 10));
    view.setIsHeaderPageSizeMarginsInnerSideOnLeft(header, kA4, kMargins, true);
    view.setHooterTextHooterHeightAutoHeight(textLike(*view.hooterView(), QStringLiteral("Head")).get(), 36, true);

    pf::ui::MouseEvent press;
    press.type = pf::ui::EventType::MouseDown;
    press.location = view.border().referencePoint();
    press.clickCount = 2;
    view.mouseDown(press);
    ASSERT_TRUE(view.border().selected());
    EXPECT_EQ(view.hooterHeight(), view.fittingHeight()) << "a double click fits the height";
    view.setHooterTextHooterHeightAutoHeight(textLike(*view.hooterView(), QStringLiteral("Head")).get(), 36, true);

    view.keyDown(keyOf(pf::ui::Key::Up));
    const double afterUp = view.hooterHeight();
    EXPECT_EQ(header ? afterUp < 36 : afterUp > 36, true) << afterUp;
    EXPECT_TRUE(view.autoHeight()) << "an arrow leaves the automatic flag alone";
    view.keyDown(keyOf(pf::ui::Key::Down));
    EXPECT_EQ(view.hooterHeight(), 36);

    const QString before = view.hooterView()->text()->attributedString()->string();
    view.keyDown(keyOf(pf::ui::Key::Other, QStringLiteral("x")));
    view.keyDown(keyOf(pf::ui::Key::Left));
    EXPECT_EQ(beeps.beeps(), 2);
    EXPECT_EQ(view.hooterHeight(), 36);
    EXPECT_EQ(view.hooterView()->text()->attributedString()->string(), before) << "nothing typed";
}

INSTANTIATE_TEST_SUITE_P(Sides, HooterTextEditorBorder, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Header" : "Footer"); });

// The editor in a window of its own, shown, with a height of 40 points.
struct MeasuredEditorWindow {
    explicit MeasuredEditorWindow(bool header) : window(pf::makeRect(40, 40, 700, 420), pf::ui::Window::Titled)
    {
        view = static_cast<VXHooterTextEditorView*>(
            window.contentView()->addSubview(std::make_unique<VXHooterTextEditorView>(pf::makeRect(0, 0, 10, 10))));
        view->setIsHeaderPageSizeMarginsInnerSideOnLeft(header, kA4, kMargins, true);
        view->setHooterTextHooterHeightAutoHeight(textLike(*view->hooterView(), QStringLiteral("Head")).get(), 40,
                                                  true);
        window.show();
        uitest::settle();
        view->activate();
    }
    QPoint widgetPoint(pf::Point p) const { return QPoint(int(p.x), int(view->frame().size.height - p.y)); }
    // Presses at the point, moves up by each rise in turn and releases.
    void pressAndRise(pf::Point at, std::vector<int> rises)
    {
        QWidget* widget = view->nativeWidget();
        const QPoint press = widgetPoint(at);
        int delay = 40;
        QPoint last = press;
        for (int rise : rises) {
            last = press - QPoint(0, rise);
            QTimer::singleShot(delay, widget, [widget, last] { QTest::mouseMove(widget, last); });
            delay += 40;
        }
        QTimer::singleShot(delay, widget,
                           [widget, last] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, last); });
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, press);
        uitest::settle(0.05);
    }
    pf::Point numberCentre() const
    {
        const pf::Rect number = view->measure().startBar().valueRect();
        return {pf::midX(number), pf::midY(number)};
    }
    QString fieldText() const { return view->hooterView()->text()->attributedString()->string(); }

    pf::ui::Window window;
    VXHooterTextEditorView* view = nullptr;
};

class HooterTextEditorMeasure : public ::testing::TestWithParam<bool> {};

// The number beside the box, dragged up with the mouse, grows the height,
// which is the user's own from then on; the border lets go of its pick,
// and picking the border again lets go of the number.
TEST_P(HooterTextEditorMeasure, DraggingTheNumberUpGrowsTheHeightAndMakesItFixed)
{
    uitest::application();
    MeasuredEditorWindow editor(GetParam());
    VXHooterTextEditorView& view = *editor.view;
    EXPECT_NEAR(editor.numberCentre().y, pf::midY(view.hooterRect()), 1) << "the number halfway along the box";
    editor.pressAndRise(view.border().referencePoint(), {0});
    ASSERT_TRUE(view.border().selected());
    ASSERT_EQ(view.hooterHeight(), 40);

    editor.pressAndRise(editor.numberCentre(), {10, 25});
    EXPECT_EQ(view.hooterHeight(), 65);
    EXPECT_FALSE(view.autoHeight());
    EXPECT_EQ(view.hooterRect().size.height, 65) << "the box follows";
    EXPECT_EQ(view.measure().startBar().value(), 65);
    EXPECT_TRUE(view.measure().startBar().selected());
    EXPECT_FALSE(view.border().selected());

    editor.pressAndRise(editor.numberCentre(), {-80});
    EXPECT_EQ(view.hooterHeight(), 0) << "dragged down past nothing";
    editor.pressAndRise(editor.numberCentre(), {30});
    EXPECT_EQ(view.hooterHeight(), 30);

    editor.pressAndRise(view.border().referencePoint(), {0});
    EXPECT_TRUE(view.border().selected());
    EXPECT_FALSE(view.measure().startBar().selected());
}

// With the number picked the view's keys go to it: the arrows step the
// height, digits and return set it, and what the number refuses types
// nothing in the text; a height above the third is kept and measured at the
// third; the field taking the keys back lets go of the number.
TEST_P(HooterTextEditorMeasure, ThePickedNumberTakesArrowsAndTypedValues)
{
    uitest::application();
    BeepCounter beeps;
    MeasuredEditorWindow editor(GetParam());
    VXHooterTextEditorView& view = *editor.view;
    editor.pressAndRise(editor.numberCentre(), {0});
    ASSERT_TRUE(view.measure().startBar().selected());
    const QString text = editor.fieldText();

    view.keyDown(keyOf(pf::ui::Key::Up));
    EXPECT_EQ(view.hooterHeight(), 41);
    for (const char* typed : {"3", "2", "."})
        view.keyDown(keyOf(pf::ui::Key::Other, QString::fromLatin1(typed)));
    EXPECT_EQ(view.measure().startBar().valueString(), QStringLiteral("32."));
    EXPECT_EQ(view.hooterHeight(), 41) << "nothing before return";
    view.keyDown(keyOf(pf::ui::Key::Return));
    EXPECT_EQ(view.hooterHeight(), 32);

    const int before = beeps.beeps();
    view.keyDown(keyOf(pf::ui::Key::Other, QStringLiteral("-")));
    view.keyDown(keyOf(pf::ui::Key::Other, QStringLiteral("x")));
    EXPECT_GE(beeps.beeps(), before + 2);
    EXPECT_EQ(view.hooterHeight(), 32);
    EXPECT_EQ(editor.fieldText(), text) << "refused keys type nothing";

    for (const char* typed : {"9", "9", "9", "9", "9"})
        view.keyDown(keyOf(pf::ui::Key::Other, QString::fromLatin1(typed)));
    view.keyDown(keyOf(pf::ui::Key::Enter));
    EXPECT_EQ(view.hooterHeight(), 99999);
    EXPECT_EQ(view.measure().startBar().value(), 230) << "measured at the third";
    EXPECT_EQ(view.hooterRect().size.height, 230);

    view.keyDown(keyOf(pf::ui::Key::Other, QStringLiteral("0")));
    view.keyDown(keyOf(pf::ui::Key::Return));
    view.keyDown(keyOf(pf::ui::Key::Down));
    EXPECT_EQ(view.hooterHeight(), 0) << "never below nothing";

    view.hooterView()->makeFirstResponder();
    EXPECT_FALSE(view.measure().startBar().selected());
}

INSTANTIATE_TEST_SUITE_P(Sides, HooterTextEditorMeasure, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Header" : "Footer"); });

// Typing taller than a fixed height grows the box and makes it automatic;
// deleting shrinks it only while automatic.
TEST(HooterTextEditorView, TheBoxGrowsWithItsTextAndShrinksOnlyWhenAutomatic)
{
    uitest::application();
    VXHooterTextEditorView view(pf::makeRect(0, 0, 10, 10));
    view.setIsHeaderPageSizeMarginsInnerSideOnLeft(true, kA4, kMargins, true);
    view.setHooterTextHooterHeightAutoHeight(textLike(*view.hooterView(), QStringLiteral("One")).get(), 18, false);
    VXHooterView* field = view.hooterView();
    VXTextEditor* editor = field->editor();
    editor->setSelectedRange(pf::makeRange(3, 0));
    editor->insertStringAtSelection(QStringLiteral("\rTwo\rThree"));
    const double tall = field->textHeight();
    ASSERT_GT(tall, 30);
    EXPECT_EQ(view.hooterHeight(), tall);
    EXPECT_TRUE(view.autoHeight());

    editor->setSelectedRange(pf::makeRange(3, 10));
    editor->replaceSelectionWithString(QString());
    EXPECT_EQ(view.hooterHeight(), field->textHeight()) << "automatic: shrinks with the text";
    EXPECT_LT(view.hooterHeight(), tall);

    view.sendBorderChangeWithReferencePointMaySnap({100, view.hooterRect().origin.y - 60}, false);
    const double fixed = view.hooterHeight();
    ASSERT_FALSE(view.autoHeight());
    editor->setSelectedRange(pf::makeRange(2, 1));
    editor->replaceSelectionWithString(QString());
    EXPECT_EQ(view.hooterHeight(), fixed) << "a fixed height does not shrink";
}

// ---- the dialog

class Owner : public VXHooterTextEditorDialogOwner {
public:
    VXDocumentStyleEnvironment* styleEnvironment() override { return nullptr; }
    QString styleName() override { return QStringLiteral("Default"); }
    QString pageTypeString() override { return QStringLiteral("First Page"); }
};

TEST(HooterTextEditorDialog, TheTitleNamesTheStyleThePageKindAndTheSide)
{
    uitest::application();
    Owner owner;
    VXHooterTextEditorDialog dialog(&owner);
    dialog.setIsHeaderPageSizeMarginsInnerSideOnLeft(true, kA4, kMargins, true);
    EXPECT_EQ(dialog.panel()->title(), QStringLiteral("Default: First Page: Header"));
    dialog.setIsHeaderPageSizeMarginsInnerSideOnLeft(false, kA4, kMargins, true);
    EXPECT_EQ(dialog.panel()->title(), QStringLiteral("Default: First Page: Footer"));
}

TEST(HooterTextEditorDialog, ALargerPageMakesALargerPanelWithTheSameSpaceAroundTheEditor)
{
    uitest::application();
    Owner owner;
    VXHooterTextEditorDialog dialog(&owner);
    auto around = [&] {
        const pf::Size panel = dialog.panel()->contentView()->frame().size;
        const pf::Size editor = dialog.editorView()->frame().size;
        return pf::makeSize(panel.width - editor.width, panel.height - editor.height);
    };
    dialog.setIsHeaderPageSizeMarginsInnerSideOnLeft(true, kA4, kMargins, true);
    const pf::Size small = dialog.panel()->contentView()->frame().size;
    const pf::Size space = around();
    dialog.setIsHeaderPageSizeMarginsInnerSideOnLeft(true, pf::makeSize(842, 1190), kMargins, true);
    const pf::Size large = dialog.panel()->contentView()->frame().size;
    EXPECT_GT(large.width, small.width);
    EXPECT_GT(large.height, small.height);
    EXPECT_EQ(around(), space);
    EXPECT_EQ(dialog.editorView()->frame().origin, pf::makePoint(VXHooterTextEditorDialog::EditorX,
                                                                 VXHooterTextEditorDialog::EditorY));
}

// Save hands back what was typed; Cancel hands back nothing, so the
// caller's text stays.
TEST(HooterTextEditorDialog, SaveGivesBackTheEditedTextAndCancelReportsNothingSaved)
{
    uitest::application();
    Owner owner;
    for (const bool saving : {true, false}) {
        VXHooterTextEditorDialog dialog(&owner);
        dialog.setIsHeaderPageSizeMarginsInnerSideOnLeft(true, kA4, kMargins, true);
        VXHooterView* field = dialog.editorView()->hooterView();
        dialog.setHooterTextHooterHeightAutoHeight(textLike(*field, QStringLiteral("Old")).get(), 20, false);
        dialog.didShow = [saving](VXHooterTextEditorDialog& shown) {
            VXTextEditor* editor = shown.editorView()->hooterView()->editor();
            editor->setSelectedRange(pf::makeRange(3, 0));
            editor->insertStringAtSelection(QStringLiteral(" new \u05E9\u05DC\u05D5\u05DD"));
            shown.chooseInsertElementAtIndex(1);
            if (saving)
                shown.save();
            else
                shown.cancel();
        };
        EXPECT_EQ(dialog.run(), saving);
        EXPECT_FALSE(dialog.panel()->isVisible());
        EXPECT_EQ(plainOf(dialog.hooterText().get()), QStringLiteral("Old new \u05E9\u05DC\u05D5\u05DD\uF800"));
        EXPECT_FALSE(dialog.editorView()->hooterView()->isEnabled()) << "the field is deactivated after the run";
    }
}

// The well in the pop-ups' row picks the type a click on the header's ruler
// makes; the ruler's own choice of a type (from a tab's menu) shows in the
// well; a double click in the well fills the ruler.
TEST(HooterTextEditorDialog, TheWellAboveTheEditorPicksTheTypeOfTheRulersNewTabs)
{
    uitest::application();
    Owner owner;
    VXHooterTextEditorDialog dialog(&owner);
    dialog.setIsHeaderPageSizeMarginsInnerSideOnLeft(true, kA4, kMargins, true);
    VXHooterTextEditorView& view = *dialog.editorView();
    dialog.setHooterTextHooterHeightAutoHeight(textLike(*view.hooterView(), QStringLiteral("Head")).get(), 30, false);
    VXTabWell* well = dialog.tabWell();
    ASSERT_TRUE(well);
    EXPECT_EQ(view.tabWell(), well);
    EXPECT_GE(well->frame().origin.y, pf::maxY(view.frame())) << "above the editor, clear of the ruler";
    EXPECT_LE(pf::maxX(well->frame()), pf::maxX(view.frame()));
    EXPECT_LE(pf::maxY(well->frame()), pf::maxY(dialog.panel()->contentView()->bounds()));

    // A new tab on the ruler takes the well's type.
    VXMarginRulerView* ruler = view.ruler();
    well->setSelectedTabType(VXTabWell::tabTypeForTabWellTabType(4));
    EXPECT_EQ(view.defaultTabTypeForMarginRuler(*ruler), VXTabWell::tabTypeForTabWellTabType(4));
    view.setDefaultTabForMarginRuler(VXTabWell::tabTypeForTabWellTabType(6), *ruler);
    EXPECT_EQ(well->selectedTabType(), VXTabWell::tabTypeForTabWellTabType(6));
    EXPECT_EQ(well->delegate(), ruler) << "a double click fills the ruler";
}

// The abbreviations typed in the text expand with the dialog owner's
// expander, which the field asks through the editor view.
TEST(HooterTextEditorDialog, TheFieldExpandsWithTheOwnersSnippetExpander)
{
    uitest::application();
    struct NoExpansions : VXSnippetExpander {
        QString expansionForCandidateTextReplacedLength(const QString&, uint64_t*) override { return QString(); }
    } expander;
    struct ExpandingOwner : Owner {
        VXSnippetExpander* expander = nullptr;
        VXSnippetExpander* snippetExpanderForHooterTextEditorDialog(VXHooterTextEditorDialog&) override { return expander; }
    } owner;
    owner.expander = &expander;
    VXHooterTextEditorDialog dialog(&owner);
    EXPECT_EQ(dialog.editorView()->hooterView()->snippetExpander(), &expander);
    Owner plain;
    VXHooterTextEditorDialog without(&plain);
    EXPECT_EQ(without.editorView()->hooterView()->snippetExpander(), nullptr);
}

TEST(HooterTextEditorDialog, TheElementPopupOffersItsItemsUnderItsTitleAndFallsBackToIt)
{
    uitest::application();
    Owner owner;
    VXHooterTextEditorDialog dialog(&owner);
    pf::ui::PopUpButton* popup = dialog.insertElementPopup();
    ASSERT_EQ(popup->numberOfItems(), 6);
    EXPECT_EQ(popup->itemAtIndex(0)->title, QStringLiteral("Insert element"));
    EXPECT_EQ(popup->itemAtIndex(2)->title, QStringLiteral("Total Number of Pages"));
    EXPECT_EQ(popup->itemAtIndex(5)->title, QStringLiteral("Equation…"));
    EXPECT_EQ(dialog.insertMentionPopup()->itemAtIndex(0)->title, QStringLiteral("Insert Mention"));
    VXHooterView* field = dialog.editorView()->hooterView();
    dialog.setHooterTextHooterHeightAutoHeight(textLike(*field, QStringLiteral("p. ")).get(), 20, false);
    field->editor()->setSelectedRange(pf::makeRange(3, 0));
    popup->selectItemAtIndex(2);
    popup->action(*popup);
    EXPECT_EQ(popup->indexOfSelectedItem(), 0);
    EXPECT_EQ(plainOf(dialog.hooterText().get()), QStringLiteral("p. \uF6FF"));
}

// The equation item opens the equation panel for the header's field, above
// the dialog; the panel closes with the dialog and answers it no more.
TEST(HooterTextEditorDialog, TheEquationItemOpensThePanelForTheFieldUntilTheDialogEnds)
{
    uitest::application();
    Owner owner;
    VXEquationPanel& panel = VXEquationPanel::sharedPanel();
    {
        VXHooterTextEditorDialog dialog(&owner);
        VXHooterView* field = dialog.editorView()->hooterView();
        dialog.setHooterTextHooterHeightAutoHeight(textLike(*field, QStringLiteral("a+b")).get(), 20, false);
        field->editor()->setSelectedRange(pf::makeRange(0, 3));
        ASSERT_TRUE(field->canInsertEquation());
        pf::ui::PopUpButton* popup = dialog.insertElementPopup();
        popup->selectItemAtIndex(5);
        popup->action(*popup);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(panel.expression(), QStringLiteral("a+b"));
        EXPECT_NE(panel.frontClient(), nullptr);
    }
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.frontClient(), nullptr);
}

// A header of ten thousand paragraphs: the strip and the panel stay the
// size a third of the page allows, and the whole text comes back.
TEST(HooterTextEditorDialog, AHeaderOfTenThousandParagraphsKeepsThePanelBounded)
{
    uitest::application();
    Owner owner;
    VXHooterTextEditorDialog dialog(&owner);
    dialog.setIsHeaderPageSizeMarginsInnerSideOnLeft(true, kA4, kMargins, true);
    const pf::Size ordinary = dialog.panel()->contentView()->frame().size;
    QString plain;
    for (int i = 0; i < 10000; ++i)
        plain += QStringLiteral("Line %1\r").arg(i);
    VXHooterView* field = dialog.editorView()->hooterView();
    dialog.setHooterTextHooterHeightAutoHeight(textLike(*field, plain).get(), 1e6, true);
    EXPECT_EQ(dialog.panel()->contentView()->frame().size, ordinary);
    EXPECT_EQ(dialog.editorView()->effectiveHooterHeight(), 230);
    EXPECT_EQ(plainOf(dialog.hooterText().get()), plain);
}

} // namespace

namespace {

// Red, green, blue and alpha of the drawn view's pixel (y from the bottom).
std::array<int, 4> pixelOf(pf::GraphicsContext& image, double x, double yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    const uint8_t* p = cairo_image_surface_get_data(surface) + (h - 1 - int(yUp)) * cairo_image_surface_get_stride(surface)
                       + int(x) * 4;
    return {p[2], p[1], p[0], p[3]};
}

// The strip is the page's white inside its edge; a header's lower edge is
// torn, so below the wave's crests lies no page, and the solid guide lines
// stand on the box's sides.
TEST(HooterTextEditorView, TheStripIsDrawnWhiteWithATornBodySideEdgeAndTheBoxsGuides)
{
    uitest::application();
    VXHooterTextEditorView view(pf::makeRect(0, 0, 10, 10));
    view.setIsHeaderPageSizeMarginsInnerSideOnLeft(true, kA4, kMargins, true);
    view.setHooterTextHooterHeightAutoHeight(textLike(*view.hooterView(), QString()).get(), 30, false);
    std::unique_ptr<pf::GraphicsContext> image = view.drawIntoImage(1);
    const pf::Rect strip = view.pageRect();
    const pf::Rect box = view.hooterRect();
    EXPECT_EQ(pixelOf(*image, strip.origin.x + 20, pf::maxY(strip) - 10), (std::array<int, 4>{255, 255, 255, 255}));
    // Just above the strip's bottom the wave leaves page and no page in
    // turn; higher up than its crests the page is whole (left of the box's
    // guide lines).
    const std::array<int, 4> white{255, 255, 255, 255};
    int torn = 0, whole = 0;
    for (double x = strip.origin.x + 1; x < box.origin.x - 2; ++x) {
        torn += pixelOf(*image, x, strip.origin.y + 1) != white;
        whole += pixelOf(*image, x, strip.origin.y + 10) == white;
    }
    const int row = int(box.origin.x - 2 - (strip.origin.x + 1));
    EXPECT_GT(torn, row / 5);
    EXPECT_LT(torn, row * 4 / 5);
    EXPECT_EQ(whole, row);
    // The box's left side: a solid guide line from the strip's bottom up.
    const auto side = pixelOf(*image, box.origin.x - 1, box.origin.y + box.size.height / 2);
    EXPECT_LT(side[0] + side[1] + side[2], 3 * 250) << "a guide line on the box's side";
}

} // namespace
