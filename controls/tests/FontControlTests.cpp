// The font family, face and size controls: the recent families, the any
// item, stand-in families shown in parentheses, the faces of a mixed family,
// the other-size panel's limits, and the lists compared with fontconfig's
// own listing of the fonts this project installs.
#include "controls/panels/VXOtherFontSizePanel.h"
#include "controls/panels/VXPalettesEnabling.h"
#include "controls/popups/VXFacePopup.h"
#include "controls/popups/VXFamilyPopup.h"
#include "controls/popups/VXSizePopup.h"

#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "typesetting/fonts/VXFontManager.h"

#include "pf/Null.h"
#include "pf/ui/Application.h"
#include "pf/String.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QProcess>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using pf::makeRect;

namespace {

class FontControls : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        VXRegisterCharacterFontConcrete();
    }
};

QStringList fontControlTitles(const pf::ui::PopUpButton& popup)
{
    QStringList titles;
    for (int i = 0; i < popup.numberOfItems(); ++i) {
        const pf::ui::MenuItem* item = popup.itemAtIndex(i);
        const QString title = item->isSeparator ? QStringLiteral("-") : item->title;
        titles << (i == popup.indexOfSelectedItem() ? "[" + title + "]" : title);
    }
    return titles;
}

// The represented names, separators and the any item left out.
QStringList fontControlNames(const pf::ui::PopUpButton& popup)
{
    QStringList names;
    for (int i = 0; i < popup.numberOfItems(); ++i)
        if (const QString* name = popup.itemAtIndex(i)->representedObject
                                      ? popup.itemAtIndex(i)->representedObject->textIfString()
                                      : nullptr)
            names << *name;
    return names;
}

QString fontControlRun(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The font files of the packages the project's setup installs.
QSet<QString> fontControlPackageFiles()
{
    QSet<QString> files;
    for (const char* package : {"fonts-noto-core", "fonts-dejavu-core", "fonts-sil-ezra", "fonts-urw-base35"})
        for (const QString& line : fontControlRun("dpkg", {"-L", package}).split('\n', Qt::SkipEmptyParts))
            files.insert(line);
    return files;
}

// fontconfig's scalable outline faces, as "family|style" of the first names,
// each with its file.
QList<QPair<QString, QString>> fontControlFcFaces(const QStringList& arguments)
{
    QList<QPair<QString, QString>> faces;
    const QString listing =
        fontControlRun("fc-list", arguments + QStringList{"--format", "%{family[0]}|%{style[0]}|%{fontformat}|%{file}\n"});
    for (const QString& line : listing.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('|');
        if (fields.size() == 4 && (fields[2] == "TrueType" || fields[2] == "CFF"))
            faces.append({fields[0] + "|" + fields[1], fields[3]});
    }
    return faces;
}

} // namespace

TEST_F(FontControls, FamilyPopupKeepsFiveRecentFamiliesNewestFirstWithoutMoving)
{
    const QStringList families = VXFontManager::fontManager()->allFamilies();
    ASSERT_GE(families.size(), 7);
    VXFamilyPopup popup(makeRect(0, 0, 160, 22));
    QList<QString> sent;
    popup.action = [&](pf::ui::PopUpButton& p) {
        sent << static_cast<VXFamilyPopup&>(p).selectedFamily()->description();
    };
    EXPECT_EQ(fontControlNames(popup), families);   // the registry's order, nothing sorted here
    EXPECT_EQ(popup.indexOfSelectedItem(), 0);

    const auto choose = [&](const QString& family) {
        popup.setSelectedFamily(pf::String::make(family).get());
        EXPECT_TRUE(popup.sendAction());
    };
    for (int i = 0; i < 6; ++i)
        choose(families[3]);
    EXPECT_EQ(popup.recentFamilies(), QStringList{families[3]});
    for (int i = 0; i < 6; ++i)
        choose(families[i]);
    EXPECT_EQ(popup.recentFamilies(), QStringList({families[5], families[4], families[2], families[1], families[0]}));
    EXPECT_EQ(sent.size(), 12);
    // Choosing a listed recent family again does not move it.
    choose(families[1]);
    EXPECT_EQ(popup.recentFamilies().first(), families[5]);

    // The recent part comes first, then a separator, then the full list; a
    // family in both is found in the recent part.
    const QStringList titles = fontControlTitles(popup);
    EXPECT_EQ(titles[5], "-");
    EXPECT_EQ(popup.indexOfSelectedItem(), 3);
    EXPECT_EQ(popup.selectedFamily()->description(), families[1]);
    EXPECT_EQ(popup.numberOfItems(), 6 + families.size());

    // Without an action nothing is sent and nothing enters the list.
    VXFamilyPopup silent(makeRect(0, 0, 160, 22));
    silent.setSelectedFamily(pf::String::make(families[2]).get());
    EXPECT_FALSE(silent.sendAction());
    EXPECT_TRUE(silent.recentFamilies().isEmpty());
}

