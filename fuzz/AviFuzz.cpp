// The AVI reader: the input is a movie file. A movie that reads is
// continued as the movie writer continues one (its chunks copied, one frame
// more) and must read back with that one frame more.
#include "FuzzSupport.h"

#include "video/AviFile.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QString path = fuzz::writeFile(QStringLiteral("m.avi"), fuzz::bytesOf(data, size));
    QString why;
    const auto stream = video::readAvi(path, &why);
    if (!stream) {
        fuzz::require(!why.isEmpty());
        return 0;
    }
    const int64_t length = QFile(path).size();
    fuzz::require(stream->moviCodePos >= 0 && stream->moviCodePos <= stream->moviEnd && stream->moviEnd <= length);
    fuzz::require(stream->frames <= stream->index.size());
    fuzz::require(stream->streamNumber >= 0 && stream->streamNumber < stream->streamCount);

    video::AviWriter writer;
    if (!writer.append(path, *stream)) return 0;
    const char frame[16] = {};
    const bool written = writer.writeFrame(frame, sizeof frame, true);
    if (!writer.close()) return 0;
    const auto after = video::readAvi(path, &why);
    fuzz::require(after.has_value());
    fuzz::require(after->frames == stream->frames + (written ? 1 : 0));
    return 0;
}
