// The worker start on its own: what a worker finds itself with, and a program
// that cannot be run.
#include "media/transcode/EncoderWorker.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

using namespace ferrowind;

namespace {

// Everything the descriptor gives until its end, or what came before the deadline.
QByteArray readToEnd(int fd, int timeoutMs = 10000) {
  QByteArray bytes;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    bytes.append(buffer, got);
  }
  return bytes;
}

// The value of the line "key..." of the output, without the key.
QString lineValue(const QString& output, const QString& key) {
  for (const QString& line : output.split(u'\n')) {
    if (line.startsWith(key)) return line.mid(key.size()).trimmed();
  }
  return {};
}

void onUser1(int) {}

TEST(WorkerProcess, StartsInAGroupOfItsOwnWithPlainSignalsAndOnlyItsPipes) {
  // What the worker must not inherit: an ignored SIGPIPE, a handler, a
  // blocked signal and a descriptor opened without close-on-exec.
  struct sigaction previousPipe {}, previousUser1 {};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &previousPipe), 0);
  struct sigaction handler {};
  handler.sa_handler = &onUser1;
  ASSERT_EQ(sigaction(SIGUSR1, &handler, &previousUser1), 0);
  sigset_t blocked, previousMask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR2);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &previousMask), 0);
  const int stray = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(stray, 0);

  const QString script = QStringLiteral(
      "read line; echo \"in=$line\"; echo \"fds=$(ls /proc/self/fd | tr '\\n' ' ')\"; "
      "echo \"stat=$(cat /proc/self/stat)\"; echo oops >&2");
  WorkerProcess worker;
  QString error;
  ASSERT_TRUE(worker.start("/bin/sh", {"-c", script}, kPipeStdin | kPipeStdout | kPipeStderr, 7, 0, &error))
      << error.toStdString();
  // A shell sets its own signal mask, so the signal state is read by a plain program.
  WorkerProcess statusReader;
  ASSERT_TRUE(statusReader.start("/bin/cat", {"/proc/self/status"}, kPipeStdout, 0, 0, &error)) << error.toStdString();
  ::close(stray);
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  sigaction(SIGUSR1, &previousUser1, nullptr);
  sigaction(SIGPIPE, &previousPipe, nullptr);

  ASSERT_EQ(::write(worker.stdinFd(), "hello\n", 6), 6);
  worker.closeStdin();
  const QString output = QString::fromUtf8(readToEnd(worker.stdoutFd()));
  const QString errors = QString::fromUtf8(readToEnd(worker.stderrFd()));
  const WorkerExit exit = worker.wait();
  ASSERT_TRUE(exit.succeeded()) << describeWorkerExit(exit).toStdString() << " " << errors.toStdString();
  EXPECT_EQ(lineValue(output, "in="), "hello");
  EXPECT_EQ(errors.trimmed(), "oops");
  // The listing's own directory takes the lowest free number, 3 when nothing leaked.
  EXPECT_EQ(lineValue(output, "fds=").split(u' ', Qt::SkipEmptyParts), QStringList({"0", "1", "2", "3"}))
      << output.toStdString();
  const QString stat = lineValue(output, "stat=");
  const QStringList fields = stat.mid(stat.lastIndexOf(u')') + 1).split(u' ', Qt::SkipEmptyParts);
  ASSERT_GT(fields.size(), 16) << output.toStdString();
  EXPECT_EQ(fields[2].toLongLong(), worker.pid());  // the process group is the worker's own
  EXPECT_EQ(fields[16], "7");                       // the niceness asked for

  const QString status = QString::fromUtf8(readToEnd(statusReader.stdoutFd()));
  EXPECT_TRUE(statusReader.wait().succeeded());
  ASSERT_FALSE(lineValue(status, "SigBlk:").isEmpty()) << status.toStdString();
  EXPECT_EQ(lineValue(status, "SigBlk:").toULongLong(nullptr, 16), 0u) << status.toStdString();
  const unsigned long long ignored = lineValue(status, "SigIgn:").toULongLong(nullptr, 16);
  EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0u) << status.toStdString();
}

TEST(WorkerProcess, AProgramThatCannotBeRunEndsWithCode127AndSaysSo) {
  WorkerProcess worker;
  QString error;
  ASSERT_TRUE(worker.start("/nonexistent/ffmpeg", {"-version"}, kPipeStderr, 0, 0, &error)) << error.toStdString();
  const QString errors = QString::fromUtf8(readToEnd(worker.stderrFd()));
  const WorkerExit exit = worker.wait();
  EXPECT_TRUE(exit.exited);
  EXPECT_EQ(exit.exitCode, 127);
  EXPECT_EQ(errors, "The worker program cannot be run.\n");
}

}  // namespace
