/*
 * Builds a group from its elements, matches it with backtracking, and tells a search which
 * positions can be ruled out beforehand. The constructor tidies the elements and derives the
 * alternatives from them; matching runs over the alternatives when there are any, while numbering,
 * equality, XML and text run over the full element list. Asking for a further match means passing
 * the previous one back in, and each level resumes from what that match recorded. The start table
 * and start tests are filled lazily inside const methods and hold answers for one set of options
 * at a time.
 */
#include "find/expressions/VXRegexGroup.h"

#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/iterator/VXNormalizingStringIterator.h"

#include "foundation/xml/VXXMLCoding.h"

namespace {

bool isSeparator(const VXRegex* node) { return dynamic_cast<const VXRegexOr*>(node) != nullptr; }

} // namespace

VXRegexGroup::VXRegexGroup(Elements elements, const QString& name, bool displayAsName, bool capturing, bool negated,
                           uint64_t minRepeats, uint64_t maxRepeats, bool greedy)
    : VXRegexRepeater(minRepeats, maxRepeats, greedy),
      name_(name),
      displayAsName_(displayAsName && !name.isEmpty()),
      capturing_(capturing),
      negated_(negated)
{
    // Null elements are dropped and neighbouring literals become one, so the group can hold fewer
    // elements than were passed in: literal, literal, separator, literal ends up as three. The
    // casts rely on isLiteral() being true only for VXRegexLiteral.
    for (pf::Ref<VXRegex>& element : elements) {
        if (!element)
            continue;
        if (!elements_.empty() && element->isLiteral() && elements_.back()->isLiteral()) {
            elements_.back() = static_cast<const VXRegexLiteral*>(elements_.back().get())
                                   ->literalByAppendingLiteral(static_cast<const VXRegexLiteral*>(element.get()));
            continue;
        }
        elements_.push_back(std::move(element));
    }
    // Separators stay in elements_; options_ is only a second view of the same nodes, used for
    // matching and start checks.
    const bool hasSeparator =
        std::any_of(elements_.begin(), elements_.end(), [](const pf::Ref<VXRegex>& e) { return isSeparator(e.get()); });
    if (!hasSeparator)
        return;
    std::vector<pf::Ref<VXRegexGroup>> alternatives;
    Elements run;
    // Ends one alternative. An empty run adds none, so two separators in a row still give just the
    // alternatives on either side. The runs contain no separator, so building these inner groups
    // does not split again. The clear() puts the moved-from vector back into a known state.
    auto closeRun = [&]() {
        if (!run.empty())
            alternatives.push_back(groupWithElements(std::move(run)));
        run.clear();
    };
    for (const pf::Ref<VXRegex>& element : elements_) {
        if (isSeparator(element.get())) {
            closeRun();
        } else {
            // The node is shared, not cloned: a nested capturing group numbered through elements_
            // is the same object that matches through options_.
            run.push_back(element);
        }
    }
    closeRun();
    // With a single run left, options_ stays empty and the group matches as a plain sequence of
    // elements_.
    if (alternatives.size() >= 2)
        options_ = std::move(alternatives);
}

pf::Ref<VXRegexGroup> VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
    Elements elements, const QString& name, bool displayAsName, bool capturing, bool negated, uint64_t minRepeats,
    uint64_t maxRepeats, bool greedy)
{
    return pf::make<VXRegexGroup>(std::move(elements), name, displayAsName, capturing, negated, minRepeats,
                                  maxRepeats, greedy);
}

pf::Ref<VXRegexGroup> VXRegexGroup::groupWithElements(Elements elements)
{
    return pf::make<VXRegexGroup>(std::move(elements), QString(), false, true, false, 1, 1, true);
}

pf::Ref<VXRegexGroup> VXRegexGroup::groupWithLiteralString(const QString& string)
{
    Elements elements;
    QString pending;
    for (qsizetype i = 0; i < string.size(); ++i) {
        if (pf::Ref<VXRegexSpecialCharacter> special =
                VXRegexSpecialCharacter::consumeCharactersAtOffset(uint64_t(i), string, nullptr)) {
            // Text collected so far must go in before the special node to keep the order. An empty
            // string yields a group without elements, which matches the empty string once.
            if (!pending.isEmpty())
                elements.push_back(VXRegexLiteral::literalWithString(pending));
            pending.clear();
            elements.push_back(special);
        } else {
            pending.append(string.at(i));
        }
    }
    if (!pending.isEmpty())
        elements.push_back(VXRegexLiteral::literalWithString(pending));
    return groupWithElements(std::move(elements));
}

