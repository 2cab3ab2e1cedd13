layout(location = 0) out vec4 o_Color;

uniform vec4 u_OutlineColor;

void main() { o_Color = u_OutlineColor; }
