/*
 * Shows the photos of one project one by one and scales each into a frame that follows the window.
 * LoadProject copies the matching records of gudtPhotos into a list counted from 1; the four
 * browse handlers only move mlngCurrent within that list, and ShowPhoto then renews picture, texts
 * and buttons. Form_Resize computes the frame, in twips, that FitPhoto reads, so the frame must be
 * set before a photo gets a visible size; it calls ShowPhoto itself for that reason. Loading and
 * showing run in steps whose errors the user answers with abort, retry or ignore.
 */
#include "main/media/frmDisplay.h"

#include "main/media/ClickMapCommon.h"
#include "main/data/ScenarioData.h"
#include "main/shell/PictureBoxes.h"
#include "main/shell/Text.h"
#include "main/shell/Utilities.h"

#include "forms/Application.h"
#include "forms/Events.h"
#include "forms/Picture.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "map/tools/Paths.h"
#include "vb/Conversion.h"
#include "vb/Steps.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using clickmap::T;

namespace media {

// The smaller of the two scales decides, so the photo stays within the frame. A photo of 800 x 600
// in a frame of 4000 x 2000 gives sx 5 and sy 3.33: the height is filled, the width becomes 2667
// and the left edge moves in by 666. Equal scales take the second path and fill the frame exactly.
QRect fitPhoto(int32_t width, int32_t height, QRect frame)
{
    // A plain division by a zero width would give infinity, which cannot be rounded to an integer;
    // Div raises an error that ShowPhoto's step can catch.
    const double sx = vb::Div(double(frame.width()), double(width));
    const double sy = vb::Div(double(frame.height()), double(height));
    if (sx < sy) {
        const int32_t h = int32_t(std::lround(height * sx));
        return {frame.left(), frame.top() + (frame.height() - h) / 2, frame.width(), h};
    }
    const int32_t w = int32_t(std::lround(width * sy));
    return {frame.left() + (frame.width() - w) / 2, frame.top(), w, frame.height()};
}

} // namespace media

namespace {

QAction* photoMenuItem(QMenu* menu, forms::ControlArray<QAction>& array, int index, const QString& caption, bool visible,
                       const QKeySequence& shortcut = {})
{
    QAction* a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(QStringLiteral("%1_%2").arg(array.name()).arg(index));
    a->setVisible(visible);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    array.add(index, a);
    return a;
}

QPushButton* navButton(QWidget* parent, const char* name, const char* caption, const char* tip)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(tip));
    return b;
}

} // namespace

