// The "opendvd:" input text: what parses keeps every value in range and the
// text written from it parses to the same input.
#include "dvdtitles/DvdInputText.h"

#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>

using namespace ferrowind;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  QString reason;
  const std::optional<DvdInput> input = parseDvdInputText(text, &reason);
  if (!input) {
    FUZZ_CHECK(!reason.isEmpty());
    return 0;
  }
  FUZZ_CHECK(input->title >= 1 && input->title <= kDvdMaxTitle);
  FUZZ_CHECK(input->fromChapter >= 1 && input->fromChapter <= input->toChapter && input->toChapter <= kDvdMaxChapter);
  FUZZ_CHECK(input->audioId >= 0 && input->audioId <= 0xFF && input->subtitleId >= 0 && input->subtitleId <= 0xFF);
  FUZZ_CHECK(input->audioChannels >= 0 && input->audioChannels <= kDvdMaxAudioChannels);
  FUZZ_CHECK(!input->source.isEmpty());
  FUZZ_CHECK(parseDvdInputText(dvdInputText(*input), nullptr) == input);
  return 0;
}
