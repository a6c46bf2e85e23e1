// The section group at the first run of every section: columns, the kind
// of break, column direction and note placement; and, where the section
// also begins a page range, that range's paper, margins and its headers and
// footers.

#include "rtf/rtfexport/VXRTFExporter.h"

#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/page/VXSpreadPartAttributes.h"
#include "attributes/styles/section/VXLineNumbering.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/values/VXFloat.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "paragraph/attributes/VXAttributeValues.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"

#include <algorithm>

#include "pf/Number.h"

#include <cmath>

namespace {

pf::Object* sectionColumnCountOf(const VXSectionStyle* style) { return style ? style->columnCount() : nullptr; }

// Every how many lines a number stands, how far from the line (twips,
// reckoned in single precision as readers of the form do) and when the
// count starts again.
void writeLineNumbering(const pf::Dictionary* attributes, const VXSectionStyle* style, VXRTFBuffer* buffer)
{
    // Numbering set on the run itself wins over that of the section style. With neither, no line
    // numbering words are written.
    auto* numbering = pf::as<VXLineNumbering>(attributes ? attributes->objectForKey(kLineNumbering) : nullptr);
    if (!numbering && style)
        numbering = style->lineNumbering();
    VXLineNumberingAttributes* settings = numbering ? numbering->attributes() : nullptr;
    if (!settings)
        return;
    buffer->writeTagParameter("linemod", settings->increment() ? settings->increment()->intValue() : 0);
    // Points times 20 give twips, so a distance of 18 becomes 360.
    const float distance = float(VXAttributeFloatValue(settings->numberingDistanceFromLine())) * 20.0f;
    buffer->writeTagParameter("linex", int64_t(std::lround(distance)));
    switch (VXAttributeEnumValue(settings->restartMode())) {
    case 0:
        buffer->writeTag("lineppage");
        break;
    case 1:
        buffer->writeTag("linerestart");
        break;
    default:
        buffer->writeTag("linecont");
        break;
    }
    // The start number is read only from the run's attributes, never from the style. Without it
    // the word is left out and the reader's default holds.
    if (auto* start = pf::as<pf::Number>(attributes ? attributes->objectForKey(kLineNumberingStartAt) : nullptr))
        buffer->writeTagParameter("linestarts", start->intValue());
}

} // namespace

