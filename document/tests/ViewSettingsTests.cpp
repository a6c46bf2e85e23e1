// What a document stores of its window: the option bits and their
// dictionaries, the outline pane's state, each pane's zoom and spread; and
// the user's defaults a new document takes.

#include "document/tests/DocumentTestSupport.h"

#include "foundation/testing/LogCapture.h"

#include "document/settings/VXAspectConfiguration.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/colors/VXColor.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "document/settings/VXNewDocumentDefaults.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "document/settings/VXViewOptions.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

#include "pf/Data.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <optional>
#include <vector>

namespace {

// The three bars are written under their own keys with false spelled out, so a stored dictionary
// says outright that a bar is hidden. Reading is more lenient: a key that is missing counts as
// off, and a null dictionary gives 0.
TEST(ViewOptions, WindowBarsByKey)
{
    auto dictionary = dictionaryWithWindowViewOptions(VXWindowViewToolbar | VXWindowViewBottomBar);
    EXPECT_TRUE(dictionary->isEqual(pf::Dictionary::withStringKeys(
                                        {{"toolbar", pf::numBool(true)}, {"ruler", pf::numBool(false)}, {"bottom-bar", pf::numBool(true)}})
                                        .get()));
    EXPECT_EQ(getWindowViewOptions(dictionary.get()), VXWindowViewToolbar | VXWindowViewBottomBar);
    EXPECT_EQ(getWindowViewOptions(pf::Dictionary::withStringKeys({{"ruler", pf::numBool(true)}}).get()), VXWindowViewRuler);
    EXPECT_EQ(getWindowViewOptions(nullptr), 0u);

    // Older documents kept two of the bars among the document's options.
    const auto older = pf::Dictionary::withStringKeys({{"toolbar", pf::numBool(false)}, {"paragraph-ruler", pf::numBool(true)}});
    // The old dictionary is laid over the bits passed in. Here toolbar=false clears a bit that was
    // set, paragraph-ruler=true sets the ruler, and the bottom bar, which the dictionary does not
    // mention, keeps its value.
    EXPECT_EQ(readDeprecatedViewOptionsToWindowViewOptions(older.get(), VXWindowViewToolbar | VXWindowViewBottomBar),
              VXWindowViewRuler | VXWindowViewBottomBar);
    // With neither old key present the bits come back as they went in, so 5 stays 5.
    EXPECT_EQ(readDeprecatedViewOptionsToWindowViewOptions(pf::Dictionary::create().get(), 5u), 5u);
}

// Writing and reading are not mirror images where a key is missing. The writer puts down all its
// keys, while the reader has to fill in a default, and for two of the frames that default is on.
TEST(ViewOptions, DocumentOptionsByKeyWithTheirDefaults)
{
    // Each row pairs a key with its bit number. The numbers have gaps, with nothing for 9 to 21,
    // 27 or 29, so a position in this table says nothing about the bit.
    const std::pair<const char*, int> rows[] = {
        {"space", 0},           {"tab", 1},              {"paragraph-break", 2},         {"line-break", 3},
        {"page-break", 4},      {"soft-hyphen", 5},      {"column-break", 6},            {"section-break", 7},
        {"pageStyle-break", 8}, {"formula-frame", 22},   {"hyperlink-frame", 23},        {"reference-frame", 24},
        {"autotitle-frame", 25}, {"citation-frames", 26}, {"header-and-footer-frames", 28}, {"invisible-table-lines", 30},
        {"page-margins", 31},
    };
    for (const auto& [key, bit] : rows) {
        // The shift is done on an unsigned 1 because page-margins uses bit 31, the top bit of the
        // 32.
        const uint32_t only = 1u << bit;
        auto shown = dictionaryWithDocumentViewOptions(only);
        // The dictionary holds all 17 keys of the table whichever bit is set, plus the toolbar and
        // paragraph-ruler entries checked at the end of this test, so 19 in all.
        EXPECT_EQ(shown->count(), std::size(rows) + 2);
        EXPECT_TRUE(pf::boolValue(shown->objectForKey(key))) << key;
        // The round trip gives back exactly one bit because the writer stored formula-frame and
        // reference-frame as false. Had it left out keys that are off, the reader would have
        // switched those two frames on again.
        EXPECT_EQ(getDocumentViewOptions(shown.get()), only) << key;
        // One key set alone; the two frames shown by default stay shown.
        EXPECT_EQ(getDocumentViewOptions(pf::Dictionary::withStringKeys({{key, pf::numBool(true)}}).get()),
                  only | VXDocumentViewFormulaFrame | VXDocumentViewReferenceFrame)
            << key;
    }
    EXPECT_EQ(getDocumentViewOptions(pf::Dictionary::create().get()), VXDocumentViewFormulaFrame | VXDocumentViewReferenceFrame);
    // An explicit false beats the default, which is the one way a stored dictionary can read as 0.
    EXPECT_EQ(getDocumentViewOptions(pf::Dictionary::withStringKeys(
                                         {{"formula-frame", pf::numBool(false)}, {"reference-frame", pf::numBool(false)}})
                                         .get()),
              0u);

    // Whatever the options, older readers find their bars shown.
    auto none = dictionaryWithDocumentViewOptions(0);
    EXPECT_TRUE(pf::boolValue(none->objectForKey("toolbar")));
    EXPECT_TRUE(pf::boolValue(none->objectForKey("paragraph-ruler")));
}

// Options travel as named keys, so a bit with no name cannot survive storage. The expected
// 0xD7400000 is bits 22, 24, 25, 26, 28, 30 and 31, and each of them has a row in the table of the
// test above.
TEST(ViewOptions, BitsWithoutKeysAreLostOnTheWayThroughAPackage)
{
    auto shown = dictionaryWithDocumentViewOptions(VXDefaultDocumentViewOptions);
    auto package = documentPackage(pf::Dictionary::withStringKeys({{"show-options", shown}}).get());
    auto read = documentRead(package.get(), {{"show-options", VXXMLDictionaryBuilder::builderWithSingleBuilder(
                                                                  VXXMLNSNumberBuilder::builder())}});
    // This must stop the test when the package cannot be read, since the next line goes through
    // the pointer.
    ASSERT_TRUE(read);
    EXPECT_EQ(getDocumentViewOptions(pf::as<pf::Dictionary>(read->objectForKey("show-options"))), 0xD7400000u);
}

// The test has two halves: the older dictionary is converted and compared with today's keys, then
// the converted state is extended and sent through a package.
TEST(OutlineState, OlderFormIsConvertedAndTheStateRoundTrips)
{
    // The old treeSpec packs two numbers into 64 bits, the level in the upper 32 and the index in
    // the lower 32. (2 << 32) | 5 must therefore come out as tag-level 2 and tag-index 5. The
    // string among the trees is there to be dropped without harming its neighbour, and the plain
    // number 1 among the flags must turn into yes.
    auto old = pf::Dictionary::withStringKeys({
        {"mainMapDisclosureStates", pf::Array::withObjects({pf::numBool(true), pf::numBool(false), pf::num(1)})},
        {"treeDictionaries",
         pf::Array::withObjects({pf::Dictionary::withStringKeys({{"treeSpec", pf::numUnsigned((uint64_t(2) << 32) | 5)},
                                                                 {"treeOpenState", pf::numBool(true)}}),
                                 pf::str("not a tree")})},
        {"kDisplayTagsSeparately", pf::numBool(false)},
    });
    auto state = convertOldOutlineStateDictionary(old.get());
    // Expected flags are built from the VXBool objects, the kind of value used for today's form
    // throughout this test.
    auto yes = pf::Ref<pf::Object>(VXBool::yes());
    auto no = pf::Ref<pf::Object>(VXBool::no());
    auto expected = pf::Dictionary::withStringKeys({
        {"disclosure-states", pf::Array::withObjects({yes, no, yes})},
        {"tag-dictionaries", pf::Array::withObjects({pf::Dictionary::withStringKeys(
                                 {{"tag-level", pf::num(2)}, {"tag-index", pf::num(5)}, {"tag-tree-open", yes}})})},
        {"display-tags-separately", no},
    });
    EXPECT_TRUE(state->isEqual(expected.get())) << pf::describe(state.get()).toStdString();
    EXPECT_FALSE(state->objectForKey("show-comments")) << "the older form had none";

    // Today's state, with a subtree entry, through a package.
    auto current = state->mutableCopy();
    // This key and the subtree keys below have no counterpart in the old dictionary above, so they
    // are added by hand to bring them under the round trip too.
    current->setObjectForKey(yes, "show-comments");
    // The converted entry is replaced by one with a closed tag and an open subtree. The two flags
    // differ, so a reader that mixed them up would fail the comparison.
    current->setObjectForKey(pf::Array::withObjects({pf::Dictionary::withStringKeys({{"tag-level", pf::num(1)},
                                                                                   {"tag-index", pf::num(0)},
                                                                                   {"tag-tree-open", no},
                                                                                   {"subtree-identification", pf::str("x-1")},
                                                                                   {"subtree-is-open", yes}})}),
                             "tag-dictionaries");
    auto read = documentRead(documentPackage(pf::Dictionary::withStringKeys({{"outline-state", current}}).get()).get(),
                             {{"outline-state", VXOutlineStateDictionaryBuilder()}});
    ASSERT_TRUE(read);
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(read->objectForKey("outline-state"), current.get(), false))
        << pf::describe(read->objectForKey("outline-state")).toStdString();
}

