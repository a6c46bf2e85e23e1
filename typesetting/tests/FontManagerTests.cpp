// The font manager over fontconfig: the directory holds what fontconfig
// lists, missing families are substituted by fontconfig's best match and
// recorded, characters fall back to installed fonts that have them, and the
// character-font conversions move between real faces.
#include "typesetting/tests/FontTestSupport.h"

#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "typesetting/fonts/VXFontManager.h"
#include "typesetting/fonts/VXSystemFontCatalog.h"

#include "attributes/fonts/VXCharacterFont.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <algorithm>

namespace {


QString fcMatch(const QString& pattern)
{
    return runTool("fc-match", {"-f", "%{postscriptname}", pattern});
}

class FontManager : public ::testing::Test {
protected:
    void SetUp() override { VXRegisterCharacterFontConcrete(); }
    VXFontManager* manager = VXFontManager::fontManager();
};

TEST_F(FontManager, FindsEveryFontFontconfigListsByPostscriptNameAndByFamilyAndFace)
{
    const QString listing = runTool("fc-list", {"--format", "%{postscriptname}|%{family[0]}|%{style[0]}|%{fontformat}\n"});
    const QStringList familyList = manager->allFamilies();
    const QSet<QString> families(familyList.begin(), familyList.end());
    size_t checked = 0;
    for (const QString& line : listing.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('|');
        if (fields.size() != 4 || (fields[3] != "TrueType" && fields[3] != "CFF") || fields[0].isEmpty())
            continue;
        const QString& postscriptName = fields[0];
        VXFont* font = manager->getFontWithPostscriptName(postscriptName);
        ASSERT_TRUE(font) << postscriptName.toStdString();
        EXPECT_GT(font->numOfGlyphs(), 0) << postscriptName.toStdString();
        EXPECT_TRUE(families.contains(fields[1])) << fields[1].toStdString();
        EXPECT_TRUE(manager->allFacesInFamily(fields[1]).contains(fields[2])) << line.toStdString();
        EXPECT_TRUE(manager->getFontWithFamilyFace(fields[1], fields[2])) << line.toStdString();
        QString family, face;
        ASSERT_TRUE(manager->getFontFamilyFaceWithPostscriptName(&family, &face, postscriptName));
        EXPECT_EQ(manager->getFontWithFamilyFace(family, face)->postscriptName(), postscriptName);
        ++checked;
    }
    EXPECT_GT(checked, 50u);
    EXPECT_EQ(manager->getFontWithPostscriptName("NotoSansHebrew-Regular"),
              manager->getFontWithPostscriptName("NotoSansHebrew-Regular"));   // one shared font
    EXPECT_EQ(manager->getFontWithPostscriptName("LastResort"), nullptr);
    EXPECT_EQ(manager->getFontWithPostscriptName("NoSuchFont-Regular"), nullptr);
}

// The oldest documents named fonts by PostScript name; the registered font
// class answers their family and face as fontconfig knows them.
TEST_F(FontManager, RegisteredFontClassAnswersFamilyAndFaceOfAPostscriptName)
{
    for (const char* postscriptName : {"NotoSerif-Italic", "DejaVuSerif-Bold", "NotoSansHebrew-Regular"}) {
        SCOPED_TRACE(postscriptName);
        const QStringList expected =
            runTool("fc-list", {QStringLiteral(":postscriptname=%1").arg(QLatin1String(postscriptName)), "--format",
                                "%{family[0]}|%{style[0]}"})
                .split('|');
        ASSERT_EQ(expected.size(), 2);
        QString family, face;
        ASSERT_TRUE(VXCharacterFont::familyFaceWithPostScriptName(QLatin1String(postscriptName), &family, &face));
        EXPECT_EQ(family, expected[0]);
        EXPECT_EQ(face, expected[1]);
    }
    QString family, face;
    EXPECT_FALSE(VXCharacterFont::familyFaceWithPostScriptName(QStringLiteral("NoSuchFont-Regular"), &family, &face));
}

TEST_F(FontManager, DirectoryIsSortedAndEachFamilyHasItsRegularFaceAsDefault)
{
    const QStringList families = manager->allFamilies();
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end(), VXFontNameSortsBefore));
    EXPECT_EQ(manager->nameOfDefaultFaceInFamily("Noto Serif"), "Regular");
    // No "Regular": the face without traits nearest the regular weight,
    // though the lighter "ExtraLight" comes first in the list.
    EXPECT_EQ(manager->nameOfDefaultFaceInFamily("DejaVu Sans"), "Book");
    EXPECT_TRUE(manager->nameOfDefaultFaceInFamily("No Such Family").isEmpty());
    // Every family's faces are listed in width, weight and slant order,
    // whichever fonts are installed.
    const VXSystemFontCatalog& catalog = VXSystemFontCatalog::shared();
    for (const QString& family : families) {
        if (manager->isSubstitutedFamily(family))
            continue;
        const QStringList faces = manager->allFacesInFamily(family);
        for (qsizetype i = 1; i < faces.size(); ++i) {
            const VXSystemFontEntry* before =
                catalog.entryForPostscriptName(manager->getPostscriptNameWithFamilyFace(family, faces[i - 1]));
            const VXSystemFontEntry* after =
                catalog.entryForPostscriptName(manager->getPostscriptNameWithFamilyFace(family, faces[i]));
            ASSERT_TRUE(before && after) << family.toStdString();
            EXPECT_FALSE(VXFontStyleSortsBefore(*after, *before))
                << family.toStdString() << ": " << faces[i - 1].toStdString() << " before " << faces[i].toStdString();
        }
    }
}

