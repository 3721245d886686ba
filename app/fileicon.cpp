// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fileicon.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace {

// Supplies an icon from a picture file that is decoded at the first request for a pixmap and then
// kept, other sizes being scaled from the full picture.
class FileIconEngine : public QIconEngine
{
public:
    explicit FileIconEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const QPixmap &full = picture();
        // A picture that failed to load is returned as the null pixmap it is. Scaling keeps the
        // proportions: a 64x32 picture asked for at 32x32 comes out as 32x16.
        if (full.isNull() || full.size() == size)
            return full;
        return full.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) const override
    {
        // The header gives the size without decoding the picture.
        const QSize size = QImageReader(m_path).size();
        return size.isValid() ? QList<QSize>{size} : QList<QSize>{};
    }

    QIconEngine *clone() const override { return new FileIconEngine(m_path); }

private:
    const QPixmap &picture()
    {
        if (!m_loaded) {
            // Set before loading, so an unreadable file is tried once and not at each request.
            m_loaded = true;
            m_picture.load(m_path);
        }
        return m_picture;
    }

    const QString m_path;
    QPixmap m_picture;
    bool m_loaded = false;
};

} // namespace

QIcon fileIcon(const QString &path)
{
    return QIcon(new FileIconEngine(path));
}
