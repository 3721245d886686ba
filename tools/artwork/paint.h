// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing helpers shared by the pictures and the animations.

#include "tools/artwork/geometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace artwork {

QImage blankImage(int w, int h, const QColor &fill = Qt::transparent);
void setupPainter(QPainter &p);

QColor mix(const QColor &a, const QColor &b, double t);
QColor scaled(const QColor &c, double f);

QPainterPath roundedPath(const QRectF &r, double radius);

// The family used for every printed text; Latin, arrows and CJK all come from it.
QFont artFont(double pixelSize, bool bold = false);

// Draws text centred on `centre`, shrinking it from `pixelSize` down to `minPixelSize` until
// it fits `maxWidth`, and breaking it at a space as a last resort.
void drawFittedText(QPainter &p, const QPointF &centre, double maxWidth, const QString &text,
                    double pixelSize, double minPixelSize, bool bold, const QColor &colour);

struct CapColours
{
    QColor faceTop, faceBottom;
    QColor wallTop, wallSide, wallBottom;
    QColor legend;
};

CapColours capColours(Tone tone, const QColor &accent);

// One keycap with its walls, its face and its printed legend.
void drawCap(QPainter &p, const Cap &cap, const CapColours &colours, double radius,
             double legendPx);

// Corner radius and legend size that suit the size of a board's regular keys.
double capRadius(const QVector<Cap> &caps);
double legendSize(const QVector<Cap> &caps);

} // namespace artwork
