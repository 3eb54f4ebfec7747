#include "media/probe/TFFDecoder.h"

#include "dvdtitles/DvdInputText.h"
#include "media/probe/Demuxer.h"
#include "media/probe/DvdIoSource.h"
#include "media/probe/MediaFactsReader.h"
#include "media/probe/PictureReader.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace ferrowind {
namespace {

// The stream of a DVD title's demuxer that carries the stream ID.
int streamWithId(const AVFormatContext* format, int demuxerId) {
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    if (format->streams[i]->id == demuxerId) return int(i);
  }
  return -1;
}

}  // namespace

struct TFFDecoder::Impl {
  QString error;
  MediaFacts facts;
  QString infoText;
  Demuxer demuxer;
  PictureReader pictures{demuxer};
  // The I/O of a DVD title's demuxers; freed after them.
  std::vector<std::unique_ptr<DvdIoSource>> dvdSources;
  std::optional<DvdInput> dvdInput;

  void release() {
    pictures.close();
    demuxer.close();
    dvdSources.clear();
  }

  bool fail(const QString& message) {
    error = message;
    release();
    facts = MediaFacts{};
    infoText.clear();
    return false;
  }

  bool openInput() {
    demuxer.startCall();
    if (!demuxer.open(&error)) return fail(error);
    facts = readMediaFacts(demuxer.context());
    if (dvdInput) {
      // A title's streams come in the order their first packets do; its
      // picture is the one whose aspect counts.
      if (facts.videoStreamIndex >= 0) {
        facts.displayAspect = streamDisplayAspect(demuxer.context(), facts.videoStreamIndex);
      }
      for (unsigned i = 0; i < demuxer.context()->nb_streams; ++i) {
        facts.titleStreamIds.push_back(demuxer.context()->streams[i]->id);
      }
      // The chosen audio stream is the default one; a title without it has none.
      const int audio =
          dvdInput->audioId > 0 ? streamWithId(demuxer.context(), demuxerStreamId(dvdInput->audioId)) : -1;
      if (audio >= 0) {
        useAudioStream(demuxer.context(), audio, facts);
      } else {
        facts.audioStreamIndex = -1;
        facts.audioCodec.clear();
        facts.sampleRate = facts.channels = 0;
        facts.audioBitRate = 0;
      }
    }
    // A file cut short keeps the length its index states; whether it is
    // usable is for its pictures to tell. A length guessed from the bit rate
    // a header states (elementary streams, whose encoders often write the
    // largest rate there) is no length: the packets tell, where they can be
    // read to the end. Sound alone is left to the estimate: a constant-rate
    // sound stream states its rate truly, and the packet reader, opened
    // without the stream analysis, misses one of its frames.
    if (facts.durationMicros <= 0) {
      facts.durationMicros = scanDurationMicros(demuxer, facts);
    } else if (!dvdInput && facts.videoStreamIndex >= 0 &&
               demuxer.context()->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) {
      const int64_t counted = scanDurationMicros(demuxer, facts);
      if (counted > 0) facts.durationMicros = counted;
    }
    // An input is usable when its video or, failing that, its sound can be decoded.
    bool decodable = false;
    if (facts.videoStreamIndex >= 0) {
      decodable = pictures.open(facts.videoStreamIndex, facts.frameRate, facts.rotationDegrees, &error);
      if (!decodable && facts.audioStreamIndex < 0) return fail(error);
    }
    if (!decodable && facts.audioStreamIndex >= 0) {
      const AVCodecParameters* audio = demuxer.context()->streams[facts.audioStreamIndex]->codecpar;
      decodable = avcodec_find_decoder(audio->codec_id) != nullptr;
      if (!decodable) error = QStringLiteral("No decoder for the audio codec %1").arg(codecName(audio));
    }
    if (!decodable) {
      return fail(error.isEmpty()
                      ? QStringLiteral("'%1' holds no audio or video stream").arg(demuxer.inputName())
                      : error);
    }
    infoText = infoTextOf(demuxer.context(), facts, demuxer.inputName());
    error.clear();
    return true;
  }
};

TFFDecoder::TFFDecoder() : m_impl(std::make_unique<Impl>()) {}

TFFDecoder::~TFFDecoder() = default;

void TFFDecoder::setPictureThreads(int threads) { m_impl->pictures.setDecodeThreads(threads); }

