/*
 * Turns stored numbering codes into numerals, symbols and display names. Page numbers, note
 * symbols and numeric notations each have their own integer codes, which a mapping function
 * translates into the shared NumberSystem; numberText and systemDisplayName then do the work for
 * all three. Codes without a counting system are handled by the class itself: fixed symbols for
 * notations, two special sequences for notes, and a fallback text for the rest. List symbol
 * formats are separate and wrap a finished symbol in punctuation.
 */
#include "attributes/numbering/VXNumberSystems.h"

#include "attributes/interface/VXLocalization.h"
#include "foundation/numerals/VXNumeralSystems.h"
#include "foundation/strings/VXStringAdditions.h"

#include "pf/Format.h"

#include <optional>
#include <vector>

namespace {

// The number systems the three counting classes share.
enum class NumberSystem {
    // These enumerators are internal and are used by name only, so their order carries no meaning.
    // The stored integers are those in the three mapping functions below.
    Arabic,
    RomanCaps,
    RomanSmall,
    Hebrew,
    HebrewNoGeresh,
    LatinCaps,
    LatinSmall,
    ArabicIndic,
    Persian,
    Greek,
    GreekAcademy,
};

QString numberText(NumberSystem system, int64_t n)
{
    // The number is handed on unchecked, so how zero, negative or very large numbers look is up to
    // the numeral functions. A new system needs a case here and in systemDisplayName, or both give
    // a null string for it.
    switch (system) {
    case NumberSystem::Arabic: return pf::stringWithFormat("%ld", n);
    case NumberSystem::RomanCaps: return capitalRomanNumeralsWithInt(n);
    case NumberSystem::RomanSmall: return smallCapsRomanNumeralsWithInt(n);
    case NumberSystem::Hebrew: return hebrewNumeralsWithIntAddGershayim(n, true);
    case NumberSystem::HebrewNoGeresh: return hebrewNumeralsWithIntAddGershayim(n, false);
    case NumberSystem::LatinCaps: return capitalLatinNumeralsWithInt(n);
    case NumberSystem::LatinSmall: return smallCapsLatinNumeralsWithInt(n);
    case NumberSystem::ArabicIndic: return arabicIndicNumeralsWithInt(n);
    case NumberSystem::Persian: return persianNumeralsWithInt(n);
    case NumberSystem::Greek: return greekNumeralsWithIntStandard(n, true);
    case NumberSystem::GreekAcademy: return greekNumeralsWithIntStandard(n, false);
    }
    return QString();
}

// Sample letters for the Greek display names, which are put together from these constants rather
// than from the numeral functions.
const QString kAlpha = QStringLiteral("\u03B1");
const QString kBeta = QStringLiteral("\u03B2");
const QString kGamma = QStringLiteral("\u03B3");
const QString kGreekNumeralSign = QStringLiteral("\u0374");

// A system's display name: the localised key, filled with sample numerals
// where the key asks for them.
QString systemDisplayName(NumberSystem system)
{
    // The samples are 11, 12 and 13, not 1, 2 and 3 as for the other systems; only the Hebrew
    // names use them.
    auto samples = [system](const char* key) {
        return pf::stringWithFormat(VXLocalizedString(key), numberText(system, 11), numberText(system, 12),
                                    numberText(system, 13));
    };
    switch (system) {
    case NumberSystem::Arabic: return VXLocalizedString("Arabic (1, 2, 3)");
    case NumberSystem::RomanCaps: return VXLocalizedString("Roman Caps (I, II, III)");
    case NumberSystem::RomanSmall: return VXLocalizedString("Roman (i, ii, iii)");
    case NumberSystem::LatinCaps: return VXLocalizedString("Latin Caps (A, B, C)");
    case NumberSystem::LatinSmall: return VXLocalizedString("Latin (a, b, c)");
    // Both Hebrew systems share one key. Their names can differ only through the samples, which
    // are made with or without gershayim.
    case NumberSystem::Hebrew:
    case NumberSystem::HebrewNoGeresh: return samples("Hebrew (%@, %@, %@)");
    case NumberSystem::ArabicIndic:
        return pf::stringWithFormat(VXLocalizedString("Arabic Indic (%@, %@, %@)"), arabicIndicNumeralsWithInt(1),
                                    arabicIndicNumeralsWithInt(2), arabicIndicNumeralsWithInt(3));
    case NumberSystem::Persian:
        return pf::stringWithFormat(VXLocalizedString("Persian (%@, %@, %@)"), persianNumeralsWithInt(1),
                                    persianNumeralsWithInt(2), persianNumeralsWithInt(3));
    // The standard system sets the numeral sign after each letter, so its key has six
    // placeholders; the Academy key has three and shows the bare letters.
    case NumberSystem::Greek:
        return pf::stringWithFormat(VXLocalizedString("Greek (%@%@, %@%@, %@%@)"), kAlpha, kGreekNumeralSign, kBeta,
                                    kGreekNumeralSign, kGamma, kGreekNumeralSign);
    case NumberSystem::GreekAcademy:
        return pf::stringWithFormat(VXLocalizedString("Greek (Academy) (%@, %@, %@)"), kAlpha, kBeta, kGamma);
    }
    return QString();
}

std::optional<NumberSystem> numericNotationSystem(int32_t value)
{
    // Codes 9 to 23 are missing here because they belong to kFixedSymbols. That is why the last
    // two systems have codes 24 and 25.
    switch (value) {
    case 0: return NumberSystem::Arabic;
    case 1: return NumberSystem::RomanCaps;
    case 2: return NumberSystem::RomanSmall;
    case 3: return NumberSystem::Hebrew;
    case 4: return NumberSystem::LatinCaps;
    case 5: return NumberSystem::LatinSmall;
    case 6: return NumberSystem::ArabicIndic;
    case 7: return NumberSystem::Persian;
    case 8: return NumberSystem::Greek;
    case 24: return NumberSystem::GreekAcademy;
    case 25: return NumberSystem::HebrewNoGeresh;
    default: return std::nullopt;
    }
}

std::optional<NumberSystem> pageNumberSystem(int32_t value)
{
    // Codes 0 to 8 agree with numericNotationSystem, but the last two do not: 9 is the Greek
    // Academy system here and a bullet there. A code must not be passed from one class to the
    // other without translation.
    switch (value) {
    case 0: return NumberSystem::Arabic;
    case 1: return NumberSystem::RomanCaps;
    case 2: return NumberSystem::RomanSmall;
    case 3: return NumberSystem::Hebrew;
    case 4: return NumberSystem::LatinCaps;
    case 5: return NumberSystem::LatinSmall;
    case 6: return NumberSystem::ArabicIndic;
    case 7: return NumberSystem::Persian;
    case 8: return NumberSystem::Greek;
    case 9: return NumberSystem::GreekAcademy;
    case 10: return NumberSystem::HebrewNoGeresh;
    default: return std::nullopt;
    }
}

std::optional<NumberSystem> noteSymbolSystem(int32_t value)
{
    // This numbering is its own: small Roman comes before capital, and 3 means capital Roman here
    // but Hebrew in the other two tables. Codes 1 and 6 have no counting system.
    switch (value) {
    case 0: return NumberSystem::Arabic;
    case 2: return NumberSystem::RomanSmall;
    case 3: return NumberSystem::RomanCaps;
    case 4: return NumberSystem::LatinSmall;
    case 5: return NumberSystem::LatinCaps;
    case 7: return NumberSystem::Hebrew;
    case 8: return NumberSystem::ArabicIndic;
    case 9: return NumberSystem::Persian;
    case 10: return NumberSystem::Greek;
    case 11: return NumberSystem::GreekAcademy;
    case 12: return NumberSystem::HebrewNoGeresh;
    default: return std::nullopt;   // asterisks and the symbol sequence
    }
}

// The character is a single UTF-16 unit, so a symbol outside the basic plane would not fit. The
// display key takes the character through its placeholder, except for the blank, which has none.
struct FixedSymbol {
    int32_t value;
    char16_t character;
    const char* displayKey;
};

// The bullets and other symbols that stand whatever the number.
constexpr FixedSymbol kFixedSymbols[] = {
    {9, u'\u2022', "%@ Bullet"},           {10, u'\u25E6', "%@ Bullet, White"},
    {11, u'\u25A1', "%@ Square, White"},   {12, u'\u25C7', "%@ Diamond, White"},
    {13, u'\u2013', "%@ Dash"},            {14, u'\u25A0', "%@ Square"},
    {15, u'\u2751', "%@ Square, Shadowed"}, {16, u'\u25C6', "%@ Diamond"},
    {17, u'\u2756', "%@ Diamond, Cross"},  {18, u'\u27A2', "%@ Arrow, 3D"},
    {19, u' ', "Blank"},                   {20, u'\u2713', "%@ Checkmark"},
    {21, u'\u2714', "%@ Checkmark, Heavy"}, {22, u'\u2605', "%@ Star"},
    {23, u'*', "%@ Asterisk"},
};

const FixedSymbol* fixedSymbol(int32_t value)
{
    // Answers a pointer into the table itself, not to a copy; fixedSymbolString depends on that.
    for (const auto& symbol : kFixedSymbols) {
        if (symbol.value == value)
            return &symbol;
    }
    return nullptr;
}

// One shared one-character string per fixed symbol, made once.
const QString& fixedSymbolString(const FixedSymbol& symbol)
{
    // Filled in table order on first use, so a string's index equals its symbol's index in
    // kFixedSymbols.
    static const std::vector<QString> strings = [] {
        std::vector<QString> made;
        for (const auto& s : kFixedSymbols)
            made.push_back(stringWithSingleUnicode(s.character));
        return made;
    }();
    // The index is the distance from the start of the table, so the argument must be an element of
    // kFixedSymbols; a copy would give a meaningless index. Code 9 is at index 0, code 23 at index
    // 14.
    return strings[&symbol - kFixedSymbols];
}

const QString kEnDash = QStringLiteral("\u2013");

} // namespace

