// The window as the spelling panel's front document: the panel acts on the
// current pane.
#include "window/container/VXTarsinDocumentWindow.h"

#include "window/aspect/VXDocumentAspect.h"
#include "window/sheets/VXSpellingPanel.h"

// Registers this window with the shared spelling panel before showing it, so the panel has its
// client when it appears. The panel's requests then come back through the methods below, which
// pass them to whichever pane is current at that moment.
void VXTarsinDocumentWindow::showSpellingPanel()
{
    VXSpellingPanel& panel = VXSpellingPanel::sharedPanel();
    panel.registerFrontClient(this);
    panel.showPanel();
}

QString VXTarsinDocumentWindow::selectNextMisspelledWordForSpellingPanel()
{
    return currentAspect_ ? currentAspect_->selectNextMisspelledWord() : QString();
}

// Without a current pane the answer is nullopt, which callers can tell from an empty list of
// guesses.
std::optional<QStringList> VXTarsinDocumentWindow::guessesForSpellingPanel()
{
    return currentAspect_ ? currentAspect_->guessesForSelectedWord() : std::nullopt;
}

bool VXTarsinDocumentWindow::correctSpellingForSpellingPanel(const QString& correction)
{
    return currentAspect_ && currentAspect_->correctSpelling(correction);
}

void VXTarsinDocumentWindow::ignoreSpellingForSpellingPanel(const QString& word)
{
    if (currentAspect_)
        currentAspect_->ignoreSpelling(word);
}

bool VXTarsinDocumentWindow::learnSpellingForSpellingPanel(const QString& word)
{
    return currentAspect_ && currentAspect_->learnSpelling(word);
}
