// Header… and Footer…: the header or footer of the page at the caret, edited
// in the header and footer dialog and written back through the model's
// header adaptor, the same way an edit on the page is, so the page range
// keeps its own text for that kind of page (first, odd or even) and the
// others stay as they were.

#include "window/aspect/VXDocumentAspect.h"

#include "window/fields/VXHooterTextEditorDialog.h"

#include "document/adaptors/VXHooterAdaptor.h"
#include "document/flow/VXPlannedPage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/MutableAttributedString.h"

namespace {

// The kinds of page, as the document part numbers them.
constexpr int32_t kPageTypes[] = {0, 1, 2};

class HooterDialogOwner : public VXHooterTextEditorDialogOwner {
public:
    HooterDialogOwner(VXTarsinDocumentModel* model, const VXDocumentPart* part, VXSnippetExpander* expander)
        : model_(model), part_(part), expander_(expander)
    {
    }

    VXDocumentStyleEnvironment* styleEnvironment() override { return model_->styleEnvironment(); }
    const VXAutotitleConfiguration* autotitleConfigurationForHooterTextEditorDialog(VXHooterTextEditorDialog&) override
    {
        return model_->autotitleConfiguration();
    }
    // The panes' own, so that the abbreviations expand as in the text.
    VXSnippetExpander* snippetExpanderForHooterTextEditorDialog(VXHooterTextEditorDialog&) override { return expander_; }
    QString styleName() override
    {
        const pf::AttributedString* main = model_->mainTextString();
        const uint64_t at = part_->pageRangeStart();
        auto* style = main && at < main->length() ? pf::as<VXPageStyle>(main->attributeAtIndex(kPageStyleKey, at, nullptr))
                                                  : nullptr;
        return style ? style->styleName() : QString();
    }
    QString pageTypeString() override
    {
        switch (part_->pageType()) {
        case 0: return VXLocalizedString("First Page");
        case 2: return VXLocalizedString("Even Pages");
        default: return VXLocalizedString("Odd Pages");
        }
    }

private:
    VXTarsinDocumentModel* model_;
    const VXDocumentPart* part_;
    VXSnippetExpander* expander_;
};

// The page of the main text's caret, or none before the first flow.
VXPlannedPage* pageAtCaret(VXTarsinDocumentModel* model, VXMultipartEditor* editor, uint64_t* index)
{
    const pf::Array* pages = model->plannedPages();
    VXTextEditor* main = editor ? editor->mainFlowEditor() : nullptr;
    if (!pages || pages->count() == 0 || !main)
        return nullptr;
    *index = planned_page_index_for_offset_with_array(main->selectedRange().location, pages);
    return pf::as<VXPlannedPage>(pages->objectAtIndex(*index));
}

// The header (footer) part of the page at the caret, when its page style
// shows one there.
pf::Ref<VXDocumentPart> hooterPartAtCaret(VXTarsinDocumentModel* model, VXMultipartEditor* editor, bool isHeader)
{
    uint64_t index = 0;
    VXPlannedPage* page = model ? pageAtCaret(model, editor, &index) : nullptr;
    if (!page)
        return nullptr;
    for (int32_t type : kPageTypes)
        if (page->showsHooterOfPageType(type, isHeader))
            return isHeader ? VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(index, type,
                                                                                                  page->pageRangeStart())
                            : VXDocumentPart::documentPartWithFooterAtPageIndexPageTypeRangeStart(index, type,
                                                                                                  page->pageRangeStart());
    return nullptr;
}

// The page's size and its margins, read off its bounds and its text area
// (which stands on the bottom margin: y grows upwards).
void pageGeometry(const VXPlannedPage& page, pf::Size* size, VXPageMargins* margins)
{
    const pf::Rect bounds = page.pageBounds();
    const pf::Rect content = page.contentBounds();
    *size = bounds.size;
    margins->facingPages = false;
    margins->innerOrLeft = content.origin.x - bounds.origin.x;
    margins->outerOrRight = pf::maxX(bounds) - pf::maxX(content);
    margins->bottom = content.origin.y - bounds.origin.y;
    margins->top = pf::maxY(bounds) - pf::maxY(content);
}

// The dialog's text in the adaptor's form: the field keeps an end-of-text
// mark that the page style's texts do not have.
pf::Ref<pf::AttributedString> inStoredForm(pf::Ref<pf::AttributedString> text, const pf::AttributedString* original)
{
    const QChar endMark(0x0003);
    const bool originalHasMark = original && original->length() > 0
                                 && original->characterAtIndex(original->length() - 1) == endMark;
    if (originalHasMark || !text || text->length() == 0 || text->characterAtIndex(text->length() - 1) != endMark)
        return text;
    pf::Ref<pf::MutableAttributedString> trimmed = text->mutableCopy();
    trimmed->deleteCharactersInRange(pf::makeRange(trimmed->length() - 1, 1));
    return trimmed;
}

} // namespace

