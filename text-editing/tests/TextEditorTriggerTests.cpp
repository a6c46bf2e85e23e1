// The text editor's deferred triggers, its working and focus states and its
// settings: triggers raised inside nested brackets run once, in their fixed
// order, at the outermost enable; an unbalanced enable is logged and
// recovers; an idle editor drops its triggers; settings changed while an
// editor is open take effect at its next keystroke.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/testing/ModelEditorOwner.h"

#include "foundation/testing/LogCapture.h"

#include "pf/Number.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using namespace editingtest;

// Records the spelling trigger, which the spelling layer fills.
class RecordingTextEditor : public VXTextEditor {
public:
    RecordingTextEditor(VXTextEditorOwner* owner, QStringList* events) : VXTextEditor(owner), events_(events) {}

protected:
    void updateSpellingMarksAroundSelection() override { *events_ << QStringLiteral("spelling"); }

private:
    QStringList* events_;
};

class TextEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_ = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc_.model);
        owner_ = std::make_unique<ModelEditorOwner>(doc_.model.get(), doc_.documentView.get());
        editor_ = pf::make<RecordingTextEditor>(owner_.get(), &owner_->events);
        editor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            doc_.model->textWrapper(), true, false, true, true);
        editor_->setAttributeEditorForKey(pf::make<RecordingFacet>(&owner_->events), VXCharacterAttributesEditorKey);
    }
    void TearDown() override
    {
        VXTextEditor::setTypographerQuotesEnabled(false);
        VXTextEditor::setDefaultTypographeQuotesOptions(nullptr);
    }
    uint64_t englishOffset() const
    {
        return uint64_t(doc_.model->mainTextString()->string().indexOf(sample::kEnglishSentence));
    }

    OpenedDocument doc_;
    std::unique_ptr<ModelEditorOwner> owner_;
    pf::Ref<RecordingTextEditor> editor_;
};

TEST_F(TextEditorTest, NestedTriggersRunOnceInTheirOrderAtTheOutermostEnable)
{
    editor_->startWorking();
    editor_->setSelectedRange(pf::makeRange(englishOffset() + 5, 0));
    RecordingView* view = doc_.documentView->view();
    // A marker in the typing attributes shows whether the null style was
    // taken again from the text before the facets heard of the change.
    editor_->mutableNullStyle()->setObjectForKey(pf::Number::withBool(true), QStringLiteral("marker"));
    bool markerGoneBeforeStringModel = false;
    owner_->events.clear();
    view->scrolls.clear();

    editor_->disableEditorTriggers();
    editor_->disableEditorTriggers();
    editor_->triggerSpellingMarksUpdate();
    editor_->triggerStatusAdjust();
    editor_->triggerPaletteRegistration();
    editor_->triggerScrollToShowCharacterEdge(VXCharacterEdgeMake(englishOffset(), true));
    editor_->triggerScrollToSelection(2);
    editor_->triggerStringModelChanged();
    editor_->triggerPickupNullStyleFromCaret();
    editor_->triggerSpellingMarksUpdate();   // raised twice, runs once
    editor_->enableEditorTriggers();
    EXPECT_TRUE(owner_->events.isEmpty());
    EXPECT_TRUE(view->scrolls.empty());
    markerGoneBeforeStringModel = !editor_->mutableNullStyle()->objectForKey(QStringLiteral("marker"));
    EXPECT_FALSE(markerGoneBeforeStringModel);

    owner_->events << QStringLiteral("outermost enable");
    editor_->enableEditorTriggers();
    EXPECT_FALSE(editor_->mutableNullStyle()->objectForKey(QStringLiteral("marker")));
    EXPECT_EQ(owner_->events, (QStringList{QStringLiteral("outermost enable"), QStringLiteral("string model"),
                                           QStringLiteral("palettes"), QStringLiteral("facet status"),
                                           QStringLiteral("owner status"), QStringLiteral("spelling")}));
    // The scroll to the selection (forced, centred) comes before the one to
    // the character edge (behaviour 1: not forced, centred).
    ASSERT_EQ(view->scrolls.size(), 2u);
    EXPECT_TRUE(view->scrolls[0].force);
    EXPECT_FALSE(view->scrolls[1].force);
    EXPECT_TRUE(view->scrolls[1].center);

    // Nothing is left pending.
    owner_->events.clear();
    editor_->disableEditorTriggers();
    editor_->enableEditorTriggers();
    EXPECT_TRUE(owner_->events.isEmpty());
}

