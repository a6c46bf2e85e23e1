/*
 * Edits one node of a regular expression through a dictionary copy of its settings, so the node
 * itself is never written here. The class name picks the editor; setAttributesDictionary copies
 * the settings and calls the virtual adjustToDictionary, where each level of the family fills its
 * own members from the dictionary. Actions write a setting into the dictionary and refresh those
 * members, which are what a panel reads. When the session answers true, ok lets the editor put its
 * settings in final form, and only then is a new node made from them.
 */
#include "find-ui/regex-editor/VXRegexElementEditor.h"

#include "find/editing/VXRegexNodeAttributes.h"
#include "foundation/codec/VXUnicodeConversion.h"
#include "foundation/logging/VXLog.h"
#include "foundation/ui/VXInterfaceServices.h"

#include "pf/Number.h"
#include "pf/String.h"

namespace {

// These keys are shared with the functions that turn a node into a dictionary and back, so a
// spelling changed only here would cut a control off from its setting. Groups and character
// classes both use "negated".
const QString kElementMinRepeats = QStringLiteral("min-repeats");
const QString kElementMaxRepeats = QStringLiteral("max-repeats");
const QString kElementGreedy = QStringLiteral("greedy");
const QString kElementNegated = QStringLiteral("negated");
const QString kElementCapturing = QStringLiteral("capturing");
const QString kElementName = QStringLiteral("name");
const QString kElementDisplayName = QStringLiteral("display-name");
const QString kElementMembers = QStringLiteral("members");
const QString kElementRangeStart = QStringLiteral("range-start");
const QString kElementRangeEnd = QStringLiteral("range-end");
const QString kElementBackreferenceIndex = QStringLiteral("backreference-index");

// The table below is indexed by RepeatType and must keep the order of that enum. A maximum of 0
// means no limit. Each pair must also lead back to its own type in repeaterTypeWithMinMax, because
// chooseType stores only the counts: {2, 0} is read back as ThisMuchOrMore, {2, 3} as Range.
struct RegexRepeatTypeCounts {
    int64_t min;
    int64_t max;
};
// The counts a choice of each type sets.
constexpr RegexRepeatTypeCounts kRegexRepeatTypeCounts[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 2}, {2, 0}, {2, 3}};

// The length 1 counts code points, not UTF-16 units: U+1F600 gives a string of two units, a
// surrogate pair.
QString regexElementCharacterString(uint32_t codePoint)
{
    const char32_t unit = char32_t(codePoint);
    return QString::fromUcs4(&unit, 1);
}

} // namespace

// ---- the base ----

pf::Ref<VXRegex> VXRegexElementEditor::editRegexPanelTitle(std::unique_ptr<VXRegexElementEditor> editor,
                                                          const pf::Ref<VXRegex>& node, const QString& title,
                                                          const Session& session)
{
    pf::Ref<pf::Dictionary> settings = regexAttributesDictionary(*node);
    editor->setAttributesDictionary(settings.get());
    // An empty session counts as Cancel. The edits are dropped together with the editor, which
    // this function owns.
    if (!session || !session(*editor, title))
        return nullptr;
    // Must come before the copy is made: a character range puts its ends in order only here, and
    // the new node would otherwise get them as typed.
    editor->ok();
    return regexCopyWithAttributesDictionary(*node, editor->attributesDictionary());
}

// Compares whole class names, so a new kind of node gets no editor until it is listed here.
std::unique_ptr<VXRegexElementEditor> VXRegexElementEditor::editorForNode(const VXRegex& node)
{
    const QString kind = QString::fromLatin1(node.className());
    if (kind == QLatin1String("VXRegexGroup"))
        return std::make_unique<VXRegexGroupEditor>();
    // Has no settings beyond the repeats, so the plain repeater editor is enough.
    if (kind == QLatin1String("VXRegexAnyCharacter"))
        return std::make_unique<VXRegexRepeaterEditor>();
    if (kind == QLatin1String("VXRegexCharacterRange"))
        return std::make_unique<VXRegexCharacterRangeEditor>();
    if (kind == QLatin1String("VXRegexCharacterSet"))
        return std::make_unique<VXRegexCharacterSetEditor>();
    if (kind == QLatin1String("VXRegexBackreference"))
        return std::make_unique<VXRegexBackreferenceEditor>();
    // These kinds differ in what they match but share the same two groups of settings, repeats and
    // negation. The list is static and so built only once.
    static const QStringList classes = {
        QStringLiteral("VXRegexDigit"),     QStringLiteral("VXRegexWhitespace"),   QStringLiteral("VXRegexLetter"),
        QStringLiteral("VXRegexAlphanumeric"), QStringLiteral("VXRegexSpecialCharacter"), QStringLiteral("VXRegexCitation"),
        QStringLiteral("VXRegexHyperlink"), QStringLiteral("VXRegexAutotitle"),    QStringLiteral("VXRegexBookmark"),
        QStringLiteral("VXRegexReference"), QStringLiteral("VXRegexTableFormula")};
    if (classes.contains(kind))
        return std::make_unique<VXRegexCharacterClassEditor>();
    return nullptr;
}

