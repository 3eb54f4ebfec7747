#pragma once

#include <QString>
#include <QStringList>

namespace ferrowind {

// Splits a catalogue list field into the entries of its combo. The field is
// delimited text: commas separate entries, so does white space outside double
// quotes, a quoted entry may hold spaces and commas, and "" inside quotes is a
// literal quote. An empty place between two commas, or after a final comma, is
// an empty entry.
QStringList splitProfileList(const QString& text);

}  // namespace ferrowind
