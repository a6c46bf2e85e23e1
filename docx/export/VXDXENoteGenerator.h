#pragma once
// The notes of one kind (footnotes or endnotes) in the order the text
// refers to them: the reference run where a note stands, the notes part,
// and the note properties. A note's identifier is its place plus 1.

#include "docx/export/VXDXEElements.h"
#include "docx/export/VXDXETextState.h"

#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"

#include "pf/Dictionary.h"

#include <QHash>

#include <cstdint>
#include <functional>

#include <vector>

class VXDXETextContext;

class VXDXENoteGenerator {
public:
    explicit VXDXENoteGenerator(VXNoteStream* stream);

    static bool isEndnotePosition(int32_t position) { return position >= 2 && position <= 4; }
    bool isFootnote() const;
    size_t noteCount() const { return notes_.size(); }

    // The run of the note's reference, in the reference symbol's properties.
    VXDXEElementList elementsForNoteReference(VXNote* note, const pf::Dictionary* surroundingAttributes,
                                              const VXDXETextState& state, VXDXETextContext& context);
    // w:footnotes or w:endnotes holding every note referred to, as the
    // part's bytes handed to `write` in order: each note is written out as
    // it is made and let go. False when a write failed.
    bool writePart(VXDXETextContext& context, const std::function<bool(const char*, qsizetype)>& write);
    // w:footnotePr or w:endnotePr: position, number format, first number
    // and where the numbers restart, from the stream.
    pf::Ref<VXXMLWriterElement> propertiesElement() const;

    static QString positionValue(int32_t position);
    // w:numRestart of a stream's indexing type.
    static QString restartValue(int32_t indexingType);
    // w:numStart: the stream's start for serial numbers, else 1.
    int64_t startValue() const;

private:
    pf::Ref<VXXMLWriterElement> noteContentElement(size_t index, VXDXETextContext& context);

    pf::Ref<VXNoteStream> stream_;
    std::vector<pf::Ref<VXNote>> notes_;
    QHash<const VXNote*, size_t> places_;
};
