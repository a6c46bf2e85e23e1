// The section attributes popover over a free-standing set of attributes and
// the button that opens it: the popover opens showing the set, each control
// merges one attribute and hands the set over, a style choice drops the
// overrides unless the set may be partial, saving, a new style and deleting
// (refused on a locked set), and the button's description and style name.

#include "palettes/section/VXSectionAttributesButton.h"
#include "palettes/section/VXSectionAttributesPopover.h"
#include "palettes/section/VXSectionAttributesUIController.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/combos/VXStyleNameCombo.h"
#include "controls/views/VXParagraphStepper.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include "pf/Dictionary.h"
#include "pf/NotificationCenter.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"
#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Boxes a count the way an attribute dictionary holds it. The return type is the base pf::Object
// so that a call can stand beside a style in the same initializer list.
pf::Ref<pf::Object> columns(int64_t count) { return pf::Number::withInteger(count); }

// The set holds Plain at index 0 and Wide at index 1. The tests rely on that order and on the
// starting count of two, so a third style added here would break their counts and indexes.
class SectionAttributesPopover : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        VXTarsinDocumentFormat::registerShared();
        plain_ = VXSectionStyle::initWithSectionStyleName(QStringLiteral("Plain"));
        wide_ = VXSectionStyle::initWithSectionStyleName(QStringLiteral("Wide"));
        set_ = VXStyleSet::initWithName(QStringLiteral("Set"));
        set_->sectionStylesArray()->addStyle(plain_.get());
        set_->sectionStylesArray()->addStyle(wide_.get());
        environment_ = VXDocumentStyleEnvironment::initWithStyleSet(set_.get());
        // The alert is set for the class, not for one popover, and the lambda captures this
        // fixture. TearDown has to take it back, or a later popover could call into a destroyed
        // fixture.
        VXSectionAttributesPopover::setLockedStyleSetAlert([this] { ++alerts_; });
        window_.setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 500, 500)));
        window_.makeKeyAndShow();
        uitest::settle();
    }

    void TearDown() override
    {
        // The popover is closed while the window it was shown over is still alive, and the events
        // of closing are let through before the members go.
        popover_.dismiss();
        uitest::settle();
        VXSectionAttributesPopover::setLockedStyleSetAlert(nullptr);
    }

    // Hands the popover its set and opens it over a small rect of the window. Supporting nulls is
    // set before the attributes, which may hold nulls. The ASSERT at the end leaves this helper
    // but not the test that called it.
    void show(std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> attributes, bool nullAttributes = false)
    {
        popover_.setStyleEnvironment(environment_.get());
        popover_.setSupportsNullAttributes(nullAttributes);
        popover_.setAttributes(pf::Dictionary::withStringKeys(attributes).get());
        // Installed after the attributes are set and before the popover is shown, so applied_ also
        // catches anything that opening would send. Each entry is a copy, because the popover's
        // own dictionary goes on changing and earlier entries would change with it.
        popover_.setApplyBlock([this] { applied_.push_back(popover_.attributes()->mutableCopy()); });
        popover_.showInParentRectInParent(window_.contentView(), pf::makeRect(200, 200, 10, 10));
        uitest::settle();
        ASSERT_TRUE(popover_.isShown());
    }
    // Reads the popover's live set without falling back to the style. A missing override gives
    // nullptr, while a mixed value gives the pf::Null object, so the two must be tested
    // differently.
    pf::Object* value(const QString& key) const { return popover_.attributes()->objectForKey(key); }
    // Goes through resolveSectionAttribute rather than reading the key directly. The -1 for a
    // result that is no number cannot be mistaken for a count used in these tests.
    int64_t columnCount(const pf::Dictionary* d) const
    {
        auto* n = pf::as<pf::Number>(resolveSectionAttribute(d, kColumnCountOverride));
        return n ? n->longLongValue() : -1;
    }
    // Setting the text stands for typing and didEndEditing for leaving the field. The second call
    // is what makes the controller take the new count.
    void typeColumns(const QString& text)
    {
        pf::ui::TextField* field = popover_.attributesController()->columnCountField();
        field->setStringValue(text);
        field->didEndEditing();
    }

    // Must stay above dataHome_, whose initializer asks this folder for its path. Members are
    // destroyed in reverse, so the environment override also ends before the folder goes.
    QTemporaryDir dataFolder_;
    pftest::ScopedEnvironment dataHome_{"XDG_DATA_HOME", dataFolder_.path()};
    pf::Ref<VXSectionStyle> plain_, wide_;
    pf::Ref<VXStyleSet> set_;
    pf::Ref<VXDocumentStyleEnvironment> environment_;
    pf::ui::Window window_{pf::makeRect(100, 100, 500, 500), pf::ui::Window::Titled};
    VXSectionAttributesPopover popover_;
    // One copy of the whole set for each call of the apply block, oldest first, so its size counts
    // the changes handed over.
    std::vector<pf::Ref<pf::MutableDictionary>> applied_;
    int alerts_ = 0;
};

