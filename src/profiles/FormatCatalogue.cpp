/*
 * Turns the bytes of a line-based catalogue into a sorted vector of profiles, or into one error
 * message and no profiles. loadCatalogue reads the file under a size bound and hands the bytes to
 * parseCatalogue, which decodes them, splits them into lines and lets readRecord pull one profile
 * at a time through a LineCursor. Fields are found by their place in the line order; tag names
 * matter only for the optional lines and the end mark, so the reads must stay in file order. A
 * fault inside a record travels as a CatalogueError to parseCatalogue, which turns it into the
 * result's error.
 */
#include "profiles/FormatCatalogue.h"
#include "common/BoundedRead.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <climits>

namespace ferrowind {
namespace {

// Thrown inside this file only, and always caught by parseCatalogue.
struct CatalogueError {
  QString message;
};

// The message goes in last, so a "%1" that it quotes from the file is not taken for a place
// marker.
[[noreturn]] void failAt(int lineNumber, const QString& message) {
  throw CatalogueError{QStringLiteral("line %1: %2").arg(lineNumber).arg(message)};
}

QString decodeText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  // The decoder works only when its result is converted to QString, so hasError has to be asked
  // after this line.
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  // Latin-1 maps each byte to one character, so this fallback cannot fail.
  return QString::fromLatin1(bytes);
}

// Lines end with "\r\n", "\n" or "\r"; a final line break does not start an
// empty last line.
QStringList splitLines(const QString& text) {
  // Blank lines in the middle are kept, because both the record layout and the reported line
  // numbers count them: "a\n\nb\n" gives "a", "" and "b".
  QStringList lines;
  qsizetype start = 0;
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
    lines += text.mid(start, i - start);
    // Skips the second half of "\r\n", which would otherwise add an empty line after each real
    // one.
    if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < size) lines += text.mid(start);
  return lines;
}

// The text after the first ">" up to the next "<".
QString tagValue(const QString& line) {
  // "<Name>Clip</Name>" gives "Clip". A line without ">" gives an empty string, which takeInt then
  // reports as a bad number while takeValue accepts it.
  const qsizetype open = line.indexOf(QLatin1Char('>'));
  if (open < 0) return QString();
  const qsizetype close = line.indexOf(QLatin1Char('<'), open + 1);
  return close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open - 1);
}

// The texts between pairs of double quotes; text outside them is ignored.
QStringList quotedValues(const QString& line, bool* unbalanced) {
  QStringList values;
  qsizetype pos = 0;
  *unbalanced = false;
  while (true) {
    const qsizetype open = line.indexOf(QLatin1Char('"'), pos);
    if (open < 0) break;
    const qsizetype close = line.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0) {
      *unbalanced = true;
      break;
    }
    values += line.mid(open + 1, close - open - 1);
    pos = close + 1;
  }
  return values;
}

// Empty text, a fraction and a value beyond 32 bits all fail here. Only the first 40 characters
// are quoted, which keeps the error short when the line is huge.
int toInt32(const QString& text, int lineNumber, const char* field) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  if (!ok) {
    failAt(lineNumber, QStringLiteral("%1 is not a 32-bit whole number: \"%2\"")
                           .arg(QLatin1String(field), text.left(40)));
  }
  return value;
}

// Walks the lines once; every line is consumed in file order. Index 0 is the
// file's first line, which is never examined.
class LineCursor {
 public:
  // Keeps a reference to the list, so the list must outlive the cursor. The record line serves
  // only the message about a file that ends too early.
  LineCursor(const QStringList& lines, int recordLine) : m_lines(lines), m_recordLine(recordLine) {}

  bool atEnd() const { return m_next >= m_lines.size(); }
  int lineNumber() const { return int(m_next) + 1; }
  bool currentContains(QLatin1String text) const { return !atEnd() && m_lines[m_next].contains(text); }
  const QString& current() const { return m_lines[m_next]; }
  void setRecordLine(int lineNumber) { m_recordLine = lineNumber; }

  const QString& take(const char* expected) {
    if (atEnd()) {
      failAt(lineNumber(), QStringLiteral("the file ends inside the profile that starts at line %1 "
                                          "(%2 expected)")
                               .arg(m_recordLine)
                               .arg(QLatin1String(expected)));
    }
    return m_lines[m_next++];
  }
  QString takeValue(const char* field) { return tagValue(take(field)); }
  int takeInt(const char* field) {
    // Read before take, which moves the cursor on to the next line.
    const int number = lineNumber();
    return toInt32(tagValue(take(field)), number, field);
  }

 private:
  const QStringList& m_lines;
  qsizetype m_next = 1;
  int m_recordLine;
};

