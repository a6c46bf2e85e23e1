// The paragraph and section style editors on the offscreen platform: they
// show the style's values in the inspectors' own controls, keep every change
// in their copy until Save, refuse changes to a locked set, keep the sample
// paragraph's direction apart from the style, and, opened from a document's
// Style menu, save into the document's style as one undo step that every
// paragraph of the style follows; their changes applied without the window
// leave the document as Save does.

#include "window/document/VXTarsinDocumentTypes.h"
#include "window/styles/VXListStyleEditor.h"
#include "window/styles/VXNewListStyleManager.h"
#include "window/styles/VXNewParagraphStyleManager.h"
#include "window/styles/VXParagraphStyleEditor.h"
#include "window/styles/VXSectionStyleEditor.h"
#include "window/styles/VXSectionStyleManager.h"
#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"
#include "window/views/VXTarsinPreviewView.h"

#include "text-editing/typing/VXTextEditor.h"
#include "libraries/stylesets/VXStyleSetManager.h"
#include "palettes/paragraph/VXParagraphAttributesUIController.h"
#include "controls/views/VXParagraphStepper.h"
#include "palettes/section/VXSectionAttributesUIController.h"
#include "palettes/section/VXSectionStartOnPopup.h"
#include "controls/buttons/VXDirectionButton.h"
#include "controls/popups/VXAttributePopups.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXOptional.h"
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"

#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"
#include "window/aspect/VXDocumentAspect.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

// Named, so that its helpers meet no other file's when the tests' files are
// compiled together.
namespace styleeditortest {

using doctest::PaneWindowFixture;

// Makes a set that holds a single style, in the list that belongs to its kind, while the lists of
// the other kinds stay as they are by default. Each call generates a new set ID, so two sets with
// this same name remain distinct.
pf::Ref<VXStyleSet> setWith(VXStyleKind kind, const pf::Ref<VXStyle>& style, bool locked)
{
    VXStyleLists lists;
    // The numeric value of the kind is the index of its list, so the kind passed must match the
    // class of the style.
    lists[size_t(kind)] = pf::Array::withObjects({pf::Ref<pf::Object>(style)});
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Letters"), VXStyleSet::generateUniqueStyleSetID(),
        VXStyleSetLockingState::lockingStateWithValue(locked ? 1 : 0), lists);
}

// A style without margins reads as 0, just like one whose start margin is 0. Where the difference
// matters, ask for the attribute itself.
double startMarginOf(const VXParagraphStyle* style)
{
    auto* margins = pf::as<VXParagraphMargins>(style->attributeForKey(xml_margins));
    return margins ? margins->start() : 0;
}

// Here too 0 can mean that the style holds no value. The tests compare with 12 and 18, so a lost
// value cannot pass for a kept one.
double spaceAboveOf(const VXParagraphStyle* style)
{
    auto* space = pf::as<VXFloat>(style->attributeForKey(xml_space_above));
    return space ? space->number() : 0;
}

// Lengths in points, and a sample of the default direction, whatever the
// machine's defaults say.
class StyleEditorTest : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        // Read before the next line replaces the default unit, so that TearDown can put the
        // machine's own choice back.
        storedUnit_ = pf::UserDefaults::standard()->objectForKey(VXDefaultUnitsKey);
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
        // An editor stores the direction of its sample for the next one, so a value left from an
        // earlier run would turn the first sample around.
        pf::UserDefaults::standard()->removeObjectForKey(VXParagraphStylePreviewDirectionKey);
    }
    void TearDown() override
    {
        pf::UserDefaults::standard()->removeObjectForKey(VXParagraphStylePreviewDirectionKey);
        pf::UserDefaults::standard()->removeObjectForKey(VXParagraphStylePreviewSampleTextKey);
        if (storedUnit_)
            pf::UserDefaults::standard()->setObjectForKey(storedUnit_, VXDefaultUnitsKey);
    }

    // The numbers come back in the tests: start margin 30, end margin 10, no indent and 12 points
    // above. No direction and no associated character style are set, and some tests rely on their
    // absence.
    pf::Ref<VXParagraphStyle> bodyStyle()
    {
        auto style = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body"));
        style->setAttributeForKey(VXParagraphMargins::initWithStartEndIndent(30, 10, 0).get(), xml_margins);
        style->setAttributeForKey(VXFloat::floatWithNumber(12).get(), xml_space_above);
        return style;
    }

    // Runs the editor's session with the steps inside it; its answer.
    template <class Editor> bool run(Editor& editor, std::function<void(Editor&)> steps)
    {
        // The steps must be in place before the session starts, because the session returns only
        // when the window closes. They therefore have to end with the save or the cancel button,
        // which makes the answer true or false. Callers name the editor class themselves, since a
        // lambda's parameter type cannot be deduced through std::function.
        editor.didShow = std::move(steps);
        return editor.runEditingSession(false);
    }

    // Declared before the environment override, which takes its path from it. Members are
    // destroyed in reverse, so the override ends while the directory still exists.
    QTemporaryDir data_;
    pftest::ScopedEnvironment home_{"XDG_DATA_HOME", data_.path()};
    // Null when the machine had no unit stored.
    pf::Ref<pf::Object> storedUnit_;
};

