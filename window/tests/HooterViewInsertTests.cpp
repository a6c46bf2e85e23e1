// The rich-text field's insert actions, on Qt's offscreen platform: each
// action puts its element at the caret as one step that a single undo takes
// back, the date sheet's choices, and the actions the field's flags forbid,
// which the menu does not offer and which only beep.

#include "window/fields/VXHooterView.h"
#include "text-editing/typing/VXTextEditor.h"
#include "window/tests/HooterViewTestWindow.h"

#include "window/document/VXTarsinDocument.h"
#include "window/tests/DocumentTestSupport.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"

#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "controls/panels/VXInsertDateSheet.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/ui/Events.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A field "abc" with the caret after the "a", in a field of its own window
// that takes inline objects.
struct InsertingField : hooterviewtest::FieldWindow {
    // The base builds the window and field first, then the services member, and only this body
    // makes the services shared, so the pointer handed over is to a finished object. Actions run
    // by the tests come later still.
    InsertingField() : FieldWindow(400, 60)
    {
        VXInterfaceServices::setShared(&services);
        VXHooterViewFlags flags;
        // Pictures, text boxes and date objects need this flag; hooterNoInlines turns it off again
        // to test the refusal.
        flags.allowNormalInlines = true;
        field->setFlags(flags);
        setPlainText(QStringLiteral("abc"));
        // A caret is a range of length 0. At location 1 it makes every inserted element start at
        // offset 1, which is the index the checks read.
        field->editor()->setSelectedRange(pf::makeRange(1, 0));
    }
    // The order matters. The base's own destructor runs only after the services member is gone, so
    // the window is closed here, while the services are still alive and shared. The shared pointer
    // is then cleared, so that it does not point at a destroyed object when the next test begins.
    ~InsertingField()
    {
        window.reset();
        VXInterfaceServices::setShared(nullptr);
    }
    // The menus' commands go to the field that has the keyboard.
    void takeKeyboard()
    {
        // Becoming first responder is asked for only once the window is shown and activated;
        // settle then lets the pending events run before a test sends a command.
        window->show();
        window->nativeWidget()->activateWindow();
        field->makeFirstResponder();
        uitest::settle();
    }
    // Gives a bare pointer, null where the key is not set. A test that compares the value after
    // the text has changed wraps it in a pf::Ref first.
    pf::Object* attributeAt(const QString& key, uint64_t index) const
    {
        return field->text()->attributedString()->attributeAtIndex(key, index, nullptr);
    }
    // Reads the direction as resolved from all the attributes at the index, so a paragraph without
    // a direction of its own can still be compared with leftToRight().
    pf::Object* directionAt(uint64_t index) const
    {
        return resolveParagraphAttribute(field->text()->attributedString()->attributesAtIndex(index, nullptr), xml_direction);
    }
    VXHeadlessInterfaceServices services;
};

// A small picture file in the temporary folder.
QString insertPictureFile(const QTemporaryDir& folder)
{
    QImage image(8, 6, QImage::Format_ARGB32);
    // A new QImage's pixels are uninitialised, so they are filled before saving.
    image.fill(Qt::red);
    const QString path = folder.filePath(QStringLiteral("dot.png"));
    // No format is given, so QImage takes PNG from the file name's suffix.
    image.save(path);
    return path;
}

// One row of the insert table. The test asks validateAction about `action`, but performs the
// insert through `perform`, so the two must name the same command. `check` runs after the insert
// and before the undo.
struct HooterInsertActionCase {
    const char* name;
    const char* action;   // its menu command
    // Each case is given the picture's path, though only the picture case uses it; the others
    // leave the parameter unnamed.
    std::function<void(VXHooterView&, const QString& pictureFile)> perform;
    // The text after the action, the inserted element at offset 1.
    std::function<void(const InsertingField&)> check;
};

class HooterViewInsertAction : public ::testing::TestWithParam<HooterInsertActionCase> {};

