// A worker's -progress output: the reports do not depend on where the pipe
// happens to cut the bytes. The first byte picks the cut (0 to 255 spans the
// rest of the input).
#include "media/transcode/EncoderProgress.h"

#include "FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace ferrowind;

namespace {

bool sameReport(const WorkerProgress& a, const WorkerProgress& b) {
  const bool sameFps = a.fps == b.fps || (std::isnan(a.fps) && std::isnan(b.fps));
  return a.outTimeMicros == b.outTimeMicros && sameFps && a.end == b.end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const size_t length = size - 1;
  const size_t cut = size_t(data[0]) * length / 255;

  const std::vector<WorkerProgress> whole = WorkerProgressReader().feed(bytes, length);
  WorkerProgressReader reader;
  std::vector<WorkerProgress> pieces = reader.feed(bytes, cut);
  for (const WorkerProgress& report : reader.feed(bytes + cut, length - cut)) pieces.push_back(report);

  FUZZ_CHECK(whole.size() == pieces.size());
  for (size_t i = 0; i < whole.size(); ++i) FUZZ_CHECK(sameReport(whole[i], pieces[i]));
  return 0;
}
