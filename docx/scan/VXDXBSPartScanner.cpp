/*
 * Finds the citations typed into a WordprocessingML part, writes the part again with finished
 * citations and bibliographies, or turns those fields back into what was typed. Each entry point
 * at the end makes one PartPass and lets the XML parser drive it: markup outside paragraphs is
 * copied out as it comes, while a paragraph is gathered into a tree and handled at its end tag.
 * Listing and embedding share one search and number the citations alike, so embed needs the same
 * bytes and options that listItems was given. Field depth, text context and section counters carry
 * over between paragraphs.
 */
#include "docx/scan/VXDXBSPartScanner.h"

#include "docx/package/VXDXIDoctypeStripping.h"
#include "docx/scan/VXDXBSRTFToDOCXGenerator.h"

#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLParser.h"
#include "foundation/xml/VXXMLParserImp.h"

#include "pf/String.h"

#include <functional>

namespace {

enum class ScanPass { List, Embed, Unscan };

// Nodes that may stand between two text runs without ending the stretch that is searched. A
// spelling mark in the middle of a typed citation, for example, does not keep the citation from
// being found. Loose text between the runs, such as line breaks, counts as well.
bool scanIsMarker(const VXDXBSNode& node)
{
    static const char* const names[] = {"w:bookmarkStart",    "w:bookmarkEnd", "w:proofErr", "w:commentRangeStart",
                                        "w:commentRangeEnd", "w:permStart",   "w:permEnd"};
    if (node.isText())
        return true;
    for (const char* n : names)
        if (node.is(n))
            return true;
    return false;
}

// Content under tracked deletion no longer belongs to the text. A deleted field begin, for
// instance, must not be counted, or the depth would stay raised for all that follows.
bool scanIsDeletion(const VXDXBSNode& node) { return node.is("w:del") || node.is("w:moveFrom"); }

// A run of text alone, which scanning may take apart.
bool scanIsTextRun(const VXDXBSNode& run)
{
    // One child of another kind, such as a tab, a break or a field character, makes the whole run
    // opaque, so a citation cannot reach across it. A run that holds properties but no "w:t" is
    // refused too.
    if (!run.is("w:r"))
        return false;
    bool text = false;
    for (const auto& c : run.children) {
        if (c->is("w:t"))
            text = true;
        else if (!(c->isText() || c->is("w:rPr") || c->is("w:lastRenderedPageBreak")))
            return false;
    }
    return text;
}

QString scanRunText(const VXDXBSNode& run)
{
    QString text;
    for (const auto& c : run.children)
        if (c->is("w:t"))
            text += c->allText();
    return text;
}

// Field characters in reading order, deletions left out.
void scanForEachFieldCharacter(const VXDXBSNode& node, const std::function<void(const QString&)>& each)
{
    if (scanIsDeletion(node))
        return;
    if (node.is("w:fldChar")) {
        each(node.attribute("w:fldCharType"));
        return;
    }
    for (const auto& c : node.children)
        scanForEachFieldCharacter(*c, each);
}

// One child of a paragraph (or of an insertion in it), as scanning sees it.
struct ParagraphEntry {
    // Text runs are searched and may be written anew. Markers may lie inside a stretch, and opaque
    // entries end it. Both are put back as the nodes they were.
    enum Kind { Text, Opaque, Marker } kind;
    VXDXBSNode* node;
    VXDXBSNode* insertion;   // the "w:ins" around it, or none
};

// A piece of a stretch of text runs: text of one run, or a citation.
struct StretchPiece {
    bool citation = false;
    QString text;        // a citation's text between the delimiters
    QString delimited;   // a citation as it stood
    // An index into the paragraph's entries, not into the stretch. A citation spread over several
    // runs takes its formatting, and the insertion it is put in, from this run.
    size_t entry = 0;    // the run (for a citation: of its opening delimiter)
};

// One pass over one part. Depths, counters and the output buffer are set up at construction and
// not reset by run(), so an object serves for a single run. The embedding may be null except when
// embedding, as the code that reads it is reached in that pass alone.
class PartPass : public VXEXMParserDelegate {
public:
    PartPass(ScanPass pass, int32_t parentType, const VXDXBSScanOptions& options, const VXDXBSEmbedding* embedding)
        : pass_(pass), parentType_(parentType), options_(options), embedding_(embedding), out_(VXXMLBuffer::create())
    {
    }