// A family's faces as a face list shows them, whatever order fontconfig
// lists them in: normal width first, then by weight, upright before slanted.
TEST_F(FontManager, FacesAreInWidthWeightAndSlantOrder)
{
    const auto entry = [](const char* face, int weight, int slant, int width) {
        VXSystemFontEntry e;
        e.postscriptName = QStringLiteral("Serif-") + QString::fromLatin1(face).remove(' ');
        e.family = QStringLiteral("Serif");
        e.face = QString::fromLatin1(face);
        e.file = "/nowhere.ttf";
        e.weight = weight;
        e.slant = slant;
        e.width = width;
        return e;
    };
    const VXSystemFontCatalog catalog({entry("Condensed Bold", 200, 0, 75), entry("Bold Italic", 200, 100, 100),
                                       entry("Light", 50, 0, 100), entry("Italic", 80, 100, 100),
                                       entry("Condensed", 80, 0, 75), entry("Bold", 200, 0, 100),
                                       entry("Expanded", 80, 0, 125), entry("Regular", 80, 0, 100),
                                       entry("Black", 210, 0, 100)});
    QStringList order;
    for (const VXSystemFontEntry* member : catalog.membersOfFamilyInStyleOrder("Serif"))
        order.append(member->face);
    EXPECT_EQ(order, (QStringList{"Light", "Regular", "Italic", "Bold", "Bold Italic", "Black", "Condensed",
                                  "Condensed Bold", "Expanded"}));
}

TEST_F(FontManager, DefaultFontIsARealInstalledFont)
{
    VXFont* font = manager->getDefaultFont();
    ASSERT_TRUE(font);
    EXPECT_GT(font->numOfGlyphs(), 0);
    // The default family's regular face where it is installed, else
    // fontconfig's best match for it.
    EXPECT_EQ(font->postscriptName(), fcMatch("Noto Sans:weight=80:slant=0"));
    EXPECT_FALSE(manager->nameOfSystemFont().isEmpty());
    auto system = VXCharacterFont::systemFont();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->familyName(), VXDefaultFontFamily);
    EXPECT_TRUE(pf::as<VXFont>(system->effectiveFont()));
}

