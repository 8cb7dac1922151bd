// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own title bar, where the window system gives the window none
// that it can use (on Wayland, see platform::WindowSystem::drawsOwnTitleBar):
// icon, title, minimize and close buttons; no maximize button, no resize
// edges, a double-click on the title does nothing. It replaces the toolkit's,
// whose maximize button and resize edges the fixed-size window cannot follow.
// The compositor is told the window's one size as its minimum and maximum; if
// it still maximizes or enlarges the window, the window takes the size it is
// given, as the protocol demands, and shows its content unchanged in the middle.
#pragma once

#include <QAbstractButton>
#include <QSize>
#include <QWidget>

// One button of the title bar, drawn as a small raised button with a glyph.
class TitleBarButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Glyph { Minimize, Close };
    TitleBarButton(Glyph glyph, const QString& name, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph glyph_;
};

// The title bar at the top of the window: dragging it moves the window.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 30;

    // Puts the bar above `content`, which holds every control of the window.
    TitleBar(QWidget* window, QWidget* content);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeButtons();
    void placeContent();
    void tellCompositorTheSize();

    TitleBarButton* minimize_;
    TitleBarButton* close_;
    QWidget* content_;
    QSize fixedSize_;  // the window's one size, with the bar
    bool sizeTold_ = false;
};

// Where the window system wants it: gives the fixed-size window (its controls
// all inside `content`) the program's own title bar above `content`;
// elsewhere changes nothing. Call before the window is shown.
void addOwnTitleBar(QWidget* window, QWidget* content);
