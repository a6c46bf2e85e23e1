// The paragraph attributes popover over a free-standing set of attributes
// and the button that opens it: the popover opens showing the set and hands
// each control's change over at once, a style choice drops the overrides
// unless the set may be partial, a new style has no shortcut, and the
// button's description tells a space only when there is one.

#include "palettes/paragraph/VXParagraphAttributesButton.h"
#include "palettes/paragraph/VXParagraphAttributesPopover.h"
#include "palettes/paragraph/VXParagraphAttributesUIController.h"

#include "controls/combos/VXStyleNameCombo.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXFloat.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include "pf/Dictionary.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"
#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

pf::Ref<pf::Object> points(double value) { return VXFloat::floatWithNumber(value); }

// Sets up one style set with Body at index 0 and Quote at index 1, its environment and a shown
// window to anchor the popover in. A style added by a test therefore lands at index 2. The
// destructor puts the default measure unit back, because that unit outlives the fixture.
struct ParagraphFixture {
    ParagraphFixture()
    {
        uitest::application();
        VXTarsinDocumentFormat::registerShared();
        // The fields are read in points, whatever unit a test before chose.
        storedUnit = VXMeasureUnit::defaultMeasureUnit();
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
        body = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body"));
        // Body carries a shortcut so that a style made from it could show one. Without it, the
        // later check for an empty shortcut would pass for any copy.
        body->setShortcut(QStringLiteral("F6"));
        quote = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Quote"));
        set = VXStyleSet::initWithName(QStringLiteral("Set"));
        set->paragraphStylesArray()->addStyle(body.get());
        set->paragraphStylesArray()->addStyle(quote.get());
        environment = VXDocumentStyleEnvironment::initWithStyleSet(set.get());
        window.setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 600, 600)));
        window.makeKeyAndShow();
        uitest::settle();
    }
    ~ParagraphFixture()
    {
        // Through the unit, so that the unit read next is that one again.
        if (storedUnit)
            storedUnit->makeDefault();
    }

    // The folder comes before dataHome, whose initialiser reads its path. Members are destroyed in
    // reverse order, so the environment variable's guard goes before the folder is removed.
    QTemporaryDir dataFolder;
    pftest::ScopedEnvironment dataHome{"XDG_DATA_HOME", dataFolder.path()};
    pf::Ref<VXParagraphStyle> body, quote;
    pf::Ref<VXStyleSet> set;
    pf::Ref<VXDocumentStyleEnvironment> environment;
    // Borrowed, not owned. Null means that no unit was read, and the destructor then writes
    // nothing back.
    VXMeasureUnit* storedUnit = nullptr;
    pf::ui::Window window{pf::makeRect(100, 100, 600, 600), pf::ui::Window::Titled};
};

} // namespace

TEST(ParagraphAttributesPopover, OpensFromTheSetAndHandsOverEachChangeAndStyleChoice)
{
    ParagraphFixture f;
    // Each pass has its own popover and its own record. The two differ in whether null attributes
    // are supported, which decides what a style choice does with the overrides.
    for (bool partial : {false, true}) {
        SCOPED_TRACE(partial);
        VXParagraphAttributesPopover popover;
        std::vector<pf::Ref<pf::MutableDictionary>> applied;
        popover.setStyleEnvironment(f.environment.get());
        popover.setSupportsNullAttributes(partial);
        // The space above is set beside the style, so the combo must report overrides as well as
        // select Body.
        popover.setAttributes(pf::Dictionary::withStringKeys({{xml_paragraph_style, f.body}, {xml_space_above, points(6)}}).get());
        // Installed after the attributes and before the popover is shown, so the record covers
        // what opening does and not the setup. Each call stores a copy, which keeps an earlier
        // entry as it was handed over when the popover's attributes change later.
        popover.setApplyBlock([&] { applied.push_back(popover.attributes()->mutableCopy()); });
        popover.showInParentRectInParent(f.window.contentView(), pf::makeRect(200, 200, 10, 10));
        uitest::settle();
        ASSERT_TRUE(popover.isShown());
        EXPECT_TRUE(applied.empty()) << "opening applies nothing";
        EXPECT_EQ(popover.styleNameCombo()->selectedStyle(), f.body.get());
        EXPECT_TRUE(popover.styleNameCombo()->hasOverrides());
        pf::ui::TextField* above = popover.attributesController()->spaceAboveField();
        EXPECT_FALSE(above->stringValue().isEmpty());

        // Setting the text does not by itself hand anything over. The end of editing does, and it
        // does so once, with the style still in place beside the new 12 points.
        above->setStringValue(QStringLiteral("12"));
        above->didEndEditing();
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(VXAttributeFloatValue(applied.back()->objectForKey(xml_space_above)), 12);
        EXPECT_EQ(applied.back()->objectForKey(xml_paragraph_style), f.body.get());

        // The space above is now 12 points as an override on Body. Choosing Quote drops that key
        // when partial is false and keeps it when partial is true, hence the comparison with the
        // flag itself.
        popover.applyStyle(f.quote.get());
        ASSERT_EQ(applied.size(), 2u);
        EXPECT_EQ(applied.back()->objectForKey(xml_paragraph_style), f.quote.get());
        EXPECT_EQ(applied.back()->objectForKey(xml_space_above) != nullptr, partial);
        popover.dismiss();
        uitest::settle();
    }
}

