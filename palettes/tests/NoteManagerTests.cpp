// The note manager: the Note menu it builds for the pane in front, and the
// insert-as-note menus.
#include "palettes/notes/VXNoteManager.h"

#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/shared/VXContextualActionItem.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

namespace {

// Makes a stream without attributes whose numbering starts at 1. It returns a plain object
// reference, so the result can go straight into a pf::Array.
pf::Ref<pf::Object> noteManagerStream(const QString& name, const QString& identification, const QString& shortcut)
{
    return VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex(name, identification, nullptr,
                                                                                 shortcut, 1);
}

// Stands in for the pane in front. The flags are what the manager asks about, and the lists and
// the counter record what it sends. Streams are kept as bare pointers for comparing identity; the
// fixture's references keep them alive.
class RecordingNoteClient : public VXNoteManagerClient {
public:
    void insertNoteForStream(VXNoteStream* stream) override { inserted.push_back(stream); }
    void configureNotes() override { ++configures; }
    bool canInsertNotes() override { return canInsert; }
    bool canConfigureNotes() override { return canConfigure; }
    bool editingEnabled() override { return editing; }
    VXNoteStreamContainer* noteStreamContainerForNoteManager(VXNoteManager*) override { return container.get(); }
    // Joins identification and text with a colon, so one string shows both which stream was meant
    // and which text was read.
    void insertTextAsNoteInStreamWithID(const QString& text, const QString& identification) override
    {
        textNotes.push_back(identification + ":" + text);
    }

    pf::Ref<VXNoteStreamContainer> container;
    bool canInsert = true;
    bool canConfigure = true;
    bool editing = true;
    std::vector<VXNoteStream*> inserted;
    std::vector<QString> textNotes;
    int configures = 0;
};

class NoteManager : public ::testing::Test {
protected:
    // The menu is handed to the manager before a client registers. The manager then fills this
    // same menu when a client comes to the front, and the tests read it directly.
    void SetUp() override
    {
        uitest::application();
        // The three shortcuts cover an upper-case letter, a lower-case letter and none.
        streams_ = {noteManagerStream("Footnotes", "nsm1", "F"), noteManagerStream("Endnotes", "nsm2", "e"),
                    noteManagerStream("Margin", "nsm3", QString())};
        client_.container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
            pf::Array::withObjects({streams_[0], streams_[1], streams_[2]}).get(), nullptr, nullptr, nullptr, nullptr,
            nullptr);
        manager_.setNoteMenu(&menu_);
    }

    static std::vector<QString> titles(const pf::ui::Menu& menu)
    {
        std::vector<QString> result;
        for (const auto& item : menu.items())
            result.push_back(item->isSeparator ? QStringLiteral("-") : item->title);
        return result;
    }

    std::vector<pf::Ref<pf::Object>> streams_;
    RecordingNoteClient client_;
    VXNoteManager manager_;
    pf::ui::Menu menu_;
};

TEST_F(NoteManager, TheNoteMenuListsTheStreamsEnabledOnlyWhereNotesMayGoIn)
{
    struct Case {
        bool editing, canInsert, streamsEnabled;
    };
    // Streams are enabled when the client is editing and can insert notes; each of the last two
    // cases turns off one of these conditions. The Configure item stays enabled in all three.
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        client_.editing = c.editing;
        client_.canInsert = c.canInsert;
        manager_.registerFrontClient(&client_);
        // The same client is registered on each pass, so the adjust is what tells the manager that
        // the flags have changed.
        manager_.adjustForClient(&client_);
        ASSERT_EQ(titles(menu_), (std::vector<QString>{"Footnotes", "Endnotes", "Margin", "-", "Configure Notes..."}));
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(menu_.items()[i]->enabled, c.streamsEnabled) << i;
        EXPECT_TRUE(menu_.items()[4]->enabled);
    }
    // A client with nowhere to configure notes shows the item disabled,
    // and choosing it anyway reaches nothing.
    client_.canConfigure = false;
    manager_.adjustForClient(&client_);
    ASSERT_EQ(menu_.items().size(), 5u);
    EXPECT_FALSE(menu_.items()[4]->enabled);
    // The contextual items come in the order of the menu, so index 4 is the Configure item here
    // too.
    pf::Ref<pf::Array> items = manager_.contextualActionItems();
    auto* configure = pf::as<VXContextualActionItem>(items->objectAtIndex(4));
    ASSERT_TRUE(configure);
    EXPECT_FALSE(configure->isEnabled());
    // The item is forced on so that its own flag cannot be what stops the action. The count
    // staying at 0 shows that the client's canConfigureNotes is respected as well.
    configure->setEnabled(true);
    configure->performAction();
    EXPECT_EQ(client_.configures, 0);
    client_.canConfigure = true;
    // The upper-case shortcut is the key in lower case, with the command
    // and option keys.
    EXPECT_EQ(menu_.items()[0]->keyEquivalent, "Ctrl+Alt+F");
    // A lower-case shortcut gives the same form of key as an upper-case one: "e" becomes
    // Ctrl+Alt+E.
    EXPECT_EQ(menu_.items()[1]->keyEquivalent, "Ctrl+Alt+E");
    // A stream without a shortcut gets an empty key, not the bare modifiers.
    EXPECT_EQ(menu_.items()[2]->keyEquivalent, "");
}

