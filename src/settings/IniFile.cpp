/*
 * Reads and changes single keys by treating the file as a list of lines. The functions in the ini
 * namespace work on bytes in memory; IniFile feeds them from sourcePath() and puts the result of
 * setValue() in place of m_path. Searching and changing share sectionName() and keyValue(), so
 * both recognise a line by the same rules. An absent key travels as a null QByteArray and a key
 * with nothing after "=" as an empty but non-null one, and that difference decides whether a
 * default is used.
 */
#include "settings/IniFile.h"
#include "common/BoundedRead.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <charconv>

namespace ferrowind {
namespace {

// Settings files are small; anything far larger is not ours and reads as empty.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

// Empty content can mean a missing, empty, oversized or unreadable file. Reads treat these alike,
// but writeString() has to tell them apart before it replaces anything.
QByteArray readWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  if (file.size() > kMaxFileBytes) return {};
  return readAtMost(file, kMaxFileBytes);
}

// Text and ending together are the exact bytes of the line, which lets joinLines() give back
// untouched lines unchanged. The ending is empty when the last line has no break.
struct Line {
  QByteArray text;  // without the line break
  QByteArray ending;
};

QList<Line> splitLines(const QByteArray& content) {
  QList<Line> lines;
  qsizetype start = 0;
  while (start < content.size()) {
    qsizetype end = content.indexOf('\n', start);
    Line line;
    if (end < 0) {
      line.text = content.mid(start);
      start = content.size();
    } else {
      line.text = content.mid(start, end - start);
      line.ending = "\n";
      start = end + 1;
    }
    // Only one "\r" moves to the ending: "a=1\r\n" becomes "a=1" with "\r\n", and a last line
    // "a=1\r" keeps "\r" as its ending.
    if (line.text.endsWith('\r')) {
      line.text.chop(1);
      line.ending.prepend('\r');
    }
    lines.append(line);
  }
  return lines;
}

// Text after the bracket is ignored, so "[ Setup ] x" names Setup. A line without the closing
// bracket is no header, and keyValue() refuses it as well.
bool sectionName(const QByteArray& line, QByteArray* name) {
  const QByteArray trimmed = line.trimmed();
  if (!trimmed.startsWith('[')) return false;
  const qsizetype close = trimmed.indexOf(']');
  if (close < 0) return false;
  *name = trimmed.mid(1, close - 1).trimmed();
  return true;
}

bool keyValue(const QByteArray& line, QByteArray* key, QByteArray* value) {
  // The first "=" splits the line, so a value may hold more of them: "K=a?b=c" gives "a?b=c". A
  // line that starts with "=" has no key.
  const qsizetype eq = line.indexOf('=');
  if (eq <= 0) return false;
  *key = line.left(eq).trimmed();
  if (key->isEmpty() || key->startsWith(';') || key->startsWith('[')) return false;
  *value = line.mid(eq + 1).trimmed();
  return true;
}

bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QByteArray joinLines(const QList<Line>& lines) {
  QByteArray out;
  for (const Line& line : lines) out += line.text + line.ending;
  return out;
}

// A value may not break the line structure of the file.
QByteArray singleLine(const QByteArray& value) {
  QByteArray cleaned = value;
  cleaned.replace('\r', "").replace('\n', "").replace('\0', "");
  return cleaned;
}

}  // namespace

namespace ini {

// The first match wins. The search goes on past other sections, so a section that appears twice is
// searched in both places.
QByteArray findValue(const QByteArray& content, const QByteArray& section, const QByteArray& key) {
  bool inSection = false;
  for (const Line& line : splitLines(content)) {
    QByteArray name;
    if (sectionName(line.text, &name)) {
      inSection = sameName(name, section);
      continue;
    }
    QByteArray k, v;
    if (inSection && keyValue(line.text, &k, &v) && sameName(k, key)) {
      // "Key=" must come back non-null, or readString() would take a deliberately emptied value
      // for a missing one and return the default.
      return v.isNull() ? QByteArray("") : v;
    }
  }
  return {};
}

QByteArray setValue(const QByteArray& content, const QByteArray& section, const QByteArray& key,
                    const QByteArray& value) {
  QList<Line> lines = splitLines(content);
  const QByteArray newLine = key + '=' + singleLine(value);
  // The file's own line ending is used for lines we add. A lone "\r" can
  // only end the last line, and no reader takes it for a line break.
  QByteArray ending = "\r\n";
  for (const Line& line : lines) {
    if (line.ending.endsWith('\n')) {
      ending = line.ending;
      break;
    }
  }

  qsizetype sectionStart = -1;   // index of the section header
  // A new key goes right after this line, so blank lines before the next header stay where they
  // are. For "[A]", "x=1", "", "[B]" it is 1, and the key is inserted at index 2.
  qsizetype lastContent = -1;    // last non-blank line of that section
  bool inSection = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QByteArray name;
    if (sectionName(lines[i].text, &name)) {
      // Stops at the next header, even one of the same name. A key found only in a later repeat of
      // the section is left there; the new line goes into the first one, where findValue() meets
      // it first.
      if (inSection) break;
      inSection = sameName(name, section);
      if (inSection) {
        sectionStart = i;
        lastContent = i;
      }
      continue;
    }
    if (!inSection) continue;
    QByteArray k, v;
    if (keyValue(lines[i].text, &k, &v) && sameName(k, key)) {
      lines[i].text = newLine;
      if (lines[i].ending.isEmpty()) lines[i].ending = ending;
      return joinLines(lines);
    }
    if (!lines[i].text.trimmed().isEmpty()) lastContent = i;
  }

