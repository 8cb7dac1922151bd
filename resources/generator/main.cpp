// SPDX-License-Identifier: GPL-3.0-or-later
// make_pictures OUT_DIR [PREVIEW_DIR]
//
// Draws every picture of the program and writes the PNG files into OUT_DIR
// (resources/pictures/ of the source tree). With PREVIEW_DIR it also writes
// each picture there enlarged four times without smoothing, for a look.
#include "button_glyphs.h"
#include "circuit.h"
#include "program_icon.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

namespace {

bool save(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_pictures OUT_DIR [PREVIEW_DIR]\n");
        return 2;
    }
    try {
        const std::vector<std::pair<QString, QImage>> pictures = {
            {"schaltplan.png", pictures::circuitPicture()},
            {"glyph_close.png", pictures::closeGlyph()},
            {"glyph_retry.png", pictures::retryGlyph()},
            {"icon32.png", pictures::programIcon(32)},
            {"icon48.png", pictures::programIcon(48)},
            {"icon256.png", pictures::programIcon(256)},
        };

        const QDir out(QString::fromLocal8Bit(argv[1]));
        if (!QDir().mkpath(out.path())) {
            std::fprintf(stderr, "make_pictures: cannot create %s\n", argv[1]);
            return 1;
        }
        bool ok = true;
        for (const auto& [name, image] : pictures)
            ok = save(image, out.filePath(name)) && ok;

        if (argc == 3) {
            const QDir preview(QString::fromLocal8Bit(argv[2]));
            QDir().mkpath(preview.path());
            for (const auto& [name, image] : pictures) {
                if (image.width() > 200)
                    continue;  // the big icon needs no enlarging
                // On the grey of a button face, as the glyphs will be seen.
                QImage onFace(image.size(), QImage::Format_RGB32);
                onFace.fill(QColor(240, 240, 240));
                QPainter painter(&onFace);
                painter.drawImage(0, 0, image);
                painter.end();
                const QImage big = onFace.scaled(image.size() * 4, Qt::IgnoreAspectRatio,
                                                 Qt::FastTransformation);
                ok = save(big, preview.filePath("x4_" + name)) && ok;
            }
        }
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_pictures: %s\n", e.what());
        return 1;
    }
}
