/*
 * Builds an item from a JSON object and refuses anything it does not fully understand. Each key is
 * looked up in the item's field table, and the type of the member found there picks the reader for
 * its value. The first wrong type, out-of-range value or unknown key stops the reading, with a
 * message that names the field. Fields go into a fresh item that replaces the caller's only at the
 * end, so a failure leaves the caller's item as it was.
 */
#include "conversion/ItemJsonIo.h"

#include "sources/ItemFields.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace ferrowind {
namespace {

// Returns false in every case, so a check can report and give up in one expression; callers who
// want no message pass null.
bool fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

// Whole numbers only, within the target's range: a fraction or an overflow in
// a size or a time is a mistake in the input, not something to round away.
// The range ends below 2^(bits-1): the largest 64-bit value has no double of
// its own and rounds up to that bound, which no cast may take.
template <typename Int>
bool readInteger(const QJsonValue& value, const QString& name, Int* out, QString* error) {
  // The upper bound is the lowest value negated, which works for signed types only: an unsigned
  // type's lowest is 0 and would leave an empty range.
  static_assert(std::is_signed_v<Int>);
  constexpr double kLowest = double(std::numeric_limits<Int>::min());
  constexpr double kPastHighest = -kLowest;
  if (!value.isDouble()) return fail(error, QStringLiteral("%1: expected a number").arg(name));
  const double number = value.toDouble();
  // Tested before the cast, because casting a double outside the type's range is undefined. For a
  // 32-bit type 720.0 passes, 720.5 fails the floor test, and 2147483648 fails the bound while
  // 2147483647 is still taken.
  if (number != std::floor(number) || number < kLowest || number >= kPastHighest) {
    return fail(error, QStringLiteral("%1: expected a whole number in range").arg(name));
  }
  *out = Int(number);
  return true;
}

bool readLanguage(const QJsonValue& value, const QString& name, char (&language)[64], QString* error) {
  if (!value.isString()) return fail(error, QStringLiteral("%1: expected a text").arg(name));
  const QByteArray bytes = value.toString().toUtf8();
  // The length counts UTF-8 bytes, not characters, and one byte stays free for the closing zero:
  // 63 bytes fit, 64 do not.
  if (bytes.size() >= int(sizeof language)) return fail(error, QStringLiteral("%1: too long").arg(name));
  // Clearing the whole buffer supplies the closing zero and removes the rest of a longer earlier
  // text.
  std::memset(language, 0, sizeof language);
  std::memcpy(language, bytes.constData(), size_t(bytes.size()));
  return true;
}

// Fills the streams from the first one on; those past the end of the array keep what they held.
// The number of streams in use is a field of its own and is not set here.
template <typename Stream>
bool readStreams(const QJsonValue& value, const QString& name, Stream* streams, int capacity,
                 QString* error) {
  if (!value.isArray()) return fail(error, QStringLiteral("%1: expected an array").arg(name));
  const QJsonArray array = value.toArray();
  if (array.size() > capacity) {
    return fail(error, QStringLiteral("%1: at most %2 streams").arg(name).arg(capacity));
  }
  for (int i = 0; i < array.size(); ++i) {
    if (!array[i].isObject()) return fail(error, QStringLiteral("%1[%2]: expected an object").arg(name).arg(i));
    const QJsonObject stream = array[i].toObject();
    for (auto it = stream.begin(); it != stream.end(); ++it) {
      // The full path for messages, such as "TitleInfo.AudioStreams[1].Channels".
      const QString key = QStringLiteral("%1[%2].%3").arg(name).arg(i).arg(it.key());
      bool ok = false;
      if (it.key() == QLatin1String("StreamId")) {
        ok = readInteger(it.value(), key, &streams[i].StreamId, error);
      } else if (it.key() == QLatin1String("Language")) {
        ok = readLanguage(it.value(), key, streams[i].Language, error);
      } else if constexpr (std::is_same_v<Stream, TDVDAudioStream>) {
        // Compiled for audio streams only, so the other stream type needs no Channels member;
        // there the key ends up as an unknown field.
        if (it.key() == QLatin1String("Channels")) {
          ok = readInteger(it.value(), key, &streams[i].Channels, error);
        } else {
          return fail(error, QStringLiteral("unknown field %1").arg(key));
        }
      } else {
        return fail(error, QStringLiteral("unknown field %1").arg(key));
      }
      // The reader that failed has already written the message, so only the result is passed up.
      if (!ok) return false;
    }
  }
  return true;
}

// Writes straight into the given title info, so a failure leaves it half filled; itemFromJson
// drops it then together with its local item.
bool readTitleInfo(const QJsonValue& value, TDVDTitleInfo* info, QString* error) {
  if (!value.isObject()) return fail(error, QStringLiteral("TitleInfo: expected an object"));
  const QJsonObject json = value.toObject();
  for (auto it = json.begin(); it != json.end(); ++it) {
    const QString& key = it.key();
    const QString name = QStringLiteral("TitleInfo.") + key;
    bool ok = false;
    if (key == QLatin1String("TitleSeconds")) {
      // fail runs only when the type test is false, and its own false then becomes ok. Unlike the
      // sizes and counts, the seconds may have a fraction.
      ok = it.value().isDouble() || fail(error, name + QStringLiteral(": expected a number"));
      if (ok) info->TitleSeconds = it.value().toDouble();
    } else if (key == QLatin1String("VideoWidth")) {
      ok = readInteger(it.value(), name, &info->VideoWidth, error);
    } else if (key == QLatin1String("VideoHeight")) {
      ok = readInteger(it.value(), name, &info->VideoHeight, error);
    } else if (key == QLatin1String("AspectCode")) {
      ok = readInteger(it.value(), name, &info->AspectCode, error);
    } else if (key == QLatin1String("AudioStreamCount")) {
      ok = readInteger(it.value(), name, &info->AudioStreamCount, error);
      // The count is stored before this check, so a refused value is already in the title info; ok
      // turning false is what ends the reading.
      if (ok && (info->AudioStreamCount < 0 || info->AudioStreamCount > DVD_MAX_AUDIO_STREAMS)) {
        ok = fail(error, name + QStringLiteral(": 0 to %1").arg(DVD_MAX_AUDIO_STREAMS));
      }
    } else if (key == QLatin1String("SubtitleStreamCount")) {
      ok = readInteger(it.value(), name, &info->SubtitleStreamCount, error);
      if (ok && (info->SubtitleStreamCount < 0 || info->SubtitleStreamCount > DVD_MAX_SUBTITLE_STREAMS)) {
        ok = fail(error, name + QStringLiteral(": 0 to %1").arg(DVD_MAX_SUBTITLE_STREAMS));
      }
    } else if (key == QLatin1String("ChapterCount")) {
      ok = readInteger(it.value(), name, &info->ChapterCount, error);
    } else if (key == QLatin1String("AudioStreams")) {
      ok = readStreams(it.value(), name, info->AudioStreams, DVD_MAX_AUDIO_STREAMS, error);
    } else if (key == QLatin1String("SubtitleStreams")) {
      ok = readStreams(it.value(), name, info->SubtitleStreams, DVD_MAX_SUBTITLE_STREAMS, error);
    } else if (key == QLatin1String("AngleCount")) {
      ok = readInteger(it.value(), name, &info->AngleCount, error);
    } else if (key == QLatin1String("DuplicateOf")) {
      ok = readInteger(it.value(), name, &info->DuplicateOf, error);
    } else if (key == QLatin1String("PlaysTitles")) {
      // A value that is no array gives an empty list here, so the isArray test below is what
      // refuses it.
      const QJsonArray plays = it.value().toArray();
      ok = it.value().isArray() && plays.size() <= DVD_MAX_PLAYS_TITLES;
      if (!ok) return fail(error, name + QStringLiteral(": a list of at most %1 titles").arg(DVD_MAX_PLAYS_TITLES));
      // The count comes from the list's own length, unlike the stream counts, which are read as
      // separate fields.
      info->PlaysTitleCount = int(plays.size());
      for (int i = 0; ok && i < plays.size(); ++i) ok = readInteger(plays[i], name, &info->PlaysTitles[i], error);
    } else {
      return fail(error, QStringLiteral("unknown field ") + name);
    }
    if (!ok) return false;
  }
  return true;
}

// Track numbers count a source's list from 1, each once.
bool readTrackNumbers(const QJsonValue& value, const QString& name, std::vector<int>* numbers, QString* error) {
  // An empty array is accepted and leaves an empty list. The order given is kept: 2, 1 stays 2, 1,
  // while 1, 1 is refused.
  if (!value.isArray()) return fail(error, QStringLiteral("%1: expected a list of track numbers").arg(name));
  // Collected apart, so the caller's list changes only once every entry has passed.
  std::vector<int> read;
  for (const QJsonValue& entry : value.toArray()) {
    int number = 0;
    if (!readInteger(entry, name, &number, error)) return false;
    if (number < 1) return fail(error, QStringLiteral("%1: track numbers count from 1").arg(name));
    if (std::find(read.begin(), read.end(), number) != read.end()) {
      return fail(error, QStringLiteral("%1: track %2 is named twice").arg(name).arg(number));
    }
    read.push_back(number);
  }
  *numbers = std::move(read);
  return true;
}

bool readField(const QJsonValue& value, const QString& name, const ItemField& field, TDVDItem* item,
               QString* error) {
  // The visitor hands over the member itself, so the branch for its type is chosen at compile time
  // and writes directly into the item.
  return visitItemField(*item, field, [&](auto& member) -> bool {
    using T = std::remove_reference_t<decltype(member)>;
    if constexpr (std::is_same_v<T, TDVDTitleInfo>) {
      return readTitleInfo(value, &member, error);
    } else if constexpr (std::is_same_v<T, Frame24>) {
      // Counts as read whatever the value is, so a picture field in the input does not make the
      // whole item fail.
      return true;  // pictures are not read from JSON
    } else if constexpr (std::is_same_v<T, QString>) {
      if (!value.isString()) return fail(error, QStringLiteral("%1: expected a text").arg(name));
      member = value.toString();
      return true;
    } else if constexpr (std::is_same_v<T, bool>) {
      if (!value.isBool()) return fail(error, QStringLiteral("%1: expected true or false").arg(name));
      member = value.toBool();
      return true;
    } else if constexpr (std::is_same_v<T, double>) {
      if (!value.isDouble()) return fail(error, QStringLiteral("%1: expected a number").arg(name));
      member = value.toDouble();
      return true;
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
      return readTrackNumbers(value, name, &member, error);
    } else {
      // The remaining types are taken as signed integers. An unsigned or non-numeric member type
      // fails readInteger's static_assert and needs a branch of its own above.
      return readInteger(value, name, &member, error);
    }
  });
}

}  // namespace

bool itemFromJson(const QJsonObject& json, TDVDItem* item, QString* error) {
  // Starts from the defaults, so a field the JSON does not name gets its default and not the value
  // the caller's item had.
  TDVDItem result;
  // The object yields its keys in sorted order, not in the order they were written, so no field's
  // check may count on another field being read first.
  for (auto it = json.begin(); it != json.end(); ++it) {
    const QString& key = it.key();
    const ItemField* field = itemFieldNamed(key);
    // A misspelt key is reported here and not silently dropped.
    if (!field) return fail(error, QStringLiteral("unknown field ") + key);
    if (!readField(it.value(), key, *field, &result, error)) return false;
  }
  *item = std::move(result);
  return true;
}

}  // namespace ferrowind