TEST_F(FontControls, FamilyPopupAnyItemAndRebuildsKeepTheSelection)
{
    const QStringList families = VXFontManager::fontManager()->allFamilies();
    VXFamilyPopup popup(makeRect(0, 0, 160, 22));
    popup.action = [](pf::ui::PopUpButton&) {};
    popup.setSelectedFamily(pf::String::make(families[2]).get());
    popup.setAllowNilValue(true);
    EXPECT_EQ(fontControlTitles(popup).mid(0, 2), QStringList({"<any family>", "-"}));
    EXPECT_EQ(popup.selectedFamily()->description(), families[2]);   // kept through the rebuild

    popup.setSelectedFamily(pf::Null::null());
    EXPECT_EQ(popup.indexOfSelectedItem(), 0);
    EXPECT_TRUE(pf::isNull(popup.selectedFamily()));
    EXPECT_TRUE(popup.sendAction());
    EXPECT_TRUE(popup.recentFamilies().isEmpty());   // the any item is no family

    // The selected item gone: the first item is selected.
    popup.setAllowNilValue(false);
    EXPECT_EQ(popup.indexOfSelectedItem(), 0);
    EXPECT_EQ(popup.selectedFamily()->description(), families[0]);
}

TEST_F(FontControls, AFamilyThisMachineLacksIsShownByNameInParentheses)
{
    const QString vanished = QStringLiteral("Vanished Test Grotesque");
    VXFamilyPopup popup(makeRect(0, 0, 160, 22));
    popup.action = [](pf::ui::PopUpButton&) {};
    ASSERT_FALSE(fontControlNames(popup).contains(vanished));
    // A document's font: set as the selection, it is entered as a stand-in
    // and the popup (and every other) rebuilds on the registry's notice.
    VXFamilyPopup other(makeRect(0, 0, 160, 22));
    popup.setSelectedFamily(pf::String::make(vanished).get());
    ASSERT_NE(popup.indexOfSelectedItem(), pf::ui::PopUpButton::NoSelection);
    EXPECT_EQ(popup.selectedItem()->title, "(" + vanished + ")");
    EXPECT_EQ(popup.selectedFamily()->description(), vanished);
    EXPECT_TRUE(fontControlNames(other).contains(vanished));

    // Chosen, it is in parentheses in the recent part as well.
    EXPECT_TRUE(popup.sendAction());
    EXPECT_EQ(popup.itemAtIndex(0)->title, "(" + vanished + ")");

    // Its faces are those of the installed family standing in for it, in
    // their order and in parentheses, so that Bold can be chosen.
    VXFacePopup faces(makeRect(0, 0, 160, 22));
    faces.setFamily(pf::String::make(vanished));
    VXFontManager* manager = VXFontManager::fontManager();
    QString standIn, face;
    ASSERT_TRUE(manager->getFontFamilyFaceWithPostscriptName(
        &standIn, &face, manager->getPostscriptNameWithFamilyFace(vanished, manager->nameOfDefaultFaceInFamily(vanished))));
    QStringList expected;
    for (const QString& name : manager->allFacesInFamily(standIn))
        expected.append("(" + name + ")");
    EXPECT_EQ(fontControlTitles(faces).join('|').remove('[').remove(']'), expected.join('|'));
    EXPECT_TRUE(expected.contains("(Bold)")) << expected.join(' ').toStdString();
    faces.setSelectedFace(pf::String::make("Bold").get());
    EXPECT_EQ(faces.selectedItem()->title, "(Bold)");
    EXPECT_EQ(faces.numberOfItems(), expected.size());
}

