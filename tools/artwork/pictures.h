// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the program, each drawn at its source size unless said otherwise.

#include "tools/artwork/geometry.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>

namespace artwork {

struct CaseStyle
{
    QColor top, bottom;   // anodised case, lit from above
    QColor accent;        // the Esc cap
    QColor plate;         // seen between the keycaps; invalid: left clear for the static picture
    bool opaque = false;  // opaque all over, the corners outside the rounded case included
};

// Case styles of the four models; the device column tells them apart by these.
CaseStyle caseStyleFor(const QString &model);

// A board with its keycaps and legends. Without a plate colour only the case and the caps
// are painted, so the static picture beneath shows in the gaps. Drawn at `size` when given
// (for screens of a higher pixel ratio), else at the board's source size.
QImage boardPicture(const Board &board, const CaseStyle &style, QSize size = QSize());

// The unlit board that lies beneath the 68-key picture: opaque, white keycap areas, grey gaps.
QImage staticPicture(const Board &board, const CaseStyle &style, QSize size = QSize());

QImage logoPicture();          // 541 x 287, clear background
QImage plugPicture();          // 1068 x 1270, clear background
QImage switchBodyPicture();    // 600 x 294
QImage switchTopPicture();     // 600 x 183, the part that slides down
QImage appIcon(int size);      // square
QByteArray appIconSvg();       // the same icon as a scalable SVG document

// The sizes the icon is drawn at for the Windows icon and the desktop's icon theme.
inline const QVector<int> &appIconSizes()
{
    static const QVector<int> sizes{16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

// The page colour behind the key view; opaque pictures use it outside their rounded case.
inline QColor pageColour() { return QColor(0x17, 0x17, 0x1A); }

} // namespace artwork
