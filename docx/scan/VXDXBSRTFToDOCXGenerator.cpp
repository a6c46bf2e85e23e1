/*
 * Parses RTF into stretches of uniformly formatted text and builds WordprocessingML runs and
 * paragraphs from them. Both request functions, for citations and for bibliographies, first read
 * the base run properties into a formatting, and a collector driven by the RTF parser starts from
 * it. The collected pieces then become runs whose properties combine what the base says beyond
 * that formatting with what the piece carries. The RTF is parsed to its end before anything is
 * added to the caller's list, so unreadable RTF leaves that list as it was. Field characters go
 * around the result when the request asks for them.
 */
#include "docx/scan/VXDXBSRTFToDOCXGenerator.h"

#include "rtf/rtfimport/VXRTFKeyword.h"
#include "rtf/rtfimport/VXRTFParser.h"

#include "unicode/encodings/VXTextEncodings.h"

#include "pf/Exception.h"

#include <algorithm>
#include <cstring>

namespace {

// The run formatting one RTF group stands in.
struct RTFFormatting {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool smallCaps = false;
    int32_t supersub = 0;   // 1 superscript, -1 subscript
    int32_t size = 0;       // half-points; 0: the base's

    // The collector compares with this to decide whether a character continues the last piece, so
    // a field added here also splits runs without further code.
    bool operator==(const RTFFormatting&) const = default;
};

// Copied as a whole when a group opens and dropped when it closes, which is what limits a
// keyword's effect to its group.
struct RTFGroupState {
    RTFFormatting formatting;
    // RTF's default: one fallback character follows a Unicode keyword until "uc" says otherwise.
    int32_t skipAfterUnicode = 1;
    // Nested groups inherit this through the copy, so everything inside an ignored destination is
    // dropped too.
    bool ignore = false;
};

// A stretch of text in one formatting.
struct RTFPiece {
    QString text;
    RTFFormatting formatting;
};

// An element without "w:val" counts as on, as toggles in WordprocessingML do; "none" is there for
// "w:u", which names a line style instead of a truth value.
bool rtfValueIsOn(const VXDXBSNode& element)
{
    const QString v = element.attribute("w:val");
    return v.isEmpty() || (v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("off") &&
                           v != QLatin1String("none"));
}

// What the base properties say of the interpreted formattings.
RTFFormatting rtfFormattingOfBase(const VXDXBSNode* base)
{
    // The size stays 0 even when the base has a "w:sz": that element is then copied by
    // rtfRunProperties unless the RTF sets a size of its own.
    RTFFormatting f;
    if (!base)
        return f;
    for (const auto& c : base->children) {
        if (c->is("w:b"))
            f.bold = rtfValueIsOn(*c);
        else if (c->is("w:i"))
            f.italic = rtfValueIsOn(*c);
        else if (c->is("w:u"))
            f.underline = rtfValueIsOn(*c);
        else if (c->is("w:strike"))
            f.strike = rtfValueIsOn(*c);
        else if (c->is("w:smallCaps"))
            f.smallCaps = rtfValueIsOn(*c);
        else if (c->is("w:vertAlign")) {
            const QString v = c->attribute("w:val");
            f.supersub = v == QLatin1String("superscript") ? 1 : v == QLatin1String("subscript") ? -1 : 0;
        }
    }
    return f;
}

// The two "Cs" names are listed although rtfFormattingOfBase does not read them: rtfRunProperties
// writes them beside "w:b" and "w:i", and a copy from the base would double them or outlive a bold
// that the RTF turned off.
bool rtfIsInterpreted(const VXDXBSNode& element)
{
    static const char* const names[] = {"w:b", "w:bCs", "w:i", "w:iCs", "w:u", "w:strike", "w:smallCaps", "w:vertAlign"};
    for (const char* n : names)
        if (element.is(n))
            return true;
    return false;
}

// The place of a run property in the schema's sequence.
int runPropertyRank(const QString& name)
{
    static const char* const order[] = {"w:rStyle", "w:rFonts", "w:b", "w:bCs", "w:i", "w:iCs", "w:caps", "w:smallCaps",
                                        "w:strike", "w:dstrike", "w:outline", "w:shadow", "w:emboss", "w:imprint",
                                        "w:noProof", "w:snapToGrid", "w:vanish", "w:webHidden", "w:color", "w:spacing",
                                        "w:w", "w:kern", "w:position", "w:sz", "w:szCs", "w:highlight", "w:u",
                                        "w:effect", "w:bdr", "w:shd", "w:fitText", "w:vertAlign", "w:rtl", "w:cs",
                                        "w:em", "w:lang", "w:eastAsianLayout", "w:specVanish", "w:oMath"};
    for (size_t i = 0; i < std::size(order); ++i)
        if (name == QLatin1String(order[i]))
            return int(i);
    // A name not in the list ranks after all the listed ones.
    return int(std::size(order));
}

std::unique_ptr<VXDXBSNode> rtfValued(const char* name, const QString& value)
{
    return VXDXBSNode::element(QString::fromLatin1(name), {{QStringLiteral("w:val"), value}});
}

// The "w:rPr" of a formatting over the base: the base's own children the
// formatting does not decide, then the formatting's, in schema order.
std::unique_ptr<VXDXBSNode> rtfRunProperties(const VXDXBSNode* base, const RTFFormatting& f, bool superscriptAll)
{
    auto rPr = VXDXBSNode::element(QStringLiteral("w:rPr"));
    std::vector<std::unique_ptr<VXDXBSNode>> items;
    if (base)
        for (const auto& c : base->children) {
            // The collector started from the base's formatting, so these properties are already in
            // f. Copying them as well would give duplicates and would bring back what the RTF
            // switched off: with a bold base, "\b0" shows as a missing "w:b".
            if (c->isText() || rtfIsInterpreted(*c))
                continue;
            // A size from the RTF replaces both size elements of the base; with f.size 0 they are
            // kept.
            if (f.size && (c->is("w:sz") || c->is("w:szCs")))
                continue;
            items.push_back(c->clone());
        }
    const QString one = QStringLiteral("1");
    if (f.bold) {
        items.push_back(rtfValued("w:b", one));
        items.push_back(rtfValued("w:bCs", one));
    }
    if (f.italic) {
        items.push_back(rtfValued("w:i", one));
        items.push_back(rtfValued("w:iCs", one));
    }
    if (f.smallCaps)
        items.push_back(VXDXBSNode::element(QStringLiteral("w:smallCaps")));
    if (f.strike)
        items.push_back(VXDXBSNode::element(QStringLiteral("w:strike")));
    if (f.size) {
        // RTF's "fs" and "w:sz" both count half-points, so "\fs24" becomes 24 unchanged, which is
        // 12 points.
        items.push_back(rtfValued("w:sz", QString::number(f.size)));
        items.push_back(rtfValued("w:szCs", QString::number(f.size)));
    }
    // The formatting holds underline as on or off, so a double underline of the base comes out
    // single.
    if (f.underline)
        items.push_back(rtfValued("w:u", QStringLiteral("single")));
    // Raising the whole citation wins over a subscript of the piece.
    const int32_t supersub = superscriptAll ? 1 : f.supersub;
    if (supersub)
        items.push_back(rtfValued("w:vertAlign", supersub > 0 ? QStringLiteral("superscript") : QStringLiteral("subscript")));
    // The pieces above were added base first, so the sort is what brings them into sequence: a
    // base "w:lang" ends up behind a "w:b" added later. Stability keeps names of equal rank in the
    // order they had.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return runPropertyRank(a->name) < runPropertyRank(b->name); });
    for (auto& item : items)
        rPr->append(std::move(item));
    return rPr;
}

// Collects the text of RTF in its formatting; paragraphs end at U+000D.
class RTFCollector : public VXRTFParserOutput {
public:
    // The base goes into the bottom state, so text outside any group and groups without keywords
    // of their own take on the look of the surrounding document.
    RTFCollector(RTFFormatting base, bool forBibliography, bool suppressSuperscript)
        : forBibliography_(forBibliography), suppressSuperscript_(suppressSuperscript)
    {
        RTFGroupState first;
        first.formatting = base;
        states_.push_back(first);
    }