QString VXNumericNotationType::stringWithInt(int64_t n) const
{
    // The codes of the systems and of the symbols do not overlap, so a code matches one at most. A
    // fixed symbol ignores n, and an unknown code gives an empty string.
    if (auto system = numericNotationSystem(value()))
        return numberText(*system, n);
    if (const FixedSymbol* symbol = fixedSymbol(value()))
        return fixedSymbolString(*symbol);
    return QString(QLatin1String(""));
}

QString VXNumericNotationType::stringDescription() const
{
    if (auto system = numericNotationSystem(value()))
        return systemDisplayName(*system);
    const FixedSymbol* symbol = fixedSymbol(value());
    if (!symbol)
        return QString(QLatin1String(""));
    // The blank's key, "Blank", has no placeholder to fill, so it is shown without formatting.
    if (symbol->value == 19)
        return VXLocalizedString(symbol->displayKey);
    return pf::stringWithFormat(VXLocalizedString(symbol->displayKey), fixedSymbolString(*symbol));
}

QString VXPageNumberType::pageNumberStringWithPageNumberType(int64_t pageNumber, int32_t type)
{
    if (auto system = pageNumberSystem(type))
        return numberText(*system, pageNumber);
    // An unknown type still gives visible text in place of the number.
    return QStringLiteral("#");
}