TEST_F(FontManager, MissingFamilyIsSubstitutedByFontconfigsMatchAndRecordedOnce)
{
    const QString family = "Tarsin Absent Serif";
    int notifications = 0;
    const auto token = pf::NotificationCenter::defaultCenter().addObserver(
        VXFontManagerAddedSubstitutedFontFamily, nullptr, [&](const pf::Notification&) { ++notifications; });

    // Without a substitute the font has no effective font.
    auto plain = VXCharacterFont::characterFontWithFamilyFace(family, "Bold");
    EXPECT_FALSE(plain->effectiveFont());
    EXPECT_FALSE(plain->isSubstituted());

    auto substituted = VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(pf::str(family), pf::str("Bold"), true);
    auto* font = pf::as<VXFont>(substituted->effectiveFont());
    ASSERT_TRUE(font);
    EXPECT_TRUE(substituted->isSubstituted());
    EXPECT_EQ(font->postscriptName(), fcMatch(family + ":weight=200:slant=0"));
    EXPECT_TRUE(manager->isSubstitutedFamily(family));
    EXPECT_TRUE(manager->isSubstitutedFaceInFamily("Bold", family));
    EXPECT_EQ(manager->getPostscriptNameWithFamilyFace(family, "Bold"), font->postscriptName());
    EXPECT_EQ(notifications, 1);

    // Again, and another face of the same family: no new family. The family
    // offers the faces of its stand-in, in their order, each drawn by the
    // stand-in's face of that name, so that Italic (or any other) can be chosen.
    VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(pf::str(family), pf::str("Bold"), true);
    auto italic = VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(pf::str(family), pf::str("Italic"), true);
    EXPECT_EQ(notifications, 1);
    QString standIn, boldFace;
    ASSERT_TRUE(manager->getFontFamilyFaceWithPostscriptName(&standIn, &boldFace, font->postscriptName()));
    QStringList standInFaces;
    for (const VXSystemFontEntry* member : VXSystemFontCatalog::shared().membersOfFamilyInStyleOrder(standIn)) {
        standInFaces.append(member->face);
        EXPECT_EQ(manager->getPostscriptNameWithFamilyFace(family, member->face), member->postscriptName);
        EXPECT_TRUE(manager->isSubstitutedFaceInFamily(member->face, family));
    }
    EXPECT_EQ(manager->allFacesInFamily(family), standInFaces);
    EXPECT_TRUE(pf::as<VXFont>(italic->effectiveFont()));
    EXPECT_EQ(manager->nameOfDefaultFaceInFamily(family), manager->nameOfDefaultFaceInFamily(standIn));
    // A face the stand-in has no face of that name for: fontconfig's best
    // match in its traits, entered beside the others.
    auto odd = VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(pf::str(family), pf::str("Poster Bold"), true);
    ASSERT_TRUE(pf::as<VXFont>(odd->effectiveFont()));
    EXPECT_TRUE(manager->allFacesInFamily(family).contains("Poster Bold"));
    EXPECT_EQ(notifications, 1);
    // The font behind the substitute's PostScript name is still its own family's.
    QString realFamily, realFace;
    ASSERT_TRUE(manager->getFontFamilyFaceWithPostscriptName(&realFamily, &realFace, font->postscriptName()));
    EXPECT_NE(realFamily, family);
    // A later character font of the family (made without asking) counts as substituted.
    EXPECT_TRUE(VXCharacterFont::characterFontWithFamilyFace(family, "Bold")->isSubstituted());
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(FontManager, CharactersFallBackToAFontThatHasThem)
{
    VXFont* latin = manager->getFontWithPostscriptName("NotoSans-Regular");
    ASSERT_TRUE(latin);
    struct Case {
        const char* script;
        uint32_t character;
    };
    const Case cases[] = {{"Hebrew", 0x05D0}, {"Arabic", 0x0628}, {"Syriac", 0x0710}, {"Mandaic", 0x0840}, {"CJK", 0x4E00}};
    for (const Case& c : cases) {
        const QString pattern = QString(":charset=%1").arg(c.character, 0, 16);
        const bool installed = !runTool("fc-list", {pattern, "family"}).trimmed().isEmpty();
        EXPECT_EQ(latin->getGlyphID(c.character), VXNoGlyph) << c.script;
        VXFont* fallback = manager->substituteFontToFontWithCharacter(latin, c.character);
        if (!installed) {
            EXPECT_FALSE(fallback) << c.script;
            continue;
        }
        ASSERT_TRUE(fallback) << c.script;
        EXPECT_NE(fallback->getGlyphID(c.character), VXNoGlyph) << c.script;
        // The second time comes from the cache: the same font.
        EXPECT_EQ(manager->substituteFontToFontWithCharacter(latin, c.character), fallback) << c.script;
    }
    EXPECT_FALSE(manager->substituteFontToFontWithCharacter(latin, 0x10FFFD));   // no font has it
    EXPECT_FALSE(manager->substituteFontToFontWithCharacter(nullptr, 'A'));
}

// Hebrew and Arabic in a Noto face fall back to the face of the same design
// fontconfig lists for the language, in the base font's weight, where it is
// installed; elsewhere to a font that has the letters all the same.
TEST_F(FontManager, HebrewAndArabicFallBackToTheFaceOfTheSameDesign)
{
    struct Case {
        const char* base;
        uint32_t character;
        const char* language;
        const char* family;
    };
    const Case cases[] = {{"NotoSans-Regular", 0x05D0, "he", "Noto Sans Hebrew"},
                          {"NotoSans-Bold", 0x05D0, "he", "Noto Sans Hebrew"},
                          {"NotoSerif-Regular", 0x05D0, "he", "Noto Serif Hebrew"},
                          {"NotoSans-Regular", 0x0628, "ar", "Noto Sans Arabic"},
                          {"NotoSerif-Italic", 0x0628, "ar", "Noto Naskh Arabic"}};
    const VXSystemFontCatalog& catalog = VXSystemFontCatalog::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + c.language);
        VXFont* base = manager->getFontWithPostscriptName(c.base);
        if (!base)
            continue;   // the base font is not installed: nothing to fall back from
        VXFont* fallback = manager->substituteFontToFontWithCharacter(base, c.character);
        const QString pattern = QString(":lang=%1:charset=%2").arg(QLatin1String(c.language)).arg(c.character, 0, 16);
        const QStringList families = runTool("fc-list", {pattern, "family"}).split('\n', Qt::SkipEmptyParts);
        if (families.isEmpty()) {
            EXPECT_FALSE(fallback);
            continue;
        }
        ASSERT_TRUE(fallback);
        EXPECT_NE(fallback->getGlyphID(c.character), VXNoGlyph);
        const QString family = QLatin1String(c.family);
        if (!std::any_of(families.begin(), families.end(), [&](const QString& f) { return f.split(',').contains(family); }))
            continue;   // that face is not installed
        const VXSystemFontEntry* entry = catalog.entryForPostscriptName(fallback->postscriptName());
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->family, family);
        EXPECT_EQ(fallback->postscriptName(), catalog.convertFontToFamily(QLatin1String(c.base), family));
    }
}

