#pragma once
// Model text made from HTML that another program put on a pasteboard, read
// by the platform's HTML reader: paragraphs with their direction, bold,
// italic, underlined and linked words, text and background colours. The reader loads no resource: every
// address an image or style sheet names (file:, http:, relative) is refused,
// and only images given inline as data: are decoded. Pictures are not
// pasted as objects; their alternative text is not kept either.

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <QString>
#include <QStringList>
#include <QUrl>

class VXHTMLPasteReader {
public:
    // The text in the typing attributes, each run with its own look; none
    // for HTML without text.
    static pf::Ref<pf::MutableAttributedString> attributedStringWithHTMLTypingAttributes(const QString& html,
                                                                                        const pf::Dictionary* typing,
                                                                                        QStringList* refused = nullptr);
    // Whether the reader may load what the address names: inline data only.
    static bool mayLoadResource(const QUrl& url);
};

// A link address another program pasted, as the text keeps it: without
// control characters, cut at 2,048 characters.
QString VXCleanedPastedLinkAddress(const QString& href);
