/*
 * Converts date patterns between the stored locale-data form and the form Qt formats with, and
 * puts dates and live locators into text and XML. Both converters share one walker that splits a
 * pattern into literals and letter runs; they differ in how they map each run. A date's pattern is
 * settled at construction, where an old percent format is swapped for a locale pattern, and is
 * turned into Qt's form each time a date is shown. Both object types enter text as placeholder
 * characters whose attributes point back at the object. In XML they are written as attributes,
 * plus element text for the locator.
 */
#include "structures/objects/VXInlineDate.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/String.h"

#include <QLocale>

namespace {
// Names in stored files, used by both the writing and the reading methods below; changing one
// makes existing documents lose that value on reading.
const QString kDateTypeAttribute = QStringLiteral("type");
const QString kDateFormatAttribute = QStringLiteral("format-string");
const QString kLiveLocatorTargetAttribute = QStringLiteral("target-id");

// Walks a pattern: quoted literal text ('…', '' for a quote) goes to the
// literal callback, runs of one letter to the field callback, other
// characters to the literal callback.
void walkDatePattern(const QString& pattern, const std::function<void(const QString&)>& literal,
                     const std::function<void(QChar, int)>& field)
{
    // Each branch moves i forward itself, so the loop has no step of its own. For "h 'o''clock' a"
    // the callbacks get field h with count 1, literal " ", literal "o'clock", literal " " and
    // field a with count 1.
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            QString text;
            ++i;
            // Here i is already past the first quote, so a second one directly after it means a
            // quote character and not an empty quoted text.
            if (i < pattern.size() && pattern[i] == u'\'') {
                literal(QStringLiteral("'"));
                ++i;
                continue;
            }
            while (i < pattern.size()) {
                if (pattern[i] == u'\'') {
                    // Inside quoted text a doubled quote adds one quote and the text goes on; a
                    // single one ends it. If the closing quote is missing, the rest of the pattern
                    // counts as literal.
                    if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += pattern[i++];
            }
            literal(text);
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            int count = 0;
            // Only equal letters form a run, so "AP" arrives as two fields of count 1. Letters
            // outside a-z and A-Z do not get here and pass as literals.
            while (i < pattern.size() && pattern[i] == c) {
                ++count;
                ++i;
            }
            field(c, count);
        } else {
            literal(QString(c));
            ++i;
        }
    }
}

// Puts literal text back into pattern form, the reverse of what the walker took apart. "o'clock"
// becomes "'o''clock'", while ", " is returned as it is. An empty text, which the walker reports
// for a lone quote at the end of a pattern, adds nothing.
QString quotedDateLiteral(const QString& text)
{
    if (text.isEmpty())
        return {};
    if (text == QLatin1String("'"))
        return QStringLiteral("''");
    // Quotes are needed just for letters, which would be read as fields, and for the quote itself.
    // isLetter covers all of Unicode, so a word in another script is quoted too.
    bool plain = true;
    for (QChar c : text)
        plain = plain && !c.isLetter() && c != u'\'';
    if (plain)
        return text;
    QString escaped = text;
    escaped.replace(QLatin1String("'"), QLatin1String("''"));
    return "'" + escaped + "'";
}

QString repeated(char c, int count)
{
    return QString(count, QChar::fromLatin1(c));
}
}

// Maps each field to its nearest Qt field and caps the run lengths at what Qt knows. "EEEE, MMMM
// d, y" becomes "dddd, MMMM d, yyyy": four E give the full weekday name, and a single y means the
// full year, which Qt writes as yyyy.
QString VXQtDateFormatFromPattern(const QString& pattern)
{
    QString qt;
    walkDatePattern(
        pattern, [&](const QString& text) { qt += quotedDateLiteral(text); },
        [&](QChar letter, int n) {
            switch (letter.unicode()) {
            case u'y': case u'Y': case u'u': qt += n == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
            case u'M': case u'L': qt += repeated('M', std::min(n, 4)); break;
            // The cap at two matters: in Qt's form "ddd" and "dddd" are weekday names, so a longer
            // day run would turn the day number into a name.
            case u'd': qt += repeated('d', std::min(n, 2)); break;
            case u'E': case u'e': case u'c': qt += n >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd"); break;
            case u'h': case u'K': qt += repeated('h', std::min(n, 2)); break;
            case u'H': case u'k': qt += repeated('H', std::min(n, 2)); break;
            case u'm': qt += repeated('m', std::min(n, 2)); break;
            case u's': qt += repeated('s', std::min(n, 2)); break;
            case u'S': qt += n >= 3 ? QStringLiteral("zzz") : QStringLiteral("z"); break;
            case u'a': qt += QStringLiteral("AP"); break;
            // In the locale-data form z is a time zone, in Qt's form it is milliseconds. The zone
            // letters therefore become t here, and the reverse function maps t to z and z to S.
            case u'z': case u'Z': case u'v': case u'V': case u'O': case u'x': case u'X': qt += QStringLiteral("t"); break;
            default: qt += quotedDateLiteral(QString(n, letter)); break;   // no counterpart
            }
        });
    return qt;
}

