// Fonts made by an old font-production toolchain stored the backtrack
// sequences of chained context substitutions in reading order, where the
// format wants them nearest glyph first. Such fonts are known by the version
// string the toolchain wrote, and their backtracks are reversed once at load.

#include "typesetting/opentype/VXGSUB.h"

#include <algorithm>
#include <unordered_set>

bool matchesInDesign2Pattern1(const QString& version)
{
    if (!version.startsWith(QLatin1String("OTF")))
        return false;
    const qsizetype ps = version.indexOf(QLatin1Char(';'), 3);
    if (ps < 0 || !QStringView(version).mid(ps).startsWith(QLatin1String(";PS")))
        return false;
    const qsizetype core = version.indexOf(QLatin1Char(';'), ps + 3);
    if (core < 0 || !QStringView(version).mid(core).startsWith(QLatin1String(";Core 1.0.")))
        return false;
    const qsizetype digits = core + 10;
    return version.size() >= digits + 2 && (version[digits] == QLatin1Char('2') || version[digits] == QLatin1Char('3'))
        && version[digits + 1] >= QLatin1Char('0') && version[digits + 1] <= QLatin1Char('9');
}

bool matchesInDesign2Pattern2(const QString& version)
{
    if (!version.startsWith(QLatin1String("Core")))
        return false;
    const qsizetype semicolon = version.indexOf(QLatin1Char(';'), 4);
    return semicolon >= 0 && QStringView(version).mid(semicolon).startsWith(QLatin1String(";makeotf.lib"));
}

namespace {

class BacktrackReverser {
public:
    explicit BacktrackReverser(VXGSUB* gsub)
        : bytes_(VXOTLayoutTableMakeWritable(&gsub->table)), t_(gsub->table.view())
    {
    }

    void repairLookup(const VXOTLookup& lookup)
    {
        for (uint16_t k = 0; k < lookup.subtableCount; ++k) {
            const size_t subtable = VXOTLookupSubtable(t_, lookup, k);
            if (subtable && visited_.insert(subtable).second)
                repairSubtable(subtable);
        }
    }

private:
    // Reverses `count` 16-bit entries at `at`, once per array, and only when
    // the whole array lies inside the table.
    void reverse(size_t at, uint16_t count)
    {
        if (count < 2 || !t_.contains(at, 2 * size_t(count)) || !visited_.insert(at).second)
            return;
        for (size_t lo = 0, hi = count - 1; lo < hi; ++lo, --hi) {
            std::swap(bytes_[at + 2 * lo], bytes_[at + 2 * hi]);
            std::swap(bytes_[at + 2 * lo + 1], bytes_[at + 2 * hi + 1]);
        }
    }

    // Every rule of every rule set: the backtrack count and array lead the rule.
    void reverseRuleSets(size_t subtable, size_t countAt)
    {
        const uint16_t sets = t_.u16(subtable + countAt);
        for (size_t s = 0; s < sets; ++s) {
            const uint16_t setOffset = t_.u16(subtable + countAt + 2 + 2 * s);
            if (setOffset == 0)
                continue;
            const size_t set = subtable + setOffset;
            const uint16_t rules = t_.u16(set);
            for (size_t r = 0; r < rules; ++r) {
                const uint16_t ruleOffset = t_.u16(set + 2 + 2 * r);
                if (ruleOffset)
                    reverse(set + ruleOffset + 2, t_.u16(set + ruleOffset));
            }
        }
    }

    void repairSubtable(size_t subtable)
    {
        switch (t_.u16(subtable)) {
        case 1:
            reverseRuleSets(subtable, 4);
            break;
        case 2:
            reverseRuleSets(subtable, 10);
            break;
        case 3:
            reverse(subtable + 4, t_.u16(subtable + 2));
            break;
        default:
            break;
        }
    }

    uint8_t* bytes_;
    VXOTBytes t_;
    std::unordered_set<size_t> visited_;
};

}   // namespace

void VXGSUB_FixAdobeProChainingContextualBug(VXGSUB* gsub)
{
    if (!gsub || gsub->table.bytes.empty())
        return;
    BacktrackReverser reverser(gsub);
    const VXOTBytes t = gsub->table.view();
    const uint16_t lookups = VXOTLookupCount(t);
    for (uint16_t i = 0; i < lookups; ++i) {
        const VXOTLookup lookup = VXOTGetLookup(t, i);
        // Extension lookups are left as they are.
        if (lookup.offset && lookup.type == 6)
            reverser.repairLookup(lookup);
    }
}
