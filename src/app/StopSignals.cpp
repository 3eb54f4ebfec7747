/*
 * Turns stop signals into Qt signals by way of a pipe: the handler writes the signal number as one
 * byte, the notifier wakes the event loop, and readPipe() emits received() from there, where
 * ordinary code may run. The pipe belongs to the process and stays open when a StopSignals object
 * goes, so a later object reuses it.
 */
#include "app/StopSignals.h"

#include "app/TForm1.h"
#include "conversionpanel/ConversionPanel.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace ferrowind {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
int g_pipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte down the pipe.
void onStopSignal(int signalNumber) {
  const unsigned char byte = static_cast<unsigned char>(signalNumber);
  // write() may change errno, which the interrupted code could be about to read.
  const int saved = errno;
  (void)!::write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
  // Non-blocking, so that the handler does not wait on a full pipe and readPipe() ends once it is
  // empty. Without a pipe no handler is installed.
  if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readPipe);
  struct sigaction action {};
  action.sa_handler = &onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signalNumber : kStopSignals) sigaction(signalNumber, &action, nullptr);
}

StopSignals::~StopSignals() {
  for (const int signalNumber : kStopSignals) ::signal(signalNumber, SIG_DFL);
}

void StopSignals::readPipe() {
  unsigned char bytes[16];
  ssize_t got;
  while ((got = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < got; ++i) {
      m_last = bytes[i];
      emit received(bytes[i]);
    }
  }
}

void stopOnSignals(StopSignals& stopSignals, TForm1& form, std::function<void(int exitStatus)> end) {
  QObject::connect(&stopSignals, &StopSignals::received, &form, [&form, end](int signalNumber) {
    // The run stops before the program ends; SIGTERM (15) then gives exit status 143.
    if (ConversionPanel* conversion = form.conversion()) conversion->stopRun();
    end(exitStatusForSignal(signalNumber));
  });
}

}  // namespace ferrowind