// A nominal zoom value folds mode and percentage into one number: 1 is fit width, 2 is fit page,
// and other values such as 137.5 are a percentage in explicit mode, whose mode value is 0. The
// checks go both ways between that number and the separate mode and value.
TEST(AspectConfiguration, ZoomModesAndValues)
{
    // A null spread mode is accepted and reads back as mode 0.
    auto fitPage = VXAspectConfiguration::initWithNominalZoomValueSpreadModeViewSize(2, nullptr, 0);
    EXPECT_EQ(fitPage->zoomMode(), VXZoomMode::zoomModeWithValue(2));
    EXPECT_EQ(pf::doubleValue(fitPage->zoomValue()), 100) << "fit page shows as 100 %, not 2 %";
    EXPECT_EQ(fitPage->spreadMode(), VXSpreadMode::spreadModeWithValue(0));
    auto explicitZoom = VXAspectConfiguration::aspectConfigurationWithZoomModeZoomValueSpreadMode(
        VXZoomMode::zoomModeWithValue(0), pf::numDouble(137.5).get(), VXSpreadMode::spreadModeWithValue(3));
    EXPECT_EQ(explicitZoom->nominalZoomValue(), 137.5);
    EXPECT_EQ(explicitZoom->zoomMode(), VXZoomMode::zoomModeWithValue(0));
    // Outside explicit mode the percentage has no say in the nominal value: fit width with 150
    // gives 1, not 150.
    EXPECT_EQ(VXAspectConfiguration::initWithZoomModeZoomValueSpreadModeViewSize(VXZoomMode::zoomModeWithValue(1),
                                                                                 pf::num(150).get(), nullptr, 0)
                  ->nominalZoomValue(),
              1);
    auto standard = VXAspectConfiguration::aspectConfiguration();
    EXPECT_EQ(standard->nominalZoomValue(), 100);
    // Each setter hands back another configuration and carries the remaining fields along, so
    // after the chain the view size is 420 and the zoom is still 100.
    auto wider = standard->aspectConfigurationBySettingViewSize(420)->aspectConfigurationBySettingSpreadMode(
        VXSpreadMode::spreadModeWithValue(1));
    EXPECT_EQ(wider->viewSize(), 420);
    EXPECT_EQ(wider->nominalZoomValue(), 100);
    EXPECT_EQ(standard->viewSize(), 0) << "values are never changed in place";
    // Setting the nominal value also sets the mode, so 1 switches an explicit 100 % to fit width
    // rather than to a zoom of 1 %.
    EXPECT_EQ(wider->aspectConfigurationBySettingNominalZoomValue(1)->zoomMode(), VXZoomMode::zoomModeWithValue(1));
}

