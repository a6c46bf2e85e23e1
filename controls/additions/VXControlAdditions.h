#pragma once
// Small pieces many windows share: the resize mode of a click on a table
// edge, files on a pasteboard, HMAC-MD5, a labelled menu separator and the
// descriptions of geometry values in logs.

#include "pf/Geometry.h"
#include "pf/ui/Menu.h"
#include "pf/ui/Pasteboard.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>

// Event modifier flags as the table trackers receive them.
inline constexpr uint32_t VXShiftKeyMask = 0x20000;
inline constexpr uint32_t VXOptionKeyMask = 0x80000;

// 0 with Shift; 2 with Option; else 0 on a row line (secondary) and 1 on a
// column line.
int VXTableResizeModeForModifierFlags(uint32_t modifierFlags, bool secondary);

// Whether the pasteboard offers files one of whose extensions (lower-cased)
// is in the set.
bool containsFilesWithExtensions(const pf::ui::Pasteboard& pasteboard, const QSet<QString>& extensions);

// HMAC-MD5 of the data keyed with the key's UTF-8 bytes up to its first
// zero byte. The key comes from the caller's settings.
QByteArray hmacMd5WithDataHmacKey(const QByteArray& data, const QString& key);

// A disabled item that shows its title as a section label.
std::unique_ptr<pf::ui::MenuItem> labeledSeparatorItemWithTitle(const QString& title);

QString describePoint(pf::Point point);
QString describeSize(pf::Size size);
QString describeRect(const pf::Rect& rect);

// The text of a plain-text file's bytes in the numbered 8-bit encoding, or
// UTF-16 (encoding 0, or a byte-order mark).
QString stringWithFileDataEncoding(const QByteArray& data, uint32_t encoding);

// The letter spacing that makes a string of the width and count of
// characters span the available width: only to tighten unless loosening is
// allowed; 0 for fewer than two characters (there is no gap to spread).
double VXKernToFit(double stringWidth, double availableWidth, int characterCount, bool allowPositiveKern);
