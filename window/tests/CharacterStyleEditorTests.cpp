// The character style editor on the offscreen platform: it opens on the
// variation its owner chose, edits that variation through the inspector's
// own controls, takes the palettes from the documents while it runs, warns
// of a font that is not installed, and keeps the sample line's text,
// alignment and direction (never the style's) for the next editor on Save.

#include "window/styles/VXCharacterStyleEditor.h"
#include "window/styles/VXNewCharacterStyleManager.h"
#include "window/styles/VXTableStyleManager.h"
#include "window/views/VXTarsinPreviewView.h"

#include "controls/popups/VXSizePopup.h"
#include "palettes/character/VXTextLanuagePopup.h"
#include "palettes/character/VXCharacterAttributesUIController.h"
#include "palettes/character/VXCharacterPalette.h"
#include "palettes/paragraph/VXParagraphPalette.h"
#include "palettes/statistics/VXStatisticsPalette.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguageManager.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"

#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace charstyleeditortest {

// "Lead": 12 points in the base, 14 in variation B, nothing else defined.
pf::Ref<VXCharacterStyle> leadStyle()
{
    auto style = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Lead"));
    // The two sizes differ so that a test can tell which variation was read or written: an edit of
    // variation 1 has to leave the 12 in 0.
    style->setMainFontSizeInVariation(12, 0);
    style->setMainFontSizeInVariation(14, 1);
    return style;
}

pf::Ref<VXStyleSet> setOf(const pf::Ref<VXCharacterStyle>& style)
{
    VXStyleLists lists;
    // The lists are indexed by the style kind's enum value, hence the cast; the slots of the other
    // kinds stay as default construction left them.
    lists[size_t(VXStyleKind::Character)] = pf::Array::withObjects({pf::Ref<pf::Object>(style)});
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Letters"), VXStyleSet::generateUniqueStyleSetID(), VXStyleSetLockingState::lockingStateWithValue(0), lists);
}

// Gives 0 for a variation that defines no size, so a lost size fails the comparison with 12 or 20
// instead of being read through null.
double sizeIn(const VXCharacterStyle* style, int variation)
{
    const pf::Number* size = style->mainFontSizeInVariation(variation);
    return size ? size->doubleValue() : 0;
}

// Stands for a document in front of the statistics palette. The test needs only a non-null client
// whose removal can be seen.
struct SilentStatisticsClient : VXStatisticsPaletteClient {
    void collectDocumentStatisticsOptions(VXDocumentStatistics*, uint64_t) override {}
};

// Answers with null, empty or false throughout, since the test looks only at whether it is still
// the front client.
struct IdleTableStyleClient : VXTableStyleUIClient {
    VXStyleEnvironment* styleEnvironment() override { return nullptr; }
    pf::Ref<pf::Array> selectedTableStyles(pf::Ref<pf::Array>*) override { return {}; }
    pf::Ref<pf::Array> privateTableStyles() override { return {}; }
    bool hasTableStyleChanges() override { return false; }
    void applyTableStyle(VXTableStyle*) override {}
    bool saveTableStyleChanges() override { return false; }
    pf::Ref<VXTableStyle> createNewTableStyleWithSuggestedStyleOpenEditor(VXTableStyle*, bool) override { return {}; }
    void showLockedStyleSetAlert() override {}
};

// The sample's settings as the machine has none of them.
class CharacterStyleEditorTest : public ::testing::Test {
protected:
    // The application comes first because Qt widgets cannot be made without one. The settings are
    // cleared here as well as in TearDown, so a test does not depend on how the one before it
    // ended.
    void SetUp() override
    {
        uitest::application();
        forgetSampleSettings();
    }
    void TearDown() override
    {
        forgetSampleSettings();
        // The editor's language pop-up installs the library's language
        // manager as the shared one; the program's other tests choose their
        // languages from the plain one.
        VXTextLanguageManager::setSharedManager(nullptr);
    }
    // These keys live in the shared standard defaults, so a sample saved by one test would
    // otherwise show up in another that expects the default sentence and zeros.
    static void forgetSampleSettings()
    {
        for (const QString& key : {VXCharacterStylePreviewSampleTextKey, VXCharacterStylePreviewAlignmentKey,
                                   VXCharacterStylePreviewDirectionKey})
            pf::UserDefaults::standard()->removeObjectForKey(key);
    }
    // The steps go into the didShow hook because runEditingSession returns only when the session
    // is over; they therefore finish with saveButton or cancelButton. The result is true after a
    // save and false after a cancel.
    static bool run(VXCharacterStyleEditor& editor, std::function<void(VXCharacterStyleEditor&)> steps, bool create = false)
    {
        editor.didShow = std::move(steps);
        return editor.runEditingSession(create);
    }

