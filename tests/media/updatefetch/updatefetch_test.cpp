/*
 * Runs the manifest fetch, the update check and the file download against a local HTTPS server
 * whose answers each test scripts as routes. The suite makes two certificates and registers just
 * one of them as trusted, so a server with the other one plays the unknown host. Each test gets
 * its own server and temporary folder. A download reports its end through a signal, so the tests
 * run the event loop under a deadline until it arrives. Failure cases look beyond the result, at
 * the files on disk or the paths the server saw.
 */
#include "support/CoreApp.h"
#include "support/HttpsTestServer.h"
#include "update/UpdateDecision.h"
#include "media/updatefetch/FileDownload.h"
#include "media/updatefetch/ManifestFetch.h"
#include "media/updatefetch/UpdateCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace ferrowind;
using testhttps::HttpsTestServer;
using testhttps::Route;

namespace {

QCoreApplication& application() {
  return testapp::coreApplication();
}

// Repeats the alphabet, so byte 25 is 'z' and byte 26 is 'a' again. The varying bytes let a
// comparison notice most misplaced data, which a constant fill would hide.
QByteArray pattern(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = char('a' + i % 26);
  return bytes;
}

// A file that cannot be opened gives the text "<missing>", so a failed comparison tells it apart
// from an empty file.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class UpdateFetch : public ::testing::Test {
 protected:
  // The certificates are shared by the suite through static members, so the openssl tool runs once
  // per certificate and not once per test.
  static void SetUpTestSuite() {
    application();
    s_dir = new QTemporaryDir;
    s_trusted = testhttps::makeCertificate(s_dir->path(), "trusted");
    s_untrusted = testhttps::makeCertificate(s_dir->path(), "untrusted");
    testhttps::trustCertificate(s_trusted.certificate);
  }
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }
  void SetUp() override {
    // A failure to make the certificates shows up here, in front of each test, because
    // SetUpTestSuite only stores the results.
    ASSERT_TRUE(s_trusted.ok && s_untrusted.ok) << "the openssl tool made no certificate";
    m_server = std::make_unique<HttpsTestServer>(s_trusted);
    ASSERT_TRUE(m_server->listen());
    ASSERT_TRUE(m_folder.isValid());
  }

  // Downloads one file and waits (with a deadline) for the end.
  FileDownload::Result download(const QString& path, const QString& target, qint64* blocks = nullptr) {
    QNetworkAccessManager manager;
    // Declared after the manager it works with, so it is destroyed before it.
    FileDownload job(manager);
    std::optional<FileDownload::Result> result;
    qint64 count = 0;
    QObject::connect(&job, &FileDownload::blockWritten, [&](qint64 bytes) {
      EXPECT_LE(bytes, FileDownload::kBlockBytes);
      ++count;
    });
    // Both signals are connected before start(), so an end reported during start() itself would
    // still be caught.
    QObject::connect(&job, &FileDownload::finished, [&](FileDownload::Result r) { result = r; });
    job.start({QUrl(m_server->url(path)), target});
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    if (blocks) *blocks = count;
    // After a timeout there is no result to read. The failure is already recorded by then, and
    // Cancelled just gives the caller a value.
    return result.value_or(FileDownload::Result::Cancelled);
  }

  static QTemporaryDir* s_dir;
  static testhttps::TestCertificate s_trusted;
  static testhttps::TestCertificate s_untrusted;
  std::unique_ptr<HttpsTestServer> m_server;
  QTemporaryDir m_folder;
};

QTemporaryDir* UpdateFetch::s_dir = nullptr;
testhttps::TestCertificate UpdateFetch::s_trusted;
testhttps::TestCertificate UpdateFetch::s_untrusted;

TEST_F(UpdateFetch, TheManifestIsReadByItsContentLength) {
  const QByteArray manifest = "6.2\nNew!\n<download>\n";
  m_server->setRoute("/m.txt", Route{.body = manifest});
  const ManifestFetch fetch = fetchManifest(QUrl(m_server->url("/m.txt")));
  ASSERT_TRUE(fetch.ok) << fetch.error.toStdString();
  EXPECT_EQ(fetch.text, manifest);
  // The agent is the executable's file name.
  ASSERT_EQ(m_server->userAgents.size(), 1);
  EXPECT_EQ(m_server->userAgents[0], "test_updatefetch");
}