TEST_F(SectionAttributesPopover, OpensFromTheSetAndEachControlHandsOverOneChange)
{
    show({{kSectionStyleKey, plain_}, {kColumnCountOverride, columns(3)}});
    EXPECT_TRUE(applied_.empty()) << "opening applies nothing";
    EXPECT_EQ(popover_.attributesController()->columnCountField()->stringValue(), QStringLiteral("3"));
    EXPECT_EQ(popover_.styleNameCombo()->selectedStyle(), plain_.get());
    EXPECT_TRUE(popover_.styleNameCombo()->hasOverrides());
    EXPECT_TRUE(popover_.saveStyleButton()->isEnabled());
    EXPECT_TRUE(popover_.deleteStyleButton()->isEnabled());

    // Going from 3 to 2 hands over once. The button test below sees two hand-overs for its change
    // because it starts from one column, where the column order follows the count.
    typeColumns(QStringLiteral("2"));
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_EQ(columnCount(applied_.back().get()), 2);
    EXPECT_EQ(applied_.back()->objectForKey(kSectionStyleKey), plain_.get()) << "the rest stays";
    // The step starts from the typed 2 and reaches 3, which shows that the stepper took over the
    // field's value.
    popover_.attributesController()->columnCountStepper()->step(true);
    ASSERT_EQ(applied_.size(), 2u);
    EXPECT_EQ(columnCount(applied_.back().get()), 3);
    EXPECT_EQ(popover_.attributesController()->columnCountField()->stringValue(), QStringLiteral("3"));
}

TEST_F(SectionAttributesPopover, AStyleChoiceDropsTheOverridesUnlessTheSetMayBePartial)
{
    for (bool partial : {false, true}) {
        SCOPED_TRACE(partial);
        popover_.dismiss();
        uitest::settle();
        // Each round gets a popover of its own, so no set or partial flag carries over from the
        // round before.
        VXSectionAttributesPopover fresh;
        applied_.clear();
        fresh.setStyleEnvironment(environment_.get());
        fresh.setSupportsNullAttributes(partial);
        fresh.setAttributes(pf::Dictionary::withStringKeys({{kSectionStyleKey, plain_}, {kColumnCountOverride, columns(4)}}).get());
        fresh.setApplyBlock([&] { applied_.push_back(fresh.attributes()->mutableCopy()); });
        fresh.showInParentRectInParent(window_.contentView(), pf::makeRect(200, 200, 10, 10));
        uitest::settle();
        fresh.applyStyle(wide_.get());
        ASSERT_EQ(applied_.size(), 1u);
        EXPECT_EQ(applied_.back()->objectForKey(kSectionStyleKey), wide_.get());
        // The override of 4 must be present exactly when partial is true: the first round expects
        // it gone, the second expects it kept.
        EXPECT_EQ(applied_.back()->objectForKey(kColumnCountOverride) != nullptr, partial);
        // Closed before fresh leaves scope at the end of the round, while the window below it is
        // still shown.
        fresh.dismiss();
        uitest::settle();
    }
}

