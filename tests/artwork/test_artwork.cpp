// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures against the key geometry of the board views, read from their pixels: every hit
// area on the face of its keycap, every cap with a legend, the clear gaps of the 68-key picture
// over the grey of its static picture, lighting animations that light keycaps only, and the
// sizes the views rely on. Committed pictures and fresh renders go through the same checks.

#include "device/protocol/models.h"
#include "tools/artwork/geometry.h"
#include "tools/artwork/pictures.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using artwork::Board;

namespace {

const QString kRoot = QStringLiteral(ORVANTA_SOURCE_DIR);

const artwork::Geometry &geometry()
{
    static const artwork::Geometry g = [] {
        artwork::Geometry out;
        QString error;
        if (!artwork::loadGeometry(kRoot + "/qml/keyboards/KeyGeometry.js", &out, &error))
            ADD_FAILURE() << error.toStdString();
        return out;
    }();
    return g;
}

QImage committed(const QString &rel)
{
    return QImage(kRoot + "/images/" + rel).convertToFormat(QImage::Format_ARGB32);
}

double lum(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// Faces and their legends are lighter than any wall of a keycap, and a face is ringed by walls.
constexpr double kFaceLum = 53;

bool onFace(const QImage &img, int x, int y)
{
    if (!img.rect().contains(x, y))
        return false;
    const QRgb c = img.pixel(x, y);
    return qAlpha(c) == 255 && lum(c) >= kFaceLum;
}

struct PixelRect
{
    int x0, y0, x1, y1;  // inclusive
};

// A hit area in the picture's pixels: every pixel it touches.
PixelRect hitPixels(const Board &b, int i)
{
    const QRectF r = b.sourceHit(i);
    return {int(std::floor(r.left())), int(std::floor(r.top())), int(std::ceil(r.right())) - 1,
            int(std::ceil(r.bottom())) - 1};
}

// Empty when key i's hit area lies on a keycap face that ends close around it on every side.
std::string faceProblem(const QImage &img, const Board &b, int i)
{
    const PixelRect h = hitPixels(b, i);
    for (int y = h.y0; y <= h.y1; ++y)
        for (int x = h.x0; x <= h.x1; ++x)
            if (!onFace(img, x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is off the face";
    // A face far wider than its hit area would let a misplaced key pass unseen.
    const int reach = 10, mx = (h.x0 + h.x1) / 2, my = (h.y0 + h.y1) / 2;
    auto edgeWithin = [&](int x, int y, int dx, int dy) {
        for (int k = 1; k <= reach; ++k)
            if (!onFace(img, x + dx * k, y + dy * k))
                return true;
        return false;
    };
    if (!edgeWithin(h.x0, my, -1, 0) || !edgeWithin(h.x1, my, 1, 0)
        || !edgeWithin(mx, h.y0, 0, -1) || !edgeWithin(mx, h.y1, 0, 1))
        return "the face runs on more than " + std::to_string(reach) + " px beyond the hit area";
    return {};
}

int legendPixels(const QImage &img, const Board &b, int i)
{
    const PixelRect h = hitPixels(b, i);
    int n = 0;
    for (int y = h.y0; y <= h.y1; ++y)
        for (int x = h.x0; x <= h.x1; ++x)
            n += lum(img.pixel(x, y)) >= 150;
    return n;
}

std::vector<std::string> faceProblems(const QImage &img, const Board &b)
{
    std::vector<std::string> out;
    for (int i = 0; i < b.hits.size(); ++i) {
        const std::string p = faceProblem(img, b, i);
        if (!p.empty())
            out.push_back("key " + std::to_string(i) + " (" + b.legends.at(i).toStdString() + "): " + p);
        else if (legendPixels(img, b, i) < 5)
            out.push_back("key " + std::to_string(i) + " (" + b.legends.at(i).toStdString() + ") carries no legend");
    }
    return out;
}

std::string joined(const std::vector<std::string> &v)
{
    std::string s;
    for (const std::string &l : v)
        s += l + "\n";
    return s;
}

struct BoardCase
{
    const char *name;
    const char *picture;  // below images/; the model is its base name
    bool fullSize;
    bool fresh;           // drawn by the artwork code now rather than read from the repository
};

void PrintTo(const BoardCase &c, std::ostream *os) { *os << c.name; }

class BoardPicture : public ::testing::TestWithParam<BoardCase> {};

TEST_P(BoardPicture, EveryHitAreaLiesOnTheFaceOfAKeycapWithItsLegend)
{
    const BoardCase &c = GetParam();
    const Board &board = c.fullSize ? geometry().board104 : geometry().board68;
    const QString model = QString::fromLatin1(c.picture).section('.', 0, 0);
    const QImage img = c.fresh ? artwork::boardPicture(board, artwork::caseStyleFor(model)).convertToFormat(QImage::Format_ARGB32)
                               : committed(QLatin1String(c.picture));
    ASSERT_EQ(img.size(), QSize(board.sourceWidth, board.sourceHeight));
    const std::vector<std::string> problems = faceProblems(img, board);
    EXPECT_TRUE(problems.empty()) << problems.size() << " keys:\n" << joined(problems);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardPicture, ::testing::Values(
    BoardCase{"committedTX11A", "TX11A.png", false, false},
    BoardCase{"committedNR22A", "NR22A.png", true, false},
    BoardCase{"committedTX11B", "TX11B.png", false, false},
    BoardCase{"committedPL33", "PL33.png", false, false},
    BoardCase{"freshTX11A", "TX11A.png", false, true},
    BoardCase{"freshNR22A", "NR22A.png", true, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The check itself: a keycap drawn 10 px away from its hit area must be caught.
struct Shift
{
    const char *name;
    int key;
    int dx, dy;
};

void PrintTo(const Shift &s, std::ostream *os) { *os << s.name; }

class MisplacedKeycap : public ::testing::TestWithParam<Shift> {};

TEST_P(MisplacedKeycap, IsCaught)
{
    const Shift &s = GetParam();
    const Board &board = geometry().board68;
    QImage img = artwork::boardPicture(board, artwork::caseStyleFor("TX11A")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_TRUE(faceProblem(img, board, s.key).empty());
    const QRect cap = artwork::layoutCaps(board).at(s.key).body.toAlignedRect();
    const QImage piece = img.copy(cap);
    {
        QPainter p(&img);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(cap, Qt::transparent);
        p.drawImage(cap.topLeft() + QPoint(s.dx, s.dy), piece);
    }
    EXPECT_FALSE(faceProblem(img, board, s.key).empty());
}

INSTANTIATE_TEST_SUITE_P(TenPixels, MisplacedKeycap, ::testing::Values(
    Shift{"QRight", 15, 10, 0}, Shift{"QLeft", 15, -10, 0}, Shift{"QDown", 15, 0, 10},
    Shift{"QUp", 15, 0, -10}, Shift{"SpaceRight", 59, 10, 0}, Shift{"EnterUp", 40, 0, -10}),
    [](const auto &info) { return std::string(info.param.name); });

// Between neighbouring keycaps the 68-key picture is clear for about 4 px, and the static
// picture beneath is grey there.
TEST(Board68, GapsBetweenKeycapsAreClearOverTheGreyOfTheStaticPicture)
{
    const Board &b = geometry().board68;
    const QImage top = committed("TX11A.png"), under = committed("TX11A_Static.png");
    ASSERT_FALSE(top.isNull());
    ASSERT_FALSE(under.isNull());
    int gaps = 0;
    std::vector<std::string> problems;
    auto checkRun = [&](int i, int j, bool horizontal) {
        const PixelRect a = hitPixels(b, i), c = hitPixels(b, j);
        int runs = 0, clear = 0, lo, hi, fixed;
        if (horizontal) {
            lo = a.x1 + 1, hi = c.x0 - 1, fixed = (std::max(a.y0, c.y0) + std::min(a.y1, c.y1)) / 2;
        } else {
            lo = a.y1 + 1, hi = c.y0 - 1, fixed = (std::max(a.x0, c.x0) + std::min(a.x1, c.x1)) / 2;
        }
        bool inRun = false;
        for (int k = lo; k <= hi; ++k) {
            const int x = horizontal ? k : fixed, y = horizontal ? fixed : k;
            const bool isClear = qAlpha(top.pixel(x, y)) == 0;
            if (isClear) {
                ++clear;
                const QRgb g = under.pixel(x, y);
                const int spread = std::max({qRed(g), qGreen(g), qBlue(g)}) - std::min({qRed(g), qGreen(g), qBlue(g)});
                if (qAlpha(g) != 255 || spread > 16 || lum(g) < 80 || lum(g) > 170)
                    problems.push_back("static picture not grey at " + std::to_string(x) + "," + std::to_string(y));
            }
            runs += isClear && !inRun;
            inRun = isClear;
        }
        ++gaps;
        if (runs != 1 || clear < 3 || clear > 6)
            problems.push_back("between keys " + std::to_string(i) + " and " + std::to_string(j) + ": "
                               + std::to_string(runs) + " clear runs, " + std::to_string(clear) + " px");
    };
    for (int i = 0; i < b.hits.size(); ++i) {
        const QRectF &hi = b.hits[i];
        double nextRow = 1e9;
        for (const QRectF &h : b.hits)
            if (h.y() > hi.y())
                nextRow = std::min(nextRow, h.y());
        int right = -1, below = -1;
        for (int j = 0; j < b.hits.size(); ++j) {
            const QRectF &hj = b.hits[j];
            if (hj.y() == hi.y() && hj.x() > hi.x() && (right < 0 || hj.x() < b.hits[right].x()))
                right = j;
            const double overlap = std::min(hi.right(), hj.right()) - std::max(hi.left(), hj.left());
            if (hj.y() == nextRow && overlap >= std::min(hi.width(), hj.width()) / 2)
                below = j;
        }
        if (right >= 0)
            checkRun(i, right, true);
        if (below >= 0)
            checkRun(i, below, false);
    }
    EXPECT_GT(gaps, 90);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

struct PictureCase
{
    const char *path;
    int width, height;
    enum { Opaque, HasClear } alpha;
};

void PrintTo(const PictureCase &c, std::ostream *os) { *os << c.path; }

class PictureSize : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureSize, IsTheSourceSizeTheViewsExpect)
{
    const PictureCase &c = GetParam();
    const QImage img = committed(QLatin1String(c.path));
    ASSERT_FALSE(img.isNull()) << c.path;
    EXPECT_EQ(img.size(), QSize(c.width, c.height));
    bool anyClear = false, allOpaque = true;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int a = qAlpha(img.pixel(x, y));
            anyClear |= a == 0;
            allOpaque &= a == 255;
        }
    if (c.alpha == PictureCase::Opaque)
        EXPECT_TRUE(allOpaque) << c.path;
    else
        EXPECT_TRUE(anyClear) << c.path;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureSize, ::testing::Values(
    PictureCase{"TX11A.png", 1536, 511, PictureCase::HasClear},
    PictureCase{"TX11A_Static.png", 1536, 511, PictureCase::Opaque},
    PictureCase{"NR22A.png", 1536, 475, PictureCase::Opaque},
    PictureCase{"TX11B.png", 1536, 511, PictureCase::HasClear},
    PictureCase{"PL33.png", 1536, 511, PictureCase::HasClear},
    PictureCase{"tx11a/TX11AmagHElogo.png", 541, 287, PictureCase::HasClear},
    PictureCase{"icons/plug.png", 1068, 1270, PictureCase::HasClear},
    PictureCase{"icons/switch.png", 600, 294, PictureCase::HasClear},
    PictureCase{"icons/switch_over.png", 600, 183, PictureCase::HasClear}),
    [](const auto &info) { return QString::fromLatin1(info.param.path).section('/', -1).section('.', 0, 0).toStdString(); });

// The boot page shows the plug picture on the page's own background: whatever reaches the
// picture's edge is cut off square there, so its outermost pixels are all clear.
TEST(PlugPicture, NothingRunsIntoItsEdge)
{
    const QImage img = committed(QStringLiteral("icons/plug.png"));
    ASSERT_FALSE(img.isNull());
    std::vector<std::string> touching;
    const auto check = [&](int x, int y) {
        if (qAlpha(img.pixel(x, y)) != 0 && touching.size() < 10)
            touching.push_back(std::to_string(x) + "," + std::to_string(y));
    };
    for (int x = 0; x < img.width(); ++x)
        for (int y : {0, 1, img.height() - 2, img.height() - 1})
            check(x, y);
    for (int y = 0; y < img.height(); ++y)
        for (int x : {0, 1, img.width() - 2, img.width() - 1})
            check(x, y);
    EXPECT_TRUE(touching.empty()) << joined(touching);
}

// The first frame's pictures as prepared at the size shown (images/shown/), and at twice that:
// the sizes the views show them at, and the same picture as the original, so a change of the
// artwork cannot leave them behind.
struct ShownCase
{
    const char *shown;     // below images/shown/
    const char *original;  // below images/
    int width;
};

void PrintTo(const ShownCase &c, std::ostream *os) { *os << c.shown; }

// Mean difference per channel, 0 to 255, of two pictures of one size, premultiplied so that
// the colour of clear pixels does not count.
double meanDifference(const QImage &first, const QImage &second)
{
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                   + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * a.width() * a.height());
}

class ShownPicture : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownPicture, IsTheOriginalAtTheShownSizeAndTwice)
{
    const ShownCase &c = GetParam();
    const QImage original = committed(QLatin1String(c.original));
    ASSERT_FALSE(original.isNull()) << c.original;
    const QString base = "shown/" + QString::fromLatin1(c.shown).section('.', 0, 0);
    const QImage once = committed(base + ".png"), twice = committed(base + "@2x.png");
    const QSize size(c.width, qRound(double(c.width) * original.height() / original.width()));
    ASSERT_EQ(once.size(), size) << c.shown;
    ASSERT_EQ(twice.size(), size * 2) << c.shown;
    const QImage shrunk = original.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(meanDifference(once, shrunk), 2.0) << c.shown;
    const QImage twiceShrunk = twice.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(meanDifference(twiceShrunk, shrunk), 4.0) << c.shown;
}

INSTANTIATE_TEST_SUITE_P(Pictures, ShownPicture, ::testing::Values(
    ShownCase{"TX11A.png", "TX11A.png", 1000},
    ShownCase{"TX11A_Static.png", "TX11A_Static.png", 1000},
    ShownCase{"NR22A.png", "NR22A.png", 1080},
    ShownCase{"TX11AmagHElogo.png", "tx11a/TX11AmagHElogo.png", 180},
    ShownCase{"switch.png", "icons/switch.png", 250},
    ShownCase{"switch_over.png", "icons/switch_over.png", 250},
    ShownCase{"column/TX11A.png", "TX11A.png", 176},
    ShownCase{"column/TX11B.png", "TX11B.png", 176},
    ShownCase{"column/PL33.png", "PL33.png", 176},
    ShownCase{"column/NR22A.png", "NR22A.png", 176}),
    [](const auto &info) {
        return QString::fromLatin1(info.param.shown).replace('/', '_').section('.', 0, 0).toStdString();
    });

TEST(DeviceColumn, EveryModelHasItsBoardPicture)
{
    for (const models::BoardModel &m : models::kModels) {
        const QImage img = committed(QLatin1String(m.name) + ".png");
        EXPECT_FALSE(img.isNull()) << m.name;
        EXPECT_EQ(img.width(), 1536) << m.name;
    }
}

// For each pixel of the 68-key picture: whether a keycap is there (dilated by a pixel for
// antialiased edges), and which key's cap it belongs to.
struct KeycapMap
{
    QSize size;
    std::vector<bool> onCap;
    std::vector<int> key;

    bool covers(const QPoint &p) const
    {
        return QRect(QPoint(), size).contains(p) && onCap[size_t(p.y() * size.width() + p.x())];
    }
    int keyAt(const QPoint &p) const { return key[size_t(p.y() * size.width() + p.x())]; }
};

const KeycapMap &keycapMap()
{
    static const KeycapMap map = [] {
        const QImage board = committed("TX11A.png");
        const Board &b = geometry().board68;
        KeycapMap m;
        m.size = board.size();
        m.onCap.assign(size_t(board.width() * board.height()), false);
        m.key.assign(m.onCap.size(), -1);
        for (int y = 0; y < board.height(); ++y)
            for (int x = 0; x < board.width(); ++x)
                if (qAlpha(board.pixel(x, y)) >= 128)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (board.rect().contains(x + dx, y + dy))
                                m.onCap[size_t((y + dy) * board.width() + x + dx)] = true;
        const QVector<artwork::Cap> caps = artwork::layoutCaps(b);
        for (int i = 0; i < caps.size(); ++i) {
            const QRect r = caps[i].body.toAlignedRect() & board.rect();
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    m.key[size_t(y * board.width() + x)] = i;
        }
        return m;
    }();
    return map;
}

struct AnimationCase
{
    const char *file;  // in images/tx11a/
    bool colour;       // stretched over the board less a 6 px margin; otherwise over all of it
};

void PrintTo(const AnimationCase &c, std::ostream *os) { *os << c.file; }

class LightingAnimation : public ::testing::TestWithParam<AnimationCase> {};

// Light falls only on keycaps of the board picture, once the animation is laid over the board
// as the key view lays it, and every key is lit at some point of the loop.
TEST_P(LightingAnimation, LightsEveryKeycapAndNothingElse)
{
    const AnimationCase &c = GetParam();
    const Board &b = geometry().board68;
    const KeycapMap &caps = keycapMap();
    ASSERT_EQ(caps.size, QSize(b.sourceWidth, b.sourceHeight));

    QImageReader reader(kRoot + "/images/tx11a/" + c.file);
    const QSize expected = c.colour ? QSize(1080, 397) : QSize(b.sourceWidth, b.sourceHeight);
    ASSERT_EQ(reader.size(), expected);
    EXPECT_GE(reader.imageCount(), 8);
    EXPECT_NE(reader.loopCount(), 0);

    // Animation pixel -> board source pixel, through the displayed board.
    const double shownW = b.width, shownH = b.sourceHeight * double(b.width) / b.sourceWidth;
    const double toSource = b.scale(), margin = 6;
    auto toBoard = [&](int u, int v) {
        if (!c.colour)
            return QPoint(u, v);
        const double x = margin + (u + 0.5) * (shownW - 2 * margin) / expected.width();
        const double y = margin + (v + 0.5) * (shownH - 2 * margin) / expected.height();
        return QPoint(int(x * toSource), int(y * toSource));
    };

    std::vector<bool> lit(size_t(b.hits.size()), false);
    long stray = 0, frames = 0;
    QImage frame;
    while (reader.read(&frame)) {
        ++frames;
        frame = frame.convertToFormat(QImage::Format_ARGB32);
        for (int v = 0; v < frame.height(); ++v) {
            const QRgb *line = reinterpret_cast<const QRgb *>(frame.constScanLine(v));
            for (int u = 0; u < frame.width(); ++u) {
                if (qAlpha(line[u]) == 0)
                    continue;
                const QPoint p = toBoard(u, v);
                if (!caps.covers(p))
                    ++stray;
                else if (caps.keyAt(p) >= 0)
                    lit[size_t(caps.keyAt(p))] = true;
            }
        }
    }
    EXPECT_EQ(frames, reader.imageCount());
    EXPECT_EQ(stray, 0) << "lit pixels off the keycaps";
    std::string dark;
    for (size_t i = 0; i < lit.size(); ++i)
        if (!lit[i])
            dark += b.legends.at(int(i)).toStdString() + " ";
    EXPECT_TRUE(dark.empty()) << "never lit: " << dark;
}

INSTANTIATE_TEST_SUITE_P(Previews, LightingAnimation, ::testing::Values(
    AnimationCase{"random.gif", false}, AnimationCase{"dittering.gif", false},
    AnimationCase{"raindrop.gif", false}, AnimationCase{"dia.gif", false},
    AnimationCase{"explosion.gif", false}, AnimationCase{"cycle.gif", true},
    AnimationCase{"rainbow.gif", true}, AnimationCase{"spin.gif", true},
    AnimationCase{"roller.gif", true}),
    [](const auto &info) { return QString::fromLatin1(info.param.file).section('.', 0, 0).toStdString(); });

} // namespace

// The theme's scalable icon is the same drawing as the bitmaps, not a look-alike.
TEST(AppIcon, ScalableIconDrawsLikeTheBitmap)
{
    QSvgRenderer svg(artwork::appIconSvg());
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 256, 256));
    QImage drawn(256, 256, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    {
        QPainter p(&drawn);
        svg.render(&p);
    }
    const QImage bitmap = artwork::appIcon(256).convertToFormat(QImage::Format_ARGB32);
    double difference = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb a = drawn.pixel(x, y), b = bitmap.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                          + std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
        }
    // Edges antialias a little differently; a missing or misplaced shape costs far more.
    EXPECT_LT(difference / (256 * 256 * 4), 2.0);
}
