// Replacing the attribute combinations a document uses by styles: the
// combinations collected from every area of the document, chosen in the
// sheet, applied by the model.

#include "window/document/VXTarsinDocument.h"

#include "window/sheets/VXProgressPanel.h"

#include "find-ui/strip/VXAttributeReplaceSheet.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "pf/ui/Application.h"

namespace {

// One runner serves every document in the process. It stays empty until setStyleReplaceSheetRunner
// fills it, and the reference returned here lets that setter replace it in place.
VXTarsinDocument::StyleReplaceSheetRunner& styleReplaceSheetRunner()
{
    static VXTarsinDocument::StyleReplaceSheetRunner runner;
    return runner;
}

// Reports the operation to the shared panel for as long as it lives.
struct StyleReplacementOperation {
    explicit StyleReplacementOperation(const char* name) : progress(VXProgressPanel::sharedPanel())
    {
        progress->operationDidStart(VXLocalizedString(name));
    }
    // Pairs with the start in the constructor, so the finish is reported on every way out of the
    // scope, including an early return.
    ~StyleReplacementOperation() { progress->operationDidFinish(); }
    VXOperationProgressNotifier* progress;
};

} // namespace

void VXTarsinDocument::setStyleReplaceSheetRunner(StyleReplaceSheetRunner runner)
{
    styleReplaceSheetRunner() = std::move(runner);
}

void VXTarsinDocument::tarsinShowStyleReplaceSheet()
{
    if (!editingEnabled()) {
        pf::ui::Application::beep();
        return;
    }
    // Must come before the collection, which reads the model: edits still pending would otherwise
    // be left out of the combinations.
    flushChanges();
    pf::Ref<VXAttributeReplaceSheet> sheet = VXAttributeReplaceSheet::create();
    pf::Ref<VXAttributeReplaceItemArray> characters;
    pf::Ref<VXAttributeReplaceItemArray> paragraphs;
    {
        // The inner block ends this operation before the sheet opens, so the panel isn't left busy
        // while the person chooses.
        StyleReplacementOperation collection("Style collection");
        documentModel_->collectAttributeReplaceItemsForCharactersParagraphsProgressIndicator(&characters, &paragraphs,
                                                                                            collection.progress);
    }
    sheet->setCharacterCombinationsParagraphCombinationsStyleSet(characters, paragraphs,
                                                                 pf::Ref<VXStyleSet>(documentModel_->styleSet()));
    pf::ui::Window* parent = textEditorWindow();
    // A runner that has been set takes the place of the real sheet, and its answer counts the
    // same: false leaves before the model is asked to replace anything.
    const bool ok = styleReplaceSheetRunner() ? styleReplaceSheetRunner()(*sheet, parent) : sheet->runSheetForWindow(parent);
    if (!ok)
        return;
    VXAttributeReplaceItemArray* chosenCharacters = sheet->characterCombinations();
    VXAttributeReplaceItemArray* chosenParagraphs = sheet->paragraphCombinations();
    if (chosenCharacters)
        chosenCharacters->removeNonReplacedItems();
    if (chosenParagraphs)
        chosenParagraphs->removeNonReplacedItems();
    // A null list and an empty one both mean nothing to replace. With five character combinations
    // collected, none given a style, and no paragraph list, this returns before a second operation
    // starts. One remaining item in either list is enough to go on, and the other may then be
    // passed as null or empty.
    if ((!chosenCharacters || chosenCharacters->count() == 0) && (!chosenParagraphs || chosenParagraphs->count() == 0))
        return;
    StyleReplacementOperation replacement("Replace styles");
    documentModel_->replaceCharacterStylesParagraphStylesProgressIndicator(chosenCharacters, chosenParagraphs,
                                                                          replacement.progress);
}