TEST_F(StyleEditorTest, AParagraphEditorShowsTheStyleAndChangesOnlyItsCopyUntilSave)
{
    pf::Ref<VXParagraphStyle> style = bodyStyle();
    pf::Ref<VXStyleSet> set = setWith(VXStyleKind::Paragraph, style, false);

    // Cancel after a change: the style keeps its values.
    auto editor = pf::make<VXParagraphStyleEditor>(style.get(), set.get(), nullptr);
    // A cancelled session answers false.
    EXPECT_FALSE(run<VXParagraphStyleEditor>(*editor, [](VXParagraphStyleEditor& e) {
        EXPECT_EQ(e.window()->title(), "Paragraph Style: Body");
        EXPECT_EQ(e.nameField()->stringValue(), "Body");
        EXPECT_FALSE(e.saveEnabled());
        EXPECT_FALSE(e.jumpButtonsShown());
        EXPECT_EQ(e.marginRuler()->startMargin(), 30);
        EXPECT_EQ(e.marginRuler()->endMargin(), 10);
        EXPECT_EQ(e.attributeWidgets()->spaceAboveStepper()->doubleValue(), 12);
        // The sample is given the working copy itself, not a second copy, so it follows each
        // change before anything is saved.
        EXPECT_EQ(e.previewView()->paragraphStyle(), e.workingCopy());

        pf::ui::TextField* start = e.attributeWidgets()->marginField(VXParagraphAttributesUIController::MarginField::Start);
        // (Before the first default tab stop, at 30 points.)
        start->setStringValue(QStringLiteral("20"));
        // Setting the text from code stands in for typing, and the action is then called as the
        // control would call it. It carries the 20 to the working copy and from there to the
        // ruler.
        e.attributeWidgets()->marginAction(VXParagraphAttributesUIController::MarginField::Start);
        EXPECT_EQ(startMarginOf(e.workingCopy()), 20);
        EXPECT_EQ(e.marginRuler()->startMargin(), 20);
        EXPECT_TRUE(e.saveEnabled());
        e.cancelButton();
    }));
    EXPECT_EQ(startMarginOf(style.get()), 30);

    // Save: the change goes into the style, the rest stays.
    editor = pf::make<VXParagraphStyleEditor>(style.get(), set.get(), nullptr);
    // This editor starts from the style again. The start margin of 30 checked after the save also
    // shows that the cancelled 20 left nothing behind.
    EXPECT_TRUE(run<VXParagraphStyleEditor>(*editor, [](VXParagraphStyleEditor& e) {
        e.attributeWidgets()->spaceAboveStepper()->setDoubleValue(18);
        e.attributeWidgets()->spaceAboveStepperAction();
        EXPECT_EQ(spaceAboveOf(e.workingCopy()), 18);
        e.saveButton();
    }));
    EXPECT_EQ(spaceAboveOf(style.get()), 18);
    EXPECT_EQ(startMarginOf(style.get()), 30);
    EXPECT_EQ(style->styleName(), "Body");
}

