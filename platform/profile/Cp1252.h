#pragma once
// Windows-1252 text of profile files (forwarded to the runtime's codec).
#include <QByteArray>
#include <QString>

namespace profile::cp1252 {
QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);
} // namespace profile::cp1252
