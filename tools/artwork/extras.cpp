// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures that do not depend on a layout: logo, plug, switch and the program icon.

#include "tools/artwork/paint.h"
#include "tools/artwork/pictures.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QFontMetricsF>
#include <QSvgGenerator>

namespace artwork {

namespace {

// Paints each picture with QPainter in fixed coordinates, back to front, so the order of the
// drawing steps decides what covers what. The small gradient helpers and the two reds are shared
// by the logo, the plug, the switch and the icon. The two switch pictures use the same horizontal
// centre and vertical origin so that they can be laid over each other. The icon is drawn by one
// routine that serves both the raster and the SVG output, which keeps the two alike.
const QColor kRed(0xA3, 0x2A, 0x28);
const QColor kRedLight(0xD6, 0x4A, 0x44);

// The gradient is fixed to the picture's coordinates, not to the shape being filled, and its end
// colours continue beyond the rectangle. A part filled with the gradient of a larger shape
// therefore matches that shape's tones.
QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// Stops are fractions from 0 to 1 of the rectangle's width. Its top and height play no part, which
// is why some callers pass a rectangle one unit high.
QLinearGradient horizontal(const QRectF &r, std::initializer_list<std::pair<double, QColor>> stops)
{
    QLinearGradient g(r.left(), 0, r.right(), 0);
    for (const auto &s : stops)
        g.setColorAt(s.first, s.second);
    return g;
}

// Text as a path, so it can be filled with a gradient and given an outline.
QPainterPath textPath(const QString &text, const QFont &font, const QPointF &baseline)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    return path;
}

// A polished metal surface across a rectangle.
QLinearGradient metal(const QRectF &r)
{
    return horizontal(r, {{0, QColor(0x7E, 0x82, 0x8A)}, {0.18, QColor(0xE8, 0xEA, 0xEE)},
                          {0.45, QColor(0xA9, 0xAD, 0xB4)}, {0.75, QColor(0xD4, 0xD7, 0xDC)},
                          {1, QColor(0x6A, 0x6E, 0x76)}});
}

} // namespace

// The word mark is measured and fitted first; the blade hangs from its box, and the lower line
// from the blade. Moving the word therefore moves everything under it.
QImage logoPicture()
{
    QImage img = blankImage(541, 287);
    QPainter p(&img);
    setupPainter(p);

    // Word mark, leaning forward, lit from above.
    QFont mark = artFont(112, true);
    mark.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    const QString word = QStringLiteral("ORVANTA");
    QPainterPath wordPath = textPath(word, mark, QPointF(0, 0));
    const QRectF wb = wordPath.boundingRect();
    QTransform lean;
    // Heights above the baseline are negative, so a point 100 units up moves 16 to the right while
    // the baseline stays put.
    lean.shear(-0.16, 0);
    wordPath = lean.map(wordPath);
    const QRectF lb = wordPath.boundingRect();
    // Scaling by the measured width makes the word 500 wide whichever font is found.
    const double fit = 500.0 / lb.width();
    QTransform place;
    // The scale set after this applies to the points first, so the centre is multiplied by it
    // here. With a centre at 200 and a fit of 1.25, x becomes 250 + 270.5 - 250 = 270.5, the
    // middle of the 541-wide picture. The lean leaves heights unchanged, so the upright box serves
    // for y.
    place.translate(270.5 - lb.center().x() * fit, 118 - wb.center().y() * fit);
    place.scale(fit, fit);
    wordPath = place.map(wordPath);
    const QRectF box = wordPath.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawPath(wordPath.translated(0, 4));
    p.setBrush(vertical(box, QColor(0xFF, 0xFF, 0xFF), QColor(0xB9, 0xBD, 0xC5)));
    p.drawPath(wordPath);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wordPath);

    // The red blade under the word mark, cut at the same slant.
    const double bladeY = box.bottom() + 20;
    QPainterPath blade;
    blade.moveTo(box.left() + 8, bladeY + 14);
    // The ends shift 2.2 over a height of 14, close to the 0.16 lean of the letters. Change both
    // together.
    blade.lineTo(box.left() + 10.2, bladeY);
    blade.lineTo(box.right() - 2, bladeY);
    blade.lineTo(box.right() - 4.2, bladeY + 14);
    blade.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(horizontal(box, {{0, kRedLight}, {0.6, kRed}, {1, QColor(0x6E, 0x1B, 0x1A)}}));
    p.drawPath(blade);

    // "MAGNETIC" and the HE badge: what makes the board what it is.
    QFont sub = artFont(40, false);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 11);
    // Metrics keep the font as it is at this point, so the letter spacing has to be set before
    // they are made.
    const QFontMetricsF sm(sub);
    const QString magnetic = QStringLiteral("MAGNETIC");
    const double subW = sm.horizontalAdvance(magnetic);
    const double badgeW = 104, gap = 20;
    // Centres text, gap and badge as one group. A text 300 wide gives 300 + 20 + 104 = 424, so the
    // group runs from 58.5 to 482.5.
    const double left = 270.5 - (subW + gap + badgeW) / 2;
    const double subBase = bladeY + 40 + sm.capHeight();
    p.setFont(sub);
    p.setPen(QColor(0xC9, 0xCC, 0xD3));
    p.drawText(QPointF(left, subBase), magnetic);

    // Reaches 12 units above and below the capitals, so the badge stays centred on the text
    // whatever the cap height.
    const QRectF badge(left + subW + gap, subBase - sm.capHeight() - 12, badgeW, sm.capHeight() + 24);
    QPainterPath badgePath;
    badgePath.moveTo(badge.left() + 10, badge.top());
    badgePath.lineTo(badge.right(), badge.top());
    badgePath.lineTo(badge.right() - 10, badge.bottom());
    badgePath.lineTo(badge.left(), badge.bottom());
    badgePath.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(badge, kRedLight, kRed));
    p.drawPath(badgePath);
    QFont he = artFont(44, true);
    he.setItalic(true);
    p.setFont(he);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, QStringLiteral("HE"));
    return img;
}

