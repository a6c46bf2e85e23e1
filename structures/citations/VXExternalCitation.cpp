/*
 * Holds a citation as temporary text, formatted final text, an XML reference record and flags, and
 * derives changed citations from it. The temporary text divides at ";" into components, and a
 * verified citation has as many of them as its record has numbers; inserting and deleting edit
 * text and record together to keep this so. The citationBy methods change a copy of the values and
 * make a new object from it, whereas adaptToSurroundingAttributesIfNeeded changes the temporary
 * text in place. Rendered text and record numbers are computed on demand and cached under a lock.
 */
#include "structures/citations/VXExternalCitation.h"

#include "structures/citations/VXCitationRecord.h"
#include "structures/citations/VXCitationStrings.h"
#include "structures/shared/VXRuntimeIdentifierCounter.h"

#include "foundation/strings/VXAttributedStringAdditions.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/logging/VXLog.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/xml/VXXMLScalarText.h"

#include "pf/Data.h"
#include "pf/Format.h"
#include "pf/MutableAttributedString.h"
#include "pf/String.h"

namespace {

// The names down to the reference record's are the attributes and elements of the XML archive,
// shared by encoding and decoding. If one changed, values archived under the old name would no
// longer be found.
const QString kCitationRenderAsFinal = QStringLiteral("render-as-final");
const QString kCitationExcludeFromFinal = QStringLiteral("exclude-from-final");
const QString kCitationDontEncloseFinal = QStringLiteral("dont-enclose-final");
const QString kCitationSuppressSuperscript = QStringLiteral("suppress-superscript");
const QString kCitationTempCitation = QStringLiteral("temp-citation");
const QString kCitationFinalCitation = QStringLiteral("final-citation");
const QString kCitationReferenceRecord = QStringLiteral("reference-record");
const QString kCitationRecordType = QStringLiteral("Bibliographic References");
const QString kCitationRecordExtension = QStringLiteral("xml");
// Texts are split at the bare semicolon but joined with a semicolon and a space. In "A; B" the
// space therefore belongs to the second component, " B", until allGroupMembers strips it.
const QString kCitationComponentSeparator = QStringLiteral(";");
const QString kCitationGroupSeparator = QStringLiteral("; ");
// What a citation whose temporary text is missing shows.
const QString kCitationMissingText = QStringLiteral("???");

// Citation texts are plain runs; read back without the inline objects,
// custom inlines and annotations they cannot hold.
constexpr int32_t kCitationTextEncodingFlags = 0;
constexpr int32_t kCitationTextDecodingFlags = 64;

VXRuntimeIdentifierCounter& citationIdentifiers()
{
    // One counter serves the whole process, so citations created on their own still draw from the
    // same sequence. As a local static it is made on first use, and C++ makes that initialisation
    // thread-safe.
    static VXRuntimeIdentifierCounter counter;
    return counter;
}

pf::Ref<pf::AttributedString> emptyText()
{
    return pf::AttributedString::create(QString());
}

uint64_t componentCount(const QString& text)
{
    // Empty parts count: "A;B" and "A;" both give 2, and an empty text gives 1, never 0.
    return uint64_t(text.split(kCitationComponentSeparator).size());
}

// The records of a citation's record, or none (logged) when the record
// cannot be read or lacks the nesting.
pf::Ref<pf::Array> recordListOf(const QString& xmlRecord, pf::Ref<pf::Dictionary>* document)
{
    pf::Ref<pf::Error> error;
    *document = VXCitationRecordDocument(xmlRecord, &error);
    if (!*document) {
        VXLog_imp(1, "VXExternalCitation: %@", error ? error->localizedDescription() : QString());
        return nullptr;
    }
    // The document is handed out along with the list because the list is an array of its own: a
    // changed list can be written back only together with its document.
    return VXCitationRecordList(document->get());
}

} // namespace

VXExternalCitation::VXExternalCitation(Values values) : values_(std::move(values))
{
    // Null texts become empty ones here, so the other methods use both texts without testing for
    // null. Methods that drop the final citation by setting it to null count on this.
    if (!values_.tempCitation)
        values_.tempCitation = emptyText();
    if (!values_.finalCitation)
        values_.finalCitation = emptyText();
    // A number is drawn only when the values bring none along.
    if (!values_.identification)
        values_.identification = citationIdentifiers().take();
}

