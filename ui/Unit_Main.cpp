// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit_Main.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "MyGraph.h"
#include "circuit_overlay.h"
#include "decimal_separator.h"
#include "error_report.h"
#include "labeled_edit.h"
#include "plot_curve_canvas.h"
#include "radio_group.h"
#include "track_bar.h"
#include "title_bar.h"
#include "window_system.h"

TForm_Main* Form_Main = nullptr;

namespace {

std::string separator()
{
    return DecimalSeparator::current().toStdString();
}

void showText(QLineEdit* display, const std::string& text)
{
    display->setText(QString::fromStdString(text));
}

}  // namespace

TForm_Main::TForm_Main(QWidget* parent) : QWidget(parent)
{
    createControls();
    addOwnTitleBar(this, client);
    wireEvents();
    TrackBar_I->setFocus();  // the arrow keys move the load at once
    // The window still opens when setting it up fails; the error is reported.
    runReported([this] { FormCreate(); });
}

void TForm_Main::wireEvents()
{
    // Each handler reports its own errors and the program goes on.
    const auto reported = [this](void (TForm_Main::*handler)()) {
        return [this, handler] {
            runReported([this, handler] {
                if (handlerFaultForTesting_)
                    handlerFaultForTesting_();
                (this->*handler)();
            });
        };
    };
    connect(RadioGroup_Beleuchtung, &TRadioGroup::clicked, this,
            reported(&TForm_Main::RadioGroup_BeleuchtungClick));
    connect(TrackBar_I, &TTrackBar::changed, this, reported(&TForm_Main::TrackBar_IChange));
    connect(BitBtn_Neu, &QPushButton::clicked, this, reported(&TForm_Main::BitBtn_NeuClick));
    connect(BitBtn_Beenden, &QPushButton::clicked, this, reported(&TForm_Main::BitBtn_BeendenClick));
    connect(BitBtn_Schaltplan, &QPushButton::clicked, this,
            reported(&TForm_Main::BitBtn_SchaltplanClick));
    connect(Image_Plan, &TImagePlan::clicked, this, reported(&TForm_Main::Image_PlanClick));
}

void TForm_Main::centreOnScreen()
{
    platform::current().placeCentred(this);
}

void TForm_Main::FormCreate()
{
    MyGraph_Graph->NewDiagram();
    simulation_.startLevelOne();
    ShowLevelValues();
}

void TForm_Main::ShowLevelValues()
{
    const sim::LevelTexts texts = simulation_.ShowLevelValues(separator());
    showText(LabeledEdit_UL, texts.UL);
    showText(LabeledEdit_Ik, texts.Ik);
    showText(LabeledEdit_MPP, texts.MPP);
}

void TForm_Main::RadioGroup_BeleuchtungClick()
{
    simulation_.selectLevel(RadioGroup_Beleuchtung->ItemIndex());
    // Runs one sweep step at once, nested, if the slider stood elsewhere.
    TrackBar_I->setPosition(0);
    ShowLevelValues();
}

void TForm_Main::TrackBar_IChange()
{
    PlotCurveCanvas canvas(*MyGraph_Graph);
    const sim::StepTexts texts = simulation_.step(TrackBar_I->Position(), canvas, separator());
    if (texts.MPP)
        showText(LabeledEdit_MPP, *texts.MPP);
    showText(LabeledEdit_R, texts.R);
    showText(LabeledEdit_U, texts.U);
    showText(LabeledEdit_I, texts.I);
    showText(LabeledEdit_P, texts.P);
}

void TForm_Main::BitBtn_NeuClick()
{
    MyGraph_Graph->NewDiagram();
}

void TForm_Main::BitBtn_BeendenClick()
{
    close();
}

void TForm_Main::BitBtn_SchaltplanClick()
{
    Image_Plan->setVisible(Image_Plan->isHidden());
}

void TForm_Main::Image_PlanClick()
{
    Image_Plan->hide();
}

void TForm_Main::keyPressEvent(QKeyEvent* event)
{
    // The access letters work without Alt while the focused control takes no
    // typed characters (the slider, a button or a level item).
    const bool plainLetter = event->modifiers() == Qt::NoModifier ||
                             event->modifiers() == Qt::ShiftModifier;
    if (plainLetter && !qobject_cast<QLineEdit*>(focusWidget())) {
        if (event->key() == Qt::Key_B) {
            BitBtn_Beenden->animateClick();
            return;
        }
        if (event->key() == Qt::Key_D) {
            BitBtn_Neu->animateClick();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TForm_Main::changeEvent(QEvent* event)
{
    // The system's regional settings changed: the application object passes
    // the system's report on to every top-level window, so this is the one
    // place that reads the separator again. Texts written from now on use the
    // new separator; texts already shown keep theirs.
    if (event->type() == QEvent::LocaleChange)
        DecimalSeparator::reload();
    QWidget::changeEvent(event);
}
