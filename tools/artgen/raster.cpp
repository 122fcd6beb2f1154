// Scanline rasteriser (see raster.h).
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Fills polygons, ellipses and tapered lines into a mask, and builds the point lists for smooth
// curves, stars and shapes placed in a local frame. The fills only set pixels, so several calls on
// one mask add up to a union. The polygon fill works from edge crossings per row, while the other
// two test each pixel centre in a clipped bounding box. The builders touch no mask; their result
// is meant for the polygon fill.
void FillPolygon(Mask& mask, const Polygon& points) {
    if (points.size() < 3) return;
    double top = points[0].y, bottom = points[0].y;
    for (const Vec2& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    int y0 = std::max(0, static_cast<int>(std::floor(top)));
    int y1 = std::min(mask.height() - 1, static_cast<int>(std::ceil(bottom)));
    std::vector<double> crossings;
    for (int y = y0; y <= y1; ++y) {
        double cy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            Vec2 a = points[i], b = points[(i + 1) % points.size()];
            // Counting an end exactly on the line as above it makes a shared vertex count
            // consistently and keeps the crossings even in number. It also skips horizontal edges,
            // which would divide by zero below.
            if ((a.y <= cy) == (b.y <= cy)) continue;  // edge does not cross this centre line
            crossings.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixels whose centre lies in [left, right).
            int x0 = static_cast<int>(std::ceil(crossings[i] - 0.5));
            // Crossings at 2.3 and 5.5 give columns 2 to 4: centre 5.5 lies on the right edge and
            // is left out, so shapes sharing an edge do not both claim it.
            int x1 = static_cast<int>(std::ceil(crossings[i + 1] - 0.5)) - 1;
            x0 = std::max(x0, 0);
            x1 = std::min(x1, mask.width() - 1);
            for (int x = x0; x <= x1; ++x) mask.Set(x, y);
        }
    }
}

void FillEllipse(Mask& mask, Vec2 centre, double rx, double ry, double degrees) {
    if (rx <= 0 || ry <= 0) return;
    Vec2 ax = Rotated({1, 0}, degrees), ay = Rotated({0, 1}, degrees);
    // The larger radius is used both ways so the box holds the ellipse at any angle.
    double reach = std::max(rx, ry) + 1;
    int x0 = static_cast<int>(std::floor(centre.x - reach)), x1 = static_cast<int>(std::ceil(centre.x + reach));
    int y0 = static_cast<int>(std::floor(centre.y - reach)), y1 = static_cast<int>(std::ceil(centre.y + reach));
    for (int y = std::max(y0, 0); y <= std::min(y1, mask.height() - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, mask.width() - 1); ++x) {
            Vec2 d = Vec2{x + 0.5, y + 0.5} - centre;
            double u = Dot(d, ax) / rx, v = Dot(d, ay) / ry;
            if (u * u + v * v <= 1.0) mask.Set(x, y);
        }
}

void FillCapsule(Mask& mask, Vec2 a, Vec2 b, double ra, double rb) {
    Vec2 ab = b - a;
    double len2 = Dot(ab, ab);
    double reach = std::max(ra, rb) + 1;
    int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - reach));
    int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + reach));
    int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - reach));
    int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + reach));
    for (int y = std::max(y0, 0); y <= std::min(y1, mask.height() - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, mask.width() - 1); ++x) {
            Vec2 p{x + 0.5, y + 0.5};
            // Clamping to the segment produces the round ends. When a and b coincide, t stays 0
            // and the shape is a disc of radius ra.
            double t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
            double r = Lerp(ra, rb, t);
            if (Length(p - (a + ab * t)) <= r) mask.Set(x, y);
        }
}

Polygon SmoothClosed(const Polygon& points, int steps) {
    Polygon out;
    size_t n = points.size();
    if (n < 3) return points;
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at i =
        // 0.
        Vec2 p0 = points[(i + n - 1) % n], p1 = points[i], p2 = points[(i + 1) % n], p3 = points[(i + 2) % n];
        // Stopping before t = 1 avoids a duplicate, since the next segment starts at p2. Four
        // points with 8 steps give 32 vertices.
        for (int s = 0; s < steps; ++s) {
            double t = static_cast<double>(s) / steps, t2 = t * t, t3 = t2 * t;
            Vec2 q = 0.5 * ((2.0 * p1) + (p2 - p0) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t2 +
                            (3.0 * p1 - p0 - 3.0 * p2 + p3) * t3);
            out.push_back(q);
        }
    }
    return out;
}

Polygon StarPolygon(Vec2 centre, double outer, double inner, int tips, double degrees) {
    Polygon out;
    for (int i = 0; i < tips * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        // Five tips give ten vertices 36 degrees apart, alternating between outer and inner
        // radius.
        out.push_back(centre + Heading(degrees + 180.0 * i / tips) * r);
    }
    return out;
}

Polygon Transformed(const Polygon& local, Vec2 origin, Vec2 ax, Vec2 ay) {
    Polygon out;
    out.reserve(local.size());
    for (const Vec2& p : local) out.push_back(origin + ax * p.x + ay * p.y);
    return out;
}

}  // namespace artgen
