// The side pane with its header of tabs, the annotations pane beside the
// pages, and the widening of the window to fit its pages. The side pane
// shows the tab the person chose; choosing the tab it shows already hides it.

#include "window/container/VXTarsinDocumentWindow.h"
#include "window/controls/VXDocumentAuxHeader.h"

#include "window/views/VXTextDocumentView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/undo/VXUndoManager.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexMark.h"
#include "document/settings/VXAspectConfiguration.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"
#include "window/outline/VXOutlinePaneViewController.h"
#include "window/story/VXStoryPaneViewController.h"
#include "window/index/VXIndexPaneViewController.h"
#include "window/aspect/VXDocumentAspect.h"
#include "attributes/enums/VXParagraphEnums.h"

#include <algorithm>

namespace {

// Builds the side pane and keeps it, the split and the window's width in step. The header's
// selected tab ID is the shared state: it decides which pane is flushed, which minimum width
// counts and whether the outline is on show. A change of tab or of a pane's width goes to the
// split through adjustForChangeInMinWidth, and the split asks back for the new minimum. The
// outline is reloaded only once it is both stale and visible. The rest answers the panes'
// questions about the current editor and the model, and works out the frame that fits the pages.
constexpr double kSidePaneHeaderHeight = 25;
constexpr double kFitWidthZoom = 1;
constexpr double kFitPageZoom = 2;

// The header along the top, the selected tab's pane below it.
class VXSidePaneView : public pf::ui::View {
public:
    // Both pointers below must be set before the frame changes, since frameDidChange uses them
    // unchecked. They point at subviews that this view owns.
    explicit VXSidePaneView(const pf::Rect& frame) : View(frame) {}
    VXDocumentAuxHeader* header = nullptr;
    pf::ui::View* contentPane = nullptr;
    void frameDidChange() override
    {
        const pf::Size size = bounds().size;
        // Capped at the view's height so the content never gets a negative one: a view 400 high
        // has the header at 375 and 375 left below it, a view 10 high gives all 10 to the header
        // and 0 to the content.
        const double h = std::min(kSidePaneHeaderHeight, size.height);
        header->setFrame(pf::makeRect(0, size.height - h, size.width, h));
        contentPane->setFrame(pf::makeRect(0, 0, size.width, size.height - h));
        // Every tab's pane is sized, not just the one on show.
        for (const auto& pane : contentPane->subviews())
            pane->setFrame(contentPane->bounds());
    }
};

} // namespace

// The caller owns the returned view, while auxHeader_ stays a bare pointer into it and is good
// only as long as that view lives. The three controllers belong to the window; their views are
// released to the header's items.
std::unique_ptr<pf::ui::View> VXTarsinDocumentWindow::makeSidePane()
{
    auto side = std::make_unique<VXSidePaneView>(pf::makeRect(0, 0, 200, 400));
    side->header = static_cast<VXDocumentAuxHeader*>(
        side->addSubview(std::make_unique<VXDocumentAuxHeader>(pf::makeRect(0, 375, 200, 25), false)));
    side->contentPane = side->addSubview(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 200, 375)));
    auxHeader_ = side->header;
    auxHeader_->setContentPane(side->contentPane);
    // The delegate is set before the items, so from here on the header can report tab changes to
    // this window.
    auxHeader_->setDelegate(this);
    outlinePane_ = std::make_unique<VXOutlinePaneViewController>();
    outlinePane_->setOwner(this);
    storyPane_ = VXStoryPaneViewController::create();
    storyPane_->setOwner(this);
    indexPane_ = std::make_unique<VXIndexPaneViewController>();
    indexPane_->setOwner(this);
    adjustIndexPaneDirection();
    std::vector<std::unique_ptr<VXDocumentAuxHeaderItem>> items;
    // The first string is the tab's ID, which other methods here compare against and which is
    // never translated; the second is the name shown. Renaming an ID means changing those
    // comparisons too.
    for (const auto& [identification, name] : {std::pair{"outline", "Outline"}, {"story", "Story"}, {"index", "Index"}}) {
        const QString id = QString::fromLatin1(identification);
        std::unique_ptr<pf::ui::View> pane = id == QLatin1String("outline") ? outlinePane_->releaseView()
                                             : id == QLatin1String("story")   ? storyPane_->releaseView()
                                             : id == QLatin1String("index")   ? indexPane_->releaseView()
                                                                              : std::make_unique<pf::ui::View>();
        items.push_back(VXDocumentAuxHeaderItem::auxHeaderItemWithIdentificationViewLocalizedNameIcon(
            id, std::move(pane), VXLocalizedString(name), nullptr));
    }
    auxHeader_->setItems(std::move(items));
    auxHeader_->setSelectedItemIndex(0);
    return side;
}

