/*
 * Builds a tree of VXRegex nodes from the elements an XML parser reports, with a single root group
 * on top. Attaching resets the state and makes the builder the parser's delegate; then a start tag
 * pushes a frame, text goes into the top frame, and an end tag pops the frame and hands its node
 * to the one below. The bottom frame is the root group and stays until makeObject closes what is
 * still open and returns the tree. skipDepth_ counts the open elements of a part being ignored,
 * and regexDepth_ the open regex wrappers, which have no frame. The first error is kept, and after
 * it the callbacks return false and makeObject returns null.
 */
#include "find/xml/VXRegexGroupXMLBuilder.h"

#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/expressions/VXRegexPositions.h"
#include "find/replace/VXRegexReplaceNodes.h"

#include <limits>

namespace {

// Null stands for no dictionary, no such key or a value that is not a string, so callers can tell
// an absent attribute from an empty one. The pointer is borrowed from the value, not a copy.
const QString* attributeText(pf::Dictionary* attributes, const char* key)
{
    if (!attributes)
        return nullptr;
    pf::Object* value = attributes->objectForKey(key);
    return value ? value->textIfString() : nullptr;
}

bool boolAttribute(pf::Dictionary* attributes, const char* key, bool absent)
{
    const QString* text = attributeText(attributes, key);
    // Just the exact text "yes" is true. Any other text is false even where the default is true:
    // greedy="true" gives a group that is not greedy.
    return text ? *text == QLatin1String("yes") : absent;
}

// A decimal integer; a malformed one reads as 0.
int64_t integerAttribute(pf::Dictionary* attributes, const char* key, int64_t absent, bool* present = nullptr)
{
    const QString* text = attributeText(attributes, key);
    if (present)
        *present = text != nullptr;
    if (!text)
        return absent;
    bool ok = false;
    // Blanks around the number are allowed. A number beyond 64 bits fails the conversion like a
    // malformed one, so both give 0 and not the default for an absent attribute.
    const qlonglong value = text->trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

void VXRegexGroupXMLBuilder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    // Clearing everything lets one builder serve several parses. The default frame pushed next is
    // the root group, which has no element of its own.
    frames_.clear();
    frames_.push_back(Frame{});
    skipDepth_ = 0;
    regexDepth_ = 0;
    result_ = nullptr;
    error_ = nullptr;
    parser->setDelegate(this);
}

bool VXRegexGroupXMLBuilder::fail(ErrorCode code, const QString& description)
{
    // Keeps the first error, the one nearest the cause. The false returned lets callers report and
    // leave in one statement.
    if (!error_)
        error_ = pf::Error::make(kVXRegexXMLErrorDomain, code, description);
    return false;
}

// Both counts default to 1, so an element without them matches once. The outputs are written only
// on success; on failure the error is already set.
bool VXRegexGroupXMLBuilder::readRepetition(pf::Dictionary* attributes, uint64_t* minRepeats, uint64_t* maxRepeats,
                                            bool* greedy)
{
    const int64_t min = integerAttribute(attributes, "min-repeats", 1);
    const int64_t max = integerAttribute(attributes, "max-repeats", 1);
    // Counts must lie between 0 and 2147483647: -1 is refused as negative and 3000000000 as too
    // large. Once past this check the conversion to unsigned cannot change the value.
    for (const int64_t count : {min, max}) {
        if (count < 0)
            return fail(NegativeRepeatCount,
                        QStringLiteral("The expression has a negative repeat count (%1).").arg(count));
        if (count > std::numeric_limits<int32_t>::max())
            return fail(RepeatCountTooLarge, QStringLiteral("The expression has a repeat count too large (%1).").arg(count));
    }
    *minRepeats = uint64_t(min);
    *maxRepeats = uint64_t(max);
    *greedy = boolAttribute(attributes, "greedy", true);
    return true;
}

// False means an error has been recorded. True with a null node means the element is unknown, and
// the caller then ignores it with its content.
bool VXRegexGroupXMLBuilder::makeLeaf(const QString& name, pf::Dictionary* attributes, pf::Ref<VXRegex>* node)
{
    if (name == QLatin1String("or")) {
        *node = VXRegexOr::regexor();
        return true;
    }
    // The elements handled down to the backreference take no repetition, so repeat counts on them
    // are not read and cannot cause an error. Each lambda wraps its factory's result in the common
    // node type, which lets one table hold them all.
    static const std::pair<const char*, pf::Ref<VXRegex> (*)()> positions[] = {
        {"anything", [] { return pf::Ref<VXRegex>(VXRegexAnything::anything()); }},
        {"word-boundary", [] { return pf::Ref<VXRegex>(VXRegexWordBoundary::wordBoundary()); }},
        {"negated-word-boundary", [] { return pf::Ref<VXRegex>(VXRegexNegatedWordBoundary::negatedWordBoundary()); }},
        {"paragraph-boundary", [] { return pf::Ref<VXRegex>(VXRegexParagraphBoundary::paragraphBoundary()); }},
        {"negated-paragraph-boundary",
         [] { return pf::Ref<VXRegex>(VXRegexNegatedParagraphBoundary::negatedParagraphBoundary()); }},
        {"text-start", [] { return pf::Ref<VXRegex>(VXRegexTextStart::textStart()); }},
        {"text-end", [] { return pf::Ref<VXRegex>(VXRegexTextEnd::textEnd()); }},
    };
    for (const auto& [tag, make] : positions)
        if (name == QLatin1String(tag)) {
            *node = make();
            return true;
        }
    if (name == QLatin1String("found-expression")) {
        *node = VXRegexFoundExpression::foundExpression();
        return true;
    }
    // A missing or malformed index gives 0.
    if (name == QLatin1String("backreference")) {
        *node = VXRegexBackreference::backreferenceWithIndex(integerAttribute(attributes, "backreference-index", 0));
        return true;
    }
    uint64_t min = 1, max = 1;
    bool greedy = true;
    using Maker = pf::Ref<VXRegex> (*)(bool, uint64_t, uint64_t, bool);
    // The four arguments of each maker are negated, least repeats, most repeats and greedy, in
    // that order.
    static const std::pair<const char*, Maker> classes[] = {
        {"letter", [](bool n, uint64_t a, uint64_t b, bool g) { return pf::Ref<VXRegex>(VXRegexLetter::letter(n, a, b, g)); }},
        {"digit", [](bool n, uint64_t a, uint64_t b, bool g) { return pf::Ref<VXRegex>(VXRegexDigit::digit(n, a, b, g)); }},
        {"whitespace", [](bool n, uint64_t a, uint64_t b, bool g) { return pf::Ref<VXRegex>(VXRegexWhitespace::whitespace(n, a, b, g)); }},
        {"alphanumeric", [](bool n, uint64_t a, uint64_t b, bool g) { return pf::Ref<VXRegex>(VXRegexAlphanumeric::alphanumeric(n, a, b, g)); }},
        {"bookmark", [](bool n, uint64_t a, uint64_t b, bool g) { return pf::Ref<VXRegex>(VXRegexBookmark::bookmark(n, a, b, g)); }},
        {"citation", [](bool n, uint64_t a, uint64_t b, bool g) { return pf::Ref<VXRegex>(VXRegexCitation::citation(n, a, b, g)); }},
        {"hyperlink", [](bool n, uint64_t a, uint64_t b, bool g) { return pf::Ref<VXRegex>(VXRegexHyperlink::hyperlink(n, a, b, g)); }},
        {"autotitle", [](bool n, uint64_t a, uint64_t b, bool g) { return pf::Ref<VXRegex>(VXRegexAutotitle::autotitle(n, a, b, g)); }},
        {"reference", [](bool n, uint64_t a, uint64_t b, bool g) { return pf::Ref<VXRegex>(VXRegexReference::reference(n, a, b, g)); }},
        {"table-formula", [](bool n, uint64_t a, uint64_t b, bool g) { return pf::Ref<VXRegex>(VXRegexTableFormula::tableFormula(n, a, b, g)); }},
    };
    // Settled before the repeat counts are read, so that an unknown element with a bad count is
    // skipped rather than failing the whole expression.
    const bool repeatable = name == QLatin1String("any-character") || name == QLatin1String("character-set") ||
                            name == QLatin1String("character-range") || name == QLatin1String("special-character") ||
                            std::any_of(std::begin(classes), std::end(classes),
                                        [&](const auto& c) { return name == QLatin1String(c.first); });
    if (!repeatable) {
        *node = nullptr;   // unknown: skipped
        return true;
    }
    if (!readRepetition(attributes, &min, &max, &greedy))
        return false;
    const bool negated = boolAttribute(attributes, "negated", false);
    // The bounds of a character range pass through int32_t to uint32_t, so a stored -1 arrives as
    // 4294967295.
    if (name == QLatin1String("any-character")) {
        *node = VXRegexAnyCharacter::anyCharacter(min, max, greedy);
    } else if (name == QLatin1String("character-set")) {
        // Without the attribute the set is made from an empty string.
        const QString* members = attributeText(attributes, "members");
        *node = VXRegexCharacterSet::characterSetWithString(members ? *members : QString(), negated, min, max, greedy);
    } else if (name == QLatin1String("character-range")) {
        *node = VXRegexCharacterRange::characterRangeWithStoredBounds(
            uint32_t(int32_t(integerAttribute(attributes, "range-start", 0))),
            uint32_t(int32_t(integerAttribute(attributes, "range-end", 0))), negated, min, max, greedy);
    } else if (name == QLatin1String("special-character")) {
        const QString* character = attributeText(attributes, "character");
        // The conversion to UCS-4 joins a surrogate pair, so a character above U+FFFF is read as
        // one code. Characters after the first are ignored, and a missing or empty attribute gives
        // 0.
        const uint32_t c = character && !character->isEmpty() ? character->toUcs4().front() : 0;
        // U+F6FE becomes the same kind of node as the citation element, not a special character.
        if (c == 0xF6FE)
            *node = VXRegexCitation::citation(negated, min, max, greedy);
        else
            *node = VXRegexSpecialCharacter::specialCharacterWithUnilong(c, negated, min, max, greedy);
    } else {
        // One entry is certain to match: the other repeatable names were handled above and unknown
        // ones have already left.
        for (const auto& [tag, make] : classes)
            if (name == QLatin1String(tag))
                *node = make(negated, min, max, greedy);
    }
    return true;
}

// Moves the elements out, so the frame is spent afterwards. The root is built from its elements
// alone and cannot fail; for other groups null means that a bad repeat count has been recorded.
pf::Ref<VXRegexGroup> VXRegexGroupXMLBuilder::makeGroup(Frame& frame, bool root)
{
    if (root)
        return VXRegexGroup::groupWithElements(std::move(frame.elements));
    pf::Dictionary* a = frame.attributes.get();
    uint64_t min = 1, max = 1;
    bool greedy = true;
    if (!readRepetition(a, &min, &max, &greedy))
        return nullptr;
    // An absent name gives an empty one. A group captures unless the attribute says otherwise,
    // while display-name and negated are off by default.
    const QString* name = attributeText(a, "name");
    return VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
        std::move(frame.elements), name ? *name : QString(), boolAttribute(a, "display-name", false),
        boolAttribute(a, "capturing", true), boolAttribute(a, "negated", false), min, max, greedy);
}

