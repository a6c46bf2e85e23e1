#pragma once
// The popups of note streams and note styles: numbering, position,
// separator line, splitting, reference symbol format, note symbol format with
// its suffix, symbol type, and the streams of a document. Each item stands
// for its value; a value no item stands for selects nothing.

#include "attributes/enums/VXNoteEnums.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteSymbolFormatAndSuffix.h"
#include "controls/popups/VXAttributePopups.h"

// One item per value of the class in its menu order, titled by the value.
template <class Value>
class VXNoteEnumPopup : public VXValuePopup<Value> {
public:
    explicit VXNoteEnumPopup(const pf::Rect& frame) : VXValuePopup<Value>(frame) { awakeFromNib(); }
    void awakeFromNib()
    {
        this->removeAllItems();
        const pf::Ref<pf::Array> values = Value::allInstancesInMenuOrder();
        for (const pf::Ref<pf::Object>& value : *values)
            if (auto* instance = dynamic_cast<Value*>(value.get()))
                VXAddValueItem(this->menu(), instance->stringDescription(), value);
    }
};

class VXNoteIndexingTypePopup : public VXNoteEnumPopup<VXNoteIndexingType> {
public:
    using VXNoteEnumPopup::VXNoteEnumPopup;
    VXNoteIndexingType* indexingType() const { return value(); }
    void setIndexingType(const VXNoteIndexingType* type) { setValue(type); }
};

class VXNotePositionPopup : public VXNoteEnumPopup<VXNotePosition> {
public:
    using VXNoteEnumPopup::VXNoteEnumPopup;
    VXNotePosition* notePosition() const { return value(); }
    void setNotePosition(const VXNotePosition* position) { setValue(position); }
};

class VXNoteSeperatorPlacementPopup : public VXNoteEnumPopup<VXNoteSeperatorPlacement> {
public:
    using VXNoteEnumPopup::VXNoteEnumPopup;
    VXNoteSeperatorPlacement* noteSeperatorPlacement() const { return value(); }
    void setNoteSeperatorPlacement(const VXNoteSeperatorPlacement* placement) { setValue(placement); }
};

class VXNoteSplittingPermissionPopup : public VXNoteEnumPopup<VXNoteSplittingPermission> {
public:
    using VXNoteEnumPopup::VXNoteEnumPopup;
    VXNoteSplittingPermission* noteSplittingPermission() const { return value(); }
    void setNoteSplittingPermission(const VXNoteSplittingPermission* permission) { setValue(permission); }
};

class VXReferenceNoteSymbolFormatPopup : public VXNoteEnumPopup<VXNoteSymbolFormat> {
public:
    using VXNoteEnumPopup::VXNoteEnumPopup;
    VXNoteSymbolFormat* noteSymbolFormat() const { return value(); }
    void setNoteSymbolFormat(const VXNoteSymbolFormat* format) { setValue(format); }
};

// The five formats alone, then with a tab, then with a space after them.
class VXNoteNoteSymbolFormatPopup : public VXValuePopup<VXNoteSymbolFormatAndSuffix> {
public:
    explicit VXNoteNoteSymbolFormatPopup(const pf::Rect& frame);
    void awakeFromNib();
    VXNoteSymbolFormatAndSuffix* noteSymbolFormatAndSuffix() const { return value(); }
    // The item of an equal value: the pairs are made anew, not shared.
    void setNoteSymbolFormatAndSuffix(const VXNoteSymbolFormatAndSuffix* value);
};

// The symbol types grouped by script, each titled with its first numbers.
class VXNoteSymbolTypePopup : public VXValuePopup<VXNoteSymbolType> {
public:
    explicit VXNoteSymbolTypePopup(const pf::Rect& frame);
    void awakeFromNib();
    VXNoteSymbolType* noteSymbolType() const { return value(); }
    void setNoteSymbolType(const VXNoteSymbolType* type) { setValue(type); }
};

class VXNoteStreamPopup : public VXValuePopup<VXNoteStream> {
public:
    using VXValuePopup::VXValuePopup;
    VXNoteStream* noteStream() const { return value(); }
    // One item per stream, in the given order.
    void setStreams(const pf::Array* streams);
};

// The note styles of a style set, then any extra styles after a separator;
// the style the selection overrides shows a "+" after its name.
class VXNoteStylePopup : public VXValuePopup<VXNoteStyle> {
public:
    using VXValuePopup::VXValuePopup;
    void awakeFromNib() { buildMenu(nullptr); }
    VXStyleSet* styleSet() const { return styleSet_.get(); }
    // Builds the menu again (without extra styles) when the set changes.
    void setStyleSet(VXStyleSet* styleSet);
    void buildMenu(const pf::Array* extraStyles);
    void adjustMenuForStyleHasOverrides(const VXNoteStyle* style, bool hasOverrides);
    VXNoteStyle* noteStyle() const { return value(); }
    void setNoteStyleHasOverrides(const VXNoteStyle* style, bool hasOverrides);

private:
    pf::Ref<VXStyleSet> styleSet_;
};
