// A pane's editor controller over the committed sample: the multipart
// editor it makes answers to it, its find and replace give what the find
// engine gives alone, and its commands leave a header, step through
// comments and keep the selection with the window's state.

#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/tests/MultipartTestSupport.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/attributes/VXPageEditorImp.h"
#include "text-editing/typing/VXTextEditor.h"

#include "document/flow/VXPlannedPage.h"
#include "find/document/VXDocumentReplaceAll.h"
#include "find/document/VXDocumentSearch.h"
#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexLiteral.h"

#include "extensions/sample/SampleDocument.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "text/editing/VXString.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using namespace multiparttest;

class PaneOwner : public VXEditorControllerOwner {
public:
    explicit PaneOwner(OpenedDocument* document) : document_(document) {}
    void beNotifiedOfChangeOfTypeObjectEditorController(int32_t type, pf::Object*, VXEditorController*) override
    {
        changes.push_back(type);
    }
    void makeFirstResponderForEditorController(VXEditorController*) override { ++focusRequests; }
    QString identifierForEditorController(VXEditorController*) override { return QStringLiteral("pane-1"); }
    bool editorControllerWillSwitchToDocumentTextRange(VXEditorController*, const VXDocumentTextRange* range) override
    {
        if (takeEverySwitch)
            taken.push_back(pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(range)));
        return takeEverySwitch;
    }
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForEditorController(
        const VXDocumentTextRange* range, VXEditorController*) override
    {
        return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(
            document_->documentView.get(), document_->model.get(), range);
    }

    std::vector<int32_t> changes;
    int focusRequests = 0;
    bool takeEverySwitch = false;
    std::vector<pf::Ref<VXDocumentTextRange>> taken;

private:
    OpenedDocument* document_;
};

// Counts the beeps the commands sound.
class BeepCounter {
public:
    BeepCounter() { VXInterfaceServices::setShared(&services_); }
    ~BeepCounter() { VXInterfaceServices::setShared(nullptr); }
    int beeps() const { return services_.beeps(); }

private:
    VXHeadlessInterfaceServices services_;
};

std::string describe(const VXDocumentTextRange* range)
{
    return range ? range->description().toStdString() : std::string("none");
}

pf::Ref<VXRegexGroup> literal(const QString& text)
{
    return VXRegexGroup::groupWithLiteralString(text);
}

// The document view as the pane's rendering accessor.
class DocumentViewAccessor : public VXRenderingAccessor {
public:
    explicit DocumentViewAccessor(OpenedDocument* document) : document_(document) {}
    VXTextShowingPage* renderedPageAtDocumentLocation(const VXDocumentTextRange*) override { return nullptr; }
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocation(const VXDocumentTextRange* location) override
    {
        return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(
            document_->documentView.get(), document_->model.get(), location);
    }

private:
    OpenedDocument* document_;
};

class EditorController : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        pane = std::make_unique<PaneOwner>(&doc);
        controller = VXEditorController::initWithOwnerDocumentModel(pane.get(), doc.model.get());
        controller->editor()->mainFlowEditor()->startWorking();
        doc.model->undoManager()->closeAllOpenGroups();
        doc.model->undoManager()->setIgnoreNextLeaveOpen(false);
    }
    void TearDown() override { controller = nullptr; }

    pf::Ref<VXDocumentPart> notePart()
    {
        const pf::AttributedString* main = doc.model->mainTextString();
        const uint64_t anchor = uint64_t(main->string().indexOf(QChar(VXNoteCharacter)));
        auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, anchor, nullptr));
        EXPECT_TRUE(note);
        return VXDocumentPart::documentPartWithNotePointer(
            VXNotePointerMake(note ? note->runtimeID() : 0, VXTextLocationMakePlain(anchor)));
    }
    bool select(const pf::Ref<VXDocumentTextRange>& range)
    {
        return controller->selectDocumentTextRangeScrollMakeFirstResponder(range.get(), 0, false);
    }

    OpenedDocument doc;
    std::unique_ptr<PaneOwner> pane;
    pf::Ref<VXEditorController> controller;
};