pf::Ref<VXExternalCitation> VXExternalCitation::create()
{
    return initWithValues({});
}

pf::Ref<VXExternalCitation> VXExternalCitation::initWithTempCitation(const pf::AttributedString* tempCitation)
{
    Values values;
    // Copied, so that later changes to the caller's text do not reach the citation.
    values.tempCitation = tempCitation ? pf::dynamicCast<pf::AttributedString>(tempCitation->copy()) : nullptr;
    return initWithValues(std::move(values));
}

// ---- derived citations ----

pf::Ref<VXExternalCitation> VXExternalCitation::citationBySettingTempCitationFinalCitation(
    const pf::AttributedString* tempCitation, const pf::AttributedString* finalCitation) const
{
    // Record and flags carry over. The two texts are held as passed, without the copy that
    // initWithTempCitation makes, so the caller should not alter them afterwards; a null text ends
    // up empty.
    Values values = valuesCopy();
    values.tempCitation = const_cast<pf::AttributedString*>(tempCitation);
    values.finalCitation = const_cast<pf::AttributedString*>(finalCitation);
    return initWithValues(std::move(values));
}

pf::Ref<VXExternalCitation> VXExternalCitation::citationBySettingRenderAsFinal(bool renderAsFinal) const
{
    Values values = valuesCopy();
    values.renderAsFinal = renderAsFinal;
    return initWithValues(std::move(values));
}

pf::Ref<VXExternalCitation> VXExternalCitation::citationByRevertingToTemp() const
{
    // The temporary text and the record stay, so a verified citation is still verified after
    // reverting; only the formatted text and the choice to show it go.
    Values values = valuesCopy();
    values.finalCitation = nullptr;
    values.renderAsFinal = false;
    return initWithValues(std::move(values));
}

pf::Ref<VXExternalCitation> VXExternalCitation::citationBySettingNewTempCitationXMLRecordRenderAsFinal(
    const pf::AttributedString* tempCitation, const QString& xmlRecord, bool renderAsFinal) const
{
    // Text and record are replaced in one step because isVerified compares the two. The final text
    // carries over even if it was formatted for the earlier text.
    Values values = valuesCopy();
    values.tempCitation = const_cast<pf::AttributedString*>(tempCitation);
    values.xmlRecord = xmlRecord;
    values.renderAsFinal = renderAsFinal;
    return initWithValues(std::move(values));
}

pf::Ref<VXExternalCitation> VXExternalCitation::citationBySettingNewFinalCitationRenderAsFinal(
    const pf::AttributedString* finalCitation, bool renderAsFinal) const
{
    Values values = valuesCopy();
    values.finalCitation = finalCitation ? pf::dynamicCast<pf::AttributedString>(finalCitation->copy()) : nullptr;
    values.renderAsFinal = renderAsFinal;
    return initWithValues(std::move(values));
}

pf::Ref<VXExternalCitation> VXExternalCitation::citationBySettingNewXMLRecord(const QString& xmlRecord) const
{
    Values values = valuesCopy();
    values.xmlRecord = xmlRecord;
    return initWithValues(std::move(values));
}

pf::Ref<VXExternalCitation> VXExternalCitation::citationBySettingNewRenderedString(const pf::AttributedString* edited) const
{
    // Undoes what renderedString adds: its last character is an end mark, not citation text, so of
    // six characters the first five are kept. Null or empty input gives an empty text.
    pf::Ref<pf::AttributedString> text =
        edited && edited->length() > 0 ? edited->attributedSubstringFromRange(pf::makeRange(0, edited->length() - 1))
                                       : emptyText();
    Values values = valuesCopy();
    // The edit belongs to whichever text was on show; the other one is left alone.
    if (values.renderAsFinal) {
        values.finalCitation = text;
    } else {
        // Only the characters are compared. A change of look keeps the record, while a change of
        // wording drops it, since it may no longer describe the references. The test must come
        // before the assignment, which overwrites the old text.
        if (text->string() != values.tempCitation->string())
            values.xmlRecord = QString();
        values.tempCitation = text;
    }
    return initWithValues(std::move(values));
}

