#pragma once

#include <QCoreApplication>
#include <QObject>

#include <functional>

class QSocketNotifier;

namespace ferrowind {

class TForm1;

// SIGINT, SIGTERM and SIGHUP (Ctrl+C, a logout, a closed terminal) reach the
// event loop as a Qt signal, so that they stop a conversion as Cancel does
// instead of ending the program with its workers' parts left behind. One
// object at a time; the default actions come back when it goes.
class StopSignals : public QObject {
  Q_OBJECT
 public:
  explicit StopSignals(QObject* parent = nullptr);
  ~StopSignals() override;

  // The last stop signal received, 0 while none has come.
  int lastSignal() const { return m_last; }

 signals:
  void received(int signalNumber);

 private:
  void readPipe();
  QSocketNotifier* m_notifier = nullptr;
  int m_last = 0;
};

// The exit status after a stop signal, as shells report it: 128 + the signal.
constexpr int exitStatusForSignal(int signalNumber) { return 128 + signalNumber; }

// A stop signal stops the window's conversion through the same stop as the
// Cancel button, then ends the program (`end`, the application's exit by
// default) with the signal's exit status.
void stopOnSignals(StopSignals& stopSignals, TForm1& form,
                   std::function<void(int exitStatus)> end = [](int status) { QCoreApplication::exit(status); });

}  // namespace ferrowind
