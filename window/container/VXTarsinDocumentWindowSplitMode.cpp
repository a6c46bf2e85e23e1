// One pane or two. The pane count and the orientation are the model's (it
// saves them); its change reaction adds or closes the second pane. What the
// person was looking at carries over: the panes take the view state of the
// pane they came from once the change reaction has built them.

#include "window/container/VXTarsinDocumentWindow.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/settings/VXAspectConfiguration.h"

#include "pf/ui/Application.h"
#include "pf/ui/KeyboardBar.h"
#include "pf/ui/Window.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXDocumentBottomBar.h"
#include "window/container/VXTarsinDocumentSplit.h"
#include "controls/buttons/VXNormalToolbar.h"
#include "controls/zoom/VXDocumentZoomButton.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "palettes/framework/VXTPaletteHeapGroup.h"
#include "palettes/framework/VXTPaletteManager.h"
#include "palettes/windows/VXTPaletteWindow.h"

#include <memory>
#include <vector>

namespace {

// Switches the window between one pane and two, and moves the keyboard between the places that can
// take it. The split commands write the pane count and orientation to the model, then queue the
// work on the new panes with performLaterWhileOpen, because the panes change only after the
// model's reaction. The view state is therefore read before the model is changed. The keyboard
// commands change nothing in the model: they give focus to a pane and scroll its current range
// into view, or hand the keyboard to a palette or bar.
constexpr int32_t kOnePane = 0;
constexpr int32_t kStacked = 1;
constexpr int32_t kSideBySide = 2;

} // namespace

// The queued work holds a bare pointer to the window, so it is dropped if life_ is gone by the
// time its turn comes. Without an application there is no queue, and the work runs at once, before
// this returns.
void VXTarsinDocumentWindow::performLaterWhileOpen(std::function<void()> work)
{
    pf::ui::Application* application = pf::ui::Application::shared();
    if (!application) {
        work();
        return;
    }
    application->performLater([life = std::weak_ptr<int>(life_), work = std::move(work)] {
        if (!life.expired())
            work();
    });
}

bool VXTarsinDocumentWindow::splitModeOn() const
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    return model && model->aspectCount() > 1;
}

void VXTarsinDocumentWindow::setSplitModeOn(bool on)
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    // Asking for the state already in force does nothing, so the deferred work runs only for a
    // real change.
    if (!model || on == splitModeOn() || !currentAspect_)
        return;
    if (on) {
        // Taken by value before the count changes, since the deferred work runs after this method
        // has returned.
        const VXDocumentAspectViewState state = primaryAspect_->validViewStateForSplit();
        model->setAspectCount(2);
        // After the change reaction has made the second pane.
        performLaterWhileOpen([this, state] {
            scanAspects([&state](VXDocumentAspect& aspect) { aspect.setViewState(state); });
            const std::vector<VXDocumentAspect*> aspects = allAspects();
            // The new pane is the last in the list and gets the focus.
            if (!aspects.empty())
                aspects.back()->focus();
        });
        return;
    }
    VXDocumentAspect* kept = currentAspect_;
    VXDocumentAspectViewState state = kept->viewState();
    // The remaining pane continues at the zoom and spread of the pane the
    // person was in.
    if (kept->aspectIndex() != 0)
        if (VXAspectConfiguration* configuration = kept->aspectConfiguration())
            model->setAspectConfigurationAtIndexNotify(pf::Ref<VXAspectConfiguration>(configuration), 0, false);
    model->setAspectCount(1);
    performLaterWhileOpen([this, state] {
        // The current pane is looked up again, as the kept one may have been closed by now.
        if (!currentAspect_)
            return;
        currentAspect_->setViewState(state);
        currentAspect_->focus();
    });
}

int32_t VXTarsinDocumentWindow::splitViewMode() const
{
    if (!splitModeOn())
        return kOnePane;
    // Split mode is on only when owner and model exist, so neither is tested again.
    VXTarsinDocumentModel* model = owner_->documentModelForWindow();
    return model->preferVerticalSplit() ? kSideBySide : kStacked;
}

void VXTarsinDocumentWindow::setSplitViewMode(int32_t mode)
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    if (!model || mode == splitViewMode())
        return;
    if (mode == kOnePane) {
        setSplitModeOn(false);
        return;
    }
    if (mode != kStacked && mode != kSideBySide)
        return;
    if (splitModeOn()) {
        // Already split: the notification makes the panes on show change their orientation.
        model->setPreferVerticalSplitNotify(mode == kSideBySide, true);
        return;
    }
    // Set silently and before the split is turned on, so the second pane is made in the right
    // orientation from the start. A mode other than the three known ones has returned above.
    model->setPreferVerticalSplitNotify(mode == kSideBySide, false);
    setSplitModeOn(true);
}

void VXTarsinDocumentWindow::toggleSplitMode() { setSplitModeOn(!splitModeOn()); }

void VXTarsinDocumentWindow::switchToNextAspect()
{
    for (VXDocumentAspect* aspect : allAspects()) {
        if (aspect == currentAspect_)
            continue;
        aspect->focus();
        if (VXMultipartEditor* editor = aspect->multipartEditor())
            aspect->scrollRangeToVisible(editor->currentDocumentTextRange().get());
        return;
    }
}

