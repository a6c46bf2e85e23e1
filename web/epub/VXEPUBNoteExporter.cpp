/*
 * Turns note references met in the text into links and writes the notes they point to: as asides,
 * as a section closing a unit, or as one endnotes file per stream. Streams are registered first;
 * each reference then appends a record to its stream with the note's number and link targets. The
 * start calls move marks in that list and the end call writes from the mark on, so a unit is
 * started before its references are made and ended after them. Streams placed at the end of the
 * document are written by endnoteUnits, after the last reference.
 */
#include "web/epub/VXEPUBNoteExporter.h"

#include "web/xhtml/VXPXXrefResolver.h"

#include "foundation/strings/VXStringTransform.h"
#include "foundation/xml/VXXMLBuffer.h"
#include "foundation/xml/VXXMLWriterElement.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

// One reference and its note, fixed when the reference is made. Numbers and link targets are kept
// here because the note is written later, when the stream's marks and current file may have moved
// on.
struct VXEPUBNoteExporter::NoteInfo {
    pf::Ref<VXNote> note;
    // Part of both ids, so ids are unique within a numbering run only. A run that restarts uses
    // them again, which works because links with an empty prefix stay inside their own file.
    uint64_t noteIndex = 0;   // from 1 in its numbering run
    VXNoteSpec spec{};
    QString streamIdentifier;
    QString hrefPrefix;       // the endnotes file, or empty
    QString linkbackPrefix;   // the file of the reference, or empty
    int32_t placement = 0;
    pf::Ref<pf::Dictionary> referenceAttributes;
    double referenceFrameWidth = 0;
    pf::Ref<VXNoteStream> stream;

    // The two ids form a pair: the reference carries the "-ref-" id and links to the "-note-" id,
    // and the note does the reverse. For identifier "a" and note 3, an endnotes link reads
    // "endnotes-a.xhtml#a-note-3"; with an empty prefix it is "#a-note-3".
    QString anchor() const { return QStringLiteral("%1-note-%2").arg(streamIdentifier).arg(noteIndex); }
    QString linkbackAnchor() const { return QStringLiteral("%1-ref-%2").arg(streamIdentifier).arg(noteIndex); }
    QString href() const { return hrefPrefix + QLatin1Char('#') + anchor(); }
    QString linkbackURL() const { return linkbackPrefix + QLatin1Char('#') + linkbackAnchor(); }
    // Shifts the number by the stream's starting index: with a start of 5, the first note gives 1
    // - 1 + 5 = 5. Ids and links keep using noteIndex, so they don't depend on the start.
    uint64_t symbolNumber() const { return uint64_t(int64_t(noteIndex) - 1 + stream->startingIndex()); }
    QString noteNumberString() const
    {
        pf::Ref<VXNoteSymbolAttributes> symbols = stream->noteSymbolAttributes();
        auto shown = symbols ? symbols->generateNoteSymbolStringWithIndexBaseAttributesFormatSymbolRange(symbolNumber(), nullptr,
                                                                                                         false, nullptr)
                             : nullptr;
        return shown ? shown->string() : QString::number(noteIndex);
    }
};

// A registered stream with the notes referenced so far. The list only grows; pendingStart and
// indexBase are positions in it.
struct VXEPUBNoteExporter::StreamInfo {
    pf::Ref<VXNoteStream> stream;
    pf::Ref<VXPXNoteStreamOptions> options;
    QString identifier;
    std::vector<NoteInfo> notes;
    // Index of the first note not yet written. Equal to the size of the list when nothing is
    // waiting.
    size_t pendingStart = 0;
    // Size of the list when the current numbering run began. It stays 0 for endnotes of the whole
    // document, which are numbered straight through.
    size_t indexBase = 0;
    QString currentContentUnitFilename;

    int32_t placement() const { return options->placementValue(); }
    QString endnotesFilename() const
    {
        // Used both for the links to the notes and for naming the file itself, so the two agree.
        // Empty for the other placements, whose notes share a file with their references.
        return placement() == EndOfDocument ? QStringLiteral("endnotes-%1.xhtml").arg(identifier) : QString();
    }
};

