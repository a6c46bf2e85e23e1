#pragma once
// The document-wide setup: the binding direction, whether the screen shows
// the document on a background colour of its own and which, the paper size;
// and, in documents converted from older versions, the margins and the
// facing-pages flag of the old page setup, from which their page styles are
// made.
//
// The values live in one dictionary under the keys of VXDocumentSetupTables.h.
// The setters only store (the document model replaces a whole setup, with
// undo). Reading repairs what is missing or of the wrong kind, so a setup
// never fails to read because of what its dictionary holds.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/Geometry.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

// The paper sides a setup keeps, in points: a PDF page is at most 14,400
// units a side; a smaller side than half an inch stands for no paper size.
inline constexpr double VXMinimumPaperSide = 36;
inline constexpr double VXMaximumPaperSide = 14400;

class VXColor;
class VXPageMarginsAndOrientation;
class VXParagraphDirection;

class VXTarsinDocumentSetup : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    VXTarsinDocumentSetup(VXParagraphDirection* bindingDirection, bool backgroundColorOn, VXColor* backgroundColor,
                          pf::Size paperSize);
    static pf::Ref<VXTarsinDocumentSetup> initWithBindingDirectionBackgroundColorOnBackgroundColorPaperSize(
        VXParagraphDirection* bindingDirection, bool backgroundColorOn, VXColor* backgroundColor, pf::Size paperSize);
    // Left to right, no background colour (white), the user's paper.
    static pf::Ref<VXTarsinDocumentSetup> create();
    static pf::Ref<VXTarsinDocumentSetup> defaultDocumentSetup() { return create(); }

    // A new setup of the four values; the margins of older documents stay
    // behind.
    pf::Ref<pf::Object> copy() const override;

    // Left to right also when the stored setup names none.
    VXParagraphDirection* bindingDirection() const;
    bool backgroundColorOn() const;
    VXColor* backgroundColor() const;
    pf::Size paperSize() const;
    void setBindingDirection(VXParagraphDirection* direction);
    void setBackgroundColorOn(bool on);
    void setBackgroundColor(VXColor* color);
    void setPaperSize(pf::Size size);
    const pf::Dictionary* dictionary() const { return dictionary_.get(); }
    // Whether reading found no paper size and stored A4.
    bool paperSizeWasSynthesized() const { return paperSizeWasSynthesized_; }

    // The margins and facing pages of an older document's page setup, not in
    // landscape; missing values count as 0 and no facing pages.
    pf::Ref<VXPageMarginsAndOrientation> producePost29MarginsAndOrientation() const;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXTarsinDocumentSetup"; }
    QString description() const override;

    // The dictionary under "dictionary", its keys named by the setup table.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

    // A setup over a stored dictionary, repaired: a background flag that is
    // no VXBool becomes one, a background colour that is no VXColor becomes
    // one (white when it is no colour at all), a missing paper size becomes A4.
    static pf::Ref<VXTarsinDocumentSetup> initWithStoredDictionary(const pf::Dictionary* dictionary);

    // The setup of older documents and of the stored default setup, from
    // either form of the older archives: the dictionary (under "dict" in the
    // keyed form), repaired as above.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    // The stored default setup (the sequential form, or the keyed one), or
    // none with the error when the bytes hold no setup.
    static pf::Ref<VXTarsinDocumentSetup> setupWithArchivedData(const QByteArray& archive, pf::Ref<pf::Error>* outError);

private:
    VXTarsinDocumentSetup() = default;
    void verifyDictionary();
    void dropValuesThatCannotBeWritten();

    pf::Ref<pf::MutableDictionary> dictionary_ = pf::MutableDictionary::create();
    bool paperSizeWasSynthesized_ = false;
};
