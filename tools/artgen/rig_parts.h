// Pieces of Lumo's rig shared by its files: drawing frames, the ground-clipping
// painter, and the functions that draw each group of parts. rig.cpp poses
// the skeleton and calls them in drawing order; rig_head.cpp draws the
// hair, face and hat; rig_body.cpp the dress, limbs, props and effects.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"
#include "geometry.h"
#include "rig.h"

namespace artgen {
namespace rig {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHeadRadius = 31;

// A local drawing frame: origin, unit axes and a scale.
struct Frame {
    Vec2 origin, ax, ay;
    double scale = 1;
    Vec2 At(double x, double y) const { return origin + ax * (x * scale) + ay * (y * scale); }
    Polygon Map(const Polygon& local) const {
        Polygon out;
        for (const Vec2& p : local) out.push_back(At(p.x, p.y));
        return out;
    }
    double R(double r) const { return r * scale; }
};

// Paints parts of the figure, cut off at the ground so that every figure
// stands or lies flat on its line.
class Painter {
public:
    explicit Painter(Canvas& canvas, int lastShapeRow) : canvas_(canvas), lastShapeRow_(lastShapeRow) {}

    Mask Blank() const { return canvas_.Blank(); }
    Mask Clip(Mask mask) const {
        for (int y = lastShapeRow_ + 1; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) mask.Set(x, y, false);
        return mask;
    }
    void Part(const Mask& mask, const Ramp& ramp, const Shading& shading = {}) {
        canvas_.PaintPart(Clip(mask), ramp, shading);
    }
    void Flat(const Mask& mask, uint8_t index) { canvas_.PaintFlat(Clip(mask), index); }
    void Shadow(const Mask& mask, int dx, int dy) { canvas_.CastShadow(Clip(mask), dx, dy); }
    Canvas& canvas() { return canvas_; }

private:
    Canvas& canvas_;
    int lastShapeRow_;
};

struct Arm {
    Vec2 shoulder, elbow, hand;
};

struct Leg {
    Vec2 hip, knee, ankle;
};

// Torso frame: x toward the front of the body, y from the neck to the hip.
Frame TorsoFrame(const Pose& pose);

// Near twin tail, head, face and (when `hat`) the hat on it.
void DrawHeadParts(Painter& p, const Frame& head, Eyes eyes, Mouth mouth, bool hat, double tailTrail,
                   double hatTilt);
// One twin tail hanging from `root` (head-local).
void DrawTail(Painter& p, const Frame& head, Vec2 root, double trail, double length, double width, bool far);
// The hat in its own frame: origin at the middle of the brim, x toward the front, y downward.
void DrawHat(Painter& p, const Frame& hat);
// A drop of sweat in the air beside the back of the head.
void DrawSweatDrop(Painter& p, const Frame& head);

void DrawDress(Painter& p, const Pose& pose);
void DrawArm(Painter& p, const Arm& arm, bool far);
void DrawLeg(Painter& p, const Pose& pose, const Leg& leg, double footDegrees, bool far);
void DrawStaff(Painter& p, Vec2 tip, Vec2 dir, double length);
void DrawWand(Painter& p, Vec2 grip, const WandProp& wand);
void DrawSparkles(Canvas& canvas, const std::vector<Sparkle>& sparkles, int lastRow);
void DrawRays(Canvas& canvas, const std::vector<Ray>& rays, int lastRow);
void DrawPuffs(Painter& p, const std::vector<Puff>& puffs);

}  // namespace rig
}  // namespace artgen
