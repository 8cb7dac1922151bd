// SPDX-License-Identifier: GPL-3.0-or-later
// A small helper for the desktop tests that run under Xvfb: takes pictures of
// the X screen and compares them.
//   screen_probe grab OUT.png            the whole screen
//   screen_probe box A.png B.png [X Y W H]
//                                        "x y w h" of the smallest rectangle that
//                                        holds every pixel that differs (within
//                                        the rectangle X Y W H), or "none"
//   screen_probe differ A.png B.png X Y W H
//                                        the number of pixels in the rectangle
//                                        that differ
//   screen_probe pixel A.png X Y         the colour of one pixel, as #rrggbb
//   screen_probe window X Y              shows a plain 300 x 200 window with its
//                                        top left corner at X,Y until ended: a
//                                        program that does not centre its window
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QImage load(const char* path)
{
    QImage image(QString::fromLocal8Bit(path));
    if (image.isNull()) {
        std::fprintf(stderr, "screen_probe: cannot read %s\n", path);
        std::exit(2);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

bool differs(const QImage& a, const QImage& b, int x, int y)
{
    return a.pixel(x, y) != b.pixel(x, y);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    if (command == QLatin1String("grab") && argc == 3) {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        return shot.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (command == QLatin1String("box") && (argc == 4 || argc == 8)) {
        const QImage a = load(argv[2]);
        const QImage b = load(argv[3]);
        if (a.size() != b.size())
            return 2;
        const QRect area = argc == 8 ? QRect(std::atoi(argv[4]), std::atoi(argv[5]),
                                             std::atoi(argv[6]), std::atoi(argv[7]))
                                           .intersected(a.rect())
                                     : a.rect();
        int left = a.width(), top = a.height(), right = -1, bottom = -1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (differs(a, b, x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            std::printf("none\n");
        else
            std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
        return 0;
    }
    if (command == QLatin1String("differ") && argc == 8) {
        const QImage a = load(argv[2]);
        const QImage b = load(argv[3]);
        const QRect area = QRect(std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                                 std::atoi(argv[7]))
                               .intersected(a.rect())
                               .intersected(b.rect());
        long count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += differs(a, b, x, y);
        std::printf("%ld\n", count);
        return 0;
    }
    if (command == QLatin1String("pixel") && argc == 5) {
        const QImage a = load(argv[2]);
        const QPoint point(std::atoi(argv[3]), std::atoi(argv[4]));
        if (!a.rect().contains(point))
            return 2;
        std::printf("%s\n", qPrintable(QColor(a.pixel(point)).name()));
        return 0;
    }
    if (command == QLatin1String("window") && argc == 4) {
        QWindow window;
        window.setGeometry(std::atoi(argv[2]), std::atoi(argv[3]), 300, 200);
        window.show();
        return QGuiApplication::exec();
    }
    std::fprintf(stderr,
                 "usage: screen_probe grab OUT | box A B [X Y W H] | differ A B X Y W H | pixel A X Y | window X Y\n");
    return 2;
}
