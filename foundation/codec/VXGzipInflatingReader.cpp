#include "foundation/codec/VXGzipInflatingReader.h"

#include <algorithm>
#include <limits>

namespace {

// zlib's own gzip wrapper: it reads the header (with its optional fields and
// CRC) and checks the trailer's CRC-32 and length before it answers the end.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;
// zlib counts in 32-bit units.
constexpr int64_t kMostOutputPerCall = int64_t(1) << 30;

} // namespace

VXGzipInflatingReader::VXGzipInflatingReader(Source source, uint64_t maximumSize)
    : source_(std::move(source)), maximumSize_(std::min<uint64_t>(maximumSize, uint64_t(std::numeric_limits<int64_t>::max() - 1)))
{
    started_ = inflateInit2(&z_, kGzipWindowBits) == Z_OK;
    if (!started_)
        failure_ = Failure::Damaged;
}

VXGzipInflatingReader::~VXGzipInflatingReader()
{
    if (started_)
        inflateEnd(&z_);
}

int64_t VXGzipInflatingReader::fail(Failure why)
{
    if (failure_ == Failure::None)
        failure_ = why;
    return -1;
}

bool VXGzipInflatingReader::refill()
{
    const int64_t n = source_(input_, int64_t(sizeof input_));
    if (n < 0) {
        fail(Failure::Unreadable);
        return false;
    }
    if (n == 0) {
        sourceEnded_ = true;
        return true;
    }
    sawInput_ = true;
    z_.next_in = reinterpret_cast<Bytef*>(input_);
    z_.avail_in = uInt(n);
    return true;
}

// After the member's trailer: only the end of the input may follow.
int64_t VXGzipInflatingReader::finish()
{
    while (z_.avail_in == 0 && !sourceEnded_) {
        if (!refill())
            return -1;
    }
    if (z_.avail_in > 0)
        return fail(Failure::Damaged);
    finished_ = true;
    return 0;
}

int64_t VXGzipInflatingReader::read(char* into, int64_t capacity)
{
    if (failure_ != Failure::None)
        return -1;
    if (finished_ || capacity <= 0)
        return 0;
    for (;;) {
        if (streamEnded_)
            return finish();
        if (z_.avail_in == 0 && !sourceEnded_ && !refill())
            return -1;
        if (z_.avail_in == 0 && sourceEnded_ && !sawInput_) {
            finished_ = true;   // no bytes at all: an empty member
            return 0;
        }
        // One byte past the bound is room enough to see that it is passed.
        const int64_t room = std::min({capacity, int64_t(maximumSize_ + 1 - produced_), kMostOutputPerCall});
        z_.next_out = reinterpret_cast<Bytef*>(into);
        z_.avail_out = uInt(room);
        const int status = inflate(&z_, Z_NO_FLUSH);
        const int64_t n = room - int64_t(z_.avail_out);
        if (status == Z_STREAM_END)
            streamEnded_ = true;
        else if (status == Z_BUF_ERROR && n == 0 && sourceEnded_)
            return fail(Failure::Damaged);   // the input ends before the member does
        else if (status != Z_OK && status != Z_BUF_ERROR)
            return fail(Failure::Damaged);
        produced_ += uint64_t(n);
        if (produced_ > maximumSize_)
            return fail(Failure::TooLarge);
        if (n > 0)
            return n;
    }
}

VXGzipInflatingReader::Failure VXGzipInflatingReader::drain()
{
    char scratch[64 * 1024];
    while (read(scratch, int64_t(sizeof scratch)) > 0) {
    }
    return failure_;
}
