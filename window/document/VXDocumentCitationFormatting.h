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

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class VXTarsinDocument;
struct VXReferenceScanResult;

class VXDocumentCitationFormatting {
public:
    explicit VXDocumentCitationFormatting(VXTarsinDocument* document);
    ~VXDocumentCitationFormatting();
    VXDocumentCitationFormatting(const VXDocumentCitationFormatting&) = delete;
    VXDocumentCitationFormatting& operator=(const VXDocumentCitationFormatting&) = delete;

    // After edits: starts a run when a library is chosen and the citations
    // or the library changed since the last one. Its formatting joins the
    // undo step of those edits while that step is still the newest.
    void citationsMayHaveChanged();
    // After the person's undo or redo: a run still going is dropped, and the
    // citations as they are now need none.
    void undoneOrRedone();
    // Every beat: at most every two seconds, whether the library chosen, its
    // file or the document's citation style changed; then a run as above.
    void beat();
    bool isRunning() const;
    // Bibliography > Scan Document: every citation formatted now and the
    // bibliography made, as one undo step of its own; after an unscan the
    // citations are kept formatted again from then on. Without a library
    // the person is told why nothing happens.
    void scanNow();
    // After Unscan Document: a run still going is dropped. The model keeps
    // the citations temporary (citationsKeptTemporary) until the next scan,
    // so the unscan is not undone behind the person's back.
    void dropRunningRun();

private:
    struct Shared;
    QStringList currentTempCitations() const;
    // What a run over these citations with the library and style chosen now
    // would be asked: the same signature needs no second run.
    QByteArray signatureOf(const QStringList& tempCitations) const;
    // A run over the current citations; `asked` when the person asked for
    // it by the scan command (it then runs even when nothing changed).
    // `causeStep` is the serial of the undo step whose edits asked for it,
    // 0 for none.
    void startRun(bool asked, uint64_t causeStep);
    void applyResult(const VXReferenceScanResult& result, const QStringList& sentTempCitations, bool asked,
                     uint64_t causeStep);
    // Once for each reason: the background's runs are not asked for.
    void tellPerson(const QString& message);
    // A scan asked for that could not be made, or left citations the
    // library lacks: a warning each time.
    void tellScanProblem(const QString& message);
    static QString scanProblemOfUnknownCitations(const VXReferenceScanResult& result);

    VXTarsinDocument* document_;
    std::shared_ptr<Shared> shared_;
    QByteArray lastSignature_;
    QString lastLibraryStamp_;
    QElapsedTimer libraryCheck_;
    QString lastMessage_;
};
