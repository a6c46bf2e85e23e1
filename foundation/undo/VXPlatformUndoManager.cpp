/*
 * Turns registered actions into undo and redo steps. Actions gather in openActions_ until the
 * outermost group closes, which moves them onto one of two stacks. Undo and redo pop a step and
 * run it inside a fresh group with undoing_ or redoing_ set, and that flag steers the inverses to
 * the opposite stack. The three queues of a stack must change together, since the sizes alone say
 * where a step's actions begin and end.
 */
#include "foundation/undo/VXPlatformUndoManager.h"

#include "foundation/containers/VXExceptionNames.h"

#include "pf/Error.h"
#include "pf/Exception.h"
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

// ---- the stacks ----

void VXPlatformUndoManager::Stack::push(std::deque<VXUndoAction>& step, uint64_t serial)
{
    // Moving the actions out leaves their number in the deque unchanged, so size() below still
    // counts them; clear() then makes the caller's deque ready for the next group.
    for (VXUndoAction& action : step)
        actions.push_back(std::move(action));
    stepSizes.push_back(uint32_t(step.size()));
    stepSerials.push_back(serial);
    step.clear();
}

std::vector<VXUndoAction> VXPlatformUndoManager::Stack::pop()
{
    // The stack must hold a step; callers check that before they pop.
    const size_t size = stepSizes.back();
    stepSizes.pop_back();
    stepSerials.pop_back();
    std::vector<VXUndoAction> step;
    step.reserve(size);
    // The newest step is the tail of the flat queue: with sizes 2 and 3, the last three of five
    // actions move out, still in the order they were recorded.
    for (auto it = actions.end() - std::ptrdiff_t(size); it != actions.end(); ++it)
        step.push_back(std::move(*it));
    actions.erase(actions.end() - std::ptrdiff_t(size), actions.end());
    return step;
}

void VXPlatformUndoManager::Stack::dropOldest()
{
    actions.erase(actions.begin(), actions.begin() + std::ptrdiff_t(stepSizes.front()));
    stepSizes.pop_front();
    stepSerials.pop_front();
}

void VXPlatformUndoManager::Stack::removeTarget(const pf::Object* target)
{
    // Each step keeps the actions of other targets; a step left empty goes.
    std::deque<VXUndoAction> kept;
    std::deque<uint32_t> keptSizes;
    std::deque<uint64_t> keptSerials;
    // This iterator advances once per action across all steps, so it stays aligned with the sizes.
    // With sizes 2 and 1, removing the target of the last action only leaves sizes 2, and the
    // second step's serial goes with it.
    auto action = actions.begin();
    for (size_t step = 0; step < stepSizes.size(); ++step) {
        uint32_t left = 0;
        for (uint32_t k = 0; k < stepSizes[step]; ++k, ++action)
            if (action->target() != target) {
                kept.push_back(std::move(*action));
                ++left;
            }
        if (left > 0) {
            keptSizes.push_back(left);
            keptSerials.push_back(stepSerials[step]);
        }
    }
    actions = std::move(kept);
    stepSizes = std::move(keptSizes);
    stepSerials = std::move(keptSerials);
}

void VXPlatformUndoManager::Stack::clear()
{
    actions.clear();
    stepSizes.clear();
    stepSerials.clear();
}

// ---- groups ----

void VXPlatformUndoManager::beginUndoGrouping()
{
    // Only the outermost group takes a serial. Counting starts at 1, which leaves 0 free to mean
    // that there is no step.
    if (openGroups_++ == 0)
        openSerial_ = nextSerial_++;
}

void VXPlatformUndoManager::endUndoGrouping()
{
    if (openGroups_ == 0)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("endUndoGrouping called with no open undo group"));
    // A nested group's actions stay where they are, in the group around it.
    if (--openGroups_ > 0 || openActions_.empty())
        return;
    // What undoing registers is the redo step, and the reverse.
    Stack& stack = undoing_ ? redoStack_ : undoStack_;
    // Anything closed while not undoing lands on the undo stack, including what a redo registers.
    // The serial is that of the group just closed, so an undone step comes back under a new one.
    stack.push(openActions_, openSerial_);
    keepLevels(stack);
}

uint64_t VXPlatformUndoManager::currentStepSerial() const
{
    if (openGroups_ > 0)
        return openSerial_;
    return undoStack_.stepSerials.empty() ? 0 : undoStack_.stepSerials.back();
}