    bool run(const QByteArray& data, QString* reason)
    {
        auto parser = VXXMLParserImp::initWithData(VXDXIDataWithoutDoctype(data));
        parser->setKeepsLineWhitespace(true);
        parser->setDelegate(this);
        out_->pushCString("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
        const bool parsed = parser->parse();
        // The depth limit also makes the parse fail, so it is asked about first; otherwise the
        // reason given would be that the part is not well formed.
        if (tooDeep_) {
            if (reason)
                *reason = QStringLiteral("its markup nests more than %1 deep").arg(kDXBSMaximumDepth);
            return false;
        }
        // A part without a root element (empty, or a declaration alone) is
        // no part: written out it would be one that nothing reads.
        if (!parsed || !sawElement_ || paragraph_ || !outside_.empty()) {
            if (reason)
                *reason = QStringLiteral("it is not well-formed XML");
            return false;
        }
        // Every start or end of an element outside a paragraph has already flushed. Something can
        // still be waiting here if the paragraph was itself the root element.
        flushPendingBibliography();
        return true;
    }

    std::vector<VXDXBSItem> items;
    QByteArray output() { return out_->detacheData(); }
    QStringList problems;

    bool parserDidStartElementAttributes(VXXMLParser*, const QString& name, pf::Dictionary* attributes) override
    {
        // Returning false stops the parser. The limit also bounds the functions here that call
        // themselves for each child of a node, since no tree can get deeper than this.
        if (++depth_ > kDXBSMaximumDepth) {
            tooDeep_ = true;
            return false;
        }
        // A second element at the top is a second root: the part is not
        // XML, and written out as it came no reader would take it.
        if (sawElement_ && !paragraph_ && outside_.empty())
            return false;
        sawElement_ = true;
        auto node = VXDXBSNode::element(name);
        if (attributes)
            for (const auto& entry : *attributes)
                node->attributes.append({pf::stringValue(entry.key), pf::stringValue(entry.value)});
        if (paragraph_) {
            // open_ holds plain pointers into the tree. They stay good while more children are
            // appended, because each node is owned through its own pointer and does not move when
            // a list of children grows. A paragraph nested in this one, as in a text box, comes
            // through here too and becomes part of the outer tree.
            open_.push_back(open_.back()->append(std::move(node)));
            return true;
        }
        // This returns before the flush below, so that a bibliography field being unscanned can
        // run on through paragraphs that follow each other directly.
        if (node->is("w:p")) {
            paragraph_ = std::move(node);
            open_ = {paragraph_.get()};
            return true;
        }
        // The identifier stays in place until the next note starts, so that each citation listed
        // from the paragraphs of this note can carry it.
        if (node->is("w:footnote") || node->is("w:endnote"))
            noteID_ = node->attribute("w:id");
        flushPendingBibliography();
        // The bibliography has to be written before the start tag of the body's section properties
        // goes out, as these come last in the body. The end of the body asks again, for a body
        // that has none; after a first call the flags leave the second nothing to write.
        if (pass_ == ScanPass::Embed && node->is("w:sectPr") && !outside_.empty() && outside_.back() == QLatin1String("w:body"))
            writeBibliographyAtEnd();
        if (pass_ != ScanPass::List)
            VXDXBSWriteStart(out_.get(), node->name, node->attributes);
        outside_.push_back(node->name);
        return true;
    }

    bool parserDidEndElement(VXXMLParser*, const QString& name) override
    {
        --depth_;
        if (paragraph_) {
            open_.pop_back();
            if (open_.empty()) {
                // Moving the paragraph out clears the member before it is handled, so the next
                // event is taken as lying outside a paragraph.
                std::unique_ptr<VXDXBSNode> p = std::move(paragraph_);
                paragraphEnded(*p);
            }
            return true;
        }
        flushPendingBibliography();
        if (pass_ == ScanPass::Embed && name == QLatin1String("w:body"))
            writeBibliographyAtEnd();
        if (pass_ != ScanPass::List)
            out_->closeElement(QStringView(name));
        if (!outside_.empty())
            outside_.pop_back();
        return true;
    }

    bool parserFoundCharacters(VXXMLParser*, const QString& characters) override
    {
        if (paragraph_) {
            VXDXBSNode* top = open_.back();
            // The parser may deliver one text in several pieces. They are joined into a single
            // node, so the rest of the code does not meet a text split by chance.
            if (!top->children.empty() && top->children.back()->isText())
                top->children.back()->text += characters;
            else
                top->append(VXDXBSNode::textNode(characters));
            return true;
        }
        // Characters before or after the root element are dropped; while listing, nothing outside
        // the paragraphs is kept at all.
        if (pass_ != ScanPass::List && !outside_.empty())
            out_->pushString(characters);
        return true;
    }

private:
    // ---- listing and embedding ----

    void paragraphEnded(VXDXBSNode& p)
    {
        if (pass_ == ScanPass::Unscan) {
            unscanParagraph(p);
            return;
        }
        VXDXBSNode* pPr = p.child("w:pPr");
        std::vector<ParagraphEntry> entries;
        // Entries have to be classified in document order, since classify() moves the field depth
        // on as it goes. Insertions are opened up one level, so typed text inside "w:ins" is
        // searched together with the text beside it.
        for (const auto& c : p.children) {
            if (c.get() == pPr)
                continue;
            if (c->is("w:ins")) {
                for (const auto& inserted : c->children)
                    entries.push_back(classify(inserted.get(), c.get()));
            } else {
                entries.push_back(classify(c.get(), nullptr));
            }
        }
        // Stretches of text runs (markers may stand between) are scanned.
        std::vector<std::pair<std::unique_ptr<VXDXBSNode>, VXDXBSNode*>> written;   // node, insertion
        bool changed = false;
        std::vector<size_t> stretch;
        const auto endStretch = [&] {
            // The call stands before the "||" on purpose: with the operands swapped, the first
            // stretch with a citation would keep all later ones in the paragraph from being
            // scanned.
            if (!stretch.empty())
                changed = scanStretch(entries, stretch, &written) || changed;
            stretch.clear();
        };
        for (size_t i = 0; i < entries.size(); ++i) {
            const ParagraphEntry& entry = entries[i];
            // A marker joins a stretch that has already begun. One that comes before any text is
            // written at its own place by the lines below.
            if (entry.kind == ParagraphEntry::Text || (entry.kind == ParagraphEntry::Marker && !stretch.empty())) {
                stretch.push_back(i);
                continue;
            }
            endStretch();
            if (entry.kind == ParagraphEntry::Opaque)
                listNoteReferences(*entry.node);
            // A null node stands for "the next of rawEntries_". Whoever adds one to `written` must
            // add the node to rawEntries_ in the same step, or the writing loop would pair the
            // wrong nodes from there on.
            written.push_back({nullptr, entry.insertion});
            rawEntries_.push_back(entry.node);
        }
        endStretch();
        // The break is listed after the paragraph's own citations, because the paragraph that
        // carries the section properties is still part of the section it closes.
        if (pPr && pPr->child("w:sectPr") && parentType_ == VXDXBSInMainText && pass_ == ScanPass::List) {
            VXDXBSItem item;
            item.type = VXDXBSItem::SectionBreak;
            items.push_back(item);
        }
        if (pass_ == ScanPass::Embed) {
            // The properties are copied before any bibliography is written, so a bibliography
            // placed after this paragraph is based on it and not on the one before.
            rememberProperties(p, entries);
            const bool endsSection = pPr && pPr->child("w:sectPr") && parentType_ == VXDXBSInMainText;
            if (parentType_ == VXDXBSInMainText && placeholderIn(p) != Placeholder::None && writeBibliographyAt(p)) {
                // The pointers lead into the paragraph, which is destroyed when its handling ends.
                // They have to be cleared on this way out as well as on the ordinary one.
                rawEntries_.clear();
                if (endsSection)
                    sectionBibliographyWritten_ = false;
                return;
            }
            // The section's bibliography follows its last paragraph and
            // takes over its section properties, so that it ends the section.
            std::unique_ptr<VXDXBSNode> sectionProperties;
            // An empty bibliography still uses up its turn. With the list {A, empty, C} and three
            // sections of ordinary paragraphs, the first section end writes A and moves the index
            // to 1, the second writes nothing and moves it to 2, and C is left for the last
            // section, written at the end of the body.
            if (endsSection && sectionBibliographyPending() && !nextSectionBibliography().isEmpty())
                sectionProperties = takeSectionProperties(pPr);
            else if (endsSection && sectionBibliographyPending())
                ++sectionBibliographyIndex_;
            if (!changed) {
                VXDXBSWriteNode(out_.get(), p);
            } else {
                // The paragraph again: its properties, then each entry as it
                // was or regenerated, insertions around what they held.
                VXDXBSWriteStart(out_.get(), p.name, p.attributes);
                if (pPr)
                    VXDXBSWriteNode(out_.get(), *pPr);
                const VXDXBSNode* insertion = nullptr;
                size_t raw = 0;
                for (auto& [node, ins] : written) {
                    // Neighbouring entries from the same "w:ins" share one wrapper. The wrapper is
                    // closed and another opened when the pointer changes, so the comparison is by
                    // node and two insertions in a row stay separate.
                    if (ins != insertion) {
                        if (insertion)
                            out_->closeElement(QStringView(insertion->name));
                        if (ins)
                            VXDXBSWriteStart(out_.get(), ins->name, ins->attributes);
                        insertion = ins;
                    }
                    VXDXBSWriteNode(out_.get(), node ? *node : *rawEntries_.at(raw++));
                }
                if (insertion)
                    out_->closeElement(QStringView(insertion->name));
                out_->closeElement(QStringView(p.name));
            }
            if (sectionProperties)
                writeSectionBibliography(sectionProperties.get());
            if (endsSection)
                sectionBibliographyWritten_ = false;
        }
        rawEntries_.clear();
    }

    ParagraphEntry classify(VXDXBSNode* node, VXDXBSNode* insertion)
    {
        if (scanIsMarker(*node))
            return {ParagraphEntry::Marker, node, insertion};
        // Inside a field, even plain text is opaque. Citations already embedded as fields are thus
        // not searched again, nor is the result of a field that began in an earlier paragraph.
        if (fieldDepth_ == 0 && scanIsTextRun(*node))
            return {ParagraphEntry::Text, node, insertion};
        scanForEachFieldCharacter(*node, [&](const QString& type) {
            // An "end" without its "begin" is ignored. A negative depth would otherwise differ
            // from zero and keep all text after it from being searched.
            if (type == QLatin1String("begin"))
                ++fieldDepth_;
            else if (type == QLatin1String("end") && fieldDepth_ > 0)
                --fieldDepth_;
        });
        return {ParagraphEntry::Opaque, node, insertion};
    }

    void listNoteReferences(const VXDXBSNode& node)
    {
        // Opaque entries are the ones passed in, which loses nothing: a run that counts as text
        // cannot hold a reference. The stretch before the entry has been scanned by then, so
        // citations and note references are listed in reading order.
        if (pass_ != ScanPass::List || scanIsDeletion(node))
            return;
        if (node.is("w:footnoteReference") || node.is("w:endnoteReference")) {
            VXDXBSItem item;
            item.type = node.is("w:footnoteReference") ? VXDXBSItem::FootnoteReference : VXDXBSItem::EndnoteReference;
            item.parentType = VXDXBSInFootnotes;
            item.noteID = node.attribute("w:id");
            items.push_back(item);
            return;
        }
        for (const auto& c : node.children)
            listNoteReferences(*c);
    }

    void appendContext(const QString& text)
    {
        context_ += text;
        // Kept a little longer than the limit, so that a cut can fall after a space.
        if (context_.size() > 4 * options_.contextLimit + 64)
            context_.remove(0, context_.size() - 2 * options_.contextLimit - 32);
    }

    QString takeContext()
    {
        QString window = context_;
        // Clearing gives each citation the text since the one before it. The text is not cleared
        // at the end of a paragraph, so the context can reach back over several.
        context_.clear();
        const qsizetype limit = options_.contextLimit;
        if (window.size() <= limit)
            return window;
        // The cut moves forward to the start of a word. With a limit of 10, "the quick brown fox"
        // has 19 characters, so the cut falls at 9; the first position after a space is 10, which
        // gives "brown fox". If no word starts after the cut, the last 10 characters are taken as
        // they are. The cut is at least 1 here, so start - 1 is a valid index.
        const qsizetype cut = window.size() - limit;
        qsizetype start = cut;
        while (start < window.size() && window.at(start - 1) != QLatin1Char(' '))
            ++start;
        return window.mid(start < window.size() ? start : cut);
    }

    // Scans one stretch; answers whether it holds a citation (then its
    // regenerated runs are in `written`, else its entries as they were).
    bool scanStretch(const std::vector<ParagraphEntry>& entries, const std::vector<size_t>& stretch,
                     std::vector<std::pair<std::unique_ptr<VXDXBSNode>, VXDXBSNode*>>* written)
    {
        // The stretch's text, each character knowing its run.
        QString text;
        // One entry index for each character of `text`, which is how a position found in the
        // joined text leads back to a run. The runs "See {Smi" and "th, 2001} now", with braces as
        // delimiters, give the text piece "See " of the first run, the citation "Smith, 2001",
        // also of the first, and " now" of the second.
        std::vector<size_t> owner;
        for (size_t index : stretch)
            if (entries[index].kind == ParagraphEntry::Text) {
                const QString t = scanRunText(*entries[index].node);
                text += t;
                owner.insert(owner.end(), size_t(t.size()), index);
            }
        const QString& open = options_.openingDelimiter;
        const QString& close = options_.closingDelimiter;
        std::vector<StretchPiece> pieces;
        qsizetype at = 0;
        const auto addText = [&](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i) {
                // A new piece starts where the owning run changes, even within unbroken text, so
                // that each part keeps the properties of its own run.
                if (pieces.empty() || pieces.back().citation || pieces.back().entry != owner[size_t(i)])
                    pieces.push_back({false, QString(), QString(), owner[size_t(i)]});
                pieces.back().text += text.at(i);
            }
        };
        bool any = false;
        while (at < text.size()) {
            // An empty opening delimiter finds nothing and turns the search off. An opening
            // delimiter without a closing one leaves the rest of the stretch as text; the search
            // does not go on into the next stretch.
            const qsizetype start = open.isEmpty() ? -1 : text.indexOf(open, at);
            const qsizetype end = start < 0 ? -1 : text.indexOf(close, start + open.size());
            if (start < 0 || end < 0) {
                addText(at, text.size());
                break;
            }
            addText(at, start);
            const QString inner = text.mid(start + open.size(), end - start - open.size());
            const QString delimited = text.mid(start, end + close.size() - start);
            // The text between two citations was added just above, so the last piece is still a
            // citation exactly when nothing stood between them. With ";" as the separator,
            // "{A}{B}" becomes the one citation "A;B", while a single space between the two keeps
            // them apart. An empty half adds no separator.
            if (!pieces.empty() && pieces.back().citation) {
                // Adjacent citations form one group.
                StretchPiece& group = pieces.back();
                if (!group.text.isEmpty() && !inner.isEmpty())
                    group.text += options_.groupSeparator;
                group.text += inner;
                group.delimited += delimited;
            } else {
                pieces.push_back({true, inner, delimited, owner[size_t(start)]});
            }
            any = true;
            at = end + close.size();
        }
        if (!any) {
            // Text without a citation still counts as context for the next one, which may stand in
            // a later stretch or paragraph.
            for (const StretchPiece& piece : pieces)
                appendContext(piece.text);
            for (size_t index : stretch) {
                written->push_back({nullptr, entries[index].insertion});
                rawEntries_.push_back(entries[index].node);
            }
            return false;
        }
        // Markers inside the stretch come first.
        for (size_t index : stretch)
            if (entries[index].kind == ParagraphEntry::Marker) {
                written->push_back({nullptr, entries[index].insertion});
                rawEntries_.push_back(entries[index].node);
            }
        for (const StretchPiece& piece : pieces) {
            const ParagraphEntry& entry = entries[piece.entry];
            const VXDXBSNode* rPr = entry.node->child("w:rPr");
            if (!piece.citation) {
                appendContext(piece.text);
                written->push_back({VXDXBSTextRun(piece.text, rPr), entry.insertion});
                continue;
            }
            // Counts groups, not single citations, through the whole part. The number is taken in
            // both passes before they part ways, and embedding uses it to pick the final citation,
            // so anything that changes the grouping must change it for both.
            const qsizetype index = citationIndex_++;
            if (pass_ == ScanPass::List) {
                VXDXBSItem item;
                item.type = VXDXBSItem::Citation;
                item.parentType = parentType_;
                item.tempCitation = piece.text;
                item.delimited = piece.delimited;
                item.textContext = takeContext();
                item.noteID = parentType_ == VXDXBSInMainText ? QString() : noteID_;
                item.indexInPart = index;
                items.push_back(item);
                continue;
            }
            // There may be fewer final citations than groups, and one that is there may hold no
            // value. In both cases the typed text is put back without a problem being noted.
            const std::optional<QString>* final =
                size_t(index) < embedding_->finalCitations.size() ? &embedding_->finalCitations[size_t(index)] : nullptr;
            VXDXBSNodes runs;
            QString reason;
            bool made = false;
            if (final && final->has_value()) {
                VXDXBSCitationRequest request;
                request.delimitedTempCitation = piece.delimited;
                request.finalCitationRTF = **final;
                request.baseRunProperties = rPr;
                request.bracketCharacter = embedding_->bracketCharacter;
                // The prefix is read from the joined text, so the first citation decides for the
                // group: "{^A}{B}" is partly enclosed, "{A}{^B}" is not.
                request.partialEnclose = piece.text.startsWith(QLatin1Char('^'));
                request.suppressSuperscript = piece.text.startsWith(QLatin1Char('_'));
                request.superscript = embedding_->superscript;
                request.embedInField = embedding_->embedInFields;
                made = VXDXBSCitationRuns(request, &runs, &reason);
                if (!made)
                    problems.append(QStringLiteral("%1: %2").arg(piece.delimited, reason));
            }
            // Whatever went wrong, the citation goes back with its delimiters as one run, so the
            // text is not lost and a later scan can find it. Runs made before a failure are thrown
            // away first.
            if (!made) {
                runs.clear();
                runs.push_back(VXDXBSTextRun(piece.delimited, rPr));
            }
            for (auto& run : runs)
                written->push_back({std::move(run), entry.insertion});
        }
        return true;
    }

