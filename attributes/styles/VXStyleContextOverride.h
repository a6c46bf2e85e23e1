#pragma once
// The style context of each style class, per thread. While an archive that
// holds styles is read (or styles are copied into a document or between
// style sets), the reader installs a context so that every decoded style is
// matched against the styles that already exist instead of duplicating them.
//
// Each thread has its own slots, so documents read on two threads at once
// match their styles against their own sets; on one thread, operations
// that install contexts run one at a time. Installers use
// VXStyleContextOverrideScope so that an exception cannot leave a context
// installed.

#include "attributes/styles/VXStyleContext.h"
#include "attributes/styles/VXStyleKind.h"

#include "pf/Object.h"

#include <array>
#include <initializer_list>
#include <vector>

// Installs (or, with none, removes) the context of one kind. Installing while
// another context is installed writes the class's error line and replaces it.
void VXSetStyleContextOverride(VXStyleKind kind, VXStyleContext* context);
// The installed context of a kind, or none.
VXStyleContext* VXStyleContextOverride(VXStyleKind kind);

// The end of every decoding of a style: the installed context's match for the
// decoded style when it has one, else the decoded style itself.
template <class Style> pf::Ref<Style> VXStyleApplyStyleContext(const pf::Ref<Style>& decoded);

// Installs one context for a set of kinds and puts back what each slot held
// before when it goes out of scope (normally nothing).
class VXStyleContextOverrideScope {
public:
    explicit VXStyleContextOverrideScope(VXStyleContext* context,
                                         std::initializer_list<VXStyleKind> kinds = {
                                             VXStyleKind::Character, VXStyleKind::Paragraph, VXStyleKind::List,
                                             VXStyleKind::Section, VXStyleKind::Page, VXStyleKind::Note,
                                             VXStyleKind::Index, VXStyleKind::Table, VXStyleKind::Autotitle});
    // One context per kind, in the canonical order; none leaves a kind alone.
    explicit VXStyleContextOverrideScope(const std::array<VXStyleContext*, VXStyleKindCount>& contexts);
    ~VXStyleContextOverrideScope();
    VXStyleContextOverrideScope(const VXStyleContextOverrideScope&) = delete;
    VXStyleContextOverrideScope& operator=(const VXStyleContextOverrideScope&) = delete;

private:
    struct Saved {
        VXStyleKind kind;
        VXStyleContext* context;
        pf::Ref<pf::Object> keeper;
    };
    std::vector<Saved> saved_;
};

// ---- implementation ----

pf::Ref<VXStyle> VXStyleMatchInInstalledContext(VXStyleKind kind, VXStyle* decoded);

template <class Style> pf::Ref<Style> VXStyleApplyStyleContext(const pf::Ref<Style>& decoded)
{
    if (!decoded)
        return decoded;
    pf::Ref<VXStyle> matched = VXStyleMatchInInstalledContext(decoded->styleKind(), decoded.get());
    if (!matched)
        return decoded;
    // A context hands back a style of the kind it was offered.
    return pf::Ref<Style>(static_cast<Style*>(matched.get()));
}
