#pragma once
// The text of a new document made from an OPML outline: every outline
// entry a numbered heading (an autotitle of a structure stream) at its
// depth, every note the body text after its heading. Structure streams are
// added to the document's configuration as deeper levels occur.

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/Object.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class VXAutotitleConfiguration;
class VXAutotitleFormat;
class VXStyleSet;

class VXOPMLDocumentBuilder : public pf::Object {
public:
    static pf::Ref<VXOPMLDocumentBuilder> initWithStyleSetAutotitleConfigurationInitialAttributes(
        VXStyleSet* styleSet, VXAutotitleConfiguration* autotitleConfiguration, const pf::Dictionary* initialAttributes);

    void startBuilding() {}
    // Ends the text with the end-of-text character.
    void endBuilding();
    void insertAutotitleWithLevelTitle(int64_t level, const QString& title);
    void insertText(const QString& text);

    pf::MutableAttributedString* documentText() const { return documentText_.get(); }
    QString autotitleStreamIDForLevel(int64_t level);
    static QString streamNameForLevel(int64_t level);

    const char* className() const override { return "VXOPMLDocumentBuilder"; }

    VXOPMLDocumentBuilder() = default;

private:
    QString addStructureStreamBelow(uint64_t streamIndex, int64_t level);
    pf::Ref<pf::Dictionary> frozenAttributes();
    pf::Ref<pf::AttributedString> titleWithFormat(const QString& title, VXAutotitleFormat* format);

    pf::Ref<pf::MutableAttributedString> documentText_ = pf::MutableAttributedString::create();
    pf::Ref<pf::MutableDictionary> currentAttributes_;
    // The last frozen copies of the current attributes, and the attributes
    // of the last titles made with a format in them (a few of each, as the
    // levels of an outline take turns): the runs and titles of outlines at
    // the same level share one dictionary of each.
    struct TitleAttributes {
        pf::Ref<VXAutotitleFormat> format;
        pf::Ref<pf::Dictionary> surrounding;
        pf::Ref<pf::Dictionary> attributes;
    };
    std::vector<pf::Ref<pf::Dictionary>> frozen_;
    std::vector<TitleAttributes> titleAttributes_;
    pf::Ref<VXStyleSet> styleSet_;
    pf::Ref<VXAutotitleConfiguration> autotitleConfiguration_;
    QStringList allStreamLevels_;
    bool streamsKnown_ = false;
};