    // ---- the bibliography ----

    enum class Placeholder { None, Whole, Section };

    // The bibliography place the paragraph holds: the whole document's
    // ("ADDIN BB PLACEHOLDER") or its section's ("ADDIN BSB PLACEHOLDER").
    static Placeholder placeholderIn(const VXDXBSNode& p)
    {
        // The placeholder is looked for among the direct children of the paragraph, as a simple
        // field whose trimmed instruction matches in full. The first match decides.
        for (const auto& c : p.children) {
            if (!c->is("w:fldSimple"))
                continue;
            const QString instruction = c->attribute("w:instr").trimmed();
            if (instruction == QLatin1String("ADDIN BB PLACEHOLDER"))
                return Placeholder::Whole;
            if (instruction == QLatin1String("ADDIN BSB PLACEHOLDER"))
                return Placeholder::Section;
        }
        return Placeholder::None;
    }

    // A section's bibliography is still to come in this section: one was
    // given for it and none has been written here yet.
    bool sectionBibliographyPending() const
    {
        return parentType_ == VXDXBSInMainText && !sectionBibliographyWritten_ &&
               sectionBibliographyIndex_ < embedding_->sectionBibliographiesRTF.size();
    }
    // May be called once sectionBibliographyPending() has answered true, as that is what proves
    // the index to be in range.
    const QByteArray& nextSectionBibliography() const
    {
        return embedding_->sectionBibliographiesRTF[sectionBibliographyIndex_];
    }

