/*
 * Turns a text table of languages into records. VXBuiltInLanguageData hands out the compiled-in
 * text, converted once, and VXParseLanguageData splits such a text into lines and fields, trimming
 * and unquoting as it goes. Unusable lines are logged and left out instead of failing the whole
 * table, so the result can be shorter than the text. The order of the lines, and of the codes
 * within a line, is kept.
 */
#include "libraries/languages/VXLanguageData.h"

#include "foundation/logging/VXLog.h"

namespace {

// Language code, OpenType tag, Hunspell dictionary, Windows language
// identifiers (the first is written; the others are read as the language).
const char16_t kBuiltInLanguageData[] = uR"("none", "!!!!", ""
"af", "AFK ", "af_ZA", 1078
"sq", "SQI ", "sq_AL", 1052
"ar", "ARA ", "ar", 1025, 2049, 3073, 4097, 5121, 6145, 7169, 8193, 9217, 10241, 11265, 12289, 13313, 14337, 15361, 16385
"hy", "HYE ", "hy_AM", 1067
"eu", "EUQ ", "eu_ES", 1069
"be", "BEL ", "be_BY", 1059
"bg", "BGR ", "bg_BG", 1026
"ca", "CAT ", "ca_ES", 1027
"zh", "ZHS ", "", 2052, 4100
"hr", "HRV ", "hr_HR", 1050
"cs", "CSY ", "cs_CZ", 1029
"da", "DAN ", "da_DK", 1030
"nl", "NLD ", "nl_NL", 1043, 2067
"en", "ENG ", "en_US", 1033, 2057, 3081, 4105, 5129, 6153, 7177
"et", "ETI ", "et_EE", 1061
"fa", "FAR ", "fa_IR", 1065
"fi", "FIN ", "fi_FI", 1035
"fr", "FRA ", "fr_FR", 1036, 2060, 3084, 4108, 5132
"gl", "GAL ", "gl_ES", 1110
"ka", "KAT ", "ka_GE", 1079
"de", "DEU ", "de_DE", 1031, 2055, 3079, 4103, 5127
"el", "ELL ", "el_GR", 1032
"he", "IWR ", "he_IL", 1037
"hi", "HIN ", "hi_IN", 1081
"hu", "HUN ", "hu_HU", 1038
"is", "ISL ", "is_IS", 1039
"id", "IND ", "id_ID", 1057
"ga", "IRI ", "ga_IE", 2108
"it", "ITA ", "it_IT", 1040, 2064
"ja", "JAN ", "", 1041
"kk", "KAZ ", "kk_KZ", 1087
"ko", "KOR ", "", 1042
"la", "LAT ", "la", 1142
"lv", "LVI ", "lv_LV", 1062
"lt", "LTH ", "lt_LT", 1063
"mk", "MKD ", "mk_MK", 1071
"ms", "MLY ", "ms_MY", 1086
"nb", "NOR ", "nb_NO", 1044
"pl", "PLK ", "pl_PL", 1045
"pt", "PTG ", "pt_PT", 2070, 1046
"ro", "ROM ", "ro_RO", 1048
"ru", "RUS ", "ru_RU", 1049
"sr", "SRB ", "sr_RS", 3098, 2074
"sk", "SKY ", "sk_SK", 1051
"sl", "SLV ", "sl_SI", 1060
"es", "ESP ", "es_ES", 3082, 1034, 2058, 4106, 5130, 6154, 7178, 8202, 9226, 10250, 11274, 12298, 13322, 14346, 15370, 16394, 17418, 18442, 19466, 20490
"sv", "SVE ", "sv_SE", 1053, 2077
"syr", "SYR ", "", 1114
"th", "THA ", "th_TH", 1054
"tr", "TRK ", "tr_TR", 1055
"uk", "UKR ", "uk_UA", 1058
"ur", "URD ", "ur_PK", 1056
"vi", "VIT ", "vi_VN", 1066
"cy", "WEL ", "cy_GB", 1106
"yi", "JII ", "yi", 1085)";

// Drops the first and last characters whatever they are, so it relies on the field being quoted: a
// bare en_US would come out as n_U. A field of fewer than two characters gives a null string.
QString unquoted(const QString& field)
{
    return field.size() >= 2 ? field.mid(1, field.size() - 2) : QString();
}

// Runs before unquoted(), so only blanks outside the quotes go. The padding inside "AFK "
// survives, and the tag keeps its four characters.
QString trimmedField(const QString& field)
{
    qsizetype from = 0;
    qsizetype to = field.size();
    while (from < to && (field[from] == u' ' || field[from] == u'\t'))
        ++from;
    while (to > from && (field[to - 1] == u' ' || field[to - 1] == u'\t'))
        --to;
    return field.mid(from, to - from);
}

} // namespace

const QString& VXBuiltInLanguageData()
{
    static const QString data = QString::fromUtf16(kBuiltInLanguageData);
    return data;
}

std::vector<VXLanguageDataLine> VXParseLanguageData(const QString& data)
{
    std::vector<VXLanguageDataLine> lines;
    int number = 0;
    for (const QString& text : data.split(u'\n')) {
        // Counted before the tests, so the numbers in the log match the text, from 1, even after
        // skipped lines.
        ++number;
        // Commas split the line before quotes are looked at, so a quoted field must not contain
        // one.
        const QStringList fields = text.split(u',');
        if (fields.size() < 3) {
            VXLog_imp(1, "%s line %d has fewer than three fields", __PRETTY_FUNCTION__, number);
            continue;
        }
        VXLanguageDataLine line;
        line.identifier = unquoted(trimmedField(fields[0]));
        line.openTypeTag = unquoted(trimmedField(fields[1]));
        line.spellingLanguage = unquoted(trimmedField(fields[2]));
        if (line.identifier.isEmpty() || line.openTypeTag.size() != 4) {
            VXLog_imp(1, "%s line %d has no identifier or no four-character tag", __PRETTY_FUNCTION__, number);
            continue;
        }
        // A line of just three fields, like the one for "none", skips this loop and is kept
        // without codes.
        for (qsizetype i = 3; i < fields.size(); ++i) {
            bool ok = false;
            const int code = trimmedField(fields[i]).toInt(&ok, 10);
            if (!ok) {
                VXLog_imp(1, "%s line %d has a language code that is no number", __PRETTY_FUNCTION__, number);
                // Leaves the loop over the codes, not the line: the language is still added, with
                // the codes read before the bad one.
                break;
            }
            line.rtfCodes.push_back(code);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}
