// The style well and the style pop-ups on the offscreen platform: the
// well's lines, their fitting and their direction; a press asks the
// delegate for the line it was released on; in a document window the well
// follows the caret's styles. The list-style pop-up lists one set's list
// styles with its commands; the style-set pop-up follows the store's list.
// The match-styles sheet's choice is stored and seeded once, and each
// method matches a document's styles to the new set as it says. A set
// picked in the bottom bar's style-set pop-up reaches the document, which
// asks only when its styles must be matched.

#include "window/styles/VXListStylePopup.h"
#include "foundation/undo/VXUndoManager.h"
#include "window/styles/VXMatchStylesSheet.h"
#include "window/styles/VXModalStyleEditor.h"
#include "window/styles/VXNewCharacterStyleManager.h"
#include "window/styles/VXNewPageStyleManager.h"
#include "window/styles/VXNewParagraphStyleManager.h"
#include "window/styles/VXSectionStyleManager.h"
#include "window/styles/VXStyleSetPopup.h"
#include "window/styles/VXStyleWell.h"
#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXTextEditor.h"
#include "libraries/stylesets/VXStyleSetManager.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "document/testing/DocumentPackageBytes.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXStyleKind.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"

#include "platform/testing/TestSupport.h"
#include "structures/testing/IndexTestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/Dictionary.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/sheets/VXAutotitleStreamReassignmentSheet.h"
#include "structures/autotitles/VXAutotitle.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "pf/Array.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cairo.h>
#include <gtest/gtest.h>

namespace stylewelltest {

using doctest::PaneWindowFixture;

// Both callbacks append to one vector, so a test sees the order of the requests across the two
// lines as well as their number. The order of calls is the whole record; the well that asked is
// not kept.
class RecordingDelegate : public VXStyleWellDelegate {
public:
    void styleWellEditCharacterStyle(VXStyleWell&) override { asked.push_back(VXStyleWell::PartCharacter); }
    void styleWellEditParagraphStyle(VXStyleWell&) override { asked.push_back(VXStyleWell::PartParagraph); }
    std::vector<int32_t> asked;
};

// Presses at the point (widget pixels), moves along the path and releases
// at its last point.
void pressMoveRelease(QWidget* w, QPoint press, std::vector<QPoint> path)
{
    // The moves and the release are queued as timers before the press is sent, so they arrive even
    // if the handling of the press runs an event loop of its own until the button comes up. Events
    // lie 60 ms apart: a path of three points moves at 60 and 120 ms and releases at 180 ms.
    int delay = 60;
    // The path must hold at least one point, because its last one is taken unconditionally for the
    // release. That last point gets no move of its own, so a caller who wants the pointer to
    // travel there before the release lists it twice.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const QPoint p = path[i];
        QTimer::singleShot(delay, w, [w, p] { QTest::mouseMove(w, p); });
        delay += 60;
    }
    const QPoint last = path.back();
    QTimer::singleShot(delay, w, [w, last] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, last); });
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, press);
    // The delay is in milliseconds and settle takes seconds. The extra 0.05 lets the release be
    // handled before the caller looks at the result: a path of one point waits 0.11 s in all.
    uitest::settle(delay / 1000.0 + 0.05);
}

