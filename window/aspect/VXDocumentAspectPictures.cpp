// Pictures put into the pane's text at the caret: one chosen in the file
// dialog (Insert ▸ Picture…, the context menu's Insert Image…) and one
// another program put on the clipboard. Both are read as a dropped picture
// is: only a regular local file or bytes of a bounded size, recognised by
// their first bytes and decoded through the program's codec, whose pixel
// bounds (and child process for PostScript) hold a hostile picture off. A
// picture refused is told in one line, and the text stays as it was.

#include "window/aspect/VXDocumentAspect.h"

#include "window/views/VXTextDocumentView.h"

#include "controls/images/VXImageFileReading.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/typing/VXTextEditor.h"
#include "attributes/values/VXImageData.h"
#include "structures/objects/VXInlineImage.h"

#include "pf/ui/Alert.h"
#include "pf/ui/FilePanel.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Window.h"

namespace {

// The clipboard holds another program's picture, or a picture file a file
// manager copied, and nothing a paste takes before it (a text of ours, rich
// text, a picture of ours).
bool clipboardOffersOnlyAPicture(const pf::ui::Pasteboard& clipboard)
{
    const bool picture = !clipboard.availableTypeFromArray({pf::ui::PasteboardTypePNG, pf::ui::PasteboardTypeJPEG,
                                                            pf::ui::PasteboardTypeTIFF, VXPasteboardTypeSVG()})
                              .isEmpty()
                         || VXPasteboardOffersLocalImageFile(clipboard);
    return picture
           && clipboard
                  .availableTypeFromArray({VXTarsinPasteboardType, VXTarsinTableObjectPasteboardType, VXRTFPboardType,
                                           VXTarsinImagePasteboardType, VXTarsinImageDataPasteboardType})
                  .isEmpty();
}

} // namespace

const QStringList& VXDocumentAspect::pictureFileExtensions()
{
    static const QStringList extensions = [] {
        QStringList all = VXImageData::tarsinSupportedImageExtensions();
        // Kept only as older documents have them: no decoder reads them, so
        // the dialog offers none. GIF and WebP go in as PNG, SVG as PDF.
        all.removeAll(QStringLiteral("pict"));
        return all + QStringList{QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("svg")};
    }();
    return extensions;
}

bool VXDocumentAspect::validateInsertPicture()
{
    VXMultipartEditor* editor = multipartEditor();
    return editor && editor->currentEditor() && editingEnabled() && editor->canInsertImage();
}

bool VXDocumentAspect::performInsertPicture()
{
    if (!validateInsertPicture())
        return false;
    pf::ui::OpenPanelOptions options;
    options.title = QStringLiteral("Insert Picture");
    options.types.push_back({QStringLiteral("Pictures"), pictureFileExtensions()});
    const QString path = pf::ui::runOpenPanel(documentView_ ? documentView_->window() : nullptr, options);
    return !path.isEmpty() && insertPictureFromFile(path);
}

bool VXDocumentAspect::insertPictureFromFile(const QString& path)
{
    QString error;
    pf::Ref<VXImageData> picture = VXPictureDataFromLocalFile(path, &error);
    return insertPicture(picture, error);
}

bool VXDocumentAspect::clipboardHoldsOnlyAPicture() { return clipboardOffersOnlyAPicture(pf::ui::Pasteboard::general()); }

bool VXDocumentAspect::pastePictureFromClipboard()
{
    QString error;
    pf::Ref<VXImageData> picture = VXImageDataFromPasteboard(pf::ui::Pasteboard::general(), &error);
    return insertPicture(picture, error);
}

bool VXDocumentAspect::insertPicture(const pf::Ref<VXImageData>& picture, const QString& refusal)
{
    // The dialog's or the clipboard's wait may have let the caret go.
    VXTextEditor* editor = validateInsertPicture() ? currentTextEditor() : nullptr;
    if (!picture || !editor) {
        pf::ui::Alert alert;
        alert.messageText = picture ? QStringLiteral("No picture can go where the caret is.")
                                    : (refusal.isEmpty() ? QStringLiteral("The picture cannot be read.") : refusal);
        static_cast<void>(alert.runModal(documentView_ ? documentView_->window() : nullptr));   // one button: OK
        return false;
    }
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    editor->insertInlineImageAtSelectionWithImageDataSelect(picture, false);
    return true;
}
