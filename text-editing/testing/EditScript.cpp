/*
 * Builds a small two-paragraph document with an editor on it and drives the editor from bytes, two
 * for each step. The constructor registers the shared services, flows the document and starts the
 * editor; run decodes and performs the steps, calling check after each one and stopping at the
 * first problem. reset puts the saved text back, so one document can serve many scripts. Model,
 * view, owner and editor build on one another in that order.
 */
#include "text-editing/testing/EditScript.h"

#include "document/flow/VXPlannedPage.h"
#include "foundation/undo/VXUndoManager.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "layout/testing/GeneratedDocument.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "structures/testing/TextModelTestSupport.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"

namespace editingtest {

namespace {

// Static because its address is handed to the delegate manager and has to outlive every document.
structurestest::TextModelEditDelegate& scriptDelegate()
{
    static structurestest::TextModelEditDelegate delegate;
    return delegate;
}

// What typing draws from: letters of three scripts, digits, spaces, breaks,
// quotes and the characters typing converts.
const char16_t kTyped[] = {u'a', u'b', u'W', u'1', u' ', u' ', u'.', u'\r', 0x2028, u'\'', u'"', 0xF41E,
                           0xF41F, 0x05D0, 0x05E9, 0x0627, 0x0644, u'\t', 0x0003, u'\n'};

} // namespace

void prepareEditScripts()
{
    // The static's initializer runs once, at the first call; later calls skip the whole
    // registration.
    static const bool prepared = [] {
        linetest::startUp();
        VXTarsinLayoutServices::install();
        VXNoteEditingImp::registerAsConcreteNoteClass();
        // A program that installed its own delegate (the sample's, which
        // its documents need to read) keeps it.
        bool installed = true;
        // An exception from the query is taken to mean that no delegate is installed yet.
        try {
            VXEditGlobalDelegateManager::delegate();
        } catch (const pf::Exception&) {
            installed = false;
        }
        if (!installed)
            VXEditGlobalDelegateManager::setDelegate(&scriptDelegate());
        VXPlacedRenderingMaker::installShared();
        VXRenderedPageMaker::installShared();
        return true;
    }();
    (void)prepared;
}

EditScriptDocument::EditScriptDocument()
{
    prepareEditScripts();
    gendoc::Document d = gendoc::generate(3);
    gendoc::Section section;
    gendoc::Paragraph english, hebrew;
    english.words = QStringLiteral("the manuscript and the edition of the chapter").split(QLatin1Char(' '));
    hebrew.rtl = true;
    hebrew.words = QString::fromUtf8("בראשית ברא אלהים את השמים").split(QLatin1Char(' '));
    section.paragraphs = {english, hebrew};
    d.sections = {section};
    d.hasFloatingBox = false;
    pf::Ref<pf::MutableAttributedString> text = gendoc::makeText(d).text;
    // The end character takes the attributes of the last character before it, so it belongs to the
    // same paragraph formatting. The generated text must not be empty, as length() - 1 would wrap
    // around.
    text->appendAttributedString(
        pf::AttributedString::create(QString(QChar(0x0003)), text->attributesAtIndex(text->length() - 1, nullptr)).get());
    // The copy is taken after the end character is appended and before the model receives the
    // text, so reset restores a complete, unedited text.
    original_ = text->mutableCopy();
    model_ = VXTarsinDocumentModel::initWithText(text.get(), VXTarsinLayoutServices::documentServices());
    model_->flowTextAndUpdateXrefs();
    // The script's undo starts at the document as made.
    model_->undoManager()->reset();
    view_ = std::make_unique<HeadlessDocumentView>(model_.get());
    owner_ = std::make_unique<ModelEditorOwner>(model_.get(), view_.get());
    editor_ = VXTextEditor::initWithOwner(owner_.get());
    editor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        model_->textWrapper(), true, false, true, true);
    editor_->startWorking();
    editor_->setIsFocused(true);
}

void EditScriptDocument::reset()
{
    // The text is replaced with the triggers off and then flowed explicitly. The undo history is
    // cleared after that, and the editor hears of the new text last, when the pages already match
    // it.
    model_->disableTriggers();
    model_->textWrapper()->setStringWithoutUndo(original_.get());
    model_->enableTriggers();
    model_->flowTextAndUpdateXrefs();
    model_->undoManager()->reset();
    editor_->adaptToNewString(true);
}

EditScriptDocument::~EditScriptDocument()
{
    // This runs while the owner, view and model still exist. The members are then destroyed in
    // reverse order of declaration, the editor first.
    editor_->stopWorking(true);
}