// Hides the side pane only if it is visible with this very tab. With the outline on show,
// "outline" hides it and "story" just switches tabs; with the pane hidden, either one brings it
// up.
void VXTarsinDocumentWindow::toggleSidePaneItem(const QString& name)
{
    if (split_->auxVisible() && auxHeader_->selectedItemID() == name) {
        split_->toggleAuxDisplay();
    } else {
        // The tab is chosen before the pane is shown, so the split already works with the new
        // tab's minimum width when it opens.
        auxHeader_->selectItemWithID(name);
        split_->adjustForChangeInMinWidth();
        if (!split_->auxVisible())
            split_->toggleAuxDisplay();
    }
    fitWindow();
    syncViewOptions();
    reloadOutlinePaneIfShownAndStale();
}

void VXTarsinDocumentWindow::toggleSidePane() { split_->toggleAuxDisplay(); }

VXIndexPaneViewController* VXTarsinDocumentWindow::indexPaneControllerForDocumentAspect(VXDocumentAspect&, bool show)
{
    if (!indexPane_)
        return nullptr;
    const QString index = QStringLiteral("index");
    // toggleSidePaneItem would hide the index if it were already on show, so it is called only
    // when it is not. With show false the controller is returned and the display stays as it is.
    if (show && !(split_->auxVisible() && auxHeader_->selectedItemID() == index))
        toggleSidePaneItem(index);
    return indexPane_.get();
}

// The split and the header are both tested, so this can be asked before either exists and then
// answers false.
bool VXTarsinDocumentWindow::outlinePaneShown() const
{
    return split_ && split_->auxVisible() && auxHeader_ && auxHeader_->selectedItemID() == QLatin1String("outline");
}

// Called wherever the outline can come into view: after a toggle, a change of the split's
// visibility and a change of tab. A stale outline behind another tab waits until then.
void VXTarsinDocumentWindow::reloadOutlinePaneIfShownAndStale()
{
    if (outlinePane_ && outlinePane_->needsReload() && outlinePaneShown())
        reloadOutlinePane();
}

void VXTarsinDocumentWindow::toggleAnnotationsPane()
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    if (!model)
        return;
    // A comment being edited in the pane ends first.
    if (model->annotationsPaneVisible())
        scanAspects([](VXDocumentAspect& aspect) { aspect.abortEditingAnnotation(); });
    // Only the model's setting changes here; no view is touched directly.
    model->setAnnotationsPaneVisible(!model->annotationsPaneVisible());
}

// The selected tab's pane and the header both have to fit, so the larger minimum counts: a header
// needing 180 and an outline needing 240 give 240. The answer is 0 until the header is made.
// Whatever changes this answer has to be followed by adjustForChangeInMinWidth on the split.
uint64_t VXTarsinDocumentWindow::minAuxViewWidthForDocumentSplit(VXTarsinDocumentSplit&)
{
    if (!auxHeader_)
        return 0;
    const uint64_t header = auxHeader_->minWidthForView();
    if (auxHeader_->selectedItemID() == QLatin1String("outline") && outlinePane_)
        return std::max(header, uint64_t(outlinePane_->minWidthForView()));
    if (auxHeader_->selectedItemID() == QLatin1String("story") && storyPane_)
        return std::max(header, uint64_t(storyPane_->minWidthForView()));
    if (auxHeader_->selectedItemID() == QLatin1String("index") && indexPane_)
        return std::max(header, uint64_t(indexPane_->minWidthForView()));
    return header;
}

