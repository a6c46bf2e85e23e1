/*
 * Opens an SFNT face with FreeType, answers questions about its tables and glyphs, and hands it to
 * Cairo for drawing. The FreeType calls made here run under one process-wide lock. The FreeType
 * face is reference counted: the FontFace owns one reference and the Cairo face made by
 * cairoFontFace() owns a second, so either owner may go first.
 */
#include "pf/FontFace.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <mutex>

namespace pf {

namespace {

// Recursive, so a caller that holds lockFreeType() can still use methods such as copyTable(),
// which lock again on the same thread.
std::recursive_mutex& freeTypeLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// The process's FreeType library, made on first use and kept.
FT_Library freeTypeLibrary()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            made = nullptr;
        return made;
    }();
    return library;
}

const cairo_user_data_key_t kFaceKey{};

// Cairo keeps font faces in caches beyond their owner's life; each one holds
// its own reference to the FreeType face and drops it when Cairo is done.
void releaseFaceForCairo(void* data)
{
    std::lock_guard<std::recursive_mutex> guard(freeTypeLock());
    FT_Done_Face(static_cast<FT_Face>(data));
}

} // namespace

void FontFace::lockFreeType()
{
    freeTypeLock().lock();
}

void FontFace::unlockFreeType()
{
    freeTypeLock().unlock();
}

Ref<FontFace> FontFace::open(const QByteArray& path, int64_t index)
{
    std::lock_guard<std::recursive_mutex> guard(freeTypeLock());
    FT_Library library = freeTypeLibrary();
    if (!library)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.constData(), FT_Long(index), &face) != 0)
        return nullptr;
    if (!FT_IS_SFNT(face) || face->num_glyphs <= 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    return Ref<FontFace>(new FontFace(face, path, index));
}

FontFace::FontFace(FT_Face face, QByteArray path, int64_t index)
    : face_(face), path_(std::move(path)), index_(index), glyphCount_(uint32_t(face->num_glyphs))
{
}

FontFace::~FontFace()
{
    // Gives up this object's hold on the Cairo face. If Cairo still keeps it,
    // releaseFaceForCairo() drops the second FreeType reference later.
    if (cairoFace_)
        cairo_font_face_destroy(cairoFace_);
    std::lock_guard<std::recursive_mutex> guard(freeTypeLock());
    FT_Done_Face(face_);
}

QByteArray FontFace::copyTable(uint32_t tag) const
{
    std::lock_guard<std::recursive_mutex> guard(freeTypeLock());
    FT_ULong length = 0;
    // With no buffer and a length of 0, FreeType only reports the table's size, which the buffer
    // for the second call needs.
    if (FT_Load_Sfnt_Table(face_, tag, 0, nullptr, &length) != 0 || length == 0)
        return {};
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (FT_Load_Sfnt_Table(face_, tag, 0, reinterpret_cast<FT_Byte*>(bytes.data()), &length) != 0)
        return {};
    return bytes;
}

int32_t FontFace::unscaledAdvance(uint16_t glyph) const
{
    std::lock_guard<std::recursive_mutex> guard(freeTypeLock());
    FT_Fixed advance = 0;
    // Without scaling the advance comes in whole font units rather than as a 16.16 number, so it
    // needs no shift.
    if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) != 0)
        return 0;
    return int32_t(advance);
}

int32_t FontFace::outlineTop(uint16_t glyph) const
{
    std::lock_guard<std::recursive_mutex> guard(freeTypeLock());
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
        return 0;
    if (face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return 0;
    FT_BBox box;
    // The control box also covers off-curve points, so its top can lie above the curve itself.
    FT_Outline_Get_CBox(&face_->glyph->outline, &box);
    return int32_t(box.yMax);
}

uint16_t FontFace::glyphForName(const char* name) const
{
    std::lock_guard<std::recursive_mutex> guard(freeTypeLock());
    if (!FT_HAS_GLYPH_NAMES(face_))
        return 0;
    const FT_UInt glyph = FT_Get_Name_Index(face_, name);
    // A larger index does not fit 16 bits: 0x10005 would be cut to glyph 5, so it counts as none.
    return glyph <= 0xFFFF ? uint16_t(glyph) : 0;
}

cairo_font_face_t* FontFace::cairoFontFace() const
{
    std::lock_guard<std::recursive_mutex> guard(freeTypeLock());
    if (!cairoFace_) {
        cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(face_, FT_LOAD_NO_HINTING);
        // The second reference is taken before the release function is attached, so there is one
        // to drop whenever Cairo lets go. If attaching fails, it is given back by hand and nothing
        // is kept, so the next call tries again.
        FT_Reference_Face(face_);
        if (cairo_font_face_set_user_data(made, &kFaceKey, face_, releaseFaceForCairo) != CAIRO_STATUS_SUCCESS) {
            FT_Done_Face(face_);
            cairo_font_face_destroy(made);
            return nullptr;
        }
        cairoFace_ = made;
    }
    return cairoFace_;
}

} // namespace pf
