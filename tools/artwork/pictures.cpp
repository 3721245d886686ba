// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/pictures.h"

#include "tools/artwork/paint.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>

namespace artwork {

// Paints complete board pictures in layers: case, well, brand or indicator panel, then keycaps.
// boardPicture and staticPicture share one path: layoutCaps places the caps, frameFor fits the
// case and well around them, boardCanvas makes the image, and toSourcePixels sets the painter so
// that the helpers can work in source pixels at any output size. Later layers cover earlier ones,
// so the order of calls matters. The CaseStyle decides whether the well shows a plate or is cut
// out to transparency.
CaseStyle caseStyleFor(const QString &model)
{
    const QColor red(0xA3, 0x2A, 0x28);
    const QColor grey(0x5E, 0x61, 0x68);
    // TX11B and PL33 appear only in the device column, with nothing beneath them.
    if (model == QLatin1String("TX11B"))   // bead-blasted silver
        return {QColor(0xA4, 0xA8, 0xB0), QColor(0x6C, 0x70, 0x78), red, QColor(0x8A, 0x8E, 0x96), false};
    if (model == QLatin1String("PL33"))    // midnight blue
        return {QColor(0x2E, 0x45, 0x78), QColor(0x18, 0x24, 0x42), red, QColor(0x3A, 0x4C, 0x74), false};
    if (model == QLatin1String("NR22A"))   // graphite, with the accent of its blue theme
        return {QColor(0x33, 0x35, 0x3B), QColor(0x1E, 0x1F, 0x24), QColor(0x17, 0x5D, 0xF5), grey, true};
    // Any other name ends here. The invalid QColor() stands for no plate and makes boardPicture
    // clear the well.
    return {QColor(0x36, 0x38, 0x3E), QColor(0x20, 0x21, 0x26), red, QColor(), false};  // TX11A graphite
}

namespace {

constexpr double kCaseRadius = 22;

struct Frame
{
    QRectF outer;  // the case
    QRectF well;   // the recess holding the keys
};

Frame frameFor(const Board &board, const QVector<Cap> &caps)
{
    // Leaves 1.5 px free on every side: a board 1000 wide gets a case from 1.5 to 998.5.
    const QRectF outer(1.5, 1.5, board.sourceWidth - 3, board.sourceHeight - 3);
    // The well reaches 5 px past the caps, but the intersection keeps at least 6 px of case around
    // it even when the caps come close to the picture's edge.
    const QRectF well = capBounds(caps).adjusted(-5, -5, 5, 5) & outer.adjusted(6, 6, -6, -6);
    return {outer, well};
}

// Where the full-size board has no keys above its keypad, the case carries the brand and the
// lock lights; null when the top row runs the whole width.
QRectF indicatorPanel(const QVector<Cap> &caps, const QRectF &well)
{
    const QRectF bounds = capBounds(caps);
    double rowRight = bounds.left(), rowBottom = bounds.top();
    // Caps whose top lies within 2 px of the highest one count as the top row, which absorbs small
    // rounding differences.
    for (const Cap &c : caps)
        if (c.body.top() < bounds.top() + 2) {
            rowRight = std::max(rowRight, c.body.right());
            rowBottom = std::max(rowBottom, c.body.bottom());
        }
    // With caps ending at 1400 and the top row at 1100, 300 px are free and the panel starts at
    // 1118. Under 150 px there is no panel, and an empty cap list ends here too.
    if (bounds.right() - rowRight < 150)
        return {};
    return QRectF(rowRight + 18, well.top(), well.right() - rowRight - 18, rowBottom - well.top() + 4);
}

void drawCase(QPainter &p, const Frame &fr, const CaseStyle &s)
{
    const QPainterPath outer = roundedPath(fr.outer, kCaseRadius);
    QLinearGradient g(0, fr.outer.top(), 0, fr.outer.bottom());
    g.setColorAt(0, s.top);
    g.setColorAt(1, s.bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(outer);

    // Sheen of anodised metal, brightest towards the upper left.
    QLinearGradient sheen(fr.outer.topLeft(), QPointF(fr.outer.width() * 0.55, fr.outer.bottom()));
    sheen.setColorAt(0, QColor(255, 255, 255, 26));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 6));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawPath(outer);

    // Bevel: a lit upper edge, a shaded lower edge, and a chamfer just inside.
    QLinearGradient edge(0, fr.outer.top(), 0, fr.outer.bottom());
    edge.setColorAt(0, QColor(255, 255, 255, 90));
    edge.setColorAt(0.35, QColor(255, 255, 255, 20));
    edge.setColorAt(1, QColor(0, 0, 0, 110));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(edge), 2.0));
    // The inset of 1 puts the 2 px stroke just inside the case edge, and the radius shrinks with
    // it so the corners stay concentric.
    p.drawPath(roundedPath(fr.outer.adjusted(1, 1, -1, -1), kCaseRadius - 1));
    p.setPen(QPen(QColor(255, 255, 255, 16), 1.0));
    p.drawPath(roundedPath(fr.outer.adjusted(4.5, 4.5, -4.5, -4.5), kCaseRadius - 4));
}

