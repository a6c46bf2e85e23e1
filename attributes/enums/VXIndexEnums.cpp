/*
 * Supplies the literal characters for citation delimiters and ignorable enclosures. The stored
 * numeric value is used directly as an array index, so the order of the pairs must follow the row
 * values declared in the header. The two lookups treat a value beyond the array differently:
 * citations fall back to the first pair, enclosures report none through a null pointer that the
 * accessors test.
 */
#include "attributes/enums/VXIndexEnums.h"

#include <iterator>

namespace {

struct DelimiterPair {
    const char* opening;
    const char* closing;
};

constexpr DelimiterPair kCitationDelimiters[] = {
    {"{", "}"}, {"[", "]"}, {"~", "~"}, {"|", "|"}, {"[[", "]]"}, {"<<", ">>"}, {"(+", "+)"},
};

const DelimiterPair& citationDelimiters(int32_t value)
{
    // The value is signed, so both ends are checked; 6 is the last valid index and 7 would give
    // the curly brackets.
    if (value < 0 || value >= static_cast<int32_t>(std::size(kCitationDelimiters)))
        return kCitationDelimiters[0];
    return kCitationDelimiters[value];
}

constexpr DelimiterPair kEnclosures[] = {{"(", ")"}, {"[", "]"}, {"{", "}"}, {"<", ">"}};

const DelimiterPair* enclosure(int32_t value)
{
    if (value < 0 || value >= static_cast<int32_t>(std::size(kEnclosures)))
        return nullptr;
    return &kEnclosures[value];
}

} // namespace

QString VXCitationDelimiterType::openingDelimiter() const
{
    return QString::fromLatin1(citationDelimiters(value()).opening);
}

QString VXCitationDelimiterType::closingDelimiter() const
{
    return QString::fromLatin1(citationDelimiters(value()).closing);
}

QString VXCitationDelimiterType::stringDescription() const
{
    // Value 4, for example, gives "[[ ]]".
    return openingDelimiter() + QLatin1Char(' ') + closingDelimiter();
}

QString VXIgnoreEnclosureType::opening() const
{
    auto pair = enclosure(value());
    return pair ? QString::fromLatin1(pair->opening) : QString(QLatin1String(""));
}

QString VXIgnoreEnclosureType::closing() const
{
    auto pair = enclosure(value());
    return pair ? QString::fromLatin1(pair->closing) : QString(QLatin1String(""));
}
