// The list facet on the flowed sample: levels stop at 9 and at leaving the
// list, a paragraph after a list continues it, a start number set at one
// level goes to every paragraph of the list, a list style applied between
// two lists restyles both, and list attributes copy and paste.

#include "text-editing/tests/FacetTestSupport.h"

#include "text-editing/attributes/VXListEditorImp.h"
#include "text-editing/pasteboard/VXPasteboard.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "structure-operations/lists/VXListOperations.h"

#include "pf/Number.h"

namespace {

using namespace editingtest;

class ListEditorTest : public FacetTest {
protected:
    void SetUp() override
    {
        FacetTest::SetUp();
        ASSERT_TRUE(doc_.model);
        facet_ = VXListEditorImp::editorWithOwner(editor_.get());
        editor_->setAttributeEditorForKey(facet_, VXListAttributesEditorKey);
        startEditing();
        // Four paragraphs of plain text to make lists of.
        const uint64_t place = at(QStringLiteral("English.")) + 8;
        select(place, 0);
        for (const char* word : {"alphaitem", "betaitem", "gammaitem", "deltaitem"}) {
            editor_->insertNewline();
            editor_->typeStringAtSelectionTextLanguage(QString::fromUtf8(word), nullptr);
        }
        endOfEvent();
        for (const char* word : {"alphaitem", "betaitem", "gammaitem", "deltaitem"}) {
            paragraphs_.push_back(at(QString::fromUtf8(word)));
            ASSERT_NE(paragraphs_.back(), pf::NotFound) << word;
        }
    }
    int levelOf(int paragraph) const
    {
        VXListLevel* level = listLevelAt(doc_.model->mainTextString(), paragraphs_[size_t(paragraph)]);
        return level ? level->value() : 0;
    }
    pf::Object* styleOf(int paragraph) const
    {
        return attributesAt(paragraphs_[size_t(paragraph)])->objectForKey(kListStyleKey);
    }
    void at(int paragraph) { select(paragraphs_[size_t(paragraph)], 0); }
    using FacetTest::at;

