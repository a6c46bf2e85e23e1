#pragma once
// Hands an address to the desktop, which opens it with the program the
// person chose for its kind (the web browser, the mail program). Nothing
// runs through a shell.

#include <QString>

namespace pf::ui {

// Answers whether the desktop took the address.
bool openAddressWithDesktop(const QString& address);

} // namespace pf::ui