// The leftmost and rightmost columns with ink between the rows (y up).
std::pair<int, int> inkColumns(pf::GraphicsContext& image, int fromY, int toY)
{
    // Cairo may hold drawing back, so the surface is flushed before its bytes are read directly.
    // The pixels are read as 32-bit words, which the image's format has to match.
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int left = -1, right = -1;
    for (int y = fromY; y < toY; ++y) {
        // Cairo stores the top row first while the callers count rows upwards, hence the flip. In
        // an image 30 pixels high, row 3 is read from stored row 26 and row 12 from stored row 17.
        // The row toY itself is not examined.
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) + (h - 1 - y) * stride);
        // Eight columns at either side are left out, so that a border drawn there does not count
        // as ink.
        for (int x = 8; x < w - 8; ++x) {
            const uint32_t p = row[x];
            const int luminance = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            // A pixel is ink when its three channels add up to less than 360, an average below
            // 120: black counts, a grey of 120 does not. Alpha is ignored, so a fully transparent
            // pixel of value zero would count as ink too; the view has to paint a light background
            // for the result to mean anything.
            if (luminance < 3 * 120) {
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // Without any ink both values are still -1, which the caller rules out before it compares the
    // columns.
    return {left, right};
}

TEST(StyleWell, LinesSplitTheBoundsAndTextsFallBackToShorterForms)
{
    uitest::application();
    VXStyleWell well;
    // The coordinates run upwards, so the paragraph line, from 2 to 14, is the lower one and the
    // character line, from 14 to 26, sits on top of it. Across, 5 + 70 + 5 fill the default width
    // of 80. PartNone answers with the whole bounds.
    EXPECT_EQ(pf::stringFromRect(well.rectForPart(VXStyleWell::PartParagraph)), pf::stringFromRect(pf::makeRect(5, 2, 70, 12)));
    EXPECT_EQ(pf::stringFromRect(well.rectForPart(VXStyleWell::PartCharacter)), pf::stringFromRect(pf::makeRect(5, 14, 70, 12)));
    EXPECT_EQ(pf::stringFromRect(well.rectForPart(VXStyleWell::PartNone)), pf::stringFromRect(pf::makeRect(0, 0, 80, 30)));
    const QString longForm = QStringLiteral("Character: %@"), shortForm = QStringLiteral("Char: %@");
    // One case for each step of the fallback. 500 holds the long form; the measured width of
    // "Char: Body" plus one holds the short form but not the longer "Character: Body"; 20 holds
    // neither, and then the bare name comes back whole, not cut to the width.
    const struct {
        const char* text;
        double width;
        const char* shown;
    } cases[] = {{"Body", 500, "Character: Body"},
                 {"Body", VXSizeOfString(QStringLiteral("Char: Body"), VXInterfaceTextAttributes(9)).width + 1, "Char: Body"},
                 {"A rather long style name", 20, "A rather long style name"}};
    for (const auto& c : cases)
        EXPECT_EQ(VXStyleWell::fittedLine(QString::fromUtf8(c.text), longForm, shortForm, c.width, false),
                  QString::fromUtf8(c.shown))
            << c.width;
}

TEST(StyleWell, TextsRunFromTheLeadingEdgeInEitherInterfaceDirection)
{
    uitest::application();
    const bool wasRTL = pf::ui::Appearance::interfaceIsRTL();
    for (const bool rtl : {false, true}) {
        pf::ui::Appearance::setInterfaceIsRTL(rtl);
        // The well is far wider than the word, so the word lies wholly in one half, and comparing
        // with the middle at 150 tells the two directions apart without depending on font metrics.
        VXStyleWell well(pf::makeRect(0, 0, 300, 30));
        well.setParagraphStyleText(QStringLiteral("Body"));
        auto image = well.drawIntoImage();
        // Rows 3 to 12 lie inside the paragraph line's band, 2 to 14, which keeps the character
        // line out of the measurement.
        const auto [left, right] = inkColumns(*image, 3, 13);
        ASSERT_GE(left, 0) << rtl;
        // A short line hugs its leading edge.
        if (rtl)
            EXPECT_GT(left, 150) << right;
        else
            EXPECT_LT(right, 150) << left;
    }
    // The direction is a setting of the whole application, not of this well, so the earlier value
    // is put back for the tests that run after this one.
    pf::ui::Appearance::setInterfaceIsRTL(wasRTL);
}

TEST(StyleWell, AReleaseOnThePressedLineAsksTheDelegateForItsStyle)
{
    uitest::application();
    pf::ui::Window window(pf::makeRect(100, 100, 200, 60), pf::ui::Window::Titled);
    auto* well = static_cast<VXStyleWell*>(window.contentView()->addSubview(std::make_unique<VXStyleWell>(pf::makeRect(10, 10, 120, 30))));
    RecordingDelegate delegate;
    well->setDelegate(&delegate);
    window.show();
    uitest::settle();
    QWidget* w = well->nativeWidget();
    // Widget pixels run downwards: the character line is the upper one.
    const QPoint character(40, 8), paragraph(40, 22), outside(40, 60);
    pressMoveRelease(w, character, {character});
    pressMoveRelease(w, paragraph, {paragraph});
    // The outside point appears twice so that the pointer first moves there and is then released
    // there. In the next gesture the character point is repeated for the same reason.
    pressMoveRelease(w, character, {outside, outside});              // dragged out
    pressMoveRelease(w, character, {outside, character, character});   // and back in
    // Four gestures give three requests: the one released outside asks for nothing, and the one
    // that left and came back counts like a plain click.
    EXPECT_EQ(delegate.asked, (std::vector<int32_t>{VXStyleWell::PartCharacter, VXStyleWell::PartParagraph,
                                                    VXStyleWell::PartCharacter}));
    EXPECT_EQ(well->hilitedPart(), VXStyleWell::PartNone);
    // A disabled well must ignore the press altogether, so the count stays at the three requests
    // recorded above.
    well->setEnabled(false);
    pressMoveRelease(w, character, {character});
    EXPECT_EQ(delegate.asked.size(), 3u);
}

// What the program's delegate gives the editors: the style managers.
class WellProvider : public VXEditUIProvider {
public:
    // The null results stand for panels this provider does not offer. The other getters hand out
    // addresses of its own members, so the provider has to outlive every use an editor makes of
    // them.
    VXCharacterAttributesUI* characterAttributesUI() override { return nullptr; }
    VXCharacterStyleUI* characterStyleUI() override { return &characters; }
    VXTextLanguageUI* textLanguageUI() override { return nullptr; }
    VXMarkerAttributesUI* markerAttributesUI() override { return nullptr; }
    VXParagraphStyleUI* paragraphStylesUI() override { return &paragraphs; }
    VXSectionStyleUI* sectionStylesUI() override { return &sections; }
    VXPageStyleUI* pageStylesUI() override { return &pages; }

    VXNewCharacterStyleManager characters;
    VXNewParagraphStyleManager paragraphs;
    VXSectionStyleManager sections;
    VXNewPageStyleManager pages;
};

// The shared ground of the window tests: a data directory of their own, the style managers
// registered for the whole application, and a sample document in a window. The helpers read
// through fixture_, so apart from openSample they may be called only once a document is open.
class StyleWellWindowTest : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        // The application object comes first, before anything of the interface is used. Both keys
        // of the sheet's choice are then removed, because a choice stored by an earlier test would
        // otherwise decide which row a new sheet starts with.
        uitest::application();
        VXEditUIProvider::setApplicationProvider(&provider_);
        pf::UserDefaults::standard()->removeObjectForKey(VXMatchStylesSheetDefaultChoiceKey);
        pf::UserDefaults::standard()->removeObjectForKey(VXMatchStylesSheetOlderChoiceKey);
    }
    void TearDown() override
    {
        // The window goes first, while the provider it may still ask is registered. The sheet
        // runner has to be cleared as well: the tests install lambdas that refer to their local
        // variables, and those are gone by now.
        fixture_.reset();
        VXTarsinDocument::setMatchStylesSheetRunner(nullptr);
        VXEditUIProvider::setApplicationProvider(nullptr);
        pf::UserDefaults::standard()->removeObjectForKey(VXMatchStylesSheetDefaultChoiceKey);
        pf::UserDefaults::standard()->removeObjectForKey(VXMatchStylesSheetOlderChoiceKey);
    }
    // Assigning the new fixture builds it before the old one is destroyed. Tests that open the
    // sample repeatedly therefore reset fixture_ themselves first, so that two windows do not
    // exist at once.
    void openSample()
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        ASSERT_TRUE(document);
        fixture_ = std::make_unique<PaneWindowFixture>(document);
        fixture_->pane(0).setIsFocused(true);
    }
    VXTarsinDocumentModel* model() const { return fixture_->model(); }
    VXStyleSet* styleSet() const { return model()->styleEnvironment()->styleSet(); }
    VXTextEditor* editor() { return fixture_->pane(0).currentTextEditor(); }
    VXStyleWell* well() { return fixture_->window().styleWell(); }
    // Gives the offset of the first occurrence. Words that do not occur give -1, which the cast
    // turns into the largest uint64_t, so pass only words known to be in the sample.
    uint64_t at(const QString& words) const { return uint64_t(model()->mainTextString()->string().indexOf(words)); }
    void select(uint64_t location, uint64_t length)
    {
        // The status is adjusted by a direct call after the selection is set, so a test can read
        // the well on its next line without running the event loop.
        editor()->setSelectedRange(pf::makeRange(location, length));
        fixture_->window().adjustStatus();
    }
    // Returns the style object the text itself refers to, or null where there is none. The tests
    // compare these pointers, because two styles may share a name or a definition and still be
    // different styles.
    VXParagraphStyle* paragraphStyleAt(uint64_t offset) const
    {
        return dynamic_cast<VXParagraphStyle*>(
            model()->mainTextString()->attributesAtIndex(offset, nullptr)->objectForKey(xml_paragraph_style));
    }
    // What the document saves, but for the outline pane's state, which the
    // pane fills in once the window has come up.
    QByteArray savedBytes() const
    {
        // Latin-1 maps each byte to one character and back, so binary parts such as pictures come
        // through the round trip unchanged, which UTF-8 would not guarantee. The dot does not
        // match a line break, so the element is removed only where it stands on one line.
        static const QRegularExpression outline(QStringLiteral("<outline-settings>.*</outline-settings>"));
        return QString::fromLatin1(documentPackageBytes(model())).remove(outline).toLatin1();
    }
    VXParagraphStyleUIClient* paragraphSide()
    {
        return dynamic_cast<VXParagraphStyleUIClient*>(editor()->attributesEditorForKey(VXParagraphAttributesEditorKey));
    }

    // The order of these members matters. The directory must exist before its path goes into the
    // environment, and since members are destroyed in reverse, the window goes before the
    // provider, and the provider before the environment and the directory.
    QTemporaryDir data_;
    pftest::ScopedEnvironment home_{"XDG_DATA_HOME", data_.path()};
    WellProvider provider_;
    std::unique_ptr<PaneWindowFixture> fixture_;
};