TEST_F(EditorController, TheEditorItMakesAnswersToItAndTellsThePaneOfEachChange)
{
    VXMultipartEditor* editor = controller->editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->configurationMask(), 15u);
    EXPECT_EQ(editor->documentEditor(), doc.model.get());
    EXPECT_EQ(controller->undoManagerForMultipartEditor(editor), doc.model->undoManager());

    // Into a footnote: the current editor stops, then the part changed.
    pane->changes.clear();
    ASSERT_TRUE(controller->selectDocumentTextRangeScrollMakeFirstResponder(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(notePart(), pf::makeRange(1, 0)).get(), 0,
        true));
    EXPECT_EQ(pane->focusRequests, 1);
    EXPECT_EQ(editor->currentEditor(), editor->noteEditor());
    // The note editor's selection settles in between.
    ASSERT_GE(pane->changes.size(), 2u);
    EXPECT_EQ(pane->changes.front(), VXEditorControllerChangeWillStopEditor);
    EXPECT_EQ(pane->changes.back(), VXEditorControllerChangeEditor);
    EXPECT_NE(std::find(pane->changes.begin(), pane->changes.end(), VXEditorControllerChangeSelectionChanged),
              pane->changes.end());
    EXPECT_EQ(controller->currentDocumentTextRange()->documentPart()->type(), kDP_Note);

    // A pane that shows the range elsewhere takes the switch; nothing moves.
    pane->takeEverySwitch = true;
    pane->changes.clear();
    EXPECT_TRUE(select(VXDocumentTextRange::plainLocation(3)));
    EXPECT_EQ(editor->currentEditor(), editor->noteEditor());
    EXPECT_TRUE(pane->changes.empty());
}

TEST_F(EditorController, ReturnIsTheControllersOnlyWithAutomaticOutlineLevelsInPlainText)
{
    // At the end of the first heading's paragraph.
    const pf::AttributedString* main = doc.model->mainTextString();
    uint64_t heading = 0;
    while (heading < main->length() && !main->attributeAtIndex(kInlineAutotitleKey, heading, nullptr))
        ++heading;
    ASSERT_LT(heading, main->length());
    const uint64_t end = uint64_t(main->string().indexOf(QChar(u'\r'), qsizetype(heading)));
    VXAutotitleConfiguration* configuration = doc.model->autotitleConfiguration();
    auto pressReturn = [&] {
        return controller->doCommandForMultipartEditor(VXCommand::InsertNewline,
                                                                 controller->editor());
    };
    const QString before = main->string();

    // Without automatic levels the text editor breaks the paragraph itself.
    configuration->setAttributeForKey(pf::Ref<pf::Object>(VXBool::no()), QStringLiteral("auto-indent"));
    ASSERT_TRUE(select(VXDocumentTextRange::plainLocation(end)));
    EXPECT_FALSE(pressReturn());
    EXPECT_EQ(doc.model->mainTextString()->string(), before);
    EXPECT_FALSE(controller->doCommandForMultipartEditor(VXCommand::InsertTab, controller->editor()));

    // With them, the controller has the editor break it with the level the
    // outline asks for.
    configuration->setAttributeForKey(pf::Ref<pf::Object>(VXBool::yes()), QStringLiteral("auto-indent"));
    ASSERT_TRUE(select(VXDocumentTextRange::plainLocation(end)));
    EXPECT_TRUE(pressReturn());
    // A break, and the new paragraph's outline title.
    const QString after = doc.model->mainTextString()->string();
    EXPECT_GT(after.size(), before.size() + 1);
    EXPECT_EQ(after.left(qsizetype(end) + 1), before.left(qsizetype(end)) + QChar(u'\r'));
    // In a note never: only the main text's paragraphs carry outline levels.
    ASSERT_TRUE(select(VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(notePart(), pf::makeRange(1, 0))));
    EXPECT_FALSE(pressReturn());
}

