#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace ferrowind {

class TForm_option;
class Tform_updata;

// The update check with its messages: fetches the manifest from the UpdateURL
// setting, compares it with the running version, and either reports, opens
// the manifest's page or shows the update window. The outcome messages about
// no update and the network appear only while the options dialog shows; the
// automatic check is otherwise silent.
class UpdateFlow : public QObject {
  Q_OBJECT
 public:
  UpdateFlow(TForm_option& dialog, std::function<QString()> versionText);
  ~UpdateFlow() override;

  void check();
  bool isRunning() const { return m_running; }
  Tform_updata& updateWindow() { return *m_window; }

 private:
  TForm_option& m_dialog;
  std::function<QString()> m_versionText;
  std::unique_ptr<Tform_updata> m_window;
  bool m_running = false;
};

// Message texts use "\r" for a line break.
QString updateBoxText(QString text);

}  // namespace ferrowind