    // The paragraph's section properties, taken out of it.
    static std::unique_ptr<VXDXBSNode> takeSectionProperties(VXDXBSNode* pPr)
    {
        for (auto it = pPr->children.begin(); it != pPr->children.end(); ++it)
            if ((*it)->is("w:sectPr")) {
                std::unique_ptr<VXDXBSNode> taken = std::move(*it);
                pPr->children.erase(it);
                return taken;
            }
        return nullptr;
    }

    // The section's next bibliography, written here and counted as this
    // section's; an empty one writes nothing.
    bool writeSectionBibliography(const VXDXBSNode* sectPr)
    {
        const QByteArray& rtf = nextSectionBibliography();
        // The index and the mark move on before anything is written, so a bibliography that cannot
        // be made is noted as a problem and not tried again in the next section.
        ++sectionBibliographyIndex_;
        sectionBibliographyWritten_ = true;
        return writeBibliography(rtf, QStringLiteral("ADDIN BSB"), lastParagraphProperties_.get(), sectPr);
    }

    void rememberProperties(const VXDXBSNode& p, const std::vector<ParagraphEntry>& entries)
    {
        // A paragraph without properties clears the remembered ones, but a paragraph without runs
        // leaves the run properties of an earlier one in place. Copies are kept because the
        // paragraph is gone by the time a bibliography asks for them.
        if (const VXDXBSNode* pPr = p.child("w:pPr"))
            lastParagraphProperties_ = pPr->clone();
        else
            lastParagraphProperties_.reset();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->node->is("w:r")) {
                const VXDXBSNode* rPr = it->node->child("w:rPr");
                lastRunProperties_ = rPr ? rPr->clone() : nullptr;
                break;
            }
    }

