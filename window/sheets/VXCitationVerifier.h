#pragma once
// Verifies one citation against the person's reference library while its
// edit panel is open: the library is read and the citation's members looked
// up on a worker thread, and the answer comes back on the main thread as the
// citation with its verified temporary text and its reference record. The
// option marks typed before the text ("!", "*", "_") stay in front of it.

#include "libraries/references/VXReferenceManager.h"
#include "structures/citations/VXExternalCitation.h"

#include <QString>

#include <functional>
#include <memory>

class VXCitationVerifier {
public:
    // Told on the main thread when the verification ends: true when the
    // citation was replaced by the verified one.
    using Completion = std::function<void(bool didApply)>;

    explicit VXCitationVerifier(QString libraryPath);
    // An answer still to come is dropped.
    ~VXCitationVerifier();

    pf::Ref<VXExternalCitation> citation() const { return citation_; }
    void setCitation(pf::Ref<VXExternalCitation> citation) { citation_ = std::move(citation); }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    bool isRunning() const;
    // What the last answer has to tell the person (a member the library
    // does not hold, no library); empty when all went well.
    const QString& message() const { return message_; }

    // Starts the verification unless one runs.
    void verify();
    // Ends the running verification: its answer is dropped and the
    // completion is told false after this returns (on the next turn of the
    // main loop), so the owner may let go of the verifier there.
    void abort();

    // What an answer does to the citation: true when it was replaced.
    bool applyResult(const VXReferenceScanResult& result);

private:
    struct Shared;
    void finish(bool didApply);

    QString libraryPath_;
    pf::Ref<VXExternalCitation> citation_;
    Completion completion_;
    QString message_;
    std::shared_ptr<Shared> shared_;
};