std::function<pf::Ref<VXRegex>(const pf::Ref<VXRegex>&, const QString&)>
VXRegexElementEditor::runnerWithSession(Session session)
{
    return [session = std::move(session)](const pf::Ref<VXRegex>& node, const QString& title) -> pf::Ref<VXRegex> {
        // A fresh editor for each run, so nothing carries over from the node edited before. A node
        // without an editor gives the same null answer as a cancelled session.
        std::unique_ptr<VXRegexElementEditor> editor = editorForNode(*node);
        if (!editor)
            return nullptr;
        return editRegexPanelTitle(std::move(editor), node, title, session);
    };
}

void VXRegexElementEditor::setAttributesDictionary(const pf::Dictionary* attributes)
{
    // A new dictionary rather than a cleared one: keys of earlier settings vanish, and a pointer
    // taken from attributesDictionary() before this call no longer leads to the current settings.
    // Null attributes leave it empty.
    attributes_ = pf::MutableDictionary::create();
    if (attributes)
        for (const pf::Dictionary::Entry& entry : *attributes)
            attributes_->setObjectForKey(entry.value, entry.key);
    // Virtual, so the most derived editor refreshes all its levels.
    adjustToDictionary();
}

int64_t VXRegexElementEditor::integerForKey(const QString& key) const
{
    return pf::integerValue(attributes_->objectForKey(key));
}

bool VXRegexElementEditor::boolForKey(const QString& key) const { return pf::boolValue(attributes_->objectForKey(key)); }

void VXRegexElementEditor::setInteger(const QString& key, int64_t value)
{
    attributes_->setObjectForKey(pf::Number::withLongLong(value), key);
}

void VXRegexElementEditor::setBool(const QString& key, bool value)
{
    attributes_->setObjectForKey(pf::Ref<pf::Object>(pf::Number::withBool(value)), key);
}

// ---- repeats ----

QStringList VXRegexRepeaterEditor::repeatTypeTitles()
{
    return {QStringLiteral("Once"),         QStringLiteral("Optional"),          QStringLiteral("Zero or more"),
            QStringLiteral("Once or more"), QStringLiteral("Exactly"),           QStringLiteral("This much or more"),
            QStringLiteral("Range")};
}

// The order of the tests matters: 1/1 would also pass as Exactly and 0/1 as Range. With a maximum
// of 0 as no limit, 3/3 gives Exactly, 3/0 ThisMuchOrMore and 0/5 Range, while 5/3 falls through
// to the log.
VXRegexRepeaterEditor::RepeatType VXRegexRepeaterEditor::repeaterTypeWithMinMax(uint64_t min, uint64_t max)
{
    if (min == 1 && max == 1)
        return Once;
    if (min == 0 && max == 1)
        return Optional;
    if (min == 0 && max == 0)
        return ZeroOrMore;
    if (min == 1 && max == 0)
        return OnceOrMore;
    if (min == max && max != 0)
        return Exactly;
    if (min > 1 && max == 0)
        return ThisMuchOrMore;
    if (min < max)
        return Range;
    VXLog_message(1, QStringLiteral("VXRegexRepeaterController repeaterTypeWithMin, no matching case for min/max %1 %2")
                         .arg(min)
                         .arg(max));
    return Once;
}

void VXRegexRepeaterEditor::adjustToDictionary()
{
    // With no settings the members keep their current values, at first Once with both counts 1.
    if (attributesDictionary()->isEmpty())
        return;
    // The type is not stored in the dictionary; it is worked out from the two counts every time.
    type_ = repeaterTypeWithMinMax(uint64_t(integerForKey(kElementMinRepeats)),
                                   uint64_t(integerForKey(kElementMaxRepeats)));
    showCounts();
    // Relies on the enum order: Exactly, ThisMuchOrMore and Range come last and are the types with
    // a minimum to enter. Only Range has a maximum of its own.
    minEnabled_ = type_ >= Exactly;
    maxEnabled_ = type_ == Range;
    greedy_ = boolForKey(kElementGreedy);
}