namespace {

// Works on a copy, so the caller's dictionary, often one still attached to text, is left as it
// was. Null attributes give a dictionary with the element alone.
pf::Ref<pf::Dictionary> attributesWithElement(const pf::Dictionary* attributes, const pf::Ref<VXXMLWriterElement>& element)
{
    pf::Ref<pf::MutableDictionary> result = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    result->setObjectForKey(element, VXXHTMLInlineElementKey);
    return result;
}

pf::Ref<VXXMLWriterElement> linkElement(const VXCSSTagAttributes& tag, const QString& text)
{
    return VXXMLWriterElement::elementWithNameAttributesContent(QStringLiteral("a"), VXCSSTagAttributesDictionary(tag).get(),
                                                                pf::String::make(text).get());
}

// A note written out as soon as it is made: a unit's notes were held as
// trees of elements (some 2 KiB a note) until the whole unit was written.
pf::Ref<VXXMLBuffer> writtenNote(const QString& name, const VXCSSTagAttributes& tag, const pf::MutableArray* body)
{
    // An empty body is passed as no content at all, not as an empty array.
    pf::Ref<VXXMLBuffer> written = VXXMLWriterElement::elementWithNameAttributesContent(
                                       name, VXCSSTagAttributesDictionary(tag).get(), body->count() ? body : nullptr)
                                       ->xmlBuffer(false);
    written->releaseUnusedRoom();
    return written;
}

void append(pf::MutableArray* into, const pf::MutableArray* more)
{
    for (const auto& element : *more)
        into->addObject(element);
}

} // namespace

// Defined here because the stream and note records are complete types only in this file, and
// destroying the streams needs them complete.
VXEPUBNoteExporter::VXEPUBNoteExporter() = default;
VXEPUBNoteExporter::~VXEPUBNoteExporter() = default;

// Makes the prefix that keeps the ids and file names of different streams apart. If "a" and "a_2"
// are taken, another "a" becomes "a_3"; a name with nothing left after the transform becomes
// "notes".
QString VXEPUBNoteExporter::uniqueStreamIdentifier(const QString& name) const
{
    QString base = stringByApplyingVXStringTransform(name, VXStringTransformURLFragment);
    if (base.isEmpty())
        base = QStringLiteral("notes");
    const auto taken = [&](const QString& identifier) {
        for (const auto& stream : streams_)
            if (stream->identifier == identifier)
                return true;
        return false;
    };
    QString identifier = base;
    for (uint64_t n = 2; taken(identifier); ++n)
        identifier = QStringLiteral("%1_%2").arg(base).arg(n);
    return identifier;
}

// Gives the beginnings of the ids this class hands out. They have to match what anchor() and
// linkbackAnchor() build, so a change there belongs here too.
QStringList VXEPUBNoteExporter::anchorPrefixes() const
{
    QStringList prefixes;
    for (const auto& stream : streams_)
        prefixes << stream->identifier + QStringLiteral("-note-") << stream->identifier + QStringLiteral("-ref-");
    return prefixes;
}

// To be called before the first reference to the stream, since references to an unregistered
// stream give null. The order of the calls decides which of two like-named streams gets the
// suffix, and the order in which notes are written.
void VXEPUBNoteExporter::addNoteStream(VXNoteStream* stream, const VXPXNoteStreamOptions* options)
{
    auto info = std::make_unique<StreamInfo>();
    info->stream = pf::Ref<VXNoteStream>(stream);
    info->options = pf::Ref<VXPXNoteStreamOptions>(const_cast<VXPXNoteStreamOptions*>(options));
    info->identifier = uniqueStreamIdentifier(stream->name());
    streams_.push_back(std::move(info));
}

// Registers the note and returns a single object replacement character whose attributes carry the
// link element. Each call appends a new record, so asking twice for one note numbers it twice.
// Null comes back for a null note, a note without a stream, or a stream that was not added.
pf::Ref<pf::AttributedString> VXEPUBNoteExporter::noteReferenceTextForNote(VXNote* note, const pf::Dictionary* surroundingAttributes,
                                                                          double referenceFrameWidth)
{
    pf::Ref<VXNoteStream> noteStream = note ? note->stream() : nullptr;
    if (!noteStream)
        return nullptr;
    StreamInfo* stream = nullptr;
    // Streams are matched by identification, not by pointer, so the note may refer to a different
    // object for the same stream.
    for (const auto& candidate : streams_)
        if (candidate->stream->identification() == noteStream->identification()) {
            stream = candidate.get();
            break;
        }
    if (!stream)
        return nullptr;
    NoteInfo info;
    info.note = pf::Ref<VXNote>(note);
    info.stream = stream->stream;
    // Must be worked out before the push below. With 5 notes listed and a run that began at 3, the
    // new note is 5 - 3 + 1 = 3.
    info.noteIndex = stream->notes.size() - stream->indexBase + 1;
    info.spec.streamIndex = noteStream->streamIndex();
    info.spec.noteIndex = info.noteIndex;
    info.streamIdentifier = stream->identifier;
    info.placement = stream->placement();
    info.hrefPrefix = stream->endnotesFilename();
    // Endnotes sit in another file, so the way back needs the name of the file being written now;
    // startContentUnitWithName has to have set it already.
    info.linkbackPrefix = info.placement == EndOfDocument ? stream->currentContentUnitFilename : QString();
    info.referenceAttributes = dictionaryByExtractingCharacterAttributes(surroundingAttributes);
    info.referenceFrameWidth = referenceFrameWidth;
    stream->notes.push_back(info);

    pf::Ref<pf::AttributedString> symbol = noteStream->generateReferenceSymbolStringWithIndexBaseAttributes(
        info.noteIndex - 1, info.referenceAttributes.get());
    // A stream that yields no symbol still gets a visible link, with the plain number and the look
    // of the surrounding text.
    const QString shown = symbol && symbol->length() ? symbol->string() : QString::number(info.noteIndex);
    VXCSSTagAttributes tag;
    if (info.placement == Aside)
        tag.emplace_back(QStringLiteral("epub:type"), QStringLiteral("noteref"));
    tag.emplace_back(QStringLiteral("href"), info.href());
    tag.emplace_back(QStringLiteral("id"), info.linkbackAnchor());
    const pf::Dictionary* look = symbol && symbol->length() ? symbol->attributesAtIndex(0, nullptr) : info.referenceAttributes.get();
    return pf::AttributedString::create(QString(QChar(0xFFFC)), attributesWithElement(look, linkElement(tag, shown)));
}

