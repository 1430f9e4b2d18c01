// Paints the application icon: an open book on a green tile with a crescent above it.
//
//   make_icon WINDOW_ICON.png HICOLOR_DIR APP_ID
//
// writes the window icon (256 px) and the icon theme's copies: HICOLOR_DIR/NxN/apps/APP_ID.png at
// the usual sizes and HICOLOR_DIR/scalable/apps/APP_ID.svg, all from the one drawing below.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cstdio>

namespace {

constexpr int kDesign = 256; // the drawing's own coordinate square
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Draws the icon into a square of `size` device units. Below 32 px the lines of text on the pages
// only smear, so they are left out there.
void paint_icon(QPainter &p, qreal size, bool with_text_lines)
{
    p.save();
    p.scale(size / kDesign, size / kDesign);
    p.setRenderHint(QPainter::Antialiasing);

    // Tile
    QLinearGradient tile(0, 0, 0, kDesign);
    tile.setColorAt(0, QColor(0x1b, 0x7a, 0x4b));
    tile.setColorAt(1, QColor(0x0b, 0x4d, 0x2e));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, kDesign - 16, kDesign - 16), 44, 44);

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
        if (!with_text_lines)
            continue;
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
    p.restore();
}

bool write_png(const QString &path, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paint_icon(p, size, size >= 32);
    p.end();
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path);
}

bool write_svg(const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(kDesign, kDesign));
    svg.setViewBox(QRect(0, 0, kDesign, kDesign));
    svg.setTitle(QStringLiteral("Nurvelo"));
    svg.setDescription(QStringLiteral("An open book under a crescent on a green tile"));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    paint_icon(p, kDesign, true);
    if (!p.end())
        return false;
    // The generator sizes the drawing in millimetres; an icon is sized in pixels.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    text.replace(QRegularExpression(QStringLiteral("width=\"[0-9.]+mm\" height=\"[0-9.]+mm\"")),
                 QStringLiteral("width=\"%1\" height=\"%1\"").arg(kDesign));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon WINDOW_ICON.png HICOLOR_DIR APP_ID\n");
        return 2;
    }
    const QString window_icon = QString::fromLocal8Bit(argv[1]);
    const QString hicolor = QString::fromLocal8Bit(argv[2]);
    const QString app_id = QString::fromLocal8Bit(argv[3]);

    QStringList failed;
    if (!write_png(window_icon, kDesign))
        failed << window_icon;
    for (int size : kSizes) {
        const QString path
            = QStringLiteral("%1/%2x%2/apps/%3.png").arg(hicolor).arg(size).arg(app_id);
        if (!write_png(path, size))
            failed << path;
    }
    const QString svg = QStringLiteral("%1/scalable/apps/%2.svg").arg(hicolor, app_id);
    if (!write_svg(svg))
        failed << svg;
    for (const QString &path : failed)
        std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(path));
    return failed.isEmpty() ? 0 : 1;
}
