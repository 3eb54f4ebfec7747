/*
 * Holds the fixed names the uninstaller matches or looks up, and the texts it shows.
 */
#pragma once

namespace ferrowind::uninstall {

inline constexpr char kListFileName[] = "Uninstall.txt";
// Compared exactly with the list's first line, so a change here makes lists with the old header
// refused. The caption below has the same text but is only shown.
inline constexpr char kListHeader[] = "Quillbeck Ferrowind Uninstall";
inline constexpr char kWindowCaption[] = "Quillbeck Ferrowind Uninstall";
inline constexpr char kAskingProgramName[] = "Unin00000";
// Has to equal the file name the install step uses, or the entry stays behind.
inline constexpr char kDesktopEntryName[] = "QuillbeckFerrowind.desktop";

inline constexpr char kTipCaption[] = "Tip";
inline constexpr char kQuestionText[] =
    "Are you sure you want to completely remove Quillbeck Ferrowind and all of it's components?";
inline constexpr char kListErrorText[] = "Uninstall error!";
inline constexpr char kDoneText[] = "Quillbeck Ferrowind was successfully removed from your computer.";

inline constexpr char kStatusTitle[] = "Uninstall Status";
inline constexpr char kPleaseWaitLine1[] = "Please wait while Quillbeck Ferrowind is removed from";
inline constexpr char kPleaseWaitLine2[] = "your computer.";
inline constexpr char kWorkingText[] = "Uninstall Quillbeck Ferrowind...";
inline constexpr char kCancelText[] = "Cancel";

}  // namespace ferrowind::uninstall
