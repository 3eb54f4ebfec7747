/*
 * Reads the title table of a DVD with libdvdread and fills a TDVDTitleInfo for each title.
 * readTitles opens the disc's main IFO, then the IFO of each title set it needs, and takes length
 * and chapters from the program chains (PGCs) and the stream details from the set's attributes.
 * readTitlesApart runs the same reading through pipebytes::runApart and rebuilds the list from the
 * bytes that come back. The small decoding functions turn packed DVD fields into plain numbers and
 * texts.
 */
#include "dvdplugin/DvdTitleReader.h"

#include "common/PipeBytes.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>

#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace ferrowind::dvddec {
namespace {

// The kAudioFormat values are compared with the audio_format field of a stream's attributes and
// decide the base of its stream id.
constexpr int kAudioFormatAc3 = 0;
constexpr int kAudioFormatMpeg1 = 2;
constexpr int kAudioFormatMpeg2Ext = 3;
constexpr int kAudioFormatLpcm = 4;
constexpr int kAudioFormatDts = 6;
constexpr int kAspect16By9Attr = 3;
constexpr int kPictureSize352Half = 3;

struct IfoCloser {
  void operator()(ifo_handle_t* ifo) const { ifoClose(ifo); }
};
using IfoHandle = std::unique_ptr<ifo_handle_t, IfoCloser>;

// Decodes two decimal digits packed in one byte: 0x59 gives 59, while 0x5A gives -1 because its
// low half is no decimal digit.
int bcdValue(uint8_t byte) {
  const int high = byte >> 4;
  const int low = byte & 0x0f;
  if (high > 9 || low > 9) return -1;
  return high * 10 + low;
}

// Copies at most 63 bytes into the zeroed field, so the text always ends in a NUL.
void copyLanguage(char (&field)[64], const std::string& text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

// The first PGC of the title and the sum of the distinct PGCs its chapters
// use: a title is normally one PGC, but some discs give each chapter a PGC
// of its own, and the reader plays all chapters from 1 to the last.
struct TitlePgcs {
  const pgc_t* first = nullptr;
  double seconds = 0;
  int chapterCount = 0;
};

// Adds up each PGC once, however many chapters share it: chapters in PGCs 1, 1 and 2 lasting 600
// and 300 seconds give 900 seconds and 3 chapters. One chapter with a bad or missing PGC rejects
// the whole title, and out may then be partly filled.
bool readTitlePgcs(const ifo_handle_t& vts, int vtsTitleNumber, TitlePgcs& out) {
  const vts_ptt_srpt_t* pttTable = vts.vts_ptt_srpt;
  const pgcit_t* pgcTable = vts.vts_pgcit;
  if (!pttTable || !pttTable->title || !pgcTable || !pgcTable->pgci_srp) return false;
  if (vtsTitleNumber < 1 || vtsTitleNumber > pttTable->nr_of_srpts) return false;
  const ttu_t& title = pttTable->title[vtsTitleNumber - 1];
  if (title.nr_of_ptts < 1 || !title.ptt) return false;

  std::vector<int> seen;
  for (int i = 0; i < title.nr_of_ptts; ++i) {
    const int pgcNumber = title.ptt[i].pgcn;
    if (pgcNumber < 1 || pgcNumber > pgcTable->nr_of_pgci_srp) return false;
    const pgc_t* pgc = pgcTable->pgci_srp[pgcNumber - 1].pgc;
    if (!pgc) return false;
    if (i == 0) out.first = pgc;
    if (std::find(seen.begin(), seen.end(), pgcNumber) != seen.end()) continue;
    seen.push_back(pgcNumber);
    const dvd_time_t& time = pgc->playback_time;
    out.seconds += playbackSeconds(time.hour, time.minute, time.second, time.frame_u);
  }
  out.chapterCount = title.nr_of_ptts;
  return true;
}

void fillVideo(const video_attr_t& video, TDVDTitleInfo& info) {
  static constexpr int kWidths[4] = {720, 704, 352, 352};
  const bool pal = video.video_format == 1;
  info.VideoWidth = kWidths[video.picture_size & 3];
  info.VideoHeight = pal ? 576 : 480;
  // The smallest picture size has half the lines: 352x288 for PAL, 352x240 otherwise.
  if (video.picture_size == kPictureSize352Half) info.VideoHeight /= 2;
  info.AspectCode = video.display_aspect_ratio == kAspect16By9Attr ? DVD_ASPECT_16_9 : DVD_ASPECT_4_3;
}

void fillAudio(const vtsi_mat_t& mat, const pgc_t* pgc, TDVDTitleInfo& info) {
  const int count = std::min<int>(mat.nr_of_vts_audio_streams, DVD_MAX_AUDIO_STREAMS);
  info.AudioStreamCount = count;
  for (int i = 0; i < count; ++i) {
    const audio_attr_t& attr = mat.vts_audio_attr[i];
    int n = i;
    // The top bit marks the entry as in use, and bits 8 to 10 then give the stream number. 0x8200
    // gives 2, which for AC-3 becomes id 0x82. Without that bit the position in the table serves.
    if (pgc && (pgc->audio_control[i] & 0x8000)) n = (pgc->audio_control[i] >> 8) & 0x07;
    TDVDAudioStream& stream = info.AudioStreams[i];
    stream.StreamId = audioStreamId(attr.audio_format, n);
    // The field holds the channel count less one, so 1 means stereo.
    stream.Channels = attr.channels + 1;
    copyLanguage(stream.Language, languageText(attr.lang_type, attr.lang_code));
  }
}

void fillSubtitles(const vtsi_mat_t& mat, const pgc_t* pgc, TDVDTitleInfo& info) {
  const int count = std::min<int>(mat.nr_of_vts_subp_streams, DVD_MAX_SUBTITLE_STREAMS);
  info.SubtitleStreamCount = count;
  // A 16:9 title shows its wide-screen subpicture streams.
  const int shift = info.AspectCode == DVD_ASPECT_16_9 ? 16 : 24;
  for (int i = 0; i < count; ++i) {
    const subp_attr_t& attr = mat.vts_subp_attr[i];
    int n = i;
    // The entry packs one stream number per display mode. With 0x83020000 a 16:9 title takes 2 (id
    // 0x22) and a 4:3 title takes 3 (id 0x23).
    if (pgc && (pgc->subp_control[i] & 0x80000000u)) n = int((pgc->subp_control[i] >> shift) & 0x1f);
    TDVDSubtitleStream& stream = info.SubtitleStreams[i];
    stream.StreamId = 0x20 + n;
    copyLanguage(stream.Language, languageText(attr.type, attr.lang_code));
  }
}

using pipebytes::writeAll;

}  // namespace

// The frame byte carries the rate in its top two bits and the frames as packed decimal in the
// other six. Bytes 0x01, 0x30, 0x15 and 0x52 mean 1:30:15 and 12 frames at 25 per second, so
// 5415.48 seconds. One invalid digit makes the whole time 0.
double playbackSeconds(uint8_t hour, uint8_t minute, uint8_t second, uint8_t frameByte) {
  const int hours = bcdValue(hour);
  const int minutes = bcdValue(minute);
  const int seconds = bcdValue(second);
  const int frames = bcdValue(frameByte & 0x3f);
  if (hours < 0 || minutes < 0 || seconds < 0 || frames < 0) return 0;
  double total = hours * 3600.0 + minutes * 60.0 + seconds;
  switch (frameByte >> 6) {
    case 1: total += frames / 25.0; break;
    case 3: total += frames / 30.0; break;
    default: break;  // no rate given: the frames cannot be counted
  }
  return total;
}

int audioStreamId(int audioFormat, int n) {
  switch (audioFormat) {
    case kAudioFormatMpeg1:
    case kAudioFormatMpeg2Ext: return 0xC0 + n;
    case kAudioFormatLpcm: return 0xA0 + n;
    case kAudioFormatDts: return 0x88 + n;
    case kAudioFormatAc3:
    default: return 0x80 + n;
  }
}

std::string languageText(int langType, uint16_t langCode) {
  char first = char(langCode >> 8);
  char second = char(langCode & 0xff);
  auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (langType != 1 || !isLetter(first) || !isLetter(second)) return "???";
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return std::string{lower(first), lower(second)};
}

// Strips closing slashes and then a last VIDEO_TS part in any letter case, provided it is a
// directory. "/media/disc/VIDEO_TS/" becomes "/media/disc", "/VIDEO_TS" becomes "/" and a bare
// "VIDEO_TS" becomes ".".
std::string normalizeSourcePath(const std::string& path) {
  std::string result = path;
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  const std::size_t slash = result.rfind('/');
  const std::string last = slash == std::string::npos ? result : result.substr(slash + 1);
  if (last.size() == 8 && strncasecmp(last.c_str(), "VIDEO_TS", 8) == 0) {
    struct stat info {};
    if (stat(result.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      if (slash == std::string::npos) return ".";
      return slash == 0 ? "/" : result.substr(0, slash);
    }
  }
  return result;
}

std::vector<TitleEntry> readTitles(dvd_reader_s* dvd) {
  std::vector<TitleEntry> titles;
  IfoHandle vmg(ifoOpen(dvd, 0));
  if (!vmg || !vmg->tt_srpt || !vmg->tt_srpt->title || !vmg->vmgi_mat) return titles;

  const tt_srpt_t& table = *vmg->tt_srpt;
  const int titleSetCount = vmg->vmgi_mat->vmg_nr_of_title_sets;
  // Titles often share a title set, so each IFO is opened once. A failed open is kept as a null
  // handle and not tried again. The handles close when this function returns, before the caller
  // closes the reader.
  std::map<int, IfoHandle> titleSets;
  titles.resize(table.nr_of_srpts);
  for (int i = 0; i < table.nr_of_srpts; ++i) {
    const title_info_t& title = table.title[i];
    const int setNumber = title.title_set_nr;
    // A skipped title keeps its place with valid false, so the indexes still match the disc's
    // table.
    if (setNumber < 1 || setNumber > titleSetCount) continue;
    auto found = titleSets.find(setNumber);
    if (found == titleSets.end()) found = titleSets.emplace(setNumber, IfoHandle(ifoOpen(dvd, setNumber))).first;
    const ifo_handle_t* vts = found->second.get();
    if (!vts || !vts->vtsi_mat) continue;

    TitlePgcs pgcs;
    if (!readTitlePgcs(*vts, title.vts_ttn, pgcs)) continue;
    TDVDTitleInfo& info = titles[i].info;
    info.TitleSeconds = pgcs.seconds;
    info.ChapterCount = pgcs.chapterCount;
    // Has to come before fillSubtitles, which reads the AspectCode set here.
    fillVideo(vts->vtsi_mat->vts_video_attr, info);
    fillAudio(*vts->vtsi_mat, pgcs.first, info);
    fillSubtitles(*vts->vtsi_mat, pgcs.first, info);
    titles[i].valid = true;
  }
  return titles;
}

// The titles travel as raw bytes, a 32-bit count followed by that many records, which is why
// TitleEntry must be trivially copyable. If the separate run fails or the bytes do not fit that
// layout, the list is empty.
std::vector<TitleEntry> readTitlesApart(dvd_reader_s* dvd) {
  static_assert(std::is_trivially_copyable_v<TitleEntry>);
  const std::optional<std::string> bytes = pipebytes::runApart([dvd](int fd) {
    const std::vector<TitleEntry> titles = readTitles(dvd);
    const uint32_t count = uint32_t(titles.size());
    return writeAll(fd, &count, sizeof count) && writeAll(fd, titles.data(), titles.size() * sizeof(TitleEntry));
  });
  uint32_t count = 0;
  std::vector<TitleEntry> titles;
  if (!bytes || !pipebytes::readHeaderAndRecords(*bytes, count, titles, [](uint32_t n) { return size_t(n); })) return {};
  return titles;
}

}  // namespace ferrowind::dvddec
