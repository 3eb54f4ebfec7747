#pragma once

#include <QByteArray>

struct mpv_handle;

namespace ferrowind::media {

// The one audio set-up of every libmpv handle of the program (the preview
// player and the completion sound), applied before the handle starts: the
// system's audio output, and silence instead of an error where there is no
// sound device.
void applyAudioSetup(mpv_handle* handle);

// Replaces the system's audio output for every handle made afterwards
// ("null" plays silently); empty restores the system's choice.
void setAudioOutputOverride(const QByteArray& output);
QByteArray audioOutputOverride();

}  // namespace ferrowind::media
