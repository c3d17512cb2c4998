/*
 * Draws the interface's numbered pictures with ImGui shapes, so that each one scales to whatever
 * rectangle it is given. PictureBook::Draw sorts a number into a kind by its range, then paints
 * that kind directly or places one of the small signs on a background. Items go through DrawItem,
 * which prefers an image from the atlas and otherwise picks a sign from the words of the item's
 * name, then from its category. Nearly all shapes pass through Pad, which turns unit coordinates
 * into pixels and applies the fade. Shapes drawn later cover earlier ones, so the order of calls
 * is part of each drawing.
 */
#include "app/window/PictureBook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace castaway::window {

namespace {

// A square drawing area: points are given from (0,0) to (1,1).
struct Pad {
    ImDrawList* list;
    // The top left corner in pixels; y grows downwards, so small y values are at the top of a
    // drawing.
    ImVec2 a;
    // The side in pixels. Radii, line widths and corner rounding are multiplied by it too, which
    // keeps a drawing's proportions at any size.
    float s;
    // Multiplies the opacity of every colour made by C, so a whole drawing fades together.
    float alpha;
    // With the corner at (100, 50) and a side of 40, the point (0.5, 0.25) lands on pixel (120,
    // 60).
    ImVec2 P(float x, float y) const { return {a.x + x * s, a.y + y * s}; }
    // The colour's own opacity and the pad's are multiplied: 200 on a pad at 0.5 gives 100.
    // Colours made without this call would not fade with the rest.
    ImU32 C(int r, int g, int b, int al = 255) const {
        return IM_COL32(r, g, b, static_cast<int>(static_cast<float>(al) * alpha));
    }
    void Circle(float x, float y, float r, ImU32 c) const { list->AddCircleFilled(P(x, y), r * s, c, 24); }
    void Ring(float x, float y, float r, ImU32 c, float w) const {
        list->AddCircle(P(x, y), r * s, c, 24, w * s);
    }
    void Box(float x0, float y0, float x1, float y1, ImU32 c, float round = 0) const {
        list->AddRectFilled(P(x0, y0), P(x1, y1), c, round * s);
    }
    void Frame(float x0, float y0, float x1, float y1, ImU32 c, float round, float w) const {
        list->AddRect(P(x0, y0), P(x1, y1), c, round * s, 0, w * s);
    }
    void Tri(ImVec2 p, ImVec2 q, ImVec2 r, ImU32 c) const {
        list->AddTriangleFilled(P(p.x, p.y), P(q.x, q.y), P(r.x, r.y), c);
    }
    void Line(float x0, float y0, float x1, float y1, ImU32 c, float w) const {
        list->AddLine(P(x0, y0), P(x1, y1), c, w * s);
    }
};

// Takes the largest square that fits and centres it: a rectangle 100 wide and 60 high gives a side
// of 60, starting 20 pixels in from the left.
Pad SquareIn(ImDrawList* list, ImVec2 a, ImVec2 b, float alpha) {
    const float s = std::min(b.x - a.x, b.y - a.y);
    return {list, {a.x + (b.x - a.x - s) * 0.5f, a.y + (b.y - a.y - s) * 0.5f}, s, alpha};
}

// The signs: small drawings that each say one thing.
enum class Sign {
    // The values are not used as indexes, so their order is free. A new sign needs its own case in
    // Draw below, or it shows as nothing.
    Heal,
    Flame,
    Hut,
    Bag,
    Paw,
    Raft,
    Sword,
    Hammer,
    Person,
    Boat,
    Wrench,
    Can,
    Eye,
    Move,
    Hand,
    Jump,
    Leaf,
    Stone,
    Pot,
    Shirt,
    Bow,
    Log,
    Bone,
    Hide,
    Ingot,
    Ore,
    Bottle,
    Tin,
    Meat,
    Fish,
    Axe,
    Pickaxe,
    Torch,
    Scroll,
    Club,
    Arrow,
    Spear,
    Gun,
    Helmet,
    Legs,
    Boots,
    Box,
    Anvil,
    Furnace,
    Bullet,
    Coconut,
    Bandage,
    Lighter
};

// Fills the pad it is given and sets no background, so the caller chooses the margin by passing a
// smaller pad.
void Draw(const Pad& p, Sign sign) {
    // The shared colours are made anew on each call because they carry the pad's fade.
    const ImU32 wood = p.C(160, 104, 56), dark = p.C(70, 48, 30), white = p.C(250, 244, 232),
                red = p.C(214, 70, 56), green = p.C(96, 176, 84), grey = p.C(150, 150, 156),
                orange = p.C(244, 150, 50), yellow = p.C(255, 214, 90), blue = p.C(80, 150, 220);
    switch (sign) {
        case Sign::Heal:
            p.Circle(0.5f, 0.5f, 0.4f, white);
            p.Box(0.42f, 0.24f, 0.58f, 0.76f, red, 0.03f);
            p.Box(0.24f, 0.42f, 0.76f, 0.58f, red, 0.03f);
            break;
        case Sign::Flame:
            p.Box(0.2f, 0.78f, 0.8f, 0.88f, wood, 0.04f);
            // A triangle for the tip and a circle for the belly make a drop; a smaller yellow one
            // on top is the hot core.
            p.Tri({0.28f, 0.78f}, {0.72f, 0.78f}, {0.5f, 0.12f}, orange);
            p.Circle(0.5f, 0.62f, 0.2f, orange);
            p.Tri({0.38f, 0.78f}, {0.62f, 0.78f}, {0.5f, 0.38f}, yellow);
            p.Circle(0.5f, 0.68f, 0.11f, yellow);
            break;
        case Sign::Hut:
            p.Tri({0.12f, 0.5f}, {0.88f, 0.5f}, {0.5f, 0.14f}, p.C(200, 150, 80));
            p.Box(0.22f, 0.5f, 0.78f, 0.86f, wood);
            p.Box(0.42f, 0.62f, 0.58f, 0.86f, dark);
            break;
        case Sign::Bag:
            p.Box(0.14f, 0.42f, 0.86f, 0.76f, p.C(70, 120, 160), 0.12f);
            p.Box(0.14f, 0.5f, 0.86f, 0.56f, p.C(50, 90, 126));
            p.Circle(0.2f, 0.59f, 0.12f, p.C(90, 140, 180));
            break;
        case Sign::Paw:
            p.Circle(0.5f, 0.62f, 0.2f, dark);
            // The outer two toes sit lower, at 0.38 against 0.28, which gives the arch of a paw.
            for (float x : {0.26f, 0.42f, 0.58f, 0.74f})
                p.Circle(x, x < 0.3f || x > 0.7f ? 0.38f : 0.28f, 0.08f, dark);
            break;
        case Sign::Raft:
            // Logs 0.12 wide start every 0.14, which leaves gaps of 0.02; the last one ends at
            // 0.84, matching the 0.16 margin on the left.
            for (int i = 0; i < 5; ++i) {
                float x = 0.16f + static_cast<float>(i) * 0.14f;
                p.Box(x, 0.56f, x + 0.12f, 0.82f, wood, 0.05f);
            }
            p.Line(0.5f, 0.56f, 0.5f, 0.14f, dark, 0.04f);
            p.Tri({0.52f, 0.16f}, {0.52f, 0.5f}, {0.8f, 0.46f}, white);
            break;
        case Sign::Sword:
            p.Line(0.24f, 0.76f, 0.76f, 0.24f, p.C(200, 205, 215), 0.1f);
            p.Line(0.3f, 0.58f, 0.42f, 0.7f, wood, 0.1f);
            p.Line(0.16f, 0.84f, 0.3f, 0.7f, dark, 0.09f);
            break;
        case Sign::Hammer:
            p.Line(0.3f, 0.84f, 0.6f, 0.36f, wood, 0.09f);
            p.Box(0.4f, 0.14f, 0.86f, 0.38f, grey, 0.05f);
            break;
        case Sign::Person:
            p.Circle(0.5f, 0.3f, 0.16f, p.C(214, 160, 112));
            p.Box(0.26f, 0.5f, 0.74f, 0.9f, p.C(150, 90, 60), 0.18f);
            break;
        case Sign::Boat:
            // Two triangles sharing a diagonal make the hull, a shape wider at the top than at the
            // bottom. Both need the same colour, or the seam shows.
            p.Tri({0.1f, 0.56f}, {0.9f, 0.56f}, {0.76f, 0.78f}, wood);
            p.Tri({0.1f, 0.56f}, {0.76f, 0.78f}, {0.24f, 0.78f}, wood);
            p.Box(0.42f, 0.34f, 0.64f, 0.56f, white, 0.03f);
            p.Box(0.68f, 0.42f, 0.78f, 0.56f, dark);
            break;
        case Sign::Wrench:
            p.Line(0.28f, 0.72f, 0.64f, 0.36f, grey, 0.11f);
            p.Ring(0.7f, 0.3f, 0.12f, grey, 0.08f);
            p.Circle(0.26f, 0.74f, 0.08f, grey);
            break;
        case Sign::Can:
            p.Box(0.28f, 0.26f, 0.72f, 0.86f, red, 0.06f);
            p.Box(0.5f, 0.14f, 0.64f, 0.26f, grey, 0.02f);
            p.Box(0.34f, 0.46f, 0.66f, 0.62f, yellow, 0.02f);
            break;
        case Sign::Eye:
            // Three discs on one centre, largest first; in another order the white would hide the
            // rest.
            p.Circle(0.5f, 0.5f, 0.32f, white);
            p.Circle(0.5f, 0.5f, 0.16f, blue);
            p.Circle(0.5f, 0.5f, 0.07f, dark);
            break;
        case Sign::Move:
            p.Tri({0.5f, 0.08f}, {0.38f, 0.26f}, {0.62f, 0.26f}, white);
            p.Tri({0.5f, 0.92f}, {0.38f, 0.74f}, {0.62f, 0.74f}, white);
            p.Tri({0.08f, 0.5f}, {0.26f, 0.38f}, {0.26f, 0.62f}, white);
            p.Tri({0.92f, 0.5f}, {0.74f, 0.38f}, {0.74f, 0.62f}, white);
            p.Ring(0.5f, 0.5f, 0.14f, white, 0.05f);
            break;
        case Sign::Hand:
            p.Box(0.28f, 0.44f, 0.72f, 0.86f, p.C(214, 160, 112), 0.14f);
            // The fingers run down to 0.5 while the palm starts at 0.44, so no gap opens between
            // them. The outer two start 0.08 lower and look shorter.
            for (int i = 0; i < 4; ++i) {
                float x = 0.3f + static_cast<float>(i) * 0.11f;
                p.Box(x, 0.16f + (i == 0 || i == 3 ? 0.08f : 0), x + 0.09f, 0.5f, p.C(214, 160, 112), 0.04f);
            }
            break;
        case Sign::Jump:
            p.Tri({0.5f, 0.1f}, {0.2f, 0.46f}, {0.8f, 0.46f}, white);
            p.Box(0.4f, 0.46f, 0.6f, 0.74f, white);
            p.Box(0.16f, 0.82f, 0.84f, 0.9f, white, 0.04f);
            break;
        case Sign::Leaf:
            // A disc with a triangle pulled out to the lower left makes the leaf's point, and the
            // darker line is its rib.
            p.Circle(0.5f, 0.5f, 0.3f, green);
            p.Tri({0.2f, 0.8f}, {0.5f, 0.5f}, {0.3f, 0.5f}, green);
            p.Line(0.26f, 0.74f, 0.72f, 0.28f, p.C(60, 120, 50), 0.05f);
            break;
        case Sign::Stone:
            p.Circle(0.42f, 0.58f, 0.26f, grey);
            p.Circle(0.62f, 0.52f, 0.22f, p.C(170, 170, 176));
            break;
        case Sign::Pot:
            p.Circle(0.5f, 0.58f, 0.28f, blue);
            p.Box(0.42f, 0.16f, 0.58f, 0.36f, blue, 0.03f);
            p.Circle(0.42f, 0.5f, 0.07f, white);
            break;
        case Sign::Shirt:
            // The sleeves are triangles whose long edge lies on the body's side, in the same
            // colour, so the three shapes read as one garment.
            p.Box(0.3f, 0.3f, 0.7f, 0.86f, p.C(150, 100, 60), 0.06f);
            p.Tri({0.3f, 0.3f}, {0.1f, 0.5f}, {0.3f, 0.56f}, p.C(150, 100, 60));
            p.Tri({0.7f, 0.3f}, {0.9f, 0.5f}, {0.7f, 0.56f}, p.C(150, 100, 60));
            break;
        case Sign::Log:
            p.Box(0.12f, 0.36f, 0.88f, 0.64f, wood, 0.14f);
            p.Circle(0.84f, 0.5f, 0.14f, p.C(220, 180, 120));
            p.Ring(0.84f, 0.5f, 0.07f, wood, 0.02f);
            break;
        case Sign::Bone:
            p.Line(0.28f, 0.72f, 0.72f, 0.28f, white, 0.12f);
            // Two knobs at either end of the shaft, set slightly apart across its line, give the
            // forked ends.
            for (ImVec2 e :
                 {ImVec2{0.24f, 0.68f}, ImVec2{0.32f, 0.78f}, ImVec2{0.68f, 0.22f}, ImVec2{0.78f, 0.32f}})
                p.Circle(e.x, e.y, 0.08f, white);
            break;
        case Sign::Hide:
            p.Box(0.2f, 0.24f, 0.8f, 0.8f, p.C(170, 110, 60), 0.2f);
            p.Circle(0.2f, 0.3f, 0.08f, p.C(170, 110, 60));
            p.Circle(0.8f, 0.3f, 0.08f, p.C(170, 110, 60));
            p.Circle(0.2f, 0.74f, 0.08f, p.C(170, 110, 60));
            p.Circle(0.8f, 0.74f, 0.08f, p.C(170, 110, 60));
            break;
        case Sign::Ingot:
            // The triangle shows only at the sides, since the box covers its middle from 0.26 to
            // 0.74; what remains are the bar's sloping ends.
            p.Tri({0.1f, 0.7f}, {0.9f, 0.7f}, {0.5f, 0.4f}, p.C(180, 184, 196));
            p.Box(0.26f, 0.4f, 0.74f, 0.7f, p.C(200, 204, 214), 0.04f);
            break;
        case Sign::Ore:
            p.Circle(0.5f, 0.56f, 0.32f, grey);
            for (ImVec2 d : {ImVec2{0.4f, 0.5f}, ImVec2{0.6f, 0.62f}, ImVec2{0.56f, 0.42f}})
                p.Circle(d.x, d.y, 0.06f, p.C(200, 120, 80));
            break;
        case Sign::Bottle:
            p.Box(0.34f, 0.34f, 0.66f, 0.88f, p.C(120, 190, 240, 230), 0.1f);
            p.Box(0.42f, 0.14f, 0.58f, 0.34f, p.C(120, 190, 240, 230), 0.03f);
            p.Box(0.4f, 0.08f, 0.6f, 0.16f, blue);
            break;
        case Sign::Tin:
            p.Box(0.24f, 0.3f, 0.76f, 0.82f, grey, 0.08f);
            p.Box(0.24f, 0.44f, 0.76f, 0.68f, red);
            break;
        case Sign::Meat:
            p.Circle(0.58f, 0.44f, 0.3f, p.C(200, 80, 70));
            p.Circle(0.58f, 0.44f, 0.16f, p.C(240, 160, 150));
            p.Line(0.34f, 0.66f, 0.16f, 0.86f, white, 0.1f);
            break;
        case Sign::Fish:
            p.Circle(0.44f, 0.5f, 0.26f, p.C(120, 170, 200));
            p.Tri({0.66f, 0.5f}, {0.9f, 0.3f}, {0.9f, 0.7f}, p.C(120, 170, 200));
            p.Circle(0.32f, 0.44f, 0.04f, dark);
            break;
        case Sign::Axe:
        case Sign::Pickaxe:
            // Both tools share this handle, and only the head differs.
            p.Line(0.3f, 0.88f, 0.62f, 0.2f, wood, 0.08f);
            if (sign == Sign::Axe) {
                p.Tri({0.56f, 0.18f}, {0.86f, 0.22f}, {0.66f, 0.5f}, grey);
            } else {
                // Angles are in radians from the right, and with y downwards the negative ones lie
                // above the centre, so this arc passes over the top of the handle.
                p.list->PathArcTo(p.P(0.6f, 0.5f), 0.36f * p.s, -2.6f, -0.5f, 12);
                // PathStroke draws the collected points and empties the path. A path left
                // unfinished would run into the next shape drawn on the same list.
                p.list->PathStroke(grey, 0, 0.08f * p.s);
            }
            break;
        case Sign::Torch:
            p.Line(0.42f, 0.9f, 0.56f, 0.42f, wood, 0.1f);
            p.Circle(0.58f, 0.32f, 0.16f, orange);
            p.Circle(0.58f, 0.34f, 0.08f, yellow);
            break;
        case Sign::Scroll:
            p.Box(0.2f, 0.22f, 0.8f, 0.78f, p.C(232, 214, 170), 0.04f);
            p.Line(0.3f, 0.62f, 0.5f, 0.4f, p.C(60, 90, 160), 0.03f);
            p.Line(0.5f, 0.4f, 0.7f, 0.62f, p.C(60, 90, 160), 0.03f);
            p.Frame(0.34f, 0.56f, 0.66f, 0.72f, p.C(60, 90, 160), 0, 0.03f);
            break;
        case Sign::Club:
            p.Line(0.26f, 0.8f, 0.7f, 0.3f, white, 0.08f);
            p.Circle(0.7f, 0.3f, 0.14f, white);
            break;
        case Sign::Arrow:
            p.Line(0.18f, 0.82f, 0.76f, 0.24f, wood, 0.05f);
            // The point reaches past the end of the shaft, from 0.76 to 0.84, so the blunt end of
            // the line stays hidden under it.
            p.Tri({0.84f, 0.16f}, {0.66f, 0.24f}, {0.76f, 0.34f}, grey);
            p.Tri({0.18f, 0.82f}, {0.16f, 0.66f}, {0.3f, 0.7f}, red);
            break;
        case Sign::Spear:
            p.Line(0.16f, 0.84f, 0.7f, 0.3f, wood, 0.06f);
            p.Tri({0.88f, 0.12f}, {0.62f, 0.28f}, {0.72f, 0.38f}, grey);
            break;
        case Sign::Gun:
            p.Box(0.12f, 0.36f, 0.86f, 0.5f, p.C(80, 84, 92), 0.03f);
            p.Box(0.14f, 0.46f, 0.34f, 0.76f, wood, 0.05f);
            break;
        case Sign::Helmet:
            // From pi to two pi is the upper half of the circle. Filling it closes the flat side,
            // and the brim below covers that edge.
            p.list->PathArcTo(p.P(0.5f, 0.62f), 0.34f * p.s, 3.14159f, 6.28318f, 20);
            p.list->PathFillConvex(p.C(160, 104, 60));
            p.Box(0.12f, 0.6f, 0.88f, 0.7f, p.C(120, 76, 44), 0.04f);
            break;
        case Sign::Legs:
            p.Box(0.26f, 0.16f, 0.74f, 0.32f, p.C(150, 100, 60), 0.03f);
            p.Box(0.26f, 0.3f, 0.46f, 0.86f, p.C(150, 100, 60), 0.04f);
            p.Box(0.54f, 0.3f, 0.74f, 0.86f, p.C(150, 100, 60), 0.04f);
            break;
        case Sign::Boots:
            // Each boot is an upright box for the shaft and a low wide one for the foot. The
            // second pair is lighter, because the feet overlap between 0.54 and 0.56 and would
            // otherwise merge.
            p.Box(0.16f, 0.24f, 0.4f, 0.78f, p.C(130, 84, 50), 0.05f);
            p.Box(0.16f, 0.64f, 0.56f, 0.82f, p.C(130, 84, 50), 0.06f);
            p.Box(0.54f, 0.24f, 0.78f, 0.78f, p.C(150, 100, 60), 0.05f);
            p.Box(0.54f, 0.64f, 0.94f, 0.82f, p.C(150, 100, 60), 0.06f);
            break;
        case Sign::Box:
            p.Box(0.14f, 0.3f, 0.86f, 0.82f, wood, 0.04f);
            p.Box(0.14f, 0.3f, 0.86f, 0.42f, dark);
            p.Box(0.44f, 0.4f, 0.56f, 0.52f, yellow);
            break;
        case Sign::Anvil:
            p.Box(0.14f, 0.3f, 0.86f, 0.46f, p.C(90, 94, 104), 0.03f);
            p.Box(0.36f, 0.46f, 0.64f, 0.7f, p.C(90, 94, 104));
            p.Box(0.24f, 0.7f, 0.76f, 0.82f, p.C(90, 94, 104), 0.03f);
            break;
        case Sign::Furnace:
            p.Box(0.16f, 0.2f, 0.84f, 0.86f, p.C(140, 130, 124), 0.06f);
            p.Box(0.32f, 0.5f, 0.68f, 0.8f, dark, 0.06f);
            p.Circle(0.5f, 0.7f, 0.1f, orange);
            break;
        case Sign::Bullet:
            p.Box(0.38f, 0.4f, 0.62f, 0.86f, p.C(200, 160, 70), 0.03f);
            // The circle is as wide as the case, 0.24, and centred on its top edge, so its upper
            // half rounds off the tip.
            p.Circle(0.5f, 0.4f, 0.12f, p.C(180, 120, 70));
            break;
        case Sign::Coconut:
            p.Circle(0.5f, 0.54f, 0.34f, p.C(110, 70, 40));
            p.Circle(0.42f, 0.44f, 0.05f, dark);
            p.Circle(0.58f, 0.44f, 0.05f, dark);
            p.Circle(0.5f, 0.58f, 0.05f, dark);
            break;
        case Sign::Bandage:
            p.Box(0.16f, 0.36f, 0.84f, 0.64f, white, 0.12f);
            p.Box(0.42f, 0.36f, 0.58f, 0.64f, p.C(240, 200, 190));
            break;
        case Sign::Lighter:
            p.Box(0.32f, 0.4f, 0.68f, 0.88f, red, 0.06f);
            p.Box(0.36f, 0.3f, 0.64f, 0.4f, grey);
            p.Circle(0.5f, 0.18f, 0.08f, orange);
            break;
        case Sign::Bow:
            // The arc's ends fall at x = 0.3 + 0.4 cos 1.2, about 0.44, and y = 0.5 plus or minus
            // 0.37. The string below is set to these points, so a change to the arc must move the
            // string as well.
            p.list->PathArcTo(p.P(0.3f, 0.5f), 0.4f * p.s, -1.2f, 1.2f, 16);
            p.list->PathStroke(wood, 0, 0.08f * p.s);
            p.Line(0.44f, 0.13f, 0.44f, 0.87f, white, 0.02f);
            p.Line(0.3f, 0.5f, 0.9f, 0.5f, dark, 0.04f);
            p.Tri({0.92f, 0.5f}, {0.82f, 0.44f}, {0.82f, 0.56f}, grey);
            break;
    }
}

// An item's sign by the words of its name, else by its category.
Sign ForItem(const std::string& name, const std::string& category);

// The match is exact, including capitals. An empty or unknown category ends at the bag.
Sign ForCategory(const std::string& category) {
    if (category == "Tools") return Sign::Hammer;
    if (category == "Weapons") return Sign::Sword;
    if (category == "Clothing" || category == "Equipment") return Sign::Shirt;
    if (category == "Placeables" || category == "Building") return Sign::Hut;
    if (category == "Food" || category == "Consumables" || category == "Medicine") return Sign::Pot;
    if (category == "Resources") return Sign::Stone;
    return Sign::Bag;
}

// Looks for each table word anywhere inside the lowered name, not just as a whole word, so
// "Leggings" matches "legging". An empty name matches none and goes to the category.
Sign ForItem(const std::string& name, const std::string& category) {
    std::string n;
    // The cast matters for letters outside ASCII: tolower is undefined for negative values, which
    // a plain char may hold.
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The most telling words first: "bone club" is a club, "iron ore" is ore, "wood spear" a spear.
    static const std::pair<const char*, Sign> kWords[] = {
        {"club", Sign::Club},       {"spear", Sign::Spear},     {"ore", Sign::Ore},
        {"helmet", Sign::Helmet},   {"chest", Sign::Shirt},     {"legging", Sign::Legs},
        {"boot", Sign::Boots},      {"oil", Sign::Can},         {"water", Sign::Bottle},
        {"canned", Sign::Tin},      {"meat", Sign::Meat},       {"fish", Sign::Fish},
        {"pickaxe", Sign::Pickaxe}, {"hatchet", Sign::Axe},     {"axe", Sign::Axe},
        {"torch", Sign::Torch},     {"plan", Sign::Scroll},     {"arrow", Sign::Arrow},
        {"bow", Sign::Bow},         {"revolver", Sign::Gun},    {"gun", Sign::Gun},
        {"rifle", Sign::Gun},       {"sniper", Sign::Gun},      {"campfire", Sign::Flame},
        {"storage", Sign::Box},     {"building", Sign::Hut},    {"sleep", Sign::Bag},
        {"raft", Sign::Raft},       {"anvil", Sign::Anvil},     {"furnace", Sign::Furnace},
        {"bullet", Sign::Bullet},   {"coconut", Sign::Coconut}, {"healing", Sign::Heal},
        {"bandage", Sign::Bandage}, {"lighter", Sign::Lighter}, {"wood", Sign::Log},
        {"stone", Sign::Stone},     {"leaves", Sign::Leaf},     {"bone", Sign::Bone},
        {"leather", Sign::Hide},    {"iron", Sign::Ingot},
    };
    // The first hit wins, so the table's order is its meaning. "Canned Fish" is a tin because
    // "canned" stands before "fish", and "pickaxe" must stay ahead of "axe", which it contains.
    // Put a new word before any broader word that occurs in the same names.
    for (const auto& [word, sign] : kWords)
        if (n.find(word) != std::string::npos) return sign;
    return ForCategory(category);
}

// The objective signs of the two islands, in the order their steps use them.
constexpr Sign kFirstIslandSteps[] = {Sign::Heal, Sign::Flame, Sign::Flame, Sign::Hut,
                                      Sign::Bag,  Sign::Paw,   Sign::Raft,  Sign::Raft};
// Both step tables need eight entries, because StepSign takes its index modulo 8.
constexpr Sign kSecondIslandSteps[] = {Sign::Sword, Sign::Hammer, Sign::Shirt, Sign::Person,
                                       Sign::Boat,  Sign::Wrench, Sign::Boat,  Sign::Can};
// One entry for each control picture from 60 to 69, looked up by number minus 60 with no other
// check, so the table must keep all ten.
constexpr Sign kControls[] = {Sign::Eye,   Sign::Move,   Sign::Hand,   Sign::Bag,    Sign::Jump,
                              Sign::Sword, Sign::Hammer, Sign::Hammer, Sign::Hammer, Sign::Hammer};

// The last digit is the step and the tens choose the island: 70 to 79 and 110 to 119 use the
// second table, the rest the first. So 73 shows the person and 112 the shirt. Digits 8 and 9 wrap
// round to the first two steps.
Sign StepSign(int picture) {
    const int i = picture % 10;
    return picture / 10 == 7 || picture / 10 == 11 ? kSecondIslandSteps[i % 8] : kFirstIslandSteps[i % 8];
}

// A popup's picture: the island under its sky with the step's sign before it.
void Scene(const Pad& p, Sign sign) {
    // The four corner colours go clockwise from the top left, so the sky is deep blue above and
    // pale at the horizon, where the sea begins at 0.6.
    p.list->AddRectFilledMultiColor(p.P(0, 0), p.P(1, 0.6f), p.C(90, 150, 220), p.C(90, 150, 220),
                                    p.C(190, 220, 240), p.C(190, 220, 240));
    p.Box(0, 0.6f, 1, 1, p.C(40, 110, 170));
    p.Circle(0.78f, 0.2f, 0.08f, p.C(255, 236, 170));
    // Two half discs on the same centre, sand first and grass second. The smaller grass one leaves
    // a rim of beach 0.1 wide.
    p.list->PathArcTo(p.P(0.4f, 0.78f), 0.36f * p.s, 3.14159f, 6.28318f, 24);
    p.list->PathFillConvex(p.C(222, 196, 140));
    p.list->PathArcTo(p.P(0.4f, 0.78f), 0.26f * p.s, 3.14159f, 6.28318f, 24);
    p.list->PathFillConvex(p.C(96, 170, 80));
    p.Line(0.3f, 0.58f, 0.34f, 0.3f, p.C(120, 80, 40), 0.03f);
    p.Circle(0.34f, 0.29f, 0.07f, p.C(70, 150, 70));
    // A pad within the pad: on a scene 200 pixels wide the sign gets 88. It comes last so that it
    // stands in front of the island.
    Draw(Pad{p.list, p.P(0.52f, 0.44f), p.s * 0.44f, p.alpha}, sign);
}

void Portrait(const Pad& p) {
    p.Circle(0.5f, 0.5f, 0.48f, p.C(60, 44, 36));
    // The middle spike reaches up to 0.04, the others to 0.10, and the colours alternate. Their
    // bases lie at 0.3, where the band drawn later begins.
    for (int i = 0; i < 5; ++i) {
        float x = 0.3f + static_cast<float>(i) * 0.1f;
        p.Tri({x - 0.05f, 0.3f}, {x + 0.05f, 0.3f}, {x, 0.04f + (i == 2 ? 0 : 0.06f)},
              i % 2 ? p.C(230, 80, 50) : p.C(250, 200, 80));
    }
    p.Box(0.2f, 0.74f, 0.8f, 1.0f, p.C(150, 90, 50), 0.2f);
    // The head goes over the shoulders, then the band and the face over the head; moving it later
    // would wipe them out.
    p.Circle(0.5f, 0.52f, 0.24f, p.C(190, 130, 90));
    p.Box(0.26f, 0.3f, 0.74f, 0.38f, p.C(230, 80, 50), 0.03f);
    p.Circle(0.41f, 0.5f, 0.03f, p.C(30, 20, 16));
    p.Circle(0.59f, 0.5f, 0.03f, p.C(30, 20, 16));
    p.Line(0.38f, 0.6f, 0.46f, 0.6f, p.C(250, 244, 232), 0.02f);
    p.Line(0.54f, 0.6f, 0.62f, 0.6f, p.C(250, 244, 232), 0.02f);
    p.Line(0.43f, 0.66f, 0.57f, 0.66f, p.C(90, 50, 40), 0.025f);
}

// Unlike the other pictures this one fills its whole rectangle, so it works without a Pad.
// Positions stretch with width and height, while the land's radii follow the shorter side, so
// those discs stay round.
void Map(ImDrawList* list, ImVec2 a, ImVec2 b, float alpha) {
    auto c = [&](int r, int g, int bl) { return IM_COL32(r, g, bl, static_cast<int>(255 * alpha)); };
    const float w = b.x - a.x, h = b.y - a.y;
    auto P = [&](float x, float y) { return ImVec2{a.x + x * w, a.y + y * h}; };
    list->AddRectFilled(a, b, c(232, 214, 170), 0.04f * std::min(w, h));
    // The extra pixel keeps the border visible when the map is drawn very small.
    list->AddRect(a, b, c(160, 120, 70), 0.04f * std::min(w, h), 0, 0.01f * std::min(w, h) + 1);
    list->AddCircleFilled(P(0.36f, 0.5f), 0.26f * std::min(w, h), c(120, 170, 100), 28);
    list->AddCircleFilled(P(0.48f, 0.4f), 0.18f * std::min(w, h), c(120, 170, 100), 28);
    // Eight dots follow a sine wave from x = 0.42 to 0.735, stopping short of the cross at 0.82.
    for (int i = 0; i < 8; ++i) {
        float t = static_cast<float>(i) / 8.0f;
        list->AddCircleFilled(P(0.42f + t * 0.36f, 0.45f + std::sin(t * 5) * 0.08f), 0.008f * w + 1,
                              c(150, 40, 30), 8);
    }
    const ImVec2 x = P(0.82f, 0.5f);
    const float r = 0.03f * std::min(w, h);
    list->AddLine({x.x - r, x.y - r}, {x.x + r, x.y + r}, c(200, 40, 30), r * 0.6f);
    list->AddLine({x.x - r, x.y + r}, {x.x + r, x.y - r}, c(200, 40, 30), r * 0.6f);
}

}  // namespace

