// Media files that cannot be read, on the demo data: a photo, a landscape
// picture, a visualisation or aerial tiles of random bytes leave their
// picture empty, saying so, whatever the answer to the message naming the
// file, and never show a picture of another measure or photo; the aerial
// photo asks once for all its tiles. A contour file cut short is refused as
// one of random bytes is. Some messages are answered by keys on the real
// message box.
#include "main/media/tests/MediaFixture.h"

#include "main/media/AerialPhoto.h"
#include "main/media/MediaLaunchers.h"
#include "main/media/frmArialPhoto.h"
#include "main/media/frmDisplay.h"
#include "main/media/frmLandscapes.h"
#include "main/shell/frmVisualisation.h"
#include "main/spreadsheet/SheetLink.h"
#include "main/testsupport/FileBytes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

namespace {

QByteArray randomBytes(qsizetype n)
{
    QRandomGenerator random(101);
    QByteArray bytes(n, '\0');
    for (char& c : bytes) c = char(random.bounded(256));
    return bytes;
}

// The real message boxes for the time being, as the program shows them,
// answered by keys pressed on them.
class RealBoxes {
public:
    RealBoxes() : previous_(forms::setPromptService(nullptr)), allowed_(forms::setOffscreenDialogsAllowed(true)) {}
    ~RealBoxes()
    {
        forms::setOffscreenDialogsAllowed(allowed_);
        forms::setPromptService(previous_);
    }
    // The next box's text, noted, then the key pressed on it.
    void press(Qt::Key key)
    {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            timer->stop();
            timer->deleteLater();
            texts << box->text();
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            QTest::keyClick(box, key);
            // A box the key left up is noted and closed by Return, so that
            // the test ends.
            QTimer::singleShot(500, [this, box = QPointer<QMessageBox>(box)] {
                if (!box || !box->isVisible()) return;
                keptUp = true;
                QTest::keyClick(box, Qt::Key_Return);
            });
        });
        timer->start();
    }
    QStringList texts, buttons;
    bool keptUp = false;

private:
    std::shared_ptr<forms::PromptService> previous_;
    bool allowed_;
};

} // namespace

class UnreadableMedia : public MediaOnDemo {
protected:
    QString stageFile(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
    void damage(const QString& relative) { ASSERT_TRUE(testsupport::writeFile(stageFile(relative), randomBytes(4000))); }
    static QString word(const char* file) { return QStringLiteral("Het beeld '%1' kon niet gelezen worden.").arg(QString::fromLatin1(file)); }
    // A picture box that shows no picture but the word about its file.
    static void expectUnread(const QLabel* box, const char* file)
    {
        EXPECT_TRUE(box->pixmap().isNull()) << box->objectName().toStdString();
        EXPECT_EQ(box->text(), word(file)) << box->objectName().toStdString();
    }
    static void expectPicture(const QLabel* box)
    {
        EXPECT_FALSE(box->pixmap().isNull()) << box->objectName().toStdString();
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    }
    static frmDisplay& photosOf(const char* code)
    {
        measures::SheetLink link;
        link.LoadProjectPhotos(QString::fromLatin1(code));
        link.ShowPhotos();
        return forms::defaultInstance<frmDisplay>();
    }
};

// The steps of the photo viewer: WL_DV_01's photo, then WL_NG_01's first
// photo of random bytes, answered Negeren or Afbreken; within the viewer
// to the second photo and back.
TEST_F(UnreadableMedia, AnUnreadablePhotoLeavesThePictureEmptyUnderItsNumberAndCaption)
{
    damage(QStringLiteral("Photos/WL_NG_01_a.jpg"));
    const QString path = stageFile(QStringLiteral("Photos/WL_NG_01_a.jpg"));
    for (const int32_t answer : {forms::vbIgnore, forms::vbAbort}) {
        SCOPED_TRACE(answer);
        frmDisplay& dv = photosOf("WL_DV_01");
        ASSERT_EQ(dv.lblWhere->text(), "1 van 1");
        expectPicture(dv.imgPhoto);

        prompts.clear();
        prompts.answer(answer);
        frmDisplay& w = photosOf("WL_NG_01");
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text,
                  QStringLiteral("Er is een fout opgetreden bij het verwerken van de projectinformatie. Fout 481 (Invalid picture: '%1').")
                      .arg(path))
            << "the message names the file";
        EXPECT_EQ(w.lblWhere->text(), "1 van 2");
        EXPECT_EQ(w.txtInfo->toPlainText(), "Instroom: Instroomopening van de nevengeul bij Millingen");
        expectUnread(w.imgPhoto, "WL_NG_01_a.jpg");
        EXPECT_TRUE(w.imgPhoto->isVisibleTo(&w)) << "the word is shown";
        if (answer == forms::vbAbort) continue; // the buttons stay as they were

        // Within the viewer: to the second photo and back.
        ASSERT_TRUE(w.cmdNext->isEnabled());
        w.cmdNext->click();
        EXPECT_EQ(w.lblWhere->text(), "2 van 2");
        expectPicture(w.imgPhoto);
        prompts.answer(forms::vbIgnore);
        w.cmdPrevious->click();
        EXPECT_EQ(w.lblWhere->text(), "1 van 2");
        expectUnread(w.imgPhoto, "WL_NG_01_a.jpg");
        // Mended, the photo shows again in its place.
        ASSERT_TRUE(testsupport::writeFile(path, testsupport::readFile(QStringLiteral(VK_STAGE_DIR "/Photos/WL_NG_01_a.jpg"))));
        w.cmdNext->click();
        w.cmdPrevious->click();
        expectPicture(w.imgPhoto);
        damage(QStringLiteral("Photos/WL_NG_01_a.jpg"));
    }
    EXPECT_EQ(prompts.pending(), 0u);
}

