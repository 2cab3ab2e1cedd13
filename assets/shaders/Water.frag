// Facets from the displaced surface itself, shadowed like the rest, with a soft sparkle towards the sun.
#include "MeshFragment.glsl"

uniform vec4 _BaseColor;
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
    o_Color = vec4(mix(color, u_FogColor, v_Fog), _BaseColor.a * v_Color.a);
}
