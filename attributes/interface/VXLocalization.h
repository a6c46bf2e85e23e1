#pragma once
// Interface texts (display names of values, unit abbreviations, colour words)
// are keys whose text is the English name. A product may install a table that
// translates them; a key the table lacks, or every key when there is no table,
// is shown as it stands.

#include "pf/Format.h"

#include <QString>

#include <memory>
#include <optional>

class VXLocalizationTable {
public:
    virtual ~VXLocalizationTable() = default;
    // The translation of the key, or nothing when the table lacks it.
    virtual std::optional<QString> lookup(const QString& key) const = 0;
};

// Installs the table every later lookup uses; none removes it.
void VXSetLocalizationTable(std::shared_ptr<const VXLocalizationTable> table);

// The translation of the key, or the key itself.
QString VXLocalizedString(const QString& key);
inline QString VXLocalizedString(const char* key) { return VXLocalizedString(QString::fromUtf8(key)); }

// A format text translated as a key, then filled in like stringWithFormat.
template <class... A> QString VXLocalizedStringWithFormat(const char* format, const A&... args)
{
    return pf::stringWithFormat(VXLocalizedString(format), args...);
}
