/*
 * Class names are made in two steps: the prefixed style name is cleaned into an identifier, then
 * numbered if it is taken. A hash by style ID makes a repeated request return the name made the
 * first time.
 */
#include "web/css/VXCSSExporterTarsinStyleInfoMapper.h"

#include "foundation/strings/VXLatinTransliteration.h"

#include <QSet>

QString VXCSSExporterTarsinStyleInfoMapper::cssIdentifierForName(const QString& name)
{
    const QString latin = VXTransliterateToLatinStrippingMarks(name);
    QString identifier;
    identifier.reserve(latin.size() + 1);
    // Works on UTF-16 units, so a character outside the basic plane that is left after
    // transliteration becomes two underscores.
    for (QChar c : latin) {
        const char16_t u = c.unicode();
        const bool kept = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
        identifier += kept ? c : QLatin1Char('_');
    }
    // An identifier may not start with a digit, nor with "-" and a digit or
    // a second "-".
    if (identifier.isEmpty() || identifier.front().isDigit() ||
        (identifier.front() == QLatin1Char('-') && (identifier.size() == 1 || identifier[1].isDigit() || identifier[1] == QLatin1Char('-'))))
        identifier.prepend(QLatin1Char('_'));
    return identifier;
}

QString VXCSSExporterTarsinStyleInfoMapper::classNameForStyleName(const QString& name,
                                                                  const std::vector<VXCSSExporterTarsinStyleInfo>& existing)
{
    const QString identifier = cssIdentifierForName(name);
    QSet<QString> taken;
    for (const VXCSSExporterTarsinStyleInfo& info : existing)
        taken.insert(info.className);
    // Different names can end as one identifier: with prefix "ps", "Body 1" and "Body_1" both give
    // "ps_Body_1", and the later one becomes "ps_Body_1__1".
    if (!taken.contains(identifier))
        return identifier;
    // Each candidate is checked as well, since a style's own name may end in "__1". The list is
    // finite, so a free number is found.
    for (uint64_t counter = 1;; ++counter) {
        const QString candidate = QStringLiteral("%1__%2").arg(identifier).arg(counter);
        if (!taken.contains(candidate))
            return candidate;
    }
}

// The reference points into the vector, so it holds only until the next request that adds a style.
const VXCSSExporterTarsinStyleInfo& VXCSSExporterTarsinStyleInfoMapper::styleInfoForStyle(VXCSSExporterTarsinStyle* style)
{
    const QString id = style->styleID();
    if (auto found = indexOfStyleID_.constFind(id); found != indexOfStyleID_.cend())
        return infos_[*found];
    const QString base = QStringLiteral("%1_%2").arg(style->cssNamePrefix(), style->styleName());
    infos_.push_back({pf::Ref<VXCSSExporterTarsinStyle>(style), classNameForStyleName(base, infos_)});
    indexOfStyleID_.insert(id, infos_.size() - 1);
    return infos_.back();
}
