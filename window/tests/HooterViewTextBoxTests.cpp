// The text of a text box in the rich-text field, on Qt's offscreen
// platform: the replacement at a text-box location writes the box's text
// as a step of the field's undo without changing the field's length, a
// location in any other inline object is refused before anything changes,
// and the box's own editor takes the keys while the caret is in the box
// (a click there puts it in; Escape, an arrow past its end or a click
// outside give the keys back to the field's text).

#include "window/fields/VXHooterView.h"
#include "text-editing/typing/VXTextEditor.h"
#include "window/tests/HooterViewTestWindow.h"

#include "foundation/containers/VXExceptionNames.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// "ab" with a new text box between the letters, in a window of its own.
class HooterViewTextBox : public ::testing::Test {
protected:
    static constexpr double Width = 320;
    static constexpr double Height = 180;

    void SetUp() override
    {
        window_ = std::make_unique<hooterviewtest::FieldWindow>(Width, Height);
        field_ = window_->field;
        window_->setPlainText(QStringLiteral("ab"));
        field_->editor()->setSelectedRange(pf::makeRange(1, 0));
        field_->tarsinInsertTextBox();
        field_->getUndoManager()->closeAllOpenGroups();
        window_->window->show();
        field_->makeFirstResponder();
        uitest::settle();
    }

    VXTextBox* box(uint64_t at = 1) const { return window_->textBoxAt(at); }
    // The box's text without its end mark.
    QString boxText(uint64_t at = 1) const { return window_->textBoxTextAt(at); }
    QString fieldText() const { return window_->plainText(); }
    pf::Ref<pf::AttributedString> plain(const QString& text) const { return window_->plain(text); }
    // A step of undo ends with the event that made it.
    void endEvent() const { field_->getUndoManager()->closeAllOpenGroups(); }
    // The middle of the box, in the field (its origin bottom left): a new
    // box stands centred in the field, the text wrapping round it, and
    // hangs from the top of its anchor's line.
    pf::Point insideBox() const
    {
        const pf::Rect line = window_->characterRect(0);
        return pf::makePoint(Width / 2, line.origin.y + line.size.height - VXHooterView::NewTextBoxHeight / 2);
    }
    // The release comes while the press follows the mouse, as a person's would.
    void clickAt(pf::Point p) const { window_->clickAt(p); }

    std::unique_ptr<hooterviewtest::FieldWindow> window_;
    VXHooterView* field_ = nullptr;
};

const QString& kPlaceholder = hooterviewtest::kNewTextBoxText;

TEST_F(HooterViewTextBox, AReplacementInTheBoxIsAStepOfUndoAndKeepsTheFieldsLength)
{
    ASSERT_TRUE(box());
    ASSERT_EQ(boxText(), kPlaceholder);
    const uint64_t length = field_->text()->length();
    // "Enter" becomes "Write".
    ASSERT_TRUE(field_->replaceTextInRangeWithAttributedString(
        VXHooterView::textBoxLocationAtOffset(1, pf::makeRange(0, 5)).get(), plain(QStringLiteral("Write")).get()));
    endEvent();
    EXPECT_EQ(boxText(), QStringLiteral("Write your text here"));
    EXPECT_EQ(field_->text()->length(), length) << "the box's character stands for its text";
    // What the owner stores holds the box with its new text.
    pf::Ref<pf::MutableAttributedString> stored = field_->getText();
    auto* storedBox = dynamic_cast<VXTextBox*>(stored->attributeAtIndex(kInlineElementObjectKey, 1, nullptr));
    ASSERT_TRUE(storedBox);
    EXPECT_TRUE(storedBox->text()->string().startsWith(QStringLiteral("Write your")));

    field_->undo();
    EXPECT_EQ(boxText(), kPlaceholder);
    EXPECT_EQ(field_->text()->length(), length);
    field_->redo();
    EXPECT_EQ(boxText(), QStringLiteral("Write your text here"));
    EXPECT_EQ(fieldText().size(), 3);
}

TEST_F(HooterViewTextBox, ALocationInAnotherKindOfObjectIsRefusedBeforeAnythingChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("red.png"));
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
    field_->editor()->setSelectedRange(pf::makeRange(0, 0));
    ASSERT_TRUE(field_->insertImageAtURL(path));
    endEvent();
    ASSERT_TRUE(dynamic_cast<VXInlineImage*>(
        field_->text()->attributedString()->attributeAtIndex(kInlineElementObjectKey, 0, nullptr)));
    const QString before = fieldText();
    const QString boxBefore = dynamic_cast<VXTextBox*>(field_->text()->attributedString()->attributeAtIndex(
                                                           kInlineElementObjectKey, 2, nullptr))
                                  ->text()
                                  ->string();
    const bool couldUndo = field_->getUndoManager()->undoManager()->canUndo();
    field_->undo();   // the picture goes: a clean history after it
    field_->redo();
    endEvent();

    struct Case {
        const char* name;
        VXInlineLocationType kind;
        uint64_t offset;
    };
    for (const Case& c : {Case{"the picture", kILT_InlineElement, 0}, Case{"the picture as wrappable", kILT_WrappableInline, 0},
                          Case{"a link", kILT_Hyperlink, 1}, Case{"the box as a picture", kILT_InlineElement, 2}}) {
        SCOPED_TRACE(c.name);
        pf::Ref<VXDocumentTextRange> at =
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                            pf::makeRange(c.offset, 0))
                ->locationByMakingInline(c.kind)
                ->locationBySettingFineRange(pf::makeRange(0, 1));
        try {
            field_->replaceTextInRangeWithAttributedString(at.get(), plain(QStringLiteral("X")).get());
            ADD_FAILURE() << "not refused";
        } catch (const pf::Exception& e) {
            EXPECT_EQ(e.name(), VXInternalInconsistencyExceptionName);
            EXPECT_EQ(e.reason(), QStringLiteral("unsupported location"));
        }
        EXPECT_EQ(fieldText(), before);
    }
    EXPECT_EQ(dynamic_cast<VXTextBox*>(field_->text()->attributedString()->attributeAtIndex(kInlineElementObjectKey, 2,
                                                                                              nullptr))
                  ->text()
                  ->string(),
              boxBefore);
    // Nothing was registered: the last step is still the picture's.
    EXPECT_TRUE(couldUndo);
    field_->undo();
    EXPECT_EQ(fieldText().size(), 3) << "one undo took the picture, none a refused replacement";
}