TEST_F(TextEditorTest, AnUnbalancedEnableIsLoggedAndTheNextBracketWorks)
{
    editor_->startWorking();
    LogCapture log;
    editor_->enableEditorTriggers();
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].endsWith("VXTextEditor: Illigal disabling level"));
    EXPECT_EQ(editor_->triggerNestingLevel(), 0);
    owner_->events.clear();
    editor_->disableEditorTriggers();
    editor_->triggerPaletteRegistration();
    EXPECT_TRUE(owner_->events.isEmpty());
    editor_->enableEditorTriggers();
    EXPECT_EQ(owner_->events, QStringList{QStringLiteral("palettes")});
}

TEST_F(TextEditorTest, AnIdleEditorDropsItsTriggersAndRefusesWhatNeedsTheLayout)
{
    owner_->events.clear();
    editor_->triggerPaletteRegistration();
    editor_->triggerStatusAdjust();
    EXPECT_TRUE(owner_->events.isEmpty());
    // Raised while disabled, it waits; the editor is idle at the enable, so
    // it is dropped then too.
    editor_->disableEditorTriggers();
    editor_->triggerStringModelChanged();
    editor_->enableEditorTriggers();
    EXPECT_TRUE(owner_->events.isEmpty());
    // Raised while disabled and working by the enable, it runs.
    editor_->disableEditorTriggers();
    editor_->triggerStringModelChanged();
    editor_->startWorking();
    editor_->enableEditorTriggers();
    EXPECT_EQ(owner_->events, QStringList{QStringLiteral("string model")});
    editor_->stopWorking(true);

    LogCapture log;
    EXPECT_FALSE(editor_->textFrameAccessorAtOffset(0));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].endsWith("-[VXTextEditor textFrameAccessorAtOffset:] called while not working"));
}

TEST_F(TextEditorTest, FocusBlinksTheCaretAndRefreshesItsPlaceInTheView)
{
    ManualClock clock;
    editor_->selection()->setCaretClock(&clock);
    editor_->startWorking();
    editor_->setSelectedRange(pf::makeRange(englishOffset() + 5, 0));
    editor_->setIsFocused(true);
    EXPECT_TRUE(editor_->selection()->isBlinking());
    RecordingView* view = doc_.documentView->view();
    view->refreshed.clear();
    clock.advance(0.5);
    ASSERT_EQ(view->refreshed.size(), 1u);
    // The refreshed strip holds the caret where the provider measures it.
    const pf::Rect caret = editor_->selectionBoundsInView(view);
    EXPECT_TRUE(pf::rectContainsRect(view->refreshed[0], caret));
    EXPECT_LE(view->refreshed[0].size.width, 6);
    editor_->stopWorking(true);
    EXPECT_FALSE(editor_->selection()->isBlinking());
    EXPECT_EQ(clock.runningTimers(), 0u);
}