TEST(AspectConfiguration, StoredFormRoundTripsAndHandWrittenFormsRead)
{
    auto configuration = VXAspectConfiguration::initWithNominalZoomValueSpreadModeViewSize(
        125, VXSpreadMode::spreadModeWithValue(1), 300.5);
    auto package = documentPackage(pf::Dictionary::withStringKeys({{"v", configuration}}).get());
    // The whole element is searched for as text, which pins the order of the children, the names
    // used for the modes and the number format: 125 is written without a decimal point, 300.5
    // keeps its fraction. A change to any of these changes the stored form.
    EXPECT_NE(documentMainXML(package.get())
                  .indexOf(QStringLiteral("<v><zoom-mode value='explicit'/><zoom-value value='125'/>"
                                          "<spread-mode value='two-up'/><view-size value='300.5'/></v>")),
              -1)
        << documentMainXML(package.get()).toStdString();
    auto read = documentRead(package.get(), {{"v", VXAspectConfiguration::xmlBuilder()}});
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->objectForKey("v")->isEqual(configuration.get()));

    // One hand-written element body with the three values it must read as.
    struct Case {
        const char* content;
        double nominal;
        int spread;
        double viewSize;
    };
    // The first row shows that fit-page wins over a stored percentage. The second has no zoom-mode
    // and is read as explicit, so its 80 counts. The third carries an unknown child, which must be
    // skipped and not fail the read. Where the spread or the view size is missing, 0 is expected.
    const Case cases[] = {
        {"<zoom-mode value='fit-page'/><zoom-value value='150'/>", 2, 0, 0},
        {"<zoom-value value='80'/><spread-mode value='spread'/><view-size value='12'/>", 80, 3, 12},
        {"<zoom-mode value='fit-width'/><unknown value='1'/>", 1, 0, 0},
    };
    for (const Case& c : cases) {
        // The body is wrapped in a v element inside a full archive, so it goes through the same
        // builder as the stored form above.
        auto handWritten = documentReadXML(documentArchiveXML(QStringLiteral("<v>%1</v>").arg(QString::fromLatin1(c.content))),
                                           {{"v", VXAspectConfiguration::xmlBuilder()}});
        ASSERT_TRUE(handWritten) << c.content;
        auto* value = pf::as<VXAspectConfiguration>(handWritten->objectForKey("v"));
        // The cast result is checked on its own, so an object of another class stops the test here
        // and not at the calls below.
        ASSERT_TRUE(value) << c.content;
        EXPECT_EQ(value->nominalZoomValue(), c.nominal) << c.content;
        EXPECT_EQ(value->spreadMode(), VXSpreadMode::spreadModeWithValue(c.spread)) << c.content;
        EXPECT_EQ(value->viewSize(), c.viewSize) << c.content;
    }
}

