#pragma once
// Keeping a document's citations formatted from the person's reference
// library (the file chosen in the General pane). When the citations change,
// the idle beat asks for a run: the temporary citations are gathered in
// reading order and sent to the reference manager on a worker thread (a
// pandoc run, VXReferenceManager.h); the citations keep their temporary
// form meanwhile; choosing another library, or an edit of its file, asks
// for a run too. The answer is applied on the main thread as a scan, with
// the bibliography at the end of the text, unless the citations changed
// again in between (then it is dropped and the next beat asks anew). A run
// that fails leaves the citations temporary and tells the person why, once
// for each reason. After Unscan Document the formatting waits for the next
// Scan Document.
//
// Undo and redo: a run still going when the person undoes or redoes is
// dropped, and no run starts while a step can be redone (its answer would
// be a new change, which ends the redo). Once nothing can be redone (the
// last step redone, or a new edit), the citations as they are then are
// formatted if they need it, and that formatting joins the newest step.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class VXTarsinDocument;
namespace pf {
class AttributedString;
}
struct VXReferenceScanRequest;
struct VXReferenceScanResult;

class VXDocumentCitationFormatting {
public:
    // Formats a run's request with the library at the path and calls
    // `answer` once with the result, from any thread. The one in use runs
    // the local library on a worker thread; a stand-in (a test's, which
    // answers when it chooses) replaces it for every document.
    using Answer = std::function<void(VXReferenceScanResult)>;
    using Formatter = std::function<void(const QString& libraryPath, const VXReferenceScanRequest& request, Answer answer)>;
    // Puts the formatter in place (none: the local library's) and gives the
    // one it replaced. Runs already going keep theirs.
    static Formatter replaceFormatter(Formatter formatter);

    explicit VXDocumentCitationFormatting(VXTarsinDocument* document);
    ~VXDocumentCitationFormatting();
    VXDocumentCitationFormatting(const VXDocumentCitationFormatting&) = delete;
    VXDocumentCitationFormatting& operator=(const VXDocumentCitationFormatting&) = delete;

    // After edits: starts a run when a library is chosen and the citations
    // or the library changed since the last one. Its formatting joins the
    // undo step of those edits, or the newest of the person's edits made
    // before the answer came. While a step can be redone it waits.
    void citationsMayHaveChanged();
    // After the person's undo or redo: a run still going is dropped; the
    // citations as they are now are formatted once nothing can be redone.
    void undoneOrRedone();
    // Every beat while nothing can be redone: the citations an undo or redo
    // left, and at most every two seconds whether the library chosen, its
    // file or the document's citation style changed; then a run as above.
    void beat();
    bool isRunning() const;
    // Bibliography > Scan Document: every citation formatted now and the
    // bibliography made, as one undo step of its own; after an unscan the
    // citations are kept formatted again from then on. Without a library
    // the person is told why nothing happens. The step is made at once: an
    // undo before the answer takes the scan back (the answer then does not
    // land), and its redo asks for the scan again.
    void scanNow();
    // After Unscan Document: a run still going is dropped. The model keeps
    // the citations temporary (citationsKeptTemporary) until the next scan,
    // so the unscan is not undone behind the person's back.
    void dropRunningRun();
    // The document closed: no answer lands any more.
    void documentClosed();

    // The language citations and the bibliography are written in: that of
    // the text where it begins, else the person's default text language,
    // else the system's, else American English ("de-DE", "he-IL").
    static QString localeOfText(const pf::AttributedString* text);

private:
    struct Shared;
    // The text's citations in reading order: what each was typed as, and the
    // formatted text each shows (empty while it shows the typed one).
    struct Citations {
        QStringList temps;
        QStringList shown;
        // With a bibliography for each page range: the page range each
        // citation stands in; empty otherwise.
        QList<int> pageRanges;
    };
    Citations currentCitations() const;
    QStringList currentTempCitations() const { return currentCitations().temps; }
    // The citations as they stand with the library and style chosen now:
    // the same signature needs no second run.
    QByteArray signatureOf(const Citations& citations) const;
    QByteArray currentSignature() const { return signatureOf(currentCitations()); }
    // Whether a step can be redone: a background run then waits.
    bool redoPossible() const;
    // A run still going is forgotten: its answer will not land.
    void forgetRunningRun();
    // A run over the current citations; `asked` when the person asked for
    // it by the scan command (it then runs even when nothing changed).
    // `causeStep` is the serial of the undo step whose edits asked for it,
    // 0 for none.
    void startRun(bool asked, uint64_t causeStep);
    void applyResult(const VXReferenceScanResult& result, const QStringList& sentTempCitations, bool asked,
                     uint64_t causeStep);
    // Once for each reason: the background's runs are not asked for.
    void tellPerson(const QString& message);
    // Registers the asked scan's step: undone, the scan's answer is not
    // awaited any more; redone, it is asked for again.
    void registerScanStep(const std::shared_ptr<bool>& answered);
    // The asked scan's answer landed, or an unscan ended the scan.
    void endAskedScan();
    // A scan asked for that could not be made, or left citations the
    // library lacks: a warning each time.
    void tellScanProblem(const QString& message);
    static QString scanProblemOfUnknownCitations(const VXReferenceScanResult& result);

    VXTarsinDocument* document_;
    std::shared_ptr<Shared> shared_;
    // Of the run asked for last (going, or failed), else of the citations as
    // the last answer left them.
    QByteArray lastSignature_;
    // Of the citations as the last answer left them.
    QByteArray landedSignature_;
    // An undo or redo happened (or a run was held back for one): once
    // nothing can be redone, the citations are looked at again.
    bool recheck_ = false;
    // The serial of the asked scan's step while its answer is awaited, 0
    // for none; whether an undo or redo brought that step back just now;
    // whether its run waits until nothing can be redone.
    uint64_t scanStep_ = 0;
    bool scanRedone_ = false;
    bool scanWaits_ = false;
    // Set once the asked scan's answer landed: its step's redo then asks
    // for nothing.
    std::shared_ptr<bool> scanAnswered_;
    QString lastLibraryStamp_;
    QElapsedTimer libraryCheck_;
    QString lastMessage_;
};
