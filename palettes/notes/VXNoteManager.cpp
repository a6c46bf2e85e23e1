/*
 * Fills the note menus from the streams of the pane in front and sends a chosen item back to a
 * pane. Registering, resigning or adjusting the front client rebuilds the Note menu once one has
 * been set. Its items carry an action that comes back to Target, while the insert-as-note menus
 * use closures holding a stream's identification. The client and the menu are plain pointers, so a
 * pane has to resign before it is destroyed.
 */
#include "palettes/notes/VXNoteManager.h"

#include "attributes/interface/VXLocalization.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "controls/menus/VXContextualActionMenus.h"

namespace {

const QString kNoteManagerInsertAction = QStringLiteral("insertNoteForStream:");
// Not handed to the stream container as the insert action is, so the configure item reaches the
// client only if its action equals this string.
const QString kNoteManagerConfigureAction = QStringLiteral("configureNotes:");

} // namespace

// The items' target: the clients are panes, not model objects, so the items
// reach the client through it, whichever client is in front when one is
// chosen.
class VXNoteManager::Target : public pf::Object, public VXContextualActionTarget {
public:
    explicit Target(VXNoteManager& manager) : manager_(manager) {}

    bool respondsToContextualAction(const QString& action) const override
    {
        return action == kNoteManagerInsertAction || action == kNoteManagerConfigureAction;
    }
    bool performContextualActionWithItem(const QString& action, VXContextualActionItem* item) override
    {
        VXNoteManagerClient* client = manager_.frontClient();
        if (!client)
            return false;
        if (action == kNoteManagerConfigureAction) {
            // Asked again here because the item's enabled state dates from when its menu was
            // built.
            if (!client->canConfigureNotes())
                return false;
            client->configureNotes();
            return true;
        }
        // A missing item, or one that represents something other than a stream, leaves this null
        // and the action is refused.
        auto* stream = item ? pf::as<VXNoteStream>(item->representedObject()) : nullptr;
        if (action != kNoteManagerInsertAction || !stream)
            return false;
        client->insertNoteForStream(stream);
        return true;
    }
    const char* className() const override { return "VXNoteManagerTarget"; }

private:
    VXNoteManager& manager_;
};

VXNoteManager& VXNoteManager::sharedManager()
{
    // Never destroyed: panes may resign while the process ends.
    static VXNoteManager* manager = new VXNoteManager();
    return *manager;
}

VXNoteManager::VXNoteManager() : target_(pf::make<Target>(*this)) {}

// Defined here, where Target is complete; the header only declares it.
VXNoteManager::~VXNoteManager() = default;

void VXNoteManager::registerFrontClient(VXNoteManagerClient* client)
{
    if (client == frontClient_)
        return;
    frontClient_ = client;
    // The new client must be stored first, since adjustForClient ignores one that is not in front.
    adjustForClient(client);
}

void VXNoteManager::resignFrontClient(VXNoteManagerClient* client)
{
    // A late resignation changes nothing: if B registers before A resigns, B stays in front.
    if (client != frontClient_)
        return;
    frontClient_ = nullptr;
    adjustForClient(nullptr);
}

void VXNoteManager::adjustForClient(VXNoteManagerClient* client)
{
    // After a resignation both sides are null, so the menu is still rebuilt, this time with no
    // items.
    if (client == frontClient_ && noteMenu_)
        buildMenu(*noteMenu_);
}

pf::Ref<pf::Array> VXNoteManager::contextualActionItems()
{
    VXNoteStreamContainer* container = frontClient_ ? frontClient_->noteStreamContainerForNoteManager(this) : nullptr;
    if (!container)
        return pf::MutableArray::create();
    // The configure item is requested in every case; the other flags only enable. A pane that can
    // configure but not edit gets AddConfigure and EnableConfigure without EnableStreams.
    uint32_t options = VXNoteMenuItemsAddConfigure;
    if (frontClient_->canConfigureNotes())
        options |= VXNoteMenuItemsEnableConfigure;
    if (frontClient_->editingEnabled() && frontClient_->canInsertNotes())
        options |= VXNoteMenuItemsEnableStreams;
    return container->contextualActionItemsWithTargetInsertActionOptions(target_.get(), kNoteManagerInsertAction,
                                                                          options);
}

pf::Ref<VXContextualActionItem> VXNoteManager::contextualActionItem()
{
    return VXContextualActionItem::contextualActionItemWithCommandSubitemsAutoenablesItems(VXCommand::InsertNote,
                                                                                        contextualActionItems(), false);
}

void VXNoteManager::buildMenu(pf::ui::Menu& menu)
{
    menu.removeAllItems();
    VXAddContextualActionItems(menu, contextualActionItems().get());
}

void VXNoteManager::buildInsertAsNoteInMenuStringReadBlock(pf::ui::Menu& menu, std::function<QString()> stringReadBlock)
{
    // Nothing is cleared here, unlike in buildMenu: a second call on the same menu adds the
    // streams again.
    VXNoteStreamContainer* container = frontClient_ ? frontClient_->noteStreamContainerForNoteManager(this) : nullptr;
    if (!container || !container->streams())
        return;
    for (const pf::Ref<pf::Object>& member : *container->streams()) {
        auto* stream = pf::as<VXNoteStream>(member);
        if (!stream)
            continue;
        // The closure keeps the identification, not the stream pointer, so it stays valid if the
        // stream goes away while the menu exists.
        const QString identification = stream->identification();
        menu.addItemWithTitle(stream->name(), [this, identification, stringReadBlock](pf::ui::MenuItem&) {
            insertAsNoteAction(identification, stringReadBlock);
        });
    }
}

void VXNoteManager::insertAsNoteAction(const QString& streamIdentification,
                                       const std::function<QString()>& stringReadBlock)
{
    if (!frontClient_ || !stringReadBlock)
        return;
    // The text is read only now, once a client is known to be there to take it.
    frontClient_->insertTextAsNoteInStreamWithID(stringReadBlock(), streamIdentification);
}
