/*
 * Writes the profile catalogue as a JSON array with one object on a line for each profile.
 * catalogueToJson adds the fields in a fixed order through an ObjectWriter, whose overloads pick
 * the text form from the field's type. Strings go through jsonString for quoting and escaping, and
 * the result is UTF-8.
 */
#include "profiles/CatalogueJson.h"

#include <QLocale>
#include <QString>

namespace ferrowind {
namespace {

QByteArray jsonString(const QString& text) {
  QString out = QStringLiteral("\"");
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '"': out += QLatin1String("\\\""); break;
      case '\\': out += QLatin1String("\\\\"); break;
      case '\n': out += QLatin1String("\\n"); break;
      case '\r': out += QLatin1String("\\r"); break;
      case '\t': out += QLatin1String("\\t"); break;
      default:
        if (c.unicode() < 0x20) {
          out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
          out += c;
        }
    }
  }
  out += QLatin1Char('"');
  // Converting the finished string at once keeps surrogate pairs together; converted one by one,
  // their halves would be lost.
  return out.toUtf8();
}

class ObjectWriter {
 public:
  void add(const char* key, const QString& value) { field(key, jsonString(value)); }
  void add(const char* key, int64_t value) { field(key, QByteArray::number(qlonglong(value))); }
  void add(const char* key, int value) { field(key, QByteArray::number(value)); }
  void add(const char* key, double value) {
    // The shortest text that reads back as the same double: 29.97 stays 29.97.
    field(key, QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
  }
  // Needs at least one add() before it, because field() writes the opening brace with the first
  // entry.
  QByteArray finish() { return m_text + "}"; }

 private:
  // The key is written without escaping, so it must not contain quotes or backslashes.
  void field(const char* key, const QByteArray& value) {
    m_text += m_text.isEmpty() ? "{" : ", ";
    m_text += "\"" + QByteArray(key) + "\": " + value;
  }
  QByteArray m_text;
};

}  // namespace

QByteArray catalogueToJson(const std::vector<TFormat>& profiles) {
  QByteArray out = "[";
  for (size_t i = 0; i < profiles.size(); ++i) {
    const TFormat& p = profiles[i];
    ObjectWriter w;
    w.add("Extension", p.Extension);
    w.add("IconName", p.IconName);
    w.add("Category", p.Category);
    w.add("Name", p.Name);
    w.add("SizeList", p.SizeList);
    w.add("FrameRateList", p.FrameRateList);
    w.add("VideoBitrateList", p.VideoBitrateList);
    w.add("AudioBitrateList", p.AudioBitrateList);
    w.add("SampleRateList", p.SampleRateList);
    w.add("ChannelsList", p.ChannelsList);
    w.add("AudioEncoderList", p.AudioEncoderList);
    w.add("VideoEncoderList", p.VideoEncoderList);
    w.add("Width", p.Width);
    w.add("Height", p.Height);
    w.add("VideoBitrate", p.VideoBitrate);
    w.add("FrameRate", p.FrameRate);
    w.add("SampleRate", p.SampleRate);
    w.add("AudioBitrate", p.AudioBitrate);
    w.add("ChannelCount", p.ChannelCount);
    w.add("AudioEncoder", p.AudioEncoder);
    w.add("VideoEncoder", p.VideoEncoder);
    w.add("Norm", p.Norm);
    // The comma goes before each later object, so none trails the last.
    out += i == 0 ? "\n  " : ",\n  ";
    out += w.finish();
  }
  // An empty catalogue gives "[]" and a newline.
  return out + (profiles.empty() ? "]\n" : "\n]\n");
}

}  // namespace ferrowind
