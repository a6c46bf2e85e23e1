/*
 * Holds four quote strings, converts them to and from a dictionary, and picks the one that
 * replaces a typed quote marker. The choice between opening and closing depends on the character
 * before the marker, including the last unit of this object's own opening strings. The strings are
 * set in the constructor and no method here changes them, so one object can serve several holders.
 */
#include "text-editing/typing/VXTypographerQuotesOptions.h"

#include "unicode/database/VXUDB.h"

#include "pf/String.h"

namespace {

// These four keys are used for both writing and reading the dictionary form. Changing one makes
// initWithDictionary return null for dictionaries written with the old key.
const QString kSingleOpeningKey = QStringLiteral("singleOpeningQuotes");
const QString kSingleClosingKey = QStringLiteral("singleClosingQuotes");
const QString kDoubleOpeningKey = QStringLiteral("doubleOpeningQuotes");
const QString kDoubleClosingKey = QStringLiteral("doubleClosingQuotes");

// For the French double opening U+00AB U+202F this gives U+202F, the unit that really precedes the
// next typed character. An empty string gives 0.
char16_t lastUnit(const QString& s) { return s.isEmpty() ? 0 : s.back().unicode(); }

} // namespace

VXTypographerQuotesOptions::VXTypographerQuotesOptions(QString singleOpening, QString singleClosing,
                                                       QString doubleOpening, QString doubleClosing)
    : singleOpening_(std::move(singleOpening)),
      singleClosing_(std::move(singleClosing)),
      doubleOpening_(std::move(doubleOpening)),
      doubleClosing_(std::move(doubleClosing))
{
}

pf::Ref<VXTypographerQuotesOptions> VXTypographerQuotesOptions::create()
{
    return pf::make<VXTypographerQuotesOptions>(QStringLiteral("'"), QStringLiteral("'"), QStringLiteral("\""),
                                                QStringLiteral("\""));
}

pf::Ref<VXTypographerQuotesOptions>
VXTypographerQuotesOptions::initWithSingleOpeningQuotesSingleClosingQuotesDoubleOpeningQuotesDoubleClosingQuotes(
    const QString& singleOpening, const QString& singleClosing, const QString& doubleOpening,
    const QString& doubleClosing)
{
    return pf::make<VXTypographerQuotesOptions>(singleOpening, singleClosing, doubleOpening, doubleClosing);
}

pf::Ref<VXTypographerQuotesOptions> VXTypographerQuotesOptions::initWithDictionary(const pf::Dictionary* dictionary)
{
    if (!dictionary)
        return nullptr;
    auto* so = pf::as<pf::String>(dictionary->objectForKey(kSingleOpeningKey));
    auto* sc = pf::as<pf::String>(dictionary->objectForKey(kSingleClosingKey));
    auto* dop = pf::as<pf::String>(dictionary->objectForKey(kDoubleOpeningKey));
    auto* dc = pf::as<pf::String>(dictionary->objectForKey(kDoubleClosingKey));
    // One missing or wrongly typed entry rejects the whole dictionary, so no object with a partial
    // set of quotes arises. The content of the strings is not checked.
    if (!so || !sc || !dop || !dc)
        return nullptr;
    return pf::make<VXTypographerQuotesOptions>(so->value(), sc->value(), dop->value(), dc->value());
}

pf::Ref<pf::Dictionary> VXTypographerQuotesOptions::dictionaryRepresentation() const
{
    auto d = pf::MutableDictionary::create();
    d->setObjectForKey(pf::String::make(singleOpening_), kSingleOpeningKey);
    d->setObjectForKey(pf::String::make(singleClosing_), kSingleClosingKey);
    d->setObjectForKey(pf::String::make(doubleOpening_), kDoubleOpeningKey);
    d->setObjectForKey(pf::String::make(doubleClosing_), kDoubleClosingKey);
    return d;
}

char16_t VXTypographerQuotesOptions::singleOpeningQuotesCharacter() const { return lastUnit(singleOpening_); }

char16_t VXTypographerQuotesOptions::doubleOpeningQuotesCharacter() const { return lastUnit(doubleOpening_); }

std::optional<QString> VXTypographerQuotesOptions::convertCharacterToBeinsertedAfterCharacter(char16_t* character,
                                                                                             char16_t preceding) const
{
    const bool single = *character == VXSingleQuoteMarker;
    if (!single && *character != VXDoubleQuoteMarker)
        return std::nullopt;
    // The two comparisons with the opening quotes make nested quotations work. With English-US, a
    // double marker at the start of the text gives U+201C; a single marker right after it finds
    // that U+201C as the preceding character and gives the opening U+2018, not the closing U+2019.
    const bool opening = preceding == 0 || VXUDBShouldOpenQuoteAfter(preceding) ||
                         preceding == singleOpeningQuotesCharacter() || preceding == doubleOpeningQuotesCharacter();
    *character = single ? u'\'' : u'"';
    // The full string is returned, so the text inserted can be longer than the one character
    // typed.
    if (single)
        return opening ? singleOpening_ : singleClosing_;
    return opening ? doubleOpening_ : doubleClosing_;
}

bool VXTypographerQuotesOptions::isEqualToTypographerQuotesOptions(const VXTypographerQuotesOptions* other) const
{
    return other && singleOpening_ == other->singleOpening_ && singleClosing_ == other->singleClosing_ &&
           doubleOpening_ == other->doubleOpening_ && doubleClosing_ == other->doubleClosing_;
}

bool VXTypographerQuotesOptions::isEqual(const pf::Object* other) const
{
    // The cast gives null both for a null object and for one of another class, and either compares
    // as unequal.
    auto* options = dynamic_cast<const VXTypographerQuotesOptions*>(other);
    return options && isEqualToTypographerQuotesOptions(options);
}
