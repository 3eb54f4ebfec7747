#pragma once

#include <QString>
#include <QUrl>

namespace ferrowind {

// The desktop's handlers for pages, mail, files and folders. The program uses
// one instance; tests put a recorder in its place.
class DesktopServices {
 public:
  virtual ~DesktopServices() = default;
  virtual bool openUrl(const QUrl& url) = 0;
  virtual bool openFile(const QString& path) = 0;
  // Shows the file selected in the file manager, or opens its folder when no
  // file manager answers.
  virtual bool showFileInFolder(const QString& path) = 0;
};

// The desktop's own services: QDesktopServices and the file manager over D-Bus.
class SystemDesktopServices : public DesktopServices {
 public:
  bool openUrl(const QUrl& url) override;
  bool openFile(const QString& path) override;
  bool showFileInFolder(const QString& path) override;
};

DesktopServices& desktopServices();
// Replaces the services in use (nullptr returns to the system's); the caller
// keeps ownership.
void setDesktopServices(DesktopServices* services);

}  // namespace ferrowind
