#pragma once

#include "media/player/PlayerInput.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <memory>

// Serves "opendvd:" inputs from a plain file, standing where the DVD reader
// plugs into the player: the input text "opendvd:<path>|<chapter>" opens
// <path> when chapter is at least `firstGoodChapter`.
class FileInputReader : public ferrowind::media::PlayerInputReader {
 public:
  explicit FileInputReader(const QString& path) : m_file(path) { m_file.open(QIODevice::ReadOnly); }
  bool isOpen() const { return m_file.isOpen(); }
  int64_t read(char* buffer, uint64_t size) override { return m_file.read(buffer, qint64(size)); }
  int64_t seek(int64_t offset) override { return m_file.seek(offset) ? offset : -1; }
  int64_t size() override { return m_file.size(); }

 private:
  QFile m_file;
};

struct FileInputOpener {
  // Shared with the openers handed out, so a change reaches them too.
  std::shared_ptr<std::atomic<int>> firstGoodChapter = std::make_shared<std::atomic<int>>(1);
  std::shared_ptr<std::atomic<int>> opened = std::make_shared<std::atomic<int>>(0);

  static QString input(const QString& path, int chapter) {
    return QStringLiteral("opendvd:%1|%2").arg(path).arg(chapter);
  }

  ferrowind::media::PlayerInputOpener opener() const {
    return [first = firstGoodChapter, opened = opened](const QString& text) -> std::unique_ptr<ferrowind::media::PlayerInputReader> {
      const qsizetype bar = text.lastIndexOf('|');
      if (!text.startsWith("opendvd:") || bar < 0) return nullptr;
      if (text.mid(bar + 1).toInt() < first->load()) return nullptr;
      auto reader = std::make_unique<FileInputReader>(text.mid(8, bar - 8));
      if (!reader->isOpen()) return nullptr;
      ++*opened;
      return reader;
    };
  }
};
