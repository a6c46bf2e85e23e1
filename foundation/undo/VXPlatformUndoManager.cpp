#include "foundation/undo/VXPlatformUndoManager.h"

#include "foundation/containers/VXExceptionNames.h"

#include "pf/Error.h"
#include "pf/NotificationCenter.h"

#include <algorithm>

namespace {

// Clears a flag when the scope ends, also through an exception.
struct FlagScope {
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    bool& flag_;
};

} // namespace

VXPlatformUndoManager::VXPlatformUndoManager() = default;
VXPlatformUndoManager::~VXPlatformUndoManager() = default;

void VXPlatformUndoManager::beginUndoGrouping()
{
    openGroups_.push_back(std::make_unique<Group>());
}

void VXPlatformUndoManager::endUndoGrouping()
{
    if (openGroups_.empty())
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("endUndoGrouping called with no open undo group"));
    std::unique_ptr<Group> closed = std::move(openGroups_.back());
    openGroups_.pop_back();
    if (closed->actions.empty())
        return;
    if (!openGroups_.empty()) {
        Action nested;
        nested.group = std::move(closed);
        openGroups_.back()->actions.push_back(std::move(nested));
        return;
    }
    // What undoing registers is the redo step, and the reverse.
    if (undoing_) {
        redoStack_.push_back(std::move(closed));
        keepLevels(redoStack_);
    } else {
        undoStack_.push_back(std::move(closed));
        keepLevels(undoStack_);
    }
}

void VXPlatformUndoManager::keepLevels(std::vector<std::unique_ptr<Group>>& stack) const
{
    if (levelsOfUndo_ > 0 && stack.size() > levelsOfUndo_)
        stack.erase(stack.begin(), stack.end() - std::ptrdiff_t(levelsOfUndo_));
}

void VXPlatformUndoManager::setLevelsOfUndo(uint64_t levels)
{
    levelsOfUndo_ = levels;
    keepLevels(undoStack_);
    keepLevels(redoStack_);
}

void VXPlatformUndoManager::registerUndoWithTarget(const pf::Object* target, std::function<void()> action)
{
    if (openGroups_.empty())
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("registerUndo called with no open undo group"));
    Action a;
    a.target = target;
    a.run = std::move(action);
    openGroups_.back()->actions.push_back(std::move(a));
    // A new change: what was undone can no longer be redone on top of it.
    if (!undoing_ && !redoing_)
        redoStack_.clear();
}

bool VXPlatformUndoManager::canUndo() const
{
    return !undoStack_.empty() || (openGroups_.size() == 1 && !openGroups_.back()->actions.empty());
}

bool VXPlatformUndoManager::canRedo() const { return !redoStack_.empty(); }

void VXPlatformUndoManager::closeForUndoOrRedo(const char* operation)
{
    if (openGroups_.size() > 1)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("%1 was called with too many nested undo groups").arg(QLatin1String(operation)));
    if (openGroups_.size() == 1)
        endUndoGrouping();
}

void VXPlatformUndoManager::runGroup(Group& group)
{
    for (auto it = group.actions.rbegin(); it != group.actions.rend(); ++it) {
        if (it->group)
            runGroup(*it->group);
        else if (it->run)
            it->run();
    }
}

void VXPlatformUndoManager::runStep(std::vector<std::unique_ptr<Group>>& from, bool undoing)
{
    std::unique_ptr<Group> step = std::move(from.back());
    from.pop_back();
    FlagScope flag(undoing ? undoing_ : redoing_);
    // The actions the step runs register its inverse, gathered as one step.
    // An action may itself close groups; only what is still open is closed.
    const size_t base = openGroups_.size();
    auto closeOwnGroup = [&] {
        while (openGroups_.size() > base)
            endUndoGrouping();
    };
    beginUndoGrouping();
    try {
        runGroup(*step);
    } catch (...) {
        closeOwnGroup();
        throw;
    }
    closeOwnGroup();
}

void VXPlatformUndoManager::undo()
{
    closeForUndoOrRedo("undo");
    if (undoStack_.empty())
        return;
    auto& center = pf::NotificationCenter::defaultCenter();
    center.postNotification(VXUndoManagerWillUndoChangeNotification, this);
    runStep(undoStack_, true);
    center.postNotification(VXUndoManagerDidUndoChangeNotification, this);
}

void VXPlatformUndoManager::redo()
{
    closeForUndoOrRedo("redo");
    if (redoStack_.empty())
        return;
    auto& center = pf::NotificationCenter::defaultCenter();
    center.postNotification(VXUndoManagerWillRedoChangeNotification, this);
    runStep(redoStack_, false);
    center.postNotification(VXUndoManagerDidRedoChangeNotification, this);
}

void VXPlatformUndoManager::removeAllActions()
{
    openGroups_.clear();
    undoStack_.clear();
    redoStack_.clear();
}

void VXPlatformUndoManager::removeTarget(Group& group, const pf::Object* target)
{
    std::erase_if(group.actions, [&](Action& a) {
        if (a.group) {
            removeTarget(*a.group, target);
            return a.group->actions.empty();
        }
        return a.target == target;
    });
}

void VXPlatformUndoManager::removeAllActionsWithTarget(const pf::Object* target)
{
    for (auto* stack : {&undoStack_, &redoStack_}) {
        for (auto& group : *stack)
            removeTarget(*group, target);
        std::erase_if(*stack, [](const std::unique_ptr<Group>& g) { return g->actions.empty(); });
    }
    for (auto& group : openGroups_)
        removeTarget(*group, target);
}
