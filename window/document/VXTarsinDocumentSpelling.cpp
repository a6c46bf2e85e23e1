// A document's spelling: its own checker, whose ignored words it keeps and
// saves; the whole text checked again in the background after a load (when
// spelling is checked as the user types) and whenever a word list changes,
// the new marks put into the text, and shown by the panes, once that check
// is done.

#include "window/document/VXTarsinDocument.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/NotificationCenter.h"
#include "pf/ui/Timer.h"

namespace {

// How often a check in the background is looked at.
constexpr double kSpellingCheckPollSeconds = 0.05;

} // namespace

void VXTarsinDocument::addSpellingObservers()
{
    auto& center = pf::NotificationCenter::defaultCenter();
    spellAsYouTypeState_ = VXTextEditor::defaultSpellAsYouTypeMode();
    // A word ignored here passes in this document only.
    observers_.push_back(center.addObserver(VXSpellCheckerIgnoredWordListChanged, &spellChecker_,
                                            [this](const pf::Notification&) { checkSpellingInBackground(true); }));
    // Learned words are the user's: every document that marks words as they
    // are typed checks again, whichever document learned it.
    observers_.push_back(center.addObserver(VXSpellCheckerLearnedWordListChanged, nullptr,
                                            [this](const pf::Notification&) {
                                                if (spellAsYouTypeState_ != 0)
                                                    checkSpellingInBackground(true);
                                            }));
    // The setting in force for documents already open too.
    observers_.push_back(center.addObserver(VXTextEditorSettingsDidChangeNotification, nullptr,
                                            [this](const pf::Notification&) { textEditorSettingsChanged(); }));
}

void VXTarsinDocument::textEditorSettingsChanged()
{
    const int32_t mode = VXTextEditor::defaultSpellAsYouTypeMode();
    if (mode != spellAsYouTypeState_) {
        const int32_t was = spellAsYouTypeState_;
        spellAsYouTypeState_ = mode;
        if (mode == 0) {
            spellingCheckTimer_.reset();
            documentModel_->removeSpellingMarks();
            if (windowSide_)
                windowSide_->spellingMarksChangedInEveryPane();
        } else if (was == 0) {
            checkSpellingInBackground(false);
        }
    }
    adjustUndoManagerToPreferences();
}

void VXTarsinDocument::checkSpellingAfterLoading()
{
    spellAsYouTypeState_ = VXTextEditor::defaultSpellAsYouTypeMode();
    if (spellAsYouTypeState_ != 0)
        checkSpellingInBackground(false);
}

void VXTarsinDocument::checkSpellingInBackground(bool force)
{
    documentModel_->checkSpellingInEntireDocument(force);
    if (!documentModel_->spellingCheckIsRunning() || (spellingCheckTimer_ && spellingCheckTimer_->isValid()))
        return;
    spellingCheckTimer_ = pf::ui::Timer::scheduled(kSpellingCheckPollSeconds, true, [this] { finishSpellingCheckWhenDone(); });
}

void VXTarsinDocument::finishSpellingCheckWhenDone()
{
    if (documentModel_->spellingCheckIsRunning())
        return;
    // Stopped, not dropped: this runs inside the timer's own tick.
    if (spellingCheckTimer_)
        spellingCheckTimer_->invalidate();
    if (documentModel_->finishSpellingCheck() && windowSide_)
        windowSide_->spellingMarksChangedInEveryPane();
}

void VXTarsinDocument::stopSpellingCheck()
{
    spellingCheckTimer_.reset();
    // A check in the background reads this document's checker.
    if (documentModel_ && documentModel_->spellingCheckIsRunning())
        documentModel_->finishSpellingCheck();
}