// The same photo, its message answered on the real box by Escape, which
// gives Afbreken; the box names the file.
TEST_F(UnreadableMedia, EscapeOnThePhotosMessageAnswersAfbreken)
{
    damage(QStringLiteral("Photos/WL_NG_01_a.jpg"));
    photosOf("WL_DV_01");
    RealBoxes boxes;
    boxes.press(Qt::Key_Escape);
    frmDisplay& w = photosOf("WL_NG_01");
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_FALSE(boxes.keptUp) << "Escape left the box up";
    EXPECT_TRUE(boxes.texts[0].contains(stageFile(QStringLiteral("Photos/WL_NG_01_a.jpg")))) << boxes.texts[0].toStdString();
    EXPECT_EQ(boxes.buttons.size(), 3);
    expectUnread(w.imgPhoto, "WL_NG_01_a.jpg");
    EXPECT_FALSE(w.cmdNext->isEnabled()) << "Afbreken leaves the photo as it stands";
    keepPicture(w, "frmDisplay-unreadable");
}

// A landscape and a visualisation of random bytes, after another measure's
// pictures: the box of the unreadable one says so, the others show theirs.
TEST_F(UnreadableMedia, AnUnreadableLandscapeOrVisualisationShowsNoPictureOfTheMeasureBefore)
{
    damage(QStringLiteral("Landschapsbeelden/WL_NG_01_1.jpg"));
    damage(QStringLiteral("Visualisaties/WL_NG_01_voor.jpg"));
    main->ShowLandscapes("BR_UV_01");
    frmLandscapes& landscapes = forms::defaultInstance<frmLandscapes>();
    for (int i = 0; i < 3; ++i) expectPicture(landscapes.picLandscape(i));
    media::ShowVisualisation(QStringLiteral("WL_DV_01"));

    prompts.answer(forms::vbIgnore);
    main->ShowLandscapes("WL_NG_01");
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Fout 481 ( Invalid picture: '%1') tijdens laden landschapsbeelden!")
                                       .arg(stageFile(QStringLiteral("Landschapsbeelden/WL_NG_01_1.jpg"))));
    ASSERT_TRUE(landscapes.isVisible());
    expectUnread(landscapes.picLandscape(0), "WL_NG_01_1.jpg");
    EXPECT_TRUE(landscapes.picLandscape(0)->isVisibleTo(&landscapes));
    EXPECT_TRUE(landscapes.cmdSwitch(0)->isEnabled());
    keepPicture(landscapes, "frmLandscapes-unreadable");
    landscapes.cmdSwitch(1)->click();
    expectPicture(landscapes.picLandscape(1));
    EXPECT_TRUE(landscapes.cmdSwitch(0)->isEnabled()) << "back to the picture that could not be read";
    landscapes.cmdSwitch(0)->click();
    EXPECT_TRUE(landscapes.picLandscape(0)->isVisibleTo(&landscapes));

    // Afbreken shows no window.
    landscapes.cmdClose->click();
    prompts.answer(forms::vbAbort);
    main->ShowLandscapes("WL_NG_01");
    EXPECT_FALSE(landscapes.isVisible());

    prompts.answer(forms::vbIgnore);
    media::ShowVisualisation(QStringLiteral("WL_NG_01"));
    ASSERT_EQ(prompts.count(), 3u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Fout 481 ( Invalid picture: '%1') tijdens laden visualisaties!")
                                       .arg(stageFile(QStringLiteral("Visualisaties/WL_NG_01_voor.jpg"))));
    QLabel* before = nullptr;
    QLabel* after = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = dynamic_cast<frmVisualisation*>(w)) {
            before = v->picBefore;
            after = v->picAfter;
            keepPicture(*v, "frmVisualisation-unreadable");
        }
    ASSERT_TRUE(before && after);
    expectUnread(before, "WL_NG_01_voor.jpg");
    expectPicture(after);
    EXPECT_EQ(before->alignment(), Qt::AlignCenter);

    // Mended, the picture shows again, placed as designed.
    ASSERT_TRUE(testsupport::writeFile(stageFile(QStringLiteral("Visualisaties/WL_NG_01_voor.jpg")),
                                       testsupport::readFile(QStringLiteral(VK_STAGE_DIR "/Visualisaties/WL_NG_01_voor.jpg"))));
    media::ShowVisualisation(QStringLiteral("WL_NG_01"));
    expectPicture(before);
    EXPECT_EQ(before->alignment(), Qt::AlignLeft | Qt::AlignTop);
}

