// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit_Main.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "access_keys.h"
#include "accessibility.h"
#include "circuit_overlay.h"
#include "decimal_separator.h"
#include "error_report.h"
#include "labeled_edit.h"
#include "plot_view.h"
#include "radio_group.h"
#include "track_bar.h"
#include "title_bar.h"
#include "window_system.h"

// Links the Qt controls to the window's core: a user action reaches a slot, the slot calls the
// core handler of the same name with what the control holds, and apply() carries out the effects
// that come back, in their order. Screen reader sentences take a longer way: apply() only stores
// them in heldBack_, and tellHeldBack() speaks the stored one when the slider is at rest. Key
// presses that the core maps to a button end in that button's click, so they run through the same
// slots.
TForm_Main* Form_Main = nullptr;

namespace {

const std::string& separator()
{
    return DecimalSeparator::currentUtf8();
}

}  // namespace

TForm_Main::TForm_Main(QWidget* parent) : QWidget(parent)
{
    // Must come first: the control pointers have no initial value, and each later step uses some
    // of them. FormCreate() comes last because its effects write into these controls.
    createControls();
    addOwnTitleBar(this, client);
    wireEvents();
    TrackBar_I->setFocus();  // the arrow keys move the load at once
    FormCreate();
}

void TForm_Main::wireEvents()
{
    connect(RadioGroup_Beleuchtung, &TRadioGroup::clicked, this,
            &TForm_Main::RadioGroup_BeleuchtungClick);
    connect(TrackBar_I, &TTrackBar::changed, this, &TForm_Main::TrackBar_IChange);
    connect(BitBtn_Neu, &QPushButton::clicked, this, &TForm_Main::BitBtn_NeuClick);
    connect(BitBtn_Beenden, &QPushButton::clicked, this, &TForm_Main::BitBtn_BeendenClick);
    connect(BitBtn_Schaltplan, &QPushButton::clicked, this, &TForm_Main::BitBtn_SchaltplanClick);
    connect(Image_Plan, &TImagePlan::clicked, this, &TForm_Main::Image_PlanClick);
}

void TForm_Main::centreOnScreen()
{
    platform::current().placeCentred(this);
}

QLineEdit* TForm_Main::display(core::Display which) const
{
    switch (which) {
    case core::Display::UL:
        return LabeledEdit_UL;
    case core::Display::Ik:
        return LabeledEdit_Ik;
    case core::Display::MPP:
        return LabeledEdit_MPP;
    case core::Display::U:
        return LabeledEdit_U;
    case core::Display::I:
        return LabeledEdit_I;
    case core::Display::P:
        return LabeledEdit_P;
    case core::Display::R:
        return LabeledEdit_R;
    }
    // Reached only with a value outside the enumeration; apply() uses the result without a null
    // check.
    return LabeledEdit_U;
}

void TForm_Main::apply(const core::Effects& effects)
{
    for (const core::Effect& effect : effects) {
        switch (effect.kind) {
        case core::EffectKind::WriteText:
            display(effect.display)->setText(QString::fromStdString(effect.text));
            break;
        case core::EffectKind::ReportError:
            showErrorReport(QString::fromStdString(effect.text));
            break;
        case core::EffectKind::MoveSlider: {
            // The core has already run the step of the new position.
            const QSignalBlocker quiet(TrackBar_I);
            // A changed signal from here would run TrackBar_IChange(), and with it a second
            // apply() inside this loop. The blocker lasts until the end of this case's braces.
            TrackBar_I->setPosition(effect.position);
            break;
        }
        case core::EffectKind::ShowCircuit:
            Image_Plan->show();
            break;
        case core::EffectKind::HideCircuit:
            Image_Plan->hide();
            break;
        case core::EffectKind::Close:
            close();
            break;
        case core::EffectKind::Announce:
            // Overwrites a sentence still waiting, so after a long drag only the newest is told,
            // not one for each step.
            heldBack_ = QString::fromStdString(effect.text);
            break;
        }
    }
    // Called even when the list held no sentence: one left from an earlier event may be due now.
    tellHeldBack();
}

void TForm_Main::tellHeldBack()
{
    // While the action goes on, the sentence stays stored for a later call.
    if (heldBack_.isEmpty() || TrackBar_I->actionGoesOn())
        return;
    accessibility::announce(this, heldBack_);
    // Emptied so that the next apply() does not tell the same sentence again.
    heldBack_.clear();
}

// The core's handler runs with the plot's repaint requests held: the lines it
// draws are marked for repainting once, when it is done, and before its
// effects are carried out (an error box waits in an event loop of its own).
template <class Handler>
void TForm_Main::handle(Handler&& handler)
{
    core::Effects effects;
    {
        const TPlotView::RepaintsHeld held(*MyGraph_Graph);
        effects = handler();
    }
    apply(effects);
}

void TForm_Main::FormCreate()
{
    handle([&] { return core_.FormCreate(separator()); });
}

void TForm_Main::RadioGroup_BeleuchtungClick()
{
    handle([&] { return core_.RadioGroup_BeleuchtungClick(RadioGroup_Beleuchtung->ItemIndex(), separator()); });
}

void TForm_Main::TrackBar_IChange()
{
    handle([&] { return core_.TrackBar_IChange(TrackBar_I->Position(), separator()); });
}

void TForm_Main::BitBtn_NeuClick()
{
    handle([&] { return core_.BitBtn_NeuClick(); });
}

void TForm_Main::BitBtn_BeendenClick()
{
    apply(core_.BitBtn_BeendenClick());
}

void TForm_Main::BitBtn_SchaltplanClick()
{
    apply(core_.BitBtn_SchaltplanClick());
}

void TForm_Main::Image_PlanClick()
{
    apply(core_.Image_PlanClick());
}

void TForm_Main::keyPressEvent(QKeyEvent* event)
{
    // The access keys as the core decides them. Alt and the letter reach here
    // only when no button's own mnemonic took them.
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    layout::KeyPress press;
    // Qt numbers the letter keys in sequence, with or without Shift: Key_C is Key_A + 2 and gives
    // 'c'. Any other key gives 0.
    press.letter = key >= Qt::Key_A && key <= Qt::Key_Z ? char('a' + (key - Qt::Key_A)) : 0;
    press.alt = modifiers.testFlag(Qt::AltModifier);
    // Shift is left out on purpose of this test, so it does not count as another modifier.
    press.otherModifier = modifiers.testAnyFlags(Qt::ControlModifier | Qt::MetaModifier);
    press.focusTakesText = qobject_cast<QLineEdit*>(focusWidget()) != nullptr;
    press.repeat = event->isAutoRepeat();
    const std::string_view name = layout::accessKeyButton(press);
    if (!name.empty()) {
        // The core's name is looked up as the button's object name, so renaming a button object
        // cuts its access key. animateClick() emits clicked like a mouse click, and does nothing
        // on a disabled button.
        if (auto* button = findChild<QPushButton*>(QString::fromUtf8(name.data(), qsizetype(name.size()))))
            button->animateClick();
        // A key that the core assigned to a button goes no further, whether or not the button was
        // found.
        return;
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