// Reads one profile and leaves the cursor on the line after it. A required line that is absent
// shifts all later reads by one, and this shows up only when a number fails to parse or the file
// ends.
TFormat readRecord(LineCursor& in) {
  TFormat format;
  const int headerLine = in.lineNumber();
  in.setRecordLine(headerLine);
  bool unbalanced = false;
  const QStringList header = quotedValues(in.take("profile header"), &unbalanced);
  if (unbalanced || header.size() != 5) {
    failAt(headerLine, QStringLiteral("a profile header holds exactly five values in double quotes, "
                                      "this one %1")
                           .arg(unbalanced ? QStringLiteral("leaves a quote open")
                                           : QStringLiteral("holds %1").arg(header.size())));
  }
  // Values 0 and 2 of the header are counted but not used.
  format.Extension = header[1];
  format.IconName = header[3];
  format.Category = toInt32(header[4], headerLine, "Category");

  format.Name = in.takeValue("Name");
  in.take("a line after the name");
  in.take("a line after the name");
  format.SizeList = in.takeValue("SizeList");
  format.FrameRateList = in.takeValue("FrameRateList");
  format.VideoBitrateList = in.takeValue("VideoBitrateList");
  format.AudioBitrateList = in.takeValue("AudioBitrateList");
  format.SampleRateList = in.takeValue("SampleRateList");
  format.ChannelsList = in.takeValue("ChannelsList");

  // An optional line has three cases: the opening tag supplies a value, the self-closing tag is
  // consumed and leaves the field as constructed, and any other line stays in place for the next
  // read. Consuming a line that did not match would shift the rest of the record.
  if (in.currentContains(QLatin1String("<AudioEnclist>"))) {
    format.AudioEncoderList = in.takeValue("AudioEncoderList");
  } else if (in.currentContains(QLatin1String("<AudioEnclist/>"))) {
    in.take("AudioEncoderList");
  }
  if (in.currentContains(QLatin1String("<VideoEnclist>"))) {
    format.VideoEncoderList = in.takeValue("VideoEncoderList");
  } else if (in.currentContains(QLatin1String("<VideoEnclist/>"))) {
    in.take("VideoEncoderList");
  }

  in.take("a line before Width");
  format.Width = in.takeInt("Width");
  in.take("a line before Height");
  format.Height = in.takeInt("Height");
  // Every number in the file is a 32-bit integer; the 64-bit fields widen it,
  // so "-1" stays -1.
  format.VideoBitrate = in.takeInt("VideoBitrate");
  // The file holds thousandths of a frame, so 29970 becomes 29.97.
  format.FrameRate = in.takeInt("FrameRate") / 1000.0;
  format.SampleRate = in.takeInt("SampleRate");
  format.AudioBitrate = in.takeInt("AudioBitrate");
  format.ChannelCount = in.takeInt("ChannelCount");
  for (int i = 0; i < 3; ++i) in.take("three reserved number lines");

  if (in.currentContains(QLatin1String("<AudioEncoder>"))) {
    format.AudioEncoder = in.takeValue("AudioEncoder");
  } else if (in.currentContains(QLatin1String("<AudioEncoder/>"))) {
    in.take("AudioEncoder");
  }
  if (in.currentContains(QLatin1String("<VideoEncoder>"))) {
    format.VideoEncoder = in.takeValue("VideoEncoder");
  } else if (in.currentContains(QLatin1String("<VideoEncoder/>"))) {
    in.take("VideoEncoder");
  }
  if (in.currentContains(QLatin1String("<Norm>"))) format.Norm = in.takeInt("Norm");
  if (in.currentContains(QLatin1String("<Formate>"))) in.take("Formate");

  in.take("two closing lines");
  in.take("two closing lines");
  return format;
}

}  // namespace

void sortAndRenumberCategories(std::vector<TFormat>& profiles) {
  // A stable sort gives exactly the order of an exchange sort that swaps
  // neighbours only when the later one has the smaller category, without its
  // quadratic time on a large file.
  std::stable_sort(profiles.begin(), profiles.end(),
                   [](const TFormat& a, const TFormat& b) { return a.Category < b.Category; });
  if (profiles.empty()) return;
  // Categories read as 1, 4, 4, 9 become 1, 2, 2, 3.
  int64_t number = profiles.front().Category;
  int previousAsRead = profiles.front().Category;
  for (size_t i = 1; i < profiles.size(); ++i) {
    // Compares the values as read, since the entry before this one already holds its new number.
    const int asRead = profiles[i].Category;
    if (asRead != previousAsRead) {
      ++number;
      previousAsRead = asRead;
    }
    profiles[i].Category = int(std::min<int64_t>(number, INT_MAX));
  }
}

CatalogueLoadResult parseCatalogue(const QByteArray& bytes) {
  CatalogueLoadResult result;
  if (bytes.size() > kMaxCatalogueBytes) {
    result.error = QStringLiteral("the catalogue is larger than %1 bytes").arg(kMaxCatalogueBytes);
    return result;
  }
  const QStringList lines = splitLines(decodeText(bytes));
  if (lines.isEmpty()) {
    result.error = QStringLiteral("the catalogue is empty");
    return result;
  }
  try {
    LineCursor in(lines, 0);
    while (true) {
      // Checked before a record is started, so a missing end mark gets its own message instead of
      // the one for a cut-off profile.
      if (in.atEnd()) {
        failAt(in.lineNumber(), QStringLiteral("the file ends without a \"</Product>\" line"));
      }
      // The end mark counts only between records, and whatever follows it is ignored.
      if (in.currentContains(QLatin1String("</Product>"))) break;
      result.profiles.push_back(readRecord(in));
    }
    if (result.profiles.empty()) {
      failAt(in.lineNumber(), QStringLiteral("the catalogue holds no profile"));
    }
  } catch (const CatalogueError& error) {
    // Drops the profiles read before the fault, so a failed load leaves nothing behind.
    result.profiles.clear();
    result.error = error.message;
    return result;
  }
  sortAndRenumberCategories(result.profiles);
  result.ok = true;
  return result;
}

CatalogueLoadResult loadCatalogue(const QString& path) {
  QFile file(path);
  CatalogueLoadResult result;
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString());
    return result;
  }
  // Reading one byte past the bound also stops devices that never end.
  const QByteArray bytes = readAtMost(file, kMaxCatalogueBytes + 1);
  // A read that fails part way can leave a short array, so the error is checked before the bytes
  // are parsed.
  if (file.error() != QFileDevice::NoError) {
    result.error = QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString());
    return result;
  }
  result = parseCatalogue(bytes);
  // Both values are filled in by one call, so a "%2" in the path stays as it is.
  if (!result.ok) result.error = QStringLiteral("%1: %2").arg(path, result.error);
  return result;
}

}  // namespace ferrowind
