#pragma once
// The decoration of a note symbol and what follows it, offered to the user
// as one choice ("Round Brackets (#) + Tab").

#include "attributes/enums/VXNoteEnums.h"

#include "pf/Array.h"

class VXNoteSymbolFormatAndSuffix : public pf::Object {
public:
    VXNoteSymbolFormatAndSuffix(VXNoteSymbolFormat* format, VXNoteSymbolSuffix* suffix)
        : symbolFormat_(format), suffix_(suffix)
    {
    }
    static pf::Ref<VXNoteSymbolFormatAndSuffix> formatAndSuffixWithFormatSuffix(VXNoteSymbolFormat* format,
                                                                               VXNoteSymbolSuffix* suffix)
    {
        return pf::make<VXNoteSymbolFormatAndSuffix>(format, suffix);
    }
    // Every suffix with every format, the suffixes in order, a null entry
    // (shown as a separator) between two suffixes' groups.
    static pf::Ref<pf::Array> allInstancesInMenuOrder();

    VXNoteSymbolFormat* symbolFormat() const { return symbolFormat_.get(); }
    VXNoteSymbolSuffix* suffix() const { return suffix_.get(); }
    QString stringDescription() const;

    // Both members identical (the enumerations have shared instances).
    bool isEqualToNoteSymbolFormatAndSuffix(const VXNoteSymbolFormatAndSuffix* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXNoteSymbolFormatAndSuffix"; }
    QString description() const override { return stringDescription(); }

private:
    pf::Ref<VXNoteSymbolFormat> symbolFormat_;
    pf::Ref<VXNoteSymbolSuffix> suffix_;
};
