#pragma once

#include "clipedit/EffectPage.h"
#include "effects/EffectValues.h"

#include <QTabWidget>

#include <array>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace ferrowind {

// EFFECT_PAGE: one tab per effect, each with its label, number field, slider
// and "Restore" button, all made from the effect page's tab table.
class EffectPagePanel : public QTabWidget {
  Q_OBJECT
 public:
  explicit EffectPagePanel(QWidget* parent);

  struct TabControls {
    QLabel* label = nullptr;
    QSpinBox* field = nullptr;
    QSlider* slider = nullptr;
    QPushButton* restore = nullptr;
  };
  const TabControls& controls(int tab) const { return m_controls[size_t(tab)]; }

  EffectValues values() const;
  // Sliders and fields take the values without reporting changes.
  void setValues(const EffectValues& values);

 signals:
  // A slider's value changed (by dragging, its field or Restore); its field
  // already shows it.
  void sliderChanged(int tab, int value);

 private:
  std::array<TabControls, kEffectTabCount> m_controls;
};

}  // namespace ferrowind
