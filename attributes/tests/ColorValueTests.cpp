/*
 * Tests the colour object and the forms it takes outside itself: dictionaries, names, 16-bit
 * records, platform colours and pasteboard data. Most forms are checked by converting a colour out
 * and back and comparing the two, exactly where the form is lossless and within a tolerance where
 * gamma conversion is involved. Small stub classes provide platform colours that cannot be
 * converted and a pasteboard that stores what it is offered. Log and console captures are set up
 * before the calls whose messages they check.
 */
#include "attributes/tests/ConsoleCapture.h"
#include "attributes/colors/VXPlatformColor.h"
#include "attributes/testing/TestSupport.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/colors/VXColor.h"
#include "attributes/interface/VXPasteboardTypes.h"

#include "pf/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

QString entry(const pf::Dictionary* d, const char* key)
{
    return pf::stringValue(d->objectForKey(key));
}

// Inks run from 0 to 1, and alpha is fixed at 1 as the fifth component.
pf::Ref<VXColor> cmykColor(double c, double m, double y, double k)
{
    const double components[5] = {c, m, y, k, 1};
    return VXColor::initWithColorSpaceTypeComponents(VXColorSpaceTypeGenericCMYK, components);
}

TEST(Color, DictionaryFormWritesModelAndCalibratedForms)
{
    auto color = VXColor::colorWithRedGreenBlueAlpha(1, 0.5, 0, 1);
    auto d = color->dictionaryRepresentation();
    // The same colour is written twice: once as a model with numbered components, alpha last, and
    // once under calibrated names. The absence of c5 shows that only the model's own components
    // are written.
    EXPECT_EQ(entry(d.get(), "model-type"), "rgb");
    EXPECT_EQ(entry(d.get(), "c1"), "1");
    EXPECT_EQ(entry(d.get(), "c2"), "0.5");
    EXPECT_EQ(entry(d.get(), "c3"), "0");
    EXPECT_EQ(entry(d.get(), "c4"), "1");
    EXPECT_EQ(d->objectForKey("c5"), nullptr);
    EXPECT_EQ(entry(d.get(), "type"), "calibrated-rgb");
    EXPECT_EQ(entry(d.get(), "alpha"), "1");
    EXPECT_EQ(entry(d.get(), "red"), "1");
    EXPECT_TRUE(VXColor::colorWithDictionaryRepresentation(d.get())->isEqual(color.get()));

    // Components far from short decimals survive the text form exactly.
    const double odd[2] = {0.1 + 0.2, 1.0 / 3};
    auto gray = VXColor::initWithColorSpaceTypeComponents(VXColorSpaceTypeGenericGrayGamma22, odd);
    auto grayForm = gray->dictionaryRepresentation();
    EXPECT_EQ(entry(grayForm.get(), "type"), "calibrated-white");
    EXPECT_NE(grayForm->objectForKey("white"), nullptr);
    EXPECT_TRUE(VXColor::colorWithDictionaryRepresentation(grayForm.get())->isEqual(gray.get()));
    auto ink = cmykColor(0.1, 0.2, 0.3, 0.4);
    EXPECT_TRUE(VXColor::colorWithDictionaryRepresentation(ink->dictionaryRepresentation().get())->isEqual(ink.get()));
}

// A dictionary as older versions wrote it: only the calibrated keys.
pf::Ref<pf::Dictionary> legacyOnly(const pf::Dictionary* full)
{
    // Works on a copy, so the caller's dictionary keeps its model keys. Not each colour has a c5,
    // so removing a key that is absent must do no harm.
    auto d = full->mutableCopy();
    for (const char* key : {"model-type", "c1", "c2", "c3", "c4", "c5"})
        d->removeObjectForKey(key);
    return d;
}

