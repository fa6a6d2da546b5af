// Numbered files (Input #, Line Input, binary and random-access Get) and the
// Windows-1252 codec.
#include "FuzzSupport.h"

#include "vb/Codec.h"
#include "vb/Error.h"
#include "vb/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    // Every byte has one character and back.
    fuzz::require(vb::toCp1252(vb::fromCp1252(bytes)) == bytes);

    const QString file = fuzz::writeFile(QStringLiteral("fuzz.dat"), bytes);
    auto guarded = [](auto&& f) {
        try {
            f();
        } catch (const vb::Error&) {
        }
    };
    const int n = 1;
    // Input # fields of each kind in turn, then whole lines.
    guarded([&] {
        vb::Open(file, vb::OpenMode::Input, n);
        for (int i = 0; i < 4096 && !vb::Eof(n); ++i) {
            const qint64 before = vb::Seek(n);
            guarded([&] {
                switch (i % 5) {
                case 0: (void)vb::InputText(n); break;
                case 1: (void)vb::InputNumber(n); break;
                case 2: (void)vb::InputVariant(n); break;
                case 3: (void)vb::InputBoolean(n); break;
                default: (void)vb::LineInput(n); break;
                }
            });
            if (vb::Seek(n) == before) break; // a refused field moves nothing
        }
    });
    guarded([&] { vb::Close(n); });
    guarded([&] {
        vb::Open(file, vb::OpenMode::Binary, n, 0, vb::OpenAccess::Read);
        const int64_t length = vb::LOF(n);
        for (int64_t pos = 1; pos <= length + 2 && pos < 64; pos += 3) {
            guarded([&] { (void)vb::GetInteger(n, pos); });
            guarded([&] { (void)vb::GetDouble(n, pos); });
            // A count read past the end gives up to 64 KB of zeros: read it
            // at the start only, so the harness stays quick.
            if (pos < 8) guarded([&] { (void)vb::GetCountedString(n, pos); });
            guarded([&] { (void)vb::GetFixedString(n, pos, 7); });
        }
    });
    guarded([&] { vb::Close(n); });
    guarded([&] {
        vb::Open(file, vb::OpenMode::Random, n, 16, vb::OpenAccess::Read);
        for (int64_t record = 1; record <= 4; ++record)
            guarded([&] {
                vb::RecordReader r = vb::GetRecord(n, record);
                (void)r.integer();
                (void)r.countedString();
                (void)r.doubleValue();
                (void)r.fixedString(3);
            });
    });
    guarded([&] { vb::Close(n); });
    return 0;
}