TEST_F(UpdateFetch, AManifestWithoutTrustworthyLengthOrTransportFails) {
  m_server->setRoute("/nolength", Route{.body = "6.2\n", .sendLength = false});
  // The body has 7 bytes but 40 are announced, so the connection ends with the manifest
  // incomplete.
  m_server->setRoute("/short", Route{.body = "6.2\nabc", .announcedLength = 40});
  m_server->setRoute("/missing", Route{.body = "gone", .status = 404});
  // The redirect leads from https to plain http on the same port, under a path that the last check
  // looks for.
  m_server->setRoute("/tohttp", Route{.status = 302, .location = "http://127.0.0.1:" + QByteArray::number(m_server->port()) + "/m"});
  m_server->setRoute("/slow", Route{.body = "6.2\nlate", .holdAfter = 2});
  // The held route gets 500 ms so that the test need not sit through the normal limit.
  const struct {
    QString address;
    int timeoutMs;
  } cases[] = {
      {m_server->url("/nolength"), kManifestTimeoutMs},
      {m_server->url("/short"), kManifestTimeoutMs},
      {m_server->url("/missing"), kManifestTimeoutMs},
      {m_server->url("/tohttp"), kManifestTimeoutMs},
      {m_server->url("/slow"), 500},
      {"http://127.0.0.1:" + QString::number(m_server->port()) + "/m", kManifestTimeoutMs},
  };
  for (const auto& c : cases) {
    const ManifestFetch fetch = fetchManifest(QUrl(c.address), c.timeoutMs);
    EXPECT_FALSE(fetch.ok) << c.address.toStdString();
    EXPECT_FALSE(fetch.error.isEmpty());
  }
  // The plain http address never reached the server; the redirect was not followed.
  EXPECT_FALSE(m_server->requestedPaths.contains("/m"));
}

TEST_F(UpdateFetch, AnUntrustedCertificateIsRefused) {
  // This server differs from the fixture's own by its certificate, which was never registered as
  // trusted.
  HttpsTestServer stranger(s_untrusted);
  ASSERT_TRUE(stranger.listen());
  stranger.setRoute("/m.txt", Route{.body = "9.9\nnews\n<download>\n"});
  // The manifest offers 9.9 to a program at 6.1, so reading it despite the certificate would not
  // end as a network failure.
  const UpdateCheck check = checkForUpdate(QUrl(stranger.url("/m.txt")), 6.1, m_folder.path() + "/");
  EXPECT_EQ(check.decision.outcome, UpdateOutcome::NetworkFailure);
  EXPECT_FALSE(check.fetchError.isEmpty());
  // The handshake comes before the HTTP request, so a refused certificate means that no path is
  // ever sent.
  EXPECT_TRUE(stranger.requestedPaths.isEmpty());
}

TEST_F(UpdateFetch, AFileArrivesInBlocksUnderItsFinalNameOnlyWhenComplete) {
  const QByteArray body = pattern(5000);
  m_server->setRoute("/f.bin", Route{.body = body});
  // The Data folder does not exist yet, so the download has to create it.
  const QString target = m_folder.path() + "/Data/f.bin";
  qint64 blocks = 0;
  EXPECT_EQ(download("/f.bin", target, &blocks), FileDownload::Result::Done);
  EXPECT_EQ(fileBytes(target), body);
  // With a block limit below 1250 bytes, 5000 bytes need at least five blocks, as four would hold
  // less than 5000.
  EXPECT_GE(blocks, 5);
  // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
  EXPECT_EQ(QDir(m_folder.path() + "/Data").entryList(QDir::Files | QDir::Hidden), QStringList{"f.bin"});
}

TEST_F(UpdateFetch, AFailedDownloadLeavesTheOldFileAndNoLeftovers) {
  const QString target = m_folder.path() + "/ferrowind";
  const QByteArray old = "the working program";
  QFile existing(target);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write(old);
  existing.close();
  // Only 3000 of the 8000 announced bytes arrive. This is told apart from a missing length, which
  // counts as a network failure.
  m_server->setRoute("/short", Route{.body = pattern(3000), .announcedLength = 8000});
  m_server->setRoute("/nolength", Route{.body = pattern(3000), .sendLength = false});
  m_server->setRoute("/missing", Route{.body = "gone", .status = 404});
  const struct {
    const char* path;
    FileDownload::Result result;
  } cases[] = {{"/short", FileDownload::Result::BadLength},
               {"/nolength", FileDownload::Result::NetworkFailure},
               {"/missing", FileDownload::Result::NetworkFailure}};
  // The cases share one target, so the old program must survive each failure in turn.
  for (const auto& c : cases) {
    EXPECT_EQ(download(c.path, target), c.result) << c.path;
    EXPECT_EQ(fileBytes(target), old) << c.path;
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ferrowind"}) << c.path;
  }
}

TEST_F(UpdateFetch, ACancelledDownloadStopsAtOnceAndWritesNothing) {
  // The server stops after 4096 of 20000 bytes, so the download cannot finish by itself before the
  // cancel.
  m_server->setRoute("/held", Route{.body = pattern(20000), .holdAfter = 4096});
  const QString target = m_folder.path() + "/held.bin";
  QNetworkAccessManager manager;
  FileDownload job(manager);
  std::optional<FileDownload::Result> result;
  QObject::connect(&job, &FileDownload::finished, [&](FileDownload::Result r) { result = r; });
  job.start({QUrl(m_server->url("/held")), target});
  ASSERT_TRUE(QTest::qWaitFor([&] { return job.written() >= 4096; }, 20000));
  job.cancel();
  // No events are processed between cancel() and this check, so finished must be emitted inside
  // cancel().
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, FileDownload::Result::Cancelled);
  EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
