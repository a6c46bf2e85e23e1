#pragma once
// The palette the colour pickers offer: the user's "Default.colors" in the
// colour library, an archive of an array of colours, with the program's
// factory palette installed once on a fresh installation.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudSyncClientProtocol.h"

#include "attributes/colors/VXColor.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

class VXColorListManager : public pf::Object, public VXCloudSyncClientProtocol {
public:
    static VXColorListManager* sharedManager();
    VXColorListManager();
    ~VXColorListManager() override;

    static QString colorFolderName() { return QStringLiteral("Colors"); }
    static QString defaultPaletteName() { return QStringLiteral("Default"); }
    static QString colorsFileExtension() { return QStringLiteral("colors"); }
    static QString defaultPaletteItemName() { return defaultPaletteName() + QLatin1Char('.') + colorsFileExtension(); }
    // Spelt as it is stored.
    static QString installedFactoryColorsKey() { return QStringLiteral("did-install-facotry-color-colorlist-v%1").arg(1); }
    static pf::Ref<pf::Array> factoryPalette();

    VXAssetAccessor* assetAccessor();
    // None makes the next use look for the library folder again.
    void setAssetAccessor(pf::Ref<VXAssetAccessor> accessor) { accessor_ = std::move(accessor); }
    // None when there is no default palette or it cannot be read.
    pf::Ref<pf::Array> loadDefaultColorPalette();
    bool saveDefaultColorPalette(const pf::Array* colors);
    // Only an array of colours is read; anything else answers none.
    pf::Ref<pf::Array> loadColorPaletteFromItem(const VXAssetItem* item);
    // A palette file's bytes read as its colours, or none with the reason.
    static pf::Ref<pf::Array> colorPaletteFromData(const QByteArray& contents, pf::Ref<pf::Error>* outError);
    // A colour as it travels on the pasteboard under the colour type: a
    // palette of that one colour, read back by the palette's own reader.
    static QByteArray pasteboardDataForColor(const VXColor* color);
    // None unless the bytes hold a palette whose first entry is a colour.
    static pf::Ref<VXColor> colorFromPasteboardData(const QByteArray& data);
    bool hasLocalColorsFolder() { return assetAccessor()->hasLocalFolder(); }
    void installFactoryColors() { saveDefaultColorPalette(factoryPalette().get()); }
    QString summaryForAssetRepo(const VXAssetRepo* repo);

    void upgradeAssetsIfNeeded() override {}
    void installFactoryAssetsIfNeeded() override;
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override;
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override;
    void reconnectToRepo() override { assetAccessor()->currentAssetRepo(); }
    QString cloudSyncClientName() override { return QStringLiteral("Colors"); }
    QString cloudSyncClientLocalSummary() override;
    QString cloudSyncClientCloudSummary() override;

    const char* className() const override { return "VXColorListManager"; }

private:
    pf::Ref<VXAssetAccessor> accessor_;
};
