// The note style editor: its changes stay in its copy until Save, the
// preview follows them, typed separator values are kept within what a page
// can show (a field of 10,000 characters changes nothing), a locked set's
// style refuses every change, and the style-sets session opens it for note
// styles.
#include "window/styles/VXNoteStreamPreviewView.h"
#include "window/styles/VXNoteStyleEditor.h"

#include "attributes/enums/VXNoteEnums.h"
#include "attributes/styles/VXStyleKind.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/values/VXFloat.h"
#include "document/settings/VXWriterStyleSet.h"
#include "libraries/stylesets/VXStyleSetEditor.h"
#include "palettes/notes/VXNotePopups.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/ui/Alert.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The lists are indexed by the kind's numeric value, and just the Note slot is filled, so the set
// offers this one style. A locking value of 1 makes the set locked and 0 leaves it open.
pf::Ref<VXStyleSet> noteSetWith(const pf::Ref<VXNoteStyle>& style, bool locked)
{
    VXStyleLists lists;
    lists[size_t(VXStyleKind::Note)] = pf::Array::withObjects({pf::Ref<pf::Object>(style)});
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(QStringLiteral("Notes"), VXStyleSet::generateUniqueStyleSetID(),
                                                                        VXStyleSetLockingState::lockingStateWithValue(locked ? 1 : 0),
                                                                        lists);
}

// Works on a copy of the writer set's default note style, so saving an edit in one test leaves the
// style in that set as it was for the next.
pf::Ref<VXNoteStyle> footnoteStyle()
{
    pf::Ref<VXStyleSet> writer = VXWriterStyleSet();
    auto* style = dynamic_cast<VXNoteStyle*>(writer->noteStylesArray()->defaultStyle());
    // The temporary reference from copyStyle lives to the end of this full expression, so the new
    // reference is taken while the copy is still held.
    return pf::Ref<VXNoteStyle>(static_cast<VXNoteStyle*>(style->copyStyle(false).get()));
}

// The steps are stored before the session starts, because the session runs them once the editor
// shows. They must end with the cancel or save button; the result is false after a cancel and true
// after a save.
bool runNoteEditor(VXNoteStyleEditor& editor, std::function<void(VXNoteStyleEditor&)> steps)
{
    editor.didShow = std::move(steps);
    return editor.runEditingSession(false);
}

// Gives -1 when the style has no reference symbol attributes or these have no type, so callers can
// compare numbers without a null check.
int32_t referenceTypeOf(const VXNoteStyle* style)
{
    return style->referenceSymbolAttributes() && style->referenceSymbolAttributes()->symbolType()
               ? style->referenceSymbolAttributes()->symbolType()->value()
               : -1;
}

class NoteStyleEditorTest : public ::testing::Test {
protected:
    void SetUp() override { uitest::application(); }
};

TEST_F(NoteStyleEditorTest, ChangesStayInTheCopyUntilSaveAndThePreviewFollowsThem)
{
    pf::Ref<VXNoteStyle> style = footnoteStyle();
    pf::Ref<VXStyleSet> set = noteSetWith(style, false);
    const int32_t type = referenceTypeOf(style.get());
    // If the style already used type 2, choosing 2 below would prove nothing.
    ASSERT_NE(type, 2);
    auto editor = pf::make<VXNoteStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_FALSE(runNoteEditor(*editor, [](VXNoteStyleEditor& e) {
        e.symbolTypePopup()->setNoteSymbolType(VXNoteSymbolType::noteSymbolTypeWithValue(2));   // i, ii, iii
        // The popup is set by program, so its handler is called by hand to stand for the user's
        // choice.
        e.referenceSymbolTypeChosen();
        EXPECT_EQ(referenceTypeOf(e.workingCopy()), 2);
        // One choice in the reference popup sets both symbols, the one in the text and the one at
        // the note.
        EXPECT_EQ(e.workingCopy()->noteSymbolAttributes()->symbolType()->value(), 2);
        // The preview's note is the third: "iii".
        const VXNoteStreamPreviewViewRendering* rendering = e.previewView()->rendering();
        ASSERT_TRUE(rendering && rendering->noteString());
        EXPECT_TRUE(rendering->noteString()->string().startsWith(QStringLiteral("iii"))) << qPrintable(rendering->noteString()->string());
        EXPECT_TRUE(e.saveEnabled());
        e.cancelButton();
    }));
    // The copy held type 2 when the session was cancelled, yet the style passed in still has its
    // first type.
    EXPECT_EQ(referenceTypeOf(style.get()), type);

    // A fresh editor on the same style, this time ended by Save, so the change must reach the
    // style itself.
    editor = pf::make<VXNoteStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_TRUE(runNoteEditor(*editor, [](VXNoteStyleEditor& e) {
        e.numberingPopup()->setIndexingType(VXNoteIndexingType::restartAtEverySection());
        e.numberingChosen();
        e.saveButton();
    }));
    EXPECT_EQ(style->indexingType()->value(), VXNoteIndexingType::restartAtEverySection()->value());
}