QString EditScriptDocument::check(const char* step)
{
    const pf::AttributedString* text = model_->mainTextString();
    const uint64_t length = text->length();
    auto broken = [&](const QString& what) { return QStringLiteral("%1: %2").arg(QLatin1String(step), what); };
    // This comes first because the checks and steps that follow rely on at least one character:
    // they use length - 1 or take a remainder by length.
    if (length == 0 || text->string().back() != QChar(0x0003))
        return broken(QStringLiteral("the text lost its end"));
    if (editor_->selection()->higherOffset() >= length && !(editor_->selection()->isCaret() &&
                                                            editor_->selection()->anchore() == length - 1))
        return broken(QStringLiteral("the selection %1+%2 passes the text of %3")
                          .arg(editor_->selection()->lowerOffset())
                          .arg(editor_->selection()->length())
                          .arg(length));
    const pf::Array* pages = model_->plannedPages();
    if (!pages || pages->count() == 0)
        return broken(QStringLiteral("no pages"));
    auto* last = static_cast<VXPlannedPage*>(pages->objectAtIndex(pages->count() - 1));
    // Offsets count the end character too, so in a text of 121 a last page that ends at 120 is
    // reported.
    if (last->logicalOffset() + last->logicalLength() != length)
        return broken(QStringLiteral("the pages end at %1 of %2").arg(last->logicalOffset() + last->logicalLength()).arg(length));
    pf::Ref<VXTextFrameAccessorProvider> provider = owner_->textFrameAccessorProviderForTextEditor(editor_.get());
    if (!provider || !provider->textFrameAccessorAtOffset(editor_->selection()->lowerOffset()))
        return broken(QStringLiteral("no frame shows the caret at %1").arg(editor_->selection()->lowerOffset()));
    return QString();
}

QString EditScriptDocument::run(const uint8_t* data, size_t size, size_t maximumSteps)
{
    VXUndoManager* undo = model_->undoManager();
    // A trailing odd byte is ignored and i / 2 is the number of steps done: 7 bytes give 3 steps,
    // however large maximumSteps is.
    for (size_t i = 0; i + 1 < size && i / 2 < maximumSteps; i += 2) {
        const uint8_t op = data[i], arg = data[i + 1];
        const uint64_t length = model_->mainTextString()->length();
        const char* step = "";
        // Any byte names a step, since only the remainder counts: 14 types like 0, and 16 is a
        // backspace like 2. Typing holds two of the fourteen remainders, so it comes up more often
        // than any other step.
        switch (op % 14) {
        case 0:
        case 1:
            step = "type";
            // The table has 20 entries, so an arg of 25 picks index 5, a space. Listing the space
            // twice makes it twice as likely as the others.
            editor_->typeStringAtSelectionTextLanguage(QString(QChar(kTyped[arg % (sizeof kTyped / sizeof kTyped[0])])),
                                                       nullptr);
            break;
        case 2: step = "backspace"; editor_->deleteBackward(); break;
        case 3: step = "delete"; editor_->deleteForward(); break;
        case 4: step = "word backward"; editor_->deleteWordBackward(); break;
        case 5: step = "word forward"; editor_->deleteWordForward(); break;
        // The remainder keeps the caret at length - 1 at most, just before the end character: with
        // a length of 60, an arg of 200 puts it at 20.
        case 6: step = "caret"; editor_->setSelectedRange(pf::makeRange(arg % length, 0)); break;
        case 7: {
            step = "select";
            const uint64_t start = arg % length;
            // The selection is cut so that it leaves out the end character. With a length of 60
            // and an arg of 58, start is 58 and the wanted length 2, but only 1 is left, so the
            // range ends at 59.
            editor_->setSelectedRange(pf::makeRange(start, std::min<uint64_t>(arg % 7, length - 1 - start)));
            break;
        }
        case 8: step = "return"; editor_->insertNewline(); break;
        case 9:
            step = "undo";
            undo->idleBeat();
            undo->undo();
            // The editor hears of the text a step put back as a new text.
            editor_->adaptToNewString(true);
            break;
        case 10:
            step = "redo";
            undo->idleBeat();
            undo->redo();
            editor_->adaptToNewString(true);
            break;
        case 11:
            // Misuse: a caret or a selection past the end is kept inside.
            step = "past the end";
            editor_->setSelectedRange(pf::makeRange(std::min<uint64_t>(length + arg, length - 1), 0));
            break;
        case 12:
            // Marked text over a range the next deletion takes away.
            step = "marked text";
            editor_->markedText()->setRangeIsReplace(pf::makeRange(arg % length, 2), false);
            editor_->deleteBackward();
            break;
        case 13:
            // An edit while the triggers are disabled runs them at the enable.
            step = "disabled triggers";
            editor_->disableEditorTriggers();
            editor_->typeStringAtSelectionTextLanguage(QStringLiteral("x"), nullptr);
            editor_->enableEditorTriggers();
            break;
        }
        undo->idleBeat();
        const QString problem = check(step);
        // Stopping here keeps the name of the step that broke the document; later steps would run
        // on a state already known to be wrong.
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

} // namespace editingtest
