#include "MeshVertex.glsl"

void main() { PassVertex(a_Position); }
