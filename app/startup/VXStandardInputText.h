#pragma once
// `tarsin --new-from-text`: the text another program pipes in becomes a new
// document. It must be UTF-8 (a leading byte-order mark is dropped) without
// NUL characters, and within what one document may hold, so nothing opens
// that could not be shown or saved.

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <optional>

class VXStandardInputText {
public:
    // Four bytes at most for each character the document may hold.
    static qsizetype maximumBytes();
    // The text of the bytes; none with the reason set when they are not
    // text a document can hold.
    static std::optional<QString> textFromBytes(const QByteArray& bytes, QString* reason);
    // Reads the stream to its end, no further than the bound.
    static std::optional<QString> read(std::FILE* stream, QString* reason);
};