// The parts overlap on purpose: the relief hides the start of the cable, the housing hides the top
// of the relief, and the shell is laid over the housing's upper edge. Reordering them would expose
// the joins.
QImage plugPicture()
{
    QImage img = blankImage(1068, 1270);
    QPainter p(&img);
    setupPainter(p);
    const double cx = 534;

    // The back edge of a board, with its USB-C socket.
    const QRectF board(84, 70, 900, 270);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(roundedPath(board.translated(0, 14), 40));
    p.setBrush(vertical(board, QColor(0x3A, 0x3C, 0x43), QColor(0x1D, 0x1E, 0x23)));
    p.drawPath(roundedPath(board, 40));
    // The row of keycaps seen over the edge.
    const QRectF top(board.left() + 40, board.top() - 34, board.width() - 80, 60);
    for (int i = 0; i < 9; ++i) {
        // Nine caps and eight gaps of 14 fill the width exactly: (820 - 112) / 9 is about 78.7.
        const double w = (top.width() - 8 * 14) / 9;
        const QRectF cap(top.left() + i * (w + 14), top.top(), w, top.height());
        p.setBrush(vertical(cap, i == 0 ? kRed : QColor(0x50, 0x53, 0x5B), i == 0 ? QColor(0x5A, 0x17, 0x16) : QColor(0x1E, 0x1F, 0x23)));
        p.drawPath(roundedPath(cap, 12));
    }
    // Repaints a strip of the board from y 80 to 120 over the caps, which reach down to 96, so
    // that they seem to stand behind the edge. Using the whole board's gradient keeps the strip
    // from showing as a band.
    p.setBrush(vertical(board, QColor(0x3A, 0x3C, 0x43), QColor(0x1D, 0x1E, 0x23)));
    p.drawRect(QRectF(board.left(), board.top() + 10, board.width(), 40));
    QLinearGradient bevel(0, board.top(), 0, board.bottom());
    bevel.setColorAt(0, QColor(255, 255, 255, 110));
    bevel.setColorAt(0.3, QColor(255, 255, 255, 20));
    bevel.setColorAt(1, QColor(0, 0, 0, 120));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(bevel), 4));
    p.drawPath(roundedPath(board.adjusted(2, 24, -2, -2), 38));
    const QRectF port(cx - 88, 205, 176, 62);
    p.setPen(QPen(QColor(0x8A, 0x8E, 0x96), 5));
    p.setBrush(QColor(0x08, 0x08, 0x0A));
    p.drawPath(roundedPath(port, 31));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x30, 0x36));
    p.drawPath(roundedPath(QRectF(cx - 56, 228, 112, 16), 5));
    // A light beside the socket, waiting.
    QRadialGradient led(QPointF(cx + 200, 236), 26);
    led.setColorAt(0, QColor(0xFF, 0x6A, 0x60));
    led.setColorAt(0.35, QColor(0xD6, 0x3A, 0x34, 200));
    led.setColorAt(1, QColor(0xA3, 0x2A, 0x28, 0));
    // The gradient is fully clear at radius 26, the same as the ellipse, so the light has no
    // visible rim.
    p.setBrush(led);
    p.drawEllipse(QPointF(cx + 200, 236), 26, 26);

    // Arrows that say "plug in here".
    for (int i = 0; i < 3; ++i) {
        // The tips point up at 392, 448 and 504, and the alpha falls from 255 to 185 to 115, so
        // the arrows grow stronger towards the socket. The lowest feet end at 548, just above the
        // plug's shell at 560.
        const double y = 392 + i * 56;
        QPainterPath chevron;
        chevron.moveTo(cx - 70, y + 44);
        chevron.lineTo(cx, y);
        chevron.lineTo(cx + 70, y + 44);
        QColor c = kRedLight;
        c.setAlpha(255 - i * 70);
        p.setPen(QPen(c, 20, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(chevron);
    }

    // The cable, running off to the lower right. It fades out before the picture's edge, which
    // would otherwise cut it off square on the page.
    QPainterPath cable;
    cable.moveTo(cx, 1030);
    cable.cubicTo(cx, 1160, cx + 170, 1180, cx + 300, 1220);
    cable.cubicTo(cx + 380, 1245, cx + 420, 1262, cx + 460, 1300);
    // The cable gets its own layer because the fade below acts on everything already painted; on
    // the main picture it would wipe out the board as well.
    QImage cableLayer = blankImage(img.width(), img.height());
    {
        QPainter c(&cableLayer);
        setupPainter(c);
        // The 70-wide stroke over this 86-wide one leaves a dark edge of 8 on each side.
        c.setPen(QPen(QColor(0x0E, 0x0E, 0x11), 86, Qt::SolidLine, Qt::FlatCap));
        c.drawPath(cable);
        c.setPen(QPen(QColor(0x2A, 0x2C, 0x32), 70, Qt::SolidLine, Qt::FlatCap));
        c.drawPath(cable);
        c.setPen(QPen(QColor(255, 255, 255, 40), 10, Qt::SolidLine, Qt::FlatCap));
        c.drawPath(cable.translated(-16, -6));
        // Only the alpha of this gradient matters. The cable is whole down to 1120, half gone at
        // 1180 and clear from 1240, before the picture ends at 1270.
        QLinearGradient fade(0, 1120, 0, 1240);
        fade.setColorAt(0, QColor(0, 0, 0, 255));
        fade.setColorAt(1, QColor(0, 0, 0, 0));
        // DestinationIn keeps what is already painted, multiplied by the alpha of the new fill, so
        // this has to come after all the strokes.
        c.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        c.fillRect(cableLayer.rect(), fade);
    }
    p.drawImage(0, 0, cableLayer);

    // Strain relief with its ribs.
    QPainterPath relief;
    relief.moveTo(cx - 84, 930);
    relief.lineTo(cx + 84, 930);
    relief.lineTo(cx + 48, 1050);
    relief.lineTo(cx - 48, 1050);
    relief.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(horizontal(QRectF(cx - 84, 0, 168, 1), {{0, QColor(0x16, 0x16, 0x1A)}, {0.35, QColor(0x3E, 0x40, 0x47)}, {1, QColor(0x12, 0x12, 0x15)}}));
    p.drawPath(relief);
    p.setPen(QPen(QColor(0, 0, 0, 150), 6));
    for (int i = 1; i < 5; ++i) {
        // The ribs follow the taper from half-width 84 to 48 over 120 units. For i = 2, y is 978
        // and half is 84 - 36 * 48 / 120 = 69.6; each rib then stops 4 short of the side.
        const double y = 930 + i * 24, half = 84 - (84 - 48) * (i * 24) / 120.0;
        p.drawLine(QPointF(cx - half + 4, y), QPointF(cx + half - 4, y));
    }

    // The plug: a graphite housing with the brand's red ring, and its metal shell.
    const QRectF housing(cx - 118, 660, 236, 290);
    p.setPen(Qt::NoPen);
    p.setBrush(horizontal(housing, {{0, QColor(0x1A, 0x1B, 0x1F)}, {0.3, QColor(0x4A, 0x4D, 0x55)},
                                    {0.55, QColor(0x30, 0x32, 0x38)}, {1, QColor(0x14, 0x15, 0x18)}}));
    p.drawPath(roundedPath(housing, 40));
    // The ring is a plain rectangle, so it must stay on the straight part of the sides: it ends at
    // 896, and the rounded corners begin at 910.
    const QRectF ring(housing.left(), 870, housing.width(), 26);
    p.setBrush(horizontal(ring, {{0, QColor(0x5A, 0x17, 0x16)}, {0.3, kRedLight}, {1, QColor(0x4A, 0x12, 0x11)}}));
    p.drawRect(ring);
    p.setFont(artFont(30, true));
    p.setPen(QColor(255, 255, 255, 70));
    p.drawText(QRectF(housing.left(), 700, housing.width(), 60), Qt::AlignCenter, QStringLiteral("USB-C"));
    const QRectF shell(cx - 80, 560, 160, 110);
    p.setPen(Qt::NoPen);
    p.setBrush(metal(shell));
    p.drawPath(roundedPath(shell, 26));
    p.setBrush(QColor(0x10, 0x10, 0x12));
    p.drawPath(roundedPath(QRectF(cx - 58, 574, 116, 28), 12));
    p.setBrush(QColor(0, 0, 0, 80));
    // A dark strip just above the housing's top at 660, which sets the shell back into it.
    p.drawRect(QRectF(shell.left() + 6, 650, shell.width() - 12, 10));
    return img;
}

namespace {

// Both switch pictures share one drawing space: the keycap and stem lie at the top of the body
// picture and slide down over it, at most the full travel, which stops short of the housing.
constexpr double kStemX = 300;
// The keycap's lower edge is at 96 at rest, which leaves 76 units before it would touch the
// housing.
constexpr double kHousingTop = 172;

QLinearGradient redRod(const QRectF &r)
{
    return horizontal(r, {{0, QColor(0x6E, 0x1B, 0x1A)}, {0.35, kRedLight}, {1, QColor(0x6A, 0x1A, 0x19)}});
}

// The magnet's lower edge at 182 is the lowest point drawn here, and switchTopPicture() is 183
// high. Lengthening the stem or the magnet means making that picture taller.
void drawKeycapAndStem(QPainter &p)
{
    // Keycap in profile: graphite, its top lit.
    QPainterPath cap;
    cap.moveTo(kStemX - 200, 96);
    cap.lineTo(kStemX - 160, 14);
    cap.quadTo(kStemX - 156, 6, kStemX - 146, 6);
    cap.lineTo(kStemX + 146, 6);
    cap.quadTo(kStemX + 156, 6, kStemX + 160, 14);
    cap.lineTo(kStemX + 200, 96);
    cap.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(cap.boundingRect(), QColor(0x66, 0x6A, 0x73), QColor(0x2A, 0x2C, 0x31)));
    p.drawPath(cap);
    p.setPen(QPen(QColor(255, 255, 255, 120), 3));
    p.drawLine(QPointF(kStemX - 146, 8), QPointF(kStemX + 146, 8));
    p.setPen(QPen(QColor(0, 0, 0, 140), 2));
    p.drawLine(QPointF(kStemX - 199, 95), QPointF(kStemX + 199, 95));

    // Stem, and the magnet it carries down towards the sensor.
    p.setPen(Qt::NoPen);
    const QRectF stem(kStemX - 28, 96, 56, 58);
    p.setBrush(redRod(stem));
    p.drawRect(stem);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRect(QRectF(kStemX - 4, 96, 8, 58));
    // Starts 2 units above the end of the stem at 154, so no gap shows between the two.
    const QRectF magnet(kStemX - 32, 152, 64, 30);
    p.setBrush(horizontal(magnet, {{0, QColor(0x50, 0x53, 0x5A)}, {0.3, QColor(0xD8, 0xDB, 0xE0)}, {1, QColor(0x45, 0x48, 0x4F)}}));
    p.drawPath(roundedPath(magnet, 4));
    p.setBrush(QColor(0xA3, 0x2A, 0x28, 170));
    // The wash covers the upper half alone and is translucent, so the metal shading still shows
    // through.
    p.drawRect(QRectF(magnet.left(), magnet.top(), magnet.width(), magnet.height() / 2));
}

} // namespace

