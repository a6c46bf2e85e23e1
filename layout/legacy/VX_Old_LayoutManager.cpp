#include "layout/legacy/VX_Old_LayoutManager.h"

#include "layout/legacy/VXFrameProvider.h"
#include "layout/lines/VXLineProviderImp.h"
#include "layout/lines/VXListStatus.h"
#include "layout/lines/VXListSymbol.h"
#include "layout/notes/VXNoteChunkArray.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "layout/notes/VXNoteReference.h"
#include "layout/notes/VXNoteState.h"

#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "strikes/lines/VXLineStrike.h"
#include "paragraph/chunks/VXLineChunk.h"

#include <algorithm>

namespace {

// A line whose notes keep being numbered anew on every fresh page would be
// tried for ever; after this many tries in a row the layout gives up.
constexpr int kMaxFailedPushes = 3;
constexpr uint64_t kLinesPerProgressReport = 1000;

bool boolOf(const VXBool* value) { return value && value->boolValue(); }

} // namespace

pf::Ref<VX_Old_LayoutManager>
VX_Old_LayoutManager::initWithTextNotesVariableProviderFrameProviderLayoutOwnerAutotitleMapDoAutotitlesInTables(
    const pf::AttributedString* text, VXNoteStreamContainer* notes, VXTextVariableProvider* variableProvider,
    VXFrameProvider* frameProvider, VXLayoutProcessOwner* layoutOwner, VXAutotitleMap* autotitleMap,
    bool doAutotitlesInTables)
{
    return pf::make<VX_Old_LayoutManager>(text, notes, variableProvider, frameProvider, layoutOwner, autotitleMap,
                                          doAutotitlesInTables);
}

VX_Old_LayoutManager::VX_Old_LayoutManager(const pf::AttributedString* text, VXNoteStreamContainer* notes,
                                           VXTextVariableProvider* variableProvider, VXFrameProvider* frameProvider,
                                           VXLayoutProcessOwner* layoutOwner, VXAutotitleMap* autotitleMap,
                                           bool doAutotitlesInTables)
    : text_(const_cast<pf::AttributedString*>(text)), notes_(notes), variableProvider_(variableProvider), frameProvider_(frameProvider),
      layoutOwner_(layoutOwner), autotitleMap_(autotitleMap),
      frameSetter_(VX_Old_FrameSetter::initFrameSetterAndSetNoteStreams(notes)),
      leftoverLines_(VXNoteChunkArray::create()), endnoteLines_(VXNoteChunkArray::create()),
      mainListStatus_(VXListStatus::create())
{
    noteStatus_ = VXNoteState::initWithStreamContainer(notes);
    VXLineProviderParameters parameters;
    parameters.text = text;
    parameters.layoutOwner = layoutOwner;
    parameters.variableProvider = variableProvider;
    parameters.noteStreams = notes;
    parameters.autotitleResolver = autotitleMap;
    parameters.markNotesOnScreen = notes && boolOf(notes->markNotesOnScreen());
    parameters.markNotesOnPrint = notes && boolOf(notes->markNotesOnPrint());
    parameters.doAutotitlesInTables = doAutotitlesInTables;
    // The old versions spaced lines their own way.
    parameters.useOldStyleLineSpacing = true;
    mainLineProvider_ = VXLineProviderImp::initWithParameters(parameters);
    canDoPageBreaks_ = !frameProvider_ || frameProvider_->canBreakOverPages();
}

VX_Old_LayoutManager::~VX_Old_LayoutManager() = default;