    // Must stay declared before home_: members are constructed in this order, so the directory
    // exists when its path is read, and destroyed in reverse, so the variable's guard goes before
    // the directory does.
    QTemporaryDir data_;
    pftest::ScopedEnvironment home_{"XDG_DATA_HOME", data_.path()};
};

// An edit passes from a control or setter to the editor's working copy, and reaches the style
// itself at saveButton. The checks inside the run therefore read the working copy, and those after
// it the style.
TEST_F(CharacterStyleEditorTest, ItOpensOnTheChosenVariationAndItsControlsChangeOnlyThatVariation)
{
    pf::Ref<VXCharacterStyle> style = leadStyle();
    pf::Ref<VXStyleSet> set = setOf(style);
    auto editor = pf::make<VXCharacterStyleEditor>(style.get(), set.get(), nullptr);
    editor->setVariation(VXCharacterStyleVariation::characterStyleVariationWithValue(1));
    EXPECT_TRUE(run(*editor, [](VXCharacterStyleEditor& e) {
        EXPECT_EQ(e.currentVariation(), 1);
        EXPECT_EQ(e.variationList()->selectedRow(), 1);
        VXCharacterAttributesUIController* controls = e.attributeWidgets();
        // 14 is the variation's own size; 12 here would mean that the controls had been filled
        // from the base.
        EXPECT_EQ(controls->lastSize(), 14);
        // The palette follows the editor, not a document.
        EXPECT_EQ(VXCharacterPalette::sharedPalette().frontClient(), &e);

        // Clearing a feature the variation does not have changes nothing.
        e.setOpentypeFeatureBitsMask(0, 0x80);
        // In the call above the second argument picks the bits to touch and the first gives their
        // values, so (0, 0x80) turns off a feature that is already off.
        EXPECT_FALSE(e.saveEnabled());

        // The pop-up takes the value first, then its action is called to carry that value into the
        // style. The other way round, the action would find the old size.
        controls->outlets().main_size->adjustToSize(20);
        controls->main_size();
        EXPECT_EQ(sizeIn(e.workingCopy(), 1), 20);
        EXPECT_EQ(sizeIn(e.workingCopy(), 0), 12);
        EXPECT_TRUE(e.saveEnabled());

        // Features: one turned on lands in the variation; asking for what
        // is already there marks nothing more.
        e.setOpentypeFeatureBitsMask(0x80, 0x80);
        ASSERT_TRUE(e.workingCopy()->opentypeFeaturesInVariation(1));
        // Kept for its address: after the repeated call the same pointer shows that the features
        // object was not rebuilt, which comparing values could not show.
        const VXOpenTypeFeatures* features = e.workingCopy()->opentypeFeaturesInVariation(1);
        e.setOpentypeFeatureBitsMask(0x80, 0x80);
        EXPECT_EQ(e.workingCopy()->opentypeFeaturesInVariation(1), features);

        // The language pop-up sets the variation's language.
        VXTextLanuagePopup* languages = e.languagePopup();
        ASSERT_GT(languages->numberOfItems(), 1);
        languages->selectItemAtIndex(1);
        e.textLangaugePopup();
        ASSERT_TRUE(e.workingCopy()->textLanguageInVariation(1));
        EXPECT_TRUE(pf::Ref<pf::Object>(e.workingCopy()->textLanguageInVariation(1))->isEqual(languages->textLanguage()));
        e.saveButton();
    }));
    EXPECT_EQ(sizeIn(style.get(), 1), 20);
    EXPECT_EQ(sizeIn(style.get(), 0), 12);

    // Stepping to another style keeps the variation shown.
    auto other = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Note"));
    // "Note" is given no attributes, so the variation kept does not depend on the new style
    // defining anything in it.
    editor->editStyle(other.get());
    EXPECT_EQ(editor->currentVariation(), 1);
}

