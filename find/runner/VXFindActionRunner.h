#pragma once
// Applies find-and-replace actions to a private copy of a document's main
// text, phase by phase (the notes, the main text with its table cells and
// nested objects, the headers and footers of every page range, the floating
// text boxes), so that it can run off the main thread and be stopped; the
// caller puts the copy back into the document with undo.
//
// Progress is reported at most every 0.1 s (and at the end of each phase);
// `abort` stops the running apply at its next replacement. A search stopped
// by the matcher's budget ends the apply too: `lastStatus` says so, with the
// phase it stopped in, and what was replaced before stays in the copy.
// A note, header, footer or text box is copied only when its first
// replacement is made; a changed one is put back as a new object (or a new
// override of the page range), the others stay shared with the document.

#include "find/expressions/VXRegexGroup.h"
#include "find/matching/VXRegexSearch.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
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

    // Cross-reference target information refreshed by replacements in
    // autotitle titles, by target identifier.
    pf::MutableDictionary* xrefTargets();

    // Replaces every match; answers the replacements this call made.
    uint64_t applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
        const VXRegex& findRegex, const pf::Dictionary* searchAttributes, VXMatchOptions options,
        VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex, const pf::Dictionary* replaceAttributes);
    uint64_t replaceCount() const { return replaceCount_; }
    // Safe to call from another thread while an apply runs.
    void abort() { aborted_ = true; }

    // How the last apply ended: Found (or NotFound) when it ran through,
    // Stopped or Failed with the phase ("main text", "notes", "headers and
    // footers", "text boxes") and reason.
    VXRegexSearchResult::Status lastStatus() const { return lastStatus_; }
    const QString& lastPhase() const { return lastPhase_; }
    const QString& lastReason() const { return lastReason_; }

    const char* className() const override { return "VXFindActionRunner"; }

private:
    struct Action {
        const VXRegex& findRegex;
        const pf::Dictionary* searchAttributes;
        VXMatchOptions options;
        const VXRegexGroup& replaceRegex;
        const pf::Dictionary* replaceAttributes;
    };
    bool mainTextPhase(const Action& action, VXMatchLocation matchLocation, uint64_t* count);
    bool notesPhase(const Action& action, VXMatchLocation matchLocation, uint64_t* count);
    bool headersAndFootersPhase(const Action& action, uint64_t* count);
    bool textBoxesPhase(const Action& action, uint64_t* count);
    // Every match in the text of a note, header, footer or text box (and the
    // texts nested in it the match location selects). The text is copied on
    // the first replacement; *changed is that copy, else stays none. False
    // when a search stopped.
    bool replaceAllInPart(const pf::AttributedString* text, const Action& action, VXMatchLocation matchLocation,
                          bool skipInlines, const QString& phase, pf::Ref<pf::MutableAttributedString>* changed,
                          uint64_t* count);
    bool stopWith(const VXRegexSearchResult& result, const QString& phase);
    void updatePhaseProgress(double progress, bool force);

    pf::Ref<pf::AttributedString> documentString_;
    pf::Ref<pf::MutableAttributedString> mutableDocumentString_;
    uint64_t replaceCount_ = 0;
    pf::Ref<pf::MutableDictionary> xrefTargets_;
    VXReplaceEnvironment environment_;
    bool hideDeletions_ = false;
    std::function<void(double)> progress_;
    double lastProgressTime_ = -1;
    std::atomic<bool> aborted_{false};
    VXRegexSearchResult::Status lastStatus_ = VXRegexSearchResult::NotFound;
    QString lastPhase_;
    QString lastReason_;
};