bool VXPlatformUndoManager::reopenStep(uint64_t serial)
{
    // While an undo or redo runs, the open group collects inverses, and other changes must not be
    // led into it.
    if (serial == 0 || undoing_ || redoing_)
        return false;
    if (openGroups_ > 0)
        return openSerial_ == serial;
    if (undoStack_.stepSerials.empty() || undoStack_.stepSerials.back() != serial)
        return false;
    // The step's actions go back to the open group in their order: the
    // step closes again as one, with what joins it run first on undo.
    for (VXUndoAction& action : undoStack_.pop())
        openActions_.push_back(std::move(action));
    // Set directly instead of through beginUndoGrouping, which would take a new serial.
    // openActions_ was empty before the loop because no group was open, so the step's old actions
    // come first in it.
    openGroups_ = 1;
    openSerial_ = serial;
    return true;
}

void VXPlatformUndoManager::keepLevels(Stack& stack) const
{
    // With a limit of 3 and 5 steps, the two oldest go; a limit of 0 never enters the loop.
    while (levelsOfUndo_ > 0 && stack.stepSizes.size() > levelsOfUndo_)
        stack.dropOldest();
}

void VXPlatformUndoManager::setLevelsOfUndo(uint64_t levels)
{
    levelsOfUndo_ = levels;
    keepLevels(undoStack_);
    keepLevels(redoStack_);
}

void VXPlatformUndoManager::requireOpenGroup() const
{
    if (openGroups_ == 0)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("registerUndo called with no open undo group"));
}

void VXPlatformUndoManager::endRedoOnNewChange()
{
    // A new change: what was undone can no longer be redone on top of it.
    if (!undoing_ && !redoing_)
        redoStack_.clear();
}

bool VXPlatformUndoManager::canUndo() const
{
    // A single open group with actions counts because undo() closes it into a step before it looks
    // at the stack.
    return !undoStack_.stepSizes.empty() || (openGroups_ == 1 && !openActions_.empty());
}

bool VXPlatformUndoManager::canRedo() const { return !redoStack_.stepSizes.empty(); }

void VXPlatformUndoManager::closeForUndoOrRedo(const char* operation)
{
    // Closing several levels here would cut off callers that still expect to end their own groups,
    // so deeper nesting is refused.
    if (openGroups_ > 1)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("%1 was called with too many nested undo groups").arg(QLatin1String(operation)));
    if (openGroups_ == 1)
        endUndoGrouping();
}

void VXPlatformUndoManager::runStep(Stack& from, bool undoing)
{
    // Taken off the stack before anything runs, so actions that change the stacks cannot disturb
    // the step being run.
    std::vector<VXUndoAction> step = from.pop();
    FlagScope flag(undoing ? undoing_ : redoing_);
    // The actions the step runs register its inverse, gathered as one step.
    // An action may itself close groups; only what is still open is closed.
    const size_t base = openGroups_;
    // Runs while the flag is still set, on both the normal and the throwing path; otherwise the
    // inverses of an undo would close onto the undo stack.
    auto closeOwnGroup = [&] {
        while (openGroups_ > base)
            endUndoGrouping();
    };
    beginUndoGrouping();
    try {
        // Newest first: actions recorded as A, B, C run as C, B, A, each meeting the state that
        // its own change left behind.
        for (auto it = step.rbegin(); it != step.rend(); ++it)
            it->run();
    } catch (...) {
        // Inverses registered before the exception still become a step, and no group stays open
        // behind it.
        closeOwnGroup();
        throw;
    }
    closeOwnGroup();
}

void VXPlatformUndoManager::undo()
{
    closeForUndoOrRedo("undo");
    if (undoStack_.stepSizes.empty())
        return;
    auto& center = pf::NotificationCenter::defaultCenter();
    // Posted only once a step is known to exist. The matching did notification is skipped when an
    // action throws.
    center.postNotification(VXUndoManagerWillUndoChangeNotification, this);
    runStep(undoStack_, true);
    center.postNotification(VXUndoManagerDidUndoChangeNotification, this);
}

void VXPlatformUndoManager::redo()
{
    closeForUndoOrRedo("redo");
    if (redoStack_.stepSizes.empty())
        return;
    auto& center = pf::NotificationCenter::defaultCenter();
    center.postNotification(VXUndoManagerWillRedoChangeNotification, this);
    runStep(redoStack_, false);
    center.postNotification(VXUndoManagerDidRedoChangeNotification, this);
}

void VXPlatformUndoManager::removeAllActions()
{
    // Forgets open groups too, so an endUndoGrouping still pending from one of them will throw.
    // The serial counter goes on, which keeps old serials from matching later steps.
    openGroups_ = 0;
    openActions_.clear();
    undoStack_.clear();
    redoStack_.clear();
}

void VXPlatformUndoManager::removeAllActionsWithTarget(const pf::Object* target)
{
    undoStack_.removeTarget(target);
    redoStack_.removeTarget(target);
    // The group stays open even if this empties it; closing it then makes no step.
    std::erase_if(openActions_, [&](const VXUndoAction& a) { return a.target() == target; });
}