    bool writeBibliography(const QByteArray& rtf, const QString& instruction, const VXDXBSNode* pPr,
                           const VXDXBSNode* sectPr)
    {
        if (rtf.isEmpty())
            return false;
        VXDXBSBibliographyRequest request;
        request.rtf = rtf;
        request.baseParagraphProperties = pPr;
        request.baseRunProperties = lastRunProperties_.get();
        request.sectionProperties = sectPr;
        request.embedInField = embedding_->embedInFields;
        request.fieldInstruction = instruction;
        VXDXBSNodes paragraphs;
        QString reason;
        if (!VXDXBSBibliographyParagraphs(request, &paragraphs, &reason)) {
            problems.append(QStringLiteral("the bibliography: %1").arg(reason));
            return false;
        }
        for (const auto& paragraph : paragraphs)
            VXDXBSWriteNode(out_.get(), *paragraph);
        return !paragraphs.empty();
    }

    // The placeholder's paragraph becomes its bibliography; a later one of
    // the same kind (the whole document's, or a second in one section) goes,
    // its section properties, when it has them, staying. When it ends a
    // section whose own bibliography is still to come, that one follows it
    // and ends the section. False, writing nothing, leaves the paragraph as
    // it is: no bibliography of its kind was given, its section cites
    // nothing (the place stays for a later scan), or it could not be made.
    bool writeBibliographyAt(const VXDXBSNode& p)
    {
        const bool whole = placeholderIn(p) == Placeholder::Whole;
        if (whole ? embedding_->masterBibliographyRTF.isEmpty() : embedding_->sectionBibliographiesRTF.empty())
            return false;
        // A reference to the mark of the right kind, so the lines below work for both. A
        // placeholder that finds its mark already set keeps `rtf` empty and is treated as a
        // repeated one.
        bool& written = whole ? bibliographyWritten_ : sectionBibliographyWritten_;
        QByteArray rtf;
        if (!written) {
            if (whole)
                rtf = embedding_->masterBibliographyRTF;
            else if (sectionBibliographyIndex_ < embedding_->sectionBibliographiesRTF.size())
                rtf = embedding_->sectionBibliographiesRTF[sectionBibliographyIndex_++];
            written = true;
            // Reached with the mark set and the index moved on, so the end of this section does
            // not ask for its bibliography a second time.
            if (rtf.isEmpty())
                return false;
        }
        const VXDXBSNode* pPr = p.child("w:pPr");
        const VXDXBSNode* sectPr = pPr ? pPr->child("w:sectPr") : nullptr;
        // Can be true for a placeholder of the whole document alone: one for the section has set
        // the section's mark by now, so nothing is pending. The section properties then go to the
        // bibliography written last, since the paragraph that carries them ends the section.
        const bool sectionAfter = sectPr && sectionBibliographyPending() && !nextSectionBibliography().isEmpty();
        const VXDXBSNode* ownSectPr = sectionAfter ? nullptr : sectPr;
        if (rtf.isEmpty()) {
            if (ownSectPr)
                writeKeptSectionProperties(p);
        } else if (!writeBibliography(rtf, whole ? QStringLiteral("ADDIN BB") : QStringLiteral("ADDIN BSB"), pPr,
                                      ownSectPr)) {
            // Taking the mark back lets a later placeholder, or the end of the body, try the whole
            // document's bibliography again.
            if (whole)
                written = false;
            return false;
        }
        if (sectionAfter)
            writeSectionBibliography(sectPr);
        return true;
    }

