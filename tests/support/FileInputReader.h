#pragma once

#include "media/player/PlayerInput.h"

#include <QFile>
#include <QString>

#include <QRegularExpression>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// Serves "opendvd:" inputs from a plain file, standing where the DVD reader
// plugs into the player: an input text whose source is <path> opens <path>
// when its FromChapter is at least `firstGoodChapter`.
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
  // The start chapter of every input asked for, in order.
  struct Tried {
    std::mutex mutex;
    std::vector<int> chapters;
  };
  std::shared_ptr<Tried> tried = std::make_shared<Tried>();

  std::vector<int> triedChapters() const {
    std::lock_guard lock(tried->mutex);
    return tried->chapters;
  }
  void clearTried() const {
    std::lock_guard lock(tried->mutex);
    tried->chapters.clear();
  }

  static QString input(const QString& path, int chapter) {
    return QStringLiteral("opendvd:%1|Title=1,FromChapter=%2,ToChapter=%2,AudioID=0,SubtitleID=0,AudioChannels=2,"
                          "Deinterlace=0")
        .arg(path)
        .arg(chapter);
  }

  ferrowind::media::PlayerInputOpener opener() const {
    return [first = firstGoodChapter, opened = opened, tried = tried](const QString& text) -> std::unique_ptr<ferrowind::media::PlayerInputReader> {
      const qsizetype bar = text.lastIndexOf('|');
      if (!text.startsWith("opendvd:") || bar < 0) return nullptr;
      const QRegularExpressionMatch from = QRegularExpression(QStringLiteral(R"(FromChapter=(\d+))")).match(text, bar);
      if (!from.hasMatch()) return nullptr;
      const int chapter = from.captured(1).toInt();
      {
        std::lock_guard lock(tried->mutex);
        tried->chapters.push_back(chapter);
      }
      if (chapter < first->load()) return nullptr;
      auto reader = std::make_unique<FileInputReader>(text.mid(8, bar - 8));
      if (!reader->isOpen()) return nullptr;
      ++*opened;
      return reader;
    };
  }
};
