// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fileicon.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Checks the icon fileIcon builds from a picture in the Qt resources, and from a path with no
// picture, by the sizes and pixmaps it reports.
const QString kIcon = QStringLiteral(":/images/icons/orvanta.png");

TEST(FileIcon, GivesThePicturesSizeAndPixmapsAtAnySize)
{
    const QIcon icon = fileIcon(kIcon);
    const QImage original(kIcon);
    // Stops here if the resource did not load, as the comparisons below need its size and pixels.
    ASSERT_FALSE(original.isNull());
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{original.size()});
    // Images in different formats compare unequal, so both sides are converted first.
    EXPECT_EQ(icon.pixmap(original.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              original.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const QPixmap small = icon.pixmap(QSize(32, 32));
    EXPECT_EQ(small.size(), QSize(32, 32));
}

TEST(FileIcon, AMissingFileGivesNoPicture)
{
    const QIcon icon = fileIcon(QStringLiteral(":/images/icons/missing.png"));
    EXPECT_TRUE(icon.availableSizes().isEmpty());
    EXPECT_TRUE(icon.pixmap(QSize(32, 32)).isNull());
}

} // namespace