TEST_F(CharacterStyleEditorTest, TheCharacterMenuAndPaletteOpenTheEditorOnTheChosenVariation)
{
    pf::Ref<VXCharacterStyle> style = leadStyle();
    pf::Ref<VXStyleSet> set = setOf(style);
    pf::Ref<VXDocumentStyleEnvironment> environment = VXDocumentStyleEnvironment::initWithStyleSet(set.get());
    VXNewCharacterStyleManager manager;
    // Asked for ahead of the run so that the hook can be set on it. The run below must then use
    // this same editor for the style; with another one the hook would not fire and shown would
    // stay at -1.
    auto* editor = dynamic_cast<VXCharacterStyleEditor*>(manager.styleEditorForCharacterStyle(style.get(), set.get(), true));
    ASSERT_TRUE(editor);
    int shown = -1;
    editor->didShow = [&shown](VXCharacterStyleEditor& e) {
        shown = e.currentVariation();
        e.cancelButton();
    };
    // "Lead" defines nothing in variation 3, so the choice has to be honoured for an empty
    // variation too. The result is false because the hook cancels.
    EXPECT_FALSE(manager.runPaletteStyleEditor(style.get(), environment.get(),
                                               VXCharacterStyleVariation::characterStyleVariationWithValue(3), false));
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(manager.styleEditors().empty());
}

TEST_F(CharacterStyleEditorTest, WhileItRunsEveryOtherPaletteIsTakenFromItsClientAndTheBlockerGoesAfter)
{
    pf::Ref<VXCharacterStyle> style = leadStyle();
    pf::Ref<VXStyleSet> set = setOf(style);
    SilentStatisticsClient document;
    // Registered before the editor exists, so that the null seen during the run is a removal and
    // not the state the palette began in.
    VXStatisticsPalette::sharedPalette().registerFrontClient(&document);
    IdleTableStyleClient table;
    VXTableStyleManager::sharedManager()->registerFrontTableStyleUIClient(&table);
    {
        // The inner block ends the editor's life before the last two checks, while the document
        // and table clients, declared outside it, outlive the editor.
        auto editor = pf::make<VXCharacterStyleEditor>(style.get(), set.get(), nullptr);
        run(*editor, [&](VXCharacterStyleEditor& e) {
            EXPECT_EQ(VXStatisticsPalette::sharedPalette().frontClient(), nullptr);
            EXPECT_EQ(VXTableStyleManager::sharedManager()->frontClient(), nullptr);
            // Unlike the statistics palette and the table style manager, this manager is not left
            // with null during the run: it gets a client that reports itself a blocker.
            VXCharacterStyleUIClient* styles = VXNewCharacterStyleManager::sharedManager()->frontClient();
            ASSERT_TRUE(styles);
            EXPECT_TRUE(styles->isBlocker());
            EXPECT_EQ(VXCharacterPalette::sharedPalette().frontClient(), &e);
            EXPECT_EQ(VXParagraphPalette::sharedPalette().frontClient(), &e);
            e.cancelButton();
        });
        EXPECT_EQ(VXNewCharacterStyleManager::sharedManager()->frontClient(), nullptr);
        // The editor keeps the palettes it took until it goes.
        EXPECT_EQ(VXCharacterPalette::sharedPalette().frontClient(), editor.get());
    }
    // The palettes hand out plain pointers, so the editor has to withdraw from both when it is
    // destroyed; otherwise they would name a dead object.
    EXPECT_EQ(VXCharacterPalette::sharedPalette().frontClient(), nullptr);
    EXPECT_EQ(VXParagraphPalette::sharedPalette().frontClient(), nullptr);
}

