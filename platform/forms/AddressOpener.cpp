/*
 * Keeps one process-wide slot for the service that opens addresses. OpenAddress asks the opener in
 * the slot and falls back to the desktop's when the slot is empty. AddressRecorder puts its own
 * opener there and hands back the displaced one on destruction, so nested recorders must end in
 * reverse order of creation.
 */
#include "forms/AddressOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace forms {

namespace {

class DesktopOpener final : public AddressOpener {
public:
    bool open(const QString& address, QWidget*) override
    {
        const QUrl url = QUrl::fromUserInput(address.trimmed(), QDir::currentPath(), QUrl::AssumeLocalFile);
        return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
    }
};

std::shared_ptr<AddressOpener>& installedOpener()
{
    // Built on first use, so an opener can be installed even while other files' static objects are
    // still being constructed.
    static std::shared_ptr<AddressOpener> opener;
    return opener;
}

} // namespace

std::shared_ptr<AddressOpener> setAddressOpener(std::shared_ptr<AddressOpener> opener)
{
    auto previous = std::move(installedOpener());
    installedOpener() = std::move(opener);
    return previous;
}

bool OpenAddress(const QString& address, QWidget* owner)
{
    static DesktopOpener desktop;
    if (auto& o = installedOpener()) return o->open(address, owner);
    return desktop.open(address, owner);
}

class AddressRecorder::Opener final : public AddressOpener {
public:
    std::vector<Request> requests;
    bool open(const QString& address, QWidget* owner) override
    {
        requests.push_back({address, owner});
        return true;
    }
};

AddressRecorder::AddressRecorder() : opener_(std::make_shared<Opener>()) { previous_ = setAddressOpener(opener_); }
AddressRecorder::~AddressRecorder() { setAddressOpener(std::move(previous_)); }
const std::vector<AddressRecorder::Request>& AddressRecorder::requests() const { return opener_->requests; }

} // namespace forms