// Runs once for each case: the action must be offered, change the text without a beep, and be gone
// after a single undo. An action that registered two undo steps would fail at the text comparison
// after the undo.
TEST_P(HooterViewInsertAction, InsertsItsElementAtTheCaretAsOneStepOfUndo)
{
    const HooterInsertActionCase& c = GetParam();
    InsertingField f;
    QTemporaryDir folder;
    EXPECT_TRUE(f.field->validateAction(QString::fromLatin1(c.action)));
    c.perform(*f.field, insertPictureFile(folder));
    // Without this, an action that did nothing would still pass the comparison with "abc" after
    // the undo.
    EXPECT_NE(f.plainText(), QStringLiteral("abc"));
    c.check(f);
    EXPECT_EQ(f.services.beeps(), 0);
    f.field->undo();
    EXPECT_EQ(f.plainText(), QStringLiteral("abc")) << "one undo takes the element back";
    // After the undo index 1 is the "b" again, so neither an object nor a date may be left on it.
    EXPECT_FALSE(f.attributeAt(kInlineElementObjectKey, 1));
    EXPECT_FALSE(f.attributeAt(kInlineDateKey, 1));
}

// The last argument makes each case's name the suffix of its test name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Elements, HooterViewInsertAction,
    ::testing::Values(
        HooterInsertActionCase{"SpecialCharacter", "tarsinInsertSpacialCharacter:",
                         [](VXHooterView& field, const QString&) { field.tarsinInsertSpacialCharacter(QStringLiteral("\u00A7")); },
                         [](const InsertingField& f) { EXPECT_EQ(f.plainText(), QStringLiteral("a\u00A7bc")); }},
        HooterInsertActionCase{"PageNumberVariable", "tarsinInsertVariable:",
                         [](VXHooterView& field, const QString&) {
                             field.tarsinInsertVariable(QString(QChar(VXPageNumberVariableCharacter)));
                         },
                         [](const InsertingField& f) {
                             // The expected character is spelled out rather than taken from the
                             // constant, so a change of the constant's value fails here.
                             EXPECT_EQ(f.plainText(), QStringLiteral("a\uF800bc"));
                         }},
        HooterInsertActionCase{"TodayAsPlainText", "tarsinInsertDate:",
                         [](VXHooterView& field, const QString&) {
                             // With DateTypeNone the formatted date goes in as ordinary letters:
                             // in the year 2031 "abc" would become "a2031bc".
                             field.insertDateOfTypeWithFormat(VXInlineDate::DateTypeNone, QStringLiteral("yyyy"));
                         },
                         [](const InsertingField& f) {
                             const QString year = QString::number(QDate::currentDate().year());
                             EXPECT_EQ(f.plainText(), QStringLiteral("a") + year + QStringLiteral("bc"));
                             EXPECT_FALSE(f.attributeAt(kInlineDateKey, 1)) << "plain text, no date object";
                         }},
        HooterInsertActionCase{"CreationDateAsAnObject", "tarsinInsertDate:",
                         [](VXHooterView& field, const QString&) {
                             field.insertDateOfTypeWithFormat(VXInlineDate::DateTypeDocumentCreation, QStringLiteral("yyyy"));
                         },
                         [](const InsertingField& f) {
                             // The text holds a single placeholder character for the date; the
                             // date object itself is the attribute at the same index.
                             EXPECT_EQ(f.plainText(), QStringLiteral("a") + QChar(VXDateCharacter) + QStringLiteral("bc"));
                             auto* date = dynamic_cast<VXInlineDate*>(f.attributeAt(kInlineDateKey, 1));
                             // A failed ASSERT leaves only this lambda; the test body goes on to
                             // the undo.
                             ASSERT_TRUE(date);
                             EXPECT_EQ(date->dateType(), VXInlineDate::DateTypeDocumentCreation);
                         }},
        HooterInsertActionCase{"Picture", "tarsinInsertImage:",
                         [](VXHooterView& field, const QString& file) { EXPECT_TRUE(field.insertImageAtURL(file)); },
                         [](const InsertingField& f) {
                             EXPECT_TRUE(dynamic_cast<VXInlineImage*>(f.attributeAt(kInlineElementObjectKey, 1)));
                             // The range (1, 1) covers the picture's one placeholder, unlike a
                             // caret after it, which would be (2, 0).
                             EXPECT_EQ(f.field->editor()->selectedRange(), pf::makeRange(1, 1)) << "the picture is selected";
                         }},
        HooterInsertActionCase{"TextBox", "tarsinInsertTextBox:",
                         [](VXHooterView& field, const QString&) { field.tarsinInsertTextBox(); },
                         [](const InsertingField& f) {
                             auto* box = dynamic_cast<VXTextBox*>(f.attributeAt(kInlineElementObjectKey, 1));
                             ASSERT_TRUE(box);
                             EXPECT_EQ(box->frameSize(), pf::makeSize(200, 120));
                             EXPECT_EQ(box->text()->string(), QStringLiteral("Enter your text here\u0003"));
                             EXPECT_EQ(f.field->editor()->selectedRange(), pf::makeRange(1, 1)) << "the box is selected";
                         }}),
    [](const ::testing::TestParamInfo<HooterInsertActionCase>& info) { return info.param.name; });

