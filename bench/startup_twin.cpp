// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline for start-up: the main window's twin built from the toolkit's
// plain widgets, with no program logic. It has the same controls at the same
// places, the same fonts, colours and texts, the same style and icon, and the
// same pictures (the circuit picture decoded and hidden, the button glyphs, a
// white picture of the plot's size), and ends at its first completed paint
// like the program. What it leaves out is what the program adds: the cell
// model, the plot's mapping and axes, the event wiring and the program's own
// control classes. Started by bench_startup.
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QWidget>

#include "first_paint.h"
#include "look.h"
#include "white_picture.h"

namespace {

QFrame* panel(QWidget* parent, const QRect& geometry)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(1);
    frame->setGeometry(geometry);
    look::fillWithWindowColour(frame);
    return frame;
}

QGroupBox* groupBox(QWidget* parent, const QString& caption, const QRect& geometry)
{
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(geometry);
    look::setFont(box, 16, true, look::black);
    look::fillWithWindowColour(box);
    return box;
}

QLabel* legendLabel(QWidget* parent, const QString& text, QPoint at, int pixelHeight,
                    const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    look::setFont(label, pixelHeight, true, colour);
    look::fillWithWindowColour(label);
    label->move(at);
    label->adjustSize();
    return label;
}

// A read-only edit with its caption label one pixel above it.
QLineEdit* display(QWidget* parent, const QString& caption, const QString& text, QPoint at,
                   const QColor& captionColour)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setReadOnly(true);
    look::setFont(edit, 13, false, look::navy);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, look::cream);
    edit->setPalette(palette);
    edit->setGeometry(at.x(), at.y(), 111, 24);
    auto* label = new QLabel(caption, parent);
    look::setFont(label, 13, true, captionColour);
    label->setBuddy(edit);
    label->adjustSize();
    label->move(at.x(), at.y() - label->height() - 1);
    return edit;
}

void button(QWidget* parent, const QString& text, const QString& glyph, QPoint at)
{
    auto* b = new QPushButton(QIcon(glyph), text, parent);
    b->setIconSize(QSize(18, 18));
    b->setGeometry(at.x(), at.y(), 151, 25);
    look::setFont(b, 13, false, look::navy);
    b->setAutoDefault(true);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon32.png")));
    application.setStyle(QStringLiteral("Fusion"));

    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("twin"));
    window->setFixedSize(644, 585);
    look::setFont(window, 16, false, look::navy);
    look::fillWithWindowColour(window);
    auto* client = new QWidget(window);
    client->setGeometry(2, 2, 640, 581);

    QFrame* graphPanel = panel(client, {180, 130, 451, 441});
    new bench::WhitePicture(graphPanel, {10, 10, 431, 371});
    auto* plan = new QLabel(graphPanel);
    plan->setPixmap(QPixmap(QStringLiteral(":/pictures/schaltplan.png")));
    plan->setScaledContents(true);
    plan->setGeometry(230, 20, 200, 150);
    plan->hide();
    auto* slider = new QSlider(Qt::Horizontal, graphPanel);
    slider->setGeometry(10, 390, 431, 31);
    slider->setRange(0, 100);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setPageStep(2);
    slider->setFocusPolicy(Qt::StrongFocus);

    QGroupBox* legend = groupBox(client, QStringLiteral("Legende"), {0, 390, 171, 181});
    legendLabel(legend, QStringLiteral("Generatorkennlinie"), {10, 30}, 16, look::navy);
    legendLabel(legend, QStringLiteral("Lastwiderstand"), {10, 60}, 16, look::olive);
    QLabel* power = legendLabel(legend, QStringLiteral("Leistung P"), {10, 90}, 16, look::maroon);
    legendLabel(legend, QStringLiteral("ab"), {power->x() + power->width() - 3, power->y() + 10},
                11, look::maroon)
        ->raise();

    QFrame* inputPanel = panel(client, {0, 0, 631, 111});
    auto* levels = new QGroupBox(QStringLiteral("Beleuchtungsstärke"), inputPanel);
    levels->setGeometry(10, 10, 151, 91);
    look::setFont(levels, 11, true, look::black);
    look::fillWithWindowColour(levels);
    for (int i = 0; i < 6; ++i) {
        auto* item = new QRadioButton(QString::number(i + 1), levels);
        item->setGeometry(8 + (i / 3) * 70, 14 + (i % 3) * 24, 70, 24);
        item->setChecked(i == 0);
    }
    display(inputPanel, QStringLiteral("UL in V"), QStringLiteral("0,78"), {180, 30}, look::navy);
    display(inputPanel, QStringLiteral("Ik in A"), QStringLiteral("1,3"), {180, 70}, look::navy);
    display(inputPanel, QStringLiteral("MPP in W"), QStringLiteral("0"), {330, 50}, look::navy);
    button(inputPanel, QStringLiteral("&Beenden"), QStringLiteral(":/pictures/glyph_close.png"),
           {470, 70});
    button(inputPanel, QStringLiteral("&Diagramm Neu"), QStringLiteral(":/pictures/glyph_retry.png"),
           {470, 40});
    button(inputPanel, QStringLiteral("Schaltplan"), QStringLiteral(":/pictures/glyph_retry.png"),
           {470, 10});

    QGroupBox* data = groupBox(client, QStringLiteral("Daten"), {0, 120, 171, 261});
    display(data, QStringLiteral("U in V"), {}, {20, 50}, look::navy);
    display(data, QStringLiteral("I in A"), {}, {20, 110}, look::navy);
    display(data, QStringLiteral("P in W"), {}, {20, 170}, look::maroon);
    display(data, QStringLiteral("R in Ohm"), {}, {20, 230}, look::olive);
    slider->setFocus();

    const bench::FirstPaintReport report(window, argc, argv);
    window->show();
    window->activateWindow();
    return application.exec();
}