TEST_F(EditorController, AnInlineObjectMayTakeTheFrameWidthAndAShareOfThePageHeight)
{
    // Without a view nothing may be placed.
    EXPECT_EQ(controller->limitingSizeForInlineObjectForMultipartEditor(controller->editor()), (pf::Size{0, 0}));
    DocumentViewAccessor accessor(&doc);
    controller->setRenderingAccessor(&accessor);
    auto* firstPage = pf::as<VXPlannedPage>(doc.model->plannedPages()->objectAtIndex(0));
    ASSERT_TRUE(firstPage);
    const double content = firstPage->contentBounds().size.height;
    ASSERT_GT(content, 0);
    struct Case {
        const char* place;
        pf::Ref<VXDocumentTextRange> range;
        double share;
    };
    const Case cases[] = {
        {"main text", VXDocumentTextRange::plainLocation(3), 1.0},
        {"footnote", VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(notePart(), pf::makeRange(1, 0)), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        ASSERT_TRUE(select(c.range));
        const pf::Size limit = controller->limitingSizeForInlineObjectForMultipartEditor(controller->editor());
        EXPECT_GT(limit.width, 100);
        // The sample's pages all have the first page's content area.
        EXPECT_DOUBLE_EQ(limit.height, content * c.share);
    }
    controller->setRenderingAccessor(nullptr);
}

TEST_F(EditorController, AHeaderOfAPageThatIsGoneIsRefused)
{
    // The sample has three pages; a header of page 7 no longer exists.
    pf::Ref<VXDocumentPart> gone = VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(7, 1, 0);
    EXPECT_FALSE(controller->validateDocumentTextRangeForMultipartEditor(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(gone, pf::makeRange(0, 0)).get(),
        controller->editor()));
    // The sample hides its headers; a header is there while its page shows it.
    pf::Ref<VXDocumentPart> there = VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(1, 1, 0);
    VXTextEditor* mainText = controller->editor()->mainFlowEditor();
    mainText->setAttributeEditorForKey(VXPageEditorImp::editorWithOwner(mainText), VXPageAttributesEditorKey);
    auto* pageFacet = dynamic_cast<VXPageEditorImp*>(mainText->attributesEditorForKey(VXPageAttributesEditorKey));
    ASSERT_TRUE(pageFacet);
    for (const bool shown : {true, false}) {
        pageFacet->setCurrentPageAttribute(hooterVisibilityOverrideKeyForPageTypeHeader(1, true),
                                           pf::Ref<pf::Object>(shown ? VXBool::yes() : VXBool::no()));
        doc.model->flowTextAndUpdateXrefs();
        EXPECT_EQ(controller->validateDocumentTextRangeForMultipartEditor(
                      VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(there, pf::makeRange(0, 0)).get(),
                      controller->editor()),
                  shown);
    }
    // A floating element needs a drawn page: without a document view none.
    pf::Ref<VXDocumentPart> floating =
        VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(0, QStringLiteral("x"));
    EXPECT_FALSE(controller->validateDocumentTextRangeForMultipartEditor(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(floating, pf::makeRange(0, 0)).get(),
        controller->editor()));
}

// Find next through the controller walks the same ranges, in the same order
// and with the same wrap, as the document search alone on a second copy of
// the document; the controller's selection is each found range. (Outline
// titles are left out until their editor exists.)
TEST_F(EditorController, FindNextGivesTheEngineAlonesRangesInOrder)
{
    constexpr VXMatchLocation kEditableTexts = VXMatchLocationAll & ~VXMatchLocationAutotitles;
    OpenedDocument alone = openAndFlow(committedSamplePath());
    pf::Ref<VXDocumentSearch> engine = VXDocumentSearch::initWithDocumentModel(alone.model.get());
    const std::vector<std::pair<QString, bool>> searches = {
        {QStringLiteral("e"), false}, {QStringLiteral("o"), false}, {QStringLiteral("ה"), true},
        {QStringLiteral("a"), true}};
    std::set<VXDocumentPartType> kinds;
    for (const auto& [word, backwards] : searches) {
        SCOPED_TRACE(word.toStdString() + (backwards ? " backwards" : " forwards"));
        pf::Ref<VXRegexGroup> regex = literal(word);
        ASSERT_TRUE(select(VXDocumentTextRange::plainLocation(0)));
        pf::Ref<VXDocumentTextRange> at = VXDocumentTextRange::plainLocation(0);
        for (int i = 0; i < 60; ++i) {
            at = engine->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
                *regex, nullptr, 0, kEditableTexts, at.get(), backwards);
            const bool found = controller->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
                                   *regex, nullptr, 0, kEditableTexts, backwards) == VXFindAnswer::Found;
            ASSERT_EQ(found, bool(at)) << i;
            if (!at)
                break;
            pf::Ref<VXDocumentTextRange> selected = controller->currentDocumentTextRange();
            ASSERT_TRUE(selected) << i << ": " << describe(at.get());
            EXPECT_EQ(selected->documentPart()->type(), at->documentPart()->type()) << i;
            // Runtime identifiers (of notes and comments) are each copy's own.
            pf::Ref<VXDocumentTextRange> same = selected->locationBySettingDocumentPart(at->documentPartRef());
            if (at->inlineType() == kILT_Annotation)
                same = same->locationBySteppingOutOfInline()
                           ->locationByMakingAnnotationWithID(at->annotationID())
                           ->locationBySettingFineRange(selected->fineRange());
            EXPECT_TRUE(same->isEqualToDocumentTextRange(at.get()))
                << i << ": " << describe(selected.get()) << " against " << describe(at.get());
            kinds.insert(at->documentPart()->type());
            if (at->inTableCell())
                kinds.insert(0);
            else if (at->inlineType() != kILT_None)
                kinds.insert(100 + at->inlineType());
        }
    }
    // The walk went through the main text, a table cell, the notes and the
    // comment.
    EXPECT_EQ(kinds, (std::set<VXDocumentPartType>{0, kDP_MainColumn, kDP_Note, 100 + kILT_Annotation}));
}

