#include "MeshFragment.glsl"

uniform vec4 _BaseColor;
uniform sampler2D _MainTex;

void main() { o_Color = texture(_MainTex, v_Uv) * v_Color * _BaseColor; }
