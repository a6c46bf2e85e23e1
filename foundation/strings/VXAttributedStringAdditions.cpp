/*
 * Adds and removes the end-of-text character, splits text at a separator, and reads or rewrites
 * attributes run by run. Functions taking a const string leave its content alone and return a new
 * string, or the same object where nothing has to change. The rewriting functions build on
 * scanAttributesInRangeBlock, and the appending ones end in appendEOTAllowedAttributes.
 */
#include "foundation/strings/VXAttributedStringAdditions.h"

#include "foundation/strings/VXStringAdditions.h"

namespace {

bool endsWithEOT(const pf::AttributedString* s)
{
    return s->length() > 0 && s->characterAtIndex(s->length() - 1) == QChar(VXEndOfTextCharacter);
}

} // namespace

pf::Ref<pf::AttributedString> attributedStringByDeletingEOT(const pf::AttributedString* s)
{
    // An empty string is returned as it is, since length - 1 would wrap around.
    if (s->length() == 0)
        return pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(s));
    // The last character goes whatever it is, so the caller must know that the text ends with the
    // terminator; deleteEOTifNeeded tests for it first.
    return s->attributedSubstringFromRange(pf::makeRange(0, s->length() - 1));
}

pf::Ref<pf::AttributedString> attributedStringByAppendingEOTIfNeeded(const pf::AttributedString* s)
{
    // The caller gets the same object here, not a copy, so a later change to one is seen through
    // the other.
    if (endsWithEOT(s))
        return pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(s));
    pf::Ref<pf::MutableAttributedString> copy = s->mutableCopy();
    appendEOT(copy.get());
    return copy;
}

void appendEOT(pf::MutableAttributedString* s)
{
    // The empty key list means no filter: the terminator takes over all attributes of the
    // character before it.
    appendEOTAllowedAttributes(s, QChar(VXEndOfTextCharacter), {});
}

void appendEOTIfNeeded(pf::MutableAttributedString* s)
{
    if (!endsWithEOT(s))
        appendEOT(s);
}

void deleteEOTifNeeded(pf::MutableAttributedString* s)
{
    if (endsWithEOT(s))
        s->deleteCharactersInRange(pf::makeRange(s->length() - 1, 1));
}

void appendEOTAllowedAttributes(pf::MutableAttributedString* s, QChar terminator, const QStringList& allowedKeys)
{
    pf::Ref<pf::Dictionary> attributes;
    // In an empty string there is no character to copy from, and the attributes stay null.
    if (s->length() > 0) {
        pf::Dictionary* last = s->attributesAtIndex(s->length() - 1, nullptr);
        if (allowedKeys.isEmpty()) {
            attributes = last;
        } else {
            auto kept = pf::MutableDictionary::create();
            // Keys that the last character does not carry are skipped, so the terminator gets at
            // most the allowed ones.
            for (const QString& key : allowedKeys)
                if (pf::Object* value = last->objectForKey(key))
                    kept->setObjectForKey(value, key);
            attributes = kept;
        }
    }
    auto tail = pf::AttributedString::create(QString(terminator), attributes);
    s->appendAttributedString(tail.get());
}

std::vector<pf::Range> rangesOfComponantsSeperatedByString(const pf::AttributedString* s, const QString& separator)
{
    // The whole text, once: every character is searched, and a separator may
    // straddle any boundary of the storage.
    const QString text = s->string();
    std::vector<pf::Range> ranges;
    qsizetype start = 0;
    // An empty separator would match without moving forward, so it is not searched for and the
    // whole text comes back as one range.
    if (!separator.isEmpty()) {
        for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, start)) {
            ranges.push_back(pf::makeRange(static_cast<uint64_t>(start), static_cast<uint64_t>(at - start)));
            // Searching resumes after the separator, so neighbouring ones enclose an empty range:
            // "a,b,,c" split at "," gives (0,1), (2,1), (4,0) and (5,1).
            start = at + separator.size();
        }
    }
    // The rest is added even when empty, so the result has at least one range, and text ending in
    // a separator ends with an empty one.
    ranges.push_back(pf::makeRange(static_cast<uint64_t>(start), static_cast<uint64_t>(text.size() - start)));
    return ranges;
}

