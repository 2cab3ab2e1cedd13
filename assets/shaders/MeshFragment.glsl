// Shared fragment stage of the mesh shaders: the lighting worked out per vertex, darkened where the sun's
// shadow map says something stands between the point and the sun.
in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
in vec3 v_Local;
in vec3 v_Ambient;
in vec3 v_Sun;
in vec3 v_ShadowPosition;
in float v_Fog;

layout(location = 0) out vec4 o_Color;

uniform float u_Time;
uniform float u_ShadowStrength;
uniform float u_ReceiveShadows;
uniform vec2 u_ShadowTexel;     // one texel of the map, in texture units
uniform sampler2DShadow u_ShadowMap;
uniform vec3 u_FogColor;

// One filtered comparison: the hardware blends the four nearest texels' answers, a soft edge one texel wide.
float SunVisibility(vec3 p) {
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    return texture(u_ShadowMap, p);
}

vec3 Shade(vec3 albedo) {
    float visible = u_ReceiveShadows > 0.5 ? SunVisibility(v_ShadowPosition) : 1.0;
    vec3 light = v_Ambient + v_Sun * (1.0 - u_ShadowStrength * (1.0 - visible));
    return mix(albedo * light, u_FogColor, v_Fog);
}
