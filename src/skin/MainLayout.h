#pragma once

#include <QRect>
#include <QString>

#include <array>

// Places of the main window's frame controls, and of the areas the
// backgrounds leave for the controls of the other windows' parts.
namespace ferrowind::layout {

inline constexpr int kWindowWidth = 877;
inline constexpr int kCompactHeight = 516;
inline constexpr int kExpandedHeight = 680;

enum class ToolIcon { Disc, DropArrow, AddVideo, Clear, Edit, Options, Info };

struct ToolButtonPlace {
  const char* name;     // designer name of the control
  const char* caption;  // text drawn into its picture, empty for an icon only
  ToolIcon icon;
  QRect geometry;
};

// The top row of image buttons, all 62 high at y = 31.
inline const std::array<ToolButtonPlace, 7> kToolButtons{{
    {"DVD_Button", "Load DVD", ToolIcon::Disc, QRect(9, 31, 127, 62)},
    {"select_Button", "", ToolIcon::DropArrow, QRect(136, 31, 37, 62)},
    {"ADD_Button", "Add Video", ToolIcon::AddVideo, QRect(173, 31, 158, 62)},
    {"Clear_button", "Clear", ToolIcon::Clear, QRect(331, 31, 143, 62)},
    {"Edit_button", "Edit", ToolIcon::Edit, QRect(474, 31, 109, 62)},
    {"Option_Button", "Options", ToolIcon::Options, QRect(583, 31, 141, 62)},
    {"Info_Button", "", ToolIcon::Info, QRect(829, 31, 38, 62)},
}};

inline constexpr QRect kMaximiseButton(746, 1, 32, 20);
inline constexpr QRect kMinimiseButton(780, 1, 32, 20);
inline constexpr QRect kCloseButton(816, 1, 49, 20);
inline constexpr QRect kExpandBar(8, 492, 860, 15);
inline constexpr QPoint kInfoMenuOffset(0, 30);

// Areas that other controls fill; the backgrounds frame them.
inline constexpr QRect kEmptyListPanel(8, 95, 861, 296);
inline constexpr QRect kPreviewArea(8, 98, 298, 290);
inline constexpr QRect kListArea(315, 100, 549, 276);
inline constexpr QRect kScrollStrip(847, 101, 17, 275);
inline constexpr QRect kProfileBar(97, 404, 622, 21);
inline constexpr QRect kOutputFolder(97, 440, 560, 22);
inline constexpr QRect kConvertArea(730, 398, 138, 86);
// Inside the convert area: Convert and Cancel share one place.
inline constexpr QRect kConvertButton(735, 410, 128, 62);
// Beside the output folder field: choose, open, what to do at the end.
inline constexpr std::array<QRect, 3> kOutputFolderButtons{{QRect(662, 440, 22, 22), QRect(686, 440, 22, 22),
                                                            QRect(710, 440, 22, 22)}};
// Under the output folder field: the merge box and the status line.
inline constexpr QRect kMergeBox(97, 468, 200, 20);
inline constexpr QRect kStatusLine(97, 470, 560, 16);
// Right of the deinterlace box, while a batch runs: the whole queue's remaining time.
inline constexpr QRect kQueueTimeLine(440, 468, 285, 20);
inline constexpr QRect kParameterPanel(8, 520, 861, 152);
inline constexpr QRect kSizeGrip(861, 500, 16, 16);  // the bottom-right corner

// How the window grows beyond the size its places are given for: the preview
// takes the extra width, the preview and the list the extra height; what lies
// right of them moves right, what lies below them moves down, and the bars
// that span the window widen. The art and the controls follow the same rule.
struct Growth {
  int dx = 0;
  int dy = 0;
};

enum class Anchor {
  Fixed,         // title and tool rows left of the window buttons
  Right,         // the window buttons, the information button
  Grow,          // the preview picture and its well, the empty-list picture
  RightTaller,   // the task list, its strip and its frame
  Down,          // the preview's controls, the bottom rows, the parameter panel
  DownRight,     // Convert and what lies right of the bottom rows' fields
  DownWider,     // the expand bar and the parameter panel's well
};

// The anchor of a control or an area by the place it has at the base size.
constexpr Anchor anchorOf(const QRect& place) {
  constexpr int kToolRowBottom = 95;
  constexpr int kWindowButtonsLeft = 740;
  constexpr int kListColumnLeft = 310;
  constexpr int kConvertColumnLeft = 725;
  constexpr int kSpanningWidth = 800;
  const int left = place.left();
  const int top = place.top();
  if (top < kToolRowBottom) return left >= kWindowButtonsLeft ? Anchor::Right : Anchor::Fixed;
  if (top < kProfileBar.top() - 6) {
    if (left < kListColumnLeft) {
      if (top < kPreviewArea.top() + 166) return Anchor::Grow;
      // The position bar spans the preview as its picture does.
      return place.width() >= kPreviewArea.width() - 30 ? Anchor::DownWider : Anchor::Down;
    }
    return top <= kListArea.bottom() ? Anchor::RightTaller : Anchor::DownRight;
  }
  if (place.width() >= kSpanningWidth) return Anchor::DownWider;
  return left >= kConvertColumnLeft ? Anchor::DownRight : Anchor::Down;
}

constexpr QRect grownPlace(const QRect& place, Anchor anchor, const Growth& g) {
  switch (anchor) {
    case Anchor::Fixed: return place;
    case Anchor::Right: return place.translated(g.dx, 0);
    case Anchor::Grow: return place.adjusted(0, 0, g.dx, g.dy);
    case Anchor::RightTaller: return place.translated(g.dx, 0).adjusted(0, 0, 0, g.dy);
    case Anchor::Down: return place.translated(0, g.dy);
    case Anchor::DownRight: return place.translated(g.dx, g.dy);
    case Anchor::DownWider: return place.translated(0, g.dy).adjusted(0, 0, g.dx, 0);
  }
  return place;
}

constexpr QRect grown(const QRect& place, const Growth& g) { return grownPlace(place, anchorOf(place), g); }

}  // namespace ferrowind::layout
