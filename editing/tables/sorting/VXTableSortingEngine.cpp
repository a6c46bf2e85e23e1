// Ordering sort items by text or by number, stably.
#include "editing/tables/sorting/VXTableSortingEngine.h"

#include "model/structures/indexes/VXIndexCollation.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The number a key starts with (after spaces): digits with one decimal
// point or comma, an optional sign; none when it starts otherwise.
std::optional<double> leadingNumber(const QString& key)
{
    QString digits;
    int at = 0;
    while (at < key.size() && key[at].isSpace())
        ++at;
    if (at < key.size() && (key[at] == u'-' || key[at] == u'+' || key[at] == QChar(0x2212)))
        digits += key[at++] == u'+' ? QString() : QStringLiteral("-");
    bool point = false, any = false;
    for (; at < key.size(); ++at) {
        const QChar c = key[at];
        if (c.isDigit()) {
            digits += QChar(u'0' + c.digitValue());
            any = true;
        } else if ((c == u'.' || c == u',') && !point) {
            digits += u'.';
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return std::nullopt;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

const VXTableSortingEngine& VXTableSortingEngine::sharedEngine()
{
    static const VXTableSortingEngine engine;
    return engine;
}

std::vector<pf::Ref<VXTableSortItem>> VXTableSortingEngine::sortItemsWithOptions(const std::vector<pf::Ref<VXTableSortItem>>& items,
                                                                        const VXTableSortingOptions& options) const
{
    std::vector<pf::Ref<VXTableSortItem>> sorted = items;
    if (options.numeric) {
        std::vector<std::pair<std::optional<double>, pf::Ref<VXTableSortItem>>> keyed;
        for (const auto& item : items)
            keyed.emplace_back(leadingNumber(item->plainText()), item);
        // Keys without a number stay after the numbers whichever the
        // direction: they are not smaller or larger, they are not numbers.
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
            if (!a.first || !b.first)
                return a.first.has_value() && !b.first.has_value();
            return options.descending ? *a.first > *b.first : *a.first < *b.first;
        });
        for (size_t i = 0; i < keyed.size(); ++i)
            sorted[i] = keyed[i].second;
        return sorted;
    }
    std::stable_sort(sorted.begin(), sorted.end(), [&](const pf::Ref<VXTableSortItem>& a, const pf::Ref<VXTableSortItem>& b) {
        // The first item's language collates all of them: one order for the
        // whole selection.
        const QLocale locale = VXIndexLocaleWithLanguage(items.front()->language());
        const int order = VXIndexCompareStringsCaseInsensitive(a->plainText(), b->plainText(), locale);
        return options.descending ? order > 0 : order < 0;
    });
    return sorted;
}