pf::Ref<VXExternalCitation> VXExternalCitation::citationByInsertingCitationAtIndex(const VXExternalCitation* other,
                                                                                  uint64_t index) const
{
    // Valid places run from 0 to the number of components, the last one meaning append. For
    // anything else the citation itself is returned, not null.
    const uint64_t count = groupCount();
    if (!other || index > count) {
        VXLog_imp(1, "citationByInsertingCitation index out of bounds");
        return pf::Ref<VXExternalCitation>(const_cast<VXExternalCitation*>(this));
    }
    const pf::AttributedString* mine = values_.tempCitation.get();
    const pf::AttributedString* theirs = other->values_.tempCitation.get();
    // The separator takes the look of the text it joins.
    const pf::AttributedString* styleSource = mine->length() > 0 ? mine : theirs;
    // Only character attributes are taken, from the first character alone. If both texts are empty
    // there is no such character to ask, and the separator goes in without attributes.
    pf::Ref<pf::Dictionary> separatorAttributes =
        styleSource->length() > 0 ? dictionaryByExtractingCharacterAttributes(styleSource->attributesAtIndex(0, nullptr)) : nullptr;
    auto separator = pf::AttributedString::create(kCitationGroupSeparator, separatorAttributes);
    auto joined = pf::MutableAttributedString::create();
    if (index == 0) {
        joined->appendAttributedString(theirs);
        joined->appendAttributedString(separator.get());
        joined->appendAttributedString(mine);
    } else if (index == count) {
        joined->appendAttributedString(mine);
        joined->appendAttributedString(separator.get());
        joined->appendAttributedString(theirs);
    } else {
        // The new text goes in at the start of the component now at that place and brings its
        // separator after it. Inserting "X" at 1 into "A;B" cuts at 2 and joins "A;", "X", "; "
        // and "B" into "A;X; B".
        const uint64_t start = componentRanges()[size_t(index)].location;
        joined->appendAttributedString(mine->attributedSubstringFromRange(pf::makeRange(0, start)).get());
        joined->appendAttributedString(theirs);
        joined->appendAttributedString(separator.get());
        joined->appendAttributedString(mine->attributedSubstringFromRange(pf::makeRange(start, mine->length() - start)).get());
    }

    QString record;
    // Records are merged only when both sides are verified; otherwise the record stays empty and
    // the joined citation is unverified.
    if (isVerified() && other->isVerified()) {
        pf::Ref<pf::Dictionary> myDocument, theirDocument;
        pf::Ref<pf::Array> myRecords = recordListOf(values_.xmlRecord, &myDocument);
        pf::Ref<pf::Array> theirRecords = recordListOf(other->values_.xmlRecord, &theirDocument);
        // The elements are counted again, since isVerified counts only those with a number. A
        // record of three elements, one without a number, would match a text of two components
        // there but is refused here, where places must correspond one to one.
        if (myRecords && theirRecords && myRecords->count() == count && theirRecords->count() == other->groupCount()) {
            auto records = myRecords->mutableCopy();
            // Counting up from the index keeps their order: two records inserted at 1 land at 1
            // and 2, and the old record 1 moves to 3.
            for (uint64_t i = 0; i < theirRecords->count(); ++i)
                records->insertObjectAtIndex(pf::Ref<pf::Object>(theirRecords->objectAtIndex(i)), size_t(index + i));
            // The result keeps the root and container of this citation's document; from the other
            // one only the records are taken.
            record = VXCitationRecordWithRecordList(myDocument.get(), records.get());
        } else {
            VXLog_imp(1, "citationByInsertingCitation: mismatch between xml record count and temp citation record count");
        }
    }

    Values values = valuesCopy();
    values.tempCitation = pf::dynamicCast<pf::AttributedString>(joined->copy());
    // The final text was formatted for the old set of references, so it is dropped and the
    // temporary text is shown again.
    values.finalCitation = nullptr;
    values.xmlRecord = record;
    values.renderAsFinal = false;
    return initWithValues(std::move(values));
}

