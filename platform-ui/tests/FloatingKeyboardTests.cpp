#include "pf/ui/TextField.h"
#include "pf/ui/View.h"
#include "pf/ui/Window.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace pf;
using namespace pf::ui;

namespace {

// The page of a document window: takes the keys it is given.
class FloatingKeysPage : public View {
public:
    using View::View;
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const KeyEvent& e) override { typed += e.characters.toStdString(); }
    std::string typed;
};

// A document window with the keyboard on its page, and a floating window
// beside it with two fields and a button between them.
struct FloatingKeysScene {
    Window document{makeRect(100, 100, 300, 200), Window::Titled};
    Window palette{makeRect(450, 100, 200, 100), Window::Floating};
    FloatingKeysPage* page = nullptr;
    TextField* first = nullptr;
    TextField* second = nullptr;
    QPushButton* button = nullptr;
    std::string sent;

    FloatingKeysScene()
    {
        page = static_cast<FloatingKeysPage*>(
            document.setContentView(std::make_unique<FloatingKeysPage>(makeRect(0, 0, 300, 200))));
        first = static_cast<TextField*>(
            palette.contentView()->addSubview(std::make_unique<TextField>(makeRect(10, 60, 60, 22), "1")));
        button = new QPushButton("B", palette.contentView()->nativeWidget());
        button->setGeometry(80, 10, 40, 22);
        second = static_cast<TextField*>(
            palette.contentView()->addSubview(std::make_unique<TextField>(makeRect(130, 60, 60, 22), "2")));
        first->action = [this] { sent += "first=" + first->stringValue().toStdString() + ";"; };
        first->didEndEditing = first->action;
        document.makeKeyAndShow();
        uitest::settle();
        page->makeFirstResponder();
        palette.show();
        uitest::settle();
    }

    static QLineEdit* edit(TextField* field) { return field->nativeWidget()->findChild<QLineEdit*>(); }

    void clickIn(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        uitest::settle();
    }

    // Keys as the window system sends them: to whatever has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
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
        return document.isKeyWindow() && !palette.holdsKeyboardForField() &&
               QApplication::focusWidget() == page->nativeWidget();
    }
};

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
        FloatingKeysScene::edit(scene.first)->selectAll();
        scene.type("17");
        EXPECT_EQ(scene.first->stringValue(), "17");
        EXPECT_EQ(scene.page->typed, "");
        scene.press(ending.key, ending.modifiers);
        EXPECT_TRUE(scene.documentHasKeys());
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
    scene.button->setFocusPolicy(Qt::StrongFocus);
    scene.clickIn(FloatingKeysScene::edit(scene.first));
    scene.press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), FloatingKeysScene::edit(scene.second));
    EXPECT_TRUE(scene.palette.holdsKeyboardForField());
    EXPECT_EQ(scene.sent, "first=1;") << "leaving the first field ends its editing";
    scene.press(Qt::Key_Tab);
    EXPECT_TRUE(scene.documentHasKeys());
}

TEST(FloatingKeyboard, AClickOnAButtonOrBackInTheDocumentEndsTheEditing)
{
    uitest::application();
    // Whether the button would take the focus or not.
    for (Qt::FocusPolicy policy : {Qt::StrongFocus, Qt::NoFocus}) {
        FloatingKeysScene scene;
        scene.button->setFocusPolicy(policy);
        scene.clickIn(FloatingKeysScene::edit(scene.first));
        scene.clickIn(scene.button);
        EXPECT_TRUE(scene.documentHasKeys()) << policy;
    }
    {
        FloatingKeysScene scene;
        scene.clickIn(FloatingKeysScene::edit(scene.first));
        ASSERT_TRUE(scene.palette.holdsKeyboardForField());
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
    scene.first->setEditable(false);
    scene.clickIn(FloatingKeysScene::edit(scene.first));
    EXPECT_TRUE(scene.documentHasKeys());
}

} // namespace
