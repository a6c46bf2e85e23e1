#include "find/document/VXDocumentReplaceAll.h"

#include "find/document/VXAttributedStringSearch.h"
#include "find/replace/VXMatchReplacement.h"

#include "editing/tables/access/VXCachingTableCellAccessor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/structures/editing/VXStringEditing.h"
#include "model/structures/notes/VXNote.h"
#include "model/text/editing/VXString.h"
#include "model/text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/MutableAttributedString.h"

namespace {

// Replaces every match in one text; false when a search stopped or failed
// (the result says why).
bool replaceAllInText(pf::MutableAttributedString* text, const VXRegex& findRegex,
                      const pf::Dictionary* searchAttributes, VXMatchOptions options, const VXRegexGroup& replaceRegex,
                      const pf::Dictionary* replaceAttributes, const VXReplaceEnvironment& environment,
                      const QString& phase, VXDocumentReplaceAllResult* result)
{
    uint64_t offset = 0;
    while (offset < text->length()) {
        const VXRegexSearchResult found = searchForRegexOptionsAttributesRangeBackwards(
            text, findRegex, options, searchAttributes, pf::makeRange(offset, text->length() - offset), false);
        if (found.status == VXRegexSearchResult::NotFound)
            return true;
        if (found.status != VXRegexSearchResult::Found) {
            result->status = found.status;
            result->phase = phase;
            result->reason = found.reason;
            return false;
        }
        const pf::Range match = found.wholeMatch();
        const std::optional<int64_t> change =
            replaceCharactersInLocation(text, VXTextLocationMakePlain(match.location), found.ranges, replaceRegex,
                                        replaceAttributes, true, environment, false);
        if (!change) {
            offset = match.location + 1;
            continue;
        }
        ++result->replacements;
        // Past the replacement (and a kept tracked deletion before it).
        offset = uint64_t(std::max<int64_t>(int64_t(match.location) + 1, int64_t(pf::maxRange(match)) + *change));
    }
    return true;
}

// The main text and its table cells, visited in reading order; the cells are
// edited through one accessor, flushed at the end.
bool replaceAllInMainText(pf::MutableAttributedString* text, const VXRegex& findRegex,
                          const pf::Dictionary* searchAttributes, VXMatchOptions options,
                          VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex,
                          const pf::Dictionary* replaceAttributes, const VXReplaceEnvironment& environment,
                          VXDocumentReplaceAllResult* result)
{
    const pf::Ref<VXCachingTableCellAccessor> cells = VXCachingTableCellAccessor::initWithContainerString(text);
    VXTextLocation location = VXTextLocationMakePlain(0);
    bool going = true;
    while (going) {
        VXTextLocation found = location;
        const VXRegexSearchResult match =
            searchForRegexAttributesOptionsLocationBackwardsMatchLocationAutotitleConfiguration(
                text, findRegex, searchAttributes, options, &found, false, matchLocation,
                environment.autotitleConfiguration);
        if (match.status == VXRegexSearchResult::NotFound)
            break;
        if (match.status != VXRegexSearchResult::Found) {
            result->status = match.status;
            result->phase = QStringLiteral("main text");
            result->reason = match.reason;
            going = false;
            break;
        }
        const pf::Range whole = match.wholeMatch();
        const std::optional<int64_t> change = replaceCharactersInLocation(
            text, found, match.ranges, replaceRegex, replaceAttributes, true, environment, false, cells.get());
        uint64_t next = whole.location + 1;
        if (change) {
            ++result->replacements;
            next = uint64_t(std::max<int64_t>(int64_t(whole.location) + 1, int64_t(pf::maxRange(whole)) + *change));
        }
        location = VXTextLocationMakeByChangingFineOffset(next, found);
    }
    cells->flush();
    return going;
}

} // namespace

VXDocumentReplaceAllResult replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
    VXTarsinDocumentModel* model, const VXRegex& findRegex, const pf::Dictionary* searchAttributes,
    VXMatchOptions options, VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex,
    const pf::Dictionary* replaceAttributes)
{
    VXDocumentReplaceAllResult result;
    model->willPerformEdit();
    VXReplaceEnvironment environment;
    environment.autotitleConfiguration = model->autotitleConfiguration();
    environment.noteStreamContainer = model->noteStreamContainer();
    environment.changeAuthor = model->changeAuthor();
    environment.timeStamp = VXTrackedEditTimeStampNow();
    model->wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        const pf::Ref<pf::MutableAttributedString> text = model->mainTextString()->mutableCopy();
        bool going = true;
        // Notes first: their placeholders do not move while only their
        // objects change.
        if (matchLocation & 0xF2) {
            const QString plain = text->string();
            for (qsizetype at = plain.indexOf(QChar(VXNoteCharacter)); going && at >= 0;
                 at = plain.indexOf(QChar(VXNoteCharacter), at + 1)) {
                auto* note = dynamic_cast<VXNote*>(text->attributeAtIndex(kInlineNoteKey, uint64_t(at), nullptr));
                if (!note)
                    continue;
                const pf::Ref<pf::MutableAttributedString> noteText = note->text()->mutableCopy();
                const uint64_t before = result.replacements;
                going = replaceAllInText(noteText.get(), findRegex, searchAttributes, options, replaceRegex,
                                         replaceAttributes, environment, QStringLiteral("notes"), &result);
                if (result.replacements == before)
                    continue;
                const pf::Ref<VXNote> changed =
                    VXNote::initWithTextStreamRuntimeID(noteText.get(), note->stream().get(), note->runtimeID());
                text->addAttributeValueRange(kInlineNoteKey, pf::Ref<pf::Object>(changed),
                                             pf::makeRange(uint64_t(at), 1));
            }
        }
        if (going && (matchLocation & 0xF5))
            replaceAllInMainText(text.get(), findRegex, searchAttributes, options, VXMatchLocation(matchLocation & 0xF5),
                                 replaceRegex, replaceAttributes, environment, &result);
        if (result.replacements > 0)
            model->mainTextWrapper()->setStringWithUndo(text.get());
    });
    if (result.status == VXRegexSearchResult::NotFound && result.replacements > 0)
        result.status = VXRegexSearchResult::Found;
    return result;
}