TEST_F(StyleWellWindowTest, TheWellShowsTheCaretsStylesAndFollowsItsMoves)
{
    openSample();
    ASSERT_TRUE(well());
    EXPECT_EQ(well()->delegate(), &fixture_->window());
    const uint64_t paragraph = at(QStringLiteral("This page is written"));
    select(paragraph + 2, 0);
    VXParagraphStyle* body = paragraphStyleAt(paragraph);
    ASSERT_TRUE(body);
    // The expected name is asked of the style with the document's set, the same way for the first
    // and the last paragraph, so the test does not depend on what the sample calls its styles.
    EXPECT_EQ(well()->paragraphStyleText(), body->uiName(styleSet()));
    const QString base = VXCharacterStyleVariation::characterStyleVariationWithValue(0)->variationName();
    EXPECT_TRUE(well()->characterStyleText().endsWith(QStringLiteral(" (") + base + QStringLiteral(")")))
        << well()->characterStyleText().toStdString();
    EXPECT_EQ(fixture_->window().styleWellParagraphStyle(), body);

    // Another paragraph style at the caret, then an override, then a
    // selection over both paragraphs.
    auto heading = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Heading 1"));
    styleSet()->paragraphStylesArray()->addStyle(heading.get());
    // The style is already in the document's set when it is applied. Only the paragraph holding
    // the caret changes; the one before it keeps its style, which the selection across both relies
    // on further down.
    paragraphSide()->setCurrentParagraphStyleSmartCharacterStyleApplication(heading.get(), false);
    select(paragraph + 4, 0);
    EXPECT_EQ(well()->paragraphStyleText(), QStringLiteral("Heading 1"));
    EXPECT_EQ(fixture_->window().styleWellParagraphStyle(), heading.get());
    auto* attributes = dynamic_cast<VXParagraphAttributesUIClient*>(editor()->attributesEditorForKey(VXParagraphAttributesEditorKey));
    // An alignment set directly on the paragraph is an override: the text keeps Heading 1 as its
    // style, and the well marks the difference with a plus sign.
    attributes->setCurrentParagraphAttribute(xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(2)));
    select(paragraph + 4, 0);
    EXPECT_EQ(well()->paragraphStyleText(), QStringLiteral("Heading 1+"));
    // Six characters from three before the paragraph's start take in the end of the previous
    // paragraph and the beginning of this one, so two paragraph styles fall inside the selection.
    select(paragraph - 3, 6);
    EXPECT_EQ(well()->paragraphStyleText(), QStringLiteral("(multiple styles)"));
    // Moving back to the first paragraph.
    select(paragraph - 3, 0);
    EXPECT_EQ(well()->paragraphStyleText(), paragraphStyleAt(paragraph - 3)->uiName(styleSet()));
}

