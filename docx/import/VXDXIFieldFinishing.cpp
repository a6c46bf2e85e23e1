/*
 * Turns the marker characters left in a text while it was read into their final form, editing the
 * string in place. The field pass walks the markers from left to right with a stack of open
 * fields, so an inner field is settled before the one around it; a recognised instruction gives a
 * model object, the others leave their stored result. The comment pass deletes each of its markers
 * as it meets it and puts the context's annotation on the text between. Both passes shift the text
 * behind them as they edit, so they hold offsets only of places already passed.
 */
#include "docx/import/VXDXIFieldFinishing.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/import/VXDXIBuilderContext.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXAnnotationBottleneck.h"
#include "structures/objects/VXInlineDate.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/vocabulary/VXTextView.h"

#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <QHash>
#include <QRegularExpression>

#include <vector>

namespace {

// Null gives null, so callers can hand on attributes they may not have.
pf::Ref<pf::Dictionary> copied(const pf::Dictionary* attributes)
{
    return attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : nullptr;
}

pf::Ref<pf::AttributedString> withAttributes(const QString& text, const pf::Dictionary* attributes)
{
    return pf::AttributedString::create(text, copied(attributes));
}

// The units beside which a bibliography needs no section break of its own.
bool isBreakOrEnd(QChar c)
{
    return c == QChar(VXPageStyleBreakCharacter) || c == QChar(VXSectionBreakCharacter) || c == QChar(0x0003);
}

// A null final text becomes an empty one. Among the callers only the ADDIN BEC case can pass true
// for renderAsFinal, and then with a result cut from the text.
pf::Ref<pf::AttributedString> citation(pf::Ref<pf::AttributedString> temporary, pf::Ref<pf::AttributedString> final,
                                       bool renderAsFinal, const pf::Dictionary* attributes)
{
    VXExternalCitation::Values values;
    values.tempCitation = std::move(temporary);
    values.finalCitation = final ? std::move(final) : pf::AttributedString::create();
    values.xmlRecord = QStringLiteral("");
    values.renderAsFinal = renderAsFinal;
    return VXExternalCitation::initWithValues(std::move(values))->modelString(attributes);
}

// The text of the first element of that name in the XML, without markup.
QString elementText(const QString& xml, const QString& name)
{
    // The content may hold no "<", so an element with child elements is passed over. The attribute
    // part must begin with white space, so a search for Year does not stop at an element named
    // Years.
    const QRegularExpression element(QStringLiteral("<%1(\\s[^>]*)?>([^<]*)</%1>").arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch match = element.match(xml);
    return match.hasMatch() ? match.captured(2).trimmed() : QString();
}

// The markers of each kind are consecutive units.
static_assert(kDXIFieldSeparatorMarker == kDXIFieldEndMarker + 1 && kDXIFieldBeginMarker == kDXIFieldEndMarker + 2);
// One range search finds all three markers of a kind: 0xF408 to 0xF40A for comments, 0xF40B to
// 0xF40D for fields. A unit of another meaning put inside such a range would be taken for a
// marker.
static_assert(kDXICommentRangeEndMarker == kDXICommentReferenceMarker + 1
              && kDXICommentRangeStartMarker == kDXICommentReferenceMarker + 2);

// The first offset from `from` of a unit in [first, last], else the text's
// length. The whole text is searched so, a few times: it is read a piece of
// its storage at a time, eight units at once.
uint64_t nextUnitBetween(const pf::AttributedString* text, uint64_t from, char16_t first, char16_t last)
{
    return VXTextView(*text).firstUnitBetween(from, text->length(), first, last);
}

// Gives the text's length when no marker is left; the loops end on that.
uint64_t nextFieldMarker(const pf::AttributedString* text, uint64_t from)
{
    return nextUnitBetween(text, from, kDXIFieldEndMarker, kDXIFieldBeginMarker);
}

void deleteRemainingMarkers(pf::MutableAttributedString* text)
{
    // The offset does not move on after a deletion: the next unit has slid into its place and may
    // be a marker too. The length is asked for again each round because it shrinks.
    for (uint64_t at = nextFieldMarker(text, 0); at < text->length(); at = nextFieldMarker(text, at)) {
        VXLog_imp(1, "deleting unmatched marker at %lu", static_cast<unsigned long>(at));
        text->deleteCharactersInRange(pf::makeRange(at, 1));
    }
}

} // namespace

std::optional<QString> VXDXICitationTextFromHyperlinkInstruction(const QString& instruction)
{
    // The instruction must have a \l target followed by a \o tooltip in quotes. With the target
    // "_ENREF_1" and the tooltip "Author, 2001 #12", the text is cut at the "#" and trimmed to
    // "Author, 2001".
    static const QRegularExpression form(
        QStringLiteral("^\\s*HYPERLINK\\s*\\\\l(.*?)\\\\o\\s*\"([^\"]+)\""), QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(instruction);
    // Links to other places give none, so the field keeps the result it shows.
    if (!match.hasMatch() || !match.captured(1).contains(QLatin1String("_ENREF_")))
        return std::nullopt;
    QString tooltip = match.captured(2);
    const qsizetype hash = tooltip.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        tooltip.truncate(hash);
    return tooltip.trimmed();
}

// The offsets are those of the markers in the text before the field is replaced, so the result
// lies from separator + 1 up to end. None as the answer tells finalizeFields to keep that result.
pf::Ref<pf::AttributedString> VXDXIFieldReplacementForInstruction(const QString& instruction,
                                                                  const pf::Dictionary* attributes,
                                                                  const pf::AttributedString* text, uint64_t begin,
                                                                  std::optional<uint64_t> separator, uint64_t end)
{
    // Only the field named PAGE itself shows the page: PAGEREF and other
    // fields whose names hold the word keep their results.
    // The field's name is the word it begins with ("PAGE \* Arabic",
    // "PAGE\*roman" and "page" all name PAGE).
    const QString code = instruction.trimmed();
    qsizetype letters = 0;
    while (letters < code.size() && code.at(letters).isLetter())
        ++letters;
    const QString name = code.left(letters).toUpper();
    if (name == QLatin1String("NUMPAGES"))
        return withAttributes(QString(QChar(VXTotalPagesVariableCharacter)), attributes);
    if (name == QLatin1String("PAGE"))
        return withAttributes(QString(QChar(VXPageNumberVariableCharacter)), attributes);
    // A DATE field shows the day's date, in its picture or else the
    // locale's short date, never the result stored in the file: the date
    // the document is opened on, so that it is the day's again each time.
    const bool locked = text && begin < text->length() && pf::boolValue(text->attributeAtIndex(kDXIFieldLockedKey, begin, nullptr));
    // The lock is looked up on the begin marker itself. A locked DATE matches none of the branches
    // below either, so it ends at the null return and its stored result stays.
    if (name == QLatin1String("DATE") && !locked) {
        QString pattern = VXDXDatePatternOfFieldInstruction(code);
        if (pattern.isEmpty())
            pattern = VXInlineDate::formatStringForShortDate();
        const pf::Ref<pf::Dictionary> none = pf::Dictionary::create();
        return VXInlineDate::initWithDateTypeFormatString(VXInlineDate::DateTypeDocumentOpening, pattern)
            ->modelString(attributes ? attributes : none.get());
    }
    // The add-in prefixes are compared with the instruction as it stands, not with the trimmed
    // code, so leading white space counts: this one and ADDIN BB begin without a space, EN.CITE
    // with one.
    if (instruction.startsWith(QLatin1String("ADDIN BEC"))) {
        const qsizetype open = instruction.indexOf(QLatin1Char('{')), close = instruction.indexOf(QLatin1Char('}'));
        if (open < 0 || close < 0 || close < open)
            return nullptr;
        auto temporary = withAttributes(instruction.mid(open + 1, close - open - 1), attributes);
        // A difference of 1 means the end marker follows the separator directly, an empty result.
        // With the separator at 10 and the end at 14 the result is the 3 units from 11 on.
        const bool hasResult = text && separator && end - *separator >= 2;
        auto final = hasResult ? text->attributedSubstringFromRange(pf::makeRange(*separator + 1, end - *separator - 1)) : nullptr;
        return citation(temporary, final, hasResult, attributes);
    }
    if (instruction.startsWith(QLatin1String("ADDIN BB"))) {
        auto result = pf::MutableAttributedString::create();
        // Without a result a placeholder stands for the bibliography, between two section breaks.
        // The tag starts at index 1, so the leading break stays with the section before.
        if (!text || !separator || end - *separator < 2) {
            result->appendAttributedString(
                withAttributes(sectionBreakString() + QStringLiteral("<bibliography>") + sectionBreakString(), attributes).get());
            result->addAttributeValueRange(kSectionTagKey, pf::str(QStringLiteral("bibliography")),
                                           pf::makeRange(1, result->length() - 1));
            return pf::dynamicCast<pf::AttributedString>(result->copy());
        }
        uint64_t tagged = 0;
        // A break goes in front unless the field begins the text or already follows a break. That
        // added break closes the section before and is left out of the tag: a 5 unit result in
        // running text gives 7 units, tagged from 1 on.
        if (begin != 0 && !isBreakOrEnd(text->characterAtIndex(begin - 1))) {
            result->appendAttributedString(withAttributes(sectionBreakString(), attributes).get());
            tagged = 1;
        }
        result->appendAttributedString(
            text->attributedSubstringFromRange(pf::makeRange(*separator + 1, end - *separator - 1)).get());
        // The unit after the end marker decides whether the section needs closing; at the end of
        // the text it is closed as well.
        if (end + 1 >= text->length() || !isBreakOrEnd(text->characterAtIndex(end + 1)))
            result->appendAttributedString(withAttributes(sectionBreakString(), attributes).get());
        if (result->length() > tagged)
            result->addAttributeValueRange(kSectionTagKey, pf::str(QStringLiteral("bibliography")),
                                           pf::makeRange(tagged, result->length() - tagged));
        return pf::dynamicCast<pf::AttributedString>(result->copy());
    }
    if (instruction.startsWith(QLatin1String(" ADDIN EN.CITE "))) {
        // 15 is the length of the prefix just matched, both its spaces included; what follows is
        // the record's XML.
        const QString record = instruction.mid(15);
        QString author = elementText(record, QStringLiteral("Author"));
        QString year = elementText(record, QStringLiteral("Year"));
        if (author.isEmpty())
            author = QStringLiteral("unknown");
        if (year.isEmpty())
            year = QStringLiteral("2000");
        // The citation is built from the record, not from the field's stored result. A record with
        // neither element gives "unknown, 2000".
        return citation(withAttributes(QStringLiteral("%1, %2").arg(author, year), attributes), nullptr, false, attributes);
    }
    if (std::optional<QString> cited = VXDXICitationTextFromHyperlinkInstruction(instruction))
        return citation(withAttributes(*cited, attributes), nullptr, false, attributes);
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "unhandled field code: \"%@\"", instruction);
    return nullptr;
}

// A field is a begin marker, its instruction, a separator, its result and an end marker. With
// these markers at 10, 15 and 20, the instruction is 11 to 14 and the result 16 to 19; kept as it
// is, the result moves to 10 and the search goes on at 14. Offsets on the stack stay valid through
// such an edit, since an open field's begin and separator lie before the inner field replaced.
void finalizeFields(pf::MutableAttributedString* text, bool resultsOnly)
{
    struct OpenField {
        uint64_t begin;
        std::optional<uint64_t> separator;
    };
    std::vector<OpenField> open;
    uint64_t at = 0;
    while (at < text->length()) {
        const uint64_t offset = nextFieldMarker(text, at);
        if (offset >= text->length())
            break;
        const char16_t marker = text->characterAtIndex(offset).unicode();
        if (marker == kDXIFieldBeginMarker) {
            if (open.size() < kDXIMaximumFieldNesting)
                open.push_back({offset, std::nullopt});
            at = offset + 1;
            continue;
        }
        if (marker == kDXIFieldSeparatorMarker) {
            // The first separator of a field counts. A later one stays where it is until the sweep
            // at the end.
            if (!open.empty() && !open.back().separator)
                open.back().separator = offset;
            else if (open.empty())
                VXLog_imp(1, "unmatched field seperator marker at %lu", static_cast<unsigned long>(offset));
            at = offset + 1;
            continue;
        }
        // An end marker without an open field is stepped over here and deleted by the sweep at the
        // end.
        if (open.empty()) {
            VXLog_imp(1, "unmatched field end marker at %lu", static_cast<unsigned long>(offset));
            at = offset + 1;
            continue;
        }
        const OpenField field = open.back();
        open.pop_back();
        const uint64_t begin = field.begin, end = offset;
        const uint64_t instructionEnd = field.separator ? *field.separator : end;
        const QString instruction = text->substringWithRange(pf::makeRange(begin + 1, instructionEnd - begin - 1));
        pf::Ref<pf::AttributedString> replacement;
        if (!resultsOnly) {
            // The replacement takes the attributes of the unit after the begin marker, not those
            // of the marker.
            pf::Dictionary* attributes = begin + 1 < text->length() ? text->attributesAtIndex(begin + 1, nullptr) : nullptr;
            replacement = VXDXIFieldReplacementForInstruction(instruction, attributes, text, begin, field.separator, end);
        }
        // An empty result still gives a string, of length 0. A field with neither a replacement
        // nor a separator is deleted with its instruction.
        if (!replacement && field.separator)
            replacement = text->attributedSubstringFromRange(pf::makeRange(*field.separator + 1, end - *field.separator - 1));
        if (replacement) {
            text->replaceCharactersInRangeWithAttributedString(pf::makeRange(begin, end - begin + 1), replacement.get());
            // Both ends of the new text have new neighbours, so the ranging attributes are looked
            // at in both places.
            fixRangingAttributesAt(text, begin);
            fixRangingAttributesAt(text, begin + replacement->length());
            // Going on behind the replacement keeps the new text from being searched again.
            at = begin + replacement->length();
        } else {
            text->deleteCharactersInRange(pf::makeRange(begin, end - begin + 1));
            fixRangingAttributesAt(text, begin);
            at = begin;
        }
    }
    deleteRemainingMarkers(text);
}

// A null identifier leaves the attribute off, and finalizeComments then drops the marker with a
// log line.
void appendCommentMarkerCommentId(pf::MutableAttributedString* text, char16_t marker, const QString& identification)
{
    pf::Ref<pf::Dictionary> attributes;
    if (!identification.isNull())
        attributes = pf::Dictionary::withStringKeys({{kDXICommentIDAttribute, pf::str(identification)}});
    text->appendStringWithAttributes(QString(QChar(marker)), attributes);
}

// Since a marker is deleted as it is met, the offset kept for a range start is that of the first
// commented unit. A start marker at 5, three units and an end marker give the range 5 to 7. Later
// edits lie at or behind the starts already kept, so these stay valid.
void finalizeComments(pf::MutableAttributedString* text, VXDXIBuilderContext* context)
{
    QHash<QString, uint64_t> starts;
    uint64_t at = 0;
    while ((at = nextUnitBetween(text, at, kDXICommentReferenceMarker, kDXICommentRangeStartMarker)) < text->length()) {
        const char16_t c = text->characterAtIndex(at).unicode();
        // Read before the marker goes: deleting it releases its attributes.
        pf::Object* idValue = text->attributeAtIndex(kDXICommentIDAttribute, at, nullptr);
        const bool hasIdentifier = idValue != nullptr;
        const QString identification = pf::stringValue(idValue);
        text->deleteCharactersInRange(pf::makeRange(at, 1));
        if (!hasIdentifier) {
            VXLog_imp(1, "comment marker without identifier at %lu", static_cast<unsigned long>(at));
            continue;
        }
        if (!context)
            continue;
        if (c == kDXICommentRangeStartMarker) {
            starts.insert(identification, at);
        } else if (c == kDXICommentRangeEndMarker) {
            auto start = starts.constFind(identification);
            // An end without a start, or a range with nothing in it, gets no annotation here.
            if (start != starts.constEnd() && *start < at)
                if (VXAnnotation* annotation = context->annotationForCommentID(identification))
                    annotationBottleneckWithAnnotationOperationRange(text, annotation, VXAnnotationOperationAdd,
                                                                     pf::makeRange(*start, at - *start));
        } else if (!starts.contains(identification)) {
            // A reference matters when no range start was met for its comment. A zero-width space
            // is then put in, so that the annotation has a unit of text to sit on.
            if (VXAnnotation* annotation = context->annotationForCommentID(identification)) {
                // The added unit takes the look of the text that follows; at the end of the text
                // it has no attributes.
                pf::Ref<pf::Dictionary> around = at < text->length() ? copied(text->attributesAtIndex(at, nullptr))
                                                                     : nullptr;
                text->insertAttributedStringAtIndex(pf::AttributedString::create(QString(QChar(0x200B)), around).get(), at);
                annotationBottleneckWithAnnotationOperationRange(text, annotation, VXAnnotationOperationAdd,
                                                                 pf::makeRange(at, 1));
                // Steps past the unit just put in.
                ++at;
            }
        }
    }
    // The identifiers were working attributes only.
    if (text->length() > 0)
        text->removeAttributeRange(kDXICommentIDAttribute, pf::makeRange(0, text->length()));
}
