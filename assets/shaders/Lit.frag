#include "MeshFragment.glsl"

uniform vec4 _BaseColor;
uniform sampler2D _MainTex;

void main() {
    vec4 albedo = texture(_MainTex, v_Uv) * v_Color * _BaseColor;
    o_Color = vec4(Shade(albedo.rgb), albedo.a);
}
