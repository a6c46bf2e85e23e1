// The panels that edit a make element before it goes into a replace
// expression, on Qt's offscreen platform: each opens showing the element
// (or the document's first stream for a new one), OK answers the element of
// the controls and Cancel none, a stream the document lacks is kept by
// name, and the panels mirror right to left. Through the replace field, OK
// inserts the element as one undo step.

#include "find-ui/regex-editor/VXRegexMakeElementEditor.h"

#include "find-ui/regex-editor/VXTarsinRegexField.h"

#include "find/expressions/VXRegexPositions.h"
#include "find/testing/RegexPlainTextReading.h"
#include "find/replace/VXRegexReplaceNodes.h"
#include "attributes/values/VXFloat.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/Array.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Events.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace {

// Runs each step on the main loop as soon as the window it works in is on
// screen (the machine may be slow to show it), one step per window shown.
struct PanelStep {
    // Asked again on every tick until it gives a visible window; null means that the window does
    // not exist yet.
    std::function<pf::ui::Window*()> window;
    std::function<void()> run;
};

// The steps stop with the returned guard, so that a panel that never shows
// leaves no step behind for a later test.
[[nodiscard]] std::unique_ptr<QTimer> whilePanelsRun(std::vector<PanelStep> steps)
{
    // The queue is shared with the timer's closure, which goes on using it after this function has
    // returned. Steps have to be set up before the call that opens the panel, because that call
    // comes back only once the panel is closed, and it is the timer that closes it.
    auto pending = std::make_shared<std::deque<PanelStep>>(steps.begin(), steps.end());
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer* ticking = timer.get();
    // The closure holds the timer as a bare pointer, not as an owner. That is enough, since the
    // connection ends when the timer is destroyed. The timer stops itself on the first tick that
    // finds the queue empty.
    QObject::connect(ticking, &QTimer::timeout, [pending, ticking] {
        if (pending->empty()) {
            ticking->stop();
            return;
        }
        pf::ui::Window* window = pending->front().window();
        if (!window || !window->isVisible())
            return;
        // The step leaves the queue before it runs, so its closure lives in this local while it
        // works, and the next tick begins with the step after it.
        PanelStep step = std::move(pending->front());
        pending->pop_front();
        step.run();
    });
    timer->start();
    return timer;
}

// The interface direction of a test, put back however it ends.
struct ScopedInterfaceDirection {
    explicit ScopedInterfaceDirection(bool rtl) { pf::ui::Appearance::setInterfaceIsRTL(rtl); }
    // Sets left to right whatever the direction was before, so a test that follows starts from
    // there.
    ~ScopedInterfaceDirection() { pf::ui::Appearance::setInterfaceIsRTL(false); }
};

// Calls the window's key handler directly instead of posting an event, and expects the handler
// both to exist and to accept the key. A failed ASSERT leaves only this helper; the calling test
// carries on.
void pressKey(pf::ui::Window& window, pf::ui::Key key)
{
    pf::ui::KeyEvent event;
    event.key = key;
    ASSERT_TRUE(window.keyEquivalent && window.keyEquivalent(event));
}

pf::Ref<VXRegexGroup> literal(const char* text) { return VXRegexGroup::groupWithLiteralString(QString::fromUtf8(text)); }

// The marker keeps a missing expression apart from one whose text is empty.
QString pattern(const VXRegex* regex) { return regex ? regex->plainTextRepresentation(true) : QStringLiteral("<none>"); }

QStringList popupTitles(pf::ui::PopUpButton& popup)
{
    QStringList titles;
    for (const auto& item : popup.menu().items())
        titles << (item->isSeparator ? QStringLiteral("-") : item->title);
    return titles;
}

void chooseInPopup(VXRegexMakeStreamElementEditor& editor, const QString& title)
{
    // Does what a user's choice does, in that order: first the selection changes, then the popup's
    // action runs and can read it. For "Other Stream..." the action opens the name panel, so this
    // call returns only after that panel is closed.
    pf::ui::PopUpButton& popup = *editor.streamPopup();
    for (int i = 0; i < popup.numberOfItems(); ++i)
        if (popup.itemAtIndex(i)->title == title) {
            popup.selectItemAtIndex(i);
            popup.action(popup);
            return;
        }
    ADD_FAILURE() << "no item " << title.toStdString();
}

pf::Ref<VXNoteStreamContainer> noteStreams(std::initializer_list<const char*> names)
{
    // The identifications are the positions as text: for {"Footnote", "Endnote"} they are "0" and
    // "1". The popup lists the streams in this same order.
    auto streams = pf::MutableArray::create();
    int index = 0;
    for (const char* name : names)
        streams->addObject(VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex(
            name, QString::number(index++), nullptr, "", 1));
    return VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        streams.get(), VXFloat::floatWithNumber(0.5).get(), VXBool::yes(), VXBool::no(), nullptr, nullptr);
}

