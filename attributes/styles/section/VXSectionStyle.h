#pragma once
// The style of the column layout of a section: columns and their balance,
// the gutter and its line, the background, the space above the columns and
// the line numbering. A section refers to it under "sectionStyleKey" and may
// override each value under the keys of allSectionOverrideKeys.

#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/styles/VXBracketedStyle.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/colors/VXColor.h"
#include "attributes/values/VXFloat.h"
#include "attributes/styles/section/VXLineNumbering.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"

#include "pf/Number.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXSectionStyle : public VXBracketedStyle {
public:
    struct Values {
        pf::Ref<pf::Number> columnCount;
        pf::Ref<VXBool> balanceColumns;
        pf::Ref<VXFloat> gutterWidth;
        pf::Ref<VXStrokeType> gutterLineType;
        pf::Ref<VXColor> gutterLineColor;
        pf::Ref<VXFloat> gutterLineWidth;
        pf::Ref<VXFloat> gutterLineTopDistance;
        pf::Ref<VXFloat> gutterLineBottomDistance;
        pf::Ref<VXBackgroundColor> backgroundColor;
        pf::Ref<VXFloat> spaceAboveColumn;
        pf::Ref<VXLineNumbering> lineNumbering;
    };

    VXSectionStyle(const QString& name, const QString& styleID, Values values);
    // The designated initialiser, with the values as one record.
    static pf::Ref<VXSectionStyle> initWithNameStyleIDValues(const QString& name, const QString& styleID, Values values)
    {
        return pf::make<VXSectionStyle>(name, styleID, std::move(values));
    }
    // One balanced column, gutter 11 pt without a line, clear background,
    // no space above, no line numbering; a new ID.
    static pf::Ref<VXSectionStyle> initWithSectionStyleName(const QString& name);
    static pf::Ref<VXSectionStyle> initWithSectionStyleUniqueID(const VXSectionStyle* style, bool uniqueID);
    static Values defaultValues();
    // Shared, made on first use.
    static VXSectionStyle* defaultSectionStyle();
    static QString generateUniqueStyleID() { return VXGenerateUniqueStyleID(VXStyleKind::Section); }
    static void setStyleContextOverride(VXStyleContext* context)
    {
        VXSetStyleContextOverride(VXStyleKind::Section, context);
    }

    static QString pooledObjectTag() { return VXSectionStylePooledObjectType; }
    static QString pooledObjectPrefix() { return VXSectionStylePooledObjectPrefix; }

    VXStyleKind styleKind() const override { return VXStyleKind::Section; }
    const Values& values() const { return values_; }
    const QString& name() const { return styleName(); }
    void setName(const QString& name) { setStyleName(name); }

    pf::Number* columnCount() const { return values_.columnCount.get(); }
    VXBool* balanceColumns() const { return values_.balanceColumns.get(); }
    VXFloat* gutterWidth() const { return values_.gutterWidth.get(); }
    VXStrokeType* gutterLineType() const { return values_.gutterLineType.get(); }
    VXColor* gutterLineColor() const { return values_.gutterLineColor.get(); }
    VXFloat* gutterLineWidth() const { return values_.gutterLineWidth.get(); }
    VXFloat* gutterLineTopDistance() const { return values_.gutterLineTopDistance.get(); }
    VXFloat* gutterLineBottomDistance() const { return values_.gutterLineBottomDistance.get(); }
    VXBackgroundColor* backgroundColor() const { return values_.backgroundColor.get(); }
    VXFloat* spaceAboveColumn() const { return values_.spaceAboveColumn.get(); }
    VXLineNumbering* lineNumbering() const { return values_.lineNumbering.get(); }

    // Each marks a rendering change when it stores. Count, gutter colour,
    // background, space above and line numbering store only a value that is
    // not equal; the others store anything that is not the same object.
    void setColumnCount(pf::Number* value);
    void setBalanceColumns(VXBool* value);
    void setGutterWidth(VXFloat* value);
    void setGutterLineType(VXStrokeType* value);
    void setGutterLineColor(VXColor* value);
    void setGutterLineWidth(VXFloat* value);
    void setGutterLineTopDistance(VXFloat* value);
    void setGutterLineBottomDistance(VXFloat* value);
    void setBackgroundColor(VXBackgroundColor* value);
    void setSpaceAboveColumn(VXFloat* value);
    void setLineNumbering(VXLineNumbering* value);

    // The value an override key addresses; none for any other key.
    pf::Object* attributeForKey(const QString& key) const;
    // The setter the key addresses; other keys are ignored.
    void applyOverrideForKey(pf::Object* value, const QString& key);
    // Every override present, in key-list order; with force, marks a change
    // even when nothing changed. Opens no bracket of its own.
    void applySectionOverridesFromDictionaryForceNotification(const pf::Dictionary* overrides, bool force);
    void applyOverridesFromDictionary(const pf::Dictionary* overrides)
    {
        applySectionOverridesFromDictionaryForceNotification(overrides, false);
    }
    // Always an array (empty when no key qualifies).
    pf::Ref<pf::Array> collectRedundentOverrideKeys(const pf::Dictionary* attributes) const override;

    bool isEqualToSectionStyleIgnoreNameIgnoreID(const VXSectionStyle* other, bool ignoreName, bool ignoreID) const;
    bool applyStyle(const VXStyle* other) override;
    pf::Ref<VXStyle> copyStyle(bool newID) const override { return initWithSectionStyleUniqueID(this, newID); }
    bool isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    QString description() const override;

    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Older archives, by the stored version of "VXSectionStyle" (current 1).
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    template <class T> void storeIfNotSameObject(pf::Ref<T>& field, T* value);
    template <class T> void storeIfNotEqual(pf::Ref<T>& field, T* value);

    Values values_;
};