// ---- new-document defaults ----

// A document model as far as the defaults reach it: records what it is told.
class RecordingSettingsTarget : public VXNewDocumentSettingsTarget {
public:
    void setNormalWindowViewOptions(uint32_t options) override { normal = options; }
    void setFullscreenWindowViewOptions(uint32_t options) override { fullscreen = options; }
    void setDocumentViewOptions(uint32_t options) override { documentOptions = options; }
    void setCompactViewMode(bool value) override { compact = value; }
    void clearAspectConfigurations() override { aspects.clear(); }
    // The list grows to reach the index and never shrinks, because the new size is the larger of
    // the old size and index + 1. Slots skipped on the way are null references.
    void setAspectConfigurationAtIndex(VXAspectConfiguration* configuration, uint64_t index) override
    {
        aspects.resize(std::max<size_t>(aspects.size(), index + 1));
        aspects[index] = pf::Ref<VXAspectConfiguration>(configuration);
    }
    // The pointer is lent out. The target keeps the reference, so a setup fetched here is good
    // until another one is set.
    VXTarsinDocumentSetup* documentSetup() const override { return setup.get(); }
    void setDocumentSetup(VXTarsinDocumentSetup* value) override { setup = pf::Ref<VXTarsinDocumentSetup>(value); }
    VXTarsinDocumentInfo* documentInfo() const override { return info.get(); }
    void applyDefaultStyleSet(VXStyleSet* styleSet, VXParagraphDirection* direction) override
    {
        appliedStyleSet = styleSet;
        appliedDirection = direction;
    }

