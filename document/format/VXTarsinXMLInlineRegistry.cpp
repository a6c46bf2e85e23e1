/*
 * Stores each registered kind once and indexes it by element name and by character. One lock
 * guards registration and both lookups.
 */
#include "VXTarsinXMLInlineRegistry.h"

#include <QHash>

#include <deque>
#include <mutex>

namespace {

struct InlineKindRegistryState {
    std::mutex lock;
    std::deque<VXTarsinXMLInlineKind> kinds;   // never shrinks: lookups hand out pointers
    QHash<QString, const VXTarsinXMLInlineKind*> byElementName;
    QHash<char16_t, const VXTarsinXMLInlineKind*> byCharacter;
};

InlineKindRegistryState& inlineKindRegistryState()
{
    // Made at the first call, so registering from a static initialiser works in whatever order
    // these run.
    static InlineKindRegistryState state;
    return state;
}

} // namespace

void VXTarsinXMLInlineRegistry::registerInlineKind(const VXTarsinXMLInlineKind& kind)
{
    InlineKindRegistryState& state = inlineKindRegistryState();
    std::lock_guard guard(state.lock);
    state.kinds.push_back(kind);
    // The indexes must point to this stored copy, as the caller's kind may be gone after the call.
    const VXTarsinXMLInlineKind* stored = &state.kinds.back();
    // An empty name or zero character is not indexed. Replacing an index entry leaves the earlier
    // kind stored, so pointers already handed out stay valid.
    if (!kind.elementName.isEmpty())
        state.byElementName.insert(kind.elementName, stored);
    if (kind.character)
        state.byCharacter.insert(kind.character, stored);
}

const VXTarsinXMLInlineKind* VXTarsinXMLInlineRegistry::kindForElementName(const QString& name)
{
    InlineKindRegistryState& state = inlineKindRegistryState();
    std::lock_guard guard(state.lock);
    return state.byElementName.value(name, nullptr);
}

const VXTarsinXMLInlineKind* VXTarsinXMLInlineRegistry::kindForCharacter(char16_t character)
{
    InlineKindRegistryState& state = inlineKindRegistryState();
    std::lock_guard guard(state.lock);
    return state.byCharacter.value(character, nullptr);
}
