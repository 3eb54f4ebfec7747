#pragma once

#include <QByteArray>
#include <QString>

namespace ferrowind {

// One INI text file, opened anew for every read and write so that a value
// written anywhere is seen by the next read everywhere. Section and key names
// match without regard to case. A missing, unreadable or damaged file reads as
// one without keys; lines that are not understood are kept as they are.
//
// A seed file stands in for the file while it does not exist yet: reads come
// from the seed, and the first write starts from the seed's content.
class IniFile {
 public:
  explicit IniFile(QString path, QString seedPath = QString());

  const QString& path() const { return m_path; }
  // Why the last write failed, for the user.
  const QString& lastError() const { return m_error; }
  // False, with the reason, when the file (or the seed standing in for it)
  // exists but cannot be read, so that every read gives its default.
  bool readable(QString* why) const;

  QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
  // Signed decimal 32-bit; anything else gives the default.
  int readInteger(const QString& section, const QString& key, int defaultValue) const;
  // Stored as an integer: any value other than 0 is true.
  bool readBool(const QString& section, const QString& key, bool defaultValue) const;

  // Replaces or adds the key, keeping every other line of the file byte for
  // byte. The new file is written beside the old one and renamed over it, so
  // an interrupted write never leaves a half-written file. False when the
  // file cannot be written.
  bool writeString(const QString& section, const QString& key, const QString& value);
  bool writeInteger(const QString& section, const QString& key, int value);
  bool writeBool(const QString& section, const QString& key, bool value);

 private:
  // The key's raw value read from the file now; null when absent.
  QByteArray storedValue(const QString& section, const QString& key) const;
  // The file reads come from: the file itself, or the seed while it is missing.
  QString sourcePath() const;

  QString m_path;
  QString m_seedPath;
  QString m_error;
};

// The pure text transformations behind IniFile, for testing and reuse.
namespace ini {
// The value of the key in the section, or a null QByteArray when absent.
QByteArray findValue(const QByteArray& content, const QByteArray& section, const QByteArray& key);
// The content with the key set to the value.
QByteArray setValue(const QByteArray& content, const QByteArray& section, const QByteArray& key,
                    const QByteArray& value);
// Parses a signed decimal 32-bit integer (surrounding blanks allowed).
bool parseInteger(const QByteArray& text, int* value);
}  // namespace ini

}  // namespace ferrowind
