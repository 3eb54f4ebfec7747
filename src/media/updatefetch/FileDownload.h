#pragma once

#include "update/UpdateTargets.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

namespace ferrowind {

// Downloads one file of an update in blocks of at most 1024 bytes. The bytes
// go to a temporary file beside the target, which takes the target's name
// only when exactly the announced Content-Length arrived, so a failed, short,
// overlong or cancelled download never replaces the file already there.
class FileDownload : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kBlockBytes = 1024;

  enum class Result {
    Done,
    Cancelled,
    NetworkFailure,  // no answer, refused certificate, error status or no Content-Length
    BadLength,       // fewer or more bytes than announced
    WriteFailure,
  };

  explicit FileDownload(QNetworkAccessManager& manager, QObject* parent = nullptr);
  ~FileDownload() override;

  void start(const DownloadTarget& target);
  // Stops at once; `finished(Cancelled)` follows.
  void cancel();

  qint64 length() const { return m_length; }
  qint64 written() const { return m_written; }

 signals:
  void lengthKnown(qint64 length);
  void blockWritten(qint64 blockBytes);
  void finished(ferrowind::FileDownload::Result result);

 private:
  bool checkAnswer();
  void readBlocks();
  void replyFinished();
  void finish(Result result);

  QNetworkAccessManager& m_manager;
  QPointer<QNetworkReply> m_reply;
  std::unique_ptr<QSaveFile> m_file;
  QString m_path;
  qint64 m_length = -1;
  qint64 m_written = 0;
  bool m_answerChecked = false;
  bool m_cancelled = false;
  bool m_failed = false;
  Result m_failure = Result::BadLength;
  bool m_done = false;
};

}  // namespace ferrowind
