/*
 * Runs modal panels and the waiting dialog to their end without a user, by queueing timed steps
 * and then making the call that blocks. The steps fire inside that call, fill in fields, press
 * buttons or send keys, and the last one has to close the panel or the call would not return. What
 * comes back is then checked, above all that a cancel can be told from an ordinary answer. Each
 * script has to be queued before its run, and whatever its steps capture by reference must live
 * until the run ends.
 */
#include "controls/panels/VXModalGetterPanels.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXLimboDialog.h"
#include "controls/panels/VXModalBooleanOptionGetterPanel.h"
#include "controls/views/VXSpinnerView.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Runs the steps one after another on the main loop while the panel runs.
void script(std::vector<std::function<void()>> steps)
{
    // Steps fire 50 ms apart, three of them at 50, 100 and 150 ms. Each timer keeps its own copy
    // of its step, so the vector may go when this returns, before the first one has fired.
    int delay = 50;
    for (auto& step : steps) {
        QTimer::singleShot(delay, step);
        delay += 50;
    }
}

} // namespace

TEST(ModalNumberGetterPanel, ClampsIntoItsLimitsAndTellsACancelFromMinusOne)
{
    uitest::application();
    VXModalNumberGetterPanel panel;
    int beeps = 0;
    // Replaces the panel's beep by a counter, so that each refusal can be counted.
    panel.beep = [&] { ++beeps; };
    std::vector<QString> shown, said;
    // Called directly after ok(), while the refused panel is still open, to catch the corrected
    // number and the text of the refusal.
    const auto refused = [&] {
        shown.push_back(panel.field()->stringValue());
        said.push_back(panel.field()->refusal());
    };
    // With limits of 1 and 500, "0" is replaced by 1 and "750" by 500, and both times the panel
    // stays open with a beep; 42 is taken and ends the run.
    script({
        [&] { panel.field()->setStringValue("0"); panel.ok(); refused(); },
        [&] { panel.field()->setStringValue("750"); panel.ok(); refused(); },
        [&] { panel.field()->setStringValue("42"); panel.ok(); },
    });
    std::optional<double> entered =
        panel.runPanelInitialNumberPanelTitleFieldCaptionMinValueMaxValue(12, "Zoom", "Percent", 1, 500);
    EXPECT_EQ(shown, std::vector<QString>({"1", "500"}));
    EXPECT_EQ(said, std::vector<QString>({"Too small: at least 1.", "Too large: at most 500."}));
    EXPECT_EQ(beeps, 2);
    ASSERT_TRUE(entered);
    EXPECT_EQ(*entered, 42);

    // Equal limits take anything, −1 included; a cancel gives none.
    script({[&] { panel.field()->setStringValue("-1"); panel.ok(); }});
    entered = panel.runPanelInitialNumber(5);
    ASSERT_TRUE(entered);
    // The −1 arrives inside a filled optional, so it cannot be mistaken for the empty one that a
    // cancel gives.
    EXPECT_EQ(*entered, -1);
    script({[&] { panel.cancel(); }});
    EXPECT_FALSE(panel.runPanelInitialNumber(5));
}

TEST(ModalStringGetterPanel, ADelegateMayKeepThePanelOpen)
{
    uitest::application();
    struct NoEmptyNames : VXModalStringGetterPanelDelegate {
        // Returning false refuses the text and leaves the panel running, so the second step still
        // finds it open.
        bool stringGetterPanelApproveString(VXModalStringGetterPanel&, const QString& s) override
        {
            ++asked;
            return !s.isEmpty();
        }
        int asked = 0;
    } delegate;
    VXModalStringGetterPanel panel;
    // The panel is given only a pointer; the delegate is declared before it and so outlives it.
    panel.setDelegate(&delegate);
    script({
        [&] { panel.field()->setStringValue(""); panel.ok(); },
        [&] { panel.field()->setStringValue("Heading 7"); panel.ok(); },
    });
    EXPECT_EQ(panel.runPanelInitialStringPanelTitleParentWindow("Style", "New style", nullptr), QString("Heading 7"));
    // One refusal and one approval: the delegate is asked at each ok, not once for each run.
    EXPECT_EQ(delegate.asked, 2);
    script({[&] { panel.cancel(); }});
    EXPECT_FALSE(panel.runPanelInitialStringPanelTitleParentWindow("Style", "New style", nullptr));
}

