// Reads arbitrary bytes as the PDF file the drawing's pass reads back (its
// own output, which a disk or another program may have changed): the
// cross-reference table, the page tree, every object and stream, inflated
// within a small cap. Never a crash, a hang or unbounded memory.

#include "pf/PDFReader.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto reader = pf::PDFReader::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!reader)
        return 0;
    (void)reader->pages();
    for (int object = 1; object < reader->objectCount() && object < 4096; ++object) {
        const pf::PDFValue value = reader->object(object);
        QByteArray written;
        pf::writePDFValue(value, &written);
        (void)reader->streamData(object, 1 << 20);
    }
    return 0;
}
