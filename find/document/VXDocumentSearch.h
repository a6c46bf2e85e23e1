#pragma once
// Find next over a whole document: the main text, every note stream by
// stream, the headers and footers of every page range and page type, and
// the floating text boxes, forwards in that order or backwards in the
// reverse, with one wrap-around for a new search.
//
// A search's position between texts and inside one is a VXDocumentSearchState;
// the phase machine moves it from text to text. Each found range names the
// text it lies in by its document part. The search keeps what the last one
// was (expression, attributes, options, location, the range found and its
// captures), so that repeating a search that failed starts again from the
// top, and one that found something goes on after it.
//
// A search the matcher's budget stopped ends the whole find with no range;
// `lastStatus` says Stopped and `lastReason` why, so the caller can tell it
// from "not found".

#include "find/document/VXDocumentReplaceAll.h"
#include "find/document/VXFindAnswer.h"
#include "find/expressions/VXRegex.h"
#include "find/expressions/VXRegexGroup.h"
#include "find/matching/VXRegexSearch.h"

#include "text/locations/VXDocumentTextRange.h"
#include "text/locations/VXTextLocation.h"

#include "pf/Dictionary.h"

#include <QString>

#include <optional>

class VXChangeAuthor;
class VXReference;
class VXTarsinDocumentModel;

struct VXDocumentSearchState {
    // 0 main text, 1 notes, 2 headers, 3 footers, 4 floating text boxes,
    // 5 a start in a floating element that is not a text box (becomes 0).
    int32_t phase = 0;
    // Backwards one past the stream being searched.
    uint64_t noteStreamIndex = 0;
    VXTextLocation noteSearchLocation = VXTextLocationMakePlain(0);
    // Backwards the end of the page range.
    uint64_t pageRangeStart = 0;
    int32_t pageType = 1;
    // Backwards one past the box; all bits set: not counted yet.
    uint64_t textBoxIndex = 0;
    // Where the next search in the current text starts; the plain location
    // with all bits set is the end of whichever text is searched.
    VXTextLocation location = VXTextLocationMakePlain(0);
    bool phaseContinues = false;
};

class VXDocumentSearch : public pf::Object {
public:
    static pf::Ref<VXDocumentSearch> initWithDocumentModel(VXTarsinDocumentModel* model)
    {
        return pf::make<VXDocumentSearch>(model);
    }
    explicit VXDocumentSearch(VXTarsinDocumentModel* model) : model_(model) {}

    // The next match after (before) the selection, document-wide, wrapping
    // once; none when there is none or the search was stopped.
    pf::Ref<VXDocumentTextRange> findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
        const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation matchLocation,
        const VXDocumentTextRange* selection, bool backwards);
    // One pass from the start location, no wrap, nothing recorded.
    pf::Ref<VXDocumentTextRange> findRegexAttributesMatchOptionsMatchLocationStartFromBackwards(
        const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation matchLocation,
        const VXDocumentTextRange* start, bool backwards);

    // The next match inside the selection (before its end backwards), in its
    // text and the texts nested there; no wrap. Repeating the search after
    // the match it found goes on through the selection first searched, which
    // keeps its place while replacements change its length. A match must lie
    // wholly inside the selection.
    pf::Ref<VXDocumentTextRange> findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationInRangeBackwards(
        const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation matchLocation,
        const VXDocumentTextRange* selection, bool backwards);
    // The same search without its record.
    pf::Ref<VXDocumentTextRange> searchForRegexAttributesMatchOptionsMatchLocationInRangeBackwardsMatches(
        const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation matchLocation,
        const VXDocumentTextRange* selection, bool backwards, VXRegexMatchResult* matches);
    // Replaces every match that lies wholly inside the selection (its own
    // text and the texts nested there) as one undo step; nothing outside the
    // selection changes. In the main text only the changed stretch is put
    // back, so only it is laid out again.
    VXDocumentReplaceAllResult replaceAllRegexInDocumentRangeSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
        const VXRegex& findRegex, const VXDocumentTextRange* selection, const pf::Dictionary* searchAttributes,
        VXMatchOptions options, VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex,
        const pf::Dictionary* replaceAttributes);

    VXDocumentSearchState searchStateForLocationBackwards(const VXDocumentTextRange* range, bool backwards) const;
    // After the selection (before it backwards), or the start (end) of the
    // document without one.
    VXDocumentSearchState documentSearchStateWithDocumentRangeBackwards(const VXDocumentTextRange* range,
                                                                         bool backwards) const;
    // Runs the phase machine from the state; the match's ranges go to
    // `matches` when given.
    pf::Ref<VXDocumentTextRange> matchRegexAttributesMatchOptionsMatchLocationBackwardsSearchStateMatches(
        const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation matchLocation,
        bool backwards, VXDocumentSearchState* state, VXRegexMatchResult* matches);

    // The restart rule: whether to search from the top, and whether this is
    // the same search as the last one.
    bool shouldRestartSearchFromTop(const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options,
                                    VXMatchLocation matchLocation, const VXDocumentTextRange* selection,
                                    bool* sameSearchAsLast) const;
    // The recorded match stays, but it no longer describes the text there:
    // only a new find may replace again.
    void didReplace(const VXDocumentTextRange* range)
    {
        lastDocumentTextRange_ = const_cast<VXDocumentTextRange*>(range);
        lastMatchReplaced_ = true;
    }

    // Replaces the match found last, when `range` is still that match: one
    // undoable change, tracked for the current author (not again inside an
    // object that author inserted). The range of the replacement; none when
    // the range is not the last match or the expression does not replace it.
    pf::Ref<VXDocumentTextRange> replaceRangeWithRegexAttributes(const VXDocumentTextRange* range,
                                                                 const VXRegexGroup& replaceExpression,
                                                                 const pf::Dictionary* replaceAttributes);

    // The next cross-reference after the selection (before it backwards) in
    // the main text and its notes: of any kind, broken (its target was laid
    // out nowhere) or unsettled (the flows gave up on it and it would show
    // another text now). None when there is none; the next call from the
    // same selection then starts from the top (the end).
    enum ReferenceKind : int32_t { kAnyReference = 0, kBrokenReference = 1, kUnsettledReference = 2 };
    pf::Ref<VXDocumentTextRange> findReferenceOfTypeStartingAtBackwards(int32_t kind, const VXDocumentTextRange* start,
                                                                        bool backwards);

    // For a range inside an autotitle, citation or hyperlink, the author
    // whose tracked insertion holds the object's placeholder; none for any
    // other range. A replacement inside an object its author inserted is
    // not tracked again.
    VXChangeAuthor* enclosingChangeAuthorForDocumentTextRange(const VXDocumentTextRange* range) const;

    bool lastSearchFailed() const { return lastSearchFailed_; }
    const VXDocumentTextRange* lastDocumentTextRange() const { return lastDocumentTextRange_.get(); }
    const VXRegexMatchResult& lastMatch() const { return lastMatch_; }
    // Found, NotFound, or Stopped/Failed with the reason, for the last run.
    VXRegexSearchResult::Status lastStatus() const { return lastStatus_; }
    const QString& lastReason() const { return lastReason_; }
    // The last run's answer: stopped and failed runs both say Stopped.
    VXFindAnswer lastAnswer() const { return VXFindAnswerFromStatus(lastStatus_); }

    // The matcher's budget for each text the finds search (replace-all keeps
    // the default one); a caller that goes on after a stop raises it for
    // that search.
    VXRegexWorkBudget workBudget() const { return workBudget_; }
    void setWorkBudget(VXRegexWorkBudget budget) { workBudget_ = budget; }

    const char* className() const override { return "VXDocumentSearch"; }

