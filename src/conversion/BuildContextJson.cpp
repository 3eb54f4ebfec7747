/*
 * Converts the option builder's settings to a JSON object and back. Reading goes through the keys
 * present, checks each value's type and range, and collects the results in a copy; the caller's
 * context is replaced only after every key has passed. The first unknown key or unfit value ends
 * the reading with a message.
 */
#include "conversion/BuildContextJson.h"

#include <cmath>

namespace ferrowind {
namespace {

// Returns false in every case, so a caller can report and give up in one expression; a null
// `error` drops the message.
bool fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

bool readWhole(const QJsonValue& value, const QString& key, int low, int high, int* out,
               QString* error) {
  const double number = value.toDouble(std::nan(""));
  // 2.0 passes as whole and 1.5 does not. The range is checked before the cast, which keeps the
  // conversion to int defined.
  if (!value.isDouble() || number != std::floor(number) || number < low || number > high) {
    return fail(error, QStringLiteral("%1: expected a whole number from %2 to %3").arg(key).arg(low).arg(high));
  }
  *out = int(number);
  return true;
}

bool readBool(const QJsonValue& value, const QString& key, bool* out, QString* error) {
  if (!value.isBool()) return fail(error, key + QStringLiteral(": expected true or false"));
  *out = value.toBool();
  return true;
}

}  // namespace

QJsonObject contextToJson(const BuildContext& context) {
  // Processors and the fields about merged inputs are not written, so reading this object back
  // leaves the receiver's values for them.
  return QJsonObject{{"VBR_CHECK", context.VbrChecked},
                     {"Vbr_value", context.VbrValue},
                     {"Norm", context.Norm},
                     {"Audio_Encoder", context.AudioEncoderPosition},
                     {"EDIT1", context.OutputFolder},
                     {"DVDMode", context.DvdMode},
                     {"Merge", context.Merge}};
}

bool contextFromJson(const QJsonObject& json, BuildContext* context, QString* error) {
  // Starting from the caller's values lets a missing key keep its current setting.
  BuildContext result = *context;
  for (auto it = json.begin(); it != json.end(); ++it) {
    const QString& key = it.key();
    const QJsonValue& value = it.value();
    bool ok = false;
    if (key == QLatin1String("VBR_CHECK")) {
      ok = readBool(value, key, &result.VbrChecked, error);
    } else if (key == QLatin1String("Vbr_value")) {
      ok = readWhole(value, key, 0, 2, &result.VbrValue, error);
    } else if (key == QLatin1String("Norm")) {
      ok = readWhole(value, key, 0, 2, &result.Norm, error);
    } else if (key == QLatin1String("Audio_Encoder")) {
      ok = readWhole(value, key, 0, 1000, &result.AudioEncoderPosition, error);
    } else if (key == QLatin1String("EDIT1")) {
      ok = value.isString() || fail(error, key + QStringLiteral(": expected a text"));
      if (ok) result.OutputFolder = value.toString();
    } else if (key == QLatin1String("DVDMode")) {
      ok = readBool(value, key, &result.DvdMode, error);
    } else if (key == QLatin1String("Merge")) {
      ok = readBool(value, key, &result.Merge, error);
    } else if (key == QLatin1String("Processors")) {
      ok = readWhole(value, key, 1, 4096, &result.Processors, error);
    } else {
      return fail(error, QStringLiteral("unknown context key ") + key);
    }
    if (!ok) return false;
  }
  // Derived from the number even when "Norm" is absent, so the text and the position agree.
  result.NormText = normTextAt(result.Norm);
  *context = result;
  return true;
}

}  // namespace ferrowind
