#pragma once

#include "update/UpdateManifest.h"

#include <QString>
#include <QUrl>

namespace ferrowind {

// Only HTTPS addresses with a host are fetched.
bool isHttpsAddress(const QUrl& address);

// Where one manifest file goes: the destination folder is the destination
// line without its first eight characters and a leading "\" ("\" separates
// folders), the file name the address's text after its last "/".
struct DownloadTarget {
  QUrl address;
  QString path;   // the program folder + folder + file name
};

enum class TargetProblem {
  None,
  NotHttps,       // the address is not an HTTPS address
  OutsideFolder,  // "..", an absolute path, a drive or scheme, or no file name
};

struct TargetCheck {
  TargetProblem problem = TargetProblem::None;
  DownloadTarget target;
};

// `programFolder` ends with "/".
TargetCheck downloadTarget(const ManifestFile& file, const QString& programFolder);

}  // namespace ferrowind
