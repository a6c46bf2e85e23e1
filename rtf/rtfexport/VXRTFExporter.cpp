/*
 * Builds an RTF document from attributed text in two buffers: the body first, then a header to
 * which the body is appended. The order matters because getFontNumber and getColorNumber add table
 * entries as numbers are asked for, and the body reports through two flags whether it added
 * footnotes or endnotes; the header can be written only when all that is known. Font and colour
 * numbers are positions in their tables, so entries must keep their order. Note settings come from
 * the first footnote stream and the first endnote stream in the container.
 */
#include "rtf/rtfexport/VXRTFExporter.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXColorSpace.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "typesetting/fonts/VXFont.h"
#include "paragraph/attributes/VXAttributeValues.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"
#include "unicode/encodings/VXTextEncodings.h"

#include "pf/String.h"

#include <algorithm>
#include <cmath>

namespace {

// The Windows code pages RTF names in \ansicpg keep their encodings; every
// other encoding is written as Mac Roman.
int32_t normalisedEncoding(int32_t encoding)
{
    // Code page 1252 keeps its encoding, while 932 or 1258 falls outside the range and becomes Mac
    // Roman.
    const uint32_t codePage = VXConvertEncodingValueToANSICodepage(uint32_t(encoding));
    if (codePage >= 1250 && codePage <= 1257)
        return int32_t(VXConvertANSICodepageToEncodingValue(codePage));
    return VXEncodingMacRoman;
}

// Halves go away from zero, so 127.5 becomes 128; the result is also clamped to 32 bits.
int64_t roundedHalfAway(double value) { return VXRTFTruncated(std::round(value)); }

VXNoteStream* firstStream(const VXNoteStreamContainer* container, bool endnote)
{
    if (!container || !container->streams())
        return nullptr;
    // Returns the first stream of the wanted kind in container order; later streams of that kind
    // have no say in the settings. Objects that aren't note streams are passed over.
    for (const pf::Ref<pf::Object>& object : *container->streams()) {
        auto* stream = pf::as<VXNoteStream>(object.get());
        if (!stream)
            continue;
        const int32_t position = stream->notePosition();
        // Positions 2 to 4 mean endnotes and every other value counts as a footnote, so each
        // stream belongs to exactly one kind.
        const bool isEndnote = position >= 2 && position <= 4;
        if (isEndnote == endnote)
            return stream;
    }
    return nullptr;
}

const char* numberingWord(int32_t symbolType, bool endnote)
{
    switch (symbolType) {
    case 1:
    case 6: return endnote ? "aftnnchi" : "ftnnchi";
    case 2: return endnote ? "aftnnrlc" : "ftnnrlc";
    case 3: return endnote ? "aftnnruc" : "ftnnruc";
    case 4: return endnote ? "aftnnalc" : "ftnnalc";
    case 5: return endnote ? "aftnnauc" : "ftnnauc";
    // Also reached with the 0 that symbolTypeOf gives for a stream without symbol attributes, so
    // such notes get Arabic numbers.
    default: return endnote ? "aftnnar" : "ftnnar";
    }
}

int32_t symbolTypeOf(const VXNoteStream* stream)
{
    pf::Ref<VXNoteSymbolAttributes> symbol = stream->referenceSymbolAttributes();
    return symbol ? VXAttributeEnumValue(symbol->symbolType()) : 0;
}

} // namespace

pf::Ref<VXRTFExporter> VXRTFExporter::initWithDocumentString(const pf::AttributedString* documentString,
                                                             VXAutotitleConfiguration* autotitleConfiguration,
                                                             VXNoteStreamContainer* noteStreamContainer,
                                                             VXTarsinDocumentSetup* documentSetup, bool produceCocoaRTF,
                                                             bool doListAttributes, bool exportMarkings,
                                                             bool expandStoryPointsInline, int32_t outputEncoding)
{
    auto exporter = pf::make<VXRTFExporter>();
    // The reference type needs a mutable pointer; holding it keeps the text alive for as long as
    // the exporter exists.
    exporter->documentString_ = pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(documentString));
    exporter->autotitleConfiguration_ = pf::Ref<VXAutotitleConfiguration>(autotitleConfiguration);
    exporter->noteStreamContainer_ = pf::Ref<VXNoteStreamContainer>(noteStreamContainer);
    exporter->documentSetup_ =
        documentSetup ? pf::Ref<VXTarsinDocumentSetup>(documentSetup) : VXTarsinDocumentSetup::defaultDocumentSetup();
    exporter->produceCocoaRTF_ = produceCocoaRTF;
    exporter->doListAttributes_ = doListAttributes;
    exporter->exportMarkers_ = exportMarkings;
    exporter->expandStoryPointsInline_ = expandStoryPointsInline;
    // Normalised once here, so both buffers, the \ansicpg number and the font charset all work
    // from the same encoding.
    exporter->outputEncoding_ = normalisedEncoding(outputEncoding);
    return exporter;
}

