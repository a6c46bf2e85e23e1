// The page palette over a client that keeps one page range's attributes and
// applies what it is sent: what the controls show with and without a
// client, which tabs stand for which pages, what each control sends, how a
// tab and the page the editor shows follow each other, which typed numbers
// are refused, and which files serve as a background image.

#include "palettes/page/VXPageNumberTypePopup.h"
#include "palettes/styles/VXPageStylePalette.h"
#include "palettes/page/VXPagePalette.h"
#include "palettes/page/VXPageStartOnPopup.h"
#include "palettes/page/VXPageStylePopup.h"
#include "palettes/page/VXPageTPalette.h"
#include "palettes/page/VXSpreadPartAttributesUIController.h"
#include "structures/objects/VXImageCodecImp.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXSquareButton.h"
#include "controls/views/VXLabelView.h"
#include "palettes/page-panels/VXMarginsAndOrientationPanel.h"
#include "palettes/page-panels/VXPageBackgroundImageInspector.h"
#include "controls/popups/VXBackgroundImagePositioningPopup.h"
#include "controls/images/VXControlImage.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Slider.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Margin = VXMarginsAndOrientationPanel::Margin;

// One page range under the default page style with the overrides the test
// gives; what it is sent it records and applies, then (unless told not to)
// has the palette read it again, as the editor does.
class PageTestClient : public VXPageAttributesUIClient {
public:
    // Puts the default page style under kPageStyleKey before a test adds its overrides with set(),
    // so a read through getCurrentPageAttributes() finds a base style even when no override was
    // given. The dictionary exists by now, because member initialisers run before the constructor
    // body.
    PageTestClient() { set(kPageStyleKey, pf::Ref<pf::Object>(VXPageStyle::defaultPageStyle())); }

    pf::Ref<pf::MutableDictionary> attributes = pf::MutableDictionary::create();
    // The controller to call back after a change. The fixture points it at its palette. While it
    // is null a change is still recorded and applied, but the palette goes on showing what it last
    // read, which lets a test separate sending from showing.
    VXPageAttributesUIController* readsAgain = nullptr;
    // The changes received through setCurrentPageAttribute(), in order. Values a test puts in with
    // set() do not appear here, so a size of 1 means that one control sent one change. The Ref
    // keeps each value alive for later comparison.
    std::vector<std::pair<QString, pf::Ref<pf::Object>>> sent;
    // Page types the palette asked the editor to show, in order. They are recorded and nothing
    // more: shownPageType stays as the test set it.
    std::vector<int32_t> displayed;
    int32_t shownPageType = 1;
    // A request to be followed that lasts for one read. The palette learns of it from
    // shouldReadDisplayedPageType(), and displayedPageType() takes it back.
    bool readPageType = false;

    void set(const QString& key, pf::Ref<pf::Object> value) { attributes->setObjectForKey(value, key); }
    pf::Ref<VXEffectivePageAttributes> getCurrentPageAttributes() override
    {
        // Built from the dictionary at every call, so values stored by set() since the last read
        // show up at the next one.
        return VXEffectivePageAttributes::initWithPageAttributes(attributes.get());
    }
    void setCurrentPageAttribute(const QString& key, const pf::Ref<pf::Object>& value) override
    {
        // The order matters: record, store, then call adjust(). The palette reads its values back
        // through getCurrentPageAttributes(), so calling it before the value is stored would leave
        // the controls showing the old one.
        sent.emplace_back(key, value);
        set(key, value);
        if (readsAgain)
            readsAgain->adjust();
    }
    int32_t displayedPageType() override
    {
        // Clears the request as it is answered. A later adjustment then leaves the selected tab
        // alone, even if shownPageType has changed in the meantime.
        readPageType = false;
        return shownPageType;
    }
    void setDisplayedPageType(int32_t pageType) override { displayed.push_back(pageType); }
    bool shouldReadDisplayedPageType() const override { return readPageType; }
};

class PagePalette : public ::testing::Test {
protected:
    // Runs after the members are built and before each test body. No client is registered here: a
    // test first fills client_ and then calls front(), or leaves that out to see the palette
    // without a client.
    void SetUp() override
    {
        VXInterfaceServices::setShared(&services_);
        // Read before the next line replaces the default unit, so that TearDown() can put the
        // user's own choice back. With unit 0 in force the numbers in the margin fields are
        // points: a margin of 72 is shown as 72.
        storedUnit_ = pf::UserDefaults::standard()->objectForKey(VXDefaultUnitsKey);
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
        client_.readsAgain = &palette_;
        palette_.paletteSurface();
    }
    void TearDown() override
    {
        // The shared pointer refers to a member of this fixture, so it is dropped before the
        // fixture is destroyed.
        VXInterfaceServices::setShared(nullptr);
        if (storedUnit_)
            pf::UserDefaults::standard()->setObjectForKey(storedUnit_, VXDefaultUnitsKey);
    }
public:
    // Puts the text in first and then ends the editing, which is the moment the field's content is
    // checked and sent. This helper and choose() are public because the lambdas in the case tables
    // call them through a PagePalette reference from outside the class.
    void type(pf::ui::TextField* field, const QString& text)
    {
        field->setStringValue(text);
        field->didEndEditing();
    }
    // Selects the item and then runs the popup's action by hand, as a menu choice would. The cases
    // that use it expect exactly one change sent, so selecting and acting together must count as
    // one step.
    void choose(pf::ui::PopUpButton* popup, int index)
    {
        popup->selectItemAtIndex(index);
        popup->action(*popup);
    }

protected:
    void front() { palette_.registerFrontPageAttributesUIClient(&client_); }
    // Writes both flags straight into the client, so nothing is added to sent and the palette is
    // not told. Call it before front(), or have the palette adjust afterwards.
    void differentPages(bool first, bool oddEven)
    {
        client_.set(kDifferentFirstPageOverride, pf::Ref<pf::Object>(VXBool::boolWithValue(first ? 1 : 0)));
        client_.set(kDifferentOddAndEvenPagesOverride, pf::Ref<pf::Object>(VXBool::boolWithValue(oddEven ? 1 : 0)));
    }
    // Identifiers of the tabs now shown, in the order of the tab view, so that one comparison
    // checks both which tabs there are and how they are arranged.
    std::vector<QString> visibleTabs()
    {
        std::vector<QString> shown;
        for (VXTabViewItem* item : palette_.tabView()->visibleItems())
            shown.push_back(item->identifier());
        return shown;
    }
    // Gives a null string when no tab is selected, so a comparison with a tab name fails as an
    // ordinary expectation and does not dereference a null item.
    QString selectedTab() { return palette_.tabView()->selectedItem() ? palette_.tabView()->selectedItem()->identifier() : QString(); }
    // The odd tab has two icons: one for odd pages alone, and one for when it stands for more than
    // the odd pages because odd and even do not differ. Comparing the icon tells which role the
    // tab has at the moment.
    bool oddTabShows(const char* image)
    {
        return palette_.tabView()->itemWithIdentifier("oddTab")->icon() == VXControlImage::named(image);
    }
    // The checkboxes of the palette itself. Those for headers and footers belong to the
    // controllers of the first, odd and even pages and are looked at separately.
    std::vector<VXCheckboxButton*> checkboxes()
    {
        return {palette_.differentFirstPageCheckbox(), palette_.differentOddAndEvenCheckbox(),
                palette_.restartCountingCheckbox()};
    }

