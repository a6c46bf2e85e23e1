#pragma once
// A document's outline as an OPML file: one "outline" per numbered heading
// of a structure stream, nested by the stream's level, with the heading's
// text; optionally the plain text under each heading as its "_note". A
// document without numbered headings (one read from another format) has
// its paragraphs of the heading styles as its outline.

#include "plain-formats/opml/VXOPMLBuffer.h"

#include "pf/AttributedString.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <vector>

class VXAutotitleConfiguration;
class VXNoteStreamContainer;
class VXOperationProgressNotifier;
class VXTextVariableProvider;
class VXTrackChangesDisplayMode;

class VXOPMLExporter : public pf::Object {
public:
    static pf::Ref<VXOPMLExporter> initWithDocumentTitle(const QString& title, const pf::AttributedString* documentText,
                                                         VXAutotitleConfiguration* autotitleConfiguration,
                                                         VXTrackChangesDisplayMode* trackChangesDisplayMode,
                                                         VXNoteStreamContainer* noteStreamContainer,
                                                         VXTextVariableProvider* variableProvider, bool exportContent,
                                                         bool includeURLWithHyperlinks, bool expandStoryPointsInline);

    QByteArray produceOpmlWithProgressIndicator(VXOperationProgressNotifier* progress);
    QString extractPlainTextContentFromLength(uint64_t start, uint64_t length) const;

    const char* className() const override { return "VXOPMLExporter"; }

    VXOPMLExporter() = default;

private:
    // One outline entry: where its heading starts and where the text under
    // it does, its title and its level from 0.
    struct Heading {
        uint64_t start;
        uint64_t after;
        QString title;
        int64_t level;
    };
    std::vector<Heading> structureHeadings(VXOperationProgressNotifier* progress) const;
    std::vector<Heading> styledHeadings() const;

    QString documentTitle_;
    pf::Ref<pf::AttributedString> documentText_;
    pf::Ref<VXAutotitleConfiguration> autotitleConfiguration_;
    pf::Ref<VXTrackChangesDisplayMode> trackChangesDisplayMode_;
    pf::Ref<VXNoteStreamContainer> noteStreamContainer_;
    VXTextVariableProvider* variableProvider_ = nullptr;   // not owned
    bool exportContent_ = false;
    bool includeURLWithHyperlinks_ = false;
    bool expandStoryPointsInline_ = false;
    pf::Ref<VXOPMLBuffer> output_ = VXOPMLBuffer::create();
};
