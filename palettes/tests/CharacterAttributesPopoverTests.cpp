// The character attributes popover over a free-standing set of attributes:
// what it shows (a mixed style or mixed values as such), each control
// merging one attribute and handing the set over once, the style choices
// that drop the overrides, saving into a style, a new style and deleting,
// closing with typing left unfinished, attributes of right-to-left text,
// the font family conversions, and the button that opens it.

#include "palettes/character/VXCharacterAttributesButton.h"
#include "palettes/character/VXCharacterAttributesPopover.h"
#include "palettes/character/VXCharacterAttributesUIController.h"
#include "palettes/character/VXCharacterAttributePopups.h"
#include "palettes/character/VXCharacterStylePopups.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/combos/VXStyleNameCombo.h"
#include "controls/popovers/VXPopoverWindow.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/popups/VXFamilyPopup.h"
#include "palettes/character/VXTextLanuagePopup.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "libraries/languages/VXTextLanguageManagerImp.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/character/VXAppliedCharacterAttributes.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"

#include "pf/Dictionary.h"
#include "pf/NotificationCenter.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"
#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The face names expected below belong to this family: its upright face is "Book" and its slanted
// faces are "Oblique". Another family here would need other expectations.
const QString kPopoverFamily = QStringLiteral("DejaVu Sans");

// The null object stands for a mixed value. It is not the same as a missing key, for which the
// lookup gives nullptr.
pf::Ref<pf::Object> popoverNull() { return pf::Ref<pf::Object>(pf::Null::null()); }

pf::Ref<VXCharacterFont> popoverFont(const pf::Ref<pf::Object>& family, const pf::Ref<pf::Object>& face)
{
    return VXCharacterFont::characterFontWithFamilyFace(family, face);
}

// Every style made here starts from the same font, size and color, so a difference a test sees
// comes from the test itself. The shortcut is there so that a copied style can be seen to lose it.
pf::Ref<VXCharacterStyle> popoverStyle(const QString& name)
{
    pf::Ref<VXCharacterStyle> style =
        VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(kPopoverFamily, "Book", 12, VXColor::colorWithWhite(0).get());
    style->setName(name);
    style->setShortcut(QStringLiteral("F5"));
    return style;
}

// Chooses the item as the user would, with the popup's action.
void popoverChoose(pf::ui::PopUpButton& popup, const std::function<bool(const pf::ui::MenuItem&)>& which)
{
    // Only the first match is acted on, and separators are passed over before the predicate sees
    // them. Selecting from code is followed by the item's action and then the popup's, each only
    // if it is set.
    for (int i = 0; i < popup.numberOfItems(); ++i) {
        pf::ui::MenuItem* item = popup.itemAtIndex(i);
        if (item->isSeparator || !which(*item))
            continue;
        popup.selectItemAtIndex(i);
        if (item->action)
            item->action(*item);
        if (popup.action)
            popup.action(popup);
        return;
    }
    // This does not end the test: it goes on without a choice made, so later expectations may fail
    // as well.
    ADD_FAILURE() << "no such item";
}

