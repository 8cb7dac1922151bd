// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the window's controls: positions and sizes are pixels in the
// parent's client area, for a window laid out at 96 dots per inch.
#include <QButtonGroup>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "MyGraph.h"
#include "Unit_Main.h"
#include "accessibility.h"
#include "application.h"
#include "bit_btn.h"
#include "cell_model.h"
#include "circuit_overlay.h"
#include "group_box.h"
#include "labeled_edit.h"
#include "load_sweep.h"
#include "look.h"
#include "main_plot.h"
#include "pictures.h"
#include "radio_group.h"
#include "track_bar.h"
#include "window_system.h"

namespace {

constexpr int innerBorder = 2;
constexpr int clientWidth = 640;
constexpr int clientHeight = 581;

QFrame* makePanel(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(left, top, width, height);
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

QGroupBox* makeGroupBox(QWidget* parent, const QString& caption, int left, int top, int width,
                        int height)
{
    auto* box = new TGroupBox(caption, parent);
    box->setGeometry(left, top, width, height);
    look::setFont(box, 16, true, look::black);
    look::fillWithWindowColour(box);
    return box;
}

QLabel* makeLegendLabel(QWidget* parent, const QString& text, int left, int top, int pixelHeight,
                        const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    look::setFont(label, pixelHeight, true, colour);
    look::fillWithWindowColour(label);  // opaque, like a classic label
    label->move(left, top);
    label->adjustSize();
    return label;
}

TLabeledEdit* makeDisplay(QWidget* parent, const QString& caption, int left, int top,
                          const QColor& captionColour)
{
    auto* edit = new TLabeledEdit(caption, parent);
    look::setFont(edit, 13, false, look::navy);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, look::cream);
    edit->setPalette(palette);
    look::setFont(edit->editLabel(), 13, true, captionColour);
    edit->place(left, top, 111, 24);
    return edit;
}

QPushButton* makeButton(QWidget* parent, const QString& text, const char* glyph, int left,
                        int top)
{
    auto* button = new TBitBtn(QIcon(QString::fromLatin1(glyph)), text, parent);
    button->setIconSize(QSize(18, 18));
    button->setGeometry(left, top, 151, 25);
    look::setFont(button, 13, false, look::navy);
    // Enter presses the button that has the focus; no button is the default.
    button->setAutoDefault(true);
    return button;
}

}  // namespace

