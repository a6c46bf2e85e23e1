#pragma once
// Answers the text editor, after each typed character, whether the text
// typed since its checkpoint ends with a snippet's shortcut, and what to type
// in its place. The snippets and the auto-expander switch are kept between
// keystrokes and read again only after they changed. The expansion is text
// to type, never anything that is run.

#include "libraries/snippets/VXAutoExpanderSettings.h"
#include "libraries/snippets/VXExpansionSnippetLibrary.h"

#include "text-editing/typing/VXTextEditorOwner.h"

#include "pf/NotificationCenter.h"
#include "pf/Object.h"

#include <functional>
#include <optional>
#include <vector>


class VXSnippetExpanderImp : public pf::Object, public VXSnippetExpander {
public:
    // The library the snippets come from: the shared one unless given.
    explicit VXSnippetExpanderImp(VXExpansionSnippetLibrary* library = nullptr);
    ~VXSnippetExpanderImp() override;

    const std::vector<pf::Ref<VXExpansionSnippet>>& snippets();
    // The user default, on when it was never set.
    bool autoExpansionOn();
    QString expansionForCandidateTextReplacedLength(const QString& candidate, uint64_t* replacedLength) override;
    // Told at each expansion answered (the panel plays its sound).
    static void setDidExpandHandler(std::function<void()> handler);

    const char* className() const override { return "VXSnippetExpanderImp"; }

private:
    VXExpansionSnippetLibrary* library_;
    std::optional<std::vector<pf::Ref<VXExpansionSnippet>>> snippets_;
    std::optional<bool> autoExpansionOn_;
    pf::NotificationCenter::Token tokens_[2] = {};
};