    VXHeadlessInterfaceServices services_;
    pf::Ref<pf::Object> storedUnit_;
    PageTestClient client_;
    // Declared last and therefore destroyed first: the palette is handed the address of client_,
    // which has to outlive it. Keep this order when adding members.
    VXPagePalette palette_;
};

// Every value is set before front(), so a single registration must carry all of them into the
// controls. Most differ from what a plain default style shows, so a control that was not updated
// would be noticed.
TEST_F(PagePalette, ShowsThePageRangeOfTheFrontClient)
{
    differentPages(true, true);
    client_.set(kPageNumberTypeOverride, pf::Ref<pf::Object>(VXPageNumberType::pageNumberTypeWithValue(2)));
    client_.set(kPageNumberingRestartOn, pf::Ref<pf::Object>(VXBool::yes()));
    client_.set(kPageNumberingRestartOrigin, pf::num(5));
    client_.set(kPageSectionStartOn, pf::Ref<pf::Object>(VXPageRangeStartOn::pageRangeStartOnWidthValue(1)));
    client_.set(kMarginsAndOrientationOverride,
                VXPageMarginsAndOrientation::initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
                    true, true, 50, 60, 40, 30));
    // Only the even pages get a header of their own. The checks on the even and the odd controller
    // below show that the key is kept apart for each page type and does not spill over to another
    // tab.
    client_.set(hooterVisibilityOverrideKeyForPageTypeHeader(VXPageTypeEven, true), pf::Ref<pf::Object>(VXBool::yes()));
    front();

    EXPECT_TRUE(palette_.differentFirstPageCheckbox()->isOn());
    EXPECT_TRUE(palette_.differentOddAndEvenCheckbox()->isOn());
    for (VXCheckboxButton* box : checkboxes())
        EXPECT_TRUE(box->isEnabled()) << box->title().toStdString();
    EXPECT_EQ(palette_.numberTypePopup()->pageNumberType(), VXPageNumberType::pageNumberTypeWithValue(2));
    EXPECT_TRUE(palette_.restartCountingCheckbox()->isOn());
    // The origin field can be edited here because the restart flag was set above. Without that
    // flag the field is locked, whatever origin is stored.
    EXPECT_TRUE(palette_.countingOriginField()->isEditable());
    EXPECT_EQ(palette_.countingOriginField()->stringValue(), QStringLiteral("5"));
    EXPECT_EQ(palette_.pageRangeStartsPopup()->enumValue(), VXPageRangeStartOn::pageRangeStartOnWidthValue(1));
    EXPECT_TRUE(palette_.marginsAndOrientationButton()->isEnabled());
    EXPECT_EQ(visibleTabs(), (std::vector<QString>{"firstTab", "oddTab", "evenTab"}));
    EXPECT_TRUE(oddTabShows("page_palette_odd_page"));
    EXPECT_TRUE(palette_.evenAttributesUIController().headerCheckbox()->isOn()) << "the even pages' own header";
    EXPECT_FALSE(palette_.oddAttributesUIController().headerCheckbox()->isOn());
    EXPECT_TRUE(client_.sent.empty()) << "showing sends nothing";
}

// No client is registered, so this is the menu as the palette builds it. Separators are noted as
// -1, and so would be an item that carries no number type. The expected list holds each value from
// 0 to 10 once, in six groups.
TEST_F(PagePalette, TheNumberSystemsAreGroupedInMenuOrder)
{
    std::vector<int> values;
    for (int i = 0; i < palette_.numberTypePopup()->numberOfItems(); ++i) {
        const pf::ui::MenuItem* item = palette_.numberTypePopup()->itemAtIndex(i);
        auto* type = item->isSeparator ? nullptr : pf::as<VXPageNumberType>(item->representedObject.get());
        values.push_back(type ? type->value() : -1);
    }
    EXPECT_EQ(values, (std::vector<int>{0, -1, 2, 1, -1, 5, 4, -1, 3, 10, -1, 6, 7, -1, 8, 9}));
    EXPECT_EQ(palette_.pageRangeStartsPopup()->numberOfItems(), 3);
}

TEST_F(PagePalette, AllPagesAlikeShowOneTabForEveryPage)
{
    // With both flags off one tab is enough: the odd tab stands for every page and carries the
    // icon for all pages.
    differentPages(false, false);
    front();
    EXPECT_EQ(visibleTabs(), (std::vector<QString>{"oddTab"}));
    EXPECT_TRUE(oddTabShows("page_palette_all_pages"));
    EXPECT_EQ(selectedTab(), QStringLiteral("oddTab"));

    // The first page made different: its tab appears, the selection stays on a shown tab.
    palette_.differentFirstPageCheckbox()->handleClick();
    ASSERT_EQ(client_.sent.size(), 1u);
    EXPECT_EQ(client_.sent[0].first, kDifferentFirstPageOverride);
    // The value is compared by address. This works because VXBool::yes() and VXBool::no() hand out
    // shared instances, so a newly made object with the same meaning would fail.
    EXPECT_EQ(client_.sent[0].second.get(), VXBool::yes());
    EXPECT_EQ(visibleTabs(), (std::vector<QString>{"firstTab", "oddTab"}));
    EXPECT_EQ(selectedTab(), QStringLiteral("oddTab"));
}

TEST_F(PagePalette, HidingTheSelectedEvenTabSelectsTheFirstShownTab)
{
    differentPages(true, true);
    front();
    // Selects the even tab through the palette, so that the click below hides the very tab that is
    // selected.
    palette_.adjustToPageType(VXPageTypeEven);
    ASSERT_EQ(selectedTab(), QStringLiteral("evenTab"));
    // The box was on, so the click sends no(). The client stores it and has the palette adjust,
    // which takes the even tab away. The selection then goes to the first tab shown, firstTab, and
    // not to the neighbouring odd tab.
    palette_.differentOddAndEvenCheckbox()->handleClick();
    ASSERT_EQ(client_.sent.size(), 1u);
    EXPECT_EQ(client_.sent[0].second.get(), VXBool::no());
    EXPECT_EQ(visibleTabs(), (std::vector<QString>{"firstTab", "oddTab"}));
    EXPECT_EQ(selectedTab(), QStringLiteral("firstTab"));
    EXPECT_TRUE(oddTabShows("page_palette_all_pages"));
}

