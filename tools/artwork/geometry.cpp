// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/geometry.h"

#include "keys/layouts.h"

#include <QFile>
#include <QJSEngine>
#include <QJSValue>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace artwork {

// Reads key hit areas from a script, pairs them by index with the layout legends, and grows
// drawable keycaps from them. loadGeometry has to fill a Board first: readBoard refuses a
// displayed width of zero or less, and sourceHit divides by that width. layoutCaps then works in
// picture pixels, measures the free space around each hit area with spaces, and derives a body and
// a face from it. Key order is kept from script to caps, so one index names the same key
// throughout.
QRectF Board::sourceHit(int i) const
{
    // One factor, taken from the widths, serves both axes: a picture 1500 wide shown at 750 gives
    // 2, so a hit area at (10, 20) moves to (20, 40) and doubles in size.
    const double s = scale();
    const QRectF &h = hits.at(i);
    return QRectF(h.x() * s, h.y() * s, h.width() * s, h.height() * s);
}

namespace {

// Finds both names as properties of the global object, which top-level var declarations create but
// let and const do not. On failure the error text is set, and the board may already hold new
// picture fields.
bool readBoard(QJSEngine &engine, const char *boardName, const char *keysName,
               const std::vector<layouts::KeyDef> &legends, Board *board, QString *error)
{
    const QJSValue b = engine.globalObject().property(QLatin1String(boardName));
    const QJSValue keys = engine.globalObject().property(QLatin1String(keysName));
    if (!b.isObject() || !keys.isArray()) {
        *error = QStringLiteral("%1 or %2 missing from the key geometry").arg(boardName, keysName);
        return false;
    }
    board->picture = b.property("picture").toString();
    board->sourceWidth = b.property("sourceWidth").toInt();
    board->sourceHeight = b.property("sourceHeight").toInt();
    board->width = b.property("width").toInt();
    const int n = keys.property("length").toInt();
    // Legends are paired by index below, so the counts must match exactly. A missing numeric
    // property converts to 0, so the width tests catch absent fields too.
    if (n != int(legends.size()) || board->width <= 0 || board->sourceWidth <= 0) {
        *error = QStringLiteral("%1 has %2 keys, its layout %3").arg(keysName).arg(n).arg(legends.size());
        return false;
    }
    board->hits.clear();
    board->legends.clear();
    for (int i = 0; i < n; ++i) {
        const QJSValue k = keys.property(quint32(i));
        board->hits << QRectF(k.property("x").toNumber(), k.property("y").toNumber(),
                              k.property("w").toNumber(), k.property("h").toNumber());
        board->legends << QString::fromUtf8(legends[size_t(i)].legend);
    }
    return true;
}

struct Span
{
    double lo, hi;
};

// Length shared by two spans, negative when they are apart: 0..10 and 15..20 give 10 - 15 = -5.
double overlap(Span a, Span b) { return std::min(a.hi, b.hi) - std::max(a.lo, b.lo); }

// Takes a copy because it sorts. An even count yields the upper of the two middle values, so 2, 4,
// 6, 8 gives 6; an empty list gives 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Free space from each hit area to its nearest neighbour on one side (negative: none). A
// neighbour must share at least half of the smaller key's extent across the direction.
std::vector<double> spaces(const QVector<QRectF> &r, bool horizontal, bool before)
{
    std::vector<double> out(size_t(r.size()), -1);
    for (int i = 0; i < r.size(); ++i) {
        // Spans run across the search direction: neighbours to the left or right are matched by
        // their vertical extent, those above or below by their horizontal one.
        const Span across_i = horizontal ? Span{r[i].top(), r[i].bottom()} : Span{r[i].left(), r[i].right()};
        for (int j = 0; j < r.size(); ++j) {
            if (i == j)
                continue;
            const Span across_j = horizontal ? Span{r[j].top(), r[j].bottom()} : Span{r[j].left(), r[j].right()};
            const double minExtent = std::min(across_i.hi - across_i.lo, across_j.hi - across_j.lo);
            // For heights of 40 and 60 the limit is 20: a shared 20 still counts as a neighbour,
            // 19 does not.
            if (overlap(across_i, across_j) < minExtent / 2)
                continue;
            double d;
            if (horizontal)
                d = before ? r[i].left() - r[j].right() : r[j].left() - r[i].right();
            else
                d = before ? r[i].top() - r[j].bottom() : r[j].top() - r[i].bottom();
            // A negative distance means the other key overlaps or lies on the opposite side.
            // Touching keys give 0, which is a real space and distinct from the -1 for none.
            if (d >= 0 && (out[size_t(i)] < 0 || d < out[size_t(i)]))
                out[size_t(i)] = d;
        }
    }
    return out;
}

} // namespace

