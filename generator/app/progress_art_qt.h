#pragma once

// The picture and the icon of the generator's progress window, drawn in code.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace twk::generator {

QPixmap progressPicture(QSize size);
QIcon generatorIcon();

} // namespace twk::generator