TEST(ParagraphAttributesPopover, ANewStyleTakesTheOverridesButNotTheShortcut)
{
    ParagraphFixture f;
    VXParagraphAttributesPopover popover;
    popover.setStyleEnvironment(f.environment.get());
    // The 9 points are an override here and not part of Body, so finding them in the new style
    // shows that they were moved into it.
    popover.setAttributes(pf::Dictionary::withStringKeys({{xml_paragraph_style, f.body}, {xml_space_below, points(9)}}).get());
    int applied = 0;
    popover.setApplyBlock([&] { ++applied; });
    popover.showInParentRectInParent(f.window.contentView(), pf::makeRect(200, 200, 10, 10));
    uitest::settle();
    ASSERT_TRUE(popover.isShown());
    popover.newStyleButtonAction();
    // The lower bound leaves open how many times the block runs while the style is made.
    EXPECT_GE(applied, 1) << "the new style is applied";
    VXStyleSetStyleArray* styles = f.set->paragraphStylesArray();
    // Stops the test before index 2 is read if no style was added to Body and Quote.
    ASSERT_EQ(styles->count(), 3u);
    auto* made = pf::as<VXParagraphStyle>(styles->styleAtIndex(2));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->styleName(), QStringLiteral("Body copy"));
    EXPECT_TRUE(made->shortcut().isEmpty());
    // This dictionary names the new style and no space below, so the 9 points can come from
    // nowhere but the style itself.
    auto plainMade = pf::Dictionary::withStringKeys({{xml_paragraph_style, pf::Ref<pf::Object>(made)}});
    EXPECT_EQ(VXAttributeFloatValue(resolveParagraphAttribute(plainMade.get(), xml_space_below)), 9);
    EXPECT_EQ(popover.attributes()->objectForKey(xml_paragraph_style), made);
    // The name combo leaves its editing mode before the popover is dismissed, so that no name is
    // still being edited when it closes.
    popover.styleNameCombo()->exitEditingMode(false);
    popover.dismiss();
    uitest::settle();
}

TEST(ParagraphAttributesButton, TellsTheAlignmentAndOnlyTheSpacesThereAre)
{
    ParagraphFixture f;
    VXParagraphAttributesButton button(pf::makeRect(0, 0, 300, 22));
    button.setStyleEnvironment(f.environment.get());
    EXPECT_EQ(button.buttonCaption(), QStringLiteral("Paragraph Attributes"));
    // The expected measures come from the formatter and not from literals, so the cases don't
    // depend on how a measure is written. They do depend on the points unit chosen by the fixture.
    const pf::Ref<VXMeasureUnitFormatter> formatter = VXMeasureUnitFormatter::create();
    const QString six = formatter->stringForObjectValue(points(6).get());
    const QString four = formatter->stringForObjectValue(points(4).get());
    const struct {
        double above, below;
        QString description;
    } cases[] = {
        {0, 0, "Align Start"},
        {6, 0, "Align Start, above " + six},
        {0, 4, "Align Start, below " + four},
        {6, 4, "Align Start, above " + six + ", below " + four},
    };
    for (const auto& c : cases) {
        button.setAttributes(pf::Dictionary::withStringKeys({{xml_paragraph_style, f.body},
                                                             {xml_space_above, points(c.above)},
                                                             {xml_space_below, points(c.below)}})
                                 .get());
        EXPECT_EQ(button.attributesDescription().value_or(QString()), c.description);
        // The plus sign is expected in the first case too: a space of zero that is set explicitly
        // still counts as a difference from Body.
        EXPECT_EQ(button.styleName(), QStringLiteral("Body+"));
    }
    // This dictionary replaces the previous one whole. The space keys are gone, so the description
    // is the alignment alone.
    button.setAttributes(pf::Dictionary::withStringKeys({{xml_paragraph_style, f.body},
                                                         {xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(1))}})
                             .get());
    EXPECT_EQ(button.attributesDescription().value_or(QString()), QStringLiteral("Align Centre"));
    // A null object as the style stands for no single style. The button then shows this text in
    // place of a name.
    button.setNullStyleName(QStringLiteral("<several>"));
    button.setAttributes(pf::Dictionary::withStringKeys({{xml_paragraph_style, pf::Ref<pf::Object>(pf::Null::null())}}).get());
    EXPECT_EQ(button.styleName(), QStringLiteral("<several>"));
}
