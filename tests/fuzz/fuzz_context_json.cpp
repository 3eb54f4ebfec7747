// A context file of the command line (options ITEM.json --context FILE): an
// accepted context holds only positions the main window's combos have.
#include "conversion/BuildContextJson.h"

#include "FuzzCheck.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

using namespace ferrowind;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!document.isObject()) return 0;
  BuildContext context;
  context.OutputFolder = QStringLiteral("/tmp/out");
  context.Processors = 4;
  QString error;
  if (!contextFromJson(document.object(), &context, &error)) {
    FUZZ_CHECK(!error.isEmpty());
    return 0;
  }
  FUZZ_CHECK(context.VbrValue >= 0 && context.VbrValue <= 2);
  FUZZ_CHECK(context.Norm >= 0 && context.Norm <= 2 && context.NormText == normTextAt(context.Norm));
  FUZZ_CHECK(context.AudioEncoderPosition >= 0 && context.AudioEncoderPosition <= 1000);
  FUZZ_CHECK(context.Processors >= 1 && context.Processors <= 4096);
  return 0;
}
