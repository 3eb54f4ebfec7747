/*
 * Fetches one file over the network into a QSaveFile, driven by the reply's signals. Arriving data
 * is checked and written block by block, and the reply's end decides the result. Failures are
 * first noted in flags and the reply aborted, so that the outcome is reported from the end
 * handler. The flags are not reset, so an object serves one download.
 */
#include "media/updatefetch/FileDownload.h"

#include "media/updatefetch/HttpsRequest.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

namespace ferrowind {

FileDownload::FileDownload(QNetworkAccessManager& manager, QObject* parent) : QObject(parent), m_manager(manager) {}

FileDownload::~FileDownload() {
  if (m_reply) {
    // Disconnecting comes first because abort() emits finished, which would otherwise call into an
    // object being destroyed.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
  }
}

void FileDownload::start(const DownloadTarget& target) {
  m_path = target.path;
  if (!isHttpsAddress(target.address)) {
    // A refused address is reported from inside start(), so the finished signal must be connected
    // before the call.
    finish(Result::NetworkFailure);
    return;
  }
  m_reply = m_manager.get(updateRequest(target.address));
  connect(m_reply, &QNetworkReply::readyRead, this, &FileDownload::readBlocks);
  connect(m_reply, &QNetworkReply::finished, this, &FileDownload::replyFinished);
}

void FileDownload::cancel() {
  if (m_done) return;
  // Set before abort(), whose finished signal makes replyFinished look at this flag.
  m_cancelled = true;
  if (m_reply && !m_reply->isFinished()) {
    m_reply->abort();
  } else {
    finish(Result::Cancelled);
  }
}

// The answer is usable once it has a success status and a Content-Length;
// only then is the temporary file made.
bool FileDownload::checkAnswer() {
  if (m_answerChecked) return true;
  const std::optional<qint64> length = announcedLength(*m_reply);
  if (!length) return false;
  m_length = *length;
  const QString folder = QFileInfo(m_path).absolutePath();
  QDir().mkpath(folder);
  m_file = std::make_unique<QSaveFile>(m_path);
  if (!m_file->open(QIODevice::WriteOnly)) {
    m_failed = true;
    m_failure = Result::WriteFailure;
    return false;
  }
  m_answerChecked = true;
  emit lengthKnown(m_length);
  return true;
}

void FileDownload::readBlocks() {
  if (m_done || m_cancelled || m_failed || !m_reply) return;
  if (!checkAnswer()) {
    m_failed = true;
    // The failure starts out as BadLength, so anything but a write failure noted by checkAnswer is
    // turned into a network failure here.
    if (m_failure != Result::WriteFailure) m_failure = Result::NetworkFailure;
    // An error status has already ended the reply's work; the end follows.
    if (m_reply->error() == QNetworkReply::NoError) m_reply->abort();
    return;
  }
  // A slot on blockWritten may cancel, which can clear the reply and the file during the loop, so
  // the state is tested again before each block.
  while (m_reply && m_reply->bytesAvailable() > 0 && !m_cancelled && !m_failed) {
    const QByteArray block = m_reply->read(kBlockBytes);
    if (block.isEmpty()) break;
    // Tested before writing: with 3000 bytes announced and 2048 written, a block of 952 fits and
    // one of 953 fails.
    if (m_written + block.size() > m_length) {
      m_failed = true;
      m_failure = Result::BadLength;
      m_reply->abort();
      return;
    }
    if (m_file->write(block) != block.size()) {
      m_failed = true;
      m_failure = Result::WriteFailure;
      m_reply->abort();
      return;
    }
    m_written += block.size();
    emit blockWritten(block.size());
  }
}

void FileDownload::replyFinished() {
  if (m_done) return;
  if (m_cancelled) {
    finish(Result::Cancelled);
    return;
  }
  if (m_failed) {
    finish(m_failure);
    return;
  }
  if (m_reply->error() != QNetworkReply::NoError) {
    // An error after a usable answer means the body broke off, hence a wrong length rather than no
    // answer.
    finish(m_answerChecked ? Result::BadLength : Result::NetworkFailure);
    return;
  }
  // Bytes may still be buffered when the reply ends. An empty body may never have signalled
  // readyRead, so its answer is checked and its file made here.
  readBlocks();
  if (m_failed) {
    finish(m_failure);
    return;
  }
  if (!m_answerChecked) {
    finish(Result::NetworkFailure);
    return;
  }
  if (m_written != m_length) {
    finish(Result::BadLength);
    return;
  }
  finish(m_file->commit() ? Result::Done : Result::WriteFailure);
}

void FileDownload::finish(Result result) {
  m_done = true;
  if (m_file && result != Result::Done) m_file->cancelWriting();
  m_file.reset();
  if (m_reply) {
    m_reply->disconnect(this);
    // Deletion is deferred because this can run inside one of the reply's own signals.
    m_reply->deleteLater();
    m_reply = nullptr;
  }
  emit finished(result);
}

}  // namespace ferrowind
