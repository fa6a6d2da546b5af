#pragma once
// A password prompt. The caller hands it a language object, may preset the
// password, shows it modally and afterwards reads Canceled and Password;
// then it unloads it. No part of the program opens it, and it checks no
// password: it only asks for one. The password is never written to the
// trace log and is forgotten when the window unloads.
#include "forms/Form.h"

#include <QString>

#include <memory>

class KVTlng;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public forms::Form {
public:
    explicit frmLogin(QWidget* parent = nullptr);

    QLabel* lblLabels;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* Image1;

    // Keeps the object, translates the window with it and sets the caption.
    void setLanguageObject(std::shared_ptr<KVTlng> language);
    bool Canceled() const { return canceled_; }
    QString Password() const { return password_; }
    void setPassword(const QString& password);

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void Form_Activate() override;
    void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<KVTlng> language_;
    bool canceled_ = false;
    QString password_;
};