bool VX_Old_LayoutManager::layout(VXOldLayoutProgress* progress)
{
    mainListStatus_->resetStatus();
    if (frameProvider_)
        frameProvider_->frameProviderStart();
    mainLineProvider_->lineProviderStart();
    noteStatus_->reset();
    mainLogicalPosition_ = 0;
    lastLine_ = nullptr;
    leftoverLines_->removeAllChunks();
    endnoteLines_->removeAllChunks();
    bool complete = startNewFrame();
    mainLineProvider_->setColumnWidth(frameSetter_->frameWidth());
    if (progress)
        progress->phaseDidStart(QStringLiteral("Converting layout from old format..."));

    const uint64_t length = text_->length();
    int failedPushes = 0;
    for (uint64_t lines = 0; complete && mainLogicalPosition_ < length; ++lines) {
        if (progress && lines % kLinesPerProgressReport == 0)
            progress->updatePhaseProgress(100.0 * double(mainLogicalPosition_) / double(length));
        pf::Ref<VXLineStrike> line = generateLineAtOffset(mainLogicalPosition_);
        if (!line || line->logicalLength() == 0) {
            VXLog_imp(1, "The old layout could set no line at offset %lu of %lu", mainLogicalPosition_, length);
            complete = false;
            break;
        }
        if (!pushLine(line.get())) {
            if (badFrame_ || ++failedPushes >= kMaxFailedPushes) {
                VXLog_imp(1, "The old layout could not place the line at offset %lu", mainLogicalPosition_);
                complete = false;
            }
            continue;
        }
        failedPushes = 0;
        mainLogicalPosition_ += line->logicalLength();
        lastLine_ = line;
        if (canDoPageBreaks_ && line->lastOfPage()) {
            handPage();
            if (line->lastOfPageStyle() && frameProvider_)
                frameProvider_->loadPageModelForOffset(mainLogicalPosition_);
            complete = startNewFrame();
            mainLineProvider_->setColumnWidth(frameSetter_->frameWidth());
            noteStatus_->startNewPageAndStoreState();
        }
        if (line->firstOfParagraph()) {
            if (auto* symbol = dynamic_cast<VXListSymbol*>(line->listSymbol()))
                mainListStatus_->stepListSymbol(symbol);
            else if (mainListStatus_->isDirty())
                mainListStatus_->resetStatus();
        }
    }
    if (complete) {
        if (endnoteLines_->count())
            pushEndnotes();
        if (frameSetter_->hasPendingLines())
            handPage();
        while (!badFrame_ && leftoverLines_->count()) {
            startNewFrame();
            handPage();
        }
        complete = !badFrame_;
    }
    if (frameProvider_)
        frameProvider_->frameProviderEnd();
    if (progress)
        progress->phaseDidFinish();
    return complete;
}

pf::Ref<VXLineStrike> VX_Old_LayoutManager::generateLineAtOffset(uint64_t offset)
{
    uint32_t flags = 0;
    pf::Ref<VXLineStrike> line = mainLineProvider_->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
        offset, noteStatus_.get(), lastLine_.get(), nullptr, frameProvider_, false, &flags);
    // The notes are counted only once the line is placed.
    noteStatus_->restoreState();
    return line;
}

pf::Ref<pf::Array> VX_Old_LayoutManager::notesOfLine(const VXLineStrike* line) const
{
    if (!notes_)
        return nullptr;
    pf::Ref<pf::MutableArray> found;
    const uint64_t end = std::min<uint64_t>(mainLogicalPosition_ + line->logicalLength(), text_->length());
    for (uint64_t at = mainLogicalPosition_; at < end; ++at) {
        if (text_->characterAtIndex(at) != QChar(VXNoteCharacter))
            continue;
        if (auto* note = pf::as<VXNote>(text_->attributeAtIndex(kInlineNoteKey, at, nullptr))) {
            if (!found)
                found = pf::MutableArray::create();
            found->addObject(pf::Ref<pf::Object>(note));
        }
    }
    return found;
}

bool VX_Old_LayoutManager::pushLine(VXLineStrike* line)
{
    if (pf::Ref<pf::Array> notes = notesOfLine(line))
        return pushLineWithNotes(line, notes.get());
    // Main lines always land: the page changes only while the frame
    // already holds something.
    while (frameSetter_->frameStatus().fAdvance > 0) {
        const VXOldFrameStatus& status = frameSetter_->frameStatus();
        if (line->calcLineHeight(false, 0, true) <= status.fHeight - status.fAdvance)
            break;
        if (!changePage())
            return false;
    }
    frameSetter_->addLine(line);
    return true;
}