// Holds one window, one popover and a set of two styles, Body and Emphasis. The popover's blocks
// write into applied_, closed_ and alerts_, and the tests read from these how often something was
// handed over, closed or refused.
class CharacterAttributesPopover : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        VXRegisterCharacterFontConcrete();
        // The language library's files are document archives.
        VXTarsinDocumentFormat::registerShared();
        body_ = popoverStyle(QStringLiteral("Body"));
        emphasis_ = popoverStyle(QStringLiteral("Emphasis"));
        set_ = VXStyleSet::initWithName(QStringLiteral("Set"));
        set_->characterStylesArray()->addStyle(body_.get());
        set_->characterStylesArray()->addStyle(emphasis_.get());
        environment_ = VXDocumentStyleEnvironment::initWithStyleSet(set_.get());
        // The alert is set on the class, not on one popover. Here it only counts, so a refusal can
        // be tested without a dialog waiting for an answer.
        VXCharacterAttributesPopover::setLockedStyleSetAlert([this] { ++alerts_; });
        window_.setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 500, 500)));
        window_.makeKeyAndShow();
        uitest::settle();
    }

    void TearDown() override
    {
        // The closed block writes to closed_, so the popover is closed and the events are settled
        // while the fixture's members still exist.
        popover_.dismiss();
        uitest::settle();
        // The block captured this fixture and would otherwise outlive it, as it belongs to the
        // class.
        VXCharacterAttributesPopover::setLockedStyleSetAlert(nullptr);
    }

    // Null support is set before the attributes, so that mixed values arrive at a popover that
    // already takes them. May be called again in one test after a dismiss; applied_ and closed_
    // then go on counting from where they were.
    void show(std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> attributes, bool nullAttributes = false)
    {
        popover_.setStyleEnvironment(environment_.get());
        popover_.setSupportsNullAttributes(nullAttributes);
        popover_.setAttributes(pf::Dictionary::withStringKeys(attributes).get());
        // The popover keeps changing its own dictionary in place, so each hand-over is stored as a
        // copy. Without it every entry would show the latest state.
        popover_.setApplyBlock([this] { applied_.push_back(popover_.attributes()->mutableCopy()); });
        popover_.setClosedBlock([this] { ++closed_; });
        popover_.showInParentRectInParent(window_.contentView(), pf::makeRect(200, 200, 10, 10));
        uitest::settle();
        // A fatal failure here leaves only show(), not the test that called it.
        ASSERT_TRUE(popover_.isShown());
    }

    // Asked for afresh at each use, since the controls may be made anew when the popover is shown
    // again. Don't keep the result across two calls of show().
    const VXCharacterAttributesUIController::Outlets& controls()
    {
        return popover_.characterAttributesController()->outlets();
    }
    // Reads the popover's current set, not what was last handed over; nullptr means the key is
    // absent. The pointer is borrowed from the dictionary, so a change of that key may end its
    // life.
    pf::Object* value(const QString& key) const { return popover_.attributes()->objectForKey(key); }
    // The tests compare the result by pointer, so repeated calls have to give the same object for
    // "he".
    static VXTextLanguage* hebrew()
    {
        return VXTextLanguageManagerImp::installShared()->languageWithID(QStringLiteral("he"));
    }

    // The language library reads the data folder: the test's own.
    QTemporaryDir dataFolder_;
    // Members are initialised in the order of their declaration, so this has to stay below
    // dataFolder_, whose path it reads.
    pftest::ScopedEnvironment dataHome_{"XDG_DATA_HOME", dataFolder_.path()};
    pf::Ref<VXCharacterStyle> body_, emphasis_;
    pf::Ref<VXStyleSet> set_;
    pf::Ref<VXDocumentStyleEnvironment> environment_;
    pf::ui::Window window_{pf::makeRect(100, 100, 500, 500), pf::ui::Window::Titled};
    VXCharacterAttributesPopover popover_;
    // One entry for each call of the apply block, oldest first, so its size is the number of
    // hand-overs.
    std::vector<pf::Ref<pf::MutableDictionary>> applied_;
    int closed_ = 0;
    int alerts_ = 0;
};

TEST_F(CharacterAttributesPopover, ShowsTheStyleItsOverridesVariationLanguageAndValues)
{
    // Tracking is what makes the style count as overridden. Variation 2 and the language have
    // popups of their own and are checked there.
    show({{kCharacterStyleKey, body_},
          {kCharacterTrackingKey, pf::Number::withInteger(50)},
          {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(2))},
          {kTextLanguageKey, pf::Ref<pf::Object>(hebrew())}});
    EXPECT_TRUE(applied_.empty()) << "showing hands nothing over";
    EXPECT_EQ(popover_.styleNameCombo()->selectedStyle(), body_.get());
    EXPECT_TRUE(popover_.styleNameCombo()->hasOverrides());
    ASSERT_EQ(popover_.styleNameCombo()->styleList().size(), 2u);
    EXPECT_TRUE(popover_.saveStyleButton()->isEnabled());
    EXPECT_TRUE(popover_.newStyleButton()->isEnabled());
    EXPECT_TRUE(popover_.deleteStyleButton()->isEnabled());
    EXPECT_TRUE(popover_.variationPopup()->isEnabled());
    // Compared by pointer: asking for the same value gives the same shared variation object.
    EXPECT_EQ(popover_.variationPopup()->characterStyleVariation(),
              VXCharacterStyleVariation::characterStyleVariationWithValue(2));
    EXPECT_TRUE(popover_.textLanguagePopup()->isEnabled());
    EXPECT_EQ(popover_.textLanguagePopup()->textLanguage(), hebrew());
    EXPECT_EQ(controls().appear_trackingField->stringValue(), QStringLiteral("50"));
    ASSERT_TRUE(controls().main_font->selectedFamily());
    EXPECT_EQ(*controls().main_font->selectedFamily()->textIfString(), kPopoverFamily);

    // The plain style: nothing to save, the name without the mark.
    popover_.setAttributes(pf::Dictionary::withStringKeys({{kCharacterStyleKey, body_}}).get());
    // The window is still open and the apply block still set, so this also shows that the controls
    // follow a new set of attributes without being shown again.
    EXPECT_FALSE(popover_.styleNameCombo()->hasOverrides());
    EXPECT_FALSE(popover_.saveStyleButton()->isEnabled());
    // A set without a variation reads as variation 0. The popup stood at 2 before, so it must have
    // been reset and not just left alone.
    EXPECT_EQ(popover_.variationPopup()->characterStyleVariation(),
              VXCharacterStyleVariation::characterStyleVariationWithValue(0));
    EXPECT_TRUE(applied_.empty()) << "setting the attributes is not a change";
}

