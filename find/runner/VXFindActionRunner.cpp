#include "find/runner/VXFindActionRunner.h"

#include "find/document/VXAttributedStringSearch.h"
#include "find/replace/VXMatchReplacement.h"

#include "editing/tables/access/VXCachingTableCellAccessor.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/structures/editing/VXStringEditing.h"
#include "model/structures/notes/VXNote.h"
#include "model/text/vocabulary/VXPlaceholderCharacters.h"

#include <QDateTime>

namespace {

double secondsNow() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

// Past a replacement (and a kept tracked deletion before it), never before
// one past the match's start.
uint64_t offsetAfterReplacement(pf::Range match, int64_t change)
{
    return uint64_t(std::max<int64_t>(int64_t(match.location) + 1, int64_t(pf::maxRange(match)) + change));
}

} // namespace

void VXFindActionRunner::setDocumentString(const pf::AttributedString* text)
{
    documentString_ = const_cast<pf::AttributedString*>(text);
    mutableDocumentString_ = nullptr;
    replaceCount_ = 0;
}

const pf::AttributedString* VXFindActionRunner::documentString() const
{
    return mutableDocumentString_ ? mutableDocumentString_.get() : documentString_.get();
}

pf::MutableAttributedString* VXFindActionRunner::mutableDocumentString()
{
    if (!mutableDocumentString_)
        mutableDocumentString_ = documentString_ ? documentString_->mutableCopy() : pf::MutableAttributedString::create();
    return mutableDocumentString_.get();
}

void VXFindActionRunner::updatePhaseProgress(double progress, bool force)
{
    if (!progress_)
        return;
    const double now = secondsNow();
    if (force || lastProgressTime_ < 0 || now - lastProgressTime_ > 0.1) {
        progress_(progress);
        lastProgressTime_ = now;
    }
}

bool VXFindActionRunner::stopWith(const VXRegexSearchResult& result, const QString& phase)
{
    lastStatus_ = result.status;
    lastPhase_ = phase;
    lastReason_ = result.reason;
    return false;
}

uint64_t VXFindActionRunner::applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
    const VXRegex& findRegex, const pf::Dictionary* searchAttributes, VXMatchOptions options,
    VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex, const pf::Dictionary* replaceAttributes)
{
    aborted_ = false;
    lastStatus_ = VXRegexSearchResult::NotFound;
    lastPhase_.clear();
    lastReason_.clear();
    lastProgressTime_ = -1;
    environment_.timeStamp = VXTrackedEditTimeStampNow();
    uint64_t count = 0;
    bool going = true;
    // Notes first: while only their objects change, their placeholders keep
    // their offsets for the main-text phase.
    if (going && (matchLocation & 0xF2) && !replaceRegex.containsMakeAutotitle() && !replaceRegex.containsMakeNote())
        going = notesPhase(findRegex, searchAttributes, options, matchLocation, replaceRegex, replaceAttributes, &count);
    if (going && !aborted_ && (matchLocation & 0xF5))
        mainTextPhase(findRegex, searchAttributes, options, VXMatchLocation(matchLocation & 0xF5), replaceRegex,
                      replaceAttributes, &count);
    if (lastStatus_ == VXRegexSearchResult::NotFound && count > 0)
        lastStatus_ = VXRegexSearchResult::Found;
    replaceCount_ += count;
    return count;
}

