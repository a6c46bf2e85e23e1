/*
 * Reads the glyph classes and mark attachment classes of a GDEF table once, when the handle is
 * made, and folds them into one array of class bits indexed by glyph ID. Shaping then only indexes
 * that array: VXGDEF_ProcessGlyphs stores the bits in each glyph and can number the bases along
 * the way. The handle either borrows the font's bytes or owns a malloc'd buffer, and
 * VXGDEF_Dispose handles both.
 */
#include "typesetting/opentype/VXGDEF.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A class definition at a header offset: absent for a null offset (0, or the
// 0xFFFF some tools write) or a format this reader does not know.
size_t classDefAt(const VXGDEF& gdef, size_t headerOffset, VXOTClassDefProc* proc, VXOTFault fault,
                  const char* message)
{
    const VXOTBytes t = gdef.view();
    const uint16_t offset = t.u16(headerOffset);
    *proc = GenericClassDefProc;
    if (offset == 0 || offset == 0xFFFF)
        return 0;
    const uint16_t format = t.u16(offset);
    if (format == 1) {
        *proc = ClassDefFormat1LookupGlyphClass;
    } else if (format == 2) {
        *proc = ClassDefFormat2LookupGlyphClass;
    } else {
        // An unknown format counts as an absent table: the offset returned is 0 and the generic
        // proc stays in place.
        if (VXOTFirstFault(t, fault))
            VXLog_imp(1, message, int(format));
        return 0;
    }
    return offset;
}

// One past the highest glyph a class definition names (0 when absent);
// reads outside the table answer 0 and so name nothing.
uint32_t classDefLimit(const VXGDEF& gdef, size_t classDef)
{
    if (classDef == 0)
        return 0;
    const VXOTBytes t = gdef.view();
    if (t.u16(classDef) == 1) {
        // Format 1 lists consecutive glyphs from a start glyph: start 10 with count 5 gives 15.
        // Start 65000 with count 1000 would give 66000, so the limit is cut to 65536, the number
        // of possible glyph IDs.
        const uint32_t end = uint32_t(t.u16(classDef + 2)) + t.u16(classDef + 4);
        return end > 0x10000 ? 0x10000 : end;
    }
    // classDefAt lets through only formats 1 and 2, so this is format 2. Every range's end glyph
    // is checked, so the limit does not depend on the ranges being sorted; a highest end of 200
    // gives 201.
    uint32_t limit = 0;
    const uint16_t ranges = t.u16(classDef + 2);
    for (uint32_t i = 0; i < ranges; ++i)
        limit = std::max(limit, uint32_t(t.u16(classDef + 4 + 6 * size_t(i) + 2)) + 1);
    return limit;
}

uint16_t glyphDefinitionFromClasses(uint16_t glyphClass, uint16_t attachClass)
{
    switch (glyphClass) {
    case 1:
        return VXGlyphClassBase;
    case 2:
        return VXGlyphClassLigature;
    case 3:
        // The attachment class goes in the high byte, above the class bits: attachment class 3
        // adds 0x0300.
        return uint16_t(VXGlyphClassMark | ((attachClass & 0xFF) << 8));
    case 4:
        return VXGlyphClassComponent;
    default:
        return 0;
    }
}

}   // namespace

namespace {

VXGDEF* makeGDEF(VXFontTableSpan table, uint8_t* owned)
{
    auto* gdef = new VXGDEF{table, owned, 0, 0, 0, GenericClassDefProc, GenericClassDefProc, {}};
    gdef->glyphClassDef = classDefAt(*gdef, 4, &gdef->glyphClassOf, VXOTFaultGDEFClassDef,
                                     "Unknown GDEF class def table format");
    gdef->markAttachClassDef = classDefAt(*gdef, 10, &gdef->markAttachClassOf, VXOTFaultGDEFMarkAttachClassDef,
                                          "Unknown GDEF mark attchment def table %d:");
    // A glyph past every glyph the glyph classes name has no class, whatever
    // its attachment class says.
    if (gdef->glyphClassDef != 0) {
        const VXOTBytes t = gdef->view();
        // Both tables are read for every glyph at once, the glyph classes
        // into the definitions themselves.
        std::vector<uint16_t>& definitions = gdef->definitions;
        // The array holds raw class numbers until the loop below turns each one into class bits in
        // place. Its size also bounds how many attachment classes are read.
        definitions.resize(classDefLimit(*gdef, gdef->glyphClassDef));
        VXOTReadClasses(t, gdef->glyphClassDef, gdef->glyphClassOf, 0, definitions);
        std::vector<uint16_t> attachClasses(gdef->markAttachClassDef ? definitions.size() : 0);
        VXOTReadClasses(t, gdef->markAttachClassDef, gdef->markAttachClassOf, 0, attachClasses);
        for (size_t g = 0; g < definitions.size(); ++g)
            definitions[g] = glyphDefinitionFromClasses(definitions[g], attachClasses.empty() ? 0 : attachClasses[g]);
    }
    return gdef;
}

}   // namespace

VXGDEF* VXGDEF_AllocWithBufferNoCopy(uint8_t* table, size_t size)
{
    return table ? makeGDEF(VXFontTableSpan(table, size), table) : nullptr;
}

VXGDEF* VXGDEF_AllocWithSpan(VXFontTableSpan table)
{
    return table.empty() ? nullptr : makeGDEF(table, nullptr);
}

void VXGDEF_Dispose(VXGDEF* gdef)
{
    if (!gdef)
        return;
    // Null for a handle made from a span, where free does nothing and the font keeps its bytes.
    std::free(gdef->owned);
    delete gdef;
}

uint16_t VXGDEF_GlyphDefinition(const VXGDEF* gdef, uint16_t glyph)
{
    if (!gdef || glyph >= gdef->definitions.size())
        return 0;
    return gdef->definitions[glyph];
}

void VXGDEF_ProcessGlyphs(const VXGDEF* gdef, VXGGGlyph* glyphs, uint64_t count, bool setBaseIndex)
{
    uint64_t bases = 0;
    for (uint64_t i = 0; i < count; ++i) {
        VXGGGlyph& g = glyphs[i];
        g.fGlyphDefinition = VXGDEF_GlyphDefinition(gdef, g.fGlyphGID);
        if (!setBaseIndex)
            continue;
        const bool joiner = (g.fGlyphUnicode == 0x200C || g.fGlyphUnicode == 0x200D)
            && g.fGlyphDefinition == VXGlyphClassBase;
        // Counting comes before storing, so a base gets its own number and the marks after it
        // share it: base, mark, base gives 1, 1, 2. A mark before any base gets 0.
        if (!(g.fGlyphDefinition & VXGlyphClassMark) && !joiner)
            ++bases;
        g.fBaseIndex = bases;
    }
}