bool VXRegexGroupXMLBuilder::parserDidStartElementAttributes(VXXMLParser*, const QString& name,
                                                             pf::Dictionary* attributes)
{
    if (error_)
        return false;
    // Comes before the tests on names, so that known elements inside an ignored one are ignored
    // too. For an unknown x holding a y, x sets the depth to 1, y raises it to 2, and their end
    // tags bring it back to 0.
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return true;
    }
    if (frames_.empty())
        return true;
    Frame& top = frames_.back();
    // An insert element takes two kinds of child: a text child naming its stream, and one whose
    // tag ends in "-expression". Anything else in it is skipped with its content.
    if (top.kind == Kind::Make) {
        Frame child;
        child.tag = name;
        if (name == QLatin1String("note-stream-name") || name == QLatin1String("stream-identification"))
            child.kind = Kind::Text;
        else if (name.endsWith(QLatin1String("-expression")))
            child.kind = Kind::Expression;
        else {
            skipDepth_ = 1;
            return true;
        }
        frames_.push_back(std::move(child));
        return true;
    }
    if (!top.isGroup()) {
        skipDepth_ = 1;   // content of a leaf element or of a text child
        return true;
    }
    // The wrapper gets no frame, so its content lands in the group around it. It is counted so
    // that its end tag can be told from one that closes a frame.
    if (name == QLatin1String("regex")) {
        ++regexDepth_;   // the wrapper of the root and of sub-expressions is transparent
        return true;
    }
    // The size includes the root. With a limit of 3, the root and three open frames make 4, and a
    // further element is refused. Insert and expression frames count as well as groups, and leaves
    // are held to the same limit.
    if (frames_.size() > kMaximumNesting)
        return fail(NestedTooDeeply,
                    QStringLiteral("The expression is nested more than %1 groups deep.").arg(kMaximumNesting));
    if (name == QLatin1String("group")) {
        // The values are dropped; reading them here makes a bad count fail at the start tag.
        // makeGroup reads them again at the end tag.
        uint64_t min, max;
        bool greedy;
        if (!readRepetition(attributes, &min, &max, &greedy))
            return false;
        Frame frame;
        // The attributes are held until the end tag, because the group can be built only when its
        // elements are known.
        frame.attributes = attributes ? pf::Ref<pf::Dictionary>(attributes) : nullptr;
        frames_.push_back(std::move(frame));
        return true;
    }
    if (name == QLatin1String("insert-note") || name == QLatin1String("insert-hyperlink") ||
        name == QLatin1String("insert-autotitle") || name == QLatin1String("insert-citation")) {
        // The node is made when the frame closes, once the children have supplied the text and the
        // expression.
        Frame frame;
        frame.kind = Kind::Make;
        frame.tag = name;
        frames_.push_back(std::move(frame));
        return true;
    }
    pf::Ref<VXRegex> node;
    if (!makeLeaf(name, attributes, &node))
        return false;
    if (!node) {
        skipDepth_ = 1;
        return true;
    }
    // The node is complete, but it still needs a frame for its end tag to pop. While that frame is
    // on top, elements inside the leaf are skipped and text in it is dropped.
    Frame frame;
    frame.kind = Kind::Leaf;
    frame.leaf = node;
    frames_.push_back(std::move(frame));
    return true;
}

