// The user's display colours: the choices of each colour type, the colour
// an identifier stands for, and what reaches the rendering colours that the
// pages are drawn with.

#include "controls/colors/VXTarsinUIColorManager.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "platform/testing/TestSupport.h"
#include "paragraph/drawing/VXRenderingColors.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Manager = VXTarsinUIColorManager;

std::array<int, 4> rgba8(VXFColor color)
{
    // Starts from -1, so a call that fills nothing in gives -255 in every channel, which equals no
    // real colour. Rounding to whole 255ths absorbs small floating-point differences: 0.6667
    // becomes 170.
    double c[4] = {-1, -1, -1, -1};
    VXFColorGetRGBA(color, c);
    return {int(std::lround(c[0] * 255)), int(std::lround(c[1] * 255)), int(std::lround(c[2] * 255)), int(std::lround(c[3] * 255))};
}
// The colour is dereferenced unchecked, so callers must pass one that exists.
std::array<int, 4> rgba8(const VXColor* color) { return rgba8(color->fColor()); }

class UIColorManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* defaults = pf::UserDefaults::standard();
        // Three keys for each type: the chosen identifier, the custom colour and the secondary
        // custom colour, which citations use for their second half.
        for (const QString& type : Manager::allColorTypes()) {
            defaults->removeObjectForKey(Manager::defaultsKeyForDefaultColorOfType(type));
            defaults->removeObjectForKey(Manager::defaultsKeyForCustomColorOfTypeSecondary(type, false));
            defaults->removeObjectForKey(Manager::defaultsKeyForCustomColorOfTypeSecondary(type, true));
        }
        // Has to follow the removals: startup pushes the stored choices to the rendering colours,
        // and with nothing stored these go back to the built-in ones.
        manager()->startup();
    }
    // The rendering colours outlive a test, so the same reset runs afterwards and leaves no choice
    // behind for the next one.
    void TearDown() override { SetUp(); }
    static Manager* manager() { return Manager::sharedManager(); }

    // Constructed before SetUp and destroyed after TearDown, so both resets work on the defaults
    // within it.
    pftest::SandboxedHome home_;
};

TEST_F(UIColorManagerTest, WithNothingStoredEveryTypeShowsItsBuiltInColour)
{
    for (const QString& type : Manager::allColorTypes())
        EXPECT_EQ(manager()->defaultColorIdentifierForType(type), "default") << type.toStdString();
    // The built-in choice here is a pattern picture, so it is recognised by name and not by its
    // colour.
    EXPECT_EQ(manager()->defaultColorForType(Manager::colorTypeDocumentBackground()).patternImageName, "Pat_textured");
    // What the pages are drawn with is the rendering's own.
    EXPECT_EQ(rgba8(VXFColor_TempCitationBackground(0)), rgba8(VXFColor_DefaultCitationColor(false)));
    // In the calls that take a citation half, false stands for the temporary citation and true for
    // the final one.
    EXPECT_EQ(rgba8(VXFColor_FinalCitationBackground(0)), rgba8(VXFColor_DefaultCitationColor(true)));
    EXPECT_EQ(rgba8(VXFColor_HyperlinkTextColor(0)), rgba8(VXFColor_SystemColors().link.light));
    EXPECT_EQ(rgba8(VXFColor_ReferenceBackgroundColor(0)), rgba8(VXFColor_DefaultReferenceBackgroundColor()));
}

TEST_F(UIColorManagerTest, EachTypeOffersItsChoicesInOrder)
{
    const QStringList backgrounds = manager()->colorIdentifiersForType(Manager::colorTypeFullscreenBackground());
    // Asserted before the elements are read, since index 14 below needs a list at least that long.
    ASSERT_EQ(backgrounds.size(), 23);
    EXPECT_EQ(backgrounds.first(), "default");
    EXPECT_EQ(backgrounds[14], "On the wall");
    EXPECT_EQ(backgrounds.last(), "yellow-texture");
    EXPECT_EQ(manager()->colorIdentifiersForType(Manager::colorTypeCaret()), (QStringList{"default", "black"}));
    EXPECT_EQ(manager()->colorIdentifiersForType(Manager::colorTypeCitation()), (QStringList{"default", "classic"}));
    EXPECT_EQ(manager()->colorIdentifiersForType(Manager::colorTypeFormula()), (QStringList{"default"}));
    // An unknown type gives no list at all, as opposed to an empty one.
    EXPECT_FALSE(manager()->colorDictionariesForType("no-such-type"));
    // "custom" has a name although it is missing from the caret's list of identifiers above.
    EXPECT_EQ(manager()->colorNameWithIdentifierForType("custom", Manager::colorTypeCaret()), "Custom");
    // Identifier and shown name are separate things: "black" is stored, "Classic" is shown.
    EXPECT_EQ(manager()->colorNameWithIdentifierForType("black", Manager::colorTypeCaret()), "Classic");
    // Names are looked up within their type, so the caret's identifier gives an empty name for
    // formulas.
    EXPECT_EQ(manager()->colorNameWithIdentifierForType("black", Manager::colorTypeFormula()), "");
}

