/*
 * Checks a document's spelling on a second thread without touching the text being edited. The
 * constructor makes a deep enough copy on the calling thread and starts the worker, which writes
 * its marks into that copy alone; the marks are carried to the live text later, on request.
 * Copying and carrying back both walk the same nested texts, in notes, text boxes, table cells and
 * floating elements, so a new kind of nested text must be added to both. Whatever reads the copy
 * from outside first waits for the worker to end.
 */
#include "document/model/VXDocumentSpellingCheck.h"

#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "structures/notes/VXNote.h"
#include "structure-operations/spelling/VXSpellingMarks.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"

#include <functional>

namespace {

// The keys of nested objects whose texts editors change in place: the copy
// needs its own.
const QString* const kSpellingCopiedTextKeys[] = {&kInlineNoteKey, &kInlineElementObjectKey, &kInlineTableRowGroupKey,
                                                  &kFloatingElementsKey};
// Immutable inline objects whose shown texts a check marks by replacing them.
const QString* const kSpellingInlineTextKeys[] = {&kHyperlinkKey, &kInlineExternalCitationKey, &kInlineAutotitleKey};

// Calls `visit` with each run of the key that holds a value.
void forEachSpellingRunOfKey(const pf::AttributedString* text, const QString& key,
                             const std::function<void(pf::Object*, pf::Range)>& visit)
{
    // The length is read once, so a visitor may replace or remove attributes in its run but must
    // not insert or delete characters. With length 10 and a value on units 3 to 5, the loop sees
    // an empty run at 0, visits the run at 3 with length 3, then goes on from 6.
    const uint64_t length = text->length();
    for (uint64_t position = 0; position < length;) {
        pf::Range run{};
        pf::Object* value = text->attributeAtIndexLongestEffectiveRangeInRange(key, position, &run,
                                                                             pf::makeRange(position, length - position));
        if (value)
            visit(value, run);
        // Steps at least one unit even if the run comes back empty, so the loop ends.
        position = run.location + run.length > position ? run.location + run.length : position + 1;
    }
}

// Boxes without text are left out, and the order is that of the container. Applying marks pairs
// the boxes of two containers by index, so both sides have to be collected through this function.
// The pointers are not retained and hold only while the container keeps its boxes.
std::vector<VXTextBox*> floatingTextBoxesOf(pf::Object* value)
{
    std::vector<VXTextBox*> boxes;
    if (auto* container = pf::as<VXFloatingElementsContainer>(value))
        for (const auto& element : container->allTextBoxes())
            if (auto* box = element ? pf::as<VXTextBox>(element->graphicObject()) : nullptr; box && box->mutableTextString())
                boxes.push_back(box);
    return boxes;
}

} // namespace

// The copy is made in the initializer list, before the thread exists, so the live text is read
// only on the caller's thread. Making it also fills inlineTextOriginals_, which therefore has to
// be declared before copy_ in the class. The checker is used by the worker through a plain pointer
// and must live until the worker ends.
VXDocumentSpellingCheck::VXDocumentSpellingCheck(const pf::AttributedString* mainText, VXSpellChecker* checker)
    : copy_(frozenCopyOfText(mainText))
{
    thread_ = std::thread([this, checker] {
        // A text of 12 units is checked over the first 11. The test for an empty text keeps the
        // unsigned subtraction from wrapping to a huge length.
        const uint64_t length = copy_->length();
        // The end of the text is no word.
        checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlinesProgressNotifier(
            copy_.get(), pf::makeRange(0, length > 0 ? length - 1 : 0), checker, true, true, true, true, nullptr);
        // Set last, when all marks are in the copy, so whoever sees it set need not expect a long
        // wait.
        done_.store(true);
    });
}

// The worker uses members of this object, and destroying a std::thread that is still joinable ends
// the program, so the destructor blocks until the check is through.
VXDocumentSpellingCheck::~VXDocumentSpellingCheck() { waitUntilDone(); }

void VXDocumentSpellingCheck::waitUntilDone()
{
    // After the first join the thread is no longer joinable, so further calls return at once.
    if (thread_.joinable())
        thread_.join();
}

