#include "app/startup/VXTarsinLibrariesStartUp.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/colors/VXColorListManager.h"
#include "libraries/equations/VXEquationTemplateLibrary.h"
#include "libraries/hyphenation/VXHyphenationDictionaryLibrary.h"
#include "libraries/languages/VXTextLanguageManagerImp.h"
#include "libraries/markers/VXMarkersManager.h"
#include "app/preferences/VXAutoExpanderPanel.h"
#include "libraries/snippets/VXExpansionSnippetLibrary.h"
#include "text-editing/snippets/VXSnippetExpanderImp.h"
#include "window/aspect/VXDocumentAspect.h"
#include "libraries/templates/VXTemplateManager.h"
#include "window/document/VXTarsinDocument.h"

void VXTarsinLibrariesStartUp()
{
    // The switch and the shared folder come first: every library asks them
    // which folder it uses.
    VXCloudManager::sharedManager();
    VXTemplateManager::setConcreteSubclass(VXTemplateManagerConcrete::make);
    VXMarkersManager::setConcreteSubclass(VXMarkersManagerConcrete::make);
    // The markers' names and colours are shown from here on.
    VXMarkersManager::sharedManager();
    VXTemplateManager::sharedManager();
    VXExpansionSnippetLibrary::sharedLibrary();
    VXColorListManager::sharedManager();
    VXEquationTemplateLibrary::sharedLibrary();
    // Text languages come from the language library from here on.
    VXTextLanguageManagerImp::installShared();
    // From here on paragraphs find their dictionaries in the library.
    VXHyphenationDictionaryLibrary::sharedLibrary();
    // Each document's text editors expand the user's snippets.
    VXTarsinDocument::setSnippetExpanderMaker([]() -> VXSnippetExpander* { return new VXSnippetExpanderImp(); });
    // The auto-expander panel sounds each expansion and takes the text a
    // document's "Create Snippet From Text" hands it.
    VXAutoExpanderPanel* panel = VXAutoExpanderPanel::sharedPanel();
    VXSnippetExpanderImp::setDidExpandHandler([panel] { panel->didExpand(); });
    VXDocumentAspect::setSnippetFromTextHandler([panel](const QString& text) { panel->newSnippetWithText(text); });
}