QByteArray VXRTFExporter::produceRTFDataWithString(const pf::AttributedString* text,
                                                   VXAutotitleConfiguration* autotitleConfiguration,
                                                   VXNoteStreamContainer* noteStreamContainer,
                                                   VXTextVariableProvider* variableProvider, bool expandStoryPointsInline)
{
    // Unlike the pasteboard export, this sets produceCocoaRTF, so the font table holds whole fonts
    // and names them by their PostScript names instead of their families.
    pf::Ref<VXRTFExporter> exporter =
        initWithDocumentString(text, autotitleConfiguration, noteStreamContainer, nullptr, true, true, false,
                               expandStoryPointsInline, VXEncodingMacRoman);
    return exporter->produceRTF(variableProvider, nullptr);
}

QByteArray VXRTFExporter::produceRTF(VXTextVariableProvider* variableProvider, VXOperationProgressNotifier* progress)
{
    // Both buffers take the same encoding, because the body's bytes are copied unchanged into a
    // document whose header names just one code page.
    pf::Ref<VXRTFBuffer> body = VXRTFBuffer::initWithEncoding(outputEncoding_);
    pf::Ref<VXRTFBuffer> document = VXRTFBuffer::initWithEncoding(outputEncoding_);
    if (progress)
        progress->phaseDidStart(QStringLiteral("Writing RTF..."));

    bool footnotes = false;
    bool endnotes = false;
    // Everything below reads this expanded text, not documentString_. The plain pointer borrows
    // from the reference, which has to live until the margins have been read.
    pf::Ref<pf::AttributedString> expanded = expandedText(documentString_.get());
    const pf::AttributedString* text = expanded.get();
    if (text && text->length() > 0) {
        // Autotitles are numbered afresh along the text, as changes show.
        pf::Ref<VXAutotitleMap> autotitles = VXAutotitleMap::create();
        autotitles->setAutotitleConfiguration(autotitleConfiguration_.get());
        autotitles->setTrackChangesDisplayMode(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));
        autotitles->resetPointers();
        VXRTFBodyCall call;
        call.variableProvider = variableProvider;
        call.referenceResolver = referenceResolver_.get();
        call.autotitleMap = autotitles.get();
        call.buffer = body.get();
        // The flags are shared by all the calls below, so a note in any stretch is enough to have
        // its settings written in the header.
        call.didAddFootnotes = &footnotes;
        call.didAddEndnotes = &endnotes;
        call.progress = progress;
        // Each stretch between anchors starts afresh (its section and
        // paragraph groups are written again) after the floating elements
        // anchored there.
        uint64_t start = 0;
        const uint64_t entries = floaterMap_ ? floaterMap_->count() : 0;
        for (uint64_t i = 0; i < entries && start < text->length(); ++i) {
            // With 100 characters and anchors at 30 and 60 the stretches are 0–30, 30–60 and
            // 60–100. The offsets are unsigned, so clamping to start keeps anchor - start from
            // wrapping round on an offset that lies before it, and clamping to the length keeps
            // the range inside the text.
            const uint64_t anchor = std::clamp(floaterMap_->offsetAtIndex(i), start, text->length());
            processString(text, pf::makeRange(start, anchor - start), call);
            // Comes after processString so that the elements land between the text before their
            // anchor and the text after it.
            if (auto* elements = pf::as<pf::Array>(floaterMap_->objectAtIndex(i)))
                for (const pf::Ref<pf::Object>& element : *elements)
                    processFloatingElement(pf::as<VXFloatingElement>(element.get()), body.get());
            start = anchor;
        }
        // Writes what follows the last anchor, or the whole text when there is no floater map.
        if (start < text->length())
            processString(text, pf::makeRange(start, text->length() - start), call);
    }

    document->openGroup();
    document->writeTagParameter("rtf", 1);
    document->writeTag("ansi");
    document->writeTagParameter("ansicpg", VXConvertEncodingValueToANSICodepage(uint32_t(outputEncoding_)));
    // Readers give text before the first \f (and a last paragraph mark
    // they make themselves) the default font; without \deff that is a font
    // of their own choosing.
    if (!fontTable_->isEmpty())
        document->writeTagParameter("deff", 0);
    document->writeTagParameter("tarsinrtf", 1);
    document->insertNonTextLinebreak();
    writeFontTable(document.get());
    document->insertNonTextLinebreak();
    writeColorTable(document.get());
    document->insertNonTextLinebreak();
    const pf::Size paper = documentSetup_->paperSize();
    document->writeTagParameter("paperw", VXRTFTwips(paper.width));
    document->writeTagParameter("paperh", VXRTFTwips(paper.height));
    // An empty text has no character 0 to read the margins from; it takes
    // the margins of a page without any attributes.
    pf::Ref<VXEffectivePageAttributes> page = VXEffectivePageAttributes::initWithPageAttributes(
        text && text->length() > 0 ? text->attributesAtIndex(0, nullptr) : nullptr);
    if (VXPageMarginsAndOrientation* margins = page ? page->marginsAndOrientation() : nullptr) {
        textWidth_ = paper.width - margins->innerMargin() - margins->outerMargin();
        document->writeTagParameter("margl", VXRTFTwips(margins->innerMargin()));
        document->writeTagParameter("margr", VXRTFTwips(margins->outerMargin()));
        document->writeTagParameter("margt", VXRTFTwips(margins->topMargin()));
        document->writeTagParameter("margb", VXRTFTwips(margins->bottomMargin()));
    }
    document->insertNonTextLinebreak();
    document->writeTag("facingp");
    writeTrackChangesInfo(document.get());
    for (int level = 1; level <= 9; ++level) {
        document->openGroup();
        // The star is a control symbol and needs no space, so each round gives a group such as
        // {\*\pnseclvl1}.
        document->writeTag("*");
        document->writeTagParameter("pnseclvl", level);
        document->closeGroup();
    }
    document->insertNonTextLinebreak();
    // Depends on notes the body really added, not on the container: streams without a note in the
    // text write nothing here.
    if (footnotes || endnotes) {
        document->writeTagParameter("fet", 2);
        document->insertNonTextLinebreak();
        writeNoteSettings(document.get(), footnotes, endnotes);
    }
    // Goes through appendLength, so if the header ends in a word such as \ftnnar and the body
    // starts with a letter, the space between them is added.
    document->writeRTFBuffer(body.get());
    document->closeGroup();
    if (progress)
        progress->phaseDidFinish();
    return document->getNSData();
}