pf::Ref<VXExternalCitation> VXExternalCitation::citationByDeletingGroupComponentAtIndex(uint64_t index) const
{
    const std::vector<pf::Range> ranges = componentRanges();
    // An index past the end is logged and answered with the citation itself, unchanged, so the
    // result is never null on this path.
    if (index >= ranges.size()) {
        VXLog_imp(1, "%s bad component index %lu", "-[VXExternalCitation citationByDeletingGroupComponentAtIndex:]", index);
        return pf::Ref<VXExternalCitation>(const_cast<VXExternalCitation*>(this));
    }
    auto text = values_.tempCitation->mutableCopy();
    const pf::Range component = ranges[size_t(index)];
    pf::Range removed = component;
    // One separator has to go with the component: the one after it for the first, the one before
    // it for the others. From "A;B;C", deleting 0 removes two characters at 0 and leaves "B;C";
    // deleting 1 removes two at 1 and leaves "A;C". The minimum covers a sole component, which has
    // no separator after it.
    if (index == 0)
        removed.length = std::min<uint64_t>(component.length + 1, text->length());
    else
        removed = pf::makeRange(component.location - 1, component.length + 1);
    text->deleteCharactersInRange(removed);

    QString record;
    if (isVerified()) {
        pf::Ref<pf::Dictionary> document;
        pf::Ref<pf::Array> records = recordListOf(values_.xmlRecord, &document);
        // If the list cannot be had or is too short, the record stays empty; keeping the old one
        // would still describe the deleted reference.
        if (records && index < records->count()) {
            auto remaining = records->mutableCopy();
            remaining->removeObjectAtIndex(size_t(index));
            record = VXCitationRecordWithRecordList(document.get(), remaining.get());
        }
    }

    Values values = valuesCopy();
    values.tempCitation = pf::dynamicCast<pf::AttributedString>(text->copy());
    values.finalCitation = nullptr;
    values.xmlRecord = record;
    values.renderAsFinal = false;
    return initWithValues(std::move(values));
}

// ---- queries ----

pf::Ref<pf::AttributedString> VXExternalCitation::renderedString() const
{
    std::lock_guard guard(cacheLock_);
    if (!cacheRenderedString_) {
        auto shown = (values_.renderAsFinal ? values_.finalCitation : values_.tempCitation)->mutableCopy();
        // An end mark is added in either case, with a character of its own for an empty citation,
        // so that even this one has something to show.
        const QChar end = shown->length() > 0 ? QChar(VXRenderedEndCharacter) : QChar(VXRenderedEmptyEndCharacter);
        // Text that is not empty goes through appendEOTAllowedAttributes for its end mark. An
        // empty one has no character to take attributes from, so its mark is appended plain.
        if (shown->length() > 0)
            appendEOTAllowedAttributes(shown.get(), end, allCharacterAttributeKeys());
        else
            shown->appendAttributedString(pf::AttributedString::create(QString(end)).get());
        cacheRenderedString_ = pf::dynamicCast<pf::AttributedString>(shown->copy());
    }
    return cacheRenderedString_;
}

pf::Ref<pf::AttributedString> VXExternalCitation::modelString(const pf::Dictionary* attributes) const
{
    // The length includes the end mark, so a shown text of 5 characters is represented by 6
    // placeholders and offsets in the model match those in the rendered text.
    const uint64_t length = renderedString()->length();
    if (length == 0)
        return nullptr;
    auto runAttributes = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    // The removal works on the copy. The insertion, deletion and annotation values are set again
    // afterwards from the untouched argument, so they hold whatever the removal did.
    removeInlineAttributes(runAttributes.get(), true);
    if (attributes)
        for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey, kAnnotationsKey})
            if (pf::Object* value = attributes->objectForKey(key))
                runAttributes->setObjectForKey(pf::Ref<pf::Object>(value), key);
    // Set after the removal of inline attributes, so that the citation's own entry is not subject
    // to it. The run's attributes then refer to this very object, not to a copy.
    runAttributes->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXExternalCitation*>(this)), kInlineExternalCitationKey);
    return pf::AttributedString::create(stringWithUnicodeLength(VXCitationCharacter, size_t(length)),
                                        pf::dynamicCast<pf::Dictionary>(runAttributes->copy()));
}

