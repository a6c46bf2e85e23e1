/*
 * Keeps property and value pairs in a vector searched from the front by exact, case-sensitive
 * name. Entries are appended in set alone, and only when the name is new, so a property occurs at
 * most once; value and remove rely on that.
 */
#include "web/css/VXCSSDeclarations.h"

#include <algorithm>

void VXCSSDeclarations::set(const QString& property, const QString& value)
{
    for (auto& entry : entries_)
        if (entry.first == property) {
            entry.second = value;
            return;
        }
    entries_.emplace_back(property, value);
}

void VXCSSDeclarations::setAll(const VXCSSDeclarations& other)
{
    for (const auto& [property, value] : other.entries_)
        set(property, value);
}

bool VXCSSDeclarations::contains(const QString& property) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == property; });
}

// A missing property gives a null string, which isEmpty cannot tell from a property set to empty
// text; contains can.
QString VXCSSDeclarations::value(const QString& property) const
{
    for (const auto& entry : entries_)
        if (entry.first == property)
            return entry.second;
    return QString();
}

void VXCSSDeclarations::remove(const QString& property)
{
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == property; }),
                   entries_.end());
}

QString VXCSSDeclarations::styleString(bool prettyPrint) const
{
    QString text;
    for (const auto& [property, value] : entries_) {
        if (!text.isEmpty())
            text += prettyPrint ? QStringLiteral(";\n") : QStringLiteral(";");
        text += property + QLatin1Char(':') + value;
    }
    return text;
}
