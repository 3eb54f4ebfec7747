/*
 * Converts between a DvdInput and its "opendvd:" text, and builds such texts from title items.
 * Reading goes from parseDvdInputText, which separates source and fields, to readFields, which
 * checks each pair against the kKeys table. Writing goes from openWithChapterRetry, which settles
 * the chapter range, through dvdInputOf to dvdInputText. A function that refuses its input returns
 * false or an empty optional and puts the reason in the caller's string through refuse.
 */
#include "dvdtitles/DvdInputText.h"

#include "sources/TDVDItem.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace ferrowind {
namespace {

// One key of the text with its inclusive bounds and the DvdInput member it sets. A null member
// stands for Deinterlace, whose field is a bool and cannot be reached through an int pointer.
struct KeyRule {
  const char* name;
  int minimum;
  int maximum;
  int DvdInput::*intField;
};

// Deinterlace is the one flag; every other key is a bounded integer.
constexpr std::array<KeyRule, 8> kKeys{{
    {"Title", 1, kDvdMaxTitle, &DvdInput::title},
    {"FromChapter", 1, kDvdMaxChapter, &DvdInput::fromChapter},
    {"ToChapter", 1, kDvdMaxChapter, &DvdInput::toChapter},
    {"AudioID", 0, 0xFF, &DvdInput::audioId},
    {"SubtitleID", 0, 0xFF, &DvdInput::subtitleId},
    {"AudioChannels", 0, kDvdMaxAudioChannels, &DvdInput::audioChannels},
    {"Deinterlace", 0, 1, nullptr},
    {"Angle", 1, kDvdMaxAngle, &DvdInput::angle},
}};

// Keys a text may leave out: the angle, absent from texts of the first angle.
bool optionalKey(std::size_t k) { return QLatin1String(kKeys[k].name) == QLatin1String("Angle"); }

// Returns false in every case, so a caller can store the reason and fail in one statement.
// `reason` may be null, as openWithChapterRetry passes it.
bool refuse(QString* reason, const QString& text) {
  if (reason) *reason = text;
  return false;
}

// Nine digits make at most 999999999, which fits an int, so the conversion cannot overflow.
// `value` is left alone on failure.
bool readNumber(const QString& text, int* value) {
  // Plain decimal digits only: no sign, no spaces, no hexadecimal.
  if (text.isEmpty() || text.size() > 9) return false;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  *value = text.toInt();
  return true;
}

// May leave `input` partly filled when it fails; parseDvdInputText then throws it away. An empty
// field list or a trailing comma yields an empty pair, which is refused.
bool readFields(const QString& fields, DvdInput& input, QString* reason) {
  std::array<bool, kKeys.size()> seen{};
  for (const QString& pair : fields.split(u',')) {
    const qsizetype equals = pair.indexOf(u'=');
    // Covers both a pair without "=" and one with nothing before it. Only the first "=" divides,
    // so "Title=1=2" has the value "1=2", which fails as a number.
    if (equals <= 0) return refuse(reason, QStringLiteral("'%1' is not a Key=Value pair").arg(pair));
    const QString key = pair.left(equals);
    const QString valueText = pair.mid(equals + 1);
    std::size_t k = 0;
    while (k < kKeys.size() && key != QLatin1String(kKeys[k].name)) ++k;
    // Names must match in case as well: "title" is unknown.
    if (k == kKeys.size()) return refuse(reason, QStringLiteral("unknown key '%1'").arg(key));
    if (seen[k]) return refuse(reason, QStringLiteral("key '%1' is given twice").arg(key));
    seen[k] = true;
    int value = 0;
    if (!readNumber(valueText, &value)) {
      return refuse(reason, QStringLiteral("%1 '%2' is not a number").arg(key, valueText));
    }
    const KeyRule& rule = kKeys[k];
    if (value < rule.minimum || value > rule.maximum) {
      return refuse(reason, QStringLiteral("%1 %2 is out of range (%3 to %4)")
                                .arg(key).arg(value).arg(rule.minimum).arg(rule.maximum));
    }
    if (rule.intField) {
      input.*rule.intField = value;
    } else {
      // The bounds have already limited the value to 0 or 1.
      input.deinterlace = value == 1;
    }
  }
  // Runs after all pairs, since they may come in any order, and reports the first missing key in
  // table order. An absent Angle keeps the default of 1.
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    if (!seen[k] && !optionalKey(k)) return refuse(reason, QStringLiteral("key '%1' is missing").arg(QLatin1String(kKeys[k].name)));
  }
  return true;
}

}  // namespace

// Looks at the prefix alone, in exact case; the rest may still be refused by parseDvdInputText.
bool isDvdInputText(const QString& text) { return text.startsWith(QLatin1String(kDvdInputPrefix)); }

// Writes the fields without checking them, so a title or start chapter of 0 gives a text that
// parseDvdInputText refuses. Angle 1 is left out and comes back as the default when read.
QString dvdInputText(const DvdInput& input) {
  // One substitution for every field: a chain of arg() calls would take a
  // "%2" inside the source for a place of its own.
  return QStringLiteral("%1%2|Title=%3,FromChapter=%4,ToChapter=%5,AudioID=%6,SubtitleID=%7,AudioChannels=%8,"
                        "Deinterlace=%9")
      .arg(QLatin1String(kDvdInputPrefix), input.source, QString::number(input.title),
           QString::number(input.fromChapter), QString::number(input.toChapter), QString::number(input.audioId),
           QString::number(input.subtitleId), QString::number(input.audioChannels),
           QLatin1String(input.deinterlace ? "1" : "0")) +
         (input.angle > 1 ? QStringLiteral(",Angle=%1").arg(input.angle) : QString());
}