TEST_F(EditorController, FindInTheSelectionStaysInsideIt)
{
    const QString main = doc.model->mainTextString()->string();
    const qsizetype first = main.indexOf(QStringLiteral("sample"));
    ASSERT_GE(first, 0);
    // A selection that starts just after the first "sample" finds none of
    // it; one that holds it finds exactly it.
    ASSERT_TRUE(select(VXDocumentTextRange::plainRange(pf::makeRange(uint64_t(first + 1), 20))));
    pf::Ref<VXRegexGroup> regex = literal(QStringLiteral("sample"));
    EXPECT_EQ(controller->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
                  *regex, nullptr, 0, VXMatchLocationSelection, false),
              VXFindAnswer::NotFound);
    ASSERT_TRUE(select(VXDocumentTextRange::plainRange(pf::makeRange(0, uint64_t(first + 6)))));
    EXPECT_EQ(controller->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
                  *regex, nullptr, 0, VXMatchLocationSelection, false),
              VXFindAnswer::Found);
    EXPECT_TRUE(controller->currentDocumentTextRange()->isPlain());
    EXPECT_EQ(controller->currentDocumentTextRange()->fineRange(), pf::makeRange(uint64_t(first), 6));
}

// The controller answers what the engine found: a match, none, or a search
// the matcher's budget stopped (an exploding expression, or a budget too
// small for the search), which leaves the selection where it was. The
// budget given is the search's; the next search has the default again.
TEST_F(EditorController, FindTellsAStoppedSearchFromOneThatFoundNothing)
{
    const auto group = [](std::initializer_list<pf::Ref<VXRegex>> elements, uint64_t min, uint64_t max) {
        return pf::Ref<VXRegex>(VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
            VXRegexGroup::Elements(elements), QString(), false, true, false, min, max, true));
    };
    const QString snowman = QString(QChar(0x2603));
    ASSERT_FALSE(doc.model->mainTextString()->string().contains(snowman));
    // (.*)*☃: every paragraph of the sample is long enough to explode.
    const pf::Ref<VXRegexGroup> exploding = VXRegexGroup::groupWithElements(
        {group({VXRegexAnyCharacter::anyCharacter(0, 0, true)}, 0, 0), VXRegexLiteral::literalWithString(snowman)});
    const pf::Ref<VXRegexGroup> missing = VXRegexGroup::groupWithLiteralString(snowman);
    // (sample): matched step by step, so the budget counts.
    const pf::Ref<VXRegexGroup> sample =
        VXRegexGroup::groupWithElements({group({VXRegexLiteral::literalWithString(QStringLiteral("sample"))}, 1, 1)});
    constexpr VXRegexWorkBudget kTiny{1, 1};
    struct Case {
        const char* what;
        const VXRegexGroup& regex;
        VXRegexWorkBudget budget;
        VXFindAnswer answer;
    };
    const Case cases[] = {
        {"exploding", *exploding, {}, VXFindAnswer::Stopped},
        {"missing", *missing, {}, VXFindAnswer::NotFound},
        {"tiny budget", *sample, kTiny, VXFindAnswer::Stopped},
        {"default budget", *sample, {}, VXFindAnswer::Found},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(select(VXDocumentTextRange::plainLocation(3)));
        EXPECT_EQ(controller->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
                      c.regex, nullptr, 0, VXMatchLocationAll, false, c.budget),
                  c.answer);
        const pf::Range selected = controller->currentDocumentTextRange()->fineRange();
        if (c.answer == VXFindAnswer::Found)
            EXPECT_EQ(selected.length, 6u);
        else
            EXPECT_EQ(selected, pf::makeRange(3, 0));
        EXPECT_EQ(controller->documentSearch()->workBudget().baseSteps, VXRegexWorkBudget{}.baseSteps);
    }
}

