// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns about the window through the toolkit's
// accessibility interfaces: the role, name and description of each part, and
// a tree that it can walk up and down.
#include <QAccessible>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include "MyGraph.h"
#include "plot_view.h"
#include "circuit_overlay.h"
#include "radio_group.h"
#include "track_bar.h"
#include "window_fixture.h"

namespace {

QAccessibleInterface* accessibleOf(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

struct Expected {
    const char* control;
    QObject* (*get)(TForm_Main&);
    QAccessible::Role role;
    const char* name;
    const char* description;  // nullptr: not checked
};

#define PART(member) [](TForm_Main& f) -> QObject* { return f.member; }

const Expected parts[] = {
    {"Form_Main", [](TForm_Main& f) -> QObject* { return &f; }, QAccessible::Window,
     "Kennlinien einer Tarvonel", nullptr},
    {"Panel_Graph", PART(Panel_Graph), QAccessible::Grouping, "", nullptr},
    {"Panel_Eingabe", PART(Panel_Eingabe), QAccessible::Grouping, "", nullptr},
    {"GroupBox_Legende", PART(GroupBox_Legende), QAccessible::Grouping, "Legende", nullptr},
    {"GroupBox_Daten", PART(GroupBox_Daten), QAccessible::Grouping, "Daten", nullptr},
    {"RadioGroup_Beleuchtung", PART(RadioGroup_Beleuchtung), QAccessible::Grouping,
     "Beleuchtungsstärke", nullptr},
    {"MyGraph_Graph", PART(MyGraph_Graph), QAccessible::Graphic, "Diagramm",
     "Kennlinien der Solarzelle über dem Strom I: Generatorkennlinie, Lastwiderstand und "
     "Leistung P"},
    {"Image_Plan", PART(Image_Plan), QAccessible::Graphic, "Schaltplan",
     "Messschaltung: Solarzelle mit Strommesser, veränderbarem Lastwiderstand und "
     "Spannungsmesser"},
    {"Label_Generator", PART(Label_Generator), QAccessible::StaticText, "Generatorkennlinie",
     nullptr},
    {"Label_Lastwiderstand", PART(Label_Lastwiderstand), QAccessible::StaticText,
     "Lastwiderstand", nullptr},
    {"Label_Leistung", PART(Label_Leistung), QAccessible::StaticText, "Leistung P ab", nullptr},
    {"TrackBar_I", PART(TrackBar_I), QAccessible::Slider, "Last verändern", nullptr},
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.control; }

class ScreenReader : public WindowTest, public ::testing::WithParamInterface<Expected> {};

TEST_P(ScreenReader, ReadsTheRoleNameAndDescription)
{
    const Expected& e = GetParam();
    QAccessibleInterface* accessible = accessibleOf(e.get(*form));
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), e.role);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(e.name));
    if (e.description) {
        EXPECT_EQ(accessible->text(QAccessible::Description), QString::fromUtf8(e.description));
    }
}

INSTANTIATE_TEST_SUITE_P(Window, ScreenReader, ::testing::ValuesIn(parts),
                         [](const auto& info) { return std::string(info.param.control); });

// Every interface of the window's tree, depth first.
void collect(QAccessibleInterface* node, QList<QAccessibleInterface*>& all)
{
    all.append(node);
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), all);
}

class ScreenReaderTree : public WindowTest {};

TEST_F(ScreenReaderTree, TheLegendIsReadAsThreeLabels)
{
    QAccessibleInterface* legend = accessibleOf(form->GroupBox_Legende);
    QStringList names;
    for (int i = 0; i < legend->childCount(); ++i) {
        EXPECT_EQ(legend->child(i)->role(), QAccessible::StaticText);
        names.append(legend->child(i)->text(QAccessible::Name));
    }
    EXPECT_EQ(names, QStringList({"Generatorkennlinie", "Lastwiderstand", "Leistung P ab"}));
}

// The roles come with the controls' types and the layout's marks, not with
// their names: renamed controls keep their roles, and a plain frame named like
// a panel is no grouping.
TEST_F(ScreenReaderTree, RolesDoNotFollowNames)
{
    const struct {
        QObject* part;
        QAccessible::Role role;
    } parts[] = {
        {form.get(), QAccessible::Window},
        {form->Panel_Graph, QAccessible::Grouping},
        {form->GroupBox_Daten, QAccessible::Grouping},
        {form->MyGraph_Graph, QAccessible::Graphic},
        {form->Image_Plan, QAccessible::Graphic},
    };
    for (const auto& p : parts)
        p.part->setObjectName(QStringLiteral("Umbenannt"));  // before anything asks for a role
    for (const auto& p : parts)
        EXPECT_EQ(accessibleOf(p.part)->role(), p.role) << p.part->metaObject()->className();

    auto* stranger = new QFrame(form->client);
    stranger->setObjectName(QStringLiteral("Panel_Fremd"));
    EXPECT_NE(accessibleOf(stranger)->role(), QAccessible::Grouping);
}

TEST_F(ScreenReaderTree, NoPartIsAFrameOrAStraySubscriptAndTheTreeIsConsistent)
{
    showActive();
    QList<QAccessibleInterface*> all;
    collect(accessibleOf(form.get()), all);
    ASSERT_GT(all.size(), 30);  // every control of the window
    for (QAccessibleInterface* node : all) {
        const QString name = node->text(QAccessible::Name);
        EXPECT_NE(node->role(), QAccessible::Border) << name.toStdString();
        EXPECT_NE(name, QStringLiteral("ab"));
        if (QAccessibleInterface* parent = node->parent(); node->object() != form.get()) {
            ASSERT_NE(parent, nullptr) << name.toStdString();
            const int index = parent->indexOfChild(node);
            ASSERT_GE(index, 0) << name.toStdString();
            EXPECT_EQ(parent->child(index), node) << name.toStdString();
        }
    }
    // Only the window itself is announced as a window.
    int windows = 0;
    for (QAccessibleInterface* node : all)
        windows += node->role() == QAccessible::Window;
    EXPECT_EQ(windows, 1);
}

}  // namespace
