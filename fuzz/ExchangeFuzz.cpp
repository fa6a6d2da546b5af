// The alternative exchange file (.rvr): read for a database whose branches
// run from 1 to a number the first byte chooses. What reads is written back
// as a version 1.05 file and must read back the same.
#include "FuzzSupport.h"

#include "main/alternatives/ExchangeFiles.h"
#include "vb/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const int32_t lastRiverID = data[0] % 8;
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    alternatives::ExchangeFile read;
    try {
        read = alternatives::readExchangeFile(bytes, 1, lastRiverID);
    } catch (const vb::Error&) {
        return 0;
    } catch (const alternatives::BranchCountMismatch& m) {
        fuzz::require(m.inFile != lastRiverID);
        return 0;
    }
    fuzz::require(read.lastRiverID == lastRiverID);
    for (const auto& t : read.targets) fuzz::require(t.riverID >= 1 && t.riverID <= lastRiverID && t.target >= -1);
    alternatives::ExchangeFile back;
    try {
        back = alternatives::readExchangeFile(alternatives::writeExchangeFile(read), 1, lastRiverID);
    } catch (...) {
        fuzz::require(false);
    }
    fuzz::require(back.version == alternatives::ExchangeVersion::V105);
    back.version = read.version;
    fuzz::require(back.branchName == read.branchName && back.lastRiverID == read.lastRiverID &&
                  back.targets == read.targets && back.room == read.room && back.dikeOver == read.dikeOver &&
                  back.codes == read.codes);
    return 0;
}