// Replace-all through the controller changes the document exactly as the
// engine alone changes a second copy: the same count and the same saved
// texts, and one undo gives the text back.
TEST_F(EditorController, ReplaceAllGivesTheEngineAlonesDocument)
{
    OpenedDocument alone = openAndFlow(committedSamplePath());
    const QString before = doc.model->mainTextString()->string();
    pf::Ref<VXRegexGroup> find = literal(QStringLiteral("e"));
    pf::Ref<VXRegexGroup> replace = literal(QStringLiteral("E"));
    const uint64_t count = controller->replaceAllRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
        *find, nullptr, 0, VXMatchLocationAll, *replace, nullptr).replacements;
    const VXDocumentReplaceAllResult engine =
        replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            alone.model.get(), *find, nullptr, 0, VXMatchLocationAll, *replace, nullptr);
    EXPECT_GT(count, 10u);
    EXPECT_EQ(count, engine.replacements);
    OpenedDocument ours = saveAndReopen(doc.model.get());
    OpenedDocument theirs = saveAndReopen(alone.model.get());
    ASSERT_TRUE(ours.model && theirs.model);
    EXPECT_EQ(ours.model->mainTextString()->string(), theirs.model->mainTextString()->string());
    EXPECT_FALSE(ours.model->mainTextString()->string().contains(QLatin1Char('e')));

    doc.model->undoManager()->undo();
    EXPECT_EQ(doc.model->mainTextString()->string(), before);
}

// Replace-all inside the selection through the controller: the same count
// and re-opened text as the engine alone on a second copy, and that text is
// the one predicted: every "e" of the selection, and nothing outside it,
// made "E". One undo gives the text back.
TEST_F(EditorController, ReplaceAllInTheSelectionGivesThePredictedDocument)
{
    OpenedDocument alone = openAndFlow(committedSamplePath());
    const QString before = doc.model->mainTextString()->string();
    const pf::Range selected = pf::makeRange(uint64_t(before.indexOf(QStringLiteral("sample"))) + 2, 300);
    const pf::Ref<VXDocumentTextRange> selection = VXDocumentTextRange::plainRange(selected);
    ASSERT_TRUE(select(selection));
    pf::Ref<VXRegexGroup> find = literal(QStringLiteral("e"));
    pf::Ref<VXRegexGroup> replace = literal(QStringLiteral("E"));
    const uint64_t count = controller->replaceAllRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
        *find, nullptr, 0, VXMatchLocationSelection, *replace, nullptr).replacements;
    pf::Ref<VXDocumentSearch> engine = VXDocumentSearch::initWithDocumentModel(alone.model.get());
    const VXDocumentReplaceAllResult alones =
        engine->replaceAllRegexInDocumentRangeSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            *find, selection.get(), nullptr, 0, VXMatchLocationSelection, *replace, nullptr);
    const QString inside = before.mid(qsizetype(selected.location), qsizetype(selected.length));
    EXPECT_GE(count, uint64_t(inside.count(QLatin1Char('e'))));
    EXPECT_EQ(count, alones.replacements);
    QString predicted = before;
    predicted.replace(qsizetype(selected.location), qsizetype(selected.length), QString(inside).replace('e', 'E'));
    OpenedDocument ours = saveAndReopen(doc.model.get());
    OpenedDocument theirs = saveAndReopen(alone.model.get());
    ASSERT_TRUE(ours.model && theirs.model);
    EXPECT_EQ(ours.model->mainTextString()->string(), predicted);
    EXPECT_EQ(theirs.model->mainTextString()->string(), predicted);

    doc.model->undoManager()->undo();
    EXPECT_EQ(doc.model->mainTextString()->string(), before);
}

