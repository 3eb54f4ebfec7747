// The DVD plug-in's title reader on a DVD folder with one damaged IFO file.
// The first input byte picks the file, the rest replaces it and its backup
// copy (libdvdread falls back to the backup when the IFO does not read). The
// other files are those of the sample disc the DVD tests author.
//
// The titles are read in this process, so that libFuzzer sees the reader's
// coverage; the plug-in reads them in a child process because libdvdread 6.1
// frees memory twice on some damaged files. Such a fault of the library ends
// this process quietly with status 0 (run-fuzzers.sh then starts it again on
// the corpus it has grown); a fault whose stack meets our code first is a
// finding.
#include "dvdplugin/DvdTitleReader.h"

#include <dvdread/dvd_reader.h>
#include <sanitizer/asan_interface.h>

#include "FuzzCheck.h"

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace dvddec = ferrowind::dvddec;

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

// The scratch folders go below $TMPDIR when it is set, else on tmpfs when
// there is one: the target rewrites two files for every input.
fs::path scratchBase() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && *tmp) return tmp;
  return fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// A copy of the sample disc in a scratch folder, removed when the process
// ends normally.
class ScratchDisc {
 public:
  ScratchDisc() {
    const fs::path base = scratchBase();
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

// The first frame of the faulting stack that is libdvdread's or ours (the
// sanitizer's own interceptors are neither) says whose fault it is.
void onAsanReport(const char* report) {
  std::string_view rest(report);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    if (line.find("libdvdread.so") != std::string_view::npos) _exit(0);
    if (line.find("ferrowind::") != std::string_view::npos ||
        line.find("LLVMFuzzerTestOneInput") != std::string_view::npos) {
      return;
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

void quietLog(void*, dvd_logger_level_t, const char*, va_list) {}
const dvd_logger_cb kQuietLogger{&quietLog};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  __asan_set_error_report_callback(&onAsanReport);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static ScratchDisc disc;
  const size_t file = data[0] % kIfoNames.size();
  disc.put(file, reinterpret_cast<const char*>(data + 1), size - 1);

  const std::string source = dvddec::normalizeSourcePath((disc.root() / "VIDEO_TS").string());
  dvd_reader_t* dvd = DVDOpen2(nullptr, &kQuietLogger, source.c_str());
  FUZZ_CHECK(dvd != nullptr);
  const std::vector<dvddec::TitleEntry> titles = dvddec::readTitles(dvd);
  DVDClose(dvd);
  for (const dvddec::TitleEntry& title : titles) {
    if (!title.valid) continue;
    const TDVDTitleInfo& info = title.info;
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