// Covers two failures: a file that exists and has a picture's suffix but no picture data, and a
// path with no file at all.
TEST(HooterViewInsert, ThePicturePathThatIsNoPictureInsertsNothing)
{
    InsertingField f;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    // Closing flushes the bytes to disk before the field reads the file.
    file.close();
    EXPECT_FALSE(f.field->insertImageAtURL(path));
    EXPECT_FALSE(f.field->insertImageAtURL(folder.filePath(QStringLiteral("missing.png"))));
    EXPECT_EQ(f.plainText(), QStringLiteral("abc"));
    // A refused file must not leave even an empty step behind, or the user's next undo would
    // appear to do nothing. It also relies on the field's set-up registering no step.
    EXPECT_FALSE(f.field->getUndoManager()->undoManager()->canUndo());
}

// The sheet's Insert hands its date type over; Cancel inserts nothing.
TEST(HooterViewInsert, TheDateSheetsChoiceGoesInAndCancelInsertsNothing)
{
    InsertingField f;
    // The callback plays the user: it gets the sheet and presses its buttons.
    f.field->tarsinInsertDate([](VXInsertDateSheet& sheet) { sheet.cancel(); });
    EXPECT_EQ(f.plainText(), QStringLiteral("abc"));
    f.field->tarsinInsertDate([](VXInsertDateSheet& sheet) {
        sheet.selectDateTypeRow(1);
        sheet.insert();
    });
    // Three letters and one placeholder.
    EXPECT_EQ(f.plainText().size(), 4);
    auto* date = dynamic_cast<VXInlineDate*>(f.attributeAt(kInlineDateKey, 1));
    ASSERT_TRUE(date);
    EXPECT_NE(date->dateType(), VXInlineDate::DateTypeNone);
}

TEST(HooterViewInsert, TheDirectionActionsTurnTheParagraphAndOneUndoTurnsItBack)
{
    InsertingField f;
    f.takeKeyboard();
    EXPECT_TRUE(f.field->validateAction(QStringLiteral("tarsinSetDirectionRTL:")));
    // Sent by its command name, as a menu would, rather than by calling the method; true means
    // that the field handled it.
    EXPECT_TRUE(f.field->doCommandBySelector(QStringLiteral("tarsinSetDirectionRTL:")));
    // The caret is at 1 but index 0 is read: the direction belongs to the whole paragraph.
    EXPECT_EQ(f.directionAt(0), VXParagraphDirection::rightToLeft());
    f.field->undo();
    EXPECT_EQ(f.directionAt(0), VXParagraphDirection::leftToRight());
    EXPECT_EQ(f.services.beeps(), 0);
}

// A chosen style covers the caret's paragraph (or the selected characters)
// as one step of undo.
TEST(HooterViewInsert, AChosenParagraphOrCharacterStyleIsAppliedAndOneUndoTakesItBack)
{
    InsertingField f;
    f.takeKeyboard();
    pf::Ref<VXParagraphStyle> quote = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Quote"));
    // Held by a reference, because applying the new style may release the old object, and the
    // comparison after the undo is by pointer.
    pf::Ref<pf::Object> paragraphBefore(f.attributeAt(xml_paragraph_style, 0));
    f.field->setTarsinParagraphStyle(quote.get());
    EXPECT_EQ(f.attributeAt(xml_paragraph_style, 0), quote.get());
    // Index 2 lies past the caret, so the style reached the whole paragraph and not just the text
    // before it.
    EXPECT_EQ(f.attributeAt(xml_paragraph_style, 2), quote.get());
    f.field->undo();
    EXPECT_EQ(f.attributeAt(xml_paragraph_style, 0), paragraphBefore.get());

    pf::Ref<VXCharacterStyle> strong = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Strong"));
    pf::Ref<pf::Object> charactersBefore(f.attributeAt(kCharacterStyleKey, 1));
    // Selects the "b" alone, so that index 0 can show that the style went no further.
    f.field->editor()->setSelectedRange(pf::makeRange(1, 1));
    f.field->setTarsinCharacterStyle(strong.get(), pf::ui::ModifierOption);
    EXPECT_EQ(f.attributeAt(kCharacterStyleKey, 1), strong.get());
    EXPECT_EQ(f.attributeAt(kCharacterStyleKey, 0), charactersBefore.get()) << "only the selected character";
    f.field->undo();
    EXPECT_EQ(f.attributeAt(kCharacterStyleKey, 1), charactersBefore.get());
    EXPECT_EQ(f.services.beeps(), 0);
}