// The container is a member and so is built before SetUp has the application ready; the editors,
// which need it for their windows, are made in the test bodies.
struct NoteEditorCase : ::testing::Test {
    void SetUp() override { uitest::application(); }
    pf::Ref<VXNoteStreamContainer> container = noteStreams({"Footnote", "Endnote"});
};

} // namespace

TEST_F(NoteEditorCase, OpensOnTheElementsStreamAndOKAnswersTheChosenStreamWithTheFieldsExpression)
{
    auto editor = pf::make<VXRegexMakeNoteEditor>();
    editor->setNoteStreamContainer(container.get());
    // "Endnote" is the second stream, so a popup that merely stayed on its first item would fail
    // the check below.
    editor->setElement(VXRegexMakeNote::makeNoteWithStreamNameNoteContentExpression("Endnote", literal("see")));
    EXPECT_EQ(popupTitles(*editor->streamPopup()), QStringList({"Footnote", "Endnote", "-", "Other Stream..."}));
    EXPECT_EQ(editor->streamPopup()->selectedItem()->title, "Endnote");
    EXPECT_EQ(pattern(editor->expressionField()->regex().get()), "see");
    EXPECT_EQ(editor->expressionField()->regexFieldType(), VXRegexFieldTypeMakeElement);

    // The guard must stay in a named local until runPanel has returned: destroying it earlier
    // stops the timer, and nothing would then press Return.
    const auto steps1 = whilePanelsRun({{[&] { return editor->panel(); },
                     [&] {
                         chooseInPopup(*editor, "Footnote");
                         editor->expressionField()->setRegex(literal("ibid"));
                         pressKey(*editor->panel(), pf::ui::Key::Return);
                     }}});
    ASSERT_TRUE(editor->runPanel());
    EXPECT_FALSE(editor->panel()->isVisible());
    auto* note = dynamic_cast<VXRegexMakeNote*>(editor->element().get());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->noteStreamName(), "Footnote");
    EXPECT_EQ(pattern(note->noteContentExpression()), "ibid");
}

TEST_F(NoteEditorCase, AStreamTheDocumentLacksIsKeptByName)
{
    // Also without any container: the element's stream stays.
    for (VXNoteStreamContainer* streams : {container.get(), static_cast<VXNoteStreamContainer*>(nullptr)}) {
        SCOPED_TRACE(streams ? "with streams" : "without streams");
        auto editor = pf::make<VXRegexMakeNoteEditor>();
        editor->setNoteStreamContainer(streams);
        editor->setElement(VXRegexMakeNote::makeNoteWithStreamNameNoteContentExpression("Marginal", literal("m")));
        EXPECT_EQ(editor->streamPopup()->selectedItem()->title, "Stream Name: Marginal");
        // Only the last two titles are compared, because what precedes them depends on whether
        // there is a container.
        EXPECT_EQ(popupTitles(*editor->streamPopup()).mid(popupTitles(*editor->streamPopup()).size() - 2),
                  QStringList({"Stream Name: Marginal", "Other Stream..."}));
        // OK works here without the panel running, and reads the element from the controls. The
        // popup's "Stream Name: " label must not end up in the name.
        editor->okButtonAction();
        auto* note = dynamic_cast<VXRegexMakeNote*>(editor->element().get());
        ASSERT_TRUE(note);
        EXPECT_EQ(note->noteStreamName(), "Marginal");
    }
}

TEST_F(NoteEditorCase, OtherStreamTakesAGivenNameAndACancelledNameKeepsTheStream)
{
    auto editor = pf::make<VXRegexMakeNoteEditor>();
    editor->setNoteStreamContainer(container.get());
    editor->setElement(VXRegexMakeNote::makeNoteWithStreamNameNoteContentExpression("Endnote", literal("a")));
    auto namePanel = [&] { return editor->otherStreamPanel().panel(); };

    // Typed into the field before the name panel: kept in either case.
    editor->expressionField()->setRegex(literal("typed"));
    // The name panel opens with the present stream's name filled in. Cancel has to move the popup
    // back to "Endnote", since choosing the item had already selected "Other Stream...".
    const auto steps2 = whilePanelsRun({{namePanel, [&] {
                         EXPECT_EQ(editor->otherStreamPanel().panel()->title(), "Other Stream Name");
                         EXPECT_EQ(editor->otherStreamPanel().field()->stringValue(), "Endnote");
                         editor->otherStreamPanel().cancel();
                     }}});
    chooseInPopup(*editor, "Other Stream...");
    EXPECT_EQ(editor->streamPopup()->selectedItem()->title, "Endnote");
    EXPECT_EQ(pattern(editor->expressionField()->regex().get()), "typed");

    const auto steps3 = whilePanelsRun({{namePanel, [&] {
                         editor->otherStreamPanel().field()->setStringValue("Sidebar");
                         editor->otherStreamPanel().ok();
                     }}});
    chooseInPopup(*editor, "Other Stream...");
    EXPECT_EQ(editor->streamPopup()->selectedItem()->title, "Stream Name: Sidebar");
    // No OK was pressed in the editor itself: accepting the name is enough for element() to hold
    // the new stream together with the text typed in the field.
    auto* note = dynamic_cast<VXRegexMakeNote*>(editor->element().get());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->noteStreamName(), "Sidebar");
    EXPECT_EQ(pattern(note->noteContentExpression()), "typed");
}