TEST_F(SectionAttributesPopover, AMixedStyleOffersNoStyleToSaveCopyOrDelete)
{
    // Has to come before show, which hands over a set whose style is already null.
    popover_.setSupportsNullStyle(true);
    show({{kSectionStyleKey, pf::Ref<pf::Object>(pf::Null::null())}, {kColumnCountOverride, columns(2)}}, true);
    EXPECT_EQ(popover_.attributesController()->columnCountField()->stringValue(), QStringLiteral("2"));
    EXPECT_FALSE(popover_.deleteStyleButton()->isEnabled());
    // The actions are called directly, past the disabled button, so this checks that each action
    // itself stops when there is no style to work on.
    popover_.newStyleButtonAction();
    popover_.saveStyleButtonAction();
    popover_.deleteStyleButtonAction();
    EXPECT_EQ(set_->sectionStylesArray()->count(), 2u);
    EXPECT_TRUE(applied_.empty());
    EXPECT_TRUE(pf::isNull(value(kSectionStyleKey)));

    // Choosing a style keeps the columns given.
    popover_.applyStyle(wide_.get());
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_EQ(columnCount(applied_.back().get()), 2);
    EXPECT_EQ(value(kSectionStyleKey), wide_.get());
}

TEST_F(SectionAttributesPopover, SavingNewStyleAndDeleting)
{
    int modified = 0;
    // The observer counts into a local variable by reference, so the token is kept and removed at
    // the end of the test.
    const pf::NotificationCenter::Token token = pf::NotificationCenter::defaultCenter().addObserver(
        VXStylesHasBeenModifiedNotification, nullptr, [&](const pf::Notification&) { ++modified; });
    show({{kSectionStyleKey, plain_}, {kColumnCountOverride, columns(2)}});

    // Saving moves the override into the style: the 2 leaves the set, Plain's own column count
    // becomes 2, and with no override left the save button goes off.
    popover_.saveStyleButtonAction();
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(value(kColumnCountOverride), nullptr);
    EXPECT_EQ(plain_->columnCount()->longLongValue(), 2);
    EXPECT_FALSE(popover_.saveStyleButton()->isEnabled());

    // Writes the override straight into the live set, past the controls, so that the new style has
    // something to take: the copy gets 5 columns while Plain was saved with 2.
    popover_.attributes()->setObjectForKey(columns(5), kColumnCountOverride);
    popover_.newStyleButtonAction();
    VXStyleSetStyleArray* styles = set_->sectionStylesArray();
    ASSERT_EQ(styles->count(), 3u);
    // A new style goes to the end of the array, so after Plain and Wide it is found at index 2.
    auto* made = pf::as<VXSectionStyle>(styles->styleAtIndex(2));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->styleName(), QStringLiteral("Plain copy"));
    EXPECT_EQ(made->columnCount()->longLongValue(), 5);
    EXPECT_EQ(value(kSectionStyleKey), made);
    EXPECT_TRUE(popover_.styleNameCombo()->editingName());
    popover_.styleNameCombo()->exitEditingMode(false);

    // Deletes the style just made, taking the array from three styles back to two. The popover's
    // set goes on naming that same object, which the comparison by pointer checks.
    popover_.deleteStyleButtonAction();
    EXPECT_EQ(styles->count(), 2u);
    EXPECT_EQ(value(kSectionStyleKey), made) << "the set keeps the style it names";
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(SectionAttributesPopover, ALockedSetRefusesSaveAndNewAndTheOnlyStyleIsKept)
{
    set_->setLockingState(VXStyleSetLockingState::lockingStateWithValue(1));
    show({{kSectionStyleKey, plain_}, {kColumnCountOverride, columns(2)}});
    // Each refused action raises one alert, hence two. Neither may touch the array, the override
    // or the apply block.
    popover_.saveStyleButtonAction();
    popover_.newStyleButtonAction();
    EXPECT_EQ(alerts_, 2);
    EXPECT_EQ(set_->sectionStylesArray()->count(), 2u);
    EXPECT_NE(value(kColumnCountOverride), nullptr);
    EXPECT_TRUE(applied_.empty());

    // The lock is lifted first, so that the refusal below can come from Plain being the last style
    // and not from the lock.
    set_->setLockingState(nullptr);
    set_->sectionStylesArray()->deleteStyleAtIndex(1);
    // The style was removed from the array directly, so the popover is told to read its state
    // again before the button is checked.
    popover_.adjust();
    EXPECT_FALSE(popover_.deleteStyleButton()->isEnabled());
    popover_.deleteStyleButtonAction();
    EXPECT_EQ(set_->sectionStylesArray()->count(), 1u);
}

