/*
 * Builds a small password window and keeps its result until the caller has read it. The
 * constructor creates the controls and ties the buttons, and through them Enter and Esc, to the
 * two click handlers. Both handlers only hide the window, so password_ and canceled_ can still be
 * read afterwards. Unloading sets canceled_ and empties password_, so a caller has to read both
 * before that.
 */
#include "main/dialogs/frmLogin.h"

#include "language/KVTlng.h"

#include "forms/Screen.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

frmLogin::frmLogin(QWidget* parent) : forms::Form(QStringLiteral("frmLogin"), parent)
{
    setBorderStyle(forms::vbFixedDialog);
    setCaption(QStringLiteral("Login"));
    // Translated through the language object its caller hands it.
    setTranslatable(false);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DialogYesButton).pixmap(32, 32));
    lblLabels = new QLabel(QStringLiteral("&Password:"), this);
    lblLabels->setObjectName(QStringLiteral("lblLabels"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    forms::Move(Image1, 180, 180, 540, 540);
    forms::Move(lblLabels, 900, 240, 1200, 270);
    forms::Move(txtPassword, 2160, 200, 2325, 345);
    forms::Move(cmdOK, 1740, 900, 1215, 390);
    forms::Move(cmdCancel, 3270, 900, 1215, 390);
    setFixedSize(forms::twipsToPixelsX(4710), forms::twipsToPixelsY(1530));
    lblLabels->setBuddy(txtPassword);
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);
    txtPassword->installEventFilter(this);
    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
    forms::on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
}

// A null object drops the language held so far and leaves the texts and caption as they are; the
// window is loaded all the same.
void frmLogin::setLanguageObject(std::shared_ptr<KVTlng> language)
{
    Load();
    language_ = std::move(language);
    if (!language_) return;
    language_->TranslateForm(this);
    setCaption(language_->TranslateStr(QStringLiteral("Vlietkompas login")));
}

void frmLogin::setPassword(const QString& password)
{
    password_ = password;
    txtPassword->setText(password);
}

void frmLogin::cmdOK_Click()
{
    canceled_ = false;
    password_ = txtPassword->text();
    Hide();
}

// Leaves password_ alone: after Cancel, Password gives the value last preset or accepted with OK,
// not what was typed since.
void frmLogin::cmdCancel_Click()
{
    canceled_ = true;
    Hide();
}

void frmLogin::Form_Activate() { txtPassword->setFocus(); }

void frmLogin::Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode)
{
    (void)Cancel, (void)UnloadMode;
    canceled_ = true;
}

void frmLogin::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    canceled_ = true;
    // Nothing of the password stays behind the window.
    password_.fill(QChar(0));
    password_.clear();
    txtPassword->clear();
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    // The selection waits for the next turn of the event loop, because a mouse click that brings
    // the focus would otherwise place the cursor afterwards and undo it. The event itself still
    // goes on to the base class.
    if (watched == txtPassword && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtPassword, [this] { txtPassword->selectAll(); });
    return forms::Form::eventFilter(watched, event);
}
