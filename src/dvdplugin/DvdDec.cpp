// The C entry points of the DVD plug-in. Nothing may escape them: a C caller
// cannot handle a C++ exception, so every failure becomes a return value.
#include "dvdplugin/DvdDecApi.h"
#include "dvdplugin/DvdTitleReader.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/version.h>

#include <cstdarg>
#include <vector>

namespace {

using ferrowind::dvddec::TitleEntry;

std::vector<TitleEntry>& lastTitles() {
  static std::vector<TitleEntry> titles;
  return titles;
}

// libdvdread reports every probe it makes (device names, CSS, backup files)
// and its errors on stderr, where they would mix with the program's own
// words; a title that cannot be read is told by the caller instead.
void quietLogger(void*, dvd_logger_level_t, const char*, va_list) {}

const dvd_logger_cb kLogger{&quietLogger};

}  // namespace

extern "C" {

int DVDInitialize(void) {
  lastTitles().clear();
  return 1;
}

int DVDEnumTitle(const char* source) {
  try {
    lastTitles().clear();
    if (!source || !*source) return 0;
    const std::string path = ferrowind::dvddec::normalizeSourcePath(source);
    dvd_reader_t* dvd = DVDOpen2(nullptr, &kLogger, path.c_str());
    if (!dvd) return 0;
    std::vector<TitleEntry> titles = ferrowind::dvddec::readTitlesApart(dvd);
    DVDClose(dvd);
    lastTitles() = std::move(titles);
    return int(lastTitles().size());
  } catch (...) {
    lastTitles().clear();
    return 0;
  }
}

int DVDGetTitle(int index, TDVDTitleInfo* info) {
  const std::vector<TitleEntry>& titles = lastTitles();
  if (!info || index < 0 || std::size_t(index) >= titles.size() || !titles[std::size_t(index)].valid) return 0;
  *info = titles[std::size_t(index)].info;
  return 1;
}

const char* DVDGetLibVersion(void) {
  return "dvddec 1.0 (libdvdread " DVDREAD_VERSION_STRING ")";
}

}  // extern "C"
