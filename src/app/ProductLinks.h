#pragma once

#include "common/ProgramFolder.h"

#include <QString>
#include <QUrl>

// What the information menu and the about window open: the help file beside
// the program and its sections. The product has no web site of its own, so
// nothing here names one.
namespace ferrowind::links {

inline const QString kHelpFileName = QStringLiteral("Help.html");

// The help file, at a section when one is named ("start", "support").
inline QUrl helpUrl(const QString& section = QString()) {
  QUrl url = QUrl::fromLocalFile(programFolder() + kHelpFileName);
  if (!section.isEmpty()) url.setFragment(section);
  return url;
}

}  // namespace ferrowind::links