    // Optionals tell a setter that was not called from one that was called with 0 or false, which
    // plain integers could not.
    std::optional<uint32_t> normal, fullscreen, documentOptions;
    std::optional<bool> compact;
    // The target starts with two panes on purpose. Applying the defaults must leave one, so a
    // missing clear shows up as a wrong count.
    std::vector<pf::Ref<VXAspectConfiguration>> aspects{VXAspectConfiguration::aspectConfiguration(),
                                                        VXAspectConfiguration::aspectConfiguration()};
    pf::Ref<VXTarsinDocumentSetup> setup = VXTarsinDocumentSetup::create();
    pf::Ref<VXTarsinDocumentInfo> info = VXTarsinDocumentInfo::create();
    // These two are plain pointers kept for comparison and hold nothing alive. The style set
    // belongs to the source in the test.
    VXStyleSet* appliedStyleSet = nullptr;
    VXParagraphDirection* appliedDirection = nullptr;
};

// Serves style sets from a plain list in the order given. Both lookups return a borrowed pointer,
// or null when nothing fits, and the list must keep the set alive while that pointer is in use.
class ListedStyleSets : public VXDefaultStyleSetSource {
public:
    // Validity is not looked at here, so an invalid set is found by its ID. The fallback test
    // depends on that.
    VXStyleSet* styleSetWithID(const QString& stylesetID) override
    {
        for (const auto& set : sets)
            if (set->stylesetID() == stylesetID)
                return set.get();
        return nullptr;
    }
    VXStyleSet* firstValidSet() override
    {
        for (const auto& set : sets)
            if (set->isValidStyleSet())
                return set.get();
        return nullptr;
    }
    std::vector<pf::Ref<VXStyleSet>> sets;
};

// These tests write to the process's standard user defaults, which outlive a single test, so the
// fixture clears its keys both before and after each one.
class NewDocumentDefaultsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        // A key that a test stores has to be in this list. One left out would keep its value into
        // the next test and change what that test sees as unset.
        for (const QString& key : {VXDefaultNormalWindowViewOptionsKey, VXDefaultFullscreenWindowViewOptionsKey,
                                   VXDefaultDocumentViewOptionsKey, VXDefaultDocumentViewModeKey, VXDefaultSpreadModeKey,
                                   VXDefaultZoomModeKey, VXDefaultZoomValueKey, VXDefaultDocumentSetupKey,
                                   VXDefaultStyleSetIDKey, VXDefaultDocumentVariableValuesKey})
            defaults()->removeObjectForKey(key);
    }
    void TearDown() override
    {
        SetUp();
    }
    static pf::UserDefaults* defaults() { return pf::UserDefaults::standard(); }

    // Builds a set that the defaults accept by putting one style into each of nine style arrays.
    // The set named "Empty" in the fallback test has no styles added and serves as the invalid
    // one.
    static pf::Ref<VXStyleSet> validStyleSet(const QString& name)
    {
        auto set = VXStyleSet::initWithName(name);
        set->characterStylesArray()->addStyle(VXCharacterStyle::defaultCharacterStyle());
        set->paragraphStylesArray()->addStyle(VXParagraphStyle::defaultParagraphStyle());
        set->listStylesArray()->addStyle(VXListStyle::defaultListStyle());
        set->sectionStylesArray()->addStyle(VXSectionStyle::defaultSectionStyle());
        set->pageStylesArray()->addStyle(VXPageStyle::defaultPageStyle());
        set->noteStylesArray()->addStyle(VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                                             QStringLiteral("Notes"), VXCharacterStyle::defaultCharacterStyle(),
                                             VXParagraphStyle::defaultParagraphStyle())
                                             .get());
        // The index style is made from the set itself, so the set has to exist before it.
        set->indexStylesArray()->addStyle(VXIndexStyle::initWithNameStyleSet(QStringLiteral("Index"), set.get()).get());
        set->tableStylesArray()->addStyle(VXTableStyle::defaultTableStyle().get());
        set->autotitleStylesArray()->addStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
        return set;
    }
};

