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
inline constexpr QRect kParameterPanel(8, 520, 861, 152);

}  // namespace ferrowind::layout
