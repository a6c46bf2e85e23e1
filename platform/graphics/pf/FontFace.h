#pragma once
// One face of an installed font file, loaded with FreeType. The face is only
// a source of raw table bytes, glyph counts, unscaled advances and outlines;
// everything the tables mean is read by the typesetting layer itself.
//
// FreeType's library object is shared by the process and is not safe for
// concurrent use, so every call into it is made under one lock.

#include "pf/Object.h"

#include <QByteArray>

#include <cstdint>

typedef struct FT_FaceRec_* FT_Face;
typedef struct _cairo_font_face cairo_font_face_t;

namespace pf {

class FontFace : public Object {
public:
    // The face at index of the file; none when FreeType cannot load it or
    // the file is not an SFNT (TrueType or OpenType) font.
    static Ref<FontFace> open(const QByteArray& path, int64_t index);
    ~FontFace() override;

    uint32_t glyphCount() const { return glyphCount_; }
    const QByteArray& path() const { return path_; }
    int64_t index() const { return index_; }

    // A copy of the table's bytes; empty when the face has no such table.
    QByteArray copyTable(uint32_t tag) const;
    // The unhinted advance of a glyph in font units; 0 for a glyph that
    // FreeType cannot load.
    int32_t unscaledAdvance(uint16_t glyph) const;
    // The highest point of a glyph's outline in font units (0 without one).
    int32_t outlineTop(uint16_t glyph) const;
    // The glyph of a PostScript glyph name as the font's own glyph naming
    // gives it (CFF charsets included); 0 when there is none.
    uint16_t glyphForName(const char* name) const;

    // The face as Cairo draws it; made on first use and kept.
    cairo_font_face_t* cairoFontFace() const;
    // The FreeType face for callers that compare with FreeType (tests,
    // benchmarks). Calls into it must hold lockFreeType().
    FT_Face ftFace() const { return face_; }
    static void lockFreeType();
    static void unlockFreeType();

    const char* className() const override { return "pf::FontFace"; }

private:
    FontFace(FT_Face face, QByteArray path, int64_t index);

    FT_Face face_;
    QByteArray path_;
    int64_t index_;
    uint32_t glyphCount_;
    mutable cairo_font_face_t* cairoFace_ = nullptr;
};

} // namespace pf
