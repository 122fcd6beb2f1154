// Scanline rasteriser: fills shapes into a coverage mask.
//
// A pixel is covered when its centre (x + 0.5, y + 0.5) lies inside the
// shape. Shapes are clipped to the mask, so any coordinates are safe.
#pragma once

#include "geometry.h"
#include "mask.h"

namespace artgen {

// Polygon with the even-odd rule, one scanline at a time.
void FillPolygon(Mask& mask, const Polygon& points);

// Ellipse with radii rx, ry, turned clockwise by `degrees`.
void FillEllipse(Mask& mask, Vec2 centre, double rx, double ry, double degrees = 0);

// Thick line with round ends; the radius changes linearly from ra at a to rb at b.
void FillCapsule(Mask& mask, Vec2 a, Vec2 b, double ra, double rb);
inline void FillCapsule(Mask& mask, Vec2 a, Vec2 b, double r) { FillCapsule(mask, a, b, r, r); }

// Closed curve through `points` (Catmull-Rom), as a polygon with `steps`
// vertices per segment.
Polygon SmoothClosed(const Polygon& points, int steps = 8);

// Star with `tips` points, outer and inner radius, first tip at `degrees`
// clockwise from straight up.
Polygon StarPolygon(Vec2 centre, double outer, double inner, int tips, double degrees);

// Maps polygon points from a local frame: origin, unit x axis `ax`, unit y axis `ay`.
Polygon Transformed(const Polygon& local, Vec2 origin, Vec2 ax, Vec2 ay);

}  // namespace artgen