bool VX_Old_LayoutManager::changePageCheckingNotes(const pf::Array* notes)
{
    if (!changePage())
        return false;
    // A new page may restart the numbering a reference was set with; then
    // the line must be set again. Bare notes carry no number.
    bool numbered = false;
    for (const pf::Ref<pf::Object>& reference : *notes)
        numbered = numbered || VXNoteIndexOfReference(reference.get(), nullptr);
    const bool sameNumbers = noteStatus_->stepThroughNotesStampOffsetLineOffset(notes, false, mainLogicalPosition_);
    noteStatus_->restoreState();
    return sameNumbers || !numbered;
}

bool VX_Old_LayoutManager::pushLineWithNotes(VXLineStrike* line, const pf::Array* notes)
{
    const auto lineHeight = [&] { return line->calcLineHeight(frameSetter_->frameStatus().fAdvance <= 0, 0, true); };
    {
        const VXOldFrameStatus& status = frameSetter_->frameStatus();
        if (status.fAdvance > 0 && lineHeight() > status.fHeight - status.fAdvance && !changePageCheckingNotes(notes))
            return false;
    }
    double required = 0;
    bool hasFootnotes = false;
    bool hasBottomNotes = false;
    pf::Ref<VXNoteChunkArray> noteLines = generateNotes(notes, &required, &hasFootnotes, &hasBottomNotes);
    while (frameSetter_->frameStatus().fAdvance > 0) {
        const VXOldFrameStatus& status = frameSetter_->frameStatus();
        double extra = required;
        if (hasFootnotes && !status.fHasFootnotes)
            extra += status.fFirstFootnoteHeightAddition;
        if (hasBottomNotes && !status.fHasBottomNotes)
            extra += status.fFirstBottomNoteHeightAddition;
        if (lineHeight() + extra <= status.fHeight - status.fAdvance && status.fNoteAdvance + extra <= status.fMaxTotalNoteHeight)
            break;
        if (!changePageCheckingNotes(notes))
            return false;
    }
    frameSetter_->addLine(line);
    noteStatus_->stepThroughNotesStampOffsetLineOffset(notes, false, mainLogicalPosition_);
    noteStatus_->storeState();
    pushNoteLines(noteLines.get());
    return true;
}

pf::Ref<VXNoteChunkArray> VX_Old_LayoutManager::generateNotes(const pf::Array* notes, double* requiredHeight,
                                                              bool* hasFootnotes, bool* hasBottomNotes)
{
    auto chunks = VXNoteChunkArray::create();
    *requiredHeight = 0;
    double pending = 0;
    for (const pf::Ref<pf::Object>& reference : *notes) {
        auto* note = dynamic_cast<VXNoteLayoutImp*>(VXNoteOfReference(reference.get()));
        pf::Ref<VXNoteStream> stream = note ? note->stream() : nullptr;
        if (!note || !stream) {
            VXLog_imp(1, "The old layout skipped a note that cannot be laid out");
            continue;
        }
        // The number the note gets when the line is placed; counted for
        // real only then.
        uint64_t index = noteStatus_->stepNote(stream.get());
        VXNoteIndexOfReference(reference.get(), &index);
        double total = 0, first = 0, firstParagraph = 0;
        pf::Array* noteChunks = note->generateChunksForIndexFrameWidth(
            VXNoteChunksAtWidth{.index = index,
                                .frameWidth = frameSetter_->frameWidth(),
                                .variableProvider = variableProvider_,
                                .layoutOwner = layoutOwner_,
                                .totalHeight = &total,
                                .firstChunkHeight = &first,
                                .firstParagraphHeight = &firstParagraph,
                                .oldStyleLineSpacing = true});
        chunks->addNoteChunkArrayNote(noteChunks, note);
        const int32_t position = VXOldNotePositionOf(stream->notePosition());
        if (position == VXOldEndnote)
            continue;
        // A note that may run on over pages needs only its first chunk here;
        // the rest of the notes before it must come along whole.
        if (stream->maySeparate()) {
            pending += total;
        } else {
            *requiredHeight += pending + first;
            pending = total - first;
        }
        if (position == VXOldFootnote)
            *hasFootnotes = true;
        else
            *hasBottomNotes = true;
    }
    noteStatus_->restoreState();
    return chunks;
}

