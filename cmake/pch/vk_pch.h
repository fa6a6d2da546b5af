// Precompiled for every C++ target of the project: the standard library and
// Qt headers that nearly every source includes, and the runtime headers that
// change rarely. Qt's GUI and widget headers are added only where the target
// has them on its include path, so core libraries keep their light
// dependencies.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// (Qt only where the target has it: a library of plain C++ has no Qt on its
// include path.)
#if __has_include(<QByteArray>)
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#if __has_include(<QImage>)
#include <QColor>
#include <QImage>
#include <QPainter>
#endif

#if __has_include(<QWidget>)
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#endif

#include "vb/Error.h"
#include "vb/Variant.h"
#endif