TEST_F(PagePalette, WithoutAClientTheDefaultPageStyleIsShownAndOff)
{
    // Used twice: for a palette that has had no client yet, and for one whose client was taken
    // away. Both must end in the same state, so nothing of the former client may keep a control
    // enabled.
    auto expectDefaultAndOff = [this] {
        for (VXCheckboxButton* box : checkboxes())
            EXPECT_FALSE(box->isEnabled()) << box->title().toStdString();
        EXPECT_FALSE(palette_.numberTypePopup()->isEnabled());
        EXPECT_FALSE(palette_.pageRangeStartsPopup()->isEnabled());
        EXPECT_FALSE(palette_.countingOriginField()->isEditable());
        EXPECT_FALSE(palette_.tabView()->isEnabled());
        EXPECT_FALSE(palette_.oddAttributesUIController().headerCheckbox()->isEnabled());
        EXPECT_FALSE(palette_.marginsAndOrientationButton()->isEnabled());
    };
    {
        SCOPED_TRACE("never a client");
        expectDefaultAndOff();
    }
    client_.set(kMarginsAndOrientationOverride,
                VXPageMarginsAndOrientation::initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
                    true, true, 10, 10, 10, 10));
    front();
    // Registering null is how the front client is removed. frontClient() and targetEditor() must
    // both be null afterwards.
    palette_.registerFrontPageAttributesUIClient(nullptr);
    EXPECT_EQ(palette_.frontClient(), nullptr);
    EXPECT_EQ(palette_.targetEditor(), nullptr);
    {
        SCOPED_TRACE("no client registered over one");
        expectDefaultAndOff();
    }
    // Calls the action directly, past the disabled checkbox, to show that the action itself also
    // copes with having no client and sends nothing to the one registered before.
    palette_.differentFirstPageAction();
    EXPECT_TRUE(client_.sent.empty());
}

// Three ways in which a second client could disturb the first. An adjustment for a client that is
// not in front is ignored, so number type 0 stays. Its resignation leaves client_ in front. Only
// its registration switches the palette over, and type 3 appears.
TEST_F(PagePalette, ItFollowsItsFrontClientAlone)
{
    PageTestClient other;
    other.set(kPageNumberTypeOverride, pf::Ref<pf::Object>(VXPageNumberType::pageNumberTypeWithValue(3)));
    front();
    palette_.adjustForPageAttributesUIClient(&other);
    EXPECT_EQ(palette_.numberTypePopup()->pageNumberType()->value(), 0);
    palette_.resignFrontPageAttributesUIClient(&other);
    EXPECT_EQ(palette_.frontClient(), &client_);
    palette_.registerFrontPageAttributesUIClient(&other);
    EXPECT_EQ(palette_.numberTypePopup()->pageNumberType()->value(), 3);
    // After the switch the change must reach the new front client alone: one entry in other.sent
    // and none in client_.sent.
    palette_.restartCountingCheckbox()->handleClick();
    EXPECT_TRUE(client_.sent.empty());
    EXPECT_EQ(other.sent.size(), 1u);
}

// One row per control: how to operate it, the key the change must arrive under, and a test of the
// value sent. act receives the fixture for its type() and choose() helpers, and the palette for
// the controls.
struct PageControlCase {
    const char* name;
    std::function<void(PagePalette&, VXPagePalette&)> act;
    QString key;
    std::function<bool(const pf::Object*)> valueIs;
};

// False for a value of another class as well as for differing margins. Note the argument order,
// landscape before facing, which is the reverse of withMargins() and of the initialiser. Exact
// comparison of doubles is fine here, as the tests use whole points.
bool marginsAre(const pf::Object* value, bool landscape, bool facing, double top, double bottom, double outer, double inner)
{
    auto* margins = pf::as<VXPageMarginsAndOrientation>(value);
    return margins && margins->landscapeOrientation() == landscape && margins->facingPages() == facing &&
           margins->topMargin() == top && margins->bottomMargin() == bottom && margins->outerMargin() == outer &&
           margins->innerMargin() == inner;
}

// The parameter is an index into cases() and not the row itself, so the std::function members need
// not be printed or compared by the test framework.
class PagePaletteControls : public PagePalette, public ::testing::WithParamInterface<size_t> {
public:
    static const std::vector<PageControlCase>& cases()
    {
        // Built at the first call and shared from then on, so an index means the same row to the
        // instantiation, to the name generator and to the test body.
        static const std::vector<PageControlCase> all = {
            {"different first page", [](PagePalette&, VXPagePalette& p) { p.differentFirstPageCheckbox()->handleClick(); },
             kDifferentFirstPageOverride, [](const pf::Object* v) { return v == VXBool::yes(); }},
            {"different odd and even", [](PagePalette&, VXPagePalette& p) { p.differentOddAndEvenCheckbox()->handleClick(); },
             kDifferentOddAndEvenPagesOverride, [](const pf::Object* v) { return v == VXBool::yes(); }},
            {"number type",
             [](PagePalette& t, VXPagePalette& p) {
                 // The index is looked up by the object because separators take up places in the
                 // menu. In the order checked by TheNumberSystemsAreGroupedInMenuOrder, value 7 is
                 // at index 12.
                 t.choose(p.numberTypePopup(), p.numberTypePopup()->indexOfItemWithRepresentedObject(
                                                   VXPageNumberType::pageNumberTypeWithValue(7)));
             },
             kPageNumberTypeOverride, [](const pf::Object* v) { return v == VXPageNumberType::pageNumberTypeWithValue(7); }},
            {"restart counting", [](PagePalette&, VXPagePalette& p) { p.restartCountingCheckbox()->handleClick(); },
             kPageNumberingRestartOn, [](const pf::Object* v) { return v == VXBool::yes(); }},
            {"range starts", [](PagePalette& t, VXPagePalette& p) { t.choose(p.pageRangeStartsPopup(), 2); },
             kPageSectionStartOn, [](const pf::Object* v) { return v == VXPageRangeStartOn::pageRangeStartOnWidthValue(2); }},
            {"odd header", [](PagePalette&, VXPagePalette& p) { p.oddAttributesUIController().headerCheckbox()->handleClick(); },
             hooterVisibilityOverrideKeyForPageTypeHeader(VXPageTypeOdd, true), [](const pf::Object* v) { return v == VXBool::yes(); }},
            {"even footer", [](PagePalette&, VXPagePalette& p) { p.evenAttributesUIController().footerCheckbox()->handleClick(); },
             hooterVisibilityOverrideKeyForPageTypeHeader(VXPageTypeEven, false), [](const pf::Object* v) { return v == VXBool::yes(); }},
            {"first header", [](PagePalette&, VXPagePalette& p) { p.firstAttributesUIController().headerCheckbox()->handleClick(); },
             hooterVisibilityOverrideKeyForPageTypeHeader(VXPageTypeFirst, true), [](const pf::Object* v) { return v == VXBool::yes(); }},
        };
        return all;
    }
};

