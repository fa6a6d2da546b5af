#pragma once
// CAvi: writes windows, paint devices, pictures and picture files as the
// frames of an AVI movie with one video stream, new or continued from a
// movie of uncompressed 24-bit frames. Frames are bottom-up 24-bit bitmaps
// of the first frame's size or of a fixed size; they are written as they
// are or compressed by the encoder of the chosen handler code (default
// "MSVC").
//
// Differences from the old writer, each for safety: a movie that exists is
// replaced only when the new one is closed (it is written under a temporary
// name), so a cancelled options dialog or a missing first frame loses
// nothing, and nothing half-written stays behind when opening fails; a
// movie is continued only when its stream holds uncompressed 24-bit
// bottom-up frames; SetCompressor answers true; absurd sizes give false
// instead of an overflow error.
#include "com/Object.h"
#include "map/avi/Dib.h"
#include "map/avi/VideoHandlers.h"
#include "video/AviFile.h"

#include <QString>

#include <cstdint>
#include <memory>

class QPaintDevice;
class QPixmap;
class QImage;
class QWidget;

namespace video {
class Encoder;
}

namespace ovnavi {

class CAvi : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{8B74B035-5B2C-11D5-94BC-00600895A623}");
    static constexpr com::Guid IID = com::guid("{F5A630E0-E924-4242-805C-8D89C0772FDF}");
    static constexpr com::Guid IID_v1 = com::guid("{8B74B034-5B2C-11D5-94BC-00600895A623}");
    std::vector<com::Guid> interfaceIds() const override { return {IID, IID_v1}; }

    CAvi();
    ~CAvi() override;
    CAvi(const CAvi&) = delete;
    CAvi& operator=(const CAvi&) = delete;

    // Frame sources; false when no movie is open, the picture cannot be
    // taken or the frame cannot be written. The movie stays open.
    bool AddHwnd(QWidget* hWnd);
    bool AddDC(QPaintDevice* hDC);
    bool AddPicture(const QPixmap& hBitmap);
    bool AddPicture(const QImage& hBitmap);
    bool AddFile(const QString& Filename);

    // Opens a movie: a new one (the first given of the first-frame sources
    // fixes the frame size; it is not written), or, with RemoveWhenExist
    // false and the file present, the existing one to add frames to.
    // DialogHwnd owns the compression options dialog.
    bool SetFilename(const QString& newFilename, QWidget* DialogHwnd, bool RemoveWhenExist = true,
                     QPaintDevice* hDCFirstFrame = nullptr, const QPixmap* hBitmapFirstFrame = nullptr,
                     QWidget* hWndFirstFrame = nullptr, const QString& FilenameFirstFrame = {});
    bool SetFixedSize(bool FixSize, int32_t pWidth = 0, int32_t pHeight = 0);

    QString Filename() const { return filename_; }
    int32_t FrameRate() const;
    void setFrameRate(int32_t FramesPerSecond);
    int32_t Width() const;
    int32_t Height() const;
    bool Valid() const { return writer_ != nullptr; }

    // Shows the properties dialog modally; true when the user confirmed
    // changed settings.
    bool SetProperties(QWidget* hWnd, const QString& Caption = {});

    bool FixSize() const { return fixed_; }
    void setFixSize(bool newStatus) { fixed_ = newStatus; }
    int32_t FixedHeight() const { return fixedHeader_.biHeight; }
    int32_t FixedWidth() const { return fixedHeader_.biWidth; }

    bool SetCompressor(const QString& Handler = QStringLiteral("MSVC"), int32_t Flags = 12,
                       int32_t KeyFrameEvery = 1000, int32_t BytesPerSecond = 0, int32_t Quality = -1,
                       bool ShowOptionDialog = true);
    bool CompressorShowOptionDialog() const { return showOptionDialog_; }
    void setCompressorShowOptionDialog(const bool& v) { showOptionDialog_ = v; }
    QString CompressorHandler() const { return FourCCToText(options_.fccHandler); }
    int32_t CompressorFlags() const { return options_.dwFlags; }
    int32_t CompressorQuality() const { return options_.dwQuality; }
    int32_t CompressorKeyFrameEvery() const { return options_.dwKeyFrameEvery; }
    int32_t CompressorBytesPerSecond() const { return options_.dwBytesPerSecond; }
    bool GetCompressorName(const QString& strHandler, QString& cmpName, QString& cmpDescription);

    // The stream information and format of the open (or last) movie.
    const video::StreamHeader& StreamInfo() const { return info_; }
    const video::BitmapInfoHeader& StreamFormat() const { return format_; }

private:
    struct Options {
        int32_t fccType = 0;
        int32_t fccHandler = 0;
        int32_t dwKeyFrameEvery = 0;
        int32_t dwQuality = 0;
        int32_t dwBytesPerSecond = 0;
        int32_t dwFlags = 0;
    };

    void SetCompressorOptions(const QString& Handler, int32_t Flags, int32_t KeyFrameEvery, int32_t BytesPerSecond,
                              int32_t Quality, bool ShowOptionDialog);
    bool OpenFile(const QString& newFilename, QWidget* DialogHwnd, bool RemoveWhenExist, QPaintDevice* hDCFirstFrame,
                  const QPixmap* hBitmapFirstFrame, QWidget* hWndFirstFrame, const QString& FilenameFirstFrame);
    bool OpenStream(QWidget* owner, bool existing);
    bool MakeCompressedStream();
    // Ends the open movie: kept (written out) or dropped.
    void CloseStreams(bool keep = true);
    bool WriteFrame();
    template <class Take>
    bool AddFrame(Take take);
    cVideoHandlers& Handlers();

    QString filename_;
    int32_t frameRate_ = 15;
    bool fixed_ = false;
    video::BitmapInfoHeader fixedHeader_{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Options options_;
    bool showOptionDialog_ = true;
    video::BitmapInfoHeader format_{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    video::StreamHeader info_{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}};
    std::unique_ptr<video::AviWriter> writer_;
    std::unique_ptr<video::Encoder> encoder_;
    bool optionsInUse_ = false;
    std::unique_ptr<CDib> holder_;
    std::unique_ptr<cVideoHandlers> handlers_;
};

// Registers "ovnAvi.CAvi" (also done when the library loads).
void registerClasses();

} // namespace ovnavi
