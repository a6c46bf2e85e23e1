// Tracked changes and comments: inserted and deleted text in revision groups
// by author and date, and each comment as a start mark where its text
// begins and, where it ends, an end mark with the comment itself.

#include "rtf/rtfexport/VXRTFExporter.h"

#include "rtf/rtfimport/VXRTFParser.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/changes/VXHiddenChangePacking.h"
#include "structures/objects/VXAnnotation.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "pf/MutableAttributedString.h"
#include "pf/Set.h"

// The list is copied, so authors later added to the caller's array do not shift the numbers
// already written. Null counts as an empty list, and an empty list turns tracking off for the
// whole export.
void VXRTFExporter::setAuthorTable(const pf::Array* authors)
{
    authorTable_ = authors ? authors->mutableCopy() : pf::MutableArray::create();
    doTrackChanges_ = authorTable_->count() > 0;
}

// Without tracking the very same text comes back, not a copy, and its constness is cast away only
// to hold it in a reference, so callers must not alter the result. Null comes back as null.
pf::Ref<pf::AttributedString> VXRTFExporter::expandedText(const pf::AttributedString* text) const
{
    if (!text || !doTrackChanges_)
        return pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text));
    return stringByCrudlyExpandingAllInsertionsDeletion(text);
}

// Numbers start at 1 because entry 0 of the written table is "Unknown": the author at index 2 gets
// number 3. A null author or one not in the table gets 0 and so reads as unknown.
int32_t VXRTFExporter::authorNumber(const VXChangeAuthor* author) const
{
    if (!author)
        return 0;
    for (size_t i = 0; i < authorTable_->count(); ++i)
        if (authorTable_->objectAtIndex(i) == author || authorTable_->objectAtIndex(i)->isEqual(author))
            return int32_t(i + 1);
    return 0;
}

// The entries must follow the order of authorTable_, since authorNumber counts places in that same
// list.
void VXRTFExporter::writeTrackChangesInfo(VXRTFBuffer* buffer) const
{
    if (!doTrackChanges_)
        return;
    buffer->writeTag("revisions");
    buffer->writeTagParameter("trackformatting", 1);
    buffer->openGroup();
    buffer->writeTag("*");
    buffer->writeTag("revtbl");
    buffer->openGroup();
    buffer->appendString("Unknown;");
    buffer->closeGroup();
    for (const pf::Ref<pf::Object>& object : *authorTable_) {
        auto* author = pf::as<VXChangeAuthor>(object.get());
        buffer->openGroup();
        // The semicolon ends the entry. An object that is no author still writes one, so the
        // authors after it keep their numbers.
        buffer->writeUnicodeString((author ? author->name() : QString()) + u';');
        buffer->closeGroup();
    }
    buffer->closeGroup();
}

// Returns how many characters the group took in, or 0 when nothing was written and the run is
// still to be handled.
uint64_t VXRTFExporter::writeRevisionGroup(const pf::AttributedString* text, uint64_t offset, uint64_t end,
                                           const pf::Dictionary* attributes, const VXRTFBodyCall& call,
                                           VXRTFExporterState* state)
{
    if (!doTrackChanges_ || !attributes || state->insideDeletion)
        return 0;
    auto* insertion = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(kCharacterInsertionKey));
    auto* deletion = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(kCharacterDeletionKey));
    // A run both inserted and deleted takes the insertion first. A later call for the same run
    // with insideInsertion set then finds only the deletion left and nests it within.
    const bool insert = insertion && !state->insideInsertionOrDeletion();
    if (!insert && !deletion)
        return 0;
    VXCharacterInsertionDeletion* change = insert ? insertion : deletion;
    const pf::Range changed = insert ? rangeOfInsertionAtOffset(text, offset) : rangeOfDeletionAtOffset(text, offset);
    // The change is clipped to the end asked for: offset 10, a change over 8 to 20 and end 15 give
    // stop 15 and a result of 5. Should the range not hold the offset, one character is taken, so
    // the result is never 0 once a group is open.
    const uint64_t stop = locationInRange(offset, changed) ? std::min(maxRange(changed), end) : offset + 1;
    VXRTFBuffer* buffer = call.buffer;
    buffer->openGroup();
    buffer->writeTag(insert ? "revised" : "deleted");
    buffer->writeTagLongParameter(insert ? "revauth" : "revauthdel", authorNumber(change->author()));
    buffer->writeTagLongParameter(insert ? "revdttm" : "revdttmdel", int32_t(VXConvertTimeIntervalToDTTM(change->timeStamp())));
    // Closing the group makes a reader drop the formatting set inside it, so the inner text works
    // on a copy and the outer state still tells what holds after the brace.
    pf::Ref<VXRTFExporterState> inner = state->stateCopy();
    if (insert)
        inner->insideInsertion = true;
    else
        inner->insideDeletion = true;
    VXRTFBodyCall nested = call;
    nested.state = inner.get();
    nested.progress = nullptr;
    processString(text, pf::makeRange(offset, stop - offset), nested);
    buffer->closeGroup();
    // Comments opened or ended inside the group stand so after it.
    state->annotations = inner->annotations;
    return stop - offset;
}