TEST(Color, OlderDictionariesReadThroughTheCalibratedSpaces)
{
    auto black = pf::Dictionary::withStringKeys(
        {{"type", pf::str("calibrated-black")}, {"white", pf::str("0.25")}, {"alpha", pf::str("1")}});
    auto gray = VXColor::colorWithDictionaryRepresentation(black.get());
    EXPECT_EQ(gray->colorSpaceType(), VXColorSpaceTypeGenericGrayGamma22);
    // Black is inverted first, so 0.25 becomes 0.75. It is then carried from gamma 1.8 to gamma
    // 2.2, which gives about 0.79.
    EXPECT_NEAR(gray->components()[0], std::pow(0.75, 1.8 / 2.2), 1e-12);
    EXPECT_EQ(gray->components()[1], 1.0);

    // What is written in the calibrated forms reads back as the same colour.
    for (auto color : {VXColor::colorWithWhite(0.3), VXColor::colorWithRedGreenBlueAlpha(0.9, 0.25, 0.6, 0.5)}) {
        // With the model keys gone, reading has to go through the calibrated spaces. The
        // conversion there and back costs some floating-point accuracy, hence the tolerance
        // instead of isEqual.
        auto back = VXColor::colorWithDictionaryRepresentation(legacyOnly(color->dictionaryRepresentation().get()).get());
        ASSERT_EQ(back->colorSpaceType(), color->colorSpaceType());
        for (int i = 0; i < color->numberOfComponents(); ++i)
            EXPECT_NEAR(back->components()[i], color->components()[i], 1e-9) << color->description().toStdString();
    }
}

TEST(Color, UnknownModelAndLegacyTypesAreLoggedAndReadAsGray)
{
    LogCapture log;
    // The unknown model is not rejected: c1 and c2 are taken as gray and alpha, and the problem is
    // only logged.
    auto odd = VXColor::colorWithDictionaryRepresentation(
        pf::Dictionary::withStringKeys({{"model-type", pf::str("hsv")}, {"c1", pf::str("0.5")}, {"c2", pf::str("1")}}).get());
    EXPECT_EQ(odd->colorSpaceType(), VXColorSpaceTypeGenericGrayGamma22);
    EXPECT_EQ(odd->components()[0], 0.5);

    // An empty dictionary has no model type either, so reading falls through to the legacy type,
    // logs that it is missing and ends in black.
    auto none = VXColor::colorWithDictionaryRepresentation(pf::Dictionary::create().get());
    EXPECT_TRUE(none->isEqual(VXColor::blackColor()));
    EXPECT_EQ(log.messages(), (QStringList{
        "E: unknown string for model type: hsv",
        "E: -[VXColor initWithDictionaryRepresentation:] unknown or missing value for legacy type: "}));
}

TEST(Color, EqualityAndHash)
{
    auto gray = VXColor::colorWithWhite(1);
    auto rgb = VXColor::colorWithRedGreenBlueAlpha(1, 1, 1, 1);
    // Both are white, but in different colour spaces, and equality does not convert.
    EXPECT_FALSE(gray->isEqual(rgb.get()));

    // The arrays differ only from the third component on. Gray uses two, so neither equality nor
    // the hash may look at the rest.
    const double a[5] = {0.5, 1, 0.25, 0, 0};
    const double b[5] = {0.5, 1, 0.75, 9, 9};
    auto first = VXColor::initWithColorSpaceTypeComponents(VXColorSpaceTypeGenericGrayGamma22, a);
    auto second = VXColor::initWithColorSpaceTypeComponents(VXColorSpaceTypeGenericGrayGamma22, b);
    EXPECT_TRUE(first->isEqual(second.get()));
    EXPECT_EQ(first->hash(), second->hash());

    auto zero = VXColor::colorWithRedGreenBlueAlpha(0, 0, 0, 1);
    // Negative zero equals zero as a number, so the hashes must agree as well, or equal colours
    // would land in different places in a hashed collection.
    auto negativeZero = VXColor::colorWithRedGreenBlueAlpha(-0.0, 0, 0, 1);
    EXPECT_TRUE(zero->isEqual(negativeZero.get()));
    EXPECT_EQ(zero->hash(), negativeZero->hash());

    // NaN is unequal to itself, so two colours built from it are never equal, even though they
    // were made the same way.
    auto nan = VXColor::colorWithWhite(std::nan(""));
    EXPECT_FALSE(nan->isEqualToColor(VXColor::colorWithWhite(std::nan("")).get()));
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(VXColor::blackColor(), VXColor::colorWithWhite(0), true));
}

