#pragma once
// The rich text that copy and paste exchange between editors: the root of a
// small archive of the document format holding one element "text", which
// says whether it holds page ranges and sections, and paragraphs and lists.
// As pasteboard data the archive's package is one zip file: the
// pasteboard's reader only ever reads our own XML out of it, never objects
// of classes the data names.

#include "foundation/xml/VXXMLCoding.h"

#include "pf/AttributedString.h"

#include <QByteArray>

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXTarsinXMLAttributedStringWrapper : public pf::Object, public VXXMLCoding {
public:
    VXTarsinXMLAttributedStringWrapper(pf::Ref<pf::AttributedString> string, bool doPagesAndSections,
                                       bool doParagraphsAndLists);
    static pf::Ref<VXTarsinXMLAttributedStringWrapper> initWithStringDoPagesAndSectionsDoParagraphsAndLists(
        const pf::Ref<pf::AttributedString>& string, bool doPagesAndSections, bool doParagraphsAndLists)
    {
        return pf::make<VXTarsinXMLAttributedStringWrapper>(string, doPagesAndSections, doParagraphsAndLists);
    }
    static pf::Ref<VXTarsinXMLAttributedStringWrapper> wrapperWithStringDoPagesAndSectionsDoParagraphsAndLists(
        const pf::Ref<pf::AttributedString>& string, bool doPagesAndSections, bool doParagraphsAndLists)
    {
        return initWithStringDoPagesAndSectionsDoParagraphsAndLists(string, doPagesAndSections, doParagraphsAndLists);
    }

    pf::AttributedString* attributedString() const { return attributedString_.get(); }
    bool doPagesAndSections() const { return doPagesAndSections_; }
    bool doParagraphsAndLists() const { return doParagraphsAndLists_; }
    const char* className() const override { return "VXTarsinXMLAttributedStringWrapper"; }

    // The element "text" with its two flags, holding the string followed by
    // one end-of-text character (with the last character's attributes, inline
    // objects and annotations left out).
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // The text read without that end-of-text character; the flags are what
    // the first character holds (a page style, a paragraph style).
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

    // The pasteboard data of a string (which is not empty and has a
    // character style on every span, and a paragraph style and direction on
    // every paragraph when paragraphs are written).
    static QByteArray dataWithStringDoPagesAndSectionsDoParagraphsAndLists(const pf::Ref<pf::AttributedString>& string,
                                                                           bool doPagesAndSections,
                                                                           bool doParagraphsAndLists);
    // The string of such data, read with the environment (an object that is
    // also a VXXMLUnarchiverEnvironment, or none); none when the data is not
    // such an archive or cannot be read.
    static pf::Ref<pf::AttributedString> stringWithDataUnarchiverEnvironmentWantsUniqueObjects(
        const QByteArray& data, pf::Object* environment, bool wantsUniqueObjects);

private:
    pf::Ref<pf::AttributedString> attributedString_;
    bool doPagesAndSections_;
    bool doParagraphsAndLists_;
};
