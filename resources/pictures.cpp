// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

namespace kennlinien::pictures {

QIcon windowIcon()
{
    return QIcon(QString::fromLatin1(iconPath));
}

}  // namespace kennlinien::pictures
