// A link of the pane's text edited in the link edit panel, on Qt's
// offscreen platform: the editor's request to edit the selected link opens
// the panel on it; OK puts the edited link in the old one's place, keeping
// its identity and its shown text's look; Cancel leaves the text alone.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/aspect/VXDocumentAspect.h"
#include "window/document/VXTarsinDocument.h"
#include "window/fields/VXHyperlinkEditPanel.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structures/objects/VXHyperlink.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

using doctest::PaneWindowFixture;

// The link is read from the model's text at each call, so a caller gets the object the text holds
// now. That matters after an edit, which puts another link object in place of the inserted one.
// Null means that no link covers the character.
VXHyperlink* paneLinkAt(VXTarsinDocumentModel* model, uint64_t offset)
{
    return pf::as<VXHyperlink>(model->mainTextString()->attributeAtIndex(kHyperlinkKey, offset, nullptr));
}

class PaneHyperlinks : public doctest::DocumentTest {
protected:
    // Qt needs its application object before the first widget, and the pane fixture builds a whole
    // window.
    void SetUp() override { uitest::application(); }
};

TEST_F(PaneHyperlinks, TheSelectedLinkIsEditedInThePanelAndCancelLeavesIt)
{
    pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
    ASSERT_TRUE(document);
    auto fixture = std::make_unique<PaneWindowFixture>(document);
    VXTarsinDocumentModel* model = fixture->model();
    VXDocumentAspect& pane = fixture->pane(0);
    // "Tarsin", the sample's first word, as a link.
    pf::Ref<pf::Dictionary> characters =
        dictionaryByExtractingCharacterAttributes(model->mainTextString()->attributesAtIndex(0, nullptr));
    // The display text borrows the attributes of the text's first character, so there is a
    // character style to look for after the edit.
    pf::Ref<VXHyperlink> original = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(QStringLiteral("Tarsin"), characters).get(), QStringLiteral("https://example.org/old"), true, 0);
    // Offsets 0 to 5 are the six letters of the word, so the link takes exactly its place.
    pf::Ref<VXDocumentTextRange> word =
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(0, 6));
    model->insertHyperlinkAtLocation(original.get(), word.get());
    ASSERT_TRUE(paneLinkAt(model, 0));
    // Taken from the link in the text and not from the one made above with identification 0, so
    // the test holds whatever number the insertion gives.
    const uint64_t identity = paneLinkAt(model, 0)->identification();
    // An empty range inside the link: the outer location is the link at offset 0 of the main
    // column, the inner one is offset 0 of the link's own text.
    pf::Ref<VXDocumentTextRange> inLink = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(),
        VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(kILT_Hyperlink, 0, VXTextLocationMakePlain(0)), 0));

    QString offered;
    // The hook runs while the panel is up, and the edit call returns after the panel has closed,
    // so the captured variable is filled by the time it is checked.
    pane.hyperlinkPanelDidShow = [&](VXHyperlinkEditPanel& panel) {
        // Read before the field is overwritten, to catch the address the panel opened with.
        offered = panel.webURLField()->stringValue();
        panel.webURLField()->setStringValue(QStringLiteral("https://example.org/new"));
        panel.okButton();
    };
    pane.editObjectAtLocationForEditorController(inLink.get(), nullptr);
    EXPECT_EQ(offered, QStringLiteral("https://example.org/old"));
    VXHyperlink* edited = paneLinkAt(model, 0);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->urlString(), QStringLiteral("https://example.org/new"));
    EXPECT_EQ(edited->identification(), identity);
    EXPECT_EQ(edited->displayText()->string(), QStringLiteral("Tarsin"));
    EXPECT_TRUE(edited->displayText()->attributeAtIndex(kCharacterStyleKey, 0, nullptr)) << "the shown text lost its style";

    pane.hyperlinkPanelDidShow = [](VXHyperlinkEditPanel& panel) {
        panel.webURLField()->setStringValue(QStringLiteral("https://example.org/dropped"));
        panel.cancelButton();
    };
    // The same range serves again because the replaced link still begins at offset 0. The first
    // edit's address must survive the one typed here.
    pane.editObjectAtLocationForEditorController(inLink.get(), nullptr);
    EXPECT_EQ(paneLinkAt(model, 0)->urlString(), QStringLiteral("https://example.org/new"));
}

} // namespace