TEST(Color, NamesAndDescriptions)
{
    struct Case {
        pf::Ref<VXColor> color;
        const char* text;
    };
    // RGB with equal channels is named as a gray, and alpha plays no part, so fully transparent
    // white is still "white". CMYK is spelled out by its inks even when only black is used.
    const Case cases[] = {
        {VXColor::colorWithWhite(0.5), "grey 50%"},
        {VXColor::colorWithRedGreenBlueAlpha(0.2, 0.2, 0.2, 1), "grey 20%"},
        {VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1), "red"},
        {VXColor::colorWithRedGreenBlueAlpha(1, 1, 1, 0), "white"},
        {VXColor::blackColor(), "black"},
        {VXColor::colorWithRedGreenBlueAlpha(0.1, 0.5, 1, 1), "red: 10%, green: 50%, blue: 100%"},
        {cmykColor(0, 0, 0, 1), "cyan: 0%, magenta: 0%, yellow: 0%, black: 100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.color->stringDescription(), c.text) << c.color->description().toStdString();
    EXPECT_EQ(VXColor::redColor()->description(), "space: rgb c1 : 1, c2 : 0, c3 : 0, c4 : 1");

    // White allows a small tolerance: a deviation of 0.0004 passes in RGB and in CMYK, while 0.001
    // in gray does not.
    EXPECT_TRUE(VXColor::colorWithRedGreenBlueAlpha(0.9996, 1, 1, 1)->isWhite());
    EXPECT_FALSE(VXColor::colorWithWhite(0.999)->isWhite());
    EXPECT_TRUE(cmykColor(0.0004, 0, 0, 0)->isWhite());
    EXPECT_FALSE(VXColor::blueColor()->isWhite());
}

TEST(Color, RecordsAndConversions)
{
    auto white = VXColor::colorWithRedGreenBlueAlpha(1, 1, 1, 1);
    for (bool foreground : {false, true})
        EXPECT_EQ(VXFColorDescription(white->fColorForDarkModeForForeground(true, foreground)), "0,11565,65535,0,0,0");
    // Converting to a record rounds: 0.5 times 65535 is 32767.5 and becomes 32768.
    EXPECT_EQ(VXFColorDescription(VXColor::colorWithRedGreenBlueAlpha(0.5, 0, 1, 1)->fColor()), "1,32768,0,65535,65535,0");
    EXPECT_TRUE(VXColor::colorWithFColor(VXFColorMakeSRGB8Bit(255, 0, 0, 255))->isEqual(VXColor::redColor()));

    auto orange = VXColor::colorWithHexColorString("FF8000");
    // Hex 80 is 128, and the division is done in float before widening. Dividing in double would
    // give a slightly different value, and the comparison would fail.
    expectEqualValues(orange, VXColor::colorWithRedGreenBlueAlpha(1, double(128.0f / 255.0f), 0, 1));
    expectEqualValues(VXColor::colorWithHexColorString("ff8000"), orange);
    // Only bare digits are parsed. With a leading hash sign the result is the shared black, not
    // null.
    EXPECT_EQ(VXColor::colorWithHexColorString("#FF8000").get(), VXColor::blackColor());

    // A colour already in the requested space is returned as it is, without a copy.
    EXPECT_EQ(VXColor::greyColor()->colorByConvertingToColorSpaceType(VXColorSpaceTypeGenericGrayGamma22).get(),
              VXColor::greyColor());
    auto asRGB = VXColor::greyColor()->colorByConvertingToColorSpaceType(VXColorSpaceTypeSRGB);
    EXPECT_EQ(asRGB->colorSpaceType(), VXColorSpaceTypeSRGB);
    EXPECT_DOUBLE_EQ(asRGB->components()[0], asRGB->components()[2]);
    // Gray 0.5 comes back from sRGB within rounding error, so the two conversions are inverses of
    // each other.
    EXPECT_NEAR(asRGB->colorByConvertingToColorSpaceType(VXColorSpaceTypeGenericGrayGamma22)->components()[0], 0.5, 1e-12);
}

// Has no components to offer: no component-based form and no values in any space.
class PatternColor : public VXPlatformColor {
public:
    Model colorSpaceModel() const override { return Model::Pattern; }
    pf::Ref<VXPlatformColor> componentBasedColor() const override { return nullptr; }
    bool getComponentsInSpace(const VXColorSpace*, double*) const override { return false; }
};

// Gets one step further than the pattern by offering itself as the component-based form, but the
// inherited getComponentsInSpace still fails. That reaches the error path behind the first check.
class UnconvertibleColor : public PatternColor {
public:
    Model colorSpaceModel() const override { return Model::LAB; }
    pf::Ref<VXPlatformColor> componentBasedColor() const override
    {
        return pf::Ref<VXPlatformColor>(const_cast<UnconvertibleColor*>(this));
    }
};

TEST(Color, PlatformColours)
{
    auto red = VXColor::redColor()->platformColor();
    EXPECT_EQ(VXFColorDescription(red->fColor()), VXFColorDescription(VXFColorBlack()));
    EXPECT_TRUE(VXColor::colorWithPlatformColor(red.get())->isEqual(VXColor::redColor()));
    auto ink = cmykColor(0.1, 0.2, 0.3, 0.4);
    EXPECT_TRUE(VXColor::colorWithPlatformColor(ink->platformColor().get())->isEqual(ink.get()));

    // A pattern is an expected case and becomes plain grey. The failed conversion below differs:
    // it prints a line and gives sRGB with 0.5 in all four components, alpha included.
    EXPECT_TRUE(VXColor::colorWithPlatformColor(pf::make<PatternColor>().get())->isEqual(VXColor::greyColor()));

    ConsoleCapture console;
    auto failed = VXColor::colorWithPlatformColor(pf::make<UnconvertibleColor>().get());
    EXPECT_EQ(failed->colorSpaceType(), VXColorSpaceTypeSRGB);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(failed->components()[i], 0.5);
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.lines()[0].startsWith("failed to convert color: "));
}

