#include "structures/objects/VXMetafileConversion.h"

#include "structures/equations/VXEquationDrawing.h"
#include "structures/objects/VXSharedLibrary.h"

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

QByteArray metafileRefused(QString* problem, const QString& reason)
{
    if (problem)
        *problem = reason;
    return QByteArray();
}

QString wmfError(wmf_error_t error)
{
    switch (error) {
    case wmf_E_InsMem: return QStringLiteral("out of memory");
    case wmf_E_BadFormat: return QStringLiteral("not a metafile, or a damaged one");
    case wmf_E_EOF: return QStringLiteral("the metafile ends early");
    default: return QStringLiteral("libwmf error %1").arg(int(error));
    }
}

// The API, closed however the conversion ends; every block libwmf gave out
// through it is freed with it.

// libwmf keeps process-wide font state: one conversion at a time.
std::mutex gWMFMutex;

// libwmf and what it brings (X11, expat, its fonts) are opened with the
// first metafile, not at start.
struct WMFFunctions {
    bool loaded = false;
    QString failure;
    decltype(&wmf_api_create) apiCreate = nullptr;
    decltype(&wmf_api_destroy) apiDestroy = nullptr;
    decltype(&wmf_mem_open) memOpen = nullptr;
    decltype(&wmf_scan) scan = nullptr;
    decltype(&wmf_display_size) displaySize = nullptr;
    decltype(&wmf_stream_create) streamCreate = nullptr;
    decltype(&wmf_stream_destroy) streamDestroy = nullptr;
    decltype(&wmf_play) play = nullptr;
    decltype(&wmf_svg_function) svgDevice = nullptr;
};

const WMFFunctions& wmfFunctions()
{
    static const WMFFunctions functions = [] {
        WMFFunctions f;
        void* found[9] = {};
        f.loaded = VXLoadSharedLibraryFunctions(TARSIN_LIBWMF_SONAME,
                                                {{"wmf_api_create", &found[0]},
                                                 {"wmf_api_destroy", &found[1]},
                                                 {"wmf_mem_open", &found[2]},
                                                 {"wmf_scan", &found[3]},
                                                 {"wmf_display_size", &found[4]},
                                                 {"wmf_stream_create", &found[5]},
                                                 {"wmf_stream_destroy", &found[6]},
                                                 {"wmf_play", &found[7]},
                                                 {"wmf_svg_function", &found[8]}},
                                                &f.failure);
        if (f.loaded) {
            f.apiCreate = VXSharedLibraryFunction<decltype(f.apiCreate)>(found[0]);
            f.apiDestroy = VXSharedLibraryFunction<decltype(f.apiDestroy)>(found[1]);
            f.memOpen = VXSharedLibraryFunction<decltype(f.memOpen)>(found[2]);
            f.scan = VXSharedLibraryFunction<decltype(f.scan)>(found[3]);
            f.displaySize = VXSharedLibraryFunction<decltype(f.displaySize)>(found[4]);
            f.streamCreate = VXSharedLibraryFunction<decltype(f.streamCreate)>(found[5]);
            f.streamDestroy = VXSharedLibraryFunction<decltype(f.streamDestroy)>(found[6]);
            f.play = VXSharedLibraryFunction<decltype(f.play)>(found[7]);
            f.svgDevice = VXSharedLibraryFunction<decltype(f.svgDevice)>(found[8]);
        }
        return f;
    }();
    return functions;
}

struct WMFSession {
    wmfAPI* api = nullptr;
    ~WMFSession()
    {
        if (api)
            wmfFunctions().apiDestroy(api);
    }
};

// The largest side a picture may have, in points (200 inches).
constexpr unsigned int kMostPoints = 14400;

// The longest record the header says the metafile holds, in bytes, and
// whether the bytes hold that header. libwmf takes a buffer of that length
// before it reads a record, so a header of a few bytes could ask for
// gigabytes: no record can be longer than the file that holds it.
bool largestRecordFits(const QByteArray& wmf)
{
    const auto byteAt = [&](qsizetype i) { return uint32_t(uint8_t(wmf[i])); };
    const qsizetype header = wmf.size() >= 22 && byteAt(0) == 0xD7 && byteAt(1) == 0xCD && byteAt(2) == 0xC6
                                     && byteAt(3) == 0x9A
                                 ? 22
                                 : 0;
    if (wmf.size() < header + 18)
        return false;
    const qsizetype at = header + 12;
    const uint64_t words =
        byteAt(at) | (byteAt(at + 1) << 8) | (byteAt(at + 2) << 16) | (uint64_t(byteAt(at + 3)) << 24);
    return words * 2 <= uint64_t(wmf.size());
}

} // namespace

QByteArray VXPDFFromWindowsMetafile(const QByteArray& wmf, QString* problem)
{
    // The smallest metafile: a header of 18 bytes (after a placeable one of 22).
    if (wmf.size() < 18)
        return metafileRefused(problem, QStringLiteral("the metafile is shorter than its header"));
    if (!largestRecordFits(wmf))
        return metafileRefused(problem, QStringLiteral("the metafile's header states a record longer than the file"));
    const WMFFunctions& lib = wmfFunctions();
    if (!lib.loaded)
        return metafileRefused(problem, lib.failure);
    QByteArray svg;
    unsigned int width = 0, height = 0;
    {
        std::lock_guard<std::mutex> lock(gWMFMutex);
        WMFSession session;
        wmfAPI_Options options{};
        options.function = lib.svgDevice;
        const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        wmf_error_t error = lib.apiCreate(&session.api, flags, &options);
        if (error != wmf_E_None || !session.api)
            return metafileRefused(problem, wmfError(error));
        // libwmf reads through a pointer it does not change; it gets its own copy.
        std::vector<unsigned char> bytes(wmf.begin(), wmf.end());
        error = lib.memOpen(session.api, bytes.data(), long(bytes.size()));
        if (error != wmf_E_None)
            return metafileRefused(problem, wmfError(error));
        wmfD_Rect bounds{};
        error = lib.scan(session.api, 0, &bounds);
        if (error != wmf_E_None)
            return metafileRefused(problem, wmfError(error));
        error = lib.displaySize(session.api, &width, &height, 72, 72);
        if (error != wmf_E_None)
            return metafileRefused(problem, wmfError(error));
        if (width == 0 || height == 0 || width > kMostPoints || height > kMostPoints)
            return metafileRefused(problem, QStringLiteral("the metafile's size (%1 × %2 points) is outside 1 to %3 points a side")
                                       .arg(width).arg(height).arg(kMostPoints));
        wmf_svg_t* device = WMF_SVG_GetData(session.api);
        device->out = lib.streamCreate(session.api, nullptr);
        if (!device->out)
            return metafileRefused(problem, wmfError(wmf_E_InsMem));
        static char description[] = "picture";
        device->Description = description;
        device->bbox = bounds;
        device->width = width;
        device->height = height;
        // Bitmaps of the metafile go into the SVG, never into files of
        // their own in the working folder.
        device->flags |= WMF_SVG_INLINE_IMAGES;
        error = lib.play(session.api, 0, &bounds);
        char* written = nullptr;
        unsigned long length = 0;
        lib.streamDestroy(session.api, device->out, &written, &length);
        device->out = nullptr;
        if (error != wmf_E_None)
            return metafileRefused(problem, wmfError(error));
        if (!written || length == 0)
            return metafileRefused(problem, QStringLiteral("the metafile drew nothing"));
        svg = QByteArray(written, qsizetype(length));
    }
    return VXEquationPDFFromSVG(svg, width, height, problem);
}
