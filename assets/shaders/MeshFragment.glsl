// Shared fragment stage of the mesh shaders: the lighting worked out per vertex, darkened where the sun's
// shadow map says something stands between the point and the sun.
in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
in vec3 v_Local;
flat in vec3 v_Ambient;
flat in vec3 v_Sun;
in vec3 v_ShadowPosition;
in float v_Fog;

layout(location = 0) out vec4 o_Color;

uniform float u_Time;
uniform float u_ShadowStrength;
uniform float u_ReceiveShadows;
uniform vec2 u_ShadowTexel;     // one texel of the map, in texture units
uniform sampler2DShadow u_ShadowMap;
uniform vec3 u_FogColor;

// Each filtered comparison blends the answers of the four nearest texels. One gives an edge one texel wide;
// with SOFT_SHADOWS, a 2x2 pattern of them gives one about three texels wide: two diagonal ones first and,
// only where they disagree (near an edge), the other two.
float SunVisibility(vec3 p) {
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#ifdef SOFT_SHADOWS
    vec2 t = u_ShadowTexel * 0.75;
    float a = texture(u_ShadowMap, vec3(p.xy - t, p.z));
    float b = texture(u_ShadowMap, vec3(p.xy + t, p.z));
    if (a + b == 0.0 || a + b == 2.0) return a;
    float c = texture(u_ShadowMap, vec3(p.xy + vec2(t.x, -t.y), p.z));
    float d = texture(u_ShadowMap, vec3(p.xy + vec2(-t.x, t.y), p.z));
    return (a + b + c + d) * 0.25;
#else
    return texture(u_ShadowMap, p);
#endif
}

vec3 Shade(vec3 albedo) {
    float visible = u_ReceiveShadows > 0.5 ? SunVisibility(v_ShadowPosition) : 1.0;
    vec3 light = v_Ambient + v_Sun * (1.0 - u_ShadowStrength * (1.0 - visible));
    return mix(albedo * light, u_FogColor, v_Fog);
}