frmDisplay::frmDisplay(QWidget* parent) : forms::Form(QStringLiteral("frmDisplay"), parent)
{
    setCaption(QStringLiteral("Foto's"));
    setRememberPlacement(true);
    clickmap::addMenuBarAndClient(*this, menuBar, client);

    QMenu* file = menuBar->addMenu(QStringLiteral("&Bestand"));
    mnuMain.add(0, file->menuAction());
    file->menuAction()->setObjectName(QStringLiteral("mnuMain_0"));
    photoMenuItem(file, mnuFile, 5, QStringLiteral("Af&drukken"), false, QKeySequence(Qt::CTRL | Qt::Key_P));
    photoMenuItem(file, mnuFile, 7, QStringLiteral("&Printerinstelling..."), false);
    photoMenuItem(file, mnuFile, 9, QStringLiteral("-"), false);
    photoMenuItem(file, mnuFile, 10, QStringLiteral("&Sluiten"), true);
    QMenu* edit = menuBar->addMenu(QStringLiteral("Be&werken"));
    mnuMain.add(2, edit->menuAction());
    edit->menuAction()->setObjectName(QStringLiteral("mnuMain_2"));
    edit->menuAction()->setVisible(false);
    photoMenuItem(edit, mnuEdit, 0, QStringLiteral("K&nippen"), true, QKeySequence(Qt::CTRL | Qt::Key_X));
    photoMenuItem(edit, mnuEdit, 1, QStringLiteral("&Kopiëren"), true, QKeySequence(Qt::CTRL | Qt::Key_C));
    photoMenuItem(edit, mnuEdit, 2, QStringLiteral("&Plakken"), true, QKeySequence(Qt::CTRL | Qt::Key_V));
    photoMenuItem(edit, mnuEdit, 3, QStringLiteral("&Verwijderen"), true, QKeySequence(Qt::Key_Delete));
    QMenu* extra = menuBar->addMenu(QStringLiteral("E&xtra"));
    mnuMain.add(3, extra->menuAction());
    extra->menuAction()->setObjectName(QStringLiteral("mnuMain_3"));
    extra->menuAction()->setVisible(false);
    photoMenuItem(extra, mnuOptions, 0, QStringLiteral("&Lettertype vervangen..."), true);
    QAction* help = menuBar->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuMain_9"));
    mnuMain.add(9, help);
    for (int i : mnuFile.indices())
        forms::on(mnuFile(i), &QAction::triggered, this, QStringLiteral("mnuFile_Click"), [this, i] { mnuFile_Click(i); });
    forms::on(help, &QAction::triggered, this, QStringLiteral("mnuMain_Click"), [this] { mnuMain_Click(9); });

    lblProject = new QLabel(QStringLiteral("Project: onbekend"), client);
    lblProject->setObjectName(QStringLiteral("lblProject"));
    imgPhoto = new QLabel(client);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    // The picture is stretched to the label, so its shape is kept only because FitPhoto gives the
    // label the photo's proportions.
    imgPhoto->setScaledContents(true);
    // The design picture until a photo is shown: a plain placeholder.
    QPixmap placeholder(64, 48);
    placeholder.fill(QColor(200, 200, 200));
    imgPhoto->setPixmap(placeholder);
    txtInfo = new QPlainTextEdit(client);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    txtInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblWhere = new QLabel(client);
    lblWhere->setObjectName(QStringLiteral("lblWhere"));
    lblWhere->setAlignment(Qt::AlignCenter);
    cmdFirst = navButton(client, "cmdFirst", "<<", "Ga naar de eerste kaart");
    cmdPrevious = navButton(client, "cmdPrevious", "&<", "Ga naar de vorige kaart");
    cmdNext = navButton(client, "cmdNext", "&>", "Ga naar de volgende kaart");
    cmdLast = navButton(client, "cmdLast", ">>", "Ga naar de laatste kaart");
    cmdClose = navButton(client, "cmdClose", "&Sluiten", "");
    setCancelButton(cmdClose);
    forms::on(cmdFirst, &QPushButton::clicked, QStringLiteral("cmdFirst_Click"), [this] { cmdFirst_Click(); });
    forms::on(cmdPrevious, &QPushButton::clicked, QStringLiteral("cmdPrevious_Click"), [this] { cmdPrevious_Click(); });
    forms::on(cmdNext, &QPushButton::clicked, QStringLiteral("cmdNext_Click"), [this] { cmdNext_Click(); });
    forms::on(cmdLast, &QPushButton::clicked, QStringLiteral("cmdLast_Click"), [this] { cmdLast_Click(); });
    forms::on(cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Hide(); });
    resize(forms::twipsToPixelsX(7500), forms::twipsToPixelsY(7000));
}

void frmDisplay::Form_Load() { setCaption(T(QStringLiteral("Foto's"))); }

void frmDisplay::ClearList()
{
    // The position rests on 1 even for an empty list. The old records stay in mudtPhotos; the
    // count of 0 keeps ShowPhoto away from them.
    mlngCurrent = 1;
    mlngCount = 0;
}