QString VXPageNumberType::stringDescription() const
{
    auto system = pageNumberSystem(value());
    return system ? systemDisplayName(*system) : QString(QLatin1String(""));
}

QString VXNoteSymbolType::stringDescription() const
{
    // Codes 1 and 6 are named here because noteSymbolSystem has no system for them and the code
    // below would give an empty name.
    if (value() == 1)
        return VXLocalizedString("Asterisk (*, **, ***)");
    if (value() == 6)
        return pf::stringWithFormat(VXLocalizedString("Symbol (*, %@, %@, %@)"), daggerString(), doubleDaggerString(),
                                    sectionSignString());
    auto system = noteSymbolSystem(value());
    return system ? systemDisplayName(*system) : QString(QLatin1String(""));
}

QString VXListSymbolFormatType::applyFormatOfTypeSymbol(int32_t format, const QString& symbol)
{
    // With the symbol "3", format 1 gives "3.", 4 gives "(3)", 6 gives "3–" and 7 gives "3 –".
    // Format 0 and unknown codes return the symbol unchanged.
    switch (format) {
    case 1: return pf::stringWithFormat("%@.", symbol);
    case 2: return pf::stringWithFormat("%@)", symbol);
    case 3: return pf::stringWithFormat("%@>", symbol);
    case 4: return pf::stringWithFormat("(%@)", symbol);
    case 5: return pf::stringWithFormat("[%@]", symbol);
    case 6: return pf::stringWithFormat("%@%@", symbol, kEnDash);
    case 7: return pf::stringWithFormat("%@ %@", symbol, kEnDash);
    default: return symbol;
    }
}

QString VXListSymbolFormatType::stringDescription() const
{
    // Value 0 adds nothing to the symbol, so it gets a name of its own; the other values take
    // theirs from the base class.
    if (value() == 0)
        return VXLocalizedString("None");
    return VXEnum::stringDescription();
}
