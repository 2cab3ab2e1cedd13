// Facets from the displaced surface itself, shadowed like the rest, with a soft sparkle towards the sun, and
// foam along the shore-side edge (local z = _FoamEdge) that washes up and back, with a thin line rolling in
// behind it. _FoamReach 0 leaves the foam out.
#include "MeshFragment.glsl"

uniform vec4 _BaseColor;
uniform float _FoamEdge;
uniform float _FoamReach;
uniform vec3 u_CameraPosition;
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;

void main() {
    vec3 normal = normalize(cross(dFdx(v_WorldPosition), dFdy(v_WorldPosition)));
    if (normal.y < 0.0) normal = -normal;
    float facing = clamp(dot(normal, -u_LightDirection) * 0.85 + 0.15, 0.0, 1.0);
    float visible = u_ReceiveShadows > 0.5 ? SunVisibility(v_ShadowPosition) : 1.0;
    facing *= 1.0 - u_ShadowStrength * (1.0 - visible);
    vec3 view = normalize(u_CameraPosition - v_WorldPosition);
    float glint = pow(max(dot(reflect(u_LightDirection, normal), view), 0.0), 40.0);
    vec3 color = _BaseColor.rgb * v_Color.rgb * (v_Ambient + u_LightColor * facing) + u_LightColor * glint * 0.35;

    float x = v_Local.x;
    float reach = _FoamEdge + _FoamReach * (1.0 + 0.35 * sin(u_Time * 0.9 + x * 0.07)) + 0.25 * sin(x * 0.43 - u_Time * 1.7);
    float front = 1.0 - smoothstep(reach - 0.35, reach, v_Local.z);
    float roll = fract(u_Time * 0.12 + 0.08 * sin(x * 0.11));
    float line = (1.0 - smoothstep(0.0, 0.3, abs(v_Local.z - reach - 5.0 * (1.0 - roll)))) * roll * 0.6;
    float foam = _FoamReach > 0.0 ? max(front, line) : 0.0;
    color = mix(color, vec3(1.0), foam);
    o_Color = vec4(mix(color, u_FogColor, v_Fog), _BaseColor.a * v_Color.a);
}