TEST(MakeAutotitleEditor, ListsTheDocumentsStreamsByIdentification)
{
    uitest::application();
    auto configuration =
        VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    // The second stream, so that a popup left on its first item does not pass. The popup shows the
    // stream's name, while the element carries its identification.
    const QString second = configuration->streamIdentificationForStreamIndex(1);
    auto editor = pf::make<VXRegexMakeAutotitleEditor>();
    editor->setAutotitleConfiguration(configuration.get());
    editor->setElement(VXRegexMakeAutotitle::makeAutotitleWithStreamIDTitleExpression(second, literal("T")));
    EXPECT_EQ(editor->streamPopup()->selectedItem()->title, configuration->streamWithIdentification(second)->name());
    EXPECT_EQ(editor->streamPopup()->numberOfItems(), int(configuration->streamCount()) + 2) << "streams, -, Other";
    // Kept in a Ref because the cast below yields only a bare pointer, which would not keep the
    // element alive.
    const pf::Ref<VXRegex> read = editor->readElement();
    auto* autotitle = dynamic_cast<VXRegexMakeAutotitle*>(read.get());
    ASSERT_TRUE(autotitle);
    EXPECT_EQ(autotitle->streamID(), second);

    // No stream has the identification "9:9", so the popup gets an extra item for it, labelled as
    // an identification and not as a name as in the note editor.
    auto fresh = pf::make<VXRegexMakeAutotitleEditor>();
    fresh->setAutotitleConfiguration(configuration.get());
    fresh->setElement(VXRegexMakeAutotitle::makeAutotitleWithStreamIDTitleExpression("9:9", literal("T")));
    EXPECT_EQ(fresh->streamPopup()->selectedItem()->title, "Stream Identification: 9:9");
}