QString VXExternalCitation::extractRecordIDsFromXMLRecord(const QString& xmlRecord, pf::Ref<pf::Error>* error)
{
    // No record is not an error: nothing is logged and the error is left alone. An unreadable
    // record also gives an empty string, but it is logged and the error is passed on.
    if (xmlRecord.isEmpty())
        return QStringLiteral("");
    pf::Ref<pf::Error> readError;
    pf::Ref<pf::Dictionary> document = VXCitationRecordDocument(xmlRecord, &readError);
    if (!document) {
        VXLog_imp(1, "%s cannot read the reference record: %@", "+[VXExternalCitation extractRecordIDsFromXMLRecord:]",
                  readError ? readError->localizedDescription() : QString());
        pf::setError(error, readError);
        return QStringLiteral("");
    }
    QStringList numbers;
    if (pf::Ref<pf::Array> records = VXCitationRecordList(document.get()))
        for (const auto& member : *records) {
            // Elements without a number are left out: records numbered 12, none and 7 give "12;7".
            // The count then falls short of a text with three components, and isVerified answers
            // false.
            const QString number = VXCitationRecordNumber(pf::as<pf::Dictionary>(member));
            if (!number.isEmpty())
                numbers << number;
        }
    return numbers.join(kCitationComponentSeparator);
}

QString VXExternalCitation::recordIDs() const
{
    {
        // The lock is released while the record is parsed and taken again to store the result. Two
        // threads may both do the work, but they read the same record and store the same text.
        std::lock_guard guard(cacheLock_);
        if (cacheRecordIDs_)
            return *cacheRecordIDs_;
    }
    const QString ids = extractRecordIDsFromXMLRecord(values_.xmlRecord);
    std::lock_guard guard(cacheLock_);
    // An empty result is stored too, so later calls do not parse and log an unreadable record
    // again.
    cacheRecordIDs_ = ids;
    return ids;
}

bool VXExternalCitation::isVerified() const
{
    // "A;B" is verified with the numbers "12;7" but not with "12" alone. An empty record is ruled
    // out first, because its empty list of numbers would count as 1 and match a single component.
    return !values_.xmlRecord.isEmpty() && groupCount() == componentCount(recordIDs());
}

uint64_t VXExternalCitation::groupCount() const
{
    return componentCount(values_.tempCitation->string());
}

QStringList VXExternalCitation::allGroupMembers() const
{
    // Members keep the order and number of the components, empty ones included: "A;;B" gives
    // three, the middle one empty.
    QStringList members;
    for (const QString& part : values_.tempCitation->string().split(kCitationComponentSeparator))
        members << stringByStrippingCitationToCanonical(part);
    return members;
}

std::vector<pf::Range> VXExternalCitation::componentRanges() const
{
    return rangesOfComponantsSeperatedByString(values_.tempCitation.get(), kCitationComponentSeparator);
}

uint64_t VXExternalCitation::closestComponentIndexForOffset(uint64_t offset) const
{
    // Measures from the start of each component and from the end of the text. In "A;BB;C" the
    // starts are 0, 2 and 5 and the end is 6: offset 4 gives component 2, and offset 6 gives 3,
    // one past the last, which means the place after all components.
    const std::vector<pf::Range> ranges = componentRanges();
    uint64_t best = 0;
    uint64_t bestDistance = UINT64_MAX;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const uint64_t start = ranges[i].location;
        // The offsets are unsigned, so the smaller is taken from the larger; a plain difference
        // could wrap to a huge distance.
        const uint64_t distance = start > offset ? start - offset : offset - start;
        // On a tie the earlier component wins: offset 1 in "A;BB;C" is as near to 0 as to 2 and
        // gives component 0.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    const uint64_t length = values_.tempCitation->length();
    const uint64_t endDistance = length > offset ? length - offset : offset - length;
    // The end wins only when strictly nearer, so an empty text whose one component starts at 0
    // gives 0.
    return endDistance < bestDistance ? uint64_t(ranges.size()) : best;
}

uint64_t VXExternalCitation::characterOffsetForComponantIndex(uint64_t index) const
{
    const std::vector<pf::Range> ranges = componentRanges();
    // Turns an index from closestComponentIndexForOffset back into an offset. The index one past
    // the last gives the end of the text, so it is a valid argument here.
    if (index == 0)
        return 0;
    if (index >= ranges.size())
        return values_.tempCitation->length();
    return ranges[size_t(index)].location;
}