TEST_F(CharacterAttributesPopover, AMixedStyleDisablesTheStylePaneAndEmptiesTheInspector)
{
    // The null style means that the text has several styles. Tracking 50 is given as well to show
    // that one known value is not enough: without a style there is nothing to resolve the other
    // attributes from.
    show({{kCharacterStyleKey, popoverNull()}, {kCharacterTrackingKey, pf::Number::withInteger(50)}}, true);
    for (VXBlockBasedButton* button :
         {popover_.saveStyleButton(), popover_.newStyleButton(), popover_.deleteStyleButton()})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(popover_.variationPopup()->isEnabled());
    EXPECT_FALSE(popover_.textLanguagePopup()->isEnabled());
    // The popup falls back to the "none" language object, not to nullptr.
    EXPECT_EQ(popover_.textLanguagePopup()->textLanguage(), VXTextLanguage::noneLanguage());
    // Both the popover and the inspector's controller report nullptr here, not an empty
    // dictionary, so callers have to test for it.
    EXPECT_EQ(popover_.getCurrentCharacterAttributes(), nullptr);
    EXPECT_EQ(popover_.characterAttributesController()->lastAttributes(), nullptr);
    EXPECT_FALSE(controls().main_font->isEnabled());
}

TEST_F(CharacterAttributesPopover, MixedValuesShowAsAnyAndOverridesAreNotCounted)
{
    // A mixed font is not the null object but a font object whose family is null, while mixed
    // tracking is the null object itself.
    show({{kCharacterStyleKey, body_},
          {kCharacterTrackingKey, popoverNull()},
          {kCharacterMainFontKey, VXCharacterFont::nullFont()}},
         true);
    EXPECT_TRUE(popover_.characterAttributesController()->allowNilAttributes());
    EXPECT_TRUE(controls().appear_tracking_any->isOn());
    EXPECT_TRUE(pf::isNull(controls().main_font->selectedFamily()));
    EXPECT_FALSE(popover_.styleNameCombo()->hasOverrides());
    EXPECT_FALSE(popover_.saveStyleButton()->isEnabled()) << "with mixed values overrides are not worked out";

    // Choosing a style merges only the style: the mixed values stay.
    popover_.applyStyle(emphasis_.get());
    EXPECT_EQ(value(kCharacterStyleKey), emphasis_.get());
    EXPECT_TRUE(pf::isNull(value(kCharacterTrackingKey)));
    EXPECT_EQ(applied_.size(), 1u);

    // Shown again without mixed values: new controls that take none.
    popover_.dismiss();
    uitest::settle();
    show({{kCharacterStyleKey, body_}, {kCharacterTrackingKey, pf::Number::withInteger(5)}});
    EXPECT_FALSE(popover_.characterAttributesController()->allowNilAttributes());
    // Hidden, not just switched off: without mixed values the user must not be able to choose
    // "any".
    EXPECT_TRUE(controls().appear_tracking_any->isHidden());
    EXPECT_TRUE(popover_.saveStyleButton()->isEnabled());
}

