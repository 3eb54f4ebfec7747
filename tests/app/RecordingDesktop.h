#pragma once

#include "controls/DesktopServices.h"

#include <QStringList>
#include <QUrl>

// Stands in for the desktop while it lives: records what the windows ask it
// to open or show instead of opening anything.
class RecordingDesktop : public ferrowind::DesktopServices {
 public:
  RecordingDesktop() { ferrowind::setDesktopServices(this); }
  ~RecordingDesktop() override { ferrowind::setDesktopServices(nullptr); }
  bool openUrl(const QUrl& url) override {
    calls << "url " + url.toString();
    return answer;
  }
  bool openFile(const QString& path) override {
    calls << "file " + path;
    return answer;
  }
  bool showFileInFolder(const QString& path) override {
    calls << "show " + path;
    return answer;
  }
  QStringList calls;
  bool answer = true;  // what the desktop says to every call
};
