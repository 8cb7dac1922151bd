#include "look.h"

#include <QPalette>
#include <QWidget>

namespace look {

QFont font(int pixelHeight, bool bold)
{
    QFont f;
    // "MS Sans Serif" where it exists; otherwise a face of similar width.
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

void setFont(QWidget* widget, int pixelHeight, bool bold, const QColor& colour)
{
    widget->setFont(font(pixelHeight, bold));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

void fillWithWindowColour(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, moneyGreen);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace look
