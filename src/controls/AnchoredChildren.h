#pragma once

#include "skin/MainLayout.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <initializer_list>
#include <vector>

namespace ferrowind {

// The direct child controls of a window that grows: captured once while the
// window has the size their places are given for, then moved (and grown where
// their anchor says) for each growth, by the rule the window's art follows.
class AnchoredChildren {
 public:
  // Every direct child control but `apart` (the backgrounds, which are drawn
  // for the size instead).
  void capture(QWidget& window, std::initializer_list<const QWidget*> apart);
  void apply(const layout::Growth& growth);

  // The place a control had when captured; an empty rectangle for one not captured.
  QRect basePlace(const QWidget* control) const;

 private:
  struct Entry {
    QPointer<QWidget> control;
    QRect base;
    layout::Anchor anchor = layout::Anchor::Fixed;
  };
  std::vector<Entry> m_entries;
};

}  // namespace ferrowind