QImage switchBodyPicture()
{
    QImage img = blankImage(600, 294);
    QPainter p(&img);
    setupPainter(p);

    // Spring inside the housing, seen through its smoked shell.
    p.setPen(QPen(QColor(0xD0, 0xD4, 0xDA), 5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath spring;
    // Each of the six turns climbs 13 units, going right for the first half and back left for the
    // second. The spring ends at 254 - 78 = 176, just under the housing's top. It is drawn first
    // so that the translucent shells tint it.
    spring.moveTo(kStemX - 46, 254);
    for (int i = 0; i < 6; ++i) {
        const double y = 254 - i * 13;
        spring.lineTo(kStemX + 46, y - 6.5);
        spring.lineTo(kStemX - 46, y - 13);
    }
    p.drawPath(spring);

    // Top housing, clear and smoked; bottom housing, darker.
    QPainterPath top;
    top.moveTo(kStemX - 150, kHousingTop);
    top.lineTo(kStemX + 150, kHousingTop);
    top.lineTo(kStemX + 190, 214);
    top.lineTo(kStemX - 190, 214);
    top.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(top.boundingRect(), QColor(0x9A, 0x9F, 0xA8, 120), QColor(0x5A, 0x5E, 0x66, 150)));
    p.drawPath(top);
    p.setPen(QPen(QColor(255, 255, 255, 150), 2.5));
    p.drawLine(QPointF(kStemX - 149, kHousingTop + 1), QPointF(kStemX + 149, kHousingTop + 1));
    // Begins at 214, where the upper housing ends, and is more opaque, so the lower turns of the
    // spring show more faintly.
    const QRectF bottom(kStemX - 196, 214, 392, 48);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(bottom, QColor(0x3A, 0x3D, 0x44, 200), QColor(0x1A, 0x1B, 0x1F, 235)));
    p.drawPath(roundedPath(bottom, 4));
    p.setPen(QPen(QColor(255, 255, 255, 70), 2));
    p.drawLine(QPointF(bottom.left() + 2, bottom.top() + 1), QPointF(bottom.right() - 2, bottom.top() + 1));
    // The stem's channel.
    p.setPen(QPen(QColor(255, 255, 255, 45), 3));
    // The channel is 62 units either side of the centre, which leaves room for the spring at 46
    // and the magnet at 32.
    p.drawLine(QPointF(kStemX - 62, kHousingTop + 6), QPointF(kStemX - 62, 256));
    p.drawLine(QPointF(kStemX + 62, kHousingTop + 6), QPointF(kStemX + 62, 256));

    // Hall sensor on the board beneath, glowing where the magnet will meet it.
    const QRectF pcb(kStemX - 250, 262, 500, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(pcb, QColor(0x2A, 0x2C, 0x32), QColor(0x15, 0x16, 0x19)));
    p.drawPath(roundedPath(pcb, 3));
    QRadialGradient glow(QPointF(kStemX, 262), 60);
    glow.setColorAt(0, QColor(0xFF, 0x5A, 0x50, 200));
    glow.setColorAt(1, QColor(0xA3, 0x2A, 0x28, 0));
    p.setBrush(glow);
    // The ellipse is flatter than the round gradient, so the glow spreads 60 units sideways but
    // just 24 up and down. The sensor is painted over it afterwards.
    p.drawEllipse(QPointF(kStemX, 262), 60, 24);
    p.setBrush(QColor(0x0C, 0x0C, 0x0E));
    p.drawRect(QRectF(kStemX - 20, 254, 40, 10));
    // Pins through the board.
    for (double x : {kStemX - 120, kStemX + 120}) {
        p.setBrush(horizontal(QRectF(x - 6, 0, 12, 1), {{0, QColor(0x8A, 0x6A, 0x2A)}, {0.4, QColor(0xE8, 0xC8, 0x70)}, {1, QColor(0x7A, 0x5A, 0x20)}}));
        // The pins start inside the board, which ends at 278, and run to 294, the very bottom of
        // the picture.
        p.drawRect(QRectF(x - 6, 270, 12, 24));
    }
    p.setBrush(vertical(QRectF(kStemX - 18, 270, 36, 24), QColor(0x3A, 0x3C, 0x42), QColor(0x1A, 0x1B, 0x1F)));
    p.drawPath(roundedPath(QRectF(kStemX - 18, 270, 36, 24), 6));
    return img;
}

