/*
 * Turns a document's typed citations into verified text, formatted RTF and bibliographies, using
 * the reference library file at the manager's path. Both verifying and scanning first obtain the
 * library, then run the same verification pass, which matches each citation's components to
 * records. Scanning passes the matched keys on to one or more formatter runs. Lists built along
 * the way share one index, the citation's position in the request, so a step that skipped a
 * citation would shift the later ones.
 */
#include "libraries/references/VXReferenceManager.h"

#include "libraries/references/VXCitationFormatter.h"
#include "structures/citations/VXCitationScanning.h"
#include "structures/citations/VXTemporaryCitationSyntax.h"

#include "pf/UserDefaults.h"

#include <QSet>

#include <algorithm>


namespace {

QString escapedXML(const QString& text) { return text.toHtmlEscaped(); }

} // namespace

// A key without a record, or a null library, still yields a record element holding just its
// number, so the element count equals the key count. For the key "a&b" with no record the element
// is <record><rec-number>a&amp;b</rec-number></record>.
QString VXReferenceRecordXML(const VXReferenceLibrary* library, const QStringList& keys)
{
    QString xml = QStringLiteral("<xml><records>");
    for (const QString& key : keys) {
        const VXReferenceRecord* record = library ? library->recordForKey(key) : nullptr;
        xml += QStringLiteral("<record><rec-number>") + escapedXML(key) + QStringLiteral("</rec-number>");
        if (record) {
            const QString title = record->csl.value(QStringLiteral("title")).toString();
            if (!title.isEmpty())
                xml += QStringLiteral("<titles><title>") + escapedXML(title) + QStringLiteral("</title></titles>");
        }
        xml += QStringLiteral("</record>");
    }
    return xml + QStringLiteral("</records></xml>");
}

QString VXLocalReferenceLibraryManager::libraryPathFromSettings()
{
    return pf::UserDefaults::standard()->stringForKey(VXReferenceLibraryPathDefault);
}

// Goes through the current-library lookup on every call instead of keeping the result, so a
// changed file is picked up by the next request. The caller holds the returned reference for as
// long as it uses record pointers from it.
pf::Ref<VXReferenceLibrary> VXLocalReferenceLibraryManager::library(QString* reason) const
{
    if (libraryPath_.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("Citations stay temporary: no reference library is chosen (Preferences, General).");
        return nullptr;
    }
    return VXCurrentReferenceLibraryAtPath(libraryPath_, reason);
}

// Readiness is tested by actually obtaining the library, so this can read and parse the file.
bool VXLocalReferenceLibraryManager::isReady(QString* reason) const { return bool(library(reason)); }

// Appends exactly one entry per citation to the verified texts, the record XML and, where given,
// keys and locators, even when nothing matched. An unmatched component is reported in the message,
// while the status stays at its default, done.
VXReferenceScanResult VXLocalReferenceLibraryManager::verifyWithKeys(const VXReferenceScanRequest& request,
                                                                    const VXReferenceLibrary* library,
                                                                    QList<QStringList>* keys,
                                                                    QList<QStringList>* locators) const
{
    VXReferenceScanResult result;
    result.documentID = request.documentID;
    result.isProofreadingScan = true;
    for (qsizetype i = 0; i < request.tempCitations.size(); ++i) {
        // The option marks ("!", "*", "_") stay with the citation, not the
        // lookup.
        QString temp = request.tempCitations.at(i);
        // Works on the local copy, so the request keeps its marks.
        filterForTempCitationAndExtractOptionsSelfRemoveDontEncloseSuppressSuperscript(&temp, nullptr, nullptr, nullptr);
        QStringList verified, citationKeys, citationLocators;
        for (const QString& component : temp.split(QLatin1Char(';'))) {
            const QString bare = stripCitationExtras(component).trimmed();
            // The tail is cut by length, which relies on the stripped text being the leading part
            // of the component. It is taken from the untrimmed component so that the two lengths
            // agree.
            const QString extras = component.mid(stripCitationExtras(component).size());
            // Skipped before anything is appended, so "Cohen 2001;" counts as one component and
            // can still be matched in full.
            if (bare.isEmpty())
                continue;   // an empty component (a ";" at the end)
            const VXReferenceRecord* record = library->recordForCitationComponent(bare);
            if (!record) {
                result.unknownCitations.append(bare);
                verified.append(component.trimmed());
                continue;
            }
            // Key and locator are appended together, with an empty locator where none was given,
            // so both lists stay parallel within the citation.
            citationKeys.append(record->key);
            citationLocators.append(extras.startsWith(QLatin1Char('@')) ? extras.mid(1).trimmed() : QString());
            // Rebuilds the component from the record, for example "Cohen, 2001 #cohen01" followed
            // by its extras. The key after "#" lets a later lookup find the same record even if
            // several share that name and year. Without a family name the key stands in for it.
            QString shown = record->firstFamily.isEmpty() ? record->key : record->firstFamily;
            if (!record->year.isEmpty())
                shown += QStringLiteral(", ") + record->year;
            verified.append(shown + QStringLiteral(" #") + record->key + extras);
        }
        result.tempCitations.append(verified.join(QStringLiteral("; ")));
        // Matched records are kept here even when another component of the same citation failed.
        result.citationsXML.append(citationKeys.isEmpty() ? QString() : VXReferenceRecordXML(library, citationKeys));
        // A citation with a component no record matched is not formatted in
        // part: it shows as typed, so that the missing reference shows.
        const bool whole = citationKeys.size() == verified.size();
        // With "Cohen 2001; Nobody 1999" and only the first found, there is one key against two
        // verified components, so an empty list is appended. That empty list is what later marks
        // the citation as shown in its temporary form.
        if (keys)
            keys->append(whole ? citationKeys : QStringList());
        if (locators)
            locators->append(whole ? citationLocators : QStringList());
    }
    if (!result.unknownCitations.isEmpty())
        result.message = QStringLiteral("Not found in the reference library: %1.").arg(result.unknownCitations.join(QStringLiteral("; ")));
    return result;
}

