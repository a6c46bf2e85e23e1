/*
 * Puts a document window and a floating window side by side, sends them clicks and keys through
 * Qt, and checks which of the two has the keyboard after each step. Keys go to whatever widget has
 * the focus, so the text that arrives in the page or in a field shows where the keyboard is.
 * `FloatingKeysScene` builds both windows and sends the input, letting the event loop run after
 * each action so that focus changes take effect before the checks. Tests that go through several
 * cases build a new scene for each, so no focus or recorded text carries over.
 */
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"
#include "pf/ui/Window.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace pf;
using namespace pf::ui;

namespace {

// The page of a document window: takes the keys it is given.
class FloatingKeysPage : public View {
public:
    using View::View;
    // Needed for the scene's `makeFirstResponder` to give the page the keyboard.
    bool acceptsFirstResponder() const override { return true; }
    // Appends, so a test sees every character that reached the page since the scene was made,
    // including one that should have gone to a field.
    void keyDown(const KeyEvent& e) override { typed += e.characters.toStdString(); }
    std::string typed;
};

// A document window with the keyboard on its page, and a floating window
// beside it with two fields and a button between them.
struct FloatingKeysScene {
    Window document{makeRect(100, 100, 300, 200), Window::Titled};
    Window palette;
    FloatingKeysPage* page = nullptr;
    TextField* first = nullptr;
    TextField* second = nullptr;
    QPushButton* button = nullptr;
    // A log of the values the first field sent, in order, each as "first=value;".
    std::string sent;

    explicit FloatingKeysScene(uint32_t style = Window::Floating) : palette(makeRect(450, 100, 200, 100), style)
    {
        page = static_cast<FloatingKeysPage*>(
            document.setContentView(std::make_unique<FloatingKeysPage>(makeRect(0, 0, 300, 200))));
        first = static_cast<TextField*>(
            palette.contentView()->addSubview(std::make_unique<TextField>(makeRect(10, 60, 60, 22), "1")));
        // A plain Qt button, owned by the content view's widget as its parent. It is made between
        // the two fields because Qt's focus order follows creation, which puts the button between
        // them for Tab.
        button = new QPushButton("B", palette.contentView()->nativeWidget());
        button->setGeometry(80, 10, 40, 22);
        second = static_cast<TextField*>(
            palette.contentView()->addSubview(std::make_unique<TextField>(makeRect(130, 60, 60, 22), "2")));
        // Return and the end of editing write to the same log, so one value can appear in it more
        // than once. The callback keeps `this`, so the scene must stay where it was made.
        first->action = [this] { sent += "first=" + first->stringValue().toStdString() + ";"; };
        first->didEndEditing = first->action;
        // The order matters: the page has the keyboard before the palette shows, so the tests can
        // tell whether showing the palette took it away.
        document.makeKeyAndShow();
        uitest::settle();
        page->makeFirstResponder();
        palette.show();
        uitest::settle();
    }

    // The line edit inside the field's widget is what Qt gives the focus to, so clicks and focus
    // checks go by it and not by the field.
    static QLineEdit* edit(TextField* field) { return field->nativeWidget()->findChild<QLineEdit*>(); }

    void clickIn(QWidget* widget)
    {
        // The point is in the widget's own coordinates, near its corner, and lies inside even the
        // 22 point high fields and button.
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        uitest::settle();
    }

    // Keys as the window system sends them: to whatever has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A failed assertion leaves this helper but not the test that called it. It guards the
        // next line, which needs a widget to send the key to.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        uitest::settle();
    }
    void type(const char* text)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), text);
        uitest::settle();
    }

    bool documentHasKeys() const
    {
        // All three must hold: the document is the key window, the palette has no loan of the
        // keyboard, and Qt's focus is on the page itself and not elsewhere in the document.
        return document.isKeyWindow() && !palette.holdsKeyboardForField() &&
               QApplication::focusWidget() == page->nativeWidget();
    }
};

// Neither showing the palette nor pressing its button may move the keyboard; the typed "k" proves
// that keys still reach the page.
TEST(FloatingKeyboard, AFloatingWindowShownBesideADocumentLeavesItTheKeyboard)
{
    uitest::application();
    FloatingKeysScene scene;
    EXPECT_TRUE(scene.documentHasKeys());
    scene.clickIn(scene.button);
    EXPECT_TRUE(scene.documentHasKeys()) << "a button takes no keyboard";
    scene.type("k");
    EXPECT_EQ(scene.page->typed, "k");
}