TEST_F(HooterViewTextBox, ARangeOutsideTheBoxTextOrNoBoxChangesNothing)
{
    const uint64_t boxLength = box()->text()->length();
    for (auto [offset, range] : {std::pair{uint64_t(1), pf::makeRange(boxLength, 1)},
                                 std::pair{uint64_t(1), pf::makeRange(boxLength + 3, 0)},
                                 std::pair{uint64_t(0), pf::makeRange(0, 0)}}) {
        EXPECT_FALSE(field_->replaceTextInRangeWithAttributedString(
            VXHooterView::textBoxLocationAtOffset(offset, range).get(), plain(QStringLiteral("X")).get()));
    }
    EXPECT_EQ(boxText(), kPlaceholder);
    // Nothing was registered: one undo takes the box itself away.
    field_->undo();
    EXPECT_EQ(fieldText(), QStringLiteral("ab"));
}

TEST_F(HooterViewTextBox, TheBoxsEditorTakesTheKeysUntilEscapeOrAnArrowLeavesTheBox)
{
    ASSERT_TRUE(field_->selectTextBoxRange(VXHooterView::textBoxLocationAtOffset(1, pf::makeRange(0, 0)).get()));
    EXPECT_EQ(field_->currentEditor(), field_->textBoxEditor());
    field_->insertText(QStringLiteral("Hi "));
    endEvent();
    field_->insertText(QStringLiteral("\u05E9\u05DC"));
    endEvent();
    EXPECT_EQ(boxText(), QStringLiteral("Hi \u05E9\u05DC") + kPlaceholder);
    EXPECT_EQ(fieldText().size(), 3) << "nothing went into the field's own text";
    field_->undo();
    EXPECT_EQ(boxText(), QStringLiteral("Hi ") + kPlaceholder) << "one undo takes back one step of typing";
    EXPECT_EQ(field_->currentEditor(), field_->textBoxEditor()) << "the caret stays in the box";

    // Escape: the field's own caret at the box's place.
    EXPECT_TRUE(field_->doCommandBySelector(QStringLiteral("cancelOperation:")));
    EXPECT_EQ(field_->currentEditor(), field_->editor());
    EXPECT_FALSE(field_->currentTextBoxRange());
    field_->insertText(QStringLiteral("z"));
    EXPECT_EQ(fieldText().left(2), QStringLiteral("az"));
    EXPECT_EQ(boxText(2), QStringLiteral("Hi ") + kPlaceholder);

    // Left at the box text's start leaves before the box; Right at its end after.
    ASSERT_TRUE(field_->selectTextBoxRange(VXHooterView::textBoxLocationAtOffset(2, pf::makeRange(0, 0)).get()));
    field_->doCommandBySelector(QStringLiteral("moveLeft:"));
    EXPECT_EQ(field_->currentEditor(), field_->editor());
    EXPECT_EQ(field_->selectedRange(), pf::makeRange(2, 0));
    ASSERT_TRUE(field_->selectTextBoxRange(VXHooterView::textBoxLocationAtOffset(2, pf::makeRange(1000, 0)).get()));
    EXPECT_EQ(field_->selectedRange(), pf::makeRange(box(2)->text()->length() - 1, 0)) << "clamped before the end mark";
    field_->doCommandBySelector(QStringLiteral("moveRight:"));
    EXPECT_EQ(field_->currentEditor(), field_->editor());
    EXPECT_EQ(field_->selectedRange(), pf::makeRange(3, 0));

    // A new text from the owner leaves the box.
    ASSERT_TRUE(field_->selectTextBoxRange(VXHooterView::textBoxLocationAtOffset(2, pf::makeRange(0, 0)).get()));
    field_->setText(plain(QStringLiteral("cd\u0003")).get());
    EXPECT_EQ(field_->currentEditor(), field_->editor());
    EXPECT_FALSE(field_->currentTextBoxRange());
}

TEST_F(HooterViewTextBox, AClickInTheBoxPutsTheCaretInItsTextAndOneOutsideTakesItOut)
{
    clickAt(insideBox());
    ASSERT_TRUE(field_->currentTextBoxRange()) << "the click did not reach the box's text";
    EXPECT_EQ(field_->currentEditor(), field_->textBoxEditor());
    field_->insertText(QStringLiteral("Q"));
    EXPECT_TRUE(boxText().contains(QLatin1Char('Q')));
    EXPECT_EQ(fieldText().size(), 3);

    // Right of the box, on its line: the field's text.
    const pf::Point inside = insideBox();
    clickAt(pf::makePoint(Width - 10, inside.y));
    EXPECT_FALSE(field_->currentTextBoxRange());
    EXPECT_EQ(field_->currentEditor(), field_->editor());
    field_->insertText(QStringLiteral("K"));
    EXPECT_EQ(fieldText().size(), 4) << "the letter went into the field's text";
    EXPECT_TRUE(fieldText().endsWith(QLatin1Char('K')));
    EXPECT_FALSE(boxText().contains(QLatin1Char('K')));
}

} // namespace
