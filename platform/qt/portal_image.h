// The primary screen's part of a shot of the whole desktop, as a screenshot
// portal gives it: the image covers the desktop's layout, the union of the
// screens in X coordinates, and may be larger than it where a desktop
// captures at its largest output scale (2x on a HiDPI screen, 1.25x with
// fractional scaling). Each pixel of the shot takes the image's pixel under
// its own centre, so a scale of 2 reads one of each 2 x 2 block and a
// fractional one the nearest pixel (the widths give the scale): the lens
// keeps the X pixel grid its view mapping works in.
#pragma once

#include <QImage>
#include <QRect>

#include "platform/picture.h"

namespace vz::qt {

// Copies the part of `primary` that fits into `into`'s top-left corner.
// `layout` is the desktop's rectangle in X coordinates. False, `into`
// untouched, when the image's proportions are not the layout's (the widths
// and the heights give scales more than a pixel apart), it is empty, or the
// layout holds no part of the primary screen.
bool SampleLayout(const QImage& image, const QRect& layout, const QRect& primary, Picture& into);

}  // namespace vz::qt
