#pragma once

#include "support/TestMedia.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace clitest {

// The number ferrowind-cli's catalogue gives the profile of this name; -1
// when there is none.
inline int profileNamed(const QString& name) {
  QString out;
  if (testmedia::runProgram(QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli"), {"catalogue"}, &out) != 0) return -1;
  const QJsonArray profiles = QJsonDocument::fromJson(out.toUtf8()).array();
  for (int i = 0; i < profiles.size(); ++i) {
    if (profiles[i].toObject()["Name"].toString() == name) return i;
  }
  return -1;
}

}  // namespace clitest
