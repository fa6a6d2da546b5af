#pragma once
// Small language files written into a private folder, and a QApplication for
// the window tests.
#include "KVTlng.h"
#include "vb/Codec.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class LngTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "FerwoldLng_tests";
            static char* argv[] = {name, nullptr};
            static QApplication app(argc, argv);
        }
    }

    // Writes the lines in Windows-1252, each ended with CR LF; returns the path.
    QString write(const QString& name, const QStringList& lines)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : lines) f.write(vb::toCp1252(line) + "\r\n");
        return path;
    }

    QByteArray read(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // A loaded language object for the file and language asked.
    std::unique_ptr<KVTlng> load(const QString& path, int32_t index = 1)
    {
        auto lng = std::make_unique<KVTlng>();
        lng->setFile(path);
        lng->setIndex(index);
        lng->Load();
        return lng;
    }

    QTemporaryDir dir;
};

// The standard test file: key column Dutch, then English and German.
inline QStringList standardLines()
{
    return {
        R"(0,"version",2.0)",
        R"(-99999,3,"Sleutel","English","Deutsch")",
        R"(-99998,3,"FALSE","TRUE","true")",
        R"(-99997,3,"FALSE","FALSE","FALSE")",
        R"(-99996,3,"","Arial","Times New Roman")",
        R"(-99995,3,0,0,161)",
        R"(1,"&Bestand","&File","&Datei")",
        R"(2,"&Openen","&Open","&Öffnen")",
        R"(3,"Naam","Name","Name")",
        R"(4,"Fout %1 (%2) in routine %3.","Error %1 (%2) in routine %3.","Fehler %1 (%2) in Routine %3.")",
        R"(5,"Opties","","Optionen")",
        R"(6,"Waal","Waal river","Waal")",
        R"(7,"Eén","One","Eins")",
    };
}