// With nothing stored, the target must hear nothing about bars, options or compact mode. The panes
// are the exception: both are cleared and one standard configuration is put in their place.
TEST_F(NewDocumentDefaultsTest, WithoutDefaultsOnlyTheFirstPaneIsReset)
{
    RecordingSettingsTarget target;
    auto setup = target.setup;
    ListedStyleSets styleSets;
    styleSets.sets.push_back(validStyleSet(QStringLiteral("Only")));
    VXApplyOldDefaults(target, &styleSets);
    EXPECT_FALSE(target.normal || target.fullscreen || target.documentOptions || target.compact);
    ASSERT_EQ(target.aspects.size(), 1u);
    EXPECT_TRUE(target.aspects[0]->isEqual(VXAspectConfiguration::aspectConfiguration().get()));
    EXPECT_EQ(target.setup, setup);
    // A valid style set is on offer and is still not applied. Falling back to the first valid set
    // needs a stored ID to start from.
    EXPECT_EQ(target.appliedStyleSet, nullptr);
    EXPECT_EQ(target.info->variablesArray(), VXTarsinDocumentInfo::defaultDocumentVariableValues());
}

TEST_F(NewDocumentDefaultsTest, EveryStoredDefaultIsApplied)
{
    ListedStyleSets styleSets;
    // The chosen set stands second, so a lookup that ignored the ID and took the first valid set
    // would fail.
    styleSets.sets = {validStyleSet(QStringLiteral("First")), validStyleSet(QStringLiteral("Chosen"))};
    defaults()->setObjectForKey(dictionaryWithWindowViewOptions(VXWindowViewRuler), VXDefaultNormalWindowViewOptionsKey);
    defaults()->setObjectForKey(dictionaryWithWindowViewOptions(VXWindowViewToolbar | VXWindowViewBottomBar),
                                VXDefaultFullscreenWindowViewOptionsKey);
    // One key is on, one is off and reference-frame is missing. That gives bit 0 for space, no
    // formula frame, and the reference frame by default, which is the value expected below.
    defaults()->setObjectForKey(pf::Dictionary::withStringKeys({{"space", pf::numBool(true)}, {"formula-frame", pf::numBool(false)}}),
                                VXDefaultDocumentViewOptionsKey);
    defaults()->setIntegerForKey(1, VXDefaultDocumentViewModeKey);
    defaults()->setStringForKey(QStringLiteral("four-up"), VXDefaultSpreadModeKey);
    // Mode 0 is explicit zoom, which is needed for the 175 stored next to count.
    defaults()->setIntegerForKey(0, VXDefaultZoomModeKey);
    defaults()->setDoubleForKey(175, VXDefaultZoomValueKey);
    defaults()->setStringForKey(styleSets.sets[1]->stylesetID(), VXDefaultStyleSetIDKey);
    // Two values are stored although the document has more variables. They replace the first two,
    // and the third must keep its built-in text.
    defaults()->setObjectForKey(pf::Array::withObjects({pf::str("My Title"), pf::str("My Subject")}),
                                VXDefaultDocumentVariableValuesKey);

    RecordingSettingsTarget target;
    // The direction is set on the target's own setup before the call. No setup is stored in this
    // test, so this one stays in place and supplies the direction handed over with the style set.
    target.setup->setBindingDirection(VXParagraphDirection::rightToLeft());
    VXApplyOldDefaults(target, &styleSets);
    EXPECT_EQ(target.normal, VXWindowViewRuler);
    EXPECT_EQ(target.fullscreen, VXWindowViewToolbar | VXWindowViewBottomBar);
    EXPECT_EQ(target.documentOptions, 1u | VXDocumentViewReferenceFrame);
    EXPECT_EQ(target.compact, true);
    ASSERT_EQ(target.aspects.size(), 1u);
    // The stored name "four-up" must arrive as spread mode 2, and the view size of a new pane is
    // 0.
    EXPECT_TRUE(target.aspects[0]->isEqual(VXAspectConfiguration::initWithNominalZoomValueSpreadModeViewSize(
                                               175, VXSpreadMode::spreadModeWithValue(2), 0)
                                               .get()));
    EXPECT_EQ(target.appliedStyleSet, styleSets.sets[1].get());
    EXPECT_EQ(target.appliedDirection, VXParagraphDirection::rightToLeft()) << "the setup's binding direction";
    EXPECT_EQ(target.info->variableWithIndex(0), QStringLiteral("My Title"));
    EXPECT_EQ(target.info->variableWithIndex(1), QStringLiteral("My Subject"));
    EXPECT_EQ(target.info->variableWithIndex(2), QStringLiteral("<author>"));

    // A compact mode other than 1 is the page view.
    defaults()->setIntegerForKey(0, VXDefaultDocumentViewModeKey);
    // The same target is used again, so false here also shows that the earlier true was
    // overwritten.
    VXApplyOldDefaults(target, &styleSets);
    EXPECT_EQ(target.compact, false);
}

