#pragma once
// A document the program has open: its model, read from a package (folder
// or zipped), laid out, and shown in its window; saved back as a package.
// It owns the model and the window and is the model's owner.

#include "window/container/VXTarsinDocumentWindow.h"

#include "document/model/VXHeadlessDocumentModelOwner.h"

#include "pf/Error.h"

#include <QString>

#include <functional>
#include <memory>

class VXTarsinDocumentModel;

class VXOpenedDocument : public VXHeadlessDocumentModelOwner, public VXTarsinDocumentWindowOwner {
public:
    // Reads and lays out the document; none with the reason in the error.
    static std::unique_ptr<VXOpenedDocument> openAtPath(const QString& path, pf::Ref<pf::Error>* outError);
    ~VXOpenedDocument() override;

    VXTarsinDocumentModel* model() const { return model_.get(); }
    QString path() const { return path_; }
    bool zipped() const { return zipped_; }
    VXTarsinDocumentWindow* window() const { return window_.get(); }

    // Makes the window with its panes and shows it.
    void makeWindowAndShow();
    bool save(pf::Ref<pf::Error>* outError);
    // Writes the package at the path (zipped or a folder); from then on the
    // document is that file.
    bool saveToPath(const QString& path, bool zipped, pf::Ref<pf::Error>* outError);
    // Lays the text out again and shows the new pages.
    void reflow();

    // Sent when the person closed the window.
    std::function<void(VXOpenedDocument&)> didClose;
    std::function<bool(const QString& address, const QString& scheme)> confirmAddress;

    // ---- the window's owner ----
    VXTarsinDocumentModel* documentModelForWindow() override { return model_.get(); }
    QString displayNameForWindow() override;
    void windowDidClose() override;
    bool confirmOpeningAddress(const QString& address, const QString& scheme) override;

private:
    VXOpenedDocument();

    pf::Ref<VXTarsinDocumentModel> model_;
    std::unique_ptr<VXTarsinDocumentWindow> window_;
    QString path_;
    bool zipped_ = false;
};