void VXRTFExporter::writeNoteSettings(VXRTFBuffer* buffer, bool footnotes, bool endnotes) const
{
    if (footnotes) {
        if (VXNoteStream* stream = firstStream(noteStreamContainer_.get(), false)) {
            buffer->writeTag(numberingWord(symbolTypeOf(stream), false));
            // Numbering from 1 is what readers assume, so only another start is written: 5 gives
            // \ftnstart5.
            if (stream->startingIndex() != 1)
                buffer->writeTagParameter("ftnstart", stream->startingIndex());
            switch (stream->indexingType()) {
            // Type 1 restarts the numbers on each page, types 0, 2 and 3 run on, and an unknown
            // type leaves the choice to the reader.
            case 1: buffer->writeTag("ftnrstpg"); break;
            case 0:
            case 2:
            case 3: buffer->writeTag("ftnrstcont"); break;
            default: break;
            }
        }
    }
    if (endnotes) {
        if (VXNoteStream* stream = firstStream(noteStreamContainer_.get(), true)) {
            // Endnotes get a number format and a start, but no restart word.
            buffer->writeTag(numberingWord(symbolTypeOf(stream), true));
            if (stream->startingIndex() != 1)
                buffer->writeTagParameter("aftnstart", stream->startingIndex());
        }
    }
}