pf::Ref<VXRegexGroup> VXRegexGroup::regexGroupWithNewElements(Elements elements) const
{
    // Goes through the constructor, so literals are merged and alternatives derived afresh for the
    // new elements.
    return pf::make<VXRegexGroup>(std::move(elements), name_, displayAsName_, capturing_, negated_, minRepeats(),
                                  maxRepeats(), greedy());
}

// False is a firm no; true only means a match cannot be ruled out. A negated group says true
// because a "may" from its content cannot be turned round. That the group itself may be skipped is
// not considered here: the enclosing group asks mayMatchEmpty for that.
bool VXRegexGroup::mayStartWith(uint32_t c, VXMatchOptions options) const
{
    if (negated_)
        return true;
    if (!options_.empty())
        return std::any_of(options_.begin(), options_.end(),
                           [&](const pf::Ref<VXRegexGroup>& option) { return option->mayStartWith(c, options); });
    for (const pf::Ref<VXRegex>& element : elements_) {
        if (element->mayStartWith(c, options))
            return true;
        // A later element can supply the first character only if all before it may be empty. For
        // an optional a followed by b, the character c fails on a, moves on to b, fails there and
        // stops with false.
        if (!element->mayMatchEmpty(options))
            return false;
    }
    return true;   // all of it may match nothing: an empty match begins anywhere
}

bool VXRegexGroup::mayMatchEmpty(VXMatchOptions options) const
{
    // For a negated group this is the cautious answer, as its match takes a character; it only
    // makes callers look further along.
    if (negated_ || minRepeats() == 0)
        return true;
    if (!options_.empty())
        return std::any_of(options_.begin(), options_.end(),
                           [&](const pf::Ref<VXRegexGroup>& option) { return option->mayMatchEmpty(options); });
    return std::all_of(elements_.begin(), elements_.end(),
                       [&](const pf::Ref<VXRegex>& element) { return element->mayMatchEmpty(options); });
}

const uint8_t* VXRegexGroup::startsFor(VXMatchOptions options) const
{
    // One entry per UTF-16 unit. A change of options wipes the table, so a pointer obtained
    // earlier must not be used for the old options after a call with others.
    if (startsOptions_ != int32_t(options)) {
        starts_.assign(0x10000, kStartUnknown);
        startsOptions_ = int32_t(options);
    }
    return starts_.data();
}

uint8_t VXRegexGroup::learnStart(char16_t unit, VXMatchOptions options) const
{
    bool may = true;
    if (!(options & (VXMatchIgnoreCase | VXMatchIgnoreDiacritics))) {
        may = mayStartWith(unit, options);
    } else {
        // A character's first code point as the options read it comes from
        // the character alone (folding maps each character by itself; marks
        // follow their base). One that reads as nothing (a mark stripped) is
        // tried.
        std::vector<uint32_t> read;
        VXRegexLiteral::normalizeUnits(QString(QChar(unit)), options, &read);
        // A unit may read as several code points; only the first decides where a match can begin.
        may = read.empty() || mayStartWith(read.front(), options);
    }
    // Makes sure the table exists and belongs to these options before the write, so callers need
    // not have called startsFor first.
    startsFor(options);
    return starts_[unit] = may ? kStartMay : kStartCannot;
}

// The result tells the caller whether the next element's tests may follow directly. On false,
// tests already appended still hold; the chain just ends there.
bool VXRegexGroup::appendStartTests(VXRegexStartTests& tests) const
{
    // Alternatives begin in more than one way; a group that may be left out
    // begins with nothing certain.
    if (negated_ || !options_.empty() || minRepeats() == 0)
        return false;
    for (const pf::Ref<VXRegex>& element : elements_)
        if (!element->appendStartTests(tests))
            return false;
    // After a group that may repeat, what comes next is uncertain. With two elements repeated one
    // or more times, both can add tests, but nothing after the group may.
    return minRepeats() == 1 && maxRepeats() == 1;
}

