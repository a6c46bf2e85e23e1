#pragma once
// Recognising a URL typed or pasted as plain text.

#include <QList>
#include <QString>
#include <QUrl>

// The URLs found in the text, in order; empty when there are none. There is no
// system link detector to ask, so this is myDetectURLS.
QList<QUrl> detectURLs(const QString& s);

// Recognises one URL at the start of the text (after white space): an explicit
// http, https, ftp or mailto URL, a mailbox "name@domain", or a host name that
// starts with "www" or ends in a known top-level domain. Empty when the text
// does not start with one.
QList<QUrl> myDetectURLS(const QString& s);