pf::Ref<VXRegex> VXRegexGroupXMLBuilder::makeMakeNode(const Frame& frame) const
{
    // An insert element without an expression child gets an empty group, so the makers below are
    // not handed a null expression.
    pf::Ref<VXRegex> expression = frame.expression ? frame.expression
                                                   : pf::Ref<VXRegex>(VXRegexGroup::groupWithElements({}));
    if (frame.tag == QLatin1String("insert-note"))
        return VXRegexMakeNote::makeNoteWithStreamNameNoteContentExpression(frame.text, expression);
    if (frame.tag == QLatin1String("insert-hyperlink"))
        return VXRegexMakeHyperlink::makeHyperlinkWithHyperlinkURLExpression(expression);
    if (frame.tag == QLatin1String("insert-autotitle"))
        return VXRegexMakeAutotitle::makeAutotitleWithStreamIDTitleExpression(frame.text, expression);
    // What remains is insert-citation, since frames of this kind are opened for four tags and
    // three are handled above.
    return VXRegexMakeCitation::makeCitationWithCitationContentExpression(expression);
}

// Needs at least two frames, because the closed one hands its result to the one below; both
// callers check the size first.
bool VXRegexGroupXMLBuilder::closeFrame()
{
    // The frame is moved out before the pop, which destroys the last element. The parent can be
    // looked up only after it.
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    Frame& parent = frames_.back();
    // Text and expression each fill a single slot of the insert frame, so a second child of the
    // same kind replaces the first. The other kinds append, which keeps the elements in document
    // order.
    switch (frame.kind) {
    case Kind::Text:
        parent.text = frame.text;
        return true;
    case Kind::Expression:
        parent.expression = VXRegexGroup::groupWithElements(std::move(frame.elements));
        return true;
    case Kind::Make:
        parent.elements.push_back(makeMakeNode(frame));
        return true;
    case Kind::Leaf:
        parent.elements.push_back(frame.leaf);
        return true;
    case Kind::Group:
        // Null means a bad repeat count with the error already set, so false is enough.
        if (pf::Ref<VXRegexGroup> group = makeGroup(frame, false)) {
            parent.elements.push_back(group);
            return true;
        }
        return false;
    }
    return false;
}

