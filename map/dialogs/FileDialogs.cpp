#include "map/dialogs/FileDialogs.h"

#include "map/controls/Shared.h"

#include "forms/CommonDialogs.h"
#include "forms/Events.h"
#include "forms/Prompts.h"
#include "language/KVTlng.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>

#include <sys/stat.h>

namespace ovnmdlg {

namespace {

// A file name longer than the old dialog's buffer could not be handed in.
constexpr int kFileBufferLength = 8192;

// The extensions each layer filter accepts (index 1..4), with the message
// that refuses another.
struct LayerFilterCheck {
    QStringList extensions;
    const char* message;
};

const std::array<LayerFilterCheck, 4>& layerChecks()
{
    static const std::array<LayerFilterCheck, 4> checks = {{
        {{"mpl", "mpt", "shp", "bna", "dxf", "mif", "mos"},
         "File has to be a Vector layer (*.mpl, *.mpt, *.shp,\r\n*.bna, *.dxf, *.mif, *.mos)."},
        {{"bmp", "jpg", "gif", "ecw", "sid", "imt"}, "File has to be an Image layer (*.bmp, *.jpg, *.gif, *.imt)."},
        {{"dem", "bil", "bip", "bsq", "flt", "lan", "gis", "asc", "grt"},
         "File has to be a Grid layer (*.dem, *.bil, *.bip, *.bsq, *.flt, *.lan, *.gis, *.asc, *.grt)."},
        {{"lst"}, "File has to be a List File (*.lst)."},
    }};
    return checks;
}

const QStringList& dataExtensions()
{
    static const QStringList extensions{"tdl", "map", "bil", "bip", "bsq", "inc", "his"};
    return extensions;
}

bool endsInOneOf(const QString& file, const QStringList& extensions)
{
    return extensions.contains(QFileInfo(file).suffix(), Qt::CaseInsensitive);
}

// The remembered folder and filter of a kind, the first-use filter taken.
struct Remembered {
    QString& folder;
    int32_t& filterIndex;
};

Remembered rememberedFor(FileKind kind)
{
    FileDialogMemoryRecord& m = FileDialogMemory();
    Remembered r = kind == DataFiles ? Remembered{m.DataFolder, m.DataFilterIndex}
                                     : Remembered{m.LayerFolder, m.LayerFilterIndex};
    if (r.filterIndex == 0) r.filterIndex = kind == DataFiles ? 5 : 1;
    return r;
}

// The open dialog itself: the chosen files, or none after Cancel or a
// refused extension.
std::optional<QStringList> ShowFileDialog(FileKind kind, const std::shared_ptr<KVTlng>& language,
                                          const QString& fileName)
{
    const bool translate = language && language->Index() > 0;
    Remembered remembered = rememberedFor(kind);
    if (fileName.size() > kFileBufferLength) return std::nullopt;

    forms::FileDialogRequest request;
    request.title = translate ? language->TranslateStr(fileDialogTitle(kind)) : fileDialogTitle(kind);
    request.filter = fileFilter(kind);
    request.filterIndex = remembered.filterIndex;
    request.initDir = forms::proposedFolder(remembered.folder);
    request.fileName = fileName;
    // The old dialog let a name be typed that does not exist yet.
    request.mustExist = false;
    const auto chosen = forms::ShowOpenFiles(request, kind == LayerFiles);
    forms::DoEvents();
    if (!chosen || chosen->files.isEmpty()) return std::nullopt;

    remembered.filterIndex = chosen->filterIndex;
    remembered.folder = QFileInfo(chosen->files.first()).absolutePath();

    // A selection of several layer files is not checked.
    const QString refusal =
        chosen->files.size() == 1 ? extensionRefusal(kind, chosen->filterIndex, chosen->files.first()) : QString();
    if (!refusal.isEmpty()) {
        // In the host's language, line by line (a text of the language
        // file is one line).
        const auto tr = [&](const QString& text) { return translate ? language->TranslateStr(text) : text; };
        QStringList lines = refusal.split(QStringLiteral("\r\n"));
        for (QString& line : lines) line = tr(line);
        forms::MsgBox(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + tr(QStringLiteral("Operation cancelled.")),
                      forms::vbExclamation | forms::vbOKOnly, tr(QStringLiteral("File format not supported")));
        return std::nullopt;
    }
    return chosen->files;
}

} // namespace

FileDialogMemoryRecord& FileDialogMemory()
{
    static FileDialogMemoryRecord memory;
    return memory;
}

void resetFileDialogMemory() { FileDialogMemory() = FileDialogMemoryRecord{}; }

QString fileFilter(FileKind kind)
{
    if (kind == DataFiles)
        return QStringLiteral("Tandrel (*.tdl)|*.tdl|Nostral (*.his,*.map)|*.his;*.map|Grid (*.bil,*.bip,*.bsq)|"
                              "*.bil;*.bip;*.bsq|Incremental (*.inc)|*.inc|All Files (*.*)|*.tdl;*.his;*.bil;*.bip;*.bsq;*.inc");
    return QStringLiteral("Vector (*.mpl,*.mpt,*.shp)|*.mpl;*.mpt;*.shp|Image (*.bmp,*.jpg,*.gif, *.ecw, *.sid, *.imt)|"
                          "*.bmp;*.jpg;*.gif;*.ecw; *.sid; *.imt|Grid (*.dem,*.bil,*.bip,*.bsq,*.flt,*.lan,*.gis,*.asc,*.grt)|"
                          "*.dem;*.bil;*.bip;*.bsq;*.flt;*.lan;*.gis;*.asc;*.grt|List (*.lst)|*.lst");
}

QString fileDialogTitle(FileKind kind)
{
    return kind == DataFiles ? QStringLiteral("Open Data") : QStringLiteral("Add Layers");
}

QString extensionRefusal(FileKind kind, int32_t filterIndex, const QString& file)
{
    if (kind == DataFiles) {
        if (endsInOneOf(file, dataExtensions())) return {};
        return QStringLiteral("File has to be a Data file (*.tdl, *.map, *.his, *.bil, *.bip, *.bsq, *.inc).");
    }
    if (filterIndex < 1 || filterIndex > static_cast<int32_t>(layerChecks().size())) return {};
    const LayerFilterCheck& check = layerChecks()[static_cast<std::size_t>(filterIndex - 1)];
    return endsInOneOf(file, check.extensions) ? QString() : QString::fromLatin1(check.message);
}

bool SelectFiles(QWidget* owner, FileKind kind, bool multiselect, const std::shared_ptr<KVTlng>& language,
                 QStringList& files)
{
    (void)owner;
    (void)multiselect;
    bool result = false;
    ovnmctrl::skipOnError([&] {
        const auto chosen = ShowFileDialog(kind, language, files.value(0));
        if (!chosen) return;
        files = *chosen;
        result = true;
    });
    return result;
}

QString layerFileReason(const QString& file)
{
    // Only the system's own "no such file" is a file not found: a name it
    // may not look at (in a folder that may not be searched) is there.
    struct stat status {};
    const bool nothing = ::stat(QFile::encodeName(file).constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
    return nothing ? QStringLiteral("bestand niet gevonden") : QStringLiteral("bestand niet leesbaar");
}

void tellLayerFilesNotAdded(const QStringList& files, const std::function<QString(const QString&)>& translate)
{
    if (files.isEmpty()) return;
    QString text = translate(QStringLiteral("Kan deze bestanden niet als kaartlaag toevoegen:"));
    for (const QString& file : files)
        text += QStringLiteral("\n") + file + QStringLiteral(" (") + translate(layerFileReason(file)) + QStringLiteral(")");
    forms::MsgBox(text, forms::vbExclamation);
}

} // namespace ovnmdlg
