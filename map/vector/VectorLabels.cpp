/*
 * Finds the places for a vector's label and hands each one to DrawLabel or DrawLineLabel. A
 * polygon gets one try at the mean of its points. A line is tried in stages: first on single
 * segments longer than the text, then, if none of them took a label, once at its middle when it is
 * short, or along nearly straight runs of segments when it is long. One spacing counter is carried
 * from the first stage into the last.
 */
#include "map/vector/VectorLabels.h"

#include "gdi/Gdi.h"
#include "map/document/Labels.h"
#include "map/vector/VectorGeometry.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <cmath>

namespace {

double distance(const POINTAPI& a, const POINTAPI& b)
{
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

bool strictlyInside(const POINTAPI& p, const TRectLong& w)
{
    return p.X > w.xMin && p.X < w.xMax && p.Y > w.yMin && p.Y < w.yMax;
}

double direction(const POINTAPI& a, const POINTAPI& b) { return DirectionAngle(a.X, a.Y, b.X, b.Y); }

} // namespace

double NormaliseLabelAngle(double a) { return (a > 90 && a < 270) ? a - 180 : a; }

// Every stored point weighs the same, a repeated closing point included. An empty list raises
// division by zero before anything is drawn.
void DrawMPLPolygonLabel(TDevice& Device, TLayerStyle& Style, double ScaleX, double ScaleY,
                         const std::vector<POINTAPI>& Points, const QString& Text, bool ConvertPoint)
{
    if (Points.empty()) vb::raise(vb::err::DivisionByZero);
    double sx = 0, sy = 0;
    for (const auto& p : Points) {
        sx += p.X;
        sy += p.Y;
    }
    const double n = double(Points.size());
    DrawLabel(Device, Style, ScaleX, ScaleY, Text, vb::CLngFinite(sx / n), vb::CLngFinite(sy / n), ConvertPoint);
}

void DrawMPLLineLabels(TDevice& Device, TLayerStyle& Style, double ScaleX, double ScaleY,
                       const std::vector<POINTAPI>& P, const QString& Text, bool ConvertPoint)
{
    const int32_t n = int32_t(P.size());
    gdi::SIZE extent{};
    gdi::GetTextExtentPoint(Device.hDC, vb::fromCp1252(vb::toCp1252(Text)), &extent);
    // Text size in grid units: L is the width with a fifth added, H the height. D is half the
    // height squared, as LineDistanceSquared gives squares.
    const double L = vb::Div(extent.cx * 1.2, ScaleX);
    const double H = vb::Div(double(extent.cy), ScaleY);
    const double D = H * H / 4;
    double S = 0;
    for (int32_t k = 1; k < n; ++k) S += distance(P[k - 1], P[k]);
    // This also keeps P[0] below from being read on an empty line.
    if (S < L || n < 2) return;

    auto label = [&](const POINTAPI& a, const POINTAPI& b, double angle) {
        DrawLineLabel(Device, Style, ScaleX, ScaleY, Text, vb::CLngFinite((double(a.X) + b.X) / 2),
                      vb::CLngFinite((double(a.Y) + b.Y) / 2), NormaliseLabelAngle(angle), ConvertPoint);
    };

    // Length still to pass before the next label; above zero it holds labels back.
    int32_t counter = 0;
    bool placed = false;
    double half = S / 2;
    POINTAPI M = P[0];
    int32_t m = 1; // 0-based index of the segment end that holds M
    for (int32_t k = 1; k < n; ++k) {
        const double seg = distance(P[k - 1], P[k]);
        if (seg > L) {
            if (counter > 0) {
                counter = vb::CLngFinite(counter - seg);
            } else {
                if (strictlyInside(P[k - 1], Device.Window) && strictlyInside(P[k], Device.Window)) {
                    label(P[k - 1], P[k], direction(P[k - 1], P[k]));
                    placed = true;
                }
                // The spacing starts anew even when the segment lay outside the window and got no
                // label.
                counter = vb::CLngFinite(2 * L);
            }
        }
        // half counts down to the line's middle. Segments of 4 and 6 give S 10 and half 5; after
        // the first, half is 1, so M lies 1/6 along the second. Setting half to 2 * S keeps later
        // segments from matching.
        if (seg > half) {
            const double f = half / seg;
            M = {vb::CLngFinite(P[k - 1].X + f * (double(P[k].X) - P[k - 1].X)),
                 vb::CLngFinite(P[k - 1].Y + f * (double(P[k].Y) - P[k - 1].Y))};
            m = k;
            half = 2 * S;
        }
        half -= seg;
    }
    if (placed) return;

    if (S < 5 * L) {
        const double a1 = direction(P[m - 1], P[m]);
        const double a2 = direction(P[0], P[n - 1]);
        // The angle whose rise over L is H: with L 100 and H 20 about 11.3 degrees. A middle
        // segment that turns from the end-to-end direction by that much or more gets no label.
        const double T = DirectionAngle(0, 0, L, -std::fabs(H));
        if (std::fabs(a1 - a2) >= T) return;
        const double angle = S < 3 * L ? (a1 + a2) / 2 : a1;
        DrawLineLabel(Device, Style, ScaleX, ScaleY, Text, M.X, M.Y, NormaliseLabelAngle(angle), ConvertPoint);
        return;
    }

    // Long lines of short segments: label straight stretches of at least L.
    int32_t s = 1; // 0-based: the second point
    while (s < n - 1) {
        if (!strictlyInside(P[s], Device.Window)) {
            ++s;
            continue;
        }
        int32_t e = s;
        double acc = 0;
        while (e < n - 1 && acc < L) {
            ++e;
            acc += distance(P[e - 1], P[e]);
        }
        if (acc < L) break;
        const POINTAPI chord[2] = {P[s], P[e]};
        // k stops at the first point further than half the text height from the chord; reaching e
        // means the run is straight enough.
        int32_t k = s + 1;
        for (; k < e; ++k)
            if (LineDistanceSquared({P[k].X, P[k].Y}, chord, 2) > D) break;
        if (k >= e && counter <= 0) {
            label(P[s], P[e], direction(P[s], P[e]));
            counter = vb::CLngFinite(2 * L);
            s = e + 1;
        } else {
            counter = vb::CLngFinite(counter - acc / 2);
            // Moves on about half way to the point that broke the run, and by at least one point,
            // so the loop ends: s 4 and k 8 give 7.
            s = vb::CLngFinite(double(k - s) / 2 + s + 1);
        }
    }
}
