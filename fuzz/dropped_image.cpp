// What an image view takes from a drop: the bytes judged by their
// signature and decoded within the codec's limits, and the drop's list of
// file URLs read for local files. Nothing may crash or read a file: the
// listed paths are only collected.
//
// Input: one byte choosing the form (picture bytes, a picture for the
// text, which GIF and WebP may be and which goes in as PNG, or a URL list;
// an SVG goes in as PDF in both),
// then the bytes.

#include "preview/startup/VXPreviewStartUp.h"
#include "controls/images/VXImageFileReading.h"
#include "structures/objects/VXSVGPicture.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (VXPreviewStartUp(), true);
    (void)registered;
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] % 3 == 0) {
        QString error;
        pf::Ref<VXImageData> image = VXImageDataFromBytes(bytes, QString(), &error);
        if (!image && error.isEmpty())
            std::abort();
        // What goes in is of the format its bytes name; an SVG, the PDF it drew.
        if (image && VXImageExtensionForBytes(image->originalData()) != image->fileExtension())
            std::abort();
        if (image && VXImageExtensionForBytes(bytes) != image->fileExtension() && !VXBytesAreSVG(bytes))
            std::abort();
        return 0;
    }
    if (data[0] % 3 == 1) {
        QString error;
        pf::Ref<VXImageData> image = VXPictureDataFromBytes(bytes, QString(), &error);
        if (!image && error.isEmpty())
            std::abort();
        // What goes in is of a format the document keeps, and decodes.
        if (image && (VXImageExtensionForBytes(image->originalData()) != image->fileExtension()
                      || image->image()->isMissingImage()))
            std::abort();
        return 0;
    }
    pf::ui::MemoryPasteboard board;
    board.setDataForType(bytes, pf::ui::PasteboardTypeURL);
    for (const QString& path : VXLocalFilesOfPasteboard(board))
        if (path.isEmpty())
            std::abort();
    return 0;
}
