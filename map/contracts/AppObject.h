#pragma once
// An application object read by member name at run time: a component hands
// its own description (product name, company, version numbers, ...) to an
// object that copies it by name. A member the object does not have raises
// error 438 ("Object doesn't support this property or method"), as late
// binding on a missing member did.
#include <QString>
#include <QVariant>

#include <cstdint>
#include <utility>
#include <vector>

// The folder of the shared library (or program) that holds address, as an
// application object's "Path" reports it; empty when it cannot be found.
// Each library passes the address of one of its own functions.
QString libraryFolderOf(const void* address);

class ApplicationObject {
public:
    virtual ~ApplicationObject() = default;

    // The value of the member called name (compared without regard to case);
    // error 438 when there is no such member.
    virtual QVariant Property(const QString& name) const = 0;
};

// An application object made of named values.
class ApplicationInfo : public ApplicationObject {
public:
    ApplicationInfo() = default;
    ApplicationInfo(std::initializer_list<std::pair<QString, QVariant>> values);

    // Adds or replaces a member.
    void set(const QString& name, const QVariant& value);
    bool has(const QString& name) const;

    QVariant Property(const QString& name) const override;

private:
    std::vector<std::pair<QString, QVariant>> values_;
};

// How a map library describes itself: version 2.5 with its own revision, its
// title, program name, product name and description, empty comments,
// company, copyright and trademark texts, and as "Path" the folder of the
// library holding anchor (the address of one of its own functions).
struct LibraryDescription {
    int32_t revision = 0;
    QString title, exeName, productName, fileDescription;
    const void* anchor = nullptr;
};
ApplicationInfo libraryInfo(const LibraryDescription& d);
