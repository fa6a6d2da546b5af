#pragma once
// The compressors the writer can use and the conversions of handler codes.
// On this platform the "installed compressors" are the rows of the video
// layer's encoder table that the installed libavcodec can run; codes are
// listed in lower case, as the old compressor manager reported them.
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace ovnavi {

// The four characters of a FOURCC, lowest byte first.
QString FourCCToText(int32_t code);
// The FOURCC of the first four characters (single-byte code page); a
// shorter text raises 5.
int32_t TextToFourCC(const QString& text);
// The FOURCC of a handler text as the old multimedia helper made it: up to
// four characters, no case change, missing ones 0.
int32_t StringToFOURCC(const QString& text);

// Uncompressed frames ("Full Frames") as a handler code.
inline constexpr int32_t kFullFrames = 0x20424944; // "DIB "

class cVideoHandler {
public:
    // Name and description lose surrounding blanks and whatever follows a
    // NUL character; a text that starts with NUL becomes empty.
    void Init(const QString& name, const QString& description, int32_t code);
    QString Name() const { return name_; }
    QString Description() const { return description_; }
    int32_t FourCC() const { return code_; }

private:
    QString name_;
    QString description_;
    int32_t code_ = 0;
};

using cVideoHandlerPtr = std::shared_ptr<cVideoHandler>;

class cVideoHandlers {
public:
    // Fills the list from the encoders available here.
    cVideoHandlers();

    cVideoHandlerPtr FindByFourCC(int32_t code) const;
    int32_t Count() const { return int32_t(items_.size()); }
    // 1-based; 9 outside.
    cVideoHandlerPtr Item(int32_t position) const;
    // 1-based position of the last entry with the code; 0 when none.
    int32_t IndexOf(int32_t code) const;
    // The first entry whose name begins with the text (exact case).
    cVideoHandlerPtr FindByName(const QString& text) const;
    // A compressor that takes frames of 8 bits per pixel (8) or 24 (any
    // other value); 0 when none.
    int32_t LocateCompressor(int32_t bitDepth) const;
    int32_t TextToFourCC(const QString& text) const { return ovnavi::TextToFourCC(text); }
    QString FourCCToText(int32_t code) const { return ovnavi::FourCCToText(code); }

    // For tests: a list with the given entries.
    explicit cVideoHandlers(std::vector<cVideoHandlerPtr> items) : items_(std::move(items)) {}

private:
    std::vector<cVideoHandlerPtr> items_;
};

} // namespace ovnavi
