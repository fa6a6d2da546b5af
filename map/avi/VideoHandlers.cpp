/*
 * Converts between handler codes and their four-character text, and keeps the list of encoders
 * that can be used here. The list is filled once in the constructor, in the order of the encoder
 * table, and the searches depend on that order. Positions count from 1, which leaves 0 free to
 * mean "none".
 */
#include "map/avi/VideoHandlers.h"

#include "video/AviFile.h"
#include "video/Encoder.h"
#include "vb/Codec.h"
#include "vb/Error.h"

namespace ovnavi {

QString FourCCToText(int32_t code)
{
    QByteArray bytes;
    // The unsigned cast keeps the shift free of sign bits. For kFullFrames, 0x20424944, the bytes
    // come out as 44 49 42 20, which reads "DIB ".
    for (int i = 0; i < 4; ++i) bytes.append(char((uint32_t(code) >> (8 * i)) & 0xFF));
    return vb::fromCp1252(bytes);
}

int32_t TextToFourCC(const QString& text)
{
    if (text.size() < 4) vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("TextToFourCC"));
    const QByteArray bytes = vb::toCp1252(text.left(4));
    return int32_t(video::fourcc(bytes.constData()));
}

int32_t StringToFOURCC(const QString& text)
{
    const QByteArray bytes = vb::toCp1252(text.left(4));
    return int32_t(video::fourcc(bytes.constData()));
}

namespace {
// Trimming comes before the cut at the NUL, so blanks just in front of a NUL stay.
QString cleaned(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype nul = t.indexOf(QChar(u'\0'));
    return nul < 0 ? t : t.left(nul);
}
} // namespace

void cVideoHandler::Init(const QString& name, const QString& description, int32_t code)
{
    code_ = code;
    name_ = cleaned(name);
    description_ = cleaned(description);
}

cVideoHandlers::cVideoHandlers()
{
    for (const video::EncoderInfo& row : video::encoderTable()) {
        // Encoders that cannot run are left out, so the positions are those of the usable rows and
        // not of the table.
        if (!video::isAvailable(row)) continue;
        auto entry = std::make_shared<cVideoHandler>();
        entry->Init(QString::fromLatin1(row.name), QString::fromLatin1(row.description),
                    int32_t(video::fourcc(row.code)));
        items_.push_back(entry);
    }
}

cVideoHandlerPtr cVideoHandlers::FindByFourCC(int32_t code) const
{
    for (const auto& item : items_)
        if (item->FourCC() == code) return item;
    return nullptr;
}

cVideoHandlerPtr cVideoHandlers::Item(int32_t position) const
{
    if (position < 1 || position > Count()) vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("Item"));
    return items_[size_t(position - 1)];
}

// Searches from the end, unlike FindByFourCC: with codes A, B, A, looking for A gives 3 here,
// while FindByFourCC returns the first entry.
int32_t cVideoHandlers::IndexOf(int32_t code) const
{
    for (int32_t i = Count(); i >= 1; --i)
        if (items_[size_t(i - 1)]->FourCC() == code) return i;
    return 0;
}

// An empty text matches the first entry, since every name starts with it; an empty list gives
// null.
cVideoHandlerPtr cVideoHandlers::FindByName(const QString& text) const
{
    for (const auto& item : items_)
        if (item->Name().startsWith(text, Qt::CaseSensitive)) return item;
    return nullptr;
}

int32_t cVideoHandlers::LocateCompressor(int32_t bitDepth) const
{
    // Every encoder here takes the holder's 24-bit frames; none takes palette frames.
    if (bitDepth == 8 || items_.empty()) return 0;
    return items_.front()->FourCC();
}

} // namespace ovnavi