    void pushRTFCharactersLength(const char* bytes, size_t length) override
    {
        if (states_.back().ignore)
            return;
        // Fallback bytes after a Unicode keyword are dropped here. They may be part of a longer
        // stretch or spread over several calls, so skip_ counts down by what this call used up:
        // with skip_ 1, "?s" leaves "s".
        const size_t skipped = std::min<size_t>(length, size_t(std::max(skip_, 0)));
        skip_ -= int32_t(skipped);
        bytes += skipped;
        length -= skipped;
        if (length == 0)
            return;
        // Room for two UTF-16 units per input byte and one to spare.
        std::vector<char16_t> text(length * 2 + 1);
        const size_t count =
            VXConvertFrom8BitToUnicode(1, reinterpret_cast<const uint8_t*>(bytes), length, text.data(), text.size());
        for (size_t i = 0; i < count; ++i)
            push(text[i]);
    }
    void pushGroup() override
    {
        // A brace ends the fallback characters of a Unicode keyword, so a count left over must not
        // eat text of the next group.
        skip_ = 0;
        states_.push_back(states_.back());
    }
    void popGroup() override
    {
        // The bottom state belongs to the collector and not to a group. Popping it would leave
        // states_ empty and the next back() undefined, so a surplus closing brace fails the parse
        // instead.
        if (states_.size() <= 1)
            throw pf::Exception(QStringLiteral("VXRTFInvalid"), QStringLiteral("nestingLevel underflow"));
        skip_ = 0;
        states_.pop_back();
    }
    void keywordDispatchParameterParameterUsed(const char* word, int32_t parameter, bool parameterUsed) override
    {
        RTFGroupState& state = states_.back();
        if (state.ignore)
            return;
        // The mark set by "*" applies to the next keyword, whatever it is. In "{\*\generator abc}"
        // the star sets the mark, "generator" makes the group ignored, "abc" is dropped, and the
        // closing brace brings back the outer state. This stands before the lookups below so that
        // such a keyword has no effect of its own.
        if (destinationMark_) {
            destinationMark_ = false;
            state.ignore = true;
            return;
        }
        if (!std::strcmp(word, "*")) {
            destinationMark_ = true;
            return;
        }
        // Keywords that stand for a character go through push like text, so one whose value is
        // U+000D starts a new paragraph there.
        if (const VXRTFKeyword* row = VXRTFKeywordLookup(word); row && row->group == VXRTFGroupSpecialCharacter) {
            push(char16_t(uint16_t(row->value)));
            return;
        }
        // A toggle without a parameter switches on: "\b" and "\b1" are on, "\b0" is off.
        const bool on = !parameterUsed || parameter != 0;
        RTFFormatting& f = state.formatting;
        if (!std::strcmp(word, "b"))
            f.bold = on;
        else if (!std::strcmp(word, "i"))
            f.italic = on;
        else if (!std::strcmp(word, "ul"))
            f.underline = on;
        else if (!std::strcmp(word, "ulnone"))
            f.underline = false;
        else if (!std::strcmp(word, "strike"))
            f.strike = on;
        else if (!std::strcmp(word, "super")) {
            // With suppression the keyword is passed over in both directions, so a superscript
            // that comes from the base stays.
            if (!suppressSuperscript_)
                f.supersub = on ? 1 : 0;
        } else if (!std::strcmp(word, "sub"))
            f.supersub = on ? -1 : 0;
        else if (!std::strcmp(word, "nosupersub"))
            f.supersub = 0;
        else if (!std::strcmp(word, "scaps"))
            f.smallCaps = on;
        else if (!std::strcmp(word, "fs")) {
            // A bibliography keeps the size of its base. A citation takes sizes from 1 to 3276;
            // others leave the current size unchanged.
            if (!forBibliography_ && parameter > 0 && parameter < 3277)
                f.size = parameter;
        } else if (!std::strcmp(word, "uc"))
            state.skipAfterUnicode = std::clamp(parameter, 0, 16);
        else if (!std::strcmp(word, "u")) {
            push(char16_t(uint16_t(parameter & 0xFFFF)));
            skip_ = state.skipAfterUnicode;
        } else if (!std::strcmp(word, "fonttbl") || !std::strcmp(word, "colortbl") || !std::strcmp(word, "stylesheet") ||
                   !std::strcmp(word, "info") || !std::strcmp(word, "pict"))
            state.ignore = true;
        else if (!std::strcmp(word, "li"))
            leftIndent_ = parameter;
        else if (!std::strcmp(word, "fi"))
            firstLineIndent_ = parameter;
        else if (!std::strcmp(word, "ri"))
            rightIndent_ = parameter;
        else if (!std::strcmp(word, "tx"))
            tabs_.push_back(parameter);
    }
    void finishedParsing() override
    {
        // A group still open at the end means truncated RTF; throwing makes rtfCollect refuse it
        // instead of passing on half a text.
        if (states_.size() > 1)
            throw pf::Exception(QStringLiteral("VXRTFInvalid"), QStringLiteral("unmatched brace"));
    }
    void setBinaryBufferLength(const char*, size_t) override {}
    bool ignoringInput() const override { return false; }

