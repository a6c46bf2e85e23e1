// The partial-attributes field on Qt's offscreen platform: what it refuses
// (paragraph attributes, objects, a second paragraph, Tab), when its
// clear-formatting button is on, and what clearing does to the text, the
// undo history and the owner; the button stands at the trailing edge, which
// is the left one right to left.

#include "window/fields/VXTarsinPartialAttributesTextField.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguageManager.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "text-editing/typing/VXTextEditor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test builds its own PartialField, which installs a private language manager, opens a window
// with the embedded field and hears of edits through an owner that counts them. Text goes in as
// runs through setRuns; the tests then act through the editor, commands, the button or undo. What
// comes back is read three ways: the characters, the button's state and the owner's count, so a
// change that reaches one but not the others shows. The language manager and the interface
// direction are shared by the whole process, so whoever sets them must also put them back.
struct PartialFieldOwner : VXHooterViewOwner {
    int changes = 0;
    void hooterViewTextDidChange(VXHooterView&) override { ++changes; }
};

// Languages of the test's own settings: English is the default.
struct PartialFieldLanguages {
    // Stands before `defaults`, whose initializer asks it for a path; members end in reverse
    // order, so the settings are released before the directory is removed.
    QTemporaryDir dir;
    pf::Ref<pf::UserDefaults> defaults = pf::UserDefaults::withPath(dir.filePath(QStringLiteral("settings.ini")));
    PartialFieldLanguages()
    {
        // Written before the manager is built on these settings, so the manager finds English
        // whenever it reads them.
        defaults->setObjectForKey(pf::str("en"), QStringLiteral("default-language"));
        VXTextLanguageManager::setSharedManager(pf::make<VXTextLanguageManager>(defaults.get(), QStringList()));
    }
    // Empties the shared slot and does not bring back an earlier manager, so two of these must not
    // be alive at once: the first to end would leave the other without one.
    ~PartialFieldLanguages() { VXTextLanguageManager::setSharedManager(nullptr); }
    VXTextLanguage* language(const char* code)
    {
        return VXTextLanguageManager::sharedManager()->languageWithID(QString::fromLatin1(code));
    }
};

// A run of the field's text and the character attributes it carries.
struct PartialRun {
    QString characters;
    // Applied in order over the default language, so a kTextLanguageKey here replaces English and
    // the later of two equal keys wins.
    std::vector<std::pair<QString, pf::Ref<pf::Object>>> attributes;
};

struct PartialField {
    // The comma runs uitest::application() first and drops its result, so the application exists
    // before the window is constructed.
    PartialField() : window((uitest::application(), pf::makeRect(100, 100, 300, 80)), pf::ui::Window::Titled)
    {
        auto* content = window.setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 300, 80)));
        // The content view owns the field; the pointer kept here is only borrowed and ends with
        // the window.
        field = static_cast<VXTarsinPartialAttributesTextField*>(
            content->addSubview(std::make_unique<VXTarsinPartialAttributesTextField>(pf::makeRect(20, 30, 200, 22))));
        field->setOwner(&owner);
        field->embed();
        window.show();
        uitest::settle();
    }
    // The runs, each with the default language under its own attributes,
    // then the end mark with the default language alone.
    void setRuns(const std::vector<PartialRun>& runs)
    {
        auto text = pf::MutableAttributedString::create();
        for (const PartialRun& run : runs) {
            auto attributes = pf::MutableDictionary::create();
            // Set before the run's own attributes, so that a run can override it.
            attributes->setObjectForKey(pf::Ref<pf::Object>(languages.language("en")), kTextLanguageKey);
            for (const auto& [key, value] : run.attributes)
                attributes->setObjectForKey(value, key);
            text->appendAttributedString(pf::AttributedString::create(run.characters, attributes).get());
        }
        // Added even when there are no runs, so the field's text is never without its end mark and
        // plain() can count on one.
        auto end = pf::MutableDictionary::create();
        end->setObjectForKey(pf::Ref<pf::Object>(languages.language("en")), kTextLanguageKey);
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral("\u0003"), end).get());
        field->setText(text.get());
    }
    QString plain() const
    {
        QString s = field->text()->attributedString()->string();
        // Takes off the end mark that setRuns appended: "ab" plus the mark comes back as "ab".
        // Text set without a mark would lose its last letter here.
        s.chop(1);
        return s;
    }
    bool buttonOn() const { return field->clearFormattingButton()->isEnabled(); }

    // The order of these members matters. The languages come first and go last, so the shared
    // manager is there while the field is made and torn down, and the owner outlives the window
    // whose field points to it.
    PartialFieldLanguages languages;
    PartialFieldOwner owner;
    pf::ui::Window window;
    VXTarsinPartialAttributesTextField* field = nullptr;
};

