#pragma once
// The open panels of the File menu's imports, each with its options below
// the panel: for RTF the 8-bit encoding to assume (or automatic detection)
// and when the font-matching panel shows, for plain text the encoding. The
// choices are kept in the user defaults once the person chose a file, and
// offered again the next time.

#include "controls/popups/VXEncodingPopup.h"

#include "pf/ui/FilePanel.h"
#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>

inline const QString VXDefaultRTFImportEncodingKey = QStringLiteral("DefaultRTFImportEncoding");
inline const QString VXDefaultPlainTextImportEncodingKey = QStringLiteral("VXDefaultImportEncoding");

class VXImportPanel {
public:
    virtual ~VXImportPanel();

    // True when the person chose a file; then filename and encoding hold
    // the choice.
    bool run();
    QString filename() const { return filename_; }
    int32_t encoding() const { return encoding_; }
    pf::ui::View* optionsView();
    VXEncodingPopup* encodingPopup() { return optionsView() ? encodingPopup_ : nullptr; }

    // Where the panels ask for the file (the desktop's open panel unless
    // set); an empty answer cancels. Tests and drivers set it.
    using Runner = std::function<QString(const pf::ui::OpenPanelOptions&)>;
    static void setRunner(Runner runner);

protected:
    virtual QString title() const = 0;
    virtual QString encodingKey() const = 0;
    virtual int32_t defaultEncoding() const = 0;
    // The options below the encoding (rows of them), and their choices in
    // and out.
    virtual int optionRows() const { return 0; }
    virtual void addOptions(pf::ui::View&) {}
    virtual void showStoredOptions() {}
    virtual void storeOptions() {}
    virtual void configurePopup(VXEncodingPopup& popup) = 0;

private:
    std::unique_ptr<pf::ui::View> view_;
    VXEncodingPopup* encodingPopup_ = nullptr;
    QString filename_;
    int32_t encoding_ = 0;
};

class VXRTFImportPanel : public VXImportPanel {
public:
    pf::ui::PopUpButton* fontMatchingPopup() { return optionsView() ? fontMatchingPopup_ : nullptr; }

protected:
    QString title() const override;
    QString encodingKey() const override { return VXDefaultRTFImportEncodingKey; }
    int32_t defaultEncoding() const override { return 65535; }
    int optionRows() const override { return 1; }
    void addOptions(pf::ui::View& root) override;
    void showStoredOptions() override;
    void storeOptions() override;
    void configurePopup(VXEncodingPopup& popup) override { popup.setShowUnicodeShowUTF8ShowAutoDetect(false, false, true); }

private:
    pf::ui::PopUpButton* fontMatchingPopup_ = nullptr;
};

class VXPlainTextImportPanel : public VXImportPanel {
protected:
    QString title() const override;
    QString encodingKey() const override { return VXDefaultPlainTextImportEncodingKey; }
    int32_t defaultEncoding() const override { return 1; }
    void configurePopup(VXEncodingPopup& popup) override { popup.setShowUnicodeShowUTF8ShowAutoDetect(false, true, false); }
};