void VXTarsinDocumentWindow::splitDidChangeAuxVisibility(VXTarsinDocumentSplit&)
{
    // The keyboard may have been in the pane that just went away, so the current page pane takes
    // it.
    if (!split_->auxVisible() && currentAspect_)
        currentAspect_->focus();
    syncViewOptions();
    fitWindow();
    reloadOutlinePaneIfShownAndStale();
}

// The pane is picked by the ID the header reports at this moment, so the edits of the pane being
// left are flushed only because this runs before the header moves to the new tab.
void VXTarsinDocumentWindow::selectedItemWillChangeForDocumentAuxHeader(VXDocumentAuxHeader&)
{
    if (outlinePane_ && auxHeader_->selectedItemID() == QLatin1String("outline"))
        outlinePane_->flushChanges();
    if (indexPane_ && auxHeader_->selectedItemID() == QLatin1String("index"))
        indexPane_->flushChanges();
    if (storyPane_ && auxHeader_->selectedItemID() == QLatin1String("story"))
        storyPane_->flushChanges();
}

void VXTarsinDocumentWindow::selectedItemChangedForDocumentAuxHeader(VXDocumentAuxHeader&)
{
    // The new tab's pane can need more or less width than the last one.
    split_->adjustForChangeInMinWidth();
    reloadOutlinePaneIfShownAndStale();
}

VXEditorController* VXTarsinDocumentWindow::editorControllerForOutlinePaneViewController(VXOutlinePaneViewController&)
{
    return currentAspect_ ? currentAspect_->editorController() : nullptr;
}

VXTarsinDocumentModel* VXTarsinDocumentWindow::documentModelForOutlinePaneViewController(VXOutlinePaneViewController&)
{
    return owner_ ? owner_->documentModelForWindow() : nullptr;
}

void VXTarsinDocumentWindow::minWidthChangedForOutlinePaneViewController(VXOutlinePaneViewController&)
{
    split_->adjustForChangeInMinWidth();
}

VXTarsinDocumentModel* VXTarsinDocumentWindow::documentModelForStoryPaneViewController(VXStoryPaneViewController&)
{
    return owner_ ? owner_->documentModelForWindow() : nullptr;
}

void VXTarsinDocumentWindow::minWidthChangedForStoryPaneViewController(VXStoryPaneViewController&)
{
    split_->adjustForChangeInMinWidth();
}

VXEditorController* VXTarsinDocumentWindow::editorControllerForStoryPaneViewController(VXStoryPaneViewController&)
{
    return currentAspect_ ? currentAspect_->editorController() : nullptr;
}

void VXTarsinDocumentWindow::adjustStoryPane()
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    if (!storyPane_ || !model)
        return;
    VXTarsinDocumentSetup* setup = model->documentSetup();
    // Without a setup or a binding direction the story pane runs left to right.
    storyPane_->setIsRTL(setup && setup->bindingDirection() && setup->bindingDirection()->isRTL());
    // The subpane saved in the model is applied once. Later calls refresh the points but leave the
    // subpane alone, or each adjustment would throw away what the person has chosen since.
    if (!storyStateApplied_) {
        storyStateApplied_ = true;
        storyPane_->setSelectedSubpane(model->selectedStorySubpane());
    }
    storyPane_->refreshStoryPoints();
}

// The index pane's rows run in the document's binding direction.
void VXTarsinDocumentWindow::adjustIndexPaneDirection()
{
    // Unlike the story pane, the index pane keeps the direction it has when the document gives
    // none.
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    if (indexPane_ && model && model->documentSetup() && model->documentSetup()->bindingDirection())
        indexPane_->setIsRTL(model->documentSetup()->bindingDirection()->isRTL());
}

