// The detector's reach on the ground: the sector around the local -x axis in which the cosine of a
// point's direction is at least _Angle / 90 (the detector's own rule), filled with rings running outwards
// that quicken and sharpen with _Amplitude.
#include "MeshFragment.glsl"

uniform vec4 _Color;
uniform float _Angle;
uniform float _Amplitude;

void main() {
    vec2 p = vec2(-v_Local.x, v_Local.z) * 2.0;  // the mesh is a unit-diameter disc
    float radius = length(p);
    float cosine = p.x / max(radius, 1e-4);
    float inSector = smoothstep(-0.03, 0.03, cosine - _Angle / 90.0);
    float inReach = 1.0 - smoothstep(0.93, 1.0, radius);
    float wave = 0.5 + 0.5 * sin(radius * 18.0 - u_Time * (2.0 + _Amplitude * 1.5));
    float sharp = mix(wave, wave * wave * wave, clamp(_Amplitude / 8.0, 0.0, 1.0));
    float alpha = (0.3 + 0.7 * sharp) * (0.3 + 0.7 * radius) * inSector * inReach;
    o_Color = vec4(_Color.rgb, _Color.a * alpha);
}
