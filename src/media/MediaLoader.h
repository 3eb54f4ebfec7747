#pragma once

#include <QString>

namespace ferrowind::media {

// The transcoding engine is the ffmpeg tool of the same FFmpeg build. It is
// "loaded" when the Data folder exists and the tool (Data/ffmpeg when present,
// else the one on PATH) answers -version. Loading again after success is a
// no-op that reports true.
bool loadFfmpeg(const QString& dataFolder, QString* errorText = nullptr);
bool ffmpegLoaded();
// Full path of the tool found by loadFfmpeg ("ffmpeg" before loading).
QString ffmpegToolPath();
// The same rule for ffprobe-free tools that live beside ffmpeg.
QString toolPath(const QString& name, const QString& dataFolder);

// The player's engine: a libmpv handle can be created and initialised.
bool loadPlayerEngine(QString* errorText = nullptr);
bool playerEngineLoaded();

}  // namespace ferrowind::media
