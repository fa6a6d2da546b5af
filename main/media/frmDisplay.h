#pragma once
// The project-photo window: the photos of one project, one at a time,
// scaled to fit a frame, with the photo's short text and description, its
// place in the list ("3 van 7") and buttons to the first, previous, next and
// last photo. Its close button only hides it.
#include "main/data/Records.h"

#include "forms/ControlArray.h"
#include "forms/Form.h"
#include "vb/Array.h"

#include <QRect>
#include <QString>

#include <cstdint>

class QAction;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace media {
// Where a photo of width x height pixels stands in a frame (twips): as wide
// as the frame and centred vertically, or as high and centred horizontally.
// A photo of no size raises 11.
QRect fitPhoto(int32_t width, int32_t height, QRect frame);
} // namespace media

class frmDisplay : public forms::Form {
public:
    explicit frmDisplay(QWidget* parent = nullptr);

    void ClearList();
    // Fills the list with the project's photos and shows the first; the
    // number of photos.
    int32_t LoadProject(const QString& code);
    int32_t Count() const { return mlngCount; }
    int32_t Current() const { return mlngCurrent; }

    void cmdFirst_Click();
    void cmdLast_Click();
    void cmdNext_Click();
    void cmdPrevious_Click();
    void mnuFile_Click(int index);
    void mnuMain_Click(int index);

    QMenuBar* menuBar;
    forms::ControlArray<QAction> mnuMain{QStringLiteral("mnuMain")};
    forms::ControlArray<QAction> mnuFile{QStringLiteral("mnuFile")};
    forms::ControlArray<QAction> mnuEdit{QStringLiteral("mnuEdit")};
    forms::ControlArray<QAction> mnuOptions{QStringLiteral("mnuOptions")};
    QWidget* client;
    QLabel* lblProject;
    QLabel* imgPhoto;
    QPlainTextEdit* txtInfo;
    QLabel* lblWhere;
    QPushButton* cmdFirst;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    QPushButton* cmdLast;
    QPushButton* cmdClose;

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void ShowPhoto();
    void FitPhoto(int32_t width, int32_t height);

    int32_t mlngCount = 0;
    int32_t mlngCurrent = 1;
    vb::Array<PhotoRecord> mudtPhotos;
    int32_t mlngFrameWidth = 0, mlngFrameHeight = 0, mlngFrameTop = 0, mlngFrameLeft = 0;
    bool laying_ = false;
};
