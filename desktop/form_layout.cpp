// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the window's controls from the layout table (core/layout): places,
// sizes, captions, fonts and colours come from there; this file only says
// which toolkit class shows each kind of control.
#include <QButtonGroup>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "Unit_Main.h"
#include "accessibility.h"
#include "bit_btn.h"
#include "cell_model.h"
#include "circuit_overlay.h"
#include "group_box.h"
#include "labeled_edit.h"
#include "load_sweep.h"
#include "look.h"
#include "pictures.h"
#include "plot_view.h"
#include "radio_group.h"
#include "track_bar.h"
#include "window_layout.h"
#include "window_system.h"

namespace {

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QColor colour(core::Rgb rgb)
{
    return QColor::fromRgb(rgb);
}

// Gives a widget its name, place and size from the table.
template <class Widget>
Widget* placed(Widget* widget, const layout::Control& c)
{
    widget->setObjectName(text(c.name));
    widget->setGeometry(c.left, c.top, c.width, c.height);
    return widget;
}

void describe(QWidget* widget, const layout::Control& c)
{
    widget->setAccessibleName(text(c.accessibleName));
    widget->setAccessibleDescription(text(c.accessibleDescription));
}

QFrame* makePanel(QWidget* parent, const layout::Control& c)
{
    auto* panel = placed(new QFrame(parent), c);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    look::fillWithWindowColour(panel);
    accessibility::readAsGrouping(panel);
    return panel;
}

// One item per row of the cell model's level table, numbered from 1.
QStringList levelCaptions()
{
    QStringList captions;
    for (std::size_t level = 1; level <= sim::LevelTable.size(); ++level)
        captions << QString::number(level);
    return captions;
}

QGroupBox* makeGroupBox(QWidget* parent, const layout::Control& c)
{
    auto* box = placed(new TGroupBox(text(c.caption), parent), c);
    look::setFont(box, c.font.pixelHeight, c.font.bold, colour(c.colour));
    look::fillWithWindowColour(box);
    return box;
}

QLabel* makeLegendLabel(QWidget* parent, const layout::Control& c, int left, int top)
{
    auto* label = new QLabel(text(c.caption), parent);
    label->setObjectName(text(c.name));
    look::setFont(label, c.font.pixelHeight, c.font.bold, colour(c.colour));
    look::fillWithWindowColour(label);  // opaque, like a classic label
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLabel* makeLegendLabel(QWidget* parent, const layout::Control& c)
{
    return makeLegendLabel(parent, c, c.left, c.top);
}

TLabeledEdit* makeDisplay(QWidget* parent, const layout::Control& c)
{
    auto* edit = new TLabeledEdit(text(c.caption), parent);
    edit->setObjectName(text(c.name));
    look::setFont(edit, layout::displayFont.pixelHeight, layout::displayFont.bold,
                  colour(layout::displayTextColour));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, look::cream);
    edit->setPalette(palette);
    look::setFont(edit->editLabel(), layout::displayCaptionFont.pixelHeight, layout::displayCaptionFont.bold,
                  colour(c.colour));
    edit->place(c.left, c.top, c.width, c.height);
    return edit;
}

QPushButton* makeButton(QWidget* parent, const layout::Control& c)
{
    auto* button = placed(new TBitBtn(c.glyph, text(c.caption), parent), c);
    button->setIconSize(QSize(layout::buttonGlyphSize, layout::buttonGlyphSize));
    look::setFont(button, c.font.pixelHeight, c.font.bold, colour(c.colour));
    // Enter presses the button that has the focus; no button is the default.
    button->setAutoDefault(true);
    return button;
}

}  // namespace

