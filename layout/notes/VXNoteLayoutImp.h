#pragma once
// The note class of layout: a note that turns itself into its rendered text
// (its formatted symbol in front of its own text) and into line chunks at a
// frame width. The last two layouts (by number and width) stay with the
// note across flows; an edit of the note text drops only the chunks it
// touched, whose neighbours the next layout takes again through a
// VXNoteLineCache. The programs register this class (or the editor's
// subclass) as the concrete note class.

#include "layout/notes/VXEndnoteArray.h"
#include "layout/notes/VXNoteChunkRecords.h"

#include "foundation/records/VXOffsetShift.h"
#include "foundation/records/VXTextRecords.h"
#include "structures/notes/VXNote.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"

#include <cstdint>

class VXLayoutProcessOwner;
class VXNoteLineCache;
class VXTextVariableProvider;
class VXXRefMap;

// What a note's layout asks of the engine that lays the rendered note text
// out at the width, taking lines from the cache where it can.
struct VXNoteChunkLayoutRequest {
    const pf::AttributedString* renderedText = nullptr;
    double frameWidth = 0;
    VXNoteLineCache* lineCache = nullptr;
    VXTextVariableProvider* variableProvider = nullptr;
    VXXRefMap* xrefResolver = nullptr;
    VXLayoutProcessOwner* layoutOwner = nullptr;
    bool oldStyleLineSpacing = false;
    bool expandStoryPointsInline = false;
};

struct VXNoteChunkLayout {
    pf::Ref<pf::Array> chunks;   // VXLineChunk objects, offsets in the rendered text
    double firstChunkHeight = 0;
    double firstParagraphHeight = 0;
    double totalHeight = 0;
};

using VXNoteChunkLayouter = VXNoteChunkLayout (*)(const VXNoteChunkLayoutRequest& request);

// Which of a note's layouts a caller wants: the note's number and the width,
// what resolves its variables and references and owns the layout, and where
// the heights of all its chunks, of the first chunk and of the first
// paragraph go (each may be null).
struct VXNoteChunksAtWidth {
    uint64_t index = 0;
    double frameWidth = 0;
    VXTextVariableProvider* variableProvider = nullptr;
    VXXRefMap* xrefResolver = nullptr;
    VXLayoutProcessOwner* layoutOwner = nullptr;
    double* totalHeight = nullptr;
    double* firstChunkHeight = nullptr;
    double* firstParagraphHeight = nullptr;
    bool oldStyleLineSpacing = false;
    bool expandStoryPointsInline = false;
};

// The least pointer of a note, for searches by note: its identifier at the
// plain location pf::NotFound.
VXNotePointer VXNotePointerMakeMin(uint64_t runtimeID);

// One of the two layouts a note keeps.
struct VXNoteChunkCacheEntry {
    uint64_t fNoteIndex = ~uint64_t(0);   // all ones: unused
    double fFrameWidth = 0;
    uint64_t fStreamChangeCount = 0;
    bool fNeedToRecalc = true;
    pf::Ref<pf::Array> fChunks;
    nc_chunk_records_array* fChunkRecordArray = nullptr;
    double fFirstChunkHeight = 0;
    double fFirstParagraphHeight = 0;
    double fTotalHeight = 0;
};

class VXNoteLayoutImp : public VXNote {
public:
    static pf::Ref<VXNoteLayoutImp> initWithTextStreamRuntimeID(const pf::AttributedString* text, VXNoteStream* stream,
                                                               uint64_t runtimeID);
    // Makes every new note a VXNoteLayoutImp.
    static void registerAsConcreteNoteClass();
    // How a note's text becomes chunks: the layouter the program's layout
    // registers (the single-frame engine), unless a test sets another for a
    // while (none puts the registered one back).
    static void registerChunkLayouter(VXNoteChunkLayouter layouter);
    static void setChunkLayouter(VXNoteChunkLayouter layouter);
    static VXNoteChunkLayouter chunkLayouter();

    ~VXNoteLayoutImp() override;
    // Notes are not edited where this class is the note class (the
    // previews); VXNoteEditingImp gives its wrapper.
    VXString* vxStringWrapper() override { return nullptr; }
    void flushCaches() override;
    void setTextWithUndo(const pf::AttributedString* text) override;
    void setStreamWithUndo(VXNoteStream* stream) override;

