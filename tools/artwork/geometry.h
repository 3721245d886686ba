// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keycap geometry of the board pictures, derived from the hit areas the board views use. The
// hit areas come from qml/keyboards/KeyGeometry.js and the legends from keys/layouts, so the
// artwork can only follow them, never disagree with them.

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace artwork {

struct Board
{
    QString picture;         // file name without extension, e.g. "TX11A"
    int sourceWidth = 0;     // size of the picture
    int sourceHeight = 0;
    int width = 0;           // width the board view displays it at
    QVector<QRectF> hits;    // hit areas in displayed pixels, key-list order
    QStringList legends;     // legend of each key, same order

    double scale() const { return double(sourceWidth) / width; }
    // A hit area in the picture's own pixels.
    QRectF sourceHit(int i) const;
};

struct Geometry
{
    Board board68;
    Board board104;
};

// Evaluates KeyGeometry.js and pairs its keys with the legends of both layouts. Fails when the
// script does not evaluate or when a key count disagrees with the layout.
bool loadGeometry(const QString &scriptPath, Geometry *out, QString *error);

enum class Tone { Alpha, Modifier, Accent };

struct Cap
{
    QRectF hit;      // hit area, source pixels
    QRectF body;     // the whole keycap as seen from above
    QRectF face;     // its top surface; always holds the hit area with a small margin
    QString legend;  // as printed on the cap
    Tone tone = Tone::Alpha;
};

struct CapOptions
{
    double gap = 4;          // free space between neighbouring keycaps, at most
    double minMargin = 2;    // face margin around the hit area, at least...
    double maxMargin = 7;    // ...and at most, so a displaced face cannot hide a hit area
};

// Keycaps that tile the board: each keycap reaches halfway to its neighbours less half the
// gap, and no further than a regular key spacing where there is no neighbour.
QVector<Cap> layoutCaps(const Board &board, const CapOptions &options = {});

// What the keycap prints for a layout legend: arrows as arrows, keypad keys without the
// "Num " prefix, left and right modifiers without their side letter.
QString printedLegend(const QString &legend);

// The rectangle that holds every keycap.
QRectF capBounds(const QVector<Cap> &caps);

} // namespace artwork