VXReferenceScanResult VXLocalReferenceLibraryManager::verify(const VXReferenceScanRequest& request)
{
    QString reason;
    pf::Ref<VXReferenceLibrary> references = library(&reason);
    if (!references) {
        VXReferenceScanResult result;
        result.documentID = request.documentID;
        result.statusCode = VXReferenceScanNoLibrary;
        result.message = reason;
        return result;
    }
    return verifyWithKeys(request, references.get(), nullptr);
}

namespace {

// One pandoc run over some of the citations (their indices): each one's
// RTF at its index in `finals` (where `finals` is given), and the run's
// bibliography. Citations naming a component no record matched show their
// verified temporary text.
struct CitationBatch {
    // These pointers are borrowed: what they point at must outlive the batch, and the key, locator
    // and verified lists must keep the same citation order.
    const VXReferenceScanRequest* request;
    const VXReferenceLibrary* references;
    const QList<QStringList>* keys;
    const QList<QStringList>* locators;
    const QStringList* verified;

    VXFormattedCitations format(const QList<qsizetype>& indices, QStringList* finals) const
    {
        VXCitationFormatJob job;
        QStringList allKeys;
        QList<qsizetype> clusterOf;
        for (qsizetype i : indices) {
            const QStringList& citationKeys = keys->at(i);
            // Records the cluster number about to be used, or -1 for a citation without keys. If
            // the second of three citations has none, this becomes 0, -1, 1 while the job holds
            // two clusters.
            clusterOf.append(citationKeys.isEmpty() ? -1 : job.clusters.size());
            if (!citationKeys.isEmpty()) {
                job.clusters.append(citationKeys);
                job.locators.append(locators->value(i));
                allKeys += citationKeys;
            }
        }
        // The same key may have been collected from several citations; the library writes each
        // reference once.
        job.cslJSON = references->cslJSONForKeys(allKeys);
        // An empty style name means "apa", and a named style that has no file falls back to "apa"
        // as well. Only when that is missing too does the run fail.
        job.stylePath = VXCSLStylePath(request->formatName.isEmpty() ? QStringLiteral("apa") : request->formatName);
        if (job.stylePath.isEmpty())
            job.stylePath = VXCSLStylePath(QStringLiteral("apa"));
        job.locale = request->locale;
        job.bibliography = request->shouldGenerateBibliography;
        VXFormattedCitations formatted;
        // With nothing to cite the formatter is not run, so a missing style is no failure then.
        if (!job.clusters.isEmpty()) {
            if (job.stylePath.isEmpty())
                formatted.failure =
                    QStringLiteral("Citations stay temporary: no CSL style is installed (citation-style-language-styles).");
            else
                formatted = VXFormatCitationsCached(job);
        }
        // On failure the output list is left untouched.
        if (!formatted.ok() || !finals)
            return formatted;
        // Here n counts positions within this batch, while the output is written at the citation's
        // index in the whole request. The output list must therefore already have its full size.
        for (qsizetype n = 0; n < indices.size(); ++n) {
            const qsizetype cluster = clusterOf.at(n);
            (*finals)[indices.at(n)] =
                cluster >= 0 ? formatted.clusterRTF.at(cluster) : VXRTFOfPlainText(verified->value(indices.at(n)));
        }
        return formatted;
    }
};

// The entries of a bibliography whose references the citations cite.
QByteArray entriesCitedBy(const VXFormattedCitations& whole, const QList<qsizetype>& indices,
                          const QList<QStringList>& keys)
{
    // A set is enough because the order comes from the whole bibliography's entries, which are
    // walked in sequence; a reference cited twice in the part is listed once.
    QSet<QString> cited;
    for (qsizetype i : indices)
        for (const QString& key : keys.at(i))
            cited.insert(key);
    QStringList entries;
    for (qsizetype e = 0; e < whole.bibliographyEntryRTF.size(); ++e)
        if (cited.contains(whole.bibliographyKeys.value(e)))
            entries.append(whole.bibliographyEntryRTF.at(e));
    return VXBibliographyRTFOfEntries(entries);
}

} // namespace

