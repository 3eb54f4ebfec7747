// ferrowind-cli update --check run as a user runs it, against an HTTPS server
// inside the test whose certificate the program does not trust. What a trusted
// manifest offers is checked where the decision and its report are made.
#include "support/CoreApp.h"
#include "support/HttpsTestServer.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using testhttps::HttpsTestServer;
using testhttps::Route;

namespace {

// Starts the real program as a child process and compares its exit status, the JSON on its
// standard output and the text on its standard error. The suite makes one certificate, each test
// starts a fresh server with it, and check() runs the child while that server answers from the
// same thread.
const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

struct CliRun {
  int status = -1;
  QJsonObject report;
  QString err;
};

class UpdateVerb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testapp::coreApplication();
    // Held by pointer so that TearDownTestSuite can delete the folder before static objects are
    // destroyed.
    s_dir = new QTemporaryDir;
    s_certificate = testhttps::makeCertificate(s_dir->path(), "server");
  }
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(s_certificate.ok) << "the openssl tool made no certificate";
    m_server = std::make_unique<HttpsTestServer>(s_certificate);
    ASSERT_TRUE(m_server->listen());
  }

  // Runs the verb while this thread keeps serving.
  CliRun check(const QStringList& args) {
    QProcess cli;
    cli.start(kCli, QStringList{"update"} + args);
    CliRun run;
    // qWaitFor keeps the event loop turning. A blocking waitForFinished here would stop the server
    // in this thread, and the child would wait on a connection nobody answers.
    if (!QTest::qWaitFor([&] { return cli.state() == QProcess::NotRunning; }, 60000)) {
      cli.kill();
      cli.waitForFinished();
      return run;
    }
    // A crash gives -1, as a timeout does, so neither can pass for an exit code of 1.
    run.status = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    // Output that is not JSON becomes an empty object. The value checks then fail, though a check
    // that a key is absent would still hold.
    run.report = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    run.err = QString::fromUtf8(cli.readAllStandardError());
    return run;
  }

  static QTemporaryDir* s_dir;
  static testhttps::TestCertificate s_certificate;
  std::unique_ptr<HttpsTestServer> m_server;
};

QTemporaryDir* UpdateVerb::s_dir = nullptr;
testhttps::TestCertificate UpdateVerb::s_certificate;

TEST_F(UpdateVerb, RefusedTransportIsANetworkFailureWithStatusOne) {
  m_server->setRoute("/manifest.txt", Route{.body = "9.0\nTake this.\n<download>\n"});
  const QString network = "Can not updating, please check your network connection!";
  const QString addresses[] = {
      "http://127.0.0.1:" + QString::number(m_server->port()) + "/manifest.txt",
      m_server->url("/manifest.txt"),  // a certificate nobody trusts
  };
  for (const QString& address : addresses) {
    const CliRun run = check({"--check", "--url", address});
    EXPECT_EQ(run.status, 1) << address.toStdString();
    EXPECT_EQ(run.report.value("status").toString(), "network-failure") << address.toStdString();
    EXPECT_EQ(run.report.value("address").toString(), address);
    EXPECT_EQ(run.report.value("current").toString(), "6.1");
    EXPECT_FALSE(run.report.contains("latest"));
    EXPECT_TRUE(run.err.contains(network)) << run.err.toStdString();
  }
  // Neither address may get as far as a request: the path list stays empty when the connection is
  // refused before any HTTP is sent.
  EXPECT_TRUE(m_server->requestedPaths.isEmpty());
  EXPECT_EQ(check({"--url", m_server->url("/manifest.txt")}).status, 1);  // only checks are offered
}

}  // namespace
