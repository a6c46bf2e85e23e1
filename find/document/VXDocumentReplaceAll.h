#pragma once
// Replace-all over a whole document: the main text and the text of every
// note, as one undo step of the document model.
//
// Every change goes into one copy of the main text (a changed note is put
// back as a new note object with the same runtime identifier under its
// placeholder); the stretch of it from the first change to the last goes
// back into the main text as one undoable change, so that only that stretch
// is laid out again. Undoing the replace-all gives the main text back, and
// the saved package is the same byte for byte, tracked or not. With track
// changes on, each replacement is a tracked change of the model's change
// author. A search
// stopped by the matcher's budget stops the replace-all and says in which
// phase; what was replaced before stays.

#include "find/expressions/VXRegexGroup.h"
#include "find/matching/VXRegexSearch.h"

#include <QString>

class VXTarsinDocumentModel;

struct [[nodiscard]] VXDocumentReplaceAllResult {
    uint64_t replacements = 0;
    VXRegexSearchResult::Status status = VXRegexSearchResult::NotFound;   // Stopped or Failed: see below
    QString phase;    // "main text" or "notes", where a search stopped or failed
    QString reason;

    // A search stopped before the end: more matches may stand after it.
    bool stopped() const { return status == VXRegexSearchResult::Stopped || status == VXRegexSearchResult::Failed; }
};

VXDocumentReplaceAllResult replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
    VXTarsinDocumentModel* model, const VXRegex& findRegex, const pf::Dictionary* searchAttributes,
    VXMatchOptions options, VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex,
    const pf::Dictionary* replaceAttributes);
