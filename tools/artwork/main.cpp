// SPDX-License-Identifier: GPL-3.0-or-later
// orvanta-artwork: draws every picture of the program.
//   orvanta-artwork --geometry qml/keyboards/KeyGeometry.js --images images --work DIR
// PNG pictures go straight into the images folder. Animations and the icon sizes go into the
// work folder as frames, listed in DIR/manifest.txt for render.sh to assemble, since Qt
// writes neither GIF animations nor icons with several sizes.
//   orvanta-artwork --hicolor DIR --icon-name NAME
// The program icon as an icon theme wants it: DIR/SIZExSIZE/apps/NAME.png at every icon size
// and DIR/scalable/apps/NAME.svg. The build draws these; they are not kept.

#include "device/protocol/models.h"
#include "tools/artwork/animations.h"
#include "tools/artwork/geometry.h"
#include "tools/artwork/pictures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <vector>

using namespace artwork;

namespace {

// Pictures that are kept are packed hard; frames only pass on to ImageMagick.
bool save(const QImage &img, const QString &path, int quality = 0)
{
    QDir().mkpath(QFileInfo(path).path());
    if (img.save(path, "PNG", quality))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// A picture at the size it is shown: shrunk from the original, or drawn afresh where the size
// is larger than the original and the picture can be drawn at any size.
QImage shownAt(const QImage &original, QSize size, const std::function<QImage(QSize)> &redraw)
{
    if (redraw && size.width() > original.width())
        return redraw(size);
    return original.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The pictures of the main page's first frame once more, at the size the views show them and
// at twice that (name@2x.png, which Qt picks on screens of a higher pixel ratio): decoding and
// shrinking the large originals on the image thread would hold back that frame. The widths
// are the views' own; a QML test checks that each picture is shown at its decoded size.
bool saveShownPictures(const Geometry &geometry, const QDir &images)
{
    struct Shown
    {
        QString file;    // below images/shown/
        QImage original;
        int width;
        std::function<QImage(QSize)> redraw;
    };
    const Board &board68 = geometry.board68, &board104 = geometry.board104;
    const CaseStyle style68 = caseStyleFor(board68.picture), style104 = caseStyleFor(board104.picture);
    constexpr int kColumnWidth = 200 - 2 * 12;  // the device column inside its framed panel
    std::vector<Shown> shown{
        {board68.picture + ".png", boardPicture(board68, style68), board68.width,
         [&](QSize size) { return boardPicture(board68, style68, size); }},
        {board68.picture + "_Static.png", staticPicture(board68, style68), board68.width,
         [&](QSize size) { return staticPicture(board68, style68, size); }},
        {board104.picture + ".png", boardPicture(board104, style104), board104.width,
         [&](QSize size) { return boardPicture(board104, style104, size); }},
        {"TX11AmagHElogo.png", logoPicture(), 180, {}},
        {"switch.png", switchBodyPicture(), 250, {}},
        {"switch_over.png", switchTopPicture(), 250, {}},
    };
    for (const models::BoardModel &m : models::kModels) {
        const QString model = QLatin1String(m.name);
        const Board &board = m.keyCount == board104.hits.size() ? board104 : board68;
        shown.push_back({"column/" + model + ".png", boardPicture(board, caseStyleFor(model)), kColumnWidth, {}});
    }
    bool ok = true;
    for (const Shown &s : shown) {
        const QSize size(s.width, qRound(double(s.width) * s.original.height() / s.original.width()));
        const QString base = images.filePath("shown/" + s.file.section('.', 0, 0));
        ok &= save(shownAt(s.original, size, s.redraw), base + ".png");
        ok &= save(shownAt(s.original, size * 2, s.redraw), base + "@2x.png");
    }
    return ok;
}

bool writeThemeIcons(const QDir &theme, const QString &name)
{
    bool ok = true;
    for (int size : appIconSizes())
        ok &= save(appIcon(size), theme.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(name)));
    const QString svgPath = theme.filePath(QStringLiteral("scalable/apps/%1.svg").arg(name));
    QDir().mkpath(QFileInfo(svgPath).path());
    QFile svg(svgPath);
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(appIconSvg()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svgPath));
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the pictures of Orvanta."));
    parser.addHelpOption();
    const QCommandLineOption geometryOpt(QStringLiteral("geometry"), QStringLiteral("KeyGeometry.js"), QStringLiteral("file"));
    const QCommandLineOption imagesOpt(QStringLiteral("images"), QStringLiteral("images folder to fill"), QStringLiteral("dir"));
    const QCommandLineOption workOpt(QStringLiteral("work"), QStringLiteral("folder for frames and the manifest"), QStringLiteral("dir"));
    const QCommandLineOption hicolorOpt(QStringLiteral("hicolor"), QStringLiteral("icon theme folder to fill with the program icon"), QStringLiteral("dir"));
    const QCommandLineOption iconNameOpt(QStringLiteral("icon-name"), QStringLiteral("the icon's name in the theme"), QStringLiteral("name"));
    parser.addOptions({geometryOpt, imagesOpt, workOpt, hicolorOpt, iconNameOpt});
    parser.process(app);
    if (parser.isSet(hicolorOpt)) {
        if (!parser.isSet(iconNameOpt)) {
            std::fprintf(stderr, "orvanta-artwork: --hicolor needs --icon-name\n");
            return 2;
        }
        return writeThemeIcons(QDir(parser.value(hicolorOpt)), parser.value(iconNameOpt)) ? 0 : 1;
    }
    if (!parser.isSet(geometryOpt) || !parser.isSet(imagesOpt) || !parser.isSet(workOpt)) {
        std::fprintf(stderr, "orvanta-artwork: --geometry, --images and --work are required\n");
        return 2;
    }

    Geometry geometry;
    QString error;
    if (!loadGeometry(parser.value(geometryOpt), &geometry, &error)) {
        std::fprintf(stderr, "orvanta-artwork: %s\n", qPrintable(error));
        return 1;
    }
    const QDir images(parser.value(imagesOpt));
    const QDir work(parser.value(workOpt));
    bool ok = true;

    // One board picture per model, named as the device column asks for it; TX11A's and
    // NR22A's are the key views' pictures as well.
    for (const models::BoardModel &m : models::kModels) {
        const QString model = QLatin1String(m.name);
        const Board &board = m.keyCount == geometry.board104.hits.size() ? geometry.board104 : geometry.board68;
        ok &= save(boardPicture(board, caseStyleFor(model)), images.filePath(model + ".png"));
    }
    ok &= save(staticPicture(geometry.board68, caseStyleFor(geometry.board68.picture)),
               images.filePath(geometry.board68.picture + "_Static.png"));
    ok &= save(logoPicture(), images.filePath("tx11a/TX11AmagHElogo.png"));
    ok &= save(plugPicture(), images.filePath("icons/plug.png"));
    ok &= save(switchBodyPicture(), images.filePath("icons/switch.png"));
    ok &= save(switchTopPicture(), images.filePath("icons/switch_over.png"));
    ok &= save(appIcon(256), images.filePath("icons/orvanta.png"));
    ok &= saveShownPictures(geometry, images);

    QDir().mkpath(work.path());
    QFile manifestFile(work.filePath("manifest.txt"));
    if (!manifestFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(manifestFile.fileName()));
        return 1;
    }
    QTextStream manifest(&manifestFile);
    for (const Animation &a : lightingAnimations(geometry.board68)) {
        const QString dir = QFileInfo(a.file).completeBaseName();
        for (int n = 0; n < a.frameCount; ++n)
            ok &= save(a.frame(n), work.filePath(QStringLiteral("%1/%2.png").arg(dir).arg(n, 3, 10, QLatin1Char('0'))), 90);
        manifest << "gif " << a.delay << ' ' << dir << ' ' << a.file << '\n';
    }
    for (int size : appIconSizes())
        ok &= save(appIcon(size), work.filePath(QStringLiteral("icon/%1.png").arg(size, 3, 10, QLatin1Char('0'))));
    manifest << "ico icon orvanta.ico\n";
    return ok ? 0 : 1;
}
