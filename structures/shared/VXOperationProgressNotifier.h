#pragma once
// What a long operation over a text tells whoever shows its progress: the
// phases it goes through and how far each has come. Operations called from
// within another one are given none, so only the outermost reports.

#include <QString>

class VXOperationProgressNotifier {
public:
    virtual ~VXOperationProgressNotifier() = default;
    // The phase's localized title.
    virtual void phaseDidStart(const QString& title) = 0;
    // Percent of the phase done, 0 to 100.
    virtual void updatePhaseProgress(double percent) = 0;
    virtual void phaseDidFinish() = 0;
    // What displays of whole operations add (an operation's title around its
    // phases, a slice of the phase that the next reports fill, a new phase
    // title); a notifier that only shows phases ignores them.
    virtual void operationDidStart(const QString&) {}
    virtual void operationDidFinish() {}
    // Start and length in percent of the phase.
    virtual void startSubphaseAtLength(double, double) {}
    virtual void updatePhaseDescription(const QString&) {}
};