VXReferenceScanResult VXLocalReferenceLibraryManager::scan(const VXReferenceScanRequest& request)
{
    QString reason;
    pf::Ref<VXReferenceLibrary> references = library(&reason);
    if (!references) {
        VXReferenceScanResult result;
        result.documentID = request.documentID;
        result.statusCode = VXReferenceScanNoLibrary;
        result.message = reason;
        return result;
    }
    QList<QStringList> keys, locators;
    VXReferenceScanResult result = verifyWithKeys(request, references.get(), &keys, &locators);
    result.isProofreadingScan = false;
    const CitationBatch batch{&request, references.get(), &keys, &locators, &result.tempCitations};

    // The citations of each part of the text; one part unless asked for more.
    QList<QList<qsizetype>> parts;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // The part numbers count only if there is one per citation; otherwise everything falls
        // into part 0, as do negative numbers. Parts 0, 0, 2 give the index lists {0, 1}, {} and
        // {2}.
        const qsizetype part = request.partOfCitation.size() == keys.size() ? std::max(0, request.partOfCitation.at(i)) : 0;
        if (parts.size() <= part)
            parts.resize(part + 1);
        parts[part].append(i);
    }
    // Counts parts that hold citations, not part numbers, so citations standing only in part 3
    // still make a single bibliography.
    qsizetype partsCited = 0;
    for (const QList<qsizetype>& part : parts)
        partsCited += part.isEmpty() ? 0 : 1;
    const bool several = partsCited > 1;

    QStringList finals(keys.size());
    QList<qsizetype> all;
    for (qsizetype i = 0; i < keys.size(); ++i)
        all.append(i);
    // Numbered on through the text, the whole text is one run and each
    // part lists its own of that run's entries; else each part is a run
    // of its own, numbered from 1, and the whole bibliography one more.
    const bool oneRun = !several || request.partsNumberedOn;
    VXFormattedCitations whole;
    // When parts are numbered separately, this run supplies only the whole bibliography and gets
    // no output list, since its numbering must not end up in the citations.
    if (oneRun || request.wholeBibliography)
        whole = batch.format(all, oneRun ? &finals : nullptr);
    QString failure = whole.failure;
    if (several) {
        for (const QList<qsizetype>& part : parts) {
            if (!failure.isEmpty())
                break;
            if (part.isEmpty()) {
                // A part without citations keeps an empty place, so the position in the list
                // remains the part number.
                result.partBibliographyRTF.append(QByteArray());
                continue;
            }
            if (oneRun) {
                result.partBibliographyRTF.append(entriesCitedBy(whole, part, keys));
                continue;
            }
            const VXFormattedCitations own = batch.format(part, &finals);
            failure = own.failure;
            result.partBibliographyRTF.append(own.bibliographyRTF);
        }
    }
    // Final citations are not handed over after a failure, though the verified texts and record
    // XML remain in the answer. Part bibliographies finished before the failing run are dropped,
    // and any note about unknown references follows the failure text.
    if (!failure.isEmpty()) {
        result.statusCode = VXReferenceScanNotFormatted;
        result.message = result.message.isEmpty() ? failure : failure + QLatin1Char(' ') + result.message;
        result.partBibliographyRTF.clear();
        return result;
    }
    result.finalCitations = finals;
    if (!several || request.wholeBibliography)
        result.bibliographyRTFData = whole.bibliographyRTF;
    if (!several)
        result.partBibliographyRTF.clear();
    return result;
}

QJsonObject VXLocalReferenceLibraryManager::referenceInfo(const QString& recordID)
{
    // The local reference keeps the library alive while the record pointer into it is used; the
    // JSON is returned by value.
    pf::Ref<VXReferenceLibrary> references = library(nullptr);
    const VXReferenceRecord* record = references ? references->recordForKey(recordID) : nullptr;
    return record ? record->csl : QJsonObject();
}
