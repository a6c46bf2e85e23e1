#pragma once
// Where a package's main document is read from, and how a failed reading of
// it ended: main.xml, held in memory or still on disk; what "main.xml.gz"
// inflates to; or the package itself when it is one file. A main document
// still on disk and every "main.xml.gz" are read a piece at a time, so that
// neither is ever in memory whole; "main.xml.gz" inflates within what the
// package's other files left of its expansion budget
// (VXPackageExpansionBudget.h) and stops at the first byte past it.

#include "pf/Error.h"
#include "pf/FileWrapper.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>

class VXGzipInflatingReader;
class VXReadAheadReader;

namespace pf {
class FileContentsReader;
}

// While one lives, every reader of a main document that its thread makes
// (VXPackageMainDocument::newReader) is handed to the filter, and the
// parser reads what the filter answers: a caller learns something of the
// bytes during the one read (the preview: whether a count of pages stands
// anywhere) or leaves some out (the preview: the text past the pages it
// shows). Filters do not nest.
class VXPackageMainDocumentFilter {
public:
    using PieceReader = std::function<int64_t(char* into, int64_t capacity)>;
    using Filter = std::function<PieceReader(PieceReader)>;
    explicit VXPackageMainDocumentFilter(Filter filter);
    ~VXPackageMainDocumentFilter();
    VXPackageMainDocumentFilter(const VXPackageMainDocumentFilter&) = delete;
    VXPackageMainDocumentFilter& operator=(const VXPackageMainDocumentFilter&) = delete;

    // The thread's filter, or none.
    static const Filter* current();

private:
    Filter filter_;
    const Filter* outer_;
};

class VXPackageMainDocument {
public:
    // Reads the next bytes into `into`, at most `capacity`: how many, 0 at
    // the end, -1 when they cannot be read.
    using PieceReader = std::function<int64_t(char* into, int64_t capacity)>;

    explicit VXPackageMainDocument(const pf::FileWrapper* package);
    ~VXPackageMainDocument();
    VXPackageMainDocument(const VXPackageMainDocument&) = delete;
    VXPackageMainDocument& operator=(const VXPackageMainDocument&) = delete;

    // Whether it is read through newReader(); otherwise wholeBytes() holds it.
    bool isReadInPieces() const { return file_ && (gzipped_ || file_->regularFileContentsAreOnDisk()); }
    // Empty when the package has no main document.
    QByteArray wholeBytes() const { return file_ ? file_->regularFileContents() : QByteArray(); }
    // A reader from the first byte. What is said below is of the last one.
    PieceReader newReader();

    // How the main document ends, asked after a reading that failed: the
    // reading may have stopped at a fault of the text itself before the end
    // of what "main.xml.gz" holds, and a member too large or damaged past
    // that point is what the reading reports.
    enum class Ending { Intact, Damaged, TooLarge, Unreadable };
    Ending endingAfterFailedRead();
    // Why an Unreadable document could not be read.
    pf::Error* readError() const;

    // Once the document is read, its descriptor is not kept for the
    // package's lifetime (see pf::FileWrapper::letGoOfDescriptor).
    void letGoOfDescriptor() const;

private:
    pf::Ref<const pf::FileWrapper> file_;   // main.xml, main.xml.gz or the one file
    bool gzipped_ = false;
    uint64_t inflationBound_ = 0;
    std::shared_ptr<pf::FileContentsReader> fileReader_;
    std::shared_ptr<VXGzipInflatingReader> inflater_;
    std::shared_ptr<VXReadAheadReader> readAhead_;
};
