// User interface and world-space text quads.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec2 a_Local;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 a_Shape;
layout(location = 5) in vec4 a_Fill;

uniform mat4 u_ViewProjection;

out vec2 v_Uv;
out vec2 v_Local;
flat out vec4 v_Color;  // colour, shape and fill are the same over a quad
flat out vec4 v_Shape;
flat out vec4 v_Fill;

void main() {
    v_Uv = a_Uv;
    v_Local = a_Local;
    v_Color = a_Color;
    v_Shape = a_Shape;
    v_Fill = a_Fill;
    gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
