// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline for start-up: the main window's twin built from the toolkit's
// plain widgets, with no program logic. It has the same controls at the same
// places, the same fonts, colours and texts, the same style and icon, and the
// same pictures (the circuit picture decoded and hidden, the button glyphs, a
// white picture of the plot's size), and ends at its first completed paint
// like the program. What it leaves out is what the program adds: the cell
// model, the plot's mapping and axes, the event wiring and the program's own
// control classes. Its controls come from the window's layout table, as the
// program's do. Started by bench_startup.
#include <QApplication>
#include <QFile>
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

#include <map>
#include <string_view>

#include "first_paint.h"
#include "look.h"
#include "pictures.h"
#include "window_layout.h"
#include "white_picture.h"

namespace {

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QRect geometryOf(const layout::Control& c)
{
    return {c.left, c.top, c.width, c.height};
}

QFrame* panel(QWidget* parent, const layout::Control& c)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(1);
    frame->setGeometry(geometryOf(c));
    look::fillWithWindowColour(frame);
    return frame;
}

QGroupBox* groupBox(QWidget* parent, const layout::Control& c)
{
    auto* box = new QGroupBox(text(c.caption), parent);
    box->setGeometry(geometryOf(c));
    look::setFont(box, c.font.pixelHeight, c.font.bold, QColor::fromRgb(c.colour));
    look::fillWithWindowColour(box);
    return box;
}

QLabel* legendLabel(QWidget* parent, const layout::Control& c, QPoint at)
{
    auto* label = new QLabel(text(c.caption), parent);
    look::setFont(label, c.font.pixelHeight, c.font.bold, QColor::fromRgb(c.colour));
    look::fillWithWindowColour(label);
    label->move(at);
    label->adjustSize();
    return label;
}

// A read-only edit with its caption label one pixel above it.
QLineEdit* display(QWidget* parent, const layout::Control& c, const QString& shown)
{
    auto* edit = new QLineEdit(shown, parent);
    edit->setReadOnly(true);
    look::setFont(edit, layout::displayFont.pixelHeight, layout::displayFont.bold,
                  QColor::fromRgb(layout::displayTextColour));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, look::cream);
    edit->setPalette(palette);
    edit->setGeometry(geometryOf(c));
    auto* label = new QLabel(text(c.caption), parent);
    look::setFont(label, layout::displayCaptionFont.pixelHeight, layout::displayCaptionFont.bold,
                  QColor::fromRgb(c.colour));
    label->setBuddy(edit);
    label->adjustSize();
    label->move(c.left, c.top - label->height() - layout::displayCaptionSpacing);
    return edit;
}

void button(QWidget* parent, const layout::Control& c)
{
    const char* glyph = c.glyph == layout::Glyph::Close ? kennlinien::pictures::closeGlyphPath
                                                         : kennlinien::pictures::retryGlyphPath;
    auto* b = new QPushButton(QIcon(QString::fromLatin1(glyph)), text(c.caption), parent);
    b->setIconSize(QSize(layout::buttonGlyphSize, layout::buttonGlyphSize));
    b->setGeometry(geometryOf(c));
    look::setFont(b, c.font.pixelHeight, c.font.bold, QColor::fromRgb(c.colour));
    b->setAutoDefault(true);
}

QGroupBox* levels(QWidget* parent, const layout::Control& c)
{
    QGroupBox* box = groupBox(parent, c);
    const layout::RadioCells& cells = layout::levelCells;
    for (int i = 0; i < 6; ++i) {
        auto* item = new QRadioButton(QString::number(i + 1), box);
        const int column = i / (6 / cells.columns);
        const int row = i % (6 / cells.columns);
        item->setGeometry(cells.left + column * cells.columnStep, cells.top + row * cells.rowStep, cells.width,
                          cells.height);
        item->setChecked(i == 0);
    }
    return box;
}

// What the program's displays show at its first paint: level 1's values.
QString shownAtStart(std::string_view name)
{
    if (name == "LabeledEdit_UL")
        return QStringLiteral("0,78");
    if (name == "LabeledEdit_Ik")
        return QStringLiteral("1,3");
    if (name == "LabeledEdit_MPP")
        return QStringLiteral("0");
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // A twin without its pictures would start faster than it should.
    for (const char* path : {kennlinien::pictures::circuitPath, kennlinien::pictures::closeGlyphPath,
                             kennlinien::pictures::retryGlyphPath, kennlinien::pictures::iconPath}) {
        if (!QFile::exists(QString::fromLatin1(path)))
            qFatal("startup_twin: %s is not embedded", path);
    }
    application.setWindowIcon(QIcon(QString::fromLatin1(kennlinien::pictures::iconPath)));
    application.setStyle(QStringLiteral("Fusion"));

    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("twin"));
    window->setFixedSize(layout::clientWidth + 2 * layout::innerBorder, layout::clientHeight + 2 * layout::innerBorder);
    look::setFont(window, layout::windowFont.pixelHeight, layout::windowFont.bold, look::navy);
    look::fillWithWindowColour(window);
    auto* client = new QWidget(window);
    client->setGeometry(layout::innerBorder, layout::innerBorder, layout::clientWidth, layout::clientHeight);

    // Every control of the table, in its order, inside its parent.
    std::map<std::string_view, QWidget*> made{{"", client}};
    QWidget* slider = nullptr;
    QLabel* lastLegend = nullptr;
    for (const layout::Control& c : layout::controls) {
        QWidget* parent = made.at(c.parent);
        QWidget* widget = nullptr;
        switch (c.kind) {
        case layout::Kind::Panel:
            widget = panel(parent, c);
            break;
        case layout::Kind::GroupBox:
            widget = groupBox(parent, c);
            break;
        case layout::Kind::Plot:
            widget = new bench::WhitePicture(parent, geometryOf(c));
            break;
        case layout::Kind::CircuitPicture: {
            auto* plan = new QLabel(parent);
            plan->setPixmap(QPixmap(QString::fromLatin1(kennlinien::pictures::circuitPath)));
            plan->setScaledContents(true);
            plan->setGeometry(geometryOf(c));
            plan->hide();
            widget = plan;
            break;
        }
        case layout::Kind::Slider: {
            auto* bar = new QSlider(Qt::Horizontal, parent);
            bar->setGeometry(geometryOf(c));
            bar->setRange(0, 100);
            bar->setTickPosition(QSlider::TicksBelow);
            bar->setTickInterval(1);
            bar->setSingleStep(layout::sliderSingleStep);
            bar->setPageStep(layout::sliderPageStep);
            bar->setFocusPolicy(Qt::StrongFocus);
            widget = slider = bar;
            break;
        }
        case layout::Kind::LegendLabel:
            // The subscript sits inside the end of the label before it.
            if (c.name == "Label_ab" && lastLegend) {
                widget = legendLabel(parent, c,
                                     {lastLegend->x() + lastLegend->width() - layout::subscriptInset,
                                      lastLegend->y() + layout::subscriptDrop});
                widget->raise();
            } else {
                widget = lastLegend = legendLabel(parent, c, {c.left, c.top});
            }
            break;
        case layout::Kind::RadioGroup:
            widget = levels(parent, c);
            break;
        case layout::Kind::Display:
            widget = display(parent, c, shownAtStart(c.name));
            break;
        case layout::Kind::Button:
            button(parent, c);
            break;
        }
        if (widget)
            made[c.name] = widget;
    }
    if (slider)
        slider->setFocus();

    const bench::FirstPaintReport report(window, argc, argv);
    window->show();
    window->activateWindow();
    return application.exec();
}
