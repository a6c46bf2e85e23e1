#pragma once
// A snippet of the auto-expander: the shortcut the user types and the text
// that replaces it, with a label for the lists. Snippets are values and are
// told apart by their identification, never by object identity.

#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <optional>

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXExpansionSnippet : public pf::Object, public VXXMLCoding {
public:
    VXExpansionSnippet(QString identification, QString abbreviation, QString label, QString text)
        : identification_(std::move(identification)), abbreviation_(std::move(abbreviation)), label_(std::move(label)),
          text_(std::move(text)) {}
    static pf::Ref<VXExpansionSnippet> initWithIdentificationAbbreviationLabelText(const QString& identification,
                                                                                 const QString& abbreviation,
                                                                                 const QString& label, const QString& text);
    // A new snippet with a new identification "AES-<UUID>".
    static pf::Ref<VXExpansionSnippet> snippetWithAbbreviationLabelText(const QString& abbreviation, const QString& label,
                                                                       const QString& text);

    const QString& identification() const { return identification_; }
    const QString& abbreviation() const { return abbreviation_; }
    void setAbbreviation(const QString& abbreviation) { abbreviation_ = abbreviation; }
    const QString& label() const { return label_; }
    void setLabel(const QString& label) { label_ = label; }
    const QString& text() const { return text_; }
    void setText(const QString& text);
    // The text with its line breaks as the editor's paragraph breaks.
    const QString& textForTyping() const;
    QString visualLabel() const;
    QString visualAbbreviaion() const;

    // Line breaks are stored as U+F420 in the text element.
    static QString encodeTextString(const QString& text);
    static QString decodeTextString(const QString& text);

    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static const VXXMLClass* xmlClass();
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

    const char* className() const override { return "VXExpansionSnippet"; }

private:
    QString identification_;
    QString abbreviation_;
    QString label_;
    QString text_;
    mutable std::optional<QString> textForTyping_;
};

// The one snippet-set file of the library's first version, read once to
// bring its snippets over; never written.
class VXExpansionSnippetSet : public pf::Object, public VXXMLCoding {
public:
    explicit VXExpansionSnippetSet(pf::Ref<pf::Array> snippets) : snippets_(std::move(snippets)) {}
    static pf::Ref<VXExpansionSnippetSet> initWithSnippets(pf::Ref<pf::Array> snippets)
    {
        return pf::make<VXExpansionSnippetSet>(std::move(snippets));
    }
    pf::Array* snippets() const { return snippets_.get(); }

    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static const VXXMLClass* xmlClass();
    // Raises: sets are only read.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

    const char* className() const override { return "VXExpansionSnippetSet"; }

private:
    pf::Ref<pf::Array> snippets_;
};