TEST_P(PagePaletteControls, EachControlSendsItsChangeAsOneStep)
{
    const PageControlCase& c = cases()[GetParam()];
    SCOPED_TRACE(c.name);
    client_.set(kMarginsAndOrientationOverride, VXPageMarginsAndOrientation::defaultMarginsAndOrientation());
    // The row's name decides the set-up: a name with "header" or "footer" in it turns on both
    // flags, so that the first and the even pages have tabs of their own. Renaming such a row
    // without that word would change what it tests.
    const bool spreadPart = QString(c.name).contains("header") || QString(c.name).contains("footer");
    if (spreadPart)
        differentPages(true, true);
    front();
    // The controls start from the default style, where the boxes in the table are off, so one
    // click must send yes(). The attributes set up above went in through set() and do not count in
    // sent.
    c.act(*this, palette_);
    ASSERT_EQ(client_.sent.size(), 1u);
    EXPECT_EQ(client_.sent[0].first, c.key);
    EXPECT_TRUE(c.valueIs(client_.sent[0].second.get()));
    EXPECT_EQ(services_.beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, PagePaletteControls, ::testing::Range(size_t(0), PagePaletteControls::cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // Test names may hold only letters, digits and underscores, so "odd
                             // header" becomes "odd_header". Row names must stay different after
                             // this replacement. The cast is needed because isalnum() is undefined
                             // for negative char values.
                             std::string name = PagePaletteControls::cases()[info.param].name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// ---- the margins and orientation panel, opened from the palette ----

class PageMarginsPanel : public PagePalette {
protected:
    // The panel's position is kept in the user defaults under frameName. Removing it stops one
    // test's window position from carrying over into the next.
    void TearDown() override
    {
        pf::UserDefaults::standard()->removeObjectForKey(VXMarginsAndOrientationPanel::frameName);
        PagePalette::TearDown();
    }
    // Takes facing before landscape, in the initialiser's order. The margins go in through set(),
    // so the palette shows them only after front() or adjust().
    void withMargins(bool facing, bool landscape, double top, double bottom, double outer, double inner)
    {
        client_.set(kMarginsAndOrientationOverride,
                    VXPageMarginsAndOrientation::initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
                        facing, landscape, top, bottom, outer, inner));
    }
    // Opens the panel as a user does, with the button, and returns the palette's own panel, not a
    // copy. EXPECT is used since the fatal ASSERT macros work only in functions that return void.
    VXMarginsAndOrientationPanel& open()
    {
        palette_.marginsAndOrientationButton()->handleClick();
        VXMarginsAndOrientationPanel* panel = palette_.marginsAndOrientationPanel();
        EXPECT_TRUE(panel && panel->panel() && panel->panel()->isVisible());
        return *panel;
    }
    std::vector<VXBlockBasedButton*> buttons(VXMarginsAndOrientationPanel& panel)
    {
        return {panel.facingPages(), panel.portraitButton(), panel.landscapeButton()};
    }
};

TEST_F(PageMarginsPanel, TheButtonOpensOnePanelThatShowsThePageMargins)
{
    withMargins(true, true, 50, 60, 40, 30);
    front();
    EXPECT_EQ(palette_.marginsAndOrientationPanel(), nullptr) << "made on first use";
    VXMarginsAndOrientationPanel& panel = open();
    // A second click on the button must give the same object, so references held from the first
    // open() remain usable.
    EXPECT_EQ(&open(), &panel);

    EXPECT_TRUE(panel.facingPages()->isOn());
    EXPECT_FALSE(panel.portraitButton()->toggleState());
    EXPECT_TRUE(panel.landscapeButton()->toggleState());
    EXPECT_FLOAT_EQ(panel.field(Margin::Top)->floatValue(), 50);
    EXPECT_FLOAT_EQ(panel.field(Margin::Bottom)->floatValue(), 60);
    EXPECT_FLOAT_EQ(panel.field(Margin::Outer)->floatValue(), 40);
    EXPECT_FLOAT_EQ(panel.field(Margin::Inner)->floatValue(), 30);
    // The captions depend on facing pages. With them on, the inner and outer margins read
    // "Inside:" and "Outside:"; with them off, the same two fields read "Left:" and "Right:", as
    // checked at the end of this test.
    EXPECT_EQ(panel.innerMarginCaption()->text(), QStringLiteral("Inside:"));
    EXPECT_EQ(panel.outerMarginCaption()->text(), QStringLiteral("Outside:"));
    for (VXBlockBasedButton* button : buttons(panel))
        EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(panel.field(Margin::Top)->isEditable());
    EXPECT_TRUE(client_.sent.empty());

    // The palette's own re-adjustment carries a new selection into the open panel.
    withMargins(false, false, 10, 10, 10, 10);
    // withMargins() alone tells nobody. adjust() has the palette read the client again and pass
    // the new margins on to the panel that is already open.
    palette_.adjust();
    EXPECT_FLOAT_EQ(panel.field(Margin::Top)->floatValue(), 10);
    EXPECT_EQ(panel.innerMarginCaption()->text(), QStringLiteral("Left:"));
    EXPECT_EQ(panel.outerMarginCaption()->text(), QStringLiteral("Right:"));
}

struct PageMarginsCase {
    const char* name;
    // The page's orientation before the control is used. "to portrait" has to start in landscape,
    // because clicking the orientation already in force sends nothing.
    bool startLandscape;
    std::function<void(PagePalette&, VXMarginsAndOrientationPanel&)> act;
    // landscape, facing, top, bottom, outer, inner
    double expected[6];
};

// Each row starts from margins of 90, 90, 72 and 72 and may change one value. For "outer", typing
// 20 must give 90, 90, 20, 72 with both flags still off, which shows that the other values are
// copied over.
TEST_F(PageMarginsPanel, EachControlSendsOneChangedCopyAndTheMarginsStay)
{
    const PageMarginsCase cases[] = {
        {"facing pages", false, [](PagePalette&, VXMarginsAndOrientationPanel& p) { p.facingPages()->handleClick(); },
         {0, 1, 90, 90, 72, 72}},
        {"to landscape", false, [](PagePalette&, VXMarginsAndOrientationPanel& p) { p.landscapeButton()->handleClick(); },
         {1, 0, 90, 90, 72, 72}},
        {"to portrait", true, [](PagePalette&, VXMarginsAndOrientationPanel& p) { p.portraitButton()->handleClick(); },
         {0, 0, 90, 90, 72, 72}},
        {"top", false, [](PagePalette& t, VXMarginsAndOrientationPanel& p) { t.type(p.field(Margin::Top), "36"); },
         {0, 0, 36, 90, 72, 72}},
        {"bottom", false, [](PagePalette& t, VXMarginsAndOrientationPanel& p) { t.type(p.field(Margin::Bottom), "0"); },
         {0, 0, 90, 0, 72, 72}},
        {"outer", false, [](PagePalette& t, VXMarginsAndOrientationPanel& p) { t.type(p.field(Margin::Outer), "20"); },
         {0, 0, 90, 90, 20, 72}},
        {"inner", false, [](PagePalette& t, VXMarginsAndOrientationPanel& p) { t.type(p.field(Margin::Inner), "20"); },
         {0, 0, 90, 90, 72, 20}},
    };
    for (const PageMarginsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One client and one panel serve all rows, so every round clears the record, resets the
        // margins and registers the client again to have them shown. Without this a row would
        // start from the result of the one before.
        client_.sent.clear();
        withMargins(false, c.startLandscape, 90, 90, 72, 72);
        front();
        VXMarginsAndOrientationPanel& panel = open();
        c.act(*this, panel);
        ASSERT_EQ(client_.sent.size(), 1u);
        EXPECT_EQ(client_.sent[0].first, kMarginsAndOrientationOverride);
        const double* e = c.expected;
        // The first two numbers of a row are flags, landscape and then facing, and are turned into
        // bool here. The other four are passed on in the order of the fields.
        EXPECT_TRUE(marginsAre(client_.sent[0].second.get(), e[0] != 0, e[1] != 0, e[2], e[3], e[4], e[5]));
        // The client re-adjusts the palette, and the palette the panel.
        EXPECT_EQ(panel.landscapeButton()->toggleState(), e[0] != 0);
        EXPECT_EQ(panel.facingPages()->isOn(), e[1] != 0);
        EXPECT_FLOAT_EQ(panel.field(Margin::Top)->floatValue(), e[2]);
    }
    EXPECT_EQ(services_.beeps(), 0);
}

TEST_F(PageMarginsPanel, WhatChangesNothingSendsNothing)
{
    withMargins(false, false, 90, 90, 72, 72);
    front();
    VXMarginsAndOrientationPanel& panel = open();
    // The page is already portrait, so the click sends nothing, and the button must stay on:
    // clicking it again does not switch it off.
    panel.portraitButton()->handleClick();
    EXPECT_TRUE(panel.portraitButton()->toggleState());
    // A field left as it was shown is no edit.
    panel.field(Margin::Top)->didEndEditing();
    EXPECT_TRUE(client_.sent.empty());

    // Unreadable or negative margins are refused and the value comes back.
    type(panel.field(Margin::Bottom), "-5");
    type(panel.field(Margin::Inner), "wide");
    EXPECT_TRUE(client_.sent.empty());
    // One beep for each refused entry: "-5" can be read but is negative, and "wide" is no number.
    // Each field then shows the client's margin again, 90 and 72.
    EXPECT_EQ(services_.beeps(), 2);
    EXPECT_FLOAT_EQ(panel.field(Margin::Bottom)->floatValue(), 90);
    EXPECT_FLOAT_EQ(panel.field(Margin::Inner)->floatValue(), 72);
}

TEST_F(PageMarginsPanel, ADisabledOwnerLeavesTheValuesShownButUntouchable)
{
    withMargins(true, true, 50, 60, 40, 30);
    front();
    VXMarginsAndOrientationPanel& panel = open();
    // Disabling the palette must reach the panel it opened. Only the enabled state changes; the
    // orientation and the margins remain readable.
    palette_.setPaletteEnabled(false);
    for (VXBlockBasedButton* button : buttons(panel))
        EXPECT_FALSE(button->isEnabled());
    for (Margin m : {Margin::Top, Margin::Bottom, Margin::Outer, Margin::Inner})
        EXPECT_FALSE(panel.field(m)->isEditable());
    EXPECT_TRUE(panel.landscapeButton()->toggleState());
    EXPECT_FLOAT_EQ(panel.field(Margin::Bottom)->floatValue(), 60);
    // handleClick() goes straight to the buttons, so the empty record below shows that a disabled
    // button ignores the click itself.
    panel.portraitButton()->handleClick();
    panel.facingPages()->handleClick();
    EXPECT_TRUE(client_.sent.empty());

    // Without a page client at all the panel shows the default margins, off.
    palette_.setPaletteEnabled(true);
    // The panel stays open when the client goes. It must then show the default margins and not the
    // 50, 60, 40 and 30 of the client that left.
    palette_.registerFrontPageAttributesUIClient(nullptr);
    EXPECT_FALSE(panel.facingPages()->isEnabled());
    EXPECT_FLOAT_EQ(panel.field(Margin::Top)->floatValue(),
                    VXPageMarginsAndOrientation::defaultMarginsAndOrientation()->topMargin());
}

TEST_F(PageMarginsPanel, MarginsAreShownAndTypedInTheUsersUnit)
{
    // A margin stored in points, shown in the default unit, then typed anew. The rows show unit 0
    // as points, 1 as centimetres and 2 as inches: 56.692912 points appear as 2 in unit 1, and
    // typing 1 there stores one centimetre's worth of points. A suffix overrides the default unit,
    // so "2 cm" is read as centimetres while inches are in force.
    struct UnitCase {
        int unit;
        double points;
        const char* typed;
        double shown;
        double stored;
    };
    const UnitCase cases[] = {
        {0, 72, "36", 72, 36},
        {2, 72, "0.5", 1, 36},
        {1, 56.692912, "1", 2, VXPointsPerCentimeter},
        {2, 36, "2 cm", 0.5, 2 * VXPointsPerCentimeter},
        {1, 72, "1 in", 2.54, 72},
        {0, 72, "3 pt", 72, 3},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in unit " + std::to_string(c.unit));
        client_.sent.clear();
        // Set before the client is registered and the panel opened, so that the field is filled
        // and the typed text read in the unit of this row.
        VXMeasureUnit::measureUnitWithValue(c.unit)->makeDefault();
        withMargins(false, false, c.points, 90, 72, 72);
        front();
        VXMarginsAndOrientationPanel& panel = open();
        EXPECT_NEAR(panel.field(Margin::Top)->floatValue(), c.shown, 0.01);
        type(panel.field(Margin::Top), c.typed);
        // Holds for the "1 in" row too, where the typed margin equals the 72 points already in
        // force but is written in another unit than the one shown.
        ASSERT_EQ(client_.sent.size(), 1u);
        // The stored points are held to a tighter tolerance than the field, whose text may be
        // rounded for display.
        EXPECT_NEAR(pf::as<VXPageMarginsAndOrientation>(client_.sent[0].second.get())->topMargin(), c.stored, 1e-4);
    }

    // A new default unit rewrites an open panel's margins.
    VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
    withMargins(false, false, 72, 90, 72, 72);
    palette_.adjust();
    VXMarginsAndOrientationPanel& panel = *palette_.marginsAndOrientationPanel();
    ASSERT_FLOAT_EQ(panel.field(Margin::Top)->floatValue(), 72);
    // There is no adjust() after this line: the open panel has to notice the new unit by itself.
    // The stored 72 points then read 1, while the margin itself is unchanged.
    VXMeasureUnit::measureUnitWithValue(2)->makeDefault();
    EXPECT_FLOAT_EQ(panel.field(Margin::Top)->floatValue(), 1);
}

TEST_F(PageMarginsPanel, ThePanelComesBackWhereTheUserLeftIt)
{
    front();
    VXMarginsAndOrientationPanel& panel = open();
    // Only the origin is replaced, so the window is moved and not resized.
    pf::Rect moved = panel.panel()->contentRect();
    moved.origin = pf::Point{140, 120};
    panel.panel()->setContentRect(moved);
    ASSERT_TRUE(panel.panel()->shouldClose);
    // Returning false turns down the closing, and the handler hides the window in its place. The
    // panel object therefore lives on for the next click on the button.
    EXPECT_FALSE(panel.panel()->shouldClose()) << "closing hides";
    EXPECT_FALSE(panel.panel()->isVisible());

    PageTestClient other;
    // A second palette makes its own panel, so the position it opens at can only come from what
    // the first panel saved. Like the fixture's palette, it gets its surface before a client is
    // registered.
    VXPagePalette second;
    second.paletteSurface();
    second.registerFrontPageAttributesUIClient(&other);
    second.marginsAndOrientationButton()->handleClick();
    const pf::Rect restored = second.marginsAndOrientationPanel()->panel()->contentRect();
    EXPECT_EQ(restored.origin.x, 140);
    EXPECT_EQ(restored.origin.y, 120);
}

TEST_F(PagePalette, TheStartNumberIsEditableOnlyWhileCountingRestarts)
{
    // With the call back cut, the click changes the client but the palette is not told. The field
    // stays locked until adjustForPageAttributesUIClient(), which shows that it follows the
    // client's attributes and not the checkbox.
    client_.readsAgain = nullptr;
    front();
    EXPECT_FALSE(palette_.countingOriginField()->isEditable());
    palette_.restartCountingCheckbox()->handleClick();
    ASSERT_EQ(client_.sent.size(), 1u);
    EXPECT_EQ(client_.sent[0].first, kPageNumberingRestartOn);
    EXPECT_EQ(client_.sent[0].second.get(), VXBool::yes());
    EXPECT_FALSE(palette_.countingOriginField()->isEditable()) << "until the palette reads the client again";
    palette_.adjustForPageAttributesUIClient(&client_);
    EXPECT_TRUE(palette_.countingOriginField()->isEditable());

    // The field is editable by now, so the number goes out as the second change, under its own key
    // and apart from the restart flag.
    type(palette_.countingOriginField(), "12");
    ASSERT_EQ(client_.sent.size(), 2u);
    EXPECT_EQ(client_.sent[1].first, kPageNumberingRestartOrigin);
    EXPECT_EQ(pf::integerValue(client_.sent[1].second.get()), 12);
}

// Each entry fails for a reason of its own: below zero, not a number, or above the greatest start
// allowed. In each case the field returns to the client's 4, gives its reason, and sends nothing.
TEST_F(PagePalette, NumbersThatCannotBeAStartAreRefused)
{
    client_.set(kPageNumberingRestartOn, pf::Ref<pf::Object>(VXBool::yes()));
    client_.set(kPageNumberingRestartOrigin, pf::num(4));
    front();
    // What was typed, and what the reason under the field says.
    const std::pair<const char*, const char*> cases[] = {
        {"-1", "cannot be negative"}, {"first", "is not a number"}, {"99999999999", "at most"}};
    for (const auto& [typed, reason] : cases) {
        SCOPED_TRACE(typed);
        // Taken anew for each entry, so every refusal is held to exactly one beep.
        const int beeps = services_.beeps();
        type(palette_.countingOriginField(), QString::fromUtf8(typed));
        EXPECT_EQ(services_.beeps(), beeps + 1);
        EXPECT_EQ(palette_.countingOriginField()->stringValue(), QStringLiteral("4"));
        EXPECT_TRUE(palette_.countingOriginField()->refusal().contains(QLatin1String(reason)))
            << palette_.countingOriginField()->refusal().toStdString();
    }
    EXPECT_TRUE(client_.sent.empty());
}

TEST_F(PagePalette, ATabAndThePageTheEditorShowsFollowEachOther)
{
    differentPages(true, true);
    front();
    VXTabView* tabs = palette_.tabView();
    VXTabViewItem* first = tabs->itemWithIdentifier("firstTab");
    tabs->selectItem(first);
    // Selecting the item in code is followed by the tab view's notice to the palette, given by
    // hand. The two together must ask the editor for the first page once, hence the single entry.
    palette_.tabViewDidSelectTabViewItem(*tabs, *first);
    EXPECT_EQ(client_.displayed, (std::vector<int32_t>{VXPageTypeFirst}));

    // The editor moved to an even page and asks to be followed.
    client_.shownPageType = VXPageTypeEven;
    // The palette reads the displayed page type only when this is set. Reading clears it, so the
    // adjustment further down, made after the editor moved to an odd page, leaves the even tab
    // selected.
    client_.readPageType = true;
    palette_.adjustForPageAttributesUIClient(&client_);
    EXPECT_EQ(selectedTab(), QStringLiteral("evenTab"));
    EXPECT_EQ(palette_.currentPageType(), VXPageTypeEven);

    // Without the request the tab stays where the user put it.
    client_.shownPageType = VXPageTypeOdd;
    palette_.adjustForPageAttributesUIClient(&client_);
    EXPECT_EQ(selectedTab(), QStringLiteral("evenTab"));
    // An unknown page type must leave the selection as it is and not fall back to some other tab.
    palette_.adjustToPageType(7);
    EXPECT_EQ(selectedTab(), QStringLiteral("evenTab")) << "no page type of that number";
}

// The menu's titles, separators as "-", the selected item in brackets.
QStringList pageStyleMenuTitles(const pf::ui::PopUpButton& popup)
{
    QStringList titles;
    for (int i = 0; i < popup.numberOfItems(); ++i) {
        const pf::ui::MenuItem* item = popup.itemAtIndex(i);
        // A separator and an ordinary item titled "-" look alike in this list, so the comparisons
        // below check the arrangement and not the kind of item.
        const QString title = item->isSeparator ? QStringLiteral("-") : item->title;
        titles << (i == popup.indexOfSelectedItem() ? "[" + title + "]" : title);
    }
    return titles;
}

// Makes a new style at each call. It belongs to no set until a test adds it, which is how "Own"
// serves as the style that the set lacks.
pf::Ref<VXPageStyle> namedPageStyle(const char* name)
{
    return VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(
        QString::fromUtf8(name), VXParagraphStyle::defaultParagraphStyle(), VXCharacterStyle::defaultCharacterStyle());
}

TEST(PageStylePopup, ListsTheSetsPageStylesWithItsSeparatorsANoneItemAndAStyleTheSetLacks)
{
    // Must come before the popup is made, since Qt widgets cannot be created without an
    // application object.
    uitest::application();
    pf::Ref<VXStyleSet> set = VXStyleSet::initWithName(QStringLiteral("Set"));
    pf::Ref<VXPageStyle> body = namedPageStyle("Body"), dash = namedPageStyle("-"), cover = namedPageStyle("Cover");
    pf::Ref<VXPageStyle> own = namedPageStyle("Own");
    // A new set may already hold page styles. Counting them first lets the expected menu length be
    // worked out without assuming how many there are.
    const size_t before = set->pageStylesArray()->count();
    for (VXPageStyle* style : {body.get(), dash.get(), cover.get()})
        set->pageStylesArray()->addStyle(style);

    VXPageStylePopup popup(pf::makeRect(0, 0, 150, 22));
    // Without a set: an error in the log, and only the none item and the style.
    popup.setShowsNoneItemItemString(true, QStringLiteral("No style"));
    popup.setPageStyle(own.get());
    const QStringList alone = pageStyleMenuTitles(popup);
    // Four entries: the none item, its separator, the separator before a style from outside the
    // set, and that style. The two separators touch because without a set no styles stand between
    // them.
    ASSERT_EQ(alone.size(), 4) << alone.join(", ").toStdString();
    EXPECT_EQ(alone.mid(0, 3), (QStringList{"No style", "-", "-"}));
    // (a style outside the set is named as the set's names show it)
    EXPECT_TRUE(alone[3].startsWith('[') && alone[3].endsWith(QStringLiteral("Own]"))) << alone[3].toStdString();

    popup.setStyleSet(set.get());
    popup.setPageStyle(cover.get());
    const QStringList titles = pageStyleMenuTitles(popup);
    // The none item and its separator make 2, then come the styles the set already had, then the 3
    // added here. The style named "-" counts as one of these and appears as "-".
    ASSERT_EQ(size_t(titles.size()), 2 + before + 3) << titles.join(", ").toStdString();
    EXPECT_EQ(titles.mid(0, 2), (QStringList{"No style", "-"}));
    EXPECT_EQ(titles.mid(titles.size() - 3), (QStringList{"Body", "-", "[Cover]"}));
    EXPECT_EQ(popup.pageStyle(), cover.get());

    // A style the set lacks comes last, after a separator.
    popup.setPageStyle(own.get());
    const QStringList withOwn = pageStyleMenuTitles(popup);
    // The foreign style adds two entries, a separator and itself. The separator sits at index
    // titles.size(), right after the former end of the menu.
    ASSERT_EQ(withOwn.size(), titles.size() + 2);
    EXPECT_EQ(withOwn[titles.size()], QStringLiteral("-"));
    EXPECT_TRUE(withOwn.last().endsWith(QStringLiteral("Own]"))) << withOwn.last().toStdString();
    popup.setPageStyle(nullptr);
    EXPECT_EQ(popup.indexOfSelectedItem(), 0);
    EXPECT_EQ(popup.pageStyle(), nullptr) << "the none item stands for no style";

    // A set that gains a style: the menu is built again around the style shown.
    popup.setPageStyle(body.get());
    pf::Ref<VXPageStyle> added = namedPageStyle("Added");
    set->pageStylesArray()->addStyle(added.get());
    // The popup rebuilds its menu on this notification. It is posted after the style is in the
    // set, so that the rebuilt menu can contain it, and the style shown must stay selected
    // throughout.
    pf::NotificationCenter::defaultCenter().postNotification(VXStyleSetManagerChangedPageStyleContainmentNotification, nullptr);
    EXPECT_TRUE(pageStyleMenuTitles(popup).contains(QStringLiteral("Added")));
    EXPECT_EQ(popup.pageStyle(), body.get());

    popup.setShowsNoneItemItemString(false, QString());
    EXPECT_NE(pageStyleMenuTitles(popup).value(0), QStringLiteral("None"));
    // A popup whose none item was not configured already has "None" as its text. A new one is
    // needed to see this, since the first was given other strings.
    VXPageStylePopup plain(pf::makeRect(0, 0, 150, 22));
    EXPECT_EQ(plain.noneItemString(), QStringLiteral("None"));
}

TEST(PageTPalette, IsThePagePaletteOfThePalettesMenu)
{
    VXPageTPalette& palette = VXPageTPalette::sharedPalette();
    EXPECT_EQ(palette.paletteIdentification(), QStringLiteral("page"));
    EXPECT_EQ(palette.paletteTitle(), QStringLiteral("Page"));
    EXPECT_EQ(palette.paletteIconBaseName(), QStringLiteral("palette_icon_page"));
    // The attributes surface first, the styles beside it.
    ASSERT_EQ(palette.paletteSurfaces().size(), 2u);
    // The surfaces are compared by address: this palette presents the very surfaces of the two
    // shared palettes and builds none of its own, so a change made in either place is seen in
    // both.
    EXPECT_EQ(palette.paletteSurfaces()[1], VXPageStylePalette::sharedPalette().palette_surface());
    EXPECT_EQ(palette.paletteSurfacesTitles(), (QStringList{"Attributes", "Styles"}));
    EXPECT_EQ(palette.paletteSurfaces()[0], VXPagePalette::sharedPalette().paletteSurface());
}

} // namespace

// ---- a background image from a file ----

// What the image controls take from a file the person chose: a picture by
// its decoded bytes, whatever the file's name; anything else is refused with
// a reason and no image.
TEST(PageBackgroundImageFile, APictureIsTakenAndAnythingElseIsRefusedWithAReason)
{
    // The program's decoder, as the application installs it.
    VXImageCodecImp::registerShared();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Writes the file and returns its path, so that a row in the table below can create its file
    // and name it in one expression. The file is closed on return, which brings the bytes to disk
    // before anything reads them.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(blue.save(&buffer, "PNG"));
    // Begins as a valid picture and is then stretched to one byte past the limit, so that its size
    // and not its content is the reason for the refusal.
    const QString large = write("large.png", png);
    // Past the limit without writing it: a file with a hole.
    ASSERT_TRUE(QFile::resize(large, VXSpreadPartAttributesUIController::LargestImageFileBytes + 1));
    QDir(folder.path()).mkdir("folder.png");

    // The rows separate name from content: PNG bytes in "blue.jpg" are taken, while text in
    // "notes.png" is refused. A cut at 60 bytes keeps the PNG signature and the whole header
    // chunk, 33 bytes together, so a check of the header alone would let that file through.
    const struct {
        const char* what;
        QString path;
        bool taken;
    } cases[] = {
        {"a PNG", write("blue.png", png), true},
        {"a PNG named otherwise", write("blue.jpg", png), true},
        {"a text named as a picture", write("notes.png", "a text, not a picture\n"), false},
        {"a truncated PNG", write("half.png", png.left(png.size() / 2)), false},
        {"a PNG cut short after its header", write("cut.png", png.left(60)), false},
        {"an empty file", write("empty.png", QByteArray()), false},
        {"a folder", folder.filePath("folder.png"), false},
        {"a missing file", folder.filePath("gone.png"), false},
        {"a file past the size limit", large, false},
    };
    // The positioning and the opacity of 0.25 are passed in by the caller and must come back
    // unchanged in the image, whatever the file holds.
    VXBackgroundImagePositioning* top = VXBackgroundImagePositioning::backgroundImagePositioningWithValue(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString reason;
        pf::Ref<VXPageBackgroundImage> image =
            VXSpreadPartAttributesUIController::backgroundImageFromFile(c.path, top, 0.25, &reason);
        // Image and reason exclude each other: a file that is taken gives an image and an empty
        // reason, and a refused one gives no image and some text.
        EXPECT_EQ(bool(image), c.taken);
        EXPECT_EQ(reason.isEmpty(), c.taken);
        if (image) {
            // The image is named after the file without folder and last extension, so both
            // "blue.png" and "blue.jpg" give "blue".
            EXPECT_EQ(image->imageName(), QFileInfo(c.path).completeBaseName());
            EXPECT_EQ(image->positioning(), top);
            EXPECT_DOUBLE_EQ(image->alpha(), 0.25);
        }
    }
}

// ---- the background image inspector ----

namespace {

// Keeps the image it is given, as the page style editor's picture answers
// by pushing the new image back.
class KeptImage : public VXPageBackgroundImageInspectorOwner {
public:
    VXPageBackgroundImage* backgroundImageForInspector(VXPageBackgroundImageInspector&) override { return image.get(); }
    void setBackgroundImageForInspector(VXPageBackgroundImage* given, VXPageBackgroundImageInspector& inspector) override
    {
        // The image is stored before adjust() is called, because the inspector reads it back
        // through backgroundImageForInspector(). The other way round it would show the old image.
        // The Ref keeps the given image alive.
        image = pf::Ref<VXPageBackgroundImage>(given);
        ++sent;
        inspector.adjust();
    }
    // The starting point for the inspector test: no image data, positioning value 4 and an opacity
    // of 0.25, which the controls show as 25 percent.
    pf::Ref<VXPageBackgroundImage> image = VXPageBackgroundImage::initWithImageNameImageDataPositioningAlpha(
        QStringLiteral("blue"), nullptr, VXBackgroundImagePositioning::backgroundImagePositioningWithValue(4), 0.25);
    int sent = 0;
};

} // namespace

// The inspector shows the owner's image and sends one changed copy for each
// change; what is no opacity, or the opacity in force, sends nothing.
TEST(PageBackgroundImageInspector, ShowsTheImageOverItAndSendsOneChangedCopyPerChange)
{
    // Centred over the image, 10 points above its lower edge.
    const pf::Point origin =
        VXPageBackgroundImageInspector::windowOriginForImageRect(pf::makeRect(100, 300, 200, 150), pf::Size{180, 90});
    // Horizontally 100 + (200 - 180) / 2 = 110. Vertically the lower edge is at 300, and 10 points
    // above it is 310.
    EXPECT_DOUBLE_EQ(origin.x, 110);
    EXPECT_DOUBLE_EQ(origin.y, 310);

    // Declared before the inspector, which is built on a reference to it, so the owner is
    // destroyed after the inspector.
    KeptImage owner;
    VXPageBackgroundImageInspector inspector(owner);
    inspector.showWindowForImageRect(pf::makeRect(100, 300, 200, 150));
    ASSERT_TRUE(inspector.isShown());
    EXPECT_EQ(inspector.opacityTextField()->stringValue(), QStringLiteral("25"));
    EXPECT_DOUBLE_EQ(inspector.opacitySliderControl()->doubleValue(), 25);

    // The rows build on each other and must keep their order. sent counts what the row itself
    // adds, while alpha and positioning are what is in force after it. The 0.8 from the first row
    // is therefore expected through the next three, and the 0.4 from the slider remains when the
    // positioning changes.
    const struct {
        const char* what;
        // Sets a control and then calls the inspector's handler for it by hand. "the same again"
        // calls the handler alone: the field still says 80, which is the opacity in force, so
        // nothing is sent.
        std::function<void()> act;
        int sent;
        double alpha;
        int32_t positioning;
        // Stays null in the rows that are not refused, and the check on the refusal text is then
        // skipped.
        const char* reason = nullptr;  // what the tip under the field says
    } cases[] = {
        {"80 typed", [&] { inspector.opacityTextField()->setStringValue("80"); inspector.opacityField(); }, 1, 0.8, 4},
        {"the same again", [&] { inspector.opacityField(); }, 0, 0.8, 4},
        {"past 100", [&] { inspector.opacityTextField()->setStringValue("120"); inspector.opacityField(); }, 0, 0.8, 4, "between 0% and 100%"},
        {"no number", [&] { inspector.opacityTextField()->setStringValue("half"); inspector.opacityField(); }, 0, 0.8, 4,
         "is not a number"},
        {"the slider at 40", [&] { inspector.opacitySliderControl()->setDoubleValue(40); inspector.opacitySlider(); }, 1, 0.4, 4},
        {"the top left place", [&] {
             // Only the positioning changes in this row, so the copy that is sent must keep the
             // opacity of 0.4.
             inspector.positioningPopupControl()->setBackgroundImagePositioning(
                 VXBackgroundImagePositioning::backgroundImagePositioningWithValue(0));
             inspector.positioningPopup();
         }, 1, 0.4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = owner.sent;
        c.act();
        EXPECT_EQ(owner.sent - before, c.sent);
        EXPECT_DOUBLE_EQ(owner.image->alpha(), c.alpha);
        EXPECT_EQ(owner.image->positioning()->value(), c.positioning);
        // The controls show the image in force.
        EXPECT_EQ(inspector.opacityTextField()->stringValue(), QString::number(std::round(c.alpha * 100)));
        if (c.reason)
            EXPECT_TRUE(inspector.opacityTextField()->refusal().contains(QLatin1String(c.reason)))
                << inspector.opacityTextField()->refusal().toStdString();
    }
    inspector.hideWindow();
    EXPECT_FALSE(inspector.isShown());
}
