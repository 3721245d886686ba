// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lighting previews: frames of lit keycaps over a clear background, so the case and the
// grey between the keycaps stay as they are beneath them.

#include "tools/artwork/geometry.h"

#include <QImage>
#include <QString>
#include <QVector>
#include <functional>

namespace artwork {

struct Animation
{
    QString file;        // below images/, e.g. "tx11a/rainbow.gif"
    QSize size;
    int frameCount = 0;
    int delay = 8;       // hundredths of a second per frame
    std::function<QImage(int)> frame;
};

// Effect animations cover the whole 68-key picture; colour animations are stretched over it
// less a margin of `colourMargin` displayed pixels, and are drawn through that stretch so
// their keycaps land on the picture's keycaps.
QVector<Animation> lightingAnimations(const Board &board68, double colourMargin = 6);

// Maps the 68-key picture's source pixels into a colour animation of the given size.
QTransform colourAnimationTransform(const Board &board68, const QSize &size, double margin);

} // namespace artwork