// Runs the mode and value keys through their combinations by calling the function that builds the
// first pane's configuration, with no target involved.
TEST_F(NewDocumentDefaultsTest, TheFirstPanesZoom)
{
    // An empty optional means that the key is not stored at all, which is a different case from a
    // stored 0.
    struct Case {
        std::optional<double> mode;
        std::optional<double> value;
        double nominal;
    };
    const Case cases[] = {
        {std::nullopt, 80, 100},   // no mode: 100 whatever the value
        {0, 80, 80},               // explicit: the value
        {1, 80, 1},                // fit width
        {2, 80, 2},                // fit page
        {0, std::nullopt, 100},    // explicit without a value keeps 100
        {0, 0, 100},
        {0, -20, 100},
        {3, 250, 250},             // any other mode is explicit
    };
    for (const Case& c : cases) {
        // Both keys are removed at the start of each round. Otherwise a row without a value would
        // still see the one stored by the row before it.
        defaults()->removeObjectForKey(VXDefaultZoomModeKey);
        defaults()->removeObjectForKey(VXDefaultZoomValueKey);
        if (c.mode)
            defaults()->setDoubleForKey(*c.mode, VXDefaultZoomModeKey);
        if (c.value)
            defaults()->setDoubleForKey(*c.value, VXDefaultZoomValueKey);
        EXPECT_EQ(VXDefaultAspectConfiguration()->nominalZoomValue(), c.nominal)
            << (c.mode ? *c.mode : -1) << " " << (c.value ? *c.value : -1);
    }
    // A spread name that is not known falls back to mode 0 and does not disturb the rest.
    defaults()->setStringForKey(QStringLiteral("no-such-mode"), VXDefaultSpreadModeKey);
    EXPECT_EQ(VXDefaultAspectConfiguration()->spreadMode(), VXSpreadMode::spreadModeWithValue(0));
}

TEST_F(NewDocumentDefaultsTest, StyleSetFallsBackToTheFirstValidSet)
{
    auto invalid = VXStyleSet::initWithName(QStringLiteral("Empty"));
    ListedStyleSets styleSets;
    styleSets.sets = {invalid, validStyleSet(QStringLiteral("Valid"))};
    RecordingSettingsTarget target;

    // The ID belongs to a set that can be found but is not valid, so finding it is not enough and
    // the second set must be taken.
    defaults()->setStringForKey(invalid->stylesetID(), VXDefaultStyleSetIDKey);
    VXApplyOldDefaults(target, &styleSets);
    EXPECT_EQ(target.appliedStyleSet, styleSets.sets[1].get());

    target.appliedStyleSet = nullptr;
    // This ID matches no set in the list, the other way to reach the fallback.
    defaults()->setStringForKey(QStringLiteral("VXSS-gone"), VXDefaultStyleSetIDKey);
    VXApplyOldDefaults(target, &styleSets);
    EXPECT_EQ(target.appliedStyleSet, styleSets.sets[1].get());

    // The pointer is cleared between the steps, so a call that applied nothing could not pass on
    // the result of the step before.
    target.appliedStyleSet = nullptr;
    styleSets.sets = {invalid};
    VXApplyOldDefaults(target, &styleSets);
    EXPECT_EQ(target.appliedStyleSet, nullptr) << "no valid set: the document keeps its own";
}

} // namespace
