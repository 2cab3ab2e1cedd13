// Gentle waves: the surface rises and falls with two crossing swells.
#include "MeshVertex.glsl"

uniform float u_Time;
uniform float _WaveHeight;

void main() {
    vec3 world = (i_Model * vec4(a_Position, 1.0)).xyz;
    float swell = sin(world.x * 0.45 + u_Time * 1.1) + sin(world.z * 0.6 - u_Time * 0.8 + world.x * 0.2);
    PassVertex(a_Position + vec3(0.0, swell * 0.5 * _WaveHeight, 0.0));
}