TEST_F(StyleEditorTest, TheDirectionTurnsOnlyTheSampleAroundAndIsTheNextEditorsSampleDirection)
{
    pf::Ref<VXParagraphStyle> style = bodyStyle();
    pf::Ref<VXStyleSet> set = setWith(VXStyleKind::Paragraph, style, false);
    auto editor = pf::make<VXParagraphStyleEditor>(style.get(), set.get(), nullptr);
    run<VXParagraphStyleEditor>(*editor, [](VXParagraphStyleEditor& e) {
        // The direction is 0 because SetUp removed the stored one.
        EXPECT_EQ(e.previewView()->direction(), 0u);
        e.attributeWidgets()->directionButton()->setDirection(VXParagraphDirection::paragraphDirectionWithValue(1));
        e.attributeWidgets()->alignDirectionAction();
        EXPECT_EQ(e.previewView()->direction(), 1u);
        // The ruler measures from the right edge of a right-to-left sample.
        EXPECT_TRUE(e.marginRuler()->isRTL());
        // Turning the sample is no change to the style, so there is nothing to save and the
        // working copy holds no direction.
        EXPECT_FALSE(e.saveEnabled());
        EXPECT_FALSE(e.workingCopy()->attributeForKey(xml_direction));
        // A real change, so that Save has something to write. The check after the session then
        // shows that the direction did not travel into the style with it.
        e.setCurrentParagraphAttribute(xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(2)));
        e.saveButton();
    });
    EXPECT_FALSE(style->attributeForKey(xml_direction));

    // Made only after the first session, so that it finds the direction stored there. The style
    // holds none, so a direction of 1 can come only from that stored value.
    auto next = pf::make<VXParagraphStyleEditor>(style.get(), set.get(), nullptr);
    run<VXParagraphStyleEditor>(*next, [](VXParagraphStyleEditor& e) {
        EXPECT_EQ(e.previewView()->direction(), 1u);
        EXPECT_TRUE(e.marginRuler()->isRTL());
        EXPECT_EQ(e.attributeWidgets()->directionButton()->direction(), VXParagraphDirection::paragraphDirectionWithValue(1));
        e.cancelButton();
    });
}

TEST_F(StyleEditorTest, TheSampleIsSetInTheAssociatedCharacterStyleOrAPlaceholderAndANullValueRemovesTheKey)
{
    pf::Ref<VXParagraphStyle> style = bodyStyle();
    pf::Ref<VXStyleSet> set = setWith(VXStyleKind::Paragraph, style, false);
    auto quote = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Quote"));
    auto editor = pf::make<VXParagraphStyleEditor>(style.get(), set.get(), nullptr);
    run<VXParagraphStyleEditor>(*editor, [&](VXParagraphStyleEditor& e) {
        ASSERT_TRUE(e.previewView()->characterStyle());
        // With no associated character style the sample is set in a placeholder, recognised here
        // by its name.
        EXPECT_EQ(e.previewView()->characterStyle()->styleName(), "Dummy");
        // The style travels wrapped in an optional, while the preview is checked for the character
        // style inside it.
        e.setCurrentParagraphAttribute(xml_x_associated_character_style, VXOptional::initWithObject(pf::Ref<pf::Object>(quote)));
        EXPECT_EQ(e.previewView()->characterStyle(), quote.get());
        EXPECT_GT(e.getAverageTextHeight(), 0);

        // A value cleared: the style no longer holds it and inherits again.
        e.setCurrentParagraphAttribute(xml_space_above, nullptr);
        EXPECT_FALSE(e.workingCopy()->attributeForKey(xml_space_above));
        // With the key gone the style has no value of its own, and the stepper shows 0 instead of
        // the earlier 12.
        EXPECT_EQ(e.attributeWidgets()->spaceAboveStepper()->doubleValue(), 0);
        e.setCurrentParagraphAttribute(xml_x_associated_character_style, nullptr);
        EXPECT_EQ(e.previewView()->characterStyle()->styleName(), "Dummy");
        e.cancelButton();
    });
}