// Has the same 600 width and origin as the body picture, so with both at the same top left corner
// the stem stands over its channel.
QImage switchTopPicture()
{
    QImage img = blankImage(600, 183);
    QPainter p(&img);
    setupPainter(p);
    drawKeycapAndStem(p);
    return img;
}

namespace {

// Drawn on a 256-unit square, whatever the painter's device.
void paintAppIcon(QPainter &p)
{
    // A single red keycap on a graphite tile.
    const QRectF tile(8, 8, 240, 240);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(tile, QColor(0x3A, 0x3C, 0x43), QColor(0x17, 0x17, 0x1A)));
    p.drawPath(roundedPath(tile, 54));
    p.setPen(QPen(QColor(255, 255, 255, 40), 3));
    p.setBrush(Qt::NoBrush);
    // The outline is 3 wide and inset by half of that, so its outer edge meets the tile's edge
    // without spilling over.
    p.drawPath(roundedPath(tile.adjusted(1.5, 1.5, -1.5, -1.5), 52));

    // The face leaves 12 units of the body above it but 32 below, which makes the keycap look seen
    // from slightly in front.
    const QRectF body(40, 40, 176, 176), face(60, 52, 136, 132);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(roundedPath(body.translated(0, 8), 30));
    p.setBrush(vertical(body, QColor(0x6E, 0x1B, 0x1A), QColor(0x3A, 0x0E, 0x0D)));
    p.drawPath(roundedPath(body, 30));
    p.setBrush(vertical(face, kRedLight, kRed));
    p.drawPath(roundedPath(face, 22));

    // The brand's O, as a legend.
    p.setPen(QPen(Qt::white, 22));
    p.setBrush(Qt::NoBrush);
    // Centred on the keycap's face, whose middle is (128, 118), not on the tile.
    p.drawEllipse(QPointF(128, 118), 36, 38);
}

} // namespace

QImage appIcon(int size)
{
    QImage img = blankImage(size, size);
    QPainter p(&img);
    setupPainter(p);
    // Maps the 256-unit drawing to the requested size, pen widths included. At 64 the scale is
    // 0.25, so the tile runs from 2 to 62.
    p.scale(size / 256.0, size / 256.0);
    paintAppIcon(p);
    return img;
}

QByteArray appIconSvg()
{
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(256, 256));
    // The view box equals the drawing's own 256-unit square, so no scaling is needed here.
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Orvanta"));
    QPainter p(&svg);
    setupPainter(p);
    paintAppIcon(p);
    // The generator writes the finished document when painting ends, so the buffer must not be
    // read before this call.
    p.end();
    return buffer.data();
}

} // namespace artwork
