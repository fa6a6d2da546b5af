#pragma once
// Opening a web address or a document with the desktop's own program (the
// shell's "Open"): one replaceable service, so that tests see which address
// a window asked for instead of starting a browser.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace forms {

class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    // Opens the address (a URL, or a file path) for the owner window; false
    // when nothing could be opened.
    virtual bool open(const QString& address, QWidget* owner) = 0;
};

// Installs an opener; nullptr returns to the desktop's. Returns the previous one.
std::shared_ptr<AddressOpener> setAddressOpener(std::shared_ptr<AddressOpener> opener);

// Opens the address through the installed opener; the desktop's opens it
// with QDesktopServices (an address without a scheme is taken as a web
// address or, when it names an existing file, as that file).
bool OpenAddress(const QString& address, QWidget* owner = nullptr);

// Test hook: while alive, addresses are recorded instead of opened.
// Recorders nest; the previous opener returns when one is destroyed.
class AddressRecorder {
public:
    struct Request {
        QString address;
        QPointer<QWidget> owner;
    };
    AddressRecorder();
    ~AddressRecorder();
    AddressRecorder(const AddressRecorder&) = delete;
    AddressRecorder& operator=(const AddressRecorder&) = delete;
    const std::vector<Request>& requests() const;

private:
    class Opener;
    std::shared_ptr<Opener> opener_;
    std::shared_ptr<AddressOpener> previous_;
};

} // namespace forms
