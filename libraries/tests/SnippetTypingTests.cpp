// A snippet typed in the text editor of a real document: the shortcut gives
// way to the snippet's text, its line break as a paragraph break, and one
// undo takes the whole expansion back.

#include "libraries/tests/LibraryTestSupport.h"

#include "text-editing/snippets/VXSnippetExpanderImp.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "text-editing/testing/HeadlessViews.h"
#include "text-editing/testing/ModelEditorOwner.h"
#include "text-editing/testing/PackageOpening.h"
#include "extensions/sample/SampleDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"
#include "foundation/undo/VXUndoManager.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "structures/objects/VXImageCodecImp.h"
#include "platform/testing/TestSupport.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "strikes/images/VXImageRendererImp.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"

#include <gtest/gtest.h>

namespace {

// Types a shortcut into a text editor over a real sample document with headless views, then
// compares the document's text after the expansion and after one undo. ExpandingOwner is the link
// between the two sides: the editor asks its owner for an expander and gets the one the test has
// put in. That pointer is not owned and starts null, so it is set before typing, and the expander
// has to outlive the editor's use of it.
class ExpandingOwner : public editingtest::ModelEditorOwner {
public:
    using ModelEditorOwner::ModelEditorOwner;
    VXSnippetExpander* snippetExpanderForTextEditor(VXTextEditor*) override { return expander; }
    VXSnippetExpander* expander = nullptr;
};

TEST(SnippetTypingTest, TypedShortcutExpandsAndUndoesInOneStep)
{
    pftest::SandboxedHome home;
    // The shared services are registered before the package is opened, because reading the
    // document and laying it out go through them.
    sampleDocumentPrepareProgram();
    VXTarsinLayoutServices::install();
    VXImageCodecImp::registerShared();
    VXImageRendererImp::registerAsConcreteRenderer();
    VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    VXPlacedRenderingMaker::installShared();
    VXRenderedPageMaker::installShared();
    VXTarsinDocumentFormat::registerShared();

    auto library = pf::make<VXExpansionSnippetLibrary>();
    library->storeSnippet(VXExpansionSnippet::snippetWithAbbreviationLabelText("sig", "", "Yours,\nAnna").get());
    VXSnippetExpanderImp expander(library.get());

    SampleDocumentOwner documentOwner;
    // The sample is found through an environment variable, so the test needs it to name the source
    // folder.
    auto model = editingtest::openPackageAndFlow(qEnvironmentVariable("TARSIN_SOURCE_DIR") + "/extensions/sample/tests/PlainSample.tarsin",
                                                 &documentOwner);
    ASSERT_TRUE(model);
    editingtest::HeadlessDocumentView view(model.get());
    ExpandingOwner owner(model.get(), &view);
    owner.expander = &expander;
    auto editor = VXTextEditor::initWithOwner(&owner);
    // The flags follow the method's name in order: normal inlines yes, custom inlines no,
    // paragraphs yes, page and section attributes yes.
    editor->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        model->textWrapper(), true, false, true, true);
    editor->startWorking();
    editor->setIsFocused(true);
    VXUndoManager* undo = model->undoManager();
    // Groups left open by the set-up are closed first, so the undo at the end takes back typing
    // and nothing earlier.
    undo->closeAllOpenGroups();
    undo->setIgnoreNextLeaveOpen(false);

    const QString before = model->mainTextString()->string();
    const uint64_t place = uint64_t(before.indexOf("page is written"));
    // indexOf gives -1 for missing text, which turns into the largest uint64_t; without this check
    // the selection would be set there.
    ASSERT_NE(place, uint64_t(-1));
    editor->setSelectedRange(pf::makeRange(place, 0));
    for (const char* key : {"s", "i", "g"}) {
        editor->typeStringAtSelectionTextLanguage(QString::fromLatin1(key), nullptr);
        // The undo manager gets an idle beat after each key, and still a single undo must take
        // back the three letters and the expansion together.
        undo->idleBeat();
    }
    const QString typed = model->mainTextString()->string();
    // The text is compared whole: "sig" is gone and the 11 characters of the expansion stand in
    // its place.
    EXPECT_EQ(typed, QString(before).insert(qsizetype(place), "Yours,\rAnna"));
    undo->undo();
    EXPECT_EQ(model->mainTextString()->string(), before);
}

} // namespace
