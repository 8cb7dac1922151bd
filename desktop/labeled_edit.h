// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only one-line display with its caption label above it. The label is
// the edit's buddy and names it for screen readers. It shows the keyboard
// focus with the window's focus ring.
//
// The display paints every one of its pixels, so the box it sits in is not
// repainted beneath it when its text changes: beneath its rounded corners it
// paints what the box shows there. That and the style's frame and background
// (antialiased rounded rectangles, most of the cost of repainting a display)
// are kept as a picture, drawn again only when the display's or the box's
// size, state, palette or scale changes; the text is the line edit's own.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStyle>

class QLabel;
class QStyleOptionFrame;

class TLabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    TLabeledEdit(const QString& caption, QWidget* parent);

    // Places the edit and its label: the label's bottom one pixel above the
    // edit, its left edge on the edit's left edge, sized to its text.
    void place(int left, int top, int width, int height);

    QLabel* editLabel() const { return label_; }

    // For tests: how often the frame's picture has been drawn.
    int panelPicturesDrawnForTesting() const { return panelPicturesDrawn_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class PanelStyle;

    // Draws the style's background and frame (PE_PanelLineEdit) over what
    // the box around shows beneath: from the kept picture where the painter
    // maps the display onto whole device pixels, else directly.
    void drawPanel(const QStyleOptionFrame& option, QPainter& painter, const QStyle& style) const;

    // Paints what the box around shows beneath the display and `margin`
    // pixels around it (its background and its own painting, none of its
    // controls), in the display's coordinates.
    void paintBeneath(QPainter& painter, int margin) const;

    // The display and the margin around it that its picture covers.
    QRect pictureArea() const;

    // Everything the frame's picture depends on: the display's look and the
    // box's beneath it.
    struct PanelLook {
        QRect rect;
        qreal scale = 0;
        QStyle::State state;
        qint64 paletteKey = 0;
        QPalette::ColorGroup colourGroup = QPalette::Active;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int lineWidth = 0;
        int midLineWidth = 0;
        int features = 0;
        int frameShape = 0;
        const QStyle* style = nullptr;
        QPoint position;
        QSize boxSize;
        qint64 boxPaletteKey = 0;
        QString boxFont;
        QString boxTitle;
        bool boxFills = false;
        bool operator==(const PanelLook&) const = default;
    };

    QLabel* label_;
    mutable QImage panel_;
    mutable PanelLook panelLook_;
    mutable int panelPicturesDrawn_ = 0;
    // The paint going on has nothing beneath the display.
    bool nothingBeneath_ = false;
};