// Each ending must do two things: send the field's new value and return the keyboard to the page.
TEST(FloatingKeyboard, AClickedFieldTakesTheKeysAndEndingItsEditingGivesThemBack)
{
    uitest::application();
    struct Ending {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Return sends the value at once; the others end editing by taking the
    // focus away, which sends it too.
    for (const Ending& ending : {Ending{"Return", Qt::Key_Return, Qt::NoModifier},
                                 Ending{"Escape", Qt::Key_Escape, Qt::NoModifier},
                                 Ending{"Backtab before the first field", Qt::Key_Backtab, Qt::ShiftModifier}}) {
        SCOPED_TRACE(ending.name);
        FloatingKeysScene scene;
        scene.clickIn(FloatingKeysScene::edit(scene.first));
        ASSERT_TRUE(scene.palette.holdsKeyboardForField());
        EXPECT_TRUE(scene.palette.isKeyWindow());
        EXPECT_EQ(QApplication::focusWidget(), FloatingKeysScene::edit(scene.first));
        // Selects the initial "1" so that typing replaces it; otherwise the digits would be added
        // to it and the value wouldn't be "17".
        FloatingKeysScene::edit(scene.first)->selectAll();
        scene.type("17");
        EXPECT_EQ(scene.first->stringValue(), "17");
        EXPECT_EQ(scene.page->typed, "");
        scene.press(ending.key, ending.modifiers);
        EXPECT_TRUE(scene.documentHasKeys());
        // Searched for rather than compared, since Return can log the value through both
        // callbacks.
        EXPECT_NE(scene.sent.find("first=17;"), std::string::npos) << scene.sent;
        scene.type("x");
        EXPECT_EQ(scene.page->typed, "x") << "the next keys go to the page";
        EXPECT_EQ(scene.first->stringValue(), "17");
    }
}

TEST(FloatingKeyboard, TabGoesFromFieldToFieldPastButtonsAndOutAfterTheLast)
{
    uitest::application();
    FloatingKeysScene scene;
    // With this policy Qt's own Tab order would stop at the button, so reaching the second field
    // shows that the window passes over it.
    scene.button->setFocusPolicy(Qt::StrongFocus);
    scene.clickIn(FloatingKeysScene::edit(scene.first));
    scene.press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), FloatingKeysScene::edit(scene.second));
    EXPECT_TRUE(scene.palette.holdsKeyboardForField());
    EXPECT_EQ(scene.sent, "first=1;") << "leaving the first field ends its editing";
    // The keyboard was lent by a click, so Tab after the last field ends the loan instead of going
    // round to the first.
    scene.press(Qt::Key_Tab);
    EXPECT_TRUE(scene.documentHasKeys());
}

TEST(FloatingKeyboard, AClickOnAButtonOrBackInTheDocumentEndsTheEditing)
{
    uitest::application();
    // Whether the button would take the focus or not.
    for (Qt::FocusPolicy policy : {Qt::StrongFocus, Qt::NoFocus}) {
        FloatingKeysScene scene;
        // With a strong focus policy the press itself would take the focus from the field; with
        // none, the window has to end the editing on its own.
        scene.button->setFocusPolicy(policy);
        scene.clickIn(FloatingKeysScene::edit(scene.first));
        scene.clickIn(scene.button);
        EXPECT_TRUE(scene.documentHasKeys()) << policy;
    }
    {
        FloatingKeysScene scene;
        scene.clickIn(FloatingKeysScene::edit(scene.first));
        ASSERT_TRUE(scene.palette.holdsKeyboardForField());
        // Activates the document from code instead of by a click: the palette has to give up its
        // loan this way too.
        scene.document.makeKeyAndShow();
        uitest::settle();
        EXPECT_FALSE(scene.palette.holdsKeyboardForField());
        EXPECT_TRUE(scene.document.isKeyWindow());
    }
}

TEST(FloatingKeyboard, AFieldThatCannotBeEditedTakesNoKeyboard)
{
    uitest::application();
    FloatingKeysScene scene;
    // A press on a field that can't be edited starts no editing, so there is no reason to lend the
    // palette the keyboard.
    scene.first->setEditable(false);
    scene.clickIn(FloatingKeysScene::edit(scene.first));
    EXPECT_TRUE(scene.documentHasKeys());
}