TEST_F(CharacterAttributesPopover, EachControlMergesOneAttributeAndHandsTheSetOverOnce)
{
    // One control per case: act works it, and expected judges the value found under key in the set
    // handed over.
    struct Case {
        const char* name;
        QString key;
        std::function<void()> act;
        std::function<bool(pf::Object*)> expected;
    };
    // The table is built before the popover is first shown, so act looks the controls up when it
    // runs. Setting a field's string from code does not send anything, therefore the action is run
    // by hand. The ligatures case asks only that some value is there, as the new one depends on
    // the style's.
    const Case cases[] = {
        {"tracking field", kCharacterTrackingKey,
         [this] {
             controls().appear_trackingField->setStringValue(QStringLiteral("120"));
             controls().appear_trackingField->action();
         },
         [](pf::Object* v) { return pf::as<pf::Number>(v) && pf::as<pf::Number>(v)->doubleValue() == 120; }},
        {"ligatures box", kCharacterLigaturesKey,
         [this] { controls().appear_ligatures->handleClick(); },
         [](pf::Object* v) { return v != nullptr; }},
        {"underline popup", kCharacterLineTypeKey,
         [this] {
             popoverChoose(*controls().appear_line, [](const pf::ui::MenuItem& item) {
                 return item.representedObject.get() == VXLineType::lineTypeWithValue(1);
             });
         },
         [](pf::Object* v) { return v == VXLineType::lineTypeWithValue(1); }},
        {"language popup", kTextLanguageKey,
         [this] {
             popoverChoose(*popover_.textLanguagePopup(),
                           [](const pf::ui::MenuItem& item) { return item.representedObject.get() == hebrew(); });
         },
         [](pf::Object* v) { return v == hebrew(); }},
        {"bold", kCharacterMainFontKey,
         [this] { popover_.convertCurrentFontFaceToBold(true); },
         [](pf::Object* v) {
             auto* font = pf::as<VXCharacterFont>(v);
             // Tests the one bit, so the face may have other traits besides bold.
             return font && (font->fontTraits() & VXCharacterFontBoldTrait);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show({{kCharacterStyleKey, body_}});
        // applied_ goes on growing through the loop. Without clearing, the second case would find
        // 2 entries and look at the first case's set.
        applied_.clear();
        c.act();
        // Fatal, because the next lines read applied_[0].
        ASSERT_EQ(applied_.size(), 1u);
        EXPECT_TRUE(c.expected(applied_[0]->objectForKey(c.key)));
        // The style is still there, which shows that the change was merged into the set and did
        // not replace it.
        EXPECT_EQ(applied_[0]->objectForKey(kCharacterStyleKey), body_.get());
        if (c.key == kCharacterMainFontKey)
            EXPECT_TRUE(applied_[0]->objectForKey(kCharacterSecondaryFontKey)) << "both fonts in the one change";
        if (c.key != kTextLanguageKey) // (a language is no override of the style)
            EXPECT_TRUE(popover_.styleNameCombo()->hasOverrides()) << "the combo follows at once";
        // Each case starts from a freshly shown popover with nothing but the style, so an override
        // from one case cannot satisfy the next.
        popover_.dismiss();
        uitest::settle();
    }
}

TEST_F(CharacterAttributesPopover, OpenTypeAndFamilyChangesThatChangeNothingAreNotSent)
{
    show({{kCharacterStyleKey, body_}});
    // 1u << 3 is 8, a single bit. It is passed both as value and as mask, so the call asks to
    // switch on just this feature.
    const uint32_t bit = 1u << 3;
    popover_.setOpentypeFeatureBitsMask(bit, bit);
    ASSERT_EQ(applied_.size(), 1u);
    // Masked before comparing, since the value may also carry features that come from the style.
    EXPECT_EQ(pf::as<VXOpenTypeFeatures>(value(kCharacterOpenTypeFeatureKey))->value() & bit, bit);
    popover_.setOpentypeFeatureBitsMask(bit, bit);
    EXPECT_EQ(applied_.size(), 1u) << "the same features again";
    // The attributes hold no font of their own here; the family compared with is the one Body
    // gives. Equal family, so the count stays at 1.
    popover_.setMainFontFamily(pf::str(kPopoverFamily).get());
    EXPECT_EQ(applied_.size(), 1u) << "the family the font has already";
}

TEST_F(CharacterAttributesPopover, TheVariationAndTheStyleComboDropTheOverrides)
{
    show({{kCharacterStyleKey, body_}, {kCharacterTrackingKey, pf::Number::withInteger(50)}});
    // Goes through the popup's own action, as a user's choice would. Tracking 50 was set by show()
    // and has to be gone after it.
    popoverChoose(*popover_.variationPopup(), [](const pf::ui::MenuItem& item) {
        return item.representedObject.get() == VXCharacterStyleVariation::characterStyleVariationWithValue(3);
    });
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_EQ(value(kCharacterStyleVariationKey), VXCharacterStyleVariation::characterStyleVariationWithValue(3));
    EXPECT_EQ(value(kCharacterTrackingKey), nullptr);

    // Written straight into the popover's dictionary, past its setters. This puts the override
    // back without a hand-over, so the count is still 1 before the combo is used.
    popover_.attributes()->setObjectForKey(pf::Number::withInteger(50), kCharacterTrackingKey);
    popover_.styleNameCombo()->setSelectedStyle(emphasis_);
    // Selecting in the combo only sets what it shows; the action applies it. The count going from
    // 1 to 2 shows that the two steps together hand over once.
    popover_.styleNameComboAction();
    ASSERT_EQ(applied_.size(), 2u);
    EXPECT_EQ(value(kCharacterStyleKey), emphasis_.get());
    EXPECT_EQ(value(kCharacterTrackingKey), nullptr);
    EXPECT_FALSE(popover_.styleNameCombo()->hasOverrides());
}

TEST_F(CharacterAttributesPopover, SavingNewStyleAndDeleting)
{
    int modified = 0;
    const pf::NotificationCenter::Token token = pf::NotificationCenter::defaultCenter().addObserver(
        VXStylesHasBeenModifiedNotification, nullptr, [&](const pf::Notification&) { ++modified; });
    show({{kCharacterStyleKey, body_}, {kCharacterTrackingKey, pf::Number::withInteger(50)}});

    // Save: the style takes the override, the attributes lose it.
    popover_.saveStyleButtonAction();
    // Saving one override posts one notification, not one for the style and another for the set.
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(value(kCharacterTrackingKey), nullptr);
    EXPECT_FALSE(popover_.styleNameCombo()->hasOverrides());
    auto plainBody = pf::Dictionary::withStringKeys({{kCharacterStyleKey, body_}});
    // Resolved from a set with nothing but the style in it, so the 50 can only come from Body
    // itself: the override moved from the attributes into the style.
    EXPECT_EQ(pf::as<pf::Number>(resolveCharacterAttribute(plainBody.get(), kCharacterTrackingKey))->doubleValue(), 50);

    // New: a copy named after the style, without its shortcut, with the
    // overrides, added to the set and chosen, its name being edited.
    popover_.attributes()->setObjectForKey(pf::Number::withInteger(70), kCharacterTrackingKey);
    // Body now has 50 and the attributes 70. The new style must take the 70 and leave no override
    // behind.
    popover_.newStyleButtonAction();
    VXStyleSetStyleArray* styles = set_->characterStylesArray();
    // Two styles from SetUp and the new one make 3. It is added at the end, hence index 2 below.
    ASSERT_EQ(styles->count(), 3u);
    auto* made = pf::as<VXCharacterStyle>(styles->styleAtIndex(2));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->styleName(), QStringLiteral("Body copy"));
    EXPECT_TRUE(made->shortcut().isEmpty());
    EXPECT_EQ(value(kCharacterStyleKey), made);
    EXPECT_EQ(value(kCharacterTrackingKey), nullptr);
    auto plainMade = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(made)}});
    EXPECT_EQ(pf::as<pf::Number>(resolveCharacterAttribute(plainMade.get(), kCharacterTrackingKey))->doubleValue(), 70);
    EXPECT_TRUE(popover_.styleNameCombo()->editingName());
    // The new style's name is still being edited; this is ended before the delete button is used.
    popover_.styleNameCombo()->exitEditingMode(false);

    // Delete: the set lets it go, the attributes keep it.
    popover_.deleteStyleButtonAction();
    EXPECT_EQ(styles->count(), 2u);
    // made is a plain pointer. The set has dropped the style, but the attributes still hold it,
    // and this keeps it alive for the checks that follow.
    EXPECT_EQ(value(kCharacterStyleKey), made);
    EXPECT_FALSE(popover_.deleteStyleButton()->isEnabled()) << "a style the set lacks";
    // The action is called although the button is disabled, so it has to check for itself that the
    // set holds the style. Otherwise Body or Emphasis might go and the count would fall to 1.
    popover_.deleteStyleButtonAction();
    EXPECT_EQ(styles->count(), 2u);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(CharacterAttributesPopover, ALockedSetRefusesSaveAndNewAndTheLastStyleIsNotDeleted)
{
    // State 1 locks the set; a null state, used further down, unlocks it.
    set_->setLockingState(VXStyleSetLockingState::lockingStateWithValue(1));
    show({{kCharacterStyleKey, body_}, {kCharacterTrackingKey, pf::Number::withInteger(50)}});
    popover_.saveStyleButtonAction();
    popover_.newStyleButtonAction();
    // One alert for each refused action: save and new.
    EXPECT_EQ(alerts_, 2);
    EXPECT_EQ(set_->characterStylesArray()->count(), 2u);
    // Had the save gone through, the override would have moved into the style and be missing here.
    EXPECT_NE(value(kCharacterTrackingKey), nullptr) << "nothing changed";
    EXPECT_TRUE(applied_.empty());

    set_->setLockingState(nullptr);
    set_->characterStylesArray()->deleteStyleAtIndex(1);
    // The style was deleted in the set directly, behind the popover's back, so its buttons are
    // brought up to date by hand.
    popover_.adjust();
    EXPECT_FALSE(popover_.deleteStyleButton()->isEnabled());
    // Again called past the disabled button: the last style must stay, as the set needs one to
    // fall back on for the popover.
    popover_.deleteStyleButtonAction();
    EXPECT_EQ(set_->characterStylesArray()->count(), 1u);
}