private:
    struct Query {
        const VXRegex& regex;
        const pf::Dictionary* attributes;
        VXMatchOptions options;
        bool backwards;
        VXRegexMatchResult* matches;
    };
    pf::Ref<VXDocumentTextRange> searchText(const Query& query, const pf::AttributedString* text,
                                            VXMatchLocation matchLocation, const VXAutotitleConfiguration* configuration,
                                            VXTextLocation* location, const pf::Ref<VXDocumentPart>& part,
                                            bool inFloatingBox);
    pf::Ref<VXDocumentTextRange> mainTextPhase(const Query& query, VXMatchLocation matchLocation,
                                               VXDocumentSearchState* state);
    pf::Ref<VXDocumentTextRange> notePhase(const Query& query, VXMatchLocation matchLocation,
                                           VXDocumentSearchState* state);
    pf::Ref<VXDocumentTextRange> hooterPhase(const Query& query, VXDocumentSearchState* state, bool header);
    pf::Ref<VXDocumentTextRange> floatingTextBoxPhase(const Query& query, VXDocumentSearchState* state);
    void didSearch(const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options,
                   VXMatchLocation matchLocation, const VXRegexMatchResult& match, const VXDocumentTextRange* found);
    bool referenceIsOfKind(const VXReference* reference, const pf::AttributedString* text, uint64_t offset,
                           int32_t kind) const;
    // The selection a repeated find in the selection goes on through.
    std::optional<VXTextLocationRange> recordedSelection(const pf::AttributedString* text,
                                                         const VXDocumentPart* part) const;
    void recordSelection(const pf::AttributedString* text, VXTextLocationRange searched);
    // Puts a changed text back into its part as one undoable change; the
    // main text takes only the stretch that changed.
    // False when the part could not take it (a note not in the main text).
    bool setChangedPartText(const VXDocumentPart* part, const pf::AttributedString* before,
                            const pf::AttributedString* after);
    bool stopped() const
    {
        return lastStatus_ == VXRegexSearchResult::Stopped || lastStatus_ == VXRegexSearchResult::Failed;
    }

    VXTarsinDocumentModel* model_;   // not owned: the search lives beside its document
    bool lastSearchFailed_ = false;
    pf::Ref<VXRegex> lastExpression_;
    pf::Ref<pf::Dictionary> lastAttributes_;
    VXMatchOptions lastOptions_ = 0;
    VXMatchLocation lastLocation_ = 0;
    pf::Ref<VXDocumentTextRange> lastDocumentTextRange_;
    VXRegexMatchResult lastMatch_{};
    bool lastMatchReplaced_ = false;
    VXRegexSearchResult::Status lastStatus_ = VXRegexSearchResult::NotFound;
    QString lastReason_;
    VXRegexWorkBudget workBudget_;
    // The selection a find in the selection searches: its start, how far
    // its end stands from the end of its text, and the character there, so
    // that it is found again after replacements inside it.
    bool inSelectionOn_ = false;
    VXTextLocation inSelectionStart_ = VXTextLocationMakePlain(0);
    uint64_t inSelectionDistanceFromEnd_ = 0;
    char16_t inSelectionNextCharacter_ = 0;
};