// A panel standing for a popover has the keys from its showing to its
// hiding, whichever way it hides.
TEST(FloatingKeyboard, APanelThatKeepsTheKeyboardHoldsItUntilItHides)
{
    uitest::application();
    struct Closing {
        const char* name;
        std::function<void(FloatingKeysScene&)> close;
    };
    for (const Closing& closing :
         {Closing{"Escape", [](FloatingKeysScene& s) { s.press(Qt::Key_Escape); }},
          Closing{"a press in the document",
                  [](FloatingKeysScene& s) { s.clickIn(s.page->nativeWidget()); }},
          Closing{"the document made key", [](FloatingKeysScene& s) {
                      s.document.makeKeyAndShow();
                      uitest::settle();
                  }}}) {
        SCOPED_TRACE(closing.name);
        FloatingKeysScene scene(Window::Floating | Window::KeepsKeyboard);
        // As the panels do: a close only hides it.
        scene.palette.shouldClose = [&] {
            // Hiding and answering false keeps the window object alive, so it can be asked below
            // whether it is visible.
            scene.palette.orderOut();
            return false;
        };
        ASSERT_TRUE(scene.palette.holdsKeyboardForField()) << "shown, it has the keyboard";
        EXPECT_EQ(QApplication::focusWidget(), FloatingKeysScene::edit(scene.first));
        scene.type("17");
        EXPECT_EQ(scene.first->stringValue(), "17") << "the selected value is typed over";
        // Round its fields both ways, never out to the page.
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return})
            scene.press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        // From the first field, Tab goes to the second, Tab round to the first, Shift+Tab back
        // round to the second, and Return stays there.
        EXPECT_EQ(QApplication::focusWidget(), FloatingKeysScene::edit(scene.second));
        scene.clickIn(scene.button);
        EXPECT_TRUE(scene.palette.holdsKeyboardForField()) << "its button leaves it the keyboard";
        // The "q" must land in the panel, so the page has received nothing up to here. The first
        // field logged its 17 when Tab left it.
        scene.type("q");
        EXPECT_EQ(scene.page->typed, "");
        EXPECT_NE(scene.sent.find("first=17;"), std::string::npos) << scene.sent;
        closing.close(scene);
        EXPECT_FALSE(scene.palette.isVisible());
        EXPECT_TRUE(scene.documentHasKeys());
        scene.type("x");
        EXPECT_EQ(scene.page->typed, "x");
    }
}

TEST(FloatingKeyboard, EscapeTakenByThePanelsOwnKeysLeavesItOpen)
{
    uitest::application();
    FloatingKeysScene scene(Window::Floating | Window::KeepsKeyboard);
    int escapes = 0;
    // `++escapes` runs just for Escape and is then not zero, so Escape is counted and consumed in
    // one expression, while other keys answer false and go on.
    scene.palette.keyEquivalent = [&](const KeyEvent& key) { return key.key == Key::Escape && ++escapes; };
    // No click comes first: a panel of this style has the keyboard from the moment it shows.
    scene.press(Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(scene.palette.isVisible());
    EXPECT_TRUE(scene.palette.holdsKeyboardForField());
}

} // namespace

// F6 and a palette shown from its menu: the window is given the keyboard
// by keys, its first field selected; Tab goes round its fields past the
// last one without reaching the page, F6 and Shift+F6 go to the program's
// pane switcher, and Escape gives the page the keyboard back.
TEST(FloatingKeyboard, AWindowGivenTheKeyboardByKeysGoesRoundItsFieldsUntilEscape)
{
    uitest::application();
    FloatingKeysScene scene;
    std::string switched;
    Window::setPaneSwitcher([&](Window& from, bool forward) {
        switched += &from == &scene.palette ? (forward ? "next;" : "previous;") : "other;";
        return true;
    });
    // Lending by keys differs from lending by a click in what Tab does at the last field: here it
    // goes round, as the loop below shows with second, first, second.
    scene.palette.takeKeyboard();
    uitest::settle();
    ASSERT_TRUE(scene.palette.holdsKeyboardForField());
    QLineEdit* first = FloatingKeysScene::edit(scene.first);
    QLineEdit* second = FloatingKeysScene::edit(scene.second);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(first->selectedText(), QStringLiteral("1")) << "what is typed first replaces the value";
    for (QLineEdit* expected : {second, first, second}) {
        scene.press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected);
        EXPECT_TRUE(scene.palette.holdsKeyboardForField()) << "Tab past the last field stays in the window";
    }
    scene.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), first);
    // The switcher answers that it took the key but moves nothing, so the palette still has the
    // keyboard for the second press. The log shows that each press named this window and the right
    // direction.
    scene.press(Qt::Key_F6);
    scene.press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(switched, "next;previous;");
    EXPECT_TRUE(scene.page->typed.empty());
    scene.press(Qt::Key_Escape);
    EXPECT_TRUE(scene.documentHasKeys());
    scene.type("k");
    EXPECT_EQ(scene.page->typed, "k");
    // Lent again by a click, the window gives the keys back after its last field.
    scene.clickIn(second);
    // `second` is the last field, so one Tab is enough to leave. The earlier loan by keys must not
    // have left its going round switched on.
    scene.press(Qt::Key_Tab);
    EXPECT_TRUE(scene.documentHasKeys()) << "a field's loan ends after the last field as before";
    // The switcher is static, shared by all windows, and its lambda refers to `switched` and
    // `scene`. It is cleared before those locals go, so no later F6 can call into them.
    Window::setPaneSwitcher(nullptr);
}
