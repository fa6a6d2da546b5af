/*
 * Keeps one replaceable factory per outside decoder format and makes decoders from them on demand.
 * An empty std::function stands for "none installed", which the availability checks test and the
 * create calls turn into a map error.
 */
#include "map/image/ImageDecoders.h"

#include "map/document/MapLib.h"

namespace ovnImage {

namespace {
// A function-local static exists from its first use, so a factory can be installed even during
// static initialization.
EcwFactory& ecw()
{
    static EcwFactory f;
    return f;
}
MrSIDFactory& sid()
{
    static MrSIDFactory f;
    return f;
}
} // namespace

EcwFactory setEcwDecoderFactory(EcwFactory factory)
{
    std::swap(ecw(), factory);
    return factory;
}

MrSIDFactory setMrSIDDecoderFactory(MrSIDFactory factory)
{
    std::swap(sid(), factory);
    return factory;
}

bool ecwAvailable() { return bool(ecw()); }
bool mrSIDAvailable() { return bool(sid()); }

std::unique_ptr<EcwDecoder> createEcwDecoder()
{
    if (!ecw())
        ovnMap::raiseMapError(mplErrInvalidLayerType,
                              QStringLiteral("Image format not available: ECW images need a decoder this system does not have"));
    return ecw()();
}

std::shared_ptr<MrSIDDecoder> mrSIDDecoder()
{
    if (!sid())
        ovnMap::raiseMapError(mplErrInvalidLayerType,
                              QStringLiteral("Image format not available: MrSID images need a decoder this system does not have"));
    return sid()();
}

} // namespace ovnImage
