// SPDX-License-Identifier: GPL-3.0-or-later
// What software centres learn from the installed metadata: the boards they offer the program
// for, against the model table the program itself discovers boards by, its version, and its
// screenshots.

#include "device/protocol/models.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMap>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

QString hex4(quint32 v) { return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')); }

struct Image
{
    QString language;   // empty: the default, English
    QString file;       // the last part of its address
    QSize size;         // as declared
};

struct Metainfo
{
    QStringList modaliases;
    QStringList releases;
    QList<QList<Image>> screenshots;
};

Metainfo readMetainfo()
{
    Metainfo m;
    QXmlStreamReader xml(readAll(QStringLiteral(ORVANTA_METAINFO)));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("modalias"))
            m.modaliases << xml.readElementText();
        else if (xml.name() == QLatin1String("release"))
            m.releases << xml.attributes().value(QLatin1String("version")).toString();
        else if (xml.name() == QLatin1String("screenshot"))
            m.screenshots.append(QList<Image>());
        else if (xml.name() == QLatin1String("image") && !m.screenshots.isEmpty()) {
            const QXmlStreamAttributes a = xml.attributes();
            Image image{a.value(QLatin1String("xml:lang")).toString(), {},
                        QSize(a.value(QLatin1String("width")).toInt(), a.value(QLatin1String("height")).toInt())};
            image.file = xml.readElementText().section(QLatin1Char('/'), -1);
            m.screenshots.last().append(image);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return m;
}

} // namespace

TEST(Metainfo, OneModaliasPerBoardOfTheModelTable)
{
    QStringList expected;
    for (const models::BoardModel &b : models::kModels)
        expected << QStringLiteral("usb:v%1p%2d*").arg(hex4(models::kVendorId).toUpper(), hex4(b.pid).toUpper());
    QStringList got = readMetainfo().modaliases;
    got.sort();
    expected.sort();
    EXPECT_EQ(got.join(' ').toStdString(), expected.join(' ').toStdString());
}

TEST(Metainfo, ReleaseIsTheProgramVersion)
{
    EXPECT_EQ(readMetainfo().releases.join(' ').toStdString(), ORVANTA_VERSION);
}

// Each screenshot in English and in Chinese, each a picture of packaging/screenshots of the size
// the metadata declares, and no picture there that the metadata leaves out.
TEST(Metainfo, ScreenshotsInBothLanguagesAreTheShippedPictures)
{
    const QDir dir(QStringLiteral(ORVANTA_SCREENSHOTS_DIR));
    const Metainfo m = readMetainfo();
    ASSERT_FALSE(m.screenshots.isEmpty());
    QStringList named;
    for (const QList<Image> &shot : m.screenshots) {
        QMap<QString, QString> byLanguage;
        for (const Image &image : shot) {
            byLanguage.insert(image.language, image.file);
            named << image.file;
            const QSize actual = QImageReader(dir.filePath(image.file)).size();
            EXPECT_EQ(actual, image.size) << image.file.toStdString() << " is " << actual.width() << "x" << actual.height();
        }
        EXPECT_EQ(byLanguage.keys(), (QStringList{"", "zh-CN"})) << shot.value(0).file.toStdString();
    }
    named.sort();
    EXPECT_EQ(named, dir.entryList({"*.png"}, QDir::Files, QDir::Name));
}