TEST_F(CharacterAttributesPopover, EscapeWithTypingLeftUnfinishedClosesWithoutAChange)
{
    popover_.setStyleEnvironment(environment_.get());
    popover_.setAttributes(pf::Dictionary::withStringKeys({{kCharacterStyleKey, body_}}).get());
    // The attributes are set but the popover has not been shown, so the change is dropped and not
    // kept for later.
    popover_.setCurrentCharacterAttribute(kCharacterTrackingKey, pf::Number::withInteger(9));
    EXPECT_EQ(value(kCharacterTrackingKey), nullptr) << "before the popover shows changes are ignored";

    show({{kCharacterStyleKey, body_}, {kCharacterTrackingKey, pf::Number::withInteger(50)}});
    pf::ui::TextField* field = controls().appear_trackingField;
    field->selectText();
    // The keys have to go to the Qt widget inside the field that has the focus, not to the field's
    // outer widget. It is null if selecting the text gave no focus.
    QWidget* typing = field->nativeWidget()->focusWidget();
    ASSERT_TRUE(typing);
    QTest::keyClicks(typing, QStringLiteral("300"));
    // At this point the field reads 300 and the attributes still 50. Escape has to discard the
    // typing and close the popover in one go.
    QTest::keyClick(typing, Qt::Key_Escape);
    uitest::settle(0.3);
    EXPECT_FALSE(popover_.isShown());
    // Only show() sets the closed block, so this counts a single closing, although losing the
    // focus and the key both happen on the way out.
    EXPECT_EQ(closed_, 1);
    EXPECT_TRUE(applied_.empty());
    // The attributes outlive the closing and can still be read; they hold the value from before
    // the typing.
    EXPECT_EQ(pf::as<pf::Number>(value(kCharacterTrackingKey))->doubleValue(), 50);

    popover_.setCurrentCharacterAttribute(kCharacterTrackingKey, pf::Number::withInteger(9));
    EXPECT_EQ(pf::as<pf::Number>(value(kCharacterTrackingKey))->doubleValue(), 50) << "a closed popover takes nothing";
}