TEST_F(StyleWellWindowTest, SheetSeedsItsChoiceOnceFromTheOlderKeyAndKeepsOnlyAConfirmedChoice)
{
    uitest::application();
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    EXPECT_EQ(VXMatchStylesSheet().selectedRow(), 0);
    // The older key does not hold a row number: its 2 becomes row 1 here, while with neither key
    // stored the sheet starts at row 0.
    defaults->setIntegerForKey(2, VXMatchStylesSheetOlderChoiceKey);
    {
        VXMatchStylesSheet sheet;
        EXPECT_EQ(sheet.selectedRow(), 1);
        EXPECT_TRUE(sheet.rowButton(1)->isOn());
        sheet.selectRow(2);
        sheet.cancelButton();
        // Neither taking over the older value, nor selecting a row, nor Cancel writes the new key.
        // Only OK does, as the next sheet shows.
        EXPECT_FALSE(defaults->storedKeys().contains(VXMatchStylesSheetDefaultChoiceKey));
        EXPECT_FALSE(sheet.window()->isVisible());
    }
    {
        VXMatchStylesSheet sheet;
        sheet.selectRow(2);
        EXPECT_EQ(sheet.result(), 2);
        sheet.okButton();
        EXPECT_EQ(defaults->integerForKey(VXMatchStylesSheetDefaultChoiceKey), 2);
    }
    // Once a choice is stored the older key is no longer read.
    defaults->setIntegerForKey(0, VXMatchStylesSheetOlderChoiceKey);
    EXPECT_EQ(VXMatchStylesSheet().selectedRow(), 2);
    // A stored number that names no row must not reach the selection; 7 falls back to the first
    // row.
    defaults->setIntegerForKey(7, VXMatchStylesSheetDefaultChoiceKey);
    EXPECT_EQ(VXMatchStylesSheet().selectedRow(), 0);
}

TEST_F(StyleWellWindowTest, EachMatchingMethodGivesTheTextTheStyleItSaysAndCancelChangesNothing)
{
    // The runner reads row and code by reference, so each case sets them just before it switches
    // sets. The count in asked runs on over all cases, which is why every case compares it with
    // the value it had before.
    int row = 0, code = 1, asked = 0;
    // The runner takes the place of the modal session: it presses the button itself and returns
    // the matching code, 1 for OK and 0 for Cancel. Both have to agree, since the button stores
    // the choice and the code is what the document gets back.
    VXTarsinDocument::setMatchStylesSheetRunner([&](VXMatchStylesSheet& sheet, pf::ui::Window* parent) {
        ++asked;
        EXPECT_EQ(parent, &fixture_->window().window());
        sheet.selectRow(row);
        code == 1 ? sheet.okButton() : sheet.cancelButton();
        return code;
    });
    // "same": the new set's style of the same name, defined otherwise;
    // "alike": the new set's style defined alike under another name; "own":
    // the document's style, kept as a style of its own. -1: Cancel.
    const struct {
        // The Cancel case has to stay first. It checks that no choice is stored, and every later
        // case stores one with OK.
        int method;
        const char* expected;
    } cases[] = {{-1, "unchanged"}, {1, "same"}, {2, "alike"}, {0, "own"}};
    for (const auto& c : cases) {
        fixture_.reset();
        openSample();
        const uint64_t paragraph = at(QStringLiteral("This page is written"));
        VXParagraphStyle* body = paragraphStyleAt(paragraph);
        ASSERT_TRUE(body);
        VXStyleSet* before = styleSet();
        auto set = VXStyleSet::initWithName(QStringLiteral("New"));
        // The new set holds one style that shares only the name with the document's and one that
        // shares only the definition. Each method therefore has exactly one possible result, and a
        // mix-up between the methods shows as a wrong pointer.
        auto sameName = VXParagraphStyle::initWithParagraphStyleName(body->styleName());
        sameName->setAttributeForKey(VXParagraphAlignment::alignmentWithValue(2), xml_alignment);
        set->paragraphStylesArray()->addStyle(sameName.get());
        auto alike = pf::Ref<VXParagraphStyle>(dynamic_cast<VXParagraphStyle*>(body->copyStyle(true).get()));
        alike->setStyleName(QStringLiteral("Alike"));
        set->paragraphStylesArray()->addStyle(alike.get());
        // The autotitles' style goes the same way.
        VXAutotitleStyle* titles = model()->autotitleConfiguration()->autotitleStyle();
        ASSERT_TRUE(titles);
        const auto autotitleCopy = [&] {
            return pf::Ref<VXAutotitleStyle>(dynamic_cast<VXAutotitleStyle*>(titles->copyStyle(true).get()));
        };
        auto sameNamedTitles = autotitleCopy();
        // A style may have no attributes at all, in which case an empty dictionary is the start.
        // The added key makes this style differ from the document's whatever it contained, so
        // matching by definition cannot pick it.
        pf::Ref<pf::MutableDictionary> otherwise =
            titles->attributes() ? titles->attributes()->mutableCopy() : pf::MutableDictionary::create();
        otherwise->setObjectForKey(pf::str("yes"), QStringLiteral("defined-otherwise"));
        sameNamedTitles->setAttributes(otherwise.get());
        set->styleArrayForKind(VXStyleKind::Autotitle)->addStyle(sameNamedTitles.get());
        auto alikeTitles = autotitleCopy();
        alikeTitles->setStyleName(QStringLiteral("Alike Titles"));
        set->styleArrayForKind(VXStyleKind::Autotitle)->addStyle(alikeTitles.get());

        // The method of -1 is no row; the sheet gets row 0 and the code 0, so Cancel is pressed
        // with a row selected that OK would have applied.
        row = std::max(c.method, 0);
        code = c.method < 0 ? 0 : 1;
        const int askedBefore = asked;
        fixture_->document()->setStyleSet(set.get());
        EXPECT_EQ(asked, askedBefore + 1) << c.method;
        VXParagraphStyle* now = paragraphStyleAt(paragraph);
        ASSERT_TRUE(now) << c.method;
        VXAutotitleStyle* titlesNow = model()->autotitleConfiguration()->autotitleStyle();
        ASSERT_TRUE(titlesNow) << c.method;
        const std::string expected = c.expected;
        if (expected == "unchanged") {
            EXPECT_EQ(styleSet(), before);
            EXPECT_EQ(now, body);
            EXPECT_EQ(titlesNow, titles);
            EXPECT_FALSE(pf::UserDefaults::standard()->storedKeys().contains(VXMatchStylesSheetDefaultChoiceKey));
            continue;
        }
        EXPECT_EQ(styleSet(), set.get()) << c.method;
        if (expected == "same") {
            EXPECT_EQ(now, sameName.get()) << c.method;
            EXPECT_EQ(titlesNow, sameNamedTitles.get()) << c.method;
        } else if (expected == "alike") {
            EXPECT_EQ(now, alike.get()) << c.method;
            EXPECT_EQ(titlesNow, alikeTitles.get()) << c.method;
        } else {
            // The name alone proves nothing here, since the new set's style carries the same one.
            // That the style is neither of the two put into the set shows that it is the
            // document's own.
            EXPECT_NE(now, sameName.get()) << c.method;
            EXPECT_NE(now, alike.get()) << c.method;
            EXPECT_EQ(now->styleName(), body->styleName()) << c.method;
            EXPECT_NE(titlesNow, sameNamedTitles.get()) << c.method;
            EXPECT_NE(titlesNow, alikeTitles.get()) << c.method;
            EXPECT_EQ(titlesNow->styleName(), titles->styleName()) << c.method;
        }
        // The case of method 0 runs after 2 has been stored, so reading 0 here shows that OK wrote
        // it and that it is not just the value of a missing key.
        EXPECT_EQ(pf::UserDefaults::standard()->integerForKey(VXMatchStylesSheetDefaultChoiceKey), c.method);
    }
}

