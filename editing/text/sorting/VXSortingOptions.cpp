/*
 * Builds default sorting options, the descending set being derived from the ascending one, and
 * resolves their language to a locale.
 */
#include "editing/text/sorting/VXSortingOptions.h"

QStringList VXSortingOptions::defaultIgnoreList()
{
    // The key itself is the list where no translation exists.
    const QString list = QStringLiteral("the +a +an ");
    // Gives "the ", "a " and "an "; the trailing spaces stay part of each entry.
    return list.split(QLatin1Char('+'));
}

pf::Ref<VXSortingOptions> VXSortingOptions::defaultAscendingSortOptions()
{
    Values values;
    values.ignoreList = defaultIgnoreList();
    // Keeps the part before the underscore: "en_US" becomes "en".
    values.languageIdentifier = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    return pf::make<VXSortingOptions>(std::move(values));
}

pf::Ref<VXSortingOptions> VXSortingOptions::defaultDescendingSortOptions()
{
    return defaultAscendingSortOptions()->sortingOptionsBySetting([](Values& v) { v.sortAscending = false; });
}

QLocale VXSortingOptions::locale() const
{
    return values_.languageIdentifier.isEmpty() ? QLocale::system() : QLocale(values_.languageIdentifier);
}
