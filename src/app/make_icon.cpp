// Paints the window icon: an open book on a green tile with a crescent above it.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.png\n");
        return 2;
    }
    constexpr int size = 256;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Tile
    QLinearGradient tile(0, 0, 0, size);
    tile.setColorAt(0, QColor(0x1b, 0x7a, 0x4b));
    tile.setColorAt(1, QColor(0x0b, 0x4d, 0x2e));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, size - 16, size - 16), 44, 44);

    // Open book: two pages meeting at a spine
    const QColor page(0xfb, 0xf6, 0xe4);
    const QColor edge(0xd9, 0xb8, 0x5c);
    for (int side : {-1, 1}) {
        QPainterPath leaf;
        leaf.moveTo(128, 118);
        leaf.cubicTo(128 + side * 30, 100, 128 + side * 70, 100, 128 + side * 98, 112);
        leaf.lineTo(128 + side * 98, 202);
        leaf.cubicTo(128 + side * 70, 190, 128 + side * 30, 190, 128, 208);
        leaf.closeSubpath();
        p.setBrush(page);
        p.setPen(QPen(edge, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(leaf);
        // Lines of text on the page
        p.setPen(QPen(QColor(0x0b, 0x4d, 0x2e, 150), 4, Qt::SolidLine, Qt::RoundCap));
        for (int line = 0; line < 4; ++line) {
            const qreal y = 130 + line * 17;
            p.drawLine(QPointF(128 + side * 20, y + 4), QPointF(128 + side * 80, y - 2));
        }
    }

    // Crescent: a gold disc with a disc of the tile's colour cut out of it
    QPainterPath moon;
    moon.addEllipse(QPointF(128, 62), 34, 34);
    QPainterPath cut;
    cut.addEllipse(QPointF(144, 54), 30, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    p.drawPath(moon.subtracted(cut));
    p.end();

    if (!image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