// Noto Serif comes in one width with the core fonts and in four with the
// extra ones (SemiCondensed, Condensed and ExtraCondensed faces of every
// weight, all in the family "Noto Serif"); each width that is installed must
// keep its width through the trait changes, and its weight where only the
// slant changes.
TEST_F(FontManager, TraitConversionsMoveBetweenRealFaces)
{
    auto regular = VXCharacterFont::characterFontWithFamilyFace("Noto Serif", "Regular");
    ASSERT_TRUE(pf::as<VXFont>(regular->effectiveFont()));
    EXPECT_EQ(pf::as<VXFont>(regular->effectiveFont())->postscriptName(), "NotoSerif-Regular");
    const QStringList faces = manager->allFacesInFamily("Noto Serif");
    int widths = 0;
    for (const QString width : {"", "SemiCondensed", "Condensed", "ExtraCondensed"}) {
        const QString prefix = width.isEmpty() ? QString() : width + " ";
        const QString plainFace = width.isEmpty() ? QString("Regular") : width;
        if (!faces.contains(plainFace))
            continue;
        SCOPED_TRACE(plainFace.toStdString());
        ++widths;
        auto plain = VXCharacterFont::characterFontWithFamilyFace("Noto Serif", plainFace);
        auto bold = plain->convertMakeBold(true);
        EXPECT_EQ(bold->faceName(), prefix + "Bold");
        EXPECT_EQ(bold->fontTraits(), VXCharacterFontBoldTrait);
        auto boldItalic = bold->convertMakeItalic(true);
        EXPECT_EQ(boldItalic->faceName(), prefix + "Bold Italic");
        EXPECT_EQ(plain->convertMakeItalic(true)->convertMakeBold(true)->faceName(), prefix + "Bold Italic");
        auto italic = boldItalic->convertMakeBold(false);
        EXPECT_EQ(italic->faceName(), prefix + "Italic");
        EXPECT_EQ(plain->convertMakeItalic(true)->faceName(), prefix + "Italic");
        EXPECT_EQ(italic->convertMakeItalic(true).get(), italic.get());   // already italic
        EXPECT_EQ(italic->convertMakeItalic(false)->faceName(), plainFace);
        EXPECT_EQ(bold->convertMakeBold(false)->faceName(), plainFace);
        // Another family: the same width where it has one.
        const QString sansBold = manager->allFacesInFamily("Noto Sans").contains(prefix + "Bold") ? prefix + "Bold"
                                                                                                   : QString("Bold");
        EXPECT_EQ(VXCharacterFont::convertCharacterFontToFamily(bold.get(), "Noto Sans")->faceName(), sansBold);
        // Only the slant changes: a light or semibold face keeps its weight.
        for (const QString weight : {"Light", "SemiBold"}) {
            if (!faces.contains(prefix + weight) || !faces.contains(prefix + weight + " Italic"))
                continue;
            auto upright = VXCharacterFont::characterFontWithFamilyFace("Noto Serif", prefix + weight);
            EXPECT_EQ(upright->convertMakeItalic(true)->faceName(), prefix + weight + " Italic");
        }
    }
    EXPECT_GE(widths, 1);

    auto bold = regular->convertMakeBold(true);
    auto sans = VXCharacterFont::convertCharacterFontToFamily(bold.get(), "Noto Sans");
    EXPECT_EQ(sans->familyName(), "Noto Sans");
    EXPECT_EQ(sans->faceName(), "Bold");
    auto applied = regular->convertByApplyingCharacterFont(VXCharacterFont::characterFontWithFamilyFace(QString(), "Italic").get());
    EXPECT_EQ(applied->familyName(), "Noto Serif");
    EXPECT_EQ(applied->faceName(), "Italic");
    EXPECT_EQ(VXCharacterFont::characterFontWithDefaultFaceOfFamily("Noto Serif")->faceName(), "Regular");
}

