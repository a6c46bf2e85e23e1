#include "window/document/VXDocumentCitationFormatting.h"

#include "window/document/VXTarsinDocument.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/language/VXTextLanguageManager.h"
#include "document/model/VXCitationScanData.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "libraries/references/VXReferenceManager.h"
#include "structure-operations/editing/VXStringBibliography.h"
#include "structures/citations/VXCitationScanning.h"
#include "structures/citations/VXExternalCitation.h"

#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dispatch.h"
#include "pf/ui/Alert.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

class LibraryScanSection : public VXCitationScanSection {
public:
    explicit LibraryScanSection(QByteArray rtf) : rtf_(std::move(rtf)) {}
    QByteArray bibliographyRTFData() const override { return rtf_; }

private:
    QByteArray rtf_;
};

class LibraryScanData : public VXCitationScanData {
public:
    // One bibliography section for each page range's bibliography.
    LibraryScanData(pf::Ref<pf::Array> items, QByteArray bibliography, const QList<QByteArray>& pageRangeBibliographies)
        : items_(std::move(items)), master_(pf::make<LibraryScanSection>(std::move(bibliography))),
          subsections_(pf::MutableArray::create())
    {
        for (const QByteArray& rtf : pageRangeBibliographies)
            subsections_->addObject(pf::make<LibraryScanSection>(rtf));
    }
    const pf::Array* allCitationItems() const override { return items_.get(); }
    const pf::Array* bibliographySubsections() const override { return subsections_.get(); }
    const VXCitationScanSection* masterSection() const override { return master_.get(); }

private:
    pf::Ref<pf::Array> items_;
    pf::Ref<LibraryScanSection> master_;
    pf::Ref<pf::MutableArray> subsections_;
};

// The page range of each offset, offsets in increasing order.
int pageRangeOfOffset(const std::vector<uint64_t>& ends, uint64_t offset)
{
    const auto range = std::upper_bound(ends.begin(), ends.end(), offset);
    return int(std::min<size_t>(size_t(range - ends.begin()), ends.empty() ? 0 : ends.size() - 1));
}

// A style name as the document keeps it made into a CSL style's file name.
QString styleNameOfFormat(const QString& formatName)
{
    QString name = formatName.trimmed().toLower();
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    return name;
}

// The locale of a language as a language tag; empty for the none language
// and the person's own languages, which name no locale.
QString localeTagOfLanguage(const VXTextLanguage* language)
{
    if (!language || language->isNone())
        return {};
    const std::optional<QLocale> locale = language->locale();
    return locale ? locale->name().replace(QLatin1Char('_'), QLatin1Char('-')) : QString();
}

// The formatter in use for every document; empty: the local library's.
VXDocumentCitationFormatting::Formatter& formattingFormatterInUse()
{
    static VXDocumentCitationFormatting::Formatter formatter;
    return formatter;
}

void formatWithLocalLibrary(const QString& libraryPath, const VXReferenceScanRequest& request,
                            VXDocumentCitationFormatting::Answer answer)
{
    pf::dispatchAsyncGlobal([libraryPath, request, answer = std::move(answer)] {
        VXLocalReferenceLibraryManager manager(libraryPath);
        answer(manager.scan(request));
    });
}

} // namespace

struct VXDocumentCitationFormatting::Shared {
    std::atomic<bool> alive{true};
    std::atomic<uint64_t> generation{0};
    std::atomic<bool> running{false};
};

VXDocumentCitationFormatting::VXDocumentCitationFormatting(VXTarsinDocument* document)
    : document_(document), shared_(std::make_shared<Shared>())
{
}

VXDocumentCitationFormatting::~VXDocumentCitationFormatting() { shared_->alive = false; }

VXDocumentCitationFormatting::Formatter VXDocumentCitationFormatting::replaceFormatter(Formatter formatter)
{
    return std::exchange(formattingFormatterInUse(), std::move(formatter));
}

