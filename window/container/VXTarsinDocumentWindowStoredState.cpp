// What a saved document keeps of its window, and the window set up from it
// when the document opens again. Whatever was stored is read as a guess: a
// document may come from another screen, another version or another hand,
// so each part is checked against what the window can show, and a part
// that does not fit leaves the window as a new one is.

#include "window/container/VXTarsinDocumentWindow.h"
#include "structures/indexes/VXIndex.h"
#include "window/controls/VXDocumentAuxHeader.h"

#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXSplitView.h"
#include "window/index/VXIndexPaneViewController.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/settings/VXAspectConfiguration.h"
#include "foundation/logging/VXLog.h"

#include "pf/ui/Application.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// No screen is wider or taller: a frame past this was not made by a window.
constexpr double kLargestFrameExtent = 100000;
// How much of a window a screen must show for the person to reach it: its
// title bar and a corner to drag.
constexpr double kReachableExtent = 80;

} // namespace

QString VXTarsinDocumentWindow::frameString(const pf::Rect& frame)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(std::round(frame.origin.x))
        .arg(std::round(frame.origin.y))
        .arg(std::round(frame.size.width))
        .arg(std::round(frame.size.height));
}

std::optional<pf::Rect> VXTarsinDocumentWindow::restorableFrame(const QString& stored,
                                                                const std::vector<pf::ui::Screen>& screens,
                                                                pf::Size minimum)
{
    const QStringList parts = stored.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(values[i]) || std::abs(values[i]) > kLargestFrameExtent)
            return std::nullopt;
    }
    pf::Rect frame = pf::makeRect(values[0], values[1], values[2], values[3]);
    if (frame.size.width < minimum.width || frame.size.height < minimum.height)
        return std::nullopt;
    // The screen that shows most of it.
    const pf::ui::Screen* best = nullptr;
    double bestArea = 0;
    for (const pf::ui::Screen& screen : screens) {
        const pf::Rect shown = pf::rectIntersection(frame, screen.visibleFrame);
        const double area = shown.size.width * shown.size.height;
        if (shown.size.width >= kReachableExtent && shown.size.height >= kReachableExtent && area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    }
    if (!best)
        return std::nullopt;
    const pf::Rect& visible = best->visibleFrame;
    frame.size.width = std::min(frame.size.width, visible.size.width);
    frame.size.height = std::min(frame.size.height, visible.size.height);
    frame.origin.x = std::clamp(frame.origin.x, visible.origin.x, visible.origin.x + visible.size.width - frame.size.width);
    frame.origin.y =
        std::clamp(frame.origin.y, visible.origin.y, visible.origin.y + visible.size.height - frame.size.height);
    return frame;
}

double VXTarsinDocumentWindow::restorableShare(double stored)
{
    return std::isfinite(stored) && stored > 0 && stored < 1 ? stored : 0.5;
}

int64_t VXTarsinDocumentWindow::restorableSidePaneWidth(int64_t stored)
{
    return stored > 0 && stored <= int64_t(kLargestFrameExtent) ? stored : VXTarsinDocumentModel::kDefaultOutlineViewWidth;
}

void VXTarsinDocumentWindow::storeWindowState(VXTarsinDocumentModel& model) const
{
    // Each pane's extent along the split over the split's own.
    const std::vector<VXDocumentAspect*> aspects = allAspects();
    const pf::Size splitSize = aspectContainer_->bounds().size;
    const double length = aspectContainer_->isVertical() ? splitSize.width : splitSize.height;
    if (aspects.size() > 1 && length > 0)
        for (size_t index = 0; index < aspects.size() && index < model.aspectCount(); ++index) {
            VXAspectConfiguration* configuration = model.aspectConfigurationAtIndex(index);
            const pf::Size paneSize = aspects[index]->rootView()->frame().size;
            const double extent = aspectContainer_->isVertical() ? paneSize.width : paneSize.height;
            if (configuration)
                model.setAspectConfigurationAtIndexNotify(
                    configuration->aspectConfigurationBySettingViewSize(extent / length), index, false);
        }
    const auto current = std::find(aspects.begin(), aspects.end(), currentAspect_);
    model.setCurrentAspectIndex(current == aspects.end() ? 0 : int32_t(current - aspects.begin()));
    // Full screen is the window manager's frame, not the person's.
    if (!window_->isFullScreen())
        model.setStoredWindowFrameString(frameString(window_->contentRect()));
    model.setOutlineViewOpen(split_->auxVisible());
    model.setOutlineViewWidth(split_->auxWidth());
    if (auxHeader_)
        model.setAuxPaneName(auxHeader_->selectedItemID());
    if (indexPane_ && !indexPane_->selectedDocumentIndexID().isEmpty())
        model.setSelectedDocumentIndexID(indexPane_->selectedDocumentIndexID());
}

void VXTarsinDocumentWindow::applyStoredWindowState(bool reloading)
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    if (!model)
        return;
    if (indexPane_ && !model->selectedDocumentIndexID().isEmpty())
        indexPane_->setSelectedDocumentIndexID(model->selectedDocumentIndexID());
    // A tab that is not there gives the first, the outline.
    if (auxHeader_)
        auxHeader_->selectItemWithID(model->auxPaneName());
    const int64_t width = restorableSidePaneWidth(model->outlineViewWidth());
    if (width != model->outlineViewWidth())
        VXLog_imp(1, "applyStoredWindowState, side pane width %lld out of range: %lld taken",
                  static_cast<long long>(model->outlineViewWidth()), static_cast<long long>(width));
    split_->setAuxWidth(width);
    if (model->outlineViewOpen() != split_->auxVisible())
        split_->toggleAuxDisplay();
    const QString stored = model->storedWindowFrameString();
    if (!reloading && !stored.isEmpty() && !window_->isFullScreen() && pf::ui::Application::shared()) {
        const pf::Size minimum{split_->minWidth(), 300};
        if (std::optional<pf::Rect> frame = restorableFrame(stored, pf::ui::Application::screens(), minimum))
            window_->setContentRect(*frame);
        else
            VXLog_imp(1, "applyStoredWindowState, window frame \"%@\" out of reach: the window opens where a new one does",
                      stored);
    }
    placeDivider();
    takeStoredCurrentAspect(*model);
}

void VXTarsinDocumentWindow::takeStoredCurrentAspect(const VXTarsinDocumentModel& model)
{
    // A pane that is not there (a split since undone, or a figure of
    // another hand) leaves the first in front.
    const std::vector<VXDocumentAspect*> aspects = allAspects();
    const int32_t stored = model.currentAspectIndex();
    if (stored < 0 || size_t(stored) >= aspects.size()) {
        if (stored != 0)
            VXLog_imp(1, "applyStoredWindowState, pane %d is not there: the first takes the keyboard", stored);
        return;
    }
    currentAspect_ = aspects[size_t(stored)];
}

void VXTarsinDocumentWindow::reapplyStoredWindowState()
{
    storedStateToReapply_ = false;
    // The keyboard goes with the stored pane when a pane had it.
    const bool paneHadKeyboard = currentAspect_ && currentAspect_->documentIsFocused();
    // The panes the document was saved with, each with its selection, zoom
    // and spread; a pane that went stays gone, and the one in front is the
    // first when its own went.
    configureAspects(false);
    scanAspects([](VXDocumentAspect& aspect) { aspect.loadUIAndViewSettings(); });
    applyStoredWindowState(true);
    if (paneHadKeyboard && currentAspect_)
        currentAspect_->focus();
}
