#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace ferrowind::media {

// Bytes of an input the player cannot open by name (a DVD title's
// "opendvd:" text), read on the player's own threads. A reader never calls
// back into the player.
class PlayerInputReader {
 public:
  virtual ~PlayerInputReader() = default;
  // Up to `size` bytes; 0 at the end, -1 on an error.
  virtual int64_t read(char* buffer, uint64_t size) = 0;
  // Moves to a byte offset; the new offset, or -1 when it cannot.
  virtual int64_t seek(int64_t offset) = 0;
  // Total bytes, -1 when unknown.
  virtual int64_t size() = 0;
};

// Makes a reader for an input text, or nothing when the input cannot be
// opened. Called on a player thread, one input at a time.
using PlayerInputOpener = std::function<std::unique_ptr<PlayerInputReader>(const QString& input)>;

}  // namespace ferrowind::media