bool VXDocumentCitationFormatting::redoPossible() const
{
    VXTarsinDocumentModel* model = document_->documentModel();
    return model && model->undoManager()->undoManager()->canRedo();
}

void VXDocumentCitationFormatting::beat()
{
    // While a step can be redone no run starts: its step would end the redo.
    if (redoPossible())
        return;
    if (std::exchange(scanWaits_, false) && scanStep_ != 0) {
        lastSignature_.clear();
        startRun(true, scanStep_);
    }
    if (recheck_) {
        // Nothing left to redo: the citations an undo or redo left are
        // formatted now if they need it, within the newest step.
        recheck_ = false;
        citationsMayHaveChanged();
    }
    if (libraryCheck_.isValid() && libraryCheck_.elapsed() < 2000)
        return;
    libraryCheck_.start();
    const QString path = VXLocalReferenceLibraryManager::libraryPathFromSettings();
    const QFileInfo library(path);
    // The document's style, language and bibliographies count too: another
    // formats anew.
    VXTarsinDocumentModel* model = document_->documentModel();
    const QString stamp = path.isEmpty() ? QString()
                                         : path + QChar(1) + library.lastModified().toString(Qt::ISODateWithMs) +
                                               QChar(1) + QString::number(library.size()) + QChar(1) +
                                               (model ? model->bibFormatName() + QChar(1) +
                                                            localeOfText(model->mainTextString()) + QChar(1) +
                                                            QString::number(int(model->bibMultibibOn()) |
                                                                            int(model->bibMultibibContinuous()) << 1 |
                                                                            int(model->bibMultibibAddMasterBib()) << 2)
                                                      : QString());
    if (stamp == lastLibraryStamp_)
        return;
    lastLibraryStamp_ = stamp;
    // No step of the person's caused this run: its formatting is a step of
    // its own.
    if (model && !model->citationsKeptTemporary())
        startRun(false, 0);
}

QString VXDocumentCitationFormatting::localeOfText(const pf::AttributedString* text)
{
    if (text && text->length())
        if (QString tag = localeTagOfLanguage(pf::as<VXTextLanguage>(text->attributeAtIndex(kTextLanguageKey, 0, nullptr)));
            !tag.isEmpty())
            return tag;
    if (VXTextLanguageManager* manager = VXTextLanguageManager::sharedManager())
        if (QString tag = localeTagOfLanguage(manager->defaultLanguage()); !tag.isEmpty())
            return tag;
    const QLocale system;
    if (system.language() != QLocale::C)
        return system.name().replace(QLatin1Char('_'), QLatin1Char('-'));
    return QStringLiteral("en-US");
}

bool VXDocumentCitationFormatting::isRunning() const { return shared_->running; }

VXDocumentCitationFormatting::Citations VXDocumentCitationFormatting::currentCitations() const
{
    Citations now;
    VXTarsinDocumentModel* model = document_->documentModel();
    if (!model)
        return now;
    const pf::AttributedString* text = model->mainTextString();
    const bool byPageRange = model->bibMultibibOn();
    const std::vector<uint64_t> ends = byPageRange ? pageRangeEndsOfText(text) : std::vector<uint64_t>();
    forEachCitationInScanOrderWithOffset(text, true, true, [&](const VXExternalCitation* citation, uint64_t offset) {
        now.temps.append(citation->tempCitation() ? citation->tempCitation()->string() : QString());
        const bool formatted = citation->renderAsFinal() && citation->finalCitation();
        now.shown.append(formatted ? QLatin1Char('F') + citation->finalCitation()->string() : QString());
        if (byPageRange)
            now.pageRanges.append(pageRangeOfOffset(ends, offset));
    });
    return now;
}

void VXDocumentCitationFormatting::citationsMayHaveChanged()
{
    VXTarsinDocumentModel* model = document_->documentModel();
    if (!model || model->citationsKeptTemporary())
        return;
    // Changes an undo or redo made wait until nothing can be redone.
    if (redoPossible()) {
        recheck_ = true;
        return;
    }
    startRun(false, model->undoManager()->currentStepSerial());
}

