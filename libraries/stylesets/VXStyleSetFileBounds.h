#pragma once
// Limits on a style-set file read from the library, which may come from
// anyone (a shared folder, a copied library). The count is checked on the
// file's bytes before any style is made, so that a file of a hundred thousand
// styles costs a scan rather than a quadratic matching pass.
//
// Chains of references need no bound of their own: a style refers to other
// styles only through slots typed by kind (a page style to a paragraph, list
// or character style, a paragraph style to a character style, a character
// style to none), so the longest chain is three long; and a reference
// reaches only objects written before it in the file, so a file whose styles
// name each other in a cycle (or a style naming itself) is refused by the
// reader ("Pooled object not found").

#include "attributes/styles/set/VXStyleSet.h"

#include "pf/Error.h"
#include "pf/FileWrapper.h"

#include <QByteArray>

// More styles than any real set holds (the largest factory sets hold a few
// hundred), few enough that reading and matching them stays quick.
inline constexpr int VXStyleSetMaximumStyles = 5000;

inline const QString VXStyleSetFileErrorDomain = QStringLiteral("VXStyleSetFileErrorDomain");
enum VXStyleSetFileErrorCode : int32_t {
    VXStyleSetFileTooManyStyles = 1,
    VXStyleSetFileNoMainFile = 2,
};

// The number of style elements (of the nine kinds) in an archive's bytes.
int VXStyleSetCountStyleElements(const QByteArray& xml);
// Whether the package's main file holds at most VXStyleSetMaximumStyles
// style elements.
bool VXStyleSetFileIsWithinBounds(const pf::FileWrapper* package, pf::Ref<pf::Error>* outError);