// A family's best match by traits, where the font files' own bold flags
// decide (fontTools shows them): the bold Nastaliq face gives the weight
// class of a regular one (400) and sets its bold flags, so fontconfig ranks
// both faces alike; Noto Serif tells its faces apart by weight.
TEST_F(FontManager, TheBestMatchOfAFamilyTakesTheFaceOfTheTraitsAsked)
{
    struct Case {
        const char* family;
        uint32_t traits;
        const char* postscriptName;
    };
    const Case cases[] = {
        {"Noto Nastaliq Urdu", 0, "NotoNastaliqUrdu-Regular"},
        {"Noto Nastaliq Urdu", VXFontTraitBold, "NotoNastaliqUrdu-Bold"},
        {"Noto Serif", 0, "NotoSerif-Regular"},
        {"Noto Serif", VXFontTraitBold, "NotoSerif-Bold"},
    };
    const VXSystemFontCatalog& catalog = VXSystemFontCatalog::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << " traits " << c.traits);
        EXPECT_EQ(catalog.bestMatchForFamily(QString::fromUtf8(c.family), c.traits).toStdString(), c.postscriptName);
        EXPECT_EQ(catalog.traitsOfFont(QString::fromUtf8(c.postscriptName)) & VXFontTraitBold, c.traits & VXFontTraitBold);
    }
    EXPECT_EQ(VXCharacterFont::characterFontWithDefaultFaceOfFamily("Noto Nastaliq Urdu")->faceName(), "Regular");
}