TEST(SectionAttributesButton, DescribesTheColumnsAndAPopoverChangeBecomesItsAttributes)
{
    uitest::application();
    VXTarsinDocumentFormat::registerShared();
    QTemporaryDir dataFolder;
    pftest::ScopedEnvironment dataHome{"XDG_DATA_HOME", dataFolder.path()};
    pf::Ref<VXSectionStyle> plain = VXSectionStyle::initWithSectionStyleName(QStringLiteral("Plain"));
    pf::Ref<VXStyleSet> set = VXStyleSet::initWithName(QStringLiteral("Set"));
    set->sectionStylesArray()->addStyle(plain.get());
    pf::Ref<VXDocumentStyleEnvironment> environment = VXDocumentStyleEnvironment::initWithStyleSet(set.get());

    pf::ui::Window window(pf::makeRect(100, 100, 400, 120), pf::ui::Window::Titled);
    // The content view owns the button. The raw pointer is good for as long as the window lives,
    // which is the rest of the test.
    auto* button = static_cast<VXSectionAttributesButton*>(window.contentView()->addSubview(
        std::make_unique<VXSectionAttributesButton>(pf::makeRect(20, 20, 300, 22))));
    window.makeKeyAndShow();
    uitest::settle();
    button->setStyleEnvironment(environment.get());
    EXPECT_EQ(button->buttonCaption(), QStringLiteral("Section Attributes"));

    // The plus marks an override, not a difference: a count of 1 over a style of one column still
    // reads "One Column", but the name turns from "Plain" into "Plain+".
    const struct {
        pf::Ref<pf::Object> count;
        const char* description;
        const char* styleName;
    } cases[] = {{nullptr, "One Column", "Plain"}, {columns(1), "One Column", "Plain+"}, {columns(3), "3 Columns", "Plain+"}};
    for (const auto& c : cases) {
        auto attributes = pf::MutableDictionary::create();
        attributes->setObjectForKey(pf::Ref<pf::Object>(plain), kSectionStyleKey);
        if (c.count)
            attributes->setObjectForKey(c.count, kColumnCountOverride);
        button->setAttributes(attributes.get());
        // The description is optional. A missing one becomes an empty string here and so fails the
        // comparison with a readable message.
        EXPECT_EQ(button->attributesDescription().value_or(QString()), QString::fromLatin1(c.description));
        EXPECT_EQ(button->styleName(), QString::fromLatin1(c.styleName));
    }
    button->setNullStyleName(QStringLiteral("<several>"));
    button->setAttributes(pf::Dictionary::withStringKeys({{kSectionStyleKey, pf::Ref<pf::Object>(pf::Null::null())}}).get());
    EXPECT_EQ(button->styleName(), QStringLiteral("<several>"));

    int actions = 0;
    button->setAction([&](VXAttributesButton&) { ++actions; });
    // Set after the action is installed. Since the final count of actions is two, setting
    // attributes from code and opening the popover are shown to send none.
    button->setAttributes(pf::Dictionary::withStringKeys({{kSectionStyleKey, plain}}).get());
    button->presentPopover();
    uitest::settle();
    auto* popover = static_cast<VXSectionAttributesPopover*>(button->popover());
    ASSERT_TRUE(popover->isShown());
    // There is no override, so the 1 shown comes from the style.
    EXPECT_EQ(popover->attributesController()->columnCountField()->stringValue(), QStringLiteral("1"));
    popover->attributesController()->columnCountField()->setStringValue(QStringLiteral("2"));
    popover->attributesController()->columnCountField()->didEndEditing();
    // The count, then the order the new columns run in: each is applied.
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(button->attributes()->objectForKey(kColumnOrderKey), VXColumnOrder::leftToRight());
    EXPECT_EQ(button->attributesDescription().value_or(QString()), QStringLiteral("2 Columns"));
    EXPECT_EQ(button->styleName(), QStringLiteral("Plain+"));

    popover->dismiss();
    uitest::settle(0.3);
    EXPECT_FALSE(button->showingPopover());
    EXPECT_EQ(actions, 2) << "closing sends nothing";
}

} // namespace
