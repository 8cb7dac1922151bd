// SPDX-License-Identifier: GPL-3.0-or-later
#include "labeled_edit.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <cmath>

#include "device_pixels.h"
#include "look.h"

namespace {
constexpr int labelSpacing = 1;
// Window pixels around the frame's picture.
constexpr int panelMargin = 2;

// The pixel format of what the painter paints on, for the picture: its
// antialiased edges are then blended in the same format as the style's
// drawing directly on the screen's picture would be.
QImage::Format pictureFormat(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    if (device != nullptr && device->devType() == QInternal::Image) {
        const QImage::Format format = static_cast<const QImage*>(device)->format();
        if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
            return format;
    }
    return QImage::Format_ARGB32_Premultiplied;
}
}  // namespace

// The application's style for the displays, with their background and frame
// drawn by the display itself (from its picture); everything else is the
// style's own. One for all displays made under the same application style.
class TLabeledEdit::PanelStyle : public QProxyStyle {
public:
    explicit PanelStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* display = qobject_cast<const TLabeledEdit*>(widget);
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element == PE_PanelLineEdit && display != nullptr && frame != nullptr && painter != nullptr) {
            display->drawPanel(*frame, *painter, *baseStyle());
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    // The shared style, made anew when the application's style has changed;
    // none where the application's style cannot be made a second time (the
    // display then paints as a plain line edit).
    static QStyle* shared()
    {
        static QPointer<PanelStyle> style;
        if (style.isNull() || style->baseStyle()->name() != QApplication::style()->name()) {
            QStyle* base = QStyleFactory::create(QApplication::style()->name());
            if (base == nullptr)
                return nullptr;
            style = new PanelStyle(base);
            style->setParent(QCoreApplication::instance());
        }
        return style;
    }
};

TLabeledEdit::TLabeledEdit(const QString& caption, QWidget* parent)
    : QLineEdit(parent), label_(new QLabel(caption, parent))
{
    setReadOnly(true);
    label_->setBuddy(this);
    setAccessibleName(caption);
    if (QStyle* style = PanelStyle::shared()) {
        setStyle(style);
        // drawPanel paints every pixel, beneath the corners what the box
        // shows there (but where the display does not lie on whole device
        // pixels: paintEvent).
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

void TLabeledEdit::place(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    label_->adjustSize();
    label_->move(left, top - label_->height() - labelSpacing);
}

void TLabeledEdit::paintBeneath(QPainter& painter, int margin) const
{
    QWidget* const box = parentWidget();
    const QRect area = rect().adjusted(-margin, -margin, margin, margin);
    if (box == nullptr || !box->autoFillBackground()) {
        painter.fillRect(area, look::colourBeneath(this));
        return;
    }
    // The box alone, without its controls, as it paints itself there.
    box->render(&painter, area.topLeft(), QRegion(area.translated(pos())), QWidget::DrawWindowBackground);
}

void TLabeledEdit::drawPanel(const QStyleOptionFrame& option, QPainter& painter, const QStyle& style) const
{
    if (option.rect != rect() || !device_pixels::onWholePixels(painter, pictureArea())) {
        // Drawn directly, over what the box painted beneath; where it did
        // not (the first paint after the display came to lie on part device
        // pixels, see paintEvent), over the box's colour until the box is
        // repainted.
        if (nothingBeneath_)
            painter.fillRect(QRectF(rect()).adjusted(-1, -1, 1, 1), look::colourBeneath(this));
        style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
        return;
    }
    const QWidget* const box = parentWidget();
    const qreal scale = painter.deviceTransform().m11();
    const PanelLook look{option.rect,
                         scale,
                         option.state,
                         option.palette.cacheKey(),
                         option.palette.currentColorGroup(),
                         option.direction,
                         option.lineWidth,
                         option.midLineWidth,
                         int(option.features),
                         int(option.frameShape),
                         &style,
                         pos(),
                         box != nullptr ? box->size() : QSize(),
                         box != nullptr ? box->palette().cacheKey() : 0,
                         box != nullptr ? box->font().key() : QString(),
                         box != nullptr ? box->property("title").toString() : QString(),
                         box != nullptr && box->autoFillBackground()};
    if (panel_.isNull() || !(look == panelLook_)) {
        // The picture in device pixels: what the box shows beneath, and over
        // it the style's background and frame, painted as a painter on the
        // widget would paint them (font, pen and background taken from the
        // widget); then shown one to one. The margin keeps the frame away
        // from the picture's edges, where the raster engine might fill a
        // path in another way.
        const QSize size = (option.rect.size() + QSize(2 * panelMargin, 2 * panelMargin)) * scale;
        QImage picture(size, pictureFormat(painter));
        picture.setDevicePixelRatio(scale);
        {
            QPainter p(&picture);
            p.translate(QPoint(panelMargin, panelMargin));
            paintBeneath(p, panelMargin);
            p.setFont(font());
            p.setPen(QPen(palette().brush(foregroundRole()), 1));
            p.setBrush(QBrush());
            p.setBackground(palette().brush(backgroundRole()));
            p.setLayoutDirection(layoutDirection());
            style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
        }
        picture.setDevicePixelRatio(1);
        panel_ = picture;
        panelLook_ = look;
        ++panelPicturesDrawn_;
    }
    device_pixels::draw(painter, panel_, option.rect, option.rect.topLeft() - QPoint(panelMargin, panelMargin));
}

QRect TLabeledEdit::pictureArea() const
{
    return rect().adjusted(-panelMargin, -panelMargin, panelMargin, panelMargin);
}

// The window's scale is known once it is shown: the mark is right before the
// first paint, and the box needs no second one.
void TLabeledEdit::showEvent(QShowEvent* event)
{
    device_pixels::keepOpaqueOnWholePixels(this, pictureArea());
    QLineEdit::showEvent(event);
}

void TLabeledEdit::paintEvent(QPaintEvent* event)
{
    nothingBeneath_ = device_pixels::keepOpaqueOnWholePixels(this, pictureArea());
    QLineEdit::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    look::drawFocusRing(painter, rect(), palette());
}