TEST_F(NoteManager, ChosenItemsReachTheClientInFront)
{
    manager_.registerFrontClient(&client_);
    // Registering has already filled the menu, so no adjust is needed before choosing. Index 1 is
    // Endnotes and index 4 is the Configure item, after the separator at 3.
    menu_.items()[1]->action(*menu_.items()[1]);
    menu_.items()[4]->action(*menu_.items()[4]);
    ASSERT_EQ(client_.inserted.size(), 1u);
    EXPECT_EQ(client_.inserted[0], streams_[1].get());
    EXPECT_EQ(client_.configures, 1);

    auto item = manager_.contextualActionItem();
    // The submenu of Insert Note, titled by its command.
    EXPECT_EQ(item->command(), VXCommand::InsertNote);
    // The five are the three streams, the separator and the Configure item.
    EXPECT_EQ(item->subitems()->count(), 5u);
}

TEST_F(NoteManager, WithoutAClientTheMenusAreEmptyAndOnlyTheClientInFrontResigns)
{
    manager_.registerFrontClient(&client_);
    RecordingNoteClient other;
    // A resign from a client that is not in front changes nothing, so a pane that resigns late
    // cannot empty the menu of the one that replaced it.
    manager_.resignFrontClient(&other);
    EXPECT_EQ(manager_.frontClient(), &client_);
    EXPECT_EQ(menu_.items().size(), 5u);

    // Registering null is how the front client is taken away. It empties the Note menu at once,
    // and the insert-as-note menu then gets no items.
    manager_.registerFrontClient(nullptr);
    EXPECT_EQ(manager_.frontClient(), nullptr);
    EXPECT_TRUE(menu_.items().empty());
    pf::ui::Menu asNote;
    manager_.buildInsertAsNoteInMenuStringReadBlock(asNote, [] { return QStringLiteral("text"); });
    EXPECT_TRUE(asNote.items().empty());
}

TEST_F(NoteManager, InsertAsNoteReadsTheTextWhenChosenAndSendsItToTheClientInFrontThen)
{
    manager_.registerFrontClient(&client_);
    // The block captures this string by reference, so the string is declared before the menu and
    // outlives the items that read it.
    QString text = QStringLiteral("first");
    pf::ui::Menu asNote;
    manager_.buildInsertAsNoteInMenuStringReadBlock(asNote, [&text] { return text; });
    // This menu lists the streams alone, without the separator and the Configure item.
    ASSERT_EQ(titles(asNote), (std::vector<QString>{"Footnotes", "Endnotes", "Margin"}));

    text = QStringLiteral("later");
    RecordingNoteClient second;
    // The second client shares the container, so the stream identifications in the menu built
    // earlier mean the same streams to it.
    second.container = client_.container;
    manager_.registerFrontClient(&second);
    // Text and client are both looked up when the item is chosen. The item was built with "first"
    // and the first client, yet it sends "later" to the second one, with the identification of the
    // third stream.
    asNote.items()[2]->action(*asNote.items()[2]);
    EXPECT_TRUE(client_.textNotes.empty());
    EXPECT_EQ(second.textNotes, std::vector<QString>{"nsm3:later"});
}

} // namespace