TEST_F(TextEditorTest, TypedQuotesBecomeTheChosenQuotesAndSettingsTakeEffectAtTheNextKeystroke)
{
    VXTextEditor::setDefaultTypographeQuotesOptions(
        VXTypographerQuotesOptions::initWithSingleOpeningQuotesSingleClosingQuotesDoubleOpeningQuotesDoubleClosingQuotes(
            QStringLiteral("\u2018"), QStringLiteral("\u2019"), QStringLiteral("\u00AB\u00A0"),
            QStringLiteral("\u00A0\u00BB"))
            .get());
    struct Case {
        char16_t typed;
        char16_t preceding;
        const char16_t* inserted;
    };
    const Case cases[] = {
        {VXSingleQuoteMarker, 0, u"\u2018"},           // at the start of the text
        {VXSingleQuoteMarker, u' ', u"\u2018"},        // after a space
        {VXSingleQuoteMarker, u'(', u"\u2018"},        // after an opening bracket
        {VXSingleQuoteMarker, u'\r', u"\u2018"},       // after a Return
        {VXSingleQuoteMarker, u'n', u"\u2019"},        // an apostrophe inside a word
        {VXDoubleQuoteMarker, u'\u2018', u"\u00AB\u00A0"},   // nested in an opening single quote
        {VXSingleQuoteMarker, u'\u00A0', u"\u2018"},   // after the opening double string's last unit
        {VXDoubleQuoteMarker, u'\u05DD', u"\u00A0\u00BB"},   // after a Hebrew letter
        {VXDoubleQuoteMarker, u'\u0629', u"\u00A0\u00BB"},   // after an Arabic letter
    };
    pf::Ref<VXTypographerQuotesOptions> options = VXTextEditor::defaultTypographeQuotesOptions();
    for (const Case& c : cases) {
        char16_t character = c.typed;
        std::optional<QString> inserted = options->convertCharacterToBeinsertedAfterCharacter(&character, c.preceding);
        ASSERT_TRUE(inserted);
        EXPECT_EQ(*inserted, QString::fromUtf16(c.inserted)) << int(c.preceding);
        EXPECT_EQ(character, c.typed == VXSingleQuoteMarker ? u'\'' : u'"');
    }
    char16_t letter = u'a';
    EXPECT_FALSE(options->convertCharacterToBeinsertedAfterCharacter(&letter, 0));

    // Off, a marker that reaches the editor is the ASCII quote; switched on
    // while the editor is open, the next keystroke converts.
    editor_->startWorking();
    editor_->setSelectedRange(pf::makeRange(englishOffset(), 0));
    QString insert;
    bool spelling = false, paragraph = false;
    EXPECT_EQ(editor_->convertTypedCharacterStringToInsertIsSpellingTriggerParagraphTrigger(VXDoubleQuoteMarker, &insert,
                                                                                          &spelling, &paragraph),
              u'"');
    EXPECT_EQ(insert, QStringLiteral("\""));
    VXTextEditor::setTypographerQuotesEnabled(true);
    editor_->convertTypedCharacterStringToInsertIsSpellingTriggerParagraphTrigger(VXDoubleQuoteMarker, &insert,
                                                                                &spelling, &paragraph);
    EXPECT_EQ(insert, QStringLiteral("\u00AB\u00A0"));
    // The end-of-text character and a line feed never go in as typed.
    EXPECT_EQ(editor_->convertTypedCharacterStringToInsertIsSpellingTriggerParagraphTrigger(0x0003, &insert, &spelling,
                                                                                          &paragraph),
              u'?');
    EXPECT_EQ(editor_->convertTypedCharacterStringToInsertIsSpellingTriggerParagraphTrigger(0x000A, &insert, &spelling,
                                                                                          &paragraph),
              u'\r');

    // Stored options that cannot be read give the default options.
    pf::UserDefaults::standard()->setStringForKey(QStringLiteral("garbage"),
                                                  QStringLiteral("default typorgrapher quotes options"));
    EXPECT_TRUE(VXTextEditor::defaultTypographeQuotesOptions()->isEqual(VXTypographerQuotesOptions::create().get()));
}

TEST_F(TextEditorTest, SpellingTriggersFollowTheSpellAsYouTypeMode)
{
    struct Case {
        int32_t mode;
        char16_t typed;
        bool spelling, paragraph;
    };
    const Case cases[] = {
        {1, u' ', true, false},  {1, u',', true, false},   {1, u'(', true, false},  {1, u'\'', false, false},
        {1, u'a', false, false}, {1, u'\u05D0', false, false}, {1, u'7', false, false}, {2, u' ', false, false},
        {2, u'\r', true, true},  {0, u' ', false, false},  {0, u'\r', false, false},
    };
    for (const Case& c : cases) {
        VXTextEditor::setDefaultSpellAsYouTypeMode(c.mode);
        QString insert;
        bool spelling = false, paragraph = false;
        editor_->convertTypedCharacterStringToInsertIsSpellingTriggerParagraphTrigger(c.typed, &insert, &spelling,
                                                                                    &paragraph);
        EXPECT_EQ(spelling, c.spelling) << c.mode << " " << int(c.typed);
        EXPECT_EQ(paragraph, c.paragraph) << c.mode << " " << int(c.typed);
    }
    VXTextEditor::setDefaultSpellAsYouTypeMode(0);
}

} // namespace