// A mention of the sample's first heading stream, over a selection that
// ends with a paragraph break: the break stays, the mention stands before
// it with the caret after it, and one undo takes it back.
struct HooterMentionOwner : VXHooterViewOwner {
    const VXAutotitleConfiguration* autotitleConfigurationForHooterView(VXHooterView&) override { return configuration; }
    const VXAutotitleConfiguration* configuration = nullptr;
};

class HooterViewMention : public doctest::DocumentTest {};

TEST_F(HooterViewMention, AMentionReplacesTheSelectionButItsParagraphBreak)
{
    pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
    ASSERT_TRUE(document);
    // Declared before the field, so it is destroyed after it and the field's owner pointer stays
    // valid. The configuration it lends belongs to the document, which is declared earlier and
    // lives longer.
    HooterMentionOwner owner;
    owner.configuration = document->documentModel()->autotitleConfiguration();
    ASSERT_TRUE(owner.configuration);
    const QString heading = owner.configuration->firstStructureStreamIdentification();
    ASSERT_FALSE(heading.isEmpty());
    InsertingField f;
    f.field->setOwner(&owner);
    // The owner already supplies a configuration here, so it is the missing flag alone that
    // forbids the mention.
    EXPECT_FALSE(f.field->canInsertAutotitle()) << "not in a field without autotitles";
    VXHooterViewFlags flags = f.field->flags();
    flags.allowAutotitles = true;
    f.field->setFlags(flags);
    // Keeps the attributes alive while setText replaces the text they came from.
    pf::Ref<pf::Dictionary> attributes(f.field->text()->attributedString()->attributesAtIndex(0, nullptr));
    f.field->setText(pf::AttributedString::create(QStringLiteral("ab\rc\u0003"), attributes).get());
    // Covers the "b" at 1 and the paragraph break at 2.
    f.field->editor()->setSelectedRange(pf::makeRange(1, 2));
    EXPECT_TRUE(f.field->canInsertAutotitle());
    f.field->insertAutotitleForStreamIdentification(heading);
    const QString plain = f.plainText();
    // The "a", the break and the "c" make three characters, so more than four means a mention of
    // at least two.
    ASSERT_GT(plain.size(), 4);
    EXPECT_EQ(plain.front(), QLatin1Char('a'));
    EXPECT_EQ(plain.right(2), QStringLiteral("\rc")) << "the paragraph break stays";
    auto* autotitle = dynamic_cast<VXAutotitle*>(f.attributeAt(kInlineAutotitleKey, 1));
    ASSERT_TRUE(autotitle);
    EXPECT_EQ(autotitle->streamIdentification(), heading);
    // For a mention of five characters the text is 8 long, and the caret belongs at 6: one for the
    // "a" and five for the mention.
    EXPECT_EQ(f.field->editor()->selectedRange(), pf::makeRange(uint64_t(plain.size() - 2), 0)) << "the caret after it";
    EXPECT_EQ(f.services.beeps(), 0);
    f.field->undo();
    EXPECT_EQ(f.plainText(), QStringLiteral("ab\rc"));

    f.field->editor()->setSelectedRange(pf::makeRange(1, 0));
    f.field->insertAutotitleForStreamIdentification(QStringLiteral("no such stream"));
    // The count was 0 before this call, so the one beep is from the unknown stream.
    EXPECT_EQ(f.services.beeps(), 1);
    EXPECT_EQ(f.plainText(), QStringLiteral("ab\rc"));
}

// Where the flags forbid an action, the menu does not offer it and the
// action leaves the text as it was and beeps.
struct HooterForbiddenInsertCase {
    const char* name;
    const char* action;
    std::function<void(VXHooterView&)> forbid;
    std::function<void(VXHooterView&, const QString& pictureFile)> perform;
};

