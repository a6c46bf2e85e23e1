#pragma once
// The run control of the find-set window: the registered documents, the
// caption that says what the run button will do and whether it is enabled,
// starting a run of the selected actions (or of the whole set or library)
// on the front document and stopping it, the progress display, the toolbar
// items, and the run log that lives as long as the application.
//
// A run exists exactly while currentRunContext is set; meanwhile the owner
// holds the application in a modal session for the window, and the front
// document blocks editing between willRunFindSet and didRunFindSet.

#include "find-ui/sets/VXFindSetProgressDisplay.h"
#include "find-ui/sets/VXFindSetRunContext.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class VXFindActionManager;
class VXFindSetManager;
class VXFindSetRunControllerOwner;
class VXFindSetWindowClient;

inline const QString VXFindSetWindowProgressDisplayIdentifier = QStringLiteral("VXFindSetWindowProgressDisplayIdentifier");
inline const QString VXFindSetWindowPlayButtonIdentifier = QStringLiteral("VXFindSetWindowPlayButtonIdentifier");
// The flexible space of the toolbar's default items.
inline const QString VXFindSetWindowFlexibleSpaceIdentifier = QStringLiteral("flexible-space");

class VXFindSetRunController {
public:
    enum LogLineType : uint32_t {
        LogRunStarted = 0,
        LogRunFinished = 1,
        LogRunStopped = 2,
        LogActionRan = 3,
        LogActionMissing = 4,
        LogActionStopped = 5,   // ran, but the matcher's budget stopped its search
    };
    struct LogLine {
        uint32_t type = 0;
        QString name;   // empty when none
        uint64_t count = 0;
        QDateTime date;
    };

    // Reads the given stores, the shared ones without.
    explicit VXFindSetRunController(VXFindSetRunControllerOwner* owner, VXFindActionManager* actions = nullptr,
                                    VXFindSetManager* sets = nullptr);
    ~VXFindSetRunController();
    VXFindSetRunController(const VXFindSetRunController&) = delete;
    VXFindSetRunController& operator=(const VXFindSetRunController&) = delete;

    // ---- clients ----
    void registerClient(VXFindSetWindowClient* client);
    void unregisterClient(VXFindSetWindowClient* client);
    const std::vector<VXFindSetWindowClient*>& clientList() const { return clientList_; }
    // The front-most document when it is registered, else none.
    VXFindSetWindowClient* frontClient() const;

    // ---- controls ----
    // The action-list header, the idle caption and whether the run button
    // is enabled, recomputed from the lists' state.
    void adjustControlView();
    const QString& actionListHeaderText() const { return actionListHeaderText_; }
    bool playEnabled() const { return playEnabled_; }
    // Starts a run, or stops the one going on.
    void playCurrentSetOrActions();
    void controlPlayButton() { playCurrentSetOrActions(); }
    VXFindSetRunContext* currentRunContext() const { return currentRunContext_.get(); }
    VXFindSetProgressDisplay& progressDisplay();
    // For the window's toolbar, which places the display; the controller
    // keeps using it, so the taker keeps it as long as the controller lives.
    std::unique_ptr<VXFindSetProgressDisplay> takeProgressDisplay();

    // ---- toolbar ----
    static QStringList toolbarAllowedItemIdentifiers();
    static QStringList toolbarDefaultItemIdentifiers();
    bool validateToolbarItem(const QString& identifier) const;
    QString playButtonImageName() const;
    static QString playButtonLabel();
    static QString progressDisplayPaletteLabel();

    // ---- log ----
    void addLogLineWithTypeNameCount(uint32_t type, const QString& name, uint64_t count);
    void clearLog();
    void logClearButton() { clearLog(); }
    const std::vector<LogLine>& logLines() const { return logLines_; }
    int numberOfLogRows() const { return int(logLines_.size()); }
    // By column identifier: "icon" the image name, "date" the time the line
    // was added, "title" and "count" their texts; empty for nothing.
    QString logObjectValueForColumnRow(const QString& column, int row) const;

private:
    void startRun(VXFindSetWindowClient* client, const QStringList& identifiers, pf::Ref<VXFindAction> overriding,
                  const QString& runName);
    void runEnded(VXFindSetWindowClient* client, bool finished);
    // Whether the store has the action and its file reads.
    bool canReadAction(const QString& identifier) const;
    void tellControlsChanged();

    VXFindSetRunControllerOwner* owner_;
    VXFindActionManager* actions_;
    VXFindSetManager* sets_;
    std::vector<VXFindSetWindowClient*> clientList_;
    bool playEnabled_ = false;
    QString actionListHeaderText_;
    pf::Ref<VXFindSetRunContext> currentRunContext_;
    std::unique_ptr<VXFindSetProgressDisplay> ownedProgressDisplay_;
    VXFindSetProgressDisplay* progressDisplay_ = nullptr;
    std::vector<LogLine> logLines_;
};
