// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: every control and the wiring of user actions to the
// window's core, which holds the one state of the run and says what each
// event does; the window shows the core's texts and pictures and computes
// nothing.
#pragma once

#include <functional>

#include <QWidget>

#include "window_core.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TImagePlan;
class TLabeledEdit;
class TPlotView;
class TRadioGroup;
class TTrackBar;

class TForm_Main : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Main(QWidget* parent = nullptr);

    // Controls, in the order in which the window creates them.
    QWidget* client;  // the client area inside the 2-pixel inner border
    QFrame* Panel_Graph;
    TPlotView* MyGraph_Graph;
    TImagePlan* Image_Plan;
    TTrackBar* TrackBar_I;
    QGroupBox* GroupBox_Legende;
    QLabel* Label_Generator;
    QLabel* Label_Lastwiderstand;
    QLabel* Label_Leistung;
    QLabel* Label_ab;
    QFrame* Panel_Eingabe;
    TRadioGroup* RadioGroup_Beleuchtung;
    TLabeledEdit* LabeledEdit_UL;
    TLabeledEdit* LabeledEdit_Ik;
    TLabeledEdit* LabeledEdit_MPP;
    QPushButton* BitBtn_Beenden;
    QPushButton* BitBtn_Neu;
    QPushButton* BitBtn_Schaltplan;
    QGroupBox* GroupBox_Daten;
    TLabeledEdit* LabeledEdit_U;
    TLabeledEdit* LabeledEdit_I;
    TLabeledEdit* LabeledEdit_P;
    TLabeledEdit* LabeledEdit_R;

    // Places the window, frame included, centred on the screen (top left at
    // 0, 0 on a screen smaller than the window); before the first show.
    void centreOnScreen();

    // For tests: the simulation state, to inspect it or to inject a fault.
    sim::CellSimulation& simulationForTesting() { return core_.simulationForTesting(); }

    // For tests: a function run at the start of every wired handler, inside
    // its error report, to make a handler fail with any error; {} for none.
    void setHandlerFaultForTesting(std::function<void()> fault) { core_.setHandlerFaultForTesting(std::move(fault)); }

public slots:
    void FormCreate();
    void BitBtn_NeuClick();
    void BitBtn_BeendenClick();
    void RadioGroup_BeleuchtungClick();
    void TrackBar_IChange();
    void BitBtn_SchaltplanClick();
    void Image_PlanClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    void wireEvents();
    // Runs a handler of the core and carries out what it said.
    template <class Handler>
    void handle(Handler&& handler);
    // Carries out what the core said, in order.
    void apply(const core::Effects& effects);
    // Tells a screen reader the latest sentence, unless a held key or a drag
    // of the slider goes on.
    void tellHeldBack();
    QLineEdit* display(core::Display which) const;

    core::WindowCore core_;
    // The latest sentence of a held key or a drag, told when it ends: a
    // screen reader that falls behind drops what comes in a flood of changes.
    QString heldBack_;
};

// The one main window of the program.
extern TForm_Main* Form_Main;
