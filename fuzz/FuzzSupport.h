#pragma once
// What every harness shares: a private folder for the files it writes, and
// the rule that a reader may refuse its input with an error of the runtime
// (vb::Error) but must never crash, hang or read past its buffers (the
// sanitizers and libFuzzer's time and memory limits catch those).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace fuzz {

inline const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    return dir;
}

// Writes the bytes to a file of that name in the private folder.
inline QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = folder().filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    return path;
}

inline QByteArray bytesOf(const uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Stops the run on a broken promise, so libFuzzer keeps the input.
inline void require(bool condition)
{
    if (!condition) __builtin_trap();
}

} // namespace fuzz
