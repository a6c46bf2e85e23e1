/*
 * Builds one book per process and times typing into it. editedBook() runs the outside tools, opens
 * the package, flows it and places the caret, and it keeps the result, failed or not. keystroke()
 * then works on that shared book, so its calls follow one another on the same text. Callers look
 * at the book's error before the first keystroke, since after a failure the editor and view are
 * null.
 */
#pragma once
// The keystroke that the editing benchmarks time, shared so that a
// benchmark of another interaction can set its figures beside it in the
// same run: the 1,000-page book of make_book.py made into a package by
// tarsin-make-book (once a process, untimed), opened through a model
// editor with a caret inside the words of page 500, and one keystroke as a
// view handles it: the letter typed through the text editor, the document
// flowed again from the damage, the caret's page made into its rendered
// page and drawn into an image.

#include "text-editing/testing/ModelEditorOwner.h"
#include "extensions/sample/SampleDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "document/flow/VXPlannedPage.h"
#include "document/package/VXDocumentPackage.h"
#include "foundation/undo/VXUndoManager.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"

#include "pf/GraphicsContext.h"

#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>

namespace benchkeystroke {

inline constexpr int kBookPages = 1000;
// An index from zero, so the book needs at least 500 planned pages for it to be valid.
inline constexpr uint64_t kCaretPage = 499;   // page 500

// Members are destroyed from the last to the first, so the editor is released before its owner,
// the view and the model that they were made from. Keep that order when adding a member.
struct EditedBook {
    std::unique_ptr<QTemporaryDir> folder;
    QString package;   // the package the book was made into
    SampleDocumentOwner owner;
    pf::Ref<VXTarsinDocumentModel> model;
    std::unique_ptr<editingtest::HeadlessDocumentView> view;
    std::unique_ptr<editingtest::ModelEditorOwner> editorOwner;
    pf::Ref<VXTextEditor> editor;
    std::string error;
};

// True only for a normal exit with code 0. A tool that cannot start, crashes or runs longer than
// 20 minutes (1,200,000 ms) gives false. With an output path, standard output goes straight to
// that file and is not held in memory.
inline bool runTool(const QString& tool, const QStringList& arguments, const QString& output = QString())
{
    QProcess process;
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(tool, arguments);
    return process.waitForFinished(1200000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Follows the running program's link and goes up two levels: /build/bench/program gives /build.
// Tools are then found by their path below that folder, wherever the benchmark was started from.
// It relies on Linux's /proc, and read_symlink throws if the link cannot be read.
inline QString programFolder()
{
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string());
}

// Null when the package cannot be read, its dictionary cannot be made or the model refuses it. The
// error object stays local, so callers learn only that opening failed.
inline pf::Ref<VXTarsinDocumentModel> openPackage(const QString& path, SampleDocumentOwner* owner)
{
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(path, &error);
    if (!package)
        return nullptr;
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    int64_t delta = 0;
    pf::Ref<pf::MutableDictionary> dictionary =
        documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
            VXPackageReadingParameters{.package = package.get(),
                                       .styleEnvironment = &environment,
                                       .changeAuthorList = &authors,
                                       .formatVersionDelta = &delta,
                                       .outError = &error});
    if (!dictionary)
        return nullptr;
    // The model starts with an empty text and takes the book's content from the dictionary
    // afterwards.
    auto model = VXTarsinDocumentModel::initWithText(
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            QString(), nullptr, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
            .get(),
        VXTarsinLayoutServices::documentServices());
    model->setOwner(owner);
    if (!model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), environment.get(), authors.get()))
        return nullptr;
    return model;
}