void VXEPUBNoteExporter::startContentUnitWithName(const QString& filename)
{
    for (const auto& stream : streams_)
        if (stream->placement() == EndOfDocument)
            stream->currentContentUnitFilename = filename;
}

// Level 1 restarts the numbering and drops the pending mark to the end of the list; level 0 moves
// the mark alone, and for asides only, so numbers run on across the level 0 units of one level 1
// unit. Document endnotes are untouched by either.
void VXEPUBNoteExporter::startStructureUnitLevel(int level)
{
    for (const auto& stream : streams_) {
        if (level == 1 && stream->placement() != EndOfDocument) {
            stream->pendingStart = stream->notes.size();
            stream->indexBase = stream->notes.size();
        } else if (level == 0 && stream->placement() == Aside) {
            stream->pendingStart = stream->notes.size();
        }
    }
}

// Moves on to another file while the numbering continues, as indexBase is kept. Notes still
// pending are passed over, so elementsForStructureUnitEnd has to write them first.
void VXEPUBNoteExporter::startNextFileOfStructureUnit()
{
    for (const auto& stream : streams_)
        if (stream->placement() != EndOfDocument)
            stream->pendingStart = stream->notes.size();
}

// Builds the note's text, led by its linked symbol if asked for, and exports it through the same
// section exporter as other text. A note without text still gets its symbol only when the text
// object exists.
pf::Ref<pf::MutableArray> VXEPUBNoteExporter::noteBody(const NoteInfo& note, const VXXHTMLExportContext& context, bool withLinkBack)
{
    const pf::AttributedString* text = note.note->text();
    auto full = pf::MutableAttributedString::create();
    if (withLinkBack && text) {
        // The note's symbol, linked back to the reference, before its text.
        const pf::Dictionary* first = text->length() ? text->attributesAtIndex(0, nullptr) : nullptr;
        pf::Ref<VXNoteSymbolAttributes> symbols = note.stream->noteSymbolAttributes();
        pf::Ref<pf::AttributedString> symbol =
            symbols ? symbols->generateNoteSymbolStringWithIndexBaseAttributesFormatSymbolRange(note.symbolNumber(), first, true, nullptr)
                    : nullptr;
        const QString shown = symbol && symbol->length() ? symbol->string() : QString::number(note.noteIndex);
        const pf::Dictionary* look = symbol && symbol->length() ? symbol->attributesAtIndex(0, nullptr) : first;
        auto back = linkElement({{QStringLiteral("href"), note.linkbackURL()}}, shown);
        full->appendAttributedString(pf::AttributedString::create(QString(QChar(0xFFFC)), attributesWithElement(look, back)).get());
        const int32_t suffix = note.stream->noteSymbolSuffix();
        if (suffix == 1 || suffix == 2)
            full->appendStringWithAttributes(QStringLiteral(" "), pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(look)));
        // Gives the symbol and space the paragraph attributes of the note's first character, so
        // they join its first paragraph. Done before the text is appended, so the range covers
        // only them and the note's own later paragraphs keep their settings.
        if (first)
            full->addAttributesRange(dictionaryByExtractingParagraphAttributes(first).get(), pf::makeRange(0, full->length()));
    }
    if (text)
        full->appendAttributedString(text);
    // The resolver is set again on the plain context so cross-references inside notes resolve. The
    // width is the one at the reference, not at the place where the note is written.
    VXXHTMLExportContext inner = context.plain();
    inner.xrefResolver = context.xrefResolver;
    inner.referenceFrameWidth = note.referenceFrameWidth;
    // Lives on the stack, so the resolver's pointer to it has to be cleared before returning.
    VXPXXrefNoteContext here{note.noteNumberString(), note.spec};
    if (context.xrefResolver)
        context.xrefResolver->setCurrentNote(&here);
    pf::Ref<pf::MutableArray> body = VXXHTMLExporter::elementsForSectionRange(pf::makeRange(0, full->length()), full.get(), inner);
    if (context.xrefResolver)
        context.xrefResolver->setCurrentNote(nullptr);
    return body;
}