int32_t VXRTFExporter::getFontNumber(VXCharacterFont* font)
{
    // An entry is either a font or a family name, depending on produceCocoaRTF_, and
    // writeFontTable tells them apart by type. In family mode, regular and bold faces of one
    // family share a number, and a null font is entered under an empty name.
    pf::Ref<pf::Object> entry;
    if (produceCocoaRTF_)
        entry = pf::Ref<pf::Object>(font);
    else
        entry = pf::String::make(font ? font->familyName() : QString());
    // The name is a new object on each call, so finding an earlier entry relies on indexOfObject
    // comparing contents. An index at or past the count means not found.
    const uint64_t index = fontTable_->indexOfObject(entry.get());
    if (index < fontTable_->count())
        return int32_t(index);
    fontTable_->addObject(entry);
    return int32_t(fontTable_->count() - 1);
}

int32_t VXRTFExporter::getColorNumber(VXColor* color)
{
    // Works like getFontNumber: a known colour gives its position, a new one is appended and gets
    // the last position.
    const uint64_t index = colorTable_->indexOfObject(color);
    if (index < colorTable_->count())
        return int32_t(index);
    colorTable_->addObject(pf::Ref<pf::Object>(color));
    return int32_t(colorTable_->count() - 1);
}

void VXRTFExporter::writeFontTable(VXRTFBuffer* buffer) const
{
    if (fontTable_->isEmpty())
        return;
    buffer->openGroup();
    buffer->writeTag("fonttbl");
    // One charset, derived from the output encoding, is written for every font.
    const int32_t charset = VXConvertEncodingValueToCharset(uint32_t(outputEncoding_));
    for (size_t i = 0; i < fontTable_->count(); ++i) {
        buffer->openGroup();
        // The number must equal the entry's position, since that is what getFontNumber returned to
        // the body.
        buffer->writeTagParameter("f", int64_t(i));
        buffer->writeTagParameter("fcharset", charset);
        pf::Object* entry = fontTable_->objectAtIndex(i);
        QString name;
        if (auto* family = pf::as<pf::String>(entry)) {
            name = family->value();
        } else if (auto* font = pf::as<VXCharacterFont>(entry)) {
            pf::Ref<pf::Object> effective = font->effectiveFont();
            auto* face = pf::as<VXFont>(effective.get());
            // A font that resolves to no usable face is still named, by its family.
            name = face ? face->postscriptName() : font->familyName();
        }
        // Written as text, so special characters in a name are escaped. A name starting with a
        // letter directly follows the charset number; one starting with a digit gets a space
        // first.
        buffer->writeUnicodeString(name);
        buffer->appendString(";");
        buffer->closeGroup();
    }
    buffer->closeGroup();
}

void VXRTFExporter::writeColorTable(VXRTFBuffer* buffer) const
{
    if (colorTable_->isEmpty())
        return;
    buffer->openGroup();
    buffer->writeTag("colortbl");
    for (const pf::Ref<pf::Object>& object : *colorTable_) {
        auto* color = pf::as<VXColor>(object.get());
        // An entry that isn't a colour or can't be converted is written as black, not left out, as
        // a gap would shift the numbers of all later colours.
        pf::Ref<VXColor> rgb = color ? color->colorByConvertingToColorSpaceType(VXColorSpaceTypeSRGB) : nullptr;
        const double* c = rgb ? rgb->components() : nullptr;
        // Components are scaled from 0–1 to 0–255: 0.5 gives 127.5 and is written as 128.
        buffer->writeTagParameter("red", c ? roundedHalfAway(c[0] * 255) : 0);
        buffer->writeTagParameter("green", c ? roundedHalfAway(c[1] * 255) : 0);
        buffer->writeTagParameter("blue", c ? roundedHalfAway(c[2] * 255) : 0);
        buffer->appendString(";");
    }
    buffer->closeGroup();
}

bool VXRTFExporter::footnotesBelowText() const
{
    // Only the first footnote stream is asked; without one the answer is false.
    VXNoteStream* stream = firstStream(noteStreamContainer_.get(), false);
    return stream && stream->notePosition() == 1;
}

bool VXRTFExporter::endnotesAtSectionEnd() const
{
    VXNoteStream* stream = firstStream(noteStreamContainer_.get(), true);
    // Position 2 also marks an endnote stream, but not one placed at the end of a section, so it
    // gives false here.
    return stream && (stream->notePosition() == 3 || stream->notePosition() == 4);
}
