/*
 * Turns one manifest entry into an address and a local path, or names the reason for refusing it.
 * downloadTarget tests the address first, then the parts of the folder and the file name, and last
 * the joined path; the target is filled only when all of them pass.
 */
#include "update/UpdateTargets.h"

#include <QDir>
#include <QStringList>

namespace ferrowind {
namespace {

constexpr int kIgnoredDestinationChars = 8;

// A folder or file name part that could lead out of the program folder.
bool unsafePart(const QString& part) {
  return part == QLatin1String("..") || part.contains(QLatin1Char(':'));
}

}  // namespace

bool isHttpsAddress(const QUrl& address) {
  return address.isValid() && address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
         !address.host().isEmpty();
}

TargetCheck downloadTarget(const ManifestFile& file, const QString& programFolder) {
  TargetCheck check;
  const QUrl address(file.address, QUrl::StrictMode);
  if (!isHttpsAddress(address)) {
    check.problem = TargetProblem::NotHttps;
    return check;
  }
  // Preset for the early returns below, and cleared only after the last test.
  check.problem = TargetProblem::OutsideFolder;

  QString folder = file.destinationLine.mid(kIgnoredDestinationChars);
  // Only one backslash is removed: "\lang" becomes the folder "lang/", while "\\server" still
  // starts with "/" after the replacement and is refused as absolute.
  if (folder.startsWith(QLatin1Char('\\'))) folder.remove(0, 1);
  folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (folder.startsWith(QLatin1Char('/'))) return check;
  for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (unsafePart(part)) return check;
  }
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');

  const QString name = file.address.mid(file.address.lastIndexOf(QLatin1Char('/')) + 1);
  if (name.isEmpty() || name == QLatin1String(".") || unsafePart(name) || name.contains(QLatin1Char('\\'))) {
    return check;
  }

  // The closing "/" matters for the prefix test: without it "/opt/app2/x" would count as inside
  // "/opt/app".
  const QString root = QDir::cleanPath(programFolder) + QLatin1Char('/');
  const QString path = QDir::cleanPath(root + folder + name);
  if (!path.startsWith(root) || path.size() == root.size()) return check;
  check.problem = TargetProblem::None;
  check.target = {address, path};
  return check;
}

}  // namespace ferrowind
