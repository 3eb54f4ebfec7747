#pragma once

#include <QString>

namespace ferrowind::media {

// The transcoding engine is the ffmpeg tool of the same FFmpeg build. It is
// "loaded" when the Data folder exists and the tool (Data/ffmpeg when present,
// else the one on PATH) answers -version. Loading again after success is a
// no-op that reports true.
bool loadFfmpeg(const QString& dataFolder, QString* errorText = nullptr);
// Only finds the tool (no -version run), for callers that start a worker at
// once and report its own failure: saves starting one more process.
bool locateFfmpeg(const QString& dataFolder, QString* errorText = nullptr);
// Full path of the tool found by loadFfmpeg ("ffmpeg" before loading).
QString ffmpegToolPath();
// The same rule for ffprobe-free tools that live beside ffmpeg.
QString toolPath(const QString& name, const QString& dataFolder);


}  // namespace ferrowind::media
