#pragma once
// The compression options: which compressor, how often a key frame, which
// data rate and quality. One Qt dialog stands in for the old platform's
// compression-options and compressor-choice dialogs; it is reached through
// a replaceable chooser so tests accept or cancel it.
#include <QDialog>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QSpinBox;

namespace ovnavi {

// Flags of the options (AVICOMPRESSOPTIONS dwFlags).
inline constexpr int32_t AVICOMPRESSF_DATARATE = 2;
inline constexpr int32_t AVICOMPRESSF_KEYFRAMES = 4;
inline constexpr int32_t AVICOMPRESSF_VALID = 8;

struct CompressorChoice {
    int32_t fccHandler = 0;     // FOURCC; kFullFrames for uncompressed frames
    int32_t flags = 0;
    int32_t keyFrameEvery = 0;
    int32_t bytesPerSecond = 0;
    int32_t quality = -1;       // 0..10000, -1 default
};

class CompressorChooser {
public:
    virtual ~CompressorChooser() = default;
    // Shows the choice owned by `owner`; true and `choice` changed when the
    // user confirmed, false (choice untouched) when cancelled.
    virtual bool choose(QWidget* owner, CompressorChoice& choice, const QString& title) = 0;
};

// The chooser in use (the Qt dialog unless one was installed).
CompressorChooser& compressorChooser();
std::shared_ptr<CompressorChooser> setCompressorChooser(std::shared_ptr<CompressorChooser> chooser);

// The Qt dialog: a list of the compressors available here with "Full
// Frames (Uncompressed)" first, key frame interval, data rate and quality.
class CompressorDialog : public QDialog {
public:
    CompressorDialog(QWidget* owner, const CompressorChoice& choice, const QString& title);
    CompressorChoice choice() const;

    QComboBox* cboCompressor;
    QSpinBox* txtKeyFrames;
    QSpinBox* txtDataRate;
    QSpinBox* txtQuality;

private:
    CompressorChoice start_;
};

// Test hook: answers every choice from a queue (accept, with an optional
// change, or cancel) and records what was offered; a choice without a
// queued answer throws forms::UnexpectedPrompt.
class ChooserRecorder {
public:
    struct Record {
        CompressorChoice offered;
        QString title;
        bool hadOwner = false;
    };
    ChooserRecorder();
    ~ChooserRecorder();
    ChooserRecorder(const ChooserRecorder&) = delete;
    ChooserRecorder& operator=(const ChooserRecorder&) = delete;

    ChooserRecorder& accept(std::function<void(CompressorChoice&)> change = {});
    ChooserRecorder& acceptHandler(int32_t fccHandler);
    ChooserRecorder& cancel();
    const std::vector<Record>& records() const;
    std::size_t pending() const;

private:
    class Service;
    std::shared_ptr<Service> service_;
    std::shared_ptr<CompressorChooser> previous_;
};

} // namespace ovnavi
