#pragma once
// The templates that ship with the program: a blank document, a book with
// chapters, a report, a letter and a right-to-left book with Hebrew and
// Arabic chapters. Each is built through the document model with the
// writer's style set (its title, headings and body text), a paper size and
// binding direction of its own, and headers and footers, and saved as a
// folder package; the list the template library reads ("info.xml") names
// them. tarsin-make-templates writes them into the build tree's resources
// at build time, and the install copies them from there.

#include "pf/Error.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace shipped_templates {
// Registers what a program registers before it makes a document (character
// database, fonts, notes, document format, soup models, layout). Safe to
// call more than once.
void prepareProgram();

// One shipped template as the template library lists it.
struct Entry {
    QString group;        // the group's identifier
    QString identifier;   // the template's, inside its group
    QString name;         // shown in the browser and the menus
    QString description;
    QString fileName;     // of the package in the templates folder
};
const std::vector<Entry>& entries();

// The list the template library reads, naming every entry.
QByteArray infoXML();

// Builds the entry's document and writes it as a folder package at the
// path (replacing one there); false with the reason in the error.
[[nodiscard]] bool writeTemplate(const Entry& entry, const QString& path, pf::Ref<pf::Error>* outError);
} // namespace shipped_templates
