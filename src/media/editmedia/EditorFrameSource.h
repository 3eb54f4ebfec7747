#pragma once

#include "clipedit/PlaybackTick.h"
#include "effects/Frame24.h"
#include "media/editmedia/BurntSubtitle.h"
#include "media/probe/TFFDecoder.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace ferrowind {

struct TDVDItem;

// The clip editor's frames: an item's source through the prober, decoded at
// a position or in turn, each picture taken as a 24-bit BGR working frame at
// the source's picture size, with the subtitle a conversion of the item
// burns drawn in.
class EditorFrameSource : public TickSource {
 public:
  // Opens the item's source: a file's SourcePath, or a DVD title with the
  // chapter retry (the first start chapter whose input opens with a picture
  // stream). A file's burnt subtitle (BurnSubtitle, ForcedSubtitlesOnly) is
  // read with it. True when the source has a video stream.
  bool open(const TDVDItem& item, bool dvdMode);
  bool openInput(const QString& inputName);
  // Draws subtitle track `ordinal` (from 0) of the opened file onto every
  // picture taken from now on, at the picture's time; -1 draws none. False
  // with subtitleError() when the track cannot be read.
  bool burnSubtitle(int ordinal, bool forcedOnly);
  bool burnsSubtitle() const { return m_subtitle.isOpen(); }
  // A text subtitle is drawn by the output after its crop, onto the cropped
  // picture; a picture subtitle is laid over before it and cropped with it.
  bool subtitleFollowsCrop() const { return m_subtitle.isOpen() && !m_subtitle.picture(); }
  QString subtitleError() const { return m_subtitle.lastError(); }
  bool openTitle(const DvdInput& title);
  // The DVD title that opened; none for a file.
  const std::optional<DvdInput>& title() const { return m_title; }
  void close() {
    m_decoder.close();
    m_subtitle.close();
  }
  bool usable() const;

  // Seeks and decodes the first picture at or after the position. An input
  // whose seek lands later than that (a DVD title's program stream seeks by
  // bytes) is sought again further back and read forward to it. False when
  // no picture comes out.
  bool decodeAt(int64_t positionMicros);
  // The picture landed on lies a frame or more past the position.
  bool landedLate(int64_t positionMicros) const;
  // decodeAt, then the picture into the working frame.
  bool showAt(int64_t positionMicros);
  bool seek(int64_t positionMicros) { return m_decoder.seek(positionMicros); }

  // TickSource
  bool decodeNext() override { return m_decoder.decodeNextPicture(); }
  bool atEnd() const override { return !m_decoder.isOpen() || m_decoder.atEnd(); }
  int64_t positionMicros() const override { return m_decoder.picturePositionMicros(); }
  void keepPicture() override { takePicture(); }

  // The last decoded picture into the working frame, with the burnt
  // subtitle; false without one.
  bool takePicture();
  const Frame24& workingFrame() const { return m_working; }
  // The working frame without a subtitle that follows the crop.
  const Frame24& plainFrame() const { return subtitleFollowsCrop() ? m_plain : m_working; }
  // Draws the burnt subtitle of the working frame's time onto `picture`
  // (a crop of the plain frame, say).
  void drawSubtitleOnto(Frame24& picture);
  // The position of the working frame's picture, which playback may have
  // decoded past already.
  int64_t workingPositionMicros() const { return m_workingPosition; }
  // The length of one picture by the stream's rate (25 a second when unknown).
  int64_t frameMicros() const;

  TFFDecoder& decoder() { return m_decoder; }
  const TFFDecoder& decoder() const { return m_decoder; }

 private:
  bool reopen();
  bool readForwardTo(int64_t positionMicros);

  TFFDecoder m_decoder;
  QString m_inputName;
  std::optional<DvdInput> m_title;  // set when the input is a DVD title
  BurntSubtitle m_subtitle;
  Frame24 m_working;
  Frame24 m_plain;  // kept while a text subtitle is drawn
  int64_t m_workingPosition = 0;
};

}  // namespace ferrowind