TEST_F(StyleEditorTest, ALockedSetsStylesShowButRefuseEveryChange)
{
    // Counts the alerts over both halves of the test, so the second expectation includes the first
    // half's alert.
    int beeps = 0;
    // The responder answers in place of a user, so no alert waits for a click. It refers to a
    // local counter and must be taken out again before the function returns. The checks in this
    // body are EXPECTs, which do not leave the function early, so the last line is reached.
    const auto previous = pf::ui::Alert::setResponder([&beeps](const pf::ui::Alert& alert) {
        EXPECT_EQ(alert.messageText, "Locked style set");
        ++beeps;
        return 0;
    });
    {
        pf::Ref<VXParagraphStyle> style = bodyStyle();
        pf::Ref<VXStyleSet> set = setWith(VXStyleKind::Paragraph, style, true);
        auto editor = pf::make<VXParagraphStyleEditor>(style.get(), set.get(), nullptr);
        run<VXParagraphStyleEditor>(*editor, [](VXParagraphStyleEditor& e) {
            e.attributeWidgets()->spaceAboveStepper()->setDoubleValue(18);
            e.attributeWidgets()->spaceAboveStepperAction();
            // Both must read 12: the copy refused the 18, and the stepper was set back so that it
            // does not show a value the style lacks.
            EXPECT_EQ(spaceAboveOf(e.workingCopy()), 12);
            EXPECT_EQ(e.attributeWidgets()->spaceAboveStepper()->doubleValue(), 12);
            // The sample may still be turned around.
            e.setCurrentParagraphAttribute(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithValue(1)));
            EXPECT_EQ(e.previewView()->direction(), 1u);
            EXPECT_FALSE(e.saveEnabled());
            e.cancelButton();
        });
    }
    // Two changes were tried but one alert came. The stepper was refused, while the direction
    // concerns only the sample and was let through silently.
    EXPECT_EQ(beeps, 1);

    auto section = VXSectionStyle::initWithSectionStyleName(QStringLiteral("Columns"));
    pf::Ref<VXStyleSet> set = setWith(VXStyleKind::Section, section, true);
    auto editor = pf::make<VXSectionStyleEditor>(section.get(), set.get(), nullptr);
    run<VXSectionStyleEditor>(*editor, [](VXSectionStyleEditor& e) {
        e.setCurrentSectionAttribute(kColumnCountOverride, pf::Number::withInt(3));
        // Passes when the style has no column count as well as when it has another one. The first
        // operand keeps the second from reading a missing number.
        EXPECT_FALSE(e.workingCopy()->columnCount() && e.workingCopy()->columnCount()->intValue() == 3);
        EXPECT_FALSE(e.saveEnabled());
        e.cancelButton();
    });
    EXPECT_EQ(beeps, 2);
    // Puts the earlier responder back for the tests that follow in the same process.
    pf::ui::Alert::setResponder(previous);
}

TEST_F(StyleEditorTest, ASectionEditorKeepsTheStylesColumnValuesOnlyAndShowsColumnsLeftToRight)
{
    auto section = VXSectionStyle::initWithSectionStyleName(QStringLiteral("Columns"));
    // The count is the only attribute set here, so the column order shown by the editor does not
    // come from a value this test stored.
    section->setColumnCount(pf::Number::withInt(2).get());
    pf::Ref<VXStyleSet> set = setWith(VXStyleKind::Section, section, false);
    auto editor = pf::make<VXSectionStyleEditor>(section.get(), set.get(), nullptr);
    EXPECT_TRUE(run<VXSectionStyleEditor>(*editor, [](VXSectionStyleEditor& e) {
        EXPECT_EQ(e.window()->title(), "Section Style: Columns");
        EXPECT_EQ(e.attributeWidgets()->columnCountField()->stringValue(), "2");
        EXPECT_EQ(e.getCurrentSectionAttributes()->columnOrder(), VXColumnOrder::leftToRight()->value());
        // Where a section starts is the section's, not the style's.
        e.setCurrentSectionAttribute(kSectionStartOnKey, pf::Ref<pf::Object>(VXSectionStartOn::sectionStartOnWithValue(1)));
        // Checked before the column count changes, because after that Save would be enabled in any
        // case.
        EXPECT_FALSE(e.saveEnabled());

        // From 2 to 3 columns through the field and its action, as a user would enter it. The
        // session's true answer and the count read from the style afterwards confirm the save.
        e.attributeWidgets()->columnCountField()->setStringValue(QStringLiteral("3"));
        e.attributeWidgets()->columnCountFieldAction();
        EXPECT_EQ(e.workingCopy()->columnCount()->intValue(), 3);
        EXPECT_TRUE(e.saveEnabled());
        e.saveButton();
    }));
    EXPECT_EQ(section->columnCount()->intValue(), 3);
}

