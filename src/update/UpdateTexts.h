/*
 * Keeps the fixed English wording in inline constants, so the sources that include it share one
 * definition and no source file is needed.
 */
#pragma once

// What the update check and the update window say.
namespace ferrowind::updatetext {

// These texts are plain ASCII, so Latin-1 and UTF-8 conversion give the same QString.
inline constexpr const char* kCaption = "Tips";
inline constexpr const char* kNoUpdate = "No updates available now!";
inline constexpr const char* kNetworkFailure = "Can not updating, please check your network connection!";
inline constexpr const char* kServerUnavailable = "Server is unavailable, please try again later!";
inline constexpr const char* kDownloadError = "Downloading error! Please try again later.";
inline constexpr const char* kDownloadFinished =
    "Downloading finished, the software will restart to complete update.";
inline constexpr const char* kCancelQuestion = "In updating process, are you sure to exit?";
// The sentences are parted by a carriage return, not a line feed; code that splits or prints this
// text must allow for that.
inline constexpr const char* kUpdaterMissing =
    "The updater program \"Upgrade\" was not found beside the program, so the update cannot be completed "
    "now.\rThe downloaded files are kept; please install the update again later.";

}  // namespace ferrowind::updatetext
