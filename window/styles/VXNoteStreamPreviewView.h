#pragma once
// A small sample of how a note stream looks on a page: a line of body text
// with the reference symbol, the stream's separator, and a note with its
// symbol, suffix and text, all set with the document's own typesetting.
// The rendering is an immutable layout of the three pieces for one stream
// and one width; the view makes a new one on every refresh, since the
// stream it shows changes in place while its settings are edited.

#include "pf/AttributedString.h"
#include "pf/Geometry.h"
#include "pf/Object.h"
#include "pf/ui/View.h"

#include <cstdint>

class VXDivider;
class VXNoteStream;

class VXNoteStreamPreviewViewRendering : public pf::Object {
public:
    // Empty (no strings, zero rectangles) without a stream. The rectangles
    // are in the view's flipped coordinates: the three parts hang from the
    // top, reference line first; a taller area leaves its rest below.
    VXNoteStreamPreviewViewRendering(VXNoteStream* stream, pf::Size enclosingSize);

    // The sample body line with the reference symbol of the note numbered
    // `noteIndex` in place of its "@".
    static pf::Ref<pf::AttributedString> referenceLineStringWithStreamNoteIndex(VXNoteStream* stream, uint64_t noteIndex);
    // The sample note numbered `noteIndex` as note layout makes it: the
    // note symbol (from the stream's start), the suffix, the text.
    static pf::Ref<pf::AttributedString> noteTextWithStreamNoteIndex(VXNoteStream* stream, uint64_t noteIndex);

    const pf::AttributedString* referenceString() const { return referenceString_.get(); }
    const pf::AttributedString* noteString() const { return noteString_.get(); }
    VXDivider* divider() const { return divider_.get(); }
    pf::Rect bounds() const { return bounds_; }
    pf::Rect referenceRect() const { return referenceRect_; }
    pf::Rect dividerRect() const { return dividerRect_; }
    pf::Rect noteRect() const { return noteRect_; }

    const char* className() const override { return "VXNoteStreamPreviewViewRendering"; }

private:
    pf::Ref<pf::AttributedString> referenceString_;
    pf::Ref<pf::AttributedString> noteString_;
    pf::Ref<VXDivider> divider_;
    pf::Rect bounds_{};
    pf::Rect referenceRect_{};
    pf::Rect dividerRect_{};
    pf::Rect noteRect_{};
};

class VXNoteStreamPreviewView : public pf::ui::View {
public:
    explicit VXNoteStreamPreviewView(const pf::Rect& frame);

    VXNoteStream* noteStream() const { return noteStream_.get(); }
    // Refreshes only for another stream.
    void setNoteStream(VXNoteStream* stream);
    // A new rendering for the stream at the width of the area the view was
    // given; the view takes the rendering's height.
    void refresh();
    const VXNoteStreamPreviewViewRendering* rendering() const { return rendering_.get(); }

    bool isFlipped() const override { return true; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    pf::Ref<VXNoteStream> noteStream_;
    pf::Ref<VXNoteStreamPreviewViewRendering> rendering_;
    pf::Size area_{};
};
