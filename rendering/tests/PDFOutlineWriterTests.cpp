// The outline writer's own rules; the outline of a whole flowed document is
// read back with qpdf in the preview's tests.

#include "rendering/page/VXPDFOutlineWriter.h"

#include "document/maps/VXOutlineMap.h"

#include <gtest/gtest.h>

namespace pdf_outline_writer_tests {

// Checks how the writer turns a caption into an entry title, and that it returns 0 when the
// outline or a PDF target is lacking.
TEST(PDFOutlineWriter, EntriesReadTheirCaptionsWithoutControlCharacters)
{
    // A tab or a run of spaces becomes one space, and a space left at the end goes along with the
    // U+0003; a caption of nothing else gives an empty title.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("1\tEnglish\u0003"), QStringLiteral("1 English")},
        {QStringLiteral("2.1  טבלה \u0003"), QStringLiteral("2.1 טבלה")},
        {QStringLiteral("\u0003"), QString()},
        {QString(), QString()},
    };
    for (const auto& [caption, title] : cases)
        EXPECT_EQ(VXPDFOutlineWriter::entryTitle(caption), title) << caption.toStdString();
}

TEST(PDFOutlineWriter, WritesNothingWithoutAPDFOrAnOutline)
{
    auto image = pf::GraphicsContext::createImage(10, 10);
    auto outline = VXOutlineMap::create();
    // The context here is valid but draws to an image.
    EXPECT_EQ(VXPDFOutlineWriter::writeOutlineToContext(outline.get(), nullptr, nullptr, true, image.get()), 0);
    EXPECT_EQ(VXPDFOutlineWriter::writeOutlineToContext(nullptr, nullptr, nullptr, true, image.get()), 0);
    EXPECT_EQ(VXPDFOutlineWriter::writeOutlineToContext(outline.get(), nullptr, nullptr, true, nullptr), 0);
}

} // namespace pdf_outline_writer_tests