// The new set's autotitle style of the same name writes the chapters as
// "Chapter 1. …" and names the sections' stream otherwise: the sections'
// autotitles go where the reassignment sheet says (Cancel keeps the set and
// the text), and every autotitle takes its new stream's formatting.
TEST_F(StyleWellWindowTest, AutotitlesFollowTheNewSetsAutotitleStyleAndAStreamItLacksIsAskedAbout)
{
    // The first sheet is always answered with matching by name. Only the answer to the
    // reassignment sheet varies in this test.
    VXTarsinDocument::setMatchStylesSheetRunner([](VXMatchStylesSheet& sheet, pf::ui::Window*) {
        sheet.selectRow(1);
        sheet.okButton();
        return 1;
    });
    // Data passes both ways through this object: the case sets code for the runner to act on, and
    // the runner leaves the sheet's rows here for the test to check.
    struct Answer {
        int code;
        QStringList rows;
    } answer{0, {}};
    VXDocumentAspect::setAutotitleReassignmentSheetRunner([&](VXAutotitleStreamReassignmentSheet& sheet, pf::ui::Window* parent) {
        EXPECT_EQ(parent, &fixture_->window().window());
        answer.rows = sheet.rows();
        answer.code == 1 ? sheet.ok() : sheet.cancel();
        return answer.code;
    });
    // The runner refers to the test's local variables and must not stay installed after them. A
    // destructor clears it even when an ASSERT returns early, and since this object is declared
    // after answer, it is destroyed before it.
    struct Reset {
        ~Reset() { VXDocumentAspect::setAutotitleReassignmentSheetRunner({}); }
    } reset;
    const auto autotitles = [&] {
        QStringList found;
        const pf::AttributedString* string = model()->documentAttributedString();
        // Goes from run to run of the autotitle attribute and notes each autotitle as stream and
        // length, for example "chapter:10". Stretches of text without one are stepped over as runs
        // of their own.
        for (uint64_t i = 0; i < string->length();) {
            pf::Range run;
            if (auto* autotitle = pf::as<VXAutotitle>(string->attributeAtIndex(kInlineAutotitleKey, i, &run)))
                found << QStringLiteral("%1:%2").arg(autotitle->streamIdentification()).arg(autotitle->modelStringLength());
            // Moves to the end of the run but by at least one character, so that an empty run
            // cannot stop the loop from advancing.
            i = std::max(i + 1, pf::maxRange(run));
        }
        return found;
    };
    // What the autotitles become: the sections' in the new stream, the
    // chapters' a run longer by what the new format adds.
    const auto followed = [](const QStringList& before, int64_t added) {
        QStringList after;
        for (const QString& autotitle : before) {
            // With added at 8, "chapter:10" becomes "chapter:18" and "section:12" becomes
            // "subsection:12". Every stream other than chapter is turned into subsection, so this
            // holds only for a text that has no streams but these two.
            const QStringList parts = autotitle.split(QLatin1Char(':'));
            after << (parts[0] == QStringLiteral("chapter") ? QStringLiteral("chapter:%1").arg(parts[1].toLongLong() + added)
                                                             : QStringLiteral("subsection:%1").arg(parts[1]));
        }
        return after;
    };

    // The contents page as it reads: its lines between the title and the
    // page break that ends it.
    const auto contents = [&] {
        const QString shown = indextest::indexShownText(model()->mainTextString());
        const QString title = QStringLiteral("Tarsin sample document|");
        const qsizetype start = shown.indexOf(title) + title.size();
        // In the shown text a vertical bar ends each line and the form feed is the page break.
        // What lies between the title's bar and the form feed is split at the bars, one entry for
        // each contents line.
        return shown.mid(start, shown.indexOf(QChar(0x000C), start) - start).split(QLatin1Char('|'));
    };

    // The new autotitle style reaches the document by a switch to a set that
    // holds it, or by the style-set editor's save of the document's own set
    // (the style changed in place): there the set is saved already, so a
    // Cancel takes the sheet's proposal (the stream of the same name).
    struct Case {
        bool editorSave;
        int code;
    };
    for (const Case& c : {Case{false, 0}, Case{false, 1}, Case{true, 0}, Case{true, 1}}) {
        const int code = c.code;
        SCOPED_TRACE(testing::Message() << (c.editorSave ? "the editor's save" : "a switch") << ", answer " << code);
        fixture_.reset();
        openSample();
        const QStringList plain = autotitles();
        const QStringList plainContents = contents();
        // The expectations below rest on these facts about the sample: one contents line for each
        // autotitle, the first of them an unnested chapter, and a chapter of length 10 to measure
        // the growth against. A changed sample fails here and not in a puzzling comparison later.
        ASSERT_EQ(plainContents.size(), plain.size()) << plainContents.join('|').toStdString();
        ASSERT_TRUE(plainContents[0].startsWith(QStringLiteral("1 English\t"))) << plainContents[0].toStdString();
        ASSERT_TRUE(plain.contains(QStringLiteral("chapter:10")) && plain.contains(QStringLiteral("section:12"))) << plain.join(' ').toStdString();
        VXStyleSet* before = styleSet();
        const QString text = model()->mainTextString()->string();
        // The changes go into a copy, so the document's configuration stays as it is until the new
        // style arrives by the route under test.
        pf::Ref<VXAutotitleConfiguration> edited =
            pf::dynamicCast<VXAutotitleConfiguration>(model()->autotitleConfiguration()->copy());
        auto chapterFormat = pf::Array::withObjects({VXAutotitleFormatElement::freeTextElementWithText(QStringLiteral("Chapter ")),
                                                     VXAutotitleFormatElement::currentLevelNumberElement(),
                                                     VXAutotitleFormatElement::freeTextElementWithText(QStringLiteral(". ")),
                                                     VXAutotitleFormatElement::titleElement()});
        edited->setStreamAttributeForKeyInStreamIndex(
            VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(chapterFormat.get(), nullptr), VXAutotitleMainFormat,
            edited->streamIndexForStreamIdentification(QStringLiteral("chapter")));
        // The contents spell the chapters out in a form of their own.
        auto chapterContentsFormat = pf::Array::withObjects({VXAutotitleFormatElement::freeTextElementWithText(QStringLiteral("Chapter ")),
                                                             VXAutotitleFormatElement::currentLevelNumberElement(),
                                                             VXAutotitleFormatElement::freeTextElementWithText(QStringLiteral(": ")),
                                                             VXAutotitleFormatElement::titleElement(),
                                                             VXAutotitleFormatElement::tabElement(),
                                                             VXAutotitleFormatElement::pageNumberElement()});
        edited->setStreamAttributeForKeyInStreamIndex(
            VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(chapterContentsFormat.get(), nullptr),
            VXAutotitleTOCFormat, edited->streamIndexForStreamIdentification(QStringLiteral("chapter")));
        // The stream keeps its position and formats and changes only its name, so sections look as
        // before. The index is looked up under the old name, which no longer finds the stream
        // after this call.
        edited->setStreamIdentificationForStreamIndex(QStringLiteral("subsection"),
                                                      edited->streamIndexForStreamIdentification(QStringLiteral("section")));
        VXAutotitleStyle* own = model()->autotitleConfiguration()->autotitleStyle();
        // The new style takes the name of the document's autotitle style, because the first sheet
        // is answered with matching by name and would not find it otherwise.
        pf::Ref<VXAutotitleStyle> newStyle = edited->newAutotitleStyleWithName(own->styleName());
        auto set = VXStyleSet::initWithName(QStringLiteral("Chapters Spelled Out"));
        set->styleArrayForKind(VXStyleKind::Autotitle)->addStyle(newStyle.get());

        // The rows are emptied along with setting the code, so what is checked below can only come
        // from a sheet shown during this case.
        answer = {code, {}};
        if (c.editorSave) {
            // The style's contents are replaced first and the change is announced afterwards, so
            // whoever listens finds the new definition. The document keeps its style set and style
            // object on this route.
            own->applyStyle(newStyle.get());
            own->postStyleChangedNotification();
        } else {
            fixture_->document()->setStyleSet(set.get());
        }
        // Chapters exist under the same name in both styles and are not asked about; only the
        // section stream has no counterpart.
        EXPECT_EQ(answer.rows, QStringList{QStringLiteral("section")});
        if (code == 0 && !c.editorSave) {
            EXPECT_EQ(styleSet(), before);
            EXPECT_EQ(autotitles(), plain);
            EXPECT_EQ(model()->mainTextString()->string(), text);
            EXPECT_EQ(contents(), plainContents);
            continue;
        }
        EXPECT_EQ(styleSet(), c.editorSave ? before : set.get());
        const QStringList after = autotitles();
        // The growth is measured on the first autotitle, a chapter of length 10 in the sample: a
        // new length of 18 would give 8. The comparison that follows then requires the same growth
        // of every chapter and none of the sections.
        const int64_t added = after.value(0).section(QLatin1Char(':'), 1).toLongLong() - 10;
        EXPECT_GT(added, 0) << after.join(' ').toStdString();
        EXPECT_EQ(after, followed(plain, added));
        // The contents list the chapters in the new set's form; the
        // sections, in a stream of the same form, read as they did.
        QStringList expected;
        // The word before the first space is the number. "1 English" has no dot in it, so it is a
        // chapter and becomes "Chapter 1: English" with its tab and page kept; a number such as
        // "1.1" marks a section, whose entry stays as it was.
        for (const QString& entry : plainContents) {
            const QString number = entry.section(QLatin1Char(' '), 0, 0);
            expected << (number.contains(QLatin1Char('.')) ? entry
                                                           : QStringLiteral("Chapter %1: %2").arg(number, entry.section(QLatin1Char(' '), 1)));
        }
        EXPECT_EQ(contents(), expected);
        if (c.editorSave)
            continue;
        // Open undo groups are closed first, so that the switch is a finished group and a single
        // undo takes back all of it.
        model()->undoManager()->closeAllOpenGroups();
        model()->undoManager()->undo();
        EXPECT_EQ(styleSet(), before);
        EXPECT_EQ(autotitles(), plain) << "one undo takes the switch back, autotitles and all";
        EXPECT_EQ(model()->mainTextString()->string(), text);
        EXPECT_EQ(contents(), plainContents) << "the same undo gives the contents their old words";
    }
}

