#include "map/import/Reprojection.h"

#include "vb/Codec.h"
#include "vb/Error.h"

#include <proj.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// Points transformed per call of PROJ: a block stays in the cache while it
// is saved, transformed and checked.
constexpr size_t kReprojectBlock = 4096;
} // namespace

CProjection::CProjection() : ctx_(proj_context_create())
{
    // Definitions come from files and clients: PROJ must never reach the
    // network for them, and its own log stays out of the program's output.
    proj_context_set_enable_network(ctx_, 0);
    proj_log_level(ctx_, PJ_LOG_NONE);
}

CProjection::~CProjection()
{
    dropTransformation();
    release(in_);
    release(out_);
    proj_context_destroy(ctx_);
}

void CProjection::release(Side& side)
{
    if (side.handle) proj_destroy(side.handle);
    side.handle = nullptr;
    side.params.clear();
    side.valid = false;
}

void CProjection::dropTransformation()
{
    if (transform_) proj_destroy(transform_);
    transform_ = nullptr;
    transformTried_ = false;
}

void CProjection::setSide(Side& side, const QString& definition, const char* member)
{
    dropTransformation();
    release(side);
    if (definition.isEmpty())
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("CProjection::") + QLatin1String(member));
    // Split at every blank: runs of blanks give empty tokens, which stay.
    const QStringList tokens = definition.split(QChar(' '));
    const QString first = tokens.front().toUpper();
    side.isLatLong = first.contains(QLatin1String("LATLONG")) || first.contains(QLatin1String("LONGLAT"));
    if (!first.contains(QLatin1String("PROJ"))) return;
    const QByteArray text = vb::toCp1252(tokens.join(QChar(' ')) + QStringLiteral(" +type=crs"));
    PJ* crs = proj_create(ctx_, text.constData());
    if (!crs) return;
    if (!proj_is_crs(crs)) {
        proj_destroy(crs);
        return;
    }
    side.handle = crs;
    side.params = tokens;
    side.valid = true;
}

void CProjection::setInputProjection(const QString& definition) { setSide(in_, definition, "InputProjection"); }

void CProjection::setOutputProjection(const QString& definition) { setSide(out_, definition, "OutputProjection"); }

bool CProjection::prepareTransformation()
{
    if (transformTried_) return transform_ != nullptr;
    transformTried_ = true;
    PJ* raw = proj_create_crs_to_crs_from_pj(ctx_, in_.handle, out_.handle, nullptr, nullptr);
    if (!raw) return false;
    // Longitude before latitude, whatever axis order the systems define.
    transform_ = proj_normalize_for_visualization(ctx_, raw);
    proj_destroy(raw);
    return transform_ != nullptr;
}

bool CProjection::Reproject(int32_t nPoints, TPointDouble* Points)
{
    if (nPoints < 1) vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("CProjection::Reproject"));
    lastError_.clear();
    if (!in_.valid || !out_.valid) {
        lastError_ = QStringLiteral("No input or output projection");
        return false;
    }
    if (!prepareTransformation()) {
        lastError_ = QStringLiteral("No transformation between the projections: ")
                     + QString::fromUtf8(proj_context_errno_string(ctx_, proj_context_errno(ctx_)));
        return false;
    }
    // PROJ changes the points in place, a block at a time while the block
    // is in the cache: each block is saved first and checked after, and a
    // failure puts every block done back, so no point leaves here half
    // transformed.
    const size_t n = size_t(nPoints);
    if (savedCapacity_ < n) {
        saved_ = std::make_unique_for_overwrite<TPointDouble[]>(n);
        savedCapacity_ = n;
    }
    proj_errno_reset(transform_);
    int code = 0;
    size_t done = 0;
    bool finite = true;
    while (done < n && finite && code == 0) {
        const size_t m = std::min(kReprojectBlock, n - done);
        TPointDouble* block = Points + done;
        std::memcpy(static_cast<void*>(saved_.get() + done), block, m * sizeof(TPointDouble));
        proj_trans_generic(transform_, PJ_FWD, &block[0].X, sizeof(TPointDouble), m, &block[0].Y, sizeof(TPointDouble), m,
                           nullptr, 0, 0, nullptr, 0, 0);
        for (size_t i = 0; i < m; ++i) finite = finite && std::isfinite(block[i].X) && std::isfinite(block[i].Y);
        code = proj_errno(transform_);
        done += m;
    }
    if (code == 0 && finite) return true;
    std::memcpy(static_cast<void*>(Points), saved_.get(), done * sizeof(TPointDouble));
    if (code == 0) code = PROJ_ERR_COORD_TRANSFM;
    lastError_ = QStringLiteral("Reprojection failed: ") + QString::fromUtf8(proj_context_errno_string(ctx_, code));
    proj_errno_reset(transform_);
    return false;
}

bool CProjection::Reproject(int32_t nPoints, vb::Array<TPointDouble>& Points)
{
    if (nPoints < 1) vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("CProjection::Reproject"));
    const int lb = Points.LBound();
    if (int64_t(Points.UBound()) - lb + 1 < nPoints)
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("CProjection::Reproject"));
    std::vector<TPointDouble> work(static_cast<size_t>(nPoints));
    for (int32_t i = 0; i < nPoints; ++i) work[size_t(i)] = Points(lb + i);
    if (!Reproject(nPoints, work.data())) return false;
    for (int32_t i = 0; i < nPoints; ++i) Points(lb + i) = work[size_t(i)];
    return true;
}