void drawWellRim(QPainter &p, const QRectF &well)
{
    // The lip of the recess: shadowed along the top, catching light along the bottom.
    QLinearGradient lip(0, well.top(), 0, well.bottom());
    lip.setColorAt(0, QColor(0, 0, 0, 170));
    lip.setColorAt(0.5, QColor(0, 0, 0, 110));
    lip.setColorAt(1, QColor(255, 255, 255, 55));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(lip), 2.0));
    // Drawn 1 px outside the well with a 2 px pen, so the stroke ends at the well's edge instead
    // of covering it. The radius of 9 is the well's 8 plus that offset; change them together.
    p.drawPath(roundedPath(well.adjusted(-1, -1, 1, 1), 9));
}

void drawPlate(QPainter &p, const QRectF &well, const QColor &plate)
{
    // The plate shows between the caps.
    QLinearGradient g(0, well.top(), 0, well.bottom());
    g.setColorAt(0, plate.lighter(104));
    g.setColorAt(1, plate.darker(106));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(roundedPath(well, 8));
    // The shade spans the top 14 px. Past its last stop a gradient repeats the final colour, here
    // transparent, so filling the whole well darkens nothing further down.
    QLinearGradient shade(0, well.top(), 0, well.top() + 14);
    shade.setColorAt(0, QColor(0, 0, 0, 120));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shade);
    p.drawPath(roundedPath(well, 8));
}

// Handles all shadows in one pass before any cap is drawn; shadows drawn cap by cap would fall on
// neighbours already painted. Each one shows 2 px below its body.
void drawCapShadows(QPainter &p, const QVector<Cap> &caps, double radius)
{
    p.setPen(Qt::NoPen);
    for (const Cap &c : caps) {
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawPath(roundedPath(c.body.translated(0, 1.5).adjusted(-0.5, 0, 0.5, 0.5), radius));
    }
}

void drawBrand(QPainter &p, const QRectF &area, double height, const QColor &engraving)
{
    QFont f = artFont(height, true);
    // The spacing grows with the letters: a height of 16 spaces them by 7.2 px.
    f.setLetterSpacing(QFont::AbsoluteSpacing, height * 0.45);
    p.setFont(f);
    const QString brand = QStringLiteral("ORVANTA");
    // A dark copy one pixel higher goes first, so the lettering drawn over it looks cut into the
    // metal.
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(area.translated(0, -1), Qt::AlignCenter, brand);
    p.setPen(engraving);
    p.drawText(area, Qt::AlignCenter, brand);
}

