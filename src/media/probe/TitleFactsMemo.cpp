#include "media/probe/TitleFactsMemo.h"

#include "dvdtitles/DvdInputText.h"
#include "media/dvd/DvdTitleStream.h"

namespace ferrowind {
namespace {

// Bounds the memo on a long session of loads; a fresh load fills it again.
constexpr size_t kMaxEntries = 512;

struct MemoKey {
  QString text;
  QString source;
};

// The facts depend on the disc, the title, the chapters and the audio stream
// that is reported; the subtitle drawn, the down-mix and the deinterlacing are
// the worker's business, so inputs that differ only in those share facts.
std::optional<MemoKey> memoKeyOf(const QString& inputText) {
  std::optional<DvdInput> input = parseDvdInputText(inputText, nullptr);
  if (!input) return std::nullopt;
  input->subtitleId = 0;
  input->audioChannels = 2;
  input->deinterlace = false;
  return MemoKey{dvdInputText(*input), input->source};
}

}  // namespace

void TitleFactsMemo::remember(const QString& inputText, const MediaFacts& facts) {
  const std::optional<MemoKey> key = memoKeyOf(inputText);
  if (!key) return;
  const std::optional<FileIdentity> disc = dvdSourceIdentity(key->source);
  if (!disc) return;
  std::lock_guard lock(m_mutex);
  if (m_entries.size() >= kMaxEntries) m_entries.clear();
  m_entries[key->text] = Entry{*disc, facts};
}

std::optional<MediaFacts> TitleFactsMemo::recall(const QString& inputText) {
  const std::optional<MemoKey> key = memoKeyOf(inputText);
  if (!key) return std::nullopt;
  const std::optional<FileIdentity> disc = dvdSourceIdentity(key->source);
  std::lock_guard lock(m_mutex);
  const auto entry = m_entries.find(key->text);
  if (entry == m_entries.end()) return std::nullopt;
  if (!disc || entry->second.disc != *disc) {
    m_entries.erase(entry);
    return std::nullopt;
  }
  ++m_found;
  return entry->second.facts;
}

int TitleFactsMemo::found() const {
  std::lock_guard lock(m_mutex);
  return m_found;
}

void TitleFactsMemo::clear() {
  std::lock_guard lock(m_mutex);
  m_entries.clear();
  m_found = 0;
}

TitleFactsMemo& titleFactsMemo() {
  static TitleFactsMemo memo;
  return memo;
}

}  // namespace ferrowind