bool VXRegexGroupXMLBuilder::parserDidEndElement(VXXMLParser*, const QString& name)
{
    if (error_)
        return false;
    // Ends inside an ignored part, and the end of that part itself, had no frame pushed and must
    // not pop one.
    if (skipDepth_ > 0) {
        --skipDepth_;
        return true;
    }
    // Without this test the end of a wrapper would close the group around it, and later elements
    // would land one level too high.
    if (name == QLatin1String("regex") && regexDepth_ > 0 && frames_.back().isGroup()) {
        --regexDepth_;
        return true;
    }
    // With only the root left there is nothing to close; the root has to stay for makeObject.
    if (frames_.size() < 2)
        return true;
    return closeFrame();
}

bool VXRegexGroupXMLBuilder::parserFoundCharacters(VXXMLParser*, const QString& characters)
{
    if (error_)
        return false;
    if (skipDepth_ > 0 || frames_.empty())
        return true;
    Frame& top = frames_.back();
    // Each report of text in a group makes a literal of its own, so text that comes in two pieces
    // gives two adjacent literals. Stream names are joined instead, and text directly in a leaf or
    // an insert element is dropped.
    if (top.isGroup())
        top.elements.push_back(VXRegexLiteral::literalWithString(characters));
    else if (top.kind == Kind::Text)
        top.text += characters;
    return true;
}

pf::Ref<pf::Object> VXRegexGroupXMLBuilder::makeObject(pf::Object*)
{
    // The frames are also empty before the builder is attached and after a tree has been taken, so
    // a second call gives null.
    if (error_ || frames_.empty())
        return nullptr;
    // Groups left open by a document that stops early close here.
    while (frames_.size() > 1)
        if (!closeFrame())
            return nullptr;
    // Building the root moves its elements into the group, so the emptied frame is of no further
    // use and is cleared.
    result_ = makeGroup(frames_.front(), true);
    frames_.clear();
    return result_;
}