const VXRegexStartTests& VXRegexGroup::startTests(VXMatchOptions options) const
{
    // The returned reference lasts until a call with other options replaces the object.
    if (!startTests_ || startTestsOptions_ != int32_t(options)) {
        startTests_ = std::make_unique<VXRegexStartTests>();
        startTestsOptions_ = int32_t(options);
        startTests_->normalizingOptions = VXMatchOptions(options & (VXMatchIgnoreCase | VXMatchIgnoreDiacritics));
        // A choice, or a group of one choice: each alternative's own tests,
        // when every alternative has some.
        const VXRegexGroup* choice = this;
        // Looks through one wrapping level, as when the root holds nothing but a group of
        // alternatives. The wrapper must match exactly once and not be negated, or the inner
        // alternatives would not describe its start.
        if (choice->options_.empty() && choice->elements_.size() == 1 && choice->minRepeats() == 1 &&
            choice->maxRepeats() == 1 && !choice->negated_)
            if (const auto* inner = dynamic_cast<const VXRegexGroup*>(choice->elements_.front().get()))
                choice = inner;
        if (!choice->options_.empty() && !choice->negated_ && choice->minRepeats() > 0) {
            for (const pf::Ref<VXRegexGroup>& option : choice->options_) {
                VXRegexStartTests way;
                way.normalizingOptions = startTests_->normalizingOptions;
                option->appendStartTests(way);
                if (way.tests.empty()) {
                    // A partial list would rule out positions where the alternative without tests
                    // could match, so one such alternative discards them all.
                    startTests_->alternatives.clear();
                    break;
                }
                startTests_->alternatives.push_back(std::move(way));
            }
        } else {
            appendStartTests(*startTests_);
        }
    }
    return *startTests_;
}

// Depth-first search over the elements. subs[0..k) holds the current matches and sum their total
// length. Going forward, element k is tried at offset + sum; on failure the last matched element
// is asked for its next match. Say the first element takes 3 characters and the second fails at
// offset + 3: sum drops to 0, the first is retried and takes 2, and the second is tried at offset
// + 2. Going back past the first element means no match.
const VXRegexMatch* VXRegexGroup::groupMatchInString(VXNormalizingStringIterator& string, uint64_t offset,
                                                     pf::Range limits, VXBackreferenceContext& context,
                                                     VXMatchOptions options, const VXRegexMatch* lastMatch) const
{
    const uint64_t n = elements_.size();
    VXRegexMatchStore& store = context.store();
    if (n == 0) {
        // The empty match is given once; repeating it on a retry would never let the caller
        // finish.
        if (lastMatch)
            return nullptr;
        return store.matchWithCharacterCount(0);
    }
    const VXRegexMatch** subs = store.makeSubmatchArray(n);
    uint64_t k = 0;
    uint64_t sum = 0;
    bool forward = true;
    if (lastMatch) {
        if (lastMatch->submatchCount != n)
            VXRegexRaise(QStringLiteral("VXRegexGroup groupMatchInString numOfMatches!=elementCount"));
        // Works on a copy so the earlier match keeps its own submatches. Starting backward with k
        // = n retries the last element first.
        std::copy(lastMatch->submatches, lastMatch->submatches + n, subs);
        k = n;
        sum = lastMatch->charactersConsumed;
        forward = false;
    }
    for (;;) {
        if (forward) {
            if (k == n) {
                VXRegexMatch* result = store.makeMatch();
                result->charactersConsumed = sum;
                result->submatches = subs;
                result->submatchCount = n;
                return result;
            }
            if (const VXRegexMatch* m = elements_[k]->match(string, offset + sum, limits, context, options, nullptr)) {
                subs[k++] = m;
                sum += m->charactersConsumed;
            } else {
                forward = false;
            }
        } else {
            if (k == 0)
                return nullptr;
            const VXRegexMatch* previous = subs[k - 1];
            // Taken off first, so the element is retried at the offset where it originally
            // matched.
            sum -= previous->charactersConsumed;
            if (const VXRegexMatch* m =
                    elements_[k - 1]->match(string, offset + sum, limits, context, options, previous)) {
                subs[k - 1] = m;
                sum += m->charactersConsumed;
                forward = true;
            } else {
                --k;
            }
        }
    }
}

const VXRegexMatch* VXRegexGroup::optionsMatchInString(VXNormalizingStringIterator& string, uint64_t offset,
                                                       pf::Range limits, VXBackreferenceContext& context,
                                                       VXMatchOptions options, const VXRegexMatch* lastMatch) const
{
    const uint64_t first = lastMatch ? lastMatch->option : 0;
    for (uint64_t i = first; i < options_.size(); ++i) {
        // Only the alternative that matched last resumes from its submatch; later ones start
        // fresh. After a match with option 1, option 1 is retried, then option 2 is tried from the
        // beginning, and option 0 is not visited again.
        const VXRegexMatch* previous = (lastMatch && i == first) ? lastMatch->submatches[0] : nullptr;
        if (const VXRegexMatch* m = options_[i]->match(string, offset, limits, context, options, previous)) {
            VXRegexMatch* result = context.store().makeMatch();
            const VXRegexMatch** subs = context.store().makeSubmatchArray(1);
            subs[0] = m;
            result->charactersConsumed = m->charactersConsumed;
            result->submatches = subs;
            result->submatchCount = 1;
            result->option = i;
            return result;
        }
    }
    return nullptr;
}

