// Where the shaping pipeline gets the glyphers of inline elements that draw
// themselves (a variable's or date's text, hidden text, bookmarks, index
// marks, inline images, text boxes, wrapped graphics). The glyphers live in
// the layer that draws; it installs its maker at start-up. Until there is
// one (or where it answers none) such glyphs keep the glyph they were
// pushed with.
#pragma once

#include "foundation/services/VXServiceSlot.h"
#include "typesetting/fonts/VXFontMetrics.h"
#include "typesetting/glyphs/VXGlypher.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXBookmark;
class VXEffectiveCharacterAttributes;
class VXIndexMark;
class VXGraphicObject;
class VXInlineImage;
class VXTextBox;
class VXXRefMap;

class VXInlineGlypherMaker {
public:
    virtual ~VXInlineGlypherMaker() = default;
    // A string shown as one unit in the given character attributes;
    // direction 0 left to right, 3 right to left; frames off.
    virtual pf::Ref<VXGlypher> stringGlypher(const VXEffectiveCharacterAttributes* attributes, const QString& string,
                                             int32_t direction) = 0;
    virtual pf::Ref<VXGlypher> hiddenTextGlypher(const VXFontMetrics& metrics, uint64_t authorID) = 0;
    // kimboaInfo: what the last flow learnt about the target; none when nothing.
    virtual pf::Ref<VXGlypher> bookmarkGlypher(VXBookmark* bookmark, const VXFontMetrics& metrics, int32_t marker,
                                               pf::Object* kimboaInfo) = 0;
    virtual pf::Ref<VXGlypher> indexMarkGlypher(VXIndexMark* indexMark, const VXFontMetrics& metrics) = 0;
    virtual pf::Ref<VXGlypher> wrapableObjectGlypher(VXGraphicObject* object, const VXFontMetrics& metrics,
                                                     pf::Object* kimboaInfo) = 0;
    virtual pf::Ref<VXGlypher> inlineImageGlypher(VXInlineImage* image, pf::Object* kimboaInfo) = 0;
    virtual pf::Ref<VXGlypher> textBoxGlypher(VXTextBox* textBox) = 0;

    // The maker active on this thread, else the installed one, or none.
    static VXInlineGlypherMaker* registeredMaker();
    // Installs the program's maker. Not owned; it must outlive every use.
    static void registerMaker(VXInlineGlypherMaker* maker);
    // What programs install, and what a document (or a test) activates for
    // its own work on this thread (see VXServiceSlot).
    using Slot = VXServiceSlot<VXInlineGlypherMaker*, VXInlineGlypherMaker>;
    static Slot& slot();
};

// A custom inline element (the object under "custom-inline") gives a new
// glypher of its own.
class VXCustomInlineGlypherSource {
public:
    virtual ~VXCustomInlineGlypherSource() = default;
    virtual pf::Ref<VXGlypher> copyGlypher() const = 0;
};

// An item of the cross-reference map answers what the last flow learnt
// about its target.
class VXXRefItemInterface {
public:
    virtual ~VXXRefItemInterface() = default;
    virtual pf::Object* kimboaInfo() const = 0;
};

// What the last flow learnt about the target of the identifier; none when
// there is no resolver, no identifier or nothing known.
pf::Object* VXKimboaInfoForTarget(VXXRefMap* resolver, const QString& targetID);