std::vector<pf::Ref<pf::AttributedString>> componentsSeparatedByString(const pf::AttributedString* s,
                                                                       const QString& separator)
{
    std::vector<pf::Range> ranges = rangesOfComponantsSeperatedByString(s, separator);
    // A single range means that no separator was found, and the string itself is returned instead
    // of a substring.
    if (ranges.size() == 1)
        return {pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(s))};
    std::vector<pf::Ref<pf::AttributedString>> pieces;
    for (pf::Range r : ranges)
        pieces.push_back(s->attributedSubstringFromRange(r));
    return pieces;
}

pf::Ref<pf::AttributedString> attributedStringByAppendingAttributedString(const pf::AttributedString* s,
                                                                          const pf::AttributedString* other)
{
    pf::Ref<pf::MutableAttributedString> joined = s->mutableCopy();
    if (other)
        joined->appendAttributedString(other);
    return joined;
}

pf::Object* attributeStartingAtOffset(const pf::AttributedString* s, const QString& key, uint64_t offset)
{
    pf::Object* value = s->attributeAtIndex(key, offset, nullptr);
    if (!value || offset == 0)
        return value;
    // Looks one character back: an equal value there means that the attribute began earlier, and
    // the answer is null.
    pf::Object* before = s->attributeAtIndex(key, offset - 1, nullptr);
    return pf::isEqual(before, value) ? nullptr : value;
}

void scanAttributesInRangeBlock(const pf::AttributedString* s, pf::Range range,
                                const std::function<void(pf::Range, pf::Dictionary*, bool*)>& block)
{
    const uint64_t end = pf::maxRange(range);
    uint64_t at = range.location;
    bool stop = false;
    while (at < end && !stop) {
        pf::Range run;
        pf::Dictionary* attributes = s->attributesAtIndex(at, &run);
        uint64_t runEnd = std::min(pf::maxRange(run), end);
        // The run's end is cut to the range but its start is not: for a run over 0 to 10 and a
        // range from 4 to 6, the block receives 0 to 6. A block that needs the exact part must cut
        // the start itself.
        block(pf::makeRange(run.location, runEnd - run.location), attributes, &stop);
        at = runEnd;
    }
}

void mapAttributesInRangeWithBlock(pf::MutableAttributedString* s, pf::Range range,
                                   const std::function<pf::Ref<pf::Dictionary>(pf::Dictionary*)>& block)
{
    // Collected first: setting attributes while walking would merge the runs
    // under the walk.
    std::vector<std::pair<pf::Range, pf::Ref<pf::Dictionary>>> changes;
    scanAttributesInRangeBlock(s, range, [&](pf::Range run, pf::Dictionary* attributes, bool*) {
        pf::Ref<pf::Dictionary> mapped = block(attributes);
        // Null from the block leaves the run's attributes as they are.
        if (!mapped)
            return;
        // Cuts the first run's start to the range; without this, characters before the range would
        // get the mapped attributes as well.
        uint64_t start = std::max(run.location, range.location);
        changes.emplace_back(pf::makeRange(start, pf::maxRange(run) - start), mapped);
    });
    for (const auto& [r, attributes] : changes)
        s->setAttributesRange(attributes, r);
}

pf::Ref<pf::AttributedString> attributedStringByMappingAttributesWithBlock(
    const pf::AttributedString* s, const std::function<pf::Ref<pf::Dictionary>(pf::Dictionary*)>& block)
{
    // The mapping works on a mutable copy, so the string passed in keeps its attributes.
    pf::Ref<pf::MutableAttributedString> copy = s->mutableCopy();
    mapAttributesInRangeWithBlock(copy.get(), pf::makeRange(0, copy->length()), block);
    return copy;
}
