// Small 2-D vector helpers for posing the figure in picture coordinates
// (x to the right, y downward, pixel centres at half-integers).
#pragma once

#include <cmath>
#include <vector>

namespace artgen {

struct Vec2 {
    double x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(double s, Vec2 a) { return {a.x * s, a.y * s}; }
inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
inline Vec2 Normalized(Vec2 a) {
    double len = Length(a);
    return len > 0 ? a * (1.0 / len) : Vec2{0, 0};
}
inline Vec2 Lerp(Vec2 a, Vec2 b, double t) { return a + (b - a) * t; }
inline double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Unit vector at `degrees` measured clockwise from straight up (screen y
// grows downward, so 90 points right and -90 left).
inline Vec2 Heading(double degrees) {
    double r = degrees * 3.14159265358979323846 / 180.0;
    return {std::sin(r), -std::cos(r)};
}

// Rotates `v` clockwise on screen by `degrees`.
inline Vec2 Rotated(Vec2 v, double degrees) {
    double r = degrees * 3.14159265358979323846 / 180.0;
    double c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

using Polygon = std::vector<Vec2>;

}  // namespace artgen
