#pragma once
// What a link's address becomes in a file we write for other programs (a
// PDF, a web page, a book): only addresses a reader may follow without
// harm are written as links; the rest stay plain text. Addresses arrive
// from imported documents as they stood there, so a script, a local file,
// inline data or a scheme some program registered must never become
// something a click opens.

#include <QString>

struct VXExportedLink {
    enum Kind {
        None,       // written as plain text
        Web,        // http, https or mailto: `address` as written
        Fragment,   // a place in the same document: `address` is its name, without "#"
    };
    Kind kind = None;
    QString address;
};

VXExportedLink VXExportedLinkForAddress(const QString& urlString);