// ---- opened from a document's Style menu ----

// What the program's delegate gives the editors: the style managers.
class EditorMenuProvider : public VXEditUIProvider {
public:
    // The menu tests reach only the paragraph and section editors through the provider, so the
    // other kinds answer null.
    VXCharacterAttributesUI* characterAttributesUI() override { return nullptr; }
    VXCharacterStyleUI* characterStyleUI() override { return nullptr; }
    VXTextLanguageUI* textLanguageUI() override { return nullptr; }
    VXMarkerAttributesUI* markerAttributesUI() override { return nullptr; }
    // Hands out the address of a member, so the provider must outlive its registration with the
    // application.
    VXParagraphStyleUI* paragraphStylesUI() override { return &paragraphs; }
    VXSectionStyleUI* sectionStylesUI() override { return &sections; }
    VXPageStyleUI* pageStylesUI() override { return nullptr; }

    // Public so that a test can fill a menu from a manager and look up the editors it holds open.
    VXNewParagraphStyleManager paragraphs;
    VXSectionStyleManager sections;
};

// Adds to the base fixture what a Style menu needs: a registered provider and a sample document
// shown in a window. The tests put the caret in the first pane, and the menu's Edit item then
// opens the style found there.
class StyleEditorMenuTest : public StyleEditorTest {
protected:
    void SetUp() override
    {
        // First of all, since it makes the application object and fixes the unit that the margin
        // fields are read in.
        StyleEditorTest::SetUp();
        VXStyleSetManager::sharedManager();
        VXEditUIProvider::setApplicationProvider(&provider_);
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        // A failed assertion here skips the test body, but TearDown still runs. It copes with a
        // window fixture that was never made, because resetting an empty pointer does nothing.
        ASSERT_TRUE(document);
        fixture_ = std::make_unique<PaneWindowFixture>(document);
        fixture_->pane(0).setIsFocused(true);
    }
    void TearDown() override
    {
        // The window goes while the provider is still registered. The registration is then cleared
        // before the provider itself dies with this object.
        fixture_.reset();
        VXEditUIProvider::setApplicationProvider(nullptr);
        StyleEditorTest::TearDown();
    }
    VXTarsinDocumentModel* model() const { return fixture_->model(); }
    VXStyleSet* styleSet() const { return model()->styleEnvironment()->styleSet(); }
    VXTextEditor* editor() { return fixture_->pane(0).currentTextEditor(); }
    // Gives the style object that the text refers to, so two paragraphs share a style when their
    // pointers are equal.
    VXParagraphStyle* paragraphStyleAt(uint64_t offset) const
    {
        return pf::as<VXParagraphStyle>(model()->mainTextString()->attributesAtIndex(offset, nullptr)->objectForKey(xml_paragraph_style));
    }
    // The first characters of the first two paragraphs in the style of the
    // caret's paragraph.
    std::vector<uint64_t> paragraphsInStyleOf(uint64_t offset) const
    {
        // A paragraph counts when its first character is a letter and its style is the same object
        // as the one at the given offset.
        const QString text = model()->mainTextString()->string();
        std::vector<uint64_t> starts;
        for (qsizetype at = 0; at >= 0 && at < text.size() && starts.size() < 2; at = text.indexOf(QChar(u'\n'), at) + 1)
            if (at < text.size() && text[at].isLetter() && paragraphStyleAt(uint64_t(at)) == paragraphStyleAt(offset))
                starts.push_back(uint64_t(at));
        return starts;
    }
    // The start margin the paragraph's text resolves to, as layout reads it.
    double startMarginAt(uint64_t offset) const
    {
        pf::Ref<VXEffectiveParagraphAttributes> effective = VXEffectiveParagraphAttributes::initWithTextAttributesAutotitleConfiguration(
            model()->mainTextString()->attributesAtIndex(offset, nullptr), nullptr);
        // The value -1 marks attributes that resolve to nothing, so that case is not taken for a
        // margin of 0.
        return effective ? effective->startMargin() : -1;
    }
    // The main.xml of the document saved as a package, as another program
    // reads it.
    QString savedMainXML(VXTarsinDocument* document, const QString& name)
    {
        // Edits still pending in the editors must reach the document first, or the package would
        // lack them.
        document->flushChanges();
        const QString saved = path(name);
        pf::Ref<pf::Error> error;
        EXPECT_TRUE(document->saveToURLOfTypeForSaveOperationError(saved, VXTarsinZippedDocumentDocumentType,
                                                                   VXTarsinDocument::kSaveToOperation, &error));
        // Reading the archive in another process checks the file without the program's own reader.
        // With the -c option, Python puts the script's first argument, here the path, at index 1
        // of sys.argv.
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('main.xml').decode())"),
                      saved});
        EXPECT_TRUE(reader.waitForFinished(30000));
        // A failed read gives an empty string instead of stopping the test, so callers should
        // check for some expected content before they compare two results.
        return QString::fromUtf8(reader.readAllStandardOutput());
    }
    // Chooses the Edit item and runs the steps in the editor it opens.
    template <class Editor, class Manager> void editFromMenu(Manager& manager, std::function<void(Editor&)> steps)
    {
        // The menu is filled anew at each call, so the item's enabled state reflects the present
        // caret and document.
        pf::ui::Menu shown;
        manager.copyItemsInto(shown);
        bool chosen = false;
        for (const auto& item : shown.items())
            if (item->tag == VXStyleMenuManager::kEditTag && item->enabled) {
                // Only an enabled item is run, as in a real menu, where a disabled one could not
                // be chosen.
                item->action(*item);
                chosen = true;
            }
        // A failed assertion leaves only this helper. The calling test goes on with its next line.
        ASSERT_TRUE(chosen);
        // The editor starts once the menu has closed; these steps once it is up.
        pf::ui::Application::shared()->performLater([&manager, steps] {
            // Exactly one editor may be open, because the steps take the first in the list. The
            // template argument must name the class this manager opens, as the cast pointer is
            // used at once.
            ASSERT_EQ(manager.styleEditors().size(), 1u);
            steps(*dynamic_cast<Editor*>(manager.styleEditors()[0].get()));
        });
        // Runs the event loop for a short while, in which the queued start of the editor and then
        // the queued steps take place. The steps must close the editor, or the manager's list
        // would not be empty afterwards.
        uitest::settle(0.3);
        EXPECT_TRUE(manager.styleEditors().empty());
    }

    // Declared before the window fixture and so destroyed after it.
    EditorMenuProvider provider_;
    std::unique_ptr<PaneWindowFixture> fixture_;
};

