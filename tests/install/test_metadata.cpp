// What software centres learn from the installed metadata: the boards they offer the program
// for, against the model table the program itself discovers boards by, and its version.

#include "device/protocol/models.h"

#include <QFile>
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

struct Metainfo
{
    QStringList modaliases;
    QStringList releases;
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
