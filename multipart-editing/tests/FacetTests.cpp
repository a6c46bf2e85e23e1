// Which text an attribute command changes, whatever editor is current: a
// page command in the main text only where the pane's editor offers pages
// (feature bit 1), a page command in a header on the main text at the
// header's page (after the header's copy is written back), a paragraph
// command inside a link's text on the paragraph that holds the link.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "text-editing/attributes/VXCharacterEditorImp.h"
#include "text-editing/attributes/VXPageEditorImp.h"
#include "text-editing/attributes/VXParagraphEditorImp.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/objects/VXHyperlink.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/ranges/VXQuantizing.h"
#include "attributes/values/VXFloat.h"
#include "document/flow/VXPlannedPage.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/Number.h"

#include <gtest/gtest.h>

namespace facettest {

using namespace multiparttest;

// Tests start with an open, flowed document and an owner but no editor. They call makeEditor
// themselves, because one of them varies the mask and others must insert or build things first.
class Facets : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        owner = std::make_unique<RecordingOwner>(&doc);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion, so the editor may be null here. After the
        // mask test the last editor is stopped a second time, so stop() has to bear a repeated
        // call.
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    // Assigning the new editor merely drops the reference to the previous one, so a test that
    // calls this twice must stop the earlier editor itself.
    void makeEditor(uint64_t mask)
    {
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), mask);
        editor->mainFlowEditor()->startWorking();
    }
    // A missing attribute reads as false, the same as a stored false. Callers therefore compare
    // with the value read beforehand and set its opposite, which is a real change in either case.
    bool differentFirstPageAt(uint64_t offset)
    {
        auto* value = pf::as<pf::Number>(
            doc.model->mainTextString()->attributeAtIndex(kDifferentFirstPageOverride, offset, nullptr));
        return value && value->boolValue();
    }
    // Puts an empty selection at offset 0 of the part; the result tells whether the editor
    // accepted it.
    bool selectPart(const pf::Ref<VXDocumentPart>& part)
    {
        return editor->selectDocumentTextRangeScroll(
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(0, 0)).get(), 1);
    }
    // Returns -1 when the text holds no such attribute, so absence can't be mistaken for a stored
    // height of 0. Comparing two results still works when both are absent.
    static double heightAt(const pf::AttributedString* text, const QString& key, uint64_t offset)
    {
        auto* value = pf::as<VXFloat>(text->attributeAtIndex(key, offset, nullptr));
        return value ? value->number() : -1;
    }
    // The facet belongs to whichever editor is current, so it is looked up again at each use. A
    // pointer kept across a change of selection could belong to the editor that was left.
    VXPageEditorImp* pageFacet() const
    {
        return dynamic_cast<VXPageEditorImp*>(editor->currentEditor()->attributesEditorForKey(VXPageAttributesEditorKey));
    }

    // Members are destroyed in reverse order: editor, owner, document. The editor was handed plain
    // pointers to the other two and the owner one to the document, so this order must stay.
    OpenedDocument doc;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
};

TEST_F(Facets, APageCommandInTheMainTextChangesItOnlyWhereThePaneOffersPages)
{
    const bool before = differentFirstPageAt(0);
    // Mask 0 has to run first: it must leave the value alone, so the second run starts from the
    // same state. With before = false, the expected values are false after mask 0 and true after
    // mask 15, whose binary form 1111 includes bit 1.
    for (const uint64_t mask : {0ull, 15ull}) {
        makeEditor(mask);
        // The facet is expected with mask 0 too, so the refusal is tested in the command itself
        // and not through a null facet.
        ASSERT_TRUE(pageFacet());
        pageFacet()->setCurrentPageAttribute(kDifferentFirstPageOverride, pf::Number::withBool(!before));
        EXPECT_EQ(differentFirstPageAt(0), mask == 0 ? before : !before) << "mask " << mask;
        editor->stop();
    }
}