TEST(ListStylePopup, ListsTheSetsListStylesWithSeparatorsAndCommandsAsAsked)
{
    uitest::application();
    auto set = VXStyleSet::initWithName(QStringLiteral("Lists"));
    auto symbols = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Symbols"));
    auto bullets = VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("Bullets"), symbols.get());
    auto numbers = VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("Numbers"), symbols.get());
    set->listStylesArray()->addStyle(bullets.get());
    // A list style whose name is a single hyphen is not offered as a style: the pop-up shows a
    // separator in its place.
    set->listStylesArray()->addStyle(VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("-"), symbols.get()).get());
    set->listStylesArray()->addStyle(numbers.get());
    auto stranger = VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("Elsewhere"), symbols.get());

    VXListStylePopup popup(pf::makeRect(0, 0, 160, 24));
    popup.setStyleSet(set.get());
    auto titles = [&] {
        QStringList list;
        for (int i = 0; i < popup.numberOfItems(); ++i)
            list << (popup.itemAtIndex(i)->isSeparator ? QStringLiteral("-") : popup.itemAtIndex(i)->title);
        return list;
    };
    // The commands stand at the end of the menu, so they are counted from there, 1 being the last
    // item. That keeps the positions right however many styles, separators or extra items come
    // before them.
    auto enabledOf = [&](int fromEnd) { return popup.itemAtIndex(popup.numberOfItems() - fromEnd)->enabled; };

    // The second argument says that the text overrides the style. It puts the plus sign behind the
    // name and enables saving the changes; with false, further down, both are absent.
    popup.setListStyle(numbers.get(), true);
    EXPECT_EQ(titles(), (QStringList{"Bullets", "-", "Numbers+", "-", "Save Changes to Style", "Create New List Style",
                                     "Delete list style", "Edit List Style..."}));
    EXPECT_EQ(popup.listStyle(), numbers.get());
    EXPECT_TRUE(enabledOf(4));   // save: the style has overrides
    EXPECT_TRUE(enabledOf(2));   // delete: the set holds it and another
    pf::Object* object = nullptr;
    EXPECT_EQ(popup.getCommand(&object), VXListStylePopup::Style);
    EXPECT_EQ(object, numbers.get());
    const struct {
        int fromEnd;
        VXListStylePopup::Command command;
        const char* represented;
    } commands[] = {{4, VXListStylePopup::SaveChanges, "VXSaveChangesToListStyleCommand"},
                    {3, VXListStylePopup::CreateNew, "VXCreateNewListStyleCommand"},
                    {2, VXListStylePopup::Delete, "VXDeleteListStyleCommand"},
                    {1, VXListStylePopup::Edit, "VXEditListStyleCommand"}};
    // With a command selected, the represented object is a string naming it and not a list style,
    // and listStyle answers null. A caller therefore has to look at the command before it uses the
    // object.
    for (const auto& c : commands) {
        popup.selectItemAtIndex(popup.numberOfItems() - c.fromEnd);
        EXPECT_EQ(popup.getCommand(&object), c.command);
        ASSERT_TRUE(dynamic_cast<pf::String*>(object));
        EXPECT_EQ(static_cast<pf::String*>(object)->value(), QString::fromLatin1(c.represented));
        EXPECT_EQ(popup.listStyle(), nullptr);
    }

    // A style the set does not hold gets an item after a separator, and is
    // selected; it cannot be deleted from the set.
    popup.setShowsNoneItem(true, QStringLiteral("No List"));
    popup.setListStyle(stranger.get(), false);
    // Only the first seven entries are compared, as the commands follow them. The foreign style
    // stands behind a separator of its own after the set's styles.
    EXPECT_EQ(titles().mid(0, 7), (QStringList{"No List", "-", "Bullets", "-", "Numbers", "-", "Elsewhere"}));
    EXPECT_EQ(popup.listStyle(), stranger.get());
    EXPECT_FALSE(enabledOf(4));
    EXPECT_FALSE(enabledOf(2));
    // No list style selects the item for none, which stands first. The command can be asked for
    // without a place to put the object.
    popup.setListStyle(nullptr, false);
    EXPECT_EQ(popup.indexOfSelectedItem(), 0);
    EXPECT_EQ(popup.getCommand(nullptr), VXListStylePopup::None);
    // Without the save items the commands disappear together with the separator before them, and
    // the item for the foreign style is gone once a style of the set is selected.
    popup.setShowSaveItems(false);
    popup.setListStyle(bullets.get(), false);
    EXPECT_EQ(titles(), (QStringList{"No List", "-", "Bullets", "-", "Numbers"}));
}

