// An item file of the command line (options ITEM.json): what the reader
// accepts, the writer writes in a form the reader takes back to the same item.
#include "conversion/ItemJsonIo.h"
#include "sources/ItemJson.h"

#include "FuzzCheck.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

using namespace ferrowind;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!document.isObject()) return 0;
  TDVDItem item;
  QString error;
  if (!itemFromJson(document.object(), &item, &error)) {
    FUZZ_CHECK(!error.isEmpty());
    return 0;
  }
  const QJsonObject written = itemToJson(item);
  TDVDItem again;
  FUZZ_CHECK(itemFromJson(written, &again, &error));
  FUZZ_CHECK(itemToJson(again) == written);
  return 0;
}