// Returns 0 both when a step is aborted and when the project has no photos. A code without a
// project (p below 0) shows an empty name, but its photos are still looked up by code.
int32_t frmDisplay::LoadProject(const QString& code)
{
    const auto onError = [](const vb::Error& e, int) {
        const int32_t answer = forms::MsgBox(
            shell::LangFormat(T(QStringLiteral("Er is een fout opgetreden bij het laden van de projectinformatie. Fout %1 (%2)")),
                              {e.number(), e.description()}),
            forms::vbAbortRetryIgnore, shell::programTitle());
        return answer == forms::vbRetry ? vb::StepAnswer::Retry
               : answer == forms::vbIgnore ? vb::StepAnswer::Ignore
                                           : vb::StepAnswer::Abort;
    };
    const auto step = [&](const std::function<void()>& f) { return vb::runStep(f, onError) != vb::StepResult::Aborted; };
    int32_t p = -1;
    if (!step([&] { p = GetProjectIndex(code); })) return 0;
    if (!step([&] {
            setCaption(shell::LangFormat(T(QStringLiteral("Foto's van %1")), {code}));
            lblProject->setText(shell::LangFormat(T(QStringLiteral("Project: %1")), {p >= 0 ? gudtProjects(p).Name : QString()}));
            txtInfo->setPlainText(p >= 0 ? gudtProjects(p).Name : QString());
        }))
        return 0;
    // Done before the search, so an abort there leaves an empty list and not the photos of the
    // previous project.
    ClearList();
    std::vector<PhotoRecord> photos;
    if (!step([&] {
            if (gudtPhotos.isDimensioned() && gudtPhotos.size() > 0)
                for (int32_t i = gudtPhotos.LBound(); i <= gudtPhotos.UBound(); ++i)
                    if (gudtPhotos(i).ProjCode == code) photos.push_back(gudtPhotos(i));
        }))
        return 0;
    mlngCount = int32_t(photos.size());
    // Counted from 1 to match mlngCurrent, so list entry 1 is photos[0]; with no photos the bounds
    // 1 to 0 make an empty array.
    mudtPhotos = vb::Array<PhotoRecord>(1, mlngCount);
    for (int32_t i = 1; i <= mlngCount; ++i) mudtPhotos(i) = photos[size_t(i - 1)];
    if (mlngCount > 0) ShowPhoto();
    return mlngCount;
}

void frmDisplay::ShowPhoto()
{
    forms::BusyPointer busy;
    if (mlngCount <= 0) return;
    const auto onError = [this](const vb::Error& e, int) {
        QString text;
        if (e.number() == 76) {
            // The folder of the photo is missing: said plainly, without
            // changing the current folder.
            text = shell::LangFormat(
                T(QStringLiteral("Het pad naar de foto kon niet gevonden worden. Huidige map is '%1', pad is '%2'")),
                {forms::App().Path(), mudtPhotos(mlngCurrent).FileName});
        } else {
            text = shell::LangFormat(
                T(QStringLiteral("Er is een fout opgetreden bij het verwerken van de projectinformatie. Fout %1 (%2).")),
                {e.number(), e.description()});
        }
        const int32_t answer = forms::MsgBox(text, forms::vbAbortRetryIgnore, shell::programTitle());
        return answer == forms::vbRetry ? vb::StepAnswer::Retry
               : answer == forms::vbIgnore ? vb::StepAnswer::Ignore
                                           : vb::StepAnswer::Abort;
    };
    const auto step = [&](const std::function<void()>& f) { return vb::runStep(f, onError) != vb::StepResult::Aborted; };
    const PhotoRecord& photo = mudtPhotos(mlngCurrent);
    for (QPushButton* b : {cmdFirst, cmdLast, cmdNext, cmdPrevious}) b->setEnabled(false);
    imgPhoto->hide();
    lblWhere->setText(QString::number(mlngCurrent) + QStringLiteral(" ") + T(QStringLiteral("van")) + QStringLiteral(" ")
                      + QString::number(mlngCount));
    // When both texts are equal one is enough; otherwise Short "Dijk" and Description "Nieuwe
    // dijk" become "Dijk: Nieuwe dijk".
    txtInfo->setPlainText(photo.Short != photo.Description ? photo.Short + QStringLiteral(": ") + photo.Description
                                                           : photo.Description);
    // The size comes from the record, not from the file, so the label has its place before the
    // picture is read. A recorded size of zero ends up in this step's error question.
    if (!step([&] { FitPhoto(photo.PixelsHor, photo.PixelsVert); })) return;
    // Photo names are taken from the program folder, whatever the current
    // folder is.
    const QString file = tools::resolvePath(photo.FileName, forms::App().Path());
    // Kept apart from going: after Ignore the routine goes on although nothing was read.
    bool read = false;
    const bool going = step([&] {
        // Tested here so that a missing folder gets its own message; the handler can tell it from
        // other load errors by the number.
        if (!QFileInfo(file).dir().exists()) vb::raise(76, QStringLiteral("frmDisplay"), QStringLiteral("Path not found"));
        shell::showPicture(imgPhoto, forms::LoadPicture(file));
        read = true;
    });
    // A photo that cannot be read leaves the picture empty, saying so,
    // whatever the answer: never the photo shown before under this one's
    // number and caption.
    if (!read) {
        shell::showUnreadablePicture(imgPhoto, file);
        imgPhoto->show();
    }
    if (!going) return;
    // On photo 1 of 3 only next and last are enabled, on photo 3 only first and previous, and with
    // a single photo none.
    cmdFirst->setEnabled(mlngCurrent >= 2);
    cmdPrevious->setEnabled(mlngCurrent >= 2);
    cmdNext->setEnabled(mlngCurrent < mlngCount);
    cmdLast->setEnabled(mlngCurrent < mlngCount);
    imgPhoto->show();
}