// The copy still belongs to this object; the pointer is good only as long as the check lives.
pf::MutableAttributedString* VXDocumentSpellingCheck::markedCopy()
{
    waitUntilDone();
    return copy_.get();
}

// Calls itself for each nested text it copies, so a note inside a table cell gets its own text as
// well.
pf::Ref<pf::MutableAttributedString> VXDocumentSpellingCheck::frozenCopyOfText(const pf::AttributedString* text)
{
    pf::Ref<pf::MutableAttributedString> copy = text->mutableCopy();
    for (const QString* key : kSpellingInlineTextKeys)
        forEachSpellingRunOfKey(copy.get(), *key, [&](pf::Object* value, pf::Range run) {
            // Remembers which object stood here before the checker can replace it with a marked
            // one. The copy's address is part of the key because the same location occurs in
            // nested texts too. The retained reference keeps the original alive, so no new object
            // can take its address and pass the identity test when marks are applied.
            inlineTextOriginals_[{copy.get(), run.location}] = pf::Ref<pf::Object>(value);
        });
    auto replaceWith = [&](const QString& key, pf::Range run, pf::Ref<pf::Object> value) {
        // When no replacement could be made, the copy keeps the value it already had.
        if (value)
            copy->addAttributeValueRange(key, value, run);
    };
    forEachSpellingRunOfKey(copy.get(), kInlineNoteKey, [&](pf::Object* value, pf::Range run) {
        auto* note = pf::as<VXNote>(value);
        if (!note || !note->text())
            return;
        pf::Ref<VXNote> frozen = VXNote::initWithTextStreamRuntimeID(frozenCopyOfText(note->text()).get(),
                                                                     note->stream().get(), note->runtimeID());
        // Without a note class to copy into, the note is left out of the
        // copy rather than shared with the live text.
        if (frozen)
            replaceWith(kInlineNoteKey, run, frozen);
        else
            copy->removeAttributeRange(kInlineNoteKey, run);
    });
    forEachSpellingRunOfKey(copy.get(), kInlineElementObjectKey, [&](pf::Object* value, pf::Range run) {
        if (auto* box = pf::as<VXTextBox>(value); box && box->mutableTextString())
            replaceWith(kInlineElementObjectKey, run,
                        box->textBoxByReplacingText(frozenCopyOfText(box->mutableTextString()).get()));
    });
    forEachSpellingRunOfKey(copy.get(), kInlineTableRowGroupKey, [&](pf::Object* value, pf::Range run) {
        auto* rowGroup = pf::as<VXTableRowGroupInterface>(value);
        if (!rowGroup)
            return;
        // The cells' texts go through frozenCopyOfText again, so that what is nested in them is
        // copied too. The group is put into the text only after its cells are done.
        pf::Ref<pf::Object> frozen = rowGroup->copyRowGroup();
        if (auto* frozenGroup = pf::as<VXTableRowGroupInterface>(frozen.get()))
            for (uint64_t i = 0; i < frozenGroup->cellCount(); ++i)
                if (VXTableCellInterface* cell = frozenGroup->cellAtIndex(i); cell && cell->contents())
                    cell->contents()->setAttributedString(frozenCopyOfText(cell->contents()).get());
        replaceWith(kInlineTableRowGroupKey, run, frozen);
    });
    forEachSpellingRunOfKey(copy.get(), kFloatingElementsKey, [&](pf::Object* value, pf::Range run) {
        if (auto* container = pf::as<VXFloatingElementsContainerInterface>(value))
            replaceWith(kFloatingElementsKey, run, container->duplicate());
    });
    return copy;
}

// True only if there is a live text and all its parts still matched. After false some marks may
// have been applied, since parts that did match keep theirs.
bool VXDocumentSpellingCheck::applyMarksToText(pf::MutableAttributedString* live)
{
    waitUntilDone();
    return live && applyMarksFromTo(copy_.get(), live);
}

