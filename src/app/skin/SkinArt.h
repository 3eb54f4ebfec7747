#pragma once

#include <QPixmap>
#include <QSize>

// Artwork drawn in code at start-up, so that every picture is our own and
// crisp at its exact size.
namespace ferrowind::skin {

QPixmap splashPicture(const QSize& size);

}  // namespace ferrowind::skin