void VXDocumentCitationFormatting::forgetRunningRun()
{
    ++shared_->generation;
    shared_->running = false;
    // The citations it was asked for may come back, and need it again.
    lastSignature_ = landedSignature_;
}

void VXDocumentCitationFormatting::undoneOrRedone()
{
    // The answer of a run still going was made for the text before: it
    // would land on text the person took back, or end the redo. The
    // citations as they are now are looked at once nothing can be redone.
    forgetRunningRun();
    recheck_ = true;
    if (std::exchange(scanRedone_, false)) {
        // The scan's step came back: its run goes now, or once nothing
        // can be redone (landing earlier would end the redo).
        if (VXTarsinDocumentModel* model = document_->documentModel())
            scanStep_ = model->undoManager()->currentStepSerial();
        scanWaits_ = true;
        beat();
    }
}

void VXDocumentCitationFormatting::documentClosed()
{
    shared_->alive = false;
    ++shared_->generation;
    shared_->running = false;
    recheck_ = false;
}

QByteArray VXDocumentCitationFormatting::signatureOf(const Citations& citations) const
{
    const QString path = VXLocalReferenceLibraryManager::libraryPathFromSettings();
    VXTarsinDocumentModel* model = document_->documentModel();
    const QFileInfo library(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData((citations.temps.join(QChar(1)) + QChar(3) + citations.shown.join(QChar(1))).toUtf8());
    for (int range : citations.pageRanges)
        hash.addData(QByteArray::number(range) + ',');
    if (model)
        hash.addData(QByteArray(model->bibMultibibOn() ? "m" : "-") + (model->bibMultibibContinuous() ? "c" : "-") +
                     (model->bibMultibibAddMasterBib() ? "w" : "-"));
    hash.addData((path + QChar(2) + (model ? styleNameOfFormat(model->bibFormatName()) : QString()) + QChar(2) +
                  library.lastModified().toString(Qt::ISODateWithMs) + QChar(2) + QString::number(library.size()) +
                  QChar(2) + (model ? localeOfText(model->mainTextString()) : QString()))
                     .toUtf8());
    return hash.result();
}

void VXDocumentCitationFormatting::scanNow()
{
    const QString path = VXLocalReferenceLibraryManager::libraryPathFromSettings();
    if (QString reason; !VXLocalReferenceLibraryManager(path).isReady(&reason)) {
        tellScanProblem(reason.isEmpty() ? QStringLiteral("Choose a reference library file in the General pane of "
                                                          "Preferences to format citations.")
                                         : reason);
        return;
    }
    VXTarsinDocumentModel* model = document_->documentModel();
    if (model && model->citationsKeptTemporary() && currentTempCitations().isEmpty()) {
        // Nothing to format now: the citations added later are formatted
        // as they come, as the person asked.
        model->undoManager()->changeInStepOfItsOwn([model] { model->setCitationsKeptTemporary(false); });
        return;
    }
    if (!model)
        return;
    // The scan is a step from the moment it is asked, and its answer lands
    // in that step: an undo before the answer takes back the scan, not the
    // edit before it, and the redo asks for the scan again.
    VXUndoManager* undo = model->undoManager();
    // A scan asked before and not answered yet is superseded by this one.
    endAskedScan();
    scanAnswered_ = std::make_shared<bool>(false);
    undo->changeInStepOfItsOwn([this] { registerScanStep(scanAnswered_); });
    scanStep_ = undo->currentStepSerial();
    lastSignature_.clear();
    startRun(true, scanStep_);
}

void VXDocumentCitationFormatting::registerScanStep(const std::shared_ptr<bool>& answered)
{
    VXTarsinDocumentModel* model = document_->documentModel();
    if (!model)
        return;
    VXPlatformUndoManager* undo = model->undoManager()->willChange();
    // Undone, it registers itself again as the redo, and the other way
    // round; it may outlive the formatting (the undo stack is the model's).
    // Once its answer landed (or an unscan came after it), the step's own
    // changes hold the scan and its redo asks for nothing.
    undo->registerUndo([weak = std::weak_ptr<Shared>(shared_), self = this, undo, answered] {
        const std::shared_ptr<Shared> shared = weak.lock();
        if (!shared || !shared->alive)
            return;
        self->registerScanStep(answered);
        if (*answered)
            return;
        // undoneOrRedone, right after, asks for the redone scan's run.
        self->scanRedone_ = undo->isRedoing();
        self->scanStep_ = 0;
    });
}

void VXDocumentCitationFormatting::dropRunningRun()
{
    // An answer on its way was made for the text before the unscan, and a
    // scan asked before it is over.
    forgetRunningRun();
    endAskedScan();
}

void VXDocumentCitationFormatting::endAskedScan()
{
    if (scanAnswered_)
        *scanAnswered_ = true;
    scanAnswered_ = nullptr;
    scanStep_ = 0;
    scanWaits_ = false;
}

void VXDocumentCitationFormatting::startRun(bool asked, uint64_t causeStep)
{
    const QString path = VXLocalReferenceLibraryManager::libraryPathFromSettings();
    VXTarsinDocumentModel* model = document_->documentModel();
    if (path.isEmpty() || !model)
        return;
    const Citations now = currentCitations();
    VXReferenceScanRequest request;
    request.tempCitations = now.temps;
    if (request.tempCitations.isEmpty())
        return;
    request.formatName = styleNameOfFormat(model->bibFormatName());
    request.locale = localeOfText(model->mainTextString());
    request.partOfCitation = now.pageRanges;
    request.partsNumberedOn = model->bibMultibibContinuous();
    request.wholeBibliography = model->bibMultibibAddMasterBib();
    // The local library has no choice of its own: a bibliography always
    // follows the formatted citations.
    request.shouldGenerateBibliography = true;
    const QByteArray signature = signatureOf(now);
    if (signature == lastSignature_ && !asked)
        return;
    lastSignature_ = signature;
    // A run still going is superseded: its answer is dropped.
    const uint64_t generation = ++shared_->generation;
    shared_->running = true;
    std::weak_ptr<Shared> weak = shared_;
    VXDocumentCitationFormatting* self = this;
    // The answer lands on the main thread, and only while this run is the
    // newest one of a document still open.
    Answer answer = [weak, self, generation, sent = request.tempCitations, asked,
                     causeStep](VXReferenceScanResult result) {
        pf::dispatchAsyncMain([weak, self, generation, sent, asked, causeStep, result = std::move(result)] {
            std::shared_ptr<Shared> shared = weak.lock();
            if (!shared || !shared->alive || shared->generation != generation)
                return;
            shared->running = false;
            self->applyResult(result, sent, asked, causeStep);
        });
    };
    const Formatter& formatter = formattingFormatterInUse();
    if (formatter)
        formatter(path, request, std::move(answer));
    else
        formatWithLocalLibrary(path, request, std::move(answer));
}

void VXDocumentCitationFormatting::applyResult(const VXReferenceScanResult& result, const QStringList& sentTempCitations,
                                               bool asked, uint64_t causeStep)
{
    VXTarsinDocumentModel* model = document_->documentModel();
    if (!model)
        return;
    if (!asked && redoPossible()) {
        // Landing now would end the redo: the citations are looked at
        // again once nothing can be redone.
        lastSignature_ = landedSignature_;
        recheck_ = true;
        return;
    }
    if (currentTempCitations() != sentTempCitations) {
        // Changed while the run went on: the next beat sends them again;
        // a scan the person asked for is sent again at once.
        lastSignature_ = landedSignature_;
        recheck_ = true;
        if (asked)
            startRun(true, causeStep);
        return;
    }
    if (result.statusCode != VXReferenceScanDone || result.finalCitations.size() != sentTempCitations.size()) {
        const QString message = result.message.isEmpty()
                                    ? QStringLiteral("Citations stay temporary: they could not be formatted.")
                                    : result.message;
        if (asked)
            tellScanProblem(message);
        else
            tellPerson(message);
        return;
    }
    pf::Ref<pf::MutableArray> items = pf::MutableArray::create();
    for (qsizetype i = 0; i < result.finalCitations.size(); ++i)
        items->addObject(VXCitationScanItem::initWithTempCitationFinalCitationXMLRecord(
            result.tempCitations.value(i, sentTempCitations.at(i)), result.finalCitations.at(i), result.citationsXML.value(i)));
    auto scan = pf::make<LibraryScanData>(pf::dynamicCast<pf::Array>(items->copy()), result.bibliographyRTFData,
                                          result.partBibliographyRTF);
    // A bibliography for each page range when the citations stand in more
    // than one; then the whole text's too only when asked for.
    const bool byPageRange = !result.partBibliographyRTF.isEmpty();
    auto apply = [&] {
        model->applyScanWithScanData(scan.get(), true, true, true, byPageRange,
                                     byPageRange && !result.bibliographyRTFData.isEmpty(),
                                     uint8_t(result.bracketCharacter), result.superscript);
        if (asked)
            model->setCitationsKeptTemporary(false);
    };
    // The formatting of citations an edit of the person's brought belongs to
    // that edit's step, so one undo takes both back. When the person went on
    // editing meanwhile (no undo or redo came between: that drops the run),
    // it joins the newest of those steps rather than make one more step to
    // undo; the steps between were made on the citations' temporary form,
    // so it cannot go back into the edit's own. A scan asked for lands in
    // its own step while that is the newest; else it, or a run no edit
    // caused, is one step of its own, apart from the typing before and after.
    VXUndoManager* undo = model->undoManager();
    const uint64_t newest = undo->currentStepSerial();
    const uint64_t joined = asked ? causeStep : newest;
    if (causeStep != 0 && newest >= causeStep && undo->changeWithinStep(joined, apply))
        document_->updateChangeCount(VXTarsinDocument::kChangeJoined);
    else
        undo->changeInStepOfItsOwn(apply);
    if (asked)
        endAskedScan();
    // Verified temporary citations read differently from those sent: what
    // is in the text now is formatted, and needs no run of its own.
    landedSignature_ = lastSignature_ = currentSignature();
    if (asked && !result.unknownCitations.isEmpty())
        tellScanProblem(scanProblemOfUnknownCitations(result) + QLatin1Char(' ') + result.message);
    else if (!result.message.isEmpty())
        tellPerson(result.message);
    else
        lastMessage_.clear();
}

QString VXDocumentCitationFormatting::scanProblemOfUnknownCitations(const VXReferenceScanResult& result)
{
    const QString library = QFileInfo(VXLocalReferenceLibraryManager::libraryPathFromSettings()).fileName();
    // A citation the library knows in part has its record.
    const bool noneFound = std::all_of(result.citationsXML.begin(), result.citationsXML.end(),
                                       [](const QString& record) { return record.isEmpty(); });
    if (noneFound)
        return QStringLiteral("No citation was found in %1. A bibliography was not created.").arg(library);
    return QStringLiteral("Some citations could not be found in %1. The bibliography may be incomplete.").arg(library);
}

void VXDocumentCitationFormatting::tellScanProblem(const QString& message)
{
    // Asked for: the person hears it every time, and the background's
    // telling starts afresh.
    VXLog_message(1, message);
    lastMessage_.clear();
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Warning;
    alert.messageText = QStringLiteral("Scan Problem");
    alert.informativeText = message;
    alert.buttons = {QStringLiteral("OK")};
    alert.runModal(document_->textEditorWindow());
}

void VXDocumentCitationFormatting::tellPerson(const QString& message)
{
    VXLog_message(1, message);
    if (message == lastMessage_)
        return;
    lastMessage_ = message;
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Informational;
    alert.messageText = QStringLiteral("Citations");
    alert.informativeText = message;
    alert.buttons = {QStringLiteral("OK")};
    alert.runModal(document_->textEditorWindow());
}
