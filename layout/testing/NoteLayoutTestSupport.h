#pragma once
// Pieces shared by the note and column tests: line strikes of exact heights
// (a line of pitch L is L high, plus its space after, plus its space before
// when it is not first in the column), note streams with a given position,
// indexing type and suffix, and notes of the layout class.

#include "layout/notes/VXNoteLayoutImp.h"

#include "attributes/enums/VXNoteEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/values/VXFloat.h"
#include "structures/notes/VXNoteStream.h"
#include "strikes/lines/VXLineStrike.h"

#include "pf/AttributedString.h"

namespace notelayouttest {

struct LineSpec {
    uint64_t length = 1;
    double pitch = 10;
    uint32_t flags = 0;
    uint64_t indexInParagraph = 0;
    uint32_t keepOptions = 0;
    double spaceBefore = 0;
    double spaceAfter = 0;
    pf::Ref<pf::Array> notes = nullptr;
    uint64_t offset = 0;
    uint64_t secondaryOffset = 0;
};

inline pf::Ref<VXLineStrike> exactLine(const LineSpec& spec)
{
    VXLineStrikeSetup setup;
    setup.logicalRange = pf::Range{spec.offset, spec.length};
    setup.secondaryOffset = spec.secondaryOffset;
    setup.lineFlags = spec.flags;
    setup.lineSpacingMethod = VXLineSpacingExact;
    setup.lineSpacingNumber = spec.pitch;
    setup.keepOptions = spec.keepOptions;
    setup.spaceBefore = spec.spaceBefore;
    setup.spaceAfter = spec.spaceAfter;
    setup.lineNotes = spec.notes;
    pf::Ref<VXLineStrike> line = VXLineStrike::initWithWordsNoCopy({}, setup);
    line->setIndexInParagraph(spec.indexInParagraph);
    return line;
}

inline pf::Ref<VXNoteStyle> plainNoteStyle()
{
    return VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
        QStringLiteral("Notes"), VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
}

inline pf::Ref<VXNoteStream> noteStream(const QString& name, int32_t position, int32_t indexingType = 0,
                                        int32_t suffix = 0)
{
    pf::Ref<VXNoteStream> stream = VXNoteStream::initWithNameNoteStyle(name, plainNoteStyle().get());
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXNotePosition::notePositionWithValue(position)),
                               kNotePositionTypeOverride);
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXNoteIndexingType::noteIndexingTypeWithValue(indexingType)),
                               kIndexingTypeOverride);
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXNoteSymbolSuffix::noteSymbolSuffixWithValue(suffix)),
                               kNoteSymbolSuffixOverride);
    return stream;
}

inline pf::Ref<VXNoteLayoutImp> layoutNote(VXNoteStream* stream, const QString& text = QStringLiteral("note\x03"))
{
    return VXNoteLayoutImp::initWithTextStreamRuntimeID(pf::AttributedString::create(text).get(), stream, 0);
}

} // namespace notelayouttest
