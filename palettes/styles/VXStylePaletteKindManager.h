#pragma once
// What a style palette asks of the style manager of its kind, which lives
// above the palettes: the front client it holds now (the palette never
// keeps one) and the kind's modal style editor. The manager installs itself
// in its palette when it is made.

class VXDocumentStyleEnvironment;
class VXStyle;
namespace pf {
class Object;
}

template <class Client> class VXStylePaletteKindManager {
public:
    virtual ~VXStylePaletteKindManager() = default;
    // None when no editor is in front.
    virtual Client* paletteFrontClient() = 0;
    // Opens the editor of the style (a new one when none is open for it) and
    // runs it modally: `createMode` for a style in no set yet. `variation` is
    // the character variation to show first, none for the base. True when
    // the person confirmed; false when cancelled or when the kind has no
    // editor.
    virtual bool runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment, const pf::Object* variation,
                                       bool createMode) = 0;
};
