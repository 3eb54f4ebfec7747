#include "media/transcode/EncoderWorker.h"

#include "media/transcode/MediaLoader.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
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

struct ChildSetup {
  char* const* argv;
  int stdinFd;
  int stdoutFd;
  int stderrFd;
  int niceness;
  pid_t parent;
};

// Runs in the new process on a stack of its own while it still shares our
// memory (until exec): only plain system calls, nothing that allocates or
// locks.
int runChild(void* data) {
  const auto* setup = static_cast<const ChildSetup*>(data);
  // A handler of ours must never run here; the signals are blocked until the
  // handlers are back to their defaults.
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
  if (getppid() != setup->parent) _exit(127);
  if (setup->niceness != 0) setpriority(PRIO_PROCESS, 0, setup->niceness);  // stays at 0 when not permitted
  dup2(setup->stdinFd, 0);
  dup2(setup->stdoutFd, 1);
  dup2(setup->stderrFd, 2);
  // Descriptors other code opened without close-on-exec stay with us.
  close_range(3, ~0U, 0);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(setup->argv[0], setup->argv);
  const char message[] = "The worker program cannot be run.\n";
  (void)!write(2, message, sizeof message - 1);
  _exit(127);
}

constexpr size_t kChildStackBytes = 64 * 1024;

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
                          int pipeBytes, QString* errorText) {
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
  ChildSetup setup{argv.data(),
                   inPipe[0] >= 0 ? inPipe[0] : nullFd,
                   outPipe[1] >= 0 ? outPipe[1] : nullFd,
                   errPipe[1] >= 0 ? errPipe[1] : nullFd,
                   niceness,
                   getpid()};
  void* const stack = mmap(nullptr, kChildStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                           -1, 0);
  if (stack == MAP_FAILED) {
    ::close(nullFd);
    return fail("stack");
  }
  // Like vfork: the child borrows our memory until it has exec'd, and we wait
  // for that. Copying the page tables of a process that has loaded the media
  // libraries (fork) costs more than the rest of a worker's start, and makes
  // both sides fault on every write until the exec.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t pid = clone(&runChild, static_cast<char*>(stack) + kChildStackBytes, CLONE_VM | CLONE_VFORK | SIGCHLD,
                          &setup);
  const int cloneErrno = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  munmap(stack, kChildStackBytes);
  if (pid < 0) {
    ::close(nullFd);
    errno = cloneErrno;
    return fail("clone");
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