// The break flags in the state are read here and cleared at the end, so they must still describe
// the character before this section when the call is made. With atStart set, no break word is
// written.
void VXRTFExporter::writeSectionGroup(const pf::Dictionary* attributes, const VXRTFBodyCall& call, VXRTFExporterState* state,
                                      bool atStart)
{
    VXRTFBuffer* buffer = call.buffer;
    auto* style = pf::as<VXSectionStyle>(attributes ? attributes->objectForKey(kSectionStyleKey) : nullptr);
    pf::Object* countValue = attributes ? attributes->objectForKey(kColumnCountOverride) : nullptr;
    // The count on the run comes first, then that of the style, then 1.
    if (!countValue)
        countValue = sectionColumnCountOf(style);
    const int64_t columns = VXAttributeIntegerValue(countValue, 1);
    double gutter = 0;
    int32_t gutterLine = 0;
    // A single column has no gutter, so its width and line are looked up only from two columns on.
    // Each falls back on the style by itself: a run may override the width and keep the style's
    // line.
    if (columns >= 2) {
        pf::Object* gutterValue = attributes ? attributes->objectForKey(kColumnGutterWidthOverride) : nullptr;
        gutter = VXAttributeFloatValue(gutterValue ? gutterValue : (style ? style->gutterWidth() : nullptr));
        pf::Object* lineValue = attributes ? attributes->objectForKey(kColumnGutterLineTypeOverride) : nullptr;
        gutterLine = VXAttributeEnumValue(lineValue ? lineValue : (style ? style->gutterLineType() : nullptr));
    }

    // This word puts a reader's section settings back to their defaults, so it must precede all
    // the others. It is also why settings left out below do not linger from the section before.
    buffer->writeTag("sectd");
    writeLineNumbering(attributes, style, buffer);
    if (!atStart) {
        const int32_t pageStart = VXAttributeEnumValue(attributes ? attributes->objectForKey(kPageSectionStartOn) : nullptr);
        const int32_t sectionStart = VXAttributeEnumValue(attributes ? attributes->objectForKey(kSectionStartOnKey) : nullptr);
        // The page's own start side counts only after a page style break, and then it wins over
        // the section's. With pageStart 1 and sectionStart 2, a page style break gives sbkodd and
        // any other break gives sbkeven. Without a side, the flag alone chooses between a new page
        // and a continuous section.
        if (state->lastCharWasPageStyleBreak && pageStart == 1)
            buffer->writeTag("sbkodd");
        else if (state->lastCharWasPageStyleBreak && pageStart == 2)
            buffer->writeTag("sbkeven");
        else if (sectionStart == 3)
            buffer->writeTag("sbkodd");
        else if (sectionStart == 2)
            buffer->writeTag("sbkeven");
        else
            buffer->writeTag(state->lastCharWasPageStyleBreak ? "sbkpage" : "sbknone");
    }
    const int32_t order = VXAttributeEnumValue(attributes ? attributes->objectForKey(kColumnOrderKey) : nullptr);
    buffer->writeTag(order != 0 ? "rtlsect" : "ltrsect");
    // One column is the default after sectd, so nothing is written for it.
    if (columns >= 2) {
        buffer->writeTagParameter("cols", columns);
        buffer->writeTagParameter("colsx", VXRTFTwips(gutter));
        if (gutterLine != 0)
            buffer->writeTag("linebetcol");
    }
    // This has to come before the flag is cleared below. A fresh state has the flag set, so a
    // first section writes its page range too, unless page attributes are ignored.
    if (!call.ignorePageAttributes && state->lastCharWasPageStyleBreak)
        writePageRangeGroup(attributes, call);
    buffer->writeTag(footnotesBelowText() ? "sftntj" : "sftnbj");
    buffer->writeTag(endnotesAtSectionEnd() ? "aendnotes" : "aenddoc");
    // Once cleared, the next section writes a page range only if another page style break is noted
    // in between.
    state->lastCharWasPageStyleBreak = false;
    state->lastCharWasSectionBreak = false;
}

