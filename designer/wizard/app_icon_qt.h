#pragma once

#include <QIcon>

namespace twk {

// The designer's window icon: the theme's web site icon, else our own drawn one.
QIcon tarnwickIcon();

} // namespace twk
