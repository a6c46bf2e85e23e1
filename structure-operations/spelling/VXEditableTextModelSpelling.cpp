// The text model's whole-text spelling operations, kept with the spelling
// marks they apply: the text model holds the text, the spelling operations
// act on it, and what holds never includes what operates.

#include "structures/textmodel/VXEditableTextModel.h"

#include "structure-operations/spelling/VXSpellingMarks.h"

void VXEditableTextModel::checkSpellingInEntireDocument(VXSpellChecker* checker)
{
    inModificationBracket([&] {
        const uint64_t length = textWrapper_->length();
        // The end of the text is no word.
        checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlinesProgressNotifier(
            textWrapper_->attributedString(), pf::Range{0, length > 0 ? length - 1 : 0}, checker, true, true, true, true,
            nullptr);
        damageWholeText();
    });
}

void VXEditableTextModel::removeSpellingMarks()
{
    removeSpellingAttributesDigInTablesDigInInlinesDigInFloatingTextBoxes(textWrapper_->attributedString(), true, true,
                                                                          true, true);
}