    pf::Ref<VXListEditorImp> facet_;
    std::vector<uint64_t> paragraphs_;
};

TEST_F(ListEditorTest, LevelsStopAtNineAndAtLeavingTheListAndAParagraphAfterAListContinuesIt)
{
    at(0);
    EXPECT_EQ(facet_->getStartAtIndex(), -1) << "not in a list";
    facet_->incrementListLevel();
    ASSERT_EQ(levelOf(0), 1);
    VXStyleSet* set = doc_.model->styleEnvironment()->styleSet();
    EXPECT_EQ(styleOf(0), set->listStylesArray()->defaultStyle()) << "no list around: the default list style";
    for (int i = 0; i < 12; ++i)
        facet_->incrementListLevel();
    EXPECT_EQ(levelOf(0), 9);
    for (int i = 0; i < 8; ++i)
        facet_->decrementListLevel();
    EXPECT_EQ(levelOf(0), 1);

    // The next paragraph enters the list before it, with its attributes.
    at(1);
    facet_->incrementListLevel();
    EXPECT_EQ(levelOf(1), 1);
    EXPECT_EQ(styleOf(1), styleOf(0));
    EXPECT_GE(facet_->getStartAtIndex(), 0);

    // Down from level 1, and resetting a selection, leave the list.
    facet_->decrementListLevel();
    EXPECT_EQ(levelOf(1), 0);
    select(paragraphs_[0], paragraphs_[1] - paragraphs_[0] + 1);
    facet_->incrementListLevel();
    ASSERT_EQ(levelOf(0) * levelOf(1), 2) << "one deeper, the other entering";
    facet_->resetListLevelToLevelZero();
    EXPECT_EQ(levelOf(0) + levelOf(1), 0);

    // Blocked styles: the placeholder style.
    pf::Ref<VXListStyle> placeholder =
        VXListStyle::initWithListStyleUniqueID(static_cast<VXListStyle*>(set->listStylesArray()->defaultStyle()), true);
    facet_->setBlockStyles(true);
    facet_->setPlaceholderListStyle(placeholder.get());
    at(3);
    facet_->incrementListLevel();
    EXPECT_EQ(styleOf(3), placeholder.get());
}

TEST_F(ListEditorTest, AStartNumberGoesToTheWholeListAndAStyleBetweenTwoListsRestylesBoth)
{
    // A list of the first two paragraphs, the second one level deeper.
    select(paragraphs_[0], paragraphs_[1] - paragraphs_[0] + 1);
    facet_->incrementListLevel();
    at(1);
    facet_->incrementListLevel();
    ASSERT_EQ(levelOf(1), 2);
    facet_->setCurrentListStartAtIndex(7);
    for (int p : {0, 1}) {
        auto* number = pf::as<pf::Number>(attributesAt(paragraphs_[size_t(p)])->objectForKey(kListStartAt(2)));
        ASSERT_TRUE(number) << p;
        EXPECT_EQ(number->longLongValue(), 7);
    }
    EXPECT_EQ(facet_->getStartAtIndex(), 7);
    EXPECT_FALSE(attributesAt(paragraphs_[2])->objectForKey(kListStartAt(2)));

    // A second list on the last paragraph; the third, between, takes a new
    // style and both lists with it.
    at(3);
    facet_->incrementListLevel();
    pf::Ref<VXListStyle> other = VXListStyle::initWithListStyleUniqueID(static_cast<VXListStyle*>(styleOf(0)), true);
    at(2);
    facet_->setCurrentListStyle(other.get());
    for (int p : {0, 1, 2, 3})
        EXPECT_EQ(styleOf(p), other.get()) << p;

    // Copied from the list, pasted onto a list elsewhere.
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::pasteboardWithName(QStringLiteral("list test"));
    pasteboard->clear();
    at(0);
    ASSERT_TRUE(facet_->canCopyRelevantAttributes(VXListAttributesEditorKey));
    facet_->copyRelevantAttributesToPasteboard(pasteboard.get(), VXListAttributesEditorKey);
    ASSERT_TRUE(pasteboard->dataForType(VXTarsinListAttributesPasteboardType));
    facet_->setCurrentListStyle(static_cast<VXListStyle*>(doc_.model->styleEnvironment()->styleSet()->listStylesArray()->defaultStyle()));
    ASSERT_NE(styleOf(0), other.get());
    EXPECT_TRUE(facet_->tryToPasteRelevantAttributesFromPasteboard(pasteboard.get(), VXListAttributesEditorKey));
    EXPECT_EQ(styleOf(0)->className(), other->className());

    // Outside a list nothing copies: a beep, the pasteboard unchanged.
    select(at(QStringLiteral("written")), 0);
    const int beeps = owner_->beeps;
    EXPECT_FALSE(facet_->canCopyRelevantAttributes(VXListAttributesEditorKey));
    facet_->copyRelevantAttributesToPasteboard(pasteboard.get(), VXListAttributesEditorKey);
    EXPECT_EQ(owner_->beeps, beeps + 1);
    const QByteArray before = packageBytes();
    facet_->setCurrentListStartAtIndex(3);
    EXPECT_EQ(packageBytes(), before);

    pf::Ref<VXListEditorImp> blocker = VXListEditorImp::blockerEditorWithOwner(editor_.get());
    at(0);
    blocker->incrementListLevel();
    EXPECT_EQ(packageBytes(), before);
    EXPECT_EQ(blocker->getStartAtIndex(), -1);
}

// The list palette and list style manager, writing down what they are told.
class RecordingListPalettes : public VXEditUIProvider, public VXListAttributesUI, public VXListStyleUI {
public:
    VXCharacterAttributesUI* characterAttributesUI() override { return nullptr; }
    VXCharacterStyleUI* characterStyleUI() override { return nullptr; }
    VXTextLanguageUI* textLanguageUI() override { return nullptr; }
    VXMarkerAttributesUI* markerAttributesUI() override { return nullptr; }
    VXListAttributesUI* listAttributesUI() override { return this; }
    VXListStyleUI* listStylesUI() override { return this; }
    void registerFrontListAttributesUIClient(VXListAttributesUIClient* c) override { note("palette", c); }
    void resignFrontListAttributesUIClient(VXListAttributesUIClient* c) override { note("palette resign", c); }
    void adjustForListAttributesUIClient(VXListAttributesUIClient* c) override { note("palette adjust", c); }
    void registerFrontListStyleUIClient(VXListStyleUIClient* c) override { note("styles", c); }
    void resignFrontListStyleUIClient(VXListStyleUIClient* c) override { note("styles resign", c); }
    void privateListStylesChanged(VXListStyleUIClient* c) override { note("styles private", c); }
    void selectedListStylesChanged(VXListStyleUIClient* c) override { note("styles selected", c); }
    QStringList events;

private:
    void note(const char* what, const void* client)
    {
        events << QString::fromUtf8(what) + (client ? QString() : QStringLiteral(" none"));
    }
};

TEST_F(ListEditorTest, TheListPalettesFollowTheFacetAndABlockerRegistersAsNone)
{
    RecordingListPalettes palettes;
    owner_->uiProvider = &palettes;
    // The first refresh also tells the manager the private styles as they are.
    facet_->registerWithManagers(VXListAttributesEditorKey);
    facet_->statusAdjust(VXListAttributesEditorKey);
    facet_->resignWithManagers(VXListAttributesEditorKey);
    EXPECT_EQ(palettes.events.join(QStringLiteral(", ")).toStdString(),
              "palette, styles, styles private, styles selected, palette adjust, palette resign, styles resign");
    // Through the editor's triggers: a selection move tells the palette.
    palettes.events.clear();
    at(1);
    EXPECT_TRUE(palettes.events.contains(QStringLiteral("palette adjust")));

    palettes.events.clear();
    pf::Ref<VXListEditorImp> blocker = VXListEditorImp::blockerEditorWithOwner(editor_.get());
    blocker->registerWithManagers(VXListAttributesEditorKey);
    blocker->statusAdjust(VXListAttributesEditorKey);
    blocker->resignWithManagers(VXListAttributesEditorKey);
    EXPECT_EQ(palettes.events.join(QStringLiteral(", ")).toStdString(), "palette none, styles none");
    owner_->uiProvider = nullptr;
}

TEST_F(ListEditorTest, ListStylesAreSavedFromAParagraphsOverridesAndCreatedFromIt)
{
    select(paragraphs_[0], paragraphs_[1] - paragraphs_[0] + 1);
    facet_->incrementListLevel();
    auto* style = static_cast<VXListStyle*>(styleOf(0));
    ASSERT_TRUE(style);
    VXStyleSet* set = doc_.model->styleEnvironment()->styleSet();
    ASSERT_TRUE(set->listStylesArray()->containsStyle(style));
    // Nothing overridden: nothing to save, and no beep.
    at(0);
    EXPECT_TRUE(facet_->getSaveListStyleChangesStyleName().isEmpty());
    const int beeps = owner_->beeps;
    const QByteArray plainList = packageBytes();
    facet_->saveListStyleChanges(QString());
    EXPECT_EQ(owner_->beeps, beeps);
    EXPECT_EQ(packageBytes(), plainList);

    // A level override: saved into the style under a new name.
    const double margin = style->levelAttributes()->count() > 0
                              ? pf::as<VXListLevelAttributes>(style->levelAttributes()->objectAtIndex(0))->marginPosition()
                              : 0;
    facet_->setCurrentListLevelOverride(
        VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(margin + 17).get());
    endOfEvent();
    EXPECT_EQ(facet_->getSaveListStyleChangesStyleName(), style->name());
    facet_->saveListStyleChanges(QStringLiteral("Wide list"));
    EXPECT_EQ(style->name(), QStringLiteral("Wide list"));
    EXPECT_EQ(pf::as<VXListLevelAttributes>(style->levelAttributes()->objectAtIndex(0))->marginPosition(), margin + 17);

    // A new style from the list: a copy named after it, in the set, on
    // the whole list; the user's edit decides without a name.
    const uint64_t setCount = set->listStylesArray()->count();
    pf::Ref<VXListStyle> made = facet_->createNewListStyleNewStyleName(nullptr, QString());
    ASSERT_TRUE(made);
    EXPECT_EQ(owner_->styleEdits, 1);
    EXPECT_EQ(made->name(), QStringLiteral("Wide list copy"));
    EXPECT_NE(made.get(), style);
    EXPECT_EQ(set->listStylesArray()->count(), setCount + 1);
    EXPECT_EQ(styleOf(0), made.get());
    EXPECT_EQ(styleOf(1), made.get());
    owner_->confirmStyleEdits = false;
    EXPECT_FALSE(facet_->createNewListStyleNewStyleName(nullptr, QString())) << "cancelled";
    EXPECT_EQ(set->listStylesArray()->count(), setCount + 1);
    // Outside a list the style passed in is the base.
    at(3);
    pf::Ref<VXListStyle> named = facet_->createNewListStyleNewStyleName(style, QStringLiteral("Numbered"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->name(), QStringLiteral("Numbered"));
    EXPECT_EQ(styleOf(3), named.get());

    // A locked set refuses both, with the alert.
    pf::Ref<VXStyleSetLockingState> unlocked(set->lockingState());
    set->setLockingState(VXStyleSetLockingState::lockingStateWithValue(1));
    at(0);
    const int alerts = owner_->lockedAlerts;
    EXPECT_FALSE(facet_->createNewListStyleNewStyleName(nullptr, QStringLiteral("Refused")));
    EXPECT_EQ(owner_->lockedAlerts, alerts + 1);
    set->setLockingState(unlocked.get());
    // With styles blocked nothing is saved or made.
    facet_->setBlockStyles(true);
    EXPECT_FALSE(facet_->createNewListStyleNewStyleName(style, QStringLiteral("Blocked")));
    EXPECT_TRUE(facet_->getSaveListStyleChangesStyleName().isEmpty());
}

} // namespace
