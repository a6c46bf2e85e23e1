#pragma once
// A message to the maker's support: who writes, the subject and the
// description, with the program's and the system's versions added. It is
// handed to the person's own mail program as a mailto: address, or saved as
// a text file; the program itself sends nothing.

#include <QString>

class VXSupportForm {
public:
    QString name;
    QString email;
    QString subject;
    QString description;

    // "\"Name\" <address>".
    QString fromLine() const;
    // The versions, then the description; each line ends in a line feed.
    QString content() const;
    // The message as a mail program takes it: the recipient (may be empty:
    // the person then names one there), the subject and the body, each
    // field percent-escaped as UTF-8.
    QString mailtoAddress(const QString& recipient) const;
    // The message as a text file: its header lines, a blank line, the body.
    QString fileText(const QString& recipient) const;
};

// An e-mail address as the dialog takes it: exactly one "@", text on both
// sides.
bool VXSupportFormAddressIsValid(const QString& address);