bool VXDocumentAspect::validateEditHooter(bool isHeader)
{
    return editingEnabled() && hooterPartAtCaret(documentModel_, multipartEditor(), isHeader);
}

bool VXDocumentAspect::performEditHooter(bool isHeader, std::function<void(VXHooterTextEditorDialog&)> didShow)
{
    if (!editingEnabled() || !documentModel_)
        return false;
    // A header being edited on its page is written back first: the dialog
    // then starts from what the page shows.
    if (VXEditorController* controller = editorController()) {
        pf::Ref<VXDocumentTextRange> current = controller->currentDocumentTextRange();
        if (current && current->documentPart() && current->documentPart()->isHooterType())
            controller->acceptHooter();
    }
    pf::Ref<VXDocumentPart> part = hooterPartAtCaret(documentModel_, multipartEditor(), isHeader);
    if (!part)
        return false;
    documentModel_->setHooterOverrideCachedAdaptor(part.get(), nullptr);
    VXHooterAdaptor* adaptor = documentModel_->hooterAdaptor();
    if (!adaptor) {
        documentModel_->setHooterOverrideCachedAdaptor(nullptr, nullptr);
        return false;
    }
    pf::Ref<pf::AttributedString> original(adaptor->textWrapper()->attributedString()->mutableCopy());
    const double height = adaptor->hooterHeight();
    const bool autoHeight = adaptor->autoHeight();
    // Nothing is held open while the dialog runs: the pages show the page
    // style's text meanwhile.
    documentModel_->setHooterOverrideCachedAdaptor(nullptr, nullptr);

    const pf::Array* pages = documentModel_->plannedPages();
    auto* page = pf::as<VXPlannedPage>(pages->objectAtIndex(part->pageIndex()));
    pf::Size pageSize{};
    VXPageMargins margins;
    pageGeometry(*page, &pageSize, &margins);
    HooterDialogOwner owner(documentModel_, part.get(), snippetExpanderForEditorController(nullptr));
    VXHooterTextEditorDialog dialog(&owner);
    dialog.didShow = std::move(didShow);
    dialog.setIsHeaderPageSizeMarginsInnerSideOnLeft(isHeader, pageSize, margins, true);
    dialog.setHooterTextHooterHeightAutoHeight(original.get(), height, autoHeight);
    if (!dialog.run())
        return false;

    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    documentModel_->setHooterOverrideCachedAdaptor(part.get(), nullptr);
    adaptor = documentModel_->hooterAdaptor();
    if (!adaptor)
        return false;
    pf::Ref<pf::AttributedString> edited = inStoredForm(dialog.hooterText(), original.get());
    adaptor->textWrapper()->setStringWithUndo(edited.get());
    adaptor->setHooterHeightAutoHeight(dialog.hooterHeight(), dialog.autoHeight());
    const bool written = documentModel_->applyHooterChanges();
    documentModel_->setHooterOverrideCachedAdaptor(nullptr, nullptr);
    return written;
}
