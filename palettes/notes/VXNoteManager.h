#pragma once
// The note-insertion menus of the pane in front: the Note menu, the
// "Insert Note" context item and the insert-as-note menus that turn a text
// into a new note of a chosen stream. One manager serves one front client,
// the pane that became active last.

#include "text-editing/attributes/VXEditUIProvider.h"
#include "structures/shared/VXContextualActionItem.h"
#include "palettes/notes/VXNoteManagerClient.h"
#include "pf/Array.h"
#include "pf/Object.h"
#include "pf/ui/Menu.h"

#include <QString>

#include <functional>

class VXNoteManager;
class VXNoteStream;
class VXNoteStreamContainer;

class VXNoteManager : public VXNoteUI {
public:
    static VXNoteManager& sharedManager();
    VXNoteManager();
    ~VXNoteManager();
    VXNoteManager(const VXNoteManager&) = delete;
    VXNoteManager& operator=(const VXNoteManager&) = delete;

    VXNoteManagerClient* frontClient() const { return frontClient_; }
    void setFrontClient(VXNoteManagerClient* client) { frontClient_ = client; }
    // A client already in front is ignored; none resigns the one in front.
    void registerFrontClient(VXNoteManagerClient* client);
    void resignFrontClient(VXNoteManagerClient* client);
    // Rebuilds the Note menu when the client is the one in front (none
    // included).
    void adjustForClient(VXNoteManagerClient* client);

    // The menu the manager keeps filled (the application's Note menu), not
    // owned; none until the application gives it.
    void setNoteMenu(pf::ui::Menu* menu) { noteMenu_ = menu; }
    pf::ui::Menu* noteMenu() const { return noteMenu_; }

    // One item per stream of the front client's document, then
    // "Configure Notes..."; the streams are enabled only while the client
    // may insert, "Configure Notes..." only while the client can configure.
    pf::Ref<pf::Array> contextualActionItems();
    // "Insert Note" with those items as its subitems.
    pf::Ref<VXContextualActionItem> contextualActionItem() override;
    // Empties the menu and fills it with the items.
    void buildMenu(pf::ui::Menu& menu);
    void buildInsertNoteMenuInMenu(pf::ui::Menu& menu) { buildMenu(menu); }

    // One item per stream, each inserting the text the block answers when
    // chosen as a note of its stream, for the client in front then.
    void buildInsertAsNoteInMenuStringReadBlock(pf::ui::Menu& menu, std::function<QString()> stringReadBlock);
    void insertAsNoteAction(const QString& streamIdentification, const std::function<QString()>& stringReadBlock);

private:
    class Target;

    VXNoteManagerClient* frontClient_ = nullptr;   // not owned
    pf::ui::Menu* noteMenu_ = nullptr;             // not owned
    pf::Ref<Target> target_;
};
