/*
 * Turns a clip name into a recipe and lets the shared fixture store run it, so a recipe runs only
 * when the file is not there yet.
 */
#include "support/PlayerMedia.h"

#include "support/TestMedia.h"

#include <QByteArray>

namespace playermedia {

QString clip(const QString& name) {
  return testmedia::fixtureFile(name, [&name](const QString& partial) {
    if (name == "clip4s.mp4") {
      return testmedia::makeClip(partial, 4, 320, 240, 25, true, {"-g", "25", "-pix_fmt", "yuv420p"});
    }
    if (name == "clip100s.mp4") {
      // A key picture every 10 at 5 fps is one every 2 seconds.
      return testmedia::makeClip(partial, 100, 160, 120, 5, true, {"-g", "10", "-pix_fmt", "yuv420p"});
    }
    if (name == "pal720.mp4") return testmedia::makeClip(partial, 2, 720, 576, 25, false, {"-pix_fmt", "yuv420p"});
    if (name == "silent2s.mp4") return testmedia::makeClip(partial, 2, 320, 240, 25, false, {"-pix_fmt", "yuv420p"});
    if (name == "garbage.mp4") return testmedia::writeFile(partial, QByteArray(4096, 'x'));
    // An unknown name fails here, which gives the caller an empty path.
    return false;
  });
}

}  // namespace playermedia
