/*
 * Fills one frame at a time with main lines and note lines that share a single running height.
 * setFrameSize opens a frame and drops the note data filed for the last one; addLine and
 * pushNoteLine then raise fAdvance, and only pushNoteLine can refuse. Consecutive lines of one
 * note gather in a builder, which flushCurrentNote files under the note's stream. The build
 * methods hand out what was gathered, so they belong before the next setFrameSize.
 */
#include "layout/legacy/VX_Old_FrameSetter.h"

#include "layout/notes/VXNoteStreamDivider.h"
#include "attributes/values/VXFloat.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "strikes/lines/VXDivider.h"
#include "strikes/lines/VXLineStrike.h"
#include "paragraph/chunks/VXLineChunk.h"

#include <algorithm>

pf::Ref<VX_Old_FrameSetter> VX_Old_FrameSetter::initFrameSetterAndSetNoteStreams(VXNoteStreamContainer* noteStreams)
{
    return pf::make<VX_Old_FrameSetter>(noteStreams);
}

VX_Old_FrameSetter::VX_Old_FrameSetter(VXNoteStreamContainer* noteStreams) : noteStreams_(noteStreams)
{
    mainLines_.reserve(32);
}

VX_Old_FrameSetter::~VX_Old_FrameSetter() = default;

void VX_Old_FrameSetter::setFrameSize(pf::Size size)
{
    // Compared before fWidth is overwritten. The dividersMade_ test covers a first frame of width
    // 0, which would otherwise equal the initial width and get no dividers.
    const bool widthChanged = !dividersMade_ || size.width != status_.fWidth;
    status_.fHeight = size.height;
    status_.fWidth = size.width;
    status_.fAdvance = status_.fNoteAdvance = 0;
    status_.fHasFootnotes = status_.fHasBottomNotes = false;
    hasFirstEndnoteInFrame_ = false;
    const double limitPercent = noteStreams_ && noteStreams_->heightLimit() ? noteStreams_->heightLimit()->number() : 100;
    // A height of 600 with a limit of 50 percent leaves 300 for notes; a limit of 150 percent is
    // capped at the full 600. Without a limit the notes may fill the frame.
    status_.fMaxTotalNoteHeight = std::min(size.height, size.height * limitPercent / 100);
    for (auto& data : noteData_)
        data.clear();
    if (widthChanged)
        setupNoteDividers();
}

// Dividers depend on the frame width, so all are dropped and made again when it changes. A kind
// without a stream keeps a null divider, which adds no height.
void VX_Old_FrameSetter::setupNoteDividers()
{
    for (auto& divider : dividers_)
        divider = nullptr;
    dividersMade_ = true;
    if (noteStreams_ && noteStreams_->streams()) {
        for (const pf::Ref<pf::Object>& object : *noteStreams_->streams()) {
            auto* stream = pf::as<VXNoteStream>(object.get());
            // An object that is not a note stream gets -1 and fails the range test below.
            const int32_t position = stream ? stream->notePosition() : -1;
            // Only the first stream of each position gives its divider.
            if (position >= VXOldFootnote && position <= VXOldEndnote && !dividers_[position])
                dividers_[position] = generateDividerForFrameWidth(stream, status_.fWidth);
        }
    }
    status_.fFirstFootnoteHeightAddition = dividers_[VXOldFootnote] ? dividers_[VXOldFootnote]->height() : 0;
    status_.fFirstBottomNoteHeightAddition = dividers_[VXOldBottomNote] ? dividers_[VXOldBottomNote]->height() : 0;
}

// Takes the line without checking the room left, so the caller decides whether it fits. Being
// first in the frame enters into the line's height, hence the test before the line is appended.
void VX_Old_FrameSetter::addLine(VXLineStrike* line)
{
    const bool firstInFrame = mainLines_.empty();
    status_.fAdvance += line->calcAndSetLineHeight(firstInFrame, nullptr, 0, true);
    mainLines_.push_back(pf::Ref<VXLineStrike>(line));
}

// Height the line would take if pushed now, without changing any state. The first footnote or
// bottom note line of a frame is measured as a first line plus its divider; later ones are
// measured as following lines. For end notes only the caller's firstEndnoteLine adds the divider.
// An object that is not a line chunk counts as 0.
double VX_Old_FrameSetter::noteLineHeight(pf::Object* object, int32_t notePosition, bool firstEndnoteLine) const
{
    auto* line = dynamic_cast<VXLineChunk*>(object);
    if (!line)
        return 0;
    const auto asFirst = [&](VXDivider* divider) {
        return line->calcChunkHeightPreviousSpaceAfter(true, 0) + (divider ? divider->height() : 0);
    };
    if (firstEndnoteLine)
        return asFirst(dividers_[VXOldEndnote].get());
    switch (notePosition) {
    case VXOldFootnote:
        return status_.fHasFootnotes ? line->calcChunkHeightPreviousSpaceAfter(false, 0) : asFirst(dividers_[VXOldFootnote].get());
    case VXOldBottomNote:
        return status_.fHasBottomNotes ? line->calcChunkHeightPreviousSpaceAfter(false, 0)
                                       : asFirst(dividers_[VXOldBottomNote].get());
    case VXOldEndnote:
        return line->calcChunkHeightPreviousSpaceAfter(false, 0);
    default:
        return 0;
    }
}

