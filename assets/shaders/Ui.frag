// Fills a quad with its shape (modes as in engine/render/UiSprites.h), anti-aliased over about one pixel,
// then cuts it to its fill amount. One program per kind of quad (UiVariant in engine/render/UiGeometry.h):
// UI_SHAPE (the mode), UI_RIM (text with a rim) and UI_RADIAL_FILL come defined, so each holds only its own code.
// Large round shapes come on pieces that hold only where they are not empty (HuggingPieces in
// engine/render/UiGeometry.cpp): keep the two in step.
in vec2 v_Uv;
in vec2 v_Local;
flat in vec4 v_Color;
flat in vec4 v_Shape;  // mode, parameter, width and height in pixels (text: mode, rim width in field units, rim alpha)
flat in vec4 v_Fill;   // method, amount, origin, clockwise (text: 0 and the rim's rgb)

layout(location = 0) out vec4 o_Color;

uniform sampler2D u_Atlas;

const float PI = 3.14159265;

float EllipseDistance(vec2 p, vec2 radii) {
    vec2 unit = p / radii;
    float f = length(unit) - 1.0;
    float gradient = length(p / (radii * radii)) / max(length(unit), 1e-5);
    return f / max(gradient, 1e-5);
}

float Coverage(float pixelDistance) { return clamp(0.5 - pixelDistance, 0.0, 1.0); }

float ShapeAlpha() {
    vec2 size = max(v_Shape.zw, vec2(1.0));
    vec2 p = (v_Local - 0.5) * size;
    vec2 unit = (v_Local - 0.5) * 2.0;
#if UI_SHAPE == 1
    float r = min(v_Shape.y, min(size.x, size.y) * 0.5);
    vec2 q = abs(p) - size * 0.5 + r;
    return Coverage(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r);
#elif UI_SHAPE == 2
    return Coverage(EllipseDistance(p, size * 0.5));
#elif UI_SHAPE == 3
    float t = v_Shape.y;
    return Coverage(abs(EllipseDistance(p, size * 0.5) + t * 0.5) - t * 0.5);
#elif UI_SHAPE == 4
    float s = texture(u_Atlas, v_Uv).r;
    float w = max(fwidth(s) * 0.7, 1e-4);
    return smoothstep(0.5 - w, 0.5 + w, s);
#elif UI_SHAPE == 5
    float r = length(unit);
    float rays = smoothstep(0.15, 0.75, 0.5 + 0.5 * cos(atan(unit.y, unit.x) * v_Shape.y));
    return mix(1.0, rays, smoothstep(0.05, 0.35, r)) * (1.0 - smoothstep(0.25, 1.0, r));
#elif UI_SHAPE == 6
    float g = 1.0 - smoothstep(0.0, 1.0, length(unit));
    return g * g;
#else
    return 1.0;
#endif
}

bool InsideFill() {
    float amount = v_Fill.y;
    int origin = int(v_Fill.z + 0.5);
#if UI_RADIAL_FILL
    vec2 d = v_Local - 0.5;
    float start = float(origin - 1) * 0.5 * PI;  // bottom, right, top, left
    float turned = v_Fill.w > 0.5 ? start - atan(d.y, d.x) : atan(d.y, d.x) - start;
    turned = mod(turned, 2.0 * PI);
    return turned <= amount * 2.0 * PI;
#else
    int method = int(v_Fill.x + 0.5);
    if (method == 1) return origin == 0 ? v_Local.x <= amount : v_Local.x >= 1.0 - amount;
    if (method == 2) return origin == 0 ? v_Local.y <= amount : v_Local.y >= 1.0 - amount;
    return true;
#endif
}

void main() {
#if UI_RIM
    // Text with a rim: the glyph in its colour over a wider dark edge.
    float s = texture(u_Atlas, v_Uv).r;
    float w = max(fwidth(s) * 0.7, 1e-4);
    float body = smoothstep(0.5 - w, 0.5 + w, s);
    float rim = smoothstep(0.5 - v_Shape.y - w, 0.5 - v_Shape.y + w, s) * v_Shape.z;
    float a = v_Color.a * (body + (1.0 - body) * rim);
    if (a <= 0.002) discard;
    vec3 rgb = (v_Color.rgb * body + v_Fill.yzw * rim * (1.0 - body)) / max(body + (1.0 - body) * rim, 1e-4);
    o_Color = vec4(rgb, a);
#else
    float alpha = v_Color.a * ShapeAlpha();  // before any discard: the field's derivatives need the whole quad
    if (alpha <= 0.002 || !InsideFill()) discard;
    o_Color = vec4(v_Color.rgb, alpha);
#endif
}