bool VXFindActionRunner::mainTextPhase(const VXRegex& findRegex, const pf::Dictionary* searchAttributes,
                                       VXMatchOptions options, VXMatchLocation matchLocation,
                                       const VXRegexGroup& replaceRegex, const pf::Dictionary* replaceAttributes,
                                       uint64_t* count)
{
    updatePhaseProgress(0, true);
    pf::MutableAttributedString* text = mutableDocumentString();
    const pf::Ref<VXCachingTableCellAccessor> cells = VXCachingTableCellAccessor::initWithContainerString(text);
    VXTextLocation location = VXTextLocationMakePlain(0);
    bool going = true;
    while (going && !aborted_) {
        VXTextLocation found = location;
        const VXRegexSearchResult match =
            searchForRegexAttributesOptionsLocationBackwardsMatchLocationAutotitleConfiguration(
                text, findRegex, searchAttributes, options, &found, false, matchLocation,
                environment_.autotitleConfiguration);
        if (match.status == VXRegexSearchResult::NotFound)
            break;
        if (match.status != VXRegexSearchResult::Found) {
            going = stopWith(match, QStringLiteral("main text"));
            break;
        }
        const pf::Range whole = match.wholeMatch();
        const std::optional<int64_t> change = replaceCharactersInLocation(
            text, found, match.ranges, replaceRegex, replaceAttributes, true, environment_, hideDeletions_, cells.get());
        uint64_t next = whole.location + 1;
        if (change) {
            ++*count;
            next = offsetAfterReplacement(whole, *change);
        }
        location = VXTextLocationMakeByChangingFineOffset(next, found);
        if (text->length() > 0)
            updatePhaseProgress(double(VXTextLocationRootOffset(location)) / double(text->length()), false);
    }
    cells->flush();
    updatePhaseProgress(1, true);
    return going;
}

bool VXFindActionRunner::replaceAllInText(pf::MutableAttributedString* text, const VXRegex& findRegex,
                                          const pf::Dictionary* searchAttributes, VXMatchOptions options,
                                          const VXRegexGroup& replaceRegex, const pf::Dictionary* replaceAttributes,
                                          uint64_t* count)
{
    uint64_t offset = 0;
    while (offset < text->length() && !aborted_) {
        const VXRegexSearchResult found = searchForRegexOptionsAttributesRangeBackwards(
            text, findRegex, options, searchAttributes, pf::makeRange(offset, text->length() - offset), false);
        if (found.status == VXRegexSearchResult::NotFound)
            return true;
        if (found.status != VXRegexSearchResult::Found)
            return stopWith(found, QStringLiteral("notes"));
        const pf::Range match = found.wholeMatch();
        const std::optional<int64_t> change =
            replaceCharactersInLocation(text, VXTextLocationMakePlain(match.location), found.ranges, replaceRegex,
                                        replaceAttributes, true, environment_, hideDeletions_);
        offset = match.location + 1;
        if (change) {
            ++*count;
            offset = offsetAfterReplacement(match, *change);
        }
    }
    return true;
}

bool VXFindActionRunner::notesPhase(const VXRegex& findRegex, const pf::Dictionary* searchAttributes,
                                    VXMatchOptions options, VXMatchLocation, const VXRegexGroup& replaceRegex,
                                    const pf::Dictionary* replaceAttributes, uint64_t* count)
{
    updatePhaseProgress(0, true);
    const pf::AttributedString* source = documentString();
    if (!source)
        return true;
    const QString plain = source->string();
    bool going = true;
    for (qsizetype at = plain.indexOf(QChar(VXNoteCharacter)); going && !aborted_ && at >= 0;
         at = plain.indexOf(QChar(VXNoteCharacter), at + 1)) {
        auto* note = dynamic_cast<VXNote*>(documentString()->attributeAtIndex(kInlineNoteKey, uint64_t(at), nullptr));
        if (!note)
            continue;
        const pf::Ref<pf::MutableAttributedString> noteText = note->text()->mutableCopy();
        uint64_t noteCount = 0;
        going = replaceAllInText(noteText.get(), findRegex, searchAttributes, options, replaceRegex,
                                 replaceAttributes, &noteCount);
        if (noteCount > 0) {
            const pf::Ref<VXNote> changed =
                VXNote::initWithTextStreamRuntimeID(noteText.get(), note->stream().get(), note->runtimeID());
            mutableDocumentString()->addAttributeValueRange(kInlineNoteKey, pf::Ref<pf::Object>(changed),
                                                            pf::makeRange(uint64_t(at), 1));
            *count += noteCount;
        }
        if (!plain.isEmpty())
            updatePhaseProgress(double(at + 1) / double(plain.size()), false);
    }
    updatePhaseProgress(1, true);
    return going;
}
