#pragma once
// What a text editor asks of each of its attribute facets (character,
// paragraph, list, section, page) and what the palettes behind them will
// answer: the facet hears of selection and text changes, registers with its
// palettes and style managers, adjusts their status, copies and pastes its
// kind of attributes and may take a key equivalent. A blocker facet stands
// in where an editor must offer no attributes of a kind.

#include "foundation/ui/VXInterfaceAdditions.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXPasteboard;

inline const QString VXCharacterAttributesEditorKey = QStringLiteral("VXCharacterAttributesEditorKey");
inline const QString VXParagraphAttributesEditorKey = QStringLiteral("VXParagraphAttributesEditorKey");
inline const QString VXListAttributesEditorKey = QStringLiteral("VXListAttributesEditorKey");
inline const QString VXSectionAttributesEditorKey = QStringLiteral("VXSectionAttributesEditorKey");
inline const QString VXPageAttributesEditorKey = QStringLiteral("VXPageAttributesEditorKey");

// Modifier keys held with a key equivalent (named apart from the menus'
// modifier bits of VXContextualActionMenus.h, which have other values).
enum : uint32_t {
    VXKeyEquivalentShift = 1u << 0,
    VXKeyEquivalentCommand = 1u << 1,
};

// A key press offered to the facets before it is typed.
struct VXKeyEquivalentEvent {
    VXKeyEvent key;
    uint32_t modifiers = 0;
};

class VXAttributesEditor : public pf::Object {
public:
    virtual void selectionChanged(const QString& key) { (void)key; }
    virtual void stringModelChanged(const QString& key) { (void)key; }
    virtual void registerWithManagers(const QString& key) { (void)key; }
    virtual void resignWithManagers(const QString& key) { (void)key; }
    virtual void statusAdjust(const QString& key) { (void)key; }
    virtual void copyRelevantAttributesToPasteboard(VXPasteboard* pasteboard, const QString& editorKey)
    {
        (void)pasteboard;
        (void)editorKey;
    }
    virtual bool canCopyRelevantAttributes(const QString& key) const
    {
        (void)key;
        return false;
    }
    // True when the pasteboard held this kind's attributes and they were
    // applied.
    virtual bool tryToPasteRelevantAttributesFromPasteboard(VXPasteboard* pasteboard, const QString& editorKey)
    {
        (void)pasteboard;
        (void)editorKey;
        return false;
    }
    virtual bool isBlocker() const { return false; }
    // True when the facet handled the key.
    virtual bool performKeyEquivalent(const VXKeyEquivalentEvent& event)
    {
        (void)event;
        return false;
    }

    const char* className() const override { return "VXAttributesEditor"; }
};

// The facet of a kind an editor does not offer.
class VXBlockerAttributesEditor : public VXAttributesEditor {
public:
    bool isBlocker() const override { return true; }
    const char* className() const override { return "VXBlockerAttributesEditor"; }
};