// Replace replaces the match the last find selected, and selects the
// replacement; with the selection moved, or the match replaced already, it
// replaces nothing.
TEST_F(EditorController, ReplaceReplacesTheMatchFoundAndSelectsTheReplacement)
{
    const QString before = doc.model->mainTextString()->string();
    pf::Ref<VXRegexGroup> find = literal(QStringLiteral("sample"));
    pf::Ref<VXRegexGroup> replace = literal(QStringLiteral("example"));
    ASSERT_TRUE(select(VXDocumentTextRange::plainLocation(0)));
    EXPECT_FALSE(controller->replaceWithRegexAttributes(*replace, nullptr)) << "nothing found yet";
    ASSERT_EQ(controller->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
                  *find, nullptr, 0, VXMatchLocationMainText, false),
              VXFindAnswer::Found);
    const pf::Range found = controller->currentDocumentTextRange()->fineRange();
    ASSERT_TRUE(controller->replaceWithRegexAttributes(*replace, nullptr));
    EXPECT_EQ(controller->currentDocumentTextRange()->fineRange(), pf::makeRange(found.location, 7));
    EXPECT_EQ(doc.model->mainTextString()->string().mid(qsizetype(found.location), 7), QStringLiteral("example"));
    EXPECT_FALSE(controller->replaceWithRegexAttributes(*replace, nullptr)) << "replaced already";
    doc.model->undoManager()->closeAllOpenGroups();
    const QString replacedOnce = doc.model->mainTextString()->string();

    pf::Ref<VXRegexGroup> letter = literal(QStringLiteral("e"));
    ASSERT_EQ(controller->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
                  *letter, nullptr, 0, VXMatchLocationMainText, false),
              VXFindAnswer::Found);
    ASSERT_TRUE(select(controller->currentDocumentTextRange()->locationBySettingFineRange(pf::makeRange(0, 1))));
    EXPECT_FALSE(controller->replaceWithRegexAttributes(*replace, nullptr)) << "the selection moved";
    EXPECT_EQ(doc.model->mainTextString()->string(), replacedOnce);
    doc.model->undoManager()->undo();
    EXPECT_EQ(doc.model->mainTextString()->string(), before);
}

// Next reference steps through the references in reading order, of any kind
// or only broken ones (their target was laid out nowhere), focusing the
// pane; with none left it beeps, and the next step from there starts again
// from the top.
TEST_F(EditorController, NextReferenceStepsThroughTheReferencesAndWrapsAfterABeep)
{
    pf::Ref<pf::MutableAttributedString> text = doc.model->mainTextString()->mutableCopy();
    const QString plain = text->string();
    const uint64_t bookmarkAt = uint64_t(plain.indexOf(QStringLiteral("sample")));
    const uint64_t firstAt = bookmarkAt + 40;
    const uint64_t secondAt = bookmarkAt + 80;
    const auto format = VXReferenceFormat::initWithFormatElementsFormatName(
        {VXReferenceFormatElement::pageNumberElement()}, QStringLiteral("Page"));
    const auto insertReference = [&](uint64_t at, const QString& target) {
        auto reference = VXReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
            target, format, VXReference::generateReferenceUniqueID(), 1);
        text->replaceCharactersInRangeWithAttributedString(pf::makeRange(at, 0),
                                                           reference->modelString(text->attributesAtIndex(at, nullptr)).get());
    };
    insertReference(secondAt, QStringLiteral("nowhere"));
    insertReference(firstAt, QStringLiteral("here"));
    auto bookmark = pf::MutableAttributedString::create(QString(QChar(VXBookmarkCharacter)), text->attributesAtIndex(bookmarkAt, nullptr));
    bookmark->addAttributeValueRange(kInlineBookmarkKey, VXBookmark::bookmarkWithTargetID(QStringLiteral("here")),
                                     pf::makeRange(0, 1));
    text->replaceCharactersInRangeWithAttributedString(pf::makeRange(bookmarkAt, 0), bookmark.get());
    doc.model->mainTextWrapper()->setStringWithUndo(text.get());
    doc.model->flowTextAndUpdateXrefs();

    const auto targetOfSelection = [&]() -> QString {
        pf::Ref<VXDocumentTextRange> at = controller->currentDocumentTextRange();
        auto* reference = pf::as<VXReference>(
            doc.model->mainTextString()->attributeAtIndex(kInlineReferenceKey, at->fineRange().location, nullptr));
        return reference && at->length() > 0 ? reference->xRefTargetID() : QStringLiteral("none");
    };
    BeepCounter beeps;
    struct Step {
        int32_t kind;
        bool backwards;
        const char* target;   // selected afterwards; "none" when it beeps
    };
    ASSERT_TRUE(select(VXDocumentTextRange::plainLocation(0)));
    const Step steps[] = {{0, false, "here"}, {0, false, "nowhere"}, {0, false, "none"}, {0, false, "here"},
                          {1, false, "nowhere"}, {1, true, "none"}, {1, true, "nowhere"}, {0, true, "here"}};
    int expectedBeeps = 0;
    int expectedFocus = pane->focusRequests;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.target) + (step.backwards ? " backwards" : " forwards") + " kind " +
                     std::to_string(step.kind));
        const QString selectedBefore = targetOfSelection();
        controller->findReferenceBackwards(step.kind, step.backwards);
        if (QString::fromUtf8(step.target) == QStringLiteral("none")) {
            EXPECT_EQ(beeps.beeps(), ++expectedBeeps);
            EXPECT_EQ(targetOfSelection(), selectedBefore) << "the selection stays";
        } else {
            EXPECT_EQ(targetOfSelection(), QString::fromUtf8(step.target));
            EXPECT_EQ(pane->focusRequests, ++expectedFocus);
        }
    }
}

