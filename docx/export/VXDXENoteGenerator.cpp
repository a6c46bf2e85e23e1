/*
 * Numbers the notes of one stream as the text refers to them, and writes the references, the notes
 * part and the note properties. A reference stores its note on first sight, and the place in that
 * list gives the identifier both in the reference run and in the part, so the list may only grow
 * at its end. The part holds just the notes referred to so far, which is why the references of the
 * main text must be made before it is written. The stream's position picks the footnote or endnote
 * element names throughout.
 */
#include "docx/export/VXDXENoteGenerator.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/export/VXDXEPartStream.h"
#include "docx/export/VXDXETextContentGenerator.h"
#include "docx/export/VXDXETextContext.h"

#include "attributes/enums/VXEnum.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "structures/changes/VXHiddenChangePacking.h"

#include "pf/MutableAttributedString.h"

#include <algorithm>

VXDXENoteGenerator::VXDXENoteGenerator(VXNoteStream* stream) : stream_(stream) {}

// Without a stream the notes count as footnotes, as do positions outside 2 to 4.
bool VXDXENoteGenerator::isFootnote() const { return !stream_ || !isEndnotePosition(stream_->notePosition()); }

QString VXDXENoteGenerator::positionValue(int32_t position)
{
    // The values 2 to 4 must stay the same set as in isEndnotePosition, or the position would not
    // suit the element it is written into.
    switch (position) {
    case 1: return QStringLiteral("beneathText");
    case 2: return QStringLiteral("docEnd");
    case 3: case 4: return QStringLiteral("sectEnd");
    default: return QStringLiteral("pageBottom");
    }
}

VXDXEElementList VXDXENoteGenerator::elementsForNoteReference(VXNote* note, const pf::Dictionary* surroundingAttributes,
                                                              const VXDXETextState& state, VXDXETextContext& context)
{
    // A new note takes the next free place: the third distinct note gets place 2 and identifier 3.
    // A further reference to it finds place 2 again and adds no second note.
    size_t place = notes_.size();
    if (auto found = places_.find(note); found != places_.end()) {
        place = found.value();
    } else {
        places_.insert(note, place);
        // The list's reference keeps the note alive, so the raw pointer used as key in places_
        // cannot come to mean another note.
        notes_.emplace_back(note);
    }
    auto attributes = pf::MutableDictionary::create();
    if (surroundingAttributes)
        attributes->addEntriesFromDictionary(surroundingAttributes);
    pf::Ref<VXNoteSymbolAttributes> symbol = stream_ ? stream_->referenceSymbolAttributes() : nullptr;
    // The symbol's attributes go in after the surrounding ones; the order matters where both hold
    // the same key.
    if (symbol && symbol->characterAttributes())
        attributes->addEntriesFromDictionary(symbol->characterAttributes());
    const QString name = isFootnote() ? QStringLiteral("w:footnoteReference") : QStringLiteral("w:endnoteReference");
    return {VXDXETextContentGenerator::runElementForSubrunElements(
        {VXDXEElements::element(name, {{QStringLiteral("w:id"), QString::number(place + 1)}})}, attributes.get(), state, context)};
}

pf::Ref<VXXMLWriterElement> VXDXENoteGenerator::noteContentElement(size_t index, VXDXETextContext& context)
{
    pf::MutableAttributedString* text = notes_[index]->text();
    // The note's number, then the stream's suffix, before its text.
    QString lead(QChar(isFootnote() ? 0xE001 : 0xE002));
    switch (stream_ ? stream_->noteSymbolSuffix() : 0) {
    case 1: lead += QChar(0x0009); break;
    case 2: lead += QChar(0x0020); break;
    default: break;
    }
    // The lead stands in the note's first paragraph, so it takes the paragraph attributes found at
    // offset 0 of the text, and then the symbol's character attributes.
    auto leadAttributes = pf::MutableDictionary::create();
    if (text && text->length() > 0)
        if (pf::Ref<pf::Dictionary> paragraph = dictionaryByExtractingParagraphAttributes(text->attributesAtIndex(0, nullptr)))
            leadAttributes->addEntriesFromDictionary(paragraph.get());
    pf::Ref<VXNoteSymbolAttributes> symbol = stream_ ? stream_->noteSymbolAttributes() : nullptr;
    if (symbol && symbol->characterAttributes())
        leadAttributes->addEntriesFromDictionary(symbol->characterAttributes());
    // The body is a new string, so the lead is never put into the note's own text.
    auto body = pf::MutableAttributedString::create(lead, leadAttributes);
    if (text && text->length() > 0)
        body->appendAttributedString(text);
    else
        body->appendStringWithAttributes(QString(QChar(0x0003)), leadAttributes);
    return VXDXEElements::element(isFootnote() ? QStringLiteral("w:footnote") : QStringLiteral("w:endnote"),
                                  {{QStringLiteral("w:id"), QString::number(index + 1)}},
                                  VXDXETextContentGenerator::elementsForNestedText(body.get(), context));
}

bool VXDXENoteGenerator::writePart(VXDXETextContext& context, const std::function<bool(const char*, qsizetype)>& write)
{
    VXDXEStreamedPart part(write);
    // The root is passed without a container, so the notes become its direct children.
    const pf::Ref<VXXMLWriterElement> root =
        VXDXEElements::root(isFootnote() ? QStringLiteral("w:footnotes") : QStringLiteral("w:endnotes"), {}, {});
    part.begin(root.get(), nullptr);
    // Notes referred to while the notes are written join at the end.
    for (size_t i = 0; i < notes_.size(); ++i)
        part.addElement(noteContentElement(i, context).get());
    // A failed write does not end the loop above; it shows only in this result.
    return part.end();
}

pf::Ref<VXXMLWriterElement> VXDXENoteGenerator::propertiesElement() const
{
    pf::Ref<VXNoteSymbolAttributes> symbol = stream_ ? stream_->referenceSymbolAttributes() : nullptr;
    // Type 0 stands in when the stream, the symbol or its type is absent.
    const int32_t type = symbol && symbol->symbolType() ? symbol->symbolType()->value() : 0;
    return VXDXEElements::element(isFootnote() ? QStringLiteral("w:footnotePr") : QStringLiteral("w:endnotePr"), {},
                                  {VXDXEElements::value(QStringLiteral("w:pos"), positionValue(stream_ ? stream_->notePosition() : 0)),
                                   VXDXEElements::value(QStringLiteral("w:numFmt"), docxNumberingFormatValueOfNoteSymbol(type)),
                                   VXDXEElements::value(QStringLiteral("w:numStart"), QString::number(startValue())),
                                   VXDXEElements::value(QStringLiteral("w:numRestart"),
                                                        restartValue(stream_ ? stream_->indexingType() : 0))});
}

QString VXDXENoteGenerator::restartValue(int32_t indexingType)
{
    switch (indexingType) {
    case 1: return QStringLiteral("eachPage");
    // A page range begins a section of its own in the export.
    case 2: case 3: return QStringLiteral("eachSect");
    default: return QStringLiteral("continuous");
    }
}

int64_t VXDXENoteGenerator::startValue() const
{
    // Restarting numbers begin at 1 whatever the stream's start says; the
    // start counts only for numbers running through the document.
    if (!stream_ || stream_->indexingType() != 0)
        return 1;
    // The start is held within 0 to 32767: -3 becomes 0 and 40000 becomes 32767.
    return std::clamp<int64_t>(stream_->startingIndex(), 0, 32767);
}
