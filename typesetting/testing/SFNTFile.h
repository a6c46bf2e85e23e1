#pragma once
// A reader of the table directory of a whole font file (an SFNT: TrueType or
// OpenType outlines), for the tests and the fuzz target, which start from a
// file's bytes: the program reads its tables from the loaded face. A
// directory record whose bytes do not lie inside the file counts as absent.

#include "typesetting/fonts/VXFontTableSpan.h"

#include "pf/Object.h"

#include <QByteArray>

#include <cstdint>

class VXSFNTFile : public pf::Object {
public:
    static pf::Ref<VXSFNTFile> initWithFileData(const QByteArray& file);

    // The table's length, copying its bytes into destination when one is
    // given (it must hold the length); 0 when the directory has no such table.
    uint64_t getTableBuffer(uint32_t tag, void* destination) const;
    // A copy of the table, or empty data when there is none.
    QByteArray copyTableAsData(uint32_t tag) const;
    // The table's bytes inside the file (valid while this object lives).
    VXFontTableSpan tableSpan(uint32_t tag) const;

    const char* className() const override { return "VXSFNTFile"; }

private:
    explicit VXSFNTFile(const QByteArray& file) : file_(file) {}
    QByteArray file_;
};
