#include "vb/TempFiles.h"

#include "vb/Error.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <random>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vb {
namespace {

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString buildName(const QString& folder, const QString& prefix, unsigned number)
{
    return withSlash(folder) + prefix.left(3) + QString::number(number & 0xFFFFu, 16).toUpper()
           + QStringLiteral(".tmp");
}

} // namespace

QString tempPath()
{
    // Qt answers an empty path when the folder named by TMPDIR does not exist;
    // that must stay empty, never become the file-system root.
    const QString folder = QDir::tempPath();
    return folder.isEmpty() ? QString() : withSlash(folder);
}

QString tempFileName(const QString& folder, const QString& prefix, unsigned unique)
{
    // The prefix names a file in the folder, never a path elsewhere.
    const QString head = prefix.left(3);
    if (head.contains(QLatin1Char('/')) || head.contains(QChar(u'\0')))
        raise(err::BadFileNameOrNumber);
    const QString dir = folder.isEmpty() ? QStringLiteral(".") : folder;
    if (!QFileInfo(dir).isDir())
        raise(err::PathNotFound);
    if (unique != 0)
        return buildName(dir, prefix, unique);

    // Start somewhere unpredictable and walk the 65535 numbers; creating the
    // file exclusively makes the claim atomic against other processes.
    static std::atomic<unsigned> counter{static_cast<unsigned>(std::random_device{}())};
    const unsigned start = counter.fetch_add(1);
    for (unsigned k = 0; k < 0xFFFFu; ++k) {
        const unsigned number = (start + k) % 0xFFFFu + 1; // 1..65535
        const QString name = buildName(dir, prefix, number);
        const QByteArray native = QFile::encodeName(name);
        const int fd = ::open(native.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            raise(err::PathFileAccessError);
    }
    raise(err::PathFileAccessError);
}

} // namespace vb
