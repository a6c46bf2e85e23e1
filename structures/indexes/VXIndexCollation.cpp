/*
 * Compares index headings in up to three passes, each reached only when the one before finds no
 * difference: collation ignoring case, collation with case, then plain QString comparison. The
 * collators behind the first two are built on first use and reused by later comparisons on the
 * same thread.
 */
#include "structures/indexes/VXIndexCollation.h"

#include <QCollator>

#include <unordered_map>

namespace {

// Collators are costly to make and an index sort asks thousands of times;
// they are kept per locale and thread (a collator is not safe to share).
const QCollator& indexCollator(const QLocale& locale, Qt::CaseSensitivity sensitivity)
{
    thread_local std::unordered_map<QString, QCollator> collators;
    const QString key = locale.name() + (sensitivity == Qt::CaseInsensitive ? QStringLiteral("/i") : QStringLiteral("/s"));
    auto found = collators.find(key);
    if (found == collators.end()) {
        QCollator collator(locale);
        collator.setCaseSensitivity(sensitivity);
        collator.setNumericMode(false);
        found = collators.emplace(key, collator).first;
    }
    // The reference outlives later insertions, since unordered_map keeps its elements in place
    // when it rehashes.
    return found->second;
}

// Collators promise only the sign of their result, so it is reduced to -1, 0 or 1.
int indexSign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

} // namespace

int VXIndexCompareStringsCaseInsensitiveForcedOrdering(const QString& first, const QString& second, const QLocale& locale)
{
    if (int result = indexCollator(locale, Qt::CaseInsensitive).compare(first, second))
        return indexSign(result);
    if (int result = indexCollator(locale, Qt::CaseSensitive).compare(first, second))
        return indexSign(result);
    // Reached for strings the collation holds equal even with case; comparing the code units
    // leaves zero for identical strings alone.
    return indexSign(first.compare(second));
}

int VXIndexCompareStringsCaseInsensitive(const QString& first, const QString& second, const QLocale& locale)
{
    return indexSign(indexCollator(locale, Qt::CaseInsensitive).compare(first, second));
}

QLocale VXIndexLocaleWithLanguage(const QString& language)
{
    return language.isEmpty() ? QLocale::c() : QLocale(language);
}