// Writes the heading and the notes from the given index on, then marks them as written. The
// heading is added even if no note follows, so callers check for notes first.
pf::Ref<pf::MutableArray> VXEPUBNoteExporter::notesSection(StreamInfo& stream, size_t from, const VXXHTMLExportContext& context)
{
    auto content = pf::MutableArray::create();
    pf::Ref<VXXMLWriterElement> heading = VXXHTMLExporter::paragraphElementForHeadingText(
        stream.options->noteSectionHeading(), context.cssExporter->options()->noteSectionHeadingParagraphStyle(), context);
    content->addObject(heading->elementByChangingNameTo(QStringLiteral("h1")));
    for (size_t i = from; i < stream.notes.size(); ++i) {
        const NoteInfo& note = stream.notes[i];
        VXCSSTagAttributes tag{{QStringLiteral("id"), note.anchor()}};
        // An endnote is a block of its own, written as a "div".
        content->addObject(writtenNote(QStringLiteral("div"), tag, noteBody(note, context, true).get()));
    }
    stream.pendingStart = stream.notes.size();
    auto section = pf::MutableArray::create();
    VXCSSTagAttributes tag{{QStringLiteral("epub:type"), QStringLiteral("endnotes")}};
    section->addObject(VXXMLWriterElement::elementWithNameAttributesContent(QStringLiteral("section"),
                                                                            VXCSSTagAttributesDictionary(tag).get(), content.get()));
    return section;
}

// Returns the notes due at this level: asides at level 0, unit sections at level 1. With the mark
// at 3 and 5 notes listed, the notes at 3 and 4 are written and the mark becomes 5, so a repeated
// call adds nothing.
pf::Ref<pf::MutableArray> VXEPUBNoteExporter::elementsForStructureUnitEnd(int level, const VXXHTMLExportContext& context)
{
    auto elements = pf::MutableArray::create();
    for (const auto& stream : streams_) {
        if (stream->pendingStart >= stream->notes.size())
            continue;
        if (level == 0 && stream->placement() == Aside) {
            for (size_t i = stream->pendingStart; i < stream->notes.size(); ++i) {
                const NoteInfo& note = stream->notes[i];
                VXCSSTagAttributes tag{{QStringLiteral("epub:type"), QStringLiteral("footnote")}, {QStringLiteral("id"), note.anchor()}};
                // Pop-up notes link back too, so a reader that shows them in
                // place of the pop-up can return.
                elements->addObject(writtenNote(QStringLiteral("aside"), tag, noteBody(note, context, true).get()));
            }
            stream->pendingStart = stream->notes.size();
        } else if (level == 1 && stream->placement() == EndOfUnit) {
            // An empty paragraph that puts the section on a new page, added only when there are
            // notes to show.
            VXCSSTagAttributes pageBreak{{QStringLiteral("style"), QStringLiteral("page-break-after:always")}};
            elements->addObject(VXXMLWriterElement::elementWithNameAttributesContent(
                QStringLiteral("p"), VXCSSTagAttributesDictionary(pageBreak).get(), nullptr));
            append(elements.get(), notesSection(*stream, stream->pendingStart, context).get());
        }
    }
    return elements;
}

// Makes one unit per document-end stream that has notes; a stream without any has no links to such
// a file either. Runs after the last reference, since later notes would be missing. It starts from
// index 0, so a second call writes every note again.
std::vector<VXEPUBEndnoteUnit> VXEPUBNoteExporter::endnoteUnits(const VXXHTMLExportContext& context)
{
    std::vector<VXEPUBEndnoteUnit> units;
    for (const auto& stream : streams_) {
        if (stream->placement() != EndOfDocument || stream->notes.empty())
            continue;
        const QString filename = stream->endnotesFilename();
        // Tells the resolver which file the notes go to while their text is exported; the path is
        // emptied again before the next stream.
        if (context.xrefResolver)
            context.xrefResolver->setCurrentTargetPath(filename);
        VXEPUBEndnoteUnit unit{filename, stream->stream->identification(), notesSection(*stream, 0, context)};
        if (context.xrefResolver)
            context.xrefResolver->setCurrentTargetPath(QString());
        units.push_back(std::move(unit));
    }
    return units;
}
