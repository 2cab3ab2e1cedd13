// Shared vertex stage of the mesh shaders: one instance matrix per drawn object. Faces are flat, so the
// sunlight, ambient, fog and shadow-map position are worked out here, per vertex, and the fragment stage
// only looks the shadow up. Sunlight and ambient follow the normal alone, one value per face: flat, nothing
// to interpolate.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 i_Model;

uniform mat4 u_ViewProjection;
uniform vec4 _MainTex_ST;  // scale xy, offset zw
uniform vec3 u_CameraPosition;
uniform vec3 u_LightDirection;  // the way the light travels
uniform vec3 u_LightColor;      // colour times intensity
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform mat4 u_ShadowMatrix;    // world to shadow-map texture space
uniform float u_ShadowNormalOffset;
uniform vec2 u_FogRange;        // start, end; no fog when end <= start

out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
out vec3 v_Local;
flat out vec3 v_Ambient;
flat out vec3 v_Sun;            // sunlight where nothing shadows the point
out vec3 v_ShadowPosition;
out float v_Fog;

// The inverse transpose up to scale, by cofactors; the determinant's sign keeps mirrored normals outward.
vec3 WorldNormal(vec3 normal) {
    mat3 m = mat3(i_Model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
    return normalize(cofactor * normal) * handedness;
}

void PassVertex(vec3 localPosition) {
    vec4 world = i_Model * vec4(localPosition, 1.0);
    vec3 normal = WorldNormal(a_Normal);
    v_WorldPosition = world.xyz;
    v_Normal = normal;
    v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    v_Local = localPosition;

    float facing = dot(normal, -u_LightDirection);
    // A little wrap keeps the faces turned from the sun from going flat.
    v_Sun = u_LightColor * clamp(facing * 0.85 + 0.15, 0.0, 1.0);
    v_Ambient = mix(u_AmbientGround, u_AmbientSky, normal.y * 0.5 + 0.5);
    // Faces turned from the sun are never in a cast shadow's way: mark them unshadowed (z beyond the map).
    v_ShadowPosition = facing > 0.0 ? (u_ShadowMatrix * vec4(world.xyz + normal * u_ShadowNormalOffset, 1.0)).xyz
                                    : vec3(0.5, 0.5, 2.0);
    v_Fog = u_FogRange.y > u_FogRange.x
                ? clamp((distance(world.xyz, u_CameraPosition) - u_FogRange.x) / (u_FogRange.y - u_FogRange.x), 0.0, 1.0)
                : 0.0;
    gl_Position = u_ViewProjection * world;
}
