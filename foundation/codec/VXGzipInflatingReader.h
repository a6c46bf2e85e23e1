#pragma once
// Inflates one gzip member a piece at a time, as its compressed bytes are
// read from a source, so that a large "main.xml.gz" is parsed without its
// contents (or even its compressed bytes) being in memory whole. It accepts
// and refuses exactly what gzip_expand does: a header of a deflate member
// (optional fields skipped, a header CRC checked), an intact deflate stream,
// a trailer whose CRC-32 and length agree, nothing after it; empty input is
// an empty member. Inflating stops at the first byte past the bound.

#include <cstdint>
#include <functional>

#include <zlib.h>

class VXGzipInflatingReader {
public:
    // Reads the next compressed bytes into `into`, at most `capacity`: how
    // many, 0 at the end, -1 when they cannot be read.
    using Source = std::function<int64_t(char* into, int64_t capacity)>;

    enum class Failure {
        None,
        Damaged,      // not one complete, intact member
        TooLarge,     // it inflates past the bound
        Unreadable,   // the source failed
    };

    VXGzipInflatingReader(Source source, uint64_t maximumSize);
    ~VXGzipInflatingReader();
    VXGzipInflatingReader(const VXGzipInflatingReader&) = delete;
    VXGzipInflatingReader& operator=(const VXGzipInflatingReader&) = delete;

    // Fills `into` with up to `capacity` inflated bytes: how many, 0 at the
    // end of an intact member, -1 on failure (failure() says which). The
    // trailer is checked before the end is answered.
    int64_t read(char* into, int64_t capacity);
    Failure failure() const { return failure_; }
    // Reads on to the end without keeping anything: how the whole member
    // would have ended, once a reader stopped early (at a fault of its own).
    Failure drain();

private:
    bool refill();
    int64_t fail(Failure why);
    int64_t finish();

    Source source_;
    uint64_t maximumSize_;
    uint64_t produced_ = 0;
    z_stream z_{};
    bool started_ = false;   // inflateInit2 succeeded
    bool sawInput_ = false;
    bool sourceEnded_ = false;
    bool streamEnded_ = false;
    bool finished_ = false;
    Failure failure_ = Failure::None;
    char input_[64 * 1024];
};