VXCharacterEdge VXExternalCitation::quantizeDropLocationCharacterEdge(VXCharacterEdge edge) const
{
    // Going to an index and back snaps the offset to the start of a component or to the end of the
    // text, so a drop cannot split a component. The edge's flag is false only at the end.
    const uint64_t offset = characterOffsetForComponantIndex(closestComponentIndexForOffset(edge.offset));
    return VXCharacterEdgeMake(offset, offset != values_.tempCitation->length());
}

bool VXExternalCitation::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXExternalCitation*>(other);
    // Flags, both texts and the record must agree. The identification is not compared, so
    // separately created citations can be equal. ignoreStyleIDs affects only the comparison of the
    // texts.
    return o && o->values_.renderAsFinal == values_.renderAsFinal && o->values_.selfRemove == values_.selfRemove
           && o->values_.dontEnclose == values_.dontEnclose && o->values_.suppressSuperscript == values_.suppressSuperscript
           && VXAttributedStringsDeeplyEqual(values_.tempCitation.get(), o->values_.tempCitation.get(), ignoreStyleIDs)
           && VXAttributedStringsDeeplyEqual(values_.finalCitation.get(), o->values_.finalCitation.get(), ignoreStyleIDs)
           && o->values_.xmlRecord == values_.xmlRecord;
}

bool VXExternalCitation::isBibliographicallyTheSameAsCitation(const VXExternalCitation* other) const
{
    if (other == this)
        return true;
    // Final text and record are left out, as they are results obtained for a citation, not part of
    // what it asks for. The temporary texts are compared with style identifiers taken into
    // account.
    return other && other->values_.renderAsFinal == values_.renderAsFinal && other->values_.selfRemove == values_.selfRemove
           && other->values_.dontEnclose == values_.dontEnclose
           && other->values_.suppressSuperscript == values_.suppressSuperscript
           && VXAttributedStringsDeeplyEqual(values_.tempCitation.get(), other->values_.tempCitation.get(), false);
}

void VXExternalCitation::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    // Styles are collected from both texts whichever is shown, since the flag can change later
    // without either text changing.
    VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(values_.tempCitation.get(), styleSet, false);
    VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(values_.finalCitation.get(), styleSet, false);
}

void VXExternalCitation::adaptToSurroundingAttributesIfNeeded(const pf::Dictionary* attributes)
{
    const pf::AttributedString* temp = values_.tempCitation.get();
    // A character style on the first character means that the text has a look of its own, which is
    // kept. An empty text has no character to adapt.
    if (temp->length() == 0 || temp->attributesAtIndex(0, nullptr)->objectForKey(kCharacterStyleKey))
        return;
    // The same characters get the surrounding attributes in place of all their own; null
    // attributes leave them without any.
    values_.tempCitation = pf::AttributedString::create(temp->string(), attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy())
                                                                                   : nullptr);
    // The cached text may have been made from the temporary text with its old attributes, so it
    // has to be built anew. The cached record numbers stay valid, as the record is untouched.
    std::lock_guard guard(cacheLock_);
    cacheRenderedString_ = nullptr;
}

QString VXExternalCitation::description() const
{
    return pf::stringWithFormat("%@ temp: %@ final: %@", pf::Object::description(), values_.tempCitation->string(),
                                values_.finalCitation->string());
}

// ---- archive ----

