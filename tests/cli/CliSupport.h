#pragma once

#include "support/TestMedia.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <functional>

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

// The MP4 Video profile's number, asked once per suite.
inline int mp4Profile() {
  static const int index = profileNamed(QStringLiteral("MP4 Video (*.mp4)"));
  return index;
}

// Polls until `done` holds; false when it did not within the time.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QThread::msleep(10);
  }
  return true;
}

}  // namespace clitest