    // The pieces of each paragraph.
    std::vector<std::vector<RTFPiece>> paragraphs;
    // Indents and tabs belong to the collector and not to the group state, so a closing brace does
    // not restore them. The last indent read holds for the whole bibliography, while tab positions
    // add up.
    int32_t leftIndent_ = 0, rightIndent_ = 0, firstLineIndent_ = 0;
    std::vector<int32_t> tabs_;

private:
    void push(char16_t c)
    {
        // Created on the first character, so RTF without text leaves the list empty.
        if (paragraphs.empty())
            paragraphs.emplace_back();
        // The break opens the next paragraph at once, so a break at the end leaves an empty last
        // paragraph; the bibliography filters it out and the citation passes over it.
        if (c == u'\r') {
            paragraphs.emplace_back();
            return;
        }
        std::vector<RTFPiece>& pieces = paragraphs.back();
        const RTFFormatting& f = states_.back().formatting;
        if (pieces.empty() || !(pieces.back().formatting == f))
            pieces.push_back({QString(), f});
        pieces.back().text += QChar(c);
    }

    std::vector<RTFGroupState> states_;
    // Fallback bytes still to be dropped.
    int32_t skip_ = 0;
    bool destinationMark_ = false;
    bool forBibliography_;
    bool suppressSuperscript_;
};

// The runs of pieces: tabs and line breaks become their own elements.
void rtfAppendRuns(VXDXBSNodes* runs, const std::vector<RTFPiece>& pieces, const VXDXBSNode* base, bool superscriptAll)
{
    for (const RTFPiece& piece : pieces) {
        auto run = VXDXBSNode::element(QStringLiteral("w:r"));
        auto rPr = rtfRunProperties(base, piece.formatting, superscriptAll);
        // An empty "w:rPr" is left out. When present it has to come before the run's content, so
        // it is appended first.
        if (!rPr->children.empty())
            run->append(std::move(rPr));
        QString pending;
        // Puts the text gathered so far into the run before a tab or break, which keeps the order:
        // "A", tab, "B" gives a "w:t", a "w:tab" and a "w:t" in one run. Cleaning the whole
        // stretch, not single characters, lets surrogate pairs survive.
        const auto flush = [&] {
            pending = VXDXBSTextForXML(pending);
            if (!pending.isEmpty())
                run->append(VXDXBSNode::textElement(pending));
            pending.clear();
        };
        for (QChar c : piece.text) {
            if (c == u'\t') {
                flush();
                run->append(VXDXBSNode::element(QStringLiteral("w:tab")));
            } else if (c == QChar(0x2028) || c == u'\n') {
                flush();
                // Both U+2028 and a newline become a line break within the paragraph.
                run->append(VXDXBSNode::element(QStringLiteral("w:br")));
            } else if (c.unicode() >= 0x20 || c == u'\t') {
                pending += c;
            }
        }
        flush();
        // A run with nothing but properties is dropped, as happens for a piece made up of control
        // characters.
        if (run->children.size() > (run->child("w:rPr") ? 1u : 0u))
            runs->push_back(std::move(run));
    }
}

std::unique_ptr<VXDXBSNode> rtfInstructionRun(const QString& instruction, const VXDXBSNode* runProperties)
{
    auto run = VXDXBSNode::element(QStringLiteral("w:r"));
    if (runProperties)
        run->append(runProperties->clone());
    // Without "preserve", spaces at the edges of the instruction could be lost, and the citation
    // as typed could not be recovered exactly.
    auto instr = VXDXBSNode::element(QStringLiteral("w:instrText"), {{QStringLiteral("xml:space"), QStringLiteral("preserve")}});
    instr->append(VXDXBSNode::textNode(instruction));
    run->append(std::move(instr));
    return run;
}

bool rtfCollect(RTFCollector* collector, const QByteArray& rtf, QString* reason)
{
    // The collector reports malformed nesting by throwing; here that turns into the false and
    // reason that the callers hand on.
    try {
        VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(rtf, collector, nullptr)->parseRTF();
    } catch (const std::exception& failure) {
        if (reason)
            *reason = QString::fromUtf8(failure.what());
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<VXDXBSNode> VXDXBSFieldCharacterRun(const char* type, const VXDXBSNode* runProperties)
{
    auto run = VXDXBSNode::element(QStringLiteral("w:r"));
    if (runProperties)
        run->append(runProperties->clone());
    run->append(VXDXBSNode::element(QStringLiteral("w:fldChar"), {{QStringLiteral("w:fldCharType"), QString::fromLatin1(type)}}));
    return run;
}

std::unique_ptr<VXDXBSNode> VXDXBSTextRun(const QString& text, const VXDXBSNode* runProperties)
{
    auto run = VXDXBSNode::element(QStringLiteral("w:r"));
    if (runProperties)
        run->append(runProperties->clone());
    run->append(VXDXBSNode::textElement(text));
    return run;
}

std::unique_ptr<VXDXBSNode> VXDXBSBibliographyPlaceholder(const QString& prefix)
{
    auto field = VXDXBSNode::element(QStringLiteral("w:fldSimple"), {{QStringLiteral("w:instr"), prefix + QStringLiteral(" PLACEHOLDER")}});
    field->append(VXDXBSNode::element(QStringLiteral("w:r")));
    return field;
}

bool VXDXBSCitationRuns(const VXDXBSCitationRequest& request, VXDXBSNodes* runs, QString* reason)
{
    const RTFFormatting base = rtfFormattingOfBase(request.baseRunProperties);
    RTFCollector collector(base, false, request.suppressSuperscript);
    if (!rtfCollect(&collector, request.finalCitationRTF.toUtf8(), reason))
        return false;
    std::vector<RTFPiece> pieces;
    // A citation has to stay within its paragraph, so paragraph breaks of the RTF vanish and the
    // texts are joined without a separator. Pieces that meet in equal formatting merge into one
    // run.
    for (auto& paragraph : collector.paragraphs)
        for (RTFPiece& piece : paragraph) {
            if (!pieces.empty() && pieces.back().formatting == piece.formatting)
                pieces.back().text += piece.text;
            else
                pieces.push_back(std::move(piece));
        }
    // The bracket the manager asks for; ")" encloses the end only.
    char16_t bracket = request.bracketCharacter;
    bool partial = request.partialEnclose;
    // With text "1", "(" gives "(1)", ")" gives "1)", and "[" with partialEnclose gives "1]". Any
    // character outside these cases and "{" adds nothing.
    if (bracket == u')') {
        bracket = u'(';
        partial = true;
    }
    const char16_t closing = bracket == u'(' ? u')' : bracket == u'[' ? u']' : bracket == u'{' ? u'}' : 0;
    if (closing) {
        // Brackets take the base formatting, so they do not turn bold or italic with the citation
        // next to them. They are still raised when the whole citation is superscript.
        if (!partial)
            pieces.insert(pieces.begin(), RTFPiece{QString(QChar(bracket)), base});
        pieces.push_back(RTFPiece{QString(QChar(closing)), base});
    }
    // Suppression wins when a request sets both.
    const bool superscriptAll = request.superscript && !request.suppressSuperscript;
    // Field runs clone these properties as they are, so an empty "w:rPr" is treated as none.
    const VXDXBSNode* rPr = request.baseRunProperties && !request.baseRunProperties->children.empty() ? request.baseRunProperties
                                                                                                     : nullptr;
    if (request.embedInField) {
        runs->push_back(VXDXBSFieldCharacterRun("begin", rPr));
        // The typed citation follows the instruction name directly, delimiters included: "{abc}"
        // gives "ADDIN BEC{abc}".
        runs->push_back(rtfInstructionRun(QStringLiteral("ADDIN BEC") + request.delimitedTempCitation, rPr));
        runs->push_back(VXDXBSFieldCharacterRun("separate", rPr));
    }
    rtfAppendRuns(runs, pieces, request.baseRunProperties, superscriptAll);
    if (request.embedInField)
        runs->push_back(VXDXBSFieldCharacterRun("end", rPr));
    return true;
}

bool VXDXBSBibliographyParagraphs(const VXDXBSBibliographyRequest& request, VXDXBSNodes* paragraphs, QString* reason)
{
    const RTFFormatting base = rtfFormattingOfBase(request.baseRunProperties);
    RTFCollector collector(base, true, false);
    if (!rtfCollect(&collector, request.rtf, reason))
        return false;
    // Paragraphs without text (the break after the last entry) go.
    std::vector<std::vector<RTFPiece>> entries;
    for (auto& paragraph : collector.paragraphs) {
        // A paragraph of nothing but white space counts as empty too.
        bool any = false;
        for (const RTFPiece& piece : paragraph)
            any = any || !piece.text.trimmed().isEmpty();
        if (any)
            entries.push_back(std::move(paragraph));
    }
    // No text is a success with no paragraphs. The section properties are then not placed either,
    // so a caller that passed them has to look at whether the list grew.
    if (entries.empty())
        return true;
    const VXDXBSNode* rPr = request.baseRunProperties && !request.baseRunProperties->children.empty() ? request.baseRunProperties
                                                                                                     : nullptr;
    const auto paragraphProperties = [&](bool last) {
        auto pPr = VXDXBSNode::element(QStringLiteral("w:pPr"));
        const bool indents = collector.leftIndent_ || collector.rightIndent_ || collector.firstLineIndent_;
        if (request.baseParagraphProperties)
            for (const auto& c : request.baseParagraphProperties->children) {
                // Base indents and tabs give way when the RTF brings its own. The base's
                // "w:sectPr" is left out because a copy in each entry would end a section after
                // each.
                if (c->isText() || c->is("w:sectPr") || (indents && c->is("w:ind")) ||
                    (!collector.tabs_.empty() && c->is("w:tabs")))
                    continue;
                pPr->append(c->clone());
            }
        if (!collector.tabs_.empty()) {
            auto tabs = VXDXBSNode::element(QStringLiteral("w:tabs"));
            for (int32_t position : collector.tabs_)
                tabs->append(VXDXBSNode::element(QStringLiteral("w:tab"), {{QStringLiteral("w:val"), QStringLiteral("left")},
                                                                          {QStringLiteral("w:pos"), QString::number(position)}}));
            pPr->append(std::move(tabs));
        }
        if (indents) {
            QList<QPair<QString, QString>> a{{QStringLiteral("w:left"), QString::number(collector.leftIndent_)},
                                             {QStringLiteral("w:right"), QString::number(collector.rightIndent_)}};
            // WordprocessingML has a separate attribute for a negative first line: "\li720\fi-720"
            // gives left 720 and hanging 720. Both formats count in twentieths of a point, so no
            // conversion is needed.
            if (collector.firstLineIndent_ < 0)
                a.append({QStringLiteral("w:hanging"), QString::number(-collector.firstLineIndent_)});
            else
                a.append({QStringLiteral("w:firstLine"), QString::number(collector.firstLineIndent_)});
            pPr->append(VXDXBSNode::element(QStringLiteral("w:ind"), a));
        }
        // A section ends with the paragraph that holds its properties, so they go on the last
        // entry to keep the whole bibliography inside.
        if (last && request.sectionProperties)
            pPr->append(request.sectionProperties->clone());
        return pPr;
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool last = i + 1 == entries.size();
        auto p = VXDXBSNode::element(QStringLiteral("w:p"));
        auto pPr = paragraphProperties(last);
        if (!pPr->children.empty())
            p->append(std::move(pPr));
        VXDXBSNodes runs;
        // One field spans all the entries: it begins in the first paragraph and ends in the last.
        // A single entry holds both ends.
        if (request.embedInField && i == 0) {
            runs.push_back(VXDXBSFieldCharacterRun("begin", rPr));
            runs.push_back(rtfInstructionRun(request.fieldInstruction, rPr));
            runs.push_back(VXDXBSFieldCharacterRun("separate", rPr));
        }
        rtfAppendRuns(&runs, entries[i], request.baseRunProperties, false);
        if (request.embedInField && last)
            runs.push_back(VXDXBSFieldCharacterRun("end", rPr));
        for (auto& run : runs)
            p->append(std::move(run));
        paragraphs->push_back(std::move(p));
    }
    return true;
}