TEST(MakeElementEditors, HyperlinkAndCitationHaveNoStreamsAndWrapTheFieldsExpression)
{
    uitest::application();
    const struct {
        pf::Ref<VXRegex> element;
        const char* className;
    } cases[] = {
        {VXRegexMakeHyperlink::makeHyperlink(), "VXRegexMakeHyperlink"},
        {VXRegexMakeCitation::makeCitation(), "VXRegexMakeCitation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        pf::Ref<VXRegexMakeElementEditor> editor;
        if (dynamic_cast<VXRegexMakeHyperlink*>(c.element.get()))
            editor = pf::make<VXRegexMakeHyperlinkEditor>();
        else
            editor = pf::make<VXRegexMakeCitationEditor>();
        editor->setElement(c.element);
        EXPECT_FALSE(editor->streamPopup());
        EXPECT_EQ(pattern(editor->expressionField()->regex().get()),
                  pattern(static_cast<VXRegexMakeNode*>(c.element.get())->expression()));
        // The selection left by setElement is saved before selectAll changes it, and then the two
        // are compared. The length check matters because in an empty field both ranges would be
        // equal without proving anything.
        const pf::Range shown = editor->expressionField()->selectedRange();
        editor->expressionField()->selectAll();
        EXPECT_TRUE(shown.length > 0 && shown == editor->expressionField()->selectedRange())
            << "the whole expression is selected, so typing replaces it";

        // Escape cancels, whatever was typed.
        const auto steps4 = whilePanelsRun({{[&] { return editor->panel(); }, [&] {
                             editor->expressionField()->setRegex(literal("lost"));
                             pressKey(*editor->panel(), pf::ui::Key::Escape);
                         }}});
        EXPECT_FALSE(editor->runPanel());

        // A back reference followed by a literal, so the answer must keep the structure of the
        // expression and not just plain text. The same editor runs a second time here, after the
        // cancelled run that held "lost".
        const pf::Ref<VXRegexGroup> typed =
            VXRegexGroup::groupWithElements({VXRegexBackreference::backreferenceWithIndex(2), literal("x")});
        const auto steps5 = whilePanelsRun({{[&] { return editor->panel(); }, [&] {
                             editor->expressionField()->setRegex(typed);
                             pressKey(*editor->panel(), pf::ui::Key::Return);
                         }}});
        ASSERT_TRUE(editor->runPanel());
        EXPECT_STREQ(editor->element()->className(), c.className);
        EXPECT_EQ(pattern(static_cast<VXRegexMakeNode*>(editor->element().get())->expression()), pattern(typed.get()));
    }
}

TEST(MakeElementEditors, TheReplaceFieldInsertsWhatThePanelAnswersAsOneUndoStep)
{
    uitest::application();
    pf::ui::View container(pf::makeRect(0, 0, 300, 40));
    auto* field = static_cast<VXTarsinRegexField*>(
        container.addSubview(std::make_unique<VXTarsinRegexField>(pf::makeRect(10, 10, 240, 22))));
    field->setSingleLine(true);
    field->embed();
    // "Endnote" comes first here, the reverse of the fixture's order, so finding it selected shows
    // that the first stream is taken and not a fixed name. Within this struct, container means its
    // own stream container, not the view above.
    struct Streams : VXRegexEditorDelegate {
        VXNoteStreamContainer* noteStreamContainerForRegexEditor(VXRegexEditor*) override { return container.get(); }
        pf::Ref<VXNoteStreamContainer> container = noteStreams({"Endnote", "Footnote"});
    } delegate;
    field->setDelegate(&delegate);
    field->setRegexFieldType(VXRegexFieldTypeReplace);
    field->setHasInsertPopup(true);
    // The item's action runs the panel to its end, so when choose returns the field already holds
    // the result. A title that is not in the menu is reported as a failure and the test goes on.
    auto choose = [&](const QString& title) {
        for (const auto& item : field->insertMenu()->items())
            if (item->title == title)
                return item->action(*item);
        ADD_FAILURE() << title.toStdString();
    };
    // Null while no editor is running, which makes the timer wait until the menu item has opened
    // its panel.
    auto running = [] { auto* e = VXRegexMakeElementEditor::runningEditor(); return e ? e->panel() : nullptr; };

    // A new note starts on the document's first stream; Cancel inserts nothing.
    QString shownStream;
    // The title is copied out while the panel is open, because no editor is running any more once
    // choose has returned.
    const auto steps6 = whilePanelsRun({{running, [&] {
                         shownStream = VXRegexMakeElementEditor::runningEditor()->streamPopup()->selectedItem()->title;
                         VXRegexMakeElementEditor::runningEditor()->cancelButtonAction();
                     }}});
    choose("Insert Note");
    EXPECT_EQ(shownStream, "Endnote");
    EXPECT_TRUE(field->regex()->isEmpty());
    EXPECT_FALSE(VXRegexMakeElementEditor::runningEditor());

    const auto steps7 = whilePanelsRun({{running, [&] { VXRegexMakeElementEditor::runningEditor()->okButtonAction(); }}});
    choose("Insert Note");
    // Stops the test if the count is wrong, since the next line indexes the first element.
    ASSERT_EQ(field->regex()->elements().size(), 1u);
    auto* note = dynamic_cast<VXRegexMakeNote*>(field->regex()->elements()[0].get());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->noteStreamName(), "Endnote");
    field->undo();
    EXPECT_TRUE(field->regex()->isEmpty()) << "one undo takes the whole insertion back";
}

TEST(MakeElementEditors, ThePanelMirrorsRightToLeft)
{
    uitest::application();
    // Filled by the left-to-right pass and compared in the second one, so false must come first in
    // the loop.
    std::vector<double> leftToRight;
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        // Set before the editor is made, so that its panel is laid out in this direction from the
        // start.
        const ScopedInterfaceDirection direction(rtl);
        auto editor = pf::make<VXRegexMakeNoteEditor>();
        editor->setElement(VXRegexMakeNote::makeNote());
        const double width = editor->panel()->contentRect().size.width;
        std::vector<double> leading;
        for (const auto& view : editor->panel()->contentView()->subviews()) {
            const pf::Rect f = view->frame();
            // The distance from the side where reading begins. In a panel 300 wide, a view 80 wide
            // at x 20 mirrors to x 200, and 300 - 200 - 80 gives 20 again, so both passes must
            // yield equal lists.
            leading.push_back(rtl ? width - f.origin.x - f.size.width : f.origin.x);
        }
        if (!rtl)
            leftToRight = leading;
        else
            EXPECT_EQ(leading, leftToRight);
        // Not symmetric by accident: the popup stands at one side.
        const pf::Rect popup = editor->streamPopup()->frame();
        // True when the popup's centre lies left of the panel's centre. With the same 300 and 80
        // the limit is 110: x 20 is below it and x 200 is not. A centred popup would give false in
        // both directions and fail the left-to-right pass.
        EXPECT_EQ(popup.origin.x < width / 2 - popup.size.width / 2, !rtl);
    }
}
