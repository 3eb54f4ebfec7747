// ferrowind-cli update --check against an HTTPS server inside the test. The
// test's certificate is trusted only by the program this test starts.
#include "support/HttpsTestServer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using testhttps::HttpsTestServer;
using testhttps::Route;

namespace {

const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

struct CliRun {
  int status = -1;
  QJsonObject report;
  QString err;
};

class UpdateVerb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_cli";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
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
  CliRun check(const QStringList& args, bool trustServer = true) {
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (trustServer) environment.insert("SSL_CERT_FILE", s_dir->path() + "/server.pem");
    cli.setProcessEnvironment(environment);
    cli.start(kCli, QStringList{"update"} + args);
    CliRun run;
    if (!QTest::qWaitFor([&] { return cli.state() == QProcess::NotRunning; }, 60000)) {
      cli.kill();
      cli.waitForFinished();
      return run;
    }
    run.status = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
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

TEST_F(UpdateVerb, PrintsWhatTheManifestOffers) {
  const QByteArray file = m_server->url("/files/libextra.so").toUtf8();
  m_server->setRoute("/same", Route{.body = "6.1\nNothing.\n<download>\n"});
  m_server->setRoute("/news", Route{.body = "6.5\nJust news.\n"});
  m_server->setRoute("/link", Route{.body = "6.2\nRead this.\n<link>https://example.test/6.2\n<download>\n"});
  m_server->setRoute("/files", Route{.body = "7\nGet it.\n<download>\n" + file + "\n12345678\\Data\n<end>\n"});
  const struct {
    const char* path;
    const char* status;
  } cases[] = {{"/same", "no-update"}, {"/news", "nothing-to-show"}, {"/link", "link"}, {"/files", "download"}};
  for (const auto& c : cases) {
    const CliRun run = check({"--check", "--url", m_server->url(QString::fromLatin1(c.path))});
    EXPECT_EQ(run.status, 0) << c.path << " " << run.err.toStdString();
    EXPECT_EQ(run.report.value("status").toString(), QString::fromLatin1(c.status)) << c.path;
    EXPECT_EQ(run.report.value("current").toString(), "6.1");
  }
  const CliRun link = check({"--check", "--url", m_server->url("/link")});
  EXPECT_EQ(link.report.value("link").toString(), "https://example.test/6.2");
  EXPECT_EQ(link.report.value("message").toString(), "Read this.\n");
  const CliRun files = check({"--check", "--url", m_server->url("/files")});
  EXPECT_DOUBLE_EQ(files.report.value("latest").toDouble(), 7.0);
  const QJsonArray list = files.report.value("files").toArray();
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].toObject().value("address").toString(), QString::fromUtf8(file));
  EXPECT_EQ(list[0].toObject().value("path").toString(), QStringLiteral(FERROWIND_APP_DIR "/Data/libextra.so"));
  // A check downloads nothing.
  EXPECT_FALSE(m_server->requestedPaths.contains("/files/libextra.so"));
}

TEST_F(UpdateVerb, FailuresSayTheProgramsMessageAndEndWithStatusOne) {
  m_server->setRoute("/nolength", Route{.body = "6.2\n", .sendLength = false});
  m_server->setRoute("/outside", Route{.body = "6.2\nGet.\n<download>\n" + m_server->url("/f").toUtf8() +
                                               "\n12345678\\..\\..\\tmp\n"});
  const QString network = "Can not updating, please check your network connection!";
  const struct {
    QString address;
    bool trusted;
    const char* status;
    QString message;
  } cases[] = {
      {m_server->url("/nolength"), true, "network-failure", network},
      {"http://127.0.0.1:" + QString::number(m_server->port()) + "/same", true, "network-failure", network},
      {m_server->url("/same"), false, "network-failure", network},
      {m_server->url("/outside"), true, "server-unavailable", "Server is unavailable, please try again later!"},
  };
  for (const auto& c : cases) {
    const CliRun run = check({"--check", "--url", c.address}, c.trusted);
    EXPECT_EQ(run.status, 1) << c.address.toStdString();
    EXPECT_EQ(run.report.value("status").toString(), QString::fromLatin1(c.status)) << c.address.toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
  }
  EXPECT_EQ(check({"--url", m_server->url("/same")}).status, 1);  // only checks are offered
}

}  // namespace