// The reverse mapping, used on the formats QLocale reports. Some fields come back in one normal
// form: "yyyy" gives "y", which the other function turns into "yyyy" again, so a locale's year
// survives the round trip.
QString VXPatternFromQtDateFormat(const QString& format)
{
    QString pattern;
    walkDatePattern(
        format, [&](const QString& text) { pattern += quotedDateLiteral(text); },
        [&](QChar letter, int n) {
            switch (letter.unicode()) {
            case u'y': pattern += n == 2 ? QStringLiteral("yy") : QStringLiteral("y"); break;
            case u'M': pattern += repeated('M', std::min(n, 4)); break;
            // Qt's d changes meaning with its length: one or two are the day number, three the
            // short weekday name, four or more the full one. "d", "ddd" and "dddd" thus give "d",
            // "EEE" and "EEEE".
            case u'd': pattern += n == 3 ? QStringLiteral("EEE") : n >= 4 ? QStringLiteral("EEEE") : repeated('d', n); break;
            case u'h': pattern += repeated('h', std::min(n, 2)); break;
            case u'H': pattern += repeated('H', std::min(n, 2)); break;
            case u'm': pattern += repeated('m', std::min(n, 2)); break;
            case u's': pattern += repeated('s', std::min(n, 2)); break;
            case u'z': pattern += n >= 3 ? QStringLiteral("SSS") : QStringLiteral("S"); break;
            // Qt's "AP" is walked as A and then P, and each adds an "a". The resulting "aa" is
            // folded into one after the walk.
            case u'A': case u'a': case u'P': case u'p': pattern += QStringLiteral("a"); break;
            case u't': pattern += QStringLiteral("z"); break;
            default: pattern += quotedDateLiteral(QString(n, letter)); break;
            }
        });
    // "AP" is one field in Qt's form.
    pattern.replace(QLatin1String("aa"), QLatin1String("a"));
    return pattern;
}

VXInlineDate::VXInlineDate(int32_t dateType, const QString& formatString)
    : dateType_(dateType), formatString_(convertOldDateFormatStringIfNeeded(formatString))
{
}

QString VXInlineDate::formatStringForLongDate()
{
    return VXPatternFromQtDateFormat(QLocale().dateFormat(QLocale::LongFormat));
}

QString VXInlineDate::formatStringForShortDate()
{
    return VXPatternFromQtDateFormat(QLocale().dateFormat(QLocale::ShortFormat));
}

QString VXInlineDate::formatStringForTime()
{
    // Qt's long time carries the zone; the medium style has seconds, no zone.
    QString time = QLocale().timeFormat(QLocale::LongFormat);
    // The zone is removed together with the space beside it, whether it stands last or first:
    // "h:mm:ss AP t" becomes "h:mm:ss AP" and then the pattern "h:mm:ss a".
    time.remove(QLatin1String(" t")).remove(QLatin1String("t "));
    return VXPatternFromQtDateFormat(time.trimmed());
}

// The pattern is converted on every call and the default locale is looked up anew, so month and
// weekday names follow the current locale even though the pattern itself is fixed.
QString VXInlineDate::stringForDateFormat(const QDateTime& date, const QString& format)
{
    return QLocale().toString(date, VXQtDateFormatFromPattern(format));
}

// The tests run in order and the first match decides, so "%A, %B %e" becomes the long date
// although it holds %e too. The constructor calls this, so the object keeps the pattern of the
// locale in force at that moment and writes that pattern out, not the percent format.
QString VXInlineDate::convertOldDateFormatStringIfNeeded(const QString& format)
{
    if (!format.contains(u'%'))
        return format;
    if (format.contains(QLatin1String("%A")))
        return formatStringForLongDate();
    if (format.contains(QLatin1String("%e")))
        return formatStringForShortDate();
    if (format.contains(QLatin1String("%1I")))
        return formatStringForTime();
    return format;
}