    // What stays of a placeholder paragraph that gets no bibliography: its
    // section properties.
    void writeKeptSectionProperties(const VXDXBSNode& p)
    {
        auto kept = VXDXBSNode::element(p.name, p.attributes);
        // The caller has already found section properties, so the paragraph is sure to have
        // "w:pPr". All its properties are copied, not just those of the section.
        kept->append(p.child("w:pPr")->clone());
        VXDXBSWriteNode(out_.get(), *kept);
    }

    // Before the body's own section properties: the last section's
    // bibliography, then the whole document's when no placeholder took it.
    void writeBibliographyAtEnd()
    {
        if (parentType_ != VXDXBSInMainText)
            return;
        // No section properties are passed on, because the last section takes its own from the
        // body. Its bibliography goes first, so the whole document's ends up behind it.
        if (sectionBibliographyPending())
            writeSectionBibliography(nullptr);
        if (bibliographyWritten_ || embedding_->masterBibliographyRTF.isEmpty())
            return;
        bibliographyWritten_ = true;
        writeBibliography(embedding_->masterBibliographyRTF, QStringLiteral("ADDIN BB"), lastParagraphProperties_.get(),
                          nullptr);
    }

    // ---- unscanning ----

    struct Field {
        size_t begin = 0, separate = 0, end = 0;   // runs in the list
        QString instruction;
        bool hasSeparate = false, complete = false;
    };

    // The field whose "begin" opens the run at `first`, as far as this
    // list of runs holds it; none when that run opens none.
    std::optional<Field> fieldAt(const std::vector<std::unique_ptr<VXDXBSNode>>& children, size_t first, int depthAtStart = 0)
    {
        const VXDXBSNode& run = *children[first];
        if (!run.is("w:r"))
            return std::nullopt;
        const VXDXBSNode* firstChar = nullptr;
        for (const auto& c : run.children)
            if (!(c->isText() || c->is("w:rPr"))) {
                firstChar = c.get();
                break;
            }
        // Only a run whose first content is a "begin" opens a field here; a "begin" behind some
        // text in the same run is not taken.
        if (depthAtStart == 0 && !(firstChar && firstChar->is("w:fldChar") && firstChar->attribute("w:fldCharType") == QLatin1String("begin")))
            return std::nullopt;
        Field field;
        field.begin = first;
        int depth = depthAtStart;
        for (size_t i = first; i < children.size(); ++i) {
            const VXDXBSNode& r = *children[i];
            if (!r.is("w:r")) {
                // Once the separator has been seen, or within a nested field, other elements are
                // allowed and just their field characters are counted, so a field may end inside a
                // hyperlink, for example.
                if (depth == 1 && !field.hasSeparate && !scanIsMarker(r))
                    return std::nullopt;   // the instruction is broken by something else
                scanForEachFieldCharacter(r, [&](const QString& type) {
                    depth += type == QLatin1String("begin") ? 1 : type == QLatin1String("end") ? -1 : 0;
                });
                if (depth <= 0) {
                    field.end = i;
                    field.complete = true;
                    return field;
                }
                continue;
            }
            for (const auto& c : r.children) {
                // Instruction text of nested fields lies at depth 2 or more and is left out, as is
                // anything after the separator.
                if (c->is("w:instrText") && depth == 1 && !field.hasSeparate)
                    field.instruction += c->allText();
                if (!c->is("w:fldChar"))
                    continue;
                const QString type = c->attribute("w:fldCharType");
                if (type == QLatin1String("begin")) {
                    ++depth;
                } else if (type == QLatin1String("separate") && depth == 1) {
                    field.hasSeparate = true;
                    field.separate = i;
                } else if (type == QLatin1String("end")) {
                    if (--depth == 0) {
                        field.end = i;
                        field.complete = true;
                        return field;
                    }
                }
            }
        }
        // The list ended before the field did. The caller gets what was read with `complete`
        // false, which is how a bibliography that runs over several paragraphs is recognised.
        return field;
    }