TEST_F(CharacterAttributesPopover, ReturnInAFieldHandsTheTypedValueOverOnce)
{
    show({{kCharacterStyleKey, body_}, {kCharacterTrackingKey, pf::Number::withInteger(50)}});
    pf::ui::TextField* field = controls().appear_trackingField;
    field->selectText();
    QWidget* typing = field->nativeWidget()->focusWidget();
    ASSERT_TRUE(typing);
    QTest::keyClicks(typing, QStringLiteral("300"));
    QTest::keyClick(typing, Qt::Key_Return);
    uitest::settle(0.3);
    // One entry means that the digits are not sent as they are typed: 3 and 30 never reach the
    // apply block, and ending the edit does not send 300 a second time.
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_EQ(pf::as<pf::Number>(value(kCharacterTrackingKey))->doubleValue(), 300);
}

TEST_F(CharacterAttributesPopover, RightToLeftTextKeepsItsDirectionAndLanguageThroughAChange)
{
    // Directions are shared objects, one per value, so the checks below can compare by pointer.
    auto* rtl = VXCharacterDirection::characterDirectionWithValue(2);
    show({{kCharacterStyleKey, body_},
          {kCharacterDirectionKey, pf::Ref<pf::Object>(rtl)},
          {kTextLanguageKey, pf::Ref<pf::Object>(hebrew())}});
    EXPECT_EQ(controls().appear_direction->selectedItem()->representedObject.get(), rtl);
    EXPECT_EQ(popover_.textLanguagePopup()->textLanguage(), hebrew());

    // Changes only the font. Direction and language have to come through as the very same objects,
    // and the direction popup must not jump back to a default when the controls are refreshed.
    popover_.convertCurrentFontFaceToItalic(true);
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_EQ(value(kCharacterDirectionKey), rtl);
    EXPECT_EQ(value(kTextLanguageKey), hebrew());
    EXPECT_EQ(controls().appear_direction->selectedItem()->representedObject.get(), rtl);
}

