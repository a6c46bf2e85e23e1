#pragma once
// Asked when a new autotitle configuration lacks streams whose autotitles
// are still in the text: for each such stream, the stream of the new
// configuration its autotitles move to, or "Delete Auto-Title". Each row
// starts on the stream of the same name, else the last stream of the same
// kind (heading or caption) and level, else deletion.

#include "structures/autotitles/VXAutotitleConfiguration.h"

#include "pf/Dictionary.h"
#include "pf/ui/Window.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace pf {
class AttributedString;
}
namespace pf::ui {
class PopUpButton;
}

class VXAutotitleStreamReassignmentSheet {
public:
    // One row per deleted identification, sorted by the old streams' names.
    VXAutotitleStreamReassignmentSheet(const QStringList& deletedStreams, VXAutotitleConfiguration* oldConfiguration,
                                       VXAutotitleConfiguration* newConfiguration);
    ~VXAutotitleStreamReassignmentSheet();

    // The identification in the new configuration the old stream's
    // autotitles are proposed to move to; a null QString for deletion.
    static QString proposedTargetForStream(const VXAutotitleStream* oldStream, const VXAutotitleConfiguration* newConfiguration);

    // What the text's autotitles become when the old configuration gives
    // way to the new one: each stream the text uses stays, or, when the new
    // configuration lacks it, goes where the person says in the sheet (run
    // over the parent). False, and no changes, when they cancel, unless the
    // change cannot be refused any more: then a Cancel takes the proposals
    // the rows started on.
    static bool figureOutChangesForNewConfiguration(VXAutotitleConfiguration* oldConfiguration,
                                                    VXAutotitleConfiguration* newConfiguration,
                                                    const pf::AttributedString* text, pf::ui::Window* parent,
                                                    pf::Ref<pf::Dictionary>* changes, bool cancelTakesProposals = false);
    // Where the sheet runs: modally over the parent unless set; tests
    // answer for the person (1 for OK).
    using Runner = std::function<int(VXAutotitleStreamReassignmentSheet&, pf::ui::Window* parent)>;
    static void setRunner(Runner runner);

    // Runs the sheet over the parent; 1 for OK, 0 for Cancel.
    int runSheetForWindow(pf::ui::Window* parent);
    void ok();
    void cancel();

    // Each deleted identification to its target identification, or to the
    // null object for deletion.
    pf::Ref<pf::Dictionary> reassignmentDictionary() const;
    // The rows' old identifications, in order, and their pop-ups.
    const QStringList& rows() const { return rows_; }
    pf::ui::PopUpButton* popupAtRow(size_t row) const { return row < popups_.size() ? popups_[row] : nullptr; }
    pf::ui::Window* window() const { return window_.get(); }

private:
    void finish(int code);

    QStringList rows_;
    std::vector<pf::ui::PopUpButton*> popups_;   // none for rows beyond the sheet
    pf::Ref<pf::MutableDictionary> hidden_ = pf::MutableDictionary::create();
    std::unique_ptr<pf::ui::Window> window_;
    int code_ = 0;
    bool running_ = false;
};