TEST(ModalBooleanOptionGetterPanel, ACancelGivesNoneWhateverTheCheckboxSays)
{
    uitest::application();
    VXModalBooleanOptionGetterPanel panel;
    panel.title = "Sync";
    panel.message = "Copy the current settings?";
    panel.primaryButtonTitle = "Copy";
    panel.cancelButtonTitle = "Cancel";
    panel.optionTitle = "Also the styles";
    panel.optionValue = false;
    // Ticked by a click on the checkbox, then cancelled.
    script({[&] { panel.checkbox()->handleClick(); }, [&] { panel.cancelAction(); }});
    EXPECT_FALSE(panel.runPanel());
    // The tick outlives the cancel, so a caller has to look at the result of runPanel before using
    // optionValue.
    EXPECT_TRUE(panel.optionValue);
    EXPECT_FALSE(panel.panel()->isVisible());

    // Confirmed with the box left off: a value holding false.
    VXModalBooleanOptionGetterPanel second;
    second.title = "Sync2";
    second.optionValue = true;
    // The box starts ticked and the click clears it; confirming still counts as a yes, with the
    // option off.
    script({[&] { second.checkbox()->handleClick(); }, [&] { second.primaryButtonAction(); }});
    EXPECT_TRUE(second.runPanel());
    EXPECT_FALSE(second.optionValue);
}

TEST(LimboDialog, EndsWhenTheConditionHoldsOrTheUserGoesBack)
{
    uitest::application();
    std::vector<bool> completions;
    // The condition holds from the start, so the dialog ends by itself and tells its completion to
    // continue.
    VXLimboDialog::runDialogTitle("Starting", "Please **wait**", QString(), [] { return true; },
                                  [&](VXLimboDialog& d) { completions.push_back(d.shouldContinue()); });
    EXPECT_EQ(completions, std::vector<bool>({true}));

    VXLimboDialog dialog;
    dialog.title = "Switching";
    dialog.cancelButtonLabel = "Back";
    // This condition does not come true, which leaves the back button as the only way out.
    dialog.stopCondition = [] { return false; };
    dialog.completion = [&](VXLimboDialog& d) {
        completions.push_back(d.shouldContinue());
        // The spinner has to be stopped before the completion is called.
        EXPECT_FALSE(d.progressIndicator()->isAnimating());
    };
    script({[&] {
        EXPECT_TRUE(dialog.showsBackButton());
        EXPECT_TRUE(dialog.progressIndicator()->isAnimating());
        dialog.backButtonAction();
    }});
    dialog.runDialog();
    EXPECT_EQ(completions, std::vector<bool>({true, false}));

    VXLimboDialog silent;
    silent.stopCondition = [] { return true; };
    silent.runDialog();   // without a completion nothing is called
    EXPECT_FALSE(silent.showsBackButton());

    const VXAttributedText styled = VXLimboDialog::styledStringWithString("Please **wait**");
    // The double asterisks split the text into a plain run and a bold one.
    ASSERT_EQ(styled.runs.size(), 2u);
    EXPECT_TRUE(styled.runs[1].bold);
    EXPECT_EQ(styled.runs[0].size, 13);
    EXPECT_EQ(styled.alignment, pf::TextLabel::Alignment::Center);
    EXPECT_EQ(styled.paragraphSpacing, 10);
}

// Keys that reach the panel's window, not a field: Return and Enter press
// the marked button, Escape the cancel button. A key the window leaves
// unanswered is followed by the other answer, so the run ends either way.
TEST(ModalPanelKeys, ReturnConfirmsAndEscapeCancelsFromTheWindow)
{
    uitest::application();
    // Puts a wrapper round the window's key handler to learn whether the key was answered, sends
    // the key, and calls `otherwise` if it was not. A window with no handler counts as not
    // answering.
    const auto press = [](pf::ui::Window& window, Qt::Key key, const std::function<void()>& otherwise) {
        bool taken = false;
        auto answer = window.keyEquivalent;
        window.keyEquivalent = [&](const pf::ui::KeyEvent& event) { return taken = answer && answer(event); };
        QTest::keyClick(window.nativeWidget(), key);
        // The wrapper refers to this lambda's locals, so the old handler has to be back before
        // they go out of scope.
        window.keyEquivalent = answer;
        if (!taken)
            otherwise();
    };
    struct Case {
        Qt::Key key;
        bool confirmed;
    };
    for (const Case& c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Enter, true}, Case{Qt::Key_Escape, false}}) {
        SCOPED_TRACE(int(c.key));
        VXModalNumberGetterPanel number;
        // The fallback gives the opposite answer to the one expected: an unanswered Return
        // cancels, so the check fails instead of the run hanging.
        script({[&] { press(*number.panel(), c.key, [&] { c.confirmed ? number.cancel() : number.ok(); }); }});
        EXPECT_EQ(number.runPanelInitialNumber(7).has_value(), c.confirmed);

        VXModalBooleanOptionGetterPanel option;
        option.title = "Keys";
        script({[&] {
            press(*option.panel(), c.key, [&] { c.confirmed ? option.cancelAction() : option.primaryButtonAction(); });
        }});
        EXPECT_EQ(option.runPanel(), c.confirmed);
    }
}
