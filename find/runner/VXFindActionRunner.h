#pragma once
// Applies find-and-replace actions to a private copy of a document's main
// text, phase by phase (the main text with its table cells, then the notes),
// so that it can run off the main thread and be stopped; the caller puts the
// copy back into the document with undo.
//
// Progress is reported at most every 0.1 s (and at the end of each phase);
// `abort` stops the running apply at its next replacement. A search stopped
// by the matcher's budget ends the apply too: `lastStatus` says so, with the
// phase it stopped in, and what was replaced before stays in the copy.
// Headers, footers and floating text boxes are not visited yet.

#include "find/expressions/VXRegexGroup.h"
#include "find/matching/VXRegexSearch.h"

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"

#include <QString>

#include <atomic>
#include <functional>

class VXAutotitleConfiguration;
class VXChangeAuthor;
class VXNoteStreamContainer;

class VXFindActionRunner : public pf::Object {
public:
    static pf::Ref<VXFindActionRunner> create() { return pf::make<VXFindActionRunner>(); }

    void setAutotitleConfiguration(const VXAutotitleConfiguration* configuration) { environment_.autotitleConfiguration = configuration; }
    void setNoteStreamContainer(const VXNoteStreamContainer* container) { environment_.noteStreamContainer = container; }
    void setChangeAuthor(VXChangeAuthor* author) { environment_.changeAuthor = author; }
    void setHideDeletions(bool hide) { hideDeletions_ = hide; }
    void setApplicationProgressBlock(std::function<void(double)> block) { progress_ = std::move(block); }

    // The text to work on; drops the working copy and the count.
    void setDocumentString(const pf::AttributedString* text);
    // The working copy once a replacement was made, else the text given.
    const pf::AttributedString* documentString() const;
    pf::MutableAttributedString* mutableDocumentString();

    // Replaces every match; answers the replacements this call made.
    uint64_t applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
        const VXRegex& findRegex, const pf::Dictionary* searchAttributes, VXMatchOptions options,
        VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex, const pf::Dictionary* replaceAttributes);
    uint64_t replaceCount() const { return replaceCount_; }
    // Safe to call from another thread while an apply runs.
    void abort() { aborted_ = true; }

    // How the last apply ended: Found (or NotFound) when it ran through,
    // Stopped or Failed with the phase ("main text", "notes") and reason.
    VXRegexSearchResult::Status lastStatus() const { return lastStatus_; }
    const QString& lastPhase() const { return lastPhase_; }
    const QString& lastReason() const { return lastReason_; }

    const char* className() const override { return "VXFindActionRunner"; }

private:
    bool mainTextPhase(const VXRegex& findRegex, const pf::Dictionary* searchAttributes, VXMatchOptions options,
                       VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex,
                       const pf::Dictionary* replaceAttributes, uint64_t* count);
    bool notesPhase(const VXRegex& findRegex, const pf::Dictionary* searchAttributes, VXMatchOptions options,
                    VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex,
                    const pf::Dictionary* replaceAttributes, uint64_t* count);
    // Every match in one flat text (a note's); false when a search stopped.
    bool replaceAllInText(pf::MutableAttributedString* text, const VXRegex& findRegex,
                          const pf::Dictionary* searchAttributes, VXMatchOptions options,
                          const VXRegexGroup& replaceRegex, const pf::Dictionary* replaceAttributes, uint64_t* count);
    bool stopWith(const VXRegexSearchResult& result, const QString& phase);
    void updatePhaseProgress(double progress, bool force);

    pf::Ref<pf::AttributedString> documentString_;
    pf::Ref<pf::MutableAttributedString> mutableDocumentString_;
    uint64_t replaceCount_ = 0;
    VXReplaceEnvironment environment_;
    bool hideDeletions_ = false;
    std::function<void(double)> progress_;
    double lastProgressTime_ = -1;
    std::atomic<bool> aborted_{false};
    VXRegexSearchResult::Status lastStatus_ = VXRegexSearchResult::NotFound;
    QString lastPhase_;
    QString lastReason_;
};