namespace {

// The first view under the view, in the order of its subviews, that takes
// the keyboard (the side pane's list).
pf::ui::View* firstKeyView(pf::ui::View* view)
{
    if (!view || view->isHidden())
        return nullptr;
    if (view->acceptsFirstResponder())
        return view;
    for (const std::unique_ptr<pf::ui::View>& sub : view->subviews())
        if (pf::ui::View* found = firstKeyView(sub.get()))
            return found;
    return nullptr;
}

bool holdsFirstResponder(const pf::ui::View* view)
{
    if (!view)
        return false;
    if (view->isFirstResponder())
        return true;
    for (const std::unique_ptr<pf::ui::View>& sub : view->subviews())
        if (holdsFirstResponder(sub.get()))
            return true;
    return false;
}

} // namespace

// The places form one ring of indexes in the order pages, side pane, palettes, bar, toolbar, and a
// missing place takes no index. Two pages, the side pane, one palette, the bar and the toolbar are
// 0 to 5; without the side pane the palette moves to 2, the bar to 3 and the toolbar to 4. An At
// value thus means something only if its place exists, which is why the tests below check the
// pointer too.
void VXTarsinDocumentWindow::switchToPane(const pf::ui::Window* from, bool forward)
{
    // The panes in turn: the page's aspects, the side pane when it shows,
    // each palette shown, the bottom bar and the toolbar when they show
    // (the toolbar when one of its items takes the keys).
    std::vector<VXDocumentAspect*> aspects = allAspects();
    pf::ui::View* side = documentSplit() && documentSplit()->auxVisible() ? firstKeyView(documentSplit()->auxView()) : nullptr;
    const size_t pageCount = aspects.size();
    const size_t sideAt = pageCount;
    std::vector<pf::ui::Window*> palettes;
    for (VXTPaletteHeapGroup* group : VXTPaletteManager::sharedManager().visibleGroups())
        if (auto* shown = dynamic_cast<VXTPaletteWindow*>(group->observer()); shown && shown->window().isVisible())
            palettes.push_back(&shown->window());
    const size_t paletteAt = pageCount + (side ? 1 : 0);
    VXDocumentBottomBar* bar = bottomBar_ && !bottomBar_->isHidden() ? bottomBar_ : nullptr;
    const size_t barAt = paletteAt + palettes.size();
    VXNormalToolbar* toolbar = toolbarShown() && !pf::ui::KeyboardBar::controls(*documentToolbar()).empty()
                                   ? documentToolbar()
                                   : nullptr;
    const size_t toolbarAt = barAt + (bar ? 1 : 0);
    const size_t count = toolbarAt + (toolbar ? 1 : 0);
    if (count == 0)
        return;
    size_t at = 0;
    bool found = false;
    // A palette that passes itself as from is matched directly. With no from, the one whose field
    // holds the keyboard is taken.
    for (size_t i = 0; i < palettes.size() && !found; ++i)
        if (palettes[i] == from || (!from && palettes[i]->holdsKeyboardForField())) {
            at = paletteAt + i;
            found = true;
        }
    if (!found && side && holdsFirstResponder(documentSplit()->auxView())) {
        at = sideAt;
        found = true;
    }
    if (!found && bar && holdsFirstResponder(bar)) {
        at = barAt;
        found = true;
    }
    if (!found && toolbar && pf::ui::KeyboardBar::holdsKeyboard(*toolbar)) {
        at = toolbarAt;
        found = true;
    }
    // The pages come last because currentAspect_ stays set while the keyboard is elsewhere; tested
    // first, it would hide the real place. If nothing matches, the start is index 0.
    for (size_t i = 0; i < pageCount && !found; ++i)
        if (aspects[i] == currentAspect_) {
            at = i;
            found = true;
        }
    // Adding count before taking one away keeps the unsigned value from wrapping below zero: going
    // back from 0 in a ring of 5 gives 4.
    size_t next = forward ? (at + 1) % count : (at + count - 1) % count;
    if (bar && next == barAt) {
        window_->takeKeyboard();
        // The zoom box first; a bar whose zoom box cannot take the keyboard
        // is passed over.
        if (bar->zoomButton() && bar->zoomButton()->takeKeyboard())
            return;
        // One step further the same way. The bar is handled before the toolbar and the palettes so
        // that the tests below see this new index.
        next = forward ? (next + 1) % count : (next + count - 1) % count;
    }
    if (toolbar && next == toolbarAt) {
        window_->takeKeyboard();
        pf::ui::KeyboardBar::enter(*toolbar, true);
        return;
    }
    if (next >= paletteAt && next < barAt) {
        palettes[next - paletteAt]->takeKeyboard();
        return;
    }
    window_->takeKeyboard();
    if (side && next == sideAt) {
        side->makeFirstResponder();
        return;
    }
    // Reached when the bar was passed over and is the only place in the ring, so the step led back
    // to it.
    if (next >= pageCount)
        return;
    VXDocumentAspect* aspect = aspects[next];
    aspect->focus();
    if (VXMultipartEditor* editor = aspect->multipartEditor())
        aspect->scrollRangeToVisible(editor->currentDocumentTextRange().get());
}

void VXTarsinDocumentWindow::giveKeyboardBackToPage()
{
    window_->takeKeyboard();
    std::vector<VXDocumentAspect*> aspects = allAspects();
    // With no current pane the first one takes the keyboard. Without any, the window still has it.
    VXDocumentAspect* aspect = currentAspect_ ? currentAspect_ : (aspects.empty() ? nullptr : aspects.front());
    if (!aspect)
        return;
    aspect->focus();
    if (VXMultipartEditor* editor = aspect->multipartEditor())
        aspect->scrollRangeToVisible(editor->currentDocumentTextRange().get());
}