// Refreshes the counts without working out the type again, so a Range whose counts become 0 and 1
// remains a Range while it is edited. The next adjustToDictionary would read the same counts as
// Optional.
void VXRegexRepeaterEditor::showCounts()
{
    minShown_ = integerForKey(kElementMinRepeats);
    maxShown_ = integerForKey(kElementMaxRepeats);
}

// Replaces counts entered earlier with the defaults of the type: going from exactly 5 to Range
// starts at 2 and 3.
void VXRegexRepeaterEditor::chooseType(RepeatType type)
{
    setInteger(kElementMinRepeats, kRegexRepeatTypeCounts[type].min);
    setInteger(kElementMaxRepeats, kRegexRepeatTypeCounts[type].max);
    adjustToDictionary();
}

void VXRegexRepeaterEditor::setGreedy(bool on)
{
    setBool(kElementGreedy, on);
    greedy_ = on;
}

bool VXRegexRepeaterEditor::enterMinRepeats(int64_t value)
{
    // Counts of 0 and 1 have types of their own, except inside a range.
    if (value < 0 || (value <= 1 && type_ != Range)) {
        VXInterfaceServices::shared().beep();
        adjustToDictionary();
        return false;
    }
    setInteger(kElementMinRepeats, value);
    // Exactly is recognised by equal counts, so both must move together: entering 5 stores 5/5.
    // ThisMuchOrMore keeps its maximum of 0.
    if (type_ == Exactly)
        setInteger(kElementMaxRepeats, value);
    showCounts();
    return true;
}

bool VXRegexRepeaterEditor::enterMaxRepeats(int64_t value)
{
    // Equal counts are refused as well, since they would mean Exactly: with a minimum of 2, the
    // smallest maximum accepted is 3. It also keeps out 0, which would mean no limit.
    if (value <= integerForKey(kElementMinRepeats)) {
        VXInterfaceServices::shared().beep();
        adjustToDictionary();
        return false;
    }
    setInteger(kElementMaxRepeats, value);
    showCounts();
    return true;
}

// ---- groups ----

void VXRegexGroupEditor::adjustToDictionary()
{
    // The repeater's chooseType and refused counts call this override too, so a group's own
    // members are read again along with the repeats.
    VXRegexRepeaterEditor::adjustToDictionary();
    capturing_ = boolForKey(kElementCapturing);
    negated_ = boolForKey(kElementNegated);
    name_ = pf::stringValue(attributesDictionary()->objectForKey(kElementName));
    // Not a setting but derived: a group without a name has nothing to be shown by.
    displayNameEnabled_ = !name_.isEmpty();
    displayName_ = boolForKey(kElementDisplayName);
}

void VXRegexGroupEditor::setCapturing(bool on)
{
    setBool(kElementCapturing, on);
    capturing_ = on;
}

void VXRegexGroupEditor::setNegated(bool on)
{
    setBool(kElementNegated, on);
    negated_ = on;
}

void VXRegexGroupEditor::setDisplayName(bool on)
{
    if (!displayNameEnabled_)
        return;
    setBool(kElementDisplayName, on);
    displayName_ = on;
}

// Leaves name_ and the stored name alone until endNameEditing, so the typed text can still be told
// from the old one. Emptying the text switches the display name off in the dictionary at once;
// typing again enables the box but leaves it off.
void VXRegexGroupEditor::nameTextDidChange(const QString& text)
{
    displayNameEnabled_ = !text.isEmpty();
    if (text.isEmpty()) {
        displayName_ = false;
        setBool(kElementDisplayName, false);
    }
}

void VXRegexGroupEditor::endNameEditing(const QString& text)
{
    attributesDictionary()->setObjectForKey(pf::str(text), kElementName);
    if (text.isEmpty())
        setBool(kElementDisplayName, false);
    // Reads everything back, which also brings the enabled state of the display-name box in line
    // with the new name.
    adjustToDictionary();
}

// ---- classes, sets and ranges ----

void VXRegexCharacterClassEditor::adjustToDictionary()
{
    VXRegexRepeaterEditor::adjustToDictionary();
    negate_ = boolForKey(kElementNegated);
}

void VXRegexCharacterClassEditor::setNegate(bool on)
{
    setBool(kElementNegated, on);
    negate_ = on;
}

void VXRegexCharacterSetEditor::adjustToDictionary()
{
    VXRegexCharacterClassEditor::adjustToDictionary();
    characters_ = pf::stringValue(attributesDictionary()->objectForKey(kElementMembers));
}

