// Reads arbitrary bytes as what another program (or another document) put
// on the pasteboard under one of the types a selected picture or text box
// takes on paste: a copied picture or text box archive, archived image data,
// or picture bytes. Whatever is made must be an object of the selected kind;
// anything else (a crash, a sanitizer report, unbounded time or memory) is a
// finding.

#include "object-editing/editors/VXElementPasteboard.h"

#include "text-editing/pasteboard/VXPlatformPasteboard.h"
#include "preview/startup/VXPreviewStartUp.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "structures/testing/StructuresTestSupport.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n"
           "leak:QGuiApplication\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = [] {
        static int argc = 1;
        static char name[] = "fuzz_element_paste";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv); // lives as long as the program
        VXPreviewStartUp();
        return true;
    }();
    (void)prepared;
    if (size < 1 || size > 256 * 1024)
        return 0;
    static const QString types[] = {VXTarsinImagePasteboardType, VXTarsinTextBoxPasteboardType,
                                    VXTarsinImageDataPasteboardType, VXPasteboardTypePNG,
                                    VXPasteboardTypeTIFF,        VXPasteboardTypePDF};
    const QString& type = types[data[0] % 6];
    auto memory = pf::make<VXMemoryPasteboard>();
    memory->setDataForType(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), type);
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::pasteboardWithPlatformPasteboard(memory);
    const VXPasteboardImageReading reading(pasteboard.get());

    static const pf::Ref<VXInlineImage> image = [] {
        // A small picture of its own: 8 × 4 pixels of one colour.
        QImage picture(8, 4, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
            VXImageData::initWithDataExtensionOriginalFileName(png, QStringLiteral("png"), QString()).get(), {8, 4}, 0);
    }();
    static const pf::Ref<VXTextBox> box =
        VXTextBox::initWithTextFrameSize(structurestest::paragraphText(QStringLiteral("box")).get(), {40, 20});
    const VXPastedGraphicObject onImage = VXPastedGraphicObjectForObject(&reading, image.get(), {300, 300});
    if (onImage.object && !dynamic_cast<VXInlineImage*>(onImage.object.get()))
        std::abort();
    const VXPastedGraphicObject onBox = VXPastedGraphicObjectForObject(&reading, box.get(), {300, 300});
    if (onBox.object && !dynamic_cast<VXTextBox*>(onBox.object.get()))
        std::abort();
    return 0;
}
