#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace ferrowind {

// A version text read as a decimal number ("6.2"); surrounding blanks are
// ignored, and a text that does not read as a finite number counts as 1.
double versionNumber(const QString& text);

// One download of the manifest's file list: the address and its destination
// line (whose first eight characters carry no meaning).
struct ManifestFile {
  QString address;
  QString destinationLine;
};

// The update manifest: lines separated by single line feeds. Line 1 is the
// newest version; the lines after it up to "<download>" are the message, in
// which "<link>" starts a web address running to the end of its line; after
// "<download>" and one line feed come address and destination lines in
// pairs, up to a line "<end>" or the end of the text.
struct UpdateManifest {
  double version = 1;
  bool hasDownload = false;
  QString message;             // without the "<link>" part
  bool hasLink = false;
  QString link;
  std::vector<ManifestFile> files;
  // An address line without its destination line.
  bool listBroken = false;
};

UpdateManifest parseManifest(const QByteArray& text);

}  // namespace ferrowind
