#pragma once
// What a text editor asks of each of its attribute facets (character,
// paragraph, list, section, page) and what the palettes behind them will
// answer: the facet hears of selection and text changes, registers with its
// palettes and style managers, and adjusts their status. The character
// attributes editor and the palettes come with their own layers; a blocker
// facet stands in where an editor must offer no attributes of a kind.

#include "pf/Object.h"

#include <QString>

inline const QString VXCharacterAttributesEditorKey = QStringLiteral("VXCharacterAttributesEditorKey");
inline const QString VXParagraphAttributesEditorKey = QStringLiteral("VXParagraphAttributesEditorKey");
inline const QString VXListAttributesEditorKey = QStringLiteral("VXListAttributesEditorKey");
inline const QString VXSectionAttributesEditorKey = QStringLiteral("VXSectionAttributesEditorKey");
inline const QString VXPageAttributesEditorKey = QStringLiteral("VXPageAttributesEditorKey");

class VXAttributesEditor : public pf::Object {
public:
    virtual void selectionChanged(const QString& key) { (void)key; }
    virtual void stringModelChanged(const QString& key) { (void)key; }
    virtual void registerWithManagers(const QString& key) { (void)key; }
    virtual void resignWithManagers(const QString& key) { (void)key; }
    virtual void statusAdjust(const QString& key) { (void)key; }
    virtual bool canCopyRelevantAttributes(const QString& key) const
    {
        (void)key;
        return false;
    }
    virtual bool isBlocker() const { return false; }

    const char* className() const override { return "VXAttributesEditor"; }
};

// The facet of a kind an editor does not offer.
class VXBlockerAttributesEditor : public VXAttributesEditor {
public:
    bool isBlocker() const override { return true; }
    const char* className() const override { return "VXBlockerAttributesEditor"; }
};