bool TFFDecoder::open(const QString& inputName) {
  close();
  Impl& impl = *m_impl;
  impl.error.clear();
  impl.dvdInput.reset();
  if (isDvdInputText(inputName)) return openDvdTitle(inputName);

  const QFileInfo info(inputName);
  if (inputName.isEmpty() || !info.exists()) return impl.fail(QStringLiteral("File not found: %1").arg(inputName));
  if (info.isDir()) return impl.fail(QStringLiteral("'%1' is a folder, not a file").arg(inputName));
  // Pipes and devices could block the caller forever.
  if (!info.isFile()) return impl.fail(QStringLiteral("'%1' is not a regular file").arg(inputName));
  if (!info.isReadable()) return impl.fail(QStringLiteral("'%1' cannot be read").arg(inputName));
  if (info.size() == 0) return impl.fail(QStringLiteral("'%1' is empty").arg(inputName));
  // The "file:" protocol keeps names like "http:x.mp4" or "pipe:1" plain paths.
  const QByteArray url = QByteArrayLiteral("file:") + QFile::encodeName(inputName);
  impl.demuxer.setInput(inputName, [url](AVFormatContext** context) {
    return avformat_open_input(context, url.constData(), nullptr, nullptr);
  });
  return impl.openInput();
}

bool TFFDecoder::openDvdTitle(const QString& inputText) {
  Impl& impl = *m_impl;
  QString reason;
  const std::optional<DvdInput> input = parseDvdInputText(inputText, &reason);
  if (!input) return impl.fail(QStringLiteral("Invalid DVD input '%1': %2").arg(inputText, reason));
  // The first demuxer reads the title opened here, so that a title that does
  // not open is refused with its reason; later demuxers open their own.
  std::unique_ptr<DvdIoSource> first = DvdIoSource::open(*input, &reason);
  if (!first) return impl.fail(QStringLiteral("Cannot open '%1': %2").arg(inputText, reason));
  impl.dvdInput = input;
  auto pending = std::make_shared<std::unique_ptr<DvdIoSource>>(std::move(first));
  impl.demuxer.setInput(inputText, [&impl, pending, dvdInput = *input](AVFormatContext** context) {
    std::unique_ptr<DvdIoSource> source = std::move(*pending);
    if (!source) {
      QString ignored;
      source = DvdIoSource::open(dvdInput, &ignored);
    }
    if (!source) {
      avformat_free_context(*context);
      *context = nullptr;
      return AVERROR(EIO);
    }
    // A subtitle stream is seen only when its first picture comes within the
    // probe: as much room as the conversion's worker gives it.
    if (dvdInput.subtitleId > 0) {
      (*context)->probesize = 64 * 1000 * 1000;
      (*context)->max_analyze_duration = 120 * 1000 * 1000;
    }
    (*context)->pb = source->context();
    (*context)->flags |= AVFMT_FLAG_CUSTOM_IO;
    impl.dvdSources.push_back(std::move(source));
    return avformat_open_input(context, "", av_find_input_format("mpeg"), nullptr);
  });
  return impl.openInput();
}

void TFFDecoder::close() {
  m_impl->release();
  m_impl->facts = MediaFacts{};
  m_impl->infoText.clear();
}

bool TFFDecoder::isOpen() const { return m_impl->demuxer.context() != nullptr; }

QString TFFDecoder::lastError() const { return m_impl->error; }

const MediaFacts& TFFDecoder::facts() const { return m_impl->facts; }

QString TFFDecoder::infoText() const { return m_impl->infoText; }

bool TFFDecoder::seek(int64_t positionMicros) {
  if (!m_impl->pictures.isOpen()) return false;
  QString error;
  return m_impl->pictures.seek(positionMicros, &error) || m_impl->fail(error);
}

bool TFFDecoder::decodeNextPicture() { return m_impl->pictures.decodeNext(); }

bool TFFDecoder::atEnd() const { return m_impl->pictures.atEnd(); }

int64_t TFFDecoder::picturePositionMicros() const { return m_impl->pictures.positionMicros(); }

int TFFDecoder::pictureWidth() const { return m_impl->pictures.width(); }

int TFFDecoder::pictureHeight() const { return m_impl->pictures.height(); }

bool TFFDecoder::copyPicture(const BitmapView& target) const { return m_impl->pictures.copyInto(target); }

}  // namespace ferrowind