// Must stay in step with stringToDateType. A value outside the enumeration is written as "none"
// and therefore reads back as DateTypeNone.
QString VXInlineDate::dateTypeToString(int32_t dateType)
{
    switch (dateType) {
    case DateTypeDocumentCreation: return QStringLiteral("document-creation-date");
    case DateTypeDocumentOpening: return QStringLiteral("document-opening-date");
    default: return QStringLiteral("none");
    }
}

int32_t VXInlineDate::stringToDateType(const QString& name)
{
    if (name == QLatin1String("document-creation-date"))
        return DateTypeDocumentCreation;
    if (name == QLatin1String("document-opening-date"))
        return DateTypeDocumentOpening;
    return DateTypeNone;
}

// The run refers to this very object and not to a copy; const is cast away because the dictionary
// takes a reference to a mutable object.
pf::Ref<pf::AttributedString> VXInlineDate::modelString(const pf::Dictionary* attributes) const
{
    // Attributes of other inline objects at the insertion point are dropped first, so that the
    // placeholder stands for this date alone. The changes go into a mutable copy, which leaves the
    // caller's dictionary as it was.
    auto runAttributes = attributes ? dictionaryByRemovingInlineAttributesStrict(attributes)->mutableCopy()
                                    : pf::MutableDictionary::create();
    runAttributes->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXInlineDate*>(this)), kInlineDateKey);
    return pf::AttributedString::create(QString(QChar(VXDateCharacter)), runAttributes);
}

// A null or an object of another class fails the cast and compares unequal. Dates hold no styles,
// so the style flag has no effect.
bool VXInlineDate::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXInlineDate*>(other);
    return o && o->dateType_ == dateType_ && o->formatString_ == formatString_;
}

void VXInlineDate::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeStringValue(kDateTypeAttribute, dateTypeToString(dateType_));
    encoder->addAttributeStringValue(kDateFormatAttribute, formatString_);
}

// Without attributes both lookups give a null string: the type becomes DateTypeNone and the
// pattern an empty, non-null string. The factory runs the constructor, so percent formats from
// older files are replaced here.
pf::Ref<pf::Object> VXInlineDate::initWithVXXMLCoderAttributes(VXXMLDecoder*, pf::Dictionary* attributes)
{
    auto attribute = [attributes](const QString& name) {
        return attributes ? pf::stringValue(attributes->objectForKey(name)) : QString();
    };
    // A date without a pattern shows none rather than failing.
    const QString format = attribute(kDateFormatAttribute);
    return initWithDateTypeFormatString(stringToDateType(attribute(kDateTypeAttribute)), format.isNull() ? QString("") : format);
}

// One descriptor serves for the whole run of the program. It merely stores the address of
// xmlBuilder, so xmlBuilder can call this function without recursion.
const VXXMLClass* VXInlineDate::xmlClass()
{
    static const VXXMLClass c{"VXInlineDate", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

// The map of child builders is empty because a date is written entirely in attributes.
pf::Ref<VXXMLObjectBuilding> VXInlineDate::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}

// ---- live locators ----

pf::Ref<pf::AttributedString> VXLiveLocator::modelString(const pf::Dictionary* attributes) const
{
    // Unlike the date, the locator keeps the attributes it is given in full and adds its own key.
    auto runAttributes = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    runAttributes->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXLiveLocator*>(this)), xml_live_locator);
    // The length counts UTF-16 units, so a character outside the basic plane gets two
    // placeholders. All of them form one run that carries the same locator.
    return pf::AttributedString::create(QString(displayText_.size(), QChar(VXLiveLocatorCharacter)), runAttributes);
}

// QString's comparison treats null and empty as equal, so a locator without a target equals one
// whose target is empty.
bool VXLiveLocator::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const
{
    auto* o = dynamic_cast<const VXLiveLocator*>(other);
    return o && o->displayText_ == displayText_ && o->targetIdentifier_ == targetIdentifier_;
}

void VXLiveLocator::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeStringValue(kLiveLocatorTargetAttribute, targetIdentifier_);
    encoder->pushString(displayText_);
}

// Mirrors the writer: the display text is the element's content and the target an attribute.
// Missing content becomes an empty string, while a missing target stays null.
pf::Ref<pf::Object> VXLiveLocator::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    const QString text = decoder->contentsString();
    return initWithDisplayTextTargetIdentifier(text.isNull() ? QString("") : text,
                                               attributes ? pf::stringValue(attributes->objectForKey(kLiveLocatorTargetAttribute))
                                                          : QString());
}

const VXXMLClass* VXLiveLocator::xmlClass()
{
    static const VXXMLClass c{"VXLiveLocator", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXLiveLocator::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}