TEST_F(FontControls, FacePopupListsAFamilysFacesOrTheGenericOnesForAMixedFamily)
{
    VXFacePopup popup(makeRect(0, 0, 160, 22));
    EXPECT_EQ(popup.numberOfItems(), 0);   // nothing before a family is set
    popup.setFamily(pf::Ref<pf::Object>(pf::Null::null()));
    EXPECT_EQ(fontControlTitles(popup), QStringList({"[Regular]", "Bold", "Italic", "Bold Italic"}));
    popup.setAllowNilValue(true);
    EXPECT_EQ(fontControlTitles(popup), QStringList({"[<any face>]", "-", "Regular", "Bold", "Italic", "Bold Italic"}));
    popup.setSelectedFace(pf::String::make("Italic").get());
    EXPECT_EQ(popup.selectedFace()->description(), "Italic");
    popup.setFamily(pf::Ref<pf::Object>(pf::Null::null()));   // the same family: nothing rebuilt
    EXPECT_EQ(popup.selectedFace()->description(), "Italic");

    popup.setFamily(pf::String::make("Noto Serif"));
    EXPECT_EQ(fontControlNames(popup), VXFontManager::fontManager()->allFacesInFamily("Noto Serif"));
    popup.setSelectedFace(pf::Null::null());
    EXPECT_TRUE(pf::isNull(popup.selectedFace()));
    // A face no generic name stands for, in a mixed family: nothing to enter.
    popup.setFamily(pf::Ref<pf::Object>(pf::Null::null()));
    popup.setSelectedFace(pf::String::make("Condensed").get());
    EXPECT_EQ(popup.indexOfSelectedItem(), pf::ui::PopUpButton::NoSelection);

    // A document's face the installed family lacks is shown by name.
    VXFacePopup mono(makeRect(0, 0, 160, 22));
    mono.setFamily(pf::String::make("DejaVu Sans Mono"));
    const int installed = mono.numberOfItems();
    mono.setSelectedFace(pf::String::make("Vanished Test Hairline").get());
    ASSERT_NE(mono.indexOfSelectedItem(), pf::ui::PopUpButton::NoSelection);
    EXPECT_EQ(mono.selectedItem()->title, "(Vanished Test Hairline)");
    EXPECT_EQ(mono.numberOfItems(), installed + 1);
}