class HooterViewForbiddenInsert : public ::testing::TestWithParam<HooterForbiddenInsertCase> {};

// The restriction is set first, then the offer and the action are tested. Exactly one beep is
// expected, with text, direction and undo stack untouched.
TEST_P(HooterViewForbiddenInsert, IsNotOfferedAndOnlyBeeps)
{
    const HooterForbiddenInsertCase& c = GetParam();
    InsertingField f;
    f.takeKeyboard();
    c.forbid(*f.field);
    // Taken after the restriction but before the action, so a difference later can come only from
    // the action.
    pf::Ref<pf::Object> direction(f.directionAt(0));
    QTemporaryDir folder;
    EXPECT_FALSE(f.field->validateAction(QString::fromLatin1(c.action)));
    c.perform(*f.field, insertPictureFile(folder));
    EXPECT_EQ(f.services.beeps(), 1);
    EXPECT_EQ(f.plainText(), QStringLiteral("abc"));
    EXPECT_EQ(f.directionAt(0), direction.get());
    EXPECT_FALSE(f.field->getUndoManager()->undoManager()->canUndo());
}

void hooterNoInlines(VXHooterView& field)
{
    // Starts from the field's current flags, so that only this one changes and a refusal can be
    // put down to it.
    VXHooterViewFlags flags = field.flags();
    flags.allowNormalInlines = false;
    field.setFlags(flags);
}

// Used for direction, list level and paragraph style, which all change paragraph attributes.
void hooterNoParagraphs(VXHooterView& field)
{
    VXHooterViewFlags flags = field.flags();
    flags.allowEditingParagraphAttributes = false;
    field.setFlags(flags);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, HooterViewForbiddenInsert,
    ::testing::Values(
        HooterForbiddenInsertCase{"DateWithoutInlines", "tarsinInsertDate:", hooterNoInlines,
                      [](VXHooterView& field, const QString&) {
                          field.insertDateOfTypeWithFormat(VXInlineDate::DateTypeDocumentCreation, QStringLiteral("yyyy"));
                      }},
        HooterForbiddenInsertCase{"PictureWithoutInlines", "tarsinInsertImage:", hooterNoInlines,
                      [](VXHooterView& field, const QString& file) { EXPECT_FALSE(field.insertImageAtURL(file)); }},
        HooterForbiddenInsertCase{"TextBoxWithoutInlines", "tarsinInsertTextBox:", hooterNoInlines,
                      [](VXHooterView& field, const QString&) { EXPECT_TRUE(field.doCommandBySelector(QStringLiteral("tarsinInsertTextBox:"))); }},
        HooterForbiddenInsertCase{"DirectionWithImposedParagraphs", "tarsinSetDirectionRTL:", hooterNoParagraphs,
                      [](VXHooterView& field, const QString&) { field.tarsinSetDirectionRTL(); }},
        HooterForbiddenInsertCase{"ListLevelWithImposedParagraphs", "tarsinListIncrementLevel:", hooterNoParagraphs,
                      [](VXHooterView& field, const QString&) { field.tarsinListIncrementLevel(); }},
        HooterForbiddenInsertCase{"ParagraphStyleWithImposedParagraphs", "setTarsinParagraphStyle:", hooterNoParagraphs,
                      [](VXHooterView& field, const QString&) {
                          // The temporary reference keeps the style alive until the call has
                          // returned.
                          field.setTarsinParagraphStyle(VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Quote")).get());
                      }},
        HooterForbiddenInsertCase{"CharacterStyleWithImposedCharacters", "setTarsinCharacterStyle:",
                      [](VXHooterView& field) {
                          VXHooterViewFlags flags = field.flags();
                          flags.allowEditingCharacterAttributes = false;
                          field.setFlags(flags);
                      },
                      [](VXHooterView& field, const QString&) {
                          // Selects characters first, so the refusal cannot be due to an empty
                          // selection.
                          field.editor()->selectAll();
                          field.setTarsinCharacterStyle(VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Strong")).get());
                      }},
        HooterForbiddenInsertCase{"CharacterInADisabledField", "tarsinInsertSpacialCharacter:",
                      [](VXHooterView& field) { field.setEnabled(false); },
                      [](VXHooterView& field, const QString&) { field.tarsinInsertSpacialCharacter(QStringLiteral("x")); }}),
    [](const ::testing::TestParamInfo<HooterForbiddenInsertCase>& info) { return info.param.name; });

} // namespace