bool VX_Old_FrameSetter::pushNoteLine(pf::Object* line, VXNote* note, bool isFirstLineOfNote, int32_t notePosition,
                                      bool firstEndnoteLine)
{
    notePosition = VXOldNotePositionOf(notePosition);
    // Measured before the fHas flags are set further down; setting them first would lose the
    // divider's height for the first note line.
    const double h = noteLineHeight(line, notePosition, firstEndnoteLine);
    const bool frameEmpty = status_.fAdvance <= 0;
    // Two limits apply: the room left in the frame and the share for notes. With height 600,
    // fAdvance 500, fNoteAdvance 180 and a note limit of 200, a 40 high footnote line is refused
    // because 220 exceeds 200, while an end note line of that height is taken.
    const bool fits = h <= status_.fHeight - status_.fAdvance &&
                      (notePosition == VXOldEndnote || status_.fNoteAdvance + h <= status_.fMaxTotalNoteHeight);
    // A refusal leaves the frame setter unchanged, so the same line can be offered again to the
    // next frame.
    if (!fits && !frameEmpty)
        return false;
    if (firstEndnoteLine)
        hasFirstEndnoteInFrame_ = true;
    // A change of note closes the open builder, so each builder holds lines of a single note.
    if (!currNoteFrameBuilder_ || currNoteFrameBuilder_->note() != note) {
        flushCurrentNote();
        currNoteFrameBuilder_ = VX_Old_NoteFrameBuilder::initWithNoteFrameWidthIsFirstFrameOfNoteNotePosition(
            note, status_.fWidth, isFirstLineOfNote, notePosition);
    }
    currNoteFrameBuilder_->addLine(line);
    status_.fAdvance += h;
    status_.fNoteAdvance += h;
    if (notePosition == VXOldFootnote)
        status_.fHasFootnotes = true;
    else if (notePosition == VXOldBottomNote)
        status_.fHasBottomNotes = true;
    return true;
}

// Files the open builder under its position and stream; does nothing when none is open. The first
// note of a stream creates that stream's entry, and later ones are appended in the order they were
// pushed.
void VX_Old_FrameSetter::flushCurrentNote()
{
    if (!currNoteFrameBuilder_)
        return;
    VXNote* note = currNoteFrameBuilder_->note();
    pf::Ref<VXNoteStream> stream = note ? note->stream() : nullptr;
    auto& data = noteData(currNoteFrameBuilder_->notePosition());
    auto entry = std::find_if(data.begin(), data.end(), [&](const StreamBuilders& s) { return s.stream == stream.get(); });
    if (entry == data.end())
        entry = data.insert(data.end(), StreamBuilders{stream.get(), {}});
    entry->builders.push_back(std::move(currNoteFrameBuilder_));
    currNoteFrameBuilder_ = nullptr;
}

std::optional<VXFrameProvider::MainStrike> VX_Old_FrameSetter::buildFrameStrike()
{
    if (mainLines_.empty())
        return std::nullopt;
    // The start is read before the loop, because setLogicalOffset then moves the lines to offsets
    // within the frame. If the calls return 10 and 5, the lines stand at 0 and 10 and the length
    // becomes 15.
    VXFrameProvider::MainStrike strike{mainLines_.front()->logicalOffset(), 0};
    // Each line is placed at its offset within the frame; the frame's range
    // starts where its first line stood in the text.
    for (const pf::Ref<VXLineStrike>& line : mainLines_)
        strike.logicalLength += line->setLogicalOffset(strike.logicalLength);
    mainLines_.clear();
    return strike;
}

VXDivider* VX_Old_FrameSetter::dividerOf(int32_t notePosition) const
{
    // A frame that only continues end notes begun earlier shows no divider above them.
    if (notePosition == VXOldEndnote && !hasFirstEndnoteInFrame_)
        return nullptr;
    return dividers_[notePosition].get();
}

std::vector<VXOldNoteFrame> VX_Old_FrameSetter::buildNoteFrames(int32_t notePosition)
{
    // The last note pushed is still open at this point and would be missing from the frames. It is
    // filed under its own position, so the three kinds can be built in any order.
    flushCurrentNote();
    std::vector<VXOldNoteFrame> frames;
    auto& data = noteData(notePosition);
    if (data.empty() || !noteStreams_ || !noteStreams_->streams())
        return frames;
    // Streams in the container's order, each stream's notes in their order.
    for (const pf::Ref<pf::Object>& object : *noteStreams_->streams()) {
        auto entry = std::find_if(data.begin(), data.end(), [&](const StreamBuilders& s) { return s.stream == object.get(); });
        if (entry == data.end())
            continue;
        // Only the first frame of this kind receives the divider, whichever stream it comes from.
        for (const auto& builder : entry->builders)
            frames.push_back(builder->buildNoteFrame(frames.empty() ? dividerOf(notePosition) : nullptr));
    }
    data.clear();
    return frames;
}

bool VX_Old_FrameSetter::hasPendingLines() const
{
    // An open builder counts as well, since its lines reach noteData_ only when flushed.
    if (!mainLines_.empty() || currNoteFrameBuilder_)
        return true;
    for (const auto& data : noteData_)
        if (!data.empty())
            return true;
    return false;
}
