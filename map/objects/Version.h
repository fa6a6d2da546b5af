#pragma once
// Version description of a component. A new CVersion describes the value
// object library itself; Register replaces the description with that of
// another component, read by name from its application object. Neither class
// implements IVersion or IVersionNumber, although the members match.
#include "com/Object.h"
#include "map/contracts/AppObject.h"

#include <QString>
#include <memory>

class CVersionNumber : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FB3-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{2680AECA-6E46-4705-B2F6-23C412556995}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // The library's own major, minor and revision numbers, as text.
    CVersionNumber();

    void setRevision(const QString& v) { Revision_ = v; }
    QString Revision() const { return Revision_; }
    void setMinor(const QString& v) { Minor_ = v; }
    QString Minor() const { return Minor_; }
    void setMajor(const QString& v) { Major_ = v; }
    QString Major() const { return Major_; }

private:
    QString Major_, Minor_, Revision_;
};

class CVersion : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FB5-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{2351EAC8-FABD-46B8-A72B-8262BF2630C3}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    CVersion();

    void setTag(const QString& v) { Tag_ = v; }
    QString Tag() const { return Tag_; }
    void setFileDescription(const QString& v) { FileDescription_ = v; }
    QString FileDescription() const { return FileDescription_; }
    void setLegalTrademarks(const QString& v) { LegalTrademarks_ = v; }
    QString LegalTrademarks() const { return LegalTrademarks_; }
    void setLegalCopyright(const QString& v) { LegalCopyright_ = v; }
    QString LegalCopyright() const { return LegalCopyright_; }
    void setEXEName(const QString& v) { EXEName_ = v; }
    QString EXEName() const { return EXEName_; }
    void setCompanyName(const QString& v) { CompanyName_ = v; }
    QString CompanyName() const { return CompanyName_; }
    void setPath(const QString& v) { Path_ = v; }
    QString Path() const { return Path_; }
    void setTitle(const QString& v) { Title_ = v; }
    QString Title() const { return Title_; }
    // Stores the given object itself, shared with the caller.
    void setVersionNumber(const std::shared_ptr<CVersionNumber>& v) { VersionNumber_ = v; }
    std::shared_ptr<CVersionNumber> VersionNumber() const { return VersionNumber_; }
    void setComment(const QString& v) { Comment_ = v; }
    QString Comment() const { return Comment_; }
    void setProductName(const QString& v) { ProductName_ = v; }
    QString ProductName() const { return ProductName_; }

    // Reads, in order, "Comments", "CompanyName", "EXEName",
    // "FileDescription", "LegalCopyright", "LegalTrademarks", "Path",
    // "ProductName", "Title", "Major", "Minor" and "Revision" from myApp and
    // stores each right after reading it (the numbers into the held version
    // number, as text). A missing member raises 438 there, keeping what was
    // stored before; no version number raises 91 at "Major". Tag stays.
    void Register(const ApplicationObject& myApp);

private:
    // The nine texts, each stored right after it is read.
    void readTexts(const ApplicationObject& app);

    QString ProductName_, Comment_, Title_, Path_, CompanyName_, EXEName_;
    QString LegalCopyright_, LegalTrademarks_, FileDescription_;
    std::shared_ptr<CVersionNumber> VersionNumber_;
    QString Tag_;
};