VXTarsinDocumentModel* VXTarsinDocumentWindow::documentModelForIndexPaneViewController(VXIndexPaneViewController&)
{
    return owner_ ? owner_->documentModelForWindow() : nullptr;
}

void VXTarsinDocumentWindow::insertIndexMarkForIndexRecords(const pf::Array* records)
{
    VXMultipartEditor* editor = currentAspect_ ? currentAspect_->multipartEditor() : nullptr;
    VXTextEditor* text = editor ? editor->currentEditor() : nullptr;
    // The text editor is tested first: having one proves there is a current pane, which the last
    // test uses.
    if (!text || !records || !currentAspect_->editingEnabled()) {
        pf::ui::Application::beep();
        return;
    }
    // The marks are one undo step of their own: the typing before them
    // leaves its step open, and the typing after them starts a new one.
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    VXUndoManager* undo = model ? model->undoManager() : nullptr;
    if (undo)
        undo->closeAllOpenGroups();
    // Entries that are not index records are passed over. Each mark refers to its record by key,
    // so it holds no copy of the record's text.
    for (size_t i = 0; i < records->count(); ++i)
        if (auto* record = dynamic_cast<VXIndexRecord*>(records->objectAtIndex(i)))
            text->insertIndexMarkAtSelection(VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
                                                 record->soupKey(), QString(), VXIndexMarkType::indexMarkTypeWithValue(0),
                                                 VXIndexMarkScope::indexMarkScopeWithValue(0), 1, QString(), QString())
                                                 .get());
    if (undo)
        undo->closeAllOpenGroups();
}

// The pane gets the platform manager held inside the document's own undo manager, or null when
// either is missing.
VXPlatformUndoManager* VXTarsinDocumentWindow::undoManagerForIndexPaneViewController(VXIndexPaneViewController&)
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    return model && model->undoManager() ? model->undoManager()->undoManager() : nullptr;
}

void VXTarsinDocumentWindow::insertIndexForIndexPaneViewController(VXIndexPaneViewController& pane)
{
    VXEditorController* controller = currentAspect_ ? currentAspect_->editorController() : nullptr;
    // Needs both an editor controller and an index selected in the pane; otherwise nothing is
    // inserted and it beeps.
    if (controller && pane.selectedDocumentIndex())
        controller->insertIndexForDocumentIndex(pane.selectedDocumentIndex());
    else
        pf::ui::Application::beep();
}

void VXTarsinDocumentWindow::minWidthChangedForIndexPaneController(VXIndexPaneViewController&)
{
    split_->adjustForChangeInMinWidth();
}

QString VXTarsinDocumentWindow::suggestedRecordNameForIndexPaneController(VXIndexPaneViewController&)
{
    VXMultipartEditor* editor = currentAspect_ ? currentAspect_->multipartEditor() : nullptr;
    VXTextEditor* text = editor ? editor->currentEditor() : nullptr;
    if (!text)
        return QString();
    // Cut first and trimmed after, so a space left at the cut goes too. Leading spaces count
    // towards the 32: three spaces before forty letters give 29 letters.
    return text->getStringOfRange(text->selectedRange()).left(32).trimmed();
}

VXSnippetExpander* VXTarsinDocumentWindow::snippetExpanderForIndexPaneController(VXIndexPaneViewController&)
{
    VXEditorController* controller = currentAspect_ ? currentAspect_->editorController() : nullptr;
    return controller ? controller->snippetExpanderForMultipartEditor(nullptr) : nullptr;
}

