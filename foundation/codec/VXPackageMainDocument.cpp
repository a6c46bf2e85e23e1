/*
 * Picks the file that holds the main document once, in the constructor, and builds a chain of
 * readers over it on each newReader call: the file, then for gzip the inflater and a read-ahead
 * thread, then the thread's filter if one is set. The members hold the stages of the latest chain,
 * so that after a failed reading the thread can be stopped, the inflater drained and the cause
 * told from what the stages report.
 */
#include "foundation/codec/VXPackageMainDocument.h"

#include "foundation/codec/VXCRCAndGzip.h"
#include "foundation/codec/VXGzipInflatingReader.h"
#include "foundation/codec/VXPackageExpansionBudget.h"
#include "foundation/codec/VXReadAheadReader.h"

#include "pf/FileContentsReader.h"

#include <algorithm>

namespace {

// The bytes of every regular file below the wrapper but the one skipped.
uint64_t bytesBelow(const pf::FileWrapper* wrapper, const pf::FileWrapper* skipped)
{
    if (wrapper == skipped)
        return 0;
    if (wrapper->isRegularFile())
        return uint64_t(wrapper->regularFileSize());
    uint64_t total = 0;
    for (const auto& [name, child] : wrapper->fileWrappers())
        total += bytesBelow(child.get(), skipped);
    return total;
}

const pf::FileWrapper* regularChild(const pf::FileWrapper* folder, const QString& name)
{
    const auto& children = folder->fileWrappers();
    auto found = children.find(name);
    return found != children.end() && found->second->isRegularFile() ? found->second.get() : nullptr;
}

} // namespace

VXPackageMainDocument::VXPackageMainDocument(const pf::FileWrapper* package)
{
    // A null package leaves file_ null; a package that is one file is taken as it stands, with
    // gzipped_ left false.
    if (!package || package->isRegularFile()) {
        file_ = package;
        return;
    }
    // When both names are present, main.xml wins and the packed one is not looked at.
    if (const pf::FileWrapper* plain = regularChild(package, QStringLiteral("main.xml"))) {
        file_ = plain;
        return;
    }
    const pf::FileWrapper* packed = regularChild(package, QStringLiteral("main.xml.gz"));
    if (!packed)
        return;
    file_ = packed;
    gzipped_ = true;
    // A zipped package has already spent its other files' share.
    const uint64_t budget = VXPackageExpansionBudget();
    const uint64_t spent = bytesBelow(package, packed);
    // The inner min keeps the unsigned subtraction from wrapping: with a budget of 100 and 130
    // spent it gives 100 - 100 = 0, not a huge bound.
    inflationBound_ = std::min(budget - std::min(budget, spent), uint64_t(VXGzipMaximumExpandedSize));
}

VXPackageMainDocument::~VXPackageMainDocument() = default;

namespace {
// Points at the filter_ member of a living object, so that object must be destroyed on the thread
// that made it, and nested ones in reverse order.
thread_local const VXPackageMainDocumentFilter::Filter* currentFilter = nullptr;
}

VXPackageMainDocumentFilter::VXPackageMainDocumentFilter(Filter filter) : filter_(std::move(filter)), outer_(currentFilter)
{
    currentFilter = &filter_;
}

VXPackageMainDocumentFilter::~VXPackageMainDocumentFilter() { currentFilter = outer_; }

const VXPackageMainDocumentFilter::Filter* VXPackageMainDocumentFilter::current() { return currentFilter; }

VXPackageMainDocument::PieceReader VXPackageMainDocument::newReader()
{
    fileReader_ = std::make_shared<pf::FileContentsReader>(file_.get());
    inflater_ = nullptr;
    // Each lambda shares ownership of its stage, so a later newReader call does not destroy the
    // stages of a reader still held.
    PieceReader reader = [file = fileReader_](char* into, int64_t capacity) { return file->read(into, capacity); };
    readAhead_ = nullptr;
    if (gzipped_) {
        // Inflating takes about a fifth of reading a large document: it
        // runs on a thread of its own, ahead of the parser.
        inflater_ = std::make_shared<VXGzipInflatingReader>(std::move(reader), inflationBound_);
        // The thread starts here, and the inflater is in its hands until stop() returns.
        readAhead_ = std::make_shared<VXReadAheadReader>(
            [inflater = inflater_](char* into, int64_t capacity) { return inflater->read(into, capacity); });
        reader = [readAhead = readAhead_](char* into, int64_t capacity) { return readAhead->read(into, capacity); };
    }
    const VXPackageMainDocumentFilter::Filter* filter = VXPackageMainDocumentFilter::current();
    // The filter wraps the outermost stage, so for a packed document it is given the inflated
    // bytes.
    return filter ? (*filter)(std::move(reader)) : reader;
}

// The thread is joined before the inflater is touched, as two threads would otherwise use it at
// once. Without gzip the file reader's error alone decides, and a document that never had a reader
// counts as Intact.
VXPackageMainDocument::Ending VXPackageMainDocument::endingAfterFailedRead()
{
    // The inflater is read from here on, no longer ahead.
    if (readAhead_)
        readAhead_->stop();
    if (inflater_) {
        switch (inflater_->drain()) {
        case VXGzipInflatingReader::Failure::None: return Ending::Intact;
        case VXGzipInflatingReader::Failure::Damaged: return Ending::Damaged;
        case VXGzipInflatingReader::Failure::TooLarge: return Ending::TooLarge;
        case VXGzipInflatingReader::Failure::Unreadable: break;
        }
        // Unreadable is answered only when the file reader holds an error, so readError() then has
        // one to give.
        return fileReader_->error() ? Ending::Unreadable : Ending::Damaged;
    }
    return fileReader_ && fileReader_->error() ? Ending::Unreadable : Ending::Intact;
}

pf::Error* VXPackageMainDocument::readError() const { return fileReader_ ? fileReader_->error() : nullptr; }

void VXPackageMainDocument::letGoOfDescriptor() const
{
    if (file_)
        file_->letGoOfDescriptor();
}