const VXRegexMatch* VXRegexGroup::doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset,
                                                        pf::Range limits, VXBackreferenceContext& context,
                                                        VXMatchOptions options, const VXRegexMatch* lastMatch) const
{
    // A negated group has just one way to match at an offset, so there is nothing to retry.
    if (negated_ && lastMatch)
        return nullptr;
    const VXRegexMatch* result = options_.empty()
                                     ? groupMatchInString(string, offset, limits, context, options, lastMatch)
                                     : optionsMatchInString(string, offset, limits, context, options, lastMatch);
    if (negated_) {
        // Negation needs the content to fail and a character to be left within the limits. The
        // length taken is whatever the iterator reports for that character.
        if (result || offset >= pf::maxRange(limits))
            return nullptr;
        uint64_t consumed = 0;
        if (string.quickIterationAtOffset(offset, &consumed) == 0)
            return nullptr;
        result = context.store().matchWithCharacterCount(consumed);
    }
    // Recorded on every success, retries included, with the range of this single match.
    if (capturing_ && result)
        context.setBackReferenceForGroup(pf::makeRange(offset, result->charactersConsumed), this);
    return result;
}

void VXRegexGroup::computeGroupIndexs(VXBackreferenceContext& context, int64_t* capturingGroupIndex,
                                      bool externalGroup) const
{
    // Numbered before descending, so an outer group precedes those inside it: starting from 0, a
    // capturing group holding two others gets 1 and they get 2 and 3. The groups made for
    // alternatives are not in elements_ and so get no number here.
    if (capturing_ && !externalGroup) {
        ++*capturingGroupIndex;
        context.setGroupForIndex(this, *capturingGroupIndex);
    }
    for (const pf::Ref<VXRegex>& element : elements_)
        element->computeGroupIndexs(context, capturingGroupIndex, false);
}

// Separators alone still count as empty; any other element does not, even one that is itself
// empty.
bool VXRegexGroup::isEmpty() const
{
    for (const pf::Ref<VXRegex>& element : elements_)
        if (!isSeparator(element.get()))
            return false;
    return true;
}

bool VXRegexGroup::isEqual(const pf::Object* other) const
{
    // The cast below depends on the base comparison having rejected objects of other types.
    // options_ needs no comparison, since it follows from elements_.
    if (!VXRegexRepeater::isEqual(other))
        return false;
    const auto* o = static_cast<const VXRegexGroup*>(other);
    if (capturing_ != o->capturing_ || negated_ != o->negated_ || displayAsName_ != o->displayAsName_ ||
        name_ != o->name_ || elements_.size() != o->elements_.size())
        return false;
    for (size_t i = 0; i < elements_.size(); ++i)
        if (!elements_[i]->isEqual(o->elements_[i].get()))
            return false;
    return true;
}

void VXRegexGroup::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const
{
    // The root is written without attributes, so its repeats, capturing flag and name do not
    // appear in the XML.
    if (externalGroup) {
        coder->startChildWithTag(QStringLiteral("regex"));
    } else {
        coder->startChildWithTag(QStringLiteral("group"));
        encodeRepeaterAttributes(coder);
        coder->addAttributeBoolValue(QStringLiteral("capturing"), capturing_);
        coder->addAttributeBoolValue(QStringLiteral("negated"), negated_);
        if (!name_.isEmpty()) {
            coder->addAttributeBoolValue(QStringLiteral("display-name"), displayAsName_);
            coder->addAttributeStringValue(QStringLiteral("name"), name_);
        }
    }
    for (const pf::Ref<VXRegex>& element : elements_)
        element->encodeWithVXXMLCoderExternalGroup(coder, false);
    coder->endChild();
}

QString VXRegexGroup::plainTextRepresentation(bool externalGroup) const
{
    QString text;
    // The root gets no parentheses, but its quantifier is still appended. The bars between
    // alternatives come from the separator nodes in elements_.
    if (!externalGroup)
        text = capturing_ ? QStringLiteral("(") : QStringLiteral("(?:");
    for (const pf::Ref<VXRegex>& element : elements_)
        text += element->plainTextRepresentation(false);
    if (!externalGroup)
        text += QStringLiteral(")");
    return text + quantifierString();
}

void VXRegexOr::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool) const
{
    // Alternatives are stored flat: the group's children in order, with this tag between them.
    coder->standAloneTag(QStringLiteral("or"));
}