TEST_F(EditorController, ASelectionTransformMovesThePanesSelection)
{
    QString seenPane;
    controller->applySelectionTransformBlock([&](const QString& identifier, const VXDocumentTextRange* current) {
        seenPane = identifier;
        return current->locationBySettingFineRange(pf::makeRange(5, 2));
    });
    EXPECT_EQ(seenPane, QStringLiteral("pane-1"));
    EXPECT_EQ(controller->currentDocumentTextRange()->fineRange(), pf::makeRange(5, 2));
    // A block that answers none leaves it.
    controller->applySelectionTransformBlock([](const QString&, const VXDocumentTextRange*) {
        return pf::Ref<VXDocumentTextRange>();
    });
    EXPECT_EQ(controller->currentDocumentTextRange()->fineRange(), pf::makeRange(5, 2));
}

TEST_F(EditorController, TheNextCommentIsSelectedOrTheBeepSounds)
{
    BeepCounter beeps;
    // The pane takes the switches, so the ranges asked for are seen as
    // they are.
    ASSERT_TRUE(select(VXDocumentTextRange::plainLocation(0)));
    pane->takeEverySwitch = true;
    controller->gotoNextAnnotation(false);
    ASSERT_EQ(pane->taken.size(), 1u);
    EXPECT_EQ(pane->taken[0]->inlineType(), kILT_Annotation);
    EXPECT_TRUE(pane->taken[0]->documentPart()->isMainColumn());
    EXPECT_EQ(beeps.beeps(), 0);
    // Backwards from the start of the text there is none before it (the
    // sample has one comment); the selection stays.
    controller->gotoNextAnnotation(true);
    EXPECT_EQ(pane->taken.size(), 1u);
    EXPECT_EQ(beeps.beeps(), 1);
    // Not inside a comment, there is none to accept.
    EXPECT_FALSE(controller->acceptAnnotation());

    // Into the comment's own editor; from inside it the search starts past
    // its text, so forwards there is no other.
    pane->takeEverySwitch = false;
    controller->gotoNextAnnotation(false);
    pf::Ref<VXDocumentTextRange> inComment = controller->currentDocumentTextRange();
    ASSERT_TRUE(inComment);
    EXPECT_EQ(inComment->inlineType(), kILT_Annotation);
    EXPECT_EQ(controller->editor()->currentEditor(), controller->editor()->annotationEditor());
    controller->gotoNextAnnotation(false);
    EXPECT_EQ(beeps.beeps(), 2);
    EXPECT_TRUE(controller->currentDocumentTextRange()->isEqualToDocumentTextRange(inComment.get()));

    // Accepting it puts the caret in the main text, at the commented words.
    EXPECT_TRUE(controller->acceptAnnotation());
    pf::Ref<VXDocumentTextRange> after = controller->currentDocumentTextRange();
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->isPlain());
    EXPECT_EQ(after->fineOffset(), uint64_t(doc.model->mainTextString()->string().indexOf(sample::kCommentedWords)));
    EXPECT_TRUE(controller->editor()->isEditingMainFlow());
}

