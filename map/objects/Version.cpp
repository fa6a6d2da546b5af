/*
 * Fills version descriptions by reading named properties of an application object as text.
 * Construction uses the library's own object, and Register repeats the reads on another one.
 */
#include "map/objects/Version.h"

#include "map/objects/ValueObject.h"

namespace {
QString text(const ApplicationObject& app, const char* name)
{
    return app.Property(QString::fromLatin1(name)).toString();
}
} // namespace

CVersionNumber::CVersionNumber()
{
    const ApplicationObject& app = ovnMObj::App();
    Major_ = text(app, "Major");
    Minor_ = text(app, "Minor");
    Revision_ = text(app, "Revision");
}

// The version number reads its own three values, so only the nine texts remain for the body.
CVersion::CVersion() : VersionNumber_(std::make_shared<CVersionNumber>())
{
    readTexts(ovnMObj::App());
}

void CVersion::readTexts(const ApplicationObject& app)
{
    Comment_ = text(app, "Comments");
    CompanyName_ = text(app, "CompanyName");
    EXEName_ = text(app, "EXEName");
    FileDescription_ = text(app, "FileDescription");
    LegalCopyright_ = text(app, "LegalCopyright");
    LegalTrademarks_ = text(app, "LegalTrademarks");
    Path_ = text(app, "Path");
    ProductName_ = text(app, "ProductName");
    Title_ = text(app, "Title");
}

void CVersion::Register(const ApplicationObject& myApp)
{
    readTexts(myApp);
    const QString major = text(myApp, "Major");
    // Writes into the held object, so anyone sharing it sees the new numbers. The check here also
    // covers the two later uses.
    ovnMObj::requirePart(VersionNumber_)->setMajor(major);
    const QString minor = text(myApp, "Minor");
    VersionNumber_->setMinor(minor);
    const QString revision = text(myApp, "Revision");
    VersionNumber_->setRevision(revision);
}
