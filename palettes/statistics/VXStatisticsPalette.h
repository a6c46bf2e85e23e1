#pragma once
// The statistics palette: the counts of the front document's text and of its
// selection, of its notes and of the objects it holds. The counts come from
// the front client (the editing pane of the front window); the palette reads
// them only while it is the selected palette of its heap, so a hidden palette
// costs no count. Three user defaults decide whether blanks, breaks and
// punctuation count as characters.

#include "structure-operations/statistics/VXTextStatistics.h"
#include "palettes/framework/VXTPalette.h"
#include "palettes/statistics/VXStatisticsSurface.h"
#include "palettes/statistics/VXStatisticsPaletteClient.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace pf {
class UserDefaults;
}

inline const QString VXStatisticsDoesIncludeBlanksKey = QStringLiteral("VXStatisticsDoesIncludeBlanks");
inline const QString VXStatisticsDoesIncludeBreaksKey = QStringLiteral("VXStatisticsDoesIncludeBreaks");
inline const QString VXStatisticsDoesIncludePunctuationKey = QStringLiteral("VXStatisticsDoesIncludePunctuation");

class VXStatisticsPalette : public VXTPalette {
public:
    static VXStatisticsPalette& sharedPalette();
    // A palette over its own defaults (tests); the shared one uses the
    // standard defaults.
    explicit VXStatisticsPalette(pf::UserDefaults* defaults);
    ~VXStatisticsPalette() override;

    // ---- options ----
    bool doesIncludeBlanks() const;
    bool doesIncludeBreaks() const;
    bool doesIncludePunctuation() const;
    void setDoesIncludeBlanks(bool include);
    void setDoesIncludeBreaks(bool include);
    void setDoesIncludePunctuation(bool include);
    // 1 blanks, 2 breaks, 4 punctuation.
    uint64_t statisticsOptions();

    // ---- front client ----
    VXStatisticsPaletteClient* frontClient() const { return frontClient_; }
    void registerFrontClient(VXStatisticsPaletteClient* client);
    void resignFrontClient(VXStatisticsPaletteClient* client);
    // Reads the counts again when the client is the front one (none
    // included).
    void adjustForClient(VXStatisticsPaletteClient* client);
    void adjust() { adjustForClient(frontClient_); }

    bool paletteEnabled() const { return paletteEnabled_; }
    bool paletteActivated() const { return paletteActivated_; }
    void setActivated(bool activated);

    // The document's count, with the selection's in brackets when there is
    // one: "12,345 (67)".
    QString countStringWithDocumentCountSelectionCount(uint64_t documentCount, uint64_t selectionCount) const;
    void readStats();

    // The surface and its fields (made on first request).
    VXStatisticsSurface* paletteSurface();
    VXStatisticsField& general_characters() { return field(VXStatisticsSurface::GeneralCharacters); }
    VXStatisticsField& general_words() { return field(VXStatisticsSurface::GeneralWords); }
    VXStatisticsField& general_lines() { return field(VXStatisticsSurface::GeneralLines); }
    VXStatisticsField& general_paragraphs() { return field(VXStatisticsSurface::GeneralParagraphs); }
    VXStatisticsField& notes_characters() { return field(VXStatisticsSurface::NotesCharacters); }
    VXStatisticsField& notes_words() { return field(VXStatisticsSurface::NotesWords); }
    VXStatisticsField& notes_noteCount() { return field(VXStatisticsSurface::NotesNoteCount); }
    VXStatisticsField& more_tables() { return field(VXStatisticsSurface::MoreTables); }
    VXStatisticsField& more_images() { return field(VXStatisticsSurface::MoreImages); }
    VXStatisticsField& more_citations() { return field(VXStatisticsSurface::MoreCitations); }
    VXStatisticsField& more_hyperlinks() { return field(VXStatisticsSurface::MoreHyperlinks); }
    VXStatisticsField& more_autotitles() { return field(VXStatisticsSurface::MoreAutotitles); }

    // ---- the palette interface ----
    QString paletteIdentification() const override { return QStringLiteral("statistics"); }
    QString paletteTitle() const override;
    QString paletteIconBaseName() const override { return QStringLiteral("palette_icon_statistics"); }
    std::vector<pf::ui::View*> paletteSurfaces() override;
    QStringList paletteSurfacesTitles() const override { return {paletteTitle()}; }
    void setPaletteEnabled(bool enabled) override;
    void willBecomeSelectedPalette() override { setActivated(true); }
    void didResignSelectedPalette() override { setActivated(false); }

private:
    VXStatisticsField& field(VXStatisticsSurface::Field which);
    void loadSurface();
    void setOption(const QString& key, bool include);

    pf::UserDefaults* defaults_;   // not owned
    VXStatisticsPaletteClient* frontClient_ = nullptr;   // not owned
    bool paletteEnabled_ = true;
    bool paletteActivated_ = false;
    bool cacheOptionsValid_ = false;
    uint64_t cacheOptions_ = 0;
    std::unique_ptr<VXStatisticsSurface> surface_;
};