inline EditedBook& editedBook()
{
    // The static is initialised on the first call only, so the slow making happens once and every
    // later call returns the same book. A failure is kept as well and is not tried again.
    static EditedBook book = [] {
        EditedBook made;
        // The program's set-up and the shared services come before the book is opened, because
        // openPackage gives the layout services to the model it makes.
        sampleDocumentPrepareProgram();
        VXTarsinLayoutServices::install();
        VXPlacedRenderingMaker::installShared();
        VXRenderedPageMaker::installShared();
        made.folder = std::make_unique<QTemporaryDir>();
        const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
        const QString json = made.folder->filePath(QStringLiteral("book.json"));
        const QString document = made.folder->filePath(QStringLiteral("Book.tarsin"));
        // The first tool writes the book as JSON into a file that the second turns into the
        // package. The || keeps the second from running when the first failed.
        if (!runTool(QStringLiteral("python3"), {tool, QString::number(kBookPages), QStringLiteral("--json")}, json) ||
            !runTool(programFolder() + QStringLiteral("/extensions/sample/tarsin-make-book"), {json, document})) {
            made.error = "the book could not be made";
            return made;
        }
        made.package = document;
        made.model = openPackage(document, &made.owner);
        if (!made.model) {
            made.error = "the book does not open";
            return made;
        }
        // The text is flowed first, since the page count and the caret's page are read from the
        // planned pages.
        made.model->flowTextAndUpdateXrefs();
        if (made.model->plannedPages()->count() <= kCaretPage) {
            made.error = "the book has fewer than 500 pages";
            return made;
        }
        made.view = std::make_unique<editingtest::HeadlessDocumentView>(made.model.get());
        made.editorOwner = std::make_unique<editingtest::ModelEditorOwner>(made.model.get(), made.view.get());
        made.editor = VXTextEditor::initWithOwner(made.editorOwner.get());
        made.editor->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            made.model->textWrapper(), true, false, true, true);
        made.editor->startWorking();
        made.editor->setIsFocused(true);
        // A caret inside the words of page 500.
        auto* page = static_cast<VXPlannedPage*>(made.model->plannedPages()->objectAtIndex(kCaretPage));
        const QString text = made.model->mainTextString()->string();
        // Starts at the middle of the page's text and moves on to the first letter. A page at
        // offset 1000 with length 400 starts the search at 1200; if a space stands there and a
        // letter at 1201, the caret goes to 1201. With no letter ahead, the search stops at the
        // end of the text.
        uint64_t at = page->logicalOffset() + page->logicalLength() / 2;
        while (at < uint64_t(text.size()) && !text[qsizetype(at)].isLetter())
            ++at;
        made.editor->setSelectedRange(pf::makeRange(at, 0));
        return made;
    }();
    return book;
}

// One keystroke as a view handles it: typed, flowed, its page drawn (or,
// to tell the drawing's share, not drawn).
inline void keystroke(EditedBook& book, bool draw = true)
{
    // The letter is not taken out again, so each call leaves the text longer for the next one.
    book.editor->typeStringAtSelectionTextLanguage(QStringLiteral("a"), nullptr);
    // The idle beat ends the event on this path too, so the two timings differ by finding, making
    // and drawing the page.
    if (!draw) {
        book.model->undoManager()->idleBeat();
        return;
    }
    // The caret is read again after typing and its page looked up afresh, as the new flow may have
    // moved it to another page than the one it started on.
    const uint64_t caret = book.editor->selection()->lowerOffset();
    const uint64_t pageIndex = planned_page_index_for_offset_with_array(caret, book.model->plannedPages());
    auto* page = static_cast<editingtest::HeadlessPageView*>(book.view->documentPageForIndex(pageIndex));
    if (page && page->renderedPage()) {
        const pf::Size size = page->renderedPage()->bounds().size;
        // The image takes whole pixels, so a page of 595.3 by 841.9 gets one of 595 by 841, while
        // the rectangle drawn keeps the full size. A new image is made for each keystroke, and its
        // cost is part of the time.
        auto image = pf::GraphicsContext::createImage(int(size.width), int(size.height));
        page->renderedPage()->renderInRectContextRenderOptionsRenderingDelegate(
            pf::Rect{pf::ZeroPoint, size}, image.get(), 0xC7, nullptr);
    }
    book.model->undoManager()->idleBeat();   // the end of the event
}

} // namespace benchkeystroke