// Works on the difference of the two sets, a null set counting as empty. From {A, B} to {B, C}
// ends A, starts C and writes nothing for B, with ends before starts.
void VXRTFExporter::writeAnnotationChange(const pf::Set* from, const pf::Set* to, VXRTFBuffer* buffer)
{
    if (from)
        for (const pf::Ref<pf::Object>& object : *from)
            if (auto* annotation = pf::as<VXAnnotation>(object.get()); annotation && !(to && to->containsObject(annotation)))
                writeAnnotationEnd(annotation, buffer);
    if (to)
        for (const pf::Ref<pf::Object>& object : *to)
            if (auto* annotation = pf::as<VXAnnotation>(object.get()); annotation && !(from && from->containsObject(annotation))) {
                buffer->openGroup();
                buffer->writeTag("*");
                buffer->writeTag("atrfstart");
                buffer->writeUnicodeString(annotation->annotationIDString());
                buffer->closeGroup();
            }
}

// The id ties the parts together: it must be the one written in atrfstart, and it stands again in
// atrfend and atnref.
void VXRTFExporter::writeAnnotationEnd(VXAnnotation* annotation, VXRTFBuffer* buffer)
{
    const QString id = annotation->annotationIDString();
    const auto destination = [&](const char* word, const QString& text) {
        buffer->openGroup();
        buffer->writeTag("*");
        buffer->writeTag(word);
        buffer->writeUnicodeString(text);
        buffer->closeGroup();
    };
    destination("atrfend", id);
    VXChangeAuthor* author = annotation->author();
    destination("atnid", QString::number(author ? author->authorID() : 0));
    destination("atnauthor", author ? author->name() : QString());
    buffer->writeTag("chatn");
    buffer->openGroup();
    buffer->writeTag("*");
    buffer->writeTag("annotation");
    destination("atnref", id);
    buffer->openGroup();
    buffer->writeTag("*");
    buffer->writeTagLongParameter("atndate", int32_t(VXConvertTimeIntervalToDTTM(annotation->timeStamp())));
    buffer->closeGroup();
    buffer->openGroup();
    if (pf::AttributedString* content = annotation->content()) {
        // A copy takes the comment styles, so the annotation keeps its content as it was.
        pf::Ref<pf::MutableAttributedString> shown = content->mutableCopy();
        const pf::Range all = pf::makeRange(0, shown->length());
        if (all.length > 0) {
            shown->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::annotationCharacterStyle()), all);
            shown->addAttributeValueRange(xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::annotationParagraphStyle()), all);
        }
        // A new call carries over none of the body's state. Ignoring annotations keeps comment
        // marks out of the comment's own text.
        VXRTFBodyCall nested;
        nested.buffer = buffer;
        nested.ignoreSectionAttributes = nested.ignorePageAttributes = nested.ignoreAnnotations = true;
        processString(shown.get(), all, nested);
    }
    buffer->closeGroup();
    buffer->closeGroup();
}
