// The pane opens the autotitle configuration sheet (from the autotitle
// palette and the Style menu) and applies what the person made there: the
// new configuration in one undo step, the autotitles of deleted streams
// moved or deleted as the reassignment sheet says.

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/undo/VXUndoManager.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "window/sheets/VXAutotitleConfigurationSheet.h"
#include "window/sheets/VXAutotitleStreamReassignmentSheet.h"
#include "window/views/VXTextDocumentView.h"

#include "pf/Array.h"
#include "pf/String.h"
#include "pf/ui/Application.h"
#include "pf/ui/Window.h"

#include <memory>

namespace {

VXDocumentAspect::AutotitleConfigurationSheetRunner& configurationSheetRunner()
{
    static VXDocumentAspect::AutotitleConfigurationSheetRunner runner;
    return runner;
}

} // namespace

void VXDocumentAspect::setAutotitleConfigurationSheetRunner(AutotitleConfigurationSheetRunner runner)
{
    configurationSheetRunner() = std::move(runner);
}

void VXDocumentAspect::setAutotitleReassignmentSheetRunner(AutotitleReassignmentSheetRunner runner)
{
    VXAutotitleStreamReassignmentSheet::setRunner(std::move(runner));
}

bool VXDocumentAspect::canEditAutotitleConfiguration()
{
    return documentModel_ && documentModel_->autotitleConfiguration() && editingEnabled();
}

void VXDocumentAspect::editAutotitleConfiguration()
{
    if (!canEditAutotitleConfiguration()) {
        VXInterfaceServices::shared().beep();
        return;
    }
    // The stream of the selected autotitle, else the first one.
    const QStringList selected = selectedAutotitleStreams();
    const QString stream = selected.isEmpty() ? QString() : selected.first();
    // The sheet runs a loop of its own: it opens once the menu has closed,
    // if the pane is still there.
    pf::ui::Application::shared()->performLater([this, stream, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired())
            runAutotitleConfigurationSheet(stream, VXAutotitleMainFormat);
    });
}

void VXDocumentAspect::configureFormattingForStreamWithIDMention(const QString& streamIdentification, bool mention)
{
    if (!canEditAutotitleConfiguration()) {
        VXInterfaceServices::shared().beep();
        return;
    }
    const QString key = mention ? VXAutotitleMentionFormat : VXAutotitleMainFormat;
    pf::ui::Application::shared()->performLater([this, streamIdentification, key, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired())
            runAutotitleConfigurationSheet(streamIdentification, key);
    });
}

void VXDocumentAspect::runAutotitleConfigurationSheet(const QString& streamIdentification, const QString& formatKey)
{
    if (!canEditAutotitleConfiguration())
        return;
    VXAutotitleConfigurationSheet sheet;
    sheet.setupWithConfiguration(documentModel_->autotitleConfiguration(), streamIdentification, formatKey);
    pf::ui::Window* parent = documentView_ ? documentView_->window() : nullptr;
    const AutotitleConfigurationSheetRunner& runner = configurationSheetRunner();
    const bool ok = runner ? runner(sheet, parent) : sheet.runSheetForWindow(parent);
    // The pane may have lost its document while the sheet ran.
    if (ok && documentModel_)
        applyAutotitleConfiguration(sheet.autotitleConfiguration());
}

bool VXDocumentAspect::applyAutotitleConfiguration(VXAutotitleConfiguration* configuration)
{
    if (!documentModel_ || !configuration)
        return false;
    if (!editingEnabled()) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    // Held: the document may take another configuration while the sheet is up.
    const pf::Ref<VXAutotitleConfiguration> old(documentModel_->autotitleConfiguration());
    if (!old || old->isDeeplyEqualIgnoreStyleIDs(configuration, false))
        return false;
    // The sheet's copy is the document's from now on: keep it from the
    // sheet's later edits by taking one of its own.
    pf::Ref<VXAutotitleConfiguration> applied = pf::dynamicCast<VXAutotitleConfiguration>(configuration->copy());
    pf::Ref<pf::Dictionary> changes;
    pf::ui::Window* parent = documentView_ ? documentView_->window() : nullptr;
    if (!VXAutotitleStreamReassignmentSheet::figureOutChangesForNewConfiguration(
            old.get(), applied.get(), documentModel_->documentAttributedString(), parent, &changes)
        || !documentModel_)
        return false;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    VXUndoManager* undo = documentModel_->undoManager();
    if (undo) {
        undo->closeAllOpenGroups();
        // The change is a step of its own, never the end of the typing before.
        undo->setIgnoreNextLeaveOpen(true);
    }
    documentModel_->setAutotitleConfigurationChanges(applied.get(), changes.get());
    if (undo)
        undo->closeAllOpenGroups();
    return true;
}