TEST_F(StyleWellWindowTest, TheStyleSetPopupFollowsSetsAddedToAndDeletedFromTheStore)
{
    VXTarsinDocumentFormat::registerShared();
    // This test uses a store of its own, not the shared one, so the added set does not show up
    // elsewhere. The pop-up is declared later and is therefore destroyed before the store it
    // follows.
    auto own = std::make_unique<VXStyleSetManager>();
    VXStyleSetManager* store = own.get();
    // A usable set holds styles of every kind: the default set's.
    VXStyleSet* model = store->getDefaultStyleSet();
    // The lists are indexed by style kind, one for each. They hold the default set's style objects
    // themselves, not copies of them.
    VXStyleLists lists;
    for (size_t kind = 0; kind < lists.size(); ++kind)
        lists[kind] = pf::Array::withVector(model->styleArrayForKind(VXStyleKind(kind))->styles()->objects());
    auto added = VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Zebra added set"), VXStyleSet::generateUniqueStyleSetID(),
        VXStyleSetLockingState::lockingStateWithValue(0), lists);
    VXStyleSetPopup popup(pf::makeRect(0, 0, 160, 24), store);
    const int before = popup.numberOfItems();
    ASSERT_TRUE(store->addStyleSet(added.get()));
    // Nothing tells the pop-up about the new set between the two counts; it has to follow the
    // store by itself.
    ASSERT_EQ(popup.numberOfItems(), before + 1);
    popup.setStyleSet(added.get());
    EXPECT_EQ(popup.styleSet(), added.get());
    EXPECT_EQ(popup.selectedItem()->title, QStringLiteral("Zebra added set"));
    ASSERT_TRUE(store->deleteStyleSet(added.get()));
    EXPECT_EQ(popup.numberOfItems(), before);
    // Deleting the selected set must not leave the selection pointing at it: the first item takes
    // over, or nothing is selected if the list has become empty.
    EXPECT_EQ(popup.indexOfSelectedItem(), before > 0 ? 0 : pf::ui::PopUpButton::NoSelection);
}

