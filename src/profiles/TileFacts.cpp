/*
 * Turns an icon name into the short texts of a tile by splitting it at underscores and taking
 * parts off both ends: family and container from the front, a size from the back, and whatever
 * stays between is the codec.
 */
#include "profiles/TileFacts.h"

#include <QRegularExpression>
#include <QStringList>

namespace ferrowind {
namespace {

// Codec words as people write them; others are shown in upper case.
QString codecLabel(const QString& codec) {
  static const struct {
    const char* token;
    const char* label;
  } kLabels[] = {
      {"h264", "H.264"}, {"mpeg4", "MPEG-4"}, {"xvid", "Xvid"},   {"divx", "DivX"},     {"mpeg1", "MPEG-1"},
      {"mpeg2", "MPEG-2"}, {"theora", "Theora"}, {"vorbis", "Vorbis"}, {"opus", "Opus"},
  };
  for (const auto& known : kLabels) {
    if (codec == QLatin1String(known.token)) return QString::fromLatin1(known.label);
  }
  return codec.toUpper();
}

QString sizeLabel(const QString& token) {
  if (token == QLatin1String("4k")) return QStringLiteral("4K");
  if (token == QLatin1String("pal") || token == QLatin1String("ntsc")) return token.toUpper();
  return token;
}

bool isSizeToken(const QString& token) {
  static const QRegularExpression kSize(QStringLiteral("^(\\d+x\\d+|\\d+p|4k|pal|ntsc)$"));
  return kSize.match(token).hasMatch();
}

}  // namespace

TileFacts tileFactsOf(const QString& iconName) {
  QStringList tokens = iconName.toLower().split(QLatin1Char('_'), Qt::SkipEmptyParts);
  TileFacts facts;
  // A lone word is taken as the format, so "mp3" gives "MP3" with no family; an empty name gives
  // "?".
  if (tokens.size() < 2) {
    facts.format = tokens.isEmpty() ? QStringLiteral("?") : tokens.front().toUpper();
    return facts;
  }
  facts.family = tokens.takeFirst();
  const QString container = tokens.takeFirst();
  // The size has to come off before the rest is joined, or "hevc_4k" would become the codec label
  // "HEVC_4K".
  if (!tokens.isEmpty() && isSizeToken(tokens.last())) facts.frameSize = sizeLabel(tokens.takeLast());
  const QString codec = tokens.isEmpty() ? QString() : codecLabel(tokens.join(QLatin1Char('_')));
  facts.format = container.toUpper();
  // A codec that reads like its container is not repeated: "audio_mp3_mp3" gives "MP3".
  if (!codec.isEmpty() && codec != facts.format) facts.format.prepend(codec + QLatin1Char(' '));
  return facts;
}

}  // namespace ferrowind