TEST_F(StyleEditorMenuTest, ASavedParagraphStyleReachesEveryParagraphOfTheStyleInOneUndoStep)
{
    const uint64_t caret = uint64_t(model()->mainTextString()->string().indexOf(QStringLiteral("This page is written")));
    // An empty selection is enough: the Edit item takes the style of the caret's paragraph.
    editor()->setSelectedRange(pf::makeRange(caret, 0));
    VXParagraphStyle* style = paragraphStyleAt(caret);
    ASSERT_TRUE(style);
    // Two paragraphs are needed to show that the change is the style's and not only that of the
    // paragraph with the caret.
    const std::vector<uint64_t> paragraphs = paragraphsInStyleOf(caret);
    ASSERT_EQ(paragraphs.size(), 2u);
    const double start = startMarginOf(style);
    // Each paragraph's resolved margin is kept apart, because it need not equal the style's own.
    // The later checks therefore compare the difference of 24 and not an absolute value.
    const double before[2] = {startMarginAt(paragraphs[0]), startMarginAt(paragraphs[1])};

    // Cancel: nothing to undo, nothing moved.
    editFromMenu<VXParagraphStyleEditor>(provider_.paragraphs, [](VXParagraphStyleEditor& e) {
        EXPECT_FALSE(e.jumpButtonsShown());
        e.setCurrentParagraphAttribute(xml_margins, VXParagraphMargins::initWithStartEndIndent(100, 0, 0));
        e.cancelButton();
    });
    // The cancelled margin of 100 reached neither the style nor the document's edited state, so
    // the undo further down can only concern the save that follows.
    EXPECT_EQ(startMarginOf(style), start);
    EXPECT_FALSE(fixture_->document()->isDocumentEdited());

    editFromMenu<VXParagraphStyleEditor>(provider_.paragraphs, [start](VXParagraphStyleEditor& e) {
        pf::ui::TextField* field = e.attributeWidgets()->marginField(VXParagraphAttributesUIController::MarginField::Start);
        // By default QString::number writes six significant digits, which must be enough to give
        // the sum back exactly for the comparison below.
        field->setStringValue(QString::number(start + 24));
        e.attributeWidgets()->marginAction(VXParagraphAttributesUIController::MarginField::Start);
        e.saveButton();
    });
    EXPECT_EQ(startMarginOf(style), start + 24);
    EXPECT_TRUE(fixture_->document()->isDocumentEdited());
    for (int i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ(startMarginAt(paragraphs[size_t(i)]), before[i] + 24) << i;

    // A single undo has to restore the style, both paragraphs and the unedited state. If saving
    // had made several steps, one of these would still differ.
    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(startMarginOf(style), start);
    EXPECT_FALSE(fixture_->document()->isDocumentEdited());
    for (int i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ(startMarginAt(paragraphs[size_t(i)]), before[i]) << i;

    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("redo:")));
    EXPECT_EQ(startMarginOf(style), start + 24);
}