// Aerial tiles of random bytes: one message naming them all (not one per
// tile), their places left empty, saying so; Retry composes the photo
// again, Afbreken shows nothing.
TEST_F(UnreadableMedia, UnreadableAerialTilesAreNamedInOneMessage)
{
    frmArialPhoto& aerial = forms::defaultInstance<frmArialPhoto>();
    aerial.setScreenSizeForTest(QSize(1280, 1024));
    const QString folder = QDir::cleanPath(stageFile(QStringLiteral("Photo/Air_200")));
    const QStringList tiles = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    for (const QString& tile : tiles) damage(QStringLiteral("Photo/Air_200/") + tile);

    prompts.answer(forms::vbRetry).answer(forms::vbIgnore);
    main->ShowAerialPhoto("WL_NG_01");
    ASSERT_EQ(prompts.count(), 2u) << "one message for the photo, asked again after Retry";
    const QString text = prompts.last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Fout 481 ( Invalid picture: "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" in '%1') tijdens laden luchtfoto's!").arg(folder))) << text.toStdString();
    // The 2-km tiles of the project's four by three squares are named.
    for (const char* tile : {"193_429.jpg", "195_431.jpg", "199_431.jpg"}) EXPECT_TRUE(text.contains(QString::fromLatin1(tile))) << tile;
    ASSERT_TRUE(aerial.isVisible());
    // Nothing of a photo: black, the word in white (shades of grey at its
    // edges), and the overlays.
    const QImage& s = aerial.surface();
    int white = 0, other = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const QRgb c = s.pixel(x, y);
            if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 128) ++white; // the word, smoothed
            else if ((c & 0xFFFFFF) != 0) ++other;
        }
    EXPECT_GT(white, 50) << "the word in the tiles' places";
    EXPECT_LT(other, s.width() * s.height() / 20) << "no photo, only the overlays";
    keepPicture(aerial, "frmArialPhoto-unreadable");

    aerial.cmdClose->click();
    prompts.answer(forms::vbAbort);
    main->ShowAerialPhoto("WL_NG_01");
    EXPECT_EQ(prompts.count(), 3u);
    EXPECT_FALSE(forms::defaultInstance<frmArialPhoto>().isVisible());
}

// The project's contour cut in half (its count line names more points than
// are left) is refused as one of random bytes is, and drawn not at all; the
// whole file is drawn without a word.
TEST_F(UnreadableMedia, ACutContourIsRefusedAsRandomBytesAre)
{
    const QString contour = stageFile(QStringLiteral("Contours/WL_NG_01.gen"));
    const QByteArray whole = testsupport::readFile(contour);
    ASSERT_TRUE(whole.startsWith("WL_NG_01\r\n7, 2\r\n"));
    struct Case {
        const char* what;
        QByteArray bytes;
        bool refused;
    };
    const Case cases[] = {
        {"whole", whole, false},
        {"cut in half", whole.left(whole.size() / 2), true},
        {"cut after a line", whole.left(whole.indexOf("\r\n", whole.size() / 2) + 2), true},
        {"random bytes", randomBytes(whole.size()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::writeFile(contour, c.bytes));
        frmArialPhoto& aerial = forms::defaultInstance<frmArialPhoto>();
        aerial.setScreenSizeForTest(QSize(1280, 1024));
        prompts.clear();
        if (c.refused) prompts.answer(forms::vbOK);
        main->ShowAerialPhoto("WL_NG_01");
        if (c.refused) {
            ASSERT_EQ(prompts.count(), 1u);
            EXPECT_EQ(prompts.last().text, QStringLiteral("Fout in bestand '%1'. Data is ongeldig.").arg(contour));
        } else {
            EXPECT_EQ(prompts.count(), 0u);
        }
        ASSERT_TRUE(aerial.isVisible());
        // The contour's colour, cyan, is the outline's alone.
        const QImage& s = aerial.surface();
        int cyan = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) cyan += (s.pixel(x, y) & 0xFFFFFF) == 0x00FFFF;
        if (c.refused)
            EXPECT_EQ(cyan, 0) << "no line of the refused file";
        else
            EXPECT_GT(cyan, 100);
        aerial.cmdClose->click();
    }
}