// The same rules on a fixed family whose faces fontconfig might list in any
// order: here the narrow faces come first, as they did for Noto Serif.
TEST(SystemFontCatalog, TraitChangesKeepWidthAndTheUnchangedStyle)
{
    struct Face {
        const char* name;
        int width, weight, slant;
    };
    const Face family[] = {
        {"ExtraCondensed Bold", 63, 200, 0}, {"Condensed Bold Italic", 75, 200, 100}, {"SemiCondensed Italic", 87, 80, 100},
        {"Condensed", 75, 80, 0},            {"SemiCondensed", 87, 80, 0},            {"Condensed Italic", 75, 80, 100},
        {"Black Italic", 100, 210, 100},     {"Light Italic", 100, 50, 100},          {"Regular", 100, 80, 0},
        {"Light", 100, 50, 0},               {"Bold", 100, 200, 0},                   {"Italic", 100, 80, 100},
        {"Bold Italic", 100, 200, 100},      {"Condensed Bold", 75, 200, 0},
    };
    std::vector<VXSystemFontEntry> entries;
    for (const Face& f : family) {
        VXSystemFontEntry e;
        e.postscriptName = QString("Test-") + QString(f.name).remove(' ');
        e.family = "Tarsin Test Serif";
        e.face = f.name;
        e.file = "/nonexistent/" + e.postscriptName.toUtf8();
        e.width = f.width;
        e.weight = f.weight;
        e.slant = f.slant;
        entries.push_back(e);
    }
    VXSystemFontEntry sans;
    sans.postscriptName = "TestSans-Italic";
    sans.family = "Tarsin Test Sans";
    sans.face = "Italic";
    sans.file = "/nonexistent/sans";
    sans.slant = 100;
    entries.push_back(sans);
    const VXSystemFontCatalog catalog(entries);

    struct Case {
        const char* from;
        uint32_t trait;
        bool have;
        const char* expected;
    };
    const Case cases[] = {
        {"Test-Regular", VXFontTraitBold, true, "Test-Bold"},
        {"Test-Regular", VXFontTraitItalic, true, "Test-Italic"},
        {"Test-Regular", VXFontTraitBold | VXFontTraitItalic, true, "Test-BoldItalic"},
        {"Test-BoldItalic", VXFontTraitBold, false, "Test-Italic"},
        {"Test-Light", VXFontTraitItalic, true, "Test-LightItalic"},
        {"Test-LightItalic", VXFontTraitItalic, false, "Test-Light"},
        {"Test-Condensed", VXFontTraitBold, true, "Test-CondensedBold"},
        {"Test-Condensed", VXFontTraitItalic, true, "Test-CondensedItalic"},
        {"Test-CondensedBold", VXFontTraitItalic, true, "Test-CondensedBoldItalic"},
        {"Test-CondensedBoldItalic", VXFontTraitItalic, false, "Test-CondensedBold"},
        {"Test-SemiCondensed", VXFontTraitItalic, true, "Test-SemiCondensedItalic"},
        // No semicondensed bold: the nearest width that has one.
        {"Test-SemiCondensed", VXFontTraitBold, true, "Test-CondensedBold"},
        {"Test-Bold", VXFontTraitItalic, false, "Test-Bold"},   // lacks it already
    };
    for (const Case& c : cases) {
        const QString converted = c.have ? catalog.convertFontToHaveTrait(c.from, c.trait)
                                         : catalog.convertFontToNotHaveTrait(c.from, c.trait);
        EXPECT_EQ(converted, c.expected) << c.from << " trait " << c.trait << (c.have ? " added" : " removed");
    }
    EXPECT_EQ(catalog.convertFontToFamily("TestSans-Italic", "Tarsin Test Serif"), "Test-Italic");
    EXPECT_EQ(catalog.convertFontToFamily("Test-CondensedItalic", "Tarsin Test Sans"), "TestSans-Italic");
}

