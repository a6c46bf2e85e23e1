/*
 * Turns citation text as the user types it into single citations, a citation object or a short
 * display string. The functions work on plain strings and share no state. filterForTempCitation
 * edits its argument, while the operations that return a string leave theirs alone. Splitting a
 * group cuts the extras piece by piece, and a citation object is built only after the options have
 * been taken off its text.
 */
#include "structures/citations/VXTemporaryCitationSyntax.h"

#include "structures/citations/VXCitationScanning.h"

#include "unicode/database/VXUDB.h"

#include "pf/AttributedString.h"

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// «1999» reads «'99»: the first occurrence of the century only.
void abbreviateCentury(QString* text, const QString& century)
{
    // Exactly two digits must follow the century: "1999" becomes "'99", but "19", "199" and
    // "19995" stay as they are.
    const qsizetype c = text->indexOf(century);
    if (c < 0 || c + 3 >= text->size())
        return;
    if (!isAsciiDigit(text->at(c + 2)) || !isAsciiDigit(text->at(c + 3)))
        return;
    if (c + 4 < text->size() && isAsciiDigit(text->at(c + 4)))
        return;
    text->replace(c, 2, QStringLiteral("'"));
}

bool isDisplayTrailer(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char(':') ||
           c == QLatin1Char(';');
}

} // namespace

void filterForTempCitation(QString* tempCitation)
{
    if (!tempCitation)
        return;
    QString& s = *tempCitation;
    // The length check keeps a lone "|" from counting as both ends of a pair. The pair is tested
    // before the braces go, so "{[x]}" ends as "[x]".
    if (s.size() >= 2 && ((s.front() == QLatin1Char('[') && s.back() == QLatin1Char(']')) ||
                          (s.front() == QLatin1Char('|') && s.back() == QLatin1Char('|')))) {
        s.chop(1);
        s.remove(0, 1);
    }
    s.remove(QLatin1Char('{'));
    s.remove(QLatin1Char('}'));
    s.remove(QLatin1Char('~'));
}

QString stringByFilteringForTempCitation(const QString& tempCitation)
{
    QString copy = tempCitation;
    filterForTempCitation(&copy);
    return copy;
}

QString stripCitationExtras(const QString& tempCitation)
{
    const qsizetype at = tempCitation.indexOf(QLatin1Char('@'));
    return at < 0 ? tempCitation : tempCitation.left(at);
}

QStringList breakToIndividualCitationsAndStripExras(const QString& tempCitation)
{
    QStringList citations;
    for (const QString& piece : tempCitation.split(QLatin1Char(';'))) {
        // Extras are cut after the split, so an "@" ends only its own piece: "Smith #1@5; ;Jones
        // #2" gives "Smith #1" and "Jones #2".
        const QString single = stripCitationExtras(piece).trimmed();
        if (!single.isEmpty())
            citations << single;
    }
    return citations;
}

pf::Ref<VXExternalCitation> stringToCitationPrefixTextSuffixText(const QString& text, const pf::Dictionary* attributes,
                                                                 QString* prefixText, QString* suffixText)
{
    if (prefixText)
        *prefixText = QString();
    if (suffixText)
        *suffixText = QString();
    QString citationText = text;
    const QStringList pieces = text.split(QChar(0x0003));
    // Only exactly two separators mark a prefix and suffix; with any other number the whole text
    // is taken as the citation.
    if (pieces.size() == 3) {
        if (prefixText)
            *prefixText = pieces[0];
        if (suffixText)
            *suffixText = pieces[2];
        citationText = pieces[1];
    }
    VXExternalCitation::Values values;
    filterForTempCitationAndExtractOptionsSelfRemoveDontEncloseSuppressSuperscript(
        &citationText, &values.selfRemove, &values.dontEnclose, &values.suppressSuperscript);
    // The prefix and suffix are already set here, so a caller can receive them without a citation.
    if (citationText.isEmpty())
        return nullptr;
    values.tempCitation = pf::AttributedString::create(
        citationText, attributes ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)) : nullptr);
    values.finalCitation = pf::AttributedString::create();
    return VXExternalCitation::initWithValues(std::move(values));
}

QString stringByStrippingCitationForDisplay(const QString& tempCitation, bool abbreviate)
{
    QString s = tempCitation;
    const qsizetype hash = s.indexOf(QLatin1Char('#'));
    // The number goes first so that digits in "#1999" cannot be taken for a year. The cut stops at
    // the next space and keeps what follows.
    if (hash >= 0) {
        const qsizetype space = s.indexOf(QLatin1Char(' '), hash);
        s.remove(hash, space < 0 ? s.size() - hash : space - hash);
    }
    if (abbreviate) {
        s.replace(QStringLiteral(" and "), QStringLiteral(" & "));
        s.replace(QStringLiteral(" et al."), QStringLiteral("+"));
        abbreviateCentury(&s, QStringLiteral("19"));
        abbreviateCentury(&s, QStringLiteral("20"));
    }
    qsizetype lead = 0;
    while (lead < s.size() && s.at(lead) == QLatin1Char(' '))
        ++lead;
    s.remove(0, lead);
    // Cutting the number leaves a space behind: "Smith et al., 1999 #12" is "Smith+, '99 " by now
    // and ends as "Smith+, '99".
    while (!s.isEmpty() && isDisplayTrailer(s.back()))
        s.chop(1);
    return s;
}
