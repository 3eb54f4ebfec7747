#pragma once

#include "common/DVDTitleInfo.h"

#include <QString>

namespace ferrowind {

// The DVD plug-in library bound at run time. One instance serves the whole
// program; it is loaded once at start-up with the Data folder.
class DVDPlugIn {
 public:
  DVDPlugIn() = default;
  ~DVDPlugIn();
  DVDPlugIn(const DVDPlugIn&) = delete;
  DVDPlugIn& operator=(const DVDPlugIn&) = delete;

  // Loads "libdvddec.so" from `folder` when it is there, else by name from
  // the system's library path, initialises it and binds its entry points.
  // False (and nothing kept loaded) when any step fails; true at once when
  // already loaded.
  bool load(const QString& folder);
  bool isLoaded() const { return m_handle != nullptr; }
  void unload();

  // The title count of a drive device, DVD folder or ISO image; below 1
  // means no DVD there. Throws std::runtime_error before a successful load.
  int enumTitles(const QString& source);
  // Fills `info` (zeroed first) for a 0-based title of the last enumeration.
  bool getTitle(int index, TDVDTitleInfo& info);
  QString libVersion();

 private:
  void requireLoaded() const;

  void* m_handle = nullptr;
  int (*m_enumTitle)(const char*) = nullptr;
  int (*m_getTitle)(int, TDVDTitleInfo*) = nullptr;
  const char* (*m_getLibVersion)() = nullptr;
};

// The program's plug-in.
DVDPlugIn& dvdPlugIn();

// "TV(4:3)" for code 0, "HDTV(16:9)" for 1, "Unknown" for any other.
QString aspectText(int aspectCode);

}  // namespace ferrowind