pf::Ref<pf::Object> partialTracking(int64_t value) { return pf::Number::withInteger(value); }

} // namespace

TEST(TarsinPartialAttributesTextField, TakesCharacterAttributesAloneOnOneLine)
{
    PartialField f;
    VXTarsinPartialAttributesTextField& field = *f.field;
    const VXHooterViewFlags& flags = field.flags();
    EXPECT_TRUE(flags.allowEditingCharacterAttributes);
    EXPECT_TRUE(flags.partialCharacterAttributes);
    EXPECT_TRUE(flags.singleLine);
    EXPECT_TRUE(flags.tabMovesToNextField);
    EXPECT_FALSE(field.canEditParagraphAttributes());
    EXPECT_FALSE(field.canInsertInlineObjects());
    EXPECT_FALSE(field.canInsertAutotitle());

    f.setRuns({{QStringLiteral("ab"), {}}});
    // The caret stands between the two letters, so a break or tab let through would land inside
    // "ab" and show in plain(), which drops the last character alone.
    field.editor()->setSelectedRange(pf::makeRange(1, 0));
    field.doCommandBySelector(QStringLiteral("insertNewline:"));
    field.doCommandBySelector(QStringLiteral("insertTab:"));
    field.tarsinSetDirectionRTL();
    EXPECT_EQ(f.plain(), QStringLiteral("ab")) << "no paragraph break, no tab";
    // Covers setRuns and the three refused commands together: none may tell the owner.
    EXPECT_EQ(f.owner.changes, 0);
    // The field keeps its own paragraph attributes: the person's text has none.
    pf::Ref<pf::MutableAttributedString> text = field.getText();
    for (const QString& key : allParagraphAttributeKeys())
        EXPECT_FALSE(text->attributesAtIndex(0, nullptr)->objectForKey(key)) << key.toStdString();
}