void drawIndicators(QPainter &p, const QRectF &panel, const CaseStyle &s)
{
    // A raised strip of the case with the brand and the three lock lights.
    QLinearGradient g(0, panel.top(), 0, panel.bottom());
    g.setColorAt(0, s.top.lighter(104));
    g.setColorAt(1, s.bottom.lighter(112));
    p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
    p.setBrush(g);
    p.drawPath(roundedPath(panel, 8));
    p.setPen(QPen(QColor(255, 255, 255, 30), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedPath(panel.adjusted(1.5, 1.5, -1.5, -1.5), 7));

    const QRectF brandArea(panel.left(), panel.top() + 4, panel.width() * 0.5, panel.height() - 8);
    drawBrand(p, brandArea, 14, QColor(255, 255, 255, 150));

    const char *labels[] = {"Num", "Caps", "Scroll"};
    // The brand takes the left half and the lights share the right. In a panel 300 wide the step
    // is 50, and the lights sit at 175, 225 and 275 from its left edge.
    const double step = panel.width() * 0.5 / 3;
    for (int i = 0; i < 3; ++i) {
        const QPointF c(panel.left() + panel.width() * 0.5 + step * (i + 0.5), panel.center().y() - 7);
        // Only the first light, Num, is shown as on.
        const bool lit = i == 0;
        QRadialGradient led(c, 6);
        led.setColorAt(0, lit ? QColor(0x9C, 0xC0, 0xFF) : QColor(0x55, 0x58, 0x60));
        led.setColorAt(1, lit ? QColor(0x17, 0x5D, 0xF5) : QColor(0x2A, 0x2C, 0x31));
        // The glow has to come before the light itself, which is then painted over its centre.
        if (lit) {
            QRadialGradient glow(c, 14);
            glow.setColorAt(0, QColor(0x17, 0x5D, 0xF5, 120));
            glow.setColorAt(1, QColor(0x17, 0x5D, 0xF5, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(c, 14, 14);
        }
        p.setPen(QPen(QColor(0, 0, 0, 140), 1));
        p.setBrush(led);
        p.drawEllipse(c, 4.5, 4.5);
        p.setFont(artFont(11));
        p.setPen(QColor(255, 255, 255, 130));
        p.drawText(QRectF(c.x() - step / 2, c.y() + 8, step, 16), Qt::AlignCenter, QLatin1String(labels[i]));
    }
}

void drawBottomBrand(QPainter &p, const Frame &fr, const CaseStyle &s)
{
    const double rim = fr.outer.bottom() - fr.well.bottom();
    // A rim under 14 px is too thin for lettering. Above that the height is half the rim up to 16:
    // a rim of 20 gives 10, one of 40 gives 16.
    if (rim < 14)
        return;
    const double h = std::min(16.0, rim * 0.5);
    const QRectF area(fr.outer.center().x() - 160, fr.well.bottom() + 2, 320, rim - 6);
    // Lightness runs from 0 to 255; a bright case gets dark lettering and a dark one pale
    // lettering, so the brand stays readable on both.
    const bool lightCase = s.top.lightness() > 110;
    drawBrand(p, area, h, lightCase ? QColor(0x2A, 0x2C, 0x31, 170) : QColor(255, 255, 255, 95));
}

// A canvas of `size` (the board's source size when invalid) whose painter draws in the
// board's source pixels.
QImage boardCanvas(const Board &board, QSize size, const QColor &fill)
{
    // A default-constructed QSize is invalid, so callers that pass none get the source size.
    if (!size.isValid())
        size = QSize(board.sourceWidth, board.sourceHeight);
    return blankImage(size.width(), size.height(), fill);
}

void toSourcePixels(QPainter &p, const Board &board, const QImage &img)
{
    setupPainter(p);
    // Each axis has its own factor, since a rounded output size may not keep the exact
    // proportions. Pens scale as well: at twice the source size a 1 px line covers 2 pixels.
    p.scale(double(img.width()) / board.sourceWidth, double(img.height()) / board.sourceHeight);
}

} // namespace

QImage boardPicture(const Board &board, const CaseStyle &style, QSize size)
{
    const QVector<Cap> caps = layoutCaps(board);
    const Frame fr = frameFor(board, caps);
    QImage img = boardCanvas(board, size, style.opaque ? pageColour() : Qt::transparent);
    QPainter p(&img);
    toSourcePixels(p, board, img);
    drawCase(p, fr, style);
    if (style.plate.isValid()) {
        drawPlate(p, fr.well, style.plate);
    } else {
        // Clear mode erases the case inside the well down to transparent pixels. SourceOver must
        // be restored afterwards, or the rim, brand and caps would erase as well instead of
        // painting.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(roundedPath(fr.well, 8), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    drawWellRim(p, fr.well);
    // A null panel means the top row leaves no room for one, and the brand goes on the lower rim
    // instead, so a picture gets one or the other.
    const QRectF panel = indicatorPanel(caps, fr.well);
    if (!panel.isNull())
        drawIndicators(p, panel, style);
    else
        drawBottomBrand(p, fr, style);

    const double radius = capRadius(caps), legendPx = legendSize(caps);
    // Without a plate the space between the caps is transparent, and shadows would leave half-dark
    // pixels there.
    if (style.plate.isValid())
        drawCapShadows(p, caps, radius);
    for (const Cap &c : caps)
        drawCap(p, c, capColours(c.tone, style.accent), radius, legendPx);
    return img;
}

// Uses the same layout and frame as boardPicture, so caps of both pictures coincide at equal size.
// The page colour is filled in whatever style.opaque says, and the style's own plate and accent
// are not used.
QImage staticPicture(const Board &board, const CaseStyle &style, QSize size)
{
    const QVector<Cap> caps = layoutCaps(board);
    const Frame fr = frameFor(board, caps);
    QImage img = boardCanvas(board, size, pageColour());
    QPainter p(&img);
    toSourcePixels(p, board, img);
    drawCase(p, fr, style);
    // A fixed grey plate, so the light cap shapes stand out equally for every style.
    drawPlate(p, fr.well, QColor(0x6A, 0x6D, 0x74));
    drawWellRim(p, fr.well);
    drawBottomBrand(p, fr, style);
    const double radius = capRadius(caps);
    // Unlit keycaps as white areas: only the shape, so whatever lies above them decides.
    for (const Cap &c : caps) {
        QLinearGradient g(0, c.body.top(), 0, c.body.bottom());
        g.setColorAt(0, QColor(0xF4, 0xF5, 0xF7));
        g.setColorAt(1, QColor(0xD8, 0xDA, 0xDE));
        p.setPen(QPen(QColor(0x9A, 0x9D, 0xA3), 1.0));
        p.setBrush(g);
        p.drawPath(roundedPath(c.body.adjusted(0.5, 0.5, -0.5, -0.5), radius));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        // The face is plain white over the grey gradient of the body, which leaves a shaded
        // border; no legend is drawn.
        p.drawPath(roundedPath(c.face, radius * 0.75));
    }
    return img;
}

} // namespace artwork
