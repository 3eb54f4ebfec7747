#include "media/transcode/EncoderWorker.h"

#include "media/transcode/MediaLoader.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace ferrowind {

namespace {

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The child's side of the start: what it needs, prepared before the fork.
struct ChildSetup {
  char* const* argv;
  int stdinFd;
  int stdoutFd;
  int stderrFd;
  int niceness;
  pid_t parent;
  const int* inherited;
  int inheritedCount;
};

// Above every descriptor the child is given, so that moving one into place
// never overwrites another still to be moved.
constexpr int kStagingDescriptor = 512;

// Makes `fd` the descriptor `target`, kept across exec.
void moveDescriptor(int fd, int target) {
  if (fd == target) {
    fcntl(fd, F_SETFD, 0);
  } else {
    dup2(fd, target);
  }
}

// Runs in the forked child of a threaded process, so only async-signal-safe
// calls until the exec. Every signal is blocked on entry.
[[noreturn]] void runChild(const ChildSetup& setup) {
  // A handler of ours must never run here: each one goes back to the default
  // before the signals are let through. SIGPIPE is reset even when ignored.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) != 0) continue;
    if (sig == SIGPIPE || (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN)) {
      sigaction(sig, &standard, nullptr);
    }
  }
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have died before the line above took effect.
  if (getppid() != setup.parent) _exit(127);
  if (setup.niceness != 0) setpriority(PRIO_PROCESS, 0, setup.niceness);  // stays at 0 when not permitted
  int staged[64];
  const int stagedCount = setup.inheritedCount < 64 ? setup.inheritedCount : 64;
  for (int i = 0; i < stagedCount; ++i) staged[i] = fcntl(setup.inherited[i], F_DUPFD, kStagingDescriptor);
  moveDescriptor(setup.stdinFd, 0);
  moveDescriptor(setup.stdoutFd, 1);
  moveDescriptor(setup.stderrFd, 2);
  for (int i = 0; i < stagedCount; ++i) dup2(staged[i], 3 + i);
  // Descriptors other code opened without close-on-exec stay with us.
  close_range(unsigned(3 + stagedCount), ~0U, 0);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(setup.argv[0], setup.argv);
  const char message[] = "The worker program cannot be run.\n";
  (void)!write(2, message, sizeof message - 1);
  _exit(127);
}

}  // namespace

WorkerProcess::~WorkerProcess() {
  if (m_pid > 0 && !m_waited) {
    killGroup();
    wait();
  }
  closeStdin();
  closeStdout();
  closeStderr();
}

void WorkerProcess::closeStdin() { closeFd(m_stdin); }
void WorkerProcess::closeStdout() { closeFd(m_stdout); }
void WorkerProcess::closeStderr() { closeFd(m_stderr); }

bool WorkerProcess::start(const QString& program, const QStringList& arguments, unsigned pipes, int niceness,
                          int pipeBytes, QString* errorText, const std::vector<int>& inherited) {
  // Everything the child needs is prepared before it starts.
  std::vector<std::string> storage;
  storage.push_back(program.toStdString());
  for (const QString& argument : arguments) storage.push_back(argument.toStdString());
  std::vector<char*> argv;
  for (std::string& text : storage) argv.push_back(text.data());
  argv.push_back(nullptr);

  int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
  auto fail = [&](const char* what) {
    if (errorText) *errorText = QStringLiteral("Cannot start the worker (%1): %2").arg(what, strerror(errno));
    for (int* pair : {inPipe, outPipe, errPipe}) {
      closeFd(pair[0]);
      closeFd(pair[1]);
    }
    return false;
  };
  if ((pipes & kPipeStdin) && pipe2(inPipe, O_CLOEXEC) != 0) return fail("pipe");
  if ((pipes & kPipeStdout) && pipe2(outPipe, O_CLOEXEC) != 0) return fail("pipe");
  if ((pipes & kPipeStderr) && pipe2(errPipe, O_CLOEXEC) != 0) return fail("pipe");
  if (pipeBytes > 0) {
    if (inPipe[0] >= 0) fcntl(inPipe[0], F_SETPIPE_SZ, pipeBytes);
    if (outPipe[0] >= 0) fcntl(outPipe[0], F_SETPIPE_SZ, pipeBytes);
  }
  const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nullFd < 0) return fail("/dev/null");
  const ChildSetup setup{argv.data(),
                         inPipe[0] >= 0 ? inPipe[0] : nullFd,
                         outPipe[1] >= 0 ? outPipe[1] : nullFd,
                         errPipe[1] >= 0 ? errPipe[1] : nullFd,
                         niceness,
                         getpid(),
                         inherited.data(),
                         int(inherited.size())};
  // Blocked across the fork, so that no handler of ours runs in the child
  // before it has reset them.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t pid = fork();
  if (pid == 0) runChild(setup);
  const int forkErrno = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (pid < 0) {
    ::close(nullFd);
    errno = forkErrno;
    return fail("fork");
  }
  setpgid(pid, pid);
  ::close(nullFd);
  m_pid = pid;
  m_waited = false;
  closeFd(inPipe[0]);
  closeFd(outPipe[1]);
  closeFd(errPipe[1]);
  m_stdin = inPipe[1];
  m_stdout = outPipe[0];
  m_stderr = errPipe[0];
  return true;
}

void WorkerProcess::killGroup() {
  if (m_pid > 0 && !m_waited) ::kill(-m_pid, SIGKILL);
}

WorkerExit WorkerProcess::wait() {
  WorkerExit result;
  if (m_pid <= 0 || m_waited) return result;
  int status = 0;
  pid_t done;
  do {
    done = waitpid(m_pid, &status, 0);
  } while (done < 0 && errno == EINTR);
  m_waited = true;
  if (done == m_pid) {
    if (WIFEXITED(status)) {
      result.exited = true;
      result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      result.signal = WTERMSIG(status);
    }
  }
  return result;
}

QString workerProgramPath() {
  const QString tool = media::ffmpegToolPath();
  return QFileInfo(tool).isAbsolute() ? tool : QStandardPaths::findExecutable(tool);
}

void ErrorTail::append(const char* data, size_t size) {
  m_bytes.append(data, static_cast<qsizetype>(size));
  constexpr qsizetype kKeepBytes = 8192;
  if (m_bytes.size() > kKeepBytes) m_bytes.remove(0, m_bytes.size() - kKeepBytes);
}

QString ErrorTail::lastLines(int count) const {
  QStringList lines;
  for (const QByteArray& line : m_bytes.split('\n')) {
    const QString text = QString::fromUtf8(line).trimmed();
    if (!text.isEmpty()) lines << text;
  }
  return lines.mid(std::max<qsizetype>(0, lines.size() - count)).join(u'\n');
}

QString describeWorkerExit(const WorkerExit& exit) {
  if (exit.signal != 0) {
    return QStringLiteral("The worker was ended by signal %1 (%2).").arg(exit.signal).arg(strsignal(exit.signal));
  }
  if (exit.exited) return QStringLiteral("The worker ended with exit code %1.").arg(exit.exitCode);
  return QStringLiteral("The worker ended in an unknown way.");
}

}  // namespace ferrowind