void TForm_Main::createControls()
{
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(QString::fromUtf16(programTitle));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(clientWidth + 2 * innerBorder, clientHeight + 2 * innerBorder);
    // With its flags and size set, the window asks the window manager for its
    // frame now, so that the answer can come while the controls are built.
    // (The own title bar, added later where the window system wants one, has
    // nothing to ask for.)
    platform::current().prepareWindow(this);
    look::setFont(this, 16, false, look::navy);
    look::fillWithWindowColour(this);

    client = new QWidget(this);
    client->setGeometry(innerBorder, innerBorder, clientWidth, clientHeight);

    Panel_Graph = makePanel(client, "Panel_Graph", 180, 130, 451, 441);
    MyGraph_Graph = new TMyGraph(Panel_Graph);
    MyGraph_Graph->move(10, 10);
    main_plot::setUp(*MyGraph_Graph);
    MyGraph_Graph->setAccessibleName(QStringLiteral("Diagramm"));
    MyGraph_Graph->setAccessibleDescription(
        QStringLiteral("Kennlinien der Solarzelle über dem Strom I: Generatorkennlinie, "
                       "Lastwiderstand und Leistung P"));

    Image_Plan = new TImagePlan(Panel_Graph);
    Image_Plan->setGeometry(230, 20, 200, 150);
    Image_Plan->hide();
    Image_Plan->setAccessibleName(QStringLiteral("Schaltplan"));
    Image_Plan->setAccessibleDescription(
        QStringLiteral("Messschaltung: Solarzelle mit Strommesser, veränderbarem "
                       "Lastwiderstand und Spannungsmesser"));

    TrackBar_I = new TTrackBar(Panel_Graph);
    TrackBar_I->setGeometry(10, 390, 431, 31);
    TrackBar_I->setRange(0, sim::positionDivisor);
    TrackBar_I->setValue(0);
    TrackBar_I->setTickPosition(QSlider::TicksBelow);
    TrackBar_I->setTickInterval(1);
    TrackBar_I->setSingleStep(1);
    TrackBar_I->setPageStep(2);
    TrackBar_I->setToolTip(QStringLiteral("Last verändern"));
    TrackBar_I->setAccessibleName(QStringLiteral("Last verändern"));
    TrackBar_I->setFocusPolicy(Qt::StrongFocus);

    GroupBox_Legende = makeGroupBox(client, QStringLiteral("Legende"), 0, 390, 171, 181);
    Label_Generator =
        makeLegendLabel(GroupBox_Legende, QStringLiteral("Generatorkennlinie"), 10, 30, 16, look::navy);
    Label_Lastwiderstand =
        makeLegendLabel(GroupBox_Legende, QStringLiteral("Lastwiderstand"), 10, 60, 16, look::olive);
    Label_Leistung =
        makeLegendLabel(GroupBox_Legende, QStringLiteral("Leistung P"), 10, 90, 16, look::maroon);
    // The subscript of the "P": 3 pixels inside the end of "Leistung P", 10 lower.
    Label_ab = makeLegendLabel(GroupBox_Legende, QStringLiteral("ab"),
                               Label_Leistung->x() + Label_Leistung->width() - 3,
                               Label_Leistung->y() + 10, 11, look::maroon);
    Label_ab->raise();
    accessibility::readAsPartOf(Label_ab, Label_Leistung);

    Panel_Eingabe = makePanel(client, "Panel_Eingabe", 0, 0, 631, 111);
    RadioGroup_Beleuchtung = new TRadioGroup(
        QStringLiteral("Beleuchtungsstärke"), levelCaptions(),
        TRadioGroup::Cells{2, 8, 70, 14, 24, 70, 24}, Panel_Eingabe);
    RadioGroup_Beleuchtung->setGeometry(10, 10, 151, 91);
    look::setFont(RadioGroup_Beleuchtung, 11, true, look::black);
    look::fillWithWindowColour(RadioGroup_Beleuchtung);
    RadioGroup_Beleuchtung->setLayoutDirection(Qt::LeftToRight);
    RadioGroup_Beleuchtung->setItemIndexSilently(0);

    LabeledEdit_UL = makeDisplay(Panel_Eingabe, QStringLiteral("UL in V"), 180, 30, look::navy);
    LabeledEdit_Ik = makeDisplay(Panel_Eingabe, QStringLiteral("Ik in A"), 180, 70, look::navy);
    LabeledEdit_MPP = makeDisplay(Panel_Eingabe, QStringLiteral("MPP in W"), 330, 50, look::navy);
    BitBtn_Beenden = makeButton(Panel_Eingabe, QStringLiteral("&Beenden"),
                                kennlinien::pictures::closeGlyphPath, 470, 70);
    BitBtn_Neu = makeButton(Panel_Eingabe, QStringLiteral("&Diagramm Neu"),
                            kennlinien::pictures::retryGlyphPath, 470, 40);
    BitBtn_Schaltplan = makeButton(Panel_Eingabe, QStringLiteral("Schaltplan"),
                                   kennlinien::pictures::retryGlyphPath, 470, 10);

    GroupBox_Daten = makeGroupBox(client, QStringLiteral("Daten"), 0, 120, 171, 261);
    LabeledEdit_U = makeDisplay(GroupBox_Daten, QStringLiteral("U in V"), 20, 50, look::navy);
    LabeledEdit_I = makeDisplay(GroupBox_Daten, QStringLiteral("I in A"), 20, 110, look::navy);
    LabeledEdit_P = makeDisplay(GroupBox_Daten, QStringLiteral("P in W"), 20, 170, look::maroon);
    LabeledEdit_R = makeDisplay(GroupBox_Daten, QStringLiteral("R in Ohm"), 20, 230, look::olive);

    // Tab order: the slider first, then the selected level, the top panel's
    // displays and buttons, then the data displays.
    QList<QWidget*> order{TrackBar_I};
    for (int i = 0; i < RadioGroup_Beleuchtung->count(); ++i)
        order.append(RadioGroup_Beleuchtung->item(i));
    order << LabeledEdit_UL << LabeledEdit_Ik << LabeledEdit_MPP << BitBtn_Beenden << BitBtn_Neu
          << BitBtn_Schaltplan << LabeledEdit_U << LabeledEdit_I << LabeledEdit_P << LabeledEdit_R;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}
