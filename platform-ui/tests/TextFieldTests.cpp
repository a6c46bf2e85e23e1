// A text field whose owner takes it down from inside its own callbacks (a
// list that rebuilds its rows when a row's edit is stored): the keys that
// end the editing arrive through the desktop's line edit, as typed.

#include "pf/ui/TextField.h"
#include "pf/ui/View.h"
#include "pf/ui/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace pf;
using namespace pf::ui;

namespace {

// A window with one field in it.
struct FieldInWindow {
    FieldInWindow()
    {
        window = std::make_unique<Window>(makeRect(0, 0, 200, 60), Window::Titled, QStringLiteral("Fields"));
        View* content = window->setContentView(std::make_unique<View>(makeRect(0, 0, 200, 60)));
        field = static_cast<TextField*>(content->addSubview(std::make_unique<TextField>(makeRect(10, 10, 150, 22))));
        window->makeKeyAndShow();
    }
    std::unique_ptr<Window> window;
    TextField* field = nullptr;
};

// Each way of ending the editing, with the callback that takes the field
// down: the field goes at once and nothing reaches it afterwards.
TEST(TextFieldRemoval, AFieldRemovedByItsOwnCallbackGoesQuietly)
{
    enum Callback { Action, EndEditing };
    for (Callback which : {Action, EndEditing}) {
        SCOPED_TRACE(which == Action ? "action" : "end of editing");
        FieldInWindow shown;
        int calls = 0;
        QString seen;
        auto removeField = [&] {
            ++calls;
            seen = shown.field->stringValue();
            // The owner's rows are rebuilt: this field is destroyed here.
            shown.field->removeFromSuperview();
            shown.field = nullptr;
        };
        (which == Action ? shown.field->action : shown.field->didEndEditing) = removeField;
        QLineEdit* edit = shown.field->nativeWidget()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        shown.field->selectText();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen, "abc");
        EXPECT_EQ(shown.field, nullptr);
        // The line edit is let go once the desktop is done with it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// A value standing in for several is drawn in the colour of disabled text,
// and the field still takes typing; undimmed it is the desktop's again.
TEST(TextFieldDimming, DimmedTextTakesTheDisabledColourAndTypingStill)
{
    FieldInWindow shown;
    QLineEdit* edit = shown.field->nativeWidget()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const QColor normal = edit->palette().color(QPalette::Active, QPalette::Text);
    const QColor disabled = edit->palette().color(QPalette::Disabled, QPalette::Text);
    ASSERT_NE(normal, disabled);
    shown.field->setTextDimmed(true);
    EXPECT_TRUE(shown.field->isTextDimmed());
    EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Text), disabled);
    EXPECT_EQ(edit->palette().color(QPalette::Inactive, QPalette::Text), disabled);
    shown.field->selectText();
    QTest::keyClicks(edit, QStringLiteral("12"));
    EXPECT_EQ(shown.field->stringValue(), "12");
    shown.field->setTextDimmed(false);
    EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Text), normal);
}