TEST(TarsinPartialAttributesTextField, TheClearButtonIsOnExactlyWhileTheTextCarriesFormatting)
{
    PartialField f;
    ASSERT_TRUE(f.field->clearFormattingButton());
    EXPECT_EQ(f.field->clearFormattingButton()->imageName(), QStringLiteral("icon_16_remove_formatting"));
    EXPECT_FALSE(f.buttonOn()) << "a new, empty field";

    // Serves as the value of a spelling mark, an attribute that must not count as formatting.
    const pf::Ref<pf::Object> mark = pf::Number::withInteger(1);
    const pf::Ref<pf::Object> hebrew(f.languages.language("he"));
    struct Case {
        const char* name;
        std::vector<PartialRun> runs;
        bool on;
    };
    // The cases run on one field in this order, so the button turns on once, at the fourth, and
    // stays on; the next test covers its going off. The case in the middle ("ab", then a tracked
    // "c", then "d") fails if only the first run is looked at, and the last one shows that a
    // language other than the default is formatting by itself.
    const std::vector<Case> cases{
        {"empty", {}, false},
        {"plain", {{QStringLiteral("plain"), {}}}, false},
        {"spelling marks only", {{QStringLiteral("teh"), {{kCharacterSpellingKey, mark}}}, {QStringLiteral(" cat"), {}}}, false},
        {"formatted at the start", {{QStringLiteral("ab"), {{kCharacterTrackingKey, partialTracking(20)}}}, {QStringLiteral("cd"), {}}}, true},
        {"formatted in the middle only",
         {{QStringLiteral("ab"), {}}, {QStringLiteral("c"), {{kCharacterTrackingKey, partialTracking(20)}}}, {QStringLiteral("d"), {}}},
         true},
        {"another language", {{QStringLiteral("shalom"), {{kTextLanguageKey, hebrew}}}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.setRuns(c.runs);
        EXPECT_EQ(f.field->hasFormatting(), c.on);
        EXPECT_EQ(f.buttonOn(), c.on);
    }
    EXPECT_EQ(f.owner.changes, 0) << "setting the text is the owner's own change";
}

TEST(TarsinPartialAttributesTextField, AnEditFollowsTheButtonAndADisabledFieldKeepsItOff)
{
    PartialField f;
    VXTarsinPartialAttributesTextField& field = *f.field;
    f.setRuns({{QStringLiteral("a"), {}}, {QStringLiteral("b"), {{kCharacterTrackingKey, partialTracking(30)}}}});
    ASSERT_TRUE(f.buttonOn());
    // Offset 2 is after the "b" and before the end mark, so deleting backward removes the one
    // tracked letter.
    field.editor()->setSelectedRange(pf::makeRange(2, 0));
    field.wrapChangesBlock([](VXTextEditor* editor) { editor->deleteBackward(); });
    EXPECT_EQ(f.plain(), QStringLiteral("a"));
    EXPECT_FALSE(f.buttonOn()) << "the formatted letter is gone";
    // One notice, from the wrapped edit; the setRuns before it adds none.
    EXPECT_EQ(f.owner.changes, 1);

    f.setRuns({{QStringLiteral("b"), {{kCharacterTrackingKey, partialTracking(30)}}}});
    field.setEnabled(false);
    EXPECT_FALSE(f.buttonOn());
    // Called directly and not through a click, so the refusal has to come from the field itself
    // and not from the button being off.
    field.clearFormattingButtonAction();
    EXPECT_TRUE(field.hasFormatting()) << "a disabled field clears nothing";
    field.setEnabled(true);
    // The text was left formatted, so enabling the field must bring the button back without any
    // new edit.
    EXPECT_TRUE(f.buttonOn());
}

TEST(TarsinPartialAttributesTextField, ClearingKeepsTheCharactersTellsTheOwnerOnceAndUndoesInOneStep)
{
    PartialField f;
    VXTarsinPartialAttributesTextField& field = *f.field;
    const pf::Ref<pf::Object> hebrew(f.languages.language("he"));
    // The first five letters carry two kinds of formatting, tracking and Hebrew; the rest carries
    // a spelling mark alone, which would not turn the button on.
    f.setRuns({{QStringLiteral("Index"), {{kCharacterTrackingKey, partialTracking(40)}, {kTextLanguageKey, hebrew}}},
               {QStringLiteral(" of names"), {{kCharacterSpellingKey, pf::Number::withInteger(1)}}}});
    ASSERT_TRUE(f.buttonOn());

    // As the person clicks it.
    field.clearFormattingButton()->handleClick();
    EXPECT_EQ(f.plain(), QStringLiteral("Index of names"));
    EXPECT_FALSE(field.hasFormatting());
    EXPECT_FALSE(f.buttonOn());
    // One notice for the whole clearing, though it takes away the tracking and changes the
    // language as well.
    EXPECT_EQ(f.owner.changes, 1);
    pf::Ref<pf::MutableAttributedString> cleared = field.getText();
    EXPECT_FALSE(cleared->attributesAtIndex(0, nullptr)->objectForKey(kCharacterTrackingKey));
    // The language is not removed like the tracking: it goes from Hebrew back to the default.
    EXPECT_EQ(cleared->attributesAtIndex(0, nullptr)->objectForKey(kTextLanguageKey), f.languages.language("en"))
        << "spelling still has the field's language";

    // Groups still open are closed first, so the single undo() below has a finished group to take
    // back.
    field.getUndoManager()->closeAllOpenGroups();
    field.undo();
    EXPECT_EQ(f.plain(), QStringLiteral("Index of names"));
    EXPECT_EQ(pf::integerValue(field.getText()->attributesAtIndex(0, nullptr)->objectForKey(kCharacterTrackingKey), 0), 40);
    EXPECT_TRUE(f.buttonOn()) << "undo gives the formatting back";
}

TEST(TarsinPartialAttributesTextField, TheButtonStandsAtTheTrailingEdgeInBothDirections)
{
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        // The direction is a setting of the whole process; the old value is kept so that later
        // tests find it unchanged.
        const bool before = pf::ui::Appearance::interfaceIsRTL();
        // Set before the field is built, as the field is laid out during construction; the inner
        // block destroys the field before the setting is put back.
        pf::ui::Appearance::setInterfaceIsRTL(rtl);
        {
            PartialField f;
            const pf::Rect button = f.field->clearFormattingButton()->frame();
            const pf::Rect text = f.field->frameView()->scrollView()->frame();
            // One point of slack: the edges may touch or overlap by less than a point. With text
            // starting at 40, the button's right edge must lie below 41; left to right, with text
            // ending at 180, the button must start beyond 179.
            if (rtl)
                EXPECT_LT(button.origin.x + button.size.width, text.origin.x + 1);
            else
                EXPECT_GT(button.origin.x, text.origin.x + text.size.width - 1);
        }
        pf::ui::Appearance::setInterfaceIsRTL(before);
    }
}
