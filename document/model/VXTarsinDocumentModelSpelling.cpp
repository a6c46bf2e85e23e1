// Spelling over the whole document: the check that marks every text, the
// walk to the next misspelled word in reading order, suggestions for a word
// and the removal of all marks.

#include "document/model/VXTarsinDocumentModel.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/parts/VXDocumentPart.h"
#include "document/model/VXDocumentSpellingCheck.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/notes/VXNote.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "document/flow/VXPlannedPage.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "structure-operations/spelling/VXSpellChecker.h"
#include "structure-operations/spelling/VXSpellingMarks.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "text/locations/VXTextLocationAccess.h"
#include "text/ranges/VXWordRanges.h"
#include "structures/textmodel/VXEditableTextModel.h"

namespace {

bool isMissingTextLocation(VXTextLocation location) { return VXTextLocationRootOffset(location) == pf::NotFound; }

// The marks the pages drew are made again from the text's marks when next drawn.
void clearSpellingMarksRenderingOfPages(const pf::Array* plannedPages)
{
    if (plannedPages)
        for (const auto& page : *plannedPages)
            if (auto* planned = pf::as<VXPlannedPage>(page.get()))
                planned->clearSpellingMarksRendering();
}

} // namespace

void VXTarsinDocumentModel::checkSpellingInEntireDocument(bool force)
{
    // Very long documents are checked in full only when asked to be.
    if (!force && mainTextString()->length() >= kSpellingCheckUnforcedLengthLimit)
        return;
    VXSpellChecker* checker = owner_ ? owner_->spellCheckerForDocumentModel(this) : nullptr;
    // A newer check supersedes one still running; its marks are dropped.
    spellingCheck_.reset();
    spellingCheck_ = std::make_unique<VXDocumentSpellingCheck>(mainTextString(), checker);
}

bool VXTarsinDocumentModel::spellingCheckIsRunning() const { return spellingCheck_ && !spellingCheck_->isDone(); }

bool VXTarsinDocumentModel::finishSpellingCheck()
{
    if (!spellingCheck_)
        return false;
    std::unique_ptr<VXDocumentSpellingCheck> check = std::move(spellingCheck_);
    textModel_->startModification();
    const bool complete = check->applyMarksToText(mainTextString());
    // Marks are drawn with the text: all of it is set again, and the marks
    // drawn before (of words that may no longer be misspelled) go.
    clearSpellingMarksRenderingOfPages(plannedPages_.get());
    textModel_->flowAllText(false);
    textModel_->endModification();
    return complete;
}

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::findNextMisspelledWordStartAtSpellChecker(
    const VXDocumentTextRange* start, VXSpellChecker* checker)
{
    if (!start)
        return nullptr;
    pf::Ref<VXDocumentTextRange> from(const_cast<VXDocumentTextRange*>(start));
    // A start inside a word checks that word from its beginning.
    if (pf::Ref<pf::AttributedString> startText = attributedStringAtRange(start)) {
        // A start just behind a word (where the previous find left off)
        // does not go back into it.
        const uint64_t offset = start->fineOffset();
        const pf::Range word = getWordRangeAtOffsetExcludeEOT(startText.get(), offset, true);
        if (word.location != pf::NotFound && word.location < offset && offset < word.location + word.length)
            from = start->locationBySettingFineOffset(word.location);
    }
    pf::Ref<VXDocumentPart> part = from->documentPartRef();
    VXTextLocation location = from->location();
    // Every note is entered once and left behind its placeholder, so the
    // walk ends; the bound only guards against texts no walk makes.
    for (uint64_t round = 0; part && round <= mainTextString()->length() + 1; ++round) {
        pf::Ref<pf::AttributedString> text = stringForDocumentPart(part.get());
        if (!text)
            return nullptr;
        const VXTextLocationRange word =
            checkSpellingStartingAtTextLocationSpellCheckerAutotitleConfiguration(text.get(), location, checker,
                                                                                 autotitleConfiguration());
        const bool hasWord = !isMissingTextLocation(word.location);
        if (part->type() == kDP_Note) {
            if (hasWord)
                return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(part, word);
            const VXTextLocation placeholder = findNoteTextLocationWithDocumentPart(mainTextString(), part.get());
            if (isMissingTextLocation(placeholder))
                return nullptr;
            location = VXTextLocationStepOneCharacter(placeholder);
            part = VXDocumentPart::mainColumnPart();
            continue;
        }
        const VXTextLocation note = searchForNextNoteStartingAtNoteStreamBackwards(text.get(), location, nullptr, false);
        const bool hasNote = !isMissingTextLocation(note);
        if (!hasWord && !hasNote)
            return nullptr;
        if (hasWord && (!hasNote || VXTextLocationsCompare(note, word.location) != -1))
            return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(part, word);
        pf::Dictionary* attributes = attributesAtTextLocation(text.get(), note);
        auto* noteObject = attributes ? pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey)) : nullptr;
        if (!noteObject)
            return nullptr;
        part = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(noteObject->runtimeID(), note));
        location = VXTextLocationMakePlain(0);
    }
    return nullptr;
}

std::optional<QStringList> VXTarsinDocumentModel::guessesForWordRangeSpellChecker(const VXDocumentTextRange* range,
                                                                                  VXSpellChecker* checker)
{
    pf::Ref<pf::AttributedString> text = range ? attributedStringAtRange(range) : nullptr;
    if (!text || !checker)
        return std::nullopt;
    const pf::Range word = range->fineRange();
    if (word.location >= text->length())
        return std::nullopt;
    VXTextLanguage* language = resolveTextLanguage(text->attributesAtIndex(word.location, nullptr));
    const QString spelling = language ? language->spellingLanguage() : QString();
    if (spelling.isEmpty())
        return std::nullopt;
    return checker->guessesForWordRangeInStringLanguage(word, text->string(), spelling);
}

QString VXTarsinDocumentModel::substringAtRange(const VXDocumentTextRange* range)
{
    pf::Ref<pf::AttributedString> text = range ? attributedStringAtRange(range) : nullptr;
    if (!text)
        return QString();
    pf::Range fine = range->fineRange();
    fine.location = std::min(fine.location, text->length());
    fine.length = std::min(fine.length, text->length() - fine.location);
    return text->substringWithRange(fine);
}

void VXTarsinDocumentModel::removeSpellingMarks()
{
    // A check still running would bring its marks back.
    spellingCheck_.reset();
    textModel_->removeSpellingMarks();
    clearSpellingMarksRenderingOfPages(plannedPages_.get());
}
