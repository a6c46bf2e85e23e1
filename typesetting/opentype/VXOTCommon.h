// The common formats of the layout tables: Coverage, ClassDef, ValueRecord
// and Anchor, and the rule by which a lookup's flag skips glyphs. Offsets are
// positions in the table (VXOTBytes); every read is bounds-checked there.
#pragma once

#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/opentype/VXOTBytes.h"

#include <cstdint>
#include <span>

constexpr uint16_t VXOTNotCovered = 0xFFFF;

// The coverage index of a glyph in the Coverage table at `coverage`, or
// VXOTNotCovered.
uint16_t GetCoverageIndex(const VXOTBytes& t, size_t coverage, uint16_t glyph);

// A ClassDef reader: the class of a glyph, 0 when the table does not list it.
using VXOTClassDefProc = uint16_t (*)(const VXOTBytes& t, size_t classDef, uint16_t glyph);
uint16_t ClassDefFormat1LookupGlyphClass(const VXOTBytes& t, size_t classDef, uint16_t glyph);
uint16_t ClassDefFormat2LookupGlyphClass(const VXOTBytes& t, size_t classDef, uint16_t glyph);
uint16_t GenericClassDefProc(const VXOTBytes& t, size_t classDef, uint16_t glyph);   // always 0
// The reader for the table's format; an unknown format logs and gets the
// reader that answers 0.
VXOTClassDefProc GetClassDefTable(const VXOTBytes& t, size_t classDef);
uint16_t GetGlyphClass(const VXOTBytes& t, size_t classDef, uint16_t glyph);
// The classes `reader` gives the glyphs from `first` on, one for each element
// of `classes` (first + classes.size() <= 65,536), as it would answer them one
// by one. Tables built from whole glyph arrays ask for every glyph a class
// table names: format 2 is searched once per stretch of glyphs between its
// ranges' bounds, not once per glyph.
void VXOTReadClasses(const VXOTBytes& t, size_t classDef, VXOTClassDefProc reader, uint32_t first,
                     std::span<uint16_t> classes);
// The class from a ClassDef at an offset from base; a null offset gives 0.
uint16_t VXOTClassAtOffset(const VXOTBytes& t, size_t base, uint16_t offset, uint16_t glyph);

// ValueRecord: the number of 16-bit fields a format has, and the placement
// and advance fields of a record (device tables are not read).
uint16_t ValueRecordSize(uint16_t valueFormat);
VXGGValueRecord ResolveValueRecord(const VXOTBytes& t, uint16_t valueFormat, size_t record);

// An Anchor's x and y (the fields every format shares), or false for a null
// offset.
bool VXOTReadAnchor(const VXOTBytes& t, size_t base, uint16_t offset, VXGGAnchor* anchor);

// The lookup-flag rule: a glyph of class bits D is skipped by a lookup with
// flag F when they share a class bit, or when F asks for one mark attachment
// class and the glyph is a mark of another.
inline bool VXOTSkipsGlyph(uint16_t flag, uint16_t definition)
{
    if (definition & flag & 0xFF)
        return true;
    return flag >= 256 && (definition & VXGlyphClassMark) && (definition >> 8) != (flag >> 8);
}