void VXExternalCitation::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeBoolValue(kCitationRenderAsFinal, values_.renderAsFinal);
    encoder->addAttributeBoolValue(kCitationExcludeFromFinal, values_.selfRemove);
    encoder->addAttributeBoolValue(kCitationDontEncloseFinal, values_.dontEnclose);
    encoder->addAttributeBoolValue(kCitationSuppressSuperscript, values_.suppressSuperscript);
    // Both text elements are written even when empty. The reader takes a missing temporary text
    // for an older form and would look for the text elsewhere.
    encoder->startChildWithTag(kCitationTempCitation);
    VXDocumentFormat::shared().encodeText(values_.tempCitation.get(), encoder, kCitationTextEncodingFlags);
    encoder->endChild();
    encoder->startChildWithTag(kCitationFinalCitation);
    VXDocumentFormat::shared().encodeText(values_.finalCitation.get(), encoder, kCitationTextEncodingFlags);
    encoder->endChild();
    // The record travels as UTF-8 in a binary object reference, and an empty one is not written;
    // the reader then leaves the record empty.
    if (!values_.xmlRecord.isEmpty())
        encoder->encodeBinaryObjectReferenceForTypeWithTagExtension(values_.xmlRecord.toUtf8(), kCitationRecordType,
                                                                    kCitationReferenceRecord, kCitationRecordExtension);
}

pf::Ref<pf::Object> VXExternalCitation::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    // An attribute that is missing, or a null dictionary, reads as false.
    auto flag = [attributes](const QString& name) {
        pf::Object* value = attributes ? attributes->objectForKey(name) : nullptr;
        return value && VXXMLBoolValue(pf::stringValue(value));
    };
    Values values;
    values.renderAsFinal = flag(kCitationRenderAsFinal);
    values.selfRemove = flag(kCitationExcludeFromFinal);
    values.dontEnclose = flag(kCitationDontEncloseFinal);
    values.suppressSuperscript = flag(kCitationSuppressSuperscript);
    values.tempCitation = pf::as<pf::AttributedString>(decoder->decodeObjectForKey(kCitationTempCitation));
    // Without the element the text is taken from the plain contents of the citation's own element;
    // if those are empty too, the placeholder is used, so the citation still shows something.
    if (!values.tempCitation) {
        const QString older = decoder->contentsString();
        values.tempCitation = pf::AttributedString::create(older.isEmpty() ? kCitationMissingText : older);
    }
    values.finalCitation = pf::as<pf::AttributedString>(decoder->decodeObjectForKey(kCitationFinalCitation));
    // The reference decodes to a dictionary that holds the bytes under "object". If either step
    // yields another type the record stays empty, and the citation loads as unverified.
    if (auto* reference = pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kCitationReferenceRecord)))
        if (auto* data = pf::as<pf::Data>(reference->objectForKey("object")))
            values.xmlRecord = QString::fromUtf8(data->bytes());
    return initWithValues(std::move(values));
}

const VXXMLClass* VXExternalCitation::xmlClass()
{
    // The table stores only the address of xmlBuilder and does not call it, so xmlBuilder can call
    // xmlClass in turn without a cycle during initialisation.
    static const VXXMLClass c{"VXExternalCitation", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXExternalCitation::xmlBuilder()
{
    // The tags must be the same as the keys that initWithVXXMLCoderAttributes asks for, since that
    // is how it finds the decoded parts.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kCitationTempCitation, VXDocumentFormat::shared().textDecoderWithFlags(kCitationTextDecodingFlags)},
                     {kCitationFinalCitation, VXDocumentFormat::shared().textDecoderWithFlags(kCitationTextDecodingFlags)},
                     {kCitationReferenceRecord, VXXMLBinaryObjectReferenceBuilder::builder()}});
}

pf::Ref<pf::Object> VXExternalCitation::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The version decides how many flags follow the text. The archive is read in sequence, so
    // reading a flag that is not there, or changing the order, would shift everything after it.
    // Version 2, for example, has the first two flags, and the third keeps its default.
    const int64_t version = VXArchivedClassVersion(coder, "VXExternalCitation", kSequentialArchiveVersion);
    QString temp = VXDecodeStringObject(coder, "temporary citation");
    Values v;
    if (version >= 1)
        v.selfRemove = coder.decodeChar() != 0;
    if (version >= 2)
        v.dontEnclose = coder.decodeChar() != 0;
    if (version >= 3)
        v.suppressSuperscript = coder.decodeChar() != 0;
    // This form brings only the temporary text and flags. An empty text becomes the placeholder,
    // the final text starts empty and no record is set, so the citation is unverified.
    v.tempCitation = pf::AttributedString::create(temp.isEmpty() ? QStringLiteral("???") : temp);
    v.finalCitation = pf::AttributedString::create();
    return initWithValues(std::move(v));
}