void TForm_Main::createControls()
{
    using layout::control;
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(text(layout::programTitle));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(layout::clientWidth + 2 * layout::innerBorder, layout::clientHeight + 2 * layout::innerBorder);
    // With its flags and size set, the window asks the window manager for its
    // frame now, so that the answer can come while the controls are built.
    // (The own title bar, added later where the window system wants one, has
    // nothing to ask for.)
    platform::current().prepareWindow(this);
    look::setFont(this, layout::windowFont.pixelHeight, layout::windowFont.bold, look::navy);
    look::fillWithWindowColour(this);

    client = new QWidget(this);
    client->setGeometry(layout::innerBorder, layout::innerBorder, layout::clientWidth, layout::clientHeight);

    Panel_Graph = makePanel(client, control("Panel_Graph"));
    const layout::Control& plot = control("MyGraph_Graph");
    MyGraph_Graph = new TPlotView(core_.plot(), Panel_Graph);
    MyGraph_Graph->setObjectName(text(plot.name));
    MyGraph_Graph->move(plot.left, plot.top);
    describe(MyGraph_Graph, plot);

    const layout::Control& circuit = control("Image_Plan");
    Image_Plan = placed(new TImagePlan(Panel_Graph), circuit);
    Image_Plan->hide();
    describe(Image_Plan, circuit);

    const layout::Control& slider = control("TrackBar_I");
    TrackBar_I = placed(new TTrackBar(Panel_Graph), slider);
    TrackBar_I->setRange(0, sim::positionDivisor);
    TrackBar_I->setValue(0);
    TrackBar_I->setTickPosition(QSlider::TicksBelow);
    TrackBar_I->setTickInterval(layout::sliderTickInterval);
    TrackBar_I->setSingleStep(layout::sliderSingleStep);
    TrackBar_I->setPageStep(layout::sliderPageStep);
    TrackBar_I->setToolTip(text(slider.caption));
    describe(TrackBar_I, slider);
    TrackBar_I->setFocusPolicy(Qt::StrongFocus);
    // The slider fills its background with the panel's colour itself, so
    // that moving it repaints the slider alone, not the panel beneath.
    TrackBar_I->setAutoFillBackground(true);

    GroupBox_Legende = makeGroupBox(client, control("GroupBox_Legende"));
    Label_Generator = makeLegendLabel(GroupBox_Legende, control("Label_Generator"));
    Label_Lastwiderstand = makeLegendLabel(GroupBox_Legende, control("Label_Lastwiderstand"));
    Label_Leistung = makeLegendLabel(GroupBox_Legende, control("Label_Leistung"));
    Label_ab = makeLegendLabel(GroupBox_Legende, control("Label_ab"),
                               Label_Leistung->x() + Label_Leistung->width() - layout::subscriptInset,
                               Label_Leistung->y() + layout::subscriptDrop);
    Label_ab->raise();
    accessibility::readAsPartOf(Label_ab, Label_Leistung);

    Panel_Eingabe = makePanel(client, control("Panel_Eingabe"));
    const layout::Control& levels = control("RadioGroup_Beleuchtung");
    const layout::RadioCells& cells = layout::levelCells;
    RadioGroup_Beleuchtung = placed(
        new TRadioGroup(text(levels.caption), levelCaptions(),
                        TRadioGroup::Cells{cells.columns, cells.left, cells.columnStep, cells.top, cells.rowStep,
                                           cells.width, cells.height},
                        Panel_Eingabe),
        levels);
    look::setFont(RadioGroup_Beleuchtung, levels.font.pixelHeight, levels.font.bold, colour(levels.colour));
    look::fillWithWindowColour(RadioGroup_Beleuchtung);
    RadioGroup_Beleuchtung->setLayoutDirection(Qt::LeftToRight);
    RadioGroup_Beleuchtung->setItemIndexSilently(0);

    LabeledEdit_UL = makeDisplay(Panel_Eingabe, control("LabeledEdit_UL"));
    LabeledEdit_Ik = makeDisplay(Panel_Eingabe, control("LabeledEdit_Ik"));
    LabeledEdit_MPP = makeDisplay(Panel_Eingabe, control("LabeledEdit_MPP"));
    BitBtn_Beenden = makeButton(Panel_Eingabe, control("BitBtn_Beenden"));
    BitBtn_Neu = makeButton(Panel_Eingabe, control("BitBtn_Neu"));
    BitBtn_Schaltplan = makeButton(Panel_Eingabe, control("BitBtn_Schaltplan"));

    GroupBox_Daten = makeGroupBox(client, control("GroupBox_Daten"));
    LabeledEdit_U = makeDisplay(GroupBox_Daten, control("LabeledEdit_U"));
    LabeledEdit_I = makeDisplay(GroupBox_Daten, control("LabeledEdit_I"));
    LabeledEdit_P = makeDisplay(GroupBox_Daten, control("LabeledEdit_P"));
    LabeledEdit_R = makeDisplay(GroupBox_Daten, control("LabeledEdit_R"));

    // The table's focus order; the level group stands for its items.
    QList<QWidget*> order;
    for (const std::string_view name : layout::focusOrder) {
        if (name == "RadioGroup_Beleuchtung") {
            for (int i = 0; i < RadioGroup_Beleuchtung->count(); ++i)
                order.append(RadioGroup_Beleuchtung->item(i));
        } else {
            order.append(client->findChild<QWidget*>(text(name)));
        }
    }
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}