// The bottom bar's pop-up shows the document's own set after the store's,
// marked as no set of the store. A pick of a store's set reaches the
// document once the pop-up's menu has closed: an empty document takes it at
// once, any other asks; OK switches in one undo step, Cancel leaves the
// document as it was, and the pop-up shows the document's set again.
TEST_F(StyleWellWindowTest, PickingAnotherSetInTheBottomBarSwitchesTheDocumentAsTheSheetAnswers)
{
    VXTarsinDocumentFormat::registerShared();
    VXStyleSetManager* store = VXStyleSetManager::sharedManager();
    VXStyleSet* defaults = store->getDefaultStyleSet();
    VXStyleLists lists;
    for (size_t kind = 0; kind < lists.size(); ++kind)
        lists[kind] = pf::Array::withVector(defaults->styleArrayForKind(VXStyleKind(kind))->styles()->objects());
    auto picked = VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Picked in the bar"), VXStyleSet::generateUniqueStyleSetID(),
        VXStyleSetLockingState::lockingStateWithValue(0), lists);
    ASSERT_TRUE(store->addStyleSet(picked.get()));
    // The set goes into the shared store, which outlives the test. The destructor takes it out
    // again even when an ASSERT returns early, and as it is declared after picked, the set still
    // exists at that moment.
    struct Removal {
        VXStyleSetManager* store;
        VXStyleSet* set;
        ~Removal() { store->deleteStyleSet(set); }
    } removal{store, picked.get()};

    int asked = 0, code = 1;
    VXTarsinDocument::setMatchStylesSheetRunner([&](VXMatchStylesSheet& sheet, pf::ui::Window*) {
        ++asked;
        sheet.selectRow(1);
        code == 1 ? sheet.okButton() : sheet.cancelButton();
        return code;
    });
    // An empty document has no case with Cancel, because it is not asked and so there is no sheet
    // to cancel.
    const struct {
        bool empty;
        int code;
        bool asks;
        bool switches;
    } cases[] = {{false, 1, true, true}, {false, 0, true, false}, {true, 1, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "empty " << c.empty << " answer " << c.code);
        fixture_.reset();
        if (c.empty) {
            fixture_ = std::make_unique<PaneWindowFixture>(VXTarsinDocument::create());
            fixture_->pane(0).setIsFocused(true);
        } else {
            openSample();
        }
        VXStyleSetPopup* popup = fixture_->window().styleSetPopup();
        ASSERT_TRUE(popup);
        VXStyleSet* before = styleSet();
        ASSERT_NE(before, picked.get());
        EXPECT_EQ(popup->styleSet(), before);
        if (!store->containsStyleSet(before))
            EXPECT_EQ(popup->selectedItem()->title, QStringLiteral("\u25C6 ") + before->name());
        // The saved bytes are the strictest comparison here: after Cancel, and again after undo,
        // the document must save exactly what it would have saved before the pick.
        const QByteArray saved = savedBytes();
        const QString text = model()->mainTextString()->string();

        code = c.code;
        const int askedBefore = asked;
        // Selecting the item from code does not by itself report a pick, so the action is then
        // called by hand, as a choice in the menu would.
        popup->selectItemAtIndex(popup->indexOfItemWithRepresentedObject(picked.get()));
        popup->action(*popup);
        // The answer comes once the loop runs again.
        EXPECT_EQ(asked, askedBefore);
        // Waits at most 200 rounds of 0.02 s, about four seconds, and stops once the sheet has
        // been asked for or the set has changed. Both conditions are needed, since the empty
        // document switches without asking.
        for (int i = 0; i < 200 && asked == askedBefore && styleSet() == before; ++i)
            uitest::settle(0.02);
        // The count rises at the start of the sheet's run, before the document has acted on the
        // answer, so the loop gets a little more time before the result is checked.
        uitest::settle(0.05);
        EXPECT_EQ(asked, askedBefore + (c.asks ? 1 : 0));
        EXPECT_EQ(model()->mainTextString()->string(), text);
        if (!c.switches) {
            EXPECT_EQ(styleSet(), before);
            EXPECT_EQ(popup->styleSet(), before);
            EXPECT_EQ(savedBytes(), saved);
            EXPECT_FALSE(fixture_->document()->isDocumentEdited());
            continue;
        }
        EXPECT_EQ(styleSet(), picked.get());
        EXPECT_EQ(popup->styleSet(), picked.get());
        // The text is read back under the new set with its pictures.
        const QByteArray picture = QByteArrayLiteral("/Images/IMG-0.png\n\x89PNG");
        // Only the sample has a picture. The search string joins the picture's path to the first
        // bytes of its data, so a picture that kept its name but lost its contents would be
        // noticed.
        if (!c.empty) {
            EXPECT_TRUE(saved.contains(picture));
            EXPECT_TRUE(savedBytes().contains(picture));
        }
        EXPECT_TRUE(fixture_->document()->isDocumentEdited());
        // Picking the set the document has asks nothing.
        popup->action(*popup);
        uitest::settle(0.1);
        EXPECT_EQ(asked, askedBefore + (c.asks ? 1 : 0));

        // A single undo has to bring back the set, the pop-up's selection and the saved bytes
        // together.
        fixture_->document()->undo();
        EXPECT_EQ(styleSet(), before);
        EXPECT_EQ(popup->styleSet(), before);
        EXPECT_EQ(model()->mainTextString()->string(), text);
        EXPECT_EQ(savedBytes(), saved);
    }
}

} // namespace stylewelltest
