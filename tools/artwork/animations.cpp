// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/animations.h"

#include "tools/artwork/paint.h"
#include "tools/artwork/pictures.h"

#include <QTransform>
#include <cmath>
#include <memory>
#include <random>

namespace artwork {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Light of one key in one frame; intensity 0 leaves the key dark (clear).
struct Light
{
    QColor colour;
    double intensity = 0;
};

using LightFn = std::function<Light(const Cap &, const QPointF &uv, double t)>;

// Hues come in twelfths of the circle, light in eighths: a palette small enough to keep the
// animations light.
QColor hue(double h)
{
    const double stepped = std::round((h - std::floor(h)) * 12) / 12;
    return QColor::fromHsvF(stepped - std::floor(stepped), 0.88, 1.0);
}

const QColor kWhiteLight(0xF2, 0xF4, 0xFF);

// Light shows on the cap's walls, the way it glows through the skirt of a backlit keycap. The
// face stays clear, so the cap beneath keeps its legend.
void drawLitCap(QPainter &p, const Cap &cap, const Light &l, double radius)
{
    if (l.intensity < 0.06)
        return;
    QPainterPath ring = roundedPath(cap.body, radius);
    ring.addPath(roundedPath(cap.face, std::max(2.0, radius * 0.75)));
    ring.setFillRule(Qt::OddEvenFill);
    // Few distinct tones: the animations are stored with a small palette.
    const double i = std::round(std::min(1.0, l.intensity) * 8) / 8;
    p.setPen(Qt::NoPen);
    p.setBrush(mix(QColor(0x20, 0x21, 0x25), l.colour, 0.2 + 0.8 * i));
    p.drawPath(ring);
}

Animation makeAnimation(const QString &file, const QSize &size, int frames, int delay,
                        const Board &board, const QTransform &toImage, LightFn light)
{
    auto caps = std::make_shared<QVector<Cap>>(layoutCaps(board));
    const QRectF bounds = capBounds(*caps);
    Animation a;
    a.file = file;
    a.size = size;
    a.frameCount = frames;
    a.delay = delay;
    a.frame = [=](int n) {
        QImage img = blankImage(size.width(), size.height());
        QPainter p(&img);
        // Hard edges: antialiased ones would only add colours that a GIF cannot keep.
        p.setTransform(toImage);
        const double t = double(n) / frames;
        const double radius = capRadius(*caps);
        for (const Cap &c : *caps) {
            const QPointF uv((c.body.center().x() - bounds.left()) / bounds.width(),
                             (c.body.center().y() - bounds.top()) / bounds.height());
            drawLitCap(p, c, light(c, uv, t), radius);
        }
        return img;
    };
    return a;
}

// A fixed random value per key and purpose, so every run draws the same frames.
double keyRandom(const Cap &c, int salt)
{
    std::seed_seq seq{int(c.hit.x() * 16), int(c.hit.y() * 16), salt};
    std::mt19937 gen(seq);
    return std::uniform_real_distribution<double>(0, 1)(gen);
}

double frac(double x) { return x - std::floor(x); }

} // namespace

QTransform colourAnimationTransform(const Board &board68, const QSize &size, double margin)
{
    // Source pixels -> displayed pixels -> the stretched area inside the margin -> image pixels.
    const double toShown = double(board68.width) / board68.sourceWidth;
    const double shownW = board68.width, shownH = board68.sourceHeight * toShown;
    const double sx = size.width() / (shownW - 2 * margin), sy = size.height() / (shownH - 2 * margin);
    QTransform t;
    t.scale(sx, sy);
    t.translate(-margin, -margin);
    t.scale(toShown, toShown);
    return t;
}