// The conversion is a static function, so no window or popover is needed, only the application and
// the registered fonts.
TEST(CharacterAttributesFontConversion, FamilyChangesKeepOrGeneraliseTheFace)
{
    uitest::application();
    VXRegisterCharacterFontConcrete();
    const pf::Ref<pf::Object> any = popoverNull();
    // The font and the family asked for, then the family and face expected in the result.
    struct Case {
        pf::Ref<VXCharacterFont> font;
        pf::Ref<pf::Object> family;
        pf::Ref<pf::Object> family_after;
        pf::Ref<pf::Object> face_after;
    };
    const pf::Ref<pf::Object> sans = pf::str(kPopoverFamily);
    const pf::Ref<pf::Object> mono = pf::str(QStringLiteral("DejaVu Sans Mono"));
    // The two directions mirror each other: "Bold Oblique" becomes "Bold Italic" when the family
    // is any, and "Bold Italic" becomes "Bold Oblique" again when DejaVu Sans is chosen. A face
    // that is itself any stays any both ways.
    const Case cases[] = {
        // Any family: the face becomes its generic name.
        {popoverFont(sans, pf::str("Bold Oblique")), any, any, pf::str("Bold Italic")},
        {popoverFont(sans, pf::str("Book")), any, any, pf::str("Regular")},
        {popoverFont(any, any), any, any, any},
        // A full font keeps its face where the family has it.
        {popoverFont(sans, pf::str("Bold")), mono, mono, pf::str("Bold")},
        // A mixed family: the generic face becomes the family's real one.
        {popoverFont(any, pf::str("Bold Italic")), sans, sans, pf::str("Bold Oblique")},
        {popoverFont(any, any), sans, sans, any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font->description().toStdString() + " to " + c.family->description().toStdString());
        pf::Ref<VXCharacterFont> converted =
            VXCharacterAttributesPopover::convertOldFontToFamily(c.font.get(), c.family.get());
        ASSERT_TRUE(converted);
        // Compared by content, since the expected strings are separate objects from those in the
        // converted font.
        EXPECT_TRUE(converted->family()->isEqual(c.family_after.get())) << converted->description().toStdString();
        EXPECT_TRUE(converted->face()->isEqual(c.face_after.get())) << converted->description().toStdString();
    }
    // No font gives no font; the family alone is not enough to make one up.
    EXPECT_EQ(VXCharacterAttributesPopover::convertOldFontToFamily(nullptr, sans.get()), nullptr);
}