bool loadGeometry(const QString &scriptPath, Geometry *out, QString *error)
{
    QFile f(scriptPath);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(scriptPath);
        return false;
    }
    // The script is a QML library; its pragma line is not plain JavaScript.
    QString source = QString::fromUtf8(f.readAll());
    // Multiline mode lets ^ match at every line start, so .import lines go as well, and names they
    // would have brought in are undefined in the script.
    source.remove(QRegularExpression(QStringLiteral("^\\s*\\.(pragma|import)[^\\n]*"),
                                     QRegularExpression::MultilineOption));
    QJSEngine engine;
    const QJSValue result = engine.evaluate(source, scriptPath);
    if (result.isError()) {
        *error = QStringLiteral("%1: %2").arg(scriptPath, result.toString());
        return false;
    }
    // Stops at the first board that fails, which leaves board104 untouched when board68 is
    // refused.
    return readBoard(engine, "board68", "keys68", layouts::keys68(), &out->board68, error)
        && readBoard(engine, "board104", "keys104", layouts::keys104(), &out->board104, error);
}

QString printedLegend(const QString &legend)
{
    // Both ends are anchored, so only whole legends change: "LShift" becomes "Shift" and "Num 7"
    // becomes "7", while a plain "Num" stays.
    static const QRegularExpression arrow(QStringLiteral("^(Up|Down|Left|Right) Arrow$"));
    static const QRegularExpression keypad(QStringLiteral("^Num (.+)$"));
    static const QRegularExpression sided(QStringLiteral("^[LR](Shift|Ctrl|Alt|Win)$"));
    QRegularExpressionMatch m = arrow.match(legend);
    if (m.hasMatch()) {
        const QString dir = m.captured(1);
        return dir == QLatin1String("Up") ? QStringLiteral("\u2191")
             : dir == QLatin1String("Down") ? QStringLiteral("\u2193")
             : dir == QLatin1String("Left") ? QStringLiteral("\u2190") : QStringLiteral("\u2192");
    }
    if ((m = keypad.match(legend)).hasMatch())
        return m.captured(1);
    if ((m = sided.match(legend)).hasMatch())
        return m.captured(1);
    return legend;
}

namespace {
// Needs both legends: "Num 7" prints one character and counts as Alpha, but "Up Arrow" also prints
// one and must stay a Modifier. "F1" prints two, so it is a Modifier.
Tone toneOf(const QString &legend, const QString &printed)
{
    if (legend == QLatin1String("Esc"))
        return Tone::Accent;
    const bool arrowKey = legend.endsWith(QLatin1String(" Arrow"));
    if ((printed.size() == 1 && !arrowKey) || legend == QLatin1String("Space"))
        return Tone::Alpha;
    return Tone::Modifier;
}
} // namespace

QVector<Cap> layoutCaps(const Board &board, const CapOptions &o)
{
    QVector<QRectF> hits;
    for (int i = 0; i < board.hits.size(); ++i)
        hits << board.sourceHit(i);

    const std::vector<double> left = spaces(hits, true, true), right = spaces(hits, true, false);
    const std::vector<double> up = spaces(hits, false, true), down = spaces(hits, false, false);
    // A regular spacing in each direction, for keys at the edge or beside a wider gap.
    std::vector<double> hs, vs;
    for (double d : left)
        if (d >= 0)
            hs.push_back(d);
    for (double d : up)
        if (d >= 0)
            vs.push_back(d);
    // Medians keep a few wide gaps between key blocks from setting the regular spacing.
    const double regularH = median(hs), regularV = median(vs);
    // Where rows stand close (the full-size board) a narrower gap leaves the caps room for
    // their walls.
    const double gap = std::min(o.gap, regularV / 5);

    // Trace with regular 20 and gap 4: a space of 20 gives a reach of 8, so two facing caps leave
    // 4 free. A space of 100 would give 48 but is held to 10, and a side without neighbour gets 8.
    auto reach = [&](double space, double regular) {
        const double most = regular / 2 - gap / 2 + 2;
        return space < 0 ? regular / 2 - gap / 2 : std::min(space / 2 - gap / 2, most);
    };
    // With a reach of 8 and default limits the face extends 3.2 sideways, 4 up and 2.4 down, which
    // leaves the widest wall at the bottom. std::clamp requires minMargin not to exceed maxMargin.
    auto margin = [&](double r, double share) { return std::clamp(r * share, o.minMargin, o.maxMargin); };

    QVector<Cap> caps;
    for (int i = 0; i < hits.size(); ++i) {
        const QRectF &h = hits[i];
        const size_t k = size_t(i);
        const double l = reach(left[k], regularH), r = reach(right[k], regularH);
        const double t = reach(up[k], regularV), b = reach(down[k], regularV);
        Cap c;
        c.hit = h;
        c.body = h.adjusted(-l, -t, r, b);
        // The face sits a little towards the top, as on a cap seen slightly from the front.
        c.face = h.adjusted(-margin(l, 0.4), -margin(t, 0.5), margin(r, 0.4), margin(b, 0.3));
        c.legend = printedLegend(board.legends.at(i));
        c.tone = toneOf(board.legends.at(i), c.legend);
        caps << c;
    }
    return caps;
}

// Unites bodies, the outline that drawing fills, rather than hit areas. An empty list returns a
// null rectangle.
QRectF capBounds(const QVector<Cap> &caps)
{
    QRectF r;
    for (const Cap &c : caps)
        r = r.isNull() ? c.body : r.united(c.body);
    return r;
}

} // namespace artwork
