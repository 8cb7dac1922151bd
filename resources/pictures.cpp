#include "pictures.h"

namespace kennlinien::pictures {

QIcon programIcon()
{
    return QIcon(QString::fromLatin1(kIcon32));
}

}  // namespace kennlinien::pictures
