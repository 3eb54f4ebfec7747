/*
 * Splits a manifest text into version, message, link and file pairs. parseManifest cuts off the
 * first line, divides the remainder at the download marker and looks for a link only in the part
 * before it; readFileList then walks the part behind it two lines at a time. Bad input is not
 * reported as an error here: it ends in default values or in listBroken, and the caller judges it.
 */
#include "update/UpdateManifest.h"

#include <QStringList>

#include <cmath>

namespace ferrowind {
namespace {

const QString kDownloadMarker = QStringLiteral("<download>");
const QString kLinkMarker = QStringLiteral("<link>");
const QString kEndMarker = QStringLiteral("<end>");

void readFileList(const QString& listText, UpdateManifest* manifest) {
  const QStringList lines = listText.split(QLatin1Char('\n'));
  qsizetype i = 0;
  while (i < lines.size()) {
    const QString& address = lines[i];
    // Compared only where an address is due, so "<end>" in the second line of a pair is taken as a
    // destination.
    if (address == kEndMarker) return;
    // A text ending in a line feed leaves one empty last line: the text has run out.
    if (address.isEmpty() && i == lines.size() - 1) return;
    if (i + 1 >= lines.size()) {
      manifest->listBroken = true;
      return;
    }
    manifest->files.push_back({address, lines[i + 1]});
    i += 2;
  }
}

}  // namespace

double versionNumber(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(value) ? value : 1.0;
}

UpdateManifest parseManifest(const QByteArray& text) {
  UpdateManifest manifest;
  const QString whole = QString::fromUtf8(text);
  const qsizetype firstBreak = whole.indexOf(QLatin1Char('\n'));
  manifest.version = versionNumber(firstBreak < 0 ? whole : whole.left(firstBreak));
  const QString rest = firstBreak < 0 ? QString() : whole.mid(firstBreak + 1);

  const qsizetype download = rest.indexOf(kDownloadMarker);
  manifest.hasDownload = download >= 0;
  QString message = manifest.hasDownload ? rest.left(download) : rest;
  const qsizetype link = message.indexOf(kLinkMarker);
  if (link >= 0) {
    manifest.hasLink = true;
    const qsizetype addressStart = link + kLinkMarker.size();
    const qsizetype lineEnd = message.indexOf(QLatin1Char('\n'), addressStart);
    manifest.link = lineEnd < 0 ? message.mid(addressStart) : message.mid(addressStart, lineEnd - addressStart);
    // Cuts everything from the marker on, so message lines that follow the link's line go too.
    message.truncate(link);
  }
  manifest.message = message;
  if (manifest.hasDownload) {
    // The added 1 skips the line feed after the marker. When "<download>" ends the text, listStart
    // is one past rest.size() and the list stays empty without counting as broken.
    const qsizetype listStart = download + kDownloadMarker.size() + 1;
    if (listStart <= rest.size()) readFileList(rest.mid(listStart), &manifest);
  }
  return manifest;
}

}  // namespace ferrowind
