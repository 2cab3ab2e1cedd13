// Edge smoothing of the drawn scene (fast approximate anti-aliasing): where the brightness of the four diagonal
// neighbours says an edge runs through the pixel, the pixel takes the average of two samples along that edge;
// flat areas keep their colour. Neighbours are read texel by texel, the cheapest read a software rasteriser has.
in vec2 v_Uv;

layout(location = 0) out vec4 o_Color;

uniform sampler2D u_Scene;
uniform vec2 u_Texel;  // one pixel, in texture units

const float kReduceMin = 1.0 / 128.0;
const float kReduceScale = 1.0 / 8.0;
const float kSpanMax = 4.0;

float Luma(vec3 color) { return dot(color, vec3(0.299, 0.587, 0.114)); }

void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec3 centre = texelFetch(u_Scene, pixel, 0).rgb;
    float nw = Luma(texelFetch(u_Scene, pixel + ivec2(-1, 1), 0).rgb);
    float ne = Luma(texelFetch(u_Scene, pixel + ivec2(1, 1), 0).rgb);
    float sw = Luma(texelFetch(u_Scene, pixel + ivec2(-1, -1), 0).rgb);
    float se = Luma(texelFetch(u_Scene, pixel + ivec2(1, -1), 0).rgb);

    // Across the brightness gradient is along the edge.
    vec2 along = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.25 * kReduceScale, kReduceMin);
    float scale = 1.0 / (min(abs(along.x), abs(along.y)) + reduce);
    along = clamp(along * scale, vec2(-kSpanMax), vec2(kSpanMax)) * u_Texel;

    vec3 smoothed = 0.5 * (texture(u_Scene, v_Uv - along * (1.0 / 6.0)).rgb +
                           texture(u_Scene, v_Uv + along * (1.0 / 6.0)).rgb);
    float contrast = max(max(nw, ne), max(sw, se)) - min(min(nw, ne), min(sw, se));
    o_Color = vec4(contrast < 0.05 ? centre : smoothed, 1.0);
}