TEST_F(Facets, APageCommandInAHeaderChangesTheMainTextAtItsPageAfterTheHeaderIsWrittenBack)
{
    makeEditor(15);
    pf::Ref<VXDocumentPart> header = VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, 0);
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(header, pf::makeRange(0, 0)).get(), 1));
    // Makes sure the typing below lands in the header's copy; in the main text the rest of the
    // test would prove nothing.
    ASSERT_EQ(editor->currentEditor(), editor->hooterEditor());
    // Leaves an edit in the header's copy that the main text does not have yet, so the page
    // command that follows has something to write back.
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("Top "), nullptr);
    // Read after the typing and right before the command, at the same offset as the later check,
    // so the difference between the two readings is the command's doing.
    const bool before = differentFirstPageAt(header->pageRangeStart());
    ASSERT_TRUE(pageFacet());
    EXPECT_FALSE(pageFacet()->isBlocker());
    pageFacet()->setCurrentPageAttribute(kDifferentFirstPageOverride, pf::Number::withBool(!before));
    EXPECT_EQ(differentFirstPageAt(header->pageRangeStart()), !before);
    // The header is fetched afresh from the model to show that the typed text survived the page
    // command. The check looks at the start alone, since the header may hold other text after "Top
    // ".
    pf::Ref<VXString> written = doc.model->textWrapperForDocumentPartUnsafeTemp(header.get(), true);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->attributedString()->string().startsWith(QStringLiteral("Top ")));
}

TEST_F(Facets, AHeightSetInAHeaderIsItsCopysUntilWrittenBackAndIsSavedWithThePage)
{
    makeEditor(15);
    pf::Ref<VXDocumentPart> header = VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, 0);
    // Page type 1 and the header flag match the part built above; a key for another type would
    // name a different height.
    const QString key = hooterHeightOverrideKeyForPageTypeHeader(1, true);
    ASSERT_TRUE(pageFacet());
    EXPECT_TRUE(editor->hooterHeightKeyForEditor(pageFacet()).isEmpty()) << "the main text has no header height";
    // With the main text current the call must have no effect, so the override height is still 0
    // afterwards, not 80.
    editor->setHooterHeightOverrideValueAutoHeightForEditor(80, false, pageFacet());
    EXPECT_EQ(doc.model->hooterOverrideHeight(), 0);

    ASSERT_TRUE(selectPart(header));
    ASSERT_EQ(editor->currentEditor(), editor->hooterEditor());
    EXPECT_EQ(editor->hooterHeightKeyForEditor(pageFacet()), key);
    // Kept to show later that the main text has not moved while the copy changes. It may be -1 if
    // the sample stores no height here.
    const double before = heightAt(doc.model->mainTextString(), key, 0);
    EXPECT_EQ(editor->hooterHeightOverrideValueForEditor(pageFacet()), doc.model->hooterOverrideHeight());
    // Other facets of the same editor do not take the height.
    editor->setHooterHeightOverrideValueAutoHeightForEditor(
        80, false, editor->currentEditor()->attributesEditorForKey(VXParagraphAttributesEditorKey));
    EXPECT_NE(doc.model->hooterOverrideHeight(), 80);

    // The same height is set here through the general page command instead of the dedicated
    // setter. Both ways of reading it, from the model and from the editor, must then give 57.
    pageFacet()->setCurrentPageAttribute(key, VXFloat::floatWithNumber(57));
    EXPECT_EQ(doc.model->hooterOverrideHeight(), 57);
    EXPECT_EQ(editor->hooterHeightOverrideValueForEditor(pageFacet()), 57);
    EXPECT_EQ(heightAt(doc.model->mainTextString(), key, 0), before) << "the copy holds it";

    // This is the step that carries 57 from the copy to the main text. The automatic height must
    // not be on afterwards, or it would compete with the fixed one.
    ASSERT_TRUE(doc.model->applyHooterChanges());
    EXPECT_EQ(heightAt(doc.model->mainTextString(), key, 0), 57);
    EXPECT_FALSE(VXBool::isYes(doc.model->mainTextString()->attributeAtIndex(
        hooterAutoHeightOverrideKeyForPageTypeHeader(1, true), 0, nullptr)));
    // The editor is stopped and released before saving, so the reopened file shows what the model
    // alone holds. The null pointer also makes TearDown skip its own stop.
    editor->stop();
    editor = nullptr;
    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    EXPECT_EQ(heightAt(reopened.model->mainTextString(), key, 0), 57);
}