TEST(CharacterAttributesButton, DescribesFontAndSizeAndMarksOverrides)
{
    uitest::application();
    VXRegisterCharacterFontConcrete();
    pf::Ref<VXCharacterStyle> body = popoverStyle(QStringLiteral("Body"));
    const pf::Ref<pf::Object> times = pf::str(QStringLiteral("Times"));
    struct Case {
        pf::Ref<pf::Object> font, size;
        QString title;
    };
    // The "+" is there because font and size are set beside the style. Sizes lose needless
    // decimals, so 12 gives "12pt" and 10.5 gives "10.5pt". A font null in both parts reads "<any
    // font>" alone, but with a known face the face is kept: "<any font> Italic".
    const Case cases[] = {
        {popoverFont(times, pf::str("Bold")), pf::Number::withFloat(12), "Body+, Times Bold 12pt"},
        {popoverFont(times, pf::str("Bold")), pf::Number::withFloat(10.5), "Body+, Times Bold 10.5pt"},
        {popoverFont(times, pf::str("Bold")), popoverNull(), "Body+, Times Bold <any size>pt"},
        {VXCharacterFont::nullFont(), pf::Number::withFloat(12), "Body+, <any font> 12pt"},
        {popoverFont(popoverNull(), pf::str("Italic")), pf::Number::withFloat(12), "Body+, <any font> Italic 12pt"},
    };
    for (const Case& c : cases) {
        // A new button for each case, so no title is carried over from the case before.
        VXCharacterAttributesButton button(pf::makeRect(0, 0, 260, 22));
        button.setAttributes(pf::Dictionary::withStringKeys(
                                 {{kCharacterStyleKey, body}, {kCharacterMainFontKey, c.font}, {kCharacterMainSizeKey, c.size}})
                                 .get());
        EXPECT_EQ(button.buttonTitle(), c.title);
    }
    VXCharacterAttributesButton button(pf::makeRect(0, 0, 260, 22));
    button.setAttributes(pf::Dictionary::withStringKeys({{kCharacterStyleKey, body}}).get());
    // With nothing but the style there is no "+", and the font, face and size shown are those
    // popoverStyle() gave it.
    EXPECT_EQ(button.buttonTitle(), QStringLiteral("Body, DejaVu Sans Book 12pt"));
    // The name for a null style is set before the attributes that need it.
    button.setNullStyleName(QStringLiteral("<surrounding style>"));
    button.setAttributes(pf::Dictionary::withStringKeys({{kCharacterStyleKey, popoverNull()}}).get());
    EXPECT_EQ(button.styleName(), QStringLiteral("<surrounding style>"));
    EXPECT_EQ(button.buttonCaption(), QStringLiteral("Character Attributes"));
    EXPECT_TRUE(button.attributesButtonIcon());
}

TEST(CharacterAttributesButton, APopoverChangeBecomesTheButtonsAttributesAndClosingLetsItGo)
{
    uitest::application();
    VXRegisterCharacterFontConcrete();
    VXTarsinDocumentFormat::registerShared();
    QTemporaryDir dataFolder;
    // The popover has a language popup, so this test too points the data folder at an empty one of
    // its own. The folder is declared first because its path is read here.
    pftest::ScopedEnvironment dataHome{"XDG_DATA_HOME", dataFolder.path()};
    pf::Ref<VXCharacterStyle> body = popoverStyle(QStringLiteral("Body"));
    pf::Ref<VXStyleSet> set = VXStyleSet::initWithName(QStringLiteral("Set"));
    set->characterStylesArray()->addStyle(body.get());
    pf::Ref<VXDocumentStyleEnvironment> environment = VXDocumentStyleEnvironment::initWithStyleSet(set.get());

    pf::ui::Window window(pf::makeRect(100, 100, 400, 120), pf::ui::Window::Titled);
    // The content view owns the button from here on; the pointer is valid as long as the window
    // is.
    auto* button = static_cast<VXCharacterAttributesButton*>(window.contentView()->addSubview(
        std::make_unique<VXCharacterAttributesButton>(pf::makeRect(20, 20, 300, 22))));
    window.makeKeyAndShow();
    uitest::settle();
    int actions = 0;
    // Set before the attributes and the popover, so the single action counted below also shows
    // that setting attributes and opening the popover send none.
    button->setAction([&](VXAttributesButton&) { ++actions; });
    button->setStyleEnvironment(environment.get());
    button->setAttributes(pf::Dictionary::withStringKeys({{kCharacterStyleKey, body}}).get());
    button->presentPopover();
    uitest::settle();
    // Fetched only after presenting. The cast relies on this kind of button presenting a character
    // attributes popover.
    auto* popover = static_cast<VXCharacterAttributesPopover*>(button->popover());
    ASSERT_TRUE(popover->isShown());
    EXPECT_EQ(popover->attributes()->objectForKey(kCharacterStyleKey), body.get());

    popover->characterAttributesController()->outlets().appear_trackingField->setStringValue("40");
    popover->characterAttributesController()->outlets().appear_trackingField->action();
    EXPECT_EQ(actions, 1);
    // Read from the button, not the popover: the change has to have been copied over by the time
    // the action is sent. The title's "+" follows from the same attributes.
    EXPECT_EQ(pf::as<pf::Number>(button->attributes()->objectForKey(kCharacterTrackingKey))->doubleValue(), 40);
    EXPECT_EQ(button->styleName(), QStringLiteral("Body+"));

    popover->dismiss();
    uitest::settle(0.3);
    // The popover was closed from its own side, and the button has to notice this and stop
    // counting it as showing.
    EXPECT_FALSE(button->showingPopover());
    EXPECT_EQ(actions, 1) << "closing sends nothing";
}

} // namespace
