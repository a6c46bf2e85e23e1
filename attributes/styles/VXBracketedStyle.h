#pragma once
// The style kinds that editors change inside modification brackets
// (character, paragraph, list, section, page and note styles): their value
// setters mark a rendering change, and the outermost endModification
// reports it.

#include "attributes/styles/VXModificationBracket.h"
#include "attributes/styles/VXStyle.h"

class VXBracketedStyle : public VXStyle {
public:
    void startModification() override { bracket_.start(); }
    bool endModification() override { return bracket_.end(); }
    // Whether a change has been marked since the flag was last cleared.
    bool renderingChanged() const { return bracket_.renderingChanged(); }

protected:
    VXBracketedStyle(const QString& name, const QString& styleID,
                     VXModificationBracket::OpenRule rule = VXModificationBracket::OpenRule::ClearFlag)
        : VXStyle(name, styleID), bracket_(rule)
    {
    }
    void markRenderingChanged() { bracket_.markRenderingChanged(); }

private:
    VXModificationBracket bracket_;
};