// The size of the prefix array includes its closing NUL, hence the one taken off when skipping it.
std::optional<DvdInput> parseDvdInputText(const QString& text, QString* reason) {
  if (!isDvdInputText(text)) {
    refuse(reason, QStringLiteral("the input does not begin with \"opendvd:\""));
    return std::nullopt;
  }
  // A source path may itself hold "|"; the fields never do.
  const QString rest = text.mid(qsizetype(sizeof kDvdInputPrefix) - 1);
  // Searching from the end keeps a bar in the path: "opendvd:/a|b|Title=1,..." has the source
  // "/a|b".
  const qsizetype bar = rest.lastIndexOf(u'|');
  if (bar < 0) {
    refuse(reason, QStringLiteral("the input has no \"|\" before its fields"));
    return std::nullopt;
  }
  DvdInput input;
  input.source = rest.left(bar);
  if (input.source.isEmpty()) {
    refuse(reason, QStringLiteral("the input names no DVD source"));
    return std::nullopt;
  }
  if (!readFields(rest.mid(bar + 1), input, reason)) return std::nullopt;
  // Equal chapters are allowed and name a single one. readFields checks each number alone, so
  // their order is checked here.
  if (input.fromChapter > input.toChapter) {
    refuse(reason,
           QStringLiteral("FromChapter %1 lies after ToChapter %2").arg(input.fromChapter).arg(input.toChapter));
    return std::nullopt;
  }
  return input;
}

// MPEG audio moves up by 0x100, so 0xC0 becomes 0x1C0; an AC-3 ID such as 0x80 is returned as it
// is.
int demuxerStreamId(int dvdStreamId) {
  return dvdStreamId >= 0xC0 && dvdStreamId <= 0xDF ? 0x100 + dvdStreamId : dvdStreamId;
}

// Takes the item's ToChapter as it stands, so an unset 0 stays 0 until the caller puts in the real
// last chapter, as openWithChapterRetry does. An angle below 1 becomes 1.
DvdInput dvdInputOf(const TDVDItem& item, const QString& source, int fromChapter) {
  DvdInput input;
  input.source = source;
  input.title = item.TitleNumber;
  input.fromChapter = fromChapter;
  input.toChapter = item.ToChapter;
  input.audioId = item.AudioId;
  input.subtitleId = item.SubtitleId;
  input.audioChannels = item.AudioChannels;
  input.deinterlace = item.Deinterlace;
  input.angle = std::max(1, item.Angle);
  return input;
}

QString dvdSourceOf(const TDVDItem& item, const QString& fallback) {
  return item.DvdSource.isEmpty() ? fallback : item.DvdSource;
}

// For a title of 12 chapters, an unset start with end 5 gives 1 to 5, and start 5 with an unset
// end gives 5 to 12. A title without chapters is refused, since 1 comes after 0. `range` is
// written only on success.
bool chapterRangeOf(const TDVDItem& item, ChapterRange* range, QString* reason) {
  const int count = item.TitleInfo.ChapterCount;
  const int from = item.FromChapter > 0 ? item.FromChapter : 1;
  const int to = item.ToChapter > 0 ? item.ToChapter : count;
  if (from > to) {
    return refuse(reason, QStringLiteral("title %1: chapter %2 comes after chapter %3").arg(item.TitleNumber)
                              .arg(from).arg(to));
  }
  // The start is already known not to exceed the end, so this one test bounds both.
  if (to > count) {
    return refuse(reason, QStringLiteral("title %1 has %2 chapters, not %3").arg(item.TitleNumber).arg(count).arg(to));
  }
  *range = ChapterRange{from, to};
  return true;
}

// Without a dash the split gives one part, read as both first and last, so "5" means 5 to 5. "-3"
// fails on its empty first part. The title's chapter count is not known here, so the upper end is
// not checked against it.
bool parseChapterRange(const QString& text, ChapterRange* range, QString* reason) {
  const QStringList parts = text.split(u'-');
  int from = 0;
  int to = 0;
  if (parts.size() > 2 || !readNumber(parts.front(), &from) || !readNumber(parts.back(), &to)) {
    return refuse(reason, QStringLiteral("\"%1\" is no chapter range (A-B or A)").arg(text));
  }
  if (from < 1 || from > to) {
    return refuse(reason, QStringLiteral("the chapter range %1 runs backwards or starts before 1").arg(text));
  }
  *range = ChapterRange{from, to};
  return true;
}

// For a range of 3 to 5, `opens` is asked about 3 to 5, then 4 to 5, then 5 to 5, until it accepts
// one. An invalid range gives the same empty result as a title that does not open, and its reason
// is dropped.
QString openWithChapterRetry(const TDVDItem& item, const QString& source,
                             const std::function<bool(const QString& inputText)>& opens) {
  ChapterRange range;
  if (item.TitleInfo.ChapterCount < 1 || !chapterRangeOf(item, &range, nullptr)) return {};
  // A start chapter that does not open gives way to the next one of the range.
  for (int chapter = range.from; chapter <= range.to; ++chapter) {
    DvdInput input = dvdInputOf(item, source, chapter);
    // Replaces the item's own end, which may be unset, with the one chapterRangeOf worked out.
    input.toChapter = range.to;
    const QString text = dvdInputText(input);
    if (opens(text)) return text;
  }
  return {};
}

}  // namespace ferrowind
