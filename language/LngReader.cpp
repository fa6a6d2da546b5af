#include "LngReader.h"

#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

namespace ferwoldlng {

LngReader::LngReader(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        vb::raise(info.absoluteDir().exists() ? vb::err::FileNotFound : vb::err::PathNotFound);
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) vb::raise(vb::err::PathFileAccessError);
    data_ = vb::fromCp1252(file.readAll());
}

bool LngReader::atLineEnd() const
{
    return pos_ < data_.size() && (data_[pos_] == QLatin1Char('\r') || data_[pos_] == QLatin1Char('\n'));
}

void LngReader::consumeLineEnd()
{
    if (pos_ < data_.size() && data_[pos_] == QLatin1Char('\r')) ++pos_;
    if (pos_ < data_.size() && data_[pos_] == QLatin1Char('\n')) ++pos_;
    lineDone_ = true;
}

void LngReader::skipBlanks()
{
    while (pos_ < data_.size() && (data_[pos_] == QLatin1Char(' ') || data_[pos_] == QLatin1Char('\t'))) ++pos_;
}

bool LngReader::atEnd() const
{
    for (int i = pos_; i < data_.size(); ++i) {
        const QChar c = data_[i];
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return false;
    }
    return true;
}

QString LngReader::readField()
{
    QString text;
    if (pos_ < data_.size() && data_[pos_] == QLatin1Char('"')) {
        const int close = data_.indexOf(QLatin1Char('"'), pos_ + 1);
        const int end = close < 0 ? data_.size() : close;
        text = data_.mid(pos_ + 1, end - pos_ - 1);
        pos_ = close < 0 ? end : close + 1;
        while (pos_ < data_.size() && data_[pos_] != QLatin1Char(',') && !atLineEnd()) ++pos_;
    } else {
        const int start = pos_;
        while (pos_ < data_.size() && data_[pos_] != QLatin1Char(',') && !atLineEnd()) ++pos_;
        text = data_.mid(start, pos_ - start);
        int keep = text.size();
        while (keep > 0 && (text[keep - 1] == QLatin1Char(' ') || text[keep - 1] == QLatin1Char('\t'))) --keep;
        text.truncate(keep);
    }
    if (pos_ < data_.size() && data_[pos_] == QLatin1Char(',')) {
        ++pos_;
        lineDone_ = false;
    } else {
        consumeLineEnd();
    }
    return text;
}

QString LngReader::readText()
{
    skipBlanks();
    if (pos_ >= data_.size()) vb::raise(vb::err::InputPastEndOfFile);
    return readField();
}

double LngReader::readNumber()
{
    while (pos_ < data_.size()) {
        skipBlanks();
        if (!atLineEnd()) break;
        consumeLineEnd();
    }
    if (pos_ >= data_.size()) vb::raise(vb::err::InputPastEndOfFile);
    return vb::Val(readField());
}

int32_t LngReader::readLong() { return vb::CLng(readNumber()); }

void LngReader::skipLine()
{
    if (lineDone_) return;
    while (pos_ < data_.size() && !atLineEnd()) ++pos_;
    consumeLineEnd();
}

} // namespace ferwoldlng