// The size wanted is raised to the minimum and then limited to the space available, so on a small
// screen the screen wins over the minimum. The frame is centred across and set against the top. On
// 1440 by 900 from the origin, content of 700 by 500 with chrome of 220 by 80 and a minimum of 600
// by 300 gives 920 by 580 at x 260 and y 320.
pf::Rect VXTarsinDocumentWindow::standardFrame(const pf::Rect& defaultFrame, pf::Size contentWanted, pf::Size chrome,
                                               pf::Size minimumSize)
{
    const pf::Size available = defaultFrame.size;
    const double width = std::min(std::max(contentWanted.width + chrome.width, minimumSize.width), available.width);
    const double height =
        std::min(std::max(contentWanted.height + chrome.height, minimumSize.height), available.height);
    return pf::makeRect(defaultFrame.origin.x + available.width / 2 - width / 2,
                        defaultFrame.origin.y + available.height - height, width, height);
}

// Only ever widens, and leaves the height and the vertical place alone. With a visible area 1440
// wide from 0 and a standard frame 920 wide at x 260, a window at x 100 grows where it stands,
// since 1020 fits. One at x 800 would reach 1720 and so moves to 260.
pf::Rect VXTarsinDocumentWindow::fittedWindowFrame(const pf::Rect& window, const pf::Rect& visible,
                                                   const pf::Rect& standard)
{
    if (standard.size.width <= window.size.width)
        return window;
    pf::Rect fitted = window;
    fitted.size.width = standard.size.width;
    if (standard.size.width + window.origin.x > visible.origin.x + visible.size.width)
        fitted.origin.x = standard.origin.x;
    return fitted;
}

pf::Rect VXTarsinDocumentWindow::windowWillUseStandardFrame(const pf::Rect& defaultFrame)
{
    const pf::Rect window = window_->contentRect();
    pf::Size wanted = defaultFrame.size;
    VXAspectConfiguration* configuration = currentAspect_ ? currentAspect_->aspectConfiguration() : nullptr;
    // Without a configuration the zoom counts as 100, which is neither of the two fit values.
    const double zoom = configuration ? configuration->nominalZoomValue() : 100;
    pf::ui::ScrollView* scroll = primaryAspect_ ? primaryAspect_->documentViewContainer() : nullptr;
    // At the two fit zooms, or without a primary pane to measure, the size wanted stays the whole
    // default frame. Otherwise it is the size of the document view's slot plus what the scroll
    // view keeps for its bars.
    if (zoom != kFitWidthZoom && zoom != kFitPageZoom && primaryAspect_ && primaryAspect_->documentView() && scroll) {
        wanted = primaryAspect_->documentView()->nominalSlotSize();
        // What the scroll view's bars take beside its pages.
        const pf::Rect visible = scroll->documentVisibleRect();
        wanted.width += scroll->frame().size.width - visible.size.width;
        wanted.height += scroll->frame().size.height - visible.size.height;
    }
    const pf::Size scrollSize = scroll ? scroll->frame().size : window.size;
    // What the window needs around the scroll view, the side pane included while it shows. Without
    // a scroll view the difference is zero.
    const pf::Size chrome{window.size.width - scrollSize.width, window.size.height - scrollSize.height};
    const pf::Size minimum{split_->minWidth(), 300};
    return standardFrame(defaultFrame, wanted, chrome, minimum);
}

// Leaves the window alone at the two fit zooms, in full screen and when no application is running,
// as then there is no screen to ask about.
void VXTarsinDocumentWindow::fitWindow()
{
    VXAspectConfiguration* configuration = currentAspect_ ? currentAspect_->aspectConfiguration() : nullptr;
    const double zoom = configuration ? configuration->nominalZoomValue() : 100;
    if (zoom == kFitWidthZoom || zoom == kFitPageZoom || window_->isFullScreen() || !pf::ui::Application::shared())
        return;
    const pf::Rect visible = pf::ui::Application::mainScreen().visibleFrame;
    const pf::Rect window = window_->contentRect();
    const pf::Rect fitted = fittedWindowFrame(window, visible, windowWillUseStandardFrame(visible));
    // fittedWindowFrame changes nothing but the width and x, so comparing these two is enough to
    // avoid setting the same frame again.
    if (fitted.size.width != window.size.width || fitted.origin.x != window.origin.x)
        window_->setContentRect(fitted);
}