TEST_F(FontManager, GenericFacesConvertByTheirTables)
{
    struct Case {
        const char* face;
        bool add;
        bool italic;
        const char* expected;
    };
    const Case cases[] = {
        {"Bold", true, true, "Bold Italic"},      {"Bold Italic", false, false, "Italic"},
        {"Regular", true, false, "Bold"},         {"Italic", false, true, "Regular"},
        {"Bold", false, true, "Bold"},            // no entry: unchanged
    };
    for (const Case& c : cases) {
        auto generic = VXCharacterFont::characterFontWithFamilyFace(QString(), c.face);
        auto converted = c.italic ? generic->convertMakeItalic(c.add) : generic->convertMakeBold(c.add);
        EXPECT_EQ(converted->faceName(), c.expected) << c.face;
        EXPECT_TRUE(converted->familyName().isEmpty());
    }
    auto familyOnly = VXCharacterFont::characterFontWithFamilyFace("Noto Serif", QString());
    EXPECT_EQ(familyOnly->convertMakeItalic(true)->faceName(), "Italic");
    EXPECT_EQ(VXCharacterFont::characterFontWithFamilyFace(QString(), "Bold Italic")->fontTraits(), 3u);
}

TEST_F(FontManager, RTFAndDOCXNamesMatchInstalledFontsOrTheFamilyTable)
{
    QString family, face;
    EXPECT_TRUE(manager->getFontFamilyFaceWithRTFFontNameRtfFontTypeTryPostscriptName(&family, &face, "NotoSerif-Bold", 1, true));
    EXPECT_EQ(family, "Noto Serif");
    EXPECT_EQ(face, "Bold");
    EXPECT_TRUE(manager->getFontFamilyFaceWithRTFFontNameRtfFontTypeTryPostscriptName(&family, &face, "Noto Serif", 1, true));
    EXPECT_EQ(face, "Regular");
    EXPECT_FALSE(manager->getFontFamilyFaceWithRTFFontNameRtfFontTypeTryPostscriptName(&family, &face, "Tarsin Unknown", 1, true));
    EXPECT_EQ(family, "Times New Roman");
    EXPECT_EQ(face, "Regular");
    EXPECT_FALSE(manager->getFontFamilyFaceWithRTFFontNameRtfFontTypeTryPostscriptName(&family, &face, "Tarsin Unknown", 5, false));
    EXPECT_EQ(face, "Chancery");
    EXPECT_FALSE(manager->getFontFamilyFaceWithRTFFontNameRtfFontTypeTryPostscriptName(&family, &face, "Tarsin Unknown", 9, false));
    EXPECT_TRUE(family.isEmpty());
    auto docx = manager->getCharacterFontWithDOCXFontName("NotoSansHebrew-Regular");
    ASSERT_TRUE(docx);
    EXPECT_EQ(docx->familyName(), "Noto Sans Hebrew");
    EXPECT_FALSE(manager->getCharacterFontWithDOCXFontName("Tarsin Unknown"));
    EXPECT_EQ(VXFontManager::longestMatchForNameInArray("Noto Sans Hebrew Bold", {"Noto", "Noto Sans Hebrew", "Noto Sans"}),
              "Noto Sans Hebrew");
}

