#include "ui/common/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <initializer_list>

namespace glyfana {
namespace {

const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kFolderFront(255, 255, 0);
const QColor kFolderBack(192, 160, 0);
const QColor kFolderEdge(96, 80, 0);

// One band around the character's face: its colour and how far it reaches beyond the band inside.
struct Outline
{
    QColor colour;
    qreal width;
};

// The character 文 ("letter") as centre lines in a unit square: a dot, a bar and two crossing
// sweeps, so that its middle is solid face colour at every size.
QPainterPath characterStrokes()
{
    QPainterPath path;
    path.moveTo(0.50, 0.00);
    path.lineTo(0.50, 0.10);
    path.moveTo(0.04, 0.30);
    path.lineTo(0.96, 0.30);
    path.moveTo(0.28, 0.30);
    path.quadTo(0.42, 0.78, 0.98, 1.00);
    path.moveTo(0.72, 0.30);
    path.quadTo(0.58, 0.78, 0.02, 1.00);
    return path;
}

// Draws the character in box like the program's own lettering: the outlines from the outermost
// inwards (listed innermost first), then the face.
void paintOutlinedCharacter(QPainter &painter, const QRectF &box, qreal faceWidth, const QColor &face,
                            std::initializer_list<Outline> outlines)
{
    const QPainterPath strokes = QTransform::fromTranslate(box.left(), box.top())
                                     .scale(box.width(), box.height())
                                     .map(characterStrokes());
    std::vector<std::pair<QColor, qreal>> bands;
    qreal width = faceWidth;
    bands.emplace_back(face, width);
    for (const Outline &outline : outlines) {
        width += 2 * outline.width;
        bands.emplace_back(outline.colour, width);
    }
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (auto band = bands.rbegin(); band != bands.rend(); ++band) {
        painter.setPen(QPen(band->first, band->second, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(strokes);
    }
    painter.restore();
}

// A side × side picture for a screen of the given whole ratio: that many device pixels to each
// logical one, so the same drawing lands on all of them.
QPixmap transparentPixmap(int side, int ratio = 1)
{
    QPixmap pixmap(side * ratio, side * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap frameIconPixmap(int side)
{
    QPixmap pixmap = transparentPixmap(side);
    QPainter painter(&pixmap);
    // Smooth edges only where there are pixels enough; small icons stay crisp in few colours.
    painter.setRenderHint(QPainter::Antialiasing, side >= 32);
    const qreal scale = side / 32.0;
    const qreal margin = 5 * scale;
    paintOutlinedCharacter(painter, QRectF(margin, margin, side - 2 * margin, side - 2 * margin), 3.5 * scale,
                           kRed, {{kWhite, 1.75 * scale}, {kBlue, 1.75 * scale}});
    return pixmap;
}

// A red character outlined in white on a blue square of groundSide pixels in a 16 × 16 picture.
QPixmap characterOnBlue(int groundSide, int ratio)
{
    QPixmap pixmap = transparentPixmap(16, ratio);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, groundSide, groundSide, kBlue);
    const qreal margin = groundSide / 5.0;
    paintOutlinedCharacter(painter, QRectF(margin, margin, groundSide - 2 * margin, groundSide - 2 * margin),
                           2.0, kRed, {{kWhite, 1.0}});
    return pixmap;
}

// A folder seen from the front with its flap tipped forward, its back's top edge at row top.
void paintOpenFolder(QPainter &painter, int top)
{
    painter.setPen(kFolderEdge);
    painter.setBrush(kFolderBack);
    painter.drawPolygon(
        QPolygon({{0, top + 1}, {1, top}, {4, top}, {5, top + 1}, {12, top + 1}, {12, 14}, {0, 14}}));
    painter.setBrush(kFolderFront);
    const int flapTop = top + 4;
    painter.drawPolygon(QPolygon({{0, 14}, {3, flapTop}, {15, flapTop}, {12, 14}}));
}

QPixmap openFolderPixmap(bool withArrow, int ratio)
{
    QPixmap pixmap = transparentPixmap(16, ratio);
    QPainter painter(&pixmap);
    paintOpenFolder(painter, withArrow ? 6 : 3);
    if (withArrow) {
        painter.setPen(kBlack);
        painter.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(5, 5);
        arc.cubicTo(6, 0, 11, 0, 13, 3);
        painter.drawPath(arc);
        painter.setBrush(kBlack);
        painter.drawPolygon(QPolygon({{11, 3}, {15, 3}, {13, 5}}));
    }
    return pixmap;
}

QPixmap floppyPixmap(int ratio)
{
    QPixmap pixmap = transparentPixmap(16, ratio);
    QPainter painter(&pixmap);
    const QColor body(0, 0, 128);
    painter.setPen(kBlack);
    painter.setBrush(body);
    painter.drawPolygon(QPolygon({{1, 1}, {13, 1}, {14, 2}, {14, 14}, {1, 14}}));
    painter.fillRect(4, 2, 7, 4, QColor(208, 208, 208));
    painter.fillRect(8, 3, 2, 2, body);
    painter.fillRect(3, 8, 10, 6, kWhite);
    painter.fillRect(4, 10, 8, 1, QColor(128, 128, 128));
    painter.fillRect(4, 12, 8, 1, QColor(128, 128, 128));
    return pixmap;
}

QPixmap handPixmap()
{
    QPainterPath hand;
    hand.addRoundedRect(QRectF(10, 1, 4, 18), 2, 2); // the pointing finger; its tip is the hot spot
    QPainterPath fist;
    fist.setFillRule(Qt::WindingFill);
    fist.addRoundedRect(QRectF(14, 10, 4, 10), 2, 2);
    fist.addRoundedRect(QRectF(18, 11, 4, 10), 2, 2);
    fist.addRoundedRect(QRectF(22, 13, 4, 9), 2, 2);
    fist.addRoundedRect(QRectF(8, 17, 18, 12), 4, 4);
    QPainterPath thumb;
    thumb.moveTo(10, 20);
    thumb.lineTo(6, 15);
    thumb.quadTo(3, 16, 5, 19);
    thumb.lineTo(9, 26);
    thumb.closeSubpath();
    hand = hand.united(fist).united(thumb).simplified();

    QPixmap pixmap = transparentPixmap(32);
    QPainter painter(&pixmap);
    painter.setPen(kBlack);
    painter.setBrush(kWhite);
    painter.drawPath(hand);
    painter.drawLine(14, 13, 14, 18);
    painter.drawLine(18, 14, 18, 18);
    painter.drawLine(22, 15, 22, 18);
    return pixmap;
}

// The character with a margin of ground around it and corner marks drawn close about it: a picture
// cut to its lettering.
QPixmap fitToLetteringPixmap(int ratio)
{
    QPixmap pixmap = transparentPixmap(16, ratio);
    QPainter painter(&pixmap);
    painter.fillRect(2, 2, 12, 12, kBlue);
    paintOutlinedCharacter(painter, QRectF(4, 4, 8, 8), 1.5, kRed, {{kWhite, 1.0}});
    painter.setPen(kBlack);
    for (const QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)}) {
        const int dx = corner.x() == 0 ? 1 : -1;
        const int dy = corner.y() == 0 ? 1 : -1;
        painter.drawLine(corner, corner + QPoint(3 * dx, 0));
        painter.drawLine(corner, corner + QPoint(0, 3 * dy));
    }
    return pixmap;
}

} // namespace

QIcon iconAtRatios(const std::function<QPixmap(int ratio)> &draw)
{
    // Screens of ratios between take the larger drawing, reduced smoothly.
    QIcon icon;
    for (const int ratio : {1, 2})
        icon.addPixmap(draw(ratio));
    return icon;
}

namespace {

} // namespace

QIcon glyfanaIcon()
{
    QIcon icon;
    icon.addPixmap(frameIconPixmap(32));
    icon.addPixmap(frameIconPixmap(16));
    icon.addPixmap(frameIconPixmap(64));
    return icon;
}

QIcon openFolderArrowIcon()
{
    return iconAtRatios([](int ratio) { return openFolderPixmap(true, ratio); });
}

QIcon floppyIcon()
{
    return iconAtRatios(&floppyPixmap);
}

QIcon letteringSampleIcon()
{
    return iconAtRatios([](int ratio) { return characterOnBlue(15, ratio); });
}

QIcon openFolderIcon()
{
    return iconAtRatios([](int ratio) { return openFolderPixmap(false, ratio); });
}

QIcon imageWindowIcon()
{
    return iconAtRatios([](int ratio) { return characterOnBlue(16, ratio); });
}

QIcon fitToLetteringIcon()
{
    return iconAtRatios(&fitToLetteringPixmap);
}

QCursor handCursor()
{
    return QCursor(handPixmap(), 12, 1);
}

} // namespace glyfana
