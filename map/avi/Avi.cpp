/*
 * Writes an AVI movie frame by frame from windows, paint devices, pictures or image files, either
 * raw or through a video encoder. Opening settles the frame size, takes the compressor options,
 * asks the user for them where needed, and creates the writer, or else continues an existing
 * uncompressed movie. Each added picture then passes through one shared frame holder, which is
 * brought to the movie's size, to the encoder if there is one, and on to the writer. Compressor,
 * frame rate and fixed size are read at opening, so they must be set before it. Closing either
 * flushes the encoder and finishes the file or discards the unfinished one.
 */
#include "map/avi/Avi.h"

#include "map/avi/Chooser.h"
#include "map/avi/frmProp.h"

#include "com/ClassRegistry.h"
#include "forms/Prompts.h"
#include "map/tools/ovnFileMan.h"
#include "video/Encoder.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

#include <algorithm>

namespace ovnavi {

namespace {

bool fileExists(const QString& name)
{
    return tools::ovnFileMan().FileExists(name) != 0;
}

// Zero and "DIB " in either case both mean uncompressed frames; the trailing blank belongs to the
// four-character code and must stay in the comparison.
bool isFullFrames(int32_t code)
{
    return code == 0 || FourCCToText(code).compare(QStringLiteral("DIB "), Qt::CaseInsensitive) == 0;
}

// Runs one public operation: every error becomes false, except a prompt
// that a test did not expect, which must reach the test.
template <class Body>
bool answered(Body body)
{
    try {
        return body();
    } catch (const forms::UnexpectedPrompt&) {
        // This handler has to stand before the catch-all, which would otherwise turn the exception
        // into a plain false.
        throw;
    } catch (...) {
        return false;
    }
}

} // namespace

CAvi::CAvi()
{
    // With the dialog flag on, a new movie asks for its compressor unless the caller sets other
    // options first.
    SetCompressorOptions(QStringLiteral("MSVC"), 12, 1000, 0, -1, true);
}

CAvi::~CAvi()
{
    holder_.reset();
    CloseStreams();
}

cVideoHandlers& CAvi::Handlers()
{
    // The list of handlers is made at the first request and then kept, so objects that never look
    // up a compressor don't build it.
    if (!handlers_) handlers_ = std::make_unique<cVideoHandlers>();
    return *handlers_;
}

// ---- settings ------------------------------------------------------------------

void CAvi::SetCompressorOptions(const QString& Handler, int32_t Flags, int32_t KeyFrameEvery, int32_t BytesPerSecond,
                                int32_t Quality, bool ShowOptionDialog)
{
    // Starting from a fresh Options keeps values of an earlier call from lingering in fields not
    // set here. A stream already open keeps the encoder it was made with.
    options_ = Options{};
    options_.fccHandler = StringToFOURCC(Handler);
    options_.dwKeyFrameEvery = KeyFrameEvery;
    options_.dwQuality = Quality;
    options_.dwBytesPerSecond = BytesPerSecond;
    options_.dwFlags = Flags;
    showOptionDialog_ = ShowOptionDialog;
}

bool CAvi::SetCompressor(const QString& Handler, int32_t Flags, int32_t KeyFrameEvery, int32_t BytesPerSecond,
                         int32_t Quality, bool ShowOptionDialog)
{
    SetCompressorOptions(Handler, Flags, KeyFrameEvery, BytesPerSecond, Quality, ShowOptionDialog);
    // The handler isn't checked here; an unknown one shows up when a new movie is opened and
    // brings up the compressor dialog.
    return true;
}

// Returns whether the size is now fixed, so switching it off also gives false. A refused size
// switches an earlier fixed size off too: (true, 0, 240) leaves fixed_ false, but fixedHeader_ as
// it was.
bool CAvi::SetFixedSize(bool FixSize, int32_t pWidth, int32_t pHeight)
{
    video::BitmapInfoHeader header;
    if ((FixSize && (pWidth == 0 || pHeight == 0)) || !dibHeader(pWidth, pHeight, header)) {
        fixed_ = false;
        return false;
    }
    fixed_ = FixSize;
    fixedHeader_ = header;
    return fixed_;
}

int32_t CAvi::FrameRate() const
{
    // While a movie is open its own rate counts. A requested 50 reads back as 50 before opening a
    // new movie and as 30 while it is open, because OpenStream limits it.
    return writer_ ? int32_t(info_.dwRate) : frameRate_;
}

void CAvi::setFrameRate(int32_t FramesPerSecond)
{
    if (FramesPerSecond > 0) frameRate_ = FramesPerSecond;
}

int32_t CAvi::Width() const
{
    // Closing doesn't reset format_, so without a fixed size the last movie's width is still
    // reported afterwards.
    return fixed_ ? fixedHeader_.biWidth : format_.biWidth;
}

int32_t CAvi::Height() const
{
    return fixed_ ? fixedHeader_.biHeight : format_.biHeight;
}

bool CAvi::GetCompressorName(const QString& strHandler, QString& cmpName, QString& cmpDescription)
{
    cVideoHandlerPtr found = Handlers().FindByFourCC(StringToFOURCC(strHandler.toLower()));
    if (!found) found = Handlers().FindByFourCC(StringToFOURCC(strHandler.toUpper()));
    cmpName = found ? found->Name() : QString();
    cmpDescription = found ? found->Description() : QString();
    return found != nullptr;
}

bool CAvi::SetProperties(QWidget* hWnd, const QString& Caption)
{
    frmProp dialog(hWnd);
    dialog.setActiveAvi(this);
    dialog.setUserCaption(Caption);
    dialog.setParentHwnd(hWnd);
    dialog.Load();
    // The window is shown only if it is still loaded after Load; the result comes from Cancelled
    // either way.
    if (dialog.IsLoaded()) dialog.Show(forms::vbModal);
    const bool changed = !dialog.Cancelled();
    dialog.setActiveAvi(nullptr);
    return changed;
}

// ---- opening -------------------------------------------------------------------

bool CAvi::SetFilename(const QString& newFilename, QWidget* DialogHwnd, bool RemoveWhenExist,
                       QPaintDevice* hDCFirstFrame, const QPixmap* hBitmapFirstFrame, QWidget* hWndFirstFrame,
                       const QString& FilenameFirstFrame)
{
    bool ok = false;
    try {
        ok = answered([&] {
            return OpenFile(newFilename, DialogHwnd, RemoveWhenExist, hDCFirstFrame, hBitmapFirstFrame, hWndFirstFrame,
                            FilenameFirstFrame);
        });
    } catch (...) {
        // An unexpected prompt passes through answered, so the half-open movie is dropped here as
        // well before the exception goes on.
        CloseStreams(false);
        holder_.reset();
        throw;
    }
    if (!ok) {
        CloseStreams(false);
        holder_.reset();
    }
    return ok;
}

bool CAvi::OpenFile(const QString& newFilename, QWidget* DialogHwnd, bool RemoveWhenExist,
                    QPaintDevice* hDCFirstFrame, const QPixmap* hBitmapFirstFrame, QWidget* hWndFirstFrame,
                    const QString& FilenameFirstFrame)
{
    CloseStreams();
    filename_ = newFilename.trimmed();
    if (filename_.isEmpty()) return false;
    // An existing movie is replaced only when the new one is closed.
    const bool existing = !RemoveWhenExist && fileExists(filename_);
    holder_ = std::make_unique<CDib>();
    // A new movie needs a first picture to open. The first source given decides, in the order
    // device, bitmap, window, file; if it fails, the others aren't tried. A continued movie has
    // its size from the file and needs no picture.
    if (!existing) {
        bool taken = false;
        if (hDCFirstFrame) taken = holder_->CreateFromDC(hDCFirstFrame);
        else if (hBitmapFirstFrame) taken = holder_->CreateFromPicture(*hBitmapFirstFrame);
        else if (hWndFirstFrame) taken = holder_->CreateFromWindow(hWndFirstFrame);
        else if (fileExists(FilenameFirstFrame)) taken = holder_->CreateFromFile(FilenameFirstFrame);
        if (!taken) return false;
    }
    // From here on the holder delivers pictures in the movie's size, which WriteFrame insists on.
    if (!OpenStream(DialogHwnd, existing) || format_.biBitCount != 24
        || !holder_->SetFixedSize(true, format_.biWidth, format_.biHeight))
        return false;
    // The first picture only served to open the movie. It isn't written, so a caller who wants it
    // as a frame must add it.
    holder_->Clear();
    return true;
}

bool CAvi::OpenStream(QWidget* owner, bool existing)
{
    CloseStreams();
    if (existing) {
        // Frames are added as they are, so only a stream of uncompressed
        // 24-bit bottom-up frames can take them.
        const auto stream = video::readAvi(filename_);
        if (!stream || stream->streamCount != 1 || stream->format.biCompression != 0
            || stream->format.biBitCount != 24 || stream->format.biWidth <= 0 || stream->format.biHeight <= 0)
            return false;
        // The file's own header and format replace the settings, so a fixed size or compressor
        // chosen earlier has no effect on the frames appended. No encoder is made, and WriteFrame
        // therefore stores them raw.
        info_ = stream->header;
        format_ = stream->format;
        writer_ = std::make_unique<video::AviWriter>();
        if (!writer_->append(filename_, *stream)) {
            CloseStreams(false);
            return false;
        }
        return true;
    }

    format_ = fixed_ ? fixedHeader_ : holder_->BitmapInfo();
    if (format_.biWidth <= 0 || format_.biHeight <= 0) return false;

    const QString handler = CompressorHandler();
    // The code is looked up in lower case first and then in upper case, so "MSVC" is tried as
    // "msvc" before "MSVC".
    cVideoHandlerPtr found = Handlers().FindByFourCC(StringToFOURCC(handler.toLower()));
    if (!found) found = Handlers().FindByFourCC(StringToFOURCC(handler.toUpper()));

    info_.fccType = video::fourcc("vids");
    info_.fccHandler = found ? uint32_t(found->FourCC()) : 0u;
    info_.dwScale = 1;
    info_.dwRate = uint32_t(std::clamp(frameRate_, 1, 30));
    info_.dwQuality = 0xFFFFFFFFu;
    info_.dwSuggestedBufferSize = format_.biSizeImage;
    info_.rcFrame[0] = 0;
    info_.rcFrame[1] = 0;
    // The frame rectangle has 16-bit fields, so a width of 40000 is entered as 32767 instead of
    // wrapping to a negative number.
    info_.rcFrame[2] = int16_t(std::min(format_.biWidth, 32767));
    info_.rcFrame[3] = int16_t(std::min(format_.biHeight, 32767));
    optionsInUse_ = true;

    // An unknown compressor brings up the dialog even when the caller switched it off. Cancelling
    // fails the opening and leaves options_ untouched; an accepted choice is stored there and also
    // serves later movies.
    if (!found || showOptionDialog_) {
        CompressorChoice choice{options_.fccHandler, options_.dwFlags, options_.dwKeyFrameEvery,
                                options_.dwBytesPerSecond, options_.dwQuality};
        if (!compressorChooser().choose(owner, choice, QStringLiteral("Video Compression"))) {
            CloseStreams(false);
            return false;
        }
        options_.fccHandler = choice.fccHandler;
        options_.dwFlags = choice.flags;
        options_.dwKeyFrameEvery = choice.keyFrameEvery;
        options_.dwBytesPerSecond = choice.bytesPerSecond;
        options_.dwQuality = choice.quality;
    }
    if (!MakeCompressedStream()) {
        CloseStreams(false);
        return false;
    }
    return true;
}

// Sets up the encoder, if one is needed, before the writer, because the file's format, extra data
// and handler code come from it. On false the caller must close the streams.
bool CAvi::MakeCompressedStream()
{
    video::BitmapInfoHeader fileFormat = format_;
    QByteArray extra;
    video::StreamHeader header = info_;
    if (isFullFrames(options_.fccHandler)) {
        header.fccHandler = 0;
    } else {
        const video::EncoderInfo* codec = video::findEncoder(uint32_t(options_.fccHandler));
        if (!codec) return false;
        video::EncoderSettings settings;
        settings.width = format_.biWidth;
        settings.height = format_.biHeight;
        settings.rate = int(info_.dwRate);
        // Key frame interval and data rate count only when their flag is set; otherwise the
        // encoder gets 0, whatever number was stored.
        settings.keyFrameEvery = (options_.dwFlags & AVICOMPRESSF_KEYFRAMES) ? options_.dwKeyFrameEvery : 0;
        settings.bytesPerSecond = (options_.dwFlags & AVICOMPRESSF_DATARATE) ? options_.dwBytesPerSecond : 0;
        settings.quality = options_.dwQuality;
        encoder_ = video::Encoder::open(*codec, settings);
        if (!encoder_) return false; // a size the encoder refuses: frames are never padded
        fileFormat = encoder_->format();
        extra = encoder_->extradata();
        header.fccHandler = video::fourcc(codec->code);
    }
    info_.fccHandler = header.fccHandler;
    writer_ = std::make_unique<video::AviWriter>();
    return writer_->create(filename_, header, fileFormat, extra);
}

void CAvi::CloseStreams(bool keep)
{
    // Frames still inside the encoder must be written before the writer closes. When the movie is
    // discarded they are dropped with it. With nothing open the whole call has no effect on a
    // file, so it can be repeated.
    if (writer_ && keep && encoder_) {
        std::vector<video::Packet> packets;
        if (encoder_->flush(packets))
            for (const video::Packet& p : packets) writer_->writeFrame(p.data.constData(), uint32_t(p.data.size()), p.key);
    }
    encoder_.reset();
    if (writer_) {
        if (keep) {
            info_.dwLength = writer_->frames();
            writer_->close();
        } else {
            writer_->discard();
        }
    }
    writer_.reset();
    optionsInUse_ = false;
}

// ---- frames ----------------------------------------------------------------------

bool CAvi::WriteFrame()
{
    if (!writer_ || !holder_ || !holder_->Holding()) return false;
    // Raw frames are stored without any scaling, and the encoder was opened for exactly this size.
    if (holder_->Width() != format_.biWidth || holder_->Height() != format_.biHeight) return false;
    // An uncompressed frame depends on no other, so each one is marked as a key frame.
    if (!encoder_) return writer_->writeFrame(holder_->Bits(), uint32_t(holder_->SizeImage()), true);
    std::vector<video::Packet> packets;
    if (!encoder_->encode(holder_->Bits(), holder_->Stride(), packets)) return false;
    if (packets.empty()) return writer_->writeFrame(nullptr, 0, false); // held back: an empty frame keeps the count
    for (const video::Packet& p : packets)
        if (!writer_->writeFrame(p.data.constData(), uint32_t(p.data.size()), p.key)) return false;
    return true;
}

template <class Take>
bool CAvi::AddFrame(Take take)
{
    // The order matters: without an open movie nothing is captured, and a failed capture writes
    // nothing.
    const bool ok = answered([&] { return writer_ && holder_ && take(*holder_) && WriteFrame(); });
    // The holder is emptied after a failure too, so an old picture can't be written again by a
    // later call.
    if (holder_) holder_->Clear();
    return ok;
}

bool CAvi::AddHwnd(QWidget* hWnd)
{
    return AddFrame([&](CDib& dib) { return dib.CreateFromWindow(hWnd); });
}

bool CAvi::AddDC(QPaintDevice* hDC)
{
    return AddFrame([&](CDib& dib) { return dib.CreateFromDC(hDC); });
}

bool CAvi::AddPicture(const QPixmap& hBitmap)
{
    return AddFrame([&](CDib& dib) { return dib.CreateFromPicture(hBitmap); });
}

bool CAvi::AddPicture(const QImage& hBitmap)
{
    return AddFrame([&](CDib& dib) { return dib.CreateFromPicture(hBitmap); });
}

bool CAvi::AddFile(const QString& Filename)
{
    return AddFrame([&](CDib& dib) { return dib.CreateFromFile(Filename); });
}

// ---- registration ------------------------------------------------------------------

void registerClasses()
{
    com::ClassRegistry::instance().add(com::classEntry<CAvi>(CAvi::CLSID, QStringLiteral("ovnAvi.CAvi")));
}

namespace {
// Initialising this constant registers the class during static initialisation, without a call from
// elsewhere; the comma expression only supplies the value true.
const bool registered = (registerClasses(), true);
} // namespace

} // namespace ovnavi
