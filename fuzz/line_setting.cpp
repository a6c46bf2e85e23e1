// Sets a paragraph of arbitrary text into lines at an arbitrary frame width
// (negative and zero ones included), in the direction, alignment, margins,
// tabs and hyphenation the first bytes choose, and finishes every line; then
// sets it again through the line provider into line strikes, beside a
// wrapped object when the mode asks. Setting must end, every line must take
// at least one character and the lines together must hold the whole
// paragraph.

#include "preview/startup/VXPreviewStartUp.h"
#include "fuzz/OutsideLeaks.h"
#include "layout/lines/VXLineProviderImp.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "strikes/lines/VXLineStrike.h"

#include <cstdlib>

namespace {

// Characters the text is drawn from: letters of three scripts, marks,
// spaces, tabs, breaks, hyphens and placeholders the setter treats apart.
const char32_t Alphabet[] = {
    U'a', U'b', U'm', U'W', U'1', U'.', U',', U' ', U' ', U' ', U'\t', U'\t', 0x00AD, 0x2028, U'-', 0x2014, 0x2026,
    0x05D0, 0x05D1, 0x05E9, 0x05B8, 0x05BE, 0x0627, 0x0644, 0x0645, 0x064E, 0x0640, 0x4E00, 0x3002, 0xFFFC, 0xF500,
    0x200D, 0x0301, U'\r',
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        VXPreviewStartUp();
        return true;
    }();
    (void)ready;
    if (size < 4)
        return 0;
    const double width = double(int16_t(data[0] | (data[1] << 8))) / 50.0;   // about -655 to 655 points
    const uint8_t mode = data[2];
    const uint8_t margins = data[3];
    linetest::ParagraphSpec spec;
    spec.rtl = mode & 1;
    spec.alignment = (mode >> 1) & 3;
    if (mode & 8)
        spec.tabs = {{VXTabTypeRegular, 20}, {VXTabTypeReverse, 120}, {VXTabTypeCenter, 200}, {VXTabTypeDecimal, 260}};
    if (mode & 16)
        spec.hyphenationDictionary = "English (US)";
    spec.startMargin = margins & 0xF;
    spec.endMargin = (margins >> 4) * 3;
    spec.indent = (mode & 32) ? 0 : 24;
    QString text;
    for (size_t i = 4; i < size && text.size() < 4000; ++i) {
        const char32_t c = Alphabet[data[i] % (sizeof Alphabet / sizeof Alphabet[0])];
        if (c == U'\r')
            continue;   // one paragraph: its break is added at the end
        text += QString::fromUcs4(&c, 1);
    }
    auto paragraph = linetest::makeParagraph(text, spec);
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    const auto lines = linetest::setParagraph(setter.get(), *paragraph, width,
                                              [](VXLineSetter* s, bool ends) { s->treatWhitespace(ends); });
    uint64_t characters = 0;
    for (const linetest::SetLine& line : lines) {
        if (line.length == 0)
            std::abort();
        characters += line.length;
    }
    if (characters != paragraph->text->length())
        std::abort();

    VXLineProviderParameters parameters;
    parameters.text = paragraph->text.get();
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    provider->lineProviderStart();
    provider->setColumnWidth(width);
    // An object in the middle of the column: two gaps beside it.
    pf::Ref<VXLineWrappingZones> zones;
    if ((mode & 64) && width > 0)
        zones = pf::make<VXLineWrappingZones>(std::vector<VXFloatRange>{{0, width / 3}, {width / 2, width / 2}}, 0.0, false);
    pf::Ref<VXLineStrike> last;
    uint64_t offset = 0;
    while (offset < provider->textLength()) {
        uint32_t flags = 0;
        last = provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
            offset, nullptr, last.get(), zones.get(), nullptr, false, &flags);
        if (last->logicalLength() == 0) {
            // A word wider than both gaps: the line beside the object stays
            // empty and the text goes on below it, as an engine places it.
            if (!zones)
                std::abort();
            zones = nullptr;
        }
        offset += last->logicalLength();
    }
    if (offset != provider->textLength())
        std::abort();
    return 0;
}
