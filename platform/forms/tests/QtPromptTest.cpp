// The real message and input boxes, driven by key presses off screen.
#include "forms/ClippedText.h"
#include "forms/Prompts.h"
#include "forms/QtTranslations.h"

#include "cmake/testmain/TestPictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace forms;

namespace {

// Runs the keys against the modal dialog once it is up.
void whenModal(std::function<void(QWidget*)> act)
{
    // On the heap because whenModal returns before any dialog exists; the timer fires later,
    // inside the event loop that the dialog itself runs.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopped before act runs, so that events handled during act cannot start it a second
            // time. Deletion is deferred because the timer is still emitting the signal that
            // called this lambda, and the lambda belongs to that connection.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

// Arms the key presses first and then opens the box, since MsgBox does not return until the box
// has been answered. Calling them the other way round would leave nobody to press a key.
int32_t answerWithKeys(int32_t style, std::vector<Qt::Key> keys)
{
    whenModal([keys](QWidget* box) {
        for (Qt::Key k : keys)
            QTest::keyClick(box, k);
    });
    return MsgBox(QStringLiteral("vraag"), style, QStringLiteral("Vlietkompas"));
}

// The real boxes come up off screen only when a test lets them.
class QtPrompts : public ::testing::Test {
protected:
    // The call hands back the earlier setting, which TearDown puts back, so tests outside this
    // fixture still find off-screen boxes refused.
    void SetUp() override { previous_ = setOffscreenDialogsAllowed(true); }
    void TearDown() override { setOffscreenDialogsAllowed(previous_); }

private:
    bool previous_ = false;
};

} // namespace

TEST_F(QtPrompts, EnterChoosesTheDefaultButtonAndEscapeTheCancelButton)
{
    // One box per row: the button set combined with an icon and a default button, the key pressed,
    // and the answer expected. With vbYesNoCancel and vbDefaultButton2 the default is the second
    // button, so Enter answers vbNo; without a default flag it is the first, so vbOKCancel gives
    // vbOK. A box with only OK answers vbOK to Escape as well.
    struct Case { int32_t style; Qt::Key key; int32_t answer; };
    const Case cases[] = {
        {vbOKOnly, Qt::Key_Return, vbOK},
        {vbOKOnly, Qt::Key_Escape, vbOK},
        {vbOKCancel | vbQuestion, Qt::Key_Return, vbOK},
        {vbOKCancel | vbDefaultButton2, Qt::Key_Return, vbCancel},
        {vbOKCancel, Qt::Key_Escape, vbCancel},
        {vbYesNoCancel | vbDefaultButton2, Qt::Key_Return, vbNo},
        {vbYesNoCancel, Qt::Key_Escape, vbCancel},
        {vbAbortRetryIgnore | vbCritical | vbDefaultButton3, Qt::Key_Return, vbIgnore},
        {vbRetryCancel | vbExclamation, Qt::Key_Return, vbRetry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(answerWithKeys(c.style, {c.key}), c.answer);
    }
}

TEST_F(QtPrompts, EscapeAnswersAsTheBoxsDecliningButton)
{
    // A Ja/Nee box answers Nee, whichever button is the default (a box
    // still up after Escape is answered with Enter, so the test ends).
    const auto escape = [](int32_t style) {
        whenModal([](QWidget* box) {
            QTest::keyClick(box, Qt::Key_Escape);
            // The QPointer turns null when the box is destroyed, which has normally happened long
            // before the half second is over. A plain pointer would dangle here.
            QTimer::singleShot(500, [box = QPointer<QWidget>(box)] {
                if (box && box->isVisible()) QTest::keyClick(box, Qt::Key_Return);
            });
        });
        return MsgBox(QStringLiteral("vraag"), style, QStringLiteral("Vlietkompas"));
    };
    // The default here is Yes, so if Escape did nothing the later Enter would answer vbYes and the
    // check would fail rather than hang.
    EXPECT_EQ(escape(vbYesNo | vbQuestion), vbNo);
    EXPECT_EQ(escape(vbYesNo | vbDefaultButton2 | vbCritical), vbNo);
    // Abort, Retry and Ignore: Escape gives up what failed, whichever
    // button is the default.
    EXPECT_EQ(escape(vbAbortRetryIgnore | vbDefaultButton3 | vbCritical), vbAbort);
    // Retry is the default, so an answer that came from the fallback Enter would be vbRetry and
    // not vbAbort.
    EXPECT_EQ(escape(vbAbortRetryIgnore | vbDefaultButton2), vbAbort);
}

TEST_F(QtPrompts, ClosingTheBoxAnswersAsEscape)
{
    const auto closeWhenUp = [](int32_t style) {
        whenModal([](QWidget* box) {
            // QMessageBox ignores a close request when it has no button to stand for Escape, and
            // the box then stays up. The delayed Enter ends that case with the default button's
            // answer, for vbYesNo vbYes instead of the expected vbNo.
            box->close();
            QTimer::singleShot(500, [box = QPointer<QWidget>(box)] {
                if (box && box->isVisible()) QTest::keyClick(box, Qt::Key_Return);
            });
        });
        return MsgBox(QStringLiteral("vraag"), style, QStringLiteral("Vlietkompas"));
    };
    EXPECT_EQ(closeWhenUp(vbYesNo), vbNo);
    EXPECT_EQ(closeWhenUp(vbYesNoCancel), vbCancel);
    EXPECT_EQ(closeWhenUp(vbOKOnly), vbOK);
    EXPECT_EQ(closeWhenUp(vbAbortRetryIgnore | vbDefaultButton3), vbAbort);
}

namespace {

// The texts of the box's buttons, left to right.
QStringList buttonTexts(QMessageBox* box)
{
    QList<QAbstractButton*> buttons = box->buttons();
    // Sorted by position on screen, because the order of the buttons in a row depends on the
    // platform's style and need not be that of the list. The box must already be laid out, or the
    // x values mean nothing.
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QAbstractButton* b : buttons) texts << b->text();
    return texts;
}

// The access key of a button's text ("&Negeren" gives N); none when it has none.
QChar accessKey(const QString& text)
{
    // For "Ann&uleren" the ampersand is at 3 and the result is U. Upper case makes "&n" and "&N"
    // count as the same key, and the size check covers a text that ends in an ampersand.
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toUpper() : QChar();
}

} // namespace

// Every button of a box is reached by the keyboard: each has an access key
// of its own, which answers the box with Alt held, and Tab and Shift+Tab go
// round all of them; in Qt's own texts, English and Dutch.
TEST_F(QtPrompts, EveryButtonIsReachedByTabAndByItsAccessKey)
{
    // A destructor does this because a failing ASSERT returns from the test at once; the language
    // would otherwise stay set for the tests that follow.
    struct Restore {
        ~Restore() { setQtLanguage(QStringLiteral("English")); }
    } restore;
    QStringList languages = {QStringLiteral("English")};
    // Without Qt's Dutch translation file the test still runs, in English only.
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_nl.qm")))
        languages << QStringLiteral("Nederlands");
    const int32_t styles[] = {vbAbortRetryIgnore | vbCritical | vbDefaultButton2, vbYesNoCancel | vbQuestion, vbOKCancel,
                              vbRetryCancel | vbExclamation, vbYesNo};
    for (const QString& language : languages) {
        setQtLanguage(language);
        for (int32_t style : styles) {
            SCOPED_TRACE(QStringLiteral("%1, style %2").arg(language).arg(style).toStdString());
            QStringList texts;
            QStringList forward, backward;
            // Capturing by reference works because MsgBox below blocks until the box is answered,
            // so the lists outlive the lambda. The ASSERT in it leaves only the lambda, not the
            // test.
            whenModal([&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                texts = buttonTexts(box);
                // Once round each way, the focus noted before every key.
                const auto walk = [&](QStringList& seen, Qt::Key key, Qt::KeyboardModifiers modifiers) {
                    // Runs one step past the last button: three buttons give four notes and three
                    // key presses, so the last note shows whether the focus came back to where it
                    // began.
                    for (qsizetype i = 0; i <= texts.size(); ++i) {
                        seen << static_cast<QAbstractButton*>(box->focusWidget())->text();
                        if (i < texts.size()) QTest::keyClick(box->focusWidget(), key, modifiers);
                    }
                };
                walk(forward, Qt::Key_Tab, Qt::NoModifier);
                // Starts where the forward walk ended. Qt reports Shift+Tab as the key Backtab
                // with Shift held.
                walk(backward, Qt::Key_Backtab, Qt::ShiftModifier);
                if (style == styles[0])
                    saveWindowPicture(box, testsupport::picturePath(QStringLiteral("abort-retry-ignore-%1").arg(language)));
                // Any button will do, as this first box's answer is not looked at; it only has to
                // close.
                box->buttons().front()->click();
            });
            MsgBox(QStringLiteral("Fout 481 (Invalid picture: '/tmp/kapot.jpg') tijdens laden landschapsbeelden!"), style,
                   QStringLiteral("Landschapsbeelden"));
            const auto buttons = buttonsOf(style);
            // Also stops the test when the lambda gave up early and left the texts empty. The
            // modulo below needs at least one button.
            ASSERT_EQ(texts.size(), qsizetype(buttons.size()));
            QSet<QChar> keys;
            for (const QString& t : texts) {
                EXPECT_FALSE(accessKey(t).isNull()) << t.toStdString();
                keys.insert(accessKey(t));
            }
            EXPECT_EQ(keys.size(), texts.size()) << texts.join(", ").toStdString();
            // Tab visits every button, left to right and round; Shift+Tab
            // goes back the same way.
            ASSERT_EQ(forward.size(), texts.size() + 1);
            EXPECT_EQ(forward.front(), forward.back());
            // The starting button is noted twice but counts once in the set, so four notes must
            // hold three different texts.
            EXPECT_EQ(QSet<QString>(forward.begin(), forward.end()).size(), texts.size()) << forward.join(", ").toStdString();
            // The walk begins at the button that has the focus, not at the leftmost. With texts A,
            // B, C and the focus on B, start is 1 and forward is B, C, A, B: forward[2] is
            // texts[(1 + 2) % 3], which is A. Walking back gives B, A, C, B, the same list
            // reversed.
            const qsizetype start = texts.indexOf(forward.front());
            for (qsizetype i = 0; i < texts.size(); ++i)
                EXPECT_EQ(forward[i], texts[(start + i) % texts.size()]) << i;
            QStringList reversed = forward;
            std::reverse(reversed.begin(), reversed.end());
            EXPECT_EQ(backward, reversed);

            // Each access key answers with its own button (a box the key
            // left up is closed, noted, so that the test goes on).
            for (const QString& text : texts) {
                const QChar key = accessKey(text);
                if (key.isNull()) continue;
                bool keptUp = false;
                whenModal([key, &keptUp](QWidget* box) {
                    QTest::keyClick(box, key.toLatin1(), Qt::AltModifier);
                    QTimer::singleShot(500, [box = QPointer<QWidget>(box), &keptUp] {
                        // Must come before keptUp is touched. The timer may fire after this turn
                        // of the loop has ended and keptUp is gone; a box that is still visible
                        // means MsgBox is still waiting and the variable still exists.
                        if (!box || !box->isVisible()) return;
                        keptUp = true;
                        qobject_cast<QMessageBox*>(box.data())->buttons().front()->click();
                    });
                });
                const int32_t answer = MsgBox(QStringLiteral("vraag"), style, QStringLiteral("Vlietkompas"));
                EXPECT_FALSE(keptUp) << text.toStdString();
                // Opens the same box again and clicks the button by its text. Comparing the two
                // answers needs no table of which text means which answer in each language.
                whenModal([text](QWidget* w) {
                    for (QAbstractButton* b : qobject_cast<QMessageBox*>(w)->buttons())
                        if (b->text() == text) b->click();
                });
                EXPECT_EQ(answer, MsgBox(QStringLiteral("vraag"), style, QStringLiteral("Vlietkompas"))) << text.toStdString();
            }
        }
    }
}

TEST_F(QtPrompts, StandardButtonsSpeakTheProgramsLanguage)
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_nl.qm")))
        GTEST_SKIP() << "Qt's Dutch translations are not installed (qt6-translations-l10n)";
    struct Restore {
        ~Restore() { setQtLanguage(QStringLiteral("English")); }
    } restore;
    const auto buttonsOfAQuestion = [] {
        QStringList texts;
        whenModal([&texts](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons())
                texts << b->text().remove(QLatin1Char('&'));
            // qtLanguage is empty while Qt's own English texts are in use, hence the name "en" for
            // that picture.
            saveWindowPicture(box, testsupport::picturePath(QStringLiteral("question-%1").arg(
                                       qtLanguage().isEmpty() ? QStringLiteral("en") : qtLanguage())));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        EXPECT_EQ(MsgBox(QStringLiteral("Weet u zeker dat u alternatief 'Plan B Waal' opnieuw wilt bewaren?"),
                         vbYesNoCancel | vbQuestion, QStringLiteral("Vlietkompas")),
                  vbCancel);
        // Sorted by text so that the order of the buttons on screen does not matter; the expected
        // lists are alphabetical for the same reason.
        texts.sort();
        return texts;
    };
    EXPECT_TRUE(setQtLanguage(QStringLiteral("Nederlands")));
    EXPECT_EQ(qtLanguage(), QStringLiteral("nl"));
    EXPECT_EQ(buttonsOfAQuestion(), (QStringList{QStringLiteral("Annuleren"), QStringLiteral("Ja"), QStringLiteral("Nee")}));
    EXPECT_TRUE(setQtLanguage(QStringLiteral("Dutch"))) << "the English name of the language counts too";
    // False for English means that no translation is in use, not that the texts stayed Dutch: the
    // next two checks find an empty language and English buttons.
    EXPECT_FALSE(setQtLanguage(QStringLiteral("English")));
    EXPECT_EQ(qtLanguage(), QString());
    EXPECT_EQ(buttonsOfAQuestion(), (QStringList{QStringLiteral("Cancel"), QStringLiteral("No"), QStringLiteral("Yes")}));
    EXPECT_FALSE(setQtLanguage(QStringLiteral("Klingon"))) << "a language Qt does not know keeps Qt's own texts";
    EXPECT_TRUE(setQtLanguage(QStringLiteral("nl")));
}

TEST_F(QtPrompts, TheBoxShowsTextTitleAndIcon)
{
    // The icon and format start at values other than those expected, so the checks also fail if
    // the lambda never gets to read the box.
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        format = box->textFormat();
        title = box->windowTitle();
        icon = box->icon();
        QTest::keyClick(box, Qt::Key_Return);
    });
    MsgBox(QStringLiteral("Fout 5 (x) in routine Main."), vbAbortRetryIgnore | vbCritical, QStringLiteral("Vlietkompas"));
    EXPECT_EQ(text, QStringLiteral("Fout 5 (x) in routine Main."));
    EXPECT_EQ(title, QStringLiteral("Vlietkompas"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(format, Qt::PlainText) << "a text like <Code> is shown as it is, not as markup";
}

// A box with a short text still shows its whole title in the title bar,
// in the program's font and in a larger desktop font.
TEST_F(QtPrompts, TheBoxIsWideEnoughForItsTitle)
{
    const QFont kept = QApplication::font();
    for (const QFont& font : {kept, QFont(QStringLiteral("DejaVu Sans"), 10)}) {
        SCOPED_TRACE(font.toString().toStdString());
        QApplication::setFont(font);
        for (const QString& title : {QStringLiteral("About the map"), QStringLiteral("Over de kaart"),
                                     QStringLiteral("Suggest Scale Factor not possible")}) {
            int width = 0, needed = 0;
            // Both widths are taken while the box is up, before Enter closes it.
            whenModal([&](QWidget* w) {
                width = w->width();
                needed = titleBarWidth(w);
                QTest::keyClick(w, Qt::Key_Return);
            });
            // The text is kept shorter than the titles, so that the title decides how wide the box
            // has to be.
            MsgBox(QStringLiteral("Kaart"), vbInformation, title);
            EXPECT_GE(width, needed) << title.toStdString();
        }
    }
    QApplication::setFont(kept);
}

TEST_F(QtPrompts, InputBoxGivesTheTextOrNothingOnCancel)
{
    Qt::TextFormat format = Qt::AutoText;
    whenModal([&format](QWidget* w) {
        if (auto* label = w->findChild<QLabel*>())
            format = label->textFormat();
        auto* edit = w->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // Typing then replaces the proposed "new.mdb" instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("alt.mdb"));
        QTest::keyClick(w, Qt::Key_Return);
    });
    EXPECT_EQ(InputBoxOrCancel(QStringLiteral("Database?"), QStringLiteral("t"), QStringLiteral("new.mdb")),
              QStringLiteral("alt.mdb"));
    EXPECT_EQ(format, Qt::PlainText);

    // Cancelling gives an empty optional, which a caller can tell apart from an empty text; Enter
    // without typing, below, accepts the proposal.
    whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_FALSE(InputBoxOrCancel(QStringLiteral("Database?"), {}, QStringLiteral("new.mdb")).has_value());
    whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(InputBox(QStringLiteral("Database?"), {}, QStringLiteral("new.mdb")), QStringLiteral("new.mdb"));
}

TEST_F(QtPrompts, InputBoxIsWideEnoughForItsProposal)
{
    const QString proposal = QStringLiteral("/home/student-met-een-lange-naam/.local/share/Vlietkompas/AlternatievenZRV.mdb");
    int needed = 0, has = 0;
    whenModal([&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        needed = QFontMetrics(edit->font()).horizontalAdvance(proposal);
        // The width inside the edit's frame, to be compared with the proposal measured in the
        // edit's own font.
        has = edit->contentsRect().width();
        QTest::keyClick(w, Qt::Key_Return);
    });
    EXPECT_EQ(InputBox(QStringLiteral("Geef a.u.b. de naam van de alternatieven-database:"), {}, proposal), proposal);
    EXPECT_GE(has, needed) << "the whole proposal shows";
}

// A plain TEST without the QtPrompts fixture, so off-screen dialogs stay refused and both calls
// throw.
TEST(QtPromptsOffscreen, AnUnansweredPromptFailsInsteadOfWaiting)
{
    // Nobody can press a key on the off-screen platform: the box must not
    // come up and wait for ever.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    EXPECT_THROW(MsgBox(QStringLiteral("vraag"), vbYesNo), UnexpectedPrompt);
    EXPECT_THROW(InputBox(QStringLiteral("vraag")), UnexpectedPrompt);
    // Checks that the refusal left no dialog open behind the exception.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