TEST_F(CharacterStyleEditorTest, AFontThatIsNotInstalledIsToldForTheVariationThatUsesIt)
{
    pf::Ref<VXCharacterStyle> style = leadStyle();
    // The base names no family, so whatever this machine has will do.
    pf::Ref<VXCharacterFont> generic =
        VXCharacterFont::characterFontWithFamilyFace(pf::Ref<pf::Object>(pf::Null::null()), pf::str("Regular"));
    // Main and secondary both get the font without a family, so that neither counts as missing
    // while the base is shown.
    style->setMainFontInVariation(generic.get(), 0);
    style->setSecondaryFontInVariation(generic.get(), 0);
    // Variation C names a family no machine has, read as from a document.
    style->setMainFontInVariation(VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(pf::str("Tarsin Nowhere Sans"),
                                                                                       pf::str("Regular"), true)
                                      .get(),
                                  2);
    auto editor = pf::make<VXCharacterStyleEditor>(style.get(), nullptr, nullptr);
    run(*editor, [](VXCharacterStyleEditor& e) {
        EXPECT_FALSE(e.missingFontWarningShown());
        // Moves the running editor to variation C, so the warning has to be worked out again on a
        // switch and not only at opening.
        e.variationTable(2);
        EXPECT_TRUE(e.missingFontWarningShown());
        e.resetOneVariation();
        EXPECT_FALSE(e.missingFontWarningShown());
        e.adjustMissingFontWarning(nullptr);
        EXPECT_FALSE(e.missingFontWarningShown());
        e.cancelButton();
    });
    // The reset touched the working copy and the session was cancelled, so the style still defines
    // variation C.
    EXPECT_TRUE(style->hasVariation(2));
}

// Three editors run in turn over one style: the first cancels, the second saves and the third
// reads, so the order of the runs matters. The first sets alignment 2 and the second saves 1, so
// the third's 1 has to come from the save.
TEST_F(CharacterStyleEditorTest, TheSamplesAlignmentAndDirectionAreTheSamplesAndSaveKeepsThemForTheNextEditor)
{
    pf::Ref<VXCharacterStyle> style = leadStyle();
    pf::Ref<VXStyleSet> set = setOf(style);
    pf::Ref<VXStyle> before = style->copyStyle(false);
    auto first = pf::make<VXCharacterStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_FALSE(run(*first, [](VXCharacterStyleEditor& e) {
        EXPECT_EQ(e.preview()->getText(), "The quick brown fox jumps over the lazy dog");
        e.setCurrentParagraphAttribute(xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(2)));
        e.setCurrentParagraphAttribute(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()));
        EXPECT_EQ(e.preview()->alignment(), 2u);
        EXPECT_EQ(e.preview()->direction(), 1u);
        // The setters take paragraph attributes, yet they reach only the preview: the style is not
        // marked as changed.
        EXPECT_FALSE(e.saveEnabled());
        e.cancelButton();
    }));
    // Cancel keeps nothing.
    auto second = pf::make<VXCharacterStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_TRUE(run(*second, [](VXCharacterStyleEditor& e) {
        EXPECT_EQ(e.preview()->alignment(), 0u);
        EXPECT_EQ(e.preview()->direction(), 0u);
        e.preview()->setText(QStringLiteral("Sphinx of black quartz"));
        e.setCurrentParagraphAttribute(xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(1)));
        e.setCurrentParagraphAttribute(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()));
        // The sample's settings do not turn Save on, so the new name gives this session a change
        // to the style itself. The field is filled first, then its action takes the text.
        e.nameField()->setStringValue(QStringLiteral("Lead 2"));
        e.styleName();
        e.saveButton();
    }));
    // The style took the name only: the sample's settings are not its own.
    EXPECT_EQ(style->styleName(), "Lead 2");
    // The old name goes back so that the comparison with the copy made before the runs covers
    // everything but the one expected difference.
    style->setName(QStringLiteral("Lead"));
    EXPECT_TRUE(style->isDeeplyEqualIgnoreStyleIDs(before.get(), false));
    auto third = pf::make<VXCharacterStyleEditor>(style.get(), set.get(), nullptr);
    run(*third, [](VXCharacterStyleEditor& e) {
        EXPECT_EQ(e.preview()->getText(), "Sphinx of black quartz");
        EXPECT_EQ(e.preview()->alignment(), 1u);
        EXPECT_EQ(e.preview()->direction(), 1u);
        e.cancelButton();
    });
}

} // namespace charstyleeditortest