TEST_F(Facets, AHeaderExistsOnlyWhileItsPageStartsItsRangeHasItsTypeAndShowsAHeader)
{
    // The sample hides its headers: the main text's page command shows the
    // odd pages' header, then hides it again.
    makeEditor(15);
    ASSERT_TRUE(pageFacet());
    const QString visible = hooterVisibilityOverrideKeyForPageTypeHeader(1, true);
    pageFacet()->setCurrentPageAttribute(visible, pf::Ref<pf::Object>(VXBool::yes()));
    // The command changes attributes, while pages come from a flow; the text is flowed again
    // before the planned pages are read, and once more after the header is hidden.
    doc.model->flowTextAndUpdateXrefs();
    ASSERT_TRUE(doc.model->plannedPages() && doc.model->plannedPages()->count() > 1);
    // Page indexes start at 0, so the count itself is the first index past the end. With 3 pages
    // the valid indexes are 0 to 2, and 3 must be refused.
    const uint64_t pages = doc.model->plannedPages()->count();
    struct Case {
        const char* what;
        pf::Ref<VXDocumentPart> part;
        bool exists;
    };
    // The refused rows differ from the first one in a single respect: kind, page type, range start
    // or page index. A wrong answer thus points to the check that failed, and `what` names it in
    // the message.
    const Case cases[] = {
        {"the first page's header", VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, 0), true},
        {"its footer, still hidden", VXDocumentPart::documentPartWithFooterAtPageIndexPageTypeRangeStart(0, 1, 0), false},
        {"another page type", VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 2, 0), false},
        {"another range start", VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, 3), false},
        {"a page past the last", VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(pages, 1, 0), false},
        {"a start past the text",
         VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, doc.model->mainTextString()->length() + 1),
         false},
        {"the main text", VXDocumentPart::mainColumnPart(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.model->verifyHooterExistsForDocumentPart(c.part.get()), c.exists) << c.what;

    // The very same part object that existed a moment ago must now be refused, so the answer has
    // to come from the document's current state and not from the part.
    pageFacet()->setCurrentPageAttribute(visible, pf::Ref<pf::Object>(VXBool::no()));
    doc.model->flowTextAndUpdateXrefs();
    EXPECT_FALSE(doc.model->verifyHooterExistsForDocumentPart(cases[0].part.get())) << "hidden again";
}

TEST_F(Facets, InALinksTextAParagraphCommandChangesTheParagraphAroundItAndACharacterCommandTheLinksText)
{
    constexpr uint64_t kAt = 5;
    // The link takes its attributes from the text it is put into: the character ones for its shown
    // text, the whole set for its run in the main text.
    pf::Ref<pf::Dictionary> around(doc.model->mainTextString()->attributesAtIndex(kAt, nullptr));
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(QStringLiteral("Link"), dictionaryByExtractingCharacterAttributes(around.get())).get(),
        QStringLiteral("https://example.org/"), true, 0);
    rawInsertAttributedCharactersRange(doc.model->mainTextWrapper(), link->modelString(around.get()).get(),
                                       pf::makeRange(kAt, 0));
    doc.model->flowTextAndUpdateXrefs();
    makeEditor(15);
    // Selects two characters from offset 1 of the shown text, the "in" of "Link". That leaves "L"
    // as an unselected character to compare with.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(kILT_Hyperlink, 1, VXTextLocationMakePlain(kAt)), 2))
            .get(),
        0));
    ASSERT_EQ(editor->currentEditor(), editor->hyperlinkEditor());
    auto* paragraphs = dynamic_cast<VXParagraphEditorImp*>(editor->currentEditor()->attributesEditorForKey(VXParagraphAttributesEditorKey));
    auto* characters = dynamic_cast<VXCharacterEditorImp*>(editor->currentEditor()->attributesEditorForKey(VXCharacterAttributesEditorKey));
    ASSERT_TRUE(paragraphs && characters);

    // The link's editor is current, yet the alignment is looked for in the main text at the link's
    // position, where the paragraph's attributes are.
    paragraphs->setCurrentParagraphAttribute(xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(3)));
    auto* alignment = pf::as<VXParagraphAlignment>(doc.model->mainTextString()->attributeAtIndex(xml_alignment, kAt, nullptr));
    ASSERT_TRUE(alignment);
    EXPECT_EQ(alignment->value(), 3);

    characters->setCurrentCharacterAttribute(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(2)));
    // The link is read again from the main text rather than through `link`, because an edit may
    // put a new object in its place.
    auto* shown = pf::as<VXHyperlink>(doc.model->mainTextString()->attributeAtIndex(kHyperlinkKey, kAt, nullptr));
    ASSERT_TRUE(shown && shown->displayText());
    EXPECT_TRUE(shown->displayText()->attributeAtIndex(kCharacterLineTypeKey, 1, nullptr)) << "inside the link";
    EXPECT_FALSE(shown->displayText()->attributeAtIndex(kCharacterLineTypeKey, 0, nullptr)) << "outside the selection";
    // kAt - 1 is the last character before the link's run, so this catches a command that spills
    // over the run's start.
    EXPECT_FALSE(doc.model->mainTextString()->attributeAtIndex(kCharacterLineTypeKey, kAt - 1, nullptr)) << "the text around";
}

} // namespace facettest