QVector<Animation> lightingAnimations(const Board &board, double colourMargin)
{
    const QSize effectSize(board.sourceWidth, board.sourceHeight);
    const QSize colourSize(1080, 397);
    const QTransform whole;
    const QTransform inset = colourAnimationTransform(board, colourSize, colourMargin);
    const double aspect = double(board.sourceWidth) / board.sourceHeight;

    QVector<Animation> out;

    // Colour raindrops: keys flash in their own colours at scattered moments and fade.
    out << makeAnimation("tx11a/random.gif", effectSize, 16, 8, board, whole,
                         [](const Cap &c, const QPointF &, double t) {
        Light best;
        for (int k = 0; k < 2; ++k) {
            const double age = frac(t - keyRandom(c, 10 + k));
            const double i = std::max(0.0, 1 - age * 3.2);
            if (i > best.intensity)
                best = {hue(keyRandom(c, 20 + k)), i};
        }
        return best;
    });

    // Colour jitter: every key takes a new colour each step.
    out << makeAnimation("tx11a/dittering.gif", effectSize, 8, 14, board, whole,
                         [](const Cap &c, const QPointF &, double t) {
        const int step = int(std::lround(t * 1000));  // one draw per frame
        return Light{hue(keyRandom(c, 100 + step)), 0.75 + 0.25 * keyRandom(c, 200 + step)};
    });

    // Single-colour rain: drops fall down the columns, each trailing a fading tail. The wash of
    // the lighting panel gives the colour.
    out << makeAnimation("tx11a/raindrop.gif", effectSize, 20, 7, board, whole,
                         [](const Cap &, const QPointF &uv, double t) {
        const int column = int(uv.x() * 14);
        std::seed_seq seq{column, 7};
        std::mt19937 gen(seq);
        const double phase = std::uniform_real_distribution<double>(0, 1)(gen);
        const double head = frac(t + phase) * 1.6 - 0.3;   // from above the board to below it
        const double behind = head - uv.y();
        const double i = behind < -0.06 ? 0 : behind < 0.06 ? 1 : std::max(0.0, 1 - (behind - 0.06) / 0.45);
        return Light{kWhiteLight, i};
    });

    // Single-colour diagonal sweep, there and back.
    out << makeAnimation("tx11a/dia.gif", effectSize, 24, 6, board, whole,
                         [aspect](const Cap &, const QPointF &uv, double t) {
        const double d = (uv.x() * aspect + uv.y()) / (aspect + 1);
        const double pos = -0.15 + 1.3 * (t < 0.5 ? t * 2 : 2 - t * 2);
        const double x = (d - pos) / 0.11;
        return Light{kWhiteLight, std::exp(-x * x)};
    });

    // Explosion: a flash in the middle that bursts outwards as a ring.
    out << makeAnimation("tx11a/explosion.gif", effectSize, 18, 7, board, whole,
                         [aspect](const Cap &, const QPointF &uv, double t) {
        const double dx = (uv.x() - 0.5) * aspect, dy = uv.y() - 0.5;
        const double r = std::sqrt(dx * dx + dy * dy) / (0.5 * std::sqrt(aspect * aspect + 1));
        const double ring = r - t * 1.25;
        const double i = std::exp(-(ring / 0.1) * (ring / 0.1)) * (1 - 0.55 * t)
                       + (t < 0.12 ? std::exp(-r * r / 0.02) * (1 - t / 0.12) : 0);
        return Light{kWhiteLight, i};
    });

    // Colour cycle: the whole board runs through the hues together.
    out << makeAnimation("tx11a/cycle.gif", colourSize, 12, 10, board, inset,
                         [](const Cap &, const QPointF &, double t) { return Light{hue(t), 1}; });

    // Rainbow: the hues stand across the board and drift sideways.
    out << makeAnimation("tx11a/rainbow.gif", colourSize, 12, 9, board, inset,
                         [](const Cap &, const QPointF &uv, double t) { return Light{hue(uv.x() * 0.85 - t), 1}; });

    // Carousel: the hues turn around the middle of the board.
    out << makeAnimation("tx11a/spin.gif", colourSize, 12, 9, board, inset,
                         [aspect](const Cap &, const QPointF &uv, double t) {
        const double a = std::atan2((uv.y() - 0.5), (uv.x() - 0.5) * aspect) / (2 * kPi);
        return Light{hue(a + t), 1};
    });

    // Colour scroll: bands of colour roll down the rows.
    out << makeAnimation("tx11a/roller.gif", colourSize, 12, 9, board, inset,
                         [](const Cap &, const QPointF &uv, double t) { return Light{hue(uv.y() * 0.6 - t), 1}; });

    return out;
}

} // namespace artwork