// Applying an editor's changes without its window, and telling its owner
// the style was saved, leaves the document as Save in the window does.
TEST_F(StyleEditorMenuTest, ChangesSavedWithoutTheWindowGiveTheSamePackageAsSave)
{
    const uint64_t caret = uint64_t(model()->mainTextString()->string().indexOf(QStringLiteral("This page is written")));
    editor()->setSelectedRange(pf::makeRange(caret, 0));
    VXParagraphStyle* style = paragraphStyleAt(caret);
    ASSERT_TRUE(style);
    // Null when the style holds no margins, in which case the end margin and the indent below
    // start from 0.
    auto* margins = pf::as<VXParagraphMargins>(style->attributeForKey(xml_margins));
    // Start 30, end 10 and indent 0 would become 54, 22 and 0, while a style without margins gets
    // 24, 12 and 0. The same object is used in both documents, so their results can be compared.
    const pf::Ref<VXParagraphMargins> wider = VXParagraphMargins::initWithStartEndIndent(
        startMarginOf(style) + 24, margins ? margins->end() + 12 : 12, margins ? margins->indent() : 0);
    editFromMenu<VXParagraphStyleEditor>(provider_.paragraphs, [&wider](VXParagraphStyleEditor& e) {
        e.setCurrentParagraphAttribute(xml_margins, wider);
        e.saveButton();
    });

    // In a window of its own too, which the package's outline state records.
    pf::Ref<VXTarsinDocument> other = open(doctest::samplePath());
    ASSERT_TRUE(other);
    PaneWindowFixture otherWindow(other);
    VXTarsinDocumentModel* otherModel = other->documentModel();
    // The caret's offset, found in the first document, holds here too: both were opened from the
    // same sample and only a style has changed since.
    auto* otherStyle = pf::as<VXParagraphStyle>(
        otherModel->mainTextString()->attributesAtIndex(caret, nullptr)->objectForKey(xml_paragraph_style));
    ASSERT_TRUE(otherStyle);
    // This reference keeps the editor alive. The manager drops the editor from its list once the
    // change is reported, and the test still asks it for its window after that.
    pf::Ref<VXModalStyleEditor> held(
        provider_.paragraphs.styleEditorForParagraphStyle(otherStyle, otherModel->styleEnvironment()->styleSet(), true));
    auto* unshown = dynamic_cast<VXParagraphStyleEditor*>(held.get());
    ASSERT_TRUE(unshown);
    unshown->setCurrentParagraphAttribute(xml_margins, wider);
    // First the working copy goes into the style, and only then is the manager told. In the other
    // order the report would come before there was a change.
    unshown->saveChanges();
    provider_.paragraphs.styleEditorDidModifyStyle(unshown, true);
    EXPECT_TRUE(provider_.paragraphs.styleEditors().empty());
    // No window was ever made, so this path depends on nothing that showing the editor sets up.
    EXPECT_FALSE(unshown->window());
    EXPECT_EQ(startMarginOf(otherStyle), startMarginOf(style));
    EXPECT_EQ(startMarginOf(style), wider->start());

    // The packages record each window's caret: the other's stands where
    // the first one's does.
    otherWindow.pane(0).currentTextEditor()->setSelectedRange(pf::makeRange(caret, 0));
    // The two packages get different names, so the second does not overwrite the first.
    const QString saved = savedMainXML(fixture_->document(), QStringLiteral("saved.tarsin"));
    // Guards the comparison that follows: if both reads failed, two empty strings would be equal
    // and the test would pass without having compared anything.
    EXPECT_TRUE(saved.contains(QStringLiteral("paragraph-style")));
    EXPECT_EQ(savedMainXML(other.get(), QStringLiteral("unshown.tarsin")), saved);
}