TEST_F(NoteStyleEditorTest, TypedSeparatorValuesAreBoundedAndALongFieldChangesNothing)
{
    pf::Ref<VXNoteStyle> style = footnoteStyle();
    pf::Ref<VXStyleSet> set = noteSetWith(style, false);
    auto editor = pf::make<VXNoteStyleEditor>(style.get(), set.get(), nullptr);
    // The cases share one session and one working copy, so each starts from the values the case
    // before it left.
    runNoteEditor(*editor, [](VXNoteStyleEditor& e) {
        struct Case {
            QString coverage, above, below;
            double wantedCoverage, wantedAbove, wantedBelow;
        };
        // Coverage 250 is cut to 100, a space of 1e9 to the maximum, and -4 is raised to 0. The
        // third row expects those same results, since its inputs are refused, and so must follow
        // the second.
        const Case cases[] = {
            {"40", "6", "3", 40, 6, 3},
            {"250", "1e9", "-4", 100, VXNoteStyleEditor::kMaximumSeparatorSpace, 0},
            {QString(10000, u'7'), QStringLiteral("x"), QStringLiteral("nan"), 100, VXNoteStyleEditor::kMaximumSeparatorSpace, 0},
        };
        for (const Case& c : cases) {
            // Twelve characters are enough to tell the cases apart and keep the 10,000 sevens out
            // of a failure's output.
            SCOPED_TRACE(qPrintable(c.coverage.left(12)));
            e.coverageField()->setStringValue(c.coverage);
            e.spaceAboveField()->setStringValue(c.above);
            e.spaceBelowField()->setStringValue(c.below);
            e.separatorValuesTyped();
            EXPECT_EQ(e.workingCopy()->seperatorCoverage()->floatValue(), c.wantedCoverage);
            EXPECT_EQ(e.workingCopy()->spaceAboveSeperator()->floatValue(), c.wantedAbove);
            EXPECT_EQ(e.workingCopy()->spaceBelowSeperator()->floatValue(), c.wantedBelow);
            // The preview holds the separator's height, no more.
            const VXNoteStreamPreviewViewRendering* rendering = e.previewView()->rendering();
            ASSERT_TRUE(rendering);
            // For the first case the height is 6 + 3 = 9; for the other two it is the maximum
            // space plus 0.
            EXPECT_EQ(rendering->dividerRect().size.height, c.wantedAbove + c.wantedBelow);
        }
        e.cancelButton();
    });
}

TEST_F(NoteStyleEditorTest, ALockedSetsStyleRefusesEveryChangeAndTheSessionOpensTheEditor)
{
    int alerts = 0;
    // The responder answers in place of a shown alert and counts it, so the session goes on
    // without a user.
    const auto previous = pf::ui::Alert::setResponder([&alerts](const pf::ui::Alert& alert) {
        EXPECT_EQ(alert.messageText, "Locked style set");
        ++alerts;
        return 0;
    });
    pf::Ref<VXNoteStyle> style = footnoteStyle();
    pf::Ref<VXStyleSet> set = noteSetWith(style, true);
    const int32_t type = referenceTypeOf(style.get());
    auto editor = pf::make<VXNoteStyleEditor>(style.get(), set.get(), nullptr);
    runNoteEditor(*editor, [](VXNoteStyleEditor& e) {
        e.symbolTypePopup()->setNoteSymbolType(VXNoteSymbolType::noteSymbolTypeWithValue(2));
        e.referenceSymbolTypeChosen();
        EXPECT_FALSE(e.saveEnabled());
        e.cancelButton();
    });
    // The responder refers to the local counter, so the previous one must be back before this
    // function returns.
    pf::ui::Alert::setResponder(previous);
    // One refused change raises one alert; opening the editor and cancelling it add none.
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(referenceTypeOf(style.get()), type);

    // Registration comes first, because the next line asks the style-sets session for a maker of
    // the Note kind.
    VXNoteStyleEditor::registerWithStyleSetEditor();
    EXPECT_TRUE(VXStyleSetEditor::hasEditorMaker(VXStyleKind::Note));
}

} // namespace
