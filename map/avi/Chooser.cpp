/*
 * Lets the user, or a queue of prepared answers, decide the compression options of a movie.
 * Callers go through compressorChooser(), which gives the chooser held in one process-wide slot,
 * or the Qt dialog while that slot is empty. The dialog turns a CompressorChoice into a list row
 * and three numbers and builds a choice back from them on OK. ChooserRecorder puts its own service
 * into the slot for its lifetime and puts the former one back when destroyed, so nested recorders
 * must end in reverse order of creation.
 */
#include "map/avi/Chooser.h"

#include "map/avi/VideoHandlers.h"

#include "forms/Prompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>

namespace ovnavi {

namespace {

class DialogChooser : public CompressorChooser {
public:
    bool choose(QWidget* owner, CompressorChoice& choice, const QString& title) override
    {
        forms::requireInteractiveDialogs(title);
        CompressorDialog dialog(owner, choice, title);
        if (dialog.exec() != QDialog::Accepted) return false;
        // The caller's choice is written after OK alone, so a cancelled dialog leaves it as it
        // was.
        choice = dialog.choice();
        return true;
    }
};

// Returns the slot by reference so that setCompressorChooser can swap it in place; it starts empty
// and is created on first use.
std::shared_ptr<CompressorChooser>& installed()
{
    static std::shared_ptr<CompressorChooser> chooser;
    return chooser;
}

} // namespace

// The result is a plain reference: an installed chooser must stay owned by the slot or by someone
// else for as long as the caller uses it.
CompressorChooser& compressorChooser()
{
    static DialogChooser dialog;
    return installed() ? *installed() : dialog;
}

// After the swap the parameter holds the former chooser, which goes back to the caller for a later
// restore. Passing null brings the Qt dialog back.
std::shared_ptr<CompressorChooser> setCompressorChooser(std::shared_ptr<CompressorChooser> chooser)
{
    std::swap(installed(), chooser);
    return chooser;
}

CompressorDialog::CompressorDialog(QWidget* owner, const CompressorChoice& choice, const QString& title)
    : QDialog(owner), start_(choice)
{
    setObjectName(QStringLiteral("CompressorDialog"));
    setWindowTitle(title);
    cboCompressor = new QComboBox(this);
    cboCompressor->setObjectName(QStringLiteral("cboCompressor"));
    cboCompressor->addItem(QStringLiteral("Full Frames (Uncompressed)"), kFullFrames);
    const cVideoHandlers list;
    for (int32_t i = 1; i <= list.Count(); ++i)
        cboCompressor->addItem(list.Item(i)->Description(), list.Item(i)->FourCC());
    int row = cboCompressor->findData(choice.fccHandler);
    // The listed codes are lower case, so a code such as "MSVC" is tried again as "msvc". If that
    // fails too, row is -1 and the max below selects row 0, full frames.
    if (row < 0) row = cboCompressor->findData(StringToFOURCC(FourCCToText(choice.fccHandler).toLower()));
    cboCompressor->setCurrentIndex(std::max(0, row));

    auto spin = [this](const char* name, int max, int value) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(0, max);
        box->setValue(std::clamp(value, 0, max));
        return box;
    };
    // A value whose flag is not set shows as 0, whatever number the choice carries.
    txtKeyFrames = spin("txtKeyFrames", 1000000, (choice.flags & AVICOMPRESSF_KEYFRAMES) ? choice.keyFrameEvery : 0);
    // Bytes become whole KB: 1500 shows as 1 and comes back from choice() as 1024, and anything
    // below 1024 shows as 0.
    txtDataRate = spin("txtDataRate", 1000000, (choice.flags & AVICOMPRESSF_DATARATE) ? choice.bytesPerSecond / 1024 : 0);
    // The 0..10000 scale is shown as 0..100. A negative quality, meaning the default, appears as
    // 75, and OK then returns 7500 rather than -1.
    txtQuality = spin("txtQuality", 100, choice.quality < 0 ? 75 : choice.quality / 100);
    txtDataRate->setSuffix(QStringLiteral(" KB/s"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Compressor:"), cboCompressor);
    form->addRow(QStringLiteral("Key frame every (frames, 0: first only):"), txtKeyFrames);
    form->addRow(QStringLiteral("Data rate (0: compressor's own):"), txtDataRate);
    form->addRow(QStringLiteral("Quality (0-100):"), txtQuality);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

CompressorChoice CompressorDialog::choice() const
{
    CompressorChoice c = start_;
    c.fccHandler = cboCompressor->currentData().toInt();
    c.keyFrameEvery = txtKeyFrames->value();
    c.bytesPerSecond = txtDataRate->value() * 1024;
    c.quality = txtQuality->value() * 100;
    // The flags are rebuilt from the numbers, so other bits of the starting choice are dropped.
    // Key frames every 30 with data rate 0 give 8 | 4 = 12.
    c.flags = AVICOMPRESSF_VALID | (c.keyFrameEvery > 0 ? AVICOMPRESSF_KEYFRAMES : 0)
              | (c.bytesPerSecond > 0 ? AVICOMPRESSF_DATARATE : 0);
    return c;
}

// ---- test hook ---------------------------------------------------------------

class ChooserRecorder::Service : public CompressorChooser {
public:
    bool choose(QWidget* owner, CompressorChoice& choice, const QString& title) override
    {
        // The offer is stored before the queue is looked at, so it holds the values before any
        // change and is kept even when the missing answer throws.
        records.push_back({choice, title, owner != nullptr});
        if (answers.empty()) throw forms::UnexpectedPrompt("compressor choice without a queued answer");
        auto answer = std::move(answers.front());
        answers.pop_front();
        // Two levels of emptiness are told apart: no optional value means cancel, while a value
        // holding an empty function means accept without a change.
        if (!answer) return false;
        if (*answer) (*answer)(choice);
        return true;
    }
    // nullopt: cancel; an empty function: accept unchanged.
    std::deque<std::optional<std::function<void(CompressorChoice&)>>> answers;
    std::vector<Record> records;
};

ChooserRecorder::ChooserRecorder() : service_(std::make_shared<Service>())
{
    previous_ = setCompressorChooser(service_);
}

ChooserRecorder::~ChooserRecorder()
{
    setCompressorChooser(previous_);
}

ChooserRecorder& ChooserRecorder::accept(std::function<void(CompressorChoice&)> change)
{
    service_->answers.emplace_back(std::move(change));
    return *this;
}

ChooserRecorder& ChooserRecorder::acceptHandler(int32_t fccHandler)
{
    // The other fields stay as offered, including flags and quality.
    return accept([fccHandler](CompressorChoice& c) { c.fccHandler = fccHandler; });
}

ChooserRecorder& ChooserRecorder::cancel()
{
    service_->answers.emplace_back(std::nullopt);
    return *this;
}

const std::vector<ChooserRecorder::Record>& ChooserRecorder::records() const
{
    return service_->records;
}

std::size_t ChooserRecorder::pending() const
{
    return service_->answers.size();
}

} // namespace ovnavi