// Without margins in the page attributes, only the document's paper size is written, textWidth_
// keeps its earlier value and the margin words are left out. Headers and footers are written
// either way.
void VXRTFExporter::writePageRangeGroup(const pf::Dictionary* attributes, const VXRTFBodyCall& call)
{
    VXRTFBuffer* buffer = call.buffer;
    pf::Ref<VXEffectivePageAttributes> page = VXEffectivePageAttributes::initWithPageAttributes(attributes);
    pf::Size paper = documentSetup_->paperSize();
    VXPageMarginsAndOrientation* margins = page->marginsAndOrientation();
    if (margins) {
        // The section's own paper, or the document's, turned for landscape.
        paper = margins->pagePaperSizeForDocumentPaper(paper);
        if (margins->landscapeOrientation())
            buffer->writeTag("lndscpsxn");
    }
    buffer->writeTagParameter("pgwsxn", VXRTFTwips(paper.width));
    buffer->writeTagParameter("pghsxn", VXRTFTwips(paper.height));
    // A text counts only while its flag is on, so one kept behind a switched-off header is not
    // exported. A null part gives null.
    const auto header = [](const VXSpreadPartAttributes* part) -> const pf::AttributedString* {
        return part && VXAttributeBoolValue(part->values().hasHeader.get()) ? part->values().headerText.get() : nullptr;
    };
    const auto footer = [](const VXSpreadPartAttributes* part) -> const pf::AttributedString* {
        return part && VXAttributeBoolValue(part->values().hasFooter.get()) ? part->values().footerText.get() : nullptr;
    };
    if (margins) {
        // The width left between the margins is kept in a member for the text written after this.
        // Paper 612 wide with margins of 72 on both sides leaves 468.
        textWidth_ = paper.width - margins->innerMargin() - margins->outerMargin();
        buffer->writeTagParameter("marglsxn", VXRTFTwips(margins->innerMargin()));
        buffer->writeTagParameter("margrsxn", VXRTFTwips(margins->outerMargin()));
        // Our header stands at the top margin and the body below its room;
        // in RTF the header stands at its own distance and the body at the
        // margin, which a taller header pushes down.
        const VXSpreadPartAttributes* odd = page->oddAttributes();
        // A missing or negative height counts as no room.
        const auto room = [](const VXFloat* height) { return height ? std::max(0.0, height->number()) : 0.0; };
        // The odd pages' header and footer set the distances for the whole range, as one section
        // has a single top and a single bottom margin. With a top margin of 36 and a header 18
        // high, headery is 720 and margtsxn is 1080.
        const double headerRoom = header(odd) ? room(odd->headerHeight()) : 0;
        const double footerRoom = footer(odd) ? room(odd->footerHeight()) : 0;
        if (header(odd))
            buffer->writeTagParameter("headery", VXRTFTwips(margins->topMargin()));
        if (footer(odd))
            buffer->writeTagParameter("footery", VXRTFTwips(margins->bottomMargin()));
        buffer->writeTagParameter("margtsxn", VXRTFTwips(margins->topMargin() + headerRoom));
        buffer->writeTagParameter("margbsxn", VXRTFTwips(margins->bottomMargin() + footerRoom));
    }
    const pf::AttributedString* firstHeader = nullptr;
    const pf::AttributedString* firstFooter = nullptr;
    // The word is written even when the first page has neither header nor footer, which lets that
    // page go without while the others show theirs.
    if (page->differentFirstPage()) {
        buffer->writeTag("titlepg");
        firstHeader = header(page->firstAttributes());
        firstFooter = footer(page->firstAttributes());
    }
    // Without a separate even setting the odd part stands for both, so right and left pages get
    // the same text.
    const VXSpreadPartAttributes* even = page->differentOddAndEven() ? page->evenAttributes() : page->oddAttributes();
    const std::pair<const pf::AttributedString*, const char*> hooters[] = {
        {firstHeader, "headerf"}, {firstFooter, "footerf"},
        {header(page->oddAttributes()), "headerr"},          {header(even), "headerl"},
        {footer(page->oddAttributes()), "footerr"},          {footer(even), "footerl"},
    };
    // Null entries are those switched off or absent, and they write no group at all.
    for (const auto& [text, tag] : hooters)
        if (text)
            writeHooter(text, tag, call);
}

// The text must not be null. It becomes a group of its own, so its formatting ends with the
// closing brace.
void VXRTFExporter::writeHooter(const pf::AttributedString* text, const char* tag, const VXRTFBodyCall& call)
{
    VXRTFBuffer* buffer = call.buffer;
    buffer->openGroup();
    buffer->writeTag(tag);
    bool scratch = false;
    // A new call rather than a copy of the body's: the state and progress of the body stay
    // untouched by the header. The note flags point to a scratch value, so a note met here is not
    // reported to the caller.
    VXRTFBodyCall nested;
    nested.buffer = buffer;
    nested.variableProvider = call.variableProvider;
    nested.didAddFootnotes = &scratch;
    nested.didAddEndnotes = &scratch;
    nested.ignoreSectionAttributes = nested.ignorePageAttributes = nested.ignoreAnnotations = true;
    pf::Ref<pf::AttributedString> shown = expandedText(text);
    processString(shown.get(), pf::makeRange(0, shown->length()), nested);
    // This ends the last paragraph of the header or footer before its group closes.
    buffer->writeTag("par");
    buffer->closeGroup();
}