bool VXDocumentSpellingCheck::applyMarksFromTo(pf::MutableAttributedString* from, pf::MutableAttributedString* to)
{
    // Marks follow characters: a text whose characters changed is left as
    // it is, to be marked by the next check.
    if (from->length() != to->length() || from->string() != to->string())
        return false;
    const pf::Range whole = pf::makeRange(0, to->length());
    // Old marks go first, because the loop below only adds: a word that was marked before and is
    // now found correct has no run in the copy that would clear it.
    to->removeAttributeRange(kCharacterSpellingKey, whole);
    forEachSpellingRunOfKey(from, kCharacterSpellingKey,
                            [&](pf::Object* mark, pf::Range run) { to->addAttributeValueRange(kCharacterSpellingKey, pf::Ref<pf::Object>(mark), run); });

    // Only ever lowered, and not used to skip work: a note edited since the copy was made is
    // passed over while the rest of the text still gets its marks.
    bool matched = true;
    for (const QString* key : kSpellingInlineTextKeys)
        forEachSpellingRunOfKey(from, *key, [&](pf::Object* marked, pf::Range run) {
            const auto original = inlineTextOriginals_.find({from, run.location});
            // Compares identity, not content: if a hyperlink at 7 was exchanged for another object
            // during the check, the marked version belongs to the old one and putting it in would
            // undo the edit.
            if (original != inlineTextOriginals_.end() && to->attributeAtIndex(*key, run.location, nullptr) == original->second.get())
                to->addAttributeValueRange(*key, pf::Ref<pf::Object>(marked), run);
            else
                matched = false;
        });
    forEachSpellingRunOfKey(from, kInlineNoteKey, [&](pf::Object* value, pf::Range run) {
        auto* fromNote = pf::as<VXNote>(value);
        auto* toNote = pf::as<VXNote>(to->attributeAtIndex(kInlineNoteKey, run.location, nullptr));
        if (!fromNote || !toNote || !fromNote->text() || !toNote->text() ||
            !applyMarksFromTo(fromNote->text(), toNote->text()))
            matched = false;
        else
            toNote->flushCaches();
    });
    forEachSpellingRunOfKey(from, kInlineElementObjectKey, [&](pf::Object* value, pf::Range run) {
        auto* fromBox = pf::as<VXTextBox>(value);
        auto* toBox = pf::as<VXTextBox>(to->attributeAtIndex(kInlineElementObjectKey, run.location, nullptr));
        // Elements in the copy that are no text boxes, or have no text, had nothing to check and
        // do not count as a mismatch.
        if (fromBox && fromBox->mutableTextString() &&
            (!toBox || !toBox->mutableTextString() || !applyMarksFromTo(fromBox->mutableTextString(), toBox->mutableTextString())))
            matched = false;
    });
    forEachSpellingRunOfKey(from, kInlineTableRowGroupKey, [&](pf::Object* value, pf::Range run) {
        auto* fromGroup = pf::as<VXTableRowGroupInterface>(value);
        auto* toGroup = pf::as<VXTableRowGroupInterface>(to->attributeAtIndex(kInlineTableRowGroupKey, run.location, nullptr));
        // Cells are paired by index, so a different number of cells rules out the whole table
        // before any cell is marked.
        if (!fromGroup || !toGroup || fromGroup->cellCount() != toGroup->cellCount()) {
            matched = false;
            return;
        }
        for (uint64_t i = 0; i < fromGroup->cellCount(); ++i) {
            VXTableCellInterface* fromCell = fromGroup->cellAtIndex(i);
            VXTableCellInterface* toCell = toGroup->cellAtIndex(i);
            if (!fromCell || !toCell || !fromCell->contents() || !toCell->contents() ||
                !applyMarksFromTo(fromCell->contents(), toCell->contents()))
                matched = false;
        }
    });
    forEachSpellingRunOfKey(from, kFloatingElementsKey, [&](pf::Object* value, pf::Range run) {
        const std::vector<VXTextBox*> fromBoxes = floatingTextBoxesOf(value);
        const std::vector<VXTextBox*> toBoxes = floatingTextBoxesOf(to->attributeAtIndex(kFloatingElementsKey, run.location, nullptr));
        // With three boxes in the copy and two in the live text, index pairing could set marks on
        // the wrong box, so none is touched.
        if (fromBoxes.size() != toBoxes.size()) {
            matched = false;
            return;
        }
        for (size_t i = 0; i < fromBoxes.size(); ++i)
            if (!applyMarksFromTo(fromBoxes[i]->mutableTextString(), toBoxes[i]->mutableTextString()))
                matched = false;
    });
    return matched;
}