TEST_F(UIColorManagerTest, CitationsShowTheChosenPairAndFallBackToTheirDefaults)
{
    const QString citation = Manager::colorTypeCitation();
    manager()->setDefaultColorForType("custom", citation);   // nothing stored yet
    EXPECT_EQ(rgba8(VXFColor_TempCitationBackground(0)), rgba8(VXFColor_DefaultCitationColor(false)));
    EXPECT_EQ(rgba8(VXFColor_FinalCitationBackground(0)), rgba8(VXFColor_DefaultCitationColor(true)));

    // "custom" is already the choice, so both colours reach the rendering as soon as they are
    // stored: red for temporary citations, blue for final ones.
    manager()->setCustomColorForTypeSecondary(VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1).get(), citation, false);
    manager()->setCustomColorForTypeSecondary(VXColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1).get(), citation, true);
    EXPECT_EQ(rgba8(VXFColor_TempCitationBackground(0)), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(rgba8(VXFColor_FinalCitationBackground(0)), (std::array<int, 4>{0, 0, 255, 255}));

    manager()->setDefaultColorForType("classic", citation);
    EXPECT_EQ(rgba8(VXFColor_FinalCitationBackground(0)), rgba8(VXFColor_ClassicCitationColor(true)));
    // A choice that names nothing leaves what is shown.
    manager()->setDefaultColorForType("nonsense", citation);
    // The classic pair from the step before is still what the pages are drawn with.
    EXPECT_EQ(rgba8(VXFColor_FinalCitationBackground(0)), rgba8(VXFColor_ClassicCitationColor(true)));
    // The manager's answer and the rendering part ways here: asked for the colour of an unknown
    // citation choice it gives the default, while the classic one stays on the pages.
    EXPECT_EQ(rgba8(manager()->defaultColorForType(citation).color.get()), rgba8(VXFColor_DefaultCitationColor(false)));
}

TEST_F(UIColorManagerTest, AnUnknownChoiceIsGreyBehindThePagesAndChangesNoCaret)
{
    const QString background = Manager::colorTypeDocumentBackground();
    manager()->setDefaultColorForType("no-such-pattern", background);
    // The fallback is a plain grey of 170 in all three channels, and the pattern name has to be
    // empty with it.
    EXPECT_EQ(rgba8(manager()->defaultColorForType(background).color.get()), (std::array<int, 4>{170, 170, 170, 255}));
    EXPECT_TRUE(manager()->defaultColorForType(background).patternImageName.isEmpty());

    const QString caret = Manager::colorTypeCaret();
    // Gives the caret a recognisable green first; otherwise an unknown choice that changes nothing
    // couldn't be told from one that falls back to the default.
    manager()->setCustomColorForTypeSecondary(VXColor::colorWithRedGreenBlueAlpha(0, 1, 0, 1).get(), caret, false);
    manager()->setDefaultColorForType("custom", caret);
    EXPECT_EQ(rgba8(VXFColor_InsertionPointColorPro(0, true)), (std::array<int, 4>{0, 255, 0, 255}));
    manager()->setDefaultColorForType("no-such-caret", caret);
    EXPECT_EQ(rgba8(VXFColor_InsertionPointColorPro(0, true)), (std::array<int, 4>{0, 255, 0, 255}));
    manager()->setDefaultColorForType("black", caret);
    // The classic caret is a placeholder value recognised by a function, not a colour to compare
    // by its channels. It needs a variable because the function takes an address.
    const VXFColor classic = VXFColor_InsertionPointColorPro(0, true);
    EXPECT_TRUE(VXFColor_IsClassicInsertionPointColorPlaceholder(&classic));
}

TEST_F(UIColorManagerTest, ACustomColourShowsOnlyOnceCustomIsChosenAndEachChangeIsTold)
{
    const QString formula = Manager::colorTypeFormula();
    QStringList told;
    // The observer writes into told by reference, so it has to be removed before told goes out of
    // scope.
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        VXTarsinUIColorManagerColorChanged, nullptr, [&](const pf::Notification& n) { told << pf::stringValue(n.object); });
    // Read before the custom colour is stored, to show that storing alone leaves the rendering as
    // it was while "default" is chosen.
    const auto builtIn = rgba8(VXFColor_TableFormulaBackground(0));
    manager()->setCustomColorForTypeSecondary(VXColor::colorWithRedGreenBlueAlpha(0, 0, 0, 1).get(), formula, false);
    EXPECT_EQ(rgba8(VXFColor_TableFormulaBackground(0)), builtIn);
    manager()->setDefaultColorForType("custom", formula);
    EXPECT_EQ(rgba8(VXFColor_TableFormulaBackground(0)), (std::array<int, 4>{0, 0, 0, 255}));
    // Another start pushes the stored choice again.
    VXColor_SetFormulaBackgroundColor(nullptr);
    // The rendering colour was just cleared, so the black expected next can only come from the
    // stored choice and colour.
    manager()->startup();
    EXPECT_EQ(rgba8(VXFColor_TableFormulaBackground(0)), (std::array<int, 4>{0, 0, 0, 255}));
    // One entry for storing the colour, though it didn't show yet, and one for choosing "custom";
    // the second startup adds none.
    EXPECT_EQ(told, (QStringList{formula, formula}));
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

} // namespace