  // The last line needs a real break before anything follows it, or the new line would be glued to
  // it. A lone "\r" is completed to "\r\n".
  if (!lines.isEmpty()) {
    QByteArray& lastEnding = lines.last().ending;
    if (lastEnding.isEmpty()) {
      lastEnding = ending;
    } else if (!lastEnding.endsWith('\n')) {
      lastEnding += '\n';
    }
  }
  if (sectionStart < 0) {
    if (!lines.isEmpty() && !lines.last().text.trimmed().isEmpty()) lines.append(Line{"", ending});
    lines.append(Line{'[' + section + ']', ending});
    lines.append(Line{newLine, ending});
  } else {
    lines.insert(lastContent + 1, Line{newLine, ending});
  }
  return joinLines(lines);
}

bool parseInteger(const QByteArray& text, int* value) {
  const QByteArray trimmed = text.trimmed();
  if (trimmed.isEmpty()) return false;
  const char* begin = trimmed.constData();
  const char* end = begin + trimmed.size();
  // from_chars() takes a minus sign but no plus, so the plus is skipped by hand. "12abc" fails
  // because parsing stops before the end, and 2147483648 because it does not fit an int.
  if (*begin == '+') ++begin;
  int parsed = 0;
  const auto result = std::from_chars(begin, end, parsed, 10);
  if (result.ec != std::errc() || result.ptr != end) return false;
  *value = parsed;
  return true;
}

}  // namespace ini

IniFile::IniFile(QString path, QString seedPath) : m_path(std::move(path)), m_seedPath(std::move(seedPath)) {}

QString IniFile::sourcePath() const {
  if (m_seedPath.isEmpty() || QFileInfo::exists(m_path)) return m_path;
  return m_seedPath;
}

// A file that does not exist counts as readable, since a first start without settings is no
// problem to report. The reason is written only when the result is false.
bool IniFile::readable(QString* why) const {
  const QString source = sourcePath();
  const QFileInfo info(source);
  if (!info.exists()) return true;
  if (info.size() > kMaxFileBytes) {
    *why = QStringLiteral("the file has %1 bytes, more than a settings file may have").arg(info.size());
    return false;
  }
  QFile file(source);
  if (!file.open(QIODevice::ReadOnly)) {
    *why = file.errorString();
    return false;
  }
  return true;
}

QByteArray IniFile::storedValue(const QString& section, const QString& key) const {
  return ini::findValue(readWholeFile(sourcePath()), section.toUtf8(), key.toUtf8());
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
  const QByteArray value = storedValue(section, key);
  if (value.isNull()) return defaultValue;
  return QString::fromUtf8(value);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
  const QByteArray text = storedValue(section, key);
  int value = 0;
  if (text.isNull() || !ini::parseInteger(text, &value)) return defaultValue;
  return value;
}

// A word such as "true" does not parse as a number, so it gives the default rather than true.
bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
  return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
  m_error.clear();
  const QString source = sourcePath();
  QFile existing(source);
  if (existing.exists() && existing.size() > kMaxFileBytes) {
    m_error = QStringLiteral("the file has %1 bytes, more than a settings file may have").arg(existing.size());
    return false;
  }
  const QByteArray content = readWholeFile(source);
  // Bytes on disk but none read means that reading failed. Going on would replace all stored
  // settings with a file holding just this one key.
  if (existing.exists() && content.isEmpty() && existing.size() > 0) {
    m_error = QStringLiteral("the file cannot be read");
    return false;
  }
  const QByteArray updated = ini::setValue(content, section.toUtf8(), key.toUtf8(), value.toUtf8());
  // QSaveFile collects the data in a temporary file, so each early return below leaves the old
  // settings as they were. Once commit() succeeds, m_path exists and sourcePath() no longer picks
  // the seed.
  QSaveFile file(m_path);
  if (!file.open(QIODevice::WriteOnly)) {
    m_error = file.errorString();
    return false;
  }
  if (file.write(updated) != updated.size()) {
    m_error = file.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    m_error = file.errorString();
    return false;
  }
  return true;
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
  return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
  return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace ferrowind