TEST_F(StyleEditorMenuTest, ASavedSectionStyleIsOneUndoStepOfTheDocument)
{
    const uint64_t caret = uint64_t(model()->mainTextString()->string().indexOf(QStringLiteral("This page is written")));
    editor()->setSelectedRange(pf::makeRange(caret, 0));
    auto* style = static_cast<VXSectionStyle*>(styleSet()->sectionStylesArray()->styleAtIndex(0));
    // Saving changes the style object in place, so its earlier state has to be copied for the
    // comparison after the undo.
    pf::Ref<VXStyle> before = style->copyStyle(false);
    editFromMenu<VXSectionStyleEditor>(provider_.sections, [](VXSectionStyleEditor& e) {
        // Set directly on the editor. The path through the column field is covered by the section
        // editor test above.
        e.setCurrentSectionAttribute(kColumnCountOverride, pf::Number::withInt(3));
        e.saveButton();
    });
    // Stops the test here if the save stored no count, since the next line reads through the
    // pointer.
    ASSERT_TRUE(style->columnCount());
    EXPECT_EQ(style->columnCount()->intValue(), 3);
    EXPECT_TRUE(fixture_->document()->isDocumentEdited());

    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
    // The same object is compared again after the undo, over all its attributes. Style IDs are
    // left out, so a copy with an ID of its own still matches.
    EXPECT_TRUE(style->isDeeplyEqualIgnoreStyleIDs(before.get(), false));
}

TEST_F(StyleEditorMenuTest, AListStyleSavedFromTheListPaletteIsOneUndoStepOfTheDocument)
{
    auto* style = static_cast<VXListStyle*>(styleSet()->styleArrayForKind(VXStyleKind::List)->styleAtIndex(0));
    const pf::Ref<VXStyle> before = style->copyStyle(false);
    // The list palette works with the shared manager and not through the provider, which offers
    // none for lists.
    VXNewListStyleManager* manager = VXNewListStyleManager::sharedManager();
    // Queued before the editor is opened, because the call below returns only when the session is
    // over. The steps then run inside that session.
    pf::ui::Application::shared()->performLater([manager] {
        ASSERT_EQ(manager->styleEditors().size(), 1u);
        auto* editor = dynamic_cast<VXListStyleEditor*>(manager->styleEditors()[0].get());
        ASSERT_TRUE(editor);
        // The popup is set from code and its action called by hand. The value 4 is read back below
        // from level 1 of the style.
        editor->symbolFormatPopup()->setListSymbolFormatType(VXListSymbolFormatType::listSymbolFormatTypeWithValue(4));
        editor->symbolFormatAction();
        editor->saveButton();
    });
    // True when the editor was saved, so by the next line the change is already in the style.
    ASSERT_TRUE(manager->runPaletteStyleEditor(style, model()->styleEnvironment(), nullptr, false));
    EXPECT_EQ(style->listLevelAttributesForLevel(1)->symbolFormat(), 4);
    EXPECT_TRUE(fixture_->document()->isDocumentEdited());
    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
    EXPECT_TRUE(style->isDeeplyEqualIgnoreStyleIDs(before.get(), false));
    // Redo must bring back the symbol format from the same single step, without the editor being
    // opened again.
    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("redo:")));
    EXPECT_EQ(style->listLevelAttributesForLevel(1)->symbolFormat(), 4);
}

} // namespace styleeditortest
