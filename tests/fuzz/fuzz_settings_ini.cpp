// Se001.ini as it may be found on disk: every kind of key the program reads,
// then a write that must read back and leave the other keys as they were.
#include "settings/IniFile.h"

#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

using namespace ferrowind;

namespace {

struct Key {
  const char* section;
  const char* name;
};

constexpr Key kKeys[] = {{"Setup", "OutputDIR"},   {"Setup", "Date_count"},  {"Setup", "BatchCount"},
                         {"ProFiles", "Default"},  {"ProFiles", "Recent_16"}, {"LastClick", "Root"},
                         {"LastClick", "Subitem"}};
constexpr size_t kWritten = 2;  // Setup/BatchCount

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
  QByteArray before[std::size(kKeys)];
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    before[i] = ini::findValue(content, kKeys[i].section, kKeys[i].name);
    int number = 0;
    ini::parseInteger(before[i], &number);
  }

  const QByteArray written = ini::setValue(content, kKeys[kWritten].section, kKeys[kWritten].name, "7");
  FUZZ_CHECK(ini::findValue(written, kKeys[kWritten].section, kKeys[kWritten].name) == "7");
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    if (i == kWritten) continue;
    const QByteArray after = ini::findValue(written, kKeys[i].section, kKeys[i].name);
    FUZZ_CHECK(after.isNull() == before[i].isNull() && after == before[i]);
  }
  return 0;
}
