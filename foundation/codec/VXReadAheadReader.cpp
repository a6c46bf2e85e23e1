/*
 * A thread fills a bounded queue of pieces from the source while read() empties it, both under
 * lock_ and woken through changed_. Queued pieces are handed out before the ending is answered,
 * and the ending is repeated on later reads.
 */
#include "foundation/codec/VXReadAheadReader.h"

#include <algorithm>
#include <cstring>

VXReadAheadReader::VXReadAheadReader(Source source, int64_t pieceSize, size_t piecesAhead)
    : source_(std::move(source)), pieceSize_(std::max<int64_t>(pieceSize, 1)), piecesAhead_(std::max<size_t>(piecesAhead, 1))
{
    // Started in the body, once the members that run() uses are set up.
    thread_ = std::thread([this] { run(); });
}

VXReadAheadReader::~VXReadAheadReader() { stop(); }

void VXReadAheadReader::stop()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
    std::lock_guard<std::mutex> hold(lock_);
    // Without an ending set here, a read after the queue has run dry would wait for ever.
    if (!ended_) {
        ended_ = true;
        ending_ = -1;
    }
}

void VXReadAheadReader::run()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this] { return stopping_ || ready_.size() < piecesAhead_; });
            if (stopping_)
                return;
        }
        // The source is called without the lock, so queued pieces can be taken meanwhile. No other
        // thread adds pieces, so the room found above is still there.
        QByteArray piece(qsizetype(pieceSize_), Qt::Uninitialized);
        int64_t count = -1;
        try {
            count = source_(piece.data(), pieceSize_);
        } catch (...) {
            count = -1;   // a source that throws fails like one that cannot read
        }
        std::lock_guard<std::mutex> hold(lock_);
        if (count <= 0) {
            ended_ = true;
            ending_ = count < 0 ? -1 : 0;
        } else {
            piece.truncate(qsizetype(std::min(count, pieceSize_)));
            ready_.push_back(std::move(piece));
        }
        changed_.notify_all();
        if (ended_)
            return;
    }
}

int64_t VXReadAheadReader::read(char* into, int64_t capacity)
{
    if (capacity <= 0)
        return 0;
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return !ready_.empty() || ended_; });
    if (ready_.empty())
        return ending_;
    const QByteArray& first = ready_.front();
    // One call never crosses into the next piece: with a capacity of 100, a piece of 250 bytes
    // goes out as 100, 100 and 50.
    const auto count = qsizetype(std::min<int64_t>(capacity, first.size() - taken_));
    std::memcpy(into, first.constData() + taken_, size_t(count));
    taken_ += count;
    if (taken_ == first.size()) {
        ready_.pop_front();
        taken_ = 0;
        changed_.notify_all();
    }
    return count;
}
