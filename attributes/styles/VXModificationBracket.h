#pragma once
// The modification bracket that editable styles share: editors change a
// style between startModification and endModification, and the outermost end
// tells whether anything that affects rendering changed meanwhile.

#include <cstdint>

class VXModificationBracket {
public:
    // Styles other than the character style forget earlier changes when the
    // outermost bracket opens; the character style keeps them, so a change
    // made outside any bracket is reported by the next outermost end.
    enum class OpenRule { ClearFlag, KeepFlag };

    explicit VXModificationBracket(OpenRule rule) : rule_(rule) {}

    void start();
    // True only when the outermost bracket closes and something was marked
    // since the flag was last cleared. An end without a start is logged and
    // answers false; the depth stays at zero so that the next bracket still
    // reports (letting it go negative would silence every later bracket).
    bool end();
    void markRenderingChanged() { renderingChanged_ = true; }
    bool renderingChanged() const { return renderingChanged_; }
    int64_t nesting() const { return nesting_; }

private:
    OpenRule rule_;
    int64_t nesting_ = 0;
    bool renderingChanged_ = false;
};
