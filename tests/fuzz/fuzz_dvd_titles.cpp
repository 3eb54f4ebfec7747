// The DVD plug-in on a DVD folder with one damaged IFO file. The first input
// byte picks the file, the rest replaces it and its backup copy (libdvdread
// falls back to the backup when the IFO does not read). The other files are
// those of the sample disc the DVD tests author.
#include "dvdplugin/DvdDecApi.h"

#include "FuzzCheck.h"

#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 4> kIfoNames = {"VIDEO_TS", "VTS_01_0", "VTS_02_0", "VTS_03_0"};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  FUZZ_CHECK(in);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const char* bytes, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes, std::streamsize(size));
  FUZZ_CHECK(out);
}

// A copy of the sample disc in a scratch folder (on tmpfs when there is one),
// removed when the process ends.
class ScratchDisc {
 public:
  ScratchDisc() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string folder = (base / "ferrowind-fuzz-dvd-XXXXXX").string();
    FUZZ_CHECK(mkdtemp(folder.data()) != nullptr);
    m_root = folder;
    fs::create_directory(m_root / "VIDEO_TS");
    for (size_t i = 0; i < kIfoNames.size(); ++i) {
      m_original[i] = readFile(fs::path(FERROWIND_FUZZ_DISC) / "VIDEO_TS" / (std::string(kIfoNames[i]) + ".IFO"));
      put(i, m_original[i].data(), m_original[i].size());
    }
  }
  ~ScratchDisc() {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  ScratchDisc(const ScratchDisc&) = delete;
  ScratchDisc& operator=(const ScratchDisc&) = delete;

  const fs::path& root() const { return m_root; }

  void put(size_t file, const char* bytes, size_t size) {
    for (const char* suffix : {".IFO", ".BUP"}) {
      writeFile(m_root / "VIDEO_TS" / (std::string(kIfoNames[file]) + suffix), bytes, size);
    }
  }
  void restore(size_t file) { put(file, m_original[file].data(), m_original[file].size()); }

 private:
  fs::path m_root;
  std::array<std::string, kIfoNames.size()> m_original;
};

bool languageEnds(const char (&language)[64]) { return std::memchr(language, 0, sizeof language) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static ScratchDisc disc;
  const size_t file = data[0] % kIfoNames.size();
  disc.put(file, reinterpret_cast<const char*>(data + 1), size - 1);

  const int count = DVDEnumTitle(disc.root().c_str());
  for (int i = 0; i < count; ++i) {
    TDVDTitleInfo info;
    if (!DVDGetTitle(i, &info)) continue;
    FUZZ_CHECK(std::isfinite(info.TitleSeconds) && info.TitleSeconds >= 0);
    FUZZ_CHECK(info.ChapterCount >= 1);
    FUZZ_CHECK(info.AudioStreamCount >= 0 && info.AudioStreamCount <= DVD_MAX_AUDIO_STREAMS);
    FUZZ_CHECK(info.SubtitleStreamCount >= 0 && info.SubtitleStreamCount <= DVD_MAX_SUBTITLE_STREAMS);
    for (int a = 0; a < info.AudioStreamCount; ++a) FUZZ_CHECK(languageEnds(info.AudioStreams[a].Language));
    for (int s = 0; s < info.SubtitleStreamCount; ++s) FUZZ_CHECK(languageEnds(info.SubtitleStreams[s].Language));
  }
  disc.restore(file);
  return 0;
}