// The tests depend on their order: the one for below 70 means 60 to 69 only because smaller
// numbers have already returned. Numbers in the gaps, such as 80 to 89 or 94 to 99, are unknown
// and draw nothing.
PictureBook::Kind PictureBook::KindOf(int picture) {
    if (picture < 0) return Kind::Unknown;
    if (picture < 50) return Kind::Item;
    if (picture < 60 || (picture >= 70 && picture < 80)) return Kind::Objective;
    if (picture < 70) return Kind::Control;
    if (picture == 90) return Kind::Highlight;
    if (picture == 91) return Kind::Done;
    if (picture == 92) return Kind::ToDo;
    if (picture == 93) return Kind::Failed;
    if (picture >= 100 && picture < 120) return Kind::Popup;
    if (picture == 120) return Kind::Portrait;
    if (picture == 121) return Kind::Map;
    if (picture >= 130 && picture < 140) return Kind::Game;
    return Kind::Unknown;
}

// Most kinds are drawn in the centred square. The map takes the full rectangle, and an item gets
// it too because DrawItem finds the square itself.
void PictureBook::Draw(ImDrawList* list, int picture, ImVec2 a, ImVec2 b, float alpha) const {
    const Pad p = SquareIn(list, a, b, alpha);
    switch (KindOf(picture)) {
        case Kind::Highlight:
            // Half the line's width falls on each side of the radius, so the ring spans 0.41 to
            // 0.49 and stays inside the square.
            p.Ring(0.5f, 0.5f, 0.45f, p.C(255, 214, 90, 200), 0.08f);
            break;
        case Kind::Done:
            p.Box(0.1f, 0.1f, 0.9f, 0.9f, p.C(96, 176, 84), 0.2f);
            // The tick is one path, so its two strokes meet in a proper corner; the 0 passed to
            // PathStroke leaves it open.
            p.list->PathLineTo(p.P(0.26f, 0.52f));
            p.list->PathLineTo(p.P(0.43f, 0.7f));
            p.list->PathLineTo(p.P(0.76f, 0.3f));
            p.list->PathStroke(p.C(255, 255, 255), 0, 0.12f * p.s);
            break;
        case Kind::ToDo:
            p.Frame(0.14f, 0.14f, 0.86f, 0.86f, p.C(250, 244, 232, 230), 0.18f, 0.09f);
            break;
        case Kind::Objective:
            p.Circle(0.5f, 0.5f, 0.5f, p.C(240, 160, 60, 230));
            // The full name is needed because plain Draw would find this member function first.
            // The sign's square has a half diagonal of 0.34 times 1.41, about 0.48, so even its
            // corners stay on the disc of radius 0.5.
            castaway::window::Draw(Pad{list, p.P(0.16f, 0.16f), p.s * 0.68f, alpha}, StepSign(picture));
            break;
        case Kind::Control:
            p.Circle(0.5f, 0.5f, 0.5f, p.C(22, 30, 38, 200));
            // KindOf lets only 60 to 69 through to here, which keeps the index between 0 and 9.
            castaway::window::Draw(Pad{list, p.P(0.18f, 0.18f), p.s * 0.64f, alpha}, kControls[picture - 60]);
            break;
        case Kind::Popup:
            Scene(p, StepSign(picture));
            break;
        case Kind::Portrait:
            Portrait(p);
            break;
        case Kind::Map:
            Map(list, a, b, alpha);
            break;
        case Kind::Failed:
            p.Circle(0.5f, 0.5f, 0.46f, p.C(214, 70, 56));
            p.Line(0.32f, 0.32f, 0.68f, 0.68f, p.C(255, 255, 255), 0.1f);
            p.Line(0.32f, 0.68f, 0.68f, 0.32f, p.C(255, 255, 255), 0.1f);
            break;
        case Kind::Game:
            // Our other games: an app tile with a sun over the sea, or a dune.
            p.Box(0.06f, 0.06f, 0.94f, 0.94f, picture % 2 ? p.C(230, 170, 80) : p.C(70, 150, 210), 0.2f);
            p.Circle(0.66f, 0.34f, 0.14f, p.C(255, 240, 190));
            p.list->PathArcTo(p.P(0.4f, 0.94f), 0.44f * p.s, 3.14159f, 6.28318f, 20);
            p.list->PathFillConvex(picture % 2 ? p.C(200, 130, 60) : p.C(40, 100, 160));
            break;
        case Kind::Item: {
            // Uses find since this method is const and may not add entries. An item without a
            // category passes an empty one and can still get its sign from its name.
            auto it = categories.find(picture);
            DrawItem(list, picture, it == categories.end() ? std::string() : it->second, a, b, alpha);
            break;
        }
        case Kind::Unknown:
            break;
    }
}

