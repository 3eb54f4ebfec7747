/*
 * Turns an item into a flat JSON object by walking the field table and choosing each value's JSON
 * form from its C++ type at compile time. A field added to the table appears in the output without
 * a change here, provided its type fits one of the branches. QJsonObject keeps its keys sorted, so
 * the table's order does not show in the result.
 */
#include "sources/ItemJson.h"

#include "sources/ItemFields.h"

#include <QJsonArray>

#include <algorithm>
#include <type_traits>

namespace ferrowind {

namespace {

QJsonObject titleInfoToJson(const TDVDTitleInfo& info) {
  QJsonObject json;
  json.insert(QStringLiteral("TitleSeconds"), info.TitleSeconds);
  json.insert(QStringLiteral("VideoWidth"), qint64(info.VideoWidth));
  json.insert(QStringLiteral("VideoHeight"), qint64(info.VideoHeight));
  json.insert(QStringLiteral("AspectCode"), qint64(info.AspectCode));
  json.insert(QStringLiteral("AudioStreamCount"), qint64(info.AudioStreamCount));
  json.insert(QStringLiteral("SubtitleStreamCount"), qint64(info.SubtitleStreamCount));
  json.insert(QStringLiteral("ChapterCount"), qint64(info.ChapterCount));
  json.insert(QStringLiteral("AngleCount"), qint64(info.AngleCount));
  QJsonArray plays;
  // The clamp bounds the loop whatever count the info carries: -1 gives an empty array, and a
  // count above DVD_MAX_PLAYS_TITLES stops at that limit.
  for (int i = 0; i < std::clamp<int>(info.PlaysTitleCount, 0, DVD_MAX_PLAYS_TITLES); ++i) plays.append(info.PlaysTitles[i]);
  json.insert(QStringLiteral("PlaysTitles"), plays);
  json.insert(QStringLiteral("DuplicateOf"), qint64(info.DuplicateOf));
  return json;
}

}  // namespace

QJsonObject itemToJson(const TDVDItem& item) {
  QJsonObject json;
  for (const ItemField& field : itemFields()) {
    const QLatin1String name(field.name);
    visitItemField(item, field, [&](const auto& value) {
      using T = std::decay_t<decltype(value)>;
      if constexpr (std::is_same_v<T, TDVDTitleInfo>) {
        json.insert(name, titleInfoToJson(value));
      } else if constexpr (std::is_same_v<T, Frame24>) {
        // Pictures stay out of the JSON.
      } else if constexpr (std::is_same_v<T, int64_t>) {
        // Where int64_t is long, it matches no QJsonValue constructor exactly and the call would
        // be ambiguous; qint64 does match one.
        json.insert(name, qint64(value));
      } else if constexpr (std::is_same_v<T, std::vector<int>>) {
        QJsonArray numbers;
        for (const int number : value) numbers.append(number);
        json.insert(name, numbers);
      } else {
        // What remains is int, double, bool and QString, which QJsonValue takes directly.
        json.insert(name, value);
      }
    });
  }
  return json;
}

}  // namespace ferrowind
