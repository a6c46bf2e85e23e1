#include "structures/objects/VXPDFPageImage.h"

#include "structures/objects/VXImageBounds.h"
#include "structures/objects/VXSharedLibrary.h"

// GLib's headers name struct members "signals", which Qt defines as a word
// of its own.
#pragma push_macro("signals")
#undef signals
#include <poppler.h>
#pragma pop_macro("signals")

#include <QByteArray>

#include <cmath>
#include <mutex>

namespace {

// Poppler is opened when the first PDF picture is read (the build names its
// soname).
struct PopplerFunctions {
    decltype(&poppler_document_new_from_bytes) documentFromBytes = nullptr;
    decltype(&poppler_document_get_n_pages) pageCount = nullptr;
    decltype(&poppler_document_get_page) page = nullptr;
    decltype(&poppler_page_get_size) pageSize = nullptr;
    decltype(&poppler_page_render) render = nullptr;
    bool loaded = false;
    QString failure;
};

const PopplerFunctions& popplerFunctions()
{
    static const PopplerFunctions functions = [] {
        PopplerFunctions f;
        void* found[5] = {};
        f.loaded = VXLoadSharedLibraryFunctions(TARSIN_POPPLER_GLIB_SONAME,
                                                {{"poppler_document_new_from_bytes", &found[0]},
                                                 {"poppler_document_get_n_pages", &found[1]},
                                                 {"poppler_document_get_page", &found[2]},
                                                 {"poppler_page_get_size", &found[3]},
                                                 {"poppler_page_render", &found[4]}},
                                                &f.failure);
        if (f.loaded) {
            f.documentFromBytes = VXSharedLibraryFunction<decltype(f.documentFromBytes)>(found[0]);
            f.pageCount = VXSharedLibraryFunction<decltype(f.pageCount)>(found[1]);
            f.page = VXSharedLibraryFunction<decltype(f.page)>(found[2]);
            f.pageSize = VXSharedLibraryFunction<decltype(f.pageSize)>(found[3]);
            f.render = VXSharedLibraryFunction<decltype(f.render)>(found[4]);
        }
        return f;
    }();
    return functions;
}

// Poppler sets up its process-wide state on first use and shares caches
// between documents; one caller at a time keeps that simple and safe.
std::mutex& popplerMutex()
{
    static std::mutex mutex;
    return mutex;
}

QByteArray smallestPDF()
{
    const QByteArray objects[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] >>"};
    QByteArray pdf = "%PDF-1.4\n";
    QByteArray table = "xref\n0 4\n0000000000 65535 f \n";
    for (int i = 0; i < 3; ++i) {
        table += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const QByteArray start = QByteArray::number(pdf.size());
    return pdf + table + "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + start + "\n%%EOF\n";
}

// Poppler reads its process-wide tables (encodings, character maps) when
// its first document is made and drops them with its last: a document
// kept for the life of the process keeps them, so that each page made and
// dropped does not read them again (that took 1.7 ms a page here). Called
// with the mutex held.
void keepPopplerSetUp(const PopplerFunctions& poppler)
{
    static PopplerDocument* const kept = [&poppler] {
        static const QByteArray pdf = smallestPDF();
        GBytes* bytes = g_bytes_new_static(pdf.constData(), gsize(pdf.size()));
        PopplerDocument* document = poppler.documentFromBytes(bytes, nullptr, nullptr);
        g_bytes_unref(bytes);
        return document;
    }();
    (void)kept;
}

} // namespace

struct VXPDFPageImage::Page {
    GBytes* bytes = nullptr;
    PopplerDocument* document = nullptr;
    PopplerPage* page = nullptr;

    ~Page()
    {
        if (page)
            g_object_unref(page);
        if (document)
            g_object_unref(document);
        if (bytes)
            g_bytes_unref(bytes);
    }
};

pf::Ref<VXImage> VXPDFPageImage::imageWithData(const QByteArray& data, QString* error)
{
    std::lock_guard<std::mutex> lock(popplerMutex());
    const PopplerFunctions& poppler = popplerFunctions();
    if (!poppler.loaded) {
        *error = QStringLiteral("The PDF data cannot be decoded: %1.").arg(poppler.failure);
        return nullptr;
    }
    keepPopplerSetUp(poppler);
    auto page = std::make_unique<Page>();
    page->bytes = g_bytes_new(data.constData(), gsize(data.size()));
    GError* failure = nullptr;
    page->document = poppler.documentFromBytes(page->bytes, nullptr, &failure);
    if (!page->document) {
        *error = QStringLiteral("The PDF data cannot be decoded: %1.")
                     .arg(failure ? QString::fromUtf8(failure->message) : QStringLiteral("unknown error"));
        if (failure)
            g_error_free(failure);
        return nullptr;
    }
    if (poppler.pageCount(page->document) < 1 || !(page->page = poppler.page(page->document, 0))) {
        *error = QStringLiteral("The PDF data hold no page.");
        return nullptr;
    }
    double width = 0;
    double height = 0;
    poppler.pageSize(page->page, &width, &height);
    // Sides are checked as they come before they are made whole numbers: a
    // page may be 10^100 points high.
    const auto longest = double(VXImageMaximumPixelSide);
    if (!(width > 0 && height > 0 && width <= longest && height <= longest)
        || !VXImagePixelCountIsAllowed(int64_t(std::ceil(width)), int64_t(std::ceil(height)))) {
        *error = QStringLiteral("The PDF page has an unusable size (%1 × %2 points).").arg(width).arg(height);
        return nullptr;
    }
    return pf::make<VXPDFPageImage>(std::move(page), pf::Size{width, height});
}

VXPDFPageImage::VXPDFPageImage(std::unique_ptr<Page> page, pf::Size size) : page_(std::move(page)), size_(size) {}

VXPDFPageImage::~VXPDFPageImage()
{
    std::lock_guard<std::mutex> lock(popplerMutex());
    page_.reset();
}

pf::Size VXPDFPageImage::pixelSize() const
{
    return {std::ceil(size_.width), std::ceil(size_.height)};
}

bool VXPDFPageImage::drawIntoBitmap(VXBitmapImageRep* bitmap) const
{
    std::lock_guard<std::mutex> lock(popplerMutex());
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = VXCairoContextOverBitmap(bitmap, size_, &surface);
    popplerFunctions().render(page_->page, cr);
    return VXFinishCairoOverBitmap(cr, surface);
}