// The families and faces offered are fontconfig's, compared on the fonts the
// project's packages install so that optional fonts change nothing.
TEST_F(FontControls, FamiliesAndFacesEqualFontconfigsListingOfTheInstalledPackages)
{
    const QSet<QString> packageFiles = fontControlPackageFiles();
    ASSERT_FALSE(packageFiles.isEmpty()) << "dpkg lists none of the font packages";
    VXFamilyPopup popup(makeRect(0, 0, 160, 22));
    const QStringList offered = fontControlNames(popup);
    const QSet<QString> offeredSet(offered.begin(), offered.end());

    QSet<QString> packageFamilies, allFamilies;
    for (const auto& [familyAndStyle, file] : fontControlFcFaces({":"})) {
        const QString family = familyAndStyle.section('|', 0, 0);
        allFamilies.insert(family);
        if (packageFiles.contains(file))
            packageFamilies.insert(family);
    }
    ASSERT_GT(packageFamilies.size(), 20);
    EXPECT_EQ(offeredSet & packageFamilies, packageFamilies);
    for (const QString& family : offered)
        EXPECT_TRUE(allFamilies.contains(family) || VXFontManager::fontManager()->isSubstitutedFamily(family))
            << family.toStdString();

    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "Noto Serif", "Noto Sans Hebrew", "Ezra SIL", "Nimbus Roman"}) {
        SCOPED_TRACE(family);
        VXFacePopup faces(makeRect(0, 0, 160, 22));
        faces.setFamily(pf::String::make(family));
        const QStringList offeredFaces = fontControlNames(faces);
        QSet<QString> packageFaces, installedFaces;
        // `fc-list "<family>" style`: every face fontconfig has, by its first style name.
        for (const QString& line : fontControlRun("fc-list", {QString::fromUtf8(family), "style"}).split('\n', Qt::SkipEmptyParts))
            installedFaces.insert(line.section("style=", 1).section(',', 0, 0));
        for (const auto& [familyAndStyle, file] : fontControlFcFaces({QString::fromUtf8(family)}))
            if (familyAndStyle.section('|', 0, 0) == QString::fromUtf8(family) && packageFiles.contains(file))
                packageFaces.insert(familyAndStyle.section('|', 1));
        ASSERT_FALSE(packageFaces.isEmpty());
        const QSet<QString> offeredFaceSet(offeredFaces.begin(), offeredFaces.end());
        EXPECT_EQ(offeredFaceSet & packageFaces, packageFaces);
        EXPECT_EQ(offeredFaceSet - installedFaces, QSet<QString>());
        EXPECT_EQ(offeredFaceSet.size(), offeredFaces.size());   // no face twice
    }
}

// Typed sizes: refused ones are put back to a limit and the panel stays;
// 0 and what is no number count as a cancel. The palettes are disabled for
// the panel's run and enabled again however it ends.
TEST_F(FontControls, OtherSizePanelTakesSizesWithinTheDocumentsLimits)
{
    std::vector<bool> palettes;
    VXPalettesEnabledHandler() = [&](bool enabled) { palettes.push_back(enabled); };
    struct Case {
        const char* typed;
        bool ok;
        double answer;
        std::optional<double> shownAfterFirstOK;   // what the field shows when refused
    };
    const Case cases[] = {
        {"18.5", true, 18.5, std::nullopt},
        {"0", true, 0, std::nullopt},
        {"abc", true, 0, std::nullopt},
        {"-4", true, 0, 0.0},
        {"1000000", true, 14400, 14400.0},
        {"nan", true, 0, 0.0},
        {"24", false, 0, std::nullopt},
    };
    VXOtherFontSizePanel panel;
    int beeps = 0;
    panel.beep() = [&] { ++beeps; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        beeps = 0;
        palettes.clear();
        double shown = -1;
        QTimer::singleShot(50, [&] {
            panel.otherFontSize()->setStringValue(QString::fromUtf8(c.typed));
            if (!c.ok) {
                panel.cancel();
                return;
            }
            panel.ok();
            shown = panel.otherFontSize()->floatValue();
            if (c.shownAfterFirstOK)
                panel.ok();   // the limit put back is taken
        });
        EXPECT_EQ(panel.getOtherSize(12), c.answer);
        EXPECT_EQ(beeps, c.shownAfterFirstOK ? 1 : 0);
        if (c.shownAfterFirstOK) {
            EXPECT_EQ(shown, *c.shownAfterFirstOK);
        }
        EXPECT_EQ(panel.finishedOK(), c.ok);
        EXPECT_EQ(palettes, std::vector<bool>({false, true}));
    }
    VXPalettesEnabledHandler() = nullptr;
}

TEST_F(FontControls, SizePopupAsksItsOwnPanelAndShowsTheCurrentSizeAfterACancel)
{
    VXSizePopup popup(makeRect(0, 0, 80, 22));
    popup.adjustToSize(12);
    const int other = popup.numberOfItems() - 1;
    popup.selectItemAtIndex(other);
    // The panel closed without OK, as by its Cancel button.
    QTimer::singleShot(50, [] { pf::ui::Application::shared()->stopModal(); });
    EXPECT_EQ(popup.getSizeWithCurrentSize(12), -1);
    EXPECT_EQ(popup.selectedItem()->title, "12");
}
