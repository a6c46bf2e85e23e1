#include "app/startup/VXTarsinStartUp.h"

#include "app/controller/VXTarsinDocumentController.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "docx/document/VXDXIDocumentMaking.h"
#include "rtf/rtfexport/VXRTFExport.h"
#include "rtf/rtfimport/VXRTFImport.h"
#include "preview/startup/VXPreviewStartUp.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "structure-operations/navigation/VXMainTextNoteFinder.h"
#include "window/controls/VXControlLibraryStores.h"
#include "window/document/VXTarsinDocument.h"
#include "web/xhtml/VXXHTMLPasteboardWriter.h"

#include "attributes/styles/set/VXStyleSet.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"

#include "pf/Paths.h"

#include <QString>

#include <cstdint>
#include <utility>

namespace {

// The delegate installed before it, with the files of the user's learned
// words ("<language>.txt" in the folder).
class LearnedWordsDelegate : public VXEditGlobalDelegate {
public:
    LearnedWordsDelegate(VXEditGlobalDelegate* base, QString folder) : base_(base), folder_(std::move(folder)) {}

    QString learnedWordListFilePath(const QString& language) override
    {
        // A name that could leave the folder names no list.
        if (language.isEmpty() || language.startsWith(QLatin1Char('.')) || language.contains(QLatin1Char('/')) ||
            language.contains(QChar(0)))
            return QString();
        return folder_ + QLatin1Char('/') + language + QStringLiteral(".txt");
    }
    pf::Ref<VXTextLanguage> defaultLanguage() override { return base_->defaultLanguage(); }
    pf::Ref<VXStyleSet> getDefaultStyleSet() override { return base_->getDefaultStyleSet(); }
    pf::Ref<VXTextLanguage> languageForRTFLanguageCode(int32_t code) override
    {
        return base_->languageForRTFLanguageCode(code);
    }
    int32_t rtfLanguageCodeForLanguage(const VXTextLanguage* language) override
    {
        return base_->rtfLanguageCodeForLanguage(language);
    }
    bool resolveRTFFontTable(VXRTIFFontTable* table, bool checkPostscriptNames, bool blockPanel) override
    {
        return base_->resolveRTFFontTable(table, checkPostscriptNames, blockPanel);
    }

private:
    VXEditGlobalDelegate* base_;
    QString folder_;
};

} // namespace

void VXTarsinStartUp()
{
    VXPreviewStartUp();
    // The importers of the other formats the program opens.
    VXDXIPrepareProgram();
    // The words the user taught the spell checker, one list a language, in
    // the user's data folder: read as each language is first checked.
    static LearnedWordsDelegate learnedWords(VXEditGlobalDelegateManager::delegate(),
                                             pf::applicationSupportDirectory() + QStringLiteral("/Learned Words"));
    VXEditGlobalDelegateManager::setDelegate(&learnedWords);
    VXRTFImportRegister();
    // What a copy offers other programs: RTF, HTML and the text the pages
    // show.
    VXRTFExportRegister();
    VXXHTMLPasteboardWriterRegister();
    VXPlainTextExportRegister();
    // What the program edits, beyond what the preview programs show: the
    // whole document format, notes that are edited in place, and the notes
    // found from the main text.
    VXTarsinDocumentFormat::registerShared();
    VXNoteEditingImp::registerAsConcreteNoteClass();
    VXDocumentPartNoteFinder::registerFinder(VXMainTextNoteFinder::shared());
    // Imported documents take their styles from the template chosen for
    // imports in the library.
    VXTarsinDocument::setDefaultTemplatePathProvider(&VXTarsinDocumentController::defaultImportTemplatePath);
    // The colour pickers and tag badges show the user's libraries.
    VXInstallControlLibraryStores();
}