void VX_Old_LayoutManager::pushNoteLines(const VXNoteChunkArray* noteLines)
{
    bool oneDidNotFit = false;
    for (const VXNoteChunkRecord& record : noteLines->array()) {
        if (VXOldNotePositionOf(record.notePosition) == VXOldEndnote) {
            endnoteLines_->addNoteChunkRecord(record);
        } else if (oneDidNotFit ||
                   !frameSetter_->pushNoteLine(record.chunk.get(), record.note, record.isFirstChunkOfNote,
                                               record.notePosition, false)) {
            oneDidNotFit = true;
            leftoverLines_->addNoteChunkRecord(record);
        }
    }
}

void VX_Old_LayoutManager::pushLeftoverNotes()
{
    uint64_t pushed = 0;
    for (const VXNoteChunkRecord& record : leftoverLines_->array()) {
        if (!frameSetter_->pushNoteLine(record.chunk.get(), record.note, record.isFirstChunkOfNote, record.notePosition,
                                        false))
            break;
        ++pushed;
    }
    leftoverLines_->removeChunksInRange(pf::Range{0, pushed});
}

void VX_Old_LayoutManager::pushEndnotes()
{
    endnoteLines_->sortNotesByStream(notes_ ? notes_->streams() : nullptr);
    bool firstEndnoteLine = true;
    for (const VXNoteChunkRecord& record : endnoteLines_->array()) {
        // A line that does not fit goes to a fresh frame, where it lands.
        while (!frameSetter_->pushNoteLine(record.chunk.get(), record.note, record.isFirstChunkOfNote,
                                           record.notePosition, firstEndnoteLine)) {
            handPage();
            if (!startNewFrame())
                return;
        }
        firstEndnoteLine = false;
    }
    endnoteLines_->removeAllChunks();
}

void VX_Old_LayoutManager::handPage()
{
    std::optional<VXFrameProvider::MainStrike> mainStrike = frameSetter_->buildFrameStrike();
    std::vector<VXOldNoteFrame> footnotes = frameSetter_->buildFootnoteFrames();
    std::vector<VXOldNoteFrame> bottomNotes = frameSetter_->buildBottomnoteFrames();
    std::vector<VXOldNoteFrame> endnotes = frameSetter_->buildEndnoteFrames();
    if (frameProvider_)
        frameProvider_->setFrameStrike(mainStrike, footnotes, bottomNotes, endnotes, mainLogicalPosition_);
}

bool VX_Old_LayoutManager::startNewFrame()
{
    const pf::Rect frame = frameProvider_ ? frameProvider_->getNextFrame() : pf::Rect{};
    if (frame.size.width <= 0 || frame.size.height <= 0) {
        // Lines cannot be set into nothing: each would take a page of its
        // own, or no character at all.
        VXLog_imp(1, "The old layout got a frame of no size (%g x %g); the layout ends", frame.size.width,
                  frame.size.height);
        badFrame_ = true;
        return false;
    }
    frameSetter_->setFrameSize(frame.size);
    pushLeftoverNotes();
    return true;
}

bool VX_Old_LayoutManager::changePage()
{
    handPage();
    if (!startNewFrame())
        return false;
    mainLineProvider_->setColumnWidth(frameSetter_->frameWidth());
    noteStatus_->startNewPageAndStoreState();
    return true;
}