    // ---- the rendered text
    // Characters in front of the note's own text: the symbol, and its
    // suffix (a tab or a space) when the stream has one.
    uint64_t prefixCharacterCount() const override;
    pf::Ref<pf::Dictionary> referenceSymbolAttributesWithSurroundingAttributes(const pf::Dictionary* surrounding) const;
    pf::Ref<pf::AttributedString> generateReferenceSymbolStringWithIndexBaseAttributes(uint64_t index,
                                                                                      const pf::Dictionary* base) const;
    QString noteSymbolNoFormatWithNoteIndex(uint64_t index);
    pf::Ref<pf::MutableAttributedString> generateNoteTextWithIndex(uint64_t index) const;

    // ---- chunks
    // The chunks of the note numbered `index` at the width; they stay the
    // note's, valid until the next call for this note.
    pf::Array* generateChunksForIndexFrameWidth(const VXNoteChunksAtWidth& wanted);
    // Whether none of the notes was edited since it was last laid out (its
    // text damaged, its layouts dropped). A flow asks of every note waiting
    // at each page it may keep, so the few notes edited are listed rather
    // than each note asked.
    static bool noneEditedSinceLaidOut(const VXWaitingEndnotes& notes);

    // ---- damage, in offsets of the note's own text
    void demageRendering(VXTextModelDemage damage);
    void addRefreshRange(pf::Range range);
    void clearLineCache();

    // The chunks of the layout used last, or none (logged) when it is stale.
    pf::Array* grabLastNoteChunkCache();
    QString lastNoteSymbolNoFormat();
    pf::Ref<pf::MutableAttributedString> lastFullNoteText() const;
    const VXNoteChunkCacheEntry& cacheEntry(int i) const { return new_LineCache_[i]; }

    // ---- where the reference was set
    VXTextLocation lastRenderedTextLocation() const;
    void setRenderedLocalTextLocation(VXTextLocation location);
    void setRenderedGlobalLineOffset(uint64_t offset) { renderedGlobalLineOffset_.set(offset); }
    // The offset its kept page holds for the reference's line, following
    // the page's shift with it.
    void setRenderedGlobalLineOffset(const VXShiftedOffset& offset) { renderedGlobalLineOffset_ = offset; }
    uint64_t renderedGlobalLineOffset() const { return renderedGlobalLineOffset_.value(); }
    // A page that stops following its shift leaves the note's offset where
    // it stands, if the note still takes it from that page (a flow may have
    // told it of another place since).
    void holdRenderedGlobalLineOffsetFollowing(const VXOffsetShift* shift)
    {
        if (shift && renderedGlobalLineOffset_.follows(shift))
            renderedGlobalLineOffset_.follow(nullptr);
    }
    VXTextLocation renderedLocalTextLocation() const { return renderedLocalTextLocation_; }
    VXNotePointer notePointer() const;

    const char* className() const override { return "VXNoteLayoutImp"; }

    // Use initWithTextStreamRuntimeID; public only for pf::make.
    VXNoteLayoutImp(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID);

private:
    uint64_t streamChangeCount() const;
    bool entryMatches(const VXNoteChunkCacheEntry& entry, uint64_t index, double width, uint64_t changeCount) const;
    void recalcLineCacheWithRecord(VXNoteChunkCacheEntry& entry, uint64_t index, double width,
                                   const VXNoteChunkLayoutRequest& request);
    void renderChunks(VXNoteChunkCacheEntry& entry, uint64_t index, VXNoteChunkLayoutRequest request);
    void applyDamageToEntry(VXNoteChunkCacheEntry& entry, VXTextModelDemage damage);
    static void releaseEntry(VXNoteChunkCacheEntry& entry);
    // Lists the note as edited, or takes it off the list once a layout is
    // made again (dropping the other if it is stale).
    void listAsEdited();
    void unlistOnceLaidOut();

    VXNoteChunkCacheEntry new_LineCache_[2];
    uint64_t cache_nsnf_NoteIndex_ = ~uint64_t(0);
    uint64_t cache_nsnf_StreamChangeCount_ = 0;
    QString cache_nsnf_String_;
    VXTextLocation renderedLocalTextLocation_;
    VXShiftedOffset renderedGlobalLineOffset_;
};
