#pragma once
// A piece reader run on a thread of its own, a few pieces ahead of the one
// who reads: a packed main document is inflated while the parser works on
// what came before, where the two took turns on one thread. What is read
// and how the reading ends are those of the source, read in order.
//
// The source is called only from the reading thread until stop() (or the
// destructor) returns; after that its owner may use it again (to read the
// rest of it through, say).

#include <QByteArray>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class VXReadAheadReader {
public:
    // Reads the next bytes into `into`, at most `capacity`: how many, 0 at
    // the end, -1 when they cannot be read.
    using Source = std::function<int64_t(char* into, int64_t capacity)>;

    explicit VXReadAheadReader(Source source, int64_t pieceSize = int64_t(1) << 20, size_t piecesAhead = 4);
    ~VXReadAheadReader();
    VXReadAheadReader(const VXReadAheadReader&) = delete;
    VXReadAheadReader& operator=(const VXReadAheadReader&) = delete;

    // As the source answers, in the same order.
    int64_t read(char* into, int64_t capacity);
    // Ends the reading thread and waits for it; later reads answer what was
    // read ahead, then -1 unless the source had ended.
    void stop();

private:
    void run();

    Source source_;
    const int64_t pieceSize_;
    const size_t piecesAhead_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<QByteArray> ready_;   // pieces read, the first partly taken
    qsizetype taken_ = 0;            // of the first piece
    bool ended_ = false;
    int64_t ending_ = 0;             // the source's last answer once ended: 0 or -1
    bool stopping_ = false;
    std::thread thread_;
};
