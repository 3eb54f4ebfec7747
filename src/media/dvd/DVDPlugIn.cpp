/*
 * Opens a DVD decoding library at run time and forwards title queries to it through function
 * pointers looked up by name. The library handle doubles as the loaded state: load() sets it,
 * unload() clears it with the pointers, and the query methods throw while it is null. A caller
 * therefore loads first, then enumerates a source, then asks for its titles by index.
 */
#include "media/dvd/DVDPlugIn.h"

#include "dvdplugin/DvdDecApi.h"
#include "media/dvd/DvdReadLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

namespace ferrowind {
namespace {

constexpr char kLibraryName[] = "libdvddec.so";

}  // namespace

DVDPlugIn::~DVDPlugIn() { unload(); }

bool DVDPlugIn::load(const QString& folder) {
  if (m_handle) return true;
  const QString fullPath = QDir(folder).filePath(QString::fromLatin1(kLibraryName));
  // An absolute path contains a slash, so dlopen takes exactly that file; the bare name makes it
  // search the system's library path.
  const QByteArray name = !folder.isEmpty() && QFileInfo(fullPath).isFile()
                              ? QFile::encodeName(QFileInfo(fullPath).absoluteFilePath())
                              : QByteArray(kLibraryName);
  // RTLD_NOW makes unresolved functions fail here instead of at a later call.
  m_handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) return false;

  auto initialize = reinterpret_cast<DVDInitializeFunction>(dlsym(m_handle, "DVDInitialize"));
  m_enumTitle = reinterpret_cast<DVDEnumTitleFunction>(dlsym(m_handle, "DVDEnumTitle"));
  m_getTitle = reinterpret_cast<DVDGetTitleFunction>(dlsym(m_handle, "DVDGetTitle"));
  m_getLibVersion = reinterpret_cast<DVDGetLibVersionFunction>(dlsym(m_handle, "DVDGetLibVersion"));
  // The short-circuit order runs initialize() only once all four entry points are found; its 0
  // means failure.
  if (!initialize || !m_enumTitle || !m_getTitle || !m_getLibVersion || initialize() == 0) {
    unload();
    return false;
  }
  return true;
}

void DVDPlugIn::unload() {
  // Also reached with no library open, from the destructor or a repeated call, and dlclose must
  // not get a null handle.
  if (m_handle) dlclose(m_handle);
  m_handle = nullptr;
  m_enumTitle = nullptr;
  m_getTitle = nullptr;
  m_getLibVersion = nullptr;
}

void DVDPlugIn::requireLoaded() const {
  if (!m_handle) throw std::runtime_error("DVD plug-in library is not loaded.");
}

int DVDPlugIn::enumTitles(const QString& source) {
  requireLoaded();
  // The plug-in opens and closes the disc with the same libdvdread.
  const std::lock_guard<std::mutex> hold(dvdReadLock());
  // The encoded name is a temporary that lives until the call returns, as does the lock.
  return m_enumTitle(QFile::encodeName(source).constData());
}

bool DVDPlugIn::getTitle(int index, TDVDTitleInfo& info) {
  requireLoaded();
  std::memset(&info, 0, sizeof info);
  return m_getTitle(index, &info) != 0;
}

QString DVDPlugIn::libVersion() {
  requireLoaded();
  const char* text = m_getLibVersion();
  return text ? QString::fromLocal8Bit(text) : QString();
}

DVDPlugIn& dvdPlugIn() {
  // Built on the first call; its destructor closes the library at program exit.
  static DVDPlugIn plugIn;
  return plugIn;
}

QString aspectText(int aspectCode) {
  switch (aspectCode) {
    case DVD_ASPECT_4_3: return QStringLiteral("TV(4:3)");
    case DVD_ASPECT_16_9: return QStringLiteral("HDTV(16:9)");
    default: return QStringLiteral("Unknown");
  }
}

}  // namespace ferrowind
