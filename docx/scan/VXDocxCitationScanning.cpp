/*
 * Runs the scanner's steps in their required order, for a scan or for an unscan, and turns the
 * first failure into a message with written left false. A scan collects the temporary citations,
 * has the reference manager format them all in one request, and embeds the answers by position.
 * The copy is written last, so an earlier failure leaves no new file.
 */
#include "docx/scan/VXDocxCitationScanning.h"

#include "docx/scan/VXDXBibliographyScanner.h"

#include <QDir>
#include <QFileInfo>

// The extension stays in the name, so scanning "a.docx-scanned.docx" gives
// "a.docx-scanned.docx-scanned.docx".
QString VXDocxScannedPath(const QString& path)
{
    const QFileInfo file(path);
    return file.dir().filePath(file.fileName() + QStringLiteral("-scanned.docx"));
}

QString VXDocxUnscannedPath(const QString& path)
{
    const QFileInfo file(path);
    return file.dir().filePath(file.fileName() + QStringLiteral("-unscanned.docx"));
}

VXDocxCitationScanOutcome VXScanDocxCitations(const QString& path, VXReferenceManager& manager, const QString& styleName,
                                              const QString& locale)
{
    VXDocxCitationScanOutcome outcome;
    const QString name = QFileInfo(path).fileName();
    VXDXBibliographyScanner scanner(path);
    // The checks stop at the first failure, so the message is that step's. Unscanning first lets a
    // file scanned before be scanned again without doubling its citations.
    if (!scanner.open(&outcome.message) || !scanner.unscan(&outcome.message) || !scanner.listCitations(&outcome.message))
        return outcome;
    if (scanner.citationItems().empty()) {
        outcome.message = QStringLiteral("“%1” holds no temporary citations.").arg(name);
        return outcome;
    }
    VXReferenceScanRequest request;
    // The file's own style wins over the one given. A property that is there but blank leads to
    // "apa", not to styleName.
    request.formatName = scanner.customProperty(kDXBSCitationStyleProperty).value_or(styleName).trimmed();
    if (request.formatName.isEmpty())
        request.formatName = QStringLiteral("apa");
    // The citations are written in the file's own language when it names
    // one (the formatter leaves out one that is no language tag).
    request.locale = scanner.defaultLanguage().value_or(locale);
    request.shouldGenerateBibliography = true;
    // Each section that cites something gets a bibliography of its own
    // (citations in one section only give the one bibliography), numbered
    // on through the file, and the whole file's one besides, as documents
    // read the three switches when they name none.
    request.partOfCitation = scanner.sectionOfEachCitation();
    request.partsNumberedOn = true;
    request.wholeBibliography = true;
    for (const VXDXBSItem& item : scanner.citationItems()) {
        request.tempCitations.append(item.tempCitation);
        // Keeps this list as long as tempCitations, with no record chosen beforehand.
        request.recordIDs.append(QString());
    }
    const VXReferenceScanResult result = manager.scan(request);
    // Results are matched to citations by position, so a different count is refused before
    // anything is embedded.
    if (result.statusCode != VXReferenceScanDone || size_t(result.finalCitations.size()) != scanner.citationItems().size()) {
        outcome.message = result.message.isEmpty() ? QStringLiteral("The citations of “%1” could not be formatted.").arg(name)
                                                   : result.message;
        return outcome;
    }
    if (!scanner.scan(result.finalCitations, result.partBibliographyRTF, result.bibliographyRTFData,
                      char16_t(uchar(result.bracketCharacter)), result.superscript, &outcome.message))
        return outcome;
    // Stores the style actually used, defaults included, so the next scan of the file starts from
    // it.
    scanner.setCustomProperty(kDXBSCitationStyleProperty, request.formatName);
    pf::Ref<pf::Error> error;
    const QString destination = VXDocxScannedPath(path);
    if (!scanner.writeToFile(destination, &error)) {
        outcome.message = error ? error->localizedDescription() : QStringLiteral("“%1” cannot be written.").arg(destination);
        return outcome;
    }
    outcome.written = true;
    outcome.path = destination;
    outcome.message = result.message;
    return outcome;
}

// Needs no list of citations and no formatter. A file without any citations still gets its copy.
VXDocxCitationScanOutcome VXUnscanDocxCitations(const QString& path)
{
    VXDocxCitationScanOutcome outcome;
    VXDXBibliographyScanner scanner(path);
    if (!scanner.open(&outcome.message) || !scanner.unscan(&outcome.message))
        return outcome;
    pf::Ref<pf::Error> error;
    const QString destination = VXDocxUnscannedPath(path);
    if (!scanner.writeToFile(destination, &error)) {
        outcome.message = error ? error->localizedDescription() : QStringLiteral("“%1” cannot be written.").arg(destination);
        return outcome;
    }
    outcome.written = true;
    outcome.path = destination;
    return outcome;
}