    // Citation fields of ours in a list of runs become their temporary
    // citation again.
    void unscanCitations(std::vector<std::unique_ptr<VXDXBSNode>>& children)
    {
        for (size_t i = 0; i < children.size(); ++i) {
            VXDXBSNode& child = *children[i];
            if (child.is("w:ins")) {
                unscanCitations(child.children);
                continue;
            }
            // An incomplete field is stepped over by one run only, so a citation inside a field
            // that spans paragraphs is still found. A complete field of another kind is skipped as
            // a whole, with all that is nested in it.
            std::optional<Field> field = fieldAt(children, i);
            if (!field || !field->complete)
                continue;
            const QString instruction = field->instruction.trimmed();
            if (!instruction.startsWith(QLatin1String("ADDIN BEC")) || !field->hasSeparate) {
                i = field->end;   // another program's field, as it is
                continue;
            }
            // "ADDIN BEC" has 9 characters and the typed citation follows it: "ADDIN BEC{Smith,
            // 2001}" gives "{Smith, 2001}".
            const QString delimited = instruction.mid(9);
            const VXDXBSNode* rPr = children[field->separate]->child("w:rPr");
            // The new run is built before the erase, which destroys the run that rPr points into.
            // With the field in runs 0 to 4, runs 1 to 4 are erased and run 0 is replaced, so the
            // loop goes on with whatever followed the field.
            auto run = VXDXBSTextRun(delimited, rPr);
            children.erase(children.begin() + qsizetype(field->begin) + 1, children.begin() + qsizetype(field->end) + 1);
            children[field->begin] = std::move(run);
        }
    }

    // "ADDIN BB" for a field of the whole document's bibliography, "ADDIN
    // BSB" for a section's, empty for any other field.
    static QString bibliographyFieldPrefix(const QString& instruction)
    {
        for (const QString prefix : {QStringLiteral("ADDIN BB"), QStringLiteral("ADDIN BSB")})
            if (instruction == prefix || instruction.startsWith(prefix + QLatin1Char(' ')))
                return prefix;
        return {};
    }

    void unscanParagraph(VXDXBSNode& p)
    {
        VXDXBSNode* pPr = p.child("w:pPr");
        if (pendingBibliography_) {
            // Inside a bibliography field begun in an earlier paragraph.
            for (size_t i = 0; i < p.children.size(); ++i) {
                scanForEachFieldCharacter(*p.children[i], [&](const QString& type) {
                    pendingDepth_ += type == QLatin1String("begin") ? 1 : type == QLatin1String("end") ? -1 : 0;
                });
                // The field has ended in this child. The children behind it move to the waiting
                // placeholder paragraph; what came before was bibliography text and goes with the
                // old paragraph.
                if (pendingDepth_ <= 0) {
                    for (size_t j = i + 1; j < p.children.size(); ++j)
                        pendingBibliography_->append(std::move(p.children[j]));
                    if (pPr && pPr->child("w:sectPr"))
                        pendingSectionProperties_ = pPr->child("w:sectPr")->clone();
                    flushPendingBibliography();
                    return;
                }
            }
            // Embedding can put a section's properties on the last paragraph of its bibliography,
            // so they are collected on the way. A later paragraph's replace an earlier one's.
            if (pPr && pPr->child("w:sectPr"))
                pendingSectionProperties_ = pPr->child("w:sectPr")->clone();
            return;
        }
        // Citations are restored first, since that shortens the list of children; the run numbers
        // fieldAt() gives below then stay valid.
        unscanCitations(p.children);
        for (size_t i = 0; i < p.children.size(); ++i) {
            std::optional<Field> field = fieldAt(p.children, i);
            if (!field)
                continue;
            const QString instruction = field->instruction.trimmed();
            const QString prefix = bibliographyFieldPrefix(instruction);
            if (prefix.isEmpty()) {
                // A field of another kind that runs past this paragraph ends the search, and the
                // paragraph is written with its citations restored.
                if (!field->complete)
                    break;
                i = field->end;
                continue;
            }
            // One paragraph again: this one's start and properties, what
            // stood before the field, the placeholder, and what follows the
            // field's end in its last paragraph.
            auto placeholder = VXDXBSNode::element(p.name, p.attributes);
            if (pPr) {
                auto properties = pPr->clone();
                // The section properties are left out of the copy because they belong at the end
                // of the joined paragraph; the flush puts them back from where they are kept.
                std::erase_if(properties->children, [](const auto& c) { return c->is("w:sectPr"); });
                placeholder->append(std::move(properties));
            }
            for (size_t j = 0; j < i; ++j)
                if (p.children[j].get() != pPr)
                    placeholder->append(std::move(p.children[j]));
            placeholder->append(VXDXBSBibliographyPlaceholder(prefix));
            pendingBibliography_ = std::move(placeholder);
            pendingSectionProperties_.reset();
            if (field->complete) {
                for (size_t j = field->end + 1; j < p.children.size(); ++j)
                    pendingBibliography_->append(std::move(p.children[j]));
                if (pPr && pPr->child("w:sectPr"))
                    pendingSectionProperties_ = pPr->child("w:sectPr")->clone();
                flushPendingBibliography();
            } else {
                // The "begin" just found counts as 1, and the loop adds what follows it. A nested
                // field still open at the end of the paragraph makes this 2, and the bibliography
                // then ends at the second "end".
                pendingDepth_ = 1;
                // Fields begun and ended after the begin in this paragraph.
                for (size_t j = i + 1; j < p.children.size(); ++j)
                    scanForEachFieldCharacter(*p.children[j], [&](const QString& type) {
                        pendingDepth_ += type == QLatin1String("begin") ? 1 : type == QLatin1String("end") ? -1 : 0;
                    });
            }
            return;
        }
        VXDXBSWriteNode(out_.get(), p);
    }