// Vital 0 is a heart, 1 a drop, 2 a leg of meat, and any other number a lightning bolt. These are
// drawn at full opacity.
void PictureBook::DrawVital(ImDrawList* list, int vital, ImVec2 a, ImVec2 b) {
    const Pad p = SquareIn(list, a, b, 1);
    switch (vital) {
        case 0:
            // Two discs make the heart's lobes and the triangle its point. The triangle starts at
            // 0.42, above the discs' lowest edge at 0.58, so the shapes blend into one.
            p.Circle(0.32f, 0.36f, 0.22f, p.C(230, 70, 60));
            p.Circle(0.68f, 0.36f, 0.22f, p.C(230, 70, 60));
            p.Tri({0.11f, 0.42f}, {0.89f, 0.42f}, {0.5f, 0.9f}, p.C(230, 70, 60));
            break;
        case 1:
            p.Circle(0.5f, 0.62f, 0.28f, p.C(80, 160, 240));
            p.Tri({0.24f, 0.56f}, {0.76f, 0.56f}, {0.5f, 0.06f}, p.C(80, 160, 240));
            break;
        case 2:
            p.Line(0.3f, 0.7f, 0.12f, 0.88f, p.C(240, 230, 210), 0.12f);
            p.Circle(0.58f, 0.42f, 0.32f, p.C(200, 110, 50));
            break;
        default:
            // The two halves of the bolt overlap between 0.44 and 0.56, which gives the jagged
            // middle without a gap.
            p.Tri({0.6f, 0.04f}, {0.2f, 0.56f}, {0.52f, 0.56f}, p.C(250, 220, 80));
            p.Tri({0.48f, 0.44f}, {0.8f, 0.44f}, {0.4f, 0.96f}, p.C(250, 220, 80));
            break;
    }
}

void PictureBook::DrawItem(ImDrawList* list, int icon, const std::string& category, ImVec2 a, ImVec2 b,
                           float alpha) const {
    const Pad p = SquareIn(list, a, b, alpha);
    // An entry whose texture is unset counts as missing, so the item falls back to its sign.
    if (auto it = atlas.find(icon); it != atlas.end() && it->second.texture) {
        // The image keeps a margin of 0.04 on each side. The white tint leaves its colours alone,
        // so only the opacity changes: a fade of 0.5 gives 127.
        list->AddImage(it->second.texture, p.P(0.04f, 0.04f), p.P(0.96f, 0.96f), it->second.uv0,
                       it->second.uv1, IM_COL32(255, 255, 255, static_cast<int>(255 * alpha)));
        return;
    }
    // An icon without a name gets an empty one, which leaves the choice to the category. The sign
    // takes 0.8 of the side, a little less than an atlas image.
    auto named = names.find(icon);
    castaway::window::Draw(Pad{list, p.P(0.1f, 0.1f), p.s * 0.8f, alpha},
                           ForItem(named == names.end() ? std::string() : named->second, category));
}

}  // namespace castaway::window