void VXRegexCharacterSetEditor::enterCharacters(const QString& text)
{
    attributesDictionary()->setObjectForKey(pf::str(text), kElementMembers);
    characters_ = text;
}

void VXRegexCharacterRangeEditor::adjustToDictionary()
{
    VXRegexCharacterClassEditor::adjustToDictionary();
    const uint32_t start = uint32_t(integerForKey(kElementRangeStart));
    const uint32_t end = uint32_t(integerForKey(kElementRangeEnd));
    // Both forms of an end come from the same number and so cannot drift apart: 65 shows as
    // "U+0041" and as "A".
    startUnicode_ = VXUnicodeFormatter::stringForObjectValue(start);
    endUnicode_ = VXUnicodeFormatter::stringForObjectValue(end);
    startString_ = regexElementCharacterString(start);
    endString_ = regexElementCharacterString(end);
}

bool VXRegexCharacterRangeEditor::enterUnicode(const QString& key, const QString& text, QString* error)
{
    uint32_t value = 0;
    // On failure neither the dictionary nor the shown strings change, so the last readable code
    // point stays in force.
    if (!VXUnicodeFormatter::getObjectValueForString(text, &value, error))
        return false;
    setInteger(key, value);
    adjustToDictionary();
    return true;
}

void VXRegexCharacterRangeEditor::enterString(const QString& key, const QString& text)
{
    // front() needs at least one element, hence the test. From "ab" only 97 is stored, and the
    // refresh below cuts the shown text to "a"; an empty text brings the old character back.
    if (!text.isEmpty())
        setInteger(key, text.toUcs4().front());
    adjustToDictionary();
}

bool VXRegexCharacterRangeEditor::enterRangeStartUnicode(const QString& text, QString* error)
{
    return enterUnicode(kElementRangeStart, text, error);
}

bool VXRegexCharacterRangeEditor::enterRangeEndUnicode(const QString& text, QString* error)
{
    return enterUnicode(kElementRangeEnd, text, error);
}

void VXRegexCharacterRangeEditor::enterRangeStartString(const QString& text) { enterString(kElementRangeStart, text); }
void VXRegexCharacterRangeEditor::enterRangeEndString(const QString& text) { enterString(kElementRangeEnd, text); }

// Left until OK so that the start may pass the end for a while during editing without the two
// changing places. From "z" to "a", 122 and 97, becomes 97 to 122.
void VXRegexCharacterRangeEditor::finalizeAttributes()
{
    const int64_t start = integerForKey(kElementRangeStart);
    const int64_t end = integerForKey(kElementRangeEnd);
    if (end < start) {
        setInteger(kElementRangeStart, end);
        setInteger(kElementRangeEnd, start);
    }
}

// ---- back-references ----

QStringList VXRegexBackreferenceEditor::indexTitles()
{
    QStringList titles;
    for (int i = 1; i <= 9; ++i)
        titles.append(QString::number(i));
    return titles;
}

void VXRegexBackreferenceEditor::adjustToDictionary() { index_ = integerForKey(kElementBackreferenceIndex); }

void VXRegexBackreferenceEditor::chooseIndex(int64_t index)
{
    // Any other index is ignored without a beep, and the earlier choice stays.
    if (index < 1 || index > 9)
        return;
    setInteger(kElementBackreferenceIndex, index);
    index_ = index;
}

// ---- code points ----

QString VXUnicodeFormatter::stringForObjectValue(uint32_t codePoint)
{
    return QStringLiteral("U+") + unilongToHexString(codePoint);
}

// Skips to the first hexadecimal digit and takes the unbroken run from there: in "u+0041 b" the
// "U+" is passed over, "0041" gives 65, and the "B" after the blank is not read. The value is
// written on failure too, so its pointer must not be null; the error pointer may be.
bool VXUnicodeFormatter::getObjectValueForString(const QString& text, uint32_t* value, QString* error)
{
    const QString upper = text.toUpper();
    // Compares with ASCII letters and digits only, so digits of other scripts do not count.
    const auto isHex = [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); };
    qsizetype start = 0;
    while (start < upper.size() && !isHex(upper.at(start)))
        ++start;
    qsizetype end = start;
    while (end < upper.size() && isHex(upper.at(end)))
        ++end;
    if (end == start) {
        if (error)
            *error = kBadUnicodeFormatting;
        *value = 0xFFFD;
        return false;
    }
    // hexStringToUnilong answers 0 for a run longer than eight digits.
    *value = uint32_t(hexStringToUnilong(upper.mid(start, end - start)));
    return true;
}
