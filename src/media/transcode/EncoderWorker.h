#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <vector>

namespace ferrowind {

// How a worker ended.
struct WorkerExit {
  bool exited = false;  // ended by itself with exitCode
  int exitCode = -1;
  int signal = 0;       // the signal that ended it, 0 when it exited
  bool succeeded() const { return exited && exitCode == 0; }
};

// Which of the worker's standard streams are pipes to us; the others are
// /dev/null.
enum WorkerPipe : unsigned { kPipeStdin = 1, kPipeStdout = 2, kPipeStderr = 4 };

// One worker process: started without a shell in a process group of its own,
// at the given niceness, killed with its parent thread. Not thread-safe except
// for killGroup().
class WorkerProcess {
 public:
  WorkerProcess() = default;
  ~WorkerProcess();
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;

  // `program` is a full path. Pipes larger than the default when
  // pipeBytes > 0 (frame pipes). The worker gets `inherited` as its
  // descriptors 3, 4, ... (our copies stay open).
  bool start(const QString& program, const QStringList& arguments, unsigned pipes, int niceness, int pipeBytes,
             QString* errorText, const std::vector<int>& inherited = {});

  pid_t pid() const { return m_pid; }
  int stdinFd() const { return m_stdin; }
  int stdoutFd() const { return m_stdout; }
  int stderrFd() const { return m_stderr; }
  void closeStdin();
  void closeStdout();
  void closeStderr();

  // SIGKILL to the worker's whole process group; safe from any thread while
  // the worker has not been waited for.
  void killGroup();
  // Waits for the worker to end (once).
  WorkerExit wait();

 private:
  pid_t m_pid = -1;
  int m_stdin = -1;
  int m_stdout = -1;
  int m_stderr = -1;
  bool m_waited = false;
};

// The worker tool: the loaded ffmpeg, else the one on PATH.
QString workerProgramPath();

// The last lines of a worker's error output, for error texts.
class ErrorTail {
 public:
  void append(const char* data, size_t size);
  QString lastLines(int count = 4) const;

 private:
  QByteArray m_bytes;
};

QString describeWorkerExit(const WorkerExit& exit);

}  // namespace ferrowind
