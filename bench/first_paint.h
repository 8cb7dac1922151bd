// SPDX-License-Identifier: GPL-3.0-or-later
// For the start-up benchmark: tells the driver that a window's first paint
// has completed, then ends the event loop.
//
// The driver passes the write end of a pipe as the first argument. The first
// paint event of the window comes while the toolkit paints the window into its
// backing store; a queued call runs once that whole pass (every child painted
// and the result flushed) has returned to the event loop, and only then is the
// one byte written.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdlib>
#include <unistd.h>

namespace bench {

class FirstPaintReport : public QObject {
public:
    // Watches `window`; reports to the file descriptor given as argv[1], or
    // to none when it is missing.
    FirstPaintReport(QWidget* window, int argc, char** argv)
        : fd_(argc > 1 ? std::atoi(argv[1]) : -1)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void finish()
    {
        if (fd_ >= 0) {
            const char done = 'p';
            [[maybe_unused]] const ssize_t written = ::write(fd_, &done, 1);
            ::close(fd_);
        }
        QCoreApplication::exit(0);
    }

    int fd_;
    bool seen_ = false;
};

}  // namespace bench
