/*
 * Cleans the temporary citation that a scan returns, completes a verified text from the original
 * one, and passes the building of a final citation to a registered function. The text functions
 * keep no state between calls. The builder class keeps its function in one static slot, which
 * registerBuilder fills and buildResult consults at each call.
 */
#include "structures/citations/VXCitationScanning.h"

#include "structures/citations/VXTemporaryCitationSyntax.h"
#include "unicode/database/VXUDB.h"

#include "foundation/logging/VXLog.h"

#include <QStringList>

namespace {

// Strips the leading run of one mark; answers whether there was one.
bool stripLeadingCitationMark(QString* text, QChar mark)
{
    // A run counts as one mark: "!!Smith" becomes "Smith" and answers true once.
    qsizetype count = 0;
    while (count < text->size() && text->at(count) == mark)
        ++count;
    text->remove(0, count);
    return count > 0;
}

} // namespace

void filterForTempCitationAndExtractOptionsSelfRemoveDontEncloseSuppressSuperscript(QString* tempCitation,
                                                                                   bool* selfRemove,
                                                                                   bool* dontEnclose,
                                                                                   bool* suppressSuperscript)
{
    // Without a text the flags are left as they were, not cleared.
    if (!tempCitation)
        return;
    filterForTempCitation(tempCitation);
    qsizetype start = 0;
    while (start < tempCitation->size() && VXUDBIsWhitespace(tempCitation->at(start).unicode()))
        ++start;
    tempCitation->remove(0, start);
    // The marks are found only in this order. "!*_Smith" sets all three flags and leaves "Smith",
    // but "*!Smith" sets only the second and leaves "!Smith".
    const bool excluded = stripLeadingCitationMark(tempCitation, QLatin1Char('!'));
    const bool notEnclosed = stripLeadingCitationMark(tempCitation, QLatin1Char('*'));
    const bool noSuperscript = stripLeadingCitationMark(tempCitation, QLatin1Char('_'));
    // Each flag pointer may be null; its mark has been removed from the text all the same.
    if (selfRemove)
        *selfRemove = excluded;
    if (dontEnclose)
        *dontEnclose = notEnclosed;
    if (suppressSuperscript)
        *suppressSuperscript = noSuperscript;
}

QString stringByValidatingVerifiedTempCitaionsWithOriginalTempCitation(const QString& verified, const QString& original)
{
    if (verified == original)
        return verified;
    // Splitting keeps empty parts, so places correspond: "A;;C" with the original "a;b;c" gives
    // "A;b;C". A component holding just a space is not empty and stays.
    QStringList components = verified.split(QLatin1Char(';'));
    const QStringList originals = original.split(QLatin1Char(';'));
    if (components.size() != originals.size()) {
        VXLog_imp(1, "%s mistmatching componant count for temp citation. Original: %@, New: %@",
                  "-[NSString(VXCitationScanning) stringByValidatingVerifiedTempCitaionsWithOriginalTempCitation:]",
                  original, verified);
        return verified;
    }
    for (qsizetype i = 0; i < components.size(); ++i)
        if (components[i].isEmpty())
            components[i] = originals[i];
    return components.join(QLatin1Char(';'));
}

void VXResolvedCitationRTFBuilder::registerBuilder(Builder builder)
{
    slot().install(builder);
}

VXResolvedCitationRTFBuilder::Slot& VXResolvedCitationRTFBuilder::slot()
{
    // Created on first use, so a builder can be registered during static initialisation, whatever
    // order the files are initialised in.
    static Slot installedAndActive;
    return installedAndActive;
}

VXResolvedCitationRTFBuilder::Builder VXResolvedCitationRTFBuilder::registeredBuilder()
{
    return slot().current();
}

pf::Ref<pf::AttributedString> VXResolvedCitationRTFBuilder::buildResult(const VXResolvedCitationRequest& request,
                                                                       QString* reason)
{
    if (Builder builder = registeredBuilder())
        return builder(request, reason);
    if (reason)
        *reason = QStringLiteral("not available");
    return nullptr;
}
