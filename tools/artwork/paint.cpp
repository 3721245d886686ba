// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/paint.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace artwork {

// Supplies the canvas, colour, font and keycap drawing that whole pictures are built from.
// capColours turns a tone into a set of colours; drawCap paints walls, outline, face and highlight
// with them in that order, then passes the legend to drawFittedText. capRadius and legendSize both
// scale with the median cap width, so one pair of values suits all caps of a board. The drawing
// functions work on the caller's painter and leave its pen and brush changed.
QImage blankImage(int w, int h, const QColor &fill)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage of a given size holds uninitialised pixels, so even a transparent canvas has to
    // be filled.
    img.fill(fill);
    return img;
}

// Render hints belong to the painter, not the image, so a new painter needs this call again.
void setupPainter(QPainter &p)
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

// Blends linearly, alpha included: t = 0 gives a, t = 1 gives b, and values outside that range are
// clamped.
QColor mix(const QColor &a, const QColor &b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// Alpha is kept and channels stop at 1: 0.8 and 0.4 scaled by 1.5 become 1 and 0.6, so strong
// brightening shifts the hue. The factor must not be negative, as there is no lower bound.
QColor scaled(const QColor &c, double f)
{
    return QColor::fromRgbF(std::min(1.0, c.redF() * f), std::min(1.0, c.greenF() * f),
                            std::min(1.0, c.blueF() * f), c.alphaF());
}

QPainterPath roundedPath(const QRectF &r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QFont artFont(double pixelSize, bool bold)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setStyleHint(QFont::SansSerif);
    // Pixel sizes are whole numbers of at least 1, so 12.5 and 13 both select 13.
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void drawFittedText(QPainter &p, const QPointF &centre, double maxWidth, const QString &text,
                    double pixelSize, double minPixelSize, bool bold, const QColor &colour)
{
    QStringList lines{text};
    double size = pixelSize;
    // Captures lines by reference, so after the text is split the same lambda measures the longer
    // of the two pieces.
    auto widest = [&](const QFont &f) {
        QFontMetricsF fm(f);
        double w = 0;
        for (const QString &l : lines)
            w = std::max(w, fm.horizontalAdvance(l));
        return w;
    };
    while (size > minPixelSize && widest(artFont(size, bold)) > maxWidth)
        size -= 0.5;
    // Cuts at the first space only: "Page Up Down" would become "Page" and "Up Down". Text without
    // a space stays on one line and may overrun maxWidth at the smallest size.
    if (widest(artFont(size, bold)) > maxWidth && text.contains(QLatin1Char(' '))) {
        const int cut = text.indexOf(QLatin1Char(' '));
        lines = QStringList{text.left(cut), text.mid(cut + 1)};
        // Starts again from the full size, because the shorter lines may fit without shrinking.
        size = pixelSize;
        while (size > minPixelSize && widest(artFont(size, bold)) > maxWidth)
            size -= 0.5;
    }
    const QFont f = artFont(size, bold);
    const QFontMetricsF fm(f);
    const double lineH = fm.capHeight() * 1.55;
    // drawText takes a baseline, so capitals are centred by half their height. Two lines with a
    // cap height of 10 are 15.5 apart, with baselines at -2.75 and +12.75 from the centre.
    double y = centre.y() - (lines.size() - 1) * lineH / 2 + fm.capHeight() / 2;
    p.setFont(f);
    p.setPen(colour);
    for (const QString &l : lines) {
        p.drawText(QPointF(centre.x() - fm.horizontalAdvance(l) / 2, y), l);
        y += lineH;
    }
}

// Only the Accent tone uses the accent argument. The values are positional and must follow the
// field order of CapColours.
CapColours capColours(Tone tone, const QColor &accent)
{
    // Faces stay clearly lighter than every wall, so a face is told from its walls at a glance
    // and the board views' hit areas can be checked against the faces.
    switch (tone) {
    case Tone::Accent:
        return {accent.lighter(112), accent, scaled(accent, 0.45), scaled(accent, 0.33),
                scaled(accent, 0.22), QColor(0xFF, 0xFF, 0xFF)};
    case Tone::Modifier:
        return {QColor(0x60, 0x64, 0x6D), QColor(0x50, 0x54, 0x5C), QColor(0x2D, 0x2F, 0x34),
                QColor(0x21, 0x23, 0x27), QColor(0x10, 0x11, 0x14), QColor(0xE4, 0xE6, 0xEA)};
    case Tone::Alpha:
        break;
    }
    return {QColor(0x4C, 0x4F, 0x57), QColor(0x3E, 0x41, 0x48), QColor(0x2A, 0x2C, 0x31),
            QColor(0x1E, 0x1F, 0x23), QColor(0x0F, 0x10, 0x13), QColor(0xEC, 0xED, 0xF0)};
}

void drawCap(QPainter &p, const Cap &cap, const CapColours &c, double radius, double legendPx)
{
    const QRectF &b = cap.body;
    const QRectF &f = cap.face;
    const QPainterPath body = roundedPath(b, radius);

    // Walls: the side walls first, then the lit top wall and the shaded bottom wall as
    // trapezoids from the cap's outline to its face.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c.wallSide);
    p.drawPath(body);
    // The trapezoids start at the square corners of the body; the clip keeps them inside its
    // rounded outline, and restore lifts it before the outline is drawn.
    p.setClipPath(body);
    QPolygonF top(QVector<QPointF>{b.topLeft(), b.topRight(), QPointF(f.right(), f.top()), QPointF(f.left(), f.top())});
    QPolygonF bottom(QVector<QPointF>{b.bottomLeft(), b.bottomRight(), QPointF(f.right(), f.bottom()), QPointF(f.left(), f.bottom())});
    p.setBrush(c.wallTop);
    p.drawPolygon(top);
    QLinearGradient bg(0, f.bottom(), 0, b.bottom());
    bg.setColorAt(0, mix(c.wallSide, c.wallBottom, 0.5));
    bg.setColorAt(1, c.wallBottom);
    p.setBrush(bg);
    p.drawPolygon(bottom);
    p.restore();

    // A fine dark outline keeps neighbouring caps apart on any background.
    p.setPen(QPen(QColor(0, 0, 0, 150), 1.0));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the 1 px stroke inside the body.
    p.drawPath(roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), radius));

    // The face: lit from above, with a soft highlight along its upper edge.
    const double fr = std::max(2.0, radius * 0.75);
    const QPainterPath face = roundedPath(f, fr);
    QLinearGradient fg(0, f.top(), 0, f.bottom());
    fg.setColorAt(0, c.faceTop);
    fg.setColorAt(1, c.faceBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fg);
    p.drawPath(face);
    // The stroke runs around the whole face, but its gradient fades out halfway down. On a face 40
    // high it is already faint after 5 px and gone at 20.
    QLinearGradient hl(0, f.top(), 0, f.top() + f.height() * 0.5);
    hl.setColorAt(0, QColor(255, 255, 255, 70));
    hl.setColorAt(0.25, QColor(255, 255, 255, 14));
    hl.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(QPen(QBrush(hl), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedPath(f.adjusted(0.6, 0.6, -0.6, -0.6), fr));

    if (!cap.legend.isEmpty()) {
        const bool single = cap.legend.size() == 1;
        // Longer legends start at about two thirds of the size and are not bold; either kind may
        // shrink to half its start size.
        const double px = single ? legendPx : legendPx * 0.66;
        // Set low on the face: the key view writes the travel value in the upper left corner.
        const QPointF centre(f.center().x(), f.top() + f.height() * 0.6);
        drawFittedText(p, centre, f.width() - 10, cap.legend, px, px * 0.5, single, c.legend);
    }
}

// The median keeps a long space bar from inflating the radius and legend size. Without caps it
// falls back to 60, which gives a radius of 6 and a legend of 18.
static double regularWidth(const QVector<Cap> &caps)
{
    std::vector<double> w;
    for (const Cap &c : caps)
        w.push_back(c.body.width());
    std::sort(w.begin(), w.end());
    return w.empty() ? 60 : w[w.size() / 2];
}

double capRadius(const QVector<Cap> &caps) { return regularWidth(caps) * 0.1; }

double legendSize(const QVector<Cap> &caps) { return regularWidth(caps) * 0.3; }

} // namespace artwork
