// The mesh pushed out along its smoothed normals by a width in pixels, in clip space.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 4) in mat4 i_Model;

uniform mat4 u_ViewProjection;
uniform vec2 u_ViewportSize;
uniform float u_OutlineWidth;

void main() {
    vec4 world = i_Model * vec4(a_Position, 1.0);
    vec4 clip = u_ViewProjection * world;
    mat3 m = mat3(i_Model);
    vec3 normal = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * a_Normal;
    vec2 direction = (u_ViewProjection * vec4(normal, 0.0)).xy;
    float length2 = dot(direction, direction);
    if (length2 > 1e-12) clip.xy += direction * inversesqrt(length2) * u_OutlineWidth * 2.0 / u_ViewportSize * clip.w;
    gl_Position = clip;
}
