/*
 * Holds the current link in a function-local static that is never null, so mainWindowLink can
 * dereference it unchecked.
 */
#include "main/shell/MainWindowLink.h"

namespace shell {
namespace {

std::shared_ptr<MainWindowLink>& current()
{
    static std::shared_ptr<MainWindowLink> link = std::make_shared<MainWindowLink>();
    return link;
}

} // namespace

// Replacing the link may destroy the object referred to, so fetch the reference again after
// setMainWindowLink.
MainWindowLink& mainWindowLink() { return *current(); }

void setMainWindowLink(std::shared_ptr<MainWindowLink> link)
{
    current() = link ? std::move(link) : std::make_shared<MainWindowLink>();
}

} // namespace shell