TEST_F(EditorController, LeavingAndHidingAHeaderOfTheSecondPage)
{
    pf::Ref<VXDocumentPart> header = VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(1, 1, 0);
    ASSERT_TRUE(select(VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(header, pf::makeRange(0, 0))));
    ASSERT_EQ(controller->currentDocumentTextRange()->documentPart()->type(), kDP_Header);
    // Accepting goes to the first character of the second page's text.
    const QString main = doc.model->mainTextString()->string();
    const uint64_t secondPage = uint64_t(main.indexOf(QChar(u'\f')) + 1);
    EXPECT_TRUE(controller->acceptHooter());
    EXPECT_TRUE(controller->currentDocumentTextRange()->isPlain());
    EXPECT_EQ(controller->currentDocumentTextRange()->fineOffset(), secondPage);
    EXPECT_FALSE(controller->acceptHooter());

    // Rejecting hides the odd pages' header from that page on, through the
    // main text editor's page facet.
    VXTextEditor* mainText = controller->editor()->mainFlowEditor();
    mainText->setAttributeEditorForKey(VXPageEditorImp::editorWithOwner(mainText), VXPageAttributesEditorKey);
    ASSERT_NE(doc.model->mainTextString()->attributeAtIndex(hooterVisibilityOverrideKeyForPageTypeHeader(1, true),
                                                            secondPage, nullptr),
              VXBool::no());
    ASSERT_TRUE(select(VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(header, pf::makeRange(0, 0))));
    controller->rejectHooter();
    EXPECT_EQ(controller->currentDocumentTextRange()->fineOffset(), secondPage);
    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    const pf::AttributedString* text = reopened.model->mainTextString();
    pf::Object* hidden = text->attributeAtIndex(hooterVisibilityOverrideKeyForPageTypeHeader(1, true), secondPage, nullptr);
    EXPECT_EQ(hidden, VXBool::no());
    // The footer of those pages stays.
    EXPECT_NE(text->attributeAtIndex(hooterVisibilityOverrideKeyForPageTypeHeader(1, false), secondPage, nullptr),
              VXBool::no());
}

TEST_F(EditorController, TheSelectionKeptWithTheWindowComesBack)
{
    pf::Ref<VXDocumentPart> note = notePart();
    ASSERT_TRUE(select(VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(note, pf::makeRange(2, 3))));
    pf::Ref<pf::Dictionary> kept = controller->currentSelectionAsEncodableDictionary();
    ASSERT_TRUE(kept);

    // In the document read back the note has another runtime identifier;
    // it is found again by its placeholder.
    OpenedDocument reopened = saveAndReopen(doc.model.get());
    PaneOwner otherPane(&reopened);
    pf::Ref<VXEditorController> other = VXEditorController::initWithOwnerDocumentModel(&otherPane, reopened.model.get());
    other->setCurrentSelectionAsEncodableDictionary(kept.get());
    pf::Ref<VXDocumentTextRange> restored = other->currentDocumentTextRange();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->documentPart()->type(), kDP_Note);
    EXPECT_EQ(restored->fineRange(), pf::makeRange(2, 3));
    EXPECT_EQ(other->editor()->currentEditor(), other->editor()->noteEditor());

    // A kept selection past the end of the text, or one that is no range,
    // is dropped and the selection stays.
    ASSERT_TRUE(select(VXDocumentTextRange::plainLocation(4)));
    const uint64_t length = doc.model->mainTextString()->length();
    controller->setCurrentSelectionAsEncodableDictionary(
        VXDocumentTextRange::plainLocation(length + 50)->encodableDictionaryRepresentation().get());
    controller->setCurrentSelectionAsEncodableDictionary(pf::Dictionary::withStringKeys({}).get());
    EXPECT_EQ(controller->currentDocumentTextRange()->fineOffset(), 4u);
}

} // namespace