TEST(FontDirectory, SubstitutedFacesAndFamiliesAreInsertedInOrder)
{
    auto face = [](const char* name) { return VXFontFace::initWithNamePostscriptNameIsSubstituted(name, QString(name) + "-PS", false); };
    auto directory = VXFontDirectory::initWithFontList(
        {VXFontFamily::initWithNameFacesDefaultFaceIsSubstituted("alpha", {face("Bold"), face("Regular")}, nullptr, false),
         VXFontFamily::initWithNameFacesDefaultFaceIsSubstituted("Gamma", {face("Regular")}, nullptr, false)});
    EXPECT_FALSE(directory->insertFontFaceWithFamilyName(face("Italic"), "alpha"));
    EXPECT_TRUE(directory->insertFontFaceWithFamilyName(face("Medium"), "Beta"));
    QStringList names;
    for (const auto& family : directory->allFamilies())
        names << family->name();
    EXPECT_EQ(names, (QStringList{"alpha", "Beta", "Gamma"}));
    QStringList faces;
    for (const auto& f : directory->familyWithFamilyName("alpha")->faces())
        faces << f->name();
    EXPECT_EQ(faces, (QStringList{"Bold", "Italic", "Regular"}));
    EXPECT_TRUE(directory->familyWithFamilyName("Beta")->isSubstituted());
    EXPECT_EQ(directory->count(), 5u);
    auto copied = pf::dynamicCast<VXFontDirectory>(directory->copy());
    EXPECT_EQ(copied->count(), 5u);
    EXPECT_NE(copied->familyWithFamilyName("Beta"), directory->familyWithFamilyName("Beta"));
    EXPECT_EQ(directory->familyNameWithPostscriptNameFaceName("Italic-PS"), std::make_pair(QString("alpha"), QString("Italic")));

    // Many families met out of order, some differing only in case, land
    // where a sort of all the names puts them, and each is found by name.
    const QStringList met = {"zeta", "Delta", "beta", "BETA", "epsilon", "Alpha", "delta", "omega", "Eta", "a"};
    for (const QString& name : met)
        directory->insertFontFaceWithFamilyName(face("Regular"), name);
    QStringList expected = QStringList{"alpha", "Beta", "Gamma"} + met;
    expected.removeDuplicates();
    std::stable_sort(expected.begin(), expected.end(), VXFontNameSortsBefore);
    QStringList inserted;
    for (const auto& family : directory->allFamilies()) {
        inserted << family->name();
        EXPECT_EQ(directory->familyWithFamilyName(family->name()), family.get());
    }
    EXPECT_EQ(inserted, expected);

    const std::vector<pf::Ref<VXFontFace>> faces3 = {face("Bold"), face("Regular"), face("regular"), face("Italic")};
    EXPECT_EQ(VXFontManagerInternal_Classic::determineDefaultFace(faces3), faces3[2].get());   // the last "regular"
    EXPECT_EQ(VXFontManagerInternal_Classic::determineDefaultFace({faces3[0]}), faces3[0].get());
}

} // namespace

namespace {

// Families that documents of other programs name and the system's rules give
// metric twins for, with the face each is set in.
const char* const kTwinnedFamilies[] = {"Times New Roman", "Times", "Arial", "Helvetica", "Courier New",
                                        "Palatino", "Bookman", "Century Schoolbook"};

QString twinsOfNamedFamilies()
{
    QStringList lines;
    const VXSystemFontCatalog& catalog = VXSystemFontCatalog::shared();
    for (const char* family : kTwinnedFamilies)
        for (const uint32_t traits : {0u, uint32_t(VXFontTraitBold | VXFontTraitItalic)})
            lines << QString::fromUtf8(family) + " " + QString::number(traits) + ": " +
                         catalog.bestMatchForFamily(QString::fromUtf8(family), traits);
    return lines.join('\n');
}

} // namespace

// Run as a child by the test below: prints the twins as this process's
// configuration finds them.
TEST(SystemFontCatalogChild, PrintsTheTwinsOfNamedFamilies)
{
    if (qEnvironmentVariableIsEmpty("TARSIN_FONT_TWINS_CHILD"))
        GTEST_SKIP() << "run by SystemFontCatalog.WithoutTheSystemsFileNamedFamiliesGetTheTwinsTheSystemGives";
    std::printf("<<%s>>\n", twinsOfNamedFamilies().toUtf8().constData());
}

// Where the system's configuration file cannot be read (the desktop's
// thumbnail sandbox holds /usr but not /etc), the built-in configuration
// gives every named family the face the system's own rules give it.
TEST(SystemFontCatalog, WithoutTheSystemsFileNamedFamiliesGetTheTwinsTheSystemGives)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TARSIN_FONT_TWINS_CHILD", "1");
    environment.insert("FONTCONFIG_FILE", "/nonexistent/fonts.conf");
    environment.remove("FONTCONFIG_PATH");
    child.setProcessEnvironment(environment);
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_filter=SystemFontCatalogChild.PrintsTheTwinsOfNamedFamilies")});
    ASSERT_TRUE(child.waitForFinished(120000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    const qsizetype start = output.indexOf("<<");
    const qsizetype end = output.indexOf(">>", start);
    ASSERT_TRUE(start >= 0 && end > start) << output.toStdString();
    EXPECT_EQ(output.mid(start + 2, end - start - 2).toStdString(), twinsOfNamedFamilies().toStdString());
}
