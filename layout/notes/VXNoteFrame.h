#pragma once
// A planned note frame as drawn: a strike box over the frame's lines whose
// offsets are those of the note's rendered text. Editors and views speak in
// offsets of the note's own text, so the frame moves every offset by the
// characters of the symbol and its suffix, which only the note's first
// frame shows.

#include "layout/notes/VXNoteLayoutImp.h"

#include "strikes/box/VXPrefixedStrikeBox.h"

class VXNoteFrame : public VXPrefixedStrikeBox {
public:
    static pf::Ref<VXNoteFrame> initWithBoxStrikesFlags(const pf::Rect& box, pf::Ref<VXStrike> strikes, uint8_t flags)
    {
        return pf::make<VXNoteFrame>(box, std::move(strikes), flags);
    }
    using VXPrefixedStrikeBox::VXPrefixedStrikeBox;

    void setNoteIsFirstFrame(VXNote* note, bool isFirstFrame);
    VXNote* note() const { return note_.get(); }
    VXNotePointer notePointer() const;

    // Whether the point falls on the note's symbol.
    bool clickIsInsideSymbol(pf::Point point) { return clickIsInsidePrefix(point); }
    // The symbol's rectangle in the frame's owner, or empty for a frame
    // that does not start the note.
    pf::Rect getSymbolRect() const;

    const char* className() const override { return "VXNoteFrame"; }

protected:
    uint64_t prefix() const override;

private:
    pf::Ref<VXNote> note_;
};
