/*
 * Remembers where a window's child controls stand and places them again for each growth. capture
 * must run before apply, while the window still has its base size, because it replaces the whole
 * table and derives each anchor from the place found then.
 */
#include "controls/AnchoredChildren.h"

#include <algorithm>

namespace ferrowind {

namespace {

bool anchorGrows(layout::Anchor anchor) {
  return anchor == layout::Anchor::Grow || anchor == layout::Anchor::RightTaller ||
         anchor == layout::Anchor::DownWider;
}

}  // namespace

void AnchoredChildren::capture(QWidget& window, std::initializer_list<const QWidget*> apart) {
  m_entries.clear();
  for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->isWindow() || std::find(apart.begin(), apart.end(), child) != apart.end()) continue;
    m_entries.push_back({child, child->geometry(), layout::anchorOf(child->geometry())});
  }
}

void AnchoredChildren::apply(const layout::Growth& growth) {
  for (const Entry& entry : m_entries) {
    // The guarded pointer turns null when its control is deleted, so such an entry is skipped.
    if (!entry.control) continue;
    // Computed from the captured place, not the current one, so repeated calls do not add up.
    const QRect target = layout::grownPlace(entry.base, entry.anchor, growth);
    // Controls that size themselves (gauges, image buttons) keep their size
    // unless their anchor grows them.
    if (anchorGrows(entry.anchor)) {
      entry.control->setGeometry(target);
    } else {
      entry.control->move(target.topLeft());
    }
  }
}

QRect AnchoredChildren::basePlace(const QWidget* control) const {
  for (const Entry& entry : m_entries) {
    if (entry.control == control) return entry.base;
  }
  return QRect();
}

}  // namespace ferrowind