// The pasteboard's part: it keeps what a writer offers per type.
class MemoryPasteboard {
public:
    void write(const VXColor& color)
    {
        for (const QString& type : color.writableTypesForPasteboard())
            items[type] = color.pasteboardPropertyListForType(type);
    }
    // The order of the readable types sets the preference: the first one that was stored decides,
    // even if reading it then fails. Null means that no readable type was stored.
    pf::Ref<VXColor> readColor() const
    {
        for (const QString& type : VXColor::readableTypesForPasteboard()) {
            auto it = items.find(type);
            if (it != items.end())
                return VXColor::initWithPasteboardPropertyListOfType(it->second.get(), type);
        }
        return nullptr;
    }
    std::map<QString, pf::Ref<pf::Object>> items;
};

TEST(Color, PasteboardRoundTrip)
{
    auto color = VXColor::colorWithRedGreenBlueAlpha(0.1, 0.5, 1, 0.75);
    MemoryPasteboard pasteboard;
    pasteboard.write(*color);
    EXPECT_EQ(VXColor::pasteboardUTI(), "com.vindar.tarsin.color");
    EXPECT_EQ(pf::stringValue(pasteboard.items[VXPasteboardTypeString]), "red: 10%, green: 50%, blue: 100%");
    // The text form carries rounded percentages and no alpha, so equality with an alpha of 0.75
    // shows that the colour was read from a more exact entry.
    EXPECT_TRUE(pasteboard.readColor()->isEqual(color.get()));
    EXPECT_EQ(color->pasteboardPropertyListForType("public.png"), nullptr);
    // A plain string is not a valid property list for the colour type, and the result is null
    // instead of a default colour.
    EXPECT_EQ(VXColor::initWithPasteboardPropertyListOfType(pf::str("red").get(), VXPasteboardTypeColor), nullptr);
}

TEST(BackgroundColor, FlagAndEquality)
{
    auto drawn = VXBackgroundColor::backgroundColorWithColor(VXColor::redColor());
    // Asking for the flag it already has returns the same object. A different flag gives a new one
    // that still refers to the same colour, so hiding a background does not lose its colour.
    EXPECT_EQ(drawn->backgroundColorWithIsDrawn(true).get(), drawn.get());
    auto hidden = drawn->backgroundColorWithIsDrawn(false);
    EXPECT_FALSE(hidden->isDrawn());
    EXPECT_EQ(hidden->color(), VXColor::redColor());
    // The flag counts in equality even though the colours match. Switching it back restores both
    // equality and the hash.
    EXPECT_FALSE(hidden->isEqual(drawn.get()));
    EXPECT_TRUE(hidden->backgroundColorWithIsDrawn(true)->isEqual(drawn.get()));
    EXPECT_EQ(hidden->backgroundColorWithIsDrawn(true)->hash(), drawn->hash());
    EXPECT_EQ(drawn->stringDescription(), "red");
    // The description says "none" although the stored colour is white, so the text alone does not
    // tell which colour is held.
    EXPECT_EQ(VXBackgroundColor::clearColor()->stringDescription(), "none");
    EXPECT_TRUE(VXBackgroundColor::clearColor()->color()->isWhite());
}

} // namespace