void frmDisplay::FitPhoto(int32_t width, int32_t height)
{
    // Uses the frame last set by Form_Resize; before the first layout it measures 0 by 0 and the
    // photo gets no size.
    const QRect r = media::fitPhoto(width, height, QRect(mlngFrameLeft, mlngFrameTop, mlngFrameWidth, mlngFrameHeight));
    forms::Move(imgPhoto, r.left(), r.top(), r.width(), r.height());
}

void frmDisplay::cmdFirst_Click()
{
    mlngCurrent = 1;
    ShowPhoto();
}

void frmDisplay::cmdLast_Click()
{
    mlngCurrent = mlngCount;
    ShowPhoto();
}

void frmDisplay::cmdNext_Click()
{
    // On 7 of 7 this gives min(8, 7) = 7. The inner max keeps the position at 1 when the list is
    // empty.
    mlngCurrent = std::min(mlngCurrent + 1, std::max(mlngCount, 1));
    ShowPhoto();
}

void frmDisplay::cmdPrevious_Click()
{
    mlngCurrent = std::max(mlngCurrent - 1, 1);
    ShowPhoto();
}

void frmDisplay::mnuFile_Click(int index)
{
    if (index == 10) Unload();
    else forms::MsgBox(QStringLiteral("Onbekend mnuFile ") + vb::Str(vb::Variant(index)), forms::vbOKOnly);
}

void frmDisplay::mnuMain_Click(int index)
{
    if (index == 9) ShowHelpContext(this, 9300);
}

void frmDisplay::Form_Resize()
{
    // DoEvents and the moves below can bring in another resize while this one is at work; laying_
    // turns it away. A minimized window has no room to lay out.
    if (laying_ || forms::WindowState(this) == forms::vbMinimized) return;
    if (forms::WindowState(this) != forms::vbMaximized) {
        // The minimum is taken to pixels and back because 4000 twips need not be whole pixels: at
        // 15 twips per pixel it is 266.67. Compared directly, a window just set to the minimum
        // could still seem too small.
        if (forms::Height(this) < forms::pixelsToTwipsY(forms::twipsToPixelsY(4000))) {
            forms::setHeight(this, 4000);
            return;
        }
        if (forms::Width(this) < forms::pixelsToTwipsX(forms::twipsToPixelsX(4000))) {
            forms::setWidth(this, 4000);
            return;
        }
    }
    laying_ = true;
    const auto controls = client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* c : controls) c->hide();
    forms::DoEvents();
    const int32_t innerW = forms::ScaleWidth(client), innerH = forms::ScaleHeight(client);
    const int32_t w = innerW - 400;
    forms::Move(lblProject, 200, 200, w, 280);
    mlngFrameLeft = 200;
    mlngFrameTop = 480;
    mlngFrameWidth = w;
    // From the frame's end at innerH - 1460 come a gap of 200, the text of 560, another 200,
    // buttons of 300 and a margin of 200, together 1460.
    mlngFrameHeight = innerH - 1940;
    forms::Move(txtInfo, 200, mlngFrameTop + mlngFrameHeight + 200, w, 560);
    // Seven columns: places 0 to 4 hold the browse buttons with the position label in the middle,
    // 5 stays empty and 6 holds the close button. For w = 7000 a column is 1000 wide and the close
    // button starts at 6200.
    const int32_t u = w / 7, top = innerH - 500;
    forms::Move(cmdFirst, 200, top, u, 300);
    forms::Move(cmdPrevious, u + 200, top, u, 300);
    forms::Move(lblWhere, 2 * u + 200, top, u, 300);
    forms::Move(cmdNext, 3 * u + 200, top, u, 300);
    forms::Move(cmdLast, 4 * u + 200, top, u, 300);
    forms::Move(cmdClose, 6 * u + 200, top, u, 300);
    ShowPhoto();
    for (QWidget* c : controls) c->show();
    forms::DoEvents();
    laying_ = false;
}
