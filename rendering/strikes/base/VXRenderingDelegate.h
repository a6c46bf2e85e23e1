#pragma once
// What drawing asks of the view's owner while it draws: the options of the
// document view and of printing, and the colour of a change author. Drawing
// goes on with neutral answers when there is no delegate.

#include <cstdint>
#include <optional>

class VXRenderingDelegate {
public:
    virtual ~VXRenderingDelegate() = default;
    // Bits of what the view shows (marks of invisible characters, reference
    // backgrounds, …).
    virtual uint32_t documentViewOptions() { return 0; }
    // Bits of what printing shows; 0x1 prints markers.
    virtual uint32_t documentPrintOptions() { return 0; }
    // The author colour value (0 to 5) of a change author, when the view
    // colours that author's changes.
    virtual std::optional<int> authorColorForChangeAuthorID(uint64_t authorID)
    {
        (void)authorID;
        return std::nullopt;
    }
};

// Render option bits the strikes read.
enum : uint32_t {
    VXRenderOptionStrikeMarkup = 0x4,   // colours, lines and marks of the text, not only its glyphs
    VXRenderOptionOnScreen = 0x40,
    VXRenderOptionDarkAppearance = 0x400,
    VXRenderOptionFocused = 0x800,
};
