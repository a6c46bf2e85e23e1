#pragma once
// The general undo manager that models register their inverse actions on:
// actions are gathered in groups (which may nest), a closed top-level group
// is one undo step, undoing a step runs its actions newest first and gathers
// what they register into one redo step, and redoing does the reverse.
//
// Groups are opened and closed explicitly (VXUndoManager decides where a
// step begins and ends); registering outside a group is a programming error.
// Around each undo and redo it posts the will/did notifications below on the
// default notification centre, with itself as the sender.

#include "foundation/undo/VXUndoAction.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

inline const QString VXUndoManagerWillUndoChangeNotification = QStringLiteral("NSUndoManagerWillUndoChangeNotification");
inline const QString VXUndoManagerDidUndoChangeNotification = QStringLiteral("NSUndoManagerDidUndoChangeNotification");
inline const QString VXUndoManagerWillRedoChangeNotification = QStringLiteral("NSUndoManagerWillRedoChangeNotification");
inline const QString VXUndoManagerDidRedoChangeNotification = QStringLiteral("NSUndoManagerDidRedoChangeNotification");

class VXPlatformUndoManager : public pf::Object {
public:
    VXPlatformUndoManager();
    ~VXPlatformUndoManager() override;

    // Opens a group inside the open one, or a new top-level group.
    void beginUndoGrouping();
    // Closes the innermost group; a top-level group that holds actions
    // becomes an undo step (an empty one is dropped).
    void endUndoGrouping();
    int64_t groupingLevel() const { return static_cast<int64_t>(openGroups_); }
    // Each top-level group gets a serial as it opens, which its step keeps:
    // the open group's, else the newest undo step's, else 0.
    uint64_t currentStepSerial() const;
    // Makes the step with this serial the open group again, so that further
    // changes join it: true when it is the open group already, or the newest
    // undo step with no group open and no undo or redo running. Anything
    // else (another step made since, or that one undone) gives false.
    bool reopenStep(uint64_t serial);
    // Kept for callers that set it; groups are never opened per event.
    bool groupsByEvent() const { return groupsByEvent_; }
    void setGroupsByEvent(bool on) { groupsByEvent_ = on; }

    // Records an action in the innermost open group. The target is what
    // removeAllActionsWithTarget matches; it may be none. An action recorded
    // by a new change (not while undoing or redoing) ends what could be
    // redone at once, even while its group is still open.
    template <class F> void registerUndoWithTarget(const pf::Object* target, F&& action)
    {
        requireOpenGroup();
        openActions_.emplace_back(target, std::forward<F>(action));
        endRedoOnNewChange();
    }
    template <class F> void registerUndo(F&& action) { registerUndoWithTarget(nullptr, std::forward<F>(action)); }

    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }

    // Undoes the newest step. A single open group is closed first; more open
    // groups than that is a programming error.
    virtual void undo();
    virtual void redo();

    // How many undo steps are kept (and as many redo steps); the oldest go
    // first. 0, the start value, keeps all.
    uint64_t levelsOfUndo() const { return levelsOfUndo_; }
    void setLevelsOfUndo(uint64_t levels);

    void removeAllActions();
    void removeAllActionsWithTarget(const pf::Object* target);

    const char* className() const override { return "VXPlatformUndoManager"; }

private:
    // Steps of actions, oldest first, kept flat: running a step's actions
    // newest first gives the order its nested groups would, and a removed
    // target leaves a group empty just as it leaves no actions here. So a
    // step costs its actions and its size, and no allocation of its own.
    struct Stack {
        std::deque<VXUndoAction> actions;
        std::deque<uint32_t> stepSizes;
        std::deque<uint64_t> stepSerials;

        void push(std::deque<VXUndoAction>& step, uint64_t serial);
        std::vector<VXUndoAction> pop();
        void dropOldest();
        void removeTarget(const pf::Object* target);
        void clear();
    };

    void requireOpenGroup() const;
    void endRedoOnNewChange();
    void closeForUndoOrRedo(const char* operation);
    void runStep(Stack& from, bool undoing);
    void keepLevels(Stack& stack) const;

    size_t openGroups_ = 0;
    uint64_t openSerial_ = 0;
    uint64_t nextSerial_ = 1;
    std::deque<VXUndoAction> openActions_;   // of the open top-level group, nested ones included
    Stack undoStack_;
    Stack redoStack_;
    uint64_t levelsOfUndo_ = 0;
    bool groupsByEvent_ = false;
    bool undoing_ = false;
    bool redoing_ = false;
};