    void flushPendingBibliography()
    {
        if (!pendingBibliography_)
            return;
        // Moving the placeholder out marks it as no longer waiting, so the many calls made at
        // every element write it once.
        std::unique_ptr<VXDXBSNode> p = std::move(pendingBibliography_);
        if (pendingSectionProperties_) {
            VXDXBSNode* pPr = p->child("w:pPr");
            if (!pPr) {
                // WordprocessingML wants the properties as the first child of a paragraph, hence
                // the insertion at the front.
                p->children.insert(p->children.begin(), VXDXBSNode::element(QStringLiteral("w:pPr")));
                pPr = p->children.front().get();
            }
            pPr->append(std::move(pendingSectionProperties_));
        }
        VXDXBSWriteNode(out_.get(), *p);
        pendingDepth_ = 0;
    }

    ScanPass pass_;
    int32_t parentType_;
    VXDXBSScanOptions options_;
    const VXDXBSEmbedding* embedding_;
    pf::Ref<VXXMLBuffer> out_;
    int depth_ = 0;
    bool tooDeep_ = false;
    bool sawElement_ = false;
    // Decides, together with paragraph_, whether an event lies inside the root. It has to be empty
    // at the end of a good run.
    std::vector<QString> outside_;              // open elements outside a paragraph
    std::unique_ptr<VXDXBSNode> paragraph_;     // the paragraph being read
    std::vector<VXDXBSNode*> open_;             // its open elements
    std::vector<VXDXBSNode*> rawEntries_;       // entries written as they were, in order
    QString noteID_;
    QString context_;
    // Fields open at this point of the part. It is not reset between paragraphs, since a field
    // such as a table of contents spans many.
    int fieldDepth_ = 0;
    qsizetype citationIndex_ = 0;
    bool bibliographyWritten_ = false;
    // The next section bibliography to write, and whether this section
    // has had its own.
    size_t sectionBibliographyIndex_ = 0;
    bool sectionBibliographyWritten_ = false;
    std::unique_ptr<VXDXBSNode> lastParagraphProperties_;
    std::unique_ptr<VXDXBSNode> lastRunProperties_;
    std::unique_ptr<VXDXBSNode> pendingBibliography_;
    std::unique_ptr<VXDXBSNode> pendingSectionProperties_;
    // Fields still open within the waiting bibliography, its own included; it means something only
    // while pendingBibliography_ is set.
    int pendingDepth_ = 0;
};

} // namespace

bool VXDXBSPartScanner::listItems(const QByteArray& part, int32_t parentType, const VXDXBSScanOptions& options,
                                  std::vector<VXDXBSItem>* items, QString* reason)
{
    // The caller's list is replaced after a successful run only; on failure it stays as it was.
    PartPass pass(ScanPass::List, parentType, options, nullptr);
    if (!pass.run(part, reason))
        return false;
    *items = std::move(pass.items);
    return true;
}

std::optional<QByteArray> VXDXBSPartScanner::embed(const QByteArray& part, int32_t parentType, const VXDXBSScanOptions& options,
                                                   const VXDXBSEmbedding& embedding, QString* reason)
{
    PartPass pass(ScanPass::Embed, parentType, options, &embedding);
    if (!pass.run(part, reason))
        return std::nullopt;
    // A citation or bibliography that could not be made does not fail the part. It is logged here,
    // and the part is still returned.
    for (const QString& problem : pass.problems)
        VXLog_message(1, QStringLiteral("Citation scanning: ") + problem);
    return pass.output();
}

std::optional<QByteArray> VXDXBSPartScanner::unscan(const QByteArray& part, QString* reason)
{
    // No delimiters are needed: the field instruction holds the citation with those it was typed
    // with.
    PartPass pass(ScanPass::Unscan, VXDXBSInMainText, VXDXBSScanOptions{}, nullptr);
    if (!pass.run(part, reason))
        return std::nullopt;
    return pass.output();
}
