/*
 * Gives scripts their captions and languages their packed OpenType tags, both with a fixed answer
 * for values outside the tables.
 */
#include "attributes/enums/VXCharacterEnums.h"

#include "attributes/interface/VXLocalization.h"

QString VXScript::caption() const
{
    // Searches the rows directly because stringDescription() of this class calls caption() and
    // would recurse.
    for (const auto& row : kRows) {
        if (row.value == value())
            return VXLocalizedString(row.displayName);
    }
    return VXLocalizedString("Unknown");
}

namespace {

// OpenType language-system tags of values 1 to 58, in value order.
constexpr const char* kOpenTypeLanguageTags[] = {
    "AFK", "AMH", "ARA", "BEL", "BGR", "BRE", "CAT", "CSY", "DAN", "DEU", "ELL", "ENG",
    "ESP", "ETI", "EUQ", "FAR", "FIN", "FLE", "FRA", "GAL", "HRV", "HUN", "HYE", "ISL",
    "ITA", "IWR", "JII", "JAN", "KAT", "KAZ", "KOR", "KUR", "LAT", "LTH", "LVI", "MKD",
    "MOL", "NLD", "NOR", "NTO", "NYN", "PGR", "PLK", "PTG", "ROM", "RUS", "SKY", "SLV",
    "SML", "SQI", "SRB", "SVE", "TRK", "UKR", "WEL", "ZHP", "ZHS", "ZHT",
};
// The tags are found by position, so a new language value needs its tag at the matching place and
// a new count here.
static_assert(std::size(kOpenTypeLanguageTags) == 58);

constexpr uint32_t kNoOpenTypeLanguage = 0x21212121;   // "!!!!"

} // namespace

uint32_t VXLanguage::openTypeLanguage() const
{
    const int32_t v = value();
    if (v < 1 || v > static_cast<int32_t>(std::size(kOpenTypeLanguageTags)))
        return kNoOpenTypeLanguage;
    // Value 1 sits at index 0. Value 12 reads "ENG" and packs to 0x454E4720.
    const char* tag = kOpenTypeLanguageTags[v - 1];
    // Three letters and a trailing space, first letter in the high byte.
    return (uint32_t(uint8_t(tag[0])) << 24) | (uint32_t(uint8_t(tag[1])) << 16) |
           (uint32_t(uint8_t(tag[2])) << 8) | uint32_t(' ');
}
