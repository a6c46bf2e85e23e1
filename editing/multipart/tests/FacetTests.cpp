// Which text an attribute command changes, whatever editor is current: a
// page command in the main text only where the pane's editor offers pages
// (feature bit 1), a page command in a header on the main text at the
// header's page (after the header's copy is written back), a paragraph
// command inside a link's text on the paragraph that holds the link.

#include "editing/multipart/tests/MultipartTestSupport.h"

#include "editing/text/attributes/VXCharacterEditorImp.h"
#include "editing/text/attributes/VXPageEditorImp.h"
#include "editing/text/attributes/VXParagraphEditorImp.h"
#include "model/attributes/enums/VXCharacterEnums.h"
#include "model/attributes/enums/VXParagraphEnums.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/structures/editing/VXStringEditing.h"
#include "model/structures/objects/VXHyperlink.h"
#include "model/text/attributes/VXAttributeDictionaries.h"
#include "model/text/ranges/VXQuantizing.h"

#include "pf/Number.h"

#include <gtest/gtest.h>

namespace facettest {

using namespace multiparttest;

// Each test gets a freshly opened document, but makes its editor itself, because the configuration
// mask is part of what is tested.
class Facets : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        // A fatal failure in SetUp makes the framework skip the test body, so the tests use the
        // model without checking it again.
        ASSERT_TRUE(doc.model);
        owner = std::make_unique<RecordingOwner>(&doc);
    }
    void TearDown() override
    {
        // The editor is null when a test failed before making one. It is stopped and released here
        // while the owner and the document it was given still exist.
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    // May be called again within a test: the new editor replaces the one held, over the same owner
    // and document, so edits made through the earlier one remain.
    void makeEditor(uint64_t mask)
    {
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), mask);
        editor->mainFlowEditor()->startWorking();
    }
    bool differentFirstPageAt(uint64_t offset)
    {
        // Reads the model's main text directly rather than through an editor. A missing attribute
        // counts as false, so the tests can flip the value without knowing whether the sample sets
        // it.
        auto* value = pf::as<pf::Number>(
            doc.model->mainTextString()->attributeAtIndex(kDifferentFirstPageOverride, offset, nullptr));
        return value && value->boolValue();
    }
    VXPageEditorImp* pageFacet() const
    {
        // The cast gives null when the current editor answers with another kind of attributes
        // editor or with none, which is why the tests assert the result before using it.
        return dynamic_cast<VXPageEditorImp*>(editor->currentEditor()->attributesEditorForKey(VXPageAttributesEditorKey));
    }

    // Members are destroyed in reverse order: the editor goes before the owner it points to, and
    // the owner before the document it answers from.
    OpenedDocument doc;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
};

TEST_F(Facets, APageCommandInTheMainTextChangesItOnlyWhereThePaneOffersPages)
{
    const bool before = differentFirstPageAt(0);
    // The order of the masks matters, since both passes share one document. Mask 0 has to leave
    // the value alone, so "before" still holds for mask 15, whose binary form 1111 includes bit 1.
    // The other way round, the value would already be flipped when mask 0 is tried.
    for (const uint64_t mask : {0ull, 15ull}) {
        makeEditor(mask);
        // The page facet exists even where pages are not offered; it is the command that has no
        // effect.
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
    ASSERT_EQ(editor->currentEditor(), editor->hooterEditor());
    // Typing first makes the header's copy differ from the model, so the test can tell whether the
    // page command wrote it back.
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("Top "), nullptr);
    // The offset is the header's page start in the main text, the place where the command is
    // expected to land.
    const bool before = differentFirstPageAt(header->pageRangeStart());
    ASSERT_TRUE(pageFacet());
    EXPECT_FALSE(pageFacet()->isBlocker());
    pageFacet()->setCurrentPageAttribute(kDifferentFirstPageOverride, pf::Number::withBool(!before));
    EXPECT_EQ(differentFirstPageAt(header->pageRangeStart()), !before);
    // Asks the model, not the editor, for the header's text: the typed words can only be found
    // there once they have been written back.
    pf::Ref<VXString> written = doc.model->textWrapperForDocumentPartUnsafeTemp(header.get(), true);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->attributedString()->string().startsWith(QStringLiteral("Top ")));
}

TEST_F(Facets, InALinksTextAParagraphCommandChangesTheParagraphAroundItAndACharacterCommandTheLinksText)
{
    constexpr uint64_t kAt = 5;
    // The attributes are taken before the insertion, so that the link's text and the character
    // that holds it look like the text around them.
    pf::Ref<pf::Dictionary> around(doc.model->mainTextString()->attributesAtIndex(kAt, nullptr));
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(QStringLiteral("Link"), dictionaryByExtractingCharacterAttributes(around.get())).get(),
        QStringLiteral("https://example.org/"), true, 0);
    rawInsertAttributedCharactersRange(doc.model->mainTextWrapper(), link->modelString(around.get()).get(),
                                       pf::makeRange(kAt, 0));
    doc.model->flowTextAndUpdateXrefs();
    makeEditor(15);
    // The selection starts at offset 1 inside the link and runs for 2, covering "in" of "Link".
    // Offset 0 stays unselected for the check at the end.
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

    paragraphs->setCurrentParagraphAttribute(xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(3)));
    // Looks in the main text at the link's own position: the paragraph belongs to the text around
    // the link, not to its display text.
    auto* alignment = pf::as<VXParagraphAlignment>(doc.model->mainTextString()->attributeAtIndex(xml_alignment, kAt, nullptr));
    ASSERT_TRUE(alignment);
    EXPECT_EQ(alignment->value(), 3);

    characters->setCurrentCharacterAttribute(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(2)));
    // Fetched again from the main text, so the checks see what the document now holds and not the
    // link object inserted above.
    auto* shown = pf::as<VXHyperlink>(doc.model->mainTextString()->attributeAtIndex(kHyperlinkKey, kAt, nullptr));
    ASSERT_TRUE(shown && shown->displayText());
    EXPECT_TRUE(shown->displayText()->attributeAtIndex(kCharacterLineTypeKey, 1, nullptr)) << "inside the link";
    EXPECT_FALSE(shown->displayText()->attributeAtIndex(kCharacterLineTypeKey, 0, nullptr)) << "outside the selection";
    EXPECT_FALSE(doc.model->mainTextString()->attributeAtIndex(kCharacterLineTypeKey, kAt - 1, nullptr)) << "the text around";
}

} // namespace facettest
