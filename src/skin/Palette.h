#pragma once

#include <QColor>

// The one palette of the program's artwork: a deep slate body, a teal accent
// for actions and progress, amber for attention, and light text.
namespace ferrowind::palette {

inline const QColor kBodyTop{0x26, 0x2E, 0x3B};
inline const QColor kBodyBottom{0x17, 0x1C, 0x25};
inline const QColor kPanel{0x1F, 0x26, 0x31};
inline const QColor kPanelLight{0x2C, 0x35, 0x44};
inline const QColor kBorder{0x3A, 0x46, 0x58};
inline const QColor kAccent{0x2E, 0xC4, 0xB6};
inline const QColor kAccentDark{0x1B, 0x8F, 0x85};
inline const QColor kAttention{0xFF, 0x9F, 0x1C};
inline const QColor kText{0xE8, 0xEE, 0xF5};
inline const QColor kTextDim{0x9A, 0xA7, 0xB8};
inline const QColor kDisabled{0x5A, 0x63, 0x70};

}  // namespace ferrowind::palette
